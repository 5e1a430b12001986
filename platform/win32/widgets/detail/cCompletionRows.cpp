/*
 * Keeps a list of text rows with their sizing and draws it in a native window, turning a left
 * press back into a row index. The component holds the data and the chooser; its peer keeps no
 * copy and reads the rows afresh for each paint and press. Painting and hit testing both take
 * their height from rowHeight, so a press lands on the row drawn there as long as the two keep
 * sharing it.
 */
#include "platform/win32/widgets/detail/cCompletionRows.h"

#include "platform/win32/detail/ComponentFont.h"
#include "platform/win32/detail/toU16String.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <string>

namespace zemUI {

namespace {
// Pixels above and below a row's lines, at 96 DPI.
constexpr int kRowPadding = 2;
// Pixels of text inset from the left and right, at 96 DPI.
constexpr int kTextInset = 4;
}  // namespace

cCompletionRows::cCompletionRows() : cComponent(false) {
    setBackgroundMode(3);
}

// The peer gets a shared pointer to this object, so the component must already be owned by a
// shared_ptr when this runs.
std::shared_ptr<cNativeComponent> cCompletionRows::createPeer() {
    return std::make_shared<cCompletionRowsPeer>(std::static_pointer_cast<cCompletionRows>(shared_from_this()));
}

void cCompletionRows::setRows(std::vector<cString> rows, int minimumRowHeight, int linesPerRow) {
    mRows = std::move(rows);
    mMinimumRowHeight = minimumRowHeight;
    // A count of zero or less becomes 1, which also selects the single-line drawing in paint.
    mLinesPerRow = std::max(1, linesPerRow);
    repaint();
}

// An index past the current rows is ignored, as is any choice while no chooser is set.
void cCompletionRows::choose(std::size_t row) const {
    if (mChooser && row < mRows.size()) mChooser(row);
}

cCompletionRowsPeer::cCompletionRowsPeer(std::shared_ptr<cCompletionRows> rows) : cWIN32Component(std::move(rows)) {
    // A press on a row chooses it; the focus stays in the field.
    setTakesFocus(false);
}

std::shared_ptr<cCompletionRows> cCompletionRowsPeer::getRows() const {
    return std::static_pointer_cast<cCompletionRows>(getComponent());
}

host::HFONT cCompletionRowsPeer::fontHandle() const {
    auto rows = getRows();
    return rows ? componentFontHandle(*rows, getWindowDpi()) : nullptr;
}

int cCompletionRowsPeer::rowHeight(host::HDC dc) const {
    auto rows = getRows();
    if (!rows) return 1;
    const auto dpi = static_cast<std::int32_t>(getWindowDpi());
    const host::HFONT font = dc ? fontHandle() : nullptr;
    const host::HGDIOBJ previousFont = font ? host::selectObject(dc, font) : nullptr;
    host::TEXTMETRICW metrics;
    const int line = dc && host::getTextMetrics(dc, metrics) ? metrics.tmHeight : 0;
    if (previousFont) host::selectObject(dc, previousFont);
    const int needed = rows->getLinesPerRow() * line + 2 * host::mulDiv(kRowPadding, dpi, 96);
    // The larger of the scaled minimum and the text's need wins. At 144 DPI with a minimum of 24
    // and one 20-pixel line, that is max(36, 20 + 2 * 3) = 36; two such lines need 46. The 1 keeps
    // rowAt from dividing by zero.
    return std::max({1, host::mulDiv(rows->getMinimumRowHeight(), dpi, 96), needed});
}

std::optional<std::size_t> cCompletionRowsPeer::rowAt(int y) const {
    auto rows = getRows();
    const host::HWND window = getNativeWindow();
    // Integer division truncates toward zero, so without the y < 0 test a press just above the top
    // would count as row 0.
    if (!rows || !window || y < 0) return std::nullopt;
    const host::HDC dc = host::getDC(window);
    const int height = rowHeight(dc);
    if (dc) host::releaseDC(window, dc);
    const auto row = static_cast<std::size_t>(y / height);
    if (row >= rows->getRows().size()) return std::nullopt;
    return row;
}

bool cCompletionRowsPeer::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                        host::LRESULT& result) {
    switch (message) {
        case host::WM_PAINT:
            paint();
            result = 0;
            return true;
        case host::WM_LBUTTONDOWN: {
            cWIN32Component::handleMessage(message, wParam, lParam, result);
            const auto y = host::yOfLParam(lParam);
            // The local shared pointer keeps the component alive while the chooser runs.
            if (const auto row = rowAt(y))
                if (auto rows = getRows()) rows->choose(*row);
            result = 0;
            return true;
        }
        default:
            return cWIN32Component::handleMessage(message, wParam, lParam, result);
    }
}

void cCompletionRowsPeer::paint() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paint;
    const host::HDC dc = host::beginPaint(window, paint);
    auto rows = getRows();
    if (dc && rows) {
        host::RECT client;
        if (host::getClientRect(window, client)) {
            host::fillRect(dc, client, host::getSysColorBrush(host::COLOR_WINDOW));
            host::setBkMode(dc, host::TRANSPARENT);
            host::setTextColor(dc, host::getSysColor(host::COLOR_WINDOWTEXT));
            const int height = rowHeight(dc);
            const host::HFONT font = fontHandle();
            const host::HGDIOBJ previousFont = font ? host::selectObject(dc, font) : nullptr;
            const auto dpi = static_cast<std::int32_t>(getWindowDpi());
            const int inset = host::mulDiv(kTextInset, dpi, 96);
            const int padding = host::mulDiv(kRowPadding, dpi, 96);
            const bool oneLine = rows->getLinesPerRow() == 1;
            int top = 0;
            for (const cString& row : rows->getRows()) {
                // A row that starts inside the client area is still drawn when its lower part is
                // cut off.
                if (top >= client.bottom) break;
                host::RECT box{client.left + inset, top + padding, client.right - inset, top + height - padding};
                // DT_NOPREFIX shows an ampersand as typed. DT_VCENTER works only together with
                // DT_SINGLELINE, so wrapped rows start at the top of their box.
                host::drawText(dc, detail::toU16String(row), box,
                               host::DT_NOPREFIX | (oneLine ? host::DT_SINGLELINE | host::DT_VCENTER |
                                                                  host::DT_END_ELLIPSIS
                                                            : host::DT_WORDBREAK));
                top += height;
            }
            if (previousFont) host::selectObject(dc, previousFont);
        }
    }
    // Runs even when the component is gone, since each successful beginPaint needs its endPaint.
    if (dc) host::endPaint(window, paint);
}

}  // namespace zemUI
