/*
 * Drives the favorites pane inside a root container of its own and checks what it shows and what
 * it reports. The fixture joins the pane to a favorites manager; a test changes the manager or
 * acts on rows, then compares the visible content, the row objects and two text logs. The pane's
 * own events go to rowLog, while bookmarks being applied are read from log. Start-up has to be
 * completed with ready() before folder content appears, and attach() has to run before a test
 * touches the pane. Row numbers count folders first and bookmarks after them.
 */
#include "app/bookmarks/cFavoritesOverlayListPane.h"

#include "app/bookmarks/cBookmarkDirectoryTableItem.h"
#include "app/bookmarks/cBookmarkTableItem.h"
#include "app/bookmarks/cDirectoryTableItem.h"
#include "app/bookmarks/cFavoritesTableListDataSource.h"
#include "app/bookmarks/testing/FolderRowTestSupport.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "canvas/cTextRegion.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/math/Color3.h"
#include "core/text/LocalizedString.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"
#include "state/cState.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lumivor::BookmarkEditAction;
using Lumivor::BookmarkEditReason;
using Lumivor::cBookmarkDirectoryTableItem;
using Lumivor::cBookmarkTableItem;
using Lumivor::cFavoritesOverlayListPane;
using Lumivor::StateStatus;
using zemIO::cPath;

// The pane, its root and the off-screen pictures share this size, so a point in the picture is the
// same point in the root.
constexpr int kWidth = 580;
constexpr int kHeight = 500;

// The pane in a root of its own, its six events logged into rowLog.
class cFavoritesOverlayListPaneTest : public LumivorTest::cFolderRowFixture {
protected:
    void SetUp() override {
        cFolderRowFixture::SetUp();
        store().setValue(Lumivor::KVRProperty::BackgroundColor, zemMath::Color3<float>(0.1f, 0.2f, 0.3f));
    }

    void TearDown() override {
        // The root holds a reference to the pane, so dropping only the fixture's pointer would not
        // release it. Both go before the base class tears down what the tests ran on.
        root.reset();
        pane.reset();
        cFolderRowFixture::TearDown();
    }

    // Until both steps have run, an attached pane shows its initializing message instead of the
    // folder. Tests may call this before or after attach(), as the pane follows the manager.
    void ready() {
        manager->checkConfiguredPacks();
        manager->completeStartup();
    }

    // Adds a bookmark that counts as having content, which is set before the manager sees it. The
    // position npos puts it behind the bookmarks already in the folder, so the order of calls is
    // the order of rows.
    std::shared_ptr<Lumivor::cState> stored(const char* name, const char* folder) {
        auto state = named(name);
        state->setStatus(StateStatus::Content);
        manager->addFavorite(state, cPath(folder), Lumivor::cFavoritesManager::npos);
        return state;
    }

    // Made and attached, which builds its contents.
    void attach() {
        // The listeners are added before the pane enters the root, so an event raised while the
        // contents are built would be logged as well.
        pane = std::make_shared<cFavoritesOverlayListPane>();
        pane->setBounds({0, 0, kWidth, kHeight});
        // A row's user data holds either a folder's path or a bookmark, and the type held decides
        // how the row is named. A folder logs as its whole path, such as "/Heart/", and a bookmark
        // as its bare name, such as "Aorta".
        const auto rowName = [](cFavoritesOverlayListPane::Row row) {
            const std::any value = row->getUserData();
            if (Lumivor::isPathValue(&value)) return std::string(Lumivor::getTableItemPath(*row).toString().utf8());
            return std::string(cBookmarkTableItem::getBookmark(*row)->getName().utf8());
        };
        pane->editReason.addListener(1, [this, rowName](auto row, BookmarkEditReason reason) {
            // The enumerators are logged as numbers, so the expected strings in the tests depend
            // on the order in which the enumerations declare them.
            rowLog.push_back("reason " + rowName(row) + " " + std::to_string(static_cast<int>(reason)));
        });
        pane->editAction.addListener(1, [this, rowName](auto row, BookmarkEditAction action) {
            rowLog.push_back("action " + rowName(row) + " " + std::to_string(static_cast<int>(action)));
        });
        pane->newItemEditEnded.addListener(1, [this, rowName](auto row, bool accepted) {
            rowLog.push_back("new " + rowName(row) + (accepted ? " accepted" : " dropped"));
        });
        pane->bookmarkActivated.addListener(
            1, [this](std::shared_ptr<Lumivor::cState> state) { rowLog.push_back("activated " + item(state)); });
        pane->selectionChanged.addListener(1, [this](const std::set<zemUI::IndexPath>& paths) {
            std::string rows;
            // The set is sorted, so the log shows ascending rows: choosing 3 and then 0 logs
            // "selection 0 3". An emptied selection logs the bare word.
            for (const auto& path : paths) rows += " " + std::to_string(static_cast<std::size_t>(path));
            rowLog.push_back("selection" + rows);
        });
        pane->directoryChanged.addListener(
            1, [this](const cPath& path) { rowLog.push_back("directory " + std::string(path.toString().utf8())); });
        root->insertControl(pane, zemUI::cOverlayControlContainer::kAppend);
    }

