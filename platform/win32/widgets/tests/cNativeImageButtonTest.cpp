#include "ButtonTestSupport.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "platform/win32/widgets/cNativeImageButton.h"
#include "platform/win32/widgets/cNativeImageToggleButton.h"

#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

using namespace zemUI;
using buttonTesting::cButtonPeerFixture;

constexpr host::COLORREF kRed = host::rgb(255, 0, 0);
constexpr host::COLORREF kGreen = host::rgb(0, 255, 0);
constexpr host::COLORREF kBlue = host::rgb(0, 0, 255);
constexpr host::COLORREF kGrey = host::rgb(128, 128, 128);

std::shared_ptr<zemImaging::cImage> solid(unsigned width, unsigned height, host::COLORREF colour) {
    auto image =
        std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(width, height),
                                             zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit, nullptr);
    const std::uint8_t pixel[4] = {host::getBValue(colour), host::getGValue(colour), host::getRValue(colour), 255};
    image->fill(pixel);
    return image;
}

// Push-button states: 0 normal, 1 pressed, 2 disabled.
std::shared_ptr<cImageButtonImageSet> buttonSet(unsigned size = 12) {
    auto set = std::make_shared<cImageButtonImageSet>();
    set->addImage(0, solid(size, size, kRed));
    set->addImage(1, solid(size, size, kGreen));
    set->addImage(2, solid(size, size, kGrey));
    return set;
}

// The centre of the pixels of a colour in the window; (-1, -1) for none.
host::POINT centreOf(const cButtonPeerFixture::sPixels& pixels, host::COLORREF colour) {
    int left = pixels.width, top = pixels.height, right = -1, bottom = -1;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.at(x, y) == colour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {-1, -1};
    return {(left + right + 1) / 2, (top + bottom + 1) / 2};
}

// The picture of the state: pressed and disabled pictures replace the
// normal one; a state the set lacks shows the normal picture.
TEST(cNativeImageButtonTest, DrawsThePictureOfItsState) {
    cButtonPeerFixture fixture;
    auto button = std::make_shared<cImageButton>(u"");
    button->setImageSet(buttonSet());
    auto sparse = std::make_shared<cImageButton>(u"");
    auto normalOnly = std::make_shared<cImageButtonImageSet>();
    normalOnly->addImage(0, solid(12, 12, kBlue));
    sparse->setImageSet(normalOnly);
    const host::HWND window = fixture.add(button, {2, 2, 28, 28});
    const host::HWND sparseWindow = fixture.add(sparse, {34, 2, 28, 28});
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kRed);

    host::sendMessage(window, host::BM_SETSTATE, 1, 0);
    host::sendMessage(sparseWindow, host::BM_SETSTATE, 1, 0);
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kGreen);
    EXPECT_EQ(fixture.pixelsOf(sparseWindow).at(14, 14), kBlue);
    host::sendMessage(window, host::BM_SETSTATE, 0, 0);

    button->setEnabled(false);
    sparse->setEnabled(false);
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kGrey);
    EXPECT_EQ(fixture.pixelsOf(sparseWindow).at(14, 14), kBlue);

    // A new set is drawn at once.
    button->setEnabled(true);
    auto blue = std::make_shared<cImageButtonImageSet>();
    blue->addImage(0, solid(12, 12, kBlue));
    button->setImageSet(blue);
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kBlue);
}

struct sLayoutCase {
    TextLocation location;
    int gap;
    // Where the picture's centre lies from the button's centre: -1 before
    // (left or above), 0 on it, 1 after.
    int dx;
    int dy;
};

