/*
 * Draws a set of overlay controls in one frame on a headless display, once for each Windows theme,
 * and checks the result by its pixels. overlayGalleryItems builds the controls with fixed bounds;
 * the test hands them to a container and later reads the same bounds back to know where in the
 * snapshot to look for ink. The current theme is shared state that the labels read while they are
 * built, so it must be selected before the gallery is made. The frame must be gone before the peer
 * factory is removed.
 */
#include "platform/win32/SystemTheme.h"
#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

// The name labels failures in the trace. The control is shared with the container, so its bounds
// can still be read after the frame has been drawn.
struct sOverlayGalleryItem {
    std::string name;
    std::shared_ptr<cOverlayControl> control;
};

std::shared_ptr<cOverlayControl> galleryLabel(const char16_t* text, const Rectangle<int>& bounds, bool enabled) {
    auto label = makeOverlayTextRegion();
    auto region = makeTextRegion();
    region->setText(zemCore::cString(text));
    // The colour is looked up once, here, so a label keeps the theme that was current when it was
    // built. Being disabled picks a different colour index as well as setting the flag below.
    region->setTextColor(getCurrentThemeColor(enabled ? 0 : 39));
    label->setTextRegion(region);
    label->setBounds(bounds);
    label->setEnabled(enabled);
    return label;
}

std::shared_ptr<cOverlayControl> galleryImage(std::shared_ptr<zemImaging::cImage> image, int x, int y) {
    auto control = std::make_shared<cOverlayControlImage>();
    // A null image is handed on as it is: a missing image set does not stop the gallery from being
    // built.
    control->setImage(std::move(image));
    control->setBounds({x, y, 32, 32});
    return control;
}

// Every overlay control built so far, in each of its states, in an overlay
// view of its own.
std::vector<sOverlayGalleryItem> overlayGalleryItems() {
    std::vector<sOverlayGalleryItem> items;
    items.push_back({"label", galleryLabel(u"Overlay label", {8, 8, 140, 20}, true)});
    items.push_back({"disabled label", galleryLabel(u"Disabled label", {8, 30, 140, 20}, false)});
    items.push_back({"two-line label", galleryLabel(u"A label on\r\ntwo lines", {160, 8, 140, 40}, true)});

    const auto push = makeTemplateButtonImageSet(zemCore::cString(u"UIDragHandleTemplate"));
    // The order matters, because the position of a name is the index passed to image(). The cells
    // start at x 8, 48, 88 and 128, and each is 32 wide, so 8 pixels of background stay between
    // neighbours.
    const char* const pushStates[] = {"normal", "pressed", "disabled", "highlighted"};
    for (int state = 0; state < 4; ++state)
        items.push_back({std::string("push image ") + pushStates[state],
                         galleryImage(push ? push->image(state) : nullptr, 8 + state * 40, 60)});

    const auto toggle = makeTemplateToggleButtonImageSet(zemCore::cString(u"UIDragHandleTemplate"));
    struct sToggleState {
        const char* name;
        bool on, enabled, highlighted, pressed;
    };
    // The flags follow the order of the struct: on, enabled, highlighted, pressed. This row starts
    // at y 100, below the push images, which end at y 92.
    const sToggleState toggleStates[] = {
        {"on", true, true, false, false},           {"off", false, true, false, false},
        {"on highlighted", true, true, true, false}, {"off pressed", false, true, false, true},
        {"on disabled", true, false, false, false},
    };
    int x = 8;
    for (const sToggleState& state : toggleStates) {
        items.push_back({std::string("toggle image ") + state.name,
                         galleryImage(toggle ? toggleImageForState(*toggle, state.on, state.enabled,
                                                                   state.highlighted, state.pressed)
                                             : nullptr,
                                      x, 100)});
        x += 40;
    }
    return items;
}

// The snapshot's pixel (0xRRGGBB) at a point of the window.
std::uint32_t overlayGalleryPixel(const host::sSnapshot& shot, int x, int y) {
    // Pixels are four bytes each, blue first, in rows without padding: at width 320 the point (5,
    // 2) is pixel 645, byte 2580. Nothing checks the range, so the point must lie inside the
    // snapshot.
    const std::uint8_t* p = &shot.pixels[static_cast<std::size_t>(y * shot.width + x) * 4];
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

std::uint32_t overlayGalleryRgb(const zemMath::Color4<float>& colour) {
    // Rounds to the nearest step, so 0.5 gives 128. Channels must lie within 0 to 1, as a larger
    // one would spill into the bits of its neighbour.
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(std::lround(channel * 255.0f)); };
    return byte(colour.red) << 16 | byte(colour.green) << 8 | byte(colour.blue);
}

