/*
 * Drives host::cRegistry through its public calls against a JSON store in a scratch folder, and
 * checks both the answers and the files left on disk. The fixture gives each test a fresh folder
 * and a registry on a path that does not exist yet. Some tests open a second registry on the same
 * path, rename a new file over the store or fork writers, because the store file is the state that
 * registries and processes share. The last tests change the environment and the process-wide
 * registry and put both back.
 */
#include "host/system/registry.h"

#include "host/tests/scratchFolder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using host::RegistryResult;
using host::RegistryRoot;

namespace {

constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr auto HKCR = RegistryRoot::ClassesRoot;

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Splits each unit low byte first, whatever the byte order of the host: u"x" (0x0078) gives 78 00.
// A character beyond 16 bits arrives as two surrogate units and gives four bytes. No NUL is added
// at the end, so a case that wants one must pass it in.
std::vector<std::uint8_t> utf16Bytes(std::u16string_view text) {
    std::vector<std::uint8_t> data;
    for (char16_t unit : text) {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return data;
}

class hostRegistryTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(mScratch.isValid()); }

    std::string storePath() const { return mScratch / "config/lumivor/registry.json"; }

    // Must stay declared before mRegistry: members are initialised in this order, and mRegistry's
    // initialiser calls storePath(), which reads mScratch.
    cScratchFolder mScratch;
    host::cRegistry mRegistry{storePath()};
};

TEST_F(hostRegistryTest, CreatesEveryMissingLevelAndKeepsTheCaseOfTheFirst) {
    EXPECT_FALSE(mRegistry.keyExists(HKCU, u"Software"));
    EXPECT_EQ(mRegistry.createKey(HKCU, u"Software\\Korvane\\ApplicationParams"), RegistryResult::Success);
    EXPECT_TRUE(mRegistry.keyExists(HKCU, u"Software"));
    EXPECT_TRUE(mRegistry.keyExists(HKCU, u"SOFTWARE\\korvane"));
    EXPECT_TRUE(mRegistry.keyExists(HKCU, u"software\\KORVANE\\applicationparams"));
    // Empty levels are skipped: the doubled separator and the one at the end leave just Software
    // and Korvane.
    EXPECT_TRUE(mRegistry.keyExists(HKCU, u"Software\\\\Korvane\\"));

    // The path differs in case from the stored one, so createKey has to find the two existing
    // levels and add just Other. A second SOFTWARE or KORVANE would show in the lists below.
    EXPECT_EQ(mRegistry.createKey(HKCU, u"SOFTWARE\\KORVANE\\Other"), RegistryResult::Success);
    EXPECT_EQ(mRegistry.createKey(HKCU, u"software\\korvane"), RegistryResult::Success) << "exists already";
    EXPECT_EQ(mRegistry.subKeyNames(HKCU, u""), std::vector<std::u16string>{u"Software"});
    EXPECT_EQ(mRegistry.subKeyNames(HKCU, u"software"), std::vector<std::u16string>{u"Korvane"});
    const std::vector<std::u16string> sorted = {u"ApplicationParams", u"Other"};
    EXPECT_EQ(mRegistry.subKeyNames(HKCU, u"Software\\Korvane"), sorted);
    // A missing key gives no list at all, which is not the same as the empty list of a key without
    // sub keys.
    EXPECT_FALSE(mRegistry.subKeyNames(HKCU, u"Software\\Missing"));
}

