#include "ui/input/cKeyType.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/input/detail/KeyTypeRanges.h"

#include <cassert>
#include <iterator>

namespace zemUI {

using detail::firstFunctionKey;
using detail::firstKeypadDigit;

namespace {

// Key types 1 to 73 in order: the character each stands for. Where the code
// alone does not show the key: 1 keypad +, 6 and 15 (the fourth modifier,
// which has no Windows key) no character, 17 keypad decimal point, 21, 38,
// 57 and 73 the arrows, 22 End, 29 the second backspace, 32 Home, 33 Insert,
// 47 Page Down, 48 Page Up, 53 Print Screen, 68 keypad -. 9, 23, 24, 66, 67
// and 69 are the typed control characters of Control+X, Y, C, A, Z and V.
constexpr std::int32_t firstKeyCodes[] = {
    0,   18,  38, 42, 64, 0,  92, 8,   24,  20,  94, 12,  58,  44, 0,   17, 0,  127, 247, 36,  0,   0,  25, 3,  13,
    61,  27,  33, 8,  96, 62, 0,  0,   0,   0,   0,  0,   0,   123, 40, 91, 60, 45,  215, 0,   35,  0,  0,  37, 46,
    124, 43,  0,  63, 39, 34, 0,  125, 41,  93,  0,  59,  16,  47,  32, 1,  26, 0,   22,  9,   126, 95, 0,
};
static_assert(std::size(firstKeyCodes) == 73, "key types 1 to 73");

constexpr KeyType firstDigit = 108;         // '0' to '9'
constexpr KeyType firstLetter = 118;        // 'A', 'a', 'B', 'b', ... 'z'
// Read only by an assertion, which a release build leaves out.
[[maybe_unused]] constexpr KeyType lastKeyType = 183;

struct sSymbolKey {
    KeyType key;
    std::int32_t code;
    const char16_t* name;
};

// The keys that carry names. 173's name is U+1D6D and the digit one, not
// its character (pi); 175's code is the white triangle, its name the black.
constexpr sSymbolKey symbolKeys[] = {
    {19, 0xF7, u"\u00F7"},     {44, 0xD7, u"\u00D7"},     {170, 183, u"\u00B7"},   {171, 8226, u"\u2022"},
    {172, 8730, u"\u221A"},    {173, 960, u"\u1D6D" u"1"}, {174, 182, u"\u00B6"},   {175, 9651, u"\u25B2"},
    {176, 163, u"\u00A3"},     {177, 162, u"\u00A2"},     {178, 8364, u"\u20AC"},  {179, 165, u"\u00A5"},
    {180, 176, u"\u00B0"},     {181, 191, u"\u00BF"},     {182, 161, u"\u00A1"},   {183, 8212, u"\u2014"},
};

using KeyCodeTable = std::map<std::int32_t, KeyType>;

// In ascending key-type order, so that the smallest key type keeps a shared
// code.
KeyCodeTable makeKeyCodeTable(const KeyTypeTable& types) {
    KeyCodeTable codes;
    for (const auto& [key, type] : types) codes.try_emplace(type.code, key);
    return codes;
}

// Both tables, made together on first use, so that they exist whatever the
// order in which static objects are made, and destroyed at exit.
struct sKeyTables {
    KeyTypeTable types = makeKeyTypeTable();
    const KeyCodeTable codes = makeKeyCodeTable(types);
};

sKeyTables& keyTables() {
    static sKeyTables tables;
    return tables;
}

}  // namespace

cKeyType::cKeyType(std::int32_t code, const cString& name) : code(code), name(name) {}

cKeyType::~cKeyType() = default;

KeyTypeTable makeKeyTypeTable() {
    KeyTypeTable table;
    KeyType key = 1;
    for (const std::int32_t code : firstKeyCodes) table.try_emplace(key++, code, cString());
    for (KeyType digit = 0; digit < 10; ++digit) table.try_emplace(firstKeypadDigit + digit, 0, cString());
    for (KeyType function = 0; function < 24; ++function) table.try_emplace(firstFunctionKey + function, 0, cString());
    for (std::int32_t digit = 0; digit < 10; ++digit) table.try_emplace(firstDigit + digit, u'0' + digit, cString());
    for (std::int32_t letter = 0; letter < 26; ++letter) {
        table.try_emplace(firstLetter + 2 * letter, u'A' + letter, cString());
        table.try_emplace(firstLetter + 2 * letter + 1, u'a' + letter, cString());
    }
    for (const sSymbolKey& symbol : symbolKeys)
        table.insert_or_assign(symbol.key, cKeyType(symbol.code, cString(symbol.name)));
    assert(table.size() == lastKeyType && table.begin()->first == 1 && "every key type from 1 to the last once");
    return table;
}

cKeyType& getKeyType(KeyType key) {
    return keyTables().types[key];
}

KeyType keyTypeFromCode(std::int32_t code) {
    const KeyCodeTable& codes = keyTables().codes;
    const auto found = codes.find(code);
    return found == codes.end() ? 0 : found->second;
}

cString getKeyText(KeyType key) {
    switch (key) {
        case 2: return cString(u"Alt");
        case 16: return cString(u"Control");
        case 63: return cString(u"Shift");
        default: break;
    }
    const cKeyType& type = getKeyType(key);
    if (!type.name.isEmpty()) return type.name;
    const char16_t character = static_cast<char16_t>(getVirtualKeyCode(key));
    return cString(&character, 0, 1);
}

}  // namespace zemUI
