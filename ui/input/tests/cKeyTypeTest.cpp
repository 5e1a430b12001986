/*
 * Checks the key-type table and the lookups built on it against values written out independently
 * here. expectedKeys() puts together the 183 rows from the column table, the digit and letter
 * ranges and the named symbols, and one test compares them with both a newly made table and the
 * shared one. The other tests go from code to key type, from key type to text, and between key
 * types and virtual keys. getKeyType adds an entry when it finds none, so the shared table can
 * grow while the tests run.
 */
#include "ui/input/cKeyType.h"
#include "ui/input/VirtualKeyCode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using zemUI::cKeyType;
using zemUI::KeyType;
using zemUI::keyTypeFromCode;

namespace {

// A code of 0 marks a key type that has no character code.
struct sKeyRow {
    KeyType key;
    std::int32_t code;
};

// Key types 1 to 73 as the key-type table of the input layer lists them,
// left column then right column, row by row.
const sKeyRow firstKeys[] = {
    {1, 0},   {38, 0},   {2, 18},  {39, 123}, {3, 38},  {40, 40},  {4, 42},  {41, 91},  {5, 64},  {42, 60},
    {6, 0},   {43, 45},  {7, 92},  {44, 215}, {8, 8},   {45, 0},   {9, 24},  {46, 35},  {10, 20}, {47, 0},
    {11, 94}, {48, 0},   {12, 12}, {49, 37},  {13, 58}, {50, 46},  {14, 44}, {51, 124}, {15, 0},  {52, 43},
    {16, 17}, {53, 0},   {17, 0},  {54, 63},  {18, 127}, {55, 39}, {19, 247}, {56, 34}, {20, 36}, {57, 0},
    {21, 0},  {58, 125}, {22, 0},  {59, 41},  {23, 25}, {60, 93},  {24, 3},  {61, 0},   {25, 13}, {62, 59},
    {26, 61}, {63, 16},  {27, 27}, {64, 47},  {28, 33}, {65, 32},  {29, 8},  {66, 1},   {30, 96}, {67, 26},
    {31, 62}, {68, 0},   {32, 0},  {69, 22},  {33, 0},  {70, 9},   {34, 0},  {71, 126}, {35, 0},  {72, 95},
    {36, 0},  {73, 0},   {37, 0},
};

struct sNamedKey {
    KeyType key;
    std::int32_t code;
    std::u16string name;
};

// Key types 19 and 44 are also in the table above with the same codes; the rows here add their
// names. The name of 173 has two characters, although its code is the single value 960.
const sNamedKey namedKeys[] = {
    {19, 247, u"\u00F7"},  {44, 215, u"\u00D7"},  {170, 183, u"\u00B7"},  {171, 8226, u"\u2022"},
    {172, 8730, u"\u221A"}, {173, 960, u"\u1D6D" u"1"}, {174, 182, u"\u00B6"}, {175, 9651, u"\u25B2"},
    {176, 163, u"\u00A3"}, {177, 162, u"\u00A2"}, {178, 8364, u"\u20AC"}, {179, 165, u"\u00A5"},
    {180, 176, u"\u00B0"}, {181, 191, u"\u00BF"}, {182, 161, u"\u00A1"}, {183, 8212, u"\u2014"},
};

// Every key type from 1 to 183 with the code and name it must have.
std::vector<sNamedKey> expectedKeys() {
    // Key types start at 1 and the vector at 0, hence the subtraction of 1 in the indexes below.
    std::vector<sNamedKey> keys(183);
    for (KeyType key = 1; key <= 183; ++key) keys[key - 1] = {key, 0, u""};
    for (const sKeyRow& row : firstKeys) keys[row.key - 1].code = row.code;
    // 74 to 107: keypad digits and F1 to F24 keep code 0.
    for (int digit = 0; digit < 10; ++digit) keys[108 + digit - 1].code = '0' + digit;
    // Capitals and small letters alternate: A is 118, a is 119, B is 120, up to Z at 168 and z at
    // 169.
    for (int letter = 0; letter < 26; ++letter) {
        keys[118 + 2 * letter - 1].code = 'A' + letter;
        keys[119 + 2 * letter - 1].code = 'a' + letter;
    }
    // Replaces the whole row, so a named key has to state its code again.
    for (const sNamedKey& named : namedKeys) keys[named.key - 1] = named;
    return keys;
}

// Copies by length instead of stopping at a null character, because one of the key texts below
// consists of just that.
std::u16string units(const zemCore::cString& text) {
    return std::u16string(text.wideChars(), static_cast<std::size_t>(text.length()));
}

}  // namespace

TEST(cKeyTypeTest, DefaultMadeHasNoCodeAndNoName) {
    // The code -1 keeps a missing entry apart from a key type whose code is 0.
    const cKeyType none;
    EXPECT_EQ(none.code, -1);
    EXPECT_TRUE(none.name.isEmpty());
}

TEST(cKeyTypeTest, TableHoldsEveryKeyTypeWithItsCodeAndName) {
    EXPECT_EQ(std::size(firstKeys), 73u);
    const zemUI::KeyTypeTable made = zemUI::makeKeyTypeTable();
    // Together with finding the keys 1 to 183 in the loop, this size rules out extra entries.
    ASSERT_EQ(made.size(), 183u);
    for (const sNamedKey& expected : expectedKeys()) {
        SCOPED_TRACE(expected.key);
        const auto found = made.find(expected.key);
        ASSERT_NE(found, made.end());
        EXPECT_EQ(found->second.code, expected.code);
        EXPECT_EQ(units(found->second.name), expected.name);
        // The process-wide table is made the same way.
        const cKeyType& shared = zemUI::getKeyType(expected.key);
        EXPECT_EQ(shared.code, expected.code);
        EXPECT_EQ(units(shared.name), expected.name);
    }
}

