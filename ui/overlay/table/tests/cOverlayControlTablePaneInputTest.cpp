/*
 * Feeds scripted pointer, wheel and key input to a real table pane and compares what comes out:
 * selected rows, selection reasons, cursor, scroll offset, and a text log of the calls that reach
 * the data source. The data source and the pane subclass write to one shared log, so the order
 * between questions, edits and drags is checked along with their content. Most tests are tables of
 * cases, each run on a freshly built pane so that nothing carries over from one case to the next.
 * A fixture with a manual clock covers the timed scrolling during a row drag, and a logging row
 * item covers input passed on to items.
 */
#include "ui/overlay/table/cOverlayControlTablePane.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zemMath::Point2;
using zemUI::IndexPath;
using zemUI::MouseButton;

// Rows whose source writes every question and edit the pane sends it into
// one log, answers the drop questions from its sets, and keeps the check
// and toggle values of its cells.
class cInputScriptSource : public zemUI::cTableListDataSource {
public:
    // Keeps a reference to the log, so the log has to outlive the source and whatever still shares
    // it.
    cInputScriptSource(std::size_t rows, std::vector<std::string>& log) : rows(rows), log(log) {}

    zemCore::cString getText(const IndexPath& path, std::int32_t) override {
        return zemCore::cString("row " + std::to_string(path.back()));
    }
    std::size_t numberOfRows() override { return rows; }
    // Check and toggle cells share one value table: 1 reads as checked, while 0, 2 and a missing
    // entry read as unchecked.
    bool isChecked(const IndexPath& path, std::int32_t column) override { return value(path, column) == 1; }
    void setChecked(bool checked, const IndexPath& path, std::int32_t column) override {
        // The bool is written as 1 or 0, so ticking column 2 of row 1 logs "setChecked 1 1/2": new
        // value, then row/column.
        log.push_back("setChecked " + std::to_string(checked) + " " + cell(path, column));
        values[{path.back(), column}] = checked ? 1 : 0;
    }
    std::int32_t getToggleState(const IndexPath& path, std::int32_t column) override { return value(path, column); }
    void setToggleState(std::int32_t state, const IndexPath& path, std::int32_t column) override {
        log.push_back("setToggleState " + std::to_string(state) + " " + cell(path, column));
        values[{path.back(), column}] = state;
    }
    zemUI::RowIdentity getRowIdentity(const IndexPath& path) override {
        return {path.back(), "row " + std::to_string(path.back())};
    }
    // An empty set refuses nothing, so a case names just the rows or cells that differ; the
    // enabled, insertion and drop answers work the same way.
    bool canSelectRow(const IndexPath& path) override { return unselectable.count(path.back()) == 0; }
    bool isCellEnabled(const IndexPath& path, std::int32_t column) override {
        return disabled.count({path.back(), column}) == 0;
    }
    // Returns the preset answer, 0 unless a test changes it. With 2 the pane is expected to start
    // a drag right after the tap.
    std::int32_t buttonTapped(const IndexPath& path, std::int32_t column, zemUI::ModifierFlags,
                              Point2<int>) override {
        log.push_back("buttonTapped " + cell(path, column));
        return buttonAnswer;
    }
    // Null by default, and then a right tap is expected to start no drag at all.
    std::shared_ptr<zemUI::cOverlayControl> getDragObject(const IndexPath&, std::int32_t) override {
        return dragObject;
    }
    // Each question is logged before it is answered, so a question the pane repeats for the same
    // row would show up as an extra entry and fail the case.
    bool canInsertRows(std::int64_t row, const std::set<IndexPath>& dragged) override {
        log.push_back("canInsertRows " + std::to_string(row) + draggedText(dragged));
        return refusesInsertion.count(row) == 0;
    }
    bool canDropOnRow(std::int64_t row, const std::set<IndexPath>& dragged) override {
        log.push_back("canDropOnRow " + std::to_string(row) + draggedText(dragged));
        return refusesDrop.count(row) == 0;
    }
    // Reports success without moving any row, so row numbers in the log keep their meaning after a
    // drop.
    bool insertRows(std::int64_t row, const std::set<IndexPath>& dragged) override {
        log.push_back("insertRows " + std::to_string(row) + draggedText(dragged));
        return true;
    }
    bool dropOnRow(std::int64_t row, const std::set<IndexPath>& dragged) override {
        log.push_back("dropOnRow " + std::to_string(row) + draggedText(dragged));
        return true;
    }

    // Looks up by the last index of the path, the row number. A cell without an entry counts as 0,
    // and reading it adds none.
    std::int32_t value(const IndexPath& path, std::int32_t column) const {
        const auto found = values.find({path.back(), column});
        return found == values.end() ? 0 : found->second;
    }
    static std::string cell(const IndexPath& path, std::int32_t column) {
        return std::to_string(path.back()) + "/" + std::to_string(column);
    }
    // Writes the dragged rows in ascending set order with no separator: {1} gives " [1]", {1, 2}
    // would give " [12]". The drag cases move a single one-digit row, so their text is
    // unambiguous.
    static std::string draggedText(const std::set<IndexPath>& dragged) {
        std::string text = " [";
        for (const auto& path : dragged) text += std::to_string(path.back());
        return text + "]";
    }

