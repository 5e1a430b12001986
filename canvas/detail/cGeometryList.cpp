/*
 * Keeps areas in a vector whose positions serve as their indices; both at and combine look them up
 * through find, which holds the range check.
 */
#include "canvas/detail/cGeometryList.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <utility>

namespace zemGraphics::detail {

int cGeometryList::add(cAreaGeometry area) {
    mGeometries.push_back(std::move(area));
    return static_cast<int>(mGeometries.size()) - 1;
}

// The pointer holds only until the next add or clear, since growing the vector may move its
// elements.
cAreaGeometry* cGeometryList::find(int index) {
    if (index < 0 || index >= static_cast<int>(mGeometries.size())) return nullptr;
    return &mGeometries[static_cast<std::size_t>(index)];
}

cAreaGeometry& cGeometryList::at(int index) {
    cAreaGeometry* geometry = find(index);
    if (!geometry) throw zemCore::cExceptionBase(zemCore::cString("Index outside of array bounds"));
    return *geometry;
}

void cGeometryList::combine(int target, int other, cAreaGeometry::Operation operation) {
    cAreaGeometry* changed = find(target);
    const cAreaGeometry* second = find(other);
    if (changed && second) changed->combine(*second, operation);
}

}  // namespace zemGraphics::detail
