/*
 * Feeds cToolManager with keys and hovered structures and checks the tool, the events and the
 * cursor that result. Two tables of rows drive one test body each: key rows go straight to
 * handleKeyEvent, while cursor rows set a tool and the state of object 1 and then ask
 * getCursorType. One further test sends a key through the main window instead, and another asks
 * for the cursor with no dataset set. In the table tests the property store is in place before the
 * tool manager is constructed and, declared earlier, also outlives it.
 */
#include "app/core/cToolManager.h"

#include "app/core/tests/UIManagerTestSupport.h"

#include "termdb/cColorTable.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cMouseCursorType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using LumivorTest::cUIManagerFixture;
using zemUI::KeyEventKind;
using zemUI::ModifierFlags;

constexpr ModifierFlags kShift = zemUI::ShiftModifier;
constexpr ModifierFlags kControl = zemUI::ControlModifier;

// A letter's key type: 'A' 118, 'a' 119, 'B' 120, ...
constexpr zemUI::KeyType letterKey(char letter) {
    // Each step in the alphabet adds 2 because the two cases of a letter are neighbours: 'h' gives
    // 119 + 2 * 7 = 133 and 'H' gives 118 + 2 * 7 = 132. Any other character still yields a
    // number, so pass letters only.
    return letter >= 'a' ? 119 + 2 * (letter - 'a') : 118 + 2 * (letter - 'A');
}

struct sKey {
    KeyEventKind kind;
    zemUI::KeyType key;
    ModifierFlags modifiers;
    // True for a key that a text field takes as input: such a key must neither switch the tool nor
    // reach unhandledKey.
    bool fromTextInput;
};

sKey typed(char letter, bool fromTextInput = false) { return {KeyEventKind::Typed, letterKey(letter), 0, fromTextInput}; }
// A modifier key's press carries every modifier held, its release the
// released one; its own key type is 0.
sKey press(ModifierFlags held) { return {KeyEventKind::Pressed, 0, held, false}; }
sKey release(ModifierFlags released) { return {KeyEventKind::Released, 0, released, false}; }

// A sequence of main-window keys and what it leaves: the tool, how often
// toolChanged fired, how many keys were consumed and how many went to
// unhandledKey.
struct sToolCase {
    const char* name;
    // Changes what shift does: with it shift turns Move into Rotate and leaves Dissect as it is.
    bool tableGestures;
    bool pins;
    std::vector<sKey> keys;
    ToolType tool;
    // Counts switches made by modifiers as well as by letters, but not the initial Dissect, since
    // the listener joins after construction.
    int changes;
    // Only letters that choose a tool count here; modifier presses and releases switch tools
    // without consuming the key.
    int consumed;
    int unhandled;
};

class cToolManagerKeysTest : public testing::TestWithParam<sToolCase> {};

TEST_P(cToolManagerKeysTest, SwitchesTools) {
    const sToolCase& row = GetParam();
    LumivorTest::cScopedPropertyStore scope;
    scope.store().setValue(KVRProperty::TableGestures, row.tableGestures);
    scope.store().setValue(KVRProperty::PinsEnabled, row.pins);
    cToolManager tools;
    EXPECT_EQ(tools.getTool(), ToolType::Dissect);
    int changes = 0;
    int unhandled = 0;
    tools.toolChanged.addListener(1, [&](ToolType) { ++changes; });
    tools.unhandledKey.addListener(1, [&](zemUI::KeyType, zemUI::KeyEventAction&) { ++unhandled; });
    int consumed = 0;
    for (const sKey& key : row.keys) {
        // Starts afresh for each key, so that one consumed key is not counted again for the keys
        // after it.
        zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
        // The character is passed as 0, so the tool has to follow from the key type.
        tools.handleKeyEvent(zemUI::cKeyEvent(key.kind, 0, key.key, key.modifiers, key.fromTextInput, nullptr), action);
        if (action == zemUI::KeyConsumed) ++consumed;
    }
    EXPECT_EQ(tools.getTool(), row.tool);
    EXPECT_EQ(changes, row.changes);
    EXPECT_EQ(consumed, row.consumed);
    EXPECT_EQ(unhandled, row.unhandled);
}

