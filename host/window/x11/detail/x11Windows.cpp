/*
 * Gives the program's top-level windows and their native children X windows and keeps the two
 * sides in step. syncTop is the centre: it makes or withdraws the X window, gathers the state that
 * decides the window manager's hints, rewrites the properties when that state or the title has
 * changed, then applies place, mapping and iconic state. It works by difference, comparing the
 * program's window with what the sTop record says was last sent. The maps tops and children lead
 * from a HWND to its record and byX leads back from an X id, so they have to change together.
 * Program-side rectangles include the frame, X windows hold only what lies inside it, and extents
 * convert between them.
 */
#include "host/window/x11/detail/sX11State.h"

#include "host/text/utf.h"
#include "host/window/dwm.h"
#include "host/window/focus.h"
#include "host/window/icons.h"
#include "host/window/monitors.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace host::x11 {

namespace {

constexpr char16_t kTooltipClass[] = u"tooltips_class32";
constexpr char16_t kPopupMenuClass[] = u"#32768";

// Xlib reads format 32 data as an array of C long, also where a long has 64 bits, and sends 32
// bits of each element. Value must therefore be as wide as long, as Atom and Window are; an array
// of 32-bit integers would be read past its end. The count is in elements, not bytes, and the old
// value is replaced whole.
template <typename Value>
void setCardinals(sX11State& state, Window window, Atom property, Atom type, const Value* values, int count) {
    XChangeProperty(state.display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

// The class's icon (its small one without) as the window manager shows
// it: width, height, then rows of straight, not premultiplied, ARGB. An
// icon without any alpha shows where its mask is clear.
void writeIcon(sX11State& state, const sTop& top) {
    std::uintptr_t handle = getClassLongPtr(top.hwnd, GCLP_HICON);
    if (handle == 0)
        handle = getClassLongPtr(top.hwnd, GCLP_HICONSM);
    // No icon handle and no readable picture end alike: the function returns without touching the
    // property.
    const auto picture = handle != 0 ? getIconPicture(reinterpret_cast<HICON>(handle)) : std::nullopt;
    if (!picture)
        return;
    // One pixel with non-zero alpha makes the whole icon count as having alpha. Without the test,
    // an icon whose alpha bytes are all zero would go out fully transparent.
    const bool hasAlpha = std::any_of(picture->pixels.begin(), picture->pixels.end(),
                                      [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
    std::vector<long> data{picture->width, picture->height};
    data.reserve(2 + picture->pixels.size());
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        const std::uint32_t pixel = picture->pixels[i];
        const std::uint32_t alpha = hasAlpha ? pixel >> 24 : (picture->mask[i] != 0 ? 0 : 255);
        // Undoes the premultiplication with rounding, by adding half the divisor first. For the
        // pixel 0x80402010 alpha is 128, so red 64 becomes (64 * 255 + 64) / 128 = 128, green 32
        // becomes 64 and blue 16 becomes 32, which gives 0x80804020. Alpha 0 is taken out first
        // because it would divide by zero, and the cap at 255 covers a colour larger than its
        // alpha.
        const auto straight = [&](int shift) {
            const std::uint32_t value = (pixel >> shift) & 0xFF;
            return !hasAlpha ? value : alpha == 0 ? 0 : std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha);
        };
        data.push_back(static_cast<long>(alpha << 24 | straight(16) << 16 | straight(8) << 8 | straight(0)));
    }
    setCardinals(state, top.window, state.atoms.netWmIcon, XA_CARDINAL, data.data(), static_cast<int>(data.size()));
}

// Selected on top-level windows when they are made. syncChildren takes the structure, property and
// focus events out again for native children, which leaves them exposure, keys and pointer.
constexpr long kTopLevelEvents = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask |
                                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                 PointerMotionMask | EnterWindowMask | LeaveWindowMask;

}  // namespace

void internAtoms(sX11State& state) {
    // The order has to be that of the fields of sAtoms, since the result is copied over the struct
    // as one block. The assertion below catches a missing or extra name but not two that are
    // swapped, so a new atom goes in the same position in both places.
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_TAKE_FOCUS",
                           "WM_STATE",
                           "_NET_WM_PING",
                           "_NET_WM_NAME",
                           "_NET_WM_PID",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_UTILITY",
                           "_NET_WM_WINDOW_TYPE_TOOLTIP",
                           "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                           "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MODAL",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER",
                           "_NET_WM_STATE_FULLSCREEN",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_HIDDEN",
                           "_NET_FRAME_EXTENTS",
                           "_NET_REQUEST_FRAME_EXTENTS",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_WORKAREA",
                           "_MOTIF_WM_HINTS",
                           "UTF8_STRING",
                           "CLIPBOARD",
                           "TARGETS",
                           "TIMESTAMP",
                           "INCR",
                           "text/plain;charset=utf-8",
                           "LUMIVOR_SELECTION",
                           "_GTK_THEME_VARIANT",
                           "_NET_WM_ICON",
                           "_NET_WM_USER_TIME"};
    static_assert(sizeof(sAtoms) == sizeof names / sizeof names[0] * sizeof(Atom), "one name per atom");
    Atom atoms[sizeof names / sizeof names[0]];
    // One call asks for the whole list in a single round trip instead of one for each name. False
    // makes the server create the atoms that don't exist yet, so none comes back as None for that
    // reason.
    XInternAtoms(state.display, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
    std::memcpy(&state.atoms, atoms, sizeof atoms);
}

// Gives null for an X id that has no entry in byX, such as a window whose record has been
// destroyed while events for it were still queued.
HWND sX11State::windowOf(XId xWindow) const {
    const auto found = byX.find(xWindow);
    return found != byX.end() ? found->second : nullptr;
}

// The place of the X window on the screen: the program's window rectangle converted with the frame
// extents. A window whose rectangle can't be read gives an empty one, which syncTop doesn't apply.
RECT sX11State::xRectOf(const sTop& top) const {
    RECT rect;
    if (!getWindowRect(top.hwnd, rect))
        return {};
    return xWindowRectOf(rect, top.extents);
}

// Lists the states that follow from the hints alone. The maximised pair is absent on purpose:
// writeHints adds it before mapping and syncTop requests it afterwards, so the comparison with
// requestedStates never involves it.
std::vector<long> sX11State::netStates(const sTop& top, const sWindowHints& hints) const {
    std::vector<long> states;
    if (hints.modal)
        states.push_back(static_cast<long>(atoms.netWmStateModal));
    if (hints.above)
        states.push_back(static_cast<long>(atoms.netWmStateAbove));
    if (hints.skipTaskbar)
        states.push_back(static_cast<long>(atoms.netWmStateSkipTaskbar));
    if (hints.skipPager)
        states.push_back(static_cast<long>(atoms.netWmStateSkipPager));
    if (hints.fullscreen)
        states.push_back(static_cast<long>(atoms.netWmStateFullscreen));
    return states;
}

// Takes a snapshot of what the hints are derived from. syncTop keeps the last one and compares
// field by field, so a field added here that can change during a window's life needs a place in
// that comparison too, or its changes won't reach the window manager.
sHintSource sX11State::hintSourceOf(HWND hwnd) const {
    sHintSource source;
    source.style = static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE));
    source.exStyle = static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_EXSTYLE));
    const HWND owner = getWindow(hwnd, GW_OWNER);
    source.owned = owner != nullptr;
    const auto className = getClassName(hwnd);
    source.tooltip = className == kTooltipClass;
    source.popupMenu = className == kPopupMenuClass;
    source.ownerDisabled = owner != nullptr && !isWindowEnabled(owner);
    RECT rect;
    MONITORINFO monitor;
    // Only an exact match with the whole monitor counts, not with its work area. On a 1920 by 1080
    // monitor at the origin, a window from 0,0 to 1920,1040 doesn't cover it.
    if (getWindowRect(hwnd, rect) && getMonitorInfo(monitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), monitor))
        source.coversMonitor = rect == monitor.rcMonitor;
    std::uint32_t dark = 0;
    source.dark = dwmGetWindowAttribute(hwnd, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof dark) == 0 && dark != 0;
    return source;
}

