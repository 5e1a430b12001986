/*
 * Checks the Windows-style registry functions against a file-backed store in a scratch folder. The
 * fixture swaps that store in for the process-wide one, so the calls under test and the test's own
 * mStore work on the same data. Tests prepare keys and values through one side and often check
 * them through the other: the text functions show what a caller sees, while mStore shows the raw
 * type, bytes and names. A key has to be created before text can be written into it, so most tests
 * begin by creating one.
 */
#include "system/Registry.h"

#include "testing/StringTestSupport.h"
#include "host/system/registry.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemTest::units;
using namespace zemUtilities;

// Turns each UTF-16 unit into two bytes, low byte first, whatever the byte order of the machine.
// U+1F600 is the units D83D DE00 and becomes 3D D8 00 DE. Nothing is appended, so a terminating
// NUL appears in the data only if the view includes it.
std::vector<std::uint8_t> littleEndian(std::u16string_view text) {
    std::vector<std::uint8_t> data;
    for (char16_t unit : text) {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return data;
}

// Points the process-wide registry at a store of the test's own.
class RegistryTest : public host::testing_support::cScratchFolderTest {
protected:
    // The scratch folder must exist before at() can name the store's file. setRegistry hands back
    // the store it replaces, which is kept for TearDown.
    void SetUp() override {
        cScratchFolderTest::SetUp();
        mStore = std::make_shared<host::cRegistry>(at("registry.json"));
        mPrevious = host::setRegistry(mStore);
    }
    // The earlier store is put back before the scratch folder is cleaned up, so the process-wide
    // registry no longer points at a file in it.
    void TearDown() override {
        host::setRegistry(mPrevious);
        cScratchFolderTest::TearDown();
    }

    // Kept for the tests to reach beneath the text functions, for example to store odd bytes or to
    // read back exact ones.
    std::shared_ptr<host::cRegistry> mStore;
    std::shared_ptr<host::cRegistry> mPrevious;
};

TEST_F(RegistryTest, ReadsOnlyTextValuesUpToTheirFirstNul) {
    ASSERT_TRUE(createRegistryKey(u"Software\\Korvane"));
    // The type and data go into the store as they are; expected is the text the reader should make
    // of them.
    struct sCase {
        const char* what;
        std::u16string name;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
        std::u16string expected;
    };
    // Texts with a NUL inside are built with an explicit length, since a plain literal would stop
    // at the first one. "Odd" holds 41 00 42: one whole unit, "A", and a stray byte that is
    // dropped. "Number" holds bytes that would also read as "A" if the type were ignored, so its
    // empty result shows that the type decides.
    const sCase cases[] = {
        {"terminated", u"Terminated", host::REG_SZ, littleEndian(std::u16string(u"abc\0", 4)), u"abc"},
        {"unterminated: all of the data, nothing beyond", u"Unterminated", host::REG_SZ, littleEndian(u"abc"),
         u"abc"},
        {"a NUL inside ends the text", u"Inner", host::REG_SZ, littleEndian(std::u16string(u"ab\0cd\0", 6)),
         u"ab"},
        {"half a unit at the end is no character", u"Odd", host::REG_SZ, {0x41, 0x00, 0x42}, u"A"},
        {"a surrogate pair", u"Pair", host::REG_SZ, littleEndian(u"\U0001F600"), u"\U0001F600"},
        {"expandable text stays unexpanded", u"Expand", host::REG_EXPAND_SZ,
         littleEndian(std::u16string(u"%TEMP%\\x\0", 9)), u"%TEMP%\\x"},
        {"the default value", u"", host::REG_SZ, littleEndian(u"default"), u"default"},
        {"empty data", u"Empty", host::REG_SZ, {}, u""},
        {"a number", u"Number", host::REG_DWORD, {0x41, 0x00, 0x00, 0x00}, u""},
        {"text bytes of another type", u"Binary", host::REG_BINARY, littleEndian(u"abc"), u""},
        {"a multi-string", u"Multi", host::REG_MULTI_SZ, littleEndian(std::u16string(u"a\0b\0\0", 5)), u""},
    };
    for (const sCase& c : cases)
        ASSERT_EQ(mStore->setValue(host::RegistryRoot::CurrentUser, u"Software\\Korvane", c.name, c.type, c.data),
                  host::RegistryResult::Success);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(units(readRegistryString(HKEY_CURRENT_USER, u"Software\\Korvane", c.name.c_str())), c.expected);
    }
    // A missing value and a missing key both read as empty text, so a caller cannot tell them from
    // a value that is empty.
    EXPECT_TRUE(readRegistryString(HKEY_CURRENT_USER, u"Software\\Korvane", u"Missing").isEmpty());
    EXPECT_TRUE(readRegistryString(HKEY_CURRENT_USER, u"Software\\Missing", u"Terminated").isEmpty());
}

