#pragma once

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cGDIPlusGraphics2D.h"
#include "canvas/sDrawingSurface.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace canvasTest {

enum class Kind { D2D, GDIPlus };

inline std::string kindName(Kind kind) { return kind == Kind::D2D ? "D2D" : "GDIPlus"; }

// The family of the font file the tests register (tests/data).
inline constexpr const char* pinnedFamily = "Liberation Sans";

// A transparent 32-bit surface that canvases draw on as their native context.
class cTestSurface {
public:
    explicit cTestSurface(int width = 64, int height = 64)
        : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
        mContext.cairoSurface = mSurface;
        mContext.width = width;
        mContext.height = height;
    }
    ~cTestSurface() { cairo_surface_destroy(mSurface); }
    cTestSurface(const cTestSurface&) = delete;
    cTestSurface& operator=(const cTestSurface&) = delete;

    zemGraphics::sDrawingSurface* context() { return &mContext; }
    int width() const { return mContext.width; }
    int height() const { return mContext.height; }

    // Premultiplied, alpha in the top byte.
    std::uint32_t pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width() || y >= height()) {
            ADD_FAILURE() << "probe (" << x << ", " << y << ") lies outside the surface";
            return 0;
        }
        cairo_surface_flush(mSurface);
        const unsigned char* data = cairo_image_surface_get_data(mSurface);
        return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(mSurface))[x];
    }
    int alpha(int x, int y) const { return static_cast<int>(pixel(x, y) >> 24); }
    bool painted(int x, int y) const { return alpha(x, y) >= 128; }
    int paintedCount() const {
        int count = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) count += painted(x, y) ? 1 : 0;
        return count;
    }
    void writePng(const std::string& path) const { cairo_surface_write_to_png(mSurface, path.c_str()); }

private:
    cairo_surface_t* mSurface;
    zemGraphics::sDrawingSurface mContext;
};

inline std::shared_ptr<zemGraphics::cWindowsGraphics2D> makeCanvas(Kind kind, const zemMath::Dimension2<int>& size,
                                                                   bool offscreen) {
    if (kind == Kind::D2D)
        return std::static_pointer_cast<zemGraphics::cWindowsGraphics2D>(
            zemGraphics::cD2DGraphics2D::create(size, offscreen));
    return std::make_shared<zemGraphics::cGDIPlusGraphics2D>(size, offscreen);
}

// The device coordinate of a canvas coordinate: the Direct2D canvas puts
// pixel edges on whole coordinates, the GDI+ canvas pixel centres.
inline double device(Kind kind, float scale, double value) {
    return kind == Kind::GDIPlus ? scale * value + 0.5 : scale * value;
}

struct sSpan {
    double from;  // canvas units
    double to;
};

// Checks the pixels of one row (or column) against the spans a shape should
// paint there, in canvas units. Pixels whose centres lie within a quarter
// pixel of a span's edge are left out: without antialiasing their fate is
// the rasteriser's tie rule, not the shape's arithmetic.
inline void expectSpans(const cTestSurface& surface, Kind kind, float scale, bool alongRow, int line,
                        const std::vector<sSpan>& spans) {
    const int length = alongRow ? surface.width() : surface.height();
    for (int i = 0; i < length; ++i) {
        const double centre = i + 0.5;
        bool inside = false;
        bool near = false;
        for (const sSpan& span : spans) {
            const double from = device(kind, scale, span.from);
            const double to = device(kind, scale, span.to);
            if (centre > from + 0.25 && centre < to - 0.25) inside = true;
            if (centre >= from - 0.25 && centre <= to + 0.25) near = true;
        }
        const bool painted = alongRow ? surface.painted(i, line) : surface.painted(line, i);
        if (inside) {
            EXPECT_TRUE(painted) << (alongRow ? "row " : "column ") << line << ", pixel " << i << " should be painted";
        } else if (!near) {
            EXPECT_FALSE(painted) << (alongRow ? "row " : "column ") << line << ", pixel " << i
                                  << " should stay clear";
        }
    }
}

// The row whose pixel centre lies nearest to canvas coordinate y.
inline int rowAt(Kind kind, float scale, double y) { return static_cast<int>(device(kind, scale, y)); }

// Each canvas at scale 1 and 2: the cases of the tests that hold for both.
struct sCanvasCase {
    Kind kind;
    float scale;
};

inline std::string caseName(const testing::TestParamInfo<sCanvasCase>& info) {
    return kindName(info.param.kind) + "Scale" + std::to_string(static_cast<int>(info.param.scale));
}

inline auto everyCanvasCase() {
    return testing::Values(sCanvasCase{Kind::D2D, 1.0f}, sCanvasCase{Kind::D2D, 2.0f},
                           sCanvasCase{Kind::GDIPlus, 1.0f}, sCanvasCase{Kind::GDIPlus, 2.0f});
}

// A canvas of the case's kind and scale on a surface of the test's own, with
// antialiasing off so that pixels follow the shapes' coordinates exactly.
class cCanvasCaseTest : public testing::TestWithParam<sCanvasCase> {
protected:
    Kind kind() const { return GetParam().kind; }
    float scale() const { return GetParam().scale; }
    void beginCanvas(const zemMath::Dimension2<int>& size, cTestSurface& target) {
        canvas = makeCanvas(kind(), size, false);
        canvas->setScale(scale());
        canvas->beginDraw(zemMath::Rectangle<int>(0, 0, 0, 0), target.context());
        canvas->setAntialiasing(false);
    }
    void beginCanvas(const zemMath::Dimension2<int>& size = zemMath::Dimension2<int>(64, 64)) {
        beginCanvas(size, surface);
    }

    cTestSurface surface;
    std::shared_ptr<zemGraphics::cWindowsGraphics2D> canvas;
};

}  // namespace canvasTest