TEST_F(hostRegistryTest, ValuesKeepTheirTypeAndExactBytes) {
    ASSERT_EQ(mRegistry.createKey(HKCU, u"Software\\Korvane"), RegistryResult::Success);
    struct sCase {
        std::u16string name;
        host::sRegistryValue value;
    };
    // Bytes are stored without being checked against the type, so a string may lack its NUL or end
    // in half a unit: OddLength has three bytes. WithNul passes the length 4 because a string made
    // from the bare literal would stop at the NUL. The empty name is the key's default value. A
    // backslash is an ordinary character in a value name, while in a key path it separates levels.
    const sCase cases[] = {
        {u"", {host::REG_SZ, utf16Bytes(u"default value")}},
        {u"NoNul", {host::REG_SZ, utf16Bytes(u"abc")}},
        {u"WithNul", {host::REG_SZ, utf16Bytes(std::u16string(u"abc\0", 4))}},
        {u"OddLength", {host::REG_SZ, {0x41, 0x00, 0x42}}},
        {u"Expand", {host::REG_EXPAND_SZ, utf16Bytes(u"%TEMP%\\x")}},
        {u"Number", {host::REG_DWORD, {0x01, 0x00, 0x00, 0x80}}},
        {u"Big", {host::REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {u"Empty", {host::REG_BINARY, {}}},
        {u"All bytes \u00e9\U0001F600", {host::REG_BINARY, {0x00, 0xFF, 0x7F, 0x80, 0x0A}}},
        {u"with\\backslash", {host::REG_NONE, bytes("x")}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(mRegistry.setValue(HKCU, u"Software\\Korvane", c.name, c.value.type, c.value.data),
                  RegistryResult::Success);
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const auto read = mRegistry.readValue(HKCU, u"SOFTWARE\\KORVANE", c.name);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->type, c.value.type);
        EXPECT_EQ(read->data, c.value.data);
    }
    std::vector<std::u16string> names;
    for (const sCase& c : cases)
        names.push_back(c.name);
    EXPECT_EQ(mRegistry.valueNames(HKCU, u"Software\\Korvane"), names) << "in the order first set";
}

TEST_F(hostRegistryTest, ReplacingAValueKeepsTheCaseOfItsName) {
    ASSERT_EQ(mRegistry.createKey(HKCU, u"Software\\Korvane\\ApplicationParams"), RegistryResult::Success);
    const std::u16string key = u"Software\\Korvane\\ApplicationParams";
    ASSERT_EQ(mRegistry.setValue(HKCU, key, u"NumberOfParams", host::REG_SZ, utf16Bytes(u"3")),
              RegistryResult::Success);
    // The same value in another case: type and data are replaced, the first spelling
    // NumberOfParams stays, and no second entry appears.
    ASSERT_EQ(mRegistry.setValue(HKCU, key, u"NUMBEROFPARAMS", host::REG_DWORD, bytes("\x01\0\0\0")),
              RegistryResult::Success);
    EXPECT_EQ(mRegistry.valueNames(HKCU, key), std::vector<std::u16string>{u"NumberOfParams"});
    const auto read = mRegistry.readValue(HKCU, key, u"numberofparams");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, host::REG_DWORD);
    EXPECT_EQ(read->data, bytes("\x01\0\0\0"));

    EXPECT_EQ(mRegistry.deleteValue(HKCU, key, u"NumberOFParams"), RegistryResult::Success);
    EXPECT_FALSE(mRegistry.readValue(HKCU, key, u"NumberOfParams"));
    EXPECT_EQ(mRegistry.deleteValue(HKCU, key, u"NumberOfParams"), RegistryResult::NotFound);
}

TEST_F(hostRegistryTest, WritesNothingUnderAMissingKey) {
    EXPECT_EQ(mRegistry.setValue(HKCU, u"Software\\Missing", u"v", host::REG_SZ, utf16Bytes(u"x")),
              RegistryResult::NotFound);
    EXPECT_FALSE(mRegistry.keyExists(HKCU, u"Software\\Missing"));
    // The parent must not appear either: setValue creates no levels on its way to the missing key.
    EXPECT_FALSE(mRegistry.keyExists(HKCU, u"Software"));
    EXPECT_FALSE(mRegistry.readValue(HKCU, u"Software\\Missing", u"v"));
    EXPECT_EQ(mRegistry.deleteValue(HKCU, u"Software\\Missing", u"v"), RegistryResult::NotFound);
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "a failed change writes no store";
}

TEST_F(hostRegistryTest, DeletesOnlyKeysWithoutSubKeys) {
    ASSERT_EQ(mRegistry.createKey(HKCU, u"Software\\Korvane\\ApplicationParams"), RegistryResult::Success);
    ASSERT_EQ(mRegistry.setValue(HKCU, u"Software\\Korvane\\ApplicationParams", u"0", host::REG_SZ,
                                 utf16Bytes(u"program")),
              RegistryResult::Success);

    struct sCase {
        RegistryRoot root;
        std::u16string subKey;
        RegistryResult expected;
    };
    // The cases run in order on one store, and later ones depend on earlier ones. Korvane is
    // refused while ApplicationParams is under it; once that is deleted, through a path in another
    // case, a second deletion finds nothing and Korvane itself can go. A lone separator names no
    // level, so it stands for the root just as the empty path does, and a root cannot be deleted.
    const sCase cases[] = {
        {HKCU, u"Software\\Korvane", RegistryResult::HasSubKeys},
        {HKCU, u"Software\\Missing", RegistryResult::NotFound},
        {HKCU, u"Missing\\Deeper", RegistryResult::NotFound},
        {HKCU, u"", RegistryResult::BadName},
        {HKCU, u"\\", RegistryResult::BadName},
        {HKCR, u"", RegistryResult::BadName},
        {HKCU, u"software\\korvane\\APPLICATIONPARAMS", RegistryResult::Success},
        {HKCU, u"Software\\Korvane\\ApplicationParams", RegistryResult::NotFound},
        {HKCU, u"Software\\Korvane", RegistryResult::Success},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.subKey.begin(), c.subKey.end()));
        EXPECT_EQ(mRegistry.deleteKey(c.root, c.subKey), c.expected);
    }
    EXPECT_TRUE(mRegistry.keyExists(HKCU, u"Software"));
    EXPECT_FALSE(mRegistry.keyExists(HKCU, u"Software\\Korvane"));
    ASSERT_EQ(mRegistry.createKey(HKCU, u"Software\\Korvane\\ApplicationParams"), RegistryResult::Success);
    EXPECT_FALSE(mRegistry.readValue(HKCU, u"Software\\Korvane\\ApplicationParams", u"0"))
        << "a deleted key takes its values along";
}

