#pragma once

#include "ui/overlay/table/IndexPath.h"

#include "core/EventBase.h"
#include "core/ManipulationEventArg.h"
#include "core/math/Color4.h"
#include "core/math/Point2.h"
#include "core/text/cString.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>

namespace zemUI {

class cOverlayControl;

// Who a row is, for a pane's cache of row items: rows with one key share an
// item, and the payload becomes the item's user value when it is made. A
// source gives each row a key of its own that stays while the row exists.
struct RowIdentity {
    std::uint64_t key = 0;
    std::any payload;
};

// What a table pane asks about its rows and tells about edits in them, and
// how a source announces changes of its rows. Everything but the cell text
// has a default: enabled, selectable rows in the theme's text colour without
// check marks, drag and drop or identities of their own. Cells are named by
// a row path and a column number (0 for a pane without columns).
//
// Held by shared pointers; panes connect to the events under their own
// identity and react at once, on the firing thread. Main thread only.
class cTableDataSource {
public:
    // After the rows changed wholesale.
    zemCore::EventBase<> reloaded;
    // (first row, count), around an insertion or removal of rows.
    zemCore::EventBase<const IndexPath&, std::size_t> rowsWillBeInserted;
    zemCore::EventBase<const IndexPath&, std::size_t> rowsInserted;
    zemCore::EventBase<const IndexPath&, std::size_t> rowsWillBeRemoved;
    zemCore::EventBase<const IndexPath&, std::size_t> rowsRemoved;
    // What the rows show changed, not the rows themselves.
    zemCore::EventBase<> contentChanged;

    cTableDataSource() = default;
    cTableDataSource(const cTableDataSource&) = delete;
    cTableDataSource& operator=(const cTableDataSource&) = delete;
    virtual ~cTableDataSource() = default;

    virtual zemCore::cString getText(const IndexPath& path, std::int32_t column) = 0;
    virtual bool isChecked(const IndexPath& path, std::int32_t column);
    virtual void setChecked(bool checked, const IndexPath& path, std::int32_t column);
    // 0 off, 1 on, 2 mixed.
    virtual std::int32_t getToggleState(const IndexPath& path, std::int32_t column);
    virtual void setToggleState(std::int32_t state, const IndexPath& path, std::int32_t column);
    virtual bool isRowEnabled(const IndexPath& path);
    virtual bool canSelectRow(const IndexPath& path);
    virtual bool isCellEnabled(const IndexPath& path, std::int32_t column);
    // (0, 0, 0, 0) stands for the theme's text colour.
    virtual zemMath::Color4<float> getRowColor(const IndexPath& path, std::int32_t column);
    // Which of the column's image sets the cell draws with.
    virtual std::uint64_t getImageSetIndex(const IndexPath& path, std::int32_t column);
    // A tap on a button cell; 2 asks the pane to drag the cell's drag object.
    virtual std::int32_t buttonTapped(const IndexPath& path, std::int32_t column, ModifierFlags modifiers,
                                      zemMath::Point2<int> point);
    // Another way of using a cell, which reaches cellActivated as well.
    virtual std::int32_t spareActivation(const IndexPath& path, std::int32_t column, ModifierFlags modifiers,
                                         zemMath::Point2<int> point);
    virtual std::int32_t cellActivated(const IndexPath& path, std::int32_t column);
    // What a drag out of the cell carries; empty for none.
    virtual std::shared_ptr<cOverlayControl> getDragObject(const IndexPath& path, std::int32_t column);
    // Re-ordering by drag: may the dragged rows go before the row, or onto
    // it, and doing so (true when done).
    virtual bool canInsertRows(std::int64_t row, const std::set<IndexPath>& dragged);
    virtual bool canDropOnRow(std::int64_t row, const std::set<IndexPath>& dragged);
    virtual bool insertRows(std::int64_t row, const std::set<IndexPath>& dragged);
    virtual bool dropOnRow(std::int64_t row, const std::set<IndexPath>& dragged);
    virtual RowIdentity getRowIdentity(const IndexPath& path);
};

}  // namespace zemUI
