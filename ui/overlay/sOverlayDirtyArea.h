#pragma once

#include <algorithm>
#include <limits>

namespace zemUI {

// An area to repaint: inclusive left, top, right and bottom in the
// coordinates of an overlay tree's root. Empty when right < left or
// bottom < top; it starts empty, with left and top at the largest int and
// right and bottom at the smallest, so that growing it takes the first
// rectangle whole.
struct sOverlayDirtyArea {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();

    bool isEmpty() const { return right < left || bottom < top; }
    void clear() { *this = sOverlayDirtyArea(); }
    // Grows to take in the other area's corners.
    void include(const sOverlayDirtyArea& other) {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }

    bool operator==(const sOverlayDirtyArea&) const = default;
};

}  // namespace zemUI
