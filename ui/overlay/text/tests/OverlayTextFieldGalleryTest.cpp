/*
 * Renders a single-line text field through an overlay controller into an in-memory picture and
 * compares the pixels of its text, border, selection, caret, clear button and completion popup
 * with theme colours. Each draw builds a new controller, layer and field, applies an entry
 * function to the field and renders twice before copying the picture. The field outlives the
 * controller in the fixture, so the tests take their probe rectangles and caret offsets from it
 * after draw. Those offsets come from the rendering, so a test must draw before it reads them.
 */
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/cOverlayController.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include "host/system/devices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The text field in its states, in both Windows themes, one 64 x 64 picture
// each on the real canvas. With LUMIVOR_SNAPSHOTS set to a folder the
// pictures are written there as "<theme>-textfield-<entry>.png"; the tests
// probe what the pictures must show.
namespace {

using zemCore::cString;
using zemMath::Rectangle;
using Field = zemUI::cOverlayControlTextField;

constexpr int kFieldGallerySize = 64;
// Both the render call and the expected-colour helper use this value; if they differed, the probes
// of translucent colours would compare against the wrong blend.
const zemMath::Color4<float> kFieldGalleryBackground{0.5f, 0.5f, 0.5f, 1};

struct sFieldGalleryPicture {
    // Top-down row order makes row 0 the top one, so field coordinates can index the picture
    // without flipping y.
    zemImaging::cImage image{zemImaging::RowOrder::TopDown, {kFieldGallerySize, kFieldGallerySize},
                             zemImaging::PixelFormat::BGRA, 0};

    // 0xRRGGBB.
    std::uint32_t at(int x, int y) const {
        // Reads blue, green and red from a four-byte pixel and ignores alpha. There is no range
        // check: x and y must be within 0 to 63.
        const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    // Pixels of the rectangle within 24 of the colour in every channel.
    int near(std::uint32_t pixel, const Rectangle<int>& r) const {
        int count = 0;
        // Cuts the rectangle to the picture, so a probe may reach past an edge. A rectangle
        // without area gives 0, which is how a clear button that is not shown, with its (0, 0, 0,
        // 0), fails the glyph probes.
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kFieldGallerySize); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kFieldGallerySize); ++x) {
                const std::uint32_t here = at(x, y);
                bool close = true;
                // The shifts pick blue, green and red in turn, and all three must be close:
                // 0x808080 accepts 0x989898, which is 24 away, but not 0x998080.
                for (int shift : {0, 8, 16}) {
                    const int a = static_cast<int>((here >> shift) & 0xFF);
                    const int b = static_cast<int>((pixel >> shift) & 0xFF);
                    close = close && std::abs(a - b) <= 24;
                }
                count += close ? 1 : 0;
            }
        return count;
    }
};

// The colour laid over the background.
std::uint32_t fieldGalleryPixelOf(const zemMath::Color4<float>& c) {
    auto byte = [&c](float v, float under) {
        // Ordinary alpha blending with rounding: an opaque 0.5 becomes 127.5 + 0.5, that is 128 or
        // 0x80, while a fully transparent colour yields the background's own 0x80.
        return static_cast<std::uint32_t>((v * c.alpha + under * (1.0f - c.alpha)) * 255.0f + 0.5f);
    };
    return byte(c.red, kFieldGalleryBackground.red) << 16 | byte(c.green, kFieldGalleryBackground.green) << 8 |
           byte(c.blue, kFieldGalleryBackground.blue);
}

using FieldGalleryEntry = std::function<void(zemUI::cOverlayControlContainer& layer, Field& field)>;