    std::size_t rows;
    std::vector<std::string>& log;
    // Keyed by row and column; filled by the setters, or beforehand by a test that needs a
    // starting value.
    std::map<std::pair<std::uint64_t, std::int32_t>, std::int32_t> values;
    std::set<std::pair<std::uint64_t, std::int32_t>> disabled;
    std::set<std::uint64_t> unselectable;
    // Holds insertion positions, not rows: position r means before row r, so 4 is the gap between
    // rows 3 and 4.
    std::set<std::int64_t> refusesInsertion;
    std::set<std::int64_t> refusesDrop;
    std::int32_t buttonAnswer = 0;
    std::shared_ptr<zemUI::cOverlayControl> dragObject;
};

// A list pane that logs the drags it would start instead of asking a
// parent it does not have.
class cInputScriptPane : public zemUI::cOverlayControlTableListPane {
public:
    // Answers that the drag began and drops the object; the point is logged as received, which
    // lets the cases check that it is the tap's own location.
    bool beginDrag(std::shared_ptr<zemUI::cOverlayControl>, Point2<int> point) override {
        log->push_back("beginDrag " + std::to_string(point.x) + " " + std::to_string(point.y));
        return true;
    }

    // Must be set before the first input, because beginDrag uses it without a check. The script's
    // constructor does this first thing after making the source.
    std::vector<std::string>* log = nullptr;
};

// A button set whose state n image is 10 + n wide and 10 high, so a drawn
// width names the state.
std::shared_ptr<zemUI::cImageSet> makeInputTestButtonSet() {
    // Fills states 0 to 3 with widths 10, 11, 12 and 13. The hover test relies on this when it
    // counts images 13 wide as highlighted buttons.
    auto set = std::make_shared<zemUI::cImageButtonImageSet>();
    for (unsigned state = 0; state < 4; ++state)
        set->addImage(static_cast<int>(state), std::make_shared<zemImaging::cImage>(
                                                   zemImaging::RowOrder::TopDown,
                                                   zemMath::Dimension2<unsigned>(10 + state, 10),
                                                   zemImaging::PixelFormat::BGRA, 0));
    return set;
}

// One input of a script, in the pane's coordinates.
enum class Act {
    Hover,        // a mouse hit test
    TouchHover,   // the hit test before a finger's contact
    Contact,      // a mouse press
    Release,      // a mouse release without a drag
    Tap,          // a left click
    RightTap,     // a right click
    DoubleTap,    // a left double click
    TouchTap,     // a finger's tap
    ControlTap,   // a left click with Control held
    Drag,         // a mouse drag step to the point, then the target is logged
    DragEnd,      // the last drag step, then the manipulation ends
    Move,         // a mouse drag step by dy (delta and net alike), logging nothing
    Wheel,        // a wheel step of dy notches, phase changed
    WheelBegan,   // a wheel step of dy notches, phase began
    KeyDown,      // Down pressed; the answer is logged
    KeyUp,        // Up pressed; the answer is logged
    Escape,       // Escape typed; the answer is logged
    Hide,         // the pane hidden
};

// The steps read just the fields they need: dy counts for Move, Wheel and WheelBegan, while the
// key steps and Hide ignore the point as well.
struct sPaneInputStep {
    Act act;
    int x = 0;
    int y = 0;
    float dy = 0.0f;
};

// How the pane is set up: a 200 x 100 pane of rows 20 high without header,
// border, insets or indicator, so row r spans y 20r to 20r + 20. With cells,
// the columns are text (x 0 to 80), button (80 to 120, a 10 x 10 image
// centred at 100), check (120 to 160, a 12 x 12 box centred at 140) and
// three-state (160 to 200, centred at 180). The drag handle is the strip
// x 170 to 200.
struct sPaneSetup {
    // The cases use 1 for single and 2 for multiple selection.
    std::int32_t mode = 1;
    // With 1, taps tick and untick rows; with 0, a tap on text replaces the selection.
    std::int32_t style = 0;
    bool cells = true;
    bool dragHandle = false;
    std::size_t rows = 10;
    // Zero leaves the full 200 width to the columns. A width of 12 takes x 188 to 200, so column
    // positions given for the cells would no longer hold.
    int indicatorWidth = 0;
};

// A case holds the state before, the steps, and the full expected outcome. Selection, reasons and
// calls are compared whole and in order, so leaving one empty states that nothing of that kind may
// happen.
struct sScriptCase {
    const char* name;
    sPaneSetup setup;
    std::set<std::uint64_t> selectedBefore;
    std::vector<sPaneInputStep> steps;
    std::set<std::uint64_t> selected;
    // What selectionChanged reports, in order. The cases expect 0 alone when a tap selects from an
    // empty selection, 2 then 0 when a tap replaces a row, and 2 then 1 when a key moves it.
    std::vector<unsigned> reasons;
    std::vector<std::string> calls;
    // -1: not looked at.
    int cursor = 1;
};

