/*
 * Turns touch and pointer messages into gesture events. Both message paths build a frame of
 * contacts, merge it into the shared mContacts and, once a contact is confirmed, call
 * processContacts, which passes downs, moves and ups to the manipulation processor and fires the
 * raw finger contacts. The three manipulation methods turn a started, changed and ended
 * manipulation into events for the gesture target, whose answers to updates set the finger count
 * and axis lock for later ones. Taps and holds are decided from the start point and time kept in
 * manipulationStarted, with one timer for each.
 */
#include "platform/win32/input/cNativeGestureEventProducer.h"

#include "platform/win32/input/cNativeTouchProcessor.h"

#include "ui/cComponent.h"
#include "ui/input/cGestureEvent.h"
#include "ui/input/cGestureEventProducer.h"

#include "system/cTimer.h"

#include "core/WindowsVersion.h"
#include "core/time/cTime.h"

#include "host/time/clock.h"
#include "host/window/focus.h"
#include "host/window/input.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zemUI {

namespace {

// A contact that arrives while none is tracked is given this count at once, so a first finger acts
// without delay. A finger that joins later has to be carried by 5 messages before it is reported.
constexpr std::int32_t kConfirmedSamples = 5;
constexpr std::int64_t kTapTimeMs = 500;
constexpr std::uint64_t kDoubleTapWaitMs = 500;
constexpr std::uint64_t kHoldTimeMs = 600;
constexpr float kDefaultTapSlop = 40;

std::optional<sUser32TouchEntries>& installedEntries() {
    static std::optional<sUser32TouchEntries> entries;
    return entries;
}

// Tap, double tap and update times are differences between two readings of this one clock.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(host::messageClock()->now().time_since_epoch())
        .count();
}

// Button changes alternate from 1 on: odd values are downs, even ones ups, so 3 is the second
// button's down and 4 its up. No change is 0, which is even too and has to be excluded by name.
bool isUpChange(std::int32_t change) {
    return change != host::POINTER_CHANGE_NONE && change % 2 == 0;
}

bool isDownChange(std::int32_t change) {
    return change % 2 == 1;
}

}  // namespace

// Pointer types count from 1, hence the shift: type 2 reads names[1], "PT_TOUCH". A type outside 1
// to 5 gives an empty string.
const char* pointerTypeName(std::uint32_t type) {
    static constexpr std::array<const char*, 5> names{"PT_POINTER", "PT_TOUCH", "PT_PEN", "PT_MOUSE", "PT_TOUCHPAD"};
    return type >= 1 && type <= names.size() ? names[type - 1] : "";
}

// Names are joined in table order, for example "POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT".
// Bits without an entry are left out, and flags of 0 give an empty string.
std::string pointerFlagNames(std::uint32_t flags) {
    static constexpr std::array<std::pair<std::uint32_t, const char*>, 15> names{{
        {host::POINTER_FLAG_NEW, "POINTER_FLAG_NEW"},
        {host::POINTER_FLAG_INRANGE, "POINTER_FLAG_INRANGE"},
        {host::POINTER_FLAG_INCONTACT, "POINTER_FLAG_INCONTACT"},
        {host::POINTER_FLAG_FIRSTBUTTON, "POINTER_FLAG_FIRSTBUTTON"},
        {host::POINTER_FLAG_SECONDBUTTON, "POINTER_FLAG_SECONDBUTTON"},
        {host::POINTER_FLAG_THIRDBUTTON, "POINTER_FLAG_THIRDBUTTON"},
        {host::POINTER_FLAG_FOURTHBUTTON, "POINTER_FLAG_FOURTHBUTTON"},
        {host::POINTER_FLAG_FIFTHBUTTON, "POINTER_FLAG_FIFTHBUTTON"},
        {host::POINTER_FLAG_PRIMARY, "POINTER_FLAG_PRIMARY"},
        {host::POINTER_FLAG_CONFIDENCE, "POINTER_FLAG_CONFIDENCE"},
        {host::POINTER_FLAG_CANCELED, "POINTER_FLAG_CANCELED"},
        {host::POINTER_FLAG_DOWN, "POINTER_FLAG_DOWN"},
        {host::POINTER_FLAG_UPDATE, "POINTER_FLAG_UPDATE"},
        {host::POINTER_FLAG_UP, "POINTER_FLAG_UP"},
        {host::POINTER_FLAG_CAPTURECHANGED, "POINTER_FLAG_CAPTURECHANGED"},
    }};
    std::string joined;
    for (const auto& [bit, name] : names) {
        if ((flags & bit) == 0) continue;
        if (!joined.empty()) joined += " | ";
        joined += name;
    }
    return joined;
}

