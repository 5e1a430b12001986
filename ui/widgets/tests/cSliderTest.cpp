/*
 * Checks how a slider rounds the values it is given and when it tells its listeners. With more
 * than one step, a value lands on one of `steps` stops spaced 1 / (steps - 1) apart; with 0 or 1
 * steps it is kept as given. valueChanged also depends on a peer, which the slider gets here by
 * being inserted into a test container while a recording scope is alive.
 */
#include "ui/widgets/cSlider.h"

#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestContainer;

TEST(cSliderTest, ValuesSnapToTheSteps) {
    struct sCase {
        unsigned long long steps;
        float in;
        float stored;
    };
    // The stored value is floor(in * (steps - 1) + 0.5) / (steps - 1), so a value halfway between
    // two stops goes up: with 2 steps, 0.49 gives floor(0.99) = 0 and 0.5 gives floor(1.0) = 1.
    const sCase cases[] = {
        {5, 0.6f, 0.5f},    // floor(2.9) / 4
        {5, 0.63f, 0.75f},  // floor(3.02) / 4
        {5, 1.0f, 1.0f},
        {2, 0.49f, 0.0f},
        {2, 0.5f, 1.0f},
        {0, 0.37f, 0.37f},
        // One step has no spacing: the value is kept, not divided by zero.
        {1, 0.37f, 0.37f},
        {1, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("steps " + std::to_string(c.steps) + " value " + std::to_string(c.in));
        auto slider = std::make_shared<cSlider>();
        slider->setStepCount(c.steps);
        slider->setValue(c.in);
        EXPECT_FALSE(std::isnan(slider->getValue()));
        EXPECT_FLOAT_EQ(slider->getValue(), c.stored);
    }
}

TEST(cSliderTest, ValueChangedFiresOnceAPeerExistsAndOnlyOnChanges) {
    cRecordingPeerScope scope;
    auto slider = std::make_shared<cSlider>();
    slider->setStepCount(5);
    std::vector<float> values;
    slider->valueChanged.addListener(1, [&](float v) { values.push_back(v); });

    slider->setValue(0.5f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(values.empty());

    auto parent = std::make_shared<cTestContainer>("parent");
    parent->insertComponent(slider, 0);
    slider->setValue(0.6f);  // snaps to the current 0.5
    slider->setValue(0.5f);
    // 0.8 gives floor(3.7) / 4 = 0.75, the one real change; 0.74 gives floor(3.46) / 4, which is
    // 0.75 again and stays silent.
    slider->setValue(0.8f);
    slider->setValue(0.74f);
    EXPECT_EQ(values, std::vector<float>{0.75f});
}

TEST(cSliderTest, SettersFireOnRealChangesOnly) {
    auto slider = std::make_shared<cSlider>();
    int events = 0;
    slider->orientationChanged.addListener(1, [&](Orientation) { ++events; });
    slider->arrowStyleChanged.addListener(1, [&](ArrowStyle) { ++events; });
    slider->tickCountChanged.addListener(1, [&](unsigned long long) { ++events; });
    slider->trackingChanged.addListener(1, [&](bool) { ++events; });
    slider->stepCountChanged.addListener(1, [&](unsigned long long) { ++events; });
    // A new slider already holds these values, so none of the five calls is a change. Unlike
    // valueChanged, these events need no peer.
    slider->setOrientation(Orientation::Horizontal);
    slider->setArrowStyle(ArrowStyle::Up);
    slider->setTickCount(0);
    slider->setTracking(false);
    slider->setStepCount(0);
    EXPECT_EQ(events, 0);
    slider->setOrientation(Orientation::Vertical);
    slider->setArrowStyle(ArrowStyle::Both);
    slider->setTickCount(11);
    slider->setTracking(true);
    slider->setStepCount(3);
    EXPECT_EQ(events, 5);
    EXPECT_TRUE(slider->isTracking());
}

}  // namespace
