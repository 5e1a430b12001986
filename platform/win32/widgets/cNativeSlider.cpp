/*
 * Keeps a native trackbar and a slider model in step in both directions. Model changes arrive as
 * events and become style bits, tick spacing and a thumb position; the user's moves come back as
 * scroll notifications and are written to the model, whose valueChanged then corrects the thumb.
 * The mouse messages seen on the way record whether a press has moved along the track and whether
 * the pointer is over the thumb, which the scroll handling and the thumb's drawing read later.
 * Painting goes through a memory bitmap, during which the trackbar asks customDraw for the thumb.
 */
#include "platform/win32/widgets/cNativeSlider.h"

#include "platform/win32/SystemTheme.h"

#include "ui/overlay/cOverlayControlTheme.h"

#include "host/gdi/controls/standardControls.h"
#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace zemUI {

namespace {

// The shortest track the layouts are offered, also used as its preferred length.
constexpr int kMinimumLength = 70;

}  // namespace

cNativeSlider::cNativeSlider(std::shared_ptr<cSlider> slider) : cWIN32Component(slider) {
    // The trackbar holds the mouse through its own drags.
    setCaptureOnDrag(false);
    const auto join = mSliderEvents.joining(slider, this);
    // The slider is dereferenced from here on, so it must not be null.
    join(slider->arrowStyleChanged, &cNativeSlider::onArrowStyle);
    join(slider->valueChanged, &cNativeSlider::onValue);
    join(slider->tickCountChanged, &cNativeSlider::onTickCount);
    join(slider->orientationChanged, &cNativeSlider::onOrientation);
    // After the base's listener, which makes the window.
    join(slider->displayableChanged, &cNativeSlider::onDisplayable);
    updateSizes();
}

cNativeSlider::~cNativeSlider() {
    mSliderEvents.disconnectAll();
}

int cNativeSlider::positionOfValue(float value, Orientation orientation) {
    // Adding a half before the truncation rounds to the nearest step. A value of 0.25 gives
    // position 250, or 750 on a vertical track, where the control counts from the top while the
    // slider's 1 lies at the top.
    const int position = static_cast<int>(value * static_cast<float>(kRange) + 0.5f);
    return orientation == Orientation::Vertical ? kRange - position : position;
}

unsigned cNativeSlider::styleBits(ArrowStyle arrowStyle, unsigned long long tickCount, Orientation orientation) {
    // Ticks below the track are the trackbar's default and have no bit, so Down adds nothing; a
    // style that is neither Up nor Down gets ticks on both sides.
    unsigned bits = 0;
    if (arrowStyle == ArrowStyle::Up)
        bits |= host::TBS_TOP;
    else if (arrowStyle != ArrowStyle::Down)
        bits |= host::TBS_BOTH;
    bits |= tickCount != 0 ? host::TBS_AUTOTICKS : host::TBS_NOTICKS;
    if (orientation == Orientation::Vertical) bits |= host::TBS_VERT;
    return bits;
}

int cNativeSlider::thickness(ArrowStyle arrowStyle, unsigned long long tickCount) {
    // Without ticks the arrow style makes no difference to the thickness. With them, one row needs
    // 33 and two rows need 42.
    if (tickCount == 0) return 25;
    return arrowStyle == ArrowStyle::Both ? 42 : 33;
}

cWIN32Component::sWindowClass cNativeSlider::getWindowClass() const {
    return {host::TRACKBAR_CLASS, true};
}

unsigned cNativeSlider::getWindowStyle() const {
    unsigned style = cWIN32Component::getWindowStyle();
    // Serves both a new window and applyStyle, which takes the slider's bits from here, so the two
    // cannot drift apart.
    if (auto slider = getSlider())
        style |= styleBits(slider->getArrowStyle(), slider->getTickCount(), slider->getOrientation());
    return style;
}

std::shared_ptr<cSlider> cNativeSlider::getSlider() const {
    return std::dynamic_pointer_cast<cSlider>(getComponent());
}

