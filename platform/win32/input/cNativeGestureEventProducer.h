#pragma once

#include "platform/win32/input/TouchInfo.h"

#include "ui/input/InputEventTypes.h"

#include "core/cArray.h"
#include "core/math/Inset.h"
#include "core/math/Point2.h"

#include "host/window/handles.h"
#include "host/window/pointer.h"
#include "host/window/touch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

class cComponent;
class cGestureEvent;
class cGestureEventProducer;
class cNativeTouchProcessor;

// The window system's touch entries a producer looks up when it is made;
// each empty when missing (tests empty them for the paths without).
struct sUser32TouchEntries {
    std::function<bool(host::HWND, std::uint32_t)> registerTouchWindow;
    std::function<bool(host::HWND)> unregisterTouchWindow;
    std::function<bool(host::HTOUCHINPUT, host::UINT, host::TOUCHINPUT*)> getTouchInputInfo;
    std::function<bool(host::HTOUCHINPUT)> closeTouchInputHandle;
    std::function<bool(std::uint32_t, std::uint32_t*, host::POINTER_INFO*)> getPointerFrameInfo;
    std::function<bool(std::uint32_t)> skipPointerFrameMessages;
};

// Turns the touch input of one graphics-view window into contacts and
// gestures for the view's component: WM_TOUCH on systems before version
// code 10, pointer frames from 12 (pointer messages are only traced on 10
// and 11). A contact is confirmed once seen in five messages (the first of a
// gesture at once); confirmed contacts feed the touch processor and are
// reported as finger contacts; the processor's callbacks become taps,
// double taps, holds and manipulations, steered by the listeners' answers.
// Every interval is measured on the message clock. Owned by its view host;
// main thread only.
class cNativeGestureEventProducer {
public:
    explicit cNativeGestureEventProducer(std::shared_ptr<cComponent> component);
    virtual ~cNativeGestureEventProducer();
    cNativeGestureEventProducer(const cNativeGestureEventProducer&) = delete;
    cNativeGestureEventProducer& operator=(const cNativeGestureEventProducer&) = delete;

    // WM_TOUCH: true when the message was taken (the host answers 0 then).
    virtual bool handleTouchMessage(host::HWND window, host::WPARAM wParam, host::LPARAM lParam);
    // WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP, WM_POINTERCAPTURECHANGED;
    // the host passes the message on afterwards.
    void handlePointerMessage(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam);

    const zemCore::cArray<TouchInfo>& contacts() const { return mContacts; }
    const sUser32TouchEntries& user32() const { return mUser32; }
    [[nodiscard]] bool hasTouchProcessor() const { return mTouchProcessor != nullptr; }
    // Null once the component is gone: the producer holds it weakly, as the
    // component's peer holds the producer.
    std::shared_ptr<cComponent> component() const { return mComponent.lock(); }
    // Null when the component is no gesture producer.
    std::shared_ptr<cGestureEventProducer> gestureTarget() const { return mGestureTarget.lock(); }

    // The gesture recognition, called by the touch processor with positions
    // in the view's device-independent pixels.
    void manipulationStarted(float x, float y);
    void manipulationChanged(float x, float y, float translationStepX, float translationStepY, float scaleStep,
                             float rotationStep, float translationX, float translationY, float rotation);
    void manipulationEnded(float x, float y);
    // Bounds included; 40 in every direction while the slop is all 0.
    [[nodiscard]] bool isInTapRegion(Point2<float> point) const;
    // Within 500 ms of the start and inside the tap region.
    [[nodiscard]] bool isTapCandidate(Point2<float> point) const;

    // What the producer looks up at construction; empty entries go missing.
    static void setUser32TouchEntries(sUser32TouchEntries entries);
    static sUser32TouchEntries systemUser32TouchEntries();

private:
    void processFrame(host::HWND window, const host::POINTER_INFO* pointers, std::uint32_t count);
    void processContacts(std::int32_t confirmed);
    void noteContactTime();
    void resetTap(const cGestureEvent& start);
    void deliverStart(float x, float y);
    GestureEventAction deliver(const cGestureEvent& event);
    void trace(const std::string& line) const;
    void startHoldTimer();
    void stopHoldTimer();
    void onTapTimer();
    void onHoldTimer();

    std::weak_ptr<cComponent> mComponent;
    std::weak_ptr<cGestureEventProducer> mGestureTarget;
    std::int32_t mFingerCount = 0;
    // The latest confirmed down or up: the events' contact time (milliseconds
    // since local midnight) and, for the elapsed time, the message clock.
    std::int64_t mContactTime = 0;
    std::int64_t mContactClockMs = 0;
    TapBehavior mTapBehavior = TapsRecognised;
    zemMath::Inset<float> mTapSlop{0, 0, 0, 0};
    std::int64_t mTapStartTime = 0;  // message clock milliseconds
    std::int32_t mTapCount = 0;
    Point2<float> mTapStartPoint;
    std::unique_ptr<zemUtilities::cTimer> mTapTimer;
    std::unique_ptr<zemUtilities::cTimer> mHoldTimer;
    bool mManipulating = false;
    std::unique_ptr<cNativeTouchProcessor> mTouchProcessor;
    std::int32_t mRequiredFingerCount = 0;
    std::int32_t mAxisLock = 2;
    std::int32_t mManipulationState = 0;  // 0 free, 1 locked to the finger count, 2 suspended
    bool mMinimumFingerMode = false;
    Point2<float> mTranslationOrigin;
    std::int32_t mMaxFingerCount = 0;
    zemCore::cArray<TouchInfo> mContacts;  // in arrival order
    sUser32TouchEntries mUser32;
};

// The names the trace gives: a pointer type, the POINTER_FLAG bits joined
// with " | ", a button change type; "" for unknown values.
[[nodiscard]] const char* pointerTypeName(std::uint32_t type);
[[nodiscard]] std::string pointerFlagNames(std::uint32_t flags);
[[nodiscard]] const char* pointerChangeName(std::int32_t change);

}  // namespace zemUI