// In ControlReleased, 'h' gives Highlight, shift Dissect, control on top of it Rotate, and letting
// go of control Highlight again: 4 changes and 1 consumed key. Releasing one of two held modifiers
// thus returns to the tool chosen by letter, not to the one shift alone gave. In LetterEitherCase
// the second key is consumed but changes stays 1, because choosing the current tool again does not
// fire toolChanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, cToolManagerKeysTest,
    testing::Values(
        sToolCase{"LetterEitherCase", false, true, {typed('h'), typed('H')}, ToolType::Highlight, 1, 2, 0},
        sToolCase{"EveryLetter", false, true, {typed('r'), typed('m'), typed('p'), typed('d')}, ToolType::Dissect, 4, 4, 0},
        sToolCase{"UnboundLetter", false, true, {typed('x')}, ToolType::Dissect, 0, 0, 1},
        sToolCase{"PinsOff", false, false, {typed('p')}, ToolType::Dissect, 0, 0, 1},
        sToolCase{"TypedIntoATextField", false, true, {typed('h', true)}, ToolType::Dissect, 0, 0, 0},
        sToolCase{"TableShiftWhileDissecting", true, true, {press(kShift)}, ToolType::Dissect, 0, 0, 0},
        sToolCase{"TableShiftWhileMoving", true, true, {typed('m'), press(kShift)}, ToolType::Rotate, 2, 1, 0},
        sToolCase{"TableShiftReleased", true, true, {typed('m'), press(kShift), release(kShift)}, ToolType::Move, 3, 1, 0},
        sToolCase{"ShiftWhileHighlighting", false, true, {typed('h'), press(kShift)}, ToolType::Dissect, 2, 1, 0},
        sToolCase{"ControlOnTopOfShift", false, true, {typed('h'), press(kShift), press(kShift | kControl)},
                  ToolType::Rotate, 3, 1, 0},
        sToolCase{"ControlReleased", false, true,
                  {typed('h'), press(kShift), press(kShift | kControl), release(kControl)}, ToolType::Highlight, 4, 1, 0},
        sToolCase{"ShiftReleased", false, true,
                  {typed('h'), press(kShift), press(kShift | kControl), release(kShift)}, ToolType::Highlight, 4, 1, 0},
        sToolCase{"ControlWhileDissecting", false, true, {press(kControl)}, ToolType::Move, 1, 0, 0},
        sToolCase{"OtherKeyReleased", false, true, {{KeyEventKind::Released, letterKey('x'), 0, false}},
                  ToolType::Dissect, 0, 0, 0}),
    [](const testing::TestParamInfo<sToolCase>& info) { return std::string(info.param.name); });

TEST_F(cUIManagerFixture, ToolManagerJoinsTheMainWindowOnceTheUIManagerIsPublished) {
    // Made before make() on purpose: the key fired on the window below can only arrive if the tool
    // manager joins the window later, when the UI manager appears.
    cToolManager tools;
    make();
    zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
    window->keyEvent.fire(zemUI::cKeyEvent(KeyEventKind::Typed, 'r', letterKey('r'), 0, false, window), action);
    EXPECT_EQ(tools.getTool(), ToolType::Rotate);
    EXPECT_EQ(action, zemUI::KeyConsumed);
}

// The cursor names as cursor types of their own, for one test.
class cCursorNames {
public:
    cCursorNames() {
        // The names take 201 to 206 in list order, so DissectInvalid is 204. The destructor erases
        // that same range, and a name added here needs its upper bound raised too.
        std::int32_t id = 201;
        for (const char16_t* name : {u"HighlightInvalid", u"HighlightMinus", u"HighlightPlus", u"DissectInvalid",
                                     u"DissectMinus", u"DissectPlus"}) {
            zemUI::mouseCursorTypes()[id] = std::make_shared<zemUI::cMouseCursorType>(id, zemCore::cString(name));
            ++id;
        }
    }
    ~cCursorNames() {
        for (std::int32_t id = 201; id <= 206; ++id) zemUI::mouseCursorTypes().erase(id);
    }
};

