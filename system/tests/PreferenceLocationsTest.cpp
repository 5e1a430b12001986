/*
 * Checks where preference stores are found on disk and when two requests get the same store
 * object. The fixture points the roaming folder into a scratch folder and gives the application a
 * known company and name, so the tests can compare whole native paths. Requests go through
 * getPreferences, which shares stores, or openPreferences, which hands out a separate one. The
 * file name, the identity, the environment, the shared stores and the start folder belong to the
 * process: SetUp and TearDown save and restore the first three, and file names derived from the
 * test keep it clear of stores left by others.
 */
#include "system/PreferenceLocations.h"

#include "system/cPreferencesJSON.h"

#include "io/cFile.h"
#include "io/nativePath.h"

#include "core/cApplication.h"
#include "testing/StringTestSupport.h"
#include "testing/MainLoopTestSupport.h"
#include "host/files/folders.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

using host::testing_support::cEnvironmentOverride;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cUNCPath;
using zemIO::SpecialFolder;
using namespace zemUtilities;

// Each test has a roaming folder of its own and a file name of its own: the
// shared stores live as long as the process, which may run every test.
class cPreferenceLocationsTest : public host::testing_support::cScratchFolderTest {
protected:
    // The base class comes first because at() needs the scratch folder. The old file name, company
    // and name are read before they are overwritten, since TearDown has nothing else to restore
    // them from.
    void SetUp() override {
        cScratchFolderTest::SetUp();
        // The roaming folder follows this variable, so a store for Korvane/x.json lands in
        // config/Korvane/x.json below the scratch folder, not in the user's real settings.
        mConfig.emplace("XDG_CONFIG_HOME", at("config").c_str());
        mFileName = getPreferencesFileName();
        setPreferencesFileName(testFileName());
        // The product's identity, as its application sets it at start-up.
        auto& application = *zemCore::cApplication::instance();
        mCompany = application.company();
        mName = application.name();
        application.setCompany(u"Korvane");
        application.setName(u"Quillmere 6");
    }
    // Undoes SetUp with the base class last, so the environment no longer names the scratch folder
    // when that folder's own clean-up runs.
    void TearDown() override {
        auto& application = *zemCore::cApplication::instance();
        application.setCompany(mCompany);
        application.setName(mName);
        setPreferencesFileName(mFileName);
        mConfig.reset();
        cScratchFolderTest::TearDown();
    }

    // Builds the name from the running test, so it differs between the tests of this fixture. In
    // TheApplicationsStoreIsTheOneItSupplies the suffix "-supplied" gives
    // "TheApplicationsStoreIsTheOneItSupplies-supplied.json".
    static cString testFileName(const char* suffix = "") {
        return cString(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix + ".json");
    }
    // A path without a native form becomes "(none)", so a comparison fails with a readable text
    // instead of reading an empty optional.
    static std::string nativeFileOf(const cPreferences& preferences) {
        return zemIO::nativePath(preferences.file().getPath()).value_or("(none)");
    }

    // Optional so that the override begins in SetUp, once the scratch path is known, and ends at a
    // chosen point in TearDown.
    std::optional<cEnvironmentOverride> mConfig;
    cString mFileName;
    cString mCompany;
    cString mName;
};

// Looks at the name SetUp saved, because the current one has already been replaced by then. It
// holds the default as long as each earlier test in the process put the name back.
TEST_F(cPreferenceLocationsTest, FileNameIsPreferencesJsonUntilChanged) {
    EXPECT_EQ(mFileName, cString(u"Preferences.json"));
}

// A refused name leaves the last accepted one in force, which is why the loop keeps expecting
// "A.JSON". The ending is compared ignoring case, and something must stand before it: ".json"
// alone is refused, as is "prefs.json.bak", where it is not at the end.
TEST_F(cPreferenceLocationsTest, FileNameMustBeAJsonName) {
    setPreferencesFileName(u"A.JSON");
    EXPECT_EQ(getPreferencesFileName(), cString(u"A.JSON"));
    for (const char16_t* refused : {u".json", u".JSON", u"prefs.xml", u"", u"json", u"prefs.json.bak"}) {
        SCOPED_TRACE(cString(refused).toStdString());
        setPreferencesFileName(refused);
        EXPECT_EQ(getPreferencesFileName(), cString(u"A.JSON"));
    }
    setPreferencesFileName(u"preferences-v6.json");
    EXPECT_EQ(getPreferencesFileName(), cString(u"preferences-v6.json"));
}

