/*
 * Paints a task dialog's icon in its own window. A paint message leads to a Direct2D canvas kept
 * by the peer and fitted to the client area, which is filled with the background colour before the
 * chosen icon is drawn from ellipses, lines, rectangles and, for the question mark, a text region.
 * The shapes are given in 32nds of the icon's size, so they grow with the window. The canvas works
 * in logical units, except for the warning triangle, which is laid out in pixels.
 */
#include "platform/win32/dialogs/cNativeTaskDialogIcon.h"

#include "platform/win32/dialogs/cTaskDialogIcon.h"
#include "platform/win32/detail/drawOnDC.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <cmath>

namespace zemUI {

namespace {

constexpr Color4<float> kErrorRed{0.80f, 0.16f, 0.16f, 1};
constexpr Color4<float> kInformationBlue{0.12f, 0.40f, 0.80f, 1};
constexpr Color4<float> kWarningYellow{0.98f, 0.78f, 0.12f, 1};
constexpr Color4<float> kWarningEdge{0.62f, 0.45f, 0.02f, 1};
constexpr Color4<float> kIconMarkWhite{1, 1, 1, 1};
constexpr Color4<float> kIconMarkBlack{0.10f, 0.10f, 0.10f, 1};

// A triangle standing on its base, in whole pixel rows, with its edge a
// pixel wide in a darker colour.
void fillWarningTriangle(zemGraphics::cGraphics2D& canvas, int left, int top, int size) {
    // Each row reaches equally far to both sides of this middle, and further with each row down.
    // With left 1 and size 30 the middle is 16: row 0 reaches 0.5 and covers pixel 16 alone, row
    // 29 reaches 15 and covers pixels 1 to 30.
    const float middle = static_cast<float>(left) + static_cast<float>(size) / 2.0f;
    for (int row = 0; row < size; ++row) {
        const float reach = static_cast<float>(size) / 2.0f * static_cast<float>(row + 1) / static_cast<float>(size);
        const int from = static_cast<int>(std::lround(middle - reach));
        const int to = static_cast<int>(std::lround(middle + reach));
        if (to <= from) continue;
        canvas.setColor(kWarningEdge);
        canvas.fillRectangle(from, top + row, to - from, 1);
        // The bottom row stays in the edge colour as the base line, and a row of one or two pixels
        // is all edge, with no inside to fill.
        if (row + 1 < size && to - from > 2) {
            canvas.setColor(kWarningYellow);
            canvas.fillRectangle(from + 1, top + row, to - from - 2, 1);
        }
    }
}

}  // namespace

cNativeTaskDialogIcon::cNativeTaskDialogIcon(std::shared_ptr<cTaskDialogIcon> icon)
    : cWIN32Component(icon), mIcon(icon) {}

cNativeTaskDialogIcon::~cNativeTaskDialogIcon() = default;

cWIN32Component::sWindowClass cNativeTaskDialogIcon::getWindowClass() const {
    return {u"ZEM_cTaskDialogIcon"};
}

bool cNativeTaskDialogIcon::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                          host::LRESULT& result) {
    // The paint covers every pixel.
    return handleOwnPaint(message, result, [this] { paint(); }) ||
           cWIN32Component::handleMessage(message, wParam, lParam, result);
}

void cNativeTaskDialogIcon::paint() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paintStruct;
    // Begin and end belong together even when the client area is empty and nothing is drawn:
    // beginning the paint validates the window, which would otherwise go on getting paint
    // messages.
    const host::HDC dc = host::beginPaint(window, paintStruct);
    host::RECT client{};
    if (dc && host::getClientRect(window, client) && client.right > 0 && client.bottom > 0) {
        const float scale = getScaleFactor();
        (void)detail::drawOnDC(
            dc, {0, 0, 0, 0},
            [&](const Dimension2<int>&) -> zemGraphics::cWindowsGraphics2D& {
                // The canvas is made once; size and scale are set at each paint, since both can
                // have changed since the last one.
                if (!mCanvas)
                    mCanvas = std::make_shared<zemGraphics::cD2DGraphics2D>(
                        Dimension2<int>(client.right, client.bottom), false);
                mCanvas->setSize({client.right, client.bottom});
                mCanvas->setScale(scale);
                mCanvas->setAntialiasing(true);
                return *mCanvas;
            },
            [&](zemGraphics::cWindowsGraphics2D& canvas) {
                const Color4<unsigned char> background = getBackgroundColor();
                canvas.setColor({background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f, 1});
                // Rounded up so that the last pixels are covered too: 50 pixels at scale 1.5 are
                // 33.3 units, and a fill of 33 would leave a strip of the old content.
                canvas.fillRectangle(0, 0, static_cast<int>(std::ceil(static_cast<float>(client.right) / scale)),
                                     static_cast<int>(std::ceil(static_cast<float>(client.bottom) / scale)));
                // The smaller side sets the size, so the icon keeps its proportions in a window
                // that is not square.
                drawIcon(canvas, static_cast<float>(std::min(client.right, client.bottom)) / scale);
            });
    }
    if (dc) host::endPaint(window, paintStruct);
}