// A field at (2, 20, 60, 24) holding "Liver" unless the entry says
// otherwise; no keyboard is attached.
class cOverlayTextFieldGalleryTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        mSavedTheme = zemUI::getCurrentTheme();
        // setInputDevicesFile hands back the file used before, which TearDown needs to undo the
        // change for later tests.
        mPreviousDevices = host::setInputDevicesFile("/dev/null");
        themes.emplace_back("light", std::make_shared<zemUI::cOverlayControlWindowsTheme>());
        themes.emplace_back("dark", std::make_shared<zemUI::cOverlayControlWindowsDarkTheme>());
    }
    void TearDown() override {
        host::setInputDevicesFile(mPreviousDevices);
        // The theme drawn last belongs to the themes member, so the saved pointer must be back in
        // place before the fixture is destroyed.
        zemUI::setCurrentTheme(mSavedTheme);
        cInputClockTest::TearDown();
    }

    // The bounds can be changed because the popup opens below the field: the default ends at y 44
    // and leaves only 20 rows of the picture under it.
    sFieldGalleryPicture draw(const std::string& themeName, zemUI::cOverlayControlTheme& theme,
                              const std::string& name, const FieldGalleryEntry& entry,
                              Rectangle<int> bounds = {2, 20, 60, 24}) {
        zemUI::setCurrentTheme(&theme);
        auto controller = std::make_unique<zemUI::cOverlayController>();
        controller->setFadeLayers(false);
        controller->setViewport({0, 0, kFieldGallerySize, kFieldGallerySize});
        auto layer = std::make_shared<zemUI::cOverlayControlContainer>(
            Rectangle<int>(0, 0, kFieldGallerySize, kFieldGallerySize));
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        // A new field for every picture, so no text, focus, undo history or popup carries over
        // from the state before. References into the former field must not be used after this.
        field = std::make_shared<Field>(false);
        field->setBounds(bounds);
        field->setText(cString("Liver"));
        layer->insertControl(field, zemUI::cOverlayControlContainer::kAppend);
        // The field is already in the layer when the entry runs. That order matters for the popup,
        // which the field's parent presents and which does not open without one.
        entry(*layer, *field);
        const auto& canvas = controller->getRenderer()->getGraphics();
        sFieldGalleryPicture picture;
        // Twice: the first pass lays out and places the popup, which the
        // second draws where it belongs.
        for (int pass = 0; pass < 2; ++pass) {
            layer->invalidate();
            canvas->beginDraw({0, 0, kFieldGallerySize, kFieldGallerySize});
            controller->render(kFieldGalleryBackground);
            canvas->endDraw();
        }
        // Copied after the second pass has ended, before the controller and its canvas go away
        // with this function.
        canvas->copyOffscreenOutputToImage(picture.image);
        if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
            // Theme and entry name together form the file name, so two draws under the same pair
            // would write to the same file.
            const std::filesystem::path path =
                std::filesystem::path(folder) / (themeName + "-textfield-" + name + ".png");
            zemImaging::writeImageToPath(picture.image, cString(path.string().c_str()), 0);
        }
        return picture;
    }

    // The field's rectangle moved into the picture.
    Rectangle<int> inPicture(const Rectangle<int>& r) const {
        return {r.x + field->getBounds().x, r.y + field->getBounds().y, r.width, r.height};
    }

    // Owns the themes for the whole test; draw passes on only their addresses, so entries must not
    // be removed while one is current.
    std::vector<std::pair<std::string, std::shared_ptr<zemUI::cOverlayControlTheme>>> themes;
    zemUITest::cScopedDesktopRegistry desktop;
    std::shared_ptr<Field> field;

private:
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
    std::string mPreviousDevices;
};