// Writes the properties the window manager reads. It expects top.window to exist and top.zoomed to
// be up to date, and it goes by top.mapped to choose between writing the state property and
// sending requests.
void sX11State::writeHints(sTop& top, const sWindowHints& hints) {
    const Window window = top.window;
    const std::string title = utf16ToUtf8(getWindowText(top.hwnd));
    XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // The title goes out twice with the same bytes: _NET_WM_NAME for managers that know the
    // extended hints and the older WM_NAME for those that don't. The length is passed explicitly,
    // so an empty title is written as an empty property.
    XChangeProperty(display, window, XA_WM_NAME, atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    if (hints.darkFrame) {
        constexpr char kDark[] = "dark";
        XChangeProperty(display, window, atoms.gtkThemeVariant, atoms.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(kDark), static_cast<int>(sizeof kDark - 1));
    } else {
        XDeleteProperty(display, window, atoms.gtkThemeVariant);
    }
    const HWND owner = getWindow(top.hwnd, GW_OWNER);
    // The owner may itself be a child window, while the transient hint has to name a top-level
    // one, hence the step to its root. An owner without an X window yet, or no owner, removes the
    // hint so that an earlier one doesn't linger.
    const HWND ownerRoot = owner != nullptr ? getAncestor(owner, GA_ROOT) : nullptr;
    const auto ownerTop = tops.find(ownerRoot);
    if (ownerTop != tops.end() && ownerTop->second.window != 0)
        XSetTransientForHint(display, window, ownerTop->second.window);
    else
        XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);

    // Indexed by the numeric value of hints.type, so the order here must follow that enumeration.
    const XId types[] = {atoms.netWmWindowTypeNormal,  atoms.netWmWindowTypeDialog,
                          atoms.netWmWindowTypeUtility, atoms.netWmWindowTypeTooltip,
                          atoms.netWmWindowTypePopupMenu, atoms.netWmWindowTypeDropdownMenu};
    const long type = static_cast<long>(types[static_cast<int>(hints.type)]);
    setCardinals(*this, window, atoms.netWmWindowType, XA_ATOM, &type, 1);

    // The Motif hints are five longs: flags, functions, decorations, input mode and status. The
    // last two stay zero, and the property uses its own atom as its type.
    const long motif[5] = {static_cast<long>(hints.motif.flags), static_cast<long>(hints.motif.functions),
                           static_cast<long>(hints.motif.decorations), 0, 0};
    setCardinals(*this, window, atoms.motifWmHints, atoms.motifWmHints, motif, 5);

    // The property is the window manager's once the window is mapped:
    // changes are asked of it then, one state at a time (the maximised
    // state has requests of its own).
    auto states = netStates(top, hints);
    if (!top.mapped) {
        auto initial = states;
        if (top.zoomed) {
            initial.push_back(static_cast<long>(atoms.netWmStateMaximizedVert));
            initial.push_back(static_cast<long>(atoms.netWmStateMaximizedHorz));
        }
        setCardinals(*this, window, atoms.netWmState, XA_ATOM, initial.data(), static_cast<int>(initial.size()));
    } else {
        const auto has = [](const std::vector<long>& list, long atom) {
            return std::find(list.begin(), list.end(), atom) != list.end();
        };
        // Sends the difference only, with 1 to add and 0 to remove. If modal and above were
        // requested before and above and skip-taskbar are wanted now, skip-taskbar is added, modal
        // is removed and nothing is sent about above.
        for (const long atom : states)
            if (!has(top.requestedStates, atom))
                sendRootMessage(window, atoms.netWmState, 1, atom, 0);
        for (const long atom : top.requestedStates)
            if (!has(states, atom))
                sendRootMessage(window, atoms.netWmState, 0, atom, 0);
    }
    // Stored on both paths: the states written before mapping are the base for the first
    // comparison after it. The move comes last because states is read until here.
    top.requestedStates = std::move(states);

    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    // False tells the window manager not to give the window the keyboard focus itself, which suits
    // windows that don't take activation.
    wmHints.input = hints.takesFocus ? True : False;
    wmHints.initial_state = NormalState;
    XSetWMHints(display, window, &wmHints);

    writeSizeHints(top, hints);
}