const char* pointerChangeName(std::int32_t change) {
    // The position in the table is the value of the change, so the entries have to stay in numeric
    // order from 0 to 10.
    static constexpr std::array<const char*, 11> names{
        "POINTER_CHANGE_NONE",           "POINTER_CHANGE_FIRSTBUTTON_DOWN",  "POINTER_CHANGE_FIRSTBUTTON_UP",
        "POINTER_CHANGE_SECONDBUTTON_DOWN", "POINTER_CHANGE_SECONDBUTTON_UP", "POINTER_CHANGE_THIRDBUTTON_DOWN",
        "POINTER_CHANGE_THIRDBUTTON_UP", "POINTER_CHANGE_FOURTHBUTTON_DOWN", "POINTER_CHANGE_FOURTHBUTTON_UP",
        "POINTER_CHANGE_FIFTHBUTTON_DOWN", "POINTER_CHANGE_FIFTHBUTTON_UP"};
    return change >= 0 && static_cast<std::size_t>(change) < names.size() ? names[static_cast<std::size_t>(change)]
                                                                          : "";
}

sUser32TouchEntries cNativeGestureEventProducer::systemUser32TouchEntries() {
    return sUser32TouchEntries{&host::registerTouchWindow,  &host::unregisterTouchWindow,
                               &host::getTouchInputInfo,    &host::closeTouchInputHandle,
                               &host::getPointerFrameInfo,  &host::skipPointerFrameMessages};
}

// Reaches producers constructed afterwards: the constructor takes the installed entries, or the
// system's if none were installed, and existing producers keep what they have. An entry left empty
// switches off the message path that needs it.
void cNativeGestureEventProducer::setUser32TouchEntries(sUser32TouchEntries entries) {
    installedEntries() = std::move(entries);
}

cNativeGestureEventProducer::cNativeGestureEventProducer(std::shared_ptr<cComponent> component)
    : mComponent(component),
      mGestureTarget(std::dynamic_pointer_cast<cGestureEventProducer>(component)),
      mUser32(installedEntries().value_or(systemUser32TouchEntries())) {
    // Created last, when the members above are set, because it is handed this object.
    // processContacts checks it for null and, without it, still fires the finger contacts.
    mTouchProcessor = cNativeTouchProcessor::create(*this);
}

cNativeGestureEventProducer::~cNativeGestureEventProducer() = default;

void cNativeGestureEventProducer::trace(const std::string& line) const {
    const auto target = gestureTarget();
    if (auto* logger = target ? target->traceLogger() : nullptr) logger->writeLine(line);
}

