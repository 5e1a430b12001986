#include "ui/input/OnScreenKeyboard.h"

#include "ui/cNativeHandleAccessor.h"

#include "system/cWIN32WMIQuery.h"

#include "core/WindowsVersion.h"
#include "core/cExceptionBase.h"

#include <cstdint>

namespace zemUI {
namespace {

enum class KeyboardRequest { None, Show, Hide };

struct sOnScreenKeyboard {
    std::shared_ptr<host::cFrameworkInputPane> pane;
    std::shared_ptr<cFrameworkInputPaneHandler> handler;
    std::uint32_t cookie = 0;
    KeyboardRequest request = KeyboardRequest::None;
    // From sending a toggle until the pane reports Showing or Hiding.
    bool toggling = false;
};

sOnScreenKeyboard& keyboard() {
    static sOnScreenKeyboard state;
    return state;
}

// Windows 8 and later: the pane and the invocation exist from there on.
bool hasInputPane() {
    return zemCore::getWindowsVersion() >= 10;
}

// The one program that serves the invocation.
constexpr char16_t kKeyboardProgram[] = u"c:\\Program Files\\Common Files\\microsoft shared\\ink\\tabtip.exe";

// The invocation toggles: it is only asked when the keyboard is not in the
// state wanted.
void toggleKeyboard() {
    const auto invocation = createTipInvocation();
    if (!invocation) return;
    keyboard().toggling = true;
    // Windows toggles over the desktop window; this desktop has none to name.
    invocation->toggle(nullptr);
}

}  // namespace

void initializeOnScreenKeyboard(const cNativeHandleAccessor& mainWindow) {
    if (!hasInputPane()) return;
    auto& state = keyboard();
    if (state.handler) return;
    const host::HWND window = mainWindow.getNativeHandle();
    if (window == nullptr)
        throw zemCore::cExceptionBase(u"Initializing OSK Keyboard support before window has been created.");
    auto pane = host::onScreenKeyboardSystem()->createFrameworkInputPane();
    if (!pane) return;
    state.pane = std::move(pane);
    state.handler = std::make_shared<cFrameworkInputPaneHandler>();
    state.cookie = state.pane->adviseWithHWND(window, state.handler);
}

void shutdownOnScreenKeyboard() {
    auto& state = keyboard();
    if (!state.pane) return;
    if (state.cookie != 0) state.pane->unadvise(state.cookie);
    state.cookie = 0;
    state.pane.reset();
    state.handler.reset();
}

bool isOnScreenKeyboardShown() {
    const auto& state = keyboard();
    if (!hasInputPane() || !state.pane) return false;
    const host::RECT location = state.pane->location();
    return location.right - location.left > 0 || location.bottom - location.top > 0;
}

void showOnScreenKeyboard() {
    auto& state = keyboard();
    state.request = KeyboardRequest::Show;
    if (state.toggling || isOnScreenKeyboardShown() || !hasInputPane()) return;
    toggleKeyboard();
}

void hideOnScreenKeyboard() {
    auto& state = keyboard();
    state.request = KeyboardRequest::Hide;
    if (state.toggling || !isOnScreenKeyboardShown() || !hasInputPane()) return;
    toggleKeyboard();
}

bool hasPhysicalKeyboard() {
    return !queryKeyboardDeviceIds().empty();
}

std::vector<zemCore::cString> queryKeyboardDeviceIds() {
    zemUtilities::cWIN32WMIQuery query;
    if (!query.initialize()) return {};
    return query.execute(zemCore::cString("select * from Win32_Keyboard"), zemCore::cString("DeviceID"));
}

std::shared_ptr<host::cTipInvocation> createTipInvocation() {
    const auto system = host::onScreenKeyboardSystem();
    host::sTipInvocationResult result = system->createTipInvocation();
    if (result.status == host::TipInvocationStatus::ClassNotRegistered) {
        system->startKeyboardProgram(kKeyboardProgram);
        result = system->createTipInvocation();
    }
    return result.status == host::TipInvocationStatus::Created ? result.invocation : nullptr;
}

void cFrameworkInputPaneHandler::Showing(const host::RECT&) {
    auto& state = keyboard();
    state.toggling = false;
    if (state.request == KeyboardRequest::Hide)
        hideOnScreenKeyboard();
    else
        state.request = KeyboardRequest::None;
}

void cFrameworkInputPaneHandler::Hiding(const host::RECT&) {
    auto& state = keyboard();
    state.toggling = false;
    if (state.request == KeyboardRequest::Show)
        showOnScreenKeyboard();
    else
        state.request = KeyboardRequest::None;
}

}  // namespace zemUI
