// One character typed into a text field whose completion provider filters
// the structure names of the built-in database grown by the term tool to
// 14,999 structures (tools/sample-data/make-sample-dataset.py terms --scale,
// run by the build): from the control's change to the field's text, the
// list's rows reloaded and the popup placed, beside the provider's call
// alone. Painting, which the message loop does afterwards, is left out.

#include "platform/win32/SystemTheme.h"
#include "platform/win32/cWIN32Component.h"
#include "platform/win32/installNativePeers.h"
#include "platform/win32/widgets/cNativeTextField.h"

#include "ui/cNativePeerFactory.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/widgets/cTextField.h"
#include "ui/windows/cPopupWindow.h"

#include "core/text/JsonText.h"
#include "core/text/cString.h"

#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using zemCore::cString;

// A user's two texts, one character apart, typed and deleted in turn.
const char* const kTexts[] = {"gyr", "gyru"};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names of the grown database with their lower-case forms.
struct sNames {
    std::vector<std::string> lower;
    std::vector<cString> names;
};

const sNames& structureNames() {
    static const sNames names = [] {
        std::ifstream in(std::string(LUMIVOR_SCALED_TERMDB) + "/morphidex.json", std::ios::binary);
        if (!in) throw std::runtime_error("no grown term database at " LUMIVOR_SCALED_TERMDB);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        sNames made;
        const json11::Json parsed = zemCore::parseJsonUtf8(text);
        for (const auto& structure : parsed.array_items()) {
            const std::string& name = structure["name"].string_value();
            made.lower.push_back(lowered(name));
            made.names.emplace_back(name.c_str());
        }
        if (made.names.size() < 14999) throw std::runtime_error("the grown term database holds too few names");
        return made;
    }();
    return names;
}

// Every name holding the typed text, whatever its case, in the database's order.
std::vector<cString> namesContaining(const cString& typed) {
    const sNames& all = structureNames();
    const std::string wanted = lowered(typed.toStdString());
    std::vector<cString> rows;
    for (std::size_t i = 0; i < all.lower.size(); ++i)
        if (all.lower[i].find(wanted) != std::string::npos) rows.push_back(all.names[i]);
    return rows;
}

void completionProviderAlone(benchmark::State& state) {
    // The names are read once, before the clock runs.
    (void)structureNames();
    std::size_t turn = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto found = namesContaining(cString(kTexts[turn++ % 2]));
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(completionProviderAlone)->Unit(benchmark::kMicrosecond);

// A focused field with its popup shown, on a plain top-level of the
// headless display.
class cCompletingField {
public:
    cCompletingField() {
        zemUI::setCurrentTheme(zemUI::currentOverlayTheme().get());
        zemUI::installNativePeers();
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"TextFieldCompletionBench";
        windowClass.lpfnWndProc = &host::defWindowProc;
        // Registered by the first run; a second registration is refused.
        (void)host::registerClassEx(windowClass);
        mTop = host::createWindowEx(0, u"TextFieldCompletionBench", u"", host::WS_POPUP | host::WS_VISIBLE, 100, 100,
                                    400, 100, nullptr, 0, nullptr);
        mRoot->ensurePeerIfMissing();
        dynamic_cast<zemUI::cWIN32Component&>(*mRoot->getPeer()).setHostWindow(mTop);
        mRoot->setBounds({0, 0, 400, 100});
        mRoot->setInsets({10, 10, 10, 69});
        mField->setCompletionProvider(namesContaining);
        mRoot->insertComponent(mField, 0);
        mRoot->setDisplayable(true);
        mDisplay.runUntilIdle();
        host::setActiveWindow(mTop);
        host::setFocus(mField->getNativeHandle());
        mDisplay.runUntilIdle();
        const auto popup = dynamic_cast<zemUI::cNativeTextField&>(*mField->getPeer()).getCompletionPopup();
        if (!popup || !popup->isVisible()) throw std::runtime_error("the completion popup did not show");
    }
    ~cCompletingField() {
        mRoot->setDisplayable(false);
        host::destroyWindow(mTop);
        mDisplay.runUntilIdle();
        zemUI::installNativePeerFactory(nullptr);
        zemUI::setCurrentTheme(nullptr);
    }
    cCompletingField(const cCompletingField&) = delete;
    cCompletingField& operator=(const cCompletingField&) = delete;

    host::cHeadlessDisplay& display() { return mDisplay; }
    zemUI::cTextField& field() { return *mField; }

private:
    host::cHeadlessDisplay mDisplay;
    host::HWND mTop = nullptr;
    std::shared_ptr<zemUITest::cTestContainer> mRoot = std::make_shared<zemUITest::cTestContainer>("root", true);
    std::shared_ptr<zemUI::cTextField> mField = std::make_shared<zemUI::cTextField>();
};

void characterTypedIntoCompletingField(benchmark::State& state) {
    cCompletingField completing;
    const host::HWND window = completing.field().getNativeHandle();
    const std::u16string texts[] = {u"gyr", u"gyru"};
    std::size_t turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The control's change notice carries it to the field and the list.
        host::setWindowText(window, texts[turn++ % 2]);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        completing.display().runUntilIdle();
    }
    if (completing.field().getText().toStdString() != kTexts[(turn + 1) % 2])
        state.SkipWithError("the typed text did not reach the field");
}
BENCHMARK(characterTypedIntoCompletingField)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
