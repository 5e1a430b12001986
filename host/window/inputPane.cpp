/*
 * Keeps the program's current touch keyboard system, at first a desktop default that can only
 * start a program, and implements the fake one. The fake's pane and invocation hold weak
 * references and work on the keyboard's private state. A toggle flips that state at once and posts
 * a message to the window made by advising, whose procedure calls deliver to tell the handler. A
 * fake must be owned by a shared_ptr before it makes a pane or invocation, or their references
 * stay empty and they do nothing.
 */
#include "host/window/inputPane.h"

#include "host/process/process.h"
#include "host/text/utf.h"
#include "host/window/messages.h"

#include <utility>

namespace host {
namespace {

// No pane and no invocation until a system is installed.
class cDesktopOnScreenKeyboard : public cOnScreenKeyboardSystem {
public:
    std::shared_ptr<cFrameworkInputPane> createFrameworkInputPane() override { return nullptr; }
    sTipInvocationResult createTipInvocation() override { return {}; }
    void startKeyboardProgram(const std::u16string& program) override {
        // The result is dropped, so the caller learns nothing of a failed start.
        static_cast<void>(startProcess({utf16ToUtf8(program), {}, {}}));
    }
};

// Built on first use and returned by reference, so that the setter can swap the pointer in place.
std::shared_ptr<cOnScreenKeyboardSystem>& installedSystem() {
    static std::shared_ptr<cOnScreenKeyboardSystem> system = std::make_shared<cDesktopOnScreenKeyboard>();
    return system;
}

constexpr std::u16string_view kFakeClass = u"host_cFakeOnScreenKeyboard";
constexpr UINT kFakeDelivery = WM_APP + 1;

}  // namespace

std::shared_ptr<cOnScreenKeyboardSystem> onScreenKeyboardSystem() {
    return installedSystem();
}

std::shared_ptr<cOnScreenKeyboardSystem> setOnScreenKeyboardSystem(std::shared_ptr<cOnScreenKeyboardSystem> system) {
    // Null is replaced before the swap, so the installed pointer is not null and callers need not
    // test it.
    if (!system) system = std::make_shared<cDesktopOnScreenKeyboard>();
    return std::exchange(installedSystem(), std::move(system));
}

class cFakeOnScreenKeyboard::cPane : public cFrameworkInputPane {
public:
    explicit cPane(std::weak_ptr<cFakeOnScreenKeyboard> keyboard) : mKeyboard(std::move(keyboard)) {}

    std::uint32_t adviseWithHWND(HWND window, std::shared_ptr<cInputPaneHandler> handler) override {
        const auto keyboard = mKeyboard.lock();
        // A cookie of 0 also means that nobody is advised, so a second advice is refused until the
        // first is withdrawn. The window is only tested, not kept.
        if (!keyboard || window == nullptr || !handler || keyboard->mCookie != 0) return 0;
        // Made before any other state changes, so a failure leaves the keyboard unadvised.
        keyboard->mMessageWindow = createWindow(kFakeClass, u"", HWND_MESSAGE);
        if (keyboard->mMessageWindow == nullptr) return 0;
        keyboard->mHandler = std::move(handler);
        // Numbers go up and are not reused: after advise, unadvise and advise the cookie is 2, and
        // a late unadvise(1) is ignored.
        keyboard->mCookie = keyboard->mNextCookie++;
        keyboard->mRecord.emplace_back("advise");
        return keyboard->mCookie;
    }
    void unadvise(std::uint32_t cookie) override {
        const auto keyboard = mKeyboard.lock();
        if (!keyboard || cookie == 0 || cookie != keyboard->mCookie) return;
        keyboard->mRecord.emplace_back("unadvise");
        keyboard->mCookie = 0;
        keyboard->mHandler.reset();
        // Takes the deliveries still waiting along.
        destroyWindow(std::exchange(keyboard->mMessageWindow, nullptr));
    }
    RECT location() const override {
        // Tells the state now, which may be ahead of what the handler has heard. A keyboard that
        // no longer exists gives an empty rectangle.
        const auto keyboard = mKeyboard.lock();
        return keyboard && keyboard->mShown ? kLocation : RECT{};
    }

private:
    std::weak_ptr<cFakeOnScreenKeyboard> mKeyboard;
};

class cFakeOnScreenKeyboard::cInvocation : public cTipInvocation {
public:
    explicit cInvocation(std::weak_ptr<cFakeOnScreenKeyboard> keyboard) : mKeyboard(std::move(keyboard)) {}
    void toggle(HWND) override {
        if (const auto keyboard = mKeyboard.lock()) keyboard->toggle();
    }

private:
    std::weak_ptr<cFakeOnScreenKeyboard> mKeyboard;
};

cFakeOnScreenKeyboard::cFakeOnScreenKeyboard() {
    // The window's message names the keyboard in lParam: it lives as long as
    // its window, whose waiting messages go with it.
    static_cast<void>(registerClass(kFakeClass, [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The procedure keeps nothing of its own, so one class can serve several fakes.
        if (message != kFakeDelivery) return defWindowProc(window, message, wParam, lParam);
        reinterpret_cast<cFakeOnScreenKeyboard*>(lParam)->deliver(wParam != 0);
        return LRESULT{0};
    }));
}

cFakeOnScreenKeyboard::~cFakeOnScreenKeyboard() {
    if (mMessageWindow != nullptr) destroyWindow(mMessageWindow);
}

std::shared_ptr<cFrameworkInputPane> cFakeOnScreenKeyboard::createFrameworkInputPane() {
    return std::make_shared<cPane>(weak_from_this());
}

sTipInvocationResult cFakeOnScreenKeyboard::createTipInvocation() {
    // Only happens after requireProgramStart, as the flag starts out true.
    if (!mProgramStarted) return {TipInvocationStatus::ClassNotRegistered, nullptr};
    return {TipInvocationStatus::Created, std::make_shared<cInvocation>(weak_from_this())};
}

void cFakeOnScreenKeyboard::startKeyboardProgram(const std::u16string& program) {
    // Just recorded; no process is started.
    mRecord.push_back("start " + utf16ToUtf8(program));
    mProgramStarted = true;
}

std::vector<std::string> cFakeOnScreenKeyboard::takeRecord() {
    return std::exchange(mRecord, {});
}

void cFakeOnScreenKeyboard::toggle() {
    mShown = !mShown;
    mRecord.emplace_back(mShown ? "toggle shown" : "toggle hidden");
    // The new state travels in wParam because mShown may flip again before delivery. Two quick
    // toggles from hidden still reach the handler as showing, then hiding. With nobody advised
    // only the state and the record change.
    if (mMessageWindow != nullptr)
        postMessage(mMessageWindow, kFakeDelivery, mShown ? 1 : 0, reinterpret_cast<LPARAM>(this));
}

void cFakeOnScreenKeyboard::deliver(bool shown) {
    // Held for the call: the handler may unadvise.
    const auto handler = mHandler;
    if (!handler) return;
    // Recorded ahead of the call, so an "unadvise" made by the handler is listed after it.
    mRecord.emplace_back(shown ? "showing" : "hiding");
    if (shown)
        handler->Showing(kLocation);
    else
        handler->Hiding(RECT{});
}

}  // namespace host
