#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

class cOverlayControl;

// Fades overlay controls: moves a control's opacity linearly from where it
// is to a target over 0.2 s, stepped by the repeating 100 ms main-thread
// timer "overlayAnimatorTimer", so a fade shows two or three steps, and calls
// a completion when the target is reached. Time is the host's message clock,
// the clock the timer runs on. One record per control: a new request re-aims
// the running one. The timer starts with the first record and stops on the
// first tick that finds none.
//
// Each overlay controller owns one and hands it to its layers. Main thread
// only; no lock.
class cOverlayControlAnimator {
public:
    // One control being animated. The record keeps the control alive.
    class cOCAnimation {
    public:
        virtual ~cOCAnimation();

        static constexpr std::uint8_t kOpacity = 1;

        std::shared_ptr<cOverlayControl> control;
        std::uint8_t kinds = 0;
        // Seconds on the message clock when the fade started or was re-aimed.
        double startTime = 0.0;
        float startOpacity = 0.0f;
        float targetOpacity = 0.0f;
        std::function<void()> completion;
    };

    static constexpr double kDuration = 0.2;  // seconds
    static constexpr std::uint64_t kTimerInterval = 100;  // milliseconds

    cOverlayControlAnimator();
    cOverlayControlAnimator(const cOverlayControlAnimator&) = delete;
    cOverlayControlAnimator& operator=(const cOverlayControlAnimator&) = delete;
    // Stops the timer; pending completions are not called.
    virtual ~cOverlayControlAnimator();

    // An empty control, or one already at the target, gets its completion at
    // once and no record. A control with a running fade is re-aimed from
    // where it is, keeping as much time to go as the fade had run (at most
    // 0.2 s), and only the newest completion is kept.
    void animateOpacity(const std::shared_ptr<cOverlayControl>& control, float target,
                        std::function<void()> completion);
    // The control keeps the opacity it has reached; its completion is never
    // called.
    void cancelAnimation(const std::shared_ptr<cOverlayControl>& control);
    // Whether the timer runs.
    bool isRunning() const;

private:
    void onTimer();
    static double now();

    std::shared_ptr<zemUtilities::cTimer> mTimer;
    std::vector<std::shared_ptr<cOCAnimation>> mAnimations;
};

}  // namespace zemUI
