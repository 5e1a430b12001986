/*
 * Renders a text box through an overlay controller into an in-memory picture, counts the pixels
 * close to given theme colours, and checks the line starts and character boxes that the rendering
 * leaves in the box. For each picture the fixture's draw builds a new controller, layer and box,
 * lets an entry function alter the box, renders twice and copies the result out. The controller
 * ends with draw while the box stays in the fixture, so layout and scroll offset can be read
 * afterwards, but only once draw has run.
 */
#include "ui/overlay/text/cOverlayControlTextBox.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/tests/InputTestSupport.h"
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

// The text box in its states, in both Windows themes, one 64 x 64 picture
// each on the real canvas, and the real canvas's layout of the box's text.
// With LUMIVOR_SNAPSHOTS set to a folder the pictures are written there as
// "<theme>-textbox-<entry>.png"; the tests probe what the pictures must show.
namespace {

using zemCore::cString;
using zemMath::Rectangle;
using Box = zemUI::cOverlayControlTextBox;

constexpr int kBoxGallerySize = 64;
// The pixel helper blends translucent colours over this same value, so the render call and the
// expected colours must keep sharing it.
const zemMath::Color4<float> kBoxGalleryBackground{0.5f, 0.5f, 0.5f, 1};

struct sBoxGalleryPicture {
    zemImaging::cImage image{zemImaging::RowOrder::TopDown, {kBoxGallerySize, kBoxGallerySize},
                             zemImaging::PixelFormat::BGRA, 0};

    // 0xRRGGBB.
    std::uint32_t at(int x, int y) const {
        // Rows are stepped by rowBytes() because a row may be wider than its pixels; each pixel
        // takes four bytes, blue first. The coordinates are not checked, so a caller must keep
        // both within 0 to 63.
        const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    // Pixels of the rectangle within 24 of the colour in every channel.
    int near(std::uint32_t pixel, const Rectangle<int>& r) const {
        int count = 0;
        // Clipping to the picture keeps at() inside the buffer. An empty rectangle, or one wholly
        // outside, counts 0, so a probe that expects more than some number of pixels fails on it.
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kBoxGallerySize); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kBoxGallerySize); ++x) {
                const std::uint32_t here = at(x, y);
                bool close = true;
                for (int shift : {0, 8, 16}) {
                    const int a = static_cast<int>((here >> shift) & 0xFF);
                    const int b = static_cast<int>((pixel >> shift) & 0xFF);
                    // The bound is inclusive: for a wanted channel of 128, values from 104 to 152
                    // pass. One channel outside its range rejects the whole pixel.
                    close = close && std::abs(a - b) <= 24;
                }
                count += close ? 1 : 0;
            }
        return count;
    }
};

// The colour laid over the background.
std::uint32_t boxGalleryPixelOf(const zemMath::Color4<float>& c) {
    auto byte = [&c](float v, float under) {
        // Adding 0.5 before the cast rounds to the nearest byte. White at alpha 0.5 over the 0.5
        // grey gives 0.75, then 191.25 + 0.5, cut to 191 or 0xBF. Channels must lie in 0 to 1, or
        // the bits would spill into the neighbouring colour.
        return static_cast<std::uint32_t>((v * c.alpha + under * (1.0f - c.alpha)) * 255.0f + 0.5f);
    };
    return byte(c.red, kBoxGalleryBackground.red) << 16 | byte(c.green, kBoxGalleryBackground.green) << 8 |
           byte(c.blue, kBoxGalleryBackground.blue);
}

// Sends presses only, without releases. The selection grows from wherever the caret stands, so the
// caller places the caret first.
void boxGalleryShiftRight(Box& box, int presses) {
    for (int i = 0; i < presses; ++i)
        box.handleKeyEvent(zemUI::cKeyEvent(zemUI::KeyEventKind::Pressed, 0, 57, zemUI::ShiftModifier, false, nullptr));
}

using BoxGalleryEntry = std::function<void(Box& box)>;

