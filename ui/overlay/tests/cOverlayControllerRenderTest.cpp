/*
 * Draws a small controller into an offscreen canvas and checks the pixels, or the bounds and the
 * popup stack where pixels would say too little. pass() renders one frame and returns it as
 * integers. The canvas keeps its content between passes, so comparing a pass with an earlier one
 * shows which area was redrawn. Layers are added with fading off, because the tests compare pure
 * colours. The last test needs no fixture: it starts from a controller that has no renderer yet.
 */
#include "ui/overlay/cOverlayController.h"

#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlContainer;
using zemUI::cOverlayController;

using namespace std::chrono_literals;

constexpr int kPassSize = 64;

// Fills its bounds with its colour.
class cFilledControl : public cOverlayControl {
public:
    cFilledControl(const Rectangle<int>& bounds, const zemMath::Color4<float>& color)
        : cOverlayControl(bounds), color(color) {}
    void draw(zemUI::cOverlayControlRenderer& renderer) override {
        renderer.color = color;
        renderer.fillRoundedRectangle(0, 0, getBounds().width, getBounds().height, 0.0f, false);
    }
    // Assigning this does not invalidate the control, so a test can change what a redraw would
    // show without asking for one.
    zemMath::Color4<float> color;
};

class cFilledContainer : public cOverlayControlContainer {
public:
    cFilledContainer(const Rectangle<int>& bounds, const zemMath::Color4<float>& color)
        : cOverlayControlContainer(bounds), mColor(color) {}
    // Fills first and lets the base draw the children afterwards; the other order would paint over
    // them.
    void draw(zemUI::cOverlayControlRenderer& renderer) override {
        renderer.color = mColor;
        renderer.fillRoundedRectangle(0, 0, getBounds().width, getBounds().height, 0.0f, false);
        cOverlayControlContainer::draw(renderer);
    }

private:
    zemMath::Color4<float> mColor;
};

// 0xRRGGBB of every pixel, row by row.
using PassPixels = std::vector<std::uint32_t>;

const zemMath::Color4<float> kPassBackground{0, 0, 0, 1};
const zemMath::Color4<float> kPassRed{1, 0, 0, 1};
const zemMath::Color4<float> kPassGreen{0, 1, 0, 1};
const zemMath::Color4<float> kPassBlue{0, 0, 1, 1};
constexpr std::uint32_t kPassRedPixel = 0xFF0000;
constexpr std::uint32_t kPassGreenPixel = 0x00FF00;
constexpr std::uint32_t kPassBluePixel = 0x0000FF;

// A 64 x 64 controller on its own offscreen canvas: one layer (green, the
// whole root) holding "left" (blue, (4, 4, 20, 20)) and "owner" (a
// container at (30, 30, 30, 30)).
class cOverlayControllerRenderTest : public zemUITest::cInputClockTest {
protected:
    // The base is set up first and torn down last, so the controller lives entirely within its
    // set-up. The viewport must be set before any pass(), since it gives the controller the
    // renderer that pass() draws with.
    void SetUp() override {
        cInputClockTest::SetUp();
        controller = std::make_unique<cOverlayController>();
        // With fading on, an added layer starts at opacity 0.25 and its colours would be mixed.
        controller->setFadeLayers(false);
        controller->setViewport({0, 0, kPassSize, kPassSize});
        layer->insertControl(left, cOverlayControlContainer::kAppend);
        layer->insertControl(owner, cOverlayControlContainer::kAppend);
        controller->addControl(layer, cOverlayControlContainer::kAppend);
    }
    void TearDown() override {
        controller.reset();
        cInputClockTest::TearDown();
    }