TEST(cKeyTypeTest, ReverseLookupGivesTheSmallestKeyTypeOfACode) {
    // Several key types can share a code, and the smallest wins: code 8 belongs to 8 and 29 and
    // gives 8, and code 0 gives 1. A code that is not in the table, such as 200, gives 0.
    const std::pair<std::int32_t, KeyType> cases[] = {
        {65, 118}, {97, 119}, {90, 168}, {122, 169}, {48, 108}, {57, 117}, {0, 1},    {200, 0}, {-1, 0},
        {8, 8},    {16, 63},  {17, 16},  {18, 2},    {247, 19}, {960, 173}, {9651, 175}, {3, 24},
    };
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(keyTypeFromCode(code), key);
    }
}

TEST(cKeyTypeTest, LookingUpAMissingKeyTypeAddsOneEntryWithoutCode) {
    // These two lie just outside the range from 1 to 183.
    for (const KeyType missing : {0, 184}) {
        SCOPED_TRACE(missing);
        cKeyType& first = zemUI::getKeyType(missing);
        EXPECT_EQ(first.code, -1);
        EXPECT_TRUE(first.name.isEmpty());
        // The same address on the second call shows that the entry was stored and not made anew.
        EXPECT_EQ(&zemUI::getKeyType(missing), &first);
    }
    // The reverse table is not extended by what lookups add.
    EXPECT_EQ(keyTypeFromCode(-1), 0);
}

TEST(cKeyTypeTest, KeyTextNamesModifiersThenSymbolsThenTheVirtualKey) {
    // Where a key has neither a modifier name nor a symbol, its virtual key is taken as a
    // character. Key type 14 has the code 44 but the virtual key 188, so its text is character 188
    // and not a comma. Key type 15 ends with virtual key 0, which gives one null character and not
    // an empty text; the count is spelled out because a plain literal would end at the null.
    const std::pair<KeyType, std::u16string> cases[] = {
        {2, u"Alt"},
        {16, u"Control"},
        {63, u"Shift"},
        {19, u"\u00F7"},
        {173, u"\u1D6D" u"1"},
        {118, u"A"},           // virtual key = its code 'A'
        {119, u"a"},           // virtual key = its code 'a'
        {1, u"k"},             // keypad +, virtual key 107
        {84, u"p"},            // F1, virtual key 112
        {14, u"\u00BC"},       // comma key, virtual key 188
        {15, std::u16string(1, u'\0')},  // no name, no virtual key
    };
    for (const auto& [key, text] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(units(zemUI::getKeyText(key)), text);
    }
}

TEST(cKeyTypeTest, VirtualKeyCodesOfFixedKeysAndOthersFromTheTable) {
    // Different key types may share a virtual key: 14 and 42 both give 188. Two runs are covered
    // by their ends, 74 to 83 giving 96 to 105 and 84 to 107 giving 112 to 135. Virtual key 40
    // comes from 21 as a fixed key and from 40 through its table code.
    const std::pair<KeyType, std::int32_t> cases[] = {
        {1, 107},  {2, 18},   {8, 8},    {12, 12},  {14, 188}, {42, 188}, {16, 17},  {17, 110}, {18, 46},
        {19, 111}, {21, 40},  {22, 35},  {25, 13},  {27, 27},  {31, 190}, {50, 190}, {32, 36},  {33, 45},
        {38, 37},  {44, 106}, {47, 34},  {48, 33},  {53, 44},  {54, 191}, {64, 191}, {57, 39},  {63, 16},
        {65, 32},  {68, 109}, {70, 9},   {73, 38},  {74, 96},  {83, 105}, {84, 112}, {107, 135},
        // Any other key type answers its table code.
        {15, 0},   {29, 8},   {40, 40},  {108, 48}, {118, 65}, {169, 122}, {183, 8212},
    };
    for (const auto& [key, virtualKey] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(zemUI::getVirtualKeyCode(key), virtualKey);
    }
}

TEST(cKeyTypeTest, KeyTypesOfVirtualKeysInvertTheFixedOnes) {
    // The way back picks one key type where several share a virtual key, so a round trip may
    // change it: 14 gives 188, and 188 gives 42. Fixed keys go before table codes, so 40 gives 21.
    // A virtual key without a key type is not looked up as a character either: 43 is the code of
    // key type 52, yet gives 0.
    const std::pair<std::int32_t, KeyType> cases[] = {
        {8, 8},   {9, 70},   {12, 12},  {13, 25},  {16, 63},  {17, 16},  {18, 2},   {27, 27},  {32, 65},
        {33, 48}, {34, 47},  {35, 22},  {36, 32},  {37, 38},  {38, 73},  {39, 57},  {40, 21},  {44, 53},
        {45, 33}, {46, 18},  {96, 74},  {105, 83}, {106, 44}, {107, 1},  {109, 68}, {110, 17}, {111, 19},
        {112, 84}, {135, 107}, {188, 42}, {190, 31}, {191, 54},
        // Keys without a key type.
        {19, 0},  {41, 0},   {42, 0},   {43, 0},   {47, 0},   {108, 0},
        // Letters and digits by their character code, as the table has them.
        {65, zemUI::keyTypeFromCode(65)}, {48, zemUI::keyTypeFromCode(48)},
    };
    for (const auto& [virtualKey, key] : cases) {
        SCOPED_TRACE(virtualKey);
        EXPECT_EQ(zemUI::virtualKeyToKeyType(virtualKey), key);
    }
    // The last two cases compare with another lookup, so they would also hold if both sides were
    // 0; this excludes that for 65.
    EXPECT_NE(zemUI::virtualKeyToKeyType(65), 0);
}