    // "table <rows>" or "message <text>".
    std::string content() const {
        // The table is looked at first, so a message visible at the same time would go unnoticed
        // here. With both hidden the result is "nothing", which matches no expectation.
        if (pane->getTablePane()->isVisible())
            return "table " + std::to_string(pane->getTablePane()->numberOfRows());
        const auto& message = pane->getMessageControl();
        return message->isVisible() ? "message " + std::string(message->getTextRegion()->text().utf8()) : "nothing";
    }

    std::shared_ptr<zemUI::cOverlayControlTableItem> rowItem(std::size_t row) const {
        return pane->getTablePane()->itemForIndexPath(zemUI::IndexPath(row));
    }

    std::shared_ptr<zemUI::cOverlayControlContainer> root =
        std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, kWidth, kHeight));
    std::shared_ptr<cFavoritesOverlayListPane> pane;
};

TEST_F(cFavoritesOverlayListPaneTest, ShowsTheMessageUntilTheFolderHasRowsToShow) {
    attach();
    // Attached before ready(), the pane has no folder to show yet.
    EXPECT_EQ(content(), "message Initializing...");
    EXPECT_EQ(pane->getTablePane()->getBounds(), zemMath::Rectangle<int>(0, 0, kWidth, kHeight));
    ready();
    // Start-up is complete but the root folder is empty, so a different message replaces the
    // first. Only the root has this message; an empty folder below it shows a table without rows.
    EXPECT_EQ(content(), "message " + std::string(zemCore::getLocalizedString(668).utf8()));
    manager->addDirectory(cPath("/"), "Heart");
    stored("Aorta", "/");
    // One folder and one bookmark make two rows, and the message gives way to the table without
    // the pane being told anything directly.
    EXPECT_EQ(content(), "table 2");
    pane->showDirectory(cPath("/Heart/"));
    EXPECT_EQ(content(), "table 0") << "an empty folder below the root shows its empty table";
    pane->setBounds({0, 0, 300, 200});
    // The table is the visible control at this point, so this shows that the hidden message is
    // resized too and will fit when it next appears.
    EXPECT_EQ(pane->getMessageControl()->getBounds(), zemMath::Rectangle<int>(0, 0, 300, 200));
    pane->setEnabled(false);
    EXPECT_FALSE(pane->getTablePane()->isEnabled());
}