TEST_F(cOverlayTextFieldGalleryTest, TheFieldInEachState) {
    struct sState {
        const char* name;
        FieldGalleryEntry entry;
    };
    const sState states[] = {
        {"placeholder", [](zemUI::cOverlayControlContainer&, Field& f) {
             // The default "Liver" has to go first, because the placeholder stands in only for an
             // empty text; the ink expected below changes with it.
             f.setText(cString());
             f.setPlaceholder(cString("Name"));
         }},
        {"prefix", [](zemUI::cOverlayControlContainer&, Field& f) { f.setPrefix(cString("#")); }},
        {"text", [](zemUI::cOverlayControlContainer&, Field&) {}},
        {"masked", [](zemUI::cOverlayControlContainer&, Field& f) { f.setMasksText(true); }},
        {"icon", [](zemUI::cOverlayControlContainer&, Field& f) {
             f.setIconImages(zemUI::makeTemplateButtonImageSet("AlphaShapeTemplate"));
         }},
        {"disabled", [](zemUI::cOverlayControlContainer&, Field& f) { f.setEnabled(false); }},
        {"centred", [](zemUI::cOverlayControlContainer&, Field& f) {
             f.setText(cString("ab"));
             // The flag acts only without focus, so this entry leaves the field unfocused; the two
             // letters leave spare width to centre in.
             f.setBehaviorFlags(Field::kCentreWhenNotFocused);
         }},
        {"scrolled", [](zemUI::cOverlayControlContainer&, Field& f) {
             f.setFocused(true);
             f.setText(cString("Musculus sternocleidomastoideus"));
             // The text has 8 + 1 + 22 = 31 units, so this is its end. Keeping the caret there in
             // view forces the long text to shift left.
             f.setCaretPosition(31);
         }},
    };
    for (const auto& [themeName, theme] : themes) {
        for (const sState& state : states) {
            SCOPED_TRACE(themeName + " " + state.name);
            const sFieldGalleryPicture picture = draw(themeName, *theme, state.name, state.entry);
            const Rectangle<int> text = inPicture(field->textRect());
            // Disabled is tested before empty, so a disabled field expects colour 3 whatever it
            // holds. A prefix does not count as text here, as getText() alone decides between 2
            // and 0.
            const zemMath::Color4<float> ink =
                theme->getColor(!field->isEnabled() ? 3 : field->getText().isEmpty() ? 2 : 0);
            EXPECT_GT(picture.near(fieldGalleryPixelOf(ink), text), 3) << "some text shows";
            // The controller is gone by now, and the focus with it.
            const bool focused = std::string(state.name) == "scrolled";
            const int border = !field->isEnabled() ? 12 : focused ? 11 : 10;
            // One pixel in from the left edge at half height, (3, 32) with the default bounds,
            // compared exactly and not within the tolerance of near().
            EXPECT_EQ(picture.at(field->getBounds().x + 1, field->getBounds().y + field->getBounds().height / 2),
                      fieldGalleryPixelOf(theme->getColor(border)))
                << "the border";
        }
    }
}

TEST_F(cOverlayTextFieldGalleryTest, TheSelectionAndTheCaretInTheirColours) {
    for (const auto& [themeName, theme] : themes) {
        SCOPED_TRACE(themeName);
        const sFieldGalleryPicture selected =
            draw(themeName, *theme, "selection", [](zemUI::cOverlayControlContainer&, Field& f) {
                f.setFocused(true);
                f.setCaretPosition(2);
                // Sent with Shift from caret position 2; the probes below expect the selection to
                // reach the end of "Liver", position 5.
                f.handleKeyEvent(zemUI::cKeyEvent(zemUI::KeyEventKind::Pressed, 0, 22, zemUI::ShiftModifier, false,
                                                  nullptr));
            });
        const Rectangle<int> text = inPicture(field->textRect());
        // Refers into the current field, which the next draw replaces, so the caret part below
        // fetches the offsets again.
        const auto& offsets = field->getCaretOffsets();
        // Without a prefix, an index into the offsets equals a position in the text; a prefix of
        // one unit would move each by one. The pixel trimmed at either end keeps fractional edges
        // out of the band.
        const int from = text.x + static_cast<int>(offsets[2]) + 1;
        const int to = text.x + static_cast<int>(offsets[5]) - 1;
        const Rectangle<int> band{from, text.y, to - from, text.height};
        // The limit grows with the band and equals four full rows of it, far more than stray
        // pixels could reach, yet leaves room for the letters drawn on top.
        EXPECT_GT(selected.near(fieldGalleryPixelOf(theme->getColor(7)), band), band.width * 4)
            << "the selection's background";
        EXPECT_GT(selected.near(fieldGalleryPixelOf(theme->getColor(4)), band), 3) << "the selected text";
        // The strip ends a pixel before the selection starts, so that a blended edge cannot spoil
        // the exact 0.
        EXPECT_EQ(selected.near(fieldGalleryPixelOf(theme->getColor(7)),
                                {text.x, text.y, static_cast<int>(offsets[2]) - 1, text.height}),
                  0)
            << "nothing before the selection";

        const sFieldGalleryPicture caret =
            draw(themeName, *theme, "caret", [](zemUI::cOverlayControlContainer&, Field& f) {
                f.setFocused(true);
                f.setCaretPosition(1);
            });
        // The text rectangle from the first draw still applies, as both fields have the same
        // bounds and settings; only the offset is read from the new one.
        const int x = text.x + static_cast<int>(field->getCaretOffsets()[1]);
        const int y = text.y + text.height / 2;
        // The window is 3 wide and 9 high around the caret's middle. A line one pixel wide fills 9
        // of the 27, above the limit of 6, and the spare column on each side absorbs rounding.
        EXPECT_GT(caret.near(fieldGalleryPixelOf(theme->getColor(48)), {x - 1, y - 4, 3, 9}), 6) << "the caret";
    }
}

