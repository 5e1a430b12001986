/*
 * Builds image sets from named template pictures and reads single pixels back to see which tint
 * went into which state. The fixture installs a theme in which each tint id has its own colour, so
 * a pixel's bytes tell the id that was used; the tests without the fixture cover building with no
 * theme and templates whose tint does not matter. The last tests turn to choosing a state from
 * flags, with sets whose picture widths number the states. Throughout, a missing template gives an
 * empty pointer or a missing state.
 */
#include "ui/overlay/TemplateImageSets.h"

#include "ui/overlay/cOverlayControlTheme.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cMultipleResolutionImage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using zemImaging::cImage;
using zemUI::cImageButtonImageSet;
using zemUI::cImageToggleButtonImageSet;

// Compared as whole values, so that a failed check prints all four channels at once.
struct sTemplatePixel {
    int red, green, blue, alpha;
    bool operator==(const sTemplatePixel&) const = default;
};

// gtest prints a failed value with this operator, found through the argument's namespace, so it
// must stay in the same namespace as the struct.
std::ostream& operator<<(std::ostream& out, const sTemplatePixel& p) {
    return out << '(' << p.red << ", " << p.green << ", " << p.blue << ", " << p.alpha << ')';
}

sTemplatePixel pixelAt(const cImage& image, int x, int y) {
    const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + static_cast<std::size_t>(x) * 4;
    // Any format other than BGRA is read as red, green, blue, alpha; both take four bytes a pixel.
    if (image.pixelFormat() == zemImaging::PixelFormat::BGRA) return {p[2], p[1], p[0], p[3]};
    return {p[0], p[1], p[2], p[3]};
}

// A colour per theme id that no other id shares: (id / 64, 1 - id / 64, 0.5).
zemMath::Color4<float> tintOfId(int id) {
    // Neighbouring ids differ by 1/64, nearly four byte steps, so they stay distinct as bytes. Id
    // 30 gives 0.46875, 0.53125 and 0.5, which bytesOf turns into 119, 135 and 127.
    const float share = static_cast<float>(id) / 64.0f;
    return {share, 1.0f - share, 0.5f, 1.0f};
}

sTemplatePixel bytesOf(const zemMath::Color4<float>& color, int alpha) {
    // Cuts off instead of rounding, so 0.5 becomes 127 and not 128; the expected pixels depend on
    // it. The colour's own alpha is ignored, as the shape supplies it.
    auto byte = [](float value) { return static_cast<int>(value * 255.0f); };
    return {byte(color.red), byte(color.green), byte(color.blue), alpha};
}

const sTemplatePixel kMagentaPixel{255, 0, 255, 255};

// A current theme with a colour of its own for each template tint id.
class cTemplateImageSetsTest : public testing::Test {
protected:
    void SetUp() override {
        for (int id = 30; id <= 39; ++id) theme.setColor(id, tintOfId(id));
        // The theme is a member of the fixture, so the earlier pointer must be back in place
        // before the fixture is destroyed.
        mSaved = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(&theme);
    }
    void TearDown() override { zemUI::setCurrentTheme(mSaved); }

    zemUI::cOverlayControlTheme theme;

private:
    zemUI::cOverlayControlTheme* mSaved = nullptr;
};

// Pixel (1, 0) of the alpha shape is opaque, (1, 1) half transparent,
// (0, 0) clear.
void expectTintedShape(zemUI::cImageSet& set, int state, const zemMath::Color4<float>& tint) {
    // An ASSERT in here leaves only this helper, not the calling test, so a loop over states goes
    // on; the trace names the state that failed.
    SCOPED_TRACE("state " + std::to_string(state));
    const auto image = set.image(state);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(*image, 1, 0), bytesOf(tint, 255));
    EXPECT_EQ(pixelAt(*image, 1, 1), bytesOf(tint, 128)) << "the alpha stays";
    EXPECT_EQ(pixelAt(*image, 0, 0).alpha, 0);
}

