/*
 * Moves a table pane's vertical offset through its setter, row steps, wheel, dragging, index strip
 * and held indicator buttons, then compares where it ends. The offset is 0 at the top and negative
 * further down, so its lowest value is the viewport height minus the content height. Tests with
 * cell rows run the fixture's layout before scrolling, because row heights come from that pass.
 * The hold tests share a manual clock: time is advanced, messages are handled, and then the offset
 * is read.
 */
#include "ui/overlay/table/cOverlayControlTablePane.h"

#include "ui/overlay/table/tests/TablePaneTestSupport.h"

#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zemUI::IndexPath;
using zemUITest::cFixedHeightItem;
using zemUITest::cTablePaneFixture;
using zemUITest::makeNumberedRows;

struct sOffsetCase {
    const char* name;
    bool snap;
    float asked;
    // Rounding direction while snapping: with rows of 20, -25 becomes -20 when true and -40 when
    // false.
    bool towardStart;
    float expected;
};

TEST(cOverlayControlTablePaneScrollTest, KeepsTheOffsetInBoundsAndSnapsToRows) {
    // 10 rows of 20: the viewport of 100 lets the offset reach -100; the
    // one of 95 pads the content to 215, whose lowest offset is -120.
    const sOffsetCase cases[] = {
        {"below the lowest", false, -150, true, -100},
        {"above the top", false, 30, true, 0},
        {"inside", false, -25, true, -25},
        {"snapped toward the start", true, -25, true, -20},
        {"snapped toward the end", true, -25, false, -40},
        {"on a row toward the end", true, -40, false, -40},
        {"snapped past the lowest", true, -119, false, -120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapping cases use 95 because it is no multiple of 20, which brings the padding into
        // play. Rounding -119 toward the end gives -120, exactly the lowest offset.
        cTablePaneFixture fixture({0, 0, 100, c.snap ? 95 : 100});
        auto& pane = *fixture.pane;
        pane.setDataSource(makeNumberedRows(10));
        fixture.layout();
        pane.setScrollSnapToItem(c.snap);
        pane.setOffsetY(c.asked, c.towardStart);
        EXPECT_EQ(pane.getOffsetY(), c.expected);
    }
}

// Snapping is on, yet -25 stays as asked, because rows built by the item factory scroll freely. A
// line is the item's 20 plus 1 of spacing, so -25 becomes -46.
TEST(cOverlayControlTablePaneScrollTest, ItemRowsAreNeverSnapped) {
    cTablePaneFixture fixture({0, 0, 100, 95});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(10));
    pane.setItemFactory([](const zemCore::cString&) { return std::make_shared<cFixedHeightItem>(20.0f); });
    pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    pane.setScrollSnapToItem(true);
    pane.setOffsetY(-25, true);
    EXPECT_EQ(pane.getOffsetY(), -25.0f);
    pane.scrollLineDown();
    EXPECT_EQ(pane.getOffsetY(), -46.0f);
    pane.scrollByWheel(-1);
    EXPECT_FLOAT_EQ(pane.getOffsetY(), -46.0f - 21.0f * 2.6f);
}

TEST(cOverlayControlTablePaneScrollTest, BringsRowsIntoViewWithTheLeastMovement) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(10));
    fixture.layout();
    // Row 4 spans 80 to 100 and already fits, so nothing moves. Row 6 ends at 140, 40 below the
    // viewport.
    pane.scrollToRow(4);
    EXPECT_EQ(pane.getOffsetY(), 0.0f);
    pane.scrollToRow(6);
    EXPECT_EQ(pane.getOffsetY(), -40.0f);  // row 6's bottom at the viewport's bottom
    pane.scrollToRow(1);
    EXPECT_EQ(pane.getOffsetY(), -20.0f);  // row 1's top at the top

    pane.setScrollSnapToItem(true);
    pane.setBounds({0, 0, 100, 95});
    pane.setOffsetY(0, true);
    // Row 5 ends at 120 in a viewport of 95. Rounding the 25 back to 20 would cut off the row's
    // last 5.
    pane.scrollToRow(5);
    EXPECT_EQ(pane.getOffsetY(), -40.0f);  // 25 down, rounded toward the last row
}

TEST(cOverlayControlTablePaneScrollTest, StepsByLinesAndPages) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(20));
    fixture.layout();
    pane.scrollLineDown();
    EXPECT_EQ(pane.getOffsetY(), -20.0f);
    // A page is the viewport less one row, 80, so -20 becomes -100.
    pane.scrollPageDown();
    EXPECT_EQ(pane.getOffsetY(), -100.0f);  // a row of the page stays in view
    pane.scrollPageUp();
    pane.scrollLineUp();
    EXPECT_EQ(pane.getOffsetY(), 0.0f);
}