void cNativeSlider::applyStyle() {
    if (const host::HWND window = getNativeWindow()) {
        // Keeps what the window system added (visible, disabled).
        constexpr unsigned ours = host::TBS_TOP | host::TBS_BOTH | host::TBS_AUTOTICKS | host::TBS_NOTICKS |
                                  host::TBS_VERT;
        const auto current = static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE));
        // Clears all the bits this peer manages before adding the wanted ones, so a bit that no
        // longer applies, such as TBS_VERT after a turn to horizontal, does not linger.
        const unsigned style = (current & ~ours) | (getWindowStyle() & ours);
        if (style != current) {
            host::setWindowLongPtr(window, host::GWL_STYLE, static_cast<host::LONG_PTR>(style));
            host::invalidateRect(window, nullptr, true);
        }
        // A vertical track counts from the other end.
        if (auto slider = getSlider()) showValue(slider->getValue());
    }
    // Outside the window check, since the sizes depend on the slider alone and layouts need them
    // before a window exists.
    updateSizes();
}

void cNativeSlider::applyTickFrequency() {
    auto slider = getSlider();
    const host::HWND window = getNativeWindow();
    // A single tick has no spacing; the model leaves that count out.
    if (!slider || !window || slider->getTickCount() < 2) return;
    // The first and last ticks sit on the ends, so n ticks leave n - 1 gaps: 5 ticks are 250
    // apart, and 4 are 333 apart after the integer division.
    const auto frequency = static_cast<host::WPARAM>(kRange / (slider->getTickCount() - 1));
    host::sendMessage(window, host::TBM_SETTICFREQ, frequency, 0);
}

void cNativeSlider::onTickCount(unsigned long long) {
    // The style goes first because the control heeds a tick frequency only while TBS_AUTOTICKS is
    // set.
    applyStyle();
    applyTickFrequency();
}

void cNativeSlider::updateSizes() {
    auto slider = getSlider();
    if (!slider) return;
    // Logical units, as the layouts read them.
    const int across = thickness(slider->getArrowStyle(), slider->getTickCount());
    constexpr int unbounded = std::numeric_limits<int>::max();
    const bool vertical = slider->getOrientation() == Orientation::Vertical;
    const Dimension2<int> minimum = vertical ? Dimension2<int>{across, kMinimumLength}
                                             : Dimension2<int>{kMinimumLength, across};
    // The thickness is fixed, being both minimum and maximum across the track; only the length may
    // grow.
    setNativeMaximumSize(vertical ? Dimension2<int>{across, unbounded} : Dimension2<int>{unbounded, across});
    setNativeMinimumSize(minimum);
    slider->setPreferredSize(minimum);
}

void cNativeSlider::showValue(float value) {
    auto slider = getSlider();
    const host::HWND window = getNativeWindow();
    if (!slider || !window) return;
    const int position = positionOfValue(value, slider->getOrientation());
    const host::LRESULT current = host::sendMessage(window, host::TBM_GETPOS, 0, 0);
    // The range is sent each time because a new trackbar starts with its own default of 0 to 100,
    // on which a position such as 750 would be cut off.
    host::sendMessage(window, host::TBM_SETRANGEMIN, 1, 0);
    host::sendMessage(window, host::TBM_SETRANGEMAX, 1, kRange);
    // Left out when the thumb is already there, as it is when the value just came from the control
    // itself.
    if (current != position) host::sendMessage(window, host::TBM_SETPOS, 1, position);
}

void cNativeSlider::onDisplayable(bool displayable) {
    if (!displayable) return;
    // A new control knows nothing of the slider's value or tick spacing, so both are applied
    // again, style first.
    applyStyle();
    applyTickFrequency();
}