// ClassesRoot has no tree of its own: a path under it is the same path under Software\Classes of
// CurrentUser, so what is written through one root must be readable through the other. Its root
// counts as existing even while the store has no Software\Classes.
TEST_F(hostRegistryTest, ClassesRootIsTheUsersSoftwareClasses) {
    EXPECT_TRUE(mRegistry.keyExists(HKCR, u"")) << "exists in an empty store";
    EXPECT_EQ(mRegistry.subKeyNames(HKCR, u""), std::vector<std::u16string>{});
    EXPECT_EQ(mRegistry.valueNames(HKCR, u""), std::vector<std::u16string>{});
    EXPECT_FALSE(mRegistry.keyExists(HKCR, u"x-kvr"));

    ASSERT_EQ(mRegistry.createKey(HKCU, u"SOFTWARE\\Classes\\x-kvr\\shell\\open\\command"), RegistryResult::Success);
    ASSERT_EQ(mRegistry.setValue(HKCU, u"SOFTWARE\\Classes\\x-kvr\\shell\\open\\command", u"", host::REG_SZ,
                                 utf16Bytes(u"\"/opt/lumivor/lumivor\" -url \"%1\"")),
              RegistryResult::Success);
    EXPECT_TRUE(mRegistry.keyExists(HKCR, u"X-KVR\\Shell\\Open\\Command"));
    const auto command = mRegistry.readValue(HKCR, u"x-kvr\\shell\\open\\command", u"");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->data, utf16Bytes(u"\"/opt/lumivor/lumivor\" -url \"%1\""));

    ASSERT_EQ(mRegistry.createKey(HKCR, u".anat\\DefaultIcon"), RegistryResult::Success);
    EXPECT_TRUE(mRegistry.keyExists(HKCU, u"Software\\Classes\\.anat\\DefaultIcon"));
    // The empty path under ClassesRoot is the Classes key itself. It is in the store by now,
    // because createKey made it as a parent above.
    ASSERT_EQ(mRegistry.setValue(HKCR, u"", u"RootValue", host::REG_SZ, utf16Bytes(u"r")), RegistryResult::Success);
    EXPECT_TRUE(mRegistry.readValue(HKCU, u"Software\\Classes", u"rootvalue"));
    // .anat was created after x-kvr but is listed first: sub keys come back sorted by name, not by
    // age.
    const std::vector<std::u16string> classes = {u".anat", u"x-kvr"};
    EXPECT_EQ(mRegistry.subKeyNames(HKCR, u""), classes);
    EXPECT_EQ(mRegistry.deleteKey(HKCR, u".anat\\DefaultIcon"), RegistryResult::Success);
    EXPECT_FALSE(mRegistry.keyExists(HKCU, u"Software\\Classes\\.anat\\DefaultIcon"));
}