// With unit 0 a step counts the minimum row height plus the separator: 4 x (24 + 8) = 128. Ten
// units would give 1280 and are cut to 300. A floor of -1 enters the sum as it is, -1 + 8 = 7, and
// 2.6 x 7 = 18.2. The 100 rows keep the content's end out of reach, so -300 comes from the cap.
TEST(cOverlayControlTablePaneScrollTest, WheelStepsInEachUnitAndAtMostAPane) {
    struct sWheelCase {
        const char* name;
        int unit;
        float stepAmount;
        int minimumRowHeight;
        float units;
        float expected;
    };
    // Rows of 24 plus a separator of 8, in a pane 300 high.
    const sWheelCase cases[] = {
        {"rows", 0, 4, 24, -1, -128},
        {"rows, capped at the pane's height", 0, 4, 24, -10, -300},
        {"rows without a floor", 0, 2.6f, -1, -1, -18.2f},
        {"pane heights", 1, 0.5f, 24, -1, -150},
        {"pixels", 2, 7, 24, -2, -14},
        {"back up stops at the top", 2, 7, 24, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTablePaneFixture fixture({0, 0, 100, 300});
        auto& pane = *fixture.pane;
        pane.setCustomMetric(8, 8);
        pane.setDataSource(makeNumberedRows(100));
        pane.setMinimumRowHeight(c.minimumRowHeight);
        fixture.layout();
        pane.setWheelStep(c.unit, c.stepAmount);
        pane.scrollByWheel(c.units);
        EXPECT_FLOAT_EQ(pane.getOffsetY(), c.expected);
    }
}

TEST(cOverlayControlTablePaneScrollTest, PanningCarriesWhatTheRowsSwallow) {
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setDataSource(makeNumberedRows(10));
    fixture.layout();
    pane.setScrollSnapToItem(true);
    // The drags add up to 8, 16, 24 and 32, which round back to 0, 0, 20 and 20. Without the
    // carried remainder each drag of 8 would round to 0 and slow panning would go nowhere.
    for (float expected : {0.0f, 0.0f, -20.0f, -20.0f}) {
        pane.panByDragging(-8);
        EXPECT_EQ(pane.getOffsetY(), expected);
    }
    pane.panByDragging(-1000);
    EXPECT_EQ(pane.getOffsetY(), -100.0f);
}

TEST(cOverlayControlTablePaneScrollTest, DraggingTheThumbMovesTheContentAlong) {
    // Viewport 100, content 400, track 68, thumb 17 drawn 20 (3 extra).
    cTablePaneFixture fixture({0, 0, 100, 100});
    auto& pane = *fixture.pane;
    pane.setCustomMetric(20, 12);
    pane.setDataSource(makeNumberedRows(20));
    fixture.layout();
    // The thumb's centre at rest is 9.5 along the track: offset = 34 -
    // (t + 8) / 65 x 400.
    pane.setThumbGrabCentre(pane.thumbCentre());
    // By the formula, 32.5 / 65 x 400 = 200 and 34 - 200 = -166. A drag of 65 gives about -415 and
    // stops at 100 - 400 = -300.
    pane.dragThumb(24.5f);
    EXPECT_FLOAT_EQ(pane.getOffsetY(), -166.0f);
    pane.dragThumb(65.0f);
    EXPECT_EQ(pane.getOffsetY(), -300.0f);
    pane.dragThumb(-65.0f);
    EXPECT_EQ(pane.getOffsetY(), 0.0f);
}

// Case is ignored: B finds "beta". No row is at or after Z, so it falls back to the last one.
TEST(cOverlayControlTablePaneScrollTest, JumpsToTheFirstRowAtOrAfterALetter) {
    struct sJumpCase {
        char letter;
        float expected;
    };
    // Rows of 20 in a viewport of 20: each row can come to the top.
    const sJumpCase cases[] = {{'A', 0}, {'B', -20}, {'M', -40}, {'N', -60}, {'Z', -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        cTablePaneFixture fixture({0, 0, 100, 20});
        auto& pane = *fixture.pane;
        pane.setDataSource(std::make_shared<zemUITest::cNamedRowsSource>(
            std::vector<std::string>{"Alpha", "beta", "Mu", "nu"}));
        pane.setShowsIndexStrip(true);
        fixture.layout();
        pane.indexStripTapped(c.letter - 'A');
        EXPECT_EQ(pane.getOffsetY(), c.expected);
    }
}

TEST(cOverlayControlTablePaneScrollTest, ACapturedItemFreezesTheOffset) {
    cTablePaneFixture fixture({0, 0, 100, 20});
    auto& pane = *fixture.pane;
    pane.setDataSource(std::make_shared<zemUITest::cNamedRowsSource>(
        std::vector<std::string>{"Alpha", "beta", "Mu", "nu"}));
    pane.setShowsIndexStrip(true);
    fixture.layout();
    pane.setOffsetY(-20, true);
    pane.setCapturedItem(std::make_shared<cFixedHeightItem>(20.0f));
    pane.setOffsetY(-40, true);
    pane.scrollLineDown();
    pane.scrollPageUp();
    pane.scrollByWheel(-1);
    pane.panByDragging(-30);
    pane.jumpToIndexTitle(25);
    pane.scrollToRow(3);
    EXPECT_EQ(pane.getOffsetY(), -20.0f);
    pane.releaseCapturedItem();
    // One line from -20 gives -40, so none of the calls made during the capture was kept and
    // applied on release.
    pane.scrollLineDown();
    EXPECT_EQ(pane.getOffsetY(), -40.0f);
}

// Holds on the scroll indicator, ticked by main-thread timers on a clock
// that moves only when the test moves it.
class cTablePaneHoldTest : public testing::Test {
protected:
    // The clock and the application check are set outside the fixture object, so they go in before
    // the pane is built and have to be undone in TearDown.
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        fixture = std::make_unique<cTablePaneFixture>(zemMath::Rectangle<int>{0, 0, 100, 100});
        fixture->pane->setCustomMetric(20, 12);
        fixture->pane->setDataSource(makeNumberedRows(10));
        fixture->layout();
    }
    // The pane goes first, then waiting messages are handled while the manual clock and the check
    // still apply. Clearing those earlier would run leftovers under other settings.
    void TearDown() override {
        fixture.reset();
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    // The offsets after each of the steps of 100 ms.
    std::vector<float> offsetsEvery100ms(int steps) {
        std::vector<float> offsets;
        for (int i = 0; i < steps; ++i) {
            // Advancing the clock moves nothing by itself; the timer's tick runs while messages
            // are handled.
            clock->advance(100ms);
            lumivorTesting::handlePendingMessages();
            offsets.push_back(fixture->pane->getOffsetY());
        }
        return offsets;
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    std::unique_ptr<cTablePaneFixture> fixture;
};

TEST_F(cTablePaneHoldTest, HoldingTheDownArrowStepsUntilTheLastRowAndStopsOnRelease) {
    auto& pane = *fixture->pane;
    pane.setPointerState({94, 90}, false, false, true);
    // The press moves one row at once, before any tick.
    pane.scrollArrowPressed(1);
    EXPECT_EQ(pane.getOffsetY(), -20.0f);
    EXPECT_EQ(offsetsEvery100ms(2), (std::vector<float>{-40, -60}));
    pane.scrollArrowReleased();
    EXPECT_FALSE(pane.getScrollTimer()->isRunning());
    EXPECT_EQ(offsetsEvery100ms(2), (std::vector<float>{-60, -60}));

    // The press goes from -60 to -80 and the first tick to -100, the lowest offset, where the held
    // button has no further effect.
    pane.scrollArrowPressed(1);
    EXPECT_EQ(offsetsEvery100ms(3), (std::vector<float>{-100, -100, -100}));
    pane.scrollArrowReleased();
}

// With the pointer at 60, the thumb covers it after one page of 80. At 83 a second page is needed,
// cut from -160 to -100.
TEST_F(cTablePaneHoldTest, HoldingTheTrackPagesUntilTheThumbReachesThePointer) {
    struct sTrackCase {
        float pointerY;
        std::vector<float> offsets;
    };
    // Track from 16 to 84 with a thumb 34 long at its top (16 to 50). A page
    // down moves the thumb to 43 to 77, the next one to the end (49 to 83).
    const sTrackCase cases[] = {
        {60, {-80, -80, -80}},
        {83, {-100, -100, -100}},
    };
    auto& pane = *fixture->pane;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointerY);
        // The cases share one pane, so the offset is reset before the thumb's rectangle is read
        // for the press.
        pane.setOffsetY(0, true);
        const zemMath::Point2<float> pointer{94, c.pointerY};
        pane.setPointerState(pointer, true, false, false);
        pane.scrollTrackPressed(pointer, pane.thumbRect());
        EXPECT_EQ(pane.getOffsetY(), -80.0f);
        EXPECT_EQ(offsetsEvery100ms(3), c.offsets);
        pane.scrollTrackReleased();
        EXPECT_FALSE(pane.getScrollTimer()->isRunning());
    }
}

TEST_F(cTablePaneHoldTest, AutoScrollMovesBySpeedEachTick) {
    auto& pane = *fixture->pane;
    pane.setAutoScrollSpeed(-7);
    pane.setPointerState({10, 10}, false, false, false);
    // Starting the timer moves nothing; the first -7 comes with the first tick.
    pane.getScrollTimer()->start();
    EXPECT_EQ(offsetsEvery100ms(2), (std::vector<float>{-7, -14}));
    pane.getScrollTimer()->stop();
}

}  // namespace
