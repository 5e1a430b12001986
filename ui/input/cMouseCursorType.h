#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemUI {

using zemCore::cString;

// A cursor id, as components and overlay controls carry it: 1 to 10 the
// built-in cursors (1 "arrow", 2 "hand", 3 "open hand", 4 "closed hand",
// 5 "arrow north south", 6 "arrow east west", 7 "houseglass", 8 "ibeam",
// 9 "crosshair", 10 "hidden"), 11 and up the types made from cursor
// definitions; 0 none.
using MouseCursor = std::int32_t;

// A cursor type: its id, the name by which it is looked up and, for a type
// defined as another cursor under a new name, that cursor's id (0 when it
// has its own picture or none).
class cMouseCursorType {
public:
    cMouseCursorType(std::int32_t id, const cString& name);
    virtual ~cMouseCursorType();

    std::int32_t id;
    cString name;
    std::int32_t aliasId = 0;
};

using MouseCursorTypeTable = std::map<MouseCursor, std::shared_ptr<cMouseCursorType>>;

// A new table of the ten built-in types.
MouseCursorTypeTable makeBuiltInMouseCursorTypes();

// The process-wide type table, made from makeBuiltInMouseCursorTypes on
// first use and kept until exit. Main thread only: it has no lock.
MouseCursorTypeTable& mouseCursorTypes();

// The id of the first type, in id order, whose name is exactly this one
// (unit for unit, so case counts); 0 when none is. Main thread.
std::int32_t findMouseCursorTypeId(const cString& name);

}  // namespace zemUI
