/*
 * Draws the toolbar once per tool and the develop popup, and keeps a picture of each result. The
 * fixture builds the manager, the UI and the visible toolbar before a test starts; a test then
 * changes a tool or a stored value, lets the display run until idle so the change is drawn, and
 * takes its picture. A popup menu has a window of its own, so its pixels are pasted into the
 * frame's picture. The develop popup is also checked pixel by pixel, so that test can fail without
 * a person looking at the picture.
 */
#include "app/commands/tests/ToolbarManagerTestSupport.h"

#include "app/commands/cDevelopPopup.h"
#include "app/commands/cLabeledSlider.h"
#include "app/views/cPlaneManager.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "ui/widgets/cLabel.h"
#include "host/gdi/snapshots.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using Lumivor::KVRProperty;
using Lumivor::ToolType;
using LumivorTest::cToolbarManagerFixture;

// The toolbar across the frame with each tool's look, and the develop
// popup, written into LUMIVOR_SNAPSHOTS to be looked at.
class cToolbarManagerSnapshotTest : public cToolbarManagerFixture {
protected:
    void SetUp() override {
        cToolbarManagerFixture::SetUp();
        // Set before make(), because the toolbar's items are chosen from the stored values while
        // it is built; set later, the Develop button would be absent from the pictures.
        store().setValue(KVRProperty::DeveloperToolsShown, true);
        make();
        // The view segment shows the touch template's panes.
        makeUI();
        showToolbar();
    }

    // The frame with the popup menu drawn where the screen shows it.
    void keepWithMenu(host::HWND menu, const std::string& name) {
        // The frame's shot is not const because the menu's pixels are written into it below. Both
        // shots and both rectangles are taken while the menu is still up, so this must be called
        // from inside the menu callback.
        auto shot = host::takeSnapshot(frame->getNativeHandle());
        const auto menuShot = host::takeSnapshot(menu);
        ASSERT_TRUE(shot && menuShot);
        host::RECT frameRect{}, menuRect{};
        ASSERT_TRUE(host::getWindowRect(frame->getNativeHandle(), frameRect));
        ASSERT_TRUE(host::getWindowRect(menu, menuRect));
        for (int y = 0; y < menuShot->height; ++y) {
            // Both rectangles share one coordinate system, so their difference places the menu in
            // the frame: with the menu's top at 300 and the frame's at 100, menu row 0 lands on
            // frame row 200. Rows and columns outside the frame are skipped, which keeps the copy
            // inside the pixel buffer.
            const int row = y + menuRect.top - frameRect.top;
            if (row < 0 || row >= shot->height) continue;
            for (int x = 0; x < menuShot->width; ++x) {
                const int column = x + menuRect.left - frameRect.left;
                if (column < 0 || column >= shot->width) continue;
                std::memcpy(&shot->pixels[(static_cast<std::size_t>(row) * shot->width + column) * 4],
                            &menuShot->pixels[(static_cast<std::size_t>(y) * menuShot->width + x) * 4], 4);
            }
        }
        // Without the variable no file is written, yet the snapshots and checks above have already
        // run.
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        if (!folder) return;
        zemImaging::cImage image(zemImaging::RowOrder::TopDown,
                                 {static_cast<unsigned>(shot->width), static_cast<unsigned>(shot->height)},
                                 zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit);
        // Copied row by row, as the image's rowBytes() may be larger than the shot's width times
        // four.
        for (int y = 0; y < shot->height; ++y)
            std::memcpy(image.data() + static_cast<std::size_t>(y) * image.rowBytes(),
                        shot->pixels.data() + static_cast<std::size_t>(y) * shot->width * 4,
                        static_cast<std::size_t>(shot->width) * 4);
        zemImaging::writeImageToPath(image, zemCore::cString((std::filesystem::path(folder) / name).string().c_str()), 0);
    }
};

TEST_F(cToolbarManagerSnapshotTest, TheToolbarWithEachToolsOptions) {
    store().setValue(KVRProperty::HighlightColor, zemMath::Color4<unsigned char>(255, 140, 0, 255));
    tools->setTool(ToolType::Highlight);
    display.runUntilIdle();
    keep(*frame, "toolbar-highlight.png");

    tools->setTool(ToolType::Pins);
    display.runUntilIdle();
    keep(*frame, "toolbar-pins.png");

    tools->setTool(ToolType::Rotate);
    display.runUntilIdle();
    bool shown = false;
    // The callback is handed over before the button fires, since the menu comes up during that
    // call. A failed ASSERT leaves only the lambda; `shown` then stays false and the check after
    // the call fails too, as it does when no menu appears.
    display.whileMenuShows([&] {
        const host::HWND menu = host::findWindow(nullptr, u"#32768", std::nullopt);
        ASSERT_NE(menu, nullptr);
        shown = true;
        keepWithMenu(menu, "toolbar-rotate-menu.png");
    });
    manager->getToolOptionsButton()->actionPerformed.fire();
    EXPECT_TRUE(shown);
}

// The popup's window shows each of its sliders: every slider's place in the
// picture holds ink (its label and track), not the bare background.
TEST_F(cToolbarManagerSnapshotTest, TheDevelopPopup) {
    store().setValue(KVRProperty::PlaneManager, std::make_shared<Lumivor::cPlaneManager>());
    const auto popup = Lumivor::cDevelopPopup::create();
    popup->setAnchor(frame, {600, 100, 10, 10});
    popup->setDisplayable(true);
    popup->setVisible(true);
    display.runUntilIdle();
    keep(*popup, "develop-popup.png");
    const auto shot = host::takeSnapshot(popup->getNativeHandle());
    ASSERT_TRUE(shot);
    for (const auto& slider : {popup->getDiffuseSlider(), popup->getSpecularSlider(), popup->getAxisColorSlider(),
                               popup->getAxisAlphaSlider(), popup->getPlaneOpacitySlider()}) {
        // The slider's bounds in the popup's window.
        zemMath::Rectangle<int> place = slider->getBounds();
        // Bounds are relative to the parent, so the offsets of the containers in between are added
        // up: a slider at (10, 5) in a panel at (0, 40) lies at (10, 45) in the popup.
        for (auto parent = slider->getParent(); parent && parent != popup; parent = parent->getParent()) {
            place.x += parent->getBounds().x;
            place.y += parent->getBounds().y;
        }
        SCOPED_TRACE(slider->getLabel()->getText().utf8());
        // Guards the pixel reads below, which index the shot without further checks.
        ASSERT_TRUE(place.x >= 0 && place.y >= 0 && place.x + place.width <= shot->width &&
                    place.y + place.height <= shot->height);
        // The top left pixel stands for the background. Three of the four bytes are compared,
        // leaving out the last, and more than 20 differing pixels count as a drawn slider.
        const std::uint8_t* first = &shot->pixels[(std::size_t(place.y) * shot->width + place.x) * 4];
        int inked = 0;
        for (int y = place.y; y < place.y + place.height; ++y)
            for (int x = place.x; x < place.x + place.width; ++x)
                inked += std::memcmp(&shot->pixels[(std::size_t(y) * shot->width + x) * 4], first, 3) != 0 ? 1 : 0;
        EXPECT_GT(inked, 20);
    }
    popup->setVisible(false);
    popup->setDisplayable(false);
    display.runUntilIdle();
    store().remove(KVRProperty::PlaneManager);
}

}  // namespace