TEST_F(hostRegistryTest, AnswersSystemValuesUntilTheStoreHoldsThem) {
    const std::u16string personalize = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    // Both registries use the same store file, but only this one has system values beneath it. So
    // mRegistry shows what is really stored, and desktop shows the stored value if there is one
    // and the system's otherwise.
    host::cRegistry desktop(storePath(), host::desktopSystemRegistryValues());
    EXPECT_FALSE(mRegistry.keyExists(HKCU, personalize)) << "a registry without system values";

    EXPECT_TRUE(desktop.keyExists(HKCU, u"SOFTWARE\\microsoft"));
    EXPECT_TRUE(desktop.keyExists(HKCU, personalize));
    const auto light = desktop.readValue(HKCU, personalize, u"appsuselighttheme");
    ASSERT_TRUE(light);
    EXPECT_EQ(light->type, host::REG_DWORD);
    // The low byte of a REG_DWORD comes first, so these four bytes are the number 1.
    EXPECT_EQ(light->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(desktop.valueNames(HKCU, personalize), std::vector<std::u16string>{u"AppsUseLightTheme"});
    EXPECT_EQ(desktop.subKeyNames(HKCU, u""), std::vector<std::u16string>{u"Software"});

    // From here a stored 0 hides the system's 1. setValue works without a createKey before it
    // because the system values already make the key exist; on a registry without them, a key
    // missing from the store gives NotFound.
    const std::vector<std::uint8_t> dark = {0, 0, 0, 0};
    ASSERT_EQ(desktop.setValue(HKCU, personalize, u"AppsUseLightTheme", host::REG_DWORD, dark),
              RegistryResult::Success)
        << "the key need not be in the store";
    EXPECT_EQ(desktop.readValue(HKCU, personalize, u"AppsUseLightTheme")->data, dark);
    EXPECT_EQ(mRegistry.readValue(HKCU, personalize, u"AppsUseLightTheme")->data, dark) << "stored";
    EXPECT_EQ(desktop.valueNames(HKCU, personalize), std::vector<std::u16string>{u"AppsUseLightTheme"})
        << "listed once";

    // Removes the stored value, not the system value beneath it, so reading falls through to the 1
    // again.
    ASSERT_EQ(desktop.deleteValue(HKCU, personalize, u"AppsUseLightTheme"), RegistryResult::Success);
    EXPECT_EQ(desktop.readValue(HKCU, personalize, u"AppsUseLightTheme")->data, light->data)
        << "the system value is back";
}

TEST_F(hostRegistryTest, RefusesNamesThatCannotBeStored) {
    // Half of a surrogate pair has no valid UTF-8 form, and the store writes its names in UTF-8,
    // so such a name could not be read back as it was given.
    const std::u16string loneSurrogate(1, char16_t(0xD800));
    EXPECT_EQ(mRegistry.createKey(HKCU, u"Software\\" + loneSurrogate), RegistryResult::BadName);
    EXPECT_FALSE(mRegistry.keyExists(HKCU, u"Software\\" + loneSurrogate));
    ASSERT_EQ(mRegistry.createKey(HKCU, u"Software"), RegistryResult::Success);
    EXPECT_EQ(mRegistry.setValue(HKCU, u"Software", loneSurrogate, host::REG_SZ, bytes("x")),
              RegistryResult::BadName);
    EXPECT_EQ(mRegistry.valueNames(HKCU, u"Software"), std::vector<std::u16string>{});

    // 513 levels, far above the 98 that TheDeepestKeyReadsBackFromTheStore shows to be the limit.
    // The separator at the end adds no level.
    std::u16string tooDeep;
    for (int level = 0; level < 513; ++level)
        tooDeep += u"k\\";
    EXPECT_EQ(mRegistry.createKey(HKCU, tooDeep), RegistryResult::BadName);
}

TEST_F(hostRegistryTest, EveryOperationSeesWhatOthersStored) {
    // A second object on the same path plays the part of another process. The two take turns at
    // writing, so each must start from what the other stored: a change saved from an older copy
    // would lose Korvane, a or b.
    host::cRegistry other(storePath());
    ASSERT_EQ(other.createKey(HKCU, u"Software\\Korvane"), RegistryResult::Success);
    EXPECT_TRUE(mRegistry.keyExists(HKCU, u"Software\\Korvane"));
    ASSERT_EQ(mRegistry.setValue(HKCU, u"Software\\Korvane", u"a", host::REG_SZ, bytes("1")),
              RegistryResult::Success);
    ASSERT_EQ(other.setValue(HKCU, u"Software\\Korvane", u"b", host::REG_SZ, bytes("2")), RegistryResult::Success);
    const std::vector<std::u16string> both = {u"a", u"b"};
    EXPECT_EQ(mRegistry.valueNames(HKCU, u"Software\\Korvane"), both);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(mScratch / "config/lumivor"))
        files.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"registry.json", "registry.json.lock"})) << "no temporary file stays";
    struct stat folder {};
    ASSERT_EQ(stat((mScratch / "config/lumivor").c_str(), &folder), 0);
    // The mask drops the file type bits; what is left must give access to the owner alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(hostRegistryTest, AStoreThatCannotBeReadCountsAsEmptyAndIsKeptAside) {
    struct sCase {
        const char* why;
        std::string content;
    };
    // Opens the document and stops just before the value of HKEY_CURRENT_USER. The cases built on
    // it supply that object and then one more brace for the document, which is why they end in two
    // braces; the one cut short leaves them out.
    const std::string prefix = R"({"format":"lumivor-registry","version":1,"HKEY_CURRENT_USER":)";
    // From the odd hex case on, the text is well-formed JSON that breaks a rule of the registry:
    // two hex digits for each byte, no type below zero, names unique whatever their case, no
    // separator in a key name, a limited depth. These are raw strings, so the two backslashes in
    // the key name reach the parser as the JSON escape for one.
    const sCase cases[] = {
        {"empty file", ""},
        {"not JSON", "\x01\x02 registry"},
        {"cut short", prefix + R"({"values":[],"keys":[{"name":"Software")"},
        {"no format", R"({"HKEY_CURRENT_USER":{"values":[],"keys":[]}})"},
        {"a later version", R"({"format":"lumivor-registry","version":2,"HKEY_CURRENT_USER":{"values":[],"keys":[]}})"},
        {"odd hex", prefix + R"({"values":[{"name":"v","type":1,"data":"abc"}],"keys":[]}})"},
        {"negative type", prefix + R"({"values":[{"name":"v","type":-1,"data":""}],"keys":[]}})"},
        {"twice the same value", prefix + R"({"values":[{"name":"v","type":1,"data":""},{"name":"V","type":1,"data":""}],"keys":[]}})"},
        {"twice the same key", prefix + R"({"values":[],"keys":[{"name":"k","values":[],"keys":[]},{"name":"K","values":[],"keys":[]}]}})"},
        {"a separator in a key name", prefix + R"({"values":[],"keys":[{"name":"a\\b","values":[],"keys":[]}]}})"},
        {"keys nested too deep", prefix + R"({"values":[],"keys":[)" + [] {
             std::string nested;
             // Each level opens an object and an array, and the second loop closes as many as the
             // first opened. The text is therefore balanced, and only its depth of 600 keys counts
             // against it.
             for (int level = 0; level < 600; ++level)
                 nested += R"({"name":"k","values":[],"keys":[)";
             for (int level = 0; level < 600; ++level)
                 nested += "]}";
             return nested;
         }() + "]}}"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::create_directories(mScratch / "config/lumivor");
        // The cases share one folder, so the copy set aside in the round before has to go first;
        // otherwise the last check of this round could meet an old file.
        std::filesystem::remove(storePath() + ".corrupt");
        writeWholeFile(storePath(), c.content);

        // A bad store is refused as a whole: a key k or value v that could be picked out of it
        // must not show through, while the root exists even so. mRegistry also served the round
        // before, which left Fresh in the store, so the empty list proves that it noticed the new
        // content as well.
        EXPECT_TRUE(mRegistry.keyExists(HKCU, u""));
        EXPECT_FALSE(mRegistry.keyExists(HKCU, u"k"));
        EXPECT_EQ(mRegistry.subKeyNames(HKCU, u""), std::vector<std::u16string>{});
        EXPECT_FALSE(mRegistry.readValue(HKCU, u"", u"v"));

        // The change starts from an empty registry, and by the time it has succeeded the refused
        // text lies byte for byte under the .corrupt name.
        EXPECT_EQ(mRegistry.createKey(HKCU, u"Fresh"), RegistryResult::Success);
        EXPECT_EQ(mRegistry.subKeyNames(HKCU, u""), std::vector<std::u16string>{u"Fresh"});
        EXPECT_EQ(readWholeFile(storePath() + ".corrupt"), c.content);
    }
}