void cNativeSlider::paintBuffered() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paint;
    const host::HDC screen = host::beginPaint(window, paint);
    host::RECT client;
    // An empty client area has nothing to show and would need a bitmap without pixels, so only the
    // update area is validated.
    if (screen && host::getClientRect(window, client) && client.right > 0 && client.bottom > 0) {
        const host::HDC memory = host::createCompatibleDC(screen);
        const host::HBITMAP bitmap = host::createCompatibleBitmap(screen, client.right, client.bottom);
        const host::HGDIOBJ previous = host::selectObject(memory, bitmap);
        // A fresh bitmap's contents are undefined, so it is filled first; whatever the trackbar
        // leaves unpainted then shows the background.
        const host::HBRUSH background = host::createSolidBrush(host::getBkColor(screen));
        host::fillRect(memory, client, background);
        host::deleteObject(background);
        // The trackbar paints into the memory DC, asking for the thumb.
        (void)callDefaultProcedure(host::WM_PAINT, reinterpret_cast<host::WPARAM>(memory), 0);
        host::bitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, host::SRCCOPY);
        // The bitmap has to leave the memory DC before it is deleted, as GDI does not delete a
        // bitmap that is still selected.
        host::selectObject(memory, previous);
        host::deleteObject(bitmap);
        host::deleteDC(memory);
    }
    host::endPaint(window, paint);
}

host::LRESULT cNativeSlider::customDraw(const host::NMCUSTOMDRAW& draw) const {
    // Custom drawing comes in stages: this answer to the first one makes the control ask again for
    // each part. All parts but the thumb are then left to the control's own drawing.
    if (draw.dwDrawStage == host::CDDS_PREPAINT) return host::CDRF_NOTIFYITEMDRAW;
    if (draw.dwDrawStage != host::CDDS_ITEMPREPAINT || draw.dwItemSpec != host::TBCD_THUMB)
        return host::CDRF_DODEFAULT;
    // The first match wins: a disabled thumb shows as disabled even under the mouse, and a dragged
    // one stays dragged when the pointer is also over it.
    const int id = (draw.uItemState & host::CDIS_DISABLED) != 0   ? kThumbDisabled
                   : (draw.uItemState & host::CDIS_SELECTED) != 0 ? kThumbDragged
                   : mThumbHot                                    ? kThumbHot
                                                                  : kThumbNormal;
    const Color4<float> colour = currentOverlayTheme()->getColor(id);
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(channel * 255.0f); };
    const host::COLORREF fill = host::rgb(byte(colour.red), byte(colour.green), byte(colour.blue));
    const host::HBRUSH brush = host::createSolidBrush(fill);
    // The outline has the fill's colour, so the thumb is a plain block; width 0 means one pixel.
    const host::HPEN pen = host::createPen(host::PS_SOLID, 0, fill);
    const host::HGDIOBJ oldBrush = host::selectObject(draw.hdc, brush);
    const host::HGDIOBJ oldPen = host::selectObject(draw.hdc, pen);
    host::rectangle(draw.hdc, draw.rc.left, draw.rc.top, draw.rc.right, draw.rc.bottom);
    // The old objects go back before the new ones are deleted, both because GDI needs it and
    // because the DC belongs to the caller.
    host::selectObject(draw.hdc, oldPen);
    host::selectObject(draw.hdc, oldBrush);
    host::deleteObject(pen);
    host::deleteObject(brush);
    // Keeps the control from drawing its own thumb over this one.
    return host::CDRF_SKIPDEFAULT;
}

