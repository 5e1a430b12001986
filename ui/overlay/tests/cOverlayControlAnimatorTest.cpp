/*
 * Moves a test clock by hand and checks how the animator changes a control's opacity, when it
 * calls completions and when its timer stops. The expected numbers fit a tick every 100 ms and a
 * fade of 200 ms, whatever the distance. Opacity changes only on ticks, so a fade that starts or
 * ends between two of them shows its effect at the next one. A finished or cancelled fade loses
 * its record, and the first tick that finds none stops the timer.
 */
#include "ui/overlay/cOverlayControlAnimator.h"

#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cOverlayControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zemUI::cOverlayControl;
using zemUI::cOverlayControlAnimator;
using namespace std::chrono_literals;

// The animator is made once the test's clock and main-thread timers are in
// place: a timer made before would tick on a thread of its own.
class cOverlayControlAnimatorTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        mAnimator = std::make_unique<cOverlayControlAnimator>();
    }
    void TearDown() override {
        // The animator goes first, while the clock and the timers it was made with are still in
        // place.
        mAnimator.reset();
        cInputClockTest::TearDown();
    }

    // A new control has opacity 1, the value from which the fades below start.
    static std::shared_ptr<cOverlayControl> fading() {
        return std::make_shared<cOverlayControl>(zemMath::Rectangle<int>(0, 0, 10, 10));
    }

    std::unique_ptr<cOverlayControlAnimator> mAnimator;
    cOverlayControlAnimator& animator() { return *mAnimator; }
};

TEST_F(cOverlayControlAnimatorTest, FadesLinearlyOverTwoTicksAndStopsOneTickLater) {
    auto control = fading();
    std::vector<float> reported;
    control->opacityChangedEvent.addListener(1, [&](float opacity) { reported.push_back(opacity); });
    int completions = 0;
    EXPECT_FALSE(animator().isRunning());
    animator().animateOpacity(control, 0.0f, [&] { ++completions; });
    EXPECT_TRUE(animator().isRunning());

    advance(100ms);
    EXPECT_EQ(control->getOpacity(), 0.5f);
    EXPECT_EQ(completions, 0);
    advance(100ms);
    EXPECT_EQ(control->getOpacity(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(animator().isRunning()) << "until a tick finds no record";
    advance(100ms);
    EXPECT_FALSE(animator().isRunning());
    EXPECT_EQ(completions, 1);
    // The listener hears of the two changes and of nothing from the third, empty tick.
    EXPECT_EQ(reported, (std::vector<float>{0.5f, 0.0f}));
}

TEST_F(cOverlayControlAnimatorTest, AReAimedFadeKeepsAsMuchTimeAsItRanAndTheLastCompletion) {
    auto control = fading();
    int first = 0;
    int second = 0;
    animator().animateOpacity(control, 0.0f, [&] { ++first; });
    // The fade has run 50 ms, so the one that replaces it gets 50 ms as well and ends exactly at
    // the tick at 100 ms.
    advance(50ms);  // no tick yet
    animator().animateOpacity(control, 0.5f, [&] { ++second; });
    advance(50ms);
    EXPECT_EQ(control->getOpacity(), 0.5f) << "0.05 s to go from 1.0: done at the first tick";
    // The new completion takes the place of the old one, which is not called even though its fade
    // was cut short.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Re-aimed after a tick, 0.05 s into a new fade: from 0.5 towards 1.
    animator().animateOpacity(control, 0.0f, nullptr);
    // No tick falls into these 50 ms, so the opacity is still 0.5 when the fade is turned round.
    advance(50ms);
    animator().animateOpacity(control, 1.0f, nullptr);
    advance(50ms);
    EXPECT_EQ(control->getOpacity(), 1.0f) << "the 0.05 s it had run are all that is left";
}

TEST_F(cOverlayControlAnimatorTest, NothingToAnimateCompletesAtOnce) {
    auto control = fading();
    int completions = 0;
    animator().animateOpacity(control, 1.0f, [&] { ++completions; });
    animator().animateOpacity(nullptr, 0.0f, [&] { ++completions; });
    animator().animateOpacity(nullptr, 0.0f, nullptr);
    // One call for the control that already has the target opacity and one for the null control;
    // the third request has nothing to call.
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(animator().isRunning());
}

TEST_F(cOverlayControlAnimatorTest, CancellingKeepsTheOpacityAndNeverCompletes) {
    auto control = fading();
    int completions = 0;
    animator().animateOpacity(control, 0.0f, [&] { ++completions; });
    advance(100ms);
    // Removes the record, so the next tick finds none and stops the timer without completing.
    animator().cancelAnimation(control);
    animator().cancelAnimation(nullptr);
    advance(100ms);
    EXPECT_EQ(control->getOpacity(), 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(animator().isRunning());
}

TEST_F(cOverlayControlAnimatorTest, ControlsFinishIndependentlyAndCompletionsAddForTheNextTick) {
    auto first = fading();
    auto second = fading();
    auto third = fading();
    std::vector<int> finished;
    // The completion adds a record while a tick is still working through them, so the animator
    // must cope with its records changing under it.
    animator().animateOpacity(first, 0.0f, [&] {
        finished.push_back(1);
        animator().animateOpacity(third, 0.0f, [&] { finished.push_back(3); });
    });
    advance(50ms);
    animator().animateOpacity(second, 0.0f, [&] { finished.push_back(2); });
    advance(50ms);
    EXPECT_EQ(first->getOpacity(), 0.5f);
    // The second fade started 50 ms later: 50 of 200 ms have run at this tick, hence 0.75, and 150
    // ms at the next but one below, hence 0.25.
    EXPECT_EQ(second->getOpacity(), 0.75f);
    advance(100ms);
    EXPECT_EQ(first->getOpacity(), 0.0f);
    EXPECT_EQ(second->getOpacity(), 0.25f);
    EXPECT_EQ(third->getOpacity(), 1.0f) << "added by a completion: animated from the next tick";
    advance(100ms);
    // Its 200 ms were over between two ticks; at this one 250 ms have passed, and the opacity
    // stops at the target.
    EXPECT_EQ(second->getOpacity(), 0.0f);
    EXPECT_EQ(third->getOpacity(), 0.5f);
    advance(100ms);
    EXPECT_EQ(finished, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(animator().isRunning());
    advance(100ms);
    EXPECT_FALSE(animator().isRunning());
}

}  // namespace