TEST_F(RegistryTest, WritesOnlyIntoAnExistingKey) {
    // The key does not exist, so the text is dropped without any result to show it. The next check
    // looks at the parent, as not even the upper level may appear.
    writeRegistryString(u"Software\\Korvane\\ApplicationParams", u"CommandLine", u"--open a.zem");
    EXPECT_FALSE(openRegistryKey(HKEY_CURRENT_USER, u"Software\\Korvane", KEY_READ)) << "a write creates no key";
    EXPECT_TRUE(readRegistryString(HKEY_CURRENT_USER, u"Software\\Korvane\\ApplicationParams", u"CommandLine")
                    .isEmpty());

    ASSERT_TRUE(createRegistryKeyPath(u"Software\\Korvane\\ApplicationParams"));
    const std::u16string text = u"--open \"C:\\Users\\\u00e9l\u00e8ve\\a.zem\" \U0001F600";
    writeRegistryString(u"Software\\Korvane\\ApplicationParams", u"CommandLine", text.c_str());
    EXPECT_EQ(units(readRegistryString(HKEY_CURRENT_USER, u"Software\\Korvane\\ApplicationParams", u"CommandLine")),
              text);
    // Read past the text functions, because a reader that stops at the first NUL would hide
    // whether one was stored.
    const auto stored = mStore->readValue(host::RegistryRoot::CurrentUser, u"Software\\Korvane\\ApplicationParams",
                                          u"CommandLine");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, host::REG_SZ);
    // The text has 32 units, the last character taking two of them, so 66 bytes are expected.
    EXPECT_EQ(stored->data.size(), text.size() * 2 + 2) << "the text and its terminating NUL";
    // One unit more than the text takes in the NUL that c_str() guarantees at its end.
    EXPECT_EQ(stored->data, littleEndian(std::u16string(text.c_str(), text.size() + 1)));

    // The empty name stands for the key's default value. Reading it as text would give the same
    // result whether it was written or not, so the store itself is asked.
    writeRegistryString(u"Software\\Korvane\\ApplicationParams", u"", u"");
    const auto empty = mStore->readValue(host::RegistryRoot::CurrentUser, u"Software\\Korvane\\ApplicationParams", u"");
    ASSERT_TRUE(empty) << "an empty text is still written, as a lone NUL";
    EXPECT_EQ(empty->data, (std::vector<std::uint8_t>{0, 0}));
}

// The second write differs in case alone, so it must change the existing value and not add another
// beside it. The name lists at the end show the spelling of the first write.
TEST_F(RegistryTest, NamesCompareIgnoringCaseAndKeepTheFirstCase) {
    ASSERT_TRUE(createRegistryKeyPath(u"Software\\Korvane\\ApplicationParams"));
    writeRegistryString(u"Software\\Korvane\\ApplicationParams", u"CommandLine", u"first");
    writeRegistryString(u"SOFTWARE\\korvane\\APPLICATIONPARAMS", u"commandline", u"second");

    // The last spelling also has a doubled and a trailing separator, both of which are ignored
    // when the key is looked up.
    const struct {
        const char16_t* subKey;
        const char16_t* name;
    } spellings[] = {
        {u"Software\\Korvane\\ApplicationParams", u"CommandLine"},
        {u"software\\korvane\\applicationparams", u"commandline"},
        {u"SOFTWARE\\KORVANE\\APPLICATIONPARAMS", u"COMMANDLINE"},
        {u"sOfTwArE\\\\Korvane\\ApplicationParams\\", u"cOMMANDlINE"},
    };
    for (const auto& spelling : spellings) {
        SCOPED_TRACE(cString(spelling.subKey).toStdString() + " " + cString(spelling.name).toStdString());
        EXPECT_EQ(units(readRegistryString(HKEY_CURRENT_USER, spelling.subKey, spelling.name)), u"second");
        EXPECT_TRUE(openRegistryKey(HKEY_CURRENT_USER, spelling.subKey, KEY_READ));
    }
    EXPECT_EQ(mStore->valueNames(host::RegistryRoot::CurrentUser, u"Software\\Korvane\\ApplicationParams"),
              std::vector<std::u16string>{u"CommandLine"});
    EXPECT_EQ(mStore->subKeyNames(host::RegistryRoot::CurrentUser, u"Software"),
              std::vector<std::u16string>{u"Korvane"});
}