TEST_F(hostRegistryTest, ReadingAMissingStoreCreatesNothing) {
    EXPECT_FALSE(mRegistry.keyExists(HKCU, u"Software"));
    EXPECT_FALSE(mRegistry.readValue(HKCR, u"x-kvr", u""));
    // Looks at the top folder, so a read may leave neither the store's folders nor a lock file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(mScratch / "config"));
}

// A change that changes nothing leaves the store file as it is: no rewrite,
// no flush to the disk.
TEST_F(hostRegistryTest, AChangeThatChangesNothingWritesNothing) {
    const std::u16string key = u"Software\\Korvane";
    ASSERT_EQ(mRegistry.createKey(HKCU, key), RegistryResult::Success);
    ASSERT_EQ(mRegistry.setValue(HKCU, key, u"Name", host::REG_SZ, utf16Bytes(u"x")), RegistryResult::Success);
    struct stat before {};
    ASSERT_EQ(stat(storePath().c_str(), &before), 0);
    // Spelling the name in another case is no change either, since the first spelling is kept
    // anyway.
    EXPECT_EQ(mRegistry.setValue(HKCU, key, u"NAME", host::REG_SZ, utf16Bytes(u"x")), RegistryResult::Success);
    EXPECT_EQ(mRegistry.createKey(HKCU, key), RegistryResult::Success);
    struct stat after {};
    ASSERT_EQ(stat(storePath().c_str(), &after), 0);
    // The inode number identifies the file itself, so a store written to a new file and renamed
    // into place would be noticed here even if its content were the same.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the store was replaced";
    // A different type or different bytes is a change.
    EXPECT_EQ(mRegistry.setValue(HKCU, key, u"Name", host::REG_EXPAND_SZ, utf16Bytes(u"x")), RegistryResult::Success);
    EXPECT_EQ(mRegistry.readValue(HKCU, key, u"Name")->type, host::REG_EXPAND_SZ);
    EXPECT_EQ(mRegistry.setValue(HKCU, key, u"Name", host::REG_EXPAND_SZ, utf16Bytes(u"y")), RegistryResult::Success);
    EXPECT_EQ(mRegistry.readValue(HKCU, key, u"Name")->data, utf16Bytes(u"y"));
}