// A box at (2, 2, 60, 60) holding a text that wraps unless the entry says
// otherwise; no keyboard is attached.
class cOverlayTextBoxGalleryTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        // The current theme and the devices file outlive a single test, so both former values are
        // kept for TearDown to put back.
        mSavedTheme = zemUI::getCurrentTheme();
        mPreviousDevices = host::setInputDevicesFile("/dev/null");
        // Light has to stay first: the layout test takes themes.front() and labels it "light".
        themes.emplace_back("light", std::make_shared<zemUI::cOverlayControlWindowsTheme>());
        themes.emplace_back("dark", std::make_shared<zemUI::cOverlayControlWindowsDarkTheme>());
    }
    void TearDown() override {
        host::setInputDevicesFile(mPreviousDevices);
        // draw installs a plain pointer to a theme that the fixture owns; putting the saved one
        // back here keeps the global from pointing at a theme destroyed with the fixture.
        zemUI::setCurrentTheme(mSavedTheme);
        cInputClockTest::TearDown();
    }

    // Entries that move by lines run after a first drawing has laid the
    // text out.
    sBoxGalleryPicture draw(const std::string& themeName, zemUI::cOverlayControlTheme& theme, const std::string& name,
                            const BoxGalleryEntry& entry, const BoxGalleryEntry& afterLayout = {}) {
        zemUI::setCurrentTheme(&theme);
        auto controller = std::make_unique<zemUI::cOverlayController>();
        controller->setFadeLayers(false);
        controller->setViewport({0, 0, kBoxGallerySize, kBoxGallerySize});
        auto layer =
            std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, kBoxGallerySize, kBoxGallerySize));
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        // Replaces the box of the previous draw, so references taken into the old box's text or
        // layout end here.
        box = std::make_shared<Box>();
        box->setBounds({2, 2, 60, 60});
        box->setText(cString("Liver lobes and bile ducts"));
        layer->insertControl(box, zemUI::cOverlayControlContainer::kAppend);
        // Runs after the default text is set and the box sits in the controller's layer, so an
        // entry can replace the text and ask for focus.
        entry(*box);
        const auto& canvas = controller->getRenderer()->getGraphics();
        sBoxGalleryPicture picture;
        for (int pass = 0; pass < 2; ++pass) {
            // Only the second pass is preceded by this call, when the first has already produced
            // line positions; the picture copied below shows the second pass.
            if (pass == 1 && afterLayout) afterLayout(*box);
            layer->invalidate();
            canvas->beginDraw({0, 0, kBoxGallerySize, kBoxGallerySize});
            controller->render(kBoxGalleryBackground);
            canvas->endDraw();
        }
        canvas->copyOffscreenOutputToImage(picture.image);
        if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
            const std::filesystem::path path =
                std::filesystem::path(folder) / (themeName + "-textbox-" + name + ".png");
            zemImaging::writeImageToPath(picture.image, cString(path.string().c_str()), 0);
        }
        return picture;
    }

    // The layer lies at the origin, so adding the box's own position is enough: an area starting
    // at x 5 in the box starts at 7 in the picture. Needs a box, hence an earlier draw.
    Rectangle<int> areaInPicture() const {
        const Rectangle<int> a = box->textArea();
        return {a.x + box->getBounds().x, a.y + box->getBounds().y, a.width, a.height};
    }

    std::vector<std::pair<std::string, std::shared_ptr<zemUI::cOverlayControlTheme>>> themes;
    zemUITest::cScopedDesktopRegistry desktop;
    // Shared with the layer during draw and kept here afterwards, so the tests can query it once
    // the controller is gone.
    std::shared_ptr<Box> box;

private:
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
    std::string mPreviousDevices;
};

