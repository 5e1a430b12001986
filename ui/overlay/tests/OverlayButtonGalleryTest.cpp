/*
 * Renders overlay controls offscreen under a light and a dark theme and probes single pixels of
 * the result. A test hands draw a callback that fills a layer; draw selects the theme, builds a
 * fresh controller around the layer, renders one frame and returns it as a picture. Expected
 * colours come from the theme or the control and go through galleryPixelOf, which blends them over
 * the same background the frame was cleared with. The current theme is shared state, so the
 * fixture saves it and puts it back.
 */
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlDropDown.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/cOverlayController.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The overlay buttons, the drop-down and the rounded panel in each of their
// looks, in both
// Windows themes, one 64 x 64 picture each. With LUMIVOR_SNAPSHOTS set to a
// folder the pictures are written there as "<theme>-<entry>.png" for a
// person to look at; the tests probe what each picture must show.
namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControlButton;

// The side of the viewport, the layer and the picture alike, so the bounds of a control in the
// layer are also pixel positions in the picture.
constexpr int kGallerySize = 64;
const zemMath::Color4<float> kGalleryBackground{0.5f, 0.5f, 0.5f, 1};

struct sGalleryPicture {
    zemImaging::cImage image{zemImaging::RowOrder::TopDown, {kGallerySize, kGallerySize},
                             zemImaging::PixelFormat::BGRA, 0};

    // 0xRRGGBB.
    std::uint32_t at(int x, int y) const {
        // Rows are rowBytes apart, which need not be the width times 4. The bytes of a pixel are
        // blue, green, red, alpha, hence red from p[2]; alpha is ignored. x and y must lie in 0 to
        // 63, as nothing checks them here.
        const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    // Given the background pixel, 0 means that nothing was drawn; the largest possible result is
    // 64 x 64 = 4096.
    int differingFrom(std::uint32_t pixel) const {
        int count = 0;
        for (int y = 0; y < kGallerySize; ++y)
            for (int x = 0; x < kGallerySize; ++x) count += at(x, y) != pixel ? 1 : 0;
        return count;
    }
};

// The colour laid over the background.
std::uint32_t galleryPixelOf(const zemMath::Color4<float>& c) {
    // Blends one channel over what lies under it and rounds to the nearest byte. The opaque
    // background gives 0.5 * 255 + 0.5 = 128, so 0x808080; white at alpha 0.5 gives 0.75 * 255 +
    // 0.5 = 191.75, cut to 191. Channels must lie in 0 to 1, or a value would spill into the
    // neighbouring byte.
    auto byte = [&c](float v, float under) {
        return static_cast<std::uint32_t>((v * c.alpha + under * (1.0f - c.alpha)) * 255.0f + 0.5f);
    };
    return byte(c.red, kGalleryBackground.red) << 16 | byte(c.green, kGalleryBackground.green) << 8 |
           byte(c.blue, kGalleryBackground.blue);
}

// Builds the entry's controls into the layer and returns the control to
// probe.
using GalleryEntry = std::function<void(zemUI::cOverlayControlContainer& layer)>;

class cOverlayGalleryTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        mSavedTheme = zemUI::getCurrentTheme();
        themes.emplace_back("light", std::make_shared<zemUI::cOverlayControlWindowsTheme>());
        themes.emplace_back("dark", std::make_shared<zemUI::cOverlayControlWindowsDarkTheme>());
    }
    void TearDown() override {
        // Has to happen before the fixture is destroyed, because the current theme is a plain
        // pointer to one of the objects that themes owns.
        zemUI::setCurrentTheme(mSavedTheme);
        cInputClockTest::TearDown();
    }

    // Draws the entry in the theme; the picture is written when asked for.
    sGalleryPicture draw(const std::string& themeName, zemUI::cOverlayControlTheme& theme, const std::string& name,
                         const GalleryEntry& entry) {
        // Selected before a control exists, so one that reads the theme while it is being built
        // finds this one.
        zemUI::setCurrentTheme(&theme);
        auto controller = std::make_unique<zemUI::cOverlayController>();
        // A single frame is rendered, so the layer must not need several to fade in.
        controller->setFadeLayers(false);
        controller->setViewport({0, 0, kGallerySize, kGallerySize});
        auto layer =
            std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, kGallerySize, kGallerySize));
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        // The layer is already part of the controller here, so calls in the callback such as
        // setFocusedChild and showMenu act on an attached layer.
        entry(*layer);
        const auto& canvas = controller->getRenderer()->getGraphics();
        canvas->beginDraw({0, 0, kGallerySize, kGallerySize});
        controller->render(kGalleryBackground);
        canvas->endDraw();
        sGalleryPicture picture;
        // The picture is copied after endDraw, when the frame is finished. Its size was fixed to
        // match the viewport.
        canvas->copyOffscreenOutputToImage(picture.image);
        if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
            const std::filesystem::path path = std::filesystem::path(folder) / (themeName + "-" + name + ".png");
            zemImaging::writeImageToPath(picture.image, zemCore::cString(path.string().c_str()), 0);
        }
        return picture;
    }

    std::vector<std::pair<std::string, std::shared_ptr<zemUI::cOverlayControlTheme>>> themes;
    zemUITest::cScopedDesktopRegistry desktop;

