/*
 * Draws table panes on a recording canvas and compares the recorded calls; one test paints on a
 * real canvas and reads pixels back. SetUp gives each theme colour a red value of its id divided
 * by 100, and drawnWithColors turns that back into a prefix such as c49. A usual test sets up the
 * pane, binds the source and calls drawPass, which lays out before it draws. Tests that loop over
 * cases make a new pane and call SetUp again, because metrics and colours are set on the pane.
 */
#include "ui/overlay/table/cOverlayControlTablePane.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using zemMath::Color4;
using zemMath::Rectangle;
using zemUI::IndexPath;

// Rows "r0", "r1", ... with one cell state per (row, column) the test sets.
class cCellStatesSource : public zemUI::cTableListDataSource {
public:
    explicit cCellStatesSource(std::size_t rows) : rows(rows) {}

    zemCore::cString getText(const IndexPath& path, std::int32_t column) override {
        // Counted so that a test can tell how many cells a draw asked for.
        ++textCalls;
        return zemCore::cString("r" + std::to_string(path.back()) + "c" + std::to_string(column));
    }
    std::size_t numberOfRows() override { return rows; }
    // Only the value 1 is checked. A value of 2 reads as unchecked here, while getToggleState
    // hands it on as it is.
    bool isChecked(const IndexPath& path, std::int32_t column) override { return value(path, column) == 1; }
    std::int32_t getToggleState(const IndexPath& path, std::int32_t column) override { return value(path, column); }
    bool isCellEnabled(const IndexPath& path, std::int32_t column) override {
        return disabled.count({path.back(), column}) == 0;
    }

    // Cells the test did not set have the value 0.
    std::int32_t value(const IndexPath& path, std::int32_t column) const {
        const auto found = values.find({path.back(), column});
        return found == values.end() ? 0 : found->second;
    }

    // A test may change this directly. No event is fired, so it binds the source again when the
    // pane has to notice.
    std::size_t rows;
    std::map<std::pair<std::uint64_t, std::int32_t>, std::int32_t> values;
    std::set<std::pair<std::uint64_t, std::int32_t>> disabled;
    int textCalls = 0;
};

// The pointer handling's drag state, set directly.
class cDragStatePane : public zemUI::cOverlayControlTableListPane {
public:
    // Marks a drag as running without any pointer events. The tests pass -1 for whichever of the
    // two targets, onto a row or before a row, is not wanted.
    void dragRow(std::int64_t source, std::int64_t onto, std::int64_t before) {
        dragging = true;
        dragSourceRow = source;
        dropOntoRow = onto;
        insertBeforeRow = before;
    }
};

// The theme colour id a recorded colour stands for: colour n is (n / 100,
// 0, 0, 1).
int drawColorId(float red) { return static_cast<int>(std::lround(red * 100.0f)); }

// The recorded calls with each shape prefixed by its colour id ("c49
// drawLine 1 0 19 99 19") and each text as "c<id> text <text>"; colour
// changes themselves are left out.
std::vector<std::string> drawnWithColors(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    // A shape drawn before any colour was set comes out as c-1, which no expected call matches.
    int current = -1;
    for (const auto& call : calls) {
        std::istringstream in(call);
        std::string name;
        in >> name;
        if (name == "setColor") {
            float red = 0;
            in >> red;
            // Red alone identifies the colour, as the test colours have no green or blue. It is
            // rounded because n / 100 is not exact in a float, and cutting it off could give the
            // id below.
            current = drawColorId(red);
        } else if (name == "drawTextRegion") {
            // A text call carries its own colour, so the current one is neither used nor changed.
            // The text is read up to the next blank, so it has to be a single word for the numbers
            // after it to line up.
            std::string text;
            float x, y, w, h, fixed, red;
            in >> text >> x >> y >> w >> h >> fixed >> red;
            out.push_back("c" + std::to_string(drawColorId(red)) + " text " + text);
        } else {
            out.push_back("c" + std::to_string(current) + " " + call);
        }
    }
    return out;
}