// Returns false, with the touch input handle left unclosed, when an entry it needs is missing.
// Past that check the handle is closed and the result is true, even if the records could not be
// read.
bool cNativeGestureEventProducer::handleTouchMessage(host::HWND window, host::WPARAM wParam, host::LPARAM lParam) {
    if (!mUser32.getTouchInputInfo || !mUser32.closeTouchInputHandle) return false;
    const auto handle = reinterpret_cast<host::HTOUCHINPUT>(lParam);
    const auto count = static_cast<host::UINT>(wParam & 0xFFFF);
    std::vector<host::TOUCHINPUT> records(count);
    if (count > 0 && mUser32.getTouchInputInfo(handle, count, records.data())) {
        std::vector<TouchInfo> frame;
        for (const auto& record : records) {
            // Touch records hold hundredths of a pixel in screen coordinates: x = 12345 is screen
            // pixel 123, the fraction being dropped, before the conversion to the window's client
            // area.
            host::POINT point{record.x / 100, record.y / 100};
            host::screenToClient(window, point);
            TouchInfo info;
            info.x = static_cast<float>(point.x);
            info.y = static_cast<float>(point.y);
            info.id = static_cast<std::int32_t>(record.dwID);
            info.time = record.dwTime;
            info.state = (record.dwFlags & host::TOUCHEVENTF_DOWN) != 0   ? ContactDown
                         : (record.dwFlags & host::TOUCHEVENTF_MOVE) != 0 ? ContactMoving
                         : (record.dwFlags & host::TOUCHEVENTF_UP) != 0   ? ContactUp
                                                                          : ContactNone;
            info.samples = 1;
            info.source = SourceTouch;
            frame.push_back(info);
        }
        const auto recordOf = [&](std::int32_t id) -> const host::TOUCHINPUT* {
            for (const auto& record : records)
                if (static_cast<std::int32_t>(record.dwID) == id) return &record;
            return nullptr;
        };
        // With nothing tracked, the whole frame is taken over as confirmed, each contact with the
        // state its flags gave, so processContacts can report a down within this same message.
        if (mContacts.count() == 0) {
            for (auto info : frame) {
                info.samples = kConfirmedSamples;
                mContacts.append(info);
            }
        } else {
            // Contacts missing from the message are dropped, and so is one that lifts before it
            // was confirmed: its down was never reported, so no up may follow. The index stays put
            // after a removal because the next contact moves into its place.
            for (std::uint64_t i = 0; i < mContacts.count();) {
                const auto* record = recordOf(mContacts.at(i).id);
                const bool unconfirmedUp = record != nullptr && (record->dwFlags & host::TOUCHEVENTF_UP) != 0 &&
                                           mContacts.at(i).samples < kConfirmedSamples;
                if (record == nullptr || unconfirmedUp)
                    mContacts.removeAt(i);
                else
                    ++i;
            }
            for (std::size_t r = 0; r < records.size(); ++r) {
                TouchInfo* contact = nullptr;
                for (std::uint64_t i = 0; i < mContacts.count(); ++i)
                    if (mContacts.at(i).id == frame[r].id) contact = &mContacts.at(i);
                if (contact == nullptr) {
                    // Beside tracked contacts, a new one is accepted only with its down; a move or
                    // up with an unknown id is ignored. It starts at 1 sample.
                    if ((records[r].dwFlags & host::TOUCHEVENTF_DOWN) != 0) {
                        frame[r].state = ContactDown;
                        mContacts.append(frame[r]);
                    }
                    continue;
                }
                contact->x = frame[r].x;
                contact->y = frame[r].y;
                contact->time = frame[r].time;
                // A joining finger stays ContactDown while its samples add up: messages 2 to 4
                // just count, the 5th lets processContacts report the down, and the 6th turns it
                // into ContactMoving. Changing the state at 5 already would lose the down.
                ++contact->samples;
                if ((records[r].dwFlags & host::TOUCHEVENTF_UP) != 0)
                    contact->state = ContactUp;
                else if (contact->state == ContactDown && contact->samples > kConfirmedSamples)
                    contact->state = ContactMoving;
            }
        }
        std::int32_t confirmed = 0;
        for (std::uint64_t i = 0; i < mContacts.count(); ++i)
            if (mContacts.at(i).samples >= kConfirmedSamples) ++confirmed;
        if (confirmed > 0) processContacts(confirmed);
    }
    mUser32.closeTouchInputHandle(handle);
    return true;
}