// Sends place, size and limits in the X window's measure, without the frame. Called from
// writeHints, and by syncTop after it resizes a window of fixed size, whose limits are that size.
void sX11State::writeSizeHints(sTop& top, const sWindowHints& hints) {
    XSizeHints size{};
    size.flags = PPosition | USPosition | PSize | PWinGravity | PMinSize | PMaxSize;
    const RECT rect = xRectOf(top);
    size.x = rect.left;
    size.y = rect.top;
    size.width = rect.right - rect.left;
    size.height = rect.bottom - rect.top;
    // The position given is the client area's, not the frame's.
    size.win_gravity = StaticGravity;
    if (hints.resizable) {
        MINMAXINFO info{};
        // The widest limits are filled in before the message goes out, so a window procedure that
        // leaves the structure alone still yields usable ones.
        info.ptMinTrackSize = POINT{1, 1};
        info.ptMaxTrackSize = POINT{32767, 32767};
        sendMessage(top.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        const std::int32_t frameWidth = top.extents.left + top.extents.right;
        const std::int32_t frameHeight = top.extents.top + top.extents.bottom;
        // Track sizes include the frame, so the extents come off. A minimum width of 200 with 4
        // pixels of frame on either side gives 192; the default of 1 would give -7 and is raised
        // to 1. The maximum is never allowed below the minimum, which would contradict it.
        size.min_width = std::max(1, info.ptMinTrackSize.x - frameWidth);
        size.min_height = std::max(1, info.ptMinTrackSize.y - frameHeight);
        size.max_width = std::max(size.min_width, info.ptMaxTrackSize.x - frameWidth);
        size.max_height = std::max(size.min_height, info.ptMaxTrackSize.y - frameHeight);
    } else {
        // Equal minimum and maximum are how X says that a window can't be resized by the user.
        size.min_width = size.max_width = std::max(1, size.width);
        size.min_height = size.max_height = std::max(1, size.height);
    }
    XSetWMNormalHints(display, top.window, &size);
}

// Makes the X window for a top-level that has none and sets what doesn't depend on later state. It
// neither maps the window nor writes the title, type and state hints; syncTop does both. The input
// context, the icon and the process id are set here once for each X window.
void sX11State::makeWindow(sTop& top, const sWindowHints& hints) {
    const RECT rect = xRectOf(top);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = hints.overrideRedirect ? True : False;
    attributes.event_mask = kTopLevelEvents;
    // North-west gravity lets the server keep the old contents at the top left when the size
    // changes, and no background means it paints nothing over them before the next present.
    attributes.bit_gravity = NorthWestGravity;
    attributes.background_pixmap = None;
    attributes.colormap = DefaultColormap(display, screen);
    attributes.border_pixel = 0;
    top.window = XCreateWindow(display, root, rect.left, rect.top,
                               static_cast<unsigned>(std::max(1, rect.right - rect.left)),
                               static_cast<unsigned>(std::max(1, rect.bottom - rect.top)), 0, DefaultDepth(display, screen),
                               InputOutput, DefaultVisual(display, screen), CWOverrideRedirect | CWEventMask | CWBitGravity | CWBackPixmap | CWColormap |
                                           CWBorderPixel,
                               &attributes);
    top.overrideRedirect = hints.overrideRedirect;
    // Remembered as applied, so that the next syncTop moves the window only if the rectangle has
    // changed since.
    top.appliedRect = rect;
    byX[top.window] = top.hwnd;
    // The cursor shown is defined on every window again, this one too.
    shownCursor.reset();

    XClassHint classHint;
    char name[] = "lumivor";
    char className[] = "Lumivor";
    classHint.res_name = name;
    classHint.res_class = className;
    XSetClassHint(display, top.window, &classHint);
    const long pid = static_cast<long>(getpid());
    setCardinals(*this, top.window, atoms.netWmPid, XA_CARDINAL, &pid, 1);
    writeIcon(*this, top);
    // Announcing a protocol obliges the program to answer it: the manager then sends a message to
    // close the window, to hand over focus or to see whether the program responds, instead of
    // acting directly.
    Atom protocols[] = {atoms.wmDeleteWindow, atoms.wmTakeFocus, atoms.netWmPing};
    XSetWMProtocols(display, top.window, protocols, 3);
    selectTouch(*this, top.window);
    // The chosen style leaves the display of text being composed to the input method, with no area
    // reserved in the window. Without an input method the window simply has no context. The
    // argument list has to end with a null pointer.
    if (inputMethod != nullptr)
        top.inputContext = XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                                     top.window, XNFocusWindow, top.window, nullptr);
    if (!hints.overrideRedirect) {
        // Asked before mapping, so the window rectangle is right from the start.
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = top.window;
        request.xclient.message_type = atoms.netRequestFrameExtents;
        request.xclient.format = 32;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    }
}

