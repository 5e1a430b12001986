#include "host/window/x11/detail/sX11State.h"
#include "host/window/x11/x11Keys.h"

#include "host/text/utf.h"
#include "host/window/focus.h"
#include "host/window/input.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace host::x11 {

namespace {

constexpr int kWheelNotch = 120;

template <typename Value>
std::vector<Value> readProperty(sX11State& state, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Value> values;
    if (XGetWindowProperty(state.display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                values.push_back(static_cast<Value>(reinterpret_cast<const long*>(data)[i]));
        XFree(data);
    }
    return values;
}

int mouseButtonOf(unsigned int button) {
    switch (button) {
    case Button1:
        return VK_LBUTTON;
    case Button2:
        return VK_MBUTTON;
    case Button3:
        return VK_RBUTTON;
    default:
        return 0;
    }
}

// The window system's geometry follows the X window and the frame around it.
// `flags` adds SWP_FRAMECHANGED when the frame's extents changed, so that
// the window measures its frame again.
void applyGeometry(sTop& top, UINT flags = 0) {
    const RECT rect = windowRectOf(top.appliedRect, top.extents);
    setWindowPos(top.hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | flags);
}

// Where the server has the window now: a real event's place is relative to
// the parent, which a window manager may have put around the window, and a
// manager's synthetic one may name a place its frame never took (openbox
// names the frame's origin before it places a new frame, and says nothing
// once it has).
void takePlace(sX11State& state, sTop& top, int width, int height) {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(state.display, top.window, state.root, 0, 0, &x, &y, &child);
    const RECT rect{x, y, x + width, y + height};
    if (rect == top.appliedRect || top.iconic)
        return;
    top.appliedRect = rect;
    applyGeometry(top);
}

void onConfigure(sX11State& state, sTop& top, const XConfigureEvent& event) {
    if (event.send_event)
        top.placeUnsure = true;
    takePlace(state, top, event.width, event.height);
}

void onProperty(sX11State& state, sTop& top, const XPropertyEvent& event) {
    const auto& atoms = state.atoms;
    if (event.atom == atoms.netFrameExtents) {
        const auto values = readProperty<std::int32_t>(state, top.window, atoms.netFrameExtents, XA_CARDINAL);
        const RECT extents = values.size() == 4 ? RECT{values[0], values[2], values[1], values[3]} : RECT{};
        if (extents == top.extents)
            return;
        top.extents = extents;
        setNativeFrameInsets(top.hwnd, extents);
        applyGeometry(top, SWP_FRAMECHANGED);
    } else if (event.atom == atoms.netWmState) {
        const auto values = readProperty<Atom>(state, top.window, atoms.netWmState, XA_ATOM);
        const auto has = [&](Atom atom) { return std::find(values.begin(), values.end(), atom) != values.end(); };
        const bool zoomed = has(atoms.netWmStateMaximizedVert) && has(atoms.netWmStateMaximizedHorz);
        if (zoomed == top.zoomed || top.iconic)
            return;
        top.zoomed = zoomed;
        showWindow(top.hwnd, zoomed ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
        applyGeometry(top);
    } else if (event.atom == atoms.wmState) {
        const auto values = readProperty<long>(state, top.window, atoms.wmState, atoms.wmState);
        const bool iconic = !values.empty() && values[0] == IconicState;
        if (iconic == top.iconic)
            return;
        top.iconic = iconic;
        if (iconic) {
            showWindow(top.hwnd, SW_SHOWMINNOACTIVE);
            return;
        }
        showWindow(top.hwnd, top.zoomed ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
        applyGeometry(top);
    }
}

void onClientMessage(sX11State& state, sTop& top, XClientMessageEvent event) {
    if (event.message_type != state.atoms.wmProtocols)
        return;
    const auto protocol = static_cast<Atom>(event.data.l[0]);
    if (protocol == state.atoms.netWmPing) {
        event.window = state.root;
        XSendEvent(state.display, state.root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   reinterpret_cast<XEvent*>(&event));
        XFlush(state.display);
    } else if (protocol == state.atoms.wmDeleteWindow) {
        // A window disabled for a modal one does not close, nor one whose
        // Close is greyed.
        if (isWindowEnabled(top.hwnd) && closeRequestAllowed(top.hwnd))
            postMessage(top.hwnd, WM_CLOSE, 0, 0);
    } else if (protocol == state.atoms.wmTakeFocus) {
        if (isWindowEnabled(top.hwnd) && !top.overrideRedirect)
            XSetInputFocus(state.display, top.window, RevertToParent, static_cast<Time>(event.data.l[1]));
    }
}

void onFocus(sX11State& state, sTop& top, const XFocusChangeEvent& event) {
    if (event.detail == NotifyInferior || event.detail == NotifyPointer || event.mode == NotifyGrab ||
        event.mode == NotifyUngrab)
        return;
    if (event.type == FocusOut) {
        if (top.inputContext != nullptr)
            XUnsetICFocus(top.inputContext);
        state.focusLeaving = true;
        return;
    }
    state.focusLeaving = false;
    if (top.inputContext != nullptr)
        XSetICFocus(top.inputContext);
    state.knownActive = top.hwnd;
    activateFromDisplay(top.hwnd);
}

// The focus went and no window of ours took it: another program has it.
void finishFocusLoss(sX11State& state) {
    if (!state.focusLeaving)
        return;
    state.focusLeaving = false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(state.display, &focus, &revert);
    if (const auto top = state.topOf(focus); top != nullptr) {
        state.knownActive = top->hwnd;
        activateFromDisplay(top->hwnd);
        return;
    }
    state.knownActive = nullptr;
    // The other program gets the releases of what is held now.
    clearKeyState();
    activateFromDisplay(nullptr);
}

void onKey(sX11State& state, sTop* top, XKeyEvent& event, bool filtered) {
    state.lastUserTime = event.time;
    KeySym keysym = NoSymbol;
    std::u16string characters;
    if (event.type == KeyPress) {
        if (top != nullptr && top->inputContext != nullptr) {
            std::string text(64, '\0');
            Status status = 0;
            int length = Xutf8LookupString(top->inputContext, &event, text.data(), static_cast<int>(text.size()),
                                           &keysym, &status);
            if (status == XBufferOverflow) {
                text.resize(static_cast<std::size_t>(length));
                length = Xutf8LookupString(top->inputContext, &event, text.data(), static_cast<int>(text.size()),
                                           &keysym, &status);
            }
            if (status == XLookupChars || status == XLookupBoth)
                characters = utf8ToUtf16(std::string_view(text.data(), static_cast<std::size_t>(length)));
            if (status != XLookupKeySym && status != XLookupBoth)
                keysym = NoSymbol;
        } else {
            char text[64];
            const int length = XLookupString(&event, text, sizeof text, &keysym, nullptr);
            // Latin-1 without an input method.
            for (int i = 0; i < length; ++i)
                characters.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
        }
    } else {
        char text[8];
        XLookupString(&event, text, sizeof text, &keysym, nullptr);
    }
    if (event.keycode == 0) {
        // What an input method composed: characters without a key.
        for (const char16_t unit : characters)
            routeCharacter(unit);
        return;
    }
    if (filtered)
        characters.clear();  // a dead key: the input method composes it into a later press
    const auto code = static_cast<KeyCode>(event.keycode);
    const auto level0 = static_cast<std::uint32_t>(XkbKeycodeToKeysym(state.display, code, 0, 0));
    const auto level1 = static_cast<std::uint32_t>(XkbKeycodeToKeysym(state.display, code, 0, 1));
    if (keysym == NoSymbol)
        keysym = level0;
    const auto key = virtualKeyOf(static_cast<std::uint32_t>(keysym), level0, level1);
    if (key.code == 0) {
        for (const char16_t unit : characters)
            routeCharacter(unit);
        return;
    }
    const sKeyStroke stroke{key.code, characters, event.keycode - 8, key.extended};
    if (event.type == KeyPress)
        routeKeyDown(stroke);
    else
        routeKeyUp(stroke);
}

// Pen input is given as the pen's pointer frame too, ahead of the mouse
// input marked as the pen's, as Windows gives it.
void routePen(const std::optional<sTouchContact>& contact) {
    if (contact)
        (void)routeTouchFrame({*contact}, TouchSource::Pen);
}

void onButton(sX11State& state, const XButtonEvent& event) {
    state.lastUserTime = event.time;
    const POINT screen{event.x_root, event.y_root};
    if (state.pointerExtraInfo == MI_WP_SIGNATURE)
        routePen(state.pen.button(event.button, event.state, event.type == ButtonPress, screen));
    if (const int button = mouseButtonOf(event.button)) {
        routeMouseButton(button, screen, event.type == ButtonPress, state.pointerExtraInfo);
        return;
    }
    if (event.type != ButtonPress)
        return;
    switch (event.button) {
    case Button4:
        routeWheel(screen, kWheelNotch, false);
        break;
    case Button5:
        routeWheel(screen, -kWheelNotch, false);
        break;
    case 6:
        routeWheel(screen, -kWheelNotch, true);
        break;
    case 7:
        routeWheel(screen, kWheelNotch, true);
        break;
    default:
        break;
    }
}

// The exposed area of a native child's X window, which covers the child's
// window rectangle, in the child's client coordinates.
void invalidateChildArea(HWND child, const XExposeEvent& exposed) {
    RECT window;
    POINT client{0, 0};
    if (!getWindowRect(child, window) || !clientToScreen(child, client))
        return;
    const int left = exposed.x + window.left - client.x;
    const int top = exposed.y + window.top - client.y;
    const RECT area{left, top, left + exposed.width, top + exposed.height};
    invalidateRect(child, &area, false);
}

}  // namespace

void handleEvent(sX11State& state, XEvent& event) {
    const bool filtered = XFilterEvent(&event, None) == True;
    sTop* top = state.topOf(event.xany.window);
    switch (event.type) {
    case Expose:
        if (top != nullptr && top->placeUnsure) {
            // The first picture after a new parent, a map or a manager's
            // synthetic place: the frame has been placed by now (a manager
            // places it before it maps it), wherever the events said.
            top->placeUnsure = false;
            takePlace(state, *top, top->appliedRect.right - top->appliedRect.left,
                      top->appliedRect.bottom - top->appliedRect.top);
        }
        if (top != nullptr) {
            const RECT area{event.xexpose.x + top->extents.left, event.xexpose.y + top->extents.top,
                            event.xexpose.x + event.xexpose.width + top->extents.left,
                            event.xexpose.y + event.xexpose.height + top->extents.top};
            std::lock_guard held(state.dirtyLock);
            const auto found = state.dirty.find(top->hwnd);
            state.dirty[top->hwnd] = found == state.dirty.end() ? area : unionRect(found->second, area);
        } else if (const auto child = state.children.find(state.windowOf(event.xany.window));
                   child != state.children.end() && child->second.window == event.xany.window) {
            // A native child's picture is drawn into its X window, which the
            // server does not keep: what it uncovers, and all of it after a
            // resize that came after the child's last paint, is the
            // program's to draw again.
            invalidateChildArea(child->second.hwnd, event.xexpose);
        }
        break;
    case MapNotify:
        if (top != nullptr) {
            top->viewable = true;
            top->placeUnsure = true;
        }
        break;
    case ReparentNotify:
        if (top != nullptr && event.xreparent.window == top->window)
            top->placeUnsure = true;
        break;
    case UnmapNotify:
        if (top != nullptr)
            top->viewable = false;
        break;
    case ConfigureNotify:
        if (top != nullptr && event.xconfigure.window == top->window)
            onConfigure(state, *top, event.xconfigure);
        break;
    case PropertyNotify:
        if (event.xproperty.state == PropertyDelete &&
            state.clipboard->onPropertyDeleted(event.xproperty.window, event.xproperty.atom))
            break;
        if (top != nullptr)
            onProperty(state, *top, event.xproperty);
        else if (event.xany.window == state.root &&
                 (event.xproperty.atom == state.atoms.netWorkarea || event.xproperty.atom == XA_RESOURCE_MANAGER))
            readMonitors(state);
        break;
    case SelectionRequest:
        if (event.xselectionrequest.owner == state.clipboardWindow)
            state.clipboard->onSelectionRequest(event);
        break;
    case SelectionClear:
        if (event.xselectionclear.window == state.clipboardWindow)
            state.clipboard->onSelectionClear();
        break;
    case ClientMessage:
        if (top != nullptr)
            onClientMessage(state, *top, event.xclient);
        break;
    case FocusIn:
    case FocusOut:
        if (top != nullptr)
            onFocus(state, *top, event.xfocus);
        break;
    case KeyPress:
    case KeyRelease:
        if (state.windowOf(event.xany.window) != nullptr)
            onKey(state, top, event.xkey, filtered);
        break;
    case ButtonPress:
    case ButtonRelease:
        if (state.windowOf(event.xany.window) != nullptr)
            onButton(state, event.xbutton);
        break;
    case MotionNotify: {
        // Only the latest place of a run of moves matters (each with the
        // raw move before it that tells its device).
        XEvent next;
        while (XEventsQueued(state.display, QueuedAlready) > 0) {
            XPeekEvent(state.display, &next);
            if (isRawMotion(state, next)) {
                XNextEvent(state.display, &next);
                (void)takeXInputEvent(state, next);
                continue;
            }
            if (next.type != MotionNotify)
                break;
            XNextEvent(state.display, &event);
        }
        if (state.windowOf(event.xany.window) != nullptr) {
            const POINT screen{event.xmotion.x_root, event.xmotion.y_root};
            if (state.pointerExtraInfo == MI_WP_SIGNATURE)
                routePen(state.pen.motion(event.xmotion.state, screen));
            routeMouseMove(screen, state.pointerExtraInfo);
        }
        break;
    }
    case LeaveNotify:
        if (state.windowOf(event.xany.window) != nullptr && event.xcrossing.detail != NotifyInferior &&
            event.xcrossing.mode == NotifyNormal)
            routeMouseLeave();
        break;
    default:
        handleExtensionEvent(state, event);
        break;
    }
}

sTop* sX11State::topOf(XId xWindow) {
    const HWND hwnd = windowOf(xWindow);
    const auto found = tops.find(hwnd);
    return found != tops.end() && found->second.window == xWindow ? &found->second : nullptr;
}

std::size_t readEvents(sX11State& state) {
    std::size_t count = 0;
    while (XPending(state.display) > 0) {
        XEvent event;
        XNextEvent(state.display, &event);
        handleEvent(state, event);
        ++count;
    }
    finishFocusLoss(state);
    deliverTouchFrames(state);
    return count;
}

}  // namespace host::x11