// Owns a pane with its source, log and renderer, and turns steps into pane events. The source
// refers to the log and the selection handler captures this object, so it must stay at one address
// for its lifetime; the tests hold it as a local or through a unique_ptr.
class cTablePaneInputScript {
public:
    // Builds the pane up to its first layout, so input can follow at once. Settings that affect
    // geometry come before the layout, since the coordinates in the cases are hit-tested against
    // its result.
    explicit cTablePaneInputScript(const sPaneSetup& setup) {
        source = std::make_shared<cInputScriptSource>(setup.rows, log);
        pane->log = &log;
        pane->setBounds({0, 0, 200, 100});
        // These zeros, together with the hidden header, put row 0 at y 0 and column 0 at x 0. Any
        // other value here would shift the coordinates used by the cases.
        for (int metric : {0, 2, 7, 8, 11}) pane->setCustomMetric(metric, 0);
        pane->setCustomMetric(20, setup.indicatorWidth);
        pane->setShowsColumnHeader(false);
        pane->setDataSource(source);
        if (setup.cells) {
            using zemUI::cTableColumn;
            auto button = std::make_shared<cTableColumn>(0, "", 40.0f);
            button->addImageSet(makeInputTestButtonSet());
            // Position in this list is the column number in the log: 0 text, 1 button, 2 check, 3
            // three-state. It differs from the first constructor argument, which is 3, 0, 1, 2 in
            // the same order. The name column has no width given and gets what the others leave:
            // 200 - 3 * 40 = 80.
            pane->addColumns({std::make_shared<cTableColumn>(3, "Name"), button,
                              std::make_shared<cTableColumn>(1, "", 40.0f),
                              std::make_shared<cTableColumn>(2, "", 40.0f)});
        }
        pane->setSelectionMode(setup.mode);
        pane->setSelectionStyle(setup.style);
        pane->setShowsDragHandle(setup.dragHandle);
        pane->layout(*renderer);
        // Attached last, so the setup above adds no reasons.
        pane->selectionChanged.addHandler([this](unsigned reason) { reasons.push_back(reason); });
    }

    // Translates one step into the event the pane would receive. Steps act on the state left by
    // earlier ones, so a drag needs its Hover and Contact first, as the cases write them.
    void run(const sPaneInputStep& step) {
        const Point2<int> at(step.x, step.y);
        switch (step.act) {
        case Act::Hover: hover(at, zemUI::EventSource::Mouse); break;
        case Act::TouchHover: hover(at, zemUI::EventSource::Gesture); break;
        case Act::Contact: touch(at, zemUI::TouchAction::Contact, MouseButton::Left, 0); break;
        case Act::Release: touch(at, zemUI::TouchAction::Released, MouseButton::Left, 0); break;
        case Act::Tap: touch(at, zemUI::TouchAction::Tapped, MouseButton::Left, 0); break;
        case Act::RightTap: touch(at, zemUI::TouchAction::Tapped, MouseButton::Right, 0); break;
        case Act::DoubleTap: touch(at, zemUI::TouchAction::DoubleTapped, MouseButton::Left, 0); break;
        case Act::ControlTap: touch(at, zemUI::TouchAction::Tapped, MouseButton::Left, zemUI::ControlModifier); break;
        // Built apart from touch() because a finger differs in its source and finger count and
        // carries no explicit button. The pane treats it more generously: a finger may hit
        // anywhere in a button cell, a mouse must hit the image.
        case Act::TouchTap: {
            zemUI::TouchEventArg event;
            event.location = at;
            event.fingerCount = 1;
            event.source = zemUI::EventSource::Gesture;
            event.action = zemUI::TouchAction::Tapped;
            pane->handleTouch(event);
            break;
        }
        case Act::Drag:
        case Act::DragEnd: {
            zemUI::ManipulationEventArg event;
            event.location = at;
            event.button = MouseButton::Left;
            event.phase = step.act == Act::Drag ? zemUI::ScrollPhase::Changed : zemUI::ScrollPhase::Ended;
            pane->handleManipulation(event);
            // Logged before the manipulation ends, so the log shows the target first and then the
            // drop made on it, as in "line before 4", "insertRows 4 [1]".
            logTarget();
            if (step.act == Act::DragEnd) pane->manipulationEnded();
            break;
        }
        // Delta and net translation get the same dy, which describes a drag of a single step. The
        // cases therefore send one Move per press.
        case Act::Move:
        case Act::Wheel:
        case Act::WheelBegan: {
            zemUI::ManipulationEventArg event;
            event.location = at;
            // A wheel step has no button, which sets it apart from a drag with the left button
            // held.
            event.button = step.act == Act::Move ? MouseButton::Left : MouseButton::None;
            event.deltaTranslation = {0.0f, step.dy};
            event.netTranslation = {0.0f, step.dy};
            event.phase = step.act == Act::WheelBegan ? zemUI::ScrollPhase::Began : zemUI::ScrollPhase::Changed;
            pane->handleManipulation(event);
            break;
        }
        case Act::KeyDown: key(zemUI::KeyEventKind::Pressed, zemUI::kDownKey); break;
        case Act::KeyUp: key(zemUI::KeyEventKind::Pressed, zemUI::kUpKey); break;
        case Act::Escape: key(zemUI::KeyEventKind::Typed, zemUI::kEscapeKey); break;
        case Act::Hide: pane->setVisible(false); break;
        }
    }

    void hover(Point2<int> at, zemUI::EventSource from) {
        zemUI::HitTestEventArg event;
        event.location = at;
        event.sourceEventType = from;
        // The event claims to be inside the pane whatever the point, so no step here models the
        // pointer leaving.
        event.inside = true;
        pane->handleHitTest(event);
    }
    void touch(Point2<int> at, zemUI::TouchAction action, MouseButton button, zemUI::ModifierFlags modifiers) {
        zemUI::TouchEventArg event;
        event.location = at;
        event.button = button;
        event.modifiers = modifiers;
        event.action = action;
        pane->handleTouch(event);
    }
    // Logs the pane's answer after handling, so calls made to the source during the key come
    // before "consumed" in the log.
    void key(zemUI::KeyEventKind kind, zemUI::KeyType type) {
        const zemUI::cKeyEvent event(kind, 0, type, 0, false, nullptr);
        log.push_back(pane->handleKeyEvent(event) == zemUI::KeyConsumed ? "consumed" : "not consumed");
    }
    // -1 means no target of that kind. An insertion line is looked at first, then a row to drop
    // onto.
    void logTarget() {
        if (pane->getInsertBeforeRow() != -1)
            log.push_back("line before " + std::to_string(pane->getInsertBeforeRow()));
        else if (pane->getDropOntoRow() != -1)
            log.push_back("onto " + std::to_string(pane->getDropOntoRow()));
        else
            log.push_back("no target");
    }
    // Reduces paths to row numbers without asking whether the row exists, so a selected path 42 in
    // a table of 10 rows is still reported.
    std::set<std::uint64_t> selectedRows() const {
        std::set<std::uint64_t> rows;
        for (const auto& path : pane->getSelectedPaths()) rows.insert(path.back());
        return rows;
    }