TEST_F(cOverlayTextBoxGalleryTest, TheBoxInEachState) {
    struct sState {
        const char* name;
        BoxGalleryEntry entry;
        BoxGalleryEntry afterLayout;
    };
    const sState states[] = {
        {"wrapped", [](Box&) {}, {}},
        {"selection",
         [](Box& b) {
             b.setText(cString(u"Liver\r\nLung\r\nHeart\r\nBrain"));
             b.setFocused(true);
             // The caret starts inside "Liver" and the eleven Shift steps carry the selection
             // across line breaks, so the band covers more than one line.
             b.setCaretPosition(2);
             boxGalleryShiftRight(b, 11);
         },
         {}},
        {"scrolled",
         [](Box& b) {
             // Eight lines, more than the area can show; the caret is sent to the end, position
             // 30, only after the first layout.
             b.setText(cString(u"C1\r\nC2\r\nC3\r\nC4\r\nC5\r\nC6\r\nC7\r\nT1"));
             b.setFocused(true);
         },
         [](Box& b) { b.setCaretPosition(b.getText().length()); }},
        {"disabled", [](Box& b) { b.setEnabled(false); }, {}},
    };
    for (const auto& [themeName, theme] : themes) {
        for (const sState& state : states) {
            SCOPED_TRACE(themeName + " " + state.name);
            const sBoxGalleryPicture picture = draw(themeName, *theme, state.name, state.entry, state.afterLayout);
            const Rectangle<int> area = areaInPicture();
            const std::string name = state.name;
            const zemMath::Color4<float> ink = theme->getColor(!box->isEnabled() ? 3 : 0);
            EXPECT_GT(picture.near(boxGalleryPixelOf(ink), area), 3) << "some text shows";
            // Taken from the state's name because the controller, which the focus depends on, no
            // longer exists when draw has returned.
            const bool focused = name == "selection" || name == "scrolled";
            const int border = !box->isEnabled() ? 12 : focused ? 11 : 10;
            // Probes one pixel of the left edge halfway down, (2, 32) for these bounds, and wants
            // the exact colour, unlike the tolerant counts used for text.
            EXPECT_EQ(picture.at(box->getBounds().x, box->getBounds().y + box->getBounds().height / 2),
                      boxGalleryPixelOf(theme->getColor(border)))
                << "the border";
            // The default text has no line break, so a second line start can only come from
            // wrapping at the area's width.
            if (name == "wrapped" || name == "disabled") EXPECT_GT(box->getLineStarts().size(), 1u);
            if (name == "selection") {
                EXPECT_GT(picture.near(boxGalleryPixelOf(theme->getColor(7)), area), 100) << "the selection band";
                EXPECT_GT(picture.near(boxGalleryPixelOf(theme->getColor(4)), area), 3) << "the selected text";
                EXPECT_GT(picture.near(boxGalleryPixelOf(theme->getColor(48)), area), 4) << "the caret";
            }
            if (name == "scrolled") {
                // A negative offset means the text has moved up; the caret's colour is then
                // counted inside the area to show that the move brought it into view.
                EXPECT_LT(box->getScrollOffset(), 0.0f);
                EXPECT_GT(picture.near(boxGalleryPixelOf(theme->getColor(48)), area), 4) << "the caret in view";
            }
        }
    }
}

// The canvas keeps a word wider than the area whole on its own line; the
// box's lines are the canvas's.
TEST_F(cOverlayTextBoxGalleryTest, TheLinesAreTheCanvassOwnWithOneBoxPerUnit) {
    // The picture itself is ignored here; draw is called because rendering fills in the line
    // starts and character boxes.
    draw("light", *themes.front().second, "long-word", [](Box& b) {
        b.setText(cString(u"Sternocleidomastoideus of the neck\r\nab\r\n"));
    });
    const cString& text = box->getText();
    const auto& boxes = box->getCharacterBoxes();
    // One box per UTF-16 unit plus one for the end position: 34 units, a break of 2, "ab" and
    // another break of 2 make 40, hence 41 boxes. Asserted, since the loops below index by it.
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(text.length()) + 1);
    const std::vector<std::int32_t>& starts = box->getLineStarts();
    // At least 0, 23, one more within "of the neck", 36 after the first break and 40 after the
    // last. Stopping here also protects the reads of starts[1] and starts[2].
    ASSERT_GE(starts.size(), 5u) << "the words wrap, then two line breaks";
    for (std::size_t line = 0; line < starts.size(); ++line) {
        // The last line runs to boxes.size() and so takes in the end position; here that line
        // holds nothing but box 40.
        const std::size_t end = line + 1 < starts.size() ? static_cast<std::size_t>(starts[line + 1]) : boxes.size();
        for (auto i = static_cast<std::size_t>(starts[line]); i < end; ++i)
            EXPECT_EQ(boxes[i].y, boxes[static_cast<std::size_t>(starts[line])].y) << "unit " << i;
        if (line > 0) {
            EXPECT_EQ(boxes[static_cast<std::size_t>(starts[line])].x, 0.0f) << "line " << line;
            EXPECT_GT(boxes[static_cast<std::size_t>(starts[line])].y,
                      boxes[static_cast<std::size_t>(starts[line - 1])].y);
        }
    }
    // The word has 22 units and its space is unit 22, which stays on the first line, so the second
    // begins at 23.
    EXPECT_EQ(starts[1], 23) << "the long word whole, its space hanging";
    EXPECT_EQ(boxes.back().x, 0.0f) << "the end after a final line break starts a new line";

    // Home and End on the second visual line.
    box->setCaretPosition(starts[1] + 1);
    // The caret was put one past the line's start so that Home has to move it.
    box->moveToLineEdge(false, false);
    EXPECT_EQ(box->getCaretPosition(), starts[1]);
    box->moveToLineEdge(true, false);
    // End stops before the line's last unit, the space, because starts[2] itself already belongs
    // to the next line. If the line holds "of the ", starts[2] is 30 and the caret goes to 29.
    EXPECT_EQ(box->getCaretPosition(), starts[2] - 1);
}

}  // namespace