TEST_F(cPreferenceLocationsTest, RequestsForOneLocationShareOneStore) {
    const cUNCPath relative(u"Korvane/" + testFileName());
    const auto first = getPreferences(SpecialFolder::RoamingAppData, relative);
    ASSERT_NE(first, nullptr);
    // The "." level is dropped before locations are compared, so a differently spelled path still
    // finds the same store.
    EXPECT_EQ(getPreferences(SpecialFolder::RoamingAppData, cUNCPath(u"Korvane/./" + testFileName())), first);
    EXPECT_EQ(nativeFileOf(*first), at("config/Korvane/") + testFileName().toStdString());
    EXPECT_NE(openPreferences(SpecialFolder::RoamingAppData, relative), first) << "opening shares nothing";
    EXPECT_NE(getPreferences(SpecialFolder::Application, relative), first) << "another folder kind, another store";

    // A store written through one request is seen by every other.
    EXPECT_TRUE(first->setPreference(cString(u"a"), 1));
    EXPECT_EQ(getPreferences(SpecialFolder::RoamingAppData, relative)->getInt(cString(u"a"), 0), 1);

    // Registering replaces the store that later requests receive; the pointer already held in
    // first is not affected. Registering null changes nothing, so the replacement stays.
    const auto replacement = std::make_shared<cPreferencesJSON>();
    registerPreferences(SpecialFolder::RoamingAppData, relative, replacement);
    EXPECT_EQ(getPreferences(SpecialFolder::RoamingAppData, relative), replacement);
    registerPreferences(SpecialFolder::RoamingAppData, relative, nullptr);
    EXPECT_EQ(getPreferences(SpecialFolder::RoamingAppData, relative), replacement);
}

TEST_F(cPreferenceLocationsTest, TheApplicationsStoreIsTheOneItSupplies) {
    // No folder is named and nothing was registered for this file name, so the result is a store
    // without a file: it is not null, but its path is empty and setPreference reports false.
    const auto unregistered = getPreferences(SpecialFolder::None);
    ASSERT_NE(unregistered, nullptr);
    EXPECT_TRUE(unregistered->file().getPath().isEmpty());
    EXPECT_FALSE(unregistered->setPreference(cString(u"a"), 1)) << "in memory, nothing written";
    EXPECT_FALSE(cFile(zemIO::locationFromNativePath(at("config"))).exists());

    // The first request above may already have a store under the test's plain name, so a fresh
    // name gives a location that nobody has asked for yet.
    setPreferencesFileName(testFileName("-supplied"));
    const auto supplied = std::make_shared<cPreferencesJSON>(json11::Json::object{{"theme", "dark"}});
    setPreferences(SpecialFolder::None, supplied);
    EXPECT_EQ(getPreferences(SpecialFolder::None), supplied);
    // Leaving out the path means the current preferences file name, so spelling that name out
    // reaches the same store.
    EXPECT_EQ(getPreferences(SpecialFolder::None, cUNCPath(testFileName("-supplied"))), supplied);
}

