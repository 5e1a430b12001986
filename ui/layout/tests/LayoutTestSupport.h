#pragma once

// Children with given limits and containers under a given layout, for the
// layout managers' tests, on the recording peers of RecordingPeers.h.

#include "ui/testing/RecordingPeers.h"

#include "ui/cContainer.h"
#include "ui/layout/cLayoutManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace zemMath {

inline void PrintTo(const Rectangle<int>& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

inline void PrintTo(const Dimension2<int>& d, std::ostream* os) { *os << d.width << " x " << d.height; }

}  // namespace zemMath

namespace zemUITest {

inline constexpr int kUnlimited = std::numeric_limits<int>::max();

// A child's explicit limits and preferred size; the preferred size is set
// last, so it is clamped to the limits as the component always does.
struct sLimits {
    Dimension2<int> preferred{0, 0};
    Dimension2<int> minimum{0, 0};
    Dimension2<int> maximum{kUnlimited, kUnlimited};
};

inline sLimits preferring(int width, int height) { return {{width, height}, {0, 0}, {kUnlimited, kUnlimited}}; }
inline sLimits atLeast(int width, int height) { return {{0, 0}, {width, height}, {kUnlimited, kUnlimited}}; }
inline sLimits atMost(int width, int height) { return {{0, 0}, {0, 0}, {width, height}}; }

// Counts the bounds it is given, so a test can see how often a layout placed it.
class cCountingComponent : public cTestComponent {
public:
    using cTestComponent::cTestComponent;
    void setBounds(const Rectangle<int>& bounds) override {
        ++setBoundsCalls;
        cTestComponent::setBounds(bounds);
    }
    int setBoundsCalls = 0;
};

inline void applyLimits(cComponent& component, const sLimits& limits) {
    component.setMinimumSize(limits.minimum);
    component.setMaximumSize(limits.maximum);
    component.setPreferredSize(limits.preferred);
}

inline std::shared_ptr<cCountingComponent> makeChild(const sLimits& limits = {}, std::string name = {}) {
    auto child = std::make_shared<cCountingComponent>(std::move(name));
    applyLimits(*child, limits);
    return child;
}

inline std::shared_ptr<cTestContainer> makeContainer(const std::shared_ptr<cLayoutManager>& layout,
                                                     std::string name = "container") {
    auto container = std::make_shared<cTestContainer>(std::move(name));
    container->setLayoutManager(layout);
    return container;
}

// Gives the container exactly this size whatever its layout asks for, so that
// a case can also test a content rectangle below the layout's minimum.
inline void resize(cContainer& container, int width, int height) {
    container.setMinimumSize({width, height});
    container.setMaximumSize({width, height});
    container.setBounds({0, 0, width, height});
}

// Every layout test runs on recording peers.
class cLayoutTest : public testing::Test {
protected:
    cRecordingPeerScope peers;
};

}  // namespace zemUITest
