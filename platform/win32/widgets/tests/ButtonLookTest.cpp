#include "ButtonTestSupport.h"

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cToggleButton.h"

#include "platform/win32/SystemTheme.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/windows.h"

#include <cmath>
#include <cstdint>
#include "host/window/messages.h"

namespace {

using namespace zemUI;
using buttonTesting::cButtonPeerFixture;

constexpr host::COLORREF kNearBlack = host::rgb(0, 0, 0);

// Pixels of the label's dark ink in a rectangle of the window.
int inkIn(const cButtonPeerFixture::sPixels& pixels, int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ink += cButtonPeerFixture::sPixels::near(pixels.at(x, y), kNearBlack, 70);
    return ink;
}

host::COLORREF colourRef(const Color4<float>& colour) {
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(channel * 255)); };
    return host::rgb(byte(colour.red), byte(colour.green), byte(colour.blue));
}

// In the light app mode with the system theme current: the faces of the
// native control theme by state, the outline on all but the default button,
// the default's white label, and a disabled default that stays owner drawn
// and takes the plain face.
TEST(ButtonLookTest, APushButtonTakesTheNativeControlThemeByState) {
    cButtonPeerFixture fixture;
    selectSystemTheme();
    const auto theme = currentOverlayTheme();
    auto plain = std::make_shared<cButton>(u"OK");
    auto pressed = std::make_shared<cButton>(u"OK");
    auto byDefault = std::make_shared<cButton>(u"OK");
    auto disabledDefault = std::make_shared<cButton>(u"OK");
    const host::HWND plainWindow = fixture.add(plain, {1, 1, 30, 20});
    const host::HWND pressedWindow = fixture.add(pressed, {33, 1, 30, 20});
    const host::HWND defaultWindow = fixture.add(byDefault, {1, 23, 30, 20});
    const host::HWND disabledWindow = fixture.add(disabledDefault, {33, 23, 30, 20});
    ASSERT_TRUE(plainWindow && pressedWindow && defaultWindow && disabledWindow);
    host::sendMessage(pressedWindow, host::BM_SETSTATE, 1, 0);
    dynamic_cast<cNativeOwnerDrawnButton&>(*byDefault->getPeer()).setDefaultButton(true);
    dynamic_cast<cNativeOwnerDrawnButton&>(*disabledDefault->getPeer()).setDefaultButton(true);
    disabledDefault->setEnabled(false);
    fixture.display.runUntilIdle();
    fixture.savePng("push-button-states");

    // The content rectangle starts 3 pixels in; (5, 10) is face, clear of
    // the label and the rounded corners.
    const auto face = [&](host::HWND window) { return fixture.pixelsOf(window).at(5, 10); };
    const auto near = [](host::COLORREF a, host::COLORREF b) { return cButtonPeerFixture::sPixels::near(a, b, 3); };
    EXPECT_TRUE(near(face(plainWindow), colourRef(theme->getColor(20))));
    EXPECT_TRUE(near(face(pressedWindow), colourRef(theme->getColor(23))));
    EXPECT_TRUE(near(face(defaultWindow), colourRef(theme->getColor(21))));
    EXPECT_TRUE(near(face(disabledWindow), colourRef(theme->getColor(20))));
    // The outline (0.65 grey) on the plain button's content edge, none on
    // the default's.
    EXPECT_TRUE(near(fixture.pixelsOf(plainWindow).at(3, 10), host::rgb(166, 166, 166)))
        << std::hex << fixture.pixelsOf(plainWindow).at(3, 10);
    EXPECT_TRUE(near(fixture.pixelsOf(defaultWindow).at(3, 10), colourRef(theme->getColor(21))));
    EXPECT_GT(fixture.pixelsOf(defaultWindow).count(host::rgb(255, 255, 255), 60), 5) << "the white label";
    const auto style = static_cast<unsigned>(host::getWindowLongPtr(disabledWindow, host::GWL_STYLE));
    EXPECT_EQ(style & host::BS_TYPEMASK, host::BS_OWNERDRAW);
}