private:
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
};

// A button at (8, 16, 48, 32) with the title "Go", not resized by layout.
std::shared_ptr<cOverlayControlButton> galleryButton(zemUI::cOverlayControlContainer& layer, int kind) {
    // The bounds are relative to the container, so inside a panel the button shifts with the
    // panel's corner.
    auto button = std::make_shared<cOverlayControlButton>(Rectangle<int>(8, 16, 48, 32), kind, true);
    button->setAutoSize(false);
    button->setTitle("Go");
    layer.insertControl(button, zemUI::cOverlayControlContainer::kAppend);
    return button;
}

// Chooses the set that fits the button's kind: push and toggle buttons are made from one template,
// while the last branch, taken by any kind other than 0 and 1, needs three.
void giveGalleryImages(cOverlayControlButton& button) {
    if (button.getKind() == 0)
        button.setImageSet(zemUI::makeTemplateButtonImageSet("AlphaShapeTemplate"));
    else if (button.getKind() == 1)
        button.setImageSet(zemUI::makeTemplateToggleButtonImageSet("AlphaShapeTemplate"));
    else
        button.setImageSet(zemUI::makeTemplateTriStateImageSet("AlphaShapeTemplate", "TwoColourTemplate",
                                                               "DoubleTemplate"));
    button.setImageScale(4.0f);
}

TEST_F(cOverlayGalleryTest, ButtonsInEveryLookAndValue) {
    struct sLook {
        std::string name;
        // The negative values are not visual states. They select setEnabled and setFocusedChild in
        // the callback and must not reach setVisualState.
        int visualState;  // -1: disabled, -2: focused
    };
    const sLook looks[] = {{"normal", 0}, {"highlighted", 1}, {"pressed", 2}, {"disabled", -1}, {"focused", -2}};
    const char* kindNames[] = {"push", "toggle", "threestate"};
    for (const auto& [themeName, theme] : themes) {
        for (int kind = 0; kind < 3; ++kind) {
            // A push button has one value, a toggle button two (unchecked and checked), a
            // three-state button three. That makes 6 values, with and without images, in 5 looks:
            // 60 pictures for a theme.
            const int values = kind == 0 ? 1 : kind == 1 ? 2 : 3;
            for (bool images : {false, true}) {
                for (int value = 0; value < values; ++value) {
                    for (const sLook& look : looks) {
                        // For kind 0 without images, value 0 and the first look this gives
                        // "push-0-normal". The name must differ for each combination, or one
                        // picture would overwrite another in the snapshot folder.
                        const std::string name = std::string(kindNames[kind]) + (images ? "-images" : "") + "-" +
                                                 std::to_string(value) + "-" + look.name;
                        SCOPED_TRACE(themeName + " " + name);
                        // Kept outside the callback because draw destroys its controller before it
                        // returns, while the button is still asked for its colours below.
                        std::shared_ptr<cOverlayControlButton> button;
                        const sGalleryPicture picture =
                            draw(themeName, *theme, name, [&](zemUI::cOverlayControlContainer& layer) {
                                button = galleryButton(layer, kind);
                                if (images) giveGalleryImages(*button);
                                if (kind == 1) button->setChecked(value == 1);
                                if (kind == 2) button->setTriState(value);
                                if (look.visualState == -1) button->setEnabled(false);
                                // The button can take the focus here because galleryButton has
                                // already inserted it into the layer.
                                if (look.visualState == -2) layer.setFocusedChild(button);
                                if (look.visualState >= 0) button->setVisualState(look.visualState);
                            });
                        // The one check that holds for all combinations: something was drawn.
                        EXPECT_GT(picture.differingFrom(galleryPixelOf(kGalleryBackground)), 0);
                        if (kind == 0 && !images) {
                            zemMath::Color4<float> fill;
                            zemMath::Color4<float> border;
                            // Asked after drawing, so the colours belong to the look and value the
                            // callback has set.
                            button->getFillColors(fill, border);
                            // (12, 20) is 4 pixels in from the button's left and top edges at (8,
                            // 16), past the border.
                            EXPECT_EQ(picture.at(12, 20), galleryPixelOf(fill)) << "the fill inside the border";
                        }
                    }
                }
            }
        }
    }
}