// Counts the reads of one file, as the kernel reports them, from the moment
// it is made.
class cRegistryTestReadCounter {
public:
    // IN_NONBLOCK makes reading an empty queue fail at once instead of waiting, which is how
    // readsSoFar() finds its end. The watch belongs to the file that the path names now, not to
    // the path: once another file is renamed over it, reads of that one need a new counter.
    explicit cRegistryTestReadCounter(const std::string& path)
        : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (mFd >= 0)
            mWatch = inotify_add_watch(mFd, path.c_str(), IN_ACCESS);
    }
    // Closing the inotify descriptor removes its watch as well.
    ~cRegistryTestReadCounter() {
        if (mFd >= 0)
            close(mFd);
    }
    // Has to be checked before a count is used: without a descriptor or a watch, readsSoFar()
    // returns 0, just as if nothing had been read.
    bool isValid() const { return mFd >= 0 && mWatch >= 0; }
    // Each run of reads counts at least once: the kernel merges repeats.
    int readsSoFar() {
        // The events are looked at in place through a cast pointer, so the buffer needs the
        // alignment of inotify_event.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t count = read(mFd, buffer, sizeof buffer);
            // A drained queue gives -1 with EAGAIN and ends the loop. mReads is never reset, so
            // the result is the total since construction and two calls can be compared.
            if (count <= 0)
                return mReads;
            // One read can bring several events, each followed by len bytes of name. For a watch
            // on a plain file there is no name, so len is 0 and each step is the 16 bytes of the
            // structure: a count of 48 holds three events.
            for (ssize_t at = 0; at < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // The kernel also queues events that were not asked for, such as IN_IGNORED when
                // the watched file is gone; they are stepped over without being counted.
                if ((event->mask & IN_ACCESS) != 0)
                    ++mReads;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int mFd = -1;
    int mWatch = -1;
    int mReads = 0;
};

// Reading a store that no process has changed since it was last read or
// written reads nothing from the file, however often it is asked; a change
// by another process is read once.
TEST_F(hostRegistryTest, ReadsAnUnchangedStoreOnlyOnce) {
    const std::u16string key = u"Software\\Korvane";
    ASSERT_EQ(mRegistry.createKey(HKCU, key), RegistryResult::Success);
    ASSERT_EQ(mRegistry.setValue(HKCU, key, u"Name", host::REG_SZ, bytes("x")), RegistryResult::Success);
    // One question before counting starts, so that whatever mRegistry still had to load is loaded
    // by now.
    ASSERT_TRUE(mRegistry.keyExists(HKCU, key));

    cRegistryTestReadCounter counter(storePath());
    ASSERT_TRUE(counter.isValid());
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(mRegistry.keyExists(HKCU, key));
        EXPECT_EQ(mRegistry.readValue(HKCU, key, u"Name")->data, bytes("x"));
        EXPECT_EQ(mRegistry.subKeyNames(HKCU, u"Software"), std::vector<std::u16string>{u"Korvane"});
        EXPECT_EQ(mRegistry.valueNames(HKCU, key), std::vector<std::u16string>{u"Name"});
    }
    EXPECT_EQ(counter.readsSoFar(), 0);

    // Another process's change is a new file; it is read and then kept.
    std::string changed = readWholeFile(storePath());
    const std::string before = "\"data\": \"78\"";
    const auto at = changed.find(before);
    ASSERT_NE(at, std::string::npos);
    // bytes("x") is the single byte 0x78, so the edited data reads as y. The text keeps its
    // length, so the size of the file does not give the change away.
    changed.replace(at, before.size(), "\"data\": \"79\"");
    const std::string replacement = storePath() + ".other";
    writeWholeFile(replacement, changed);
    ASSERT_EQ(std::rename(replacement.c_str(), storePath().c_str()), 0);
    // Must stand between the rename and the next question to mRegistry: made earlier it would
    // watch the old file, made later it would miss the reload.
    cRegistryTestReadCounter newCounter(storePath());
    ASSERT_TRUE(newCounter.isValid());
    EXPECT_EQ(mRegistry.readValue(HKCU, key, u"Name")->data, bytes("y"));
    // How many events one load causes depends on how the file is read and on how the kernel merges
    // them. So the test asks for more than none here, and for no increase after the next two
    // questions.
    const int firstReads = newCounter.readsSoFar();
    EXPECT_GT(firstReads, 0);
    EXPECT_EQ(mRegistry.readValue(HKCU, key, u"Name")->data, bytes("y"));
    EXPECT_TRUE(mRegistry.keyExists(HKCU, key));
    EXPECT_EQ(newCounter.readsSoFar(), firstReads);
}