    // Declared ahead of the source and the pane, which both write to it. Members are destroyed in
    // reverse order, so the log is still there while those two go away.
    std::vector<std::string> log;
    std::vector<unsigned> reasons;
    std::shared_ptr<cInputScriptSource> source;
    // Must stay above the renderer: members are initialised in declaration order, and the renderer
    // is created from this canvas.
    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);
    std::shared_ptr<cInputScriptPane> pane = std::make_shared<cInputScriptPane>();
};

// Runs each case on its own script and checks with EXPECT, so one failing case does not hide the
// others; the trace names the case. The prepare step runs after the pane is built and before the
// selection is set and input begins, which is where tests adjust the source.
void runScriptCases(const std::vector<sScriptCase>& cases,
                    const std::function<void(cTablePaneInputScript&)>& prepare = nullptr) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTablePaneInputScript script(c.setup);
        if (prepare) prepare(script);
        std::set<IndexPath> before;
        for (auto row : c.selectedBefore) before.insert(IndexPath(row));
        // The handler that records reasons is already attached here. Cases with rows selected
        // beforehand list no extra reason, so they also state that setting the selection from code
        // reports nothing.
        script.pane->setSelection(before);
        for (const auto& step : c.steps) script.run(step);
        EXPECT_EQ(script.selectedRows(), c.selected);
        EXPECT_EQ(script.reasons, c.reasons);
        EXPECT_EQ(script.log, c.calls);
        if (c.cursor != -1) EXPECT_EQ(script.pane->getMouseCursor(), c.cursor);
    }
}

using Calls = std::vector<std::string>;

// Mode, then style; the remaining fields keep their defaults of cells, no handles, 10 rows and no
// indicator. Only kThreeRows spells out more, to leave y 60 to 100 without rows.
constexpr sPaneSetup kSingle{1, 0};
constexpr sPaneSetup kMultiple{2, 0};
constexpr sPaneSetup kChecks{2, 1};
constexpr sPaneSetup kSingleChecks{1, 1};
constexpr sPaneSetup kThreeRows{1, 0, true, false, 3};

TEST(cTablePaneInputTest, SelectsByTapsAndKeysAsTheModeAllows) {
    // Rows follow from y / 20: 70 is row 3, 30 is row 1. In the longer check style case, the taps
    // tick row 3 and row 1, the double tap on row 1 changes nothing, and the last tap unticks row
    // 3; row 1 is left after three changes. The tap at x 130 lies in the check column but outside
    // its box, so it toggles the row without a setChecked call.
    runScriptCases({
        {"a text tap replaces the single selection, on every tap",
         kSingle, {1}, {{Act::Tap, 10, 70}, {Act::Tap, 10, 70}}, {3}, {2, 0, 2, 0}, {}},
        {"a touch tap on text selects like a click", kSingle, {}, {{Act::TouchTap, 10, 30}}, {1}, {0}, {}},
        {"multiple selection ignores text taps", kMultiple, {1}, {{Act::Tap, 10, 70}}, {1}, {}, {}},
        {"a disabled text cell selects nothing", kSingle, {1}, {{Act::Tap, 10, 50}}, {1}, {}, {}},
        {"a row refusing selection is only cleared", kSingle, {1}, {{Act::Tap, 10, 90}}, {}, {2}, {}},
        {"a tap below the last row clears", kThreeRows, {1}, {{Act::Tap, 10, 70}, {Act::Tap, 10, 90}}, {}, {2},
         {}},
        {"check style toggles on any tap; a double tap goes to the cells", kChecks, {},
         {{Act::Tap, 10, 70}, {Act::Tap, 130, 30}, {Act::DoubleTap, 10, 30}, {Act::Tap, 10, 70}}, {1}, {2, 2, 2},
         {}},
        {"check style in single selection ticks a second row", kSingleChecks, {1}, {{Act::Tap, 10, 70}}, {1, 3},
         {2}, {}},
        {"a right tap never selects", kSingle, {1}, {{Act::RightTap, 10, 70}}, {1}, {}, {}},
        {"Down moves the single selection", kSingle, {2}, {{Act::KeyDown}}, {3}, {2, 1}, {"consumed"}},
        {"Up moves the single selection", kSingle, {2}, {{Act::KeyUp}}, {1}, {2, 1}, {"consumed"}},
        {"Down on the last row keeps it", kSingle, {9}, {{Act::KeyDown}}, {9}, {}, {"consumed"}},
        {"Up on row 0 keeps it", kSingle, {0}, {{Act::KeyUp}}, {0}, {}, {"consumed"}},
        {"Down with an empty selection is consumed", kSingle, {}, {{Act::KeyDown}}, {}, {}, {"consumed"}},
        {"a selected path without a row stays", kSingle, {42}, {{Act::KeyDown}}, {42}, {}, {"consumed"}},
        {"Down in check style is consumed without effect", kSingleChecks, {2}, {{Act::KeyDown}}, {2}, {},
         {"consumed"}},
        {"Down in multiple selection is not the pane's", kMultiple, {2}, {{Act::KeyDown}}, {2}, {},
         {"not consumed"}},
        {"Escape without a drag is not consumed", kSingle, {}, {{Act::Escape}}, {}, {}, {"not consumed"}},
    }, [](cTablePaneInputScript& script) {
        // The text cell of row 2, hit by the tap at (10, 50). The old selection survives that tap,
        // unlike a tap on a row that refuses selection.
        script.source->disabled.insert({2, 0});
        // Row 4 spans y 80 to 100 and is hit by the tap at (10, 90): row 1 is deselected with
        // reason 2 and nothing takes its place.
        script.source->unselectable.insert(4);
    });
}