    // Renders one frame and returns its 64 x 64 = 4096 pixels. It invalidates nothing itself, so
    // what is redrawn depends on what became dirty since the previous call.
    PassPixels pass() {
        const auto& canvas = controller->getRenderer()->getGraphics();
        canvas->beginDraw({0, 0, kPassSize, kPassSize});
        controller->render(kPassBackground);
        canvas->endDraw();
        zemImaging::cImage image(zemImaging::RowOrder::TopDown, {kPassSize, kPassSize},
                                 zemImaging::PixelFormat::BGRA, 0);
        canvas->copyOffscreenOutputToImage(image);
        PassPixels pixels;
        for (int y = 0; y < kPassSize; ++y)
            for (int x = 0; x < kPassSize; ++x) {
                // Steps by rowBytes(), as a row may be longer than its 64 * 4 bytes of pixels. A
                // pixel is stored as blue, green, red, alpha, so p[2] goes to the high byte: the
                // bytes 00 00 FF FF become 0xFF0000.
                const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
                pixels.push_back(static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                                 p[0]);
            }
        return pixels;
    }
    static std::uint32_t at(const PassPixels& pixels, int x, int y) { return pixels[y * kPassSize + x]; }

    std::unique_ptr<cOverlayController> controller;
    std::shared_ptr<cFilledContainer> layer =
        std::make_shared<cFilledContainer>(Rectangle<int>(0, 0, kPassSize, kPassSize), kPassGreen);
    std::shared_ptr<cFilledControl> left = std::make_shared<cFilledControl>(Rectangle<int>(4, 4, 20, 20), kPassBlue);
    // Has no fill of its own, so the layer's green shows wherever no popup covers it.
    std::shared_ptr<cOverlayControlContainer> owner =
        std::make_shared<cOverlayControlContainer>(Rectangle<int>(30, 30, 30, 30));
};

TEST_F(cOverlayControllerRenderTest, RedrawsOnlyTheDirtyArea) {
    const PassPixels first = pass();
    EXPECT_EQ(at(first, 10, 10), kPassBluePixel);
    EXPECT_EQ(at(first, 40, 10), kPassGreenPixel);
    EXPECT_EQ(pass(), first) << "nothing dirty: no pixel changes";

    // A colour change without invalidation shows only where the pass
    // redraws: inside the control's dirty area.
    left->color = kPassRed;
    // Well away from the left control, whose last pixel is 23 both ways, so the pending red must
    // not appear yet.
    layer->invalidateRect(40, 40, 42, 42, 0);
    const PassPixels second = pass();
    int changed = 0;
    for (int y = 0; y < kPassSize; ++y)
        for (int x = 0; x < kPassSize; ++x)
            if (at(second, x, y) != at(first, x, y)) ++changed;
    EXPECT_EQ(changed, 0) << "the dirty area did not touch the left control";

    left->invalidate();
    const PassPixels third = pass();
    for (int y = 0; y < kPassSize; ++y)
        for (int x = 0; x < kPassSize; ++x) {
            // The control covers 4 to 23. One more pixel on each side is left open, as the redrawn
            // area may be slightly larger than the bounds; beyond that the earlier pixels must
            // remain.
            const bool inside = x >= 3 && x <= 24 && y >= 3 && y <= 24;
            if (!inside) EXPECT_EQ(at(third, x, y), at(first, x, y)) << x << ", " << y;
        }
    EXPECT_EQ(at(third, 10, 10), kPassRedPixel);
}

TEST_F(cOverlayControllerRenderTest, DrawsAPopupAtItsOwnersPositionAndClearsItWhenDismissed) {
    pass();
    // The bounds count from the owner, not from the root: 30 + 5 = 35, and with a size of 10 the
    // popup covers 35 to 44 both ways.
    auto popup = std::make_shared<cFilledControl>(Rectangle<int>(5, 5, 10, 10), kPassRed);
    owner->presentPopupFromHere(popup, 0);
    const PassPixels shown = pass();
    EXPECT_EQ(at(shown, 35, 35), kPassRedPixel);
    EXPECT_EQ(at(shown, 44, 44), kPassRedPixel);
    EXPECT_EQ(at(shown, 45, 45), kPassGreenPixel);
    // Placed by its own bounds alone, the popup would cover 5 to 14 and turn this pixel red.
    EXPECT_EQ(at(shown, 6, 6), kPassBluePixel) << "not at the root's origin";

    // The test invalidates nothing here: dismissing has to mark the popup's old area dirty itself,
    // or the red would stay on the canvas.
    owner->requestDismissPopup(popup);
    const PassPixels dismissed = pass();
    EXPECT_EQ(at(dismissed, 35, 35), kPassGreenPixel);
    EXPECT_EQ(at(dismissed, 44, 44), kPassGreenPixel);
}