// A label with one ampersand shows it once (the window text holds it
// doubled for the control); the drawn label is the component's own.
TEST(ButtonLookTest, APushButtonShowsAnAmpersandOnce) {
    cButtonPeerFixture fixture;
    selectSystemTheme();
    auto single = std::make_shared<cButton>(u"A&B");
    auto doubled = std::make_shared<cButton>(u"A&&B");
    const host::HWND singleWindow = fixture.add(single, {1, 1, 62, 20});
    const host::HWND doubledWindow = fixture.add(doubled, {1, 23, 62, 20});
    ASSERT_TRUE(singleWindow && doubledWindow);
    EXPECT_EQ(host::getWindowText(singleWindow), u"A&&B");
    EXPECT_EQ(host::getWindowText(doubledWindow), u"A&&B");
    // Drawn, "A&B" is one glyph narrower than the "A&&B" beside it.
    const auto inked = [&](host::HWND window) { return inkIn(fixture.pixelsOf(window), 0, 0, 62, 20); };
    EXPECT_LT(inked(singleWindow), inked(doubledWindow));
    EXPECT_GT(inked(singleWindow), 10);
}

// The selection shows in the theme's selected fill, also when it changes in
// the model; the label follows its text.
TEST(ButtonLookTest, CheckBoxesAndRadioButtonsShowTheirMarkWhileSelected) {
    for (bool radio : {false, true}) {
        SCOPED_TRACE(radio ? "radio button" : "check box");
        cButtonPeerFixture fixture;
        auto make = [radio](bool selected) -> std::shared_ptr<cToggleButton> {
            if (radio) return std::make_shared<cRadioButton>(u"P", selected);
            return std::make_shared<cCheckBox>(u"P", selected);
        };
        auto off = make(false);
        auto on = make(true);
        auto disabledOn = make(true);
        // The label raises each item to its height + 10: two to a row.
        const host::HWND offWindow = fixture.add(off, {1, 1, 30, 20});
        const host::HWND onWindow = fixture.add(on, {33, 1, 30, 20});
        const host::HWND disabledWindow = fixture.add(disabledOn, {1, 32, 30, 20});
        disabledOn->setEnabled(false);
        fixture.display.runUntilIdle();
        fixture.savePng(radio ? "radio-button" : "check-box");

        // The indicator is 13 units square at the left, centred vertically.
        const host::COLORREF selectedFill = colourRef(currentOverlayTheme()->getColor(31));
        const auto box = [&](const cButtonPeerFixture::sPixels& pixels) {
            int filled = 0;
            for (int y = 5; y < 16; ++y)
                for (int x = 1; x < 12; ++x) filled += cButtonPeerFixture::sPixels::near(pixels.at(x, y), selectedFill, 8);
            return filled;
        };
        EXPECT_EQ(box(fixture.pixelsOf(offWindow)), 0);
        EXPECT_GT(box(fixture.pixelsOf(onWindow)), 6);
        EXPECT_GT(box(fixture.pixelsOf(disabledWindow)), 6);
        EXPECT_GT(fixture.pixelsOf(disabledWindow).differences(fixture.pixelsOf(onWindow)), 10) << "a grey label";
        EXPECT_GT(inkIn(fixture.pixelsOf(offWindow), 15, 0, 30, 20), 5) << "the label beside the box";

        off->setSelected(true);
        on->setSelected(false);
        EXPECT_GT(box(fixture.pixelsOf(offWindow)), 6);
        EXPECT_EQ(box(fixture.pixelsOf(onWindow)), 0);
    }
}

// The disc takes the colour and follows it; a selected swatch's ring takes
// the theme's selected colour.
TEST(ButtonLookTest, AColourSwatchShowsItsColourAndItsSelection) {
    cButtonPeerFixture fixture;
    auto swatch = std::make_shared<cCircularColorButton>(Color3<float>(1, 0, 0));
    auto selected = std::make_shared<cCircularColorButton>(Color3<float>(0, 0.5f, 0));
    const host::HWND window = fixture.add(swatch, {2, 2, 28, 28});
    const host::HWND selectedWindow = fixture.add(selected, {34, 2, 28, 28});
    selected->setSelected(true);
    fixture.display.runUntilIdle();
    fixture.savePng("colour-swatch");

    const host::COLORREF red = host::rgb(255, 0, 0);
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), red);
    EXPECT_GT(fixture.pixelsOf(window).count(red, 0), 200) << "a disc of 18 across, 5 inside the edge";
    const host::COLORREF selectedRing = colourRef(currentOverlayTheme()->getColor(21));
    const auto ring = [selectedRing](const cButtonPeerFixture::sPixels& pixels) {
        return cButtonPeerFixture::sPixels::near(pixels.at(14, 2), selectedRing, 12);
    };
    EXPECT_FALSE(ring(fixture.pixelsOf(window)));
    EXPECT_TRUE(ring(fixture.pixelsOf(selectedWindow)));

    swatch->setColor(Color3<float>(0, 0, 1));
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), host::rgb(0, 0, 255));
    EXPECT_EQ(fixture.pixelsOf(window).count(red, 0), 0);
}

}  // namespace