// The store's layout is what earlier versions wrote and read: members in
// the format's order, one a line, each level one space further in.
TEST_F(hostRegistryTest, TheStoreKeepsItsLayout) {
    ASSERT_EQ(mRegistry.createKey(HKCU, u"Software\\Kor\"vane"), RegistryResult::Success);
    ASSERT_EQ(mRegistry.createKey(HKCU, u"Empty"), RegistryResult::Success);
    ASSERT_EQ(mRegistry.setValue(HKCU, u"Software\\Kor\"vane", u"Name \u00e9", host::REG_SZ, utf16Bytes(u"x")),
              RegistryResult::Success);
    ASSERT_EQ(mRegistry.setValue(HKCU, u"Software\\Kor\"vane", u"", host::REG_DWORD, std::vector<std::uint8_t>{1, 0, 0, 0}),
              RegistryResult::Success);
    // Empty stands before Software although it was created second, whereas values keep the order
    // in which they were set, here with the default value last. The quote in the key name is
    // escaped, but the accented letter is written as its two UTF-8 bytes. Data is hex with two
    // digits a byte: the string x is 7800 and the number 1 is 01000000.
    EXPECT_EQ(readWholeFile(storePath()), "{\n"
                                          " \"format\": \"lumivor-registry\",\n"
                                          " \"version\": 1,\n"
                                          " \"HKEY_CURRENT_USER\": {\n"
                                          "  \"values\": [],\n"
                                          "  \"keys\": [\n"
                                          "   {\n"
                                          "    \"name\": \"Empty\",\n"
                                          "    \"values\": [],\n"
                                          "    \"keys\": []\n"
                                          "   },\n"
                                          "   {\n"
                                          "    \"name\": \"Software\",\n"
                                          "    \"values\": [],\n"
                                          "    \"keys\": [\n"
                                          "     {\n"
                                          "      \"name\": \"Kor\\\"vane\",\n"
                                          "      \"values\": [\n"
                                          "       {\n"
                                          "        \"name\": \"Name \xc3\xa9\",\n"
                                          "        \"type\": 1,\n"
                                          "        \"data\": \"7800\"\n"
                                          "       },\n"
                                          "       {\n"
                                          "        \"name\": \"\",\n"
                                          "        \"type\": 4,\n"
                                          "        \"data\": \"01000000\"\n"
                                          "       }\n"
                                          "      ],\n"
                                          "      \"keys\": []\n"
                                          "     }\n"
                                          "    ]\n"
                                          "   }\n"
                                          "  ]\n"
                                          " }\n"
                                          "}\n");
}

// The deepest key the registry takes is stored so that it reads back.
TEST_F(hostRegistryTest, TheDeepestKeyReadsBackFromTheStore) {
    std::u16string deepest = u"k";
    // A path has one level more than it has separators, so the loop stops at 97 separators, which
    // is 98 levels. Level 99 is refused and level 98 accepted, which pins the limit from both
    // sides.
    while (std::count(deepest.begin(), deepest.end(), u'\\') + 1 < 98)
        deepest += u"\\k";
    EXPECT_EQ(mRegistry.createKey(HKCU, deepest + u"\\k"), RegistryResult::BadName);
    ASSERT_EQ(mRegistry.createKey(HKCU, deepest), RegistryResult::Success);
    ASSERT_EQ(mRegistry.setValue(HKCU, deepest, u"v", host::REG_BINARY, std::vector<std::uint8_t>{7}),
              RegistryResult::Success);

    // Another store path: what it holds is read from the file, not kept.
    const std::string copy = mScratch / "copy/registry.json";
    // copy_file makes no folders, so the target's has to be there first.
    std::filesystem::create_directories(mScratch / "copy");
    std::filesystem::copy_file(storePath(), copy);
    const host::cRegistry reader(copy);
    const auto value = reader.readValue(HKCU, deepest, u"v");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->data, std::vector<std::uint8_t>{7});
}