void cNativeGestureEventProducer::handlePointerMessage(host::HWND window, host::UINT message, host::WPARAM wParam,
                                                       host::LPARAM) {
    const auto pointerId = static_cast<std::uint32_t>(wParam & 0xFFFF);
    const auto target = gestureTarget();
    // Logging comes before the checks below, so messages that are not processed any further still
    // show up in the trace. The empty line sets off a new sequence when no contact is tracked.
    if (auto* logger = target ? target->traceLogger() : nullptr) {
        if (mContacts.count() == 0) logger->writeLine("");
        const char* name = message == host::WM_POINTERUPDATE ? "WM_POINTERUPDATE"
                           : message == host::WM_POINTERDOWN ? "WM_POINTERDOWN"
                           : message == host::WM_POINTERUP   ? "WM_POINTERUP"
                                                             : "WM_POINTERCAPTURECHANGED";
        logger->writeLine(std::string(name) + " id: " + std::to_string(pointerId));
        if (message == host::WM_POINTERUP || message == host::WM_POINTERCAPTURECHANGED) logger->endSequence();
    }
    if (zemCore::getWindowsVersion() <= 11 || !mUser32.getPointerFrameInfo || !mUser32.skipPointerFrameMessages ||
        message == host::WM_POINTERCAPTURECHANGED)
        return;
    std::uint32_t count = 0;
    // The first call, without a buffer, asks how many pointers the frame has; the second fills a
    // buffer of that size.
    if (!mUser32.getPointerFrameInfo(pointerId, &count, nullptr) || count == 0) return;
    std::vector<host::POINTER_INFO> pointers(count);
    if (!mUser32.getPointerFrameInfo(pointerId, &count, pointers.data())) return;
    // One frame can reach the window as a message for each of its pointers. Dropping the rest once
    // the frame has been read keeps a frame of three fingers from being handled three times, which
    // would also count each contact's samples three times.
    mUser32.skipPointerFrameMessages(pointerId);
    // The frame's first pointer decides for all of it. The check follows the skip, so a disabled
    // pen's remaining messages for this frame are dropped too.
    if (pointers[0].pointerType == host::PT_PEN && cGestureEventProducer::isPenInputDisabled()) return;
    if (message == host::WM_POINTERDOWN && host::getFocus() != window) host::setFocus(window);
    // The second call may have written a different count, so it is capped at the size of the
    // buffer.
    processFrame(window, pointers.data(), std::min<std::uint32_t>(count, static_cast<std::uint32_t>(pointers.size())));
}

void cNativeGestureEventProducer::processFrame(host::HWND, const host::POINTER_INFO* pointers, std::uint32_t count) {
    std::vector<TouchInfo> frame;
    for (std::uint32_t p = 0; p < count; ++p) {
        const auto& pointer = pointers[p];
        trace("\tid: " + std::to_string(pointer.pointerId) + " frame: " + std::to_string(pointer.frameId) +
              " location: (" + std::to_string(pointer.ptPixelLocation.x) + ", " +
              std::to_string(pointer.ptPixelLocation.y) + ") type: " + pointerTypeName(pointer.pointerType) +
              " flags: " + pointerFlagNames(pointer.pointerFlags) +
              " buttonChangeType: " + pointerChangeName(pointer.ButtonChangeType));
        host::POINT point = pointer.ptPixelLocation;
        // Positions are relative to the window each pointer targets, not to the window that
        // received the message.
        host::screenToClient(pointer.hwndTarget, point);
        TouchInfo info;
        info.x = static_cast<float>(point.x);
        info.y = static_cast<float>(point.y);
        info.id = static_cast<std::int32_t>(pointer.pointerId);
        info.time = pointer.dwTime;
        info.state = pointer.ButtonChangeType == host::POINTER_CHANGE_NONE ? ContactNone
                     : isDownChange(pointer.ButtonChangeType)               ? ContactDown
                                                                            : ContactUp;
        const bool penOrMouse = pointer.pointerType == host::PT_PEN || pointer.pointerType == host::PT_MOUSE;
        // Pen and mouse count as confirmed from their first frame; touch and other pointers have
        // to collect samples when they join tracked contacts.
        info.samples = penOrMouse ? kConfirmedSamples : 1;
        info.source = pointer.pointerType == host::PT_TOUCH ? SourceTouch
                      : pointer.pointerType == host::PT_PEN ? SourcePen
                      : pointer.pointerType == host::PT_MOUSE ? SourceMouse
                                                              : SourceOther;
        frame.push_back(info);
    }
    if (frame.empty()) return;
    // The first pointer's source stands for the frame. A tracked contact missing from the frame is
    // dropped only if it has this source: a touch frame says nothing about a mouse, so a mouse
    // contact survives it.
    const std::int32_t frameSource = frame.front().source;

    if (mContacts.count() == 0) {
        for (auto info : frame) {
            // On an empty list a pen is tracked only from its down, so a hovering pen leaves the
            // list empty.
            if (info.source == SourcePen && info.state != ContactDown) continue;
            info.samples = kConfirmedSamples;
            mContacts.append(info);
        }
    } else {
        for (std::uint64_t i = 0; i < mContacts.count();) {
            const auto& contact = mContacts.at(i);
            const auto match = std::find_if(frame.begin(), frame.end(),
                                            [&contact](const TouchInfo& info) { return info.id == contact.id; });
            bool remove = false;
            if (match != frame.end()) {
                // frame and pointers run in parallel, one entry for each pointer, so the position
                // of the match also finds its button change. As with touch, a contact that lifts
                // before it was confirmed goes without any report.
                remove = isUpChange(pointers[match - frame.begin()].ButtonChangeType) &&
                         contact.samples < kConfirmedSamples;
            } else if (contact.source == frameSource) {
                trace("Removing abandoned pointer contact: " + std::to_string(contact.id));
                remove = true;
            }
            if (remove)
                mContacts.removeAt(i);
            else
                ++i;
        }
        for (std::size_t p = 0; p < frame.size(); ++p) {
            const auto change = pointers[p].ButtonChangeType;
            TouchInfo* contact = nullptr;
            for (std::uint64_t i = 0; i < mContacts.count(); ++i)
                if (mContacts.at(i).id == frame[p].id) contact = &mContacts.at(i);
            if (contact == nullptr) {
                // Unlike touch records, a pointer may join without a down, as a hovering mouse
                // does. Its state is then ContactNone, which processContacts counts but passes to
                // none of its three passes.
                if (change == host::POINTER_CHANGE_NONE || isDownChange(change)) mContacts.append(frame[p]);
                continue;
            }
            contact->x = frame[p].x;
            contact->y = frame[p].y;
            contact->time = frame[p].time;
            ++contact->samples;
            // The order of the tests matters. An up wins; then a reported down becomes a move;
            // last, a button pressed on a contact that was merely hovering makes it ContactDown,
            // for which its state of ContactNone has to have failed the second test. A mouse that
            // hovered for 8 frames is thus reported as down in the very frame of its press.
            if (isUpChange(change))
                contact->state = ContactUp;
            else if (contact->state == ContactDown && contact->samples > kConfirmedSamples)
                contact->state = ContactMoving;
            else if (isDownChange(change))
                contact->state = ContactDown;
        }
    }
    std::int32_t confirmed = 0;
    for (std::uint64_t i = 0; i < mContacts.count(); ++i)
        if (mContacts.at(i).samples >= kConfirmedSamples) ++confirmed;
    if (confirmed > 0) processContacts(confirmed);
}