std::size_t countDrawn(const std::vector<std::string>& drawn, const std::string& prefix) {
    return static_cast<std::size_t>(std::count_if(drawn.begin(), drawn.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

bool hasDrawn(const std::vector<std::string>& drawn, const std::string& prefix) {
    return countDrawn(drawn, prefix) > 0;
}

// A 200 x 100 pane on a recording canvas (text 40 x 20, letters 10 wide)
// with no border, insets, padding, separators or indicator unless a test
// sets them, and every colour it uses told apart.
class cTablePaneDrawTest : public ::testing::Test {
protected:
    // Runs before each test and is also called by hand after a test replaces the pane. It sets the
    // bounds too, so a test that wants another size has to set it afterwards.
    void SetUp() override {
        pane->setBounds({0, 0, 200, 100});
        for (int metric : {0, 2, 7, 8, 9, 10, 11, 13, 16, 20}) pane->setCustomMetric(metric, 0);
        for (int color : {0, 1, 3, 5, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 23, 26, 29, 44, 49})
            pane->setCustomColor(color, Color4<float>(static_cast<float>(color) / 100.0f, 0, 0, 1));
    }

    std::vector<std::string> drawPass() {
        pane->layout(*renderer);
        // Throws away whatever was recorded up to the end of the layout, so that the result holds
        // the calls of the draw alone.
        canvas->take();
        pane->draw(*renderer);
        return drawnWithColors(canvas->take());
    }

    // The tests use type 0 for buttons, 1 for check boxes, 2 for three-state boxes and 3 for text.
    // The default width of -1 makes the column automatic, so it shares the width left over.
    std::shared_ptr<zemUI::cTableColumn> addColumn(std::int32_t type, const char* title, float width = -1) {
        auto column = std::make_shared<zemUI::cTableColumn>(type, title, width);
        pane->addColumn(column);
        return column;
    }

    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);
    std::shared_ptr<cDragStatePane> pane = std::make_shared<cDragStatePane>();
    std::shared_ptr<cCellStatesSource> source = std::make_shared<cCellStatesSource>(3);
};

// A button set whose state n image is 10 + n wide, so the drawn width names
// the state.
template <typename Set>
std::shared_ptr<Set> makeStateSizedSet() {
    auto set = std::make_shared<Set>();
    // State 0 is 10 wide and state 2 is 12 wide, all of them 10 high. A drawn image 12 wide
    // therefore shows that state 2 was picked.
    for (int state = 0; state < 6; ++state)
        set->addImage(state, std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown, zemMath::Dimension2<unsigned>(10 + state, 10),
                                                                 zemImaging::PixelFormat::BGRA, 0));
    return set;
}

// Records the trimming each cell's text ("r0c0", ...) is drawn with.
class cTrimmingCanvas : public zemUITest::cRecordingGraphics2D {
public:
    void drawTextRegion(const zemGraphics::cTextRegion& region) override {
        // The filter keeps column titles and other texts out of the list. The call is still passed
        // on, so the normal recording goes on as well.
        if (region.text().startsWith(zemCore::cString("r"))) trimmings.push_back(region.trimming());
        zemUITest::cRecordingGraphics2D::drawTextRegion(region);
    }
    std::vector<zemGraphics::TextTrimming> trimmings;
};

TEST(cTablePaneTrimmingTest, TextCellsAreCutAtTheEndUnlessThePaneSaysOtherwise) {
    for (const auto trimming : {zemGraphics::TextTrimming::EllipsisCharacter, zemGraphics::TextTrimming::EllipsisPath}) {
        const auto canvas = std::make_shared<cTrimmingCanvas>();
        const auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
        const auto pane = std::make_shared<zemUI::cOverlayControlTableListPane>();
        pane->setBounds({0, 0, 200, 100});
        pane->addColumn(std::make_shared<zemUI::cTableColumn>(3, "", -1));
        pane->setDataSource(std::make_shared<cCellStatesSource>(2));
        // The first round leaves the pane's setting alone, so it checks the default. The second
        // sets another trimming and expects that one.
        if (trimming != zemGraphics::TextTrimming::EllipsisCharacter) pane->setTextCellTrimming(trimming);
        pane->layout(*renderer);
        pane->draw(*renderer);
        // With nothing drawn the loop below would pass without checking anything.
        ASSERT_FALSE(canvas->trimmings.empty());
        for (const auto drawn : canvas->trimmings) EXPECT_EQ(drawn, trimming);
    }
}

TEST_F(cTablePaneDrawTest, WithoutASourceDrawsOnlyTheFrame) {
    // The pane is made 1000 high so that all 26 letters, each 20 high, fit with none skipped.
    pane->setBounds({0, 0, 200, 1000});
    pane->setCustomMetric(0, 1);
    addColumn(3, "Name");
    pane->setShowsIndexStrip(true);
    const auto drawn = drawPass();
    // The background has to be the first call, since whatever came before it would be painted
    // over.
    EXPECT_EQ(drawn.front(), "c5 fillRectangle 0 0 200 1000");
    EXPECT_TRUE(hasDrawn(drawn, "c49 drawLine 1 1 19 198 19")) << "header underline inside the border";
    EXPECT_TRUE(hasDrawn(drawn, "c0 text Name"));
    EXPECT_EQ(countDrawn(drawn, "c1 text "), 26u) << "every letter of the strip";
    EXPECT_TRUE(hasDrawn(drawn, "c10 drawRectangle 0 0 200 1000 1"));
    // With no rows to draw, no clip may be pushed at all.
    for (const auto& call : drawn) EXPECT_EQ(call.find("pushClip"), std::string::npos) << call;
}

TEST_F(cTablePaneDrawTest, PaintsCheckCellsAsBoxMarkOrBar) {
    struct sCheckCase {
        const char* name;
        std::int32_t type, value;
        std::size_t markLines, bars;
    };
    const sCheckCase cases[] = {
        {"check column, on", 1, 1, 8, 0},
        {"check column, off", 1, 0, 0, 0},
        {"check column never mixed", 1, 2, 0, 0},
        {"three-state, mixed", 2, 2, 0, 1},
        {"three-state, on", 2, 1, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source = std::make_shared<cCellStatesSource>(1);
        source->values[{0, 0}] = c.value;
        pane = std::make_shared<cDragStatePane>();
        SetUp();
        pane->setShowsColumnHeader(false);
        addColumn(c.type, "", 40);
        pane->setDataSource(source);
        const auto drawn = drawPass();
        // The 12 x 12 box centred in the 40 x 20 cell.
        EXPECT_TRUE(hasDrawn(drawn, "c49 drawRectangle 14 4 12 12 1"));
        EXPECT_EQ(countDrawn(drawn, "c49 drawLine 1 "), c.markLines);
        if (c.markLines > 0) {
            EXPECT_TRUE(hasDrawn(drawn, "c49 drawLine 1 17 9 19 11"));
        }
        // The bar lies at y 10, halfway down the box that spans 4 to 16. Its width of 2 keeps it
        // out of the count of mark lines above.
        EXPECT_EQ(countDrawn(drawn, "c49 drawLine 2 17 10 24 10"), c.bars);
    }
}

TEST_F(cTablePaneDrawTest, DrawsDisabledButtonsGreyedOrWithTheirDisabledImage) {
    pane->setShowsColumnHeader(false);
    auto plain = addColumn(0, "", 60);
    auto pictured = addColumn(0, "", 60);
    pictured->addImageSet(makeStateSizedSet<zemUI::cImageButtonImageSet>());
    // Both cells of row 0 are disabled while row 1 stays enabled, so one draw shows the two looks
    // side by side.
    source->disabled = {{0, 0}, {0, 1}};
    pane->setDataSource(source);
    const auto drawn = drawPass();
    EXPECT_TRUE(hasDrawn(drawn, "c29 fillRectangle 0 0 60 20")) << "disabled face";
    EXPECT_TRUE(hasDrawn(drawn, "c3 text r0c0")) << "disabled title";
    EXPECT_TRUE(hasDrawn(drawn, "c20 fillRectangle 0 20 60 20")) << "enabled face of the next row";
    EXPECT_TRUE(hasDrawn(drawn, "c0 text r1c0"));
    // The second column starts at x 60, so an image 12 wide is placed at 60 + (60 - 12) / 2 = 84,
    // and at y (20 - 10) / 2 = 5. In the enabled row below, the image 10 wide lands at 85, 25.
    EXPECT_TRUE(hasDrawn(drawn, "c29 drawImage 12 10 84 5 12 10")) << "state 2 image, centred";
    EXPECT_TRUE(hasDrawn(drawn, "c20 drawImage 10 10 85 25 10 10")) << "state 0 image";
}

TEST_F(cTablePaneDrawTest, HidesDisabledButtonAndCheckCellsButNotText) {
    for (bool hides : {false, true}) {
        SCOPED_TRACE(hides ? "hidden" : "shown");
        pane = std::make_shared<cDragStatePane>();
        source = std::make_shared<cCellStatesSource>(1);
        SetUp();
        pane->setShowsColumnHeader(false);
        addColumn(0, "", 50)->setHidesDisabledCells(hides);
        addColumn(1, "", 50)->setHidesDisabledCells(hides);
        // The text column is told to hide disabled cells as well, yet its text is expected in both
        // rounds, in the disabled colour.
        addColumn(3, "", 50)->setHidesDisabledCells(hides);
        source->disabled = {{0, 0}, {0, 1}, {0, 2}};
        pane->setDataSource(source);
        const auto drawn = drawPass();
        EXPECT_EQ(hasDrawn(drawn, "c29 fillRectangle"), !hides) << "button face";
        // The box sits in the second column of 50: 50 + (50 - 12) / 2 = 69.
        EXPECT_EQ(hasDrawn(drawn, "c49 drawRectangle 69 4 12 12 1"), !hides) << "check box";
        EXPECT_TRUE(hasDrawn(drawn, "c3 text r0c2")) << "disabled text";
    }
}

TEST_F(cTablePaneDrawTest, HighlightsSelectedRowsOnlyWithoutTheCheckStyle) {
    struct sHighlightCase {
        const char* name;
        std::int32_t style;
        bool dropOnRow2;
        std::vector<std::string> highlights;
    };
    // Row 1 is selected throughout and lies at y 20. Under the check style its highlight is
    // missing, but a drop target is still filled. That fill starts at 44, the width of the check
    // column, and is 200 - 44 = 156 wide.
    const sHighlightCase cases[] = {
        {"row style", 0, false, {"c9 fillRectangle 0 20 200 20"}},
        {"check style", 1, false, {}},
        // Check-style rows begin right of the check column.
        {"check style, drop onto row 2", 1, true, {"c9 fillRectangle 44 40 156 20"}},
        {"row style, drop onto row 2", 0, true, {"c9 fillRectangle 0 20 200 20", "c9 fillRectangle 0 40 200 20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane = std::make_shared<cDragStatePane>();
        SetUp();
        pane->setDataSource(source);
        pane->setSelectionMode(2);
        pane->setSelectionStyle(c.style);
        pane->setSelection({IndexPath(1)});
        // The drag drops onto row 2 and inserts before none, so the fill is the one sign of the
        // drag looked for here.
        if (c.dropOnRow2) pane->dragRow(0, 2, -1);
        std::vector<std::string> highlights;
        for (const auto& call : drawPass())
            if (call.rfind("c9 fill", 0) == 0) highlights.push_back(call);
        EXPECT_EQ(highlights, c.highlights);
    }
}

TEST_F(cTablePaneDrawTest, DrawsOneInsertionLineBetweenRowsOrAtTheEnd) {
    struct sInsertCase {
        std::int64_t before;
        std::vector<std::string> lines;
    };
    // Three rows of 20 with separators (gap 2): the line replaces the
    // separator above the row it goes before.
    const sInsertCase cases[] = {
        {0, {"c44 drawLine 2 0 0 200 0"}},
        {1, {"c44 drawLine 2 0 22 200 22"}},
        {3, {"c44 drawLine 2 0 64 200 64"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        pane = std::make_shared<cDragStatePane>();
        SetUp();
        pane->setCustomMetric(8, 2);
        pane->setCustomMetric(9, 1);
        pane->setDataSource(source);
        pane->dragRow(0, -1, c.before);
        const auto drawn = drawPass();
        std::vector<std::string> lines;
        for (const auto& call : drawn)
            if (call.rfind("c44 drawLine", 0) == 0) lines.push_back(call);
        EXPECT_EQ(lines, c.lines);
        // Three rows have two separators between them. Inserting before row 1 takes the place of
        // one of them, while a line at either end leaves both.
        EXPECT_EQ(countDrawn(drawn, "c49 drawLine 1 "), c.before == 1 ? 1u : 2u) << "separators left";
    }
}

TEST_F(cTablePaneDrawTest, ReservesTheIndicatorOnlyWhenItIsDrawn) {
    pane->setCustomMetric(20, 10);
    pane->setShowsColumnHeader(false);
    addColumn(3, "");
    // Four rows make 80 and fit into the pane of 100, whereas forty make 800 and need the
    // indicator.
    for (std::size_t rows : {std::size_t{4}, std::size_t{40}}) {
        SCOPED_TRACE(rows);
        source->rows = rows;
        // Binding the same source again makes the pane take up the changed number of rows.
        pane->setDataSource(source);
        const auto drawn = drawPass();
        const bool shown = rows == 40;
        // The track leaves 16 free above and below it, 16 + 68 + 16 = 100. The two triangles
        // account for 14 lines, seven apiece.
        EXPECT_EQ(hasDrawn(drawn, "c13 fillRectangle 190 16 10 68"), shown) << "track";
        EXPECT_EQ(hasDrawn(drawn, "c14 fillRoundedRectangleF"), shown) << "thumb";
        EXPECT_EQ(countDrawn(drawn, "c17 drawLine"), shown ? 14u : 0u) << "two triangles";
        // The column gives up twice the indicator's width: 200 - 2 x 10 = 180.
        EXPECT_EQ(pane->getColumnWidths(), std::vector<float>{shown ? 180.0f : 200.0f});
    }
}

TEST_F(cTablePaneDrawTest, SharesTheWidthLeftAmongAutomaticColumns) {
    struct sWidthCase {
        const char* name;
        std::vector<std::pair<std::int32_t, float>> columns;  // type, width
        bool header, equal, checkStyle, strip;
        std::size_t rows;
        std::vector<float> expected;
    };
    // Pane 400 wide, column inset 3, titles measured 40, indicator 10,
    // strip 30 (three letters of 10), check column 44.
    const sWidthCase cases[] = {
        {"three automatic and a fixed 40", {{3, -1}, {3, -1}, {3, -1}, {4, 0}}, true, false, false, false, 1,
         {112, 112, 112, 40}},
        {"equal widths", {{3, 30}, {3, 50}}, false, true, false, false, 1, {50, 50}},
        {"check and button cells", {{1, 0}, {0, 0}, {3, -1}}, false, false, false, false, 1, {18, 50, 314}},
        {"indicator taken twice", {{3, -1}}, false, false, false, false, 100, {374}},
        {"strip taken twice", {{3, -1}}, false, false, false, true, 1, {334}},
        {"check column", {{3, -1}}, false, false, true, false, 1, {350}},
        {"fixed columns wider than the pane", {{3, -1}, {3, 500}}, false, false, false, false, 1, {0, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane = std::make_shared<cDragStatePane>();
        source = std::make_shared<cCellStatesSource>(c.rows);
        SetUp();
        // This has to follow SetUp, which would otherwise put the bounds back to 200 x 100.
        pane->setBounds({0, 0, 400, 100});
        pane->setCustomMetric(11, 3);
        pane->setCustomMetric(20, 10);
        pane->setShowsColumnHeader(c.header);
        pane->setEqualColumnWidths(c.equal);
        pane->setShowsIndexStrip(c.strip);
        if (c.checkStyle) {
            pane->setSelectionMode(1);
            pane->setSelectionStyle(1);
        }
        for (const auto& [type, width] : c.columns) addColumn(type, "T", width);
        pane->setDataSource(source);
        pane->layout(*renderer);
        EXPECT_EQ(pane->getColumnWidths(), c.expected);
    }
}

TEST_F(cTablePaneDrawTest, SpacesTheIndexLettersAndSkipsThemWhenLow) {
    struct sSpacingCase {
        int height;
        int skip;
        float spacing;
        std::size_t letters;
        int bottomTitle;
    };
    // Letters are 12 high here and 60 is kept free. At 300, all 26 letters would need 312, so
    // every second one is left out: 13 letters take 156, and (300 - 156 - 60) / 14 = 6. At 50 even
    // a single letter gives a negative spacing, and none is drawn.
    const sSpacingCase cases[] = {
        {400, 0, (400.0f - 312 - 60) / 27, 26, 25},
        {300, 1, 6.0f, 13, 24},
        {50, 25, (50.0f - 12 - 60) / 2, 0, 0},  // not even one letter fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        pane = std::make_shared<cDragStatePane>();
        SetUp();
        // Set before the layout, so that the letters are measured 12 high and not 20.
        canvas->measured = {40, 12};
        pane->setBounds({0, 0, 100, c.height});
        pane->setShowsIndexStrip(true);
        const auto drawn = drawPass();
        int skip = 0;
        EXPECT_FLOAT_EQ(pane->indexLetterSpacing(skip), c.spacing);
        EXPECT_EQ(skip, c.skip);
        EXPECT_EQ(countDrawn(drawn, "c1 text "), c.letters);
        // With every second letter skipped, A, C, E and so on remain, and the last one is Y, title
        // 24.
        if (c.letters == 13) {
            EXPECT_TRUE(hasDrawn(drawn, "c1 text C"));
            EXPECT_FALSE(hasDrawn(drawn, "c1 text B"));
        }
        const Rectangle<float> strip = pane->indexStripRect();
        EXPECT_EQ(pane->indexTitleAtPoint({strip.x, strip.y}), 0);
        // The last point inside the strip gives the last letter shown: 25 for the full alphabet
        // and 24 when every second one is skipped. With no letters the answer is 0.
        EXPECT_EQ(pane->indexTitleAtPoint({strip.x, strip.y + strip.height - 1}), c.bottomTitle);
    }
}

TEST_F(cTablePaneDrawTest, AsksTheSourceOnlyForTheRowsInView) {
    source->rows = 1000;
    addColumn(3, "Name");
    pane->setDataSource(source);
    pane->layout(*renderer);
    // Cleared after the layout, so that only the questions of the draw are counted.
    source->textCalls = 0;
    pane->draw(*renderer);
    // Rows 0 to 3 fill the 80 below the header. Row 4 starts exactly at the bottom edge, y 100,
    // and is still asked for.
    EXPECT_EQ(source->textCalls, 5) << "header 20, rows 20 in 100: rows 0 to 4";
    // 5010 / 20 = 250.5, so row 250 is half scrolled out. The view then runs from 5010 to 5090,
    // and row 254, which starts at 5080, is the last one in it.
    pane->setOffsetY(-5010, true);
    source->textCalls = 0;
    canvas->take();
    pane->draw(*renderer);
    const auto drawn = drawnWithColors(canvas->take());
    EXPECT_EQ(source->textCalls, 5) << "rows 250 to 254, the first one partly hidden";
    EXPECT_TRUE(hasDrawn(drawn, "c0 text r250c0"));
    EXPECT_TRUE(hasDrawn(drawn, "c0 text r254c0"));
}

TEST_F(cTablePaneDrawTest, MeasuresCellAndIndexGeometry) {
    pane->setCustomMetric(0, 2);
    pane->setCustomMetric(11, 3);
    addColumn(3, "A", 40);
    addColumn(3, "B", 60);
    pane->setDataSource(source);
    pane->layout(*renderer);
    // Border 2, header 20: columns start at x 2 and take 46 and 66 with
    // their insets.
    struct sColumnCase {
        float x, y;
        std::size_t column;
    };
    // Column 0 spans x 2 up to 48 and column 1 spans 48 up to 114. A point right of both columns
    // gives 0, and so does one in the header at y 10, whereas y 21 already counts as below the
    // header.
    const sColumnCase cases[] = {
        {3, 30, 0}, {47, 30, 0}, {48, 30, 1}, {113, 30, 1}, {150, 30, 0}, {50, 10, 0}, {50, 21, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(pane->columnAtPoint({c.x, c.y}), c.column);
    }
    const Rectangle<float> cell = pane->cellRect(1, 1);
    // Row 1 lies below the border, the header and row 0: 2 + 20 + 20 = 42. The width is the
    // column's own 60, without its insets.
    EXPECT_EQ(cell, Rectangle<float>(48, 42, 60, 20));
    EXPECT_EQ(pane->cellContentRect(cell), Rectangle<float>(49, 42, 54, 20));
    EXPECT_EQ(pane->dragHandleRect(), Rectangle<float>(0, 0, 0, 0));
    pane->setShowsDragHandle(true);
    // The handle ends at the border, 200 - 2 - 30 = 168. Its height is what the header and both
    // borders leave, 100 - 22 - 2 = 76. Until it is switched on, its rectangle is empty.
    EXPECT_EQ(pane->dragHandleRect(), Rectangle<float>(168, 22, 30, 76)) << "1.5 rows of 20, inside the border";
}

// On the real canvas: the highlight and the insertion line sit on the rows
// they belong to, also on later rows whose padding and gaps add up.
TEST(cTablePaneDrawPixelTest, PlacesTheHighlightAndTheInsertionLineOnTheirRows) {
    constexpr int kSize = 64;
    auto canvas = zemGraphics::cD2DGraphics2D::create({kSize, kSize}, true);
    auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
    auto pane = std::make_shared<cDragStatePane>();
    pane->setBounds({0, 0, kSize, kSize});
    for (int metric : {0, 2, 11, 20}) pane->setCustomMetric(metric, 0);
    pane->setCustomMetric(5, 6);
    pane->setCustomMetric(7, 2);
    pane->setCustomMetric(8, 2);
    pane->setMinimumRowHeight(8);
    // The background and colour 49 are both black, so blue can only come from the highlight and
    // green from the insertion line.
    pane->setCustomColor(5, {0, 0, 0, 1});
    pane->setCustomColor(9, {0, 0, 1, 1});
    pane->setCustomColor(44, {0, 1, 0, 1});
    pane->setCustomColor(49, {0, 0, 0, 1});
    auto source = std::make_shared<cCellStatesSource>(10);
    pane->setDataSource(source);
    pane->setSelectionMode(1);
    pane->setSelection({IndexPath(2)});
    // The drag inserts before row 3, directly below the selected row 2, so both marks are checked
    // close together.
    pane->dragRow(0, -1, 3);
    pane->layout(*renderer);

    // The pane has to be drawn between beginDraw and endDraw, and the pixels are copied out after
    // that.
    canvas->beginDraw({0, 0, kSize, kSize});
    pane->drawInto(*renderer, true, 1.0f, {0, 0});
    canvas->endDraw();
    zemImaging::cImage image(zemImaging::RowOrder::TopDown, {kSize, kSize}, zemImaging::PixelFormat::BGRA, 0);
    canvas->copyOffscreenOutputToImage(image);
    // Packs the blue, green and red bytes into 0xRRGGBB and drops alpha, so pure blue reads as
    // 0x0000FF. Rows are stepped by rowBytes, which need not equal the width times 4. The point
    // must lie inside the image, as nothing checks it.
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    };
    const Rectangle<float> row2 = pane->rowRect(2, 15, true);
    const Rectangle<float> row3 = pane->rowRect(3, 15, true);
    ASSERT_GT(row2.y, 20.0f) << "a later row, where a running top would drift";
    // At x 1 the pixel is clear of the row's text, and one pixel below the top avoids the edge,
    // which may fall on a fraction.
    EXPECT_EQ(pixel(1, static_cast<int>(row2.y + 1)), 0x0000FFu) << "highlight on row 2, left of its text";
    EXPECT_EQ(pixel(1, static_cast<int>(row2.y) - 2), 0x000000u) << "nothing above row 2";
    // The row's top may be a fraction, so it is rounded down to the pixel row that the line, 2
    // wide, has to cover.
    EXPECT_EQ(pixel(kSize / 2, static_cast<int>(std::floor(row3.y))), 0x00FF00u) << "insertion line at row 3's top";
}

}  // namespace
