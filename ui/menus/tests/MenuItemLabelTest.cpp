#include "ui/menus/MenuItemLabel.h"

#include "ui/input/KeyDisplayName.h"
#include "ui/menus/cMenuItem.h"

#include <gtest/gtest.h>

namespace {

using namespace zemUI;

struct sNameCase {
    KeyType key;
    const char16_t* name;
};

// The names of the key-name table: named keys, the characters of letters,
// digits and the six punctuation keys, the keypad's × and the symbol keys'
// own characters (the code, not the table name: 173 is π, 175 the white
// triangle).
const sNameCase kNamed[] = {
    {11, u"^"}, {21, u"Down Arrow"}, {25, u"Enter"}, {29, u"Del"}, {38, u"Left Arrow"}, {43, u"Minus"},
    {52, u"Plus"}, {57, u"Right Arrow"}, {65, u"Space"}, {73, u"Up Arrow"}, {14, u","}, {50, u"."},
    {64, u"/"}, {42, u"<"}, {31, u">"}, {54, u"?"}, {108, u"0"}, {117, u"9"}, {118, u"A"}, {122, u"C"},
    {168, u"Z"}, {44, u"×"}, {170, u"·"}, {173, u"π"}, {175, u"△"}, {183, u"—"},
};

TEST(KeyDisplayNameTest, NamesTheKeysAMenuCanShow) {
    for (const auto& row : kNamed) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(keyDisplayName(row.key), cString(row.name));
    }
}

TEST(KeyDisplayNameTest, EveryOtherKeyIsUndefined) {
    // Lower-case letters, function keys (84-107), Escape (27), Tab (70) and
    // the keypad digits among them. Named: 10 names, 6 punctuation keys, 10
    // digits, 26 letters, × and 14 symbols.
    int named = 0;
    for (KeyType key = 1; key <= 183; ++key) {
        if (keyDisplayName(key) != cString("Undefined")) ++named;
    }
    EXPECT_EQ(named, 67);
    for (KeyType key : {119, 84, 107, 27, 70, 74, 4, 0}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(keyDisplayName(key), cString("Undefined"));
    }
}

TEST(KeyDisplayNameTest, ShiftedKeysAreThoseTypedWithShift) {
    for (KeyType key = 0; key <= 183; ++key) {
        SCOPED_TRACE(key);
        const bool expected = key == 42 || key == 31 || key == 54 || key == 43 || key == 52;
        EXPECT_EQ(keyImpliesShift(key), expected);
    }
}

TEST(MenuItemLabelTest, AddsTheAcceleratorAfterATab) {
    struct sCase {
        const char* text;
        KeyType key;
        bool shift;
        const char* label;
    };
    const sCase cases[] = {
        {"Open", 0, false, "Open"},
        {"Open", 0, true, "Open"},
        {"&Copy", 122, false, "&Copy\tCtrl+C"},
        {"&Redo", 168, true, "&Redo\tCtrl+Shift+Z"},
        {"Delete", 29, false, "Delete\tCtrl+Del"},
        {"Zoom In", 52, false, "Zoom In\tCtrl+Plus"},
        {"Zoom In", 52, true, "Zoom In\tCtrl+Plus"},  // typed with Shift anyway
        {"Zoom Out", 43, true, "Zoom Out\tCtrl+Minus"},
        {"Help", 54, true, "Help\tCtrl+?"},
        {"Next", 31, false, "Next\tCtrl+>"},
        {"Go", 25, true, "Go\tCtrl+Shift+Enter"},
        {"Reload", 88, false, "Reload\tCtrl+Undefined"},  // F5 has no name
        {"Slash", 64, true, "Slash\tCtrl+Shift+/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(getMenuItemLabel(cString(c.text), c.key, c.shift), cString(c.label));
        const cMenuItem item(cString(c.text), c.key, c.shift, MenuItemKind::Plain);
        EXPECT_EQ(getMenuItemLabel(item), cString(c.label));
    }
}

}  // namespace
