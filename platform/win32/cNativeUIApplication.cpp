/*
 * Carries the windowed program from its start to its quit message. Each message passes through
 * handleMessage in a fixed order, where accelerators and then the COM registry can end its way
 * before it is dispatched. The exit handlers hang on the UI application's events from start()
 * until the destructor, and the exit status is posted once neither a main window nor an open
 * browser is left. The lookup helpers fetch the application, window and menu bar afresh on each
 * call and answer null or empty when a link is missing.
 */
#include "platform/win32/cNativeUIApplication.h"

#include "platform/win32/OpenBrowsers.h"
#include "platform/win32/ProcessState.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/UrlScheme.h"
#include "platform/win32/updater/UpdaterSetUp.h"
#include "platform/win32/updater/WinSparkle.h"
#include "platform/win32/menus/cNativeMenuComponent.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"
#include "platform/win32/menus/cWIN32COMRegistry.h"

#include "ui/cUIApplication.h"
#include "ui/menus/cMenuBar.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/windows/cWindow.h"

#include "core/cApplication.h"
#include "core/cExceptionBase.h"

#include "host/files/folders.h"
#include "host/window/accelerators.h"
#include "host/window/focus.h"
#include "host/window/menus.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {
namespace {

// One OK button; the error icon.
constexpr QuestionOptionSet kOkOnly = 4;
constexpr QuestionMessageType kErrorIcon = 1;

// Empty while there is no application object. The constructor also builds the names of its two
// registered messages from this, so it serves as more than a title.
zemCore::cString errorPaneTitle() {
    const auto* application = zemCore::cApplication::instance();
    return application != nullptr ? application->name() : zemCore::cString();
}

// Looked up again at each call instead of being kept, which lets onQuit call it a second time to
// see whether the window has really gone.
host::HWND mainWindowHandle() {
    auto* application = getUIApplication();
    const auto window = application != nullptr ? application->getMainWindow() : nullptr;
    return window != nullptr ? window->getNativeHandle() : nullptr;
}

// The accelerator table a menu keeps in its menu data; null without one.
host::HACCEL tableOfMenu(host::HMENU menu) {
    host::MENUINFO info;
    info.fMask = host::MIM_MENUDATA;
    if (!host::getMenuInfo(menu, info)) return nullptr;
    return reinterpret_cast<host::HACCEL>(info.dwMenuData);
}

host::HMENU mainMenuBarMenu() {
    auto* application = getUIApplication();
    const auto window = application != nullptr ? application->getMainWindow() : nullptr;
    const auto bar = window != nullptr ? window->getMenuBar() : nullptr;
    const auto* peer = bar != nullptr ? nativeMenuPeerOf(*bar) : nullptr;
    return peer != nullptr ? peer->getNativeMenu() : nullptr;
}

}  // namespace

cNativeUIApplication::cNativeUIApplication(std::vector<zemCore::cString> arguments)
    : zemCore::cNativeApplication(std::move(arguments)) {
    const zemCore::cString name = errorPaneTitle();
    // Windows gives equal strings the same message number in different processes. For an
    // application named Foo the strings are Foo and FooInstanceOpened, so a renamed application no
    // longer shares its numbers with instances running under the old name.
    mProbeMessage = host::registerWindowMessage(std::u16string(name.wideChars()));
    mInstanceOpenedMessage = host::registerWindowMessage(std::u16string((name + u"InstanceOpened").wideChars()));
    selectSystemTheme();
}

cNativeUIApplication::~cNativeUIApplication() {
    win_sparkle_cleanup();
    // Undoes the joins made in start(); the events would otherwise still call into this object
    // after its end.
    if (auto* application = getUIApplication()) {
        application->exitQuery.disconnect(this, &cNativeUIApplication::onExitRequested);
        application->exitRequested.disconnect(this, &cNativeUIApplication::onQuit);
    }
}

std::int32_t cNativeUIApplication::start() {
    // Joined here, not when made: an application that asks for its version
    // while it is made makes this object before it exists itself.
    if (auto* application = getUIApplication()) {
        application->exitQuery.connect(this, &cNativeUIApplication::onExitRequested);
        application->exitRequested.connect(this, &cNativeUIApplication::onQuit);
    }
    return cNativeApplication::start();
}

std::int32_t cNativeUIApplication::run() {
    return runMessageLoop(true) == 0 ? 1 : 2;
}

void cNativeUIApplication::showErrorMessage(const zemCore::cString& message) {
    showOptionPane(nullptr, message, errorPaneTitle(), kOkOnly, kErrorIcon);
}