TEST(cTablePaneInputTest, UsesButtonCheckAndThreeStateCellsWhereTheInputMayReachThem) {
    // In row 1 the check box covers x 134 to 146 and y 24 to 36. Taps on both extreme corners
    // count, and x 133 is one pixel out. The button image covers x 95 to 105, so 85 is in the cell
    // but off the image. The empty selections and reasons state that using a cell does not select
    // its row.
    runScriptCases({
        {"a click on the button image", kSingle, {}, {{Act::Tap, 100, 30}}, {}, {}, {"buttonTapped 1/1"}},
        {"a click beside the button image", kSingle, {}, {{Act::Tap, 85, 30}}, {}, {}, {}},
        {"a touch anywhere in the button cell", kSingle, {}, {{Act::TouchTap, 85, 30}}, {}, {},
         {"buttonTapped 1/1"}},
        {"a disabled button", kSingle, {}, {{Act::Tap, 100, 50}}, {}, {}, {}},
        {"a click on the check box, twice", kSingle, {},
         {{Act::Tap, 134, 24}, {Act::Tap, 146, 36}}, {}, {}, {"setChecked 1 1/2", "setChecked 0 1/2"}},
        {"a click beside the check box", kSingle, {}, {{Act::Tap, 133, 30}}, {}, {}, {}},
        {"a three-state cell cycles 2, 1, 0, 1", kSingle, {},
         {{Act::TouchTap, 165, 70}, {Act::TouchTap, 165, 70}, {Act::TouchTap, 165, 70}}, {}, {},
         {"setToggleState 1 3/3", "setToggleState 0 3/3", "setToggleState 1 3/3"}},
        {"a right tap on a button drags nothing without a drag object", kSingle, {}, {{Act::RightTap, 100, 30}},
         {}, {}, {}},
        {"a double tap uses no cell", kSingle, {}, {{Act::DoubleTap, 100, 30}, {Act::DoubleTap, 140, 30}}, {},
         {}, {}},
    }, [](cTablePaneInputScript& script) {
        script.source->disabled.insert({2, 1});
        // Starts the three-state cell of row 3 at 2. Taps then give 1, 0 and 1 again, so a tap on
        // 0 leads to 1 and not back to 2.
        script.source->values[{3, 3}] = 2;
    });
}

TEST(cTablePaneInputTest, StartsDragsOfTheSourcesDragObjects) {
    // The taps at y 70 all fall on row 3. The Control tap at x 140 hits the check column, which
    // does not drag on Control, so the click acts as an ordinary one and ticks the box.
    runScriptCases({
        {"a right tap drags the object and selects nothing", kSingle, {1}, {{Act::RightTap, 10, 70}}, {1}, {},
         {"beginDrag 10 70"}},
        {"Control on a column dragging on Control", kSingle, {}, {{Act::ControlTap, 10, 70}}, {}, {},
         {"beginDrag 10 70"}},
        {"Control on another column", kSingle, {}, {{Act::ControlTap, 140, 70}}, {}, {}, {"setChecked 1 3/2"}},
        {"a button asking for a drag", kSingle, {}, {{Act::Tap, 100, 70}}, {}, {},
         {"buttonTapped 3/1", "beginDrag 100 70"}},
    }, [](cTablePaneInputScript& script) {
        // Being non-null is what matters here; the size plays no part in the expected calls.
        script.source->dragObject = std::make_shared<zemUI::cOverlayControl>(zemMath::Rectangle<int>{0, 0, 5, 5});
        // Makes the button tap ask for a drag, so "beginDrag" follows "buttonTapped" in the log.
        script.source->buttonAnswer = 2;
        // Set on column 0 alone, so the other Control case can show that the choice is made per
        // column.
        script.pane->getColumns()[0]->dragsOnControlTap = true;
    });
}

// Checks two things that can differ: the button the pane remembers as highlighted, and the one it
// draws that way. In the last case the pane still reports row 1, column 1, yet draws no
// highlighted image because the pointer has moved beside the button of row 3.
TEST(cTablePaneInputTest, HighlightsAnEnabledButtonUnderTheMouseOnly) {
    struct sHoverCase {
        const char* name;
        std::vector<sPaneInputStep> steps;
        // The expected highlighted button, with -1 for both when there is none.
        std::int64_t column, row;
        std::size_t drawnHighlighted;
    };
    const sHoverCase cases[] = {
        {"on the image", {{Act::Hover, 100, 30}}, 1, 1, 1},
        {"beside the image", {{Act::Hover, 85, 30}}, -1, -1, 0},
        {"a finger beside the image", {{Act::TouchHover, 85, 30}}, 1, 1, 1},
        {"a disabled button", {{Act::Hover, 100, 50}}, -1, -1, 0},
        {"a text cell", {{Act::Hover, 10, 30}}, -1, -1, 0},
        // The highlighted button stays, but it is no longer the hovered cell.
        {"on one image, then beside another", {{Act::Hover, 100, 30}, {Act::Hover, 85, 70}}, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTablePaneInputScript script(kSingle);
        script.source->disabled.insert({2, 1});
        for (const auto& step : c.steps) script.run(step);
        EXPECT_EQ(script.pane->getHighlightedButtonColumn(), c.column);
        EXPECT_EQ(script.pane->getHighlightedButtonRow(), c.row);
        // The result is thrown away so that the calls counted below come from this one draw.
        script.canvas->take();
        script.pane->draw(*script.renderer);
        const auto calls = script.canvas->take();
        // Counts images 13 wide, the width of state 3 in the button set. The trailing space in the
        // prefix keeps a wider image such as 130 from matching.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& call) { return call.rfind("drawImage 13 ", 0) == 0; }),
                  static_cast<std::ptrdiff_t>(c.drawnHighlighted));
    }
}

