#pragma once

#include "ui/overlay/text/cOverlayControlTextBox.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayController.h"
#include "ui/testing/RecordingGraphics2D.h"

#include <memory>
#include <string>
#include <vector>

namespace zemUITest {

// A recording canvas that lays text out as a monospaced font would: every
// unit 10 wide (CR and LF 0), lines as high as `measured`, wrapping at
// whole words at the region's width and a word wider than that at the unit
// that no longer fits; spaces hang past the edge.
class cWrappingGraphics2D : public cRecordingGraphics2D {
public:
    std::vector<zemMath::Rectangle<float>> characterBounds(const zemGraphics::cTextRegion& region) override {
        const zemCore::cString& text = region.text();
        const char16_t* units = text.wideChars();
        const int n = text.length();
        const float width = static_cast<float>(region.bounds().width);
        const auto height = static_cast<float>(measured.height);
        std::vector<zemMath::Rectangle<float>> boxes;
        float x = 0.0f;
        float y = 0.0f;
        const auto newLine = [&] {
            x = 0.0f;
            y += height;
        };
        for (int i = 0; i < n;) {
            const char16_t unit = units[i];
            if (unit == u'\r' || unit == u'\n') {
                boxes.emplace_back(x, y, 0.0f, height);
                if (unit == u'\n' || i + 1 >= n || units[i + 1] != u'\n') newLine();
                ++i;
                continue;
            }
            if (unit == u' ') {
                boxes.emplace_back(x, y, 10.0f, height);
                x += 10.0f;
                ++i;
                continue;
            }
            int end = i;
            while (end < n && units[end] != u' ' && units[end] != u'\r' && units[end] != u'\n') ++end;
            if (x > 0.0f && x + 10.0f * static_cast<float>(end - i) > width) newLine();
            for (; i < end; ++i) {
                if (x > 0.0f && x + 10.0f > width) newLine();
                boxes.emplace_back(x, y, 10.0f, height);
                x += 10.0f;
            }
        }
        return boxes;
    }
};

// A box at (10, 20, 100, 60) in a 300 x 300 layer of a controller, on the
// manual message clock, with a theme whose metrics are all 0 (the text area
// is the whole box), drawn on a wrapping canvas: ten units to a line, lines
// 20 high, three of them in view.
class cOverlayTextBoxTest : public cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        zemUI::setCurrentTheme(&theme);
        controller = std::make_unique<zemUI::cOverlayController>();
        controller->setFadeLayers(false);
        controller->getRoot()->setBounds({0, 0, 300, 300});
        layer = std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, 300, 300));
        box = std::make_shared<zemUI::cOverlayControlTextBox>();
        box->setBounds({10, 20, 100, 60});
        layer->insertControl(box, zemUI::cOverlayControlContainer::kAppend);
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
    }
    void TearDown() override {
        box.reset();
        layer.reset();
        controller.reset();
        zemUI::setCurrentTheme(nullptr);
        cInputClockTest::TearDown();
    }

    void type(const char16_t* text) {
        for (; *text != 0; ++text)
            box->handleKeyEvent(zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, *text, zemUI::keyTypeFromCode(*text),
                                                 0, false, nullptr));
    }
    void press(zemUI::KeyType key, zemUI::ModifierFlags modifiers = 0) {
        box->handleKeyEvent(zemUI::cKeyEvent(zemUI::KeyEventKind::Pressed, 0, key, modifiers, false, nullptr));
    }
    // The recorded calls of one drawing of the box.
    std::vector<std::string> drawBox() {
        canvas->take();
        box->draw(renderer);
        return canvas->take();
    }

    zemUI::cOverlayControlTheme theme;
    std::unique_ptr<zemUI::cOverlayController> controller;
    std::shared_ptr<zemUI::cOverlayControlContainer> layer;
    std::shared_ptr<zemUI::cOverlayControlTextBox> box;
    std::shared_ptr<cWrappingGraphics2D> canvas = std::make_shared<cWrappingGraphics2D>();
    zemUI::cOverlayControlRenderer renderer{canvas};
};

}  // namespace zemUITest