// Passes the contacts on in three rounds, downs, then moves, then ups, whatever their order in the
// list, and removes the lifted ones at the end. The manipulation methods copy mFingerCount into
// their events, so it is set before the processor is called.
void cNativeGestureEventProducer::processContacts(std::int32_t confirmed) {
    mFingerCount = confirmed;
    zemCore::cArray<FingerContact> fingers;
    for (std::uint64_t i = 0; i < mContacts.count(); ++i) {
        const auto contact = mContacts.at(i);
        if (contact.state != ContactDown || contact.samples < kConfirmedSamples) continue;
        noteContactTime();
        if (mTouchProcessor) {
            trace("ProcessTouchDown id: " + std::to_string(contact.id));
            mTouchProcessor->manipulationProcessor().processDownWithTime(static_cast<std::uint32_t>(contact.id),
                                                                         contact.x, contact.y, contact.time);
        }
        // The second value names the round: 0 for a down, 1 for a move, 2 for an up.
        fingers.append(FingerContact{contact.id, 0, {contact.x, contact.y}});
    }
    for (std::uint64_t i = 0; i < mContacts.count(); ++i) {
        const auto contact = mContacts.at(i);
        if (contact.state != ContactMoving) continue;
        if (mTouchProcessor) {
            trace("ProcessTouchMove id: " + std::to_string(contact.id));
            mTouchProcessor->manipulationProcessor().processMoveWithTime(static_cast<std::uint32_t>(contact.id),
                                                                         contact.x, contact.y, contact.time);
        }
        fingers.append(FingerContact{contact.id, 1, {contact.x, contact.y}});
    }
    // During the ups the lifting finger no longer counts: with two fingers down and one lifting,
    // the moves run with 2 and the up with 1.
    mFingerCount = confirmed - 1;
    for (std::uint64_t i = 0; i < mContacts.count(); ++i) {
        const auto contact = mContacts.at(i);
        if (contact.state != ContactUp) continue;
        noteContactTime();
        if (mTouchProcessor) {
            trace("ProcessTouchUp id: " + std::to_string(contact.id));
            mTouchProcessor->manipulationProcessor().processUpWithTime(static_cast<std::uint32_t>(contact.id),
                                                                       contact.x, contact.y, contact.time);
        }
        fingers.append(FingerContact{contact.id, 2, {contact.x, contact.y}});
    }
    // Fired once for all rounds, while the lifted contacts are still in mContacts.
    if (const auto target = gestureTarget(); fingers.count() > 0 && target) target->fingerContactsEvent.fire(fingers);
    // Lifted contacts leave only now, after their up was passed on. When the last one goes, the
    // next message finds an empty list and its contacts are confirmed at once again.
    for (std::uint64_t i = 0; i < mContacts.count();) {
        if (mContacts.at(i).state != ContactUp) {
            ++i;
            continue;
        }
        const auto before = mContacts.count();
        const auto id = mContacts.at(i).id;
        mContacts.removeAt(i);
        trace("Removing TouchInfo at " + std::to_string(i) + " (" + std::to_string(before) + "->" +
              std::to_string(mContacts.count()) + "), id: " + std::to_string(id));
    }
}