TEST(cTablePaneInputTest, ReordersRowsByTheirHandles) {
    // Without columns, as the drag steps need just rows and the handle strip.
    constexpr sPaneSetup kHandles{1, 0, false, true};
    constexpr sPaneSetup kHandlesOnThreeRows{1, 0, false, true, 3};
    // For row 3, y 60 to 80, the bands are 60 to 66, 66 to 74 and 74 to 80: y 65 inserts before 3,
    // 70 drops onto 3, 75 inserts before 4. Coming back to a row repeats no question. With row 1
    // dragged, positions 1 and 2 would leave it in place, so they are not asked about, and y 41
    // and y 19 become drops onto rows 2 and 0. Row 4 refuses drops, so it splits at y 90 into
    // before 4 and before 5.
    runScriptCases({
        {"the upper 30 % inserts, the middle drops onto the row, each question once",
         kHandles, {},
         {{Act::Hover, 180, 30}, {Act::Contact, 180, 30}, {Act::Drag, 50, 65}, {Act::Drag, 50, 70},
          {Act::Drag, 50, 65}, {Act::DragEnd, 50, 70}},
         {}, {},
         {"canDropOnRow 3 [1]", "canInsertRows 3 [1]", "canInsertRows 4 [1]", "line before 3", "onto 3",
          "line before 3", "onto 3", "dropOnRow 3 [1]"},
         3},
        {"the lower 30 % inserts below; the drop inserts", kHandles, {},
         {{Act::Hover, 180, 30}, {Act::Contact, 180, 30}, {Act::DragEnd, 50, 75}},
         {}, {},
         {"canDropOnRow 3 [1]", "canInsertRows 3 [1]", "canInsertRows 4 [1]", "line before 4",
          "insertRows 4 [1]"},
         3},
        {"no insertion right below or right above the dragged row", kHandles, {},
         {{Act::Hover, 180, 30}, {Act::Contact, 180, 30}, {Act::Drag, 50, 41}, {Act::Drag, 50, 19},
          {Act::Drag, 50, 30}, {Act::Escape}},
         {}, {},
         {"canDropOnRow 2 [1]", "canInsertRows 3 [1]", "onto 2", "canDropOnRow 0 [1]", "canInsertRows 0 [1]",
          "onto 0", "no target", "consumed"}},
        {"a row refusing drops inserts by halves", kHandles, {},
         {{Act::Hover, 180, 30}, {Act::Contact, 180, 30}, {Act::Drag, 50, 89}, {Act::Drag, 50, 91},
          {Act::Escape}},
         {}, {},
         {"canDropOnRow 4 [1]", "canInsertRows 4 [1]", "line before 4", "canInsertRows 5 [1]", "line before 5",
          "consumed"}},
        {"a finger's release drops", kHandles, {},
         {{Act::Hover, 180, 30}, {Act::Contact, 180, 30}, {Act::Drag, 50, 70}, {Act::Release, 50, 70}},
         {}, {},
         {"canDropOnRow 3 [1]", "canInsertRows 3 [1]", "canInsertRows 4 [1]", "onto 3", "dropOnRow 3 [1]"},
         3},
        {"hiding the pane drops nothing", kHandles, {},
         {{Act::Hover, 180, 30}, {Act::Contact, 180, 30}, {Act::Drag, 50, 70}, {Act::Hide},
          {Act::DragEnd, 50, 70}},
         {}, {},
         {"canDropOnRow 3 [1]", "canInsertRows 3 [1]", "canInsertRows 4 [1]", "onto 3", "no target"},
         -1},
        {"over no row nothing is asked", kHandlesOnThreeRows, {},
         {{Act::Hover, 180, 10}, {Act::Contact, 180, 10}, {Act::DragEnd, 50, 90}},
         {}, {}, {"no target"}, 3},
        {"a handle below the last row drags nothing", kHandlesOnThreeRows, {},
         {{Act::Hover, 180, 70}, {Act::Contact, 180, 70}, {Act::DragEnd, 50, 30}},
         {}, {}, {"no target"}, 3},
    }, [](cTablePaneInputScript& script) { script.source->refusesDrop.insert(4); });
}