TEST_F(cTemplateImageSetsTest, PushSetsTintEachStateFromTheTheme) {
    // Pairs of state and theme id. State 2 is the disabled one, with id 39.
    const std::pair<int, int> states[] = {{0, 30}, {1, 33}, {2, 39}, {3, 36}};
    for (const auto& set : {zemUI::makeTemplateButtonImageSet("AlphaShapeTemplate"),
                            zemUI::makeTemplateButtonImageSet("AlphaShapeTemplate", false),
                            zemUI::makeTemplateButtonImageSet("AlphaShapeTemplate", "chevron.left", 16, 2, true)}) {
        // The overloads differ in their extra arguments only, and these must not change the tints.
        ASSERT_TRUE(set);
        for (const auto& [state, id] : states) expectTintedShape(*set, state, tintOfId(id));
        EXPECT_FALSE(set->find(4));
        EXPECT_EQ(set->find(0)->name, "AlphaShapeTemplate");
    }
    // A template that does not load gives no set at all, not one without pictures.
    EXPECT_FALSE(zemUI::makeTemplateButtonImageSet("NoSuchTemplate"));
}

TEST_F(cTemplateImageSetsTest, ToggleSetsTintTwelveStatesAndShareTheDisabledOne) {
    const auto set = zemUI::makeTemplateToggleButtonImageSet("AlphaShapeTemplate");
    ASSERT_TRUE(set);
    // Indexed by state, which is 3 * group + value: the groups are normal, disabled, highlighted
    // and pressed, the values on, off and mixed. State 7, highlighted and off, is thus expected in
    // id 36, and the disabled states 3 to 5 share id 39.
    const int ids[] = {31, 30, 32, 39, 39, 39, 37, 36, 38, 34, 33, 35};
    for (int state = 0; state < 12; ++state) expectTintedShape(*set, state, tintOfId(ids[state]));
    // Compares pointers: the same template with the same tint must be one picture, not two equal
    // ones.
    EXPECT_EQ(set->image(3), set->image(5)) << "one tint cache per build";
    EXPECT_NE(set->image(0), set->image(1));
    EXPECT_TRUE(zemUI::makeTemplateToggleButtonImageSet("AlphaShapeTemplate", "pin", 16, 2, false));
    EXPECT_FALSE(zemUI::makeTemplateToggleButtonImageSet("NoSuchTemplate", true));
}

TEST_F(cTemplateImageSetsTest, TriStateSetsTakeOneTemplatePerValueAndSkipMissingOnes) {
    // The templates are given in the order on, off, mixed, so state % 3 tells which one a state
    // comes from. With the second missing, states 1, 4, 7 and 10 stay empty.
    const auto set = zemUI::makeTemplateTriStateImageSet("AlphaShapeTemplate", "NoSuchTemplate", "ClearTemplate");
    ASSERT_TRUE(set);
    for (const auto& [state, id] : std::vector<std::pair<int, int>>{{0, 31}, {3, 39}, {6, 37}, {9, 34}})
        expectTintedShape(*set, state, tintOfId(id));
    for (int state : {1, 4, 7, 10}) EXPECT_FALSE(set->find(state)) << state;
    for (int state : {2, 5, 8, 11}) {
        ASSERT_TRUE(set->image(state)) << state;
        EXPECT_EQ(pixelAt(*set->image(state), 1, 0).alpha, 0)
            << state << ": the clear template stays clear, the disabled state too";
    }
    // Only when none of the three loads is there no set.
    EXPECT_FALSE(zemUI::makeTemplateTriStateImageSet("NoSuchTemplate", "NoSuchTemplate", "NoSuchTemplate"));
    const auto offFirst = zemUI::makeTemplateTriStateImageSet("NoSuchTemplate", "ClearTemplate", "NoSuchTemplate");
    ASSERT_TRUE(offFirst) << "made with the first template that loads";
    // State 4 is disabled and off, so it comes from the second template, the one that loads.
    EXPECT_TRUE(offFirst->find(4));
}

