#pragma once

// A root container on a plain host top-level of 64 x 64 pixels, for the
// snapshot tests of the views the program draws itself.

#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/testing/ViewPaintSupport.h"

#include "canvas/image/cImage.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace zemWin32Test {

using namespace zemUI;
using zemUITest::cTestContainer;
using zemUITest::solidImage;

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kGreen = 0x00FF00;

// A root container on a plain host top-level of 64 x 64 pixels, on a monitor
// of the DPI under test; the views under test go into the root at logical
// positions, so their pixels scale with the DPI.
class cViewSnapshotFixture : public testing::Test {
protected:
    explicit cViewSnapshotFixture(unsigned dpi) : mDpi(dpi) {}

    void SetUp() override {
        installNativePeers();
        top = zemUITest::makeHostTopLevel(u"cViewSnapshotTestHost", 0, 0, kTopSize, kTopSize);
        ASSERT_NE(top, nullptr);
        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, 200, 200});
        root->setBackgroundMode(2);
        root->setBackgroundColor(Color4<unsigned char>{0x80, 0x80, 0x80, 255});
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    void TearDown() override { zemUITest::closeHostRoot(*root, top, display); }

    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(mDpi), 96); }

    // The top-level after its due paints.
    host::sSnapshot snapshot() {
        auto shot = host::takeSnapshot(top);
        EXPECT_TRUE(shot);
        return shot ? *shot : host::sSnapshot{};
    }
    // The pixel at a logical point (0xRRGGBB); 0xFFFFFFFF outside.
    std::uint32_t pixelAt(const host::sSnapshot& shot, int x, int y) const {
        const int column = px(x);
        const int row = px(y);
        if (column < 0 || row < 0 || column >= shot.width || row >= shot.height) return 0xFFFFFFFFu;
        const std::uint8_t* p = &shot.pixels[static_cast<std::size_t>(row * shot.width + column) * 4];
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    std::uint32_t at(int x, int y) { return pixelAt(snapshot(), x, y); }

    // The snapshot as a PNG under the build folder, to be looked at.
    void save(const std::string& name) {
        zemUITest::saveSnapshot(top, name + "-" + std::to_string(mDpi));
    }

    static constexpr int kTopSize = 64;
    const unsigned mDpi;
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, mDpi}}};
    host::HWND top = nullptr;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
};

// What depends on the DPI runs at each DPI the test names.
class cViewSnapshotTest : public cViewSnapshotFixture, public testing::WithParamInterface<unsigned> {
protected:
    cViewSnapshotTest() : cViewSnapshotFixture(GetParam()) {}
};

}  // namespace zemWin32Test