// Releases what belongs to a top-level's X window. The record in tops is not removed here, and
// top.window keeps its old number, so the record must not be used as a live window afterwards.
void sX11State::destroyTop(sTop& top) {
    // Only the records of the children go: the server destroys their X windows together with the
    // parent below. erase returns the next position, so the loop steps forward only when it keeps
    // an entry.
    for (auto child = children.begin(); child != children.end();) {
        if (child->second.topLevel == top.hwnd) {
            byX.erase(child->second.window);
            child = children.erase(child);
        } else {
            ++child;
        }
    }
    // The input context refers to the window as its client, so it goes first, while the window
    // still exists.
    if (top.inputContext != nullptr)
        XDestroyIC(top.inputContext);
    top.sharedImage.reset();
    byX.erase(top.window);
    XDestroyWindow(display, top.window);
}

// Asks the window manager for a change to a window it manages. The event names that window but is
// sent to the root, with the masks under which a manager listens there. For a state change a is 1
// to add or 0 to remove, and b and c are up to two state atoms.
void sX11State::sendRootMessage(XId window, XId type, long a, long b, long c) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = type;
    message.xclient.format = 32;
    message.xclient.data.l[0] = a;
    message.xclient.data.l[1] = b;
    message.xclient.data.l[2] = c;
    message.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