// The classes root is a view of Software\Classes in the current user's tree: what is written to
// Software\Classes\lumivor is read there as lumivor. The key path is created with forward slashes,
// which separate levels just as backslashes do.
TEST_F(RegistryTest, ClassesRootReadsTheCurrentUsersClasses) {
    ASSERT_TRUE(createRegistryKeyPath(u"Software/Classes/lumivor/shell/open/command"));
    writeRegistryString(u"Software\\Classes\\lumivor", u"URL Protocol", u"");
    writeRegistryString(u"Software\\Classes\\lumivor\\shell\\open\\command", u"", u"\"lumivor\" \"%1\"");

    EXPECT_EQ(units(readRegistryString(HKEY_CLASSES_ROOT, u"lumivor\\shell\\open\\command", u"")),
              u"\"lumivor\" \"%1\"");
    EXPECT_EQ(units(readRegistryString(HKEY_CLASSES_ROOT, u"LUMIVOR\\Shell\\Open\\Command", u"")),
              u"\"lumivor\" \"%1\"");
    EXPECT_TRUE(openRegistryKey(HKEY_CLASSES_ROOT, u"lumivor", KEY_READ));
    // This value is empty text, which reads the same as a missing one, so its presence has to be
    // checked in the store.
    EXPECT_TRUE(mStore->readValue(host::RegistryRoot::ClassesRoot, u"lumivor", u"URL Protocol"));
    EXPECT_TRUE(readRegistryString(HKEY_CURRENT_USER, u"lumivor\\shell\\open\\command", u"").isEmpty())
        << "the classes are not at the top of the current user's tree";
    EXPECT_FALSE(openRegistryKey(HKEY_CURRENT_USER, u"lumivor", KEY_READ));
}

// A key that opens carries the root, path and access it was asked for. The path keeps the caller's
// spelling: "software\korvane" stays in lower case though the key was created as
// "Software\Korvane".
TEST_F(RegistryTest, OpensExistingKeysAndTheRoots) {
    for (RegistryRoot root : {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) {
        const auto key = openRegistryKey(root, u"", KEY_READ);
        ASSERT_TRUE(key) << "a root exists even in an empty store";
        EXPECT_EQ(key->root, root);
    }
    // Only the roots are there from the start; even a usual key such as Software has to be
    // created.
    EXPECT_FALSE(openRegistryKey(HKEY_CURRENT_USER, u"Software", KEY_READ));

    ASSERT_TRUE(createRegistryKey(u"Software\\Korvane"));
    const auto key = openRegistryKey(HKEY_CURRENT_USER, u"software\\korvane", KEY_WRITE);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->root, HKEY_CURRENT_USER);
    EXPECT_EQ(units(key->subKey), u"software\\korvane");
    EXPECT_EQ(key->access, KEY_WRITE);
}

// Deleting goes from the leaf upwards. The first attempt on Korvane is refused and leaves its
// value intact; once ApplicationParams is gone the same call succeeds.
TEST_F(RegistryTest, DeletesOnlyAKeyWithoutSubKeys) {
    ASSERT_TRUE(createRegistryKeyPath(u"Software\\Korvane\\ApplicationParams"));
    writeRegistryString(u"Software\\Korvane", u"Kept", u"yes");
    writeRegistryString(u"Software\\Korvane\\ApplicationParams", u"CommandLine", u"x");

    deleteRegistryKey(u"Software\\Korvane");
    EXPECT_TRUE(openRegistryKey(HKEY_CURRENT_USER, u"Software\\Korvane", KEY_READ)) << "it has a sub-key";
    EXPECT_EQ(units(readRegistryString(HKEY_CURRENT_USER, u"Software\\Korvane", u"Kept")), u"yes");

    deleteRegistryKey(u"software\\korvane\\applicationparams");
    EXPECT_FALSE(openRegistryKey(HKEY_CURRENT_USER, u"Software\\Korvane\\ApplicationParams", KEY_READ));
    deleteRegistryKey(u"Software\\Korvane");
    EXPECT_FALSE(openRegistryKey(HKEY_CURRENT_USER, u"Software\\Korvane", KEY_READ));

    // Created again under the same name, the key must start empty, which shows that its old values
    // were not merely hidden.
    ASSERT_TRUE(createRegistryKey(u"Software\\Korvane"));
    EXPECT_TRUE(readRegistryString(HKEY_CURRENT_USER, u"Software\\Korvane", u"Kept").isEmpty())
        << "the values went with the key";

    // Neither a missing key nor the empty path, which names the root, may take anything else away.
    deleteRegistryKey(u"Software\\Missing");
    deleteRegistryKey(u"");
    EXPECT_TRUE(openRegistryKey(HKEY_CURRENT_USER, u"Software\\Korvane", KEY_READ));
}