TEST_F(cOverlayGalleryTest, DropDownClosedAndOpen) {
    for (const auto& [themeName, theme] : themes) {
        SCOPED_TRACE(themeName);
        for (bool open : {false, true}) {
            std::shared_ptr<zemUI::cOverlayControlDropDown> dropDown;
            const sGalleryPicture picture = draw(themeName, *theme, open ? "dropdown-open" : "dropdown-closed",
                                                 [&](zemUI::cOverlayControlContainer& layer) {
                                                     dropDown = std::make_shared<zemUI::cOverlayControlDropDown>(
                                                         Rectangle<int>(2, 2, 60, 18));
                                                     // Inserted before showMenu, so the menu opens from a
                                                     // drop-down that is already in the layer.
                                                     layer.insertControl(dropDown,
                                                                         zemUI::cOverlayControlContainer::kAppend);
                                                     for (const char* item : {"Heart", "Lung"}) dropDown->addItem(item);
                                                     if (!open) return;
                                                     dropDown->showMenu();
                                                     // Index 1 is the second item, "Lung". The menu is
                                                     // fetched after showMenu, once it is open.
                                                     dropDown->getMenu()->setHighlightedIndex(1);
                                                 });
            EXPECT_EQ(picture.at(5, 5), galleryPixelOf(theme->getColor(5))) << "the box";
            // One comparison covers both cases: closed, the pixel must be background; open, it
            // must not be. The box ends at y 20, so at y 60 only the menu can have painted.
            EXPECT_EQ(picture.at(5, 60) != galleryPixelOf(kGalleryBackground), open) << "the menu below";
        }
    }
}

// The rounded panel behind a button: its fill inside, its outline at the
// edge, the button drawn over the fill.
TEST_F(cOverlayGalleryTest, RoundedPanelWithAButton) {
    for (const auto& [themeName, theme] : themes) {
        SCOPED_TRACE(themeName);
        const sGalleryPicture picture = draw(themeName, *theme, "panel", [](zemUI::cOverlayControlContainer& layer) {
            auto panel = std::make_shared<zemUI::cOverlayControlColoredBackgroundContainer>();
            panel->setBounds({4, 4, 56, 56});
            layer.insertControl(panel, zemUI::cOverlayControlContainer::kAppend);
            galleryButton(*panel, 0);
        });
        EXPECT_EQ(picture.at(12, 10), galleryPixelOf(theme->getColor(5))) << "the fill";
        // (32, 4) is the middle of the panel's top edge, away from the rounded corners, and (32,
        // 10) is the fill 6 pixels below it.
        EXPECT_NE(picture.at(32, 4), picture.at(32, 10)) << "the outline";
        int buttonInk = 0;
        // The button's (8, 16, 48, 32) is moved by the panel's corner at (4, 4), so it covers x 12
        // to 59 and y 20 to 51. The loop counts the pixels there that differ from the fill.
        for (int y = 20; y < 52; ++y)
            for (int x = 12; x < 60; ++x) buttonInk += picture.at(x, y) != picture.at(12, 10) ? 1 : 0;
        EXPECT_GT(buttonInk, 0) << "the button over the fill";
    }
}

}  // namespace
