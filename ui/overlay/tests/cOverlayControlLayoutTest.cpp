/*
 * Tests a layout object that places a control inside a reference rectangle according to anchor
 * bits, a margin, an offset and optional stretched or relative sizes. The setters only store
 * values, and the first apply moves the control. From then on the layout listens to the control
 * and corrects it whenever its bounds change, until the layout is destroyed.
 */
#include "ui/overlay/cOverlayControlLayout.h"

#include "ui/overlay/cOverlayControl.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

namespace {

using zemMath::Point2;
using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlLayout;

// A relative size of 0 keeps the control's own: with a relative height of 0.3 and no relative
// width, 50 x 20 in a height of 100 becomes 50 x 30.
struct sAnchoringCase {
    const char* name;
    Rectangle<int> reference;
    int anchors;
    Point2<int> margin;
    Point2<int> offset;
    bool stretchWidth;
    float relativeWidth;
    float relativeHeight;
    Rectangle<int> expected;
};

// Every control starts at (3, 4), 50 x 20.
const sAnchoringCase kAnchoringCases[] = {
    {"right edge less the margin", {0, 0, 200, 100}, cOverlayControlLayout::kAnchorTop, {-10, 0}, {}, false, 0, 0,
     {140, 0, 50, 20}},
    {"centred on an odd width", {0, 0, 201, 100}, cOverlayControlLayout::kAnchorCenterX, {}, {}, false, 0, 0,
     {75, 80, 50, 20}},
    {"stretched, whatever the share", {0, 0, 300, 100}, cOverlayControlLayout::kAnchorLeft, {20, 0}, {}, true, 0.1f,
     0, {20, 80, 280, 20}},
    {"half of an odd width", {0, 0, 301, 100}, cOverlayControlLayout::kAnchorLeft, {}, {}, false, 0.5f, 0,
     {0, 80, 150, 20}},
    {"offset only on the start anchors",
     {0, 0, 200, 100},
     cOverlayControlLayout::kAnchorLeft | cOverlayControlLayout::kAnchorCenterY,
     {2, 3},
     {7, 9},
     false,
     0,
     0,
     {9, 43, 50, 20}},
    {"bottom right ignores the offset", {5, 5, 200, 100}, 0, {-4, -6}, {7, 9}, false, 0, 0.3f, {146, 64, 50, 30}},
    {"left wins over centred", {0, 0, 200, 100}, 3 | cOverlayControlLayout::kAnchorTop, {}, {1, 2}, false, 0, 0,
     {1, 2, 50, 20}},
};

class cOverlayControlLayoutTest : public testing::TestWithParam<sAnchoringCase> {};

// With neither a start nor a centre bit on an axis, the control goes to the far edge: 200 - 50 -
// 10 = 140. Centring cuts halves, (201 - 50) / 2 = 75, and so do shares, 301 x 0.5 = 150.
// Stretching fills what the margin leaves, 300 - 20 = 280. The offset counts at a left or top
// anchor only: x is 2 + 7 = 9, but the centred y is 40 + 3 = 43. In the bottom right case 200 - 50
// - 4 = 146, so the reference's corner does not enter.
TEST_P(cOverlayControlLayoutTest, PlacesTheControlInTheReference) {
    const sAnchoringCase& c = GetParam();
    auto control = std::make_shared<cOverlayControl>(Rectangle<int>(3, 4, 50, 20));
    cOverlayControlLayout layout(control, c.reference, c.anchors);
    layout.setMargin(c.margin);
    layout.setOffset(c.offset);
    layout.setStretch(c.stretchWidth, false);
    layout.setRelativeSize(c.relativeWidth, c.relativeHeight);
    layout.apply();
    EXPECT_EQ(control->getBounds(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, cOverlayControlLayoutTest, testing::ValuesIn(kAnchoringCases),
                         [](const testing::TestParamInfo<sAnchoringCase>& info) {
                             std::string name;
                             // Test names may not contain spaces or punctuation, so only letters
                             // and digits are kept. Two cases must therefore differ in more than
                             // those. The cast is needed because isalnum is undefined for negative
                             // char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(cOverlayControlLayoutFollowTest, PutsAControlThatMovesItselfBackAtOnceAndOnlyOnce) {
    // The layout refers to this rectangle and does not copy it, so it has to outlive the layout.
    Rectangle<int> reference(0, 0, 200, 100);
    auto control = std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 50, 20));
    int moves = 0;
    control->boundsChangedEvent.addListener(1, [&moves](const Rectangle<int>&, const Rectangle<int>&) { ++moves; });
    cOverlayControlLayout layout(control, reference, cOverlayControlLayout::kAnchorTop);
    layout.setMargin({-10, 5});
    control->setBounds({1, 1, 60, 20});
    EXPECT_EQ(control->getBounds(), Rectangle<int>(1, 1, 60, 20)) << "not applied yet: nothing follows";

    layout.apply();
    // The right edge again: 200 - 60 - 10 = 130, using the width the control had when apply ran.
    EXPECT_EQ(control->getBounds(), Rectangle<int>(130, 5, 60, 20));
    moves = 0;
    control->setBounds({0, 0, 80, 30});
    EXPECT_EQ(control->getBounds(), Rectangle<int>(110, 5, 80, 30)) << "the new size kept, the anchor restored";
    // The correction changes the bounds too, so the layout must not answer its own move; otherwise
    // the count would keep rising.
    EXPECT_EQ(moves, 2) << "the control's move and the layout's one, without a loop";

    // The reference is read on every application.
    reference.width = 300;
    control->setBounds({0, 0, 80, 30});
    EXPECT_EQ(control->getBounds(), Rectangle<int>(210, 5, 80, 30));
}

TEST(cOverlayControlLayoutFollowTest, ALayoutGoneLeavesTheControlFree) {
    const Rectangle<int> reference(0, 0, 200, 100);
    auto control = std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 50, 20));
    {
        // The layout ends with this block and must stop listening to the control then. Still
        // active, it would push the later (7, 7) back to x 0 and the bottom edge.
        cOverlayControlLayout layout(control, reference, cOverlayControlLayout::kAnchorLeft);
        layout.apply();
    }
    control->setBounds({7, 7, 10, 10});
    EXPECT_EQ(control->getBounds(), Rectangle<int>(7, 7, 10, 10));
}

}  // namespace
