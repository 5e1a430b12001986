/*
 * Checks the classroom popup from its window settings to the pixels of its table, with real
 * connections behind the buttons. A click goes through the data source's cellActivated to the
 * manager, which connects or disconnects in the background; the tests pump until that is over and
 * read the button texts again. The popup is made by each test that needs it, after the fixture has
 * set up the servers and the theme. The last test does without the fixture and gives a data source
 * a manager with an empty list.
 */
#include "app/classroom/cClassroomPopup.h"

#include "app/classroom/tests/ClassroomManagerTestSupport.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest::classroom_manager {
namespace {

// The popup over the loopback classrooms, drawn in the product's theme.
class cClassroomPopupTest : public cClassroomsOnLoopback {
protected:
    void SetUp() override {
        cClassroomsOnLoopback::SetUp();
        mSavedTheme = zemUI::getCurrentTheme();
        // The theme is set as a plain pointer to a member of this fixture, so it has to be
        // replaced before the fixture is destroyed.
        zemUI::setCurrentTheme(&mTheme);
    }
    void TearDown() override {
        // The popup goes first, while the theme it was made under is still the current one and the
        // base fixture is still up.
        popup.reset();
        zemUI::setCurrentTheme(mSavedTheme);
        cClassroomsOnLoopback::TearDown();
    }

    // Each row's two cells, "name|button" per row.
    std::vector<std::string> rows() const {
        const auto source = popup->getDataSource();
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < source->numberOfRows(); ++row)
            texts.push_back(std::string(source->getText(zemUI::IndexPath(row), 0).utf8()) + "|" +
                            source->getText(zemUI::IndexPath(row), 1).utf8());
        return texts;
    }
    std::int32_t activate(std::size_t row, std::int32_t column) {
        // Returns at once with cellActivated's result. A connection begun by the click is finished
        // later, while the test pumps.
        return popup->getDataSource()->cellActivated(zemUI::IndexPath(row), column);
    }

    // The popup's pane drawn offscreen at the size given.
    zemImaging::cImage draw(int width, int height) {
        auto& pane = *popup->getPane();
        pane.setBounds({0, 0, width, height});
        auto canvas = zemGraphics::cD2DGraphics2D::create({width, height}, true);
        auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
        // Layout needs the bounds set above and comes before the drawing, which uses the positions
        // it assigned.
        pane.layout(*renderer);
        canvas->beginDraw({0, 0, width, height});
        pane.drawInto(*renderer, true, 1.0f, {0, 0});
        canvas->endDraw();
        zemImaging::cImage image(zemImaging::RowOrder::TopDown,
                                 {static_cast<unsigned>(width), static_cast<unsigned>(height)},
                                 zemImaging::PixelFormat::BGRA, 0);
        canvas->copyOffscreenOutputToImage(image);
        return image;
    }

    zemUITest::cRecordingPeerScope mPeers;
    zemUI::cOverlayControlWindowsTheme mTheme;
    // Not owned: the theme that was current before SetUp, put back by TearDown.
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
    std::shared_ptr<Lumivor::cClassroomPopup> popup;
};

TEST_F(cClassroomPopupTest, IsMadeWithItsTableOfTheServers) {
    popup = Lumivor::cClassroomPopup::create();
    ASSERT_NE(popup->getPeer(), nullptr);
    EXPECT_TRUE(popup->isCloseOnDeactivate());
    EXPECT_FALSE(popup->isTopmost());
    EXPECT_TRUE(popup->isActivatable());
    EXPECT_EQ(popup->getOwner(), nullptr);
    EXPECT_EQ(popup->getInsets(), zemMath::Inset<int>(6, 6, 6, 6));
    EXPECT_EQ(popup->getExplicitMinimumSize(), zemMath::Dimension2<int>(580, 540));
    // Minimum and maximum are equal, so the size is fixed. Less the insets of 6 on each side, 580
    // by 540 leaves 568 by 528, the size at which the snapshot below is drawn.
    EXPECT_EQ(popup->getExplicitMaximumSize(), zemMath::Dimension2<int>(580, 540));
    ASSERT_EQ(popup->getComponents().size(), 1u);
    EXPECT_EQ(popup->getComponents()[0], popup->getGraphicsView());

    const auto& columns = popup->getPane()->getColumns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->type, 3);
    EXPECT_EQ(std::string(columns[0]->title.utf8()), "Classroom");
    EXPECT_EQ(columns[0]->width, -1.0f);
    EXPECT_EQ(columns[1]->type, 0);
    EXPECT_TRUE(columns[1]->title.isEmpty());
    EXPECT_EQ(columns[1]->width, 100.0f);
    EXPECT_EQ(popup->getPane()->numberOfRows(), 3);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Anatomy 1|Enter", "Anatomy 2|Enter", "Wrong|Enter"}));
}