// The parameter is true for the light theme and false for the dark one.
class OverlayGalleryTest : public testing::TestWithParam<bool> {};

// The overlay controls in a frame, with the light or the dark Windows theme
// current, written to "overlay-gallery-light.png" or "-dark.png" among the
// snapshots when asked. Each control must leave something other than the
// view's background in its place.
TEST_P(OverlayGalleryTest, ShowsEveryOverlayControlInEachState) {
    const bool light = GetParam();
    zemUITest::cScopedDesktopRegistry registry;
    registry.setAppsUseLightTheme(light);
    // The registry value has to be set first and the themes already made dropped next; otherwise
    // the selection could find a theme made for the other setting.
    forgetSystemThemes();
    forgetOverlayTheme();
    selectSystemTheme();
    ASSERT_NE(getCurrentTheme(), nullptr);

    host::cHeadlessDisplay display;
    installNativePeers();
    cMonitorDescriptor::refreshMonitors();
    {
        auto content = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 10, 10));
        const std::vector<sOverlayGalleryItem> items = overlayGalleryItems();
        // The child count is the index after the last child, so the controls keep the gallery's
        // order.
        for (const sOverlayGalleryItem& item : items) content->insertControl(item.control, content->getChildren().size());
        auto view = std::make_shared<cOverlayControlGraphicsView2D>(content);
        auto frame = cFrame::create(cString(light ? u"Overlay light" : u"Overlay dark"));
        frame->setBounds({20, 20, 320, 180});
        auto layout = std::make_shared<cCustomLayoutManager>();
        frame->setLayoutManager(layout);
        // The controls reach to x 300 and y 132 at most, so this size holds them all.
        layout->addComponent(view, {0, 0, 310, 140}, static_cast<std::size_t>(-1));
        frame->setDisplayable(true);
        display.runUntilIdle();

        const host::HWND window = frame->getNativeHandle();
        ASSERT_NE(window, nullptr);
        const auto picture = host::takeSnapshot(window);
        ASSERT_TRUE(picture.has_value());
        host::RECT frameRect{};
        host::RECT viewRect{};
        ASSERT_TRUE(host::getWindowRect(window, frameRect));
        ASSERT_TRUE(host::getWindowRect(view->getNativeHandle(), viewRect));
        // The snapshot starts at the frame's corner while the controls' bounds count from the
        // view's, so this offset is added to each point read.
        const int left = viewRect.left - frameRect.left;
        const int top = viewRect.top - frameRect.top;
        const std::uint32_t background = overlayGalleryRgb(getCurrentThemeColor(54));
        // The point (250, 70) lies in no control: the two-line label ends at y 48 and the image
        // rows end at x 160 and 200. Without this check a wrong background colour would make every
        // pixel count as ink, and the loop below would pass for nothing.
        EXPECT_EQ(overlayGalleryPixel(*picture, left + 250, top + 70), background) << "the theme's background";
        for (const sOverlayGalleryItem& item : items) {
            SCOPED_TRACE(item.name);
            const Rectangle<int>& b = item.control->getBounds();
            // Counts the pixels that differ from the background, at most 1024 for a 32 × 32 image.
            // One is enough, so this shows that something was drawn, not that it looks right.
            int ink = 0;
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x)
                    ink += overlayGalleryPixel(*picture, left + x, top + y) != background ? 1 : 0;
            EXPECT_GT(ink, 0);
        }
        zemUITest::saveSnapshot(window, light ? "overlay-gallery-light" : "overlay-gallery-dark");
        // Hidden and drained while the native peers are still installed; the frame, view and
        // controls are released at the end of this block.
        frame->setDisplayable(false);
        display.runUntilIdle();
    }
    installNativePeerFactory(nullptr);
    cMonitorDescriptor::refreshMonitors();
    // No later test finds a theme of this one's making.
    forgetSystemThemes();
    forgetOverlayTheme();
}

// Bool() yields false and then true, so the dark run comes first.
INSTANTIATE_TEST_SUITE_P(Themes, OverlayGalleryTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Light" : "Dark"; });

}  // namespace
