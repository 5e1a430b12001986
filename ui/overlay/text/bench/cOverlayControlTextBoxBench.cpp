#include "ui/overlay/text/cOverlayControlTextBox.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/cOverlayController.h"

#include "canvas/cGraphics2D.h"

#include "host/system/devices.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

// Typing into the middle of a box of 10^5 UTF-16 units: 100 keystrokes,
// one key event each, every one followed by the rendering pass of the
// 400 x 300 box in its view, which wraps the text anew. Beside it, in the
// same run, one bare Pango layout of the same text wrapped at 400 per
// keystroke. The history counter is the undo history's bytes after the 100
// keystrokes: every text is kept whole.

namespace {

constexpr int kBoxBenchLength = 100000;
constexpr int kBoxBenchStrokes = 100;

// Words of 1 to 12 letters, some capitalised, with a fixed seed.
std::string boxBenchText() {
    std::mt19937 random(20240612);
    std::uniform_int_distribution<int> wordLength(1, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::string text;
    while (static_cast<int>(text.size()) < kBoxBenchLength) {
        const int count = wordLength(random);
        for (int i = 0; i < count; ++i) {
            const char first = i == 0 && letter(random) < 4 ? 'A' : 'a';
            text.push_back(static_cast<char>(first + letter(random)));
        }
        text.push_back(' ');
    }
    text.resize(kBoxBenchLength);
    return text;
}

struct sBoxBenchView {
    zemUI::cOverlayControlWindowsTheme theme;
    std::unique_ptr<zemUI::cOverlayController> controller = std::make_unique<zemUI::cOverlayController>();
    std::shared_ptr<zemUI::cOverlayControlContainer> layer =
        std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, 400, 300));
    std::shared_ptr<zemUI::cOverlayControlTextBox> box = std::make_shared<zemUI::cOverlayControlTextBox>();

    explicit sBoxBenchView(const std::string& text) {
        zemUI::setCurrentTheme(&theme);
        controller->setFadeLayers(false);
        controller->setViewport({0, 0, 400, 300});
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        box->setBounds({0, 0, 400, 300});
        layer->insertControl(box, zemUI::cOverlayControlContainer::kAppend);
        box->setText(zemCore::cString(text));
        box->setCaretPosition(kBoxBenchLength / 2);
        render();
    }
    ~sBoxBenchView() { zemUI::setCurrentTheme(nullptr); }

    void render() {
        const auto& canvas = controller->getRenderer()->getGraphics();
        canvas->beginDraw({0, 0, 400, 300});
        controller->render({1, 1, 1, 1});
        canvas->endDraw();
    }
};

void typeInTheMiddleOfABox(benchmark::State& state) {
    // No keyboard: the touch keyboard stand-in is only recorded.
    const std::string previousDevices = host::setInputDevicesFile("/dev/null");
    const std::string text = boxBenchText();
    std::size_t historyBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<sBoxBenchView>(text);
        state.ResumeTiming();
        for (int stroke = 0; stroke < kBoxBenchStrokes; ++stroke) {
            const char16_t typed = static_cast<char16_t>(u'a' + stroke % 26);
            view->box->handleKeyEvent(
                zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, typed, zemUI::keyTypeFromCode(typed), 0, false, nullptr));
            view->render();
        }
        state.PauseTiming();
        historyBytes = 0;
        for (const auto& entry : view->box->getUndoHistory()) historyBytes += entry.text.size() + sizeof(entry.caret);
        view.reset();
        state.ResumeTiming();
    }
    host::setInputDevicesFile(previousDevices);
    state.counters["historyBytes"] = static_cast<double>(historyBytes);
    state.SetItemsProcessed(state.iterations() * kBoxBenchStrokes);
}

// The same text through Pango alone: one layout wrapped at 400 and its
// extents a keystroke.
void barePangoWrappedPerStroke(benchmark::State& state) {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 96.0);
    PangoContext* context = pango_font_map_create_context(fontMap);
    std::string text = boxBenchText();
    for (auto _ : state) {
        state.PauseTiming();
        std::string edited = text;
        state.ResumeTiming();
        for (int stroke = 0; stroke < kBoxBenchStrokes; ++stroke) {
            edited.insert(edited.size() / 2, 1, static_cast<char>('a' + stroke % 26));
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_width(layout, 400 * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
            pango_layout_set_text(layout, edited.data(), static_cast<int>(edited.size()));
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            benchmark::DoNotOptimize(logical);
            g_object_unref(layout);
        }
    }
    g_object_unref(context);
    g_object_unref(fontMap);
    state.SetItemsProcessed(state.iterations() * kBoxBenchStrokes);
}

BENCHMARK(typeInTheMiddleOfABox)->Unit(benchmark::kMillisecond);
BENCHMARK(barePangoWrappedPerStroke)->Unit(benchmark::kMillisecond);

}  // namespace
