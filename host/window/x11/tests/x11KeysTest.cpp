/*
 * Runs a table of key presses through virtualKeyOf and compares the code and the extended flag it
 * gives. The calls need no keyboard or X connection, since a row carries the keysyms itself.
 */
#include "host/window/x11/x11Keys.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

using host::x11::virtualKeyOf;

namespace {

// keysym is what the press gave, level0 and level1 what the key holds without and with Shift; a
// code of 0 means no virtual key.
struct sKeyCase {
    const char* what;
    std::uint32_t keysym, level0, level1;
    int code;
    bool extended;
};

// Codes as Windows gives them for the same keys on a US keyboard.
TEST(x11KeysTest, KeysymsBecomeVirtualKeys) {
    // The levels find the key when the keysym alone does not: a French ampersand is '1' through
    // level1. The extended flag parts keys that share a code, as 0x0D for both Enters and 0x25 for
    // the arrow and keypad 4. F24 is 0x70 + 23 = 0x87.
    const sKeyCase cases[] = {
        {"a", XK_a, XK_a, XK_A, 'A', false},
        {"Shift+a", XK_A, XK_a, XK_A, 'A', false},
        {"Shift+1 types ! on the key of 1", XK_exclam, XK_1, XK_exclam, '1', false},
        {"a French 1: & unshifted, 1 with Shift", XK_ampersand, XK_ampersand, XK_1, '1', false},
        {"a Cyrillic letter with a Latin level", XK_Cyrillic_ef, XK_Cyrillic_ef, XK_a, 'A', false},
        {"F1", XK_F1, XK_F1, XK_F1, 0x70, false},
        {"F24", XK_F24, XK_F24, XK_F24, 0x87, false},
        {"left arrow", XK_Left, XK_Left, XK_Left, 0x25, true},
        {"keypad 4 without Num Lock", XK_KP_Left, XK_KP_Left, XK_KP_4, 0x25, false},
        {"keypad 4 with Num Lock", XK_KP_4, XK_KP_Left, XK_KP_4, 0x64, false},
        {"keypad Enter", XK_KP_Enter, XK_KP_Enter, XK_KP_Enter, 0x0D, true},
        {"Enter", XK_Return, XK_Return, XK_Return, 0x0D, false},
        {"Shift+Tab", XK_ISO_Left_Tab, XK_Tab, XK_ISO_Left_Tab, 0x09, false},
        {"right Control", XK_Control_R, XK_Control_R, XK_Control_R, 0x11, true},
        {"left Alt", XK_Alt_L, XK_Alt_L, XK_Meta_L, 0x12, false},
        {"semicolon", XK_semicolon, XK_semicolon, XK_colon, 0xBA, false},
        {"Shift+apostrophe", XK_quotedbl, XK_apostrophe, XK_quotedbl, 0xDE, false},
        {"backslash", XK_backslash, XK_backslash, XK_bar, 0xDC, false},
        {"menu key", XK_Menu, XK_Menu, XK_Menu, 0x5D, true},
        {"Print", XK_Print, XK_Print, XK_Sys_Req, 0x2C, true},
        {"Pause", XK_Pause, XK_Pause, XK_Break, 0x13, false},
        {"a dead key has none", XK_dead_acute, XK_dead_acute, XK_dead_grave, 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const auto key = virtualKeyOf(row.keysym, row.level0, row.level1);
        EXPECT_EQ(key.code, row.code);
        EXPECT_EQ(key.extended, row.extended);
    }
}

}  // namespace