// Brings the X window in line with the program's window and may be called at any time; with
// nothing changed it sends no request. The order matters: the window exists before its properties
// are written, and properties and place are set before the first mapping, when the manager reads
// them.
void sX11State::syncTop(sTop& top, bool visible) {
    if (!visible) {
        if (top.mapped) {
            // Withdrawing also sends the manager the notice it needs to stop managing the window,
            // which a plain unmap doesn't if the window is iconic. The X window is kept for the
            // next time it is shown.
            XWithdrawWindow(display, top.window, screen);
            top.mapped = false;
        }
        return;
    }
    const auto source = hintSourceOf(top.hwnd);
    const auto hints = hintsFor(source);
    const auto title = getWindowText(top.hwnd);
    if (top.window == 0) {
        makeWindow(top, hints);
        // A new X window has none of the properties, so forgetting the snapshot forces the write
        // below even if the state is the same as before.
        top.source.reset();
    } else if (hints.overrideRedirect != top.overrideRedirect) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = hints.overrideRedirect ? True : False;
        XChangeWindowAttributes(display, top.window, CWOverrideRedirect, &attributes);
        top.overrideRedirect = hints.overrideRedirect;
    }
    const bool iconic = isIconic(top.hwnd);
    // A minimised window keeps its maximised state under the icon.
    const bool zoomed = iconic ? top.zoomed : isZoomed(top.hwnd);
    if (zoomed != top.zoomed && top.mapped)
        sendRootMessage(top.window, atoms.netWmState, zoomed ? 1 : 0, static_cast<long>(atoms.netWmStateMaximizedVert),
                        static_cast<long>(atoms.netWmStateMaximizedHorz));
    // Stored before writeHints runs, which reads it to put the maximised pair among the initial
    // states of an unmapped window.
    top.zoomed = zoomed;
    if (!top.source || !(top.source->style == source.style && top.source->exStyle == source.exStyle &&
                         top.source->owned == source.owned && top.source->ownerDisabled == source.ownerDisabled &&
                         top.source->coversMonitor == source.coversMonitor && top.source->dark == source.dark) ||
        title != top.title) {
        writeHints(top, hints);
        top.source = source;
        top.title = title;
    }
    // The place of a minimised window isn't followed; the rectangle is compared again once it is
    // restored. An empty one is skipped because X accepts no zero size.
    if (!iconic) {
        const RECT rect = xRectOf(top);
        if (rect != top.appliedRect && !isRectEmpty(rect)) {
            XMoveResizeWindow(display, top.window, rect.left, rect.top,
                              static_cast<unsigned>(rect.right - rect.left),
                              static_cast<unsigned>(rect.bottom - rect.top));
            // The limits of a fixed-size window equal its size, so they would still name the old
            // size if they weren't written again.
            if (!hints.resizable)
                writeSizeHints(top, hints);
            top.appliedRect = rect;
        }
    }
    if (!top.mapped && !iconic) {
        // The user's latest action asked for the window. A manager that
        // prevents focus stealing compares that time with the user's last
        // action anywhere; without it, openbox judges by when the window
        // maps, and one that a busy program maps half a second after the
        // click gets no focus and lies below the window clicked.
        if (lastUserTime != 0 && !top.overrideRedirect) {
            const long time = static_cast<long>(lastUserTime);
            setCardinals(*this, top.window, atoms.netWmUserTime, XA_CARDINAL, &time, 1);
        }
        XMapWindow(display, top.window);
        top.mapped = true;
        top.iconic = false;
    }
    // Iconifying is a request to the manager, while mapping the window again is the standard way
    // back to normal. top.iconic records what was last asked, so neither is repeated.
    if (iconic && !top.iconic && top.mapped) {
        XIconifyWindow(display, top.window, screen);
        top.iconic = true;
    } else if (!iconic && top.iconic) {
        XMapWindow(display, top.window);
        top.iconic = false;
    }
}