// Picture and label make one block centred in the button; the location
// puts the label on its side of the picture, the gap between them.
TEST(cNativeImageButtonTest, PlacesPictureAndLabelAsOneCentredBlock) {
    const sLayoutCase cases[] = {
        {TextLocation::Below, 0, 0, -1}, {TextLocation::Left, 0, 1, 0},      {TextLocation::Right, 0, -1, 0},
        {TextLocation::Above, 0, 0, 1},  {TextLocation::ImageOnly, 0, 0, 0}, {TextLocation::Right, 6, -1, 0},
    };
    int rightWithoutGap = 0;
    // The label takes its colour from the current overlay theme.
    selectSystemTheme();
    for (const sLayoutCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.location) * 100 + row.gap);
        cButtonPeerFixture fixture;
        auto button = std::make_shared<cImageButton>(u"Ab");
        button->setImageSet(buttonSet(10));
        button->setTextLocation(row.location);
        button->setImageTextGap(row.gap);
        const host::HWND window = fixture.add(button, {0, 0, 64, 64});
        const auto pixels = fixture.pixelsOf(window);
        ASSERT_LE(pixels.width, 64) << button->getPeer()->getNativeMinimumSize().width;
        ASSERT_LE(pixels.height, 64) << button->getPeer()->getNativeMinimumSize().height;
        const host::POINT centre = centreOf(pixels, kRed);
        ASSERT_NE(centre.x, -1);
        const auto side = [](int offset) { return offset < -2 ? -1 : offset > 2 ? 1 : 0; };
        EXPECT_EQ(side(centre.x - 32), row.dx) << centre.x;
        EXPECT_EQ(side(centre.y - 32), row.dy) << centre.y;
        if (row.location == TextLocation::Right && row.gap == 0) rightWithoutGap = centre.x;
        // The block stays centred: a wider gap pushes the picture out by
        // half of it.
        if (row.location == TextLocation::Right && row.gap == 6) {
            EXPECT_EQ(centre.x, rightWithoutGap - 3);
        }
        // The label is drawn unless the button shows its picture only.
        int ink = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) ink += cButtonPeerFixture::sPixels::near(pixels.at(x, y), 0, 70);
        EXPECT_EQ(ink > 0, row.location != TextLocation::ImageOnly);
    }
}

// An image button drawn without visual styles: its peer takes the classic
// path for every drawing.
class cClassicImagePeer : public cNativeImageButton {
public:
    using cNativeImageButton::cNativeImageButton;

protected:
    void drawThemed(host::HWND window, host::HTHEME, const host::DRAWITEMSTRUCT& item,
                    const sButtonDrawState& state) override {
        drawClassic(window, item, state);
    }
};

class cClassicImageButton : public cImageButton {
public:
    explicit cClassicImageButton(const cString& text) : cButton(text), cImageButton(text) {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cClassicImagePeer>(std::dynamic_pointer_cast<cImageButton>(shared_from_this()));
    }
};

// Without visual styles the picture still shows in its laid-out rectangle,
// over the classic face, with the label in the system's button text; a
// disabled label is embossed.
TEST(cNativeImageButtonTest, TheClassicFaceShowsThePictureAndTheLabel) {
    cButtonPeerFixture fixture;
    auto button = std::make_shared<cClassicImageButton>(u"Ab");
    button->setImageSet(buttonSet(10));
    button->setTextLocation(TextLocation::Right);
    auto disabled = std::make_shared<cClassicImageButton>(u"Ab");
    disabled->setImageSet(buttonSet(10));
    disabled->setTextLocation(TextLocation::Right);
    const host::HWND window = fixture.add(button, {2, 2, 60, 28});
    const host::HWND disabledWindow = fixture.add(disabled, {2, 34, 60, 28});
    ASSERT_TRUE(window && disabledWindow);
    disabled->setEnabled(false);
    fixture.display.runUntilIdle();
    fixture.savePng("image-button-classic");
    const auto pixels = fixture.pixelsOf(window);
    const host::POINT centre = centreOf(pixels, kRed);
    EXPECT_NE(centre.x, -1) << "the picture";
    EXPECT_LT(centre.x, 30) << "left of its label";
    EXPECT_GT(pixels.count(host::getSysColor(host::COLOR_BTNFACE), 0), 200) << "the classic face";
    EXPECT_GT(pixels.count(host::getSysColor(host::COLOR_BTNTEXT), 40), 3) << "the label";
    const auto greyed = fixture.pixelsOf(disabledWindow);
    EXPECT_NE(centreOf(greyed, kGrey).x, -1) << "the disabled picture";
    EXPECT_GT(greyed.count(host::getSysColor(host::COLOR_BTNSHADOW), 10), 3) << "the label in the shadow";
    EXPECT_GT(greyed.count(host::getSysColor(host::COLOR_BTNHIGHLIGHT), 10), 3) << "its emboss";
}

// The layout is made in device pixels: at 150 % a 10 x 10 picture is 15 x
// 15 pixels, centred in the button.
TEST(cNativeImageButtonTest, LaysOutInDevicePixels) {
    cButtonPeerFixture fixture(144);
    auto button = std::make_shared<cImageButton>(u"");
    button->setImageSet(buttonSet(10));
    const host::HWND window = fixture.add(button, {2, 2, 30, 30});
    ASSERT_TRUE(window);
    const auto pixels = fixture.pixelsOf(window);
    ASSERT_EQ(pixels.width, 45);
    int width = 0;
    for (int x = 0; x < pixels.width; ++x) width += pixels.at(x, 22) == kRed;
    EXPECT_NEAR(width, 15, 1);
    const host::POINT centre = centreOf(pixels, kRed);
    EXPECT_NEAR(centre.x, 22, 1);
    EXPECT_NEAR(centre.y, 22, 1);
}

