/*
 * Draws a button's whole face in place of the system. A WM_PAINT goes to paintBuffered, which has
 * the control paint into a memory DC; the control answers with WM_DRAWITEM, which
 * handleNotification passes to draw. That turns the item's flags into a state and chooses
 * drawThemed or the subclass's drawClassic, and their drawing reaches the canvas through
 * paintCanvas, which works only while draw is running. Hover is kept here from mouse messages, and
 * the theme handle is shared by the peers and counted without a lock.
 */
#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/detail/drawOnDC.h"
#include "platform/win32/detail/messageFont.h"

#include "ui/cContainer.h"
#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/widgets/cToggleButton.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cFont.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/focus.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace zemUI {

namespace {

using zemGraphics::Alignment;

// The "Button" theme shared by every owner-drawn peer: opened at the first
// window made for a peer, closed when the last peer that used it goes.
struct sButtonTheme {
    host::HTHEME handle = nullptr;
    int users = 0;
};

sButtonTheme& buttonTheme() {
    static sButtonTheme theme;
    return theme;
}

// Colour ids of the native control theme for the themed push button.
constexpr OverlayThemeColorId kThemedLabel = 0;
constexpr OverlayThemeColorId kThemedLabelDisabled = 3;
constexpr OverlayThemeColorId kFace = 20;
constexpr OverlayThemeColorId kDefaultFace = 21;
constexpr OverlayThemeColorId kFacePressed = 23;
constexpr OverlayThemeColorId kFaceHot = 26;
constexpr OverlayThemeColorId kDefaultFaceHot = 27;
// The overlay theme's label size, in points at 96 DPI.
constexpr OverlayThemeMetricId kLabelSize = 4;

// appsUseLightTheme answers true in the dark app mode.
bool darkAppMode() { return appsUseLightTheme(); }

Color4<float> grey(float level) { return {level, level, level, 1}; }

// Adds the same amount to the three colour channels and leaves alpha alone. Results stay within 0
// and 1: 0.95 moved by 0.1 gives 1.
Color4<float> shifted(Color4<float> colour, float by) {
    const auto move = [by](float channel) { return std::clamp(channel + by, 0.0f, 1.0f); };
    return {move(colour.red), move(colour.green), move(colour.blue), colour.alpha};
}

Color4<float> plainLabelColor(bool enabled) {
    return enabled ? Color4<float>(0, 0, 0, 1) : Color4<float>(0.55f, 0.55f, 0.55f, 1);
}

}  // namespace

cNativeOwnerDrawnButton::cNativeOwnerDrawnButton(std::shared_ptr<cButton> button)
    : cNativeOwnerDrawnButton(std::move(button), ClickResponse::ActionPerformed) {}

cNativeOwnerDrawnButton::cNativeOwnerDrawnButton(std::shared_ptr<cButton> button, ClickResponse response)
    : cNativeButton(button, response), mLabel(Alignment(Alignment::HCenter | Alignment::VCenter)) {
    mLabel.setTrimming(zemGraphics::TextTrimming::EllipsisCharacter);
    // Joined before the null check, as the signal is the peer's own and does not depend on a
    // button.
    mEvents.joining(this)(windowCreated, &cNativeOwnerDrawnButton::onWindowCreated);
    if (!button) return;
    const auto join = mEvents.joining(button, this);
    join(button->fontChanged, &cNativeOwnerDrawnButton::onFontChanged);
    if (auto toggle = std::dynamic_pointer_cast<cToggleButton>(button)) {
        // Held weakly: the button owns this peer, so a strong pointer back would keep both alive.
        mToggle = toggle;
        mEvents.joining(toggle, this)(toggle->selectedChanged, &cNativeOwnerDrawnButton::onSelectedChanged);
    }
}

cNativeOwnerDrawnButton::~cNativeOwnerDrawnButton() {
    mEvents.disconnectAll();
    sButtonTheme& theme = buttonTheme();
    // Only a peer that added a use gives one back. One that never had a window, or whose theme did
    // not open, must not lower the count, or the handle would close under the others.
    if (mCountsTheme && theme.handle) {
        if (--theme.users == 0) {
            host::closeThemeData(theme.handle);
            // Cleared so that the next window made for a peer opens the theme again instead of
            // using a closed handle.
            theme.handle = nullptr;
        }
    }
}