TEST_F(cTemplateImageSetsTest, TheKeyColourFormRecoloursOnlyTheKeyUnlessDisabled) {
    // In this template pixel (0, 0) has the key colour red and pixel (3, 3) the second colour,
    // blue.
    const sTemplatePixel blue{0, 0, 255, 255};
    const auto checkKeyForm = [&](cImageButtonImageSet& set) {
        for (const auto& [state, id] : std::vector<std::pair<int, int>>{{0, 30}, {1, 33}, {3, 36}}) {
            SCOPED_TRACE(state);
            EXPECT_EQ(pixelAt(*set.image(state), 0, 0), bytesOf(tintOfId(id), 255)) << "the key colour";
            EXPECT_EQ(pixelAt(*set.image(state), 3, 3), blue) << "the second colour stays";
        }
        // State 2 is checked apart from the others, because here the second colour has to go as
        // well.
        EXPECT_EQ(pixelAt(*set.image(2), 0, 0), bytesOf(tintOfId(39), 255));
        EXPECT_EQ(pixelAt(*set.image(2), 3, 3), bytesOf(tintOfId(39), 255)) << "disabled: wholly one colour";
    };
    const zemMath::Color3<float> red(1, 0, 0);
    const auto set = zemUI::makeTemplateButtonImageSet("TwoColourTemplate", red);
    ASSERT_TRUE(set);
    checkKeyForm(*set);

    // A disabled tint equal to the normal one still recolours the whole
    // picture.
    theme.setColor(39, tintOfId(30));
    const auto sameTints = zemUI::makeTemplateButtonImageSet("TwoColourTemplate", red);
    ASSERT_TRUE(sameTints);
    // States 0 and 2 now have the same tint but need different pictures. A tint cache that looked
    // at the colour alone would hand one state the other's picture, and one of these two checks
    // would fail.
    EXPECT_EQ(pixelAt(*sameTints->image(2), 3, 3), bytesOf(tintOfId(30), 255));
    EXPECT_EQ(pixelAt(*sameTints->image(0), 3, 3), blue);

    // A null picture gives no set, like a template name that does not load.
    EXPECT_FALSE(zemUI::makeTemplateButtonImageSet(std::shared_ptr<cImage>(), red, zemCore::cString("none")));
}

TEST_F(cTemplateImageSetsTest, GreyLevelsBelowZeroLeaveTheirStateOut) {
    // The levels are for states 0, 1, 2 and 3 in turn. 0.5 * 255 is cut to 127, and 0.2 gives 51.
    const auto set = zemUI::makeGreyButtonImageSet("AlphaShapeTemplate", 0.5f, -1.0f, 0.2f, -1.0f);
    ASSERT_TRUE(set);
    EXPECT_EQ(pixelAt(*set->image(0), 1, 0), (sTemplatePixel{127, 127, 127, 255}));
    EXPECT_EQ(pixelAt(*set->image(2), 1, 0), (sTemplatePixel{51, 51, 51, 255}));
    EXPECT_FALSE(set->find(1));
    EXPECT_FALSE(set->find(3));
    EXPECT_TRUE(set->find(0)->name.isEmpty()) << "no template name";
    // State 0 is kept in spite of its -1, while -0.5 is enough to leave out state 2.
    const auto withoutDisabled = zemUI::makeGreyButtonImageSet("AlphaShapeTemplate", -1.0f, 0, -0.5f, 1);
    ASSERT_TRUE(withoutDisabled);
    EXPECT_TRUE(withoutDisabled->find(0)) << "the normal level is always used";
    EXPECT_FALSE(withoutDisabled->find(2));
}

TEST_F(cTemplateImageSetsTest, HighResolutionVariantsAreTintedToo) {
    const auto set = zemUI::makeTemplateButtonImageSet("DoubleTemplate");
    ASSERT_TRUE(set);
    const auto* multiple = dynamic_cast<const zemImaging::cMultipleResolutionImage*>(set->image(0).get());
    ASSERT_NE(multiple, nullptr);
    // The test expects the doubled picture for resolution 0: 8 pixels wide, where the set's own
    // picture reports 4.
    const auto doubled = multiple->imageForResolution(0);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->width(), 8u);
    // Pixel (2, 0) of the doubled picture matches the opaque pixel (1, 0) of the small one.
    EXPECT_EQ(pixelAt(*doubled, 2, 0), bytesOf(tintOfId(30), 255));
    EXPECT_EQ(set->image(0)->width(), 4u);
}

TEST(cTemplateImageSetsWithoutThemeTest, TintsMagentaBeforeAnyThemeExists) {
    zemUI::cOverlayControlTheme* saved = zemUI::getCurrentTheme();
    // Outside the fixture, as no theme may be current while the sets are built.
    zemUI::setCurrentTheme(nullptr);
    const auto push = zemUI::makeTemplateButtonImageSet("AlphaShapeTemplate");
    const auto toggle = zemUI::makeTemplateToggleButtonImageSet("AlphaShapeTemplate");
    // Put back before the first ASSERT, which could otherwise leave the test with a null theme for
    // those that follow. It also shows that the tint is settled when the set is built: the
    // pictures stay magenta although a theme may be current again.
    zemUI::setCurrentTheme(saved);
    ASSERT_TRUE(push && toggle);
    for (int state = 0; state < 4; ++state) EXPECT_EQ(pixelAt(*push->image(state), 1, 0), kMagentaPixel) << state;
    for (int state = 0; state < 12; ++state) EXPECT_EQ(pixelAt(*toggle->image(state), 1, 0), kMagentaPixel) << state;
}