TEST(cTablePaneInputTest, ShowsTheHandCursorsOverHandlesAndWhileDragging) {
    struct sCursorCase {
        const char* name;
        std::vector<sPaneInputStep> steps;
        int cursor;
    };
    // The cases expect cursor 3 over a handle, 4 during a row drag and 1 elsewhere. With three
    // rows the handles end at y 60: the first move into the strip below them still gives 3, the
    // next one 1. Escape gives 1 although the pointer was last seen over a handle.
    const sCursorCase cases[] = {
        {"over a row's handle", {{Act::Hover, 180, 10}}, 3},
        {"still over it", {{Act::Hover, 180, 10}, {Act::Hover, 185, 15}}, 3},
        {"over the next row's handle", {{Act::Hover, 180, 10}, {Act::Hover, 180, 30}}, 3},
        {"off the handles", {{Act::Hover, 180, 10}, {Act::Hover, 50, 10}}, 1},
        {"below the last row, first move", {{Act::Hover, 180, 80}}, 3},
        {"below the last row, then", {{Act::Hover, 180, 80}, {Act::Hover, 182, 82}}, 1},
        {"dragging", {{Act::Hover, 180, 10}, {Act::Contact, 180, 10}, {Act::Drag, 50, 50}}, 4},
        {"after a drop over the handle", {{Act::Hover, 180, 10}, {Act::Contact, 180, 10}, {Act::Release, 180, 50}},
         3},
        {"after Escape", {{Act::Hover, 180, 10}, {Act::Contact, 180, 10}, {Act::Escape}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three rows, so that the strip x 170 to 200 also has a part without rows.
        cTablePaneInputScript script({1, 0, false, true, 3});
        for (const auto& step : c.steps) script.run(step);
        if (c.cursor != -1) EXPECT_EQ(script.pane->getMouseCursor(), c.cursor);
    }
}

TEST(cTablePaneInputTest, ScrollsByTheIndicatorTheStripTheWheelAndPanning) {
    struct sScrollCase {
        const char* name;
        bool strip;
        float offsetBefore;
        std::vector<sPaneInputStep> steps;
        float offset;
    };
    // 10 rows of 20 in 100 with an indicator 12 wide: the up arrow is y 0 to
    // 16, the track 16 to 84 with a thumb 34 long at its top, the down arrow
    // 84 to 100, all at x 188 to 200. The strip of three letter widths is
    // x 158 to 188, y 30 to 70, showing A and N.
    const sScrollCase cases[] = {
        {"the down arrow steps a row", false, 0,
         {{Act::Hover, 194, 90}, {Act::Contact, 194, 90}, {Act::Release, 194, 90}}, -20},
        {"the up arrow steps a row", false, -60,
         {{Act::Hover, 194, 5}, {Act::Contact, 194, 5}, {Act::Release, 194, 5}}, -40},
        {"the track below the thumb pages", false, 0,
         {{Act::Hover, 194, 70}, {Act::Contact, 194, 70}, {Act::Release, 194, 70}}, -80},
        {"the thumb dragged by a quarter of the track", false, 0,
         {{Act::Hover, 194, 30}, {Act::Contact, 194, 30}, {Act::Move, 194, 47, 17}}, 34 - (17 + 16.75f) / 68 * 200},
        {"a tap on the indicator selects nothing", false, 0, {{Act::Tap, 194, 50}}, 0},
        {"the wheel moves by 2.6 rows a notch", false, 0, {{Act::Wheel, 50, 50, -1}}, -52},
        {"the wheel's first step is left out", false, 0, {{Act::WheelBegan, 50, 50, -1}}, 0},
        {"dragging the rows pans them", false, 0,
         {{Act::Hover, 50, 50}, {Act::Contact, 50, 50}, {Act::Move, 50, 20, -30}}, -30},
        {"without a press nothing pans", false, 0, {{Act::Move, 50, 20, -30}}, 0},
        {"a tap on the strip jumps", true, -60, {{Act::Hover, 170, 35}, {Act::Tap, 170, 35}}, 0},
        {"dragging on the strip's title jumps not", true, -60,
         {{Act::Hover, 170, 35}, {Act::Contact, 170, 35}, {Act::Move, 170, 36, 1}}, -60},
        {"dragging to another title jumps", true, -60,
         {{Act::Hover, 170, 35}, {Act::Contact, 170, 35}, {Act::Move, 170, 69, 34}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTablePaneInputScript script({1, 0, false, false, 10, 12});
        auto& pane = *script.pane;
        pane.setMinimumRowHeight(20);
        pane.setShowsIndexStrip(c.strip);
        // Laid out again because the row height and the strip were changed after the constructor's
        // own layout.
        pane.layout(*script.renderer);
        // Stops the test if there is no indicator, since the steps at x 194 would then land on the
        // rows and the results would mean nothing.
        ASSERT_TRUE(pane.isScrollIndicatorShown());
        pane.setOffsetY(c.offsetBefore, true);
        for (const auto& step : c.steps) script.run(step);
        // The tolerance is for the thumb case, whose offset is a rounded fraction.
        EXPECT_NEAR(pane.getOffsetY(), c.offset, 0.01f);
        // Holds for all cases: scrolling input must not select, not even the plain tap on the
        // indicator.
        EXPECT_TRUE(pane.getSelectedPaths().empty());
        EXPECT_FALSE(pane.getScrollTimer()->isRunning());
    }
}

// A row drag held beyond the pane's top or bottom, ticked on a clock that
// moves only when the test moves it.
class cTablePaneAutoScrollTest : public testing::Test {
protected:
    // The clock and the application check go in before the pane is built, so they are in force for
    // the pane's whole life. Twenty rows make 400 of content, so the offset can run from 0 to
    // -300.
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        script = std::make_unique<cTablePaneInputScript>(sPaneSetup{1, 0, false, true, 20});
    }
    // The pane goes first, while the manual clock is still installed. Messages left pending are
    // then handled, and after that the process-wide hooks are reset so that later tests do not see
    // them.
    void TearDown() override {
        script.reset();
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    std::unique_ptr<cTablePaneInputScript> script;
};

TEST_F(cTablePaneAutoScrollTest, ScrollsAtEightTenthsOfTheDistanceUpTo44) {
    struct sSpeedCase {
        int y;
        float speed;
        float offsetAfterTick;
    };
    // The offset starts at -200 of at most -300 (20 rows of 20 in 100).
    const sSpeedCase cases[] = {
        {-10, 8, -192}, {-100, 44, -156}, {50, 0, -200}, {110, -8, -208}, {300, -44, -244},
    };
    auto& pane = *script->pane;
    // Grabs the handle of row 1; the drag then stays active through all the cases.
    script->run({Act::Hover, 180, 30});
    script->run({Act::Contact, 180, 30});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        // Puts the offset back, so each case measures its own tick instead of adding to the last
        // one.
        pane.setOffsetY(-200, true);
        script->run({Act::Drag, 50, c.y});
        EXPECT_EQ(pane.getAutoScrollSpeed(), c.speed);
        EXPECT_EQ(pane.getScrollTimer()->isRunning(), c.speed != 0.0f);
        // Moving the clock makes the timer due, and handling messages delivers it. Both are
        // needed, and 100 ms is expected to bring exactly one tick.
        clock->advance(100ms);
        lumivorTesting::handlePendingMessages();
        EXPECT_EQ(pane.getOffsetY(), c.offsetAfterTick);
    }
    // The last case leaves the pane scrolling at -44, so this shows that cancelling the drag also
    // stops the timer and clears the speed.
    script->run({Act::Escape});
    EXPECT_FALSE(pane.getScrollTimer()->isRunning());
    EXPECT_EQ(pane.getAutoScrollSpeed(), 0.0f);
}

// A row item that logs the hit tests, touches and tap questions it gets.
class cLoggingRowItem : public zemUI::cOverlayControlTableItem {
public:
    // Shares the test's log by reference with the other items, so their entries appear in the
    // order the pane sent them.
    explicit cLoggingRowItem(std::vector<std::string>& log) : log(log) {}
    // A new item has to write to the same log, or input sent to it would go unrecorded.
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override {
        return std::make_shared<cLoggingRowItem>(log);
    }
    // Keeps rows 20 high, which the expected item coordinates rest on.
    float getPreferredHeight() override { return 20.0f; }
    void handleHitTest(const zemUI::HitTestEventArg& event) override {
        log.push_back(name() + " hover " + at(event.location));
    }
    void handleTouch(const zemUI::TouchEventArg& event) override {
        log.push_back(name() + " touch " + at(event.location));
    }
    // Adds its flag to those already in the request; assigning instead would lose what the pane
    // has set.
    void handleTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) override {
        log.push_back(name() + " tap question " + at(request.location));
        request.tapBehavior |= zemUI::WaitForDoubleTap;
    }
    // Differs from the cursors the other tests see from the pane, so reading 7 back from the pane
    // shows that it came from the item.
    int getMouseCursor() override { return 7; }

    // Throws std::bad_any_cast if the item's user data is not a std::string, so the test also
    // depends on what the pane stores there.
    std::string name() { return std::any_cast<std::string>(getUserData()); }
    static std::string at(Point2<int> p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    std::vector<std::string>& log;
};

// Row 1 starts at y 20, so the point (10, 25) reaches its item as 10,5; (12, 45) reaches row 2 as
// 12,5. Once row 2 has the capture, row 1 gets no further location inside itself, just -1,-1.
TEST(cTablePaneInputTest, HandsInputToRowItemsInTheirOwnCoordinates) {
    // Separate from the script's own log and declared before it, so it outlives the items that
    // refer to it.
    std::vector<std::string> log;
    cTablePaneInputScript script({1, 0, false, false, 3});
    auto& pane = *script.pane;
    pane.setShowsRowSeparators(false);
    pane.setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    pane.setItemFactory([&log](const zemCore::cString&) { return std::make_shared<cLoggingRowItem>(log); });
    // Set again after the item type function and the factory, since the constructor gave the pane
    // its source before either was there.
    pane.setDataSource(script.source);
    pane.layout(*script.renderer);

    script.run({Act::Hover, 10, 25});
    EXPECT_EQ(pane.getMouseCursor(), 7);
    script.run({Act::Contact, 10, 25});
    EXPECT_NE(pane.getFocusedItem(), nullptr);
    zemUI::TapBehaviorRequestArg request;
    request.location = {12, 45};
    request.tapBehavior = zemUI::TapsRecognised;
    pane.handleTapBehaviorRequest(request);
    // Three contributions come together: the caller's flag is kept, the item adds
    // WaitForDoubleTap, and the pane adds HoldBackUpdatesWhileTap.
    EXPECT_EQ(request.tapBehavior,
              zemUI::TapsRecognised | zemUI::HoldBackUpdatesWhileTap | zemUI::WaitForDoubleTap);
    // A captured item alone hears the pointer.
    pane.setCapturedItem(pane.itemForIndexPath(IndexPath(2)));
    script.run({Act::Hover, 10, 25});
    script.run({Act::Hover, 10, 90});
    // The pointer is at y 90, below the three rows that end at 60, so the item's cursor no longer
    // applies.
    EXPECT_EQ(pane.getMouseCursor(), 1);

    EXPECT_EQ(log, (std::vector<std::string>{"row 1 hover 10,5", "row 1 hover 10,5", "row 1 touch 10,5",
                                             "row 2 tap question 12,5", "row 1 hover -1,-1"}));
}

}  // namespace
