/*
 * Shows a toggle's selection as a drawn indicator with the label to its right. Selection changes
 * and the window's arrival both end in applyChecked, which stores the flag and asks for a repaint.
 * The repaint comes back through drawClassic to paintItem, which hands the stored flag to the
 * subclass's paintIndicator and then draws the label itself.
 */
#include "platform/win32/widgets/cNativeIndicatorButton.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/escapeAmpersands.h"
#include "platform/win32/detail/messageFont.h"
#include "platform/win32/widgets/detail/IndicatorLook.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/widgets/cToggleButton.h"

#include "canvas/cFont.h"
#include "canvas/cGraphics2D.h"

#include <cmath>
#include <utility>

namespace zemUI {

namespace {

using zemGraphics::Alignment;

// Native control theme colour ids of the label.
constexpr int kLabelInk = 0;
constexpr int kLabelInkDisabled = 29;
// The label's size, whatever the button's own font.
constexpr int kLabelFontSize = 11;

}  // namespace

cNativeIndicatorButton::cNativeIndicatorButton(std::shared_ptr<cButton> button)
    : cNativeOwnerDrawnButton(button, ClickResponse::PerformClick),
      mLabelRegion(Alignment(Alignment::Left | Alignment::VCenter)) {
    // The base's draw then takes its classic branch even while a system theme is active, so
    // painting arrives at drawClassic.
    setUseThemedDrawing(false);
    setCaptureOnDrag(false);
    auto toggle = std::dynamic_pointer_cast<cToggleButton>(button);
    if (!toggle) return;
    const auto join = mIndicatorEvents.joining(toggle, this);
    join(toggle->selectedChanged, &cNativeIndicatorButton::applyChecked);
    // After the base's listener, which makes the window.
    join(toggle->displayableChanged, &cNativeIndicatorButton::displayableChanged);
    // Read directly, because applyChecked ignores calls until there is a window.
    mChecked = toggle->isSelected();
}

cNativeIndicatorButton::~cNativeIndicatorButton() { mIndicatorEvents.disconnectAll(); }

unsigned cNativeIndicatorButton::getExtendedWindowStyle() const { return 0; }

void cNativeIndicatorButton::applyChecked(bool checked) {
    // A change that comes without a window is dropped, not stored; displayableChanged catches up
    // later.
    if (!getNativeWindow()) return;
    mChecked = checked;
    repaint();
}

void cNativeIndicatorButton::displayableChanged(bool displayable) {
    if (!displayable) return;
    if (auto toggle = std::dynamic_pointer_cast<cToggleButton>(getButton())) applyChecked(toggle->isSelected());
}

void cNativeIndicatorButton::updatePreferredSize() {
    auto button = getButton();
    if (!button || !getNativeWindow()) return;
    const Dimension2<int> extent = measureText(escapeAmpersands(button->getText()));
    if (extent.width == 0) return;
    const float scale = getScaleFactor();
    // Padding is added before scaling and fractions are cut: a 40 by 13 label at scale 1.5 gives
    // 58 * 1.5 = 87 by 23 * 1.5 = 34.
    const auto scaled = [scale](int value) { return static_cast<int>(std::trunc(static_cast<float>(value) * scale)); };
    setNativeMinimumSize({scaled(extent.width + 18), scaled(extent.height + 10)});
}

void cNativeIndicatorButton::drawClassic(host::HWND, const host::DRAWITEMSTRUCT& item,
                                         const sButtonDrawState& drawState) {
    paintCanvas([&](zemGraphics::cGraphics2D& canvas) { paintItem(canvas, item, drawState); });
}

void cNativeIndicatorButton::paintItem(zemGraphics::cGraphics2D& canvas, const host::DRAWITEMSTRUCT& item,
                                       const sButtonDrawState& drawState) {
    // Whole units, as the rows of a device item fall at a fractional scale.
    const float scale = getScaleFactor();
    const int width = static_cast<int>(std::trunc(static_cast<float>(item.rcItem.right) / scale));
    // Each edge is cut on its own: top 10 and bottom 30 at scale 1.5 give 20 - 6 = 14, where 20 /
    // 1.5 would give 13.
    const int height = static_cast<int>(std::trunc(static_cast<float>(item.rcItem.bottom) / scale)) -
                       static_cast<int>(std::trunc(static_cast<float>(item.rcItem.top) / scale));
    sButtonState state = paintState(drawState);
    // Replaces the live selection that paintState read, so the picture agrees with isChecked.
    state.selected = mChecked;
    paintIndicator(canvas, height / 2, state);

    auto button = getButton();
    const float labelWidth = static_cast<float>(width) - detail::kIndicatorLabelX;
    // The indicator is already drawn here, so an empty text or a narrow item loses the label
    // alone.
    if (!button || button->getText().isEmpty() || labelWidth <= 0 || height <= 0) return;
    // Drawn as it stands: the canvas shows no mnemonics.
    mLabelRegion.setText(button->getText());
    // A copy, so that the size set next does not change the font object messageFont returned.
    auto font = std::make_shared<zemGraphics::cFont>(*detail::messageFont());
    font->setSize(kLabelFontSize);
    mLabelRegion.setFont(font);
    mLabelRegion.setTextColor(currentOverlayTheme()->getColor(drawState.disabled ? kLabelInkDisabled : kLabelInk));
    mLabelRegion.setBounds({detail::kIndicatorLabelX, 0, labelWidth, static_cast<float>(height)}, true);
    canvas.drawTextRegion(mLabelRegion);
}

}  // namespace zemUI
