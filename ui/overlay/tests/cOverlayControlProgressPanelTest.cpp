/*
 * Tests a progress bar and the panel that combines it with a title and a status line. Both follow
 * a shared progress object: a change of its value repaints the bar, and a change of value or text
 * rewrites the status line, until another progress replaces it. The panel makes its children when
 * it is put in a parent, and its options decide on the title and the percentage. Positions and
 * drawing are read from a recording canvas whose measured text size the tests can set.
 */
#include "ui/overlay/cOverlayControlProgressPanel.h"

#include "ui/overlay/cOverlayControlProgressBar.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "system/cConcreteProgress.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemMath::Rectangle;
using zemUI::cOverlayControlContainer;
using zemUI::cOverlayControlProgressPanel;
using zemUtilities::cConcreteProgress;

// The text is empty by default, which leaves a status line of the percentage alone.
std::shared_ptr<cConcreteProgress> progressAt(float value, const char* text = "") {
    auto progress = std::make_shared<cConcreteProgress>(cString(text), 1);
    progress->setProgress(value);
    return progress;
}

TEST(cOverlayControlProgressBarTest, FillsInProportionToTheValue) {
    struct sBarCase {
        const char* name;
        // Empty means the bar is given no progress at all. That draws only the outline, while a
        // progress of 0 still draws a fill of width 0.
        std::optional<float> value;
        std::vector<std::string> expected;
    };
    // The radius is a tenth of the height: 2 for the outline, 1.8 (truncated
    // by the canvas's int form) for the fill.
    const std::string outline = "drawRoundedRectangleI 0 0 102 20 1 2";
    // The fill sits 1 inside the outline, so its full width is 102 - 2 = 100 and its height 18.
    // The width is cut, not rounded: 0.999 gives 99.9 and so 99, and the bar looks full only at 1.
    const sBarCase cases[] = {
        {"no progress", std::nullopt, {"setColor 0 0 1 1", outline}},
        {"0", 0.0f, {"setColor 0 0 1 1", outline, "setColor 0 1 0 1", "fillRoundedRectangleI 1 1 0 18 1"}},
        {"1", 1.0f, {"setColor 0 0 1 1", outline, "setColor 0 1 0 1", "fillRoundedRectangleI 1 1 100 18 1"}},
        {"0.999", 0.999f, {"setColor 0 0 1 1", outline, "setColor 0 1 0 1", "fillRoundedRectangleI 1 1 99 18 1"}},
    };
    for (const sBarCase& item : cases) {
        SCOPED_TRACE(item.name);
        auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
        auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
        auto bar = zemUI::makeProgressBar();
        EXPECT_EQ(bar->getBounds(), Rectangle<int>(0, 0, 10, 10));
        bar->setBounds({0, 0, 102, 20});
        // Different colours for outline and fill, so that the recorded calls show which one is
        // being drawn.
        bar->setCustomColor(10, {0, 0, 1, 1});
        bar->setCustomColor(41, {0, 1, 0, 1});
        if (item.value) bar->setProgress(progressAt(*item.value));
        bar->draw(*renderer);
        EXPECT_EQ(canvas->take(), item.expected);
    }
}

TEST(cOverlayControlProgressBarTest, RepaintsOnEveryValueChangeAndNeverFades) {
    auto parent = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 200, 200));
    auto bar = zemUI::makeProgressBar();
    parent->insertControl(bar, cOverlayControlContainer::kAppend);
    EXPECT_FALSE(bar->fadesWhenInactive());
    auto first = progressAt(0.0f);
    bar->setProgress(first);
    int redraws = 0;
    // Added after the first progress is set, so the count covers only the changes that follow.
    bar->redrawNeededEvent.addListener(1, [&](zemUI::cOverlayControl&) { ++redraws; });
    for (float value : {0.25f, 0.5f}) {
        // Cleared before each change, so that each one starts from a bar with nothing left to
        // repaint.
        bar->clearDirtyArea();
        first->setProgress(value);
    }
    EXPECT_EQ(redraws, 2);
    bar->setProgress(progressAt(0.0f));
    // Cleared once more, so that a repaint caused by the replaced progress would not be hidden by
    // an area that is already dirty.
    bar->clearDirtyArea();
    first->setProgress(0.75f);
    EXPECT_EQ(redraws, 2) << "a replaced progress is no longer followed";
}

// A panel of 300 x 200 in a parent, so that its children exist.
struct sPanelFixture {
    // The options go in before the panel is inserted, because insertion makes the children and the
    // options decide whether a title is among them.
    explicit sPanelFixture(int options) {
        panel->setOptions(options);
        parent->insertControl(panel, cOverlayControlContainer::kAppend);
    }
    cString status() const { return panel->getStatusLabel()->getTextRegion()->text(); }

    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);
    std::shared_ptr<cOverlayControlContainer> parent =
        std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 400, 400));
    std::shared_ptr<cOverlayControlProgressPanel> panel =
        std::make_shared<cOverlayControlProgressPanel>(Rectangle<int>(8, 8, 300, 200));
};