void cNativeSlider::trackMouse(host::LPARAM point) {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    if (!mMouseInside) {
        mMouseInside = true;
        // A leave request is used up when WM_MOUSELEAVE arrives, so one is made per visit and the
        // flag is cleared there.
        if (!mTrackingLeave) {
            host::TRACKMOUSEEVENT track;
            track.dwFlags = host::TME_LEAVE;
            track.hwndTrack = window;
            mTrackingLeave = host::trackMouseEvent(track);
        }
    }
    host::RECT thumb{};
    host::sendMessage(window, host::TBM_GETTHUMBRECT, 0, reinterpret_cast<host::LPARAM>(&thumb));
    const auto packed = static_cast<std::uintptr_t>(point);
    // Read as signed: during a drag the pointer can be left of or above the window, where 0xFFFB
    // means -5 and not 65531.
    const int x = static_cast<std::int16_t>(host::loWord(packed));
    const int y = static_cast<std::int16_t>(host::hiWord(packed));
    const bool hot = x >= thumb.left && x < thumb.right && y >= thumb.top && y < thumb.bottom;
    // Repaints only when the pointer crosses the thumb's edge, not on each mouse move.
    if (hot == mThumbHot) return;
    mThumbHot = hot;
    repaint();
}

bool cNativeSlider::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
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
        case host::WM_LBUTTONDOWN:
            // The press is only noted here; the message still goes on to the base below, as the
            // mouse messages do in general.
            mButtonDownPoint = lParam;
            mMovedSinceButtonDown = false;
            break;
        case host::WM_MOUSEMOVE:
            trackMouse(lParam);
            if ((wParam & host::MK_LBUTTON) != 0) {
                // Along the track: x for a horizontal slider, y for a
                // vertical one.
                auto slider = getSlider();
                const bool vertical = slider && slider->getOrientation() == Orientation::Vertical;
                const auto along = [vertical](host::LPARAM point) {
                    const auto packed = static_cast<std::uintptr_t>(point);
                    return static_cast<std::int16_t>(vertical ? host::hiWord(packed) : host::loWord(packed));
                };
                // Movement across the track does not count. Once set, the flag holds until the
                // next press, so dragging back to the starting point is still a move.
                if (along(lParam) != along(mButtonDownPoint)) mMovedSinceButtonDown = true;
            }
            break;
        case host::WM_MOUSELEAVE:
            mMouseInside = false;
            mThumbHot = false;
            mTrackingLeave = false;
            repaint();
            break;
        default:
            break;
    }
    return cWIN32Component::handleMessage(message, wParam, lParam, result);
}

bool cNativeSlider::handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                       host::LRESULT& result) {
    if (message == host::WM_NOTIFY) {
        const auto* header = reinterpret_cast<const host::NMHDR*>(lParam);
        // Other notifications are reported as not handled.
        if (!header || header->code != host::NM_CUSTOMDRAW) return false;
        result = customDraw(*reinterpret_cast<const host::NMCUSTOMDRAW*>(lParam));
        return true;
    }
    if (message != host::WM_HSCROLL && message != host::WM_VSCROLL) return false;
    auto slider = getSlider();
    const host::HWND window = getNativeWindow();
    if (!slider || !window) return false;
    const std::uint16_t code = host::loWord(static_cast<std::uintptr_t>(wParam));
    // Set before the value, so a listener to valueChanged can already tell a running drag from a
    // finished change.
    slider->setTracking(code == host::TB_THUMBTRACK);
    // The codes that end a drag bring no new value, and a press on the thumb without movement must
    // not write one: a slider at 0.3336 shows position 334, and reading that back would turn it
    // into 0.334. Keyboard and track clicks come with other codes and are written at once.
    if (code != host::TB_THUMBPOSITION && code != host::TB_ENDTRACK &&
        (mMovedSinceButtonDown || code != host::TB_THUMBTRACK)) {
        const auto position = static_cast<int>(host::sendMessage(window, host::TBM_GETPOS, 0, 0));
        // Undoes the flip in positionOfValue: position 750 on a vertical track is 250 along, hence
        // the value 0.25.
        const int along = slider->getOrientation() == Orientation::Vertical ? kRange - position : position;
        // The slider snaps it to its steps; its valueChanged moves the thumb there.
        slider->setValue(static_cast<float>(along) / static_cast<float>(kRange));
    } else {
        // Puts the thumb back where the slider's value belongs, since the control may have moved
        // it off a step.
        showValue(slider->getValue());
    }
    repaint();
    result = 0;
    return true;
}

}  // namespace zemUI