// On a memory file system where there is one: 120 writes in series, each
// flushed to the disk twice, would wait on the disk for most of the test.
TEST(hostRegistryProcessesTest, ConcurrentWritersInSeveralProcessesLoseNothing) {
    const cScratchFolder scratch(std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path());
    ASSERT_TRUE(scratch.isValid());
    host::cRegistry registry(scratch / "registry.json");
    constexpr int kValuesEach = 40;
    const std::u16string key = u"Software\\Korvane\\ApplicationParams";
    ASSERT_EQ(registry.createKey(HKCU, key), RegistryResult::Success);

    // For prefix a the names run from a0 to a39, and each value holds its own name, so data that
    // ended up under another name would be noticed. setValue stands to the left of && so that one
    // failure does not keep the later writes from being made.
    auto writeAll = [&](char16_t prefix) {
        bool ok = true;
        for (int i = 0; i < kValuesEach; ++i) {
            const std::string digits = std::to_string(i);
            const std::u16string name = prefix + std::u16string(digits.begin(), digits.end());
            ok = registry.setValue(HKCU, key, name, host::REG_SZ, utf16Bytes(name)) == RegistryResult::Success && ok;
        }
        return ok;
    };
    std::vector<pid_t> children;
    for (char16_t prefix : {u'a', u'b'}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // _exit ends the child on the spot. Returning from the body instead would destroy the
        // child's copies of registry and scratch and carry on with the test run in a second
        // process. The exit status is how the child reports whether all its writes succeeded.
        if (child == 0)
            _exit(writeAll(prefix) ? 0 : 1);
        children.push_back(child);
    }
    // The parent is the third writer. It writes before it waits for the children, so that the
    // three can overlap.
    EXPECT_TRUE(writeAll(u'c'));
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const auto names = registry.valueNames(HKCU, key);
    ASSERT_TRUE(names);
    // Three writers with 40 names each make 120. If one of them saved from a copy older than
    // another's last change, that change would be gone and the count would fall short.
    EXPECT_EQ(names->size(), 3u * kValuesEach);
    for (char16_t prefix : {u'a', u'b', u'c'}) {
        for (int i = 0; i < kValuesEach; ++i) {
            const std::string digits = std::to_string(i);
            const std::u16string name = prefix + std::u16string(digits.begin(), digits.end());
            const auto value = registry.readValue(HKCU, key, name);
            ASSERT_TRUE(value) << char(prefix) << i;
            EXPECT_EQ(value->data, utf16Bytes(name));
        }
    }
}

// Remembers one environment variable and restores it at the end of the scope. Unset and empty are
// different states, so mValue holds nothing for the first and an empty string for the second.
class cEnvironmentGuard {
public:
    explicit cEnvironmentGuard(const char* name) : mName(name) {
        if (const char* value = std::getenv(name))
            mValue = value;
    }
    ~cEnvironmentGuard() {
        if (mValue)
            setenv(mName, mValue->c_str(), 1);
        else
            unsetenv(mName);
    }
    // A null pointer unsets the variable, while an empty string sets it to empty. The last
    // argument of setenv allows an existing value to be overwritten.
    void set(const char* value) {
        if (value)
            setenv(mName, value, 1);
        else
            unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; a string literal does.
    const char* mName;
    // A copy, because the text that getenv points to may change with a later setenv.
    std::optional<std::string> mValue;
};

TEST(hostRegistryStoreTest, DefaultStoreFollowsTheConfigurationFolder) {
    cEnvironmentGuard config("XDG_CONFIG_HOME");
    cEnvironmentGuard home("HOME");
    // A fixed home folder makes the expected paths the same for whoever runs the test.
    home.set("/home/tester");
    struct sCase {
        const char* config;
        std::string expected;
    };
    // Only an absolute XDG_CONFIG_HOME is taken. Unset, empty and relative values all fall back to
    // .config in the home folder, so the store's place never depends on the working directory.
    const sCase cases[] = {
        {"/srv/config", "/srv/config/lumivor/registry.json"},
        {nullptr, "/home/tester/.config/lumivor/registry.json"},
        {"", "/home/tester/.config/lumivor/registry.json"},
        {"relative/config", "/home/tester/.config/lumivor/registry.json"},
    };
    for (const sCase& c : cases) {
        // The null pointer of the unset case has no text to show, so it gets a label.
        SCOPED_TRACE(c.config ? c.config : "(unset)");
        config.set(c.config);
        EXPECT_EQ(host::cRegistry::defaultStorePath(), c.expected);
    }
}

TEST(hostRegistryStoreTest, TheProcessWideRegistryCanBeReplaced) {
    cScratchFolder scratch;
    auto replacement = std::make_shared<host::cRegistry>(scratch / "registry.json");
    auto previous = host::setRegistry(replacement);
    EXPECT_EQ(host::registry(), replacement);
    // Null brings back a registry on the default store. The test then asks for nothing but its
    // path, so it neither reads nor changes a key there.
    EXPECT_EQ(host::setRegistry(nullptr), replacement);
    EXPECT_EQ(host::registry()->storePath(), host::cRegistry::defaultStorePath());
    host::setRegistry(previous);
}

}  // namespace
