#include "platform/win32/detail/DarkTaskDialogs.h"
#include "platform/win32/detail/DarkThemeHooks.h"
#include "platform/win32/dialogs/showTaskDialog.h"
#include "platform/win32/nativeRoutines.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "host/gdi/gdi.h"
#include "host/gdi/uxtheme.h"
#include "host/window/dwm.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/subclass.h"
#include "host/window/taskDialogs.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

// What a test does when its dialog tells it something.
using Reaction = std::function<void(host::HWND window, host::UINT notification)>;

host::HRESULT reactingCallback(host::HWND window, host::UINT notification, host::WPARAM, host::LPARAM,
                               host::LONG_PTR data) {
    (*reinterpret_cast<Reaction*>(data))(window, notification);
    return 0;
}

host::TASKDIALOGCONFIG dialogReactingWith(Reaction& reaction) {
    host::TASKDIALOGCONFIG config;
    config.pszWindowTitle = u"Question";
    config.pszContent = u"Content";
    config.dwCommonButtons = host::TDCBF_OK_BUTTON | host::TDCBF_CANCEL_BUTTON;
    config.pfCallback = &reactingCallback;
    config.lpCallbackData = reinterpret_cast<host::LONG_PTR>(&reaction);
    return config;
}

std::vector<host::HWND> childrenOfClass(host::HWND window, std::u16string_view className) {
    std::vector<host::HWND> found;
    host::enumChildWindows(window, [&](host::HWND child) {
        if (getWindowClassName(child) == className) found.push_back(child);
        return true;
    });
    return found;
}

host::BOOL darkTitleBar(host::HWND window) {
    host::BOOL dark = -1;
    host::dwmGetWindowAttribute(window, host::DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark));
    return dark;
}

// Task dialogs answered by the headless display, shown through the hooked
// task-dialog entry.
class DarkTaskDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        detail::hookTaskDialogIndirect();
        detail::setLightThemeActive(false);
    }
    void TearDown() override {
        detail::setLightThemeActive(true);
        detail::setThemeHooks(false);
    }

    host::HRESULT show(const host::TASKDIALOGCONFIG& config) {
        display.answerTaskDialog(host::sTaskDialogAnswer(host::IDOK));
        int button = 0;
        return host::taskDialogIndirect(config, &button, nullptr, nullptr);
    }

    host::cHeadlessDisplay display;
    zemUITest::cScopedDesktopRegistry registry;
};

TEST_F(DarkTaskDialogsTest, TheHookIsInstalledOnce) {
    EXPECT_TRUE(detail::taskDialogHookInstalled());
    const auto entry = host::taskDialogFunctions().taskDialogIndirect;
    detail::hookTaskDialogIndirect();
    EXPECT_EQ(host::taskDialogFunctions().taskDialogIndirect, entry);
    EXPECT_NE(entry, host::originalTaskDialogFunctions().taskDialogIndirect);
}

