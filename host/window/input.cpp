/*
 * Turns a display's mouse, wheel, key, character and touch events into messages queued for the
 * thread that owns the target window. The route functions work on the state shared in
 * messageSystem().input, such as held keys, capture, focus and the last click, pick a target there
 * and pass a MSG to queueInput, which wakes the owner. Mouse input goes a longer way: hitTest
 * finds the window, and deliverMouse asks about activation and the cursor with sent messages
 * before it queues. Those sends run with the lock released, so state read before them is looked up
 * again after. A key change travels with its message, or is applied at once when nothing was
 * queued.
 */
#include "host/window/input.h"

#include "host/window/cMessageWaiter.h"
#include "host/window/detail/activation.h"
#include "host/window/detail/cMessageSystem.h"
#include "host/window/detail/windowGeometry.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/pointer.h"
#include "host/window/touch.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host {

using detail::messageSystem;

namespace {

constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
// The limit holds for each axis alone and includes its end: a second press 2 pixels right and 2
// down still counts, one 3 pixels right does not.
constexpr std::int32_t kDoubleClickSlack = 2;

// Reads the shared key state, so the caller holds the lock. routeMouseButton updates that state
// before it delivers, so a left press carries MK_LBUTTON in its own message and the matching
// release no longer does.
WPARAM mouseKeyState(const detail::sInputState& input) {
    WPARAM state = 0;
    if (input.keyDown[VK_LBUTTON])
        state |= MK_LBUTTON;
    if (input.keyDown[VK_RBUTTON])
        state |= MK_RBUTTON;
    if (input.keyDown[VK_MBUTTON])
        state |= MK_MBUTTON;
    if (input.keyDown[VK_SHIFT])
        state |= MK_SHIFT;
    if (input.keyDown[VK_CONTROL])
        state |= MK_CONTROL;
    return state;
}

// A button other than right or middle counts as the left one.
UINT buttonMessage(int button, bool down) {
    switch (button) {
    case VK_RBUTTON:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

constexpr int kVkF10 = 0x79;

// A key message's lParam: repeat count 1, the scan code in bits 16 to 23,
// the extended bit 24, Alt held (29), the previous state (30) and the
// transition (31, set on release).
LPARAM keyLParam(const sKeyStroke& key, bool alt, bool wasDown, bool release) {
    // The mask keeps a wider scan code out of the flag bits. Scan code 0x1E pressed for the first
    // time gives 0x001E0001; its release, with bits 30 and 31 set, gives 0xC01E0001.
    std::uint32_t bits = 1u | ((key.scanCode & 0xFFu) << 16);
    if (key.extended)
        bits |= 1u << 24;
    if (alt)
        bits |= 1u << 29;
    if (wasDown)
        bits |= 1u << 30;
    if (release)
        bits |= 1u << 31;
    return static_cast<LPARAM>(bits);
}

// The window asked for WM_MOUSELEAVE (or WM_NCMOUSELEAVE) gets it, once.
// Needs the lock.
void endTracking(detail::cMessageSystem& system) {
    if (system.input.tracking == nullptr)
        return;
    // The window may be gone by now; then no message is made, but the tracking below still ends.
    if (auto* window = system.findWindow(system.input.tracking)) {
        const UINT leave = system.input.trackingNonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
        // The notice joins the posted messages, not the input queue, so it carries no key change
        // or extra information.
        window->owner->posted.push_back(MSG{system.input.tracking, leave, 0, 0});
        window->owner->waiter->wake();
    }
    // Clearing the window is what makes the message come once: the next call returns at the top
    // until tracking is asked for again.
    system.input.tracking = nullptr;
    system.input.trackingNonClient = false;
}

// A key or button that went down or up; 0 for input that changes none.
struct sKeyChange {
    int key = 0;
    bool down = false;
};

// Queues input for the window's thread; false when there is no such window.
// Needs the lock.
bool queueInput(detail::cMessageSystem& system, const MSG& msg, std::u16string_view characters = {},
                LPARAM extraInfo = 0, std::shared_ptr<const std::vector<POINTER_PEN_INFO>> pointerFrame = nullptr,
                sKeyChange change = {}) {
    auto* window = system.findWindow(msg.hwnd);
    if (window == nullptr)
        return false;
    // The characters are copied into a string of the message's own, since the view may point at
    // memory that lasts only for the routing call. The key change rides along so that it can take
    // effect when the message is taken.
    window->owner->input.push_back(detail::sInputMessage{msg, std::u16string(characters), extraInfo,
                                                         std::move(pointerFrame), change.key, change.down});
    window->owner->waiter->wake();
    return true;
}

// A change that no message carries reaches the calling thread's key state
// at once. Needs the lock.
void applyUnqueuedChange(detail::cMessageSystem& system, sKeyChange change) {
    detail::cMessageSystem::applyKeyChange(*system.currentQueue(), change.key, change.down);
}

// The window that has the point, asked with WM_NCHITTEST (not while a window
// holds the capture). A window answering HTTRANSPARENT lets the windows
// beneath it have the point: its lower siblings, then its parent.
HWND hitTest(POINT screen, LRESULT& hitCode) {
    auto& system = messageSystem();
    HWND hit = windowFromPoint(screen);
    std::vector<HWND> transparent;
    // A capture skips the question altogether and leaves hitCode as the caller set it. The loop
    // ends because each transparent window joins the list that the next search passes over.
    while (hit != nullptr && getCapture() == nullptr) {
        // Sent before the lock is taken below, as the answer comes from a window procedure.
        hitCode = detail::send(hit, WM_NCHITTEST, 0, makeLParam(screen.x, screen.y));
        if (hitCode != HTTRANSPARENT)
            break;
        transparent.push_back(hit);
        std::lock_guard held(system.lock);
        hit = detail::windowAt(system, screen, transparent);
    }
    return hit;
}

// True when a message went to a window's queue; `change` goes with it.
bool deliverMouse(POINT screen, UINT clientMessage, LPARAM extraInfo, sKeyChange change = {}) {
    auto& system = messageSystem();
    const LPARAM screenParam = makeLParam(screen.x, screen.y);
    LRESULT hitCode = HTCLIENT;
    const HWND hit = hitTest(screen, hitCode);
    HWND target = nullptr;
    HWND capture = nullptr;
    {
        std::lock_guard held(system.lock);
        // The cursor and the window under it are recorded before the target is judged, so they
        // stay current even when a disabled window turns the input away.
        system.input.cursor = screen;
        system.input.underMouse = hit;
        // A frame's leaving ends on the window's own client area too.
        if (system.input.tracking != hit || (system.input.trackingNonClient && hitCode == HTCLIENT))
            endTracking(system);
        // The capture is copied under the lock, and the rest of the call goes by this copy even if
        // a window procedure changes the capture meanwhile.
        capture = system.input.capture;
        target = capture != nullptr ? capture : hit;
        if (target == nullptr || !system.isEnabledWindow(target))
            return false;
    }
    const bool press = clientMessage == WM_LBUTTONDOWN || clientMessage == WM_RBUTTONDOWN ||
                       clientMessage == WM_MBUTTONDOWN;
    // A capturing window gets client messages wherever the point lies, even over a frame.
    if (capture != nullptr)
        hitCode = HTCLIENT;
    bool eat = false;
    if (press && capture == nullptr) {
        // Only a press can activate, and only when the root of the target is not active already; a
        // second click in the active window asks nothing.
        const HWND root = getAncestor(target, GA_ROOT);
        if (root != getActiveWindow()) {
            const LRESULT answer = detail::send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                                makeLParam(static_cast<std::int32_t>(hitCode),
                                                                   static_cast<std::int32_t>(clientMessage)));
            const bool noActivate = (static_cast<DWORD>(getWindowLongPtr(root, GWL_EXSTYLE)) & WS_EX_NOACTIVATE) != 0;
            // WS_EX_NOACTIVATE on the root overrules an answer that would activate. Eating is
            // judged apart from it, so MA_ACTIVATEANDEAT on such a window still swallows the
            // press.
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && !noActivate)
                detail::activateWindow(root, WA_CLICKACTIVE);
            eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
    }
    if (capture == nullptr)
        detail::send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     makeLParam(static_cast<std::int32_t>(hitCode), static_cast<std::int32_t>(clientMessage)));
    // An eaten press queues nothing and leaves the last click untouched, so it cannot be the first
    // half of a double click. The caller then applies the key change itself.
    if (eat)
        return false;

    std::lock_guard held(system.lock);
    // Looked up anew, because the procedures called above may have destroyed the window.
    auto* window = system.findWindow(target);
    if (window == nullptr)
        return false;
    auto& input = system.input;
    UINT message = clientMessage;
    if (press) {
        const auto now = system.now();
        // A double needs the same window and button as the press before, and that press must not
        // have been a double itself. With presses at 0, 300, 600 and 900 ms on one spot, the
        // second and fourth are doubles and the third is a plain press.
        const bool dbl = (window->windowClass->style & CS_DBLCLKS) != 0 && input.lastClickWindow == target &&
                         input.lastClickMessage == clientMessage && !input.lastClickWasDouble &&
                         now - input.lastClickTime <= kDoubleClickTime &&
                         std::abs(screen.x - input.lastClickPoint.x) <= kDoubleClickSlack &&
                         std::abs(screen.y - input.lastClickPoint.y) <= kDoubleClickSlack;
        // Each button's messages run down, up, double, so adding 2 works for all three:
        // WM_LBUTTONDOWN 0x201 becomes WM_LBUTTONDBLCLK 0x203.
        if (dbl)
            message = clientMessage + 2;  // the DBLCLK message of the button
        // Every press that gets here replaces the record, so time and distance are measured from
        // the latest press, not from the first of a series.
        input.lastClickWindow = target;
        input.lastClickMessage = clientMessage;
        input.lastClickPoint = screen;
        input.lastClickTime = now;
        input.lastClickWasDouble = dbl;
    }
    // Client messages carry the point relative to the client area: with the origin at (100, 50),
    // screen point (130, 90) becomes (30, 40).
    if (hitCode == HTCLIENT) {
        const POINT origin = system.clientOrigin(target);
        return queueInput(system, MSG{target, message, mouseKeyState(input),
                                      makeLParam(screen.x - origin.x, screen.y - origin.y)},
                          {}, extraInfo, nullptr, change);
    }
    // The frame's messages stand in the same order as the client ones, so one offset converts
    // them: WM_LBUTTONDOWN is WM_MOUSEMOVE + 1 and becomes WM_NCMOUSEMOVE + 1, WM_NCLBUTTONDOWN.
    // They keep screen coordinates and carry the hit code instead of the held keys.
    return queueInput(system, MSG{target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hitCode),
                                  screenParam},
                      {}, extraInfo, nullptr, change);
}

}  // namespace

