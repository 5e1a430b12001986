/*
 * Holds the entries, the one selected row and the top row of a file list, and turns mouse, wheel
 * and key input into changes of them. The input handlers go through selectRow, activateRow and
 * scrollTo, which check or clamp what they are given, so a handler may pass a row that does not
 * exist. Each change is stored before its event fires, so a listener that reads the list back sees
 * the new state.
 */
#include "platform/win32/dialogs/cFileListView.h"

#include "platform/win32/dialogs/cNativeFileListView.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/input/cMouseEvent.h"

#include <algorithm>

namespace zemUI {

namespace {

constexpr int kWheelRows = 3;

}  // namespace

cFileListView::cFileListView() : cComponent(false) {
    mouseEvent.connect(this, &cFileListView::onMouseEvent);
    mouseWheelEvent.connect(this, &cFileListView::onMouseWheelEvent);
    keyEvent.connect(this, &cFileListView::onKeyEvent);
}

cFileListView::~cFileListView() {
    mouseEvent.disconnect(this, &cFileListView::onMouseEvent);
    mouseWheelEvent.disconnect(this, &cFileListView::onMouseWheelEvent);
    keyEvent.disconnect(this, &cFileListView::onKeyEvent);
}

std::shared_ptr<cNativeComponent> cFileListView::createPeer() {
    return std::make_shared<cNativeFileListView>(std::static_pointer_cast<cFileListView>(shared_from_this()));
}

void cFileListView::setEntries(std::vector<sFileListEntry> entries) {
    mEntries = std::move(entries);
    mTopRow = 0;
    // Remembered before the reset, so that listeners hear of a lost selection only when there was
    // one; the redraw below is asked for either way.
    const bool hadSelection = mSelectedRow != -1;
    mSelectedRow = -1;
    if (hadSelection) selectionChanged.fire(-1);
    contentChanged.fire();
}

// Counts only rows that fit whole: a height of 100 gives 100 / 18 = 5. The minimum of 1 keeps
// selectRow from scrolling past the row it selects in a view lower than one row.
int cFileListView::visibleRows() const {
    return std::max(1, getBounds().height / kRowHeight);
}

void cFileListView::selectRow(int row) {
    if (row < 0 || row >= static_cast<int>(mEntries.size())) row = -1;
    if (row == mSelectedRow) return;
    mSelectedRow = row;
    if (row >= 0) {
        // Scrolls no further than needed. With 5 visible rows from row 0 on, selecting row 7 makes
        // 7 - 5 + 1 = 3 the top row, and row 7 the last whole one.
        if (row < mTopRow)
            mTopRow = row;
        else if (row >= mTopRow + visibleRows())
            mTopRow = row - visibleRows() + 1;
    }
    selectionChanged.fire(row);
    contentChanged.fire();
}

void cFileListView::activateRow(int row) {
    if (row >= 0 && row < static_cast<int>(mEntries.size())) rowActivated.fire(row);
}

void cFileListView::scrollTo(int topRow) {
    const int last = std::max(0, static_cast<int>(mEntries.size()) - visibleRows());
    topRow = std::clamp(topRow, 0, last);
    if (topRow == mTopRow) return;
    mTopRow = topRow;
    contentChanged.fire();
}

int cFileListView::rowAt(int y) const {
    // Division rounds toward zero, so without this test a height of -5 would count as the top row.
    if (y < 0) return -1;
    const int row = mTopRow + y / kRowHeight;
    return row < static_cast<int>(mEntries.size()) ? row : -1;
}

void cFileListView::onMouseEvent(const cMouseEvent& event) {
    if (event.button() != MouseButton::Left) return;
    if (event.action() == MouseEventAction::Pressed) {
        requestFocus();
        // A press below the last row yields -1 and so clears the selection.
        selectRow(rowAt(event.point().y));
    } else if (event.action() == MouseEventAction::DoubleClicked) {
        const int row = rowAt(event.point().y);
        selectRow(row);
        activateRow(row);
    }
}

void cFileListView::onMouseWheelEvent(const cMouseEvent& event) {
    // A notch away from the user shows the rows above.
    if (event.wheelDelta().y > 0)
        scrollTo(mTopRow - kWheelRows);
    else if (event.wheelDelta().y < 0)
        scrollTo(mTopRow + kWheelRows);
}

void cFileListView::onKeyEvent(const cKeyEvent& event, KeyEventAction& action) {
    if (event.action() != KeyEventKind::Pressed) return;
    switch (event.keyType()) {
        case kDownKey:
            // With nothing selected, -1 + 1 selects row 0. In an empty list the minimum is -1,
            // which changes nothing.
            selectRow(std::min(mSelectedRow + 1, static_cast<int>(mEntries.size()) - 1));
            action = KeyConsumed;
            break;
        case kUpKey:
            selectRow(std::max(mSelectedRow - 1, 0));
            action = KeyConsumed;
            break;
        case kEnterKey:
            // Leaves the action as it came, since there is no row to activate.
            if (mSelectedRow < 0) return;
            activateRow(mSelectedRow);
            action = KeyConsumed;
            break;
        default:
            break;
    }
}

}  // namespace zemUI
