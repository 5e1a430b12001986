#pragma once

#include "ui/overlay/table/cTableDataSource.h"

#include <cstddef>

namespace zemUI {

// A tree of rows: each row's children are the paths of its own path with one
// index appended.
class cTableTreeDataSource : public cTableDataSource {
public:
    // Whether the source has nothing to show.
    virtual bool isEmpty() = 0;
    // For IndexPath::rootPath, the number of top-level rows.
    virtual std::size_t numberOfChildren(const IndexPath& path) = 0;
};

}  // namespace zemUI