// Dark: the dialog, its buttons and its link are subclassed and themed, and
// the theme hooks are on while it is open; the caller's callback hears
// every notification with its own data.
TEST_F(DarkTaskDialogsTest, ADarkDialogIsThemedWhileOpen) {
    std::vector<host::UINT> heard;
    bool checked = false;
    Reaction reaction = [&](host::HWND window, host::UINT notification) {
        heard.push_back(notification);
        if (notification != host::TDN_CREATED) return;
        checked = true;
        EXPECT_TRUE(detail::themeHooksAttached());
        EXPECT_EQ(detail::darkTaskDialogs().count(window), 1u);
        EXPECT_EQ(darkTitleBar(window), 1);
        EXPECT_TRUE(detail::isDarkSubclassed(window));
        const auto buttons = childrenOfClass(window, u"Button");
        ASSERT_EQ(buttons.size(), 2u);
        for (const host::HWND button : buttons) {
            EXPECT_TRUE(detail::isDarkSubclassed(button));
            EXPECT_EQ(host::windowThemeOf(button), u"DarkMode_Explorer");
        }
        const auto links = childrenOfClass(window, u"SysLink");
        ASSERT_EQ(links.size(), 1u);
        EXPECT_TRUE(detail::isDarkSubclassed(links[0]));
        EXPECT_EQ(host::windowThemeOf(links[0]), std::nullopt);
    };
    ASSERT_EQ(show(dialogReactingWith(reaction)), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(heard, (std::vector<host::UINT>{host::TDN_DIALOG_CONSTRUCTED, host::TDN_CREATED, host::TDN_DESTROYED}));
    EXPECT_FALSE(detail::themeHooksAttached());
    EXPECT_TRUE(detail::darkTaskDialogs().empty());
}

int depthSeen = -1;
host::LRESULT noteDepth(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                        host::UINT_PTR, host::DWORD_PTR) {
    if (message == host::WM_USER + 7) depthSeen = detail::darkPaintDepth();
    return host::defSubclassProc(window, message, wParam, lParam);
}

// The dark dialog's own messages: the erase paints the panel with light
// text, the dialog's colour is the dark background, and everything else is
// processed with the dark paint depth raised.
TEST_F(DarkTaskDialogsTest, ADarkDialogPaintsItsOwnPanel) {
    bool checked = false;
    Reaction reaction = [&](host::HWND window, host::UINT notification) {
        if (notification == host::TDN_DIALOG_CONSTRUCTED)
            host::setWindowSubclass(window, &noteDepth, 1, 0);
        if (notification != host::TDN_CREATED) return;
        checked = true;
        const host::HDC dc = host::createCompatibleDC(nullptr);
        EXPECT_EQ(host::sendMessage(window, host::WM_ERASEBKGND, reinterpret_cast<host::WPARAM>(dc), 0), 1);
        EXPECT_EQ(host::getTextColor(dc), 0xFFFFFFu);
        host::deleteDC(dc);
        EXPECT_EQ(host::sendMessage(window, 0x0136, 0, 0), reinterpret_cast<host::LRESULT>(detail::darkBackgroundBrush()));
        depthSeen = -1;
        host::sendMessage(window, host::WM_USER + 7, 0, 0);
        EXPECT_EQ(depthSeen, 1);
        EXPECT_EQ(detail::darkPaintDepth(), 0);
    };
    ASSERT_EQ(show(dialogReactingWith(reaction)), 0);
    EXPECT_TRUE(checked);
}

// Light: nothing is hooked; the dialog's subclass only passes messages on,
// its children are not subclassed and keep their default theme.
TEST_F(DarkTaskDialogsTest, ALightDialogIsLeftAsTheSystemDrawsIt) {
    detail::setLightThemeActive(true);
    bool checked = false;
    Reaction reaction = [&](host::HWND window, host::UINT notification) {
        if (notification != host::TDN_CREATED) return;
        checked = true;
        EXPECT_FALSE(detail::themeHooksAttached());
        EXPECT_EQ(host::themeFunctions().getThemeColor, host::originalThemeFunctions().getThemeColor);
        EXPECT_EQ(darkTitleBar(window), 0);
        EXPECT_TRUE(detail::isDarkSubclassed(window));
        EXPECT_EQ(host::sendMessage(window, host::WM_USER + 7, 0, 0), 0);
        for (const host::HWND button : childrenOfClass(window, u"Button")) {
            EXPECT_FALSE(detail::isDarkSubclassed(button));
            EXPECT_EQ(host::windowThemeOf(button), std::nullopt);
        }
    };
    ASSERT_EQ(show(dialogReactingWith(reaction)), 0);
    EXPECT_TRUE(checked);
}

TEST_F(DarkTaskDialogsTest, ASecondDialogKeepsTheHooksUntilBothAreGone) {
    Reaction inner = [](host::HWND, host::UINT notification) {
        if (notification == host::TDN_CREATED) EXPECT_TRUE(detail::themeHooksAttached());
    };
    bool afterInner = false;
    Reaction outer = [&](host::HWND, host::UINT notification) {
        if (notification != host::TDN_CREATED) return;
        ASSERT_EQ(show(dialogReactingWith(inner)), 0);
        afterInner = detail::themeHooksAttached();
        EXPECT_EQ(detail::darkTaskDialogs().size(), 1u);
    };
    ASSERT_EQ(show(dialogReactingWith(outer)), 0);
    EXPECT_TRUE(afterInner);
    EXPECT_FALSE(detail::themeHooksAttached());
}

// The link of a page the dialog navigates to is subclassed as it is made;
// a link made elsewhere meanwhile is not, and window creation is the
// system's again afterwards.
TEST_F(DarkTaskDialogsTest, LinksOfANavigatedPageAreSubclassed) {
    std::vector<host::UINT> secondHeard;
    Reaction second = [&](host::HWND window, host::UINT notification) {
        secondHeard.push_back(notification);
        if (notification != host::TDN_NAVIGATED) return;
        const auto links = childrenOfClass(window, u"SysLink");
        ASSERT_EQ(links.size(), 1u);
        EXPECT_TRUE(detail::isDarkSubclassed(links[0]));
        EXPECT_EQ(host::getWindowText(links[0]), u"Second page");
    };
    host::TASKDIALOGCONFIG secondPage = dialogReactingWith(second);
    secondPage.pszContent = u"Second page";
    host::HWND elsewhere = nullptr;
    Reaction first = [&](host::HWND window, host::UINT notification) {
        if (notification != host::TDN_CREATED) return;
        elsewhere = host::createWindowEx(0, u"SysLink", u"", host::WS_POPUP, 0, 0, 0, 0, nullptr, 0, nullptr);
        host::sendMessage(window, host::TDM_NAVIGATE_PAGE, 0, reinterpret_cast<host::LPARAM>(&secondPage));
    };
    ASSERT_EQ(show(dialogReactingWith(first)), 0);
    EXPECT_EQ(secondHeard,
              (std::vector<host::UINT>{host::TDN_DIALOG_CONSTRUCTED, host::TDN_NAVIGATED, host::TDN_DESTROYED}));
    EXPECT_EQ(host::taskDialogFunctions().createWindowEx, host::originalTaskDialogFunctions().createWindowEx);
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_FALSE(detail::isDarkSubclassed(elsewhere));
    host::destroyWindow(elsewhere);
}

// A change of the app mode reaches the open dialogs when the next question
// is shown.
TEST_F(DarkTaskDialogsTest, AModeChangeReachesOpenDialogsAtTheNextDialog) {
    registry.setAppsUseLightTheme(false);
    forgetAppsUseLightTheme();
    bool checked = false;
    Reaction first = [&](host::HWND window, host::UINT notification) {
        if (notification != host::TDN_CREATED) return;
        const auto buttons = childrenOfClass(window, u"Button");
        ASSERT_FALSE(buttons.empty());
        EXPECT_EQ(host::windowThemeOf(buttons[0]), u"DarkMode_Explorer");

        registry.setAppsUseLightTheme(true);
        forgetAppsUseLightTheme();
        EXPECT_EQ(host::windowThemeOf(buttons[0]), u"DarkMode_Explorer") << "not before the next dialog";
        auto options = std::make_shared<cOptionPaneOptions>(nullptr, u"Go on?", u"Question", 4, 2);
        display.answerTaskDialog(host::sTaskDialogAnswer(host::IDOK));
        EXPECT_EQ(showTaskDialog(options), kUserOptionOK);

        checked = true;
        EXPECT_TRUE(detail::lightThemeActive());
        EXPECT_FALSE(detail::themeHooksAttached());
        EXPECT_EQ(darkTitleBar(window), 0);
        EXPECT_EQ(host::windowThemeOf(buttons[0]), std::nullopt);
        EXPECT_FALSE(detail::isDarkSubclassed(buttons[0]));
    };
    ASSERT_EQ(show(dialogReactingWith(first)), 0);
    EXPECT_TRUE(checked);
}

}  // namespace
