#include "app/bookmarks/cMoveBookmarksDataSource.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "state/cState.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using Lumivor::cMoveBookmarksDataSource;
using zemIO::cPath;
using zemUI::IndexPath;


// Root: bookmark Aorta; the locked pack folder Pack with Inner inside;
// Heart with Chambers, which holds Left; Lungs with a bookmark "AORTA".
class cMoveBookmarksDataSourceTest : public LumivorTest::cFavoritesFixture {
protected:
    void SetUp() override {
        cFavoritesFixture::SetUp();
        for (const char* name : {"Pack", "Heart", "Lungs"}) manager->addDirectory(cPath("/"), name);
        manager->addDirectory(cPath("/Pack/"), "Inner");
        manager->addDirectory(cPath("/Heart/"), "Chambers");
        manager->addDirectory(cPath("/Heart/Chambers/"), "Left");
        manager->getTree()->getDirectory(cPath("/Pack/"))->editable = false;
        manager->addFavorite(aorta, cPath("/"), cFavoritesManager::npos);
        manager->addFavorite(named("AORTA"), cPath("/Lungs/"), cFavoritesManager::npos);
    }

    // Each row's text, with "*" after the rows that can be chosen.
    static std::string rows(cMoveBookmarksDataSource& source) {
        std::string text;
        for (std::size_t row = 0; row < source.numberOfRows(); ++row) {
            const IndexPath path(row);
            text += "[" + std::string(source.getText(path, 0).utf8()) + "]";
            if (source.isRowEnabled(path) && source.canSelectRow(path)) text += "*";
        }
        return text;
    }

    std::shared_ptr<Lumivor::cState> aorta = named("Aorta");
};

TEST_F(cMoveBookmarksDataSourceTest, OffersEditableFoldersThatCanTakeEveryItem) {
    auto source = std::make_shared<cMoveBookmarksDataSource>();
    int reloads = 0;
    source->reloaded.addListener(1, [&reloads] { ++reloads; });
    EXPECT_EQ(source->numberOfRows(), 0u) << "no manager yet";
    store().setValue(Lumivor::KVRProperty::FavoritesManager, manager);
    EXPECT_EQ(reloads, 1);

    // A folder moved out of Heart: neither Heart, nor the folder, nor what
    // lies inside it; the locked pack and its inside are not listed.
    source->setSourcePath(cPath("/Heart/"));
    std::vector<std::any> items{std::any(cPath("/Heart/Chambers/"))};
    source->setItems(std::move(items));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(rows(*source), "[Bookmarks]*[     Heart][          Chambers][               Left][     Lungs]*");
    EXPECT_FALSE(source->canSelectRow(IndexPath(1))) << "the source folder";

    // A bookmark of the root: not the root, and not Lungs, which holds its
    // name in other letter case.
    source->setSourcePath(cPath("/"));
    source->setItems({std::any(aorta)});
    EXPECT_EQ(rows(*source), "[Bookmarks][     Heart]*[          Chambers]*[               Left]*[     Lungs]");
    EXPECT_EQ(source->getItems().size(), 1u);
    EXPECT_EQ(source->getDestinationPath(IndexPath(2)), cPath("/Heart/Chambers/"));
    EXPECT_TRUE(source->getDestinationPath(IndexPath(5)).isEmpty());
    EXPECT_TRUE(source->getText(IndexPath(5), 0).isEmpty());

    // A folder of the same name is taken too.
    manager->addDirectory(cPath("/Heart/"), "Aorta");
    source->setSourcePath(cPath("/"));
    EXPECT_FALSE(source->isRowEnabled(IndexPath(1)));
    EXPECT_EQ(reloads, 4);
}

TEST_F(cMoveBookmarksDataSourceTest, NamesTheRootInTheInterfaceLanguage) {
    store().setValue(Lumivor::KVRProperty::FavoritesManager, manager);
    cMoveBookmarksDataSource source;
    EXPECT_EQ(std::string(source.getText(IndexPath(0), 0).utf8()), "Bookmarks");
    setCurrentCode(u"ja");
    EXPECT_EQ(std::string(source.getText(IndexPath(0), 0).utf8()), "ブックマーク");
}

}  // namespace
