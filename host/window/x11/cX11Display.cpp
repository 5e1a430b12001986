#include "host/window/x11/cX11Display.h"

#include "host/window/x11/detail/sX11State.h"
#include "host/window/x11/x11Hints.h"
#include "host/window/x11/x11Keys.h"

#include "host/process/threads.h"
#include "host/system/eventlog.h"
#include "host/text/utf.h"
#include "host/window/cPollWaiter.h"
#include "host/window/clipboard.h"
#include "host/window/focus.h"
#include "host/window/input.h"
#include "host/window/messages.h"
#include "host/window/menuDisplay.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace host {

namespace {

constexpr std::string_view kLogSource = "Lumivor";

// One display at a time: the error handlers are the process's.
std::atomic<bool> displayOpen{false};
std::atomic<Display*> ownConnection{nullptr};
std::atomic<XErrorHandler> chainedErrorHandler{nullptr};

int onXError(Display* display, XErrorEvent* error) {
    const XErrorHandler chained = chainedErrorHandler.load();
    // A toolkit's connection: its handler knows what its requests expect.
    if (display != ownConnection.load() && chained != nullptr)
        return chained(display, error);
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    writeEventLog(kLogSource, 1,
                  std::string("X error: ") + text + " (request " + std::to_string(error->request_code) + ")");
    return 0;
}

[[noreturn]] int onXIOError(Display*) {
    writeEventLog(kLogSource, 2, "The connection to the X server was lost.");
    // Xlib ends the process itself when this returns; nothing of ours may
    // run on a connection that is gone, so no exit handlers either.
    _exit(1);
}

// A toolkit's handler came after ours: ours goes first again, handing the
// toolkit's connections' errors on to it.
void reinstallErrorHandler() {
    const XErrorHandler previous = XSetErrorHandler(onXError);
    if (previous != onXError)
        chainedErrorHandler = previous;
}

}  // namespace

cX11Display::cX11Display(std::unique_ptr<sState> state) : mState(std::move(state)) {}

cX11Display::~cX11Display() {
    auto& state = *mState;
    setPaintListener(nullptr);
    setNativeWindowProvider(nullptr);
    setNativeDisplayConnection(nullptr);
    setToolkitErrorHandlerListener(nullptr);
    setNativeFrames(false);
    setMenusWaitForInput(false);
    setDesktopClipboard(nullptr);
    setMessageWaiter(nullptr);
    for (auto& [hwnd, top] : state.tops)
        if (top.window != 0)
            state.destroyTop(top);
    state.tops.clear();
    x11::closeCursors(state);
    XDestroyWindow(state.display, state.clipboardWindow);
    if (state.inputMethod != nullptr)
        XCloseIM(state.inputMethod);
    XSetErrorHandler(chainedErrorHandler.load());
    ownConnection = nullptr;
    XCloseDisplay(state.display);
    displayOpen = false;
}

void* cX11Display::connection() const {
    return mState->display;
}

std::uintptr_t cX11Display::xWindowOf(HWND hwnd) const {
    if (const auto top = mState->tops.find(hwnd); top != mState->tops.end())
        return top->second.window;
    if (const auto child = mState->children.find(hwnd); child != mState->children.end())
        return child->second.window;
    return 0;
}

bool cX11Display::runUntilIdle(std::size_t limit) {
    auto& state = *mState;
    MSG msg;
    std::size_t taken = 0;
    for (;;) {
        while (taken < limit && peekMessage(msg, PM_REMOVE)) {
            ++taken;
            translateMessage(msg);
            dispatchMessage(msg);
        }
        if (taken >= limit)
            return false;
        x11::flush(state);
        XSync(state.display, False);
        // An event may let a change through that waited for it (the focus
        // of a window the server shows now): flushed once more then.
        if (x11::readEvents(state) == 0 && !peekMessage(msg, PM_NOREMOVE))
            return true;
    }
}

sX11DisplayOpening openX11Display(std::string_view name) {
    const std::string displayName(name.empty() ? (std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "")
                                               : std::string(name));
    sX11DisplayOpening opening;
    if (displayOpen.exchange(true)) {
        opening.failure = "Another X display is open in this process already.";
        return opening;
    }
    // Before any other call into Xlib: EGL and toolkits may use the
    // connection from their own threads.
    XInitThreads();
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) {
        displayOpen = false;
        opening.failure = "Cannot open the X display \"" + displayName +
                          "\" ($DISPLAY). Lumivor needs an X server: start it on a desktop, or with xvfb-run.";
        return opening;
    }
    // Keep a handler installed before ours (a toolkit's), but not Xlib's
    // default one, which ends the process.
    const XErrorHandler previous = XSetErrorHandler(nullptr);
    const XErrorHandler builtIn = XSetErrorHandler(nullptr);
    chainedErrorHandler = previous != builtIn ? previous : nullptr;
    ownConnection = display;
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXIOError);

    auto state = std::make_unique<cX11Display::sState>();
    state->display = display;
    state->thread = currentThreadId();
    state->screen = DefaultScreen(display);
    state->root = RootWindow(display, state->screen);
    x11::internAtoms(*state);
    // Repeats come as presses alone, so a held key's repeat is a press of a
    // key already down.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    XSetLocaleModifiers("");
    state->inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    XSelectInput(display, state->root, PropertyChangeMask | StructureNotifyMask);
    x11::openRandr(*state);
    state->sharedMemory = x11::sharedMemoryUsable(*state);
    x11::openXInput(*state);
    XSetWindowAttributes hidden{};
    hidden.event_mask = PropertyChangeMask;
    state->clipboardWindow = XCreateWindow(display, state->root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                           CWEventMask, &hidden);
    state->clipboard = std::make_shared<x11::cX11Clipboard>(*state);

    auto* raw = state.get();
    auto result = std::shared_ptr<cX11Display>(new cX11Display(std::move(state)));
    setNativeFrames(true);
    // The user answers the menus shown here.
    setMenusWaitForInput(true);
    setDesktopClipboard(raw->clipboard);
    setNativeDisplayConnection(raw->display);
    setToolkitErrorHandlerListener(reinstallErrorHandler);
    setPaintListener([raw](HWND topLevel, const RECT& area) {
        std::lock_guard held(raw->dirtyLock);
        const auto found = raw->dirty.find(topLevel);
        if (found == raw->dirty.end())
            raw->dirty.emplace(topLevel, area);
        else
            found->second = unionRect(found->second, area);
    });
    setNativeWindowProvider([raw](HWND hwnd) {
        // The provider may be asked from any thread; the child table is the
        // display thread's, so only that thread gets an answer.
        if (currentThreadId() != raw->thread)
            return sNativeWindow{};
        const auto window = raw->nativeWindowOf(hwnd);
        if (window == 0)
            return sNativeWindow{};
        return sNativeWindow{raw->display, static_cast<std::uintptr_t>(window),
                             static_cast<std::uint32_t>(
                                 XVisualIDFromVisual(DefaultVisual(raw->display, raw->screen)))};
    });
    // Drawing waits for the server (a shared picture is synchronised), and
    // Xlib reads the events that came meanwhile into its queue, where the
    // descriptor no longer shows them.
    setMessageWaiter(std::make_shared<cPollWaiter>(
        ConnectionNumber(display), [raw] { x11::readEvents(*raw); }, [raw] { x11::flush(*raw); },
        [raw] { return XEventsQueued(raw->display, QueuedAlready) > 0; }));
    x11::readMonitors(*raw);
    opening.display = std::move(result);
    return opening;
}

}  // namespace host