void routeMouseMove(POINT screen, LPARAM extraInfo) {
    deliverMouse(screen, WM_MOUSEMOVE, extraInfo);
}

void routeMouseLeave() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    system.input.underMouse = nullptr;
    endTracking(system);
}

void routeMouseButton(int button, POINT screen, bool down, LPARAM extraInfo) {
    auto& system = messageSystem();
    {
        // Set before delivery, which builds the message's key flags from this state. The lock is
        // held for this step only, because deliverMouse takes it itself and calls window
        // procedures.
        std::lock_guard held(system.lock);
        system.input.keyDown[static_cast<std::size_t>(button)] = down;
    }
    const sKeyChange change{button, down};
    // False covers no window, a disabled one, an eaten press and a window destroyed on the way; in
    // each case no message carries the change.
    if (deliverMouse(screen, buttonMessage(button, down), extraInfo, change))
        return;
    std::lock_guard held(system.lock);
    applyUnqueuedChange(system, change);
}

void routeWheel(POINT screen, int delta, bool horizontal) {
    LRESULT hitCode = HTCLIENT;
    // Done ahead of the lock, since hitTest sends messages and locks by itself.
    const HWND hit = hitTest(screen, hitCode);
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    system.input.cursor = screen;
    const HWND target = system.input.capture != nullptr ? system.input.capture : hit;
    if (target == nullptr || !system.isEnabledWindow(target))
        return;
    // The held keys go in the low word and the delta in the high one. A delta of -120 has 0xFF88
    // as its low 16 bits, which reads as -120 again when taken as a signed 16-bit value.
    const WPARAM wParam = makeWParam(static_cast<std::uint32_t>(mouseKeyState(system.input)),
                                     static_cast<std::uint32_t>(delta));
    queueInput(system, MSG{target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam,
                           makeLParam(screen.x, screen.y)});
}

