#pragma once

#include "ui/cComponent.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemUI {

class cMouseEvent;

// One row of a file list: a name in the shown folder.
struct sFileListEntry {
    cString name;
    bool isFolder = false;
};

// The list of the file chooser window: one row per entry, 18 units high,
// from the top row on. A press selects the row under the pointer, a double
// click (or Enter) activates the selected one, the wheel scrolls by three
// rows and the arrow keys move the selection. Its peer
// (cNativeFileListView) draws it. Held by a std::shared_ptr; main thread
// only.
class cFileListView : public cComponent {
public:
    static constexpr int kRowHeight = 18;

    cFileListView();
    ~cFileListView() override;

    // The row, or -1 for none.
    zemCore::EventBase<int> selectionChanged;
    zemCore::EventBase<int> rowActivated;
    // Entries, selection or scrolling changed: the peer draws again.
    zemCore::EventBase<> contentChanged;

    std::shared_ptr<cNativeComponent> createPeer() override;

    // Clears the selection and scrolls to the top.
    void setEntries(std::vector<sFileListEntry> entries);
    const std::vector<sFileListEntry>& getEntries() const { return mEntries; }
    int getSelectedRow() const { return mSelectedRow; }
    // -1 (or a row that does not exist) clears it; a selected row is
    // scrolled into view.
    void selectRow(int row);
    // Fires rowActivated for an existing row.
    void activateRow(int row);
    int getTopRow() const { return mTopRow; }
    // Held between the first row and the last one that still fills the view.
    void scrollTo(int topRow);
    // The row at a height in the component; -1 below the last.
    int rowAt(int y) const;

private:
    void onMouseEvent(const cMouseEvent& event);
    void onMouseWheelEvent(const cMouseEvent& event);
    void onKeyEvent(const cKeyEvent& event, KeyEventAction& action);
    int visibleRows() const;

    std::vector<sFileListEntry> mEntries;
    int mSelectedRow = -1;
    int mTopRow = 0;
};

}  // namespace zemUI
