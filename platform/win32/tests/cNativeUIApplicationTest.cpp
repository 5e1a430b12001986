#include "platform/win32/cNativeUIApplication.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "core/text/cString.h"

#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zemUI;

TEST(cNativeUIApplicationThemeTest, MakingTheApplicationChoosesTheSystemsTheme) {
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light);
        zemUITest::cScopedDesktopRegistry registry;
        registry.setAppsUseLightTheme(light);
        forgetSystemThemes();
        setCurrentTheme(nullptr);
        const cNativeUIApplication application(std::vector<zemCore::cString>{});
        const cOverlayControlTheme* chosen = getCurrentTheme();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(dynamic_cast<const cOverlayControlWindowsDarkTheme*>(chosen) != nullptr, !light);
    }
    // No later test finds a theme of this one's making.
    forgetSystemThemes();
}

// How instances of the program will find each other: messages named after
// the application ("Lumivor Tests" in this executable).
TEST(cNativeUIApplicationTest, MakingTheApplicationRegistersTheInstanceMessages) {
    const cNativeUIApplication application(std::vector<zemCore::cString>{});
    EXPECT_NE(application.probeMessage(), 0u);
    EXPECT_EQ(application.probeMessage(), host::registerWindowMessage(u"Lumivor Tests"));
    EXPECT_EQ(application.instanceOpenedMessage(), host::registerWindowMessage(u"Lumivor TestsInstanceOpened"));
    forgetSystemThemes();
}

// A modal run inside the loop: a message starts a nested loop, which ends
// with its own quit message, and the outer loop goes on to its own.
TEST(cNativeUIApplicationTest, NestedLoopsEachAnswerTheirQuitCode) {
    cNativeUIApplication application(std::vector<zemCore::cString>{});
    constexpr host::UINT kRunModal = host::WM_APP + 1;  // wParam: the depth of the run it starts
    constexpr host::UINT kQuit = host::WM_APP + 2;      // wParam: the quit code
    std::vector<int> nestedCodes;
    static const bool registered = [] {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"cNativeUIApplicationTest";
        windowClass.lpfnWndProc = &host::defWindowProc;
        return host::registerClassEx(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    const host::HWND window =
        host::createWindowEx(0, u"cNativeUIApplicationTest", u"", host::WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    host::setWindowProc(window, [&](host::HWND hwnd, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
        if (message == kQuit) {
            host::postQuitMessage(static_cast<int>(wParam));
            return host::LRESULT{0};
        }
        if (message != kRunModal)
            return host::defWindowProc(hwnd, message, wParam, lParam);
        // Three runs deep; the innermost run is told to end at once.
        const auto depth = static_cast<int>(wParam);
        if (depth < 3)
            host::postMessage(hwnd, kRunModal, wParam + 1, 0);
        else
            host::postMessage(hwnd, kQuit, 10 + depth, 0);
        nestedCodes.push_back(application.runMessageLoop(false));
        // The run around this one ends next, with its own code.
        host::postMessage(hwnd, kQuit, depth == 1 ? 7 : 10 + depth - 1, 0);
        return host::LRESULT{0};
    });

    host::postMessage(window, kRunModal, 1, 0);
    // The top-level loop's code 7 is no success.
    EXPECT_EQ(application.run(), 2);
    EXPECT_EQ(nestedCodes, (std::vector<int>{13, 12, 11}));
    host::destroyWindow(window);
    forgetSystemThemes();
}

}  // namespace