void routeKeyDown(const sKeyStroke& key) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto& input = system.input;
    const auto index = static_cast<std::size_t>(key.virtualKey & 0xFF);
    // Must be read before the next line sets the key; it is what tells a repeat from a first
    // press.
    const bool wasDown = input.keyDown[index];
    input.keyDown[index] = true;
    const sKeyChange change{key.virtualKey, true};
    const HWND target = input.focus != nullptr ? input.focus : input.active;
    // Read after the key was set, so pressing Alt itself already counts as Alt held and goes out
    // as WM_SYSKEYDOWN.
    const bool alt = input.keyDown[VK_MENU];
    const bool sys = alt || key.virtualKey == kVkF10;
    // The conditions run left to right: the message is queued only for an enabled target, and if
    // any step fails the change is applied directly instead.
    if (target == nullptr || !system.isEnabledWindow(target) ||
        !queueInput(system,
                    MSG{target, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(key.virtualKey),
                        keyLParam(key, alt, wasDown, false)},
                    key.characters, 0, nullptr, change))
        applyUnqueuedChange(system, change);
}

void routeKeyUp(const sKeyStroke& key) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto& input = system.input;
    input.keyDown[static_cast<std::size_t>(key.virtualKey & 0xFF)] = false;
    const sKeyChange change{key.virtualKey, false};
    const HWND target = input.focus != nullptr ? input.focus : input.active;
    // The key was cleared just above, so Alt's own release has to be recognized by its code;
    // otherwise it would go out as a plain WM_KEYUP.
    const bool alt = input.keyDown[VK_MENU] || key.virtualKey == VK_MENU;
    const bool sys = alt || key.virtualKey == kVkF10;
    if (target == nullptr || !system.isEnabledWindow(target) ||
        !queueInput(system,
                    MSG{target, sys ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(key.virtualKey),
                        keyLParam(key, alt, true, true)},
                    {}, 0, nullptr, change))
        applyUnqueuedChange(system, change);
}

