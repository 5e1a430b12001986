#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "platform/win32/detail/drawOnDC.h"
#include "platform/win32/detail/messageFont.h"

#include "ui/widgets/cToggleButton.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cFont.h"

#include <utility>

namespace zemUI {

namespace {

using zemGraphics::Alignment;

// The face of a push button by its state; the selected face is a toggle
// button's on state.
struct sFaceColors {
    Color4<float> fill;
    Color4<float> outline;
};

sFaceColors faceColors(bool enabled, bool pressed, bool selected) {
    if (!enabled) return {{0.95f, 0.95f, 0.95f, 1}, {0.78f, 0.78f, 0.78f, 1}};
    if (pressed) return {{0.68f, 0.74f, 0.82f, 1}, {0.27f, 0.39f, 0.55f, 1}};
    if (selected) return {{0.80f, 0.87f, 0.97f, 1}, {0.30f, 0.50f, 0.80f, 1}};
    return {{0.92f, 0.92f, 0.92f, 1}, {0.56f, 0.56f, 0.56f, 1}};
}

// The outline of the default button: darker and twice as wide.
constexpr Color4<float> kDefaultOutline{0.10f, 0.24f, 0.48f, 1};

}  // namespace

cNativeOwnerDrawnButton::cNativeOwnerDrawnButton(std::shared_ptr<cButton> button)
    : cNativeOwnerDrawnButton(std::move(button), ClickResponse::ActionPerformed) {}

cNativeOwnerDrawnButton::cNativeOwnerDrawnButton(std::shared_ptr<cButton> button, ClickResponse response)
    : cWIN32Component(button),
      mButton(button),
      mResponse(response),
      mLabel(Alignment(Alignment::HCenter | Alignment::VCenter)) {
    mLabel.setTrimming(zemGraphics::TextTrimming::EllipsisCharacter);
    if (!button) return;
    button->textChanged.connect(this, &cNativeOwnerDrawnButton::onTextChanged);
    button->fontChanged.connect(this, &cNativeOwnerDrawnButton::onFontChanged);
    if (auto toggle = std::dynamic_pointer_cast<cToggleButton>(button)) {
        mToggle = toggle;
        toggle->selectedChanged.connect(this, &cNativeOwnerDrawnButton::onSelectedChanged);
    }
}

cNativeOwnerDrawnButton::~cNativeOwnerDrawnButton() {
    if (auto button = getButton()) {
        button->textChanged.disconnect(this, &cNativeOwnerDrawnButton::onTextChanged);
        button->fontChanged.disconnect(this, &cNativeOwnerDrawnButton::onFontChanged);
    }
    if (auto toggle = mToggle.lock())
        toggle->selectedChanged.disconnect(this, &cNativeOwnerDrawnButton::onSelectedChanged);
}

void cNativeOwnerDrawnButton::setDefaultButton(bool isDefault) {
    if (isDefault == mDefaultButton) return;
    mDefaultButton = isDefault;
    repaint();
}

cWIN32Component::sWindowClass cNativeOwnerDrawnButton::getWindowClass() const { return {host::WC_BUTTON, true}; }

unsigned cNativeOwnerDrawnButton::getWindowStyle() const {
    return host::WS_CHILD | host::WS_CLIPSIBLINGS | host::WS_TABSTOP | host::BS_OWNERDRAW;
}

bool cNativeOwnerDrawnButton::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                            host::LRESULT& result) {
    // Every paint covers the whole client area: the control's own erase
    // would only flash its face colour (or cover what a transparent button
    // lets through).
    if (message == host::WM_ERASEBKGND) {
        result = 1;
        return true;
    }
    return cWIN32Component::handleMessage(message, wParam, lParam, result);
}

bool cNativeOwnerDrawnButton::handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                                 host::LRESULT& result) {
    if (message == host::WM_DRAWITEM) {
        const auto& item = *reinterpret_cast<const host::DRAWITEMSTRUCT*>(lParam);
        draw(item);
        result = 1;
        return true;
    }
    if (message == host::WM_COMMAND && host::hiWord(wParam) == host::BN_CLICKED) {
        click();
        result = 0;
        return true;
    }
    return false;
}

void cNativeOwnerDrawnButton::click() {
    auto button = getButton();
    if (!button) return;
    if (mResponse == ClickResponse::PerformClick) {
        if (auto toggle = mToggle.lock()) toggle->performClick();
        return;
    }
    if (button->isEventsEnabled()) button->actionPerformed.fire();
}

