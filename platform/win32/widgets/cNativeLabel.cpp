/*
 * Keeps a native window in step with its label. Changes to the text, break mode, wrapping or font
 * measure the label again and repaint it, while alignment and colour only repaint. Measuring and
 * painting both take their font from fontHandle, so the sizes reported fit the text drawn. Both
 * need a window, so the label is measured once more when it becomes displayable.
 */
#include "platform/win32/widgets/cNativeLabel.h"

#include "platform/win32/detail/messageFont.h"
#include "platform/win32/detail/toU16String.h"

#include "ui/input/AppsUseLightTheme.h"

#include "canvas/cFont.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <limits>
#include <string>
#include <utility>

namespace zemUI {

namespace {

constexpr int kLineBreakClip = static_cast<int>(LineBreakMode::Clip);
// The narrowest a label that may cut or shorten its text becomes.
constexpr int kShrinkableMinimumWidth = 5;

// A negative size (MulDiv's overflow) is no limit.
int toLogical(int pixels, int dpi) {
    // Rounded to the nearest unit: 31 pixels at 144 DPI are 20.67, so 21.
    const int logical = host::mulDiv(pixels, 96, dpi);
    return logical < 0 ? std::numeric_limits<int>::max() : logical;
}

}  // namespace

cNativeLabel::cNativeLabel(std::shared_ptr<cLabel> label) : cWIN32Component(label) {
    const auto join = mLabelEvents.joining(label, this);
    join(label->textChanged, &cNativeLabel::onText);
    join(label->lineBreakModeChanged, &cNativeLabel::onLineBreakMode);
    join(label->wordWrapChanged, &cNativeLabel::onWordWrap);
    join(label->fontChanged, &cNativeLabel::onFont);
    join(label->alignmentChanged, &cNativeLabel::onAlignment);
    join(label->textColorChanged, &cNativeLabel::onTextColor);
    join(label->transparentChanged, &cNativeLabel::onTransparent);
    // After the base's listener, which makes the window.
    join(label->displayableChanged, &cNativeLabel::onDisplayable);
}

cNativeLabel::~cNativeLabel() {
    // Disconnected first, so that no label event reaches a peer whose members are being destroyed.
    mLabelEvents.disconnectAll();
}

unsigned cNativeLabel::drawTextFormat(zemGraphics::Alignment alignment, LineBreakMode mode, bool wordWrap) {
    unsigned format = host::DT_NOPREFIX;
    if (alignment & zemGraphics::HCenter)
        format |= host::DT_CENTER;
    else if (alignment & zemGraphics::Right)
        format |= host::DT_RIGHT;
    // Wrapping is tested first because DrawText honours DT_VCENTER and DT_BOTTOM only together
    // with DT_SINGLELINE, which would stop the wrapping. Right and VCenter without wrapping, for
    // example, give DT_RIGHT, DT_VCENTER and DT_SINGLELINE.
    if (wordWrap)
        format |= host::DT_WORDBREAK;
    else if (alignment & zemGraphics::VCenter)
        format |= host::DT_VCENTER | host::DT_SINGLELINE;
    else if (alignment & zemGraphics::Bottom)
        format |= host::DT_BOTTOM | host::DT_SINGLELINE;
    if (mode == LineBreakMode::TruncateTail || mode == LineBreakMode::TruncateMiddle) format |= host::DT_END_ELLIPSIS;
    return format;
}

cWIN32Component::sWindowClass cNativeLabel::getWindowClass() const {
    return {u"ZEM_cNativeLabel"};
}

// Reads the label each time, so the same method serves window creation and the later update in
// onTransparent.
unsigned cNativeLabel::getExtendedWindowStyle() const {
    auto label = getLabel();
    return host::WS_EX_NOPARENTNOTIFY | (label && label->isTransparent() ? host::WS_EX_TRANSPARENT : 0u);
}

std::shared_ptr<cLabel> cNativeLabel::getLabel() const {
    return std::dynamic_pointer_cast<cLabel>(getComponent());
}

// Falls through step by step: a label font without a native font, or without a handle at this
// scale, also ends at the message font. The result can be null; updatePreferredSize then gives up,
// and paint keeps the font the DC already has.
host::HFONT cNativeLabel::fontHandle() const {
    const float scale = static_cast<float>(getWindowDpi()) / 96.0f;
    auto label = getLabel();
    if (label && label->getFont())
        if (const auto& native = label->getFont()->nativeFont())
            if (host::HFONT handle = native->fontHandle(scale)) return handle;
    // Labels without a font of their own show the message font.
    const auto& native = detail::messageFont()->nativeFont();
    return native ? native->fontHandle(scale) : nullptr;
}

bool cNativeLabel::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                 host::LRESULT& result) {
    // The paint fills the background itself (or, transparent, leaves it).
    return handleOwnPaint(message, result, [this] { paint(); }) ||
           cWIN32Component::handleMessage(message, wParam, lParam, result);
}