TEST_F(cPreferenceLocationsTest, UserStoreLivesBelowTheCompanyAndTheName) {
    setPreferencesFileName(u"preferences-v6.json");
    const auto user = getUserPreferences();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(nativeFileOf(*user), at("config/Korvane/Quillmere 6/preferences-v6.json"));
    EXPECT_TRUE(user->setPreference(cString(u"a"), true));
    EXPECT_EQ(readText(at("config/Korvane/Quillmere 6/preferences-v6.json")), "{\n  \"a\": true\n}");
    // Without arguments the company and name come from the application, so passing the same two
    // texts must lead to the same shared store.
    EXPECT_EQ(getUserPreferences(u"Korvane", u"Quillmere 6"), user);

    setPreferencesFileName(testFileName());
    const std::string file = testFileName().toStdString();
    // An empty company or name drops its folder level instead of falling back to the application's
    // value: with no company the file sits in config/Quillmere 6, with neither directly in config.
    const struct {
        const char16_t* company;
        const char16_t* name;
        std::string expected;
    } cases[] = {
        {u"Korvane", u"Quillmere 6", "config/Korvane/Quillmere 6/" + file},
        {u"", u"Quillmere 6", "config/Quillmere 6/" + file},
        {u"Korvane", u"", "config/Korvane/" + file},
        {u"", u"", "config/" + file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto preferences = getUserPreferences(c.company, c.name);
        ASSERT_NE(preferences, nullptr);
        EXPECT_EQ(nativeFileOf(*preferences), at(c.expected));
    }
}

TEST_F(cPreferenceLocationsTest, ApplicationRoamingFolderAsksTheApplicationEachTime) {
    const auto store = getPreferences(SpecialFolder::ApplicationRoamingAppData);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(nativeFileOf(*store), at("config/Korvane/Quillmere 6/") + testFileName().toStdString());

    auto& application = *zemCore::cApplication::instance();
    // The folder is worked out from the name at the moment of the request. Both results are taken
    // while the new name is set and compared after it is put back; openPreferences is used so that
    // no shared store can answer.
    application.setName(u"Renamed 7");
    const cUNCPath renamed = zemIO::getSpecialFolder(SpecialFolder::ApplicationRoamingAppData);
    const auto reopened = openPreferences(SpecialFolder::ApplicationRoamingAppData, cUNCPath(testFileName()));
    application.setName(u"Quillmere 6");
    EXPECT_EQ(renamed.toString().toStdString(), at("config/Korvane/Renamed 7/"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(nativeFileOf(*reopened), at("config/Korvane/Renamed 7/") + testFileName().toStdString());
}

// Removes a file that the test put beside the program, whatever happens.
class cFileBesideProgram {
public:
    // Only works out the path; the test writes the file itself. If the program's folder is
    // unknown, the path points into a folder that should not exist, so nothing is written
    // elsewhere.
    explicit cFileBesideProgram(const cString& name)
        : mPath(host::executableDirectory().value_or("/nonexistent") + "/" + name.toStdString()) {}
    // The result of remove is ignored, because the file may never have been written.
    ~cFileBesideProgram() { std::remove(mPath.c_str()); }
    // A copy would delete the file when it went out of scope, while the other object still stood
    // for it.
    cFileBesideProgram(const cFileBesideProgram&) = delete;
    cFileBesideProgram& operator=(const cFileBesideProgram&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// The only test that looks at the start folder, which the process fixes at
// the first request: it moves into a folder of its own before that.
TEST_F(cPreferenceLocationsTest, LocalStoreIsBesideTheProgramElseInTheStartFolder) {
    // Every process running this program shares its folder, so the process id keeps their files
    // apart there.
    setPreferencesFileName(testFileName(("-" + std::to_string(::getpid())).c_str()));
    const cString name = getPreferencesFileName();
    ASSERT_EQ(::mkdir(at("start").c_str(), 0700), 0);
    ASSERT_EQ(::chdir(at("start").c_str()), 0);
    // An assertion, not an expectation: with another start folder already fixed, every later step
    // would look in the wrong place.
    ASSERT_EQ(zemIO::getStartFolder().toString().toStdString(), at("start/"))
        << "an earlier test of this process asked for the start folder";

    // Neither folder holds the file yet, and without forcing that gives null, not an empty store.
    EXPECT_EQ(getLocalPreferences(false), nullptr);

    writeText(at("start/") + name.toStdString(), R"({"where": "start"})");
    const auto inStart = getLocalPreferences(false);
    ASSERT_NE(inStart, nullptr);
    EXPECT_EQ(inStart->getString(cString(u"where"), cString()), cString(u"start"));

    // The guard is made before the file is written, so the file goes even when an assertion below
    // leaves the test early. Both places now hold the name, and the one beside the program wins.
    cFileBesideProgram besideProgram(name);
    writeText(besideProgram.path(), R"({"where": "beside the program"})");
    const auto beside = getLocalPreferences(false);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->getString(cString(u"where"), cString()), cString(u"beside the program"));
    EXPECT_EQ(nativeFileOf(*beside), besideProgram.path());

    // Forced, the start folder's store comes even without its file.
    setPreferencesFileName(testFileName("-forced"));
    EXPECT_EQ(getLocalPreferences(false), nullptr);
    const auto forced = getLocalPreferences(true);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(nativeFileOf(*forced), at("start/") + testFileName("-forced").toStdString());
    EXPECT_FALSE(forced->hasPreferences());
}

}  // namespace