TEST_F(cFavoritesOverlayListPaneTest, FollowsTheManagersChangesAndOpensFolders) {
    ready();
    manager->addDirectory(cPath("/"), "Heart");
    manager->addDirectory(cPath("/"), "Lungs");
    const auto aorta = stored("Aorta", "/");
    const auto valve = stored("Valve", "/");
    attach();
    // Reads the data source instead of the row controls, giving the rows in order with commas
    // between them. The cast must match the type held, since any_cast throws on a wrong one, hence
    // the check for a path first.
    const auto rows = [this] {
        std::string text;
        for (const std::any& object : pane->getDataSource()->getRowObjects())
            text += std::string(text.empty() ? "" : ",") +
                    (Lumivor::isPathValue(&object)
                         ? std::any_cast<cPath>(object).toString().utf8()
                         : std::any_cast<std::shared_ptr<Lumivor::cState>>(object)->getName().utf8());
        return text;
    };
    EXPECT_EQ(rows(), "/Heart/,/Lungs/,Aorta,Valve");
    const auto pleura = stored("Pleura", "/");
    EXPECT_EQ(rows(), "/Heart/,/Lungs/,Aorta,Valve,Pleura");
    // The target position counts bookmarks only: 0 places Pleura before Aorta, which is row 2 of
    // the table because two folders come first.
    manager->moveFavorite(pleura, cPath("/"), cPath("/"), 0);
    EXPECT_EQ(rows(), "/Heart/,/Lungs/,Pleura,Aorta,Valve");
    manager->removeFavorite(aorta, cPath("/"));
    EXPECT_EQ(rows(), "/Heart/,/Lungs/,Pleura,Valve");

    // The selected rows' objects in row order, whatever the order chosen.
    const auto table = pane->getTablePane();
    // Several rows have to stay selected together for the steps below, and mode 0 is restored
    // before the rows are tapped.
    table->setSelectionMode(2);
    rowLog.clear();
    for (const std::size_t row : {3u, 0u, 2u}) table->setIndexPathSelected(zemUI::IndexPath(row), true, 0);
    EXPECT_EQ(rowLog, (std::vector<std::string>{"selection 3", "selection 0 3", "selection 0 2 3"}));
    // The rows chosen were 3, 0 and 2, but the objects come back for rows 0, 2 and 3: the Heart
    // folder, Pleura and Valve.
    const std::vector<std::any> selected = pane->getSelectedItems();
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(std::any_cast<cPath>(selected[0]), cPath("/Heart/"));
    EXPECT_EQ(std::any_cast<std::shared_ptr<Lumivor::cState>>(selected[1]), pleura);
    EXPECT_EQ(std::any_cast<std::shared_ptr<Lumivor::cState>>(selected[2]), valve);
    table->setSelectionMode(0);

    // Tapping rows: a bookmark is activated; a folder opens, unless locked.
    rowLog.clear();
    // This call stands for the tap on a row: the expectations below show it activating a bookmark
    // or opening a folder.
    rowItem(3)->clearKeyboardFocus();
    // The log also collects entries of other kinds from the earlier steps; only those beginning
    // with "applied" are kept for the comparison.
    std::erase_if(log, [](const std::string& entry) { return entry.rfind("applied", 0) != 0; });
    EXPECT_EQ(log, (std::vector<std::string>{"applied Valve", "applied null"}));
    pane->setNavigationLocked(true);
    rowItem(0)->clearKeyboardFocus();
    // The lock holds back a direct request for a folder as well as the tap on a folder's row, so
    // the path stays at the root.
    pane->showDirectory(cPath("/Lungs/"));
    EXPECT_EQ(pane->getCurrentPath(), cPath("/"));
    pane->setNavigationLocked(false);
    // The pane is already at the root, and asking for it again logs no directory change. The
    // expected log therefore has a single directory entry, from the tap that follows.
    pane->showDirectory(cPath("/"));
    rowItem(0)->clearKeyboardFocus();
    EXPECT_EQ(pane->getCurrentPath(), cPath("/Heart/"));
    EXPECT_EQ(rowLog, (std::vector<std::string>{"activated Valve", "directory /Heart/"}));
}

// A click as the pointer gives it, from the root down: on a folder's title
// the folder opens, on a bookmark's name or description the bookmark is
// activated and applied; the labels cover most of a row.
TEST_F(cFavoritesOverlayListPaneTest, AClickOnARowsTextActsOnTheRow) {
    ready();
    manager->addDirectory(cPath("/"), "Heart");
    stored("Aorta", "/")->setDescription("The great artery");
    stored("Valve", "/");
    attach();
    // The pane lays its rows out as it draws them.
    auto picture = zemGraphics::cD2DGraphics2D::create({kWidth, kHeight}, true);
    auto pictureRenderer = zemUI::cOverlayControlRenderer::create(picture);
    // A click is aimed with the bounds of labels, so the rows must be laid out and drawn once
    // before the first click.
    root->layout(*pictureRenderer);
    picture->beginDraw({0, 0, kWidth, kHeight});
    root->drawInto(*pictureRenderer, true, 1.0f, {0, 0});
    picture->endDraw();
    const auto table = pane->getTablePane();
    const auto click = [&](std::size_t row, const std::shared_ptr<zemUI::cOverlayControl>& label) {
        // A label's bounds are relative to its row, so the row's place in the table is added
        // before taking the middle. A label at x 40 and 100 wide, in a row at x 0, is clicked at 0
        // + 40 + 50 = 90.
        const zemMath::Rectangle<float> place = table->rowRect(static_cast<std::int64_t>(row), 15, true);
        const zemMath::Rectangle<int>& bounds = label->getBounds();
        const zemMath::Point2<int> at(static_cast<int>(place.x) + bounds.x + bounds.width / 2,
                                      static_cast<int>(place.y) + bounds.y + bounds.height / 2);
        zemUI::HitTestEventArg hover;
        hover.location = at;
        hover.inside = true;
        // The hit test goes first, at the same point as the touches, as a pointer moves over a
        // control before pressing it.
        root->handleHitTest(hover);
        // One click is three events in this order, all sent to the root so that it has to find the
        // label itself.
        for (const auto action : {zemUI::TouchAction::Contact, zemUI::TouchAction::Released, zemUI::TouchAction::Tapped}) {
            zemUI::TouchEventArg touch;
            touch.location = at;
            touch.button = zemUI::MouseButton::Left;
            touch.action = action;
            root->handleTouch(touch);
        }
    };
    const auto bookmarkRow = [&](std::size_t row) { return std::static_pointer_cast<cBookmarkTableItem>(rowItem(row)); };
    click(1, bookmarkRow(1)->getControls().name);
    click(2, bookmarkRow(2)->getControls().description);
    // The folder comes last because opening it replaces the rows, and the bookmarks at rows 1 and
    // 2 would then be gone.
    click(0, std::static_pointer_cast<cBookmarkDirectoryTableItem>(rowItem(0))->getControls().title);
    EXPECT_EQ(rowLog, (std::vector<std::string>{"activated Aorta", "activated Valve", "directory /Heart/"}));
    std::erase_if(log, [](const std::string& entry) { return entry.rfind("applied", 0) != 0; });
    EXPECT_EQ(log, (std::vector<std::string>{"applied Aorta", "applied null", "applied Valve", "applied null"}));
}

