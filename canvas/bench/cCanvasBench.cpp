/*
 * Times the zemGraphics canvas beside plain Cairo and Pango on the same shapes and text, and its
 * caret offsets on two kinds of canvas. The shape runs share shapeX, shapeY and makeImage, and the
 * text runs share sampleText, so both sides of a pair get equal input. Setup stays outside the
 * timed loop; a drawing iteration is one frame, from beginDraw to endDraw on the canvas side and
 * from cairo_save to a surface flush on the Cairo side. Sizes, font and wrap width are written out
 * separately for each side, so a change to one needs the same change in the other.
 */
#include "canvas/image/PixelFormat.h"
#include "canvas/cD2DGraphics2D.h"
#include "canvas/cGDIPlusGraphics2D.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"
#include "canvas/sDrawingSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>
#include <string>

// Each drawing benchmark draws one frame of 1,000 shapes on a 1920 x 1080
// surface, once through the canvas and once as the same bare Cairo calls;
// the text benchmarks lay out one region through the canvas and through
// Pango directly. Compare the pairs within one run.

namespace {

using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int shapesPerFrame = 1000;

struct sTarget {
    // Declared before context, whose initialiser reads it; members are initialised in declaration
    // order.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    zemGraphics::sDrawingSurface context{surface, width, height};
    ~sTarget() { cairo_surface_destroy(surface); }
};

// Shape i's place: spread over the surface, the same in both runs.
float shapeX(int i) { return static_cast<float>((i * 97) % (width - 120)); }
// The modulus leaves room for a 60 high shape: y is at most 999, so it ends by 1059 of 1080. For
// example, i = 17 gives 1037 % 1000 = 37.
float shapeY(int i) { return static_cast<float>((i * 61) % (height - 80)); }

enum class Shape { Rectangle, RoundedRectangle, Ellipse, Image };

zemImaging::cImage makeImage() {
    zemImaging::cImage image(Dimension2<unsigned>(64, 64), zemImaging::PixelFormat::BGRA, 0, nullptr);
    // In BGRA order: blue 40, green 120, red 200, opaque. With alpha 255 the premultiplied values
    // equal the plain ones, so marking the image premultiplied below needs no change to the bytes.
    const std::uint8_t pixel[4] = {40, 120, 200, 255};
    image.fill(pixel);
    image.setPremultipliedAlpha(true);
    return image;
}

void canvasShapes(benchmark::State& state, Shape shape) {
    sTarget target;
    auto canvas = zemGraphics::cD2DGraphics2D::create(Dimension2<int>(width, height), false);
    // beginDraw and endDraw are called through this type. The cast is not checked at run time, so
    // the object that create returns must really derive from cWindowsGraphics2D.
    auto& windows = static_cast<zemGraphics::cWindowsGraphics2D&>(*canvas);
    canvas->setAntialiasing(true);
    const zemImaging::cImage image = makeImage();
    for (auto _ : state) {
        windows.beginDraw(Rectangle<int>(0, 0, 0, 0), &target.context);
        for (int i = 0; i < shapesPerFrame; ++i) {
            canvas->setColor(Color4<float>(0.2f, 0.5f, static_cast<float>(i % 10) / 10.0f, 1.0f));
            const float x = shapeX(i);
            const float y = shapeY(i);
            switch (shape) {
                case Shape::Rectangle: canvas->fillRectangle(static_cast<int>(x), static_cast<int>(y), 100, 60); break;
                case Shape::RoundedRectangle: canvas->fillRoundedRectangle(x, y, 100.0f, 60.0f, 8.0f); break;
                case Shape::Ellipse: canvas->fillEllipse(x, y, 100, 60); break;
                case Shape::Image: canvas->drawImage(image, static_cast<int>(x), static_cast<int>(y)); break;
            }
        }
        windows.endDraw();
    }
    // Counts shapes, not frames, so the reported rate is shapes per second; cairoShapes counts the
    // same way.
    state.SetItemsProcessed(state.iterations() * shapesPerFrame);
}

void cairoShapes(benchmark::State& state, Shape shape) {
    sTarget target;
    cairo_t* cr = cairo_create(target.surface);
    const zemImaging::cImage image = makeImage();
    for (auto _ : state) {
        cairo_save(cr);
        for (int i = 0; i < shapesPerFrame; ++i) {
            // Matches the canvas colour: i = 7 gives blue 0.7. The image case replaces this source
            // with its bitmap, but the colour is still set there, as in canvasShapes.
            cairo_set_source_rgba(cr, 0.2, 0.5, (i % 10) / 10.0, 1.0);
            const double x = shapeX(i);
            const double y = shapeY(i);
            switch (shape) {
                case Shape::Rectangle:
                    cairo_rectangle(cr, x, y, 100, 60);
                    cairo_fill(cr);
                    break;
                case Shape::RoundedRectangle: {
                    const double r = 8, w = 100, h = 60, pi = std::numbers::pi;
                    // Starts without a current point, so that the first arc is not joined by a
                    // line to an earlier position.
                    cairo_new_sub_path(cr);
                    // With y pointing down, growing angles run clockwise on screen. This arc goes
                    // from (x, y + 8) to (x + 8, y); cairo_arc then draws a line from there to the
                    // next arc's start at (x + 92, y), which gives the straight edges without
                    // cairo_line_to.
                    cairo_arc(cr, x + r, y + r, r, pi, 1.5 * pi);
                    cairo_arc(cr, x + w - r, y + r, r, 1.5 * pi, 2 * pi);
                    cairo_arc(cr, x + w - r, y + h - r, r, 0, 0.5 * pi);
                    cairo_arc(cr, x + r, y + h - r, r, 0.5 * pi, pi);
                    cairo_close_path(cr);
                    cairo_fill(cr);
                    break;
                }
                case Shape::Ellipse:
                    cairo_save(cr);
                    cairo_translate(cr, x + 50, y + 30);
                    cairo_scale(cr, 50, 30);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                    // Restored before the fill: the path is not part of the saved state, so the
                    // unit circle remains a 100 x 60 ellipse while the scale and translation are
                    // dropped.
                    cairo_restore(cr);
                    cairo_fill(cr);
                    break;
                case Shape::Image: {
                    // Wraps the image's pixels without copying them, so image must outlive any use
                    // of the bitmap. The stride of 256 is 64 pixels of 4 bytes.
                    cairo_surface_t* bitmap = cairo_image_surface_create_for_data(
                        const_cast<std::uint8_t*>(image.data()), CAIRO_FORMAT_ARGB32, 64, 64, 256);
                    cairo_set_source_surface(cr, bitmap, x, y);
                    cairo_rectangle(cr, x, y, 64, 64);
                    cairo_fill(cr);
                    // Drops only this function's reference; the context keeps its own while the
                    // bitmap is its source, until the next colour or the closing cairo_restore
                    // replaces it.
                    cairo_surface_destroy(bitmap);
                    break;
                }
            }
        }
        cairo_restore(cr);
        cairo_surface_flush(target.surface);
    }
    cairo_destroy(cr);
    state.SetItemsProcessed(state.iterations() * shapesPerFrame);
}

BENCHMARK_CAPTURE(canvasShapes, rectangles, Shape::Rectangle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cairoShapes, rectangles, Shape::Rectangle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(canvasShapes, roundedRectangles, Shape::RoundedRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cairoShapes, roundedRectangles, Shape::RoundedRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(canvasShapes, ellipses, Shape::Ellipse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cairoShapes, ellipses, Shape::Ellipse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(canvasShapes, images, Shape::Image)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cairoShapes, images, Shape::Image)->Unit(benchmark::kMillisecond);

// Text: "Lumivor anatomy " repeated to the length, wrapped in 400 units.

std::string sampleText(int length) {
    // 16 characters, all ASCII, so bytes and characters count alike. Length 100 takes seven
    // copies, 112 characters, cut back to 100; length 10 gives "Lumivor an". The length must not
    // be negative, because it is converted to an unsigned size.
    const std::string words = "Lumivor anatomy ";
    std::string text;
    while (static_cast<int>(text.size()) < length) text += words;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::unique_ptr<zemGraphics::cTextRegion> textRegion(int length) {
    auto region = std::make_unique<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Top));
    region->setFont(std::make_shared<zemGraphics::cFont>(zemCore::cString("Liberation Sans"), -12, false, false));
    region->setText(zemCore::cString(sampleText(length)));
    region->setWordWrap(true);
    // The width of 400 is the wrap width that sPango::layout also sets; the two must stay equal
    // for the lines to break over the same span.
    region->setBounds(Rectangle<float>(0, 0, 400, 0), false);
    region->setTextColor(Color4<float>(0, 0, 0, 1));
    return region;
}

void canvasMeasureText(benchmark::State& state) {
    auto canvas = zemGraphics::cD2DGraphics2D::create(Dimension2<int>(width, height), false);
    const auto region = textRegion(static_cast<int>(state.range(0)));
    // The region stays unchanged between iterations, while pangoMeasureText builds a new layout
    // each time; keep that in mind when comparing the two.
    for (auto _ : state) benchmark::DoNotOptimize(canvas->measureText(*region));
}

void canvasDrawText(benchmark::State& state) {
    sTarget target;
    auto canvas = zemGraphics::cD2DGraphics2D::create(Dimension2<int>(width, height), false);
    auto& windows = static_cast<zemGraphics::cWindowsGraphics2D&>(*canvas);
    const auto region = textRegion(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        windows.beginDraw(Rectangle<int>(0, 0, 0, 0), &target.context);
        canvas->drawTextRegion(*region);
        windows.endDraw();
    }
}

// The same layouts through Pango alone: one font map at 96 dpi, metrics not hinted.
struct sPango {
    // A font map of its own, so the resolution set below does not touch Pango's shared default
    // map.
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = nullptr;
    sPango() {
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 96.0);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        // Leaves glyph advances unrounded by hinting, which affects text widths and so where lines
        // break.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }
    ~sPango() {
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    // Returns a new layout that the caller owns and must release with g_object_unref.
    PangoLayout* layout(const std::string& text) const {
        PangoLayout* made = pango_layout_new(context);
        PangoFontDescription* description = pango_font_description_from_string("Liberation Sans");
        pango_font_description_set_absolute_size(description, 12 * PANGO_SCALE);
        pango_layout_set_font_description(made, description);
        pango_font_description_free(description);
        pango_layout_set_wrap(made, PANGO_WRAP_WORD);
        // Pango widths are in units of 1/1024 of a device unit; a plain 400 would wrap at about
        // 0.4 units.
        pango_layout_set_width(made, 400 * PANGO_SCALE);
        pango_layout_set_text(made, text.data(), static_cast<int>(text.size()));
        return made;
    }
};

void pangoMeasureText(benchmark::State& state) {
    const sPango pango;
    const std::string text = sampleText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PangoLayout* layout = pango.layout(text);
        int w = 0, h = 0;
        // Pango lays text out lazily, so asking for the size is what makes the layout work happen
        // inside the timed loop.
        pango_layout_get_pixel_size(layout, &w, &h);
        benchmark::DoNotOptimize(w + h);
        g_object_unref(layout);
    }
}

void pangoDrawText(benchmark::State& state) {
    sTarget target;
    cairo_t* cr = cairo_create(target.surface);
    const sPango pango;
    const std::string text = sampleText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PangoLayout* layout = pango.layout(text);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);  // the frame needs the size first
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, 400, h);
        // Clips intersect with the one already set, so the cairo_restore at the end of the frame
        // is needed to give the next frame a full surface again.
        cairo_clip(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        // Must follow cairo_clip, which consumes the path and its current point;
        // pango_cairo_show_layout puts the layout's top left corner at the current point.
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        cairo_surface_flush(target.surface);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
}

void canvasCaretOffsets(benchmark::State& state) {
    auto canvas = zemGraphics::cD2DGraphics2D::create(Dimension2<int>(width, height), false);
    auto gdiplus = std::make_shared<zemGraphics::cGDIPlusGraphics2D>(Dimension2<int>(width, height), false);
    const int length = static_cast<int>(state.range(1));
    const auto region = textRegion(length);
    // The first argument picks the canvas, 0 for Direct2D and 1 for GDI+, and the second is the
    // text length. Both canvases are built in either case, outside the timed loop.
    zemGraphics::cGraphics2D& used = state.range(0) == 0 ? *canvas : static_cast<zemGraphics::cGraphics2D&>(*gdiplus);
    // A text the canvas has not laid out yet, each time: its last letter changes.
    const std::string text = sampleText(length - 1);
    int call = 0;
    for (auto _ : state) {
        // The base text is one character short, so the added letter restores the full length. Call
        // 0 adds 'a', call 25 'z' and call 26 'a' again. Building the string and setting it are
        // part of the measured time.
        region->setText(zemCore::cString(text + static_cast<char>('a' + call++ % 26)));
        benchmark::DoNotOptimize(used.caretOffsets(*region));
    }
    state.SetLabel(state.range(0) == 0 ? "Direct2D canvas" : "GDI+ canvas");
}

// The argument is the text length, read as state.range(0); keep the lengths equal within a canvas
// and Pango pair.
BENCHMARK(canvasMeasureText)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(pangoMeasureText)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(canvasDrawText)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(pangoDrawText)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Wrapped text: the Direct2D canvas lays out every prefix (quadratic); the
// GDI+ canvas measures one layout.
BENCHMARK(canvasCaretOffsets)
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({1, 1000})
    ->Args({1, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
