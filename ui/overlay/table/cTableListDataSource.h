#pragma once

#include "ui/overlay/table/cTableDataSource.h"

#include <cstddef>

namespace zemUI {

// A flat list of rows [0] to [n-1], which may also announce moves of rows.
class cTableListDataSource : public cTableDataSource {
public:
    // (from, to, count), around a move of rows.
    zemCore::EventBase<const IndexPath&, const IndexPath&, std::size_t> rowsWillMove;
    zemCore::EventBase<const IndexPath&, const IndexPath&, std::size_t> rowsMoved;

    virtual std::size_t numberOfRows() = 0;
};

}  // namespace zemUI
