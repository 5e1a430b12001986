/*
 * Checks that editing does not split a surrogate pair, first through whole controls and then
 * through the position functions themselves. A template runs one table of key sequences against
 * both the field and the box, so a case added to the table covers both. Positions are indices of
 * UTF-16 units, which is why one emoji moves the caret by two.
 */
#include "ui/overlay/text/TextEditing.h"
#include "ui/overlay/text/cOverlayControlTextBox.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "ui/overlay/text/tests/TextFieldTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using zemCore::cString;
using zemUI::ShiftModifier;
using zemUITest::pressedKey;
using zemUITest::typedKey;

// U+1F600 (an emoji) and U+20B9F (a supplementary Japanese and Chinese
// character) are two UTF-16 units each.
#define LUMIVOR_TEST_EMOJI u"\U0001F600"
// Macros rather than constants, because only neighbouring literals are joined by the compiler:
// u"a" LUMIVOR_TEST_EMOJI is one literal of three units.
#define LUMIVOR_TEST_KANJI u"\U00020B9F"

// The keys sent from a caret, with the text, caret and selection expected afterwards. An anchor
// and end of -1 mean no selection; Shift+Left from 3 over the emoji gives 3 and 1, so the anchor
// may lie after the end.
struct sCodePointCase {
    const char* name;
    const char16_t* initial;
    int caret;
    std::vector<zemUI::cKeyEvent> keys;
    const char16_t* text;
    int caretAfter;
    int anchor;
    int end;
};

const sCodePointCase kCodePointCases[] = {
    {"Backspace after an emoji removes both halves", u"a" LUMIVOR_TEST_EMOJI, 3, {typedKey(u'\b')}, u"a", 1, -1, -1},
    {"Delete before a kanji removes both halves", u"a" LUMIVOR_TEST_KANJI u"b", 1,
     {pressedKey(zemUITest::kTextDelete)}, u"ab", 1, -1, -1},
    {"Left steps over the pair, typing goes before it", u"a" LUMIVOR_TEST_EMOJI, 3,
     {pressedKey(zemUITest::kTextLeft), typedKey(u'x')}, u"ax" LUMIVOR_TEST_EMOJI, 2, -1, -1},
    {"Right steps over the pair", LUMIVOR_TEST_KANJI u"b", 0,
     {pressedKey(zemUITest::kTextRight), typedKey(u'x')}, LUMIVOR_TEST_KANJI u"xb", 3, -1, -1},
    {"a selection takes the whole pair", u"a" LUMIVOR_TEST_EMOJI, 3,
     {pressedKey(zemUITest::kTextLeft, ShiftModifier)}, u"a" LUMIVOR_TEST_EMOJI, 1, 3, 1},
    {"a caret set inside the pair goes before it", u"a" LUMIVOR_TEST_EMOJI u"b", 2, {typedKey(u'x')},
     u"ax" LUMIVOR_TEST_EMOJI u"b", 2, -1, -1},
};

// Both controls take their caret rule from one place; each runs the table.
template <typename Control>
void runCodePointCases(const std::function<std::shared_ptr<Control>()>& make) {
    for (const sCodePointCase& c : kCodePointCases) {
        SCOPED_TRACE(c.name);
        const auto edited = make();
        edited->setText(cString(c.initial));
        // Set after the text, since a position is only meaningful in the text it indexes and
        // setText moves the box's caret to 0.
        edited->setCaretPosition(c.caret);
        for (const zemUI::cKeyEvent& key : c.keys) edited->handleKeyEvent(key);
        EXPECT_EQ(edited->getText(), cString(c.text));
        EXPECT_EQ(edited->getCaretPosition(), c.caretAfter);
        EXPECT_EQ(edited->getSelectionAnchor(), c.anchor);
        EXPECT_EQ(edited->getSelectionEnd(), c.end);
    }
}

TEST(TextEditingTest, TheFieldEditsByCodePoint) {
    runCodePointCases<zemUI::cOverlayControlTextField>(
        [] { return std::make_shared<zemUI::cOverlayControlTextField>(false); });
}

TEST(TextEditingTest, TheBoxEditsByCodePoint) {
    runCodePointCases<zemUI::cOverlayControlTextBox>([] { return std::make_shared<zemUI::cOverlayControlTextBox>(); });
}

TEST(TextEditingTest, PositionsStepOverPairsAndLineBreaks) {
    const cString text(u"a" LUMIVOR_TEST_EMOJI u"\r\nb");
    // The units are "a" at 0, the emoji at 1 and 2, CR at 3, LF at 4 and "b" at 5, six in all. The
    // flag decides whether CR LF counts as one step: from 3 it leads to 5 with it and to 4
    // without. A position inside the pair snaps back to its start, and 99 is cut to the length.
    EXPECT_EQ(zemUI::nextTextEditPosition(text, 1, true), 3);
    EXPECT_EQ(zemUI::nextTextEditPosition(text, 3, true), 5);
    EXPECT_EQ(zemUI::nextTextEditPosition(text, 3, false), 4) << "a field keeps no line breaks";
    EXPECT_EQ(zemUI::previousTextEditPosition(text, 5, true), 3);
    EXPECT_EQ(zemUI::previousTextEditPosition(text, 3, true), 1);
    EXPECT_EQ(zemUI::snapTextEditPosition(text, 2, false), 1);
    EXPECT_EQ(zemUI::snapTextEditPosition(text, 99, true), 6);
    EXPECT_EQ(zemUI::previousTextEditPosition(text, 0, true), 0);
}

}  // namespace
