/*
 * Checks how a cSubProgress maps its own range from 0 to 1 onto a slice of a parent: the parent
 * gets base + progress * span, where the base starts at the parent's progress and nextStep moves
 * it on by the span. The fixture records what the parent's events deliver, so the tests see how
 * often it fired as well as where it ended.
 */
#include "system/cSubProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zemCore::cProgress;
using zemCore::cString;
using zemUtilities::cConcreteProgress;
using zemUtilities::cSubProgress;

namespace {

class cSubProgressTest : public testing::Test {
protected:
    void SetUp() override {
        mParent->progressEvent.addListener(1, [this](float value) { mParentValues.push_back(value); });
        mParent->textEvent.addListener(1, [this](const cString& text) { mParentTexts.push_back(text.toStdString()); });
    }

    std::shared_ptr<cConcreteProgress> mParent = std::make_shared<cConcreteProgress>(cString("Job"), 1);
    std::vector<float> mParentValues;
    std::vector<std::string> mParentTexts;
};

TEST_F(cSubProgressTest, MapsItsRangeOntoTheParentsSliceAndMovesOnByStep) {
    mParent->setProgress(0.2f);
    cSubProgress step(mParent, 0.5f, false);
    EXPECT_EQ(step.progress(), 0.0f);
    EXPECT_EQ(step.weight(), 1);
    EXPECT_TRUE(step.text().isEmpty());

    // Base 0.2 plus 0.5 * 0.5 gives 0.45; nextStep then moves the base to 0.2 + 0.5 = 0.7.
    step.setProgress(0.5f);
    EXPECT_FLOAT_EQ(mParent->progress(), 0.45f);
    step.nextStep();
    EXPECT_EQ(step.progress(), 0.0f);
    EXPECT_FLOAT_EQ(mParent->progress(), 0.7f);
    // The first value is the 0.2 set directly on the parent, so the step's own reports start at
    // index 1.
    ASSERT_EQ(mParentValues.size(), 3u);
    EXPECT_FLOAT_EQ(mParentValues[1], 0.45f);
    EXPECT_FLOAT_EQ(mParentValues[2], 0.7f);
}

TEST_F(cSubProgressTest, NextStepAtZeroLeavesTheParentUntilTheNextReport) {
    cSubProgress step(mParent, 0.25f, false);
    // The step's progress is already 0, so nothing is reported, but the base still moves to 0.25.
    // The next report is then 0.25 + 0.5 * 0.25 = 0.375.
    step.nextStep();
    EXPECT_TRUE(mParentValues.empty());
    step.setProgress(0.5f);
    EXPECT_EQ(mParentValues, (std::vector<float>{0.375f}));
}

TEST_F(cSubProgressTest, EqualStepsFillTheParent) {
    // Quarters are exact in binary, so the sums compare exactly.
    cSubProgress step(mParent, 0.25f, false);
    for (int i = 0; i < 4; ++i) {
        step.setProgress(0.5f);
        step.setProgress(1.0f);
        // Lands on the value the parent already has, so it adds no entry: four rounds give eight
        // values.
        step.nextStep();
    }
    EXPECT_EQ(mParentValues,
              (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f}));
}

TEST_F(cSubProgressTest, SetSpanSizesTheNextSlice) {
    cSubProgress step(mParent, 0.5f, false);
    step.setProgress(1.0f);
    step.setSpan(0.25f);
    step.nextStep();  // base 0.25: the span in force when the step ends counts
    step.setProgress(1.0f);
    EXPECT_EQ(mParentValues, (std::vector<float>{0.5f, 0.25f, 0.5f}));
}

TEST_F(cSubProgressTest, ParentIsClampedAndFiresOnlyOnChange) {
    mParent->setProgress(0.75f);
    mParentValues.clear();
    cSubProgress step(mParent, 0.5f, false);
    step.setProgress(0.25f);  // 0.875
    step.setProgress(0.5f);   // 1.0
    step.setProgress(0.75f);  // 1.125, clamped to the unchanged 1.0
    EXPECT_EQ(mParentValues, (std::vector<float>{0.875f, 1.0f}));
}

TEST_F(cSubProgressTest, TextReachesTheParentOnlyWhenForwarded) {
    for (bool forward : {false, true}) {
        SCOPED_TRACE(forward);
        mParentTexts.clear();
        mParent->setText(cString("Job"));
        // Drops whatever the reset itself reported, leaving the texts forwarded by the step.
        mParentTexts.clear();
        cSubProgress step(mParent, 0.5f, forward);
        step.setText(cString("Reading"));
        step.setText(cString("Job"));
        EXPECT_EQ(mParentTexts, (forward ? std::vector<std::string>{"Reading", "Job"} : std::vector<std::string>{}));
        EXPECT_EQ(mParent->text().toStdString(), "Job");
    }
}

TEST_F(cSubProgressTest, KeepsTheParentAlive) {
    std::weak_ptr<cProgress> watch = mParent;
    auto step = std::make_unique<cSubProgress>(mParent, 0.5f, true);
    // Leaves the step as the last owner of the parent.
    mParent.reset();
    ASSERT_FALSE(watch.expired());
    step->setProgress(1.0f);
    EXPECT_EQ(watch.lock()->progress(), 0.5f);
    step.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
