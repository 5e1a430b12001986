/*
 * Paints the rows of a file list into a native window and repaints whenever the list reports a
 * change. No row data is kept here: each paint reads the entries, the top row and the selection
 * from the list, which is held weakly and may be gone.
 */
#include "platform/win32/dialogs/cNativeFileListView.h"

#include "platform/win32/dialogs/cFileListView.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <string>

namespace zemUI {

namespace {

constexpr host::COLORREF kBackground = host::rgb(255, 255, 255);
constexpr host::COLORREF kText = host::rgb(0, 0, 0);
constexpr host::COLORREF kHighlight = host::rgb(51, 102, 204);
constexpr host::COLORREF kHighlightText = host::rgb(255, 255, 255);
// Logical units between a row's left edge and its text.
constexpr int kTextIndent = 4;

// The brush belongs to this call and is deleted once the rectangle is filled; otherwise each paint
// would leak GDI objects.
void fill(host::HDC dc, const host::RECT& rect, host::COLORREF colour) {
    const host::HBRUSH brush = host::createSolidBrush(colour);
    host::fillRect(dc, rect, brush);
    host::deleteObject(brush);
}

}  // namespace

cNativeFileListView::cNativeFileListView(std::shared_ptr<cFileListView> list) : cWIN32Component(list), mList(list) {
    list->contentChanged.connect(this, &cNativeFileListView::onContentChanged);
}

cNativeFileListView::~cNativeFileListView() {
    // When the list is already being destroyed the lock fails, and there is no connection left to
    // undo.
    if (auto list = mList.lock()) list->contentChanged.disconnect(this, &cNativeFileListView::onContentChanged);
}

cWIN32Component::sWindowClass cNativeFileListView::getWindowClass() const {
    return {u"ZEM_cFileListView"};
}

void cNativeFileListView::onContentChanged() {
    repaint();
}

bool cNativeFileListView::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                        host::LRESULT& result) {
    // The paint covers every pixel.
    return handleOwnPaint(message, result, [this] { paint(); }) ||
           cWIN32Component::handleMessage(message, wParam, lParam, result);
}

void cNativeFileListView::paint() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paintStruct;
    // Paired with endPaint below even when there is no list to draw: beginPaint validates the
    // update region, without which WM_PAINT would keep coming.
    const host::HDC dc = host::beginPaint(window, paintStruct);
    const auto list = mList.lock();
    if (dc && list) {
        host::RECT client{};
        static_cast<void>(host::getClientRect(window, client));
        fill(dc, client, kBackground);
        const auto dpi = static_cast<std::int32_t>(getWindowDpi());
        // Row height and indent are logical units at 96 dpi, scaled to the window's own: at 144
        // dpi they become 27 and 6 pixels.
        const std::int32_t rowHeight = host::mulDiv(cFileListView::kRowHeight, dpi, 96);
        const std::int32_t indent = host::mulDiv(kTextIndent, dpi, 96);
        // A stock font is not deleted, but the earlier font must be selected back before the paint
        // ends.
        const host::HGDIOBJ oldFont = host::selectObject(dc, host::getStockObject(host::DEFAULT_GUI_FONT));
        // Keeps the text from painting its own background over the highlight.
        host::setBkMode(dc, host::TRANSPARENT);
        const auto& entries = list->getEntries();
        std::int32_t top = 0;
        // Stops at the first row that would start below the client area, so the last one drawn may
        // be cut off: a height of 100 with rows of 18 draws six, the sixth starting at 90.
        for (auto row = static_cast<std::size_t>(list->getTopRow()); row < entries.size() && top < client.bottom;
             ++row, top += rowHeight) {
            const host::RECT rowRect{0, top, client.right, top + rowHeight};
            const bool selected = static_cast<int>(row) == list->getSelectedRow();
            if (selected) fill(dc, rowRect, kHighlight);
            host::setTextColor(dc, selected ? kHighlightText : kText);
            // A copy, so that the "/" added for a folder shows on screen without becoming part of
            // the entry's name.
            std::u16string text(entries[row].name.wideChars(), static_cast<std::size_t>(entries[row].name.length()));
            if (entries[row].isFolder) text += u'/';
            host::RECT textRect{indent, top, client.right - indent, top + rowHeight};
            // DT_NOPREFIX draws an "&" in a file name as it is instead of underlining the next
            // letter. A name wider than the rectangle ends in an ellipsis.
            host::drawText(dc, text, textRect,
                           host::DT_LEFT | host::DT_VCENTER | host::DT_SINGLELINE | host::DT_NOPREFIX |
                               host::DT_END_ELLIPSIS);
        }
        host::selectObject(dc, oldFont);
    }
    host::endPaint(window, paintStruct);
}

}  // namespace zemUI