void clearKeyState() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    system.releaseAllKeys();
}

void routeCharacter(char16_t unit) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const HWND target = system.input.focus != nullptr ? system.input.focus : system.input.active;
    if (target == nullptr || !system.isEnabledWindow(target))
        return;
    // The lParam is just a repeat count of 1, as there is no key with a scan code or earlier state
    // behind it. No key change goes along either.
    queueInput(system, MSG{target, WM_CHAR, unit, 1});
}

bool routeTouchFrame(const std::vector<sTouchContact>& contacts, TouchSource source) {
    if (contacts.empty())
        return false;
    // Every contact is looked up before the lock is taken; the results match the contacts by
    // index.
    std::vector<HWND> hits;
    for (const auto& contact : contacts)
        hits.push_back(windowFromPoint(contact.screen));
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    HWND target = nullptr;
    std::vector<TOUCHINPUT> frame;
    std::vector<POINTER_PEN_INFO> pointers;
    // Milliseconds cut to 32 bits, so the value wraps after about 49.7 days. All contacts of the
    // frame share it.
    const auto time = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(system.now().time_since_epoch()).count());
    const auto frameId = ++system.lastPointerFrame;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const auto& contact = contacts[i];
        // The down point binds the contact's id to a window for later frames, so a finger that
        // slides off keeps reporting there. A contact without a recorded down falls back to the
        // window under it now.
        if (contact.phase == TouchPhase::Down)
            system.touchTargets[contact.id] = hits[i];
        const auto began = system.touchTargets.find(contact.id);
        const HWND owner = began != system.touchTargets.end() ? began->second : hits[i];
        if (target == nullptr)
            target = owner;
        // Done before the skip below, so that a contact ending on another window is forgotten too.
        // The owner was copied first, since erasing invalidates the iterator.
        if (contact.phase == TouchPhase::Up && began != system.touchTargets.end())
            system.touchTargets.erase(began);
        // One frame serves one window: contacts that began on another are left out of it.
        if (owner != target)
            continue;
        TOUCHINPUT input;
        // TOUCHINPUT counts in hundredths of a pixel, so x = 250 is stored as 25000.
        input.x = contact.screen.x * 100;
        input.y = contact.screen.y * 100;
        input.dwID = contact.id;
        input.dwFlags = (contact.phase == TouchPhase::Down ? TOUCHEVENTF_DOWN
                         : contact.phase == TouchPhase::Up ? TOUCHEVENTF_UP
                                                            : TOUCHEVENTF_MOVE) |
                        (i == 0 ? TOUCHEVENTF_PRIMARY : 0u);
        input.dwTime = time;
        frame.push_back(input);

        POINTER_PEN_INFO pen;
        POINTER_INFO& pointer = pen.pointerInfo;
        pointer.pointerType = source == TouchSource::Pen ? PT_PEN : PT_TOUCH;
        pointer.pointerId = contact.id;
        pointer.frameId = frameId;
        pointer.pointerFlags = (contact.phase == TouchPhase::Down ? POINTER_FLAG_NEW | POINTER_FLAG_DOWN
                                : contact.phase == TouchPhase::Up ? POINTER_FLAG_UP
                                                                   : POINTER_FLAG_UPDATE) |
                               (contact.phase != TouchPhase::Up
                                    ? POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON
                                    : 0u) |
                               (i == 0 ? POINTER_FLAG_PRIMARY : 0u) |
                               (source == TouchSource::Pen && contact.barrel && contact.phase != TouchPhase::Up
                                    ? POINTER_FLAG_SECONDBUTTON
                                    : 0u);
        pointer.hwndTarget = target;
        pointer.ptPixelLocation = contact.screen;
        pointer.dwTime = time;
        pointer.ButtonChangeType = contact.phase == TouchPhase::Down ? POINTER_CHANGE_FIRSTBUTTON_DOWN
                                   : contact.phase == TouchPhase::Up ? POINTER_CHANGE_FIRSTBUTTON_UP
                                                                      : POINTER_CHANGE_NONE;
        // Pressure is marked valid through the mask only where the device gave one, so a real 0
        // can be told from a missing value.
        if (source == TouchSource::Pen) {
            pen.penFlags = (pointer.pointerFlags & POINTER_FLAG_SECONDBUTTON) != 0 ? PEN_FLAG_BARREL : 0u;
            pen.penMask = contact.pressure ? PEN_MASK_PRESSURE : 0u;
            pen.pressure = contact.pressure.value_or(0);
        }
        pointers.push_back(pen);
    }
    // Checked only after the loop, so contacts are bound and released even when nobody gets the
    // frame.
    const auto* window = system.findWindow(target);
    if (window == nullptr || !system.isEnabledWindow(target))
        return false;
    // Pen frames go on to the pointer messages even when the window is registered for touch.
    if (window->touch && source == TouchSource::Finger) {
        const auto handle = ++system.lastTouchFrame;
        const auto count = static_cast<WPARAM>(frame.size());
        // The contacts are stored under the handle before the message naming it is queued; wParam
        // gives their number.
        system.touchFrames.emplace(handle, std::move(frame));
        queueInput(system, MSG{target, WM_TOUCH, count, static_cast<LPARAM>(handle)});
        return true;
    }
    // All messages of the frame share one immutable vector, which lives until the last of them
    // lets go. Two fingers make two messages, each holding the same two records.
    auto shared = std::make_shared<const std::vector<POINTER_PEN_INFO>>(std::move(pointers));
    for (const auto& record : *shared) {
        const POINTER_INFO& pointer = record.pointerInfo;
        const UINT message = pointer.ButtonChangeType == POINTER_CHANGE_FIRSTBUTTON_DOWN ? WM_POINTERDOWN
                             : pointer.ButtonChangeType == POINTER_CHANGE_FIRSTBUTTON_UP ? WM_POINTERUP
                                                                                          : WM_POINTERUPDATE;
        // Only the low 16 bits of the flags fit beside the id. Down, update and up lie above them
        // and are told by the message itself.
        queueInput(system,
                   MSG{target, message, makeWParam(pointer.pointerId, pointer.pointerFlags & 0xFFFFu),
                       makeLParam(pointer.ptPixelLocation.x, pointer.ptPixelLocation.y)},
                   {}, 0, shared);
    }
    // False even though pointer messages were queued; true is kept for a frame that went out as
    // WM_TOUCH.
    return false;
}

UINT getDoubleClickTime() {
    // The constant counts in milliseconds and is the same one deliverMouse tests against, so both
    // change together.
    return static_cast<UINT>(kDoubleClickTime.count());
}

LPARAM getMessageExtraInfo() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.currentQueue()->lastExtraInfo;
}

}  // namespace host
