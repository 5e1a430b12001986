/*
 * Checks what the migration of a PreferencesV5.xml file writes into a preference store. Each table
 * row puts its XML into a scratch folder, runs the migration on a store already seeded with a
 * value for each key, and compares all three keys, so both a missing write and an unwanted one
 * show. A second, hand-written store that is not JSON records the keys it is offered and shows
 * which of them depend on the kind of store. The same test covers a null store and the file's
 * survival.
 */
#include "app/core/PreferencesV5Migration.h"

#include "system/cPreferencesJSON.h"

#include "io/cFile.h"
#include "io/cUNCPath.h"

#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using zemCore::cString;

struct sMigrationCase {
    const char* what;
    const char* xml;  // nullptr: no file at all
    // What the store holds afterwards; "-" for a key left as it was ("old").
    const char* eulaHash;
    const char* whatsNewHash;
    // An empty list means the key keeps its seeded value, so a row cannot ask for a stored empty
    // list.
    std::vector<std::string> sharedStates;
};

class cPreferencesV5MigrationTest : public testing::TestWithParam<sMigrationCase> {
protected:
    // A store that holds a value of each key before the migration.
    static std::shared_ptr<zemUtilities::cPreferencesJSON> seededStore() {
        auto store = std::make_shared<zemUtilities::cPreferencesJSON>();
        // The value is wrapped in cString because a bare literal is a pointer, which the language
        // would rather convert to a bool overload than to a class.
        store->setPreference(cString(u"EULAHash"), cString(u"old"));
        store->setPreference(cString(u"WhatsNewHash"), cString(u"old"));
        store->setPreference(cString(u"sharedStates"), std::vector<cString>{cString(u"old")});
        return store;
    }

    zemIO::cFile fixture(const char* xml) {
        const std::string path = mFolder / "PreferencesV5.xml";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the migration opens the file. Binary mode keeps the bytes as written. With a null
        // xml the path is still returned, but names no file.
        if (xml) std::ofstream(path, std::ios::binary) << xml;
        return zemIO::cFile(zemIO::cUNCPath(cString(path)));
    }

    lumivorTesting::cScratchFolder mFolder;
};

TEST_P(cPreferencesV5MigrationTest, TakesOverTheHashesAndSharedStates) {
    const sMigrationCase& row = GetParam();
    auto store = seededStore();
    migratePreferencesV5(fixture(row.xml), store);
    // Only "-" maps to the seeded "old". An empty string stays empty, which is how the third row
    // tells a value stored as empty from a key that was not written.
    const auto expected = [](const char* value) { return cString(std::string(value) == "-" ? "old" : value); };
    // The fallback "absent" differs from the seed and from the values in the table, so a key that
    // the migration deleted would fail here and not pass as unchanged.
    EXPECT_EQ(store->getString(cString(u"EULAHash"), cString(u"absent")), expected(row.eulaHash));
    EXPECT_EQ(store->getString(cString(u"WhatsNewHash"), cString(u"absent")), expected(row.whatsNewHash));
    std::vector<cString> shared;
    for (const std::string& address : row.sharedStates) shared.emplace_back(address);
    // A row without URIs expects the seeded list to survive: "shared states without URI children"
    // compares with {"old"}, while "three URIs in order" compares with {"a", "b", "c"}.
    if (shared.empty()) shared.emplace_back("old");
    EXPECT_EQ(store->getStringList(cString(u"sharedStates")), shared);
}

