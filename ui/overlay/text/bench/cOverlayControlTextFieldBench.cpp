#include "ui/overlay/text/cOverlayControlTextField.h"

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

// Typing into the middle of a field of 10^5 UTF-16 units: 100 keystrokes,
// one key event each, every one followed by the rendering pass of the
// 400 x 24 field in its view. Beside it, in the same run, one bare Pango
// layout of the same text per keystroke. The history counter is the undo
// history's bytes after the 100 keystrokes: every text is kept whole.

namespace {

constexpr int kFieldBenchLength = 100000;
constexpr int kFieldBenchStrokes = 100;

// Words of 1 to 12 letters, some capitalised, with a fixed seed.
std::string fieldBenchText() {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> wordLength(1, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::string text;
    while (static_cast<int>(text.size()) < kFieldBenchLength) {
        const int count = wordLength(random);
        for (int i = 0; i < count; ++i) {
            const char first = i == 0 && letter(random) < 4 ? 'A' : 'a';
            text.push_back(static_cast<char>(first + letter(random)));
        }
        text.push_back(' ');
    }
    text.resize(kFieldBenchLength);
    return text;
}

struct sFieldBenchView {
    zemUI::cOverlayControlWindowsTheme theme;
    std::unique_ptr<zemUI::cOverlayController> controller = std::make_unique<zemUI::cOverlayController>();
    std::shared_ptr<zemUI::cOverlayControlContainer> layer =
        std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, 400, 24));
    std::shared_ptr<zemUI::cOverlayControlTextField> field = std::make_shared<zemUI::cOverlayControlTextField>(false);

    explicit sFieldBenchView(const std::string& text) {
        zemUI::setCurrentTheme(&theme);
        controller->setFadeLayers(false);
        controller->setViewport({0, 0, 400, 24});
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        field->setBounds({0, 0, 400, 24});
        layer->insertControl(field, zemUI::cOverlayControlContainer::kAppend);
        field->setText(zemCore::cString(text));
        field->setCaretPosition(kFieldBenchLength / 2);
        render();
    }
    ~sFieldBenchView() { zemUI::setCurrentTheme(nullptr); }

    void render() {
        const auto& canvas = controller->getRenderer()->getGraphics();
        canvas->beginDraw({0, 0, 400, 24});
        controller->render({1, 1, 1, 1});
        canvas->endDraw();
    }
};

void typeInTheMiddle(benchmark::State& state) {
    // No keyboard: the touch keyboard stand-in is only recorded.
    const std::string previousDevices = host::setInputDevicesFile("/dev/null");
    const std::string text = fieldBenchText();
    std::size_t historyBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<sFieldBenchView>(text);
        state.ResumeTiming();
        for (int stroke = 0; stroke < kFieldBenchStrokes; ++stroke) {
            const char16_t typed = static_cast<char16_t>(u'a' + stroke % 26);
            view->field->handleKeyEvent(
                zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, typed, zemUI::keyTypeFromCode(typed), 0, false, nullptr));
            view->render();
        }
        state.PauseTiming();
        historyBytes = 0;
        for (const std::string& entry : view->field->getUndoHistory()) historyBytes += entry.size();
        view.reset();
        state.ResumeTiming();
    }
    host::setInputDevicesFile(previousDevices);
    state.counters["historyBytes"] = static_cast<double>(historyBytes);
    state.SetItemsProcessed(state.iterations() * kFieldBenchStrokes);
}

// The same text through Pango alone: one layout and its extents a keystroke.
void barePangoPerStroke(benchmark::State& state) {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 96.0);
    PangoContext* context = pango_font_map_create_context(fontMap);
    std::string text = fieldBenchText();
    for (auto _ : state) {
        state.PauseTiming();
        std::string edited = text;
        state.ResumeTiming();
        for (int stroke = 0; stroke < kFieldBenchStrokes; ++stroke) {
            edited.insert(edited.size() / 2, 1, static_cast<char>('a' + stroke % 26));
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_text(layout, edited.data(), static_cast<int>(edited.size()));
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            benchmark::DoNotOptimize(logical);
            g_object_unref(layout);
        }
    }
    g_object_unref(context);
    g_object_unref(fontMap);
    state.SetItemsProcessed(state.iterations() * kFieldBenchStrokes);
}

BENCHMARK(typeInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(barePangoPerStroke)->Unit(benchmark::kMillisecond);

}  // namespace