TEST_F(cOverlayControllerRenderTest, TrimsAndDismissesPopupsTopFirst) {
    // Each popup holds the owner of the next one.
    std::vector<std::shared_ptr<cOverlayControlContainer>> popups;
    std::vector<std::string> hidden;
    std::shared_ptr<cOverlayControlContainer> nextOwner = owner;
    for (int i = 0; i < 3; ++i) {
        auto popup = std::make_shared<cOverlayControlContainer>(Rectangle<int>(1, 1, 20, 20));
        auto inner = std::make_shared<cOverlayControlContainer>(Rectangle<int>(1, 1, 10, 10));
        popup->insertControl(inner, cOverlayControlContainer::kAppend);
        popup->visibleChangedEvent.addListener(1, [&hidden, i](bool visible) {
            if (!visible) hidden.push_back("popup " + std::to_string(i));
        });
        // In the first round the owner lies in the layer, afterwards inside the popup presented
        // just before, so the stack grows by one each time.
        nextOwner->presentPopupFromHere(popup, 0);
        popups.push_back(popup);
        nextOwner = inner;
    }
    ASSERT_EQ(controller->getPopupStack().size(), 3u) << "an owner inside the top popup keeps the stack";

    // The popup named goes as well: of 0, 1 and 2 the call removes 2, then 1, and leaves 0. Top
    // first means that a popup goes before the one that holds its owner.
    controller->dismissPopupsDownTo(popups[1]);
    ASSERT_EQ(controller->getPopupStack().size(), 1u);
    EXPECT_EQ(controller->getPopupStack()[0].popup, popups[0]);
    EXPECT_TRUE(popups[0]->isVisible());
    EXPECT_EQ(hidden, (std::vector<std::string>{"popup 2", "popup 1"}));

    // Popup 2 was dismissed above. A popup that is no longer on the stack and null are both
    // ignored, instead of emptying the stack.
    controller->dismissPopupsDownTo(popups[2]);
    controller->dismissPopupsDownTo(nullptr);
    EXPECT_EQ(controller->getPopupStack().size(), 1u) << "a popup not on the stack changes nothing";

    auto other = std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 5, 5));
    left->setVisible(true);
    // The layer lies inside none of the popups, so popup 0 is dismissed: the size stays 1, but the
    // entry is a different one.
    layer->presentPopupFromHere(other, 0);
    ASSERT_EQ(controller->getPopupStack().size(), 1u) << "an owner outside every popup: the stack is trimmed";
    EXPECT_EQ(controller->getPopupStack()[0].popup, other);
    EXPECT_FALSE(popups[0]->isVisible());
}

