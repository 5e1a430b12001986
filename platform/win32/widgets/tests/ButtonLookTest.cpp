#include "ButtonTestSupport.h"

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cToggleButton.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"

namespace {

using namespace zemUI;
using buttonTesting::cButtonPeerFixture;

// A toggle button with no peer class of its own: it gets the owner-drawn one.
class cPlainToggleButton : public cToggleButton {
public:
    cPlainToggleButton() : cButton(u"On"), cToggleButton(false) {}
};

constexpr host::COLORREF kNearBlack = host::rgb(0, 0, 0);

// Pixels of the label's dark ink in a rectangle of the window.
int inkIn(const cButtonPeerFixture::sPixels& pixels, int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) ink += cButtonPeerFixture::sPixels::near(pixels.at(x, y), kNearBlack, 70);
    return ink;
}

// Released, pressed (the control's pushed state), default and disabled
// faces all differ; the default's outline is darker than the plain one; a
// selected toggle button looks unlike a released one; the label is drawn.
TEST(ButtonLookTest, AnOwnerDrawnButtonShowsItsState) {
    cButtonPeerFixture fixture;
    auto released = std::make_shared<cButton>(u"OK");
    auto pressed = std::make_shared<cButton>(u"OK");
    auto byDefault = std::make_shared<cButton>(u"OK");
    auto disabled = std::make_shared<cButton>(u"OK");
    auto selected = std::make_shared<cPlainToggleButton>();
    const host::HWND releasedWindow = fixture.add(released, {1, 1, 30, 20});
    const host::HWND pressedWindow = fixture.add(pressed, {33, 1, 30, 20});
    const host::HWND defaultWindow = fixture.add(byDefault, {1, 23, 30, 20});
    const host::HWND disabledWindow = fixture.add(disabled, {33, 23, 30, 20});
    const host::HWND selectedWindow = fixture.add(selected, {1, 45, 30, 18});
    ASSERT_TRUE(releasedWindow && pressedWindow && defaultWindow && disabledWindow && selectedWindow);
    host::sendMessage(pressedWindow, host::BM_SETSTATE, 1, 0);
    dynamic_cast<cNativeOwnerDrawnButton&>(*byDefault->getPeer()).setDefaultButton(true);
    disabled->setEnabled(false);
    selected->setSelected(true);
    fixture.display.runUntilIdle();
    fixture.savePng("owner-drawn-button");

    const auto plain = fixture.pixelsOf(releasedWindow);
    EXPECT_GT(inkIn(plain, 8, 4, 22, 16), 5) << "the label";
    EXPECT_GT(fixture.pixelsOf(pressedWindow).differences(plain), 300);
    EXPECT_GT(fixture.pixelsOf(disabledWindow).differences(plain), 300);
    EXPECT_EQ(inkIn(fixture.pixelsOf(disabledWindow), 0, 0, 30, 20), 0) << "a disabled label is grey";
    EXPECT_GT(fixture.pixelsOf(selectedWindow).differences(fixture.pixelsOf(releasedWindow)), 200);

    const auto strong = fixture.pixelsOf(defaultWindow);
    EXPECT_GT(strong.differences(plain), 20);
    EXPECT_LT(strong.differences(plain), 300) << "only the outline changes";
    const host::COLORREF plainEdge = plain.at(1, 10);
    const host::COLORREF strongEdge = strong.at(1, 10);
    EXPECT_LT(host::getRValue(strongEdge) + host::getGValue(strongEdge),
              host::getRValue(plainEdge) + host::getGValue(plainEdge));

    // Losing the default look redraws the plain outline.
    dynamic_cast<cNativeOwnerDrawnButton&>(*byDefault->getPeer()).setDefaultButton(false);
    EXPECT_EQ(fixture.pixelsOf(defaultWindow).differences(plain), 0);
    // A new label is drawn at once.
    released->setText(u"");
    EXPECT_EQ(inkIn(fixture.pixelsOf(releasedWindow), 0, 0, 30, 20), 0);
}

// The mark shows only while selected, also when the selection changes in
// the model; the label follows its text.
TEST(ButtonLookTest, CheckBoxesAndRadioButtonsShowTheirMarkWhileSelected) {
    for (bool radio : {false, true}) {
        SCOPED_TRACE(radio ? "radio button" : "check box");
        cButtonPeerFixture fixture;
        auto make = [radio](bool selected) -> std::shared_ptr<cToggleButton> {
            if (radio) return std::make_shared<cRadioButton>(u"Pick", selected);
            return std::make_shared<cCheckBox>(u"Pick", selected);
        };
        auto off = make(false);
        auto on = make(true);
        auto disabledOn = make(true);
        const host::HWND offWindow = fixture.add(off, {1, 1, 62, 20});
        const host::HWND onWindow = fixture.add(on, {1, 22, 62, 20});
        const host::HWND disabledWindow = fixture.add(disabledOn, {1, 43, 62, 20});
        disabledOn->setEnabled(false);
        fixture.display.runUntilIdle();
        fixture.savePng(radio ? "radio-button" : "check-box");

        // The indicator is 13 units square at the left, centred vertically.
        const auto box = [](const cButtonPeerFixture::sPixels& pixels) { return inkIn(pixels, 4, 7, 12, 14); };
        EXPECT_EQ(box(fixture.pixelsOf(offWindow)), 0);
        EXPECT_GT(box(fixture.pixelsOf(onWindow)), 6);
        EXPECT_EQ(box(fixture.pixelsOf(disabledWindow)), 0) << "a disabled mark is grey";
        EXPECT_GT(fixture.pixelsOf(disabledWindow).differences(fixture.pixelsOf(offWindow)), 10);
        EXPECT_GT(inkIn(fixture.pixelsOf(offWindow), 19, 0, 62, 20), 5) << "the label beside the box";

        off->setSelected(true);
        on->setSelected(false);
        EXPECT_GT(box(fixture.pixelsOf(offWindow)), 6);
        EXPECT_EQ(box(fixture.pixelsOf(onWindow)), 0);
    }
}

// The disc takes the colour and follows it; a selected swatch is ringed.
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
    EXPECT_GT(fixture.pixelsOf(window).count(red, 0), 250) << "a disc of about 24 across";
    const auto ring = [](const cButtonPeerFixture::sPixels& pixels) {
        return cButtonPeerFixture::sPixels::near(pixels.at(14, 0), host::rgb(26, 84, 204), 40);
    };
    EXPECT_FALSE(ring(fixture.pixelsOf(window)));
    EXPECT_TRUE(ring(fixture.pixelsOf(selectedWindow)));

    swatch->setColor(Color3<float>(0, 0, 1));
    EXPECT_EQ(fixture.pixelsOf(window).at(14, 14), host::rgb(0, 0, 255));
    EXPECT_EQ(fixture.pixelsOf(window).count(red, 0), 0);
}

}  // namespace