void cNativeOwnerDrawnButton::onWindowCreated(host::HWND window) {
    // One use per peer, however often its window is made again: a count of
    // creations would never come back to 0 and keep the theme open.
    if (mCountsTheme) return;
    sButtonTheme& theme = buttonTheme();
    if (!theme.handle) theme.handle = host::openThemeData(window, u"Button");
    // A failed open leaves mCountsTheme false, so the peer tries again when its window is next
    // made.
    if (!theme.handle) return;
    ++theme.users;
    mCountsTheme = true;
}

// BS_OWNERDRAW makes the control send WM_DRAWITEM instead of drawing its own face; without it draw
// would not be called.
unsigned cNativeOwnerDrawnButton::getWindowStyle() const {
    return host::WS_CHILD | host::WS_CLIPSIBLINGS | host::WS_TABSTOP | host::BS_OWNERDRAW;
}

void cNativeOwnerDrawnButton::showHot(bool hot) {
    mHot = hot;
    // The plain repaint is the fallback for when revealParentBackground answers false.
    if (!revealParentBackground(true)) repaint();
}

void cNativeOwnerDrawnButton::onEffectiveVisibleChanged(bool visible) {
    cNativeButton::onEffectiveVisibleChanged(visible);
    if (visible) return;
    // A hidden window cannot count on a WM_MOUSELEAVE. With mHot left set, the button would come
    // back looking hot, and WM_MOUSEMOVE would skip it as already hot.
    mHot = false;
    mTrackingLeave = false;
}

bool cNativeOwnerDrawnButton::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                            host::LRESULT& result) {
    switch (message) {
        case host::WM_PAINT:
            paintBuffered();
            result = 0;
            return true;
        case host::WM_ERASEBKGND:
            // The paint covers the whole client area from its own buffer.
            result = 1;
            return true;
        case host::BM_SETSTATE:
            (void)revealParentBackground(false);
            break;
        case host::WM_MOUSEMOVE:
            // Only the first move after entering gets past this test, so later moves neither
            // repaint nor ask for tracking again.
            if (acceptsEvents() && !mHot) {
                if (!mTrackingLeave) {
                    host::TRACKMOUSEEVENT track;
                    track.dwFlags = host::TME_LEAVE;
                    track.hwndTrack = getNativeWindow();
                    // A leave request is used up by the one WM_MOUSELEAVE it brings, hence the
                    // flag is cleared there. If the request fails, the flag stays false and the
                    // next entry asks again.
                    mTrackingLeave = host::trackMouseEvent(track);
                }
                showHot(true);
            }
            break;
        // Not tied to acceptsEvents: a button whose events went off under the mouse must still
        // lose its hot look.
        case host::WM_MOUSELEAVE:
            mTrackingLeave = false;
            showHot(false);
            break;
        default:
            break;
    }
    // Mouse and state messages go on to the base after the work here; only the paint and erase
    // messages end in this method.
    return cNativeButton::handleMessage(message, wParam, lParam, result);
}

// Builds the picture off screen and copies it over in one step, so the background fill is not seen
// before the face is drawn on it.
void cNativeOwnerDrawnButton::paintBuffered() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paint;
    const host::HDC screen = host::beginPaint(window, paint);
    host::RECT client;
    if (screen && host::getClientRect(window, client) && client.right > 0 && client.bottom > 0) {
        const host::HDC memory = host::createCompatibleDC(screen);
        // Made from the screen DC, not the memory DC: a new memory DC holds a one-pixel monochrome
        // bitmap, and a bitmap compatible with that would have no colours.
        const host::HBITMAP bitmap = host::createCompatibleBitmap(screen, client.right, client.bottom);
        const host::HGDIOBJ previous = host::selectObject(memory, bitmap);
        // Whatever the drawing leaves untouched, such as the corners outside a rounded face, shows
        // this fill.
        host::fillRect(memory, client, reinterpret_cast<host::HBRUSH>(backgroundBrush()));
        // The control paints into the memory DC and asks for the drawing.
        (void)callDefaultProcedure(host::WM_PAINT, reinterpret_cast<host::WPARAM>(memory), 0);
        host::bitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, host::SRCCOPY);
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        host::selectObject(memory, previous);
        host::deleteObject(bitmap);
        host::deleteDC(memory);
    }
    host::endPaint(window, paint);
}

