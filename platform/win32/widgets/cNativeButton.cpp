#include "platform/win32/widgets/cNativeButton.h"

#include "platform/win32/escapeAmpersands.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/widgets/cToggleButton.h"

#include "system/cFutureAction.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace zemUI {

namespace {

// Theme colour ids of image-button labels.
constexpr OverlayThemeColorId kLabelPressed = 33;
constexpr OverlayThemeColorId kLabelHot = 36;
constexpr OverlayThemeColorId kLabelDisabled = 39;
constexpr OverlayThemeColorId kLabelNormal = 30;

constexpr Color4<float> kMagenta{1, 0, 1, 1};

int scaled(int value, float scale) { return static_cast<int>(std::trunc(static_cast<float>(value) * scale)); }

// A maximum the caller set (the standard dialog buttons' 75 × 23) bounds the
// label's minimum: this desktop's fonts run a pixel or two taller than the
// ones those sizes were made for, and the component would let the peer's
// minimum win.
Dimension2<int> withinFixedMaximum(Dimension2<int> minimum, const cComponent& component) {
    const Dimension2<int>& fixed = component.getExplicitMaximumSize();
    if (fixed.width > 0) minimum.width = std::min(minimum.width, fixed.width);
    if (fixed.height > 0) minimum.height = std::min(minimum.height, fixed.height);
    return minimum;
}

}  // namespace

cNativeButton::cNativeButton(std::shared_ptr<cButton> button)
    : cNativeButton(std::move(button), ClickResponse::ActionPerformed) {}

cNativeButton::cNativeButton(std::shared_ptr<cButton> button, ClickResponse response)
    : cWIN32Component(button), mButton(button), mResponse(response) {
    mEvents.joining(this)(windowCreated, &cNativeButton::onWindowCreated);
    if (!button) return;
    const auto join = mEvents.joining(button, this);
    join(button->textChanged, &cNativeButton::onTextChanged);
    join(button->effectiveEnabledChanged, &cNativeButton::onEffectiveEnabledChanged);
}

cNativeButton::~cNativeButton() { mEvents.disconnectAll(); }

cWIN32Component::sWindowClass cNativeButton::getWindowClass() const { return {host::WC_BUTTON, true}; }

unsigned cNativeButton::getExtendedWindowStyle() const { return host::WS_EX_NOPARENTNOTIFY; }

bool cNativeButton::acceptsEvents() const {
    auto button = getButton();
    return button && button->isEventsEnabled();
}

void cNativeButton::setDefaultButton(bool isDefault) {
    if (isDefault == mDefaultButton) return;
    mDefaultButton = isDefault;
    updateDefaultStyle();
    repaint();
}

void cNativeButton::updateDefaultStyle() {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    // BS_OWNERDRAW holds the BS_DEFPUSHBUTTON bit already: setting it
    // changes nothing and clearing it would make the control a user button
    // that no longer asks its owner to draw. An owner-drawn button keeps
    // its type; the mark is the flag its drawing reads.
    const auto style = static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE));
    if ((style & host::BS_TYPEMASK) == host::BS_OWNERDRAW) return;
    auto button = getButton();
    if (mDefaultButton && button && button->isEffectivelyEnabled())
        setStyle(style | host::BS_DEFPUSHBUTTON);
    else
        removeStyle(host::BS_DEFPUSHBUTTON);
}

void cNativeButton::onEffectiveEnabledChanged(bool) {
    updateDefaultStyle();
    repaint();
}

void cNativeButton::applyWindowText() {
    auto button = getButton();
    if (!button || !getNativeWindow()) return;
    host::setWindowText(getNativeWindow(), std::u16string(escapeAmpersands(button->getText()).wideChars()));
}

void cNativeButton::onTextChanged(const cString&) {
    applyWindowText();
    updatePreferredSize();
    repaint();
}

void cNativeButton::onWindowCreated(host::HWND) {
    applyWindowText();
    updateDefaultStyle();
    updatePreferredSize();
}

void cNativeButton::updateFont() {
    cWIN32Component::updateFont();
    updatePreferredSize();
}

void cNativeButton::updatePreferredSize() {
    auto button = getButton();
    if (!button || !getNativeWindow()) return;
    const cString text = escapeAmpersands(button->getText());
    const float scale = getScaleFactor();
    constexpr int kUnbounded = std::numeric_limits<int>::max();
    if (!text.isEmpty()) {
        const Dimension2<int> extent = measureText(text);
        if (extent.width == 0) return;
        setNativeMaximumSize({kUnbounded, kUnbounded});
        const Dimension2<int> minimum =
            withinFixedMaximum({scaled(extent.width + 30, scale), scaled(extent.height + 10, scale)}, *button);
        setNativeMinimumSize(minimum);
        button->setPreferredSize(minimum);
        return;
    }
    // The standard button's height at any width; the minimum stays in
    // logical units, the wish is scaled and raised to it by the component.
    setNativeMaximumSize({kUnbounded, 21});
    setNativeMinimumSize({75, 21});
    button->setPreferredSize({scaled(40, scale), scaled(21, scale)});
}

Color4<float> cNativeButton::labelColor(bool hot, bool pressed, bool disabled) const {
    if (pressed || hot) {
        const cOverlayControlTheme* theme = getCurrentTheme();
        return theme ? theme->getColor(pressed ? kLabelPressed : kLabelHot) : kMagenta;
    }
    return getCurrentThemeColor(disabled ? kLabelDisabled : kLabelNormal);
}

bool cNativeButton::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                  host::LRESULT& result) {
    const host::HWND window = getNativeWindow();
    switch (message) {
        case host::WM_SETFOCUS:
        case host::WM_KILLFOCUS:
            // Focus cues show while the button has the focus, whichever
            // input gave it.
            if (window)
                host::sendMessage(window, host::WM_UPDATEUISTATE,
                                  host::makeWParam(message == host::WM_SETFOCUS ? host::UIS_CLEAR : host::UIS_SET,
                                                   host::UISF_HIDEFOCUS),
                                  0);
            break;
        case host::BM_SETSTATE:
            if (acceptsEvents()) repaint();
            break;
        default:
            break;
    }
    return cWIN32Component::handleMessage(message, wParam, lParam, result);
}

bool cNativeButton::handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                       host::LRESULT& result) {
    // The control sends BN_CLICKED for a mouse click and for the keyboard's
    // activation alike.
    if (message == host::WM_COMMAND && host::hiWord(wParam) == host::BN_CLICKED && lParam != 0) {
        click();
        result = 0;
        return true;
    }
    return cWIN32Component::handleNotification(message, wParam, lParam, result);
}

void cNativeButton::click() {
    auto button = getButton();
    if (!button || !button->isEventsEnabled()) return;
    switch (mResponse) {
        case ClickResponse::ActionPerformed:
            button->actionPerformed.fire();
            return;
        case ClickResponse::PerformClick:
            if (auto toggle = std::dynamic_pointer_cast<cToggleButton>(button)) toggle->performClick();
            return;
        case ClickResponse::PerformClickLater:
            // On the main thread's next turn: the control has finished its
            // click (and its drawing of the press) by then.
            if (auto toggle = std::dynamic_pointer_cast<cToggleButton>(button))
                (void)zemUtilities::performLater([weak = std::weak_ptr<cToggleButton>(toggle)] {
                    if (auto later = weak.lock()) later->performClick();
                });
            return;
    }
}

}  // namespace zemUI
