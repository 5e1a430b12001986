#include "canvas/cD2DGraphics2D.h"
#include "canvas/cTextRegion.h"
#include "canvas/sDrawingSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <random>
#include <string>

// What the overlay text field and text box ask of the canvas at each
// keystroke, and at each caret blink, for texts of 10^3 to 10^5 UTF-16 units.
// Each keystroke inserts one unit in the middle of the text (a different one
// each time, so that no earlier layout fits). Beside them, in the same run,
// one bare Pango layout of the same text and one bare drawing of a ready
// layout, which the paths are compared with.

namespace {

using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

constexpr int editSurfaceWidth = 400;
constexpr int editSurfaceHeight = 300;

// Words of 1 to 12 letters, some capitalised, with a fixed seed.
std::string editingText(int length) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> wordLength(1, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        const int count = wordLength(random);
        for (int i = 0; i < count; ++i) {
            const char first = i == 0 && letter(random) < 4 ? 'A' : 'a';
            text.push_back(static_cast<char>(first + letter(random)));
        }
        text.push_back(' ');
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The text after keystroke `stroke`: one letter inserted in the middle.
std::string afterKeystroke(const std::string& text, std::int64_t stroke) {
    std::string edited = text;
    edited.insert(edited.size() / 2, 1, static_cast<char>('a' + stroke % 26));
    return edited;
}

struct sEditSurface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, editSurfaceWidth, editSurfaceHeight);
    zemGraphics::sDrawingSurface context{surface, editSurfaceWidth, editSurfaceHeight};
    ~sEditSurface() { cairo_surface_destroy(surface); }
};

enum class EditedControl { Field, Box };

std::unique_ptr<zemGraphics::cTextRegion> editedRegion(EditedControl control, const std::string& text) {
    auto region = std::make_unique<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Top));
    region->setFont(std::make_shared<zemGraphics::cFont>(zemCore::cString("Liberation Sans"), -12, false, false));
    region->setText(zemCore::cString(text));
    region->setTextColor(Color4<float>(0, 0, 0, 1));
    if (control == EditedControl::Field) {
        region->setBounds(Rectangle<float>(0, 0, 400, 24), true);
    } else {
        region->setWordWrap(true);
        region->setBounds(Rectangle<float>(0, 0, 400, 300), true);
    }
    return region;
}

void drawRegionFrame(zemGraphics::cD2DGraphics2D& canvas, sEditSurface& target, const zemGraphics::cTextRegion& region) {
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), &target.context);
    canvas.drawTextRegion(region);
    canvas.endDraw();
}

// The field: caret offsets, the size, and the region drawn.
void fieldKeystroke(benchmark::State& state) {
    sEditSurface target;
    zemGraphics::cD2DGraphics2D canvas(Dimension2<int>(editSurfaceWidth, editSurfaceHeight), false);
    const std::string text = editingText(static_cast<int>(state.range(0)));
    auto region = editedRegion(EditedControl::Field, text);
    std::int64_t stroke = 0;
    for (auto _ : state) {
        region->setText(zemCore::cString(afterKeystroke(text, stroke++)));
        benchmark::DoNotOptimize(canvas.caretOffsets(*region));
        benchmark::DoNotOptimize(canvas.measureText(*region));
        drawRegionFrame(canvas, target, *region);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The box: the character boxes, the size of "W", and the wrapped region drawn.
void boxKeystroke(benchmark::State& state) {
    sEditSurface target;
    zemGraphics::cD2DGraphics2D canvas(Dimension2<int>(editSurfaceWidth, editSurfaceHeight), false);
    const std::string text = editingText(static_cast<int>(state.range(0)));
    auto region = editedRegion(EditedControl::Box, text);
    auto letter = editedRegion(EditedControl::Box, "W");
    std::int64_t stroke = 0;
    for (auto _ : state) {
        region->setText(zemCore::cString(afterKeystroke(text, stroke++)));
        benchmark::DoNotOptimize(canvas.characterBounds(*region));
        benchmark::DoNotOptimize(canvas.measureText(*letter));
        drawRegionFrame(canvas, target, *region);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The blink: the unchanged region drawn again.
void caretBlink(benchmark::State& state, EditedControl control) {
    sEditSurface target;
    zemGraphics::cD2DGraphics2D canvas(Dimension2<int>(editSurfaceWidth, editSurfaceHeight), false);
    auto region = editedRegion(control, editingText(static_cast<int>(state.range(0))));
    drawRegionFrame(canvas, target, *region);
    for (auto _ : state) drawRegionFrame(canvas, target, *region);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Pango alone, set up as the canvas sets up its font map.
struct sBarePango {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = nullptr;
    sBarePango() {
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 96.0);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    ~sBarePango() {
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    PangoLayout* layout(EditedControl control, const std::string& text) const {
        PangoLayout* made = pango_layout_new(context);
        PangoFontDescription* description = pango_font_description_from_string("Liberation Sans");
        pango_font_description_set_absolute_size(description, 12 * PANGO_SCALE);
        pango_layout_set_font_description(made, description);
        pango_font_description_free(description);
        if (control == EditedControl::Box) {
            pango_layout_set_wrap(made, PANGO_WRAP_WORD);
            pango_layout_set_width(made, 400 * PANGO_SCALE);
        }
        pango_layout_set_text(made, text.data(), static_cast<int>(text.size()));
        return made;
    }
};

// One bare layout of the edited text and its extents.
void bareLayout(benchmark::State& state, EditedControl control) {
    const sBarePango pango;
    const std::string text = editingText(static_cast<int>(state.range(0)));
    std::int64_t stroke = 0;
    for (auto _ : state) {
        PangoLayout* layout = pango.layout(control, afterKeystroke(text, stroke++));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
        g_object_unref(layout);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One bare drawing of a ready layout, clipped to the control's box.
void bareShowLayout(benchmark::State& state, EditedControl control) {
    sEditSurface target;
    cairo_t* cr = cairo_create(target.surface);
    const sBarePango pango;
    PangoLayout* layout = pango.layout(control, editingText(static_cast<int>(state.range(0))));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double boxHeight = control == EditedControl::Field ? 24 : 300;
    for (auto _ : state) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, 400, boxHeight);
        cairo_clip(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        cairo_surface_flush(target.surface);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(fieldKeystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bareLayout, field, EditedControl::Field)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(boxKeystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bareLayout, box, EditedControl::Box)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(caretBlink, field, EditedControl::Field)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bareShowLayout, field, EditedControl::Field)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(caretBlink, box, EditedControl::Box)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bareShowLayout, box, EditedControl::Box)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
