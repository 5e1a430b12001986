/*
 * Checks the lookup of resources by type, name and language, the layout of string tables, the
 * loading of texts and the version resource. Tables of cases pair the language asked for and the
 * user's language with the result that must come back. Where the user's language matters, a guard
 * object replaces the process-wide language source for one case, so that the environment of the
 * test run has no say.
 */
#include "host/system/resources.h"

#include "host/system/locale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The resource set of these tests is tests/data/resources/manifest.
namespace {

const std::string dataFolder = std::string(LUMIVOR_TEST_DATA) + "/resources/";

// Reports a missing file with EXPECT, as the ASSERT macros only work in functions that return
// void. The test then goes on with an empty vector.
std::vector<std::byte> fileBytes(const std::string& name) {
    std::ifstream in(dataFolder + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// Copies the bytes because a byte span promises no alignment for char16_t. An odd last byte is
// dropped: 5 bytes give 2 units.
std::u16string asUnits(std::span<const std::byte> bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    return units;
}

std::vector<std::byte> asBytes(std::u16string_view units) {
    std::vector<std::byte> bytes(units.size() * 2);
    std::memcpy(bytes.data(), units.data(), bytes.size());
    return bytes;
}

// Installs a user interface language for one test and puts the old one back.
class cUILanguage {
public:
    // The swap happens on construction and is undone on destruction, so the object must be a named
    // variable that outlives the calls it is meant to affect.
    explicit cUILanguage(std::uint16_t language)
        : mPrevious(host::setUILanguageSource(std::make_shared<host::cFixedUILanguageSource>(language))) {}
    ~cUILanguage() { host::setUILanguageSource(mPrevious); }

private:
    // Keeps the replaced source alive until it is installed again.
    std::shared_ptr<const host::cUILanguageSource> mPrevious;
};

struct sItemCase {
    const char16_t* name;
    std::uint16_t language;
    const char* file;
};

TEST(ResourcesTest, DataItemsHoldExactlyTheFilesBytes) {
    const sItemCase cases[] = {
        {u"Greeting.txt", 1033, "greeting-en.txt"},  // UTF-8 byte-order mark
        {u"Greeting.txt", 1041, "greeting-ja.txt"},
        {u"Wide.txt", 1033, "wide-utf16le.txt"},  // UTF-16LE byte-order mark
        {u"Fallback", 0, "fallback.txt"},
    };
    for (const sItemCase& item : cases) {
        SCOPED_TRACE(item.file);
        const auto resource = host::findResource(u"ZEM_DATA", item.name, item.language);
        ASSERT_TRUE(resource);
        // Each item exists in the language asked for, so no fallback may step in; 0 is the neutral
        // language.
        EXPECT_EQ(resource->language, item.language);
        const std::vector<std::byte> expected = fileBytes(item.file);
        // The expected bytes are the whole file, so a byte-order mark must still be there and no
        // line end may be changed.
        EXPECT_EQ(std::vector<std::byte>(resource->bytes.begin(), resource->bytes.end()), expected);
    }
}

TEST(ResourcesTest, TypesAndNamesCompareWithoutCase) {
    const auto exact = host::findResource(u"ZEM_DATA", u"Greeting.txt", 1033);
    const auto folded = host::findResource(u"zem_data", u"GREETING.TXT", 1033);
    ASSERT_TRUE(exact && folded);
    // The same address, not just equal content: both spellings must lead to one stored item.
    EXPECT_EQ(folded->bytes.data(), exact->bytes.data());
    EXPECT_TRUE(host::findResource(u"ZEM_DATA", u"wide.txt", 1033));
}

TEST(ResourcesTest, UnknownTypesAndNamesAreNotFound) {
    EXPECT_FALSE(host::findResource(u"ZEM_DATA", u"Missing.txt", 1033));
    // The start of a name is not enough to match "Greeting.txt".
    EXPECT_FALSE(host::findResource(u"ZEM_DATA", u"Greeting", 1033));
    // This name exists, but under another type.
    EXPECT_FALSE(host::findResource(u"ZEM_IMAGE", u"Greeting.txt", 1033));
    EXPECT_FALSE(host::findResource(u"ZEM_DATA", u"", 1033));
    // A text type is not its number and the reverse.
    EXPECT_FALSE(host::findResource(u"6", std::uint16_t{1}, 1033));
    EXPECT_FALSE(host::findResource(host::resourceTypeString, std::uint16_t{3}, 1033));
}

struct sFallbackCase {
    const char16_t* name;
    std::uint16_t asked;
    // Decides only when the language asked for is neutral: the row that asks for 2058 with a user
    // of 1041 must still find 1033.
    std::uint16_t userLanguage;
    std::uint16_t found;
    const char* why;
};

TEST(ResourcesTest, MissingLanguagesFallBackAsTheWindowsLoaderDoes) {
    // The low ten bits of an id are its primary language and the rest its sublanguage. 1046 is
    // 0x0416, whose low bits are 0x16 = 22, the Portuguese that "Fallback" has. 0x0400 has primary
    // language 0 and so counts as neutral.
    const sFallbackCase cases[] = {
        {u"Greeting.txt", 1041, 1033, 1041, "the language asked for"},
        {u"Greeting.txt", 1033, 1041, 1033, "the language asked for, whatever the user's"},
        {u"Fallback", 1046, 1033, 22, "Portuguese with the neutral sublanguage"},
        {u"Fallback", 2058, 1041, 0, "the neutral language before the user's"},
        {u"Greeting.txt", 2058, 1041, 1033, "the lowest language: an explicit language never asks the user's"},
        {u"Greeting.txt", 65535, 1033, 1033, "an unknown language: the lowest"},
        {u"Late", 1033, 1033, 1041, "the lowest language, even when not English"},
        {u"Greeting.txt", 0, 1041, 1041, "neutral: the user's language"},
        {u"Greeting.txt", 0x0400, 1041, 1041, "the user-default form of neutral as well"},
        {u"Greeting.txt", 0, 1049, 1033, "neutral: English when the user's language is missing"},
        {u"Late", 0, 2052, 2052, "neutral: the user's language"},
        {u"Late", 0, 1049, 1041, "neutral: the lowest when neither the user's language nor English exists"},
    };
    for (const sFallbackCase& item : cases) {
        SCOPED_TRACE(item.why);
        // Lives to the end of the loop body, so each row runs with its own user language and
        // leaves nothing behind for the next.
        const cUILanguage user(item.userLanguage);
        const auto resource = host::findResource(u"ZEM_DATA", item.name, item.asked);
        ASSERT_TRUE(resource);
        EXPECT_EQ(resource->language, item.found);
    }
}

TEST(ResourcesTest, StringTablesBecomeBlocksOfSixteenCountedEntries) {
    // A text with a given id is in block id / 16 + 1 at position id % 16: id 15 is the last entry
    // of block 1 and id 17 is entry 1 of block 2.
    const auto block = host::findResource(host::resourceTypeString, std::uint16_t{1}, 1033);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->language, 1033);
    // Ids 0 to 15: texts at 1, 2 and 15, the empty text at 5, nothing elsewhere.
    std::u16string expected;
    // Each entry is one unit with the length, then that many units without a terminator. Id 0 has
    // no text and is a lone zero.
    expected += u'\0';
    expected += u'\4';
    expected += u"Open";
    // 0x14 is 20, the length of the text below with the tab and the backslash counted as one unit
    // each. The length is appended on its own because a hexadecimal escape would take in any
    // hexadecimal digits that follow it in the same literal.
    expected += u'\x14';
    expected += u"Save <NAME>\tnow\\here";
    // Ids 3 to 14. The empty text at 5 looks just like an id without text.
    expected += std::u16string(12, u'\0');
    expected += u'\x11';
    expected += u"Last of block one";
    // 1 + 5 + 21 + 12 + 18 = 57 units, so 114 bytes.
    EXPECT_EQ(block->bytes.size(), expected.size() * 2);
    EXPECT_EQ(asUnits(block->bytes), expected);

    const auto second = host::findResource(host::resourceTypeString, std::uint16_t{2}, 1033);
    ASSERT_TRUE(second);
    EXPECT_EQ(host::stringBlockEntry(second->bytes, 0), u"First of block two");
    // 517 does not fit in one byte, so this fails if only half of the length unit is read.
    EXPECT_EQ(host::stringBlockEntry(second->bytes, 1)->size(), 517u);
    for (unsigned position = 2; position < 16; ++position)
        EXPECT_EQ(host::stringBlockEntry(second->bytes, position), u"");
    // Positions run from 0 to 15; beyond them there is no entry, as opposed to an empty one.
    EXPECT_FALSE(host::stringBlockEntry(second->bytes, 16));

    // Japanese has block 1 only: block 2 comes from the lowest language.
    const auto japanese = host::findResource(host::resourceTypeString, std::uint16_t{1}, 1041);
    ASSERT_TRUE(japanese);
    EXPECT_EQ(japanese->language, 1041);
    EXPECT_EQ(host::stringBlockEntry(japanese->bytes, 1), u"開く");
    EXPECT_EQ(host::findResource(host::resourceTypeString, std::uint16_t{2}, 1041)->language, 1033);
    // Block 3 would hold the ids 32 to 47.
    EXPECT_FALSE(host::findResource(host::resourceTypeString, std::uint16_t{3}, 1033));
}

TEST(ResourcesTest, BlockEntriesCutShortAreNotRead) {
    std::u16string block;
    block += u'\2';
    block += u"ab";
    // Announces five units where only three follow.
    block += u'\5';
    block += u"abc";
    const std::vector<std::byte> bytes = asBytes(block);
    // The damage further on does not spoil an entry that is complete.
    EXPECT_EQ(host::stringBlockEntry(bytes, 0), u"ab");
    EXPECT_FALSE(host::stringBlockEntry(bytes, 1));
    // Entry 2 can only be reached by stepping over entry 1, which runs past the end.
    EXPECT_FALSE(host::stringBlockEntry(bytes, 2));
    // A single byte cannot hold even the length unit.
    EXPECT_FALSE(host::stringBlockEntry(std::span(bytes).first(1), 0));
}

struct sStringCase {
    std::uint16_t userLanguage;
    std::uint16_t id;
    std::u16string_view text;
    const char* why;
};

TEST(ResourcesTest, LoadStringReadsTheUsersLanguageBlockByBlock) {
    // The language is chosen for a whole block, not for each text: Japanese has block 1, so its
    // missing id 15 stays empty, while id 16 is in block 2 and comes from English. Id 99 would be
    // in block 99 / 16 + 1 = 7.
    const sStringCase cases[] = {
        {1033, 1, u"Open", "English"},
        {1041, 1, u"開く", "Japanese"},
        {1041, 2, u"<NAME>を保存", "Japanese, from a table with CRLF lines and a byte-order mark"},
        {1041, 15, u"", "a text missing from the block found is not taken from another language"},
        {1041, 16, u"First of block two", "a block missing in Japanese comes from English"},
        {1046, 1, u"Open", "a language without tables reads English"},
        {1033, 5, u"", "an empty entry"},
        {1033, 3, u"", "an id without text"},
        {1033, 99, u"", "an id in no block"},
        {1033, 65535, u"", "the last id"},
    };
    for (const sStringCase& item : cases) {
        SCOPED_TRACE(item.why);
        const cUILanguage user(item.userLanguage);
        // 500 units are more than any text of the table needs, so nothing is cut here.
        EXPECT_EQ(host::loadString(item.id, 500), item.text);
    }
}

TEST(ResourcesTest, LoadStringCutsTextsToTheBufferLessItsTerminator) {
    const std::u16string whole = host::loadString(17, 1000);
    ASSERT_EQ(whole.size(), 517u);
    EXPECT_TRUE(whole.starts_with(u"Long 0123456789"));
    // This character takes two UTF-16 units, and both count towards the 517.
    EXPECT_TRUE(whole.ends_with(u"9\U0001D11E"));
    // One unit of the buffer is kept for the terminator, so 500 leaves 499, and 518 is the
    // smallest size that returns all 517.
    EXPECT_EQ(host::loadString(17, 500), whole.substr(0, 499));
    EXPECT_EQ(host::loadString(17, 518), whole);
    EXPECT_EQ(host::loadString(1, 3), u"Op");
    // A buffer of one unit has room for the terminator only.
    EXPECT_EQ(host::loadString(1, 1), u"");
    EXPECT_EQ(host::loadString(1, 0), u"");
}

TEST(ResourcesTest, VersionValuesComeFromTheProjectVersion) {
    const std::u16string product(std::string_view(LUMIVOR_PRODUCT_VERSION).begin(),
                                 std::string_view(LUMIVOR_PRODUCT_VERSION).end());
    // The table's name is a language and a code page in hexadecimal: 0409 is 1033 and 04b0 is
    // 1200, UTF-16.
    EXPECT_EQ(host::executableVersionValue(u"\\StringFileInfo\\040904b0\\ProductVersion"), product);
    EXPECT_EQ(host::executableVersionValue(u"\\StringFileInfo\\040904b0\\FileVersion"), u"0");
    EXPECT_EQ(host::executableVersionValue(u"\\stringfileinfo\\040904B0\\productversion"), product);

    EXPECT_FALSE(host::executableVersionValue(u"\\StringFileInfo\\040704b0\\ProductVersion"));
    EXPECT_FALSE(host::executableVersionValue(u"\\StringFileInfo\\040904b0\\CompanyName"));
    // A path that goes on below a value finds nothing, rather than the value itself.
    EXPECT_FALSE(host::executableVersionValue(u"\\StringFileInfo\\040904b0\\ProductVersion\\More"));
    // Only text values are given out, not the tree's binary parts.
    EXPECT_FALSE(host::executableVersionValue(u"\\"));
    EXPECT_FALSE(host::executableVersionValue(u"\\VarFileInfo\\Translation"));
}

TEST(ResourcesTest, TheVersionTreeHasTheFixedFileInformation) {
    const auto version = host::findResource(host::resourceTypeVersion, std::uint16_t{1}, 1033);
    ASSERT_TRUE(version);
    // Must come before the copies below, which do not check the size themselves: 40 bytes of
    // header, key and padding, then 52 of fixed information.
    ASSERT_GE(version->bytes.size(), 40u + 52u);
    std::uint16_t header[3];
    std::memcpy(header, version->bytes.data(), sizeof header);
    EXPECT_EQ(header[0], version->bytes.size());  // the whole tree
    EXPECT_EQ(header[1], 52);                     // the fixed part's size
    EXPECT_EQ(header[2], 0);                      // binary
    // "VS_VERSION_INFO" and its NUL end at byte 38, padded to 40.
    std::uint32_t fixed[4];
    std::memcpy(fixed, version->bytes.data() + 40, sizeof fixed);
    EXPECT_EQ(fixed[0], 0xFEEF04BDu);
    EXPECT_EQ(fixed[1], 0x00010000u);
    // The upper 16 bits hold the major number. stoul stops at the first character that is not a
    // digit, so a text such as "3.2.1" would give 3.
    EXPECT_EQ(fixed[2] >> 16, std::stoul(LUMIVOR_PRODUCT_VERSION));  // the major version
}

}  // namespace