void cNativeOwnerDrawnButton::draw(const host::DRAWITEMSTRUCT& item) {
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    if (width <= 0 || height <= 0 || !getNativeWindow()) return;
    const float scale = getScaleFactor();
    sButtonState state;
    state.pressed = (item.itemState & host::ODS_SELECTED) != 0;
    state.enabled = (item.itemState & host::ODS_DISABLED) == 0;
    state.focused = (item.itemState & host::ODS_FOCUS) != 0;
    if (auto toggle = mToggle.lock()) state.selected = toggle->isSelected();
    (void)detail::drawOnDC(
        item.hDC, {0, 0, 0, 0},
        [&](const Dimension2<int>&) -> zemGraphics::cWindowsGraphics2D& {
            if (!mCanvas)
                mCanvas = std::make_shared<zemGraphics::cD2DGraphics2D>(Dimension2<int>(width, height), false);
            mCanvas->setSize({item.rcItem.right, item.rcItem.bottom});
            mCanvas->setScale(scale);
            mCanvas->setAntialiasing(true);
            prepareLabel();
            return *mCanvas;
        },
        [&](zemGraphics::cWindowsGraphics2D& canvas) {
            paintButton(canvas, {width / scale, height / scale}, state);
        });
}

void cNativeOwnerDrawnButton::paintButton(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size,
                                          const sButtonState& state) {
    paintBackground(canvas, size);
    const sFaceColors colors = faceColors(state.enabled, state.pressed, state.selected);
    const float outline = mDefaultButton ? 2.0f : 1.0f;
    canvas.setColor(colors.fill);
    canvas.fillRoundedRectangle(0.0f, 0.0f, size.width, size.height, 3.0f);
    canvas.setColor(mDefaultButton && state.enabled ? kDefaultOutline : colors.outline);
    canvas.drawRoundedRectangle(0.0f, 0.0f, size.width, size.height, outline, 3.0f);
    // A pressed label sinks by one unit, as a pushed-in face would show it.
    const float sink = state.pressed ? 1.0f : 0.0f;
    drawLabel(canvas, {4 + sink, sink, size.width - 8, size.height}, Alignment(Alignment::HCenter | Alignment::VCenter),
              state.enabled);
}

void cNativeOwnerDrawnButton::paintBackground(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size) {
    auto button = getButton();
    if (button && button->getBackgroundMode() == 3) return;
    const Color4<unsigned char> colour = getBackgroundColor();
    canvas.setColor({colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f});
    canvas.fillRectangle(0, 0, static_cast<int>(size.width + 1), static_cast<int>(size.height + 1));
}

Color4<float> cNativeOwnerDrawnButton::labelColor(bool enabled) {
    return enabled ? Color4<float>(0, 0, 0, 1) : Color4<float>(0.55f, 0.55f, 0.55f, 1);
}

void cNativeOwnerDrawnButton::prepareLabel() {
    auto button = getButton();
    mLabel.setText(button ? button->getText() : cString());
    auto font = button ? button->getFont() : nullptr;
    // Without a font of its own, the message font, as Windows' buttons show.
    mLabel.setFont(font ? font : detail::messageFont());
}

void cNativeOwnerDrawnButton::drawLabel(zemGraphics::cGraphics2D& canvas, const Rectangle<float>& box,
                                        Alignment alignment, bool enabled) {
    if (mLabel.text().isEmpty() || box.width <= 0 || box.height <= 0) return;
    mLabel.setAlignment(alignment);
    mLabel.setTextColor(labelColor(enabled));
    mLabel.setBounds(box, true);
    canvas.drawTextRegion(mLabel);
}

Dimension2<int> cNativeOwnerDrawnButton::measureLabel(zemGraphics::cGraphics2D& canvas) {
    if (mLabel.text().isEmpty()) return {0, 0};
    mLabel.setBounds({0, 0, 0, 0}, false);
    return canvas.measureText(mLabel);
}

void cNativeOwnerDrawnButton::onTextChanged(const cString&) { repaint(); }

void cNativeOwnerDrawnButton::onFontChanged(std::shared_ptr<zemGraphics::cFont>, std::shared_ptr<zemGraphics::cFont>) {
    repaint();
}

void cNativeOwnerDrawnButton::onSelectedChanged(bool) { repaint(); }

}  // namespace zemUI