// Runs for each reported down and up, so a finger that joins or leaves restarts the elapsed time
// in updates. The time of day becomes the event's start time; the clock reading is what the
// elapsed time is measured from.
void cNativeGestureEventProducer::noteContactTime() {
    mContactTime = zemCore::cTime::getMillisecondsSinceMidnight();
    mContactClockMs = nowMs();
}

// The default applies only if all four sides are zero: a start at x = 100 then accepts 60 to 140,
// both included. With left 10 and the other sides zero, the finger may move 10 to the left and
// nowhere else.
bool cNativeGestureEventProducer::isInTapRegion(Point2<float> point) const {
    const bool unset = mTapSlop.left == 0 && mTapSlop.top == 0 && mTapSlop.right == 0 && mTapSlop.bottom == 0;
    const float left = unset ? kDefaultTapSlop : mTapSlop.left;
    const float up = unset ? kDefaultTapSlop : mTapSlop.top;
    const float right = unset ? kDefaultTapSlop : mTapSlop.right;
    const float down = unset ? kDefaultTapSlop : mTapSlop.bottom;
    return point.x >= mTapStartPoint.x - left && point.x <= mTapStartPoint.x + right &&
           point.y >= mTapStartPoint.y - up && point.y <= mTapStartPoint.y + down;
}

// At 499 ms a touch can still be a tap, at 500 no longer. The second touch of a double tap keeps
// the first one's start time, so both taps have to fit into this span.
bool cNativeGestureEventProducer::isTapCandidate(Point2<float> point) const {
    return nowMs() - mTapStartTime < kTapTimeMs && isInTapRegion(point);
}

GestureEventAction cNativeGestureEventProducer::deliver(const cGestureEvent& event) {
    const auto target = gestureTarget();
    return target ? target->fireGestureEvent(event) : 0;
}

// Puts the defaults back before the target is asked, so a choice made for an earlier touch does
// not linger. The hold timer is looked at last because the target's answer may decide whether it
// is wanted.
void cNativeGestureEventProducer::resetTap(const cGestureEvent& start) {
    mTapBehavior = TapsRecognised;
    mTapSlop = Inset<float>(0, 0, 0, 0);
    mManipulating = false;
    if (const auto target = gestureTarget()) target->requestTapBehavior(start, mTapBehavior, mTapSlop);
    if ((mTapBehavior & RecognisePressAndHold) != 0) startHoldTimer();
}

void cNativeGestureEventProducer::startHoldTimer() {
    // The timer is made on first use and then restarted. Its handler is added just here, since
    // adding it at every start would send several holds for one tick.
    if (!mHoldTimer) {
        mHoldTimer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, kHoldTimeMs, false, "");
        mHoldTimer->tickEvent.addHandler([this](zemUtilities::cTimer&) { onHoldTimer(); });
    }
    mHoldTimer->restart();
}