TEST(cTemplateImageSetsWithoutThemeTest, AClearTemplateGivesClearPictures) {
    const auto set = zemUI::makeTemplateButtonImageSet("ClearTemplate");
    ASSERT_TRUE(set);
    // Looks at all 16 pixels in each of the four states, since a tint must not raise the alpha
    // anywhere.
    for (int state = 0; state < 4; ++state)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(*set->image(state), x, y).alpha, 0);
}

TEST(cTemplateImageSetsWithoutThemeTest, TheProgramsDragHandleIsATemplate) {
    const auto set = zemUI::makeTemplateButtonImageSet("UIDragHandleTemplate");
    ASSERT_TRUE(set);
    const auto* multiple = dynamic_cast<const zemImaging::cMultipleResolutionImage*>(set->image(0).get());
    ASSERT_NE(multiple, nullptr) << "with its -2x variant";
    EXPECT_EQ(multiple->imageForResolution(0)->width(), 2 * set->image(0)->width());
}

// A toggle set whose state n holds a picture n + 1 pixels wide.
cImageToggleButtonImageSet statesByWidth(bool withPressedOn) {
    // The width is n + 1 so that state 0 still has a picture one pixel wide. No pixel data is
    // passed, as only the width is read back. State 9, pressed and on, can be left out to test the
    // fallback.
    cImageToggleButtonImageSet set;
    for (unsigned state = 0; state < 12; ++state)
        if (state != 9 || withPressedOn)
            set.addImage(static_cast<int>(state),
                         std::make_shared<cImage>(zemMath::Dimension2<unsigned>(state + 1, 1),
                                                  zemImaging::PixelFormat::BGRA, 0, nullptr));
    return set;
}

// Turns the width back into the state; a missing picture becomes -1, so the comparison fails with
// a number instead of following a null pointer.
int stateShown(const std::shared_ptr<cImage>& image) { return image ? static_cast<int>(image->width()) - 1 : -1; }

TEST(TemplateImageStateTest, ToggleStatesPreferDisabledThenPressedThenHighlighted) {
    auto set = statesByWidth(true);
    struct sCase {
        bool on, enabled, highlighted, pressed;
        int state;
    };
    // The first case sets highlighted and pressed too and still expects 3, so disabled wins; the
    // third expects 9 over 6, so pressed wins over highlighted.
    const sCase cases[] = {
        {true, false, true, true, 3},    {false, false, false, false, 4}, {true, true, true, true, 9},
        {false, true, false, true, 10},  {true, true, true, false, 6},    {false, true, true, false, 7},
        {true, true, false, false, 0},   {false, true, false, false, 1},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(stateShown(zemUI::toggleImageForState(set, c.on, c.enabled, c.highlighted, c.pressed)), c.state)
            << c.on << c.enabled << c.highlighted << c.pressed;
}

TEST(TemplateImageStateTest, TriStatesMapValuesAndFallBackWithoutPressedOn) {
    struct sCase {
        int value;
        bool enabled, highlighted, pressed, withPressedOn;
        int state;
    };
    // Value 1 means on, 0 off and 2 mixed; others such as 7 and -3 count as on. Without state 9, a
    // pressed on button shows 6 if highlighted and 0 if not, whereas pressed and off still finds
    // its state 10.
    const sCase cases[] = {
        {0, false, false, false, true, 4}, {2, false, true, true, true, 5},   {7, false, false, false, true, 3},
        {0, true, true, false, true, 7},   {2, true, true, false, true, 8},   {1, true, true, false, true, 6},
        {0, true, false, false, true, 1},  {2, true, false, false, true, 2},  {-3, true, false, false, true, 0},
        {0, true, true, true, true, 10},   {2, true, false, true, true, 11},  {1, true, false, true, true, 9},
        {1, true, true, true, false, 6},   {1, true, false, true, false, 0},  {0, true, false, true, false, 10},
    };
    for (const sCase& c : cases) {
        // Built anew for each case, because the presence of state 9 is part of the case.
        auto set = statesByWidth(c.withPressedOn);
        EXPECT_EQ(stateShown(zemUI::triStateImageForState(set, c.value, c.enabled, c.highlighted, c.pressed)),
                  c.state)
            << c.value << c.enabled << c.highlighted << c.pressed << c.withPressedOn;
    }
}

}  // namespace