TEST_F(cFavoritesOverlayListPaneTest, ReportsTheRowsEditsToItsOwner) {
    ready();
    manager->addDirectory(cPath("/"), "Heart");
    manager->addDirectory(cPath("/"), "Lungs");
    stored("Aorta", "/");
    attach();
    const auto table = pane->getTablePane();
    // The row controls are fetched once and kept through the edits, including the rename of Heart.
    const auto heart = std::static_pointer_cast<cBookmarkDirectoryTableItem>(rowItem(0));
    const auto aorta = std::static_pointer_cast<cBookmarkTableItem>(rowItem(2));

    heart->beginEditing(false);
    EXPECT_EQ(table->getCapturedItem(), heart) << "the row being named is the table's editing item";
    heart->cancelEditing();
    EXPECT_EQ(table->getCapturedItem(), nullptr);
    heart->beginEditing(false);
    heart->getControls().editor->setText("Pericardium");
    // The row already carries its new path when the action is reported, which is why the log says
    // "/Pericardium/" with action 1 and not "/Heart/".
    heart->acceptEditing();
    aorta->beginEditing(false);
    aorta->cancelEditing();
    answers = {zemUI::kUserOptionDelete};
    // Lungs is still at row 1: the renamed folder keeps its place instead of moving to its
    // alphabetical one. The prepared answer confirms the question, and the action is logged after
    // it.
    std::static_pointer_cast<cBookmarkDirectoryTableItem>(rowItem(1))->askDelete();
    EXPECT_EQ(rowLog, (std::vector<std::string>{"reason /Heart/ 0", "action /Heart/ 0", "reason /Heart/ 0",
                                                "action /Pericardium/ 1", "reason Aorta 0", "action Aorta 0",
                                                "asked Delete the folder Lungs?|" +
                                                    std::string(zemCore::getLocalizedString(837).utf8()) + "|13|3",
                                                "action /Lungs/ 3"}));
}