// The focus rectangle 3 pixels in (dotted) while focused and asked for, the
// drop-down mark ending 7 pixels from the right edge while asked for.
TEST(cNativeImageButtonTest, DrawsFocusRectangleAndDropDownMarkWhenAskedFor) {
    cButtonPeerFixture fixture;
    auto button = std::make_shared<cImageButton>(u"");
    button->setImageSet(buttonSet());
    const host::HWND window = fixture.add(button, {2, 2, 40, 24});
    const auto dark = [](host::COLORREF colour) { return cButtonPeerFixture::sPixels::near(colour, 0, 60); };
    EXPECT_FALSE(dark(fixture.pixelsOf(window).at(3, 3)));

    button->requestFocus();
    fixture.display.runUntilIdle();
    auto pixels = fixture.pixelsOf(window);
    EXPECT_TRUE(dark(pixels.at(3, 3)));
    EXPECT_FALSE(dark(pixels.at(4, 3))) << "dotted";
    int rightEdge = 0;
    for (int y = 3; y < 21; ++y) rightEdge += dark(pixels.at(36, y));
    EXPECT_GE(rightEdge, 6) << "the right edge, dotted";
    EXPECT_FALSE(dark(pixels.at(2, 2)));

    button->setShowsMenuIndicator(true);
    fixture.savePng("image-button");
    pixels = fixture.pixelsOf(window);
    // The 12 x 12 picture ends at y 18: the mark's top edge lies 4 above
    // it over the last 7 pixels, its tip on the row above the picture's end.
    EXPECT_TRUE(dark(pixels.at(33, 14)));
    EXPECT_TRUE(dark(pixels.at(39, 14)));
    EXPECT_FALSE(dark(pixels.at(32, 14)));
    EXPECT_FALSE(dark(pixels.at(33, 13)));
    EXPECT_TRUE(dark(pixels.at(36, 17))) << "the tip";
    EXPECT_FALSE(dark(pixels.at(35, 17)));
    EXPECT_FALSE(dark(pixels.at(37, 17)));

    button->setShowsFocusRect(false);
    EXPECT_FALSE(dark(fixture.pixelsOf(window).at(3, 3)));
}

// Sizes as the label and the picture give them. An image-only button is its
// picture (tight) or the picture and 4 on each side; a label beside the
// picture widens the label's own size by the gap and the picture (the wish
// twice over), a label above or below heightens it. The label's part comes
// from a label-only button of the same text.
TEST(cNativeImageButtonTest, SizesFollowLabelPictureAndPlace) {
    struct sRow {
        const char16_t* label;
        TextLocation location;
        bool tight;
        int spacing;
        Dimension2<int> image;
        Dimension2<int> extraMinimum;    // over the label's minimum; absolute when no label
        Dimension2<int> extraPreferred;  // over the label's minimum; absolute when no label
    };
    const sRow rows[] = {
        {u"", TextLocation::ImageOnly, true, 0, {24, 24}, {24, 24}, {24, 24}},
        {u"", TextLocation::ImageOnly, false, 0, {24, 24}, {32, 32}, {32, 32}},
        {u"Save", TextLocation::ImageOnly, true, 0, {24, 20}, {24, 20}, {24, 20}},
        {u"Save", TextLocation::Right, false, 4, {16, 16}, {20, 0}, {40, 0}},
        {u"Save", TextLocation::Left, false, 4, {16, 16}, {20, 0}, {40, 0}},
        {u"Save", TextLocation::Below, false, 2, {32, 32}, {0, 34}, {0, 34}},
        {u"Save", TextLocation::Above, false, 2, {32, 32}, {0, 34}, {0, 34}},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.location) * 100 + row.spacing * 10 + row.tight);
        cButtonPeerFixture fixture;
        auto labelOnly = std::make_shared<cImageButton>(row.label);
        auto button = std::make_shared<cImageButton>(row.label);
        button->setSizeToImage(row.tight);
        button->setTextLocation(row.location);
        button->setImageTextGap(row.spacing);
        auto set = std::make_shared<cImageButtonImageSet>();
        set->addImage(0, solid(row.image.width, row.image.height, kRed));
        button->setImageSet(set);
        fixture.add(labelOnly, {0, 0, 30, 30});
        fixture.add(button, {32, 0, 30, 30});
        const bool labelled = row.label[0] != 0 && row.location != TextLocation::ImageOnly;
        const Dimension2<int> base = labelled ? labelOnly->getPeer()->getNativeMinimumSize() : Dimension2<int>{0, 0};
        ASSERT_TRUE(!labelled || base.width > 30) << "the label measured " << base.width << "x" << base.height;
        const Dimension2<int> minimum = button->getPeer()->getNativeMinimumSize();
        EXPECT_EQ(minimum, Dimension2<int>(base.width + row.extraMinimum.width, base.height + row.extraMinimum.height));
        EXPECT_EQ(button->getPreferredSize(),
                  Dimension2<int>(base.width + row.extraPreferred.width, base.height + row.extraPreferred.height));
        if (row.location == TextLocation::Right)
            EXPECT_GE(button->getPeer()->getNativeMaximumSize().height, row.image.height + 10);
    }
}