TEST_F(cOverlayTextFieldGalleryTest, TheClearButtonGlyphAndItsHover) {
    for (const auto& [themeName, theme] : themes) {
        for (bool hover : {false, true}) {
            SCOPED_TRACE(themeName + (hover ? " hover" : ""));
            const sFieldGalleryPicture picture = draw(
                themeName, *theme, hover ? "clear-hover" : "clear",
                [hover](zemUI::cOverlayControlContainer&, Field& f) {
                    // Must come before the hover: the button's rectangle stays all zero until the
                    // button is shown, and the point below is derived from it.
                    f.setClearButtonMode(1);
                    if (!hover) return;
                    zemUI::HitTestEventArg over;
                    // Ten in from the corner in the field's own coordinates, since the event goes
                    // straight to the field without passing through the controller.
                    over.location = {f.clearButtonRect().x + 10, f.clearButtonRect().y + 10};
                    f.handleHitTest(over);
                });
            const Rectangle<int> glyph = inPicture(field->clearButtonRect());
            const std::uint32_t drawn = fieldGalleryPixelOf(theme->getColor(hover ? 11 : 49));
            EXPECT_GT(picture.near(drawn, glyph), 20) << "circle and cross";
            // A 5 by 5 patch over offsets 8 to 12, centred on 10, where the strokes of the cross
            // meet; a bare circle would pass the count above but not this one.
            EXPECT_GT(picture.near(drawn, {glyph.x + 8, glyph.y + 8, 5, 5}), 3) << "the cross's middle";
        }
    }
}

TEST_F(cOverlayTextFieldGalleryTest, TheCompletionPopupOpenBelowTheField) {
    for (const auto& [themeName, theme] : themes) {
        SCOPED_TRACE(themeName);
        const sFieldGalleryPicture picture = draw(
            themeName, *theme, "completion",
            [](zemUI::cOverlayControlContainer&, Field& f) {
                f.setText(cString("L"));
                // Set before the focus opens the popup, because row options are read only when it
                // is first made. Four minimum rows of 10 need 40, just what remains below y 24,
                // whereas the default of 24 would ask for 96. The value must be an int, or reading
                // it throws std::bad_any_cast.
                f.setPopupOptions({{Field::kPopupMinimumRowHeight, 10}});
                f.setCompletionProvider([](const cString&) {
                    return std::vector<cString>{cString("Liver"), cString("Lung")};
                });
                // Comes last: gaining the focus opens the popup, and that happens only if a
                // provider is already set.
                f.setFocused(true);
            },
            {2, 2, 60, 20});
        // Asserted because the container is made on first showing and is dereferenced on the next
        // line.
        ASSERT_TRUE(field->getPopupContainer());
        const Rectangle<int>& popup = field->getPopupContainer()->getBounds();
        // The field ends at 2 + 20 = 22 and the popup starts 2 below it. Its bounds are relative
        // to the layer at the origin, so they need no shift into the picture.
        EXPECT_EQ(popup.y, 24);
        // The colour is asked of the container, as the popup may carry a theme of its own. Two
        // pixels are left out on each side to keep the frame's edge from the count.
        EXPECT_GT(picture.near(fieldGalleryPixelOf(field->getPopupContainer()->getThemeColor(5)),
                               {popup.x + 2, popup.y + 2, popup.width - 4, popup.height - 4}),
                  popup.width * 4)
            << "the popup's background";
    }
}

}  // namespace