// Gives the X window of a native child, making the top-level's and its own on demand, even before
// syncTop has shown anything. It returns 0 for a window that isn't a native child, belongs to
// another thread or has no rectangle to place it by.
XId sX11State::nativeWindowOf(HWND hwnd) {
    if (!isNativeChild(hwnd) || getWindowThreadId(hwnd) != thread)
        return 0;
    const HWND root = getAncestor(hwnd, GA_ROOT);
    auto& top = tops[root];
    top.hwnd = root;
    if (top.window == 0)
        makeWindow(top, hintsFor(hintSourceOf(root)));
    syncChildren(top);
    const auto child = children.find(hwnd);
    return child != children.end() ? child->second.window : 0;
}

// Makes, moves, shows and removes the X windows of a top-level's native children. The X parent is
// always top.window, whatever the parent of the HWND is, so top.window must exist first.
void sX11State::syncChildren(sTop& top) {
    std::vector<HWND> natives;
    enumChildWindows(top.hwnd, [&](HWND child) {
        if (isNativeChild(child))
            natives.push_back(child);
        return true;
    });
    for (const HWND hwnd : natives) {
        auto& child = children[hwnd];
        child.hwnd = hwnd;
        child.topLevel = top.hwnd;
        RECT rect;
        if (!getWindowRect(hwnd, rect))
            continue;
        // In the X window's coordinates: the top-level's window rectangle
        // less the frame.
        RECT topRect;
        (void)getWindowRect(top.hwnd, topRect);
        // With the top-level at x 100, a left frame of 8 and the child at 120 on the screen, the
        // child lies at 120 - (100 + 8) = 12 in the X window.
        rect = offsetRect(rect, -(topRect.left + top.extents.left), -(topRect.top + top.extents.top));
        const unsigned width = static_cast<unsigned>(std::max(1, rect.right - rect.left));
        const unsigned height = static_cast<unsigned>(std::max(1, rect.bottom - rect.top));
        if (child.window == 0) {
            XSetWindowAttributes attributes{};
            attributes.event_mask = kTopLevelEvents & ~(StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
            attributes.background_pixmap = None;
            attributes.colormap = DefaultColormap(display, screen);
            attributes.border_pixel = 0;
            child.window = XCreateWindow(display, top.window, rect.left, rect.top, width, height, 0,
                                         DefaultDepth(display, screen), InputOutput, DefaultVisual(display, screen), CWEventMask | CWBackPixmap | CWColormap | CWBorderPixel,
                                         &attributes);
            byX[child.window] = hwnd;
            child.appliedRect = rect;
            shownCursor.reset();
        } else if (rect != child.appliedRect) {
            XMoveResizeWindow(display, child.window, rect.left, rect.top, width, height);
            child.appliedRect = rect;
        }
        const bool visible = isWindowVisible(hwnd);
        if (visible != child.mapped) {
            if (visible)
                XMapWindow(display, child.window);
            else
                XUnmapWindow(display, child.window);
            child.mapped = visible;
        }
    }
    // Removes the children that were not found this time, because they are gone or no longer
    // native. Entries of other top-levels share the map, hence the test of topLevel.
    for (auto child = children.begin(); child != children.end();) {
        if (child->second.topLevel == top.hwnd &&
            std::find(natives.begin(), natives.end(), child->first) == natives.end()) {
            byX.erase(child->second.window);
            XDestroyWindow(display, child->second.window);
            child = children.erase(child);
        } else {
            ++child;
        }
    }
}

// Puts part of the back buffer on the screen. The area is in window coordinates, frame included;
// it is clipped to the X window and moved back, because the buffer is read in the same
// coordinates. With 8 of frame at the left and 30 at the top, an area from 0,0 to 200,100 becomes
// -8,-30 to 192,70, is cut to 0,0 to 192,70 and is read from 8,30 to 200,100, then drawn at 0,0.
void sX11State::present(sTop& top, RECT area) {
    const RECT xArea = offsetRect(area, -top.extents.left, -top.extents.top);
    RECT windowArea = offsetRect(intersectRect(xArea, RECT{0, 0, top.appliedRect.right - top.appliedRect.left,
                                                             top.appliedRect.bottom - top.appliedRect.top}),
                                 top.extents.left, top.extents.top);
    if (isRectEmpty(windowArea))
        return;
    auto pixels = readBackBuffer(top.hwnd, windowArea);
    if (pixels.empty())
        return;
    const int width = windowArea.right - windowArea.left;
    const int height = windowArea.bottom - windowArea.top;
    // The shared image is tried first, as it spares sending the pixels through the connection. If
    // it can't be used, the same pixels go out by the ordinary request.
    if (putSharedImage(*this, top, pixels, width, height, windowArea.left - top.extents.left,
                       windowArea.top - top.extents.top))
        return;
    XImage* image = XCreateImage(display, DefaultVisual(display, screen),
                                 static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, width * 4);
    if (image == nullptr)
        return;
    // The pixels are copied into requests before the call returns, so the vector may go at the end
    // of the function.
    XPutImage(display, top.window, DefaultGC(display, screen), image, 0, 0, windowArea.left - top.extents.left,
              windowArea.top - top.extents.top, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The pixels are ours, not Xlib's to free.
    image->data = nullptr;
    XDestroyImage(image);
}

}  // namespace host::x11