TEST_F(cOverlayControllerRenderTest, PlacesHoverTextInsideTheRoot) {
    struct sCase {
        const char* tooltip;
        int pointerX;
        bool atOrigin;
    };
    // A short text near the left edge, the same one near the right edge, where it may have to
    // shift left, and a text too large for the root, which falls back to the origin.
    const sCase cases[] = {{"Rib", 2, false}, {"Rib", 60, false}, {"Sternocleidomastoid muscle, clavicular head", 5, true}};
    auto bottom = std::make_shared<cFilledControl>(Rectangle<int>(0, 50, 64, 14), kPassRed);
    layer->insertControl(bottom, cOverlayControlContainer::kAppend);
    auto producer = std::make_shared<zemUITest::cTestMouseProducer>();
    controller->setMouseEventProducer(producer, true);
    for (const sCase& testCase : cases) {
        SCOPED_TRACE(testCase.tooltip + std::string(" at ") + std::to_string(testCase.pointerX));
        bottom->tooltip = testCase.tooltip;
        // Goes to the left control first, so that each case enters the bottom control anew and
        // starts a new delay.
        producer->fireMouseEvent(zemUITest::mouse(zemUI::MouseEventAction::Moved, 10, 10));
        producer->fireMouseEvent(zemUITest::mouse(zemUI::MouseEventAction::Moved, testCase.pointerX, 55));
        advance(900ms);
        const auto& hover = controller->getHoverText();
        ASSERT_TRUE(hover->isVisible());
        EXPECT_EQ(hover->bounds().y, 64) << "below the control before the pass";
        // The text starts at y = 50 + 14 = 64, just past the root's lower edge; rendering is what
        // moves it inside.
        pass();
        const Rectangle<int> placed = hover->bounds();
        if (testCase.atOrigin) {
            EXPECT_EQ(placed.x, 0);
            EXPECT_EQ(placed.y, 0);
        } else {
            EXPECT_GT(placed.width, 0);
            EXPECT_EQ(placed.y + placed.height, kPassSize) << "moved up just enough";
            // The pointer's x is kept unless the text would pass the right edge; then x becomes 64
            // - width. The width is read from the result, as it depends on how the text is
            // measured.
            EXPECT_EQ(placed.x, std::min(testCase.pointerX, kPassSize - placed.width));
        }
    }
}

TEST_F(cOverlayControllerRenderTest, TheViewportSizesTheCanvasByTheScaleAndKeepsTheRootsPosition) {
    auto canvas = zemGraphics::cD2DGraphics2D::create({10, 10}, true);
    canvas->setScale(2.0f);
    controller->setRenderer(zemUI::cOverlayControlRenderer::create(canvas));
    controller->getRoot()->setBounds({3, 4, 10, 10});
    std::vector<Rectangle<int>> reported;
    controller->viewportChangedEvent.addListener(1, [&](const Rectangle<int>& viewport) { reported.push_back(viewport); });
    controller->setViewport({5, 6, 30, 21});
    // 30 x 21 at a scale of 2 needs 60 x 42 pixels.
    EXPECT_EQ(canvas->getSize(), (zemMath::Dimension2<int>(60, 42)));
    // The root takes the viewport's size but not its position (5, 6), which is passed on in the
    // event alone.
    EXPECT_EQ(controller->getRoot()->getBounds(), Rectangle<int>(3, 4, 30, 21));
    EXPECT_EQ(reported, (std::vector<Rectangle<int>>{{5, 6, 30, 21}}));
}

TEST(cOverlayControllerRenderWithoutLayerTest, DrawsNothingWithoutARendererOrALayer) {
    cOverlayController controller;
    controller.render(kPassBackground);
    EXPECT_FALSE(controller.getRenderer());
    // The first viewport creates the renderer, so the check that there is none has to come before
    // it.
    controller.setViewport({0, 0, 8, 8});
    auto owner = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 4, 4));
    controller.showPopup(owner, std::make_shared<cOverlayControl>(Rectangle<int>(0, 0, 2, 2)), 0);
    const auto& canvas = controller.getRenderer()->getGraphics();
    canvas->beginDraw({0, 0, 8, 8});
    controller.render(kPassRed);
    canvas->endDraw();
    zemImaging::cImage image(zemImaging::RowOrder::TopDown, {8, 8}, zemImaging::PixelFormat::BGRA, 0);
    canvas->copyOffscreenOutputToImage(image);
    // Byte 2 is the red of the first pixel, which the red background would have set to 255.
    EXPECT_EQ(image.data()[2], 0) << "no layer: not even the background";
}

}  // namespace
