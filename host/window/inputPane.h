#pragma once

#include "host/window/handles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The touch keyboard as the system offers it to programs: the framework input
// pane, which tells an advised window's thread when the keyboard shows and
// hides and where it is, and the keyboard's invocation, whose one call
// toggles it. Until a system is installed there is neither: the pane cannot
// be made and no invocation exists, so nothing is shown and nothing waits
// for an answer. The program installs the desktop's keyboard over the
// session bus (host/window/dbus); tests install cFakeOnScreenKeyboard.
namespace host {

// The pane's listener. It hears on the thread that advised it.
class cInputPaneHandler {
public:
    virtual ~cInputPaneHandler() = default;
    // The keyboard has appeared (at `location`, screen pixels).
    virtual void Showing(const RECT& location) = 0;
    // The keyboard has gone.
    virtual void Hiding(const RECT& location) = 0;
};

class cFrameworkInputPane {
public:
    virtual ~cFrameworkInputPane() = default;
    // Lets the handler hear the keyboard on behalf of the window. The advice's
    // cookie; 0 when it was refused.
    [[nodiscard]] virtual std::uint32_t adviseWithHWND(HWND window, std::shared_ptr<cInputPaneHandler> handler) = 0;
    virtual void unadvise(std::uint32_t cookie) = 0;
    // The keyboard's rectangle on the screen; without area while it is hidden.
    [[nodiscard]] virtual RECT location() const = 0;
};

class cTipInvocation {
public:
    virtual ~cTipInvocation() = default;
    // Shows a hidden keyboard, hides a shown one.
    virtual void toggle(HWND window) = 0;
};

enum class TipInvocationStatus {
    Created,
    ClassNotRegistered,  // the keyboard's program has not run yet
    Unavailable,
};

struct sTipInvocationResult {
    TipInvocationStatus status = TipInvocationStatus::Unavailable;
    std::shared_ptr<cTipInvocation> invocation;  // only with Created
};

// What the system offers of the touch keyboard. Main thread.
class cOnScreenKeyboardSystem {
public:
    virtual ~cOnScreenKeyboardSystem() = default;
    // Null where there is no pane.
    [[nodiscard]] virtual std::shared_ptr<cFrameworkInputPane> createFrameworkInputPane() = 0;
    [[nodiscard]] virtual sTipInvocationResult createTipInvocation() = 0;
    // Starts the keyboard's program, so that its invocation can be made.
    virtual void startKeyboardProgram(const std::u16string& program) = 0;
};

// This desktop's system until replaced.
[[nodiscard]] std::shared_ptr<cOnScreenKeyboardSystem> onScreenKeyboardSystem();
// Replaces it (null brings this desktop's back) and returns the previous one.
std::shared_ptr<cOnScreenKeyboardSystem> setOnScreenKeyboardSystem(std::shared_ptr<cOnScreenKeyboardSystem> system);

// A touch keyboard for tests: the invocation's toggle flips it at once, and
// the pane's handler hears of it through a message posted on the advising
// thread's queue, so that a test can act while a toggle is still on its way.
// The invocation can be made to answer "not registered" until the program
// has been started. One pane advised at a time. Its record lists, oldest
// first: "advise", "unadvise", "toggle shown", "toggle hidden", "start
// <program>", and "showing" and "hiding" as the handler hears them.
class cFakeOnScreenKeyboard : public cOnScreenKeyboardSystem,
                              public std::enable_shared_from_this<cFakeOnScreenKeyboard> {
public:
    cFakeOnScreenKeyboard();
    ~cFakeOnScreenKeyboard() override;
    cFakeOnScreenKeyboard(const cFakeOnScreenKeyboard&) = delete;
    cFakeOnScreenKeyboard& operator=(const cFakeOnScreenKeyboard&) = delete;

    std::shared_ptr<cFrameworkInputPane> createFrameworkInputPane() override;
    sTipInvocationResult createTipInvocation() override;
    void startKeyboardProgram(const std::u16string& program) override;

    // Until startKeyboardProgram, the invocation's class is not registered.
    void requireProgramStart() { mProgramStarted = false; }
    [[nodiscard]] bool isShown() const { return mShown; }
    // Where the shown keyboard lies.
    static constexpr RECT kLocation{0, 400, 800, 600};
    [[nodiscard]] std::vector<std::string> takeRecord();

private:
    class cPane;
    class cInvocation;
    friend class cPane;
    friend class cInvocation;

    void toggle();
    void deliver(bool shown);

    bool mShown = false;
    bool mProgramStarted = true;
    std::uint32_t mNextCookie = 1;
    std::uint32_t mCookie = 0;
    std::shared_ptr<cInputPaneHandler> mHandler;
    // Made on the advising thread; the handler's messages go through it.
    HWND mMessageWindow = nullptr;
    std::vector<std::string> mRecord;
};

}  // namespace host