TEST_F(cFavoritesOverlayListPaneTest, NamesNewBookmarksAndFolders) {
    ready();
    attach();
    const auto table = pane->getTablePane();
    // A null bookmark and the row npos are how a refusal by the manager reaches the pane; both
    // calls must leave the pane without an edit.
    pane->beginEditingNewFavorite(0, nullptr);
    pane->beginEditingNewDirectory(Lumivor::cFavoritesManager::npos);
    EXPECT_TRUE(rowLog.empty()) << "nothing to name when the manager refused";

    const auto [bookmarkRow, pending] = manager->beginNewFavorite(cPath("/"));
    ASSERT_TRUE(pending);
    // What the application captures has content; the tests' captures none.
    pending->setStatus(StateStatus::Content);
    // The pending bookmark has no name yet, so its first log entry is "reason  0", with two spaces
    // around an empty name.
    pane->beginEditingNewFavorite(bookmarkRow, pending);
    const auto bookmark = std::static_pointer_cast<cBookmarkTableItem>(rowItem(bookmarkRow));
    EXPECT_EQ(table->getCapturedItem(), bookmark);
    EXPECT_TRUE(bookmark->isNew());
    bookmark->getControls().nameEditor->setText("Aorta");
    bookmark->acceptEditing();
    EXPECT_EQ(table->getCapturedItem(), nullptr) << "the new bookmark's handler clears the editing item";
    // Committing turns the pending bookmark into an ordinary one. The row is fetched again, and
    // its next edit ends with an "action" entry instead of a "new" one.
    manager->commitNewItem();
    const auto aorta = std::static_pointer_cast<cBookmarkTableItem>(rowItem(0));
    aorta->beginEditing(false);
    aorta->cancelEditing();

    const std::size_t folderRow = manager->beginNewDirectory(cPath("/"));
    pane->beginEditingNewDirectory(folderRow);
    const auto folder = std::static_pointer_cast<cBookmarkDirectoryTableItem>(rowItem(folderRow));
    folder->cancelEditing();
    EXPECT_EQ(table->getCapturedItem(), folder) << "the new folder's handler leaves the editing item";
    EXPECT_EQ(rowLog, (std::vector<std::string>{"reason  0", "new Aorta accepted", "reason Aorta 0",
                                                "action Aorta 0", "reason /untitled folder 1/ 0",
                                                "new /untitled folder 1/ dropped"}));
    // Cancelling the row's editing only reports "dropped"; the manager still holds the pending
    // folder until it is told to let go of it.
    manager->cancelNewItem();
}

// The pane at 580 x 500 over the sample default pack's lobes folder, with
// one bookmark being edited and one of a newer version. With
// LUMIVOR_SNAPSHOTS set to a folder the picture is written there as
// "bookmark-list-pane.png" for a person to look at.
TEST_F(cFavoritesOverlayListPaneTest, PicturesAFolderOfTheSamplePack) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const zemIO::cFile file(zemIO::cUNCPath(zemCore::cString(zemTest::sampleDataFile("DefaultBookmarks.kbm").string())));
    std::optional<int> imported;
    manager->importPackFile(cPath("/"), file, {}, nullptr, [&](int count) { imported = count; });
    // An empty value means that the completion was never called, which differs from an import that
    // ended with a count of 0.
    ASSERT_TRUE(imported.has_value());
    ready();
    const cPath lobes("/Lobes and cerebellum/");
    auto newer = named("Brainstem");
    // This status is what makes the row incompatible. Added at the end, it becomes row 3 behind
    // the pack's three bookmarks.
    newer->setStatus(StateStatus::NotTakenOver);
    manager->addFavorite(newer, lobes, Lumivor::cFavoritesManager::npos);
    attach();
    pane->showDirectory(lobes);
    ASSERT_EQ(pane->getTablePane()->numberOfRows(), 4);
    const auto editing = std::static_pointer_cast<cBookmarkTableItem>(rowItem(1));
    editing->beginEditing(false);

    auto picture = zemGraphics::cD2DGraphics2D::create({kWidth, kHeight}, true);
    auto pictureRenderer = zemUI::cOverlayControlRenderer::create(picture);
    // The row's editing has begun by now, so the picture includes its editor.
    root->layout(*pictureRenderer);
    picture->beginDraw({0, 0, kWidth, kHeight});
    root->drawInto(*pictureRenderer, true, 1.0f, {0, 0});
    picture->endDraw();
    zemImaging::cImage image(zemImaging::RowOrder::TopDown, {kWidth, kHeight}, zemImaging::PixelFormat::BGRA, 0);
    picture->copyOffscreenOutputToImage(image);
    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
        const std::filesystem::path path = std::filesystem::path(folder) / "bookmark-list-pane.png";
        zemImaging::writeImageToPath(image, zemCore::cString(path.string().c_str()), 0);
    }
    // The pack's bookmarks show their thumbnails; the one of a newer
    // version is covered.
    for (std::size_t row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const auto item = std::static_pointer_cast<cBookmarkTableItem>(rowItem(row));
        // Exactly the last row must be in the incompatible state. Row 1 is being edited at this
        // moment and has to report a different state.
        EXPECT_EQ(item->getEditState() == cBookmarkTableItem::RowEditState::Incompatible, row == 3);
        if (row < 3) EXPECT_TRUE(item->getControls().thumbnail->getImage()) << "the pack's thumbnail";
    }
    editing->cancelEditing();
}

}  // namespace
