/*
 * Keeps a set of pixels in a cairo_region_t and turns rectangles and polygons into it. Each object
 * owns one Cairo region: construction creates it, copying duplicates it and the destructor
 * releases it. Only polygon works out geometry itself, row by row; the set operations and queries
 * lean on Cairo. Rectangles have excluded right and bottom edges outside and a position and size
 * inside, so they are converted both ways.
 */
#include "host/gdi/detail/cPixelRegion.h"

#include "host/gdi/gdi.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace host::detail {

namespace {

cairo_region_t* as(void* region) { return static_cast<cairo_region_t*>(region); }

// A reversed rectangle gets size 0 instead of a negative one: left 10 and right 4 become width 0,
// a region without pixels.
cairo_rectangle_int_t toCairo(const RECT& rect) {
    return {rect.left, rect.top, std::max(0, rect.right - rect.left), std::max(0, rect.bottom - rect.top)};
}

}  // namespace

cPixelRegion::cPixelRegion() : mRegion(cairo_region_create()) {}

cPixelRegion::cPixelRegion(const RECT& rect) {
    const cairo_rectangle_int_t area = toCairo(rect);
    mRegion = cairo_region_create_rectangle(&area);
}

cPixelRegion::cPixelRegion(const cPixelRegion& other) : mRegion(cairo_region_copy(as(other.mRegion))) {}

cPixelRegion& cPixelRegion::operator=(const cPixelRegion& other) {
    if (this != &other) {
        // Both destructors release their region, so the two objects must not share one; the old
        // region would leak if it were not released here.
        cairo_region_t* copy = cairo_region_copy(as(other.mRegion));
        cairo_region_destroy(as(mRegion));
        mRegion = copy;
    }
    return *this;
}

cPixelRegion::~cPixelRegion() { cairo_region_destroy(as(mRegion)); }

cPixelRegion cPixelRegion::polygon(std::span<const POINT> points, bool winding) {
    cPixelRegion result;
    if (points.size() < 3) return result;
    // Rows run from the topmost vertex to just before bottom, since the centre of row bottom lies
    // below the whole polygon.
    int top = INT_MAX, bottom = INT_MIN;
    for (const POINT& point : points) {
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    // Each pixel row is sampled through its centre: the crossings of the
    // edges with that line give the spans inside.
    struct sCrossing {
        double x;
        int direction;
    };
    std::vector<sCrossing> crossings;
    for (int y = top; y < bottom; ++y) {
        const double line = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;
            const bool down = a.y < b.y;
            const double low = down ? a.y : b.y;
            const double high = down ? b.y : a.y;
            // Vertices are whole numbers and line ends in .5, so no vertex lies on it and a corner
            // is not counted twice.
            if (line < low || line >= high) continue;
            const double x = a.x + (line - a.y) * static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const sCrossing& l, const sCrossing& r) { return l.x < r.x; });
        int count = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // The count decides the span to the right of this crossing. Two nested squares drawn
            // in the same direction count 1, 2, 1: winding fills all three spans, even-odd leaves
            // the middle one out.
            count += winding ? crossings[i].direction : 1;
            const bool inside = winding ? count != 0 : (count % 2) != 0;
            if (!inside) continue;
            // Pixels whose centre x + 0.5 lies in [from, to).
            const int first = static_cast<int>(std::ceil(crossings[i].x - 0.5));
            // Crossings at 0 and 4 give ceil(-0.5) = 0 and ceil(3.5) = 4, so pixels 0 to 3. A span
            // that holds no centre has last equal to first and is dropped.
            const int last = static_cast<int>(std::ceil(crossings[i + 1].x - 0.5));
            if (last > first) {
                const cairo_rectangle_int_t span{first, y, last - first, 1};
                cairo_region_union_rectangle(as(result.mRegion), &span);
            }
        }
    }
    return result;
}

void cPixelRegion::unite(const cPixelRegion& other) { cairo_region_union(as(mRegion), as(other.mRegion)); }

void cPixelRegion::intersect(const cPixelRegion& other) { cairo_region_intersect(as(mRegion), as(other.mRegion)); }

void cPixelRegion::subtract(const cPixelRegion& other) { cairo_region_subtract(as(mRegion), as(other.mRegion)); }

void cPixelRegion::translate(int dx, int dy) { cairo_region_translate(as(mRegion), dx, dy); }

bool cPixelRegion::isEmpty() const { return cairo_region_is_empty(as(mRegion)); }

bool cPixelRegion::contains(int x, int y) const { return cairo_region_contains_point(as(mRegion), x, y); }

RECT cPixelRegion::bounds() const {
    if (isEmpty()) return {};
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(as(mRegion), &extents);
    return {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
}

std::vector<RECT> cPixelRegion::rectangles() const {
    std::vector<RECT> result;
    const int count = cairo_region_num_rectangles(as(mRegion));
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(as(mRegion), i, &rect);
        result.push_back({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
    }
    return result;
}

int cPixelRegion::kind() const {
    if (isEmpty()) return NULLREGION;
    return cairo_region_num_rectangles(as(mRegion)) == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace host::detail