// Under the mouse an image button shows its hot picture (3), falling back to
// the normal one in a set without it; a disabled selected toggle shows its
// disabled-on picture (3) and the disabled label colour (39).
TEST(cNativeImageButtonTest, HotAndDisabledStatesTakeTheirPictures) {
    cButtonPeerFixture fixture;
    selectSystemTheme();
    auto set = buttonSet();
    set->addImage(cNativeImageButton::kHot, solid(12, 12, kBlue));
    auto button = std::make_shared<cImageButton>(u"");
    button->setImageSet(set);
    button->setTextLocation(TextLocation::ImageOnly);
    auto plain = std::make_shared<cImageButton>(u"");
    plain->setImageSet(buttonSet());
    plain->setTextLocation(TextLocation::ImageOnly);
    const host::HWND window = fixture.add(button, {2, 2, 28, 28});
    const host::HWND plainWindow = fixture.add(plain, {34, 2, 28, 28});
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kRed);
    fixture.display.mouseMove(zemUITest::screenPoint(window, 14, 14));
    fixture.display.runUntilIdle();
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kBlue);
    fixture.display.mouseMove(zemUITest::screenPoint(plainWindow, 14, 14));
    fixture.display.runUntilIdle();
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kRed) << "left again";
    EXPECT_EQ(fixture.pixelsOf(plainWindow).at(14, 14), kRed) << "no hot picture: the normal one";

    auto toggleSet = std::make_shared<cImageToggleButtonImageSet>();
    toggleSet->addImage(cNativeImageToggleButton::kNormalOn, solid(12, 12, kRed));
    toggleSet->addImage(cNativeImageToggleButton::kDisabledOn, solid(12, 12, kGrey));
    auto toggle = std::make_shared<cImageToggleButton>(u"On", true);
    toggle->setImageSet(toggleSet);
    toggle->setTextLocation(TextLocation::ImageOnly);
    toggle->setEnabled(false);
    const host::HWND toggleWindow = fixture.add(toggle, {2, 34, 28, 28});
    EXPECT_EQ(fixture.pixelsOf(toggleWindow).at(14, 14), kGrey);
    const auto& peer = dynamic_cast<const cNativeButton&>(*toggle->getPeer());
    EXPECT_EQ(peer.labelColor(false, false, true), getCurrentThemeColor(39));
    EXPECT_EQ(peer.labelColor(false, false, false), getCurrentThemeColor(31)) << "selected";
    EXPECT_EQ(peer.labelColor(true, true, false), getCurrentThemeColor(34));
    fixture.savePng("image-button-states");
}

// An image toggle shows on and off pictures of a toggle set by its
// selection; with a push-button set its on state is the pressed picture. A
// click toggles through performClick and the picture follows.
TEST(cNativeImageButtonTest, AnImageToggleShowsItsSelection) {
    cButtonPeerFixture fixture;
    auto toggleSet = std::make_shared<cImageToggleButtonImageSet>();
    toggleSet->addImage(cNativeImageToggleButton::kNormalOn, solid(12, 12, kRed));
    toggleSet->addImage(cNativeImageToggleButton::kNormalOn + cNativeImageToggleButton::kOff, solid(12, 12, kBlue));
    auto toggle = std::make_shared<cImageToggleButton>(u"", false);
    toggle->setImageSet(toggleSet);
    toggle->setTextLocation(TextLocation::ImageOnly);
    auto plainSet = std::make_shared<cImageToggleButton>(u"", true);
    plainSet->setImageSet(buttonSet());
    plainSet->setTextLocation(TextLocation::ImageOnly);
    const host::HWND window = fixture.add(toggle, {2, 2, 28, 28});
    const host::HWND plainWindow = fixture.add(plainSet, {34, 2, 28, 28});
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kBlue);
    EXPECT_EQ(fixture.pixelsOf(plainWindow).at(14, 14), kGreen);

    fixture.click(window);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), kRed);
    fixture.savePng("image-toggle-button");
    plainSet->setSelected(false);
    EXPECT_EQ(fixture.pixelsOf(plainWindow).at(14, 14), kRed);
}

}  // namespace