void cNativeGestureEventProducer::stopHoldTimer() {
    if (mHoldTimer) mHoldTimer->stop();
}

void cNativeGestureEventProducer::onHoldTimer() {
    cGestureEvent held(GestureKind::PressAndHold);
    held.setFingerCount(1);
    held.setLocation(mTapStartPoint);
    (void)deliver(held);
}

void cNativeGestureEventProducer::onTapTimer() {
    // Cleared before the event goes out: with a count left over, manipulationStarted could take
    // the next touch for the second half of a double tap.
    mTapCount = 0;
    cGestureEvent tapped(GestureKind::Tap);
    tapped.setFingerCount(1);
    tapped.setLocation(mTapStartPoint);
    (void)deliver(tapped);
}

void cNativeGestureEventProducer::manipulationStarted(float x, float y) {
    mRequiredFingerCount = 0;
    // 2 stands for no locked axis; manipulationChanged sets 0 for horizontal and 1 for vertical.
    mAxisLock = 2;
    // 0 means no finger requirement, 1 one that is met, and 2 one that was broken and waits for a
    // fitting number of fingers.
    mManipulationState = 0;
    mMinimumFingerMode = false;
    mTranslationOrigin = Point2<float>(0, 0);
    mMaxFingerCount = 0;
    cGestureEvent start(GestureKind::ContactBegan);
    start.setFingerCount(mFingerCount);
    start.setLocation({x, y});
    (void)deliver(start);
    // The second touch of a possible double tap keeps the first one's start.
    if (mTapCount != 0 && nowMs() - mTapStartTime < static_cast<std::int64_t>(host::getDoubleClickTime())) return;
    // The second touch of a possible double tap does not get here, so it keeps the first one's tap
    // behaviour and slop and starts no hold timer.
    mTapCount = 0;
    mTapStartTime = nowMs();
    mTapStartPoint = Point2<float>(x, y);
    resetTap(start);
}

void cNativeGestureEventProducer::manipulationChanged(float x, float y, float translationStepX, float translationStepY,
                                                      float scaleStep, float rotationStep, float translationX,
                                                      float translationY, float rotation) {
    if (mManipulationState != 0) {
        // With 2 fingers required, 3 fit in minimum mode but break an exact requirement.
        const bool fits = mMinimumFingerMode ? mFingerCount >= mRequiredFingerCount
                                             : mFingerCount == mRequiredFingerCount;
        if (!fits) {
            // The break is announced once; in state 2 further changes are swallowed until the
            // count fits again.
            if (mManipulationState == 1) {
                cGestureEvent interrupted(GestureKind::FingerRequirementBroken);
                interrupted.setFingerCount(0);
                (void)deliver(interrupted);
                mManipulationState = 2;
            }
            return;
        }
        // The fingers fit again, so the target sees a new beginning. Net translation counts from
        // here: with 120 at this point, a later 150 is reported as 30. The tap's start point and
        // time stay those of the original touch.
        if (mManipulationState == 2) {
            cGestureEvent restart(GestureKind::ContactBegan);
            restart.setFingerCount(mFingerCount);
            restart.setLocation({x, y});
            (void)deliver(restart);
            mManipulationState = 0;
            mTranslationOrigin = Point2<float>(translationX, translationY);
            resetTap(restart);
        }
    }
    const Point2<float> point(x, y);
    // Leaving the tap region ends the wait for a hold; coming back into it does not start the
    // timer again.
    if ((mTapBehavior & RecognisePressAndHold) != 0 && !isInTapRegion(point)) stopHoldTimer();
    // Updates are held back while the touch may still become a tap. Once one has gone out,
    // mManipulating keeps them flowing even if the finger returns. The first update's net
    // translation includes the movement held back, its delta just the latest step.
    if ((mTapBehavior & HoldBackUpdatesWhileTap) != 0 && !mManipulating && isTapCandidate(point)) return;
    mManipulating = true;
    // Kept for manipulationEnded, when fingers have already lifted. It stays 0 if no update was
    // sent.
    mMaxFingerCount = std::max(mMaxFingerCount, mFingerCount);

    cGestureEvent change(GestureKind::Update);
    change.setFingerCount(mFingerCount);
    change.setStartTime(mContactTime);
    change.setTime(nowMs() - mContactClockMs);
    change.setScale(scaleStep);
    change.setAxisLock(mAxisLock);
    change.setDeltaTranslation({translationStepX, translationStepY});
    change.setNetTranslation({translationX - mTranslationOrigin.x, translationY - mTranslationOrigin.y});
    change.setDeltaRotation(rotationStep);
    change.setNetRotation(rotation);
    change.setLocation(point);
    const GestureEventAction answer = deliver(change);
    if (answer == RequireFingerCount || answer == RequireMinimumFingerCount || answer == RequireFingerCountAndLockAxis) {
        mMinimumFingerMode = answer == RequireMinimumFingerCount;
        // The count is fixed when a requirement begins; repeating the answer in state 1 does not
        // change it. A count requested through the event wins. Otherwise a minimum that was broken
        // and met again does not grow: after 2 were required and 3 came back, min(2, 3) keeps 2.
        if (mManipulationState == 0) {
            if (change.requestedFingerCount() > 0)
                mRequiredFingerCount = change.requestedFingerCount();
            else if (answer == RequireMinimumFingerCount && mRequiredFingerCount > 0)
                mRequiredFingerCount = std::min(mRequiredFingerCount, mFingerCount);
            else
                mRequiredFingerCount = mFingerCount;
            mManipulationState = 1;
        }
        // The axis is chosen from a single step and then kept until the next manipulationStarted:
        // a step of (3, -5) gives 1. Equal parts leave it at 2, and the next such answer tries
        // again. The update just delivered still carried the old value.
        if (answer == RequireFingerCountAndLockAxis && mAxisLock == 2) {
            const float across = std::abs(translationStepX);
            const float along = std::abs(translationStepY);
            mAxisLock = across > along ? 0 : along > across ? 1 : 2;
        }
    } else {
        // Any other answer lifts the requirement, so a change in the number of fingers no longer
        // interrupts.
        mRequiredFingerCount = 0;
        mManipulationState = 0;
    }
}

