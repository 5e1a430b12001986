#include "ui/input/VirtualKeyCode.h"

#include "ui/input/detail/KeyTypeRanges.h"

#include <algorithm>
#include <iterator>

namespace zemUI {

using detail::firstFunctionKey;
using detail::firstKeypadDigit;

namespace {

struct sVirtualKey {
    KeyType key;
    std::int32_t virtualKey;
};

// The keys whose virtual-key code is not their code in the key-type table,
// read both ways. The comma, period and slash keys each serve two key types
// (the plain and the shifted character); the shifted one comes first, as it
// is the one a key code gives back.
constexpr sVirtualKey fixedVirtualKeys[] = {
    {1, 107},   // keypad +
    {2, 18},    // Alt
    {8, 8},     // Backspace
    {12, 12},   // Clear
    {42, 188},  // comma key: '<'
    {14, 188},  // comma key: ','
    {16, 17},   // Control
    {17, 110},  // keypad decimal point
    {18, 46},   // Delete
    {19, 111},  // keypad /
    {21, 40},   // Down
    {22, 35},   // End
    {25, 13},   // Enter
    {27, 27},   // Escape
    {31, 190},  // period key: '>'
    {32, 36},   // Home
    {33, 45},   // Insert
    {38, 37},   // Left
    {44, 106},  // keypad *
    {47, 34},   // Page Down
    {48, 33},   // Page Up
    {50, 190},  // period key: '.'
    {53, 44},   // Print Screen
    {54, 191},  // slash key: '?'
    {57, 39},   // Right
    {63, 16},   // Shift
    {64, 191},  // slash key: '/'
    {65, 32},   // Space
    {68, 109},  // keypad -
    {70, 9},    // Tab
    {73, 38},   // Up
};

constexpr std::int32_t keypadDigitZero = 96;
constexpr std::int32_t functionKeyOne = 112;

// Pause, Select, Print, Execute, Help and the keypad separator: keys without
// a key type of their own, whose codes would otherwise be read as characters.
constexpr std::int32_t virtualKeysWithoutKeyType[] = {19, 41, 42, 43, 47, 108};

}  // namespace

KeyType virtualKeyToKeyType(std::int32_t virtualKey) {
    if (virtualKey >= keypadDigitZero && virtualKey < keypadDigitZero + 10)
        return firstKeypadDigit + (virtualKey - keypadDigitZero);
    if (virtualKey >= functionKeyOne && virtualKey < functionKeyOne + 24)
        return firstFunctionKey + (virtualKey - functionKeyOne);
    const auto fixed = std::find_if(std::begin(fixedVirtualKeys), std::end(fixedVirtualKeys),
                                    [virtualKey](const sVirtualKey& entry) { return entry.virtualKey == virtualKey; });
    if (fixed != std::end(fixedVirtualKeys)) return fixed->key;
    if (std::ranges::find(virtualKeysWithoutKeyType, virtualKey) != std::end(virtualKeysWithoutKeyType)) return 0;
    return keyTypeFromCode(virtualKey);
}

std::int32_t getVirtualKeyCode(KeyType key) {
    if (key >= firstKeypadDigit && key < firstKeypadDigit + 10) return keypadDigitZero + (key - firstKeypadDigit);
    if (key >= firstFunctionKey && key < firstFunctionKey + 24) return functionKeyOne + (key - firstFunctionKey);
    const auto fixed = std::find_if(std::begin(fixedVirtualKeys), std::end(fixedVirtualKeys),
                                    [key](const sVirtualKey& entry) { return entry.key == key; });
    if (fixed != std::end(fixedVirtualKeys)) return fixed->virtualKey;
    return getKeyType(key).code;
}

}  // namespace zemUI
