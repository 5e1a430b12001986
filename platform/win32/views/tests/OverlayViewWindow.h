#pragma once

// An overlay-control view in a real window on the headless display, and
// small overlay controls that fill their bounds with a colour.

#include "platform/win32/installNativePeers.h"

#include "ui/layout/cCustomLayoutManager.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <memory>
#include <utility>

namespace zemWin32Test {

// Fills its bounds with its colour; shows the cursor it was given.
class cFilledOverlayControl : public zemUI::cOverlayControl {
public:
    cFilledOverlayControl(const zemMath::Rectangle<int>& bounds, zemMath::Color4<float> colour, int cursor = 1)
        : cOverlayControl(bounds), mColour(colour) {
        mouseCursor = cursor;
    }
    void draw(zemUI::cOverlayControlRenderer& renderer) override {
        renderer.color = mColour;
        const zemMath::Rectangle<int>& bounds = getBounds();
        renderer.fillRoundedRectangle(0, 0, bounds.width, bounds.height, 0.0f, false);
    }

private:
    zemMath::Color4<float> mColour;
};

// A host top-level of the size on a monitor of the DPI, holding a root
// container laid out by hand; the view is placed in it by show().
class cOverlayViewWindow {
public:
    explicit cOverlayViewWindow(unsigned dpi = 96, int width = 64, int height = 64)
        : display({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, dpi}}) {
        zemUI::installNativePeers();
        top = zemUITest::makeHostTopLevel(u"cOverlayViewWindowHost", 0, 0,
                                          host::mulDiv(width, static_cast<int>(dpi), 96),
                                          host::mulDiv(height, static_cast<int>(dpi), 96));
        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, width, height});
        root->setLayoutManager(layout);
        root->setDisplayable(true);
        display.runUntilIdle();
    }
    ~cOverlayViewWindow() { zemUITest::closeHostRoot(*root, top, display); }
    cOverlayViewWindow(const cOverlayViewWindow&) = delete;
    cOverlayViewWindow& operator=(const cOverlayViewWindow&) = delete;

    void show(const zemMath::Rectangle<int>& bounds) {
        layout->addComponent(view, bounds, static_cast<std::size_t>(-1));
        display.runUntilIdle();
    }
    host::POINT at(int x, int y) { return zemUITest::screenPoint(top, x, y); }

    host::cHeadlessDisplay display;
    host::HWND top = nullptr;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
    std::shared_ptr<zemUI::cCustomLayoutManager> layout = std::make_shared<zemUI::cCustomLayoutManager>();
    std::shared_ptr<zemUI::cOverlayControlContainer> content =
        std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, 10, 10));
    std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> view =
        std::make_shared<zemUI::cOverlayControlGraphicsView2D>(content);
};

}  // namespace zemWin32Test