// The tool over object 1 of the views' test dataset (its default colour
// kColorOne) in a state, with the click colour of KVRProperty::HighlightColor.
struct sCursorCase {
    const char* name;
    ToolType tool;
    int hovered;
    std::uint8_t state;
    bool customColour;
    const char16_t* cursor;  // none: type 1
};

class cToolManagerCursorTest : public testing::TestWithParam<sCursorCase> {};

TEST_P(cToolManagerCursorTest, NamesTheCursorOfTheToolAndTheStructure) {
    const sCursorCase& row = GetParam();
    LumivorTest::cViewsTestApplication application;
    LumivorTest::cViewsTestDataset fixture;
    cCursorNames names;
    cToolManager tools;
    // The dataset becomes active only after the tool manager exists, so the cursor must reflect
    // what is set later.
    application.store().setValue(KVRProperty::ActiveDataset, fixture.dataset);
    application.hovered->setValue(row.hovered);
    fixture.dataset->getObjectStateModel()->setState(1, row.state);
    if (row.customColour) fixture.dataset->getColorTable()->setCustomColor(1, {1, 2, 3, 255});
    tools.setTool(row.tool);
    const std::int32_t expected = row.cursor ? zemUI::findMouseCursorTypeId(zemCore::cString(row.cursor)) : 1;
    EXPECT_EQ(tools.getCursorType(), expected);
    // Rules out 0, so the comparison above cannot pass merely because both sides came to 0 for a
    // name that was not found.
    if (row.cursor) EXPECT_NE(expected, 0);
}

using zemMorphidex::ObjectStateBit::Added;
using zemMorphidex::ObjectStateBit::Highlighted;
using zemMorphidex::ObjectStateBit::Visible;

// Highlight and Dissect both need the structure to be added, while Pins shows the plus cursor even
// with state 0. Dissect gives minus for a visible structure and plus for an added but hidden one.
INSTANTIATE_TEST_SUITE_P(
    Cursors, cToolManagerCursorTest,
    testing::Values(
        sCursorCase{"HighlightNothing", ToolType::Highlight, 0, 0, false, u"HighlightInvalid"},
        sCursorCase{"HighlightNotAdded", ToolType::Highlight, 1, 0, false, u"HighlightInvalid"},
        sCursorCase{"HighlightShown", ToolType::Highlight, 1, Added | Visible, false, u"HighlightPlus"},
        sCursorCase{"HighlightInItsColour", ToolType::Highlight, 1, Added | Visible | Highlighted, false, u"HighlightMinus"},
        sCursorCase{"HighlightInAnotherColour", ToolType::Highlight, 1, Added | Visible | Highlighted, true,
                    u"HighlightPlus"},
        sCursorCase{"DissectNotAdded", ToolType::Dissect, 1, 0, false, u"DissectInvalid"},
        sCursorCase{"DissectShown", ToolType::Dissect, 1, Added | Visible, false, u"DissectMinus"},
        sCursorCase{"DissectHidden", ToolType::Dissect, 1, Added, false, u"DissectPlus"},
        sCursorCase{"PinsOverAStructure", ToolType::Pins, 1, 0, false, u"HighlightPlus"},
        sCursorCase{"PinsOverNothing", ToolType::Pins, 0, 0, false, u"HighlightInvalid"},
        sCursorCase{"Move", ToolType::Move, 1, Added | Visible, false, nullptr},
        sCursorCase{"Rotate", ToolType::Rotate, 1, Added | Visible, false, nullptr}),
    [](const testing::TestParamInfo<sCursorCase>& info) { return std::string(info.param.name); });

TEST(cToolManagerCursorTest, IsTheArrowWithoutADataset) {
    LumivorTest::cScopedPropertyStore scope;
    cToolManager tools;
    EXPECT_EQ(tools.getCursorType(), 1);
}

}  // namespace
}  // namespace Lumivor