bool cNativeOwnerDrawnButton::handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                                 host::LRESULT& result) {
    if (message == host::WM_DRAWITEM) {
        // The structure belongs to the message and is valid only until it returns.
        draw(*reinterpret_cast<const host::DRAWITEMSTRUCT*>(lParam));
        result = 1;
        return true;
    }
    return cNativeButton::handleNotification(message, wParam, lParam, result);
}

void cNativeOwnerDrawnButton::draw(const host::DRAWITEMSTRUCT& item) {
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    const host::HWND window = getNativeWindow();
    if (width <= 0 || height <= 0 || !window) return;
    // While events are off, the press and the focus are not shown, but the disabled flag is taken
    // as it is.
    const bool events = acceptsEvents();
    sButtonDrawState state;
    state.pressed = events && (item.itemState & host::ODS_SELECTED) != 0;
    state.focused = events && (item.itemState & host::ODS_FOCUS) != 0;
    state.disabled = (item.itemState & host::ODS_DISABLED) != 0;
    state.showFocus = (item.itemState & host::ODS_NOFOCUSRECT) == 0;
    state.hot = mHot;
    const host::HTHEME theme = buttonTheme().handle;
    // If any of these fails, the classic branch runs. That includes a theme that could not be
    // opened.
    const bool themed = mUseThemedDrawing && theme && host::isAppThemed() && host::isThemeActive();
    // The first match wins: pressed over hot, hot over disabled. A pressed button under the mouse
    // is therefore PBS_PRESSED.
    if (themed)
        state.themeState = state.pressed                ? host::PBS_PRESSED
                           : events && mHot             ? host::PBS_HOT
                           : state.disabled             ? host::PBS_DISABLED
                                                        : host::PBS_NORMAL;
    mItem = &item;
    // Clears mItem on every way out of draw, an exception included, so paintCanvas cannot reach an
    // item whose message is over.
    struct sForget {
        const host::DRAWITEMSTRUCT*& item;
        ~sForget() { item = nullptr; }
    } forget{mItem};
    if (themed)
        drawThemed(window, theme, item, state);
    else
        drawClassic(window, item, state);
}

// Lends the canvas to the callback, set to the window's scale and with the label loaded. Outside
// draw it asserts, or does nothing where asserts are disabled.
void cNativeOwnerDrawnButton::paintCanvas(const std::function<void(zemGraphics::cGraphics2D&)>& paint) {
    assert(mItem && "painted only inside a WM_DRAWITEM");
    if (!mItem) return;
    const host::DRAWITEMSTRUCT& item = *mItem;
    const float scale = getScaleFactor();
    (void)detail::drawOnDC(
        item.hDC, {0, 0, 0, 0},
        [&](const Dimension2<int>&) -> zemGraphics::cWindowsGraphics2D& {
            // Created at the first paint and kept for later ones; the size and scale are set anew
            // each time.
            if (!mCanvas)
                mCanvas = std::make_shared<zemGraphics::cD2DGraphics2D>(
                    Dimension2<int>(item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top), false);
            // Reaches to the item's right and bottom edges, not just its extent, because
            // paintThemedFace draws at the item's own coordinates. An item from 4 to 104 needs 104
            // pixels.
            mCanvas->setSize({item.rcItem.right, item.rcItem.bottom});
            mCanvas->setScale(scale);
            mCanvas->setAntialiasing(true);
            // Text and font are loaded anew for each paint. Otherwise the scaled font that
            // paintThemedFace leaves in mLabel could be scaled again: 12 at scale 1.5 gives 18,
            // then 27.
            prepareLabel();
            return *mCanvas;
        },
        [&](zemGraphics::cWindowsGraphics2D& canvas) { paint(canvas); });
}