void cNativeTaskDialogIcon::drawIcon(zemGraphics::cWindowsGraphics2D& canvas, float size) {
    const auto icon = mIcon.lock();
    if (!icon || size <= 0) return;
    // Proportions of a 32-unit icon.
    const auto at = [size](float units) { return units * size / 32.0f; };
    switch (icon->getIcon()) {
        case TaskDialogIcon::Error:
            canvas.setColor(kErrorRed);
            canvas.fillEllipse(at(1), at(1), at(30), at(30));
            canvas.setColor(kIconMarkWhite);
            // The two strokes of the cross run between the corners of the square from 10 to 22,
            // four units thick at size 32.
            canvas.drawLine(static_cast<int>(std::lround(at(4))), static_cast<int>(at(10)), static_cast<int>(at(10)),
                            static_cast<int>(at(22)), static_cast<int>(at(22)));
            canvas.drawLine(static_cast<int>(std::lround(at(4))), static_cast<int>(at(22)), static_cast<int>(at(10)),
                            static_cast<int>(at(10)), static_cast<int>(at(22)));
            break;
        case TaskDialogIcon::Information:
            canvas.setColor(kInformationBlue);
            canvas.fillEllipse(at(1), at(1), at(30), at(30));
            canvas.setColor(kIconMarkWhite);
            canvas.fillEllipse(at(14), at(6.5f), at(4), at(4));
            canvas.fillRoundedRectangle(at(14), at(13), at(4), at(13), at(1));
            break;
        case TaskDialogIcon::Warning: {
            // The triangle is built from pixel rows, so the scale is taken into its numbers and
            // switched off meanwhile. At size 32 and scale 1.5 it starts at 2, 3 and is 45 pixels
            // wide. The mark after it needs the scale again.
            const float scale = canvas.getScale();
            canvas.setScale(1.0f);
            fillWarningTriangle(canvas, static_cast<int>(std::lround(at(1) * scale)),
                                static_cast<int>(std::lround(at(2) * scale)),
                                static_cast<int>(std::lround(at(30) * scale)));
            canvas.setScale(scale);
            canvas.setColor(kIconMarkBlack);
            canvas.fillRoundedRectangle(at(14.5f), at(11), at(3), at(11), at(1));
            canvas.fillEllipse(at(14.25f), at(24), at(3.5f), at(3.5f));
            break;
        }
        case TaskDialogIcon::Question:
            canvas.setColor(kInformationBlue);
            canvas.fillEllipse(at(1), at(1), at(30), at(30));
            // Text and colour do not change, so the region is made once; font and bounds follow
            // the icon's size and are set at each paint.
            if (!mMark) {
                mMark = std::make_unique<zemGraphics::cTextRegion>(
                    zemGraphics::Alignment(zemGraphics::HCenter | zemGraphics::VCenter));
                mMark->setText(u"?");
                mMark->setTextColor(kIconMarkWhite);
            }
            mMark->setFont(std::make_shared<zemGraphics::cFont>(cString(), -static_cast<int>(std::lround(at(22))),
                                                                true, false));
            mMark->setBounds({0, 0, size, size}, true);
            canvas.drawTextRegion(*mMark);
            break;
        case TaskDialogIcon::None:
            break;
    }
}

}  // namespace zemUI
