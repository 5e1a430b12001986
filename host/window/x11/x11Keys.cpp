/*
 * Turns one key press into a virtual-key code by a series of lookups, the first hit winning.
 * virtualKeyOf computes the function keys, searches the fixed table with the pressed symbol, then
 * tries the key's two level symbols as Latin characters and as OEM punctuation. No state is kept,
 * so the order of these steps alone decides a key that fits several.
 */
#include "host/window/x11/x11Keys.h"

#include <X11/keysym.h>

#include <cstddef>
#include <initializer_list>

namespace host::x11 {

namespace {

struct sKeysymEntry {
    std::uint32_t keysym;
    int code;
    // Tells apart keys that share a code: XK_Return and XK_KP_Enter both give 0x0D, and only the
    // latter is extended.
    bool extended;
};

// Keysyms whose virtual-key code does not depend on the layout. AltGr
// (ISO_Level3_Shift) has none: it chooses a level, and what it types with a
// key ('@' on a German Q) must come as characters, never as Alt's system
// keys.
constexpr sKeysymEntry kFixedKeys[] = {
    {XK_BackSpace, 0x08, false},   {XK_Tab, 0x09, false},          {XK_ISO_Left_Tab, 0x09, false},
    {XK_Return, 0x0D, false},      {XK_KP_Enter, 0x0D, true},      {XK_Shift_L, 0x10, false},
    {XK_Shift_R, 0x10, false},     {XK_Control_L, 0x11, false},    {XK_Control_R, 0x11, true},
    {XK_Alt_L, 0x12, false},       {XK_Alt_R, 0x12, true},
    {XK_Meta_L, 0x12, false},      {XK_Meta_R, 0x12, true},        {XK_Pause, 0x13, false},
    {XK_Break, 0x13, true},        {XK_Caps_Lock, 0x14, false},    {XK_Escape, 0x1B, false},
    {XK_space, 0x20, false},       {XK_Prior, 0x21, true},         {XK_Next, 0x22, true},
    {XK_End, 0x23, true},          {XK_Home, 0x24, true},          {XK_Left, 0x25, true},
    {XK_Up, 0x26, true},           {XK_Right, 0x27, true},         {XK_Down, 0x28, true},
    {XK_Print, 0x2C, true},        {XK_Insert, 0x2D, true},        {XK_Delete, 0x2E, true},
    {XK_Menu, 0x5D, true},
    // The keypad without Num Lock: the navigation keys, not extended.
    {XK_KP_Prior, 0x21, false},    {XK_KP_Next, 0x22, false},      {XK_KP_End, 0x23, false},
    {XK_KP_Home, 0x24, false},     {XK_KP_Left, 0x25, false},      {XK_KP_Up, 0x26, false},
    {XK_KP_Right, 0x27, false},    {XK_KP_Down, 0x28, false},      {XK_KP_Begin, 0x0C, false},
    {XK_KP_Insert, 0x2D, false},   {XK_KP_Delete, 0x2E, false},
    // The keypad with Num Lock.
    {XK_KP_0, 0x60, false},        {XK_KP_1, 0x61, false},         {XK_KP_2, 0x62, false},
    {XK_KP_3, 0x63, false},        {XK_KP_4, 0x64, false},         {XK_KP_5, 0x65, false},
    {XK_KP_6, 0x66, false},        {XK_KP_7, 0x67, false},         {XK_KP_8, 0x68, false},
    {XK_KP_9, 0x69, false},        {XK_KP_Multiply, 0x6A, false},  {XK_KP_Add, 0x6B, false},
    {XK_KP_Separator, 0x6C, false}, {XK_KP_Subtract, 0x6D, false}, {XK_KP_Decimal, 0x6E, false},
    {XK_KP_Divide, 0x6F, true},    {XK_Num_Lock, 0x90, true},      {XK_Scroll_Lock, 0x91, false},
};

// The OEM keys by their unshifted or shifted US symbol.
constexpr sKeysymEntry kOemKeys[] = {
    {XK_semicolon, 0xBA, false},    {XK_colon, 0xBA, false},      {XK_equal, 0xBB, false},
    {XK_plus, 0xBB, false},         {XK_comma, 0xBC, false},      {XK_less, 0xBC, false},
    {XK_minus, 0xBD, false},        {XK_underscore, 0xBD, false}, {XK_period, 0xBE, false},
    {XK_greater, 0xBE, false},      {XK_slash, 0xBF, false},      {XK_question, 0xBF, false},
    {XK_grave, 0xC0, false},        {XK_asciitilde, 0xC0, false}, {XK_bracketleft, 0xDB, false},
    {XK_braceleft, 0xDB, false},    {XK_backslash, 0xDC, false},  {XK_bar, 0xDC, false},
    {XK_bracketright, 0xDD, false}, {XK_braceright, 0xDD, false}, {XK_apostrophe, 0xDE, false},
    {XK_quotedbl, 0xDE, false},
};

// Gives the code of a Latin letter or digit, and 0 for anything else, which the caller tests as no
// match. Lower case folds to upper: XK_q and XK_Q both give 'Q' (0x51).
int latinCode(std::uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<int>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<int>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<int>(keysym);
    return 0;
}

// Scans from the start and returns a pointer into the table, or null when no row has the keysym. N
// is deduced, so tables of different lengths share it.
template <std::size_t N>
const sKeysymEntry* find(const sKeysymEntry (&table)[N], std::uint32_t keysym) {
    for (const auto& entry : table)
        if (entry.keysym == keysym)
            return &entry;
    return nullptr;
}

}  // namespace

sVirtualKey virtualKeyOf(std::uint32_t keysym, std::uint32_t level0, std::uint32_t level1) {
    // XK_F1 to XK_F24 are consecutive, so XK_F5 gives 0x70 + 4 = 0x74.
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return {static_cast<int>(0x70 + (keysym - XK_F1)), false};
    // The pressed symbol goes before level0 so that Num Lock counts: XK_KP_7 gives 0x67 even where
    // level0 is XK_KP_Home, which alone would give 0x24.
    if (const auto* fixed = find(kFixedKeys, keysym))
        return {fixed->code, fixed->extended};
    // Both levels are tried as letters or digits before either is tried as punctuation: a key with
    // '-' unshifted and '6' shifted gives '6', not 0xBD.
    for (const std::uint32_t symbol : {level0, level1})
        if (const int code = latinCode(symbol))
            return {code, false};
    for (const std::uint32_t symbol : {level0, level1})
        if (const auto* oem = find(kOemKeys, symbol))
            return {oem->code, false};
    // Catches a key whose pressed symbol has no row of its own: if level0 is XK_Escape, it still
    // gives 0x1B.
    if (const auto* fixed = find(kFixedKeys, level0))
        return {fixed->code, fixed->extended};
    return {};
}

}  // namespace host::x11