// Enter connects the row's server (also while in another classroom), Exit
// leaves the current one, the name cell does nothing.
TEST_F(cClassroomPopupTest, EnterAndExitActOnTheManager) {
    popup = Lumivor::cClassroomPopup::create();
    EXPECT_EQ(activate(0, 1), 0);
    // Waits for the end of the operation too, as the next click would otherwise reach a manager
    // that is still busy.
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 1", State::Connected) && !classrooms->isOperationRunning(); }));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Anatomy 1|Exit", "Anatomy 2|Enter", "Wrong|Enter"}));

    EXPECT_EQ(activate(1, 0), 0);
    // Read without pumping: an operation started by the name cell would already be running here.
    EXPECT_FALSE(classrooms->isOperationRunning());
    // Switches without an Exit first. The manager leaves the first classroom itself, so row 0 goes
    // back to Enter.
    EXPECT_EQ(activate(1, 1), 0);
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 2", State::Connected) && !classrooms->isOperationRunning(); }));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Anatomy 1|Enter", "Anatomy 2|Exit", "Wrong|Enter"}));

    // The same cell as before, but its row is now the current server's, so the click leaves
    // instead of entering.
    EXPECT_EQ(activate(1, 1), 0);
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 2", State::Disconnected) && !classrooms->isOperationRunning(); }));
    EXPECT_EQ(classrooms->getCurrentServer(), nullptr);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Anatomy 1|Enter", "Anatomy 2|Enter", "Wrong|Enter"}));
}

// With LUMIVOR_SNAPSHOTS set to a folder, also the whole popup's table
// ("classroom-popup.png") while the second classroom is the current one.
TEST_F(cClassroomPopupTest, DrawsTheServersWithTheCurrentOnesExit) {
    popup = Lumivor::cClassroomPopup::create();
    activate(1, 1);
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 2", State::Connected) && !classrooms->isOperationRunning(); }));
    const auto small = draw(64, 64);
    std::size_t inked = 0;
    // Counts the pixels that differ from the first one. The loop starts at the second pixel, 4
    // bytes in, and compares 3 of the 4 bytes, leaving out the last of the BGRA pixel, its alpha.
    // With rows of 256 bytes that makes 16384 bytes and 4095 comparisons.
    for (std::size_t at = 4; at < small.rowBytes() * 64; at += 4) inked += std::memcmp(small.data(), small.data() + at, 3) != 0;
    // Shows that something was drawn over the background, not what it was.
    EXPECT_GT(inked, 50u);
    // The picture is for looking at. Nothing is checked on it, and without the variable the test
    // ends here.
    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
        const std::filesystem::path path = std::filesystem::path(folder) / "classroom-popup.png";
        zemImaging::writeImageToPath(draw(568, 528), zemCore::cString(path.string().c_str()), 0);
    }
}

TEST(ClassroomList, WithoutServersTheTableHasNoRows) {
    cScopedPropertyStore scoped;
    auto manager = std::make_shared<Lumivor::cClassroomManagerDesktop>();
    manager->parseServerList(cString(R"({"servers": []})"), {});
    // Stored before the source is made, because the source takes no argument and has to find its
    // manager through the property store.
    scoped.store().setValue(Lumivor::KVRProperty::ClassroomManager, std::static_pointer_cast<cClassroomManager>(manager));
    Lumivor::cClassroomListDataSource source;
    EXPECT_EQ(source.numberOfRows(), 0u);
    // Row 0 does not exist here. Asking for its text gives an empty one, and activating its button
    // returns 0 like any other click.
    EXPECT_TRUE(source.getText(zemUI::IndexPath(0), 0).isEmpty());
    EXPECT_EQ(source.cellActivated(zemUI::IndexPath(0), 1), 0);
}

}  // namespace
}  // namespace LumivorTest::classroom_manager
