#pragma once

#include "host/window/handles.h"

#include <span>
#include <vector>

namespace host::detail {

// A set of whole pixels (a GDI region), kept as Cairo keeps them: disjoint
// rectangles in bands. Held as void* so that no header names Cairo.
class cPixelRegion {
public:
    cPixelRegion();
    explicit cPixelRegion(const RECT& rect);
    cPixelRegion(const cPixelRegion& other);
    cPixelRegion& operator=(const cPixelRegion& other);
    ~cPixelRegion();

    // The pixels whose centres lie inside the polygon, by the even-odd rule
    // (ALTERNATE) or the non-zero winding rule.
    static cPixelRegion polygon(std::span<const POINT> points, bool winding);

    void unite(const cPixelRegion& other);
    void intersect(const cPixelRegion& other);
    void subtract(const cPixelRegion& other);
    void translate(int dx, int dy);

    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] bool contains(int x, int y) const;
    [[nodiscard]] RECT bounds() const;
    [[nodiscard]] std::vector<RECT> rectangles() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    [[nodiscard]] int kind() const;

    // The cairo_region_t.
    [[nodiscard]] void* native() const { return mRegion; }

private:
    void* mRegion = nullptr;
};

}  // namespace host::detail