// The item's extent in 96-DPI units, with fractions kept: 125 pixels at scale 1.5 are 83.33.
Dimension2<float> cNativeOwnerDrawnButton::logicalSize(const host::DRAWITEMSTRUCT& item) const {
    const float scale = getScaleFactor();
    return {static_cast<float>(item.rcItem.right - item.rcItem.left) / scale,
            static_cast<float>(item.rcItem.bottom - item.rcItem.top) / scale};
}

cNativeOwnerDrawnButton::sButtonState cNativeOwnerDrawnButton::paintState(const sButtonDrawState& state) const {
    sButtonState shown;
    shown.pressed = state.pressed;
    shown.enabled = !state.disabled;
    shown.focused = state.focused;
    shown.hot = state.hot;
    // The selection is read at paint time. For a button that is no toggle, the field keeps its
    // initial value.
    if (auto toggle = mToggle.lock()) shown.selected = toggle->isSelected();
    return shown;
}

void cNativeOwnerDrawnButton::drawThemed(host::HWND, host::HTHEME theme, const host::DRAWITEMSTRUCT& item,
                                         const sButtonDrawState& state) {
    paintCanvas([&](zemGraphics::cGraphics2D& target) { paintThemedFace(target, item, state, theme); });
}

void cNativeOwnerDrawnButton::paintThemedFace(zemGraphics::cGraphics2D& target, const host::DRAWITEMSTRUCT& item,
                                              const sButtonDrawState& state, host::HTHEME theme) {
    // Starts as the whole item because the result of the query below is not checked.
    host::RECT content = item.rcItem;
    (void)host::getThemeBackgroundContentRect(theme, item.hDC, host::BP_PUSHBUTTON, state.themeState, item.rcItem,
                                              content);
    const auto colours = currentOverlayTheme();
    const bool dark = darkAppMode();
    const bool byDefault = isDefaultButton();
    Color4<float> fill;
    // The default button has no pressed colour of its own, so one is made from its face: a channel
    // of 0.4 becomes 0.3 in dark mode and 0.5 in light. In the disabled state it takes the plain
    // face.
    if (state.themeState == host::PBS_HOT)
        fill = colours->getColor(byDefault ? kDefaultFaceHot : kFaceHot);
    else if (state.themeState == host::PBS_PRESSED)
        fill = byDefault ? shifted(colours->getColor(kDefaultFace), dark ? -0.1f : 0.1f)
                         : colours->getColor(kFacePressed);
    else
        fill = byDefault && !state.disabled ? colours->getColor(kDefaultFace) : colours->getColor(kFace);

    const float scale = target.getScale();
    // The rectangles come in device pixels, so the canvas scale is taken out while they are drawn.
    // The outline and the corner radius thus stay 1 and 4 pixels at any scale, and the font size
    // has to be scaled by hand.
    target.setScale(1.0f);
    const float x = static_cast<float>(content.left);
    const float y = static_cast<float>(content.top);
    const float w = static_cast<float>(content.right - content.left);
    const float h = static_cast<float>(content.bottom - content.top);
    target.setColor(fill);
    target.fillRoundedRectangle(x, y, w, h, 4.0f);
    // The default button is told apart by its fill and gets no outline.
    if (!byDefault) {
        target.setColor(grey(dark ? 0.35f : 0.65f));
        target.drawRoundedRectangle(x, y, w, h, 1.0f, 4.0f);
    }

    // Disabled is tested first, so a disabled default button does not get the black or white ink
    // meant for the default face.
    Color4<float> ink;
    if (state.disabled)
        ink = colours->getColor(kThemedLabelDisabled);
    else if (byDefault)
        ink = state.pressed ? grey(dark ? 0.35f : 0.65f) : (dark ? grey(0) : grey(1));
    else
        ink = colours->getColor(kThemedLabel);
    // The component's label, not the window text: the canvas draws no
    // mnemonics, so the doubled ampersands of the window text would show.
    if (!mLabel.text().isEmpty()) {
        // Without a current overlay theme there is no size to take: the
        // label keeps its font's own, scaled, as a font of size 0 cannot be
        // drawn.
        const int themeSize = getCurrentThemeMetric(kLabelSize);
        // Copied because the font may be the button's own or the message font, which must keep its
        // size.
        auto font = std::make_shared<zemGraphics::cFont>(*mLabel.font());
        // Cut to a whole size: 9 at scale 1.5 is 13.5, so 13.
        font->setSize(static_cast<int>(std::trunc(static_cast<float>(themeSize > 0 ? themeSize : font->size()) * scale)));
        mLabel.setFont(font);
        mLabel.setAlignment(Alignment(Alignment::HCenter | Alignment::VCenter));
        mLabel.setTextColor(ink);
        mLabel.setBounds({static_cast<float>(item.rcItem.left), static_cast<float>(item.rcItem.top),
                          static_cast<float>(item.rcItem.right - item.rcItem.left),
                          static_cast<float>(item.rcItem.bottom - item.rcItem.top)},
                         false);
        target.drawTextRegion(mLabel);
    }
    // Put back for code that goes on drawing on this target in scaled units.
    target.setScale(scale);
}