INSTANTIATE_TEST_SUITE_P(Cases, cPreferencesV5MigrationTest, testing::Values(
    sMigrationCase{"both hashes",
                   R"(<SerializedObjects><o property="EULAHash" value="e1"/><o property="WhatsNewHash" value="w1"/></SerializedObjects>)",
                   "e1", "w1", {}},
    sMigrationCase{"the later of two wins",
                   R"(<SerializedObjects><o property="EULAHash" value="e1"/><o property="EULAHash" value="e2"/></SerializedObjects>)",
                   "e2", "-", {}},
    sMigrationCase{"an empty value is stored, an empty property skipped, other names ignored",
                   R"(<SerializedObjects><o property="EULAHash"/><o value="x"/><o property="favorites" value="f"/></SerializedObjects>)",
                   "", "-", {}},
    sMigrationCase{"shared states without URI children",
                   R"(<SerializedObjects><o property="shared states"><Other value="a"/></o></SerializedObjects>)",
                   "-", "-", {}},
    sMigrationCase{"three URIs in order",
                   R"(<SerializedObjects><o property="shared states"><URI value="a"/><Other value="x"/><URI value="b"/><URI value="c"/></o></SerializedObjects>)",
                   "-", "-", {"a", "b", "c"}},
    sMigrationCase{"another root",
                   R"(<Preferences><o property="EULAHash" value="e1"/></Preferences>)", "-", "-", {}},
    sMigrationCase{"a file that does not parse", R"(<SerializedObjects><o property="EULAHash" value="e1">)", "-", "-", {}},
    sMigrationCase{"no file", nullptr, "-", "-", {}}),
    [](const testing::TestParamInfo<sMigrationCase>& info) { return "Case" + std::to_string(info.index); });

// A store of another kind than JSON, which records the keys it is given.
class cOtherKindStore : public zemUtilities::cPreferences {
public:
    cOtherKindStore() : cPreferences(zemIO::cFile()) {}
    std::vector<cString> keys;

    bool hasPreferences() const override { return !keys.empty(); }
    bool load() override { return false; }
    bool save() override { return false; }
    bool hasPreference(const zemIO::cPath&) const override { return false; }
    bool hasPreference(const cString&) const override { return false; }
    // The getters hand back the caller's fallback, and the list getters an empty list, so a value
    // written to this store cannot be read again; only keys shows what happened.
    bool getBool(const zemIO::cPath&, bool value) const override { return value; }
    bool getBool(const cString&, bool value) const override { return value; }
    cString getString(const zemIO::cPath&, const cString& value) const override { return value; }
    cString getString(const cString&, const cString& value) const override { return value; }
    std::vector<cString> getStringList(const zemIO::cPath&) const override { return {}; }
    std::vector<cString> getStringList(const cString&) const override { return {}; }
    int getInt(const zemIO::cPath&, int value) const override { return value; }
    int getInt(const cString&, int value) const override { return value; }
    float getFloat(const zemIO::cPath&, float value) const override { return value; }
    float getFloat(const cString&, float value) const override { return value; }
    std::uint64_t getArraySize(const zemIO::cPath&) const override { return 0; }
    using cPreferences::setPreference;
    // The overloads for each value type funnel into record() and drop the value, so a key is noted
    // whichever type it is written with.
    bool setPreference(const cString& key, float) override { return record(key); }
    bool setPreference(const cString& key, int) override { return record(key); }
    bool setPreference(const cString& key, const std::vector<cString>&) override { return record(key); }
    bool setPreference(const cString& key, const cString&) override { return record(key); }
    bool setPreference(const cString& key, bool) override { return record(key); }
    void deletePreference(const zemIO::cPath&) override {}
    void deletePreference(const cString&) override {}

private:
    // Appends without looking for duplicates, so keys holds the order and number of writes, and a
    // key written twice would break an exact comparison. Returning true reports the write as
    // successful.
    bool record(const cString& key) {
        keys.push_back(key);
        return true;
    }
};

TEST(PreferencesV5MigrationTest, OnlyJsonStoresTakeTheSharedStates) {
    lumivorTesting::cScratchFolder folder;
    const std::string path = folder / "PreferencesV5.xml";
    // The file offers both a shared state and a hash, so the one key that arrives shows that the
    // shared states were passed over while the rest of the file was still read.
    std::ofstream(path, std::ios::binary) << R"(<SerializedObjects><o property="shared states"><URI value="a"/></o>)"
                                          << R"(<o property="EULAHash" value="e"/></SerializedObjects>)";
    const zemIO::cFile file{zemIO::cUNCPath(cString(path))};

    auto other = std::make_shared<cOtherKindStore>();
    migratePreferencesV5(file, other);
    // The whole list is compared: one write of EULAHash, no sharedStates, and no WhatsNewHash,
    // which the file does not contain.
    EXPECT_EQ(other->keys, std::vector<cString>{cString(u"EULAHash")});

    migratePreferencesV5(file, nullptr);  // no store: nothing to do, no failure
    // The file stays for whatever decides about a later run.
    EXPECT_TRUE(file.exists());
}

}  // namespace
}  // namespace Lumivor