TEST(cOverlayControlProgressPanelTest, StatusLineFollowsTheOptions) {
    struct sStatusCase {
        int options;
        const char* text;
        float value;
        const char* expected;
    };
    // Bit 1 adds the percentage; with 2 alone the text stands by itself. The separator appears
    // only when there is text before it. The percentage is cut, so 0.999 reads 99% and 100% is
    // kept for a finished progress.
    const sStatusCase cases[] = {
        {2, "Loading", 0.42f, "Loading"},
        {3, "", 0.42f, "42%"},
        {3, "Loading", 0.42f, "Loading - 42%"},
        {1, "Loading", 0.999f, "Loading - 99%"},
        {1, "", 1.0f, "100%"},
        {1, "", 0.0f, "0%"},
    };
    for (const sStatusCase& item : cases) {
        SCOPED_TRACE(testing::Message() << item.options << " " << item.text << " " << item.value);
        sPanelFixture fixture(item.options);
        auto progress = progressAt(item.value, item.text);
        fixture.panel->setProgress(progress);
        EXPECT_EQ(fixture.status(), item.expected);
        EXPECT_EQ(fixture.panel->getBar()->getProgress(), progress);
    }
}

TEST(cOverlayControlProgressPanelTest, StatusLineFollowsItsProgressUntilReplaced) {
    sPanelFixture fixture(3);
    auto progress = progressAt(0.1f, "Loading");
    // Given before the children exist, it reaches the bar when it is made.
    auto unplaced = std::make_shared<cOverlayControlProgressPanel>(Rectangle<int>(0, 0, 300, 200));
    // The panel has no bar yet at this point, so it has to remember the progress and pass it on
    // once insertion has made one.
    unplaced->setProgress(progress);
    fixture.parent->insertControl(unplaced, cOverlayControlContainer::kAppend);
    EXPECT_EQ(unplaced->getBar()->getProgress(), progress);

    fixture.panel->setProgress(progress);
    progress->setProgress(0.5f);
    EXPECT_EQ(fixture.status(), "Loading - 50%");
    progress->setText(cString("Unpacking"));
    EXPECT_EQ(fixture.status(), "Unpacking - 50%");
    // The new progress has no text, so the old one's text must vanish from the line, and changing
    // the old one afterwards must not bring it back.
    fixture.panel->setProgress(progressAt(0.2f));
    progress->setText(cString("Old"));
    EXPECT_EQ(fixture.status(), "20%");
}

TEST(cOverlayControlProgressPanelTest, StacksTitleBarAndStatusAndMeasuresTheTitleOnce) {
    sPanelFixture fixture(2);
    const auto& panel = fixture.panel;
    panel->setTitle(cString("Loading the dataset"));
    const auto& title = panel->getTitleLabel();
    ASSERT_NE(title, nullptr);
    const auto& region = *title->getTextRegion();
    EXPECT_EQ(region.font()->size(), zemGraphics::cFont().size() + 4);
    EXPECT_TRUE(region.font()->bold());
    EXPECT_EQ(static_cast<int>(region.alignment()), 18);
    EXPECT_EQ(region.trimming(), zemGraphics::TextTrimming::EllipsisPath);
    EXPECT_EQ(static_cast<int>(panel->getStatusLabel()->getTextRegion()->alignment()), 9);

    // The height the canvas reports for text. Drawing turns it into a title 24 high, with the bar
    // 16 below it at 40. The status line starts 4 below the bar, 40 + 20 + 4 = 64, and takes the
    // rest, 200 - 64 = 136.
    fixture.canvas->measured = {40, 20};
    panel->draw(*fixture.renderer);
    EXPECT_EQ(title->getBounds(), Rectangle<int>(0, 0, 300, 24));
    EXPECT_EQ(region.text(), "Loading the dataset");
    EXPECT_EQ(panel->getBar()->getBounds(), Rectangle<int>(0, 40, 300, 20));
    EXPECT_EQ(panel->getStatusLabel()->getBounds(), Rectangle<int>(0, 64, 300, 136));

    // A larger measurement would show up in the title's height if the panel measured again; the
    // text changes, but the height stays.
    fixture.canvas->measured = {40, 50};
    panel->setTitle(cString("A taller title"));
    panel->draw(*fixture.renderer);
    EXPECT_EQ(title->getBounds(), Rectangle<int>(0, 0, 300, 24)) << "the first height is kept";
    EXPECT_EQ(region.text(), "A taller title");
}

// With no option bits set there are just two children, the bar and the status line. The bar moves
// up to 0, the status line starts at 20 + 4 = 24 and gets the remaining 176, and the text appears
// without its 30%.
TEST(cOverlayControlProgressPanelTest, WithoutTitleTheBarStartsAtTheTop) {
    sPanelFixture fixture(0);
    EXPECT_EQ(fixture.panel->getTitleLabel(), nullptr);
    EXPECT_EQ(fixture.panel->getChildren().size(), 2u);
    fixture.panel->setProgress(progressAt(0.3f, "Step"));
    fixture.panel->draw(*fixture.renderer);
    EXPECT_EQ(fixture.panel->getBar()->getBounds(), Rectangle<int>(0, 0, 300, 20));
    EXPECT_EQ(fixture.panel->getStatusLabel()->getBounds(), Rectangle<int>(0, 24, 300, 176));
    EXPECT_EQ(fixture.status(), "Step");
}

}  // namespace