void cNativeGestureEventProducer::manipulationEnded(float x, float y) {
    cGestureEvent ended(GestureKind::ContactEnded);
    ended.setFingerCount(mMaxFingerCount);
    ended.setLocation({x, y});
    (void)deliver(ended);
    // ContactEnded has gone out by now; with no tap behaviour asked for, nothing else follows.
    if (mTapBehavior == 0) return;
    if ((mTapBehavior & RecognisePressAndHold) != 0) stopHoldTimer();
    if (!isTapCandidate({x, y})) {
        cGestureEvent notTapped(GestureKind::EndedWithoutTap);
        notTapped.setFingerCount(1);
        notTapped.setLocation({std::trunc(x), std::trunc(y)});
        (void)deliver(notTapped);
        // The next touch then starts a sequence of its own.
        mTapCount = 0;
        return;
    }
    ++mTapCount;
    if (mTapCount == 1) {
        std::uint64_t interval = kDoubleTapWaitMs;
        // If the target does not wait for double taps, the tap still goes through the timer, but
        // with an interval of 0, and the cleared count makes the next touch a first one again.
        if ((mTapBehavior & WaitForDoubleTap) == 0) {
            mTapCount = 0;
            interval = 0;
        }
        if (!mTapTimer) {
            mTapTimer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, interval, false, "");
            mTapTimer->tickEvent.addHandler([this](zemUtilities::cTimer&) { onTapTimer(); });
        }
        // A timer from an earlier tap may still have the other interval.
        mTapTimer->setInterval(interval);
        mTapTimer->restart();
    } else if (mTapCount == 2) {
        // The count reaches 2 only after a first tap that waited, so the timer exists. Stopping it
        // keeps that first tap from being sent as a Tap besides the DoubleTap.
        mTapTimer->stop();
        cGestureEvent doubleTapped(GestureKind::DoubleTap);
        doubleTapped.setFingerCount(1);
        doubleTapped.setLocation(mTapStartPoint);
        (void)deliver(doubleTapped);
        mTapCount = 0;
    }
}

}  // namespace zemUI
