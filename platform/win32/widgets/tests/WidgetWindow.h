#pragma once

#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/layout/cCustomLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include "core/math/Rectangle.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zemUITest {

// The window system's peers at work: a plain host top-level of the given
// size on a headless monitor of the given DPI, holding a root container of
// the same logical size in a known colour (mode 2, rootColour()), whose
// children sit at the rectangles given to place(). Snapshot probes read
// the top-level's pixels.
class cWidgetWindow {
public:
    static zemUI::Color4<unsigned char> rootColour() { return {200, 220, 240, 255}; }

    explicit cWidgetWindow(unsigned dpi = 96, int width = 64, int height = 64)
        : display({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, dpi}}) {
        zemUI::installNativePeers();
        top = makeHostTopLevel(u"cWidgetWindowHost", 0, 0, host::mulDiv(width, static_cast<int>(dpi), 96),
                               host::mulDiv(height, static_cast<int>(dpi), 96));
        hostRoot(*root, top);
        root->setBounds({0, 0, width, height});
        root->setBackgroundMode(2);
        root->setBackgroundColor(rootColour());
        root->setLayoutManager(layout);
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    ~cWidgetWindow() { closeHostRoot(*root, top, display); }

    cWidgetWindow(const cWidgetWindow&) = delete;
    cWidgetWindow& operator=(const cWidgetWindow&) = delete;

    // Adds the child at the rectangle (logical units of the root) and runs
    // the messages that follow.
    void place(std::shared_ptr<zemUI::cComponent> child, const zemMath::Rectangle<int>& bounds) {
        layout->addComponent(std::move(child), bounds, static_cast<std::size_t>(-1));
        display.runUntilIdle();
    }

    // The colour at a pixel of the top-level after the due paints.
    host::COLORREF colourAt(int x, int y) {
        const auto snapshot = host::takeSnapshot(top);
        EXPECT_TRUE(snapshot);
        return snapshot ? pixelAt(*snapshot, x, y) : 0;
    }

    // The pixels of the rectangle (pixels of the top-level), blue, green,
    // red, alpha, row by row.
    std::vector<std::uint8_t> pixelsOf(const host::RECT& rect) {
        const auto snapshot = host::takeSnapshot(top);
        std::vector<std::uint8_t> out;
        if (!snapshot) return out;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                for (int c = 0; c < 4; ++c)
                    out.push_back(snapshot->pixels[static_cast<std::size_t>(y * snapshot->width + x) * 4 + c]);
        return out;
    }

    host::cHeadlessDisplay display;
    host::HWND top = nullptr;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<zemUI::cCustomLayoutManager> layout = std::make_shared<zemUI::cCustomLayoutManager>();
};

inline host::COLORREF colourRef(const zemUI::Color4<unsigned char>& colour) {
    return host::rgb(colour.red, colour.green, colour.blue);
}

}  // namespace zemUITest