// Draws nothing, so a subclass without a classic look shows just the background that paintBuffered
// laid down.
void cNativeOwnerDrawnButton::drawClassic(host::HWND, const host::DRAWITEMSTRUCT&, const sButtonDrawState&) {}

// Looks one level up only. Without a parent, or when the parent's peer is no cWIN32Component, the
// button's own background colour is the answer; the result is opaque in each case.
Color4<float> cNativeOwnerDrawnButton::parentBackgroundColor() const {
    Color4<unsigned char> colour = getBackgroundColor();
    auto button = getButton();
    if (auto parent = button ? button->getParent() : nullptr)
        if (auto* peer = dynamic_cast<const cWIN32Component*>(parent->getPeer().get()))
            colour = peer->getBackgroundColor();
    return {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f};
}

void cNativeOwnerDrawnButton::paintBackground(zemGraphics::cGraphics2D& target, const Dimension2<float>& size) {
    auto button = getButton();
    // In background mode 3 nothing is filled and what lies beneath stays visible.
    if (button && button->getBackgroundMode() == 3) return;
    const Color4<unsigned char> colour = getBackgroundColor();
    target.setColor({colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f});
    // The added 1 covers a fractional last unit: 83.33 becomes 84. A whole 100 becomes 101, one
    // unit past the item.
    target.fillRectangle(0, 0, static_cast<int>(size.width + 1), static_cast<int>(size.height + 1));
}

void cNativeOwnerDrawnButton::prepareLabel() {
    auto button = getButton();
    mLabel.setText(button ? button->getText() : cString());
    auto font = button ? button->getFont() : nullptr;
    // Without a font of its own, the message font, as Windows' buttons show.
    mLabel.setFont(font ? font : detail::messageFont());
}

void cNativeOwnerDrawnButton::drawLabel(zemGraphics::cGraphics2D& target, const Rectangle<float>& box,
                                        Alignment alignment, bool enabled) {
    drawLabel(target, box, alignment, plainLabelColor(enabled));
}

// Uses the text and font that prepareLabel loaded, so it belongs inside a paintCanvas callback.
// Alignment, colour and bounds stay in mLabel afterwards.
void cNativeOwnerDrawnButton::drawLabel(zemGraphics::cGraphics2D& target, const Rectangle<float>& box,
                                        Alignment alignment, const Color4<float>& colour) {
    if (mLabel.text().isEmpty() || box.width <= 0 || box.height <= 0) return;
    mLabel.setAlignment(alignment);
    mLabel.setTextColor(colour);
    mLabel.setBounds(box, true);
    target.drawTextRegion(mLabel);
}

Dimension2<int> cNativeOwnerDrawnButton::measureLabel(zemGraphics::cGraphics2D& target) {
    if (mLabel.text().isEmpty()) return {0, 0};
    // Overwrites the bounds of an earlier drawLabel; the next drawLabel sets its own, so measuring
    // before drawing does no harm.
    mLabel.setBounds({0, 0, 0, 0}, false);
    return target.measureText(mLabel);
}

// Neither font is stored here: prepareLabel asks the button for its current one at the next paint.
void cNativeOwnerDrawnButton::onFontChanged(std::shared_ptr<zemGraphics::cFont>, std::shared_ptr<zemGraphics::cFont>) {
    repaint();
}

void cNativeOwnerDrawnButton::onSelectedChanged(bool) { repaint(); }

}  // namespace zemUI