void cNativeUIApplication::handleMessage(const host::MSG& message) {
    if (translateAcceleratorKey(message)) return;
    handleMainThreadMessage(message);
    // Done before the registry's offer, so a key press that the registry takes has still posted
    // its character message.
    host::translateMessage(message);
    // Held for the call: a window it sends the message to may end the registry's last user.
    const auto registry = cWIN32COMRegistry::instance();
    if (registry->offerKeyMessage(message)) return;
    host::dispatchMessage(message);
}

bool cNativeUIApplication::isAnotherInstanceRunning() {
    if (!cNativeApplication::isAnotherInstanceRunning()) {
        // Made on the first call that finds no other instance; later calls keep the service that
        // is already there.
        if (!mWindowService) mWindowService = host::cWindowService::start();
        return false;
    }
    const auto* application = zemCore::cApplication::instance();
    mHandOverArrived =
        handOverToRunningInstance(arguments(), application != nullptr ? application->company() : zemCore::cString());
    return true;
}

void cNativeUIApplication::setUpUpdater() {
    if (auto* application = getUIApplication()) zemUI::setUpUpdater(*application);
}

void cNativeUIApplication::checkForUpdatesWithUI() {
    win_sparkle_check_update_with_ui();
}

std::string cNativeUIApplication::schemeExecutable() const {
    const auto all = arguments();
    const std::string first = all.empty() ? std::string() : all.front().toStdString();
    // A first argument such as /opt/app/run is used as it stands, while run or ./run gives way to
    // the path of the running process. If that is not to be had either, the result is empty:
    // isURLSchemeRegisteredHere then answers false and registerURLScheme does nothing.
    if (first.starts_with('/')) return first;
    return host::executablePath().value_or(std::string());
}

bool cNativeUIApplication::isURLSchemeRegisteredHere(const zemCore::cString& scheme) {
    const std::string executable = schemeExecutable();
    return !executable.empty() && zemUI::isURLSchemeRegisteredHere(scheme, executable);
}

void cNativeUIApplication::registerURLScheme(const zemCore::cString& scheme, const zemCore::cString& description) {
    const std::string executable = schemeExecutable();
    if (!executable.empty()) zemUI::registerURLScheme(scheme, description, executable);
}

bool cNativeUIApplication::translateAcceleratorKey(const host::MSG& message) {
    if (message.message != host::WM_KEYDOWN && message.message != host::WM_KEYUP) return false;
    // Climbs through owners as well as parents, so a key pressed in an owned window that is not
    // modal still finds the accelerators of the window at the top.
    const host::HWND target = host::getAncestor(message.hwnd, host::GA_ROOTOWNER);
    if (target == nullptr) return false;
    // A window that a disabled owner owns is a modal one (the file chooser,
    // a question): its keys are its own. As the owner's commands they went
    // to the owner's focus, so Ctrl+A did not select in the chooser's field.
    if (host::getAncestor(message.hwnd, host::GA_ROOT) != target && !host::isWindowEnabled(target)) return false;
    host::HMENU menu = host::getMenu(target);
    if (menu == nullptr && target == mainWindowHandle()) menu = mainMenuBarMenu();
    if (menu != nullptr) {
        // A window with a menu stays with that menu's table. If the menu has none, the key is
        // reported as not taken, and the application's table is not tried.
        const host::HACCEL table = tableOfMenu(menu);
        return table != nullptr && host::translateAccelerator(target, table, message);
    }
    const host::HACCEL table = cWIN32AcceleratorTable::instance().getHandle();
    return table != nullptr && host::translateAccelerator(target, table, message);
}

void cNativeUIApplication::handleLoopFailure(const zemCore::cExceptionBase& failure) {
    // Logged before anything is shown, so the record exists even when the pane is switched off or
    // cannot come up.
    reportToEventLog(2, failure.message);
    if (!processState().displayExceptionDialogs) return;
    if (const host::HWND window = mainWindowHandle()) host::showWindow(window, host::SW_HIDE);
    showOptionPane(nullptr, failure.message, errorPaneTitle(), kOkOnly, kErrorIcon);
}

void cNativeUIApplication::topLevelLoopEnded() {
    shutDownBrowserRuntime();
}

void cNativeUIApplication::onExitRequested(int& action) {
    // When closeOpenBrowsers answers false, action keeps the value it came with.
    if (closeOpenBrowsers()) action = 2;
}

void cNativeUIApplication::onQuit() {
    if (const host::HWND window = mainWindowHandle()) host::destroyWindow(window);
    // Asked again after the destroy: the quit is posted at once only if the window has gone and no
    // browser is open. Otherwise it is just marked as pending, and the message loop keeps running
    // so that the remaining windows can close.
    if (mainWindowHandle() != nullptr || browsersOpen()) {
        setQuitPending();
        return;
    }
    postQuitForExitStatus();
}

cNativeUIApplication* getNativeUIApplication() {
    return dynamic_cast<cNativeUIApplication*>(zemCore::cNativeApplicationBase::getInstance());
}

}  // namespace zemUI
