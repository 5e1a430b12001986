#pragma once

#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/layout/cCustomLayoutManager.h"

#include "system/cTimer.h"
#include "ui/testing/RecordingPeers.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace buttonTesting {

// A 64 × 64 host top-level on a monitor of the DPI under test, holding a
// root container that places each button at the rectangle it is given.
class cButtonPeerFixture {
public:
    explicit cButtonPeerFixture(unsigned dpi = 96)
        : display({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, dpi}}) {
        zemUI::installNativePeers();
        // Main-thread timers as in the program, on the display's clock: what
        // a peer leaves for the next turn runs in runNextTurn.
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        top = zemUITest::makeHostTopLevel(u"ButtonTestHost", 0, 0, 64, 64, host::COLOR_WINDOW + 1);
        root->setLayoutManager(layout);
        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, 64, 64});
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    ~cButtonPeerFixture() {
        zemUITest::closeHostRoot(*root, top, display);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
    }

    // Lets the main thread's next turn come due and run; main-thread timers
    // have a floor of a few milliseconds.
    void runNextTurn() { (void)display.advance(std::chrono::milliseconds(20)); }

    // Adds the component at the logical rectangle; its window.
    host::HWND add(const std::shared_ptr<zemUI::cComponent>& component, const zemMath::Rectangle<int>& bounds) {
        layout->addComponent(component, bounds, 1000);
        display.runUntilIdle();
        return component->getNativeHandle();
    }

    void click(host::HWND window) {
        host::RECT client;
        EXPECT_TRUE(host::getClientRect(window, client));
        display.click(host::VK_LBUTTON, zemUITest::screenPoint(window, client.right / 2, client.bottom / 2));
        display.runUntilIdle();
    }

    // The pixels of the window, client coordinates, in a fresh snapshot.
    struct sPixels {
        host::sSnapshot snapshot;
        host::POINT origin;
        int width = 0;
        int height = 0;

        host::COLORREF at(int x, int y) const { return zemUITest::pixelAt(snapshot, origin.x + x, origin.y + y); }
        // How many of the window's pixels differ from other's.
        int differences(const sPixels& other) const {
            int count = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) count += at(x, y) != other.at(x, y);
            return count;
        }
        // How many of the window's pixels have the colour within tolerance.
        int count(host::COLORREF colour, int tolerance = 8) const {
            int found = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) found += near(at(x, y), colour, tolerance);
            return found;
        }
        static bool near(host::COLORREF a, host::COLORREF b, int tolerance) {
            const auto close = [tolerance](int p, int q) { return p - q <= tolerance && q - p <= tolerance; };
            return close(host::getRValue(a), host::getRValue(b)) && close(host::getGValue(a), host::getGValue(b)) &&
                   close(host::getBValue(a), host::getBValue(b));
        }
    };

    sPixels pixelsOf(host::HWND window) {
        sPixels pixels;
        auto snapshot = host::takeSnapshot(top);
        EXPECT_TRUE(snapshot);
        if (!snapshot) return pixels;
        pixels.snapshot = std::move(*snapshot);
        host::POINT origin{0, 0};
        EXPECT_TRUE(host::clientToScreen(window, origin));
        host::POINT topOrigin{0, 0};
        EXPECT_TRUE(host::clientToScreen(top, topOrigin));
        pixels.origin = {origin.x - topOrigin.x, origin.y - topOrigin.y};
        host::RECT client;
        EXPECT_TRUE(host::getClientRect(window, client));
        pixels.width = client.right;
        pixels.height = client.bottom;
        return pixels;
    }

    // Writes the top-level's snapshot for a person to look at.
    void savePng(const std::string& name) {
        zemUITest::saveSnapshot(top, name);
    }

    host::cHeadlessDisplay display;
    host::HWND top = nullptr;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
    std::shared_ptr<zemUI::cCustomLayoutManager> layout = std::make_shared<zemUI::cCustomLayoutManager>();
};

}  // namespace buttonTesting
