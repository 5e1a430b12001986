/*
 * Test fixture that puts a visible application frame on a headless display, so that tests can
 * click components and take pictures of them without a real screen. SetUp replaces shared state
 * (the current theme, the native peers, the locale), and TearDown undoes this once the frame that
 * uses it is gone. click and keep work on a component's native window, so that window has to exist
 * before either is called.
 */
#pragma once

#include "app/core/DefaultProperties.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/cComponent.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "host/gdi/snapshots.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/input.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace LumivorTest {

// A 1280 x 800 frame on the headless display with the native peers, the
// overlay theme and a property store of its own with the application's
// defaults (the highlight colour, the palettes).
class cColourControlsFixture : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        Lumivor::applyDefaultProperties(16'000'000'000ull);
        // Kept for TearDown: mTheme dies with the fixture, so the current theme must not still
        // point to it afterwards.
        mSavedTheme = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(&mTheme);
        zemUI::installNativePeers();
        zemUI::cMonitorDescriptor::refreshMonitors();
        frame = zemUI::cFrame::create(zemCore::cString(u"Lumivor"));
        frame->setBounds({0, 0, 1280, 800});
        frame->setDisplayable(true);
        frame->setVisible(true);
        display.runUntilIdle();
    }

    void TearDown() override {
        // The frame is taken down while the peer factory and mTheme are still installed, and the
        // idle run handles what hiding it has queued.
        frame->setDisplayable(false);
        display.runUntilIdle();
        frame.reset();
        zemUI::installNativePeerFactory(nullptr);
        zemUI::setCurrentTheme(mSavedTheme);
        cLocaleFixture::TearDown();
    }

    Lumivor::cPropertyStore& store() { return mStore.store(); }

    // A click at the middle of the component's window, as a user gives it.
    void click(const zemUI::cComponent& component) {
        // The ASSERT macros return from click only: after a failure here the test itself goes on,
        // with no click sent.
        const host::HWND window = component.getNativeHandle();
        ASSERT_NE(window, nullptr);
        host::RECT client;
        ASSERT_TRUE(host::getClientRect(window, client));
        // A client rectangle starts at (0, 0), so halving right and bottom finds the middle: 200 x
        // 100 gives (100, 50).
        host::POINT point{client.right / 2, client.bottom / 2};
        ASSERT_TRUE(host::clientToScreen(window, point));
        display.click(host::VK_LBUTTON, point);
        display.runUntilIdle();
    }

    // Written into the folder of LUMIVOR_SNAPSHOTS when set, to be looked at.
    static void keep(const zemUI::cComponent& window, const std::string& name) {
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        // Without the folder the picture is still taken and its success checked, but no file is
        // written.
        if (!folder) {
            EXPECT_TRUE(host::takeSnapshot(window.getNativeHandle()).has_value()) << name;
            return;
        }
        EXPECT_TRUE(host::writeSnapshotPng(window.getNativeHandle(), std::filesystem::path(folder) / name));
    }

    cScopedPropertyStore mStore;
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    std::shared_ptr<zemUI::cFrame> frame;

private:
    zemUI::cOverlayControlWindowsTheme mTheme;
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
};

}  // namespace LumivorTest