// Creating an existing key succeeds and keeps its values, so callers need not check for it first.
TEST_F(RegistryTest, CreatesKeysAndLeavesExistingOnesAsTheyAre) {
    ASSERT_TRUE(createRegistryKey(u"Software\\Korvane"));
    writeRegistryString(u"Software\\Korvane", u"Kept", u"yes");
    EXPECT_TRUE(createRegistryKey(u"SOFTWARE\\KORVANE"));
    EXPECT_EQ(units(readRegistryString(HKEY_CURRENT_USER, u"Software\\Korvane", u"Kept")), u"yes");

    EXPECT_TRUE(createRegistryKey(u"Software\\Korvane\\One\\Two")) << "missing levels above it too";
    EXPECT_TRUE(openRegistryKey(HKEY_CURRENT_USER, u"Software\\Korvane\\One\\Two", KEY_READ));

    EXPECT_FALSE(createRegistryKey(u"Software\\Bad\xD800Name")) << "a name the store cannot hold";
    EXPECT_FALSE(openRegistryKey(HKEY_CURRENT_USER, u"Software\\Bad\xD800Name", KEY_READ));
}

TEST_F(RegistryTest, CreatesEveryLevelOfAPath) {
    struct sCase {
        const char16_t* path;
        std::vector<std::u16string> levels;  // each must exist afterwards
    };
    // Either slash separates levels, empty levels and "." are skipped, and ".." takes back the
    // level before it. So x\.\y\z\..\w comes down to x\y\w. A path without any level, such as ""
    // or "\", succeeds and creates nothing.
    const sCase cases[] = {
        {u"", {}},
        {u"\\", {}},
        {u"First", {u"First"}},
        {u"First\\Second\\Third", {u"First\\Second", u"First\\Second\\Third"}},
        {u"/a//b\\\\c/", {u"a", u"a\\b", u"a\\b\\c"}},
        {u"x\\.\\y\\z\\..\\w", {u"x\\y", u"x\\y\\w"}},
    };
    // Made beforehand so that two of the paths start at a level that already exists.
    ASSERT_TRUE(createRegistryKey(u"First"));
    for (const sCase& c : cases) {
        SCOPED_TRACE(cString(c.path).toStdString());
        EXPECT_TRUE(createRegistryKeyPath(c.path));
        for (const std::u16string& level : c.levels) {
            SCOPED_TRACE(cString(level.c_str()).toStdString());
            EXPECT_TRUE(openRegistryKey(HKEY_CURRENT_USER, level.c_str(), KEY_READ));
        }
    }
    // The path is reduced before any key is made; creating level by level on the way would have
    // left z behind.
    EXPECT_FALSE(openRegistryKey(HKEY_CURRENT_USER, u"x\\y\\z", KEY_READ));
    // The names come sorted ignoring case: by plain code units "First" would stand before "a". The
    // list also shows that no key with an empty name was made.
    EXPECT_EQ(mStore->subKeyNames(host::RegistryRoot::CurrentUser, u""),
              (std::vector<std::u16string>{u"a", u"First", u"x"}));
}

// Levels are made from the top down and nothing is undone on failure. Exists is already there,
// Second is made, the third cannot be, and Fourth is never tried, which the empty list below
// Second confirms.
TEST_F(RegistryTest, StopsAtTheFirstLevelThatCannotBeMade) {
    ASSERT_TRUE(createRegistryKey(u"Exists"));
    EXPECT_FALSE(createRegistryKeyPath(u"Exists\\Second\\Bad\xD800\\Fourth"));
    EXPECT_TRUE(openRegistryKey(HKEY_CURRENT_USER, u"Exists\\Second", KEY_READ)) << "levels made before stay";
    EXPECT_EQ(mStore->subKeyNames(host::RegistryRoot::CurrentUser, u"Exists\\Second"),
              std::vector<std::u16string>{});
    EXPECT_EQ(mStore->subKeyNames(host::RegistryRoot::CurrentUser, u""), std::vector<std::u16string>{u"Exists"});
}

}  // namespace