void cNativeLabel::updatePreferredSize() {
    auto label = getLabel();
    const host::HWND window = getNativeWindow();
    if (!label || !window) return;
    // A wrapped label returns before the maximum and the preferred size are touched.
    if (label->isWordWrap()) {
        // Its lines follow the width it gets: one line's extent is no limit.
        setNativeMinimumSize({0, 0});
        return;
    }
    const host::HFONT font = fontHandle();
    if (!font) return;
    const host::HDC dc = host::getDC(window);
    if (!dc) return;
    const host::HGDIOBJ previous = host::selectObject(dc, font);
    const std::u16string text =
        label->getText().isEmpty() ? std::u16string(u"M") : detail::toU16String(label->getText());
    host::SIZE extent;
    const bool measured = host::getTextExtentPoint32(dc, text, extent);
    // The old font goes back before the DC is released, whether or not the measuring worked, so
    // the exit on failure comes after both.
    host::selectObject(dc, previous);
    host::releaseDC(window, dc);
    if (!measured) return;
    const int dpi = static_cast<int>(getWindowDpi());
    const Dimension2<int> size{toLogical(extent.cx, dpi), toLogical(extent.cy, dpi)};
    setNativeMaximumSize({std::numeric_limits<int>::max(), std::numeric_limits<int>::max()});
    const bool clips = static_cast<int>(label->getLineBreakMode()) == kLineBreakClip;
    // Takes 96-DPI units. A text of 90 by 24 pixels at 144 DPI is 60 by 16: with Clip that is the
    // minimum, in the other modes the minimum is 5 by 16. The preferred size is 60 by 16 either
    // way.
    setNativeMinimumSize(clips ? size : Dimension2<int>{kShrinkableMinimumWidth, size.height});
    label->setPreferredSize(size);
}

void cNativeLabel::repaintLabel() {
    const host::HWND window = getNativeWindow();
    auto label = getLabel();
    if (!window || !label || !host::isWindowVisible(window)) return;
    if (!label->isTransparent()) {
        host::invalidateRect(window, nullptr, true);
        return;
    }
    const host::HWND parent = host::getParent(window);
    host::RECT rect;
    // Without a parent or a rectangle to map, the label's own window is the most that can be
    // invalidated.
    if (!parent || !host::getWindowRect(window, rect)) {
        host::invalidateRect(window, nullptr, true);
        return;
    }
    // The window rectangle is in screen coordinates, but redrawWindow wants the parent's. With the
    // parent's client origin at (100, 50), the corners (110, 70) and (210, 90) become (10, 20) and
    // (110, 40).
    host::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    (void)host::mapWindowPoints(nullptr, parent, corners, 2);
    const host::RECT inParent{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // RDW_ALLCHILDREN takes in the label itself; without it the parent could erase the area and
    // the new text would not be drawn.
    host::redrawWindow(parent, &inParent, host::RDW_INVALIDATE | host::RDW_ERASE | host::RDW_ALLCHILDREN);
}

void cNativeLabel::paint() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paintStruct;
    const host::HDC dc = host::beginPaint(window, paintStruct);
    auto label = getLabel();
    host::RECT client;
    if (dc && label && host::getClientRect(window, client)) {
        const host::HFONT font = fontHandle();
        const host::HGDIOBJ previousFont = font ? host::selectObject(dc, font) : nullptr;
        const Color4<float>& colour = label->getTextColor();
        // All four channels at 0 mean automatic. Opaque black has alpha 1 and stays black; for
        // other colours alpha plays no part, and channels are cut to bytes, 0.5 giving 127.
        const bool automatic = colour.red == 0 && colour.green == 0 && colour.blue == 0 && colour.alpha == 0;
        const host::COLORREF text =
            // The automatic colour stands out in either app mode
            // (appsUseLightTheme answers true in the dark one).
            automatic ? (appsUseLightTheme() ? host::rgb(255, 255, 255) : host::rgb(0, 0, 0))
                      : host::rgb(static_cast<std::uint8_t>(colour.red * 255), static_cast<std::uint8_t>(colour.green * 255),
                                  static_cast<std::uint8_t>(colour.blue * 255));
        const host::COLORREF previousText = host::setTextColor(dc, text);
        // Keeps DrawText from filling a box behind the letters, which would cover the parent's
        // picture under a transparent label.
        const int previousMode = host::setBkMode(dc, host::TRANSPARENT);
        if (!label->isTransparent()) eraseBackground(dc);
        host::drawText(dc, detail::toU16String(label->getText()), client,
                       drawTextFormat(label->getAlignment(), label->getLineBreakMode(), label->isWordWrap()));
        host::setBkMode(dc, previousMode);
        host::setTextColor(dc, previousText);
        if (previousFont) host::selectObject(dc, previousFont);
    }
    // Outside the block above, so the paint also ends when the label or client area could not be
    // had. Otherwise the region would stay invalid and WM_PAINT would keep coming.
    if (dc) host::endPaint(window, paintStruct);
}

void cNativeLabel::onTextLayoutChanged() {
    updatePreferredSize();
    repaintLabel();
}

void cNativeLabel::onTransparent(bool) {
    // A window made earlier still has its old style bits; one made later gets them from
    // getExtendedWindowStyle.
    if (const host::HWND window = getNativeWindow())
        host::setWindowLongPtr(window, host::GWL_EXSTYLE, static_cast<host::LONG_PTR>(getExtendedWindowStyle()));
    repaintLabel();
}

// Changes made while there was no window were not measured, so this makes up for them.
void cNativeLabel::onDisplayable(bool displayable) {
    if (displayable) updatePreferredSize();
}

}  // namespace zemUI
