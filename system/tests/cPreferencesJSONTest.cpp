/*
 * Drives a JSON preferences store against real files in a scratch folder and compares the results
 * with the bytes on disk. The store works on members held in memory: load fills them from the
 * file, a setter changes one and then saves the whole store, and deletePreference by key changes
 * memory only. A key names one top-level member, while a path walks nested objects and arrays, and
 * the two treat null and values of another kind differently. Failed loads show in a recorder on
 * the process-wide error event, failed saves in a returned false.
 */
#include "system/cPreferencesJSON.h"

#include "io/cFile.h"
#include "io/nativePath.h"

#include "core/text/JsonText.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cPath;
using zemUtilities::cPreferences;
using zemUtilities::cPreferencesJSON;
using zemUtilities::createPreferences;

// Records the messages of every error reported process-wide while it lives.
class cReportRecorder {
public:
    // The object's own address serves as the listener id, so recorders alive at the same time
    // cannot clash and the destructor can name the same registration again.
    cReportRecorder() {
        zemCore::cErrorProducer::globalErrorEvent().addListener(
            reinterpret_cast<std::uintptr_t>(this),
            [this](std::shared_ptr<zemCore::cError> error) { messages.push_back(error->message().toStdString()); });
    }
    // Removal has to come before messages is destroyed, because the listener appends to it through
    // the captured this.
    ~cReportRecorder() {
        zemCore::cErrorProducer::globalErrorEvent().removeListener(reinterpret_cast<std::uintptr_t>(this));
    }
    // The registration is tied to this object's address, so a copy would record nothing.
    cReportRecorder(const cReportRecorder&) = delete;
    cReportRecorder& operator=(const cReportRecorder&) = delete;

    std::vector<std::string> messages;
};

class cPreferencesJSONTest : public host::testing_support::cScratchFolderTest {
protected:
    // Only builds the location; the file itself need not exist, which the tests for missing files
    // rely on.
    cFile fileAt(std::string_view name) const { return cFile(zemIO::locationFromNativePath(at(name))); }

    cFile fileWith(std::string_view name, std::string_view bytes) {
        writeText(at(name), bytes);
        return fileAt(name);
    }

    // Lists files and folders directly inside the named folder, or inside the scratch root when
    // the name is empty. Tests use it to show that no temporary file stays behind.
    std::vector<std::string> folderEntries(std::string_view name = {}) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(name.empty() ? mRoot : at(name)))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are compared
        // with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The members that show where the key forms and the path forms part.
constexpr std::string_view kMixedMembers = R"({
  "empty": null,
  "digits": "3",
  "real": 3.9,
  "negative": -3.9,
  "flag": true,
  "list": ["x", "y", 7],
  "five": 5,
  "object": {"c": 1, "inner": {"deep": "found"}},
  "": {"x": "under the empty key"}
})";

// By key, the default is given only when the key is absent. A present value of another kind gives
// the zero value of the requested type instead: 0, 0.0, false or an empty string.
TEST_F(cPreferencesJSONTest, KeyFormsTellAbsentKeysFromValuesOfAnotherKind) {
    cPreferencesJSON store(fileWith("mixed.json", kMixedMembers));
    ASSERT_TRUE(store.load());

    EXPECT_TRUE(store.hasPreferences());
    EXPECT_TRUE(store.hasPreference(cString(u"empty")));
    EXPECT_FALSE(store.hasPreference(cString(u"missing")));
    EXPECT_FALSE(store.hasPreference(cString(u"Flag"))) << "keys are case-sensitive";

    // The member is the string "3", which is not parsed: the result is 0, neither 3 nor the
    // default 42.
    EXPECT_EQ(store.getInt(cString(u"digits"), 42), 0);
    // Reals lose their fraction towards zero: 3.9 gives 3 and, below, -3.9 gives -3 rather than
    // -4.
    EXPECT_EQ(store.getInt(cString(u"real"), 42), 3);
    EXPECT_EQ(store.getInt(cString(u"negative"), 42), -3);
    EXPECT_EQ(store.getInt(cString(u"missing"), 42), 42);
    EXPECT_FLOAT_EQ(store.getFloat(cString(u"real"), 1.5f), 3.9f);
    EXPECT_EQ(store.getFloat(cString(u"flag"), 1.5f), 0.0f);
    EXPECT_EQ(store.getFloat(cString(u"missing"), 1.5f), 1.5f);
    EXPECT_TRUE(store.getBool(cString(u"flag"), false));
    EXPECT_FALSE(store.getBool(cString(u"five"), true));
    EXPECT_TRUE(store.getBool(cString(u"missing"), true));
    EXPECT_EQ(store.getString(cString(u"digits"), cString(u"d")), cString(u"3"));
    EXPECT_EQ(store.getString(cString(u"flag"), cString(u"d")), cString(u""));
    EXPECT_EQ(store.getString(cString(u"missing"), cString(u"d")), cString(u"d"));
    // The number 7 becomes an empty string instead of being dropped, so the list keeps its three
    // entries and their positions.
    EXPECT_EQ(store.getStringList(cString(u"list")), (std::vector<cString>{u"x", u"y", u""}));
    EXPECT_TRUE(store.getStringList(cString(u"five")).empty());
    EXPECT_TRUE(store.getStringList(cString(u"missing")).empty());
    EXPECT_EQ(store.getJSON(cString(u"five")), json11::Json(5));
    EXPECT_TRUE(store.getJSON(cString(u"missing")).is_null());
}

TEST_F(cPreferencesJSONTest, PathFormsGiveTheDefaultForNullAndOtherKinds) {
    cPreferencesJSON store(fileWith("mixed.json", kMixedMembers));
    ASSERT_TRUE(store.load());

    EXPECT_FALSE(store.hasPreference(cPath(u"empty"))) << "a null member counts as absent by path";
    // By key the same member gave 0; by path a value of another kind counts like an absent one and
    // gives 42.
    EXPECT_EQ(store.getInt(cPath(u"digits"), 42), 42);
    EXPECT_EQ(store.getInt(cPath(u"real"), 42), 3);
    EXPECT_EQ(store.getString(cPath(u"flag"), cString(u"d")), cString(u"d"));
    EXPECT_TRUE(store.getBool(cPath(u"flag"), false));
    EXPECT_EQ(store.getFloat(cPath(u"flag"), 1.5f), 1.5f);
    EXPECT_EQ(store.getStringList(cPath(u"list")), (std::vector<cString>{u"x", u"y", u""}));
    EXPECT_EQ(store.getArraySize(cPath(u"list")), 3u);
    EXPECT_EQ(store.getArraySize(cPath(u"five")), 0u);

    // Below a number, string, boolean or null lies an empty object: present,
    // but every typed getter gives its default.
    EXPECT_TRUE(store.hasPreference(cPath(u"five/b")));
    EXPECT_EQ(store.getInt(cPath(u"five/b"), 42), 42);
    EXPECT_EQ(store.getString(cPath(u"five/b/c"), cString(u"d")), cString(u"d"));
    EXPECT_TRUE(store.hasPreference(cPath(u"empty/x")));
}

TEST_F(cPreferencesJSONTest, PathsWalkObjectsByNameAndArraysByIndex) {
    cPreferencesJSON store(fileWith("mixed.json", kMixedMembers));
    ASSERT_TRUE(store.load());
    // A null expectation means that the path leads nowhere. Dot components are resolved on the
    // way, so "object/./inner/../inner/deep" ends at the same member as "object/inner/deep", and
    // an index too large for any integer type counts as past the end instead of wrapping round to
    // a valid entry.
    const struct {
        const char16_t* path;
        json11::Json expected;
    } cases[] = {
        {u"list/1", json11::Json("y")},
        {u"list/0", json11::Json("x")},
        {u"list/ 1", json11::Json("y")},   // leading blanks are skipped
        {u"list/+1x", json11::Json("y")},  // digits up to the first other character
        {u"list/x", json11::Json("x")},    // no digits read as 0
        {u"list/2", json11::Json(7)},
        {u"list/3", json11::Json()},  // past the end: nowhere
        {u"list/-1", json11::Json()},
        {u"list/99999999999999999999", json11::Json()},
        {u"object/inner/deep", json11::Json("found")},
        {u"object\\inner\\deep", json11::Json("found")},
        {u"object/./inner/../inner/deep", json11::Json("found")},
        {u"object/b/c", json11::Json()},  // the walk ends at the missing b, whatever object holds
        {u"/x", json11::Json("under the empty key")},  // the root's empty name
        {u"/list", json11::Json()},
        {u"", json11::Json()},  // no components
        {u"missing", json11::Json()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cString(c.path).toStdString());
        const cPath path(c.path);
        EXPECT_EQ(store.hasPreference(path), !c.expected.is_null());
        // The default for numbers is -1, which cannot be mistaken for 7, the only number the table
        // expects.
        if (c.expected.is_string())
            EXPECT_EQ(store.getString(path, cString(u"default")), cString(c.expected.string_value()));
        else
            EXPECT_EQ(store.getInt(path, -1), c.expected.is_null() ? -1 : c.expected.int_value());
    }
}

TEST_F(cPreferencesJSONTest, EverySetterSavesTheWholeFileInItsLayout) {
    const cFile file = fileAt("prefs.json");
    cPreferencesJSON store(file);
    // No load came before and the file does not exist yet, so this first setter also creates it.
    // The accented letter is written as its two UTF-8 bytes, not as an escape.
    EXPECT_TRUE(store.setPreference(cString(u"name"), cString(u"caf\u00E9")));
    EXPECT_EQ(readText(at("prefs.json")), "{\n  \"name\": \"caf\xC3\xA9\"\n}");

    // The float nearest to 0.1 is widened to double before it is written, which is why the file
    // shows 0.10000000149011612 and not 0.1.
    EXPECT_TRUE(store.setPreference(cString(u"scale"), 0.1f));
    EXPECT_TRUE(store.setPreference(cString(u"count"), 3));
    EXPECT_TRUE(store.setPreference(cString(u"recent"), std::vector<cString>{u"b.json", u"a.json"}));
    EXPECT_TRUE(store.setPreference(cString(u"Shown"), false));
    // A character literal decays to a pointer, and C++ prefers the built-in conversion from
    // pointer to bool over a class conversion to cString. Without an overload that takes the
    // literal, true would be stored here.
    EXPECT_TRUE(store.setPreference(cString(u"title"), u"literal, not a bool"));
    EXPECT_TRUE(store.setJSON(cString(u"window"), json11::Json::object{{"size", json11::Json::array{800, 600}}}));
    // Members in byte order of their keys, upper case first; no mark, no
    // line break after the last brace.
    EXPECT_EQ(readText(at("prefs.json")),
              "{\n"
              "  \"Shown\": false,\n"
              "  \"count\": 3,\n"
              "  \"name\": \"caf\xC3\xA9\",\n"
              "  \"recent\": [\n    \"b.json\",\n    \"a.json\"\n  ],\n"
              "  \"scale\": 0.10000000149011612,\n"
              "  \"title\": \"literal, not a bool\",\n"
              "  \"window\": {\n    \"size\": [800, 600]\n  }\n"
              "}");

    // A setter replaces a value of any kind.
    EXPECT_TRUE(store.setPreference(cString(u"recent"), 7));
    // A second store has only the file to read from, so these checks prove what was saved and not
    // what the first store remembers.
    cPreferencesJSON reread(file);
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.getInt(cString(u"recent"), 0), 7);
    EXPECT_EQ(reread.getString(cString(u"name"), cString()), cString(u"caf\u00E9"));
    EXPECT_EQ(reread.getInt(cPath(u"window/size/1"), 0), 600);
}

TEST_F(cPreferencesJSONTest, AnEmptyStoreIsAnEmptyFile) {
    const cFile file = fileWith("prefs.json", "{\"a\": 1}");
    cPreferencesJSON store(file);
    ASSERT_TRUE(store.load());
    // Deleting does not save, so the file changes only with the explicit save that follows. A
    // store without members is then written as zero bytes, not as "{}".
    store.deletePreference(cString(u"a"));
    EXPECT_TRUE(store.save());
    EXPECT_EQ(readText(at("prefs.json")), "");

    // Loading an empty file empties a store that had members.
    cPreferencesJSON other(fileWith("other.json", "{\"b\": 2}"));
    ASSERT_TRUE(other.load());
    writeText(at("other.json"), "");
    // An empty file counts as a successful load of no members, so b is gone afterwards; a failed
    // load would have kept it.
    EXPECT_TRUE(other.load());
    EXPECT_FALSE(other.hasPreferences());
}

TEST_F(cPreferencesJSONTest, ReadsMarksAndComments) {
    // The first three bytes are the UTF-8 byte order mark. A line comment precedes the object and
    // a block comment stands between a key and its value.
    cPreferencesJSON store(fileWith("prefs.json", "\xEF\xBB\xBF// by hand\n{\"a\": /* one */ 1}"));
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.getInt(cString(u"a"), 0), 1);
}

TEST_F(cPreferencesJSONTest, DeletingByKeyIsNotSavedAndDeletingByPathIsRefused) {
    cPreferencesJSON store(fileWith("prefs.json", "{\"a\": 1, \"b\": 2}"));
    ASSERT_TRUE(store.load());
    store.deletePreference(cString(u"a"));
    // Deleting a key that does not exist is allowed and does nothing.
    store.deletePreference(cString(u"never there"));
    EXPECT_FALSE(store.hasPreference(cString(u"a")));
    // Reading the file again brings a back with its value 1, which shows that the deletion never
    // reached the disk.
    EXPECT_TRUE(store.reload());
    EXPECT_EQ(store.getInt(cString(u"a"), 0), 1);
    try {
        // The call must throw; if it returned, the next statement would record the failure. A
        // hand-written catch is used so that the message can be compared too.
        store.deletePreference(cPath(u"a"));
        ADD_FAILURE() << "no exception";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, cString(u"Need to implement cPreferencesJSON::deletePreference( path )"));
    }
}

TEST_F(cPreferencesJSONTest, UnusableFilesLeaveTheStoreAsItWasAndAreReported) {
    // The expected text stops at the opening parenthesis, so the parser's own detail after it is
    // left open.
    const std::string parseFailure = "Failed to parse file '" + at("prefs.json") + "' (";
    const std::string notAnObject = "Preferences JSON must have a top-level object";
    const struct {
        const char* what;
        std::string bytes;
        std::string report;
    } cases[] = {
        {"invalid JSON", "{\"a\": 1,, }", parseFailure},
        {"truncated file", "{\n  \"a\": 1,\n  \"b\": [1, 2", parseFailure},
        {"stray character", "{}x", parseFailure},
        {"array", "[1, 2]", notAnObject},
        {"number", "12", notAnObject},
        {"string", "\"text\"", notAnObject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a store that has loaded a good file, which is then overwritten
        // underneath it. That way a failed load can be seen to keep the old members.
        cPreferencesJSON store(fileWith("prefs.json", "{\"kept\": true}"));
        ASSERT_TRUE(store.load());
        writeText(at("prefs.json"), c.bytes);
        // Created after the good load, so it counts only what the failing load reports: exactly
        // one message.
        cReportRecorder reports;
        EXPECT_FALSE(store.load());
        EXPECT_TRUE(store.getBool(cString(u"kept"), false));
        // Some of the broken texts hold a readable "a": 1 before the fault. Nothing of such a
        // partial read may reach the store.
        EXPECT_FALSE(store.hasPreference(cString(u"a")));
        ASSERT_EQ(reports.messages.size(), 1u);
        EXPECT_EQ(reports.messages[0].substr(0, c.report.size()), c.report);
        EXPECT_EQ(readText(at("prefs.json")), c.bytes) << "reading changes nothing";
    }
}

TEST_F(cPreferencesJSONTest, TheNextSaveKeepsAnUnusableFileAside) {
    // An older file already has the name used for setting aside; the test expects it to be
    // replaced, not kept or numbered.
    writeText(at("prefs.json.bad"), "an older unusable file");
    const std::string broken = "{\"window\": {\"size\": [800, 6";
    cPreferencesJSON store(fileWith("prefs.json", broken));
    {
        cReportRecorder reports;
        EXPECT_FALSE(store.load());
    }
    // The failed load made the store remember that the file is unusable, so this save first moves
    // it to prefs.json.bad and then writes the new one.
    EXPECT_TRUE(store.setPreference(cString(u"a"), 1));
    EXPECT_EQ(readText(at("prefs.json")), "{\n  \"a\": 1\n}");
    EXPECT_EQ(readText(at("prefs.json.bad")), broken);

    // Once aside, the file the store wrote is its own: later saves replace it.
    EXPECT_TRUE(store.setPreference(cString(u"a"), 2));
    // Setting aside a second time would have put {"a": 1} here and lost the broken file's bytes.
    EXPECT_EQ(readText(at("prefs.json.bad")), broken);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"prefs.json", "prefs.json.bad"}));

    // A file that reads again ends the care.
    EXPECT_TRUE(store.load());
    EXPECT_TRUE(store.setPreference(cString(u"a"), 3));
    EXPECT_EQ(readText(at("prefs.json.bad")), broken);
}

TEST_F(cPreferencesJSONTest, AMissingFileIsNoFaultAndIsMadeWithItsFoldersOnSave) {
    cReportRecorder reports;
    cPreferencesJSON store(fileAt("new/deeper/prefs.json"));
    // A missing file also answers false, but unlike an unusable one it is not reported.
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(reports.messages.empty());
    EXPECT_TRUE(store.setPreference(cString(u"a"), true));
    EXPECT_EQ(readText(at("new/deeper/prefs.json")), "{\n  \"a\": true\n}");
    EXPECT_EQ(folderEntries("new/deeper"), std::vector<std::string>{"prefs.json"});
}

TEST_F(cPreferencesJSONTest, SavingReplacesTheFileInsteadOfRewritingIt) {
    // A second link to the old file still sees the old bytes: the new content
    // went to a new file that took the name, so at no moment did the name
    // lead to a half-written file.
    const std::string old = "{\n  \"a\": 1\n}";
    cPreferencesJSON store(fileWith("prefs.json", old));
    ASSERT_TRUE(store.load());
    // A hard link is a second name for the same file, so a rewrite in place would show through
    // both names.
    ASSERT_EQ(::link(at("prefs.json").c_str(), at("old-link").c_str()), 0);
    EXPECT_TRUE(store.setPreference(cString(u"a"), 2));
    EXPECT_EQ(readText(at("old-link")), old);
    EXPECT_EQ(readText(at("prefs.json")), "{\n  \"a\": 2\n}");
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"old-link", "prefs.json"}));
}

TEST_F(cPreferencesJSONTest, SaveAnswersFalseWhenNothingCouldBeWritten) {
    cPreferencesJSON inMemory;
    // The member is changed before the save is tried, so false means "not on disk" and not "not
    // set".
    EXPECT_FALSE(inMemory.setPreference(cString(u"a"), 1));
    EXPECT_EQ(inMemory.getInt(cString(u"a"), 0), 1) << "the value stays in memory";

    // A file where the folder should be.
    writeText(at("blocked"), "not a folder");
    cPreferencesJSON blocked(fileAt("blocked/prefs.json"));
    EXPECT_FALSE(blocked.setPreference(cString(u"a"), 1));
    EXPECT_EQ(blocked.getInt(cString(u"a"), 0), 1);

    // A folder this user may not write to: the old file stays as it was and
    // nothing is left behind. Root writes anywhere, so the check runs as an
    // ordinary user.
    ASSERT_EQ(::mkdir(at("locked").c_str(), 0755), 0);
    const std::string old = "{\n  \"a\": 1\n}";
    writeText(at("locked/prefs.json"), old);
    // Without write permission on the folder no file can be created or renamed in it, while the
    // old one can still be read.
    ASSERT_EQ(::chmod(at("locked").c_str(), 0555), 0);
    // The ordinary user must be able to pass through the scratch root to reach the locked folder.
    ASSERT_EQ(::chmod(mRoot.c_str(), 0755), 0);
    const cFile lockedFile = fileAt("locked/prefs.json");
    EXPECT_TRUE(host::testing_support::runUnprivileged([&] {
        cPreferencesJSON locked(lockedFile);
        // One result covers three facts: the old file loads, the setter reports the failed save,
        // and memory still holds the new value 2.
        return locked.load() && !locked.setPreference(cString(u"a"), 2) && locked.getInt(cString(u"a"), 0) == 2;
    }));
    EXPECT_EQ(readText(at("locked/prefs.json")), old);
    EXPECT_EQ(folderEntries("locked"), std::vector<std::string>{"prefs.json"});
    ::chmod(at("locked").c_str(), 0755);
}

// Saves handed beside come out in order with the last value last; a save
// after the mode is off lands after them; a store that ends writes what
// still waits.
TEST_F(cPreferencesJSONTest, SavesBesideAreWrittenInOrderAndBeforeTheNextSynchronousOne) {
    {
        cPreferencesJSON store(fileAt("prefs.json"));
        store.setSavesBeside(true);
        for (int value = 1; value <= 50; ++value) EXPECT_TRUE(store.setPreference(cString(u"a"), value));
        // With saves beside, a setter's true does not mean that the file is written yet, so the
        // test waits before it reads.
        ASSERT_TRUE(store.waitForSaves(std::chrono::seconds(30)));
        EXPECT_EQ(readText(at("prefs.json")), "{\n  \"a\": 50\n}");

        EXPECT_TRUE(store.setPreference(cString(u"a"), 51));
        // There is no wait here, so the save of 51 may still be pending. The next save must land
        // after it, or the older text without b would end up as the file's content.
        store.setSavesBeside(false);
        EXPECT_TRUE(store.setPreference(cString(u"b"), 1));
        EXPECT_EQ(readText(at("prefs.json")), "{\n  \"a\": 51,\n  \"b\": 1\n}");

        store.setSavesBeside(true);
        // Nothing waits for this save either; the end of the scope destroys the store, which has
        // to write c before the file is read below.
        EXPECT_TRUE(store.setPreference(cString(u"c"), 1));
    }
    EXPECT_EQ(readText(at("prefs.json")), "{\n  \"a\": 51,\n  \"b\": 1,\n  \"c\": 1\n}");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"prefs.json"}) << "no temporary file is left";
}

TEST_F(cPreferencesJSONTest, StoresMadeFromJsonLiveInMemory) {
    cPreferencesJSON store(json11::Json::object{{"a", 1}});
    EXPECT_EQ(store.getInt(cString(u"a"), 0), 1);
    EXPECT_TRUE(store.file().getPath().isEmpty());
    EXPECT_FALSE(store.save());
    // Only an object can supply members; a top-level array gives an empty store.
    EXPECT_FALSE(cPreferencesJSON(json11::Json::array{1}).hasPreferences());
}

TEST_F(cPreferencesJSONTest, CreatePreferencesPicksTheStoreByTheFile) {
    writeText(at("notes.txt"), "{\"a\": 1}");
    // An existing file without the JSON extension gives no store at all, even though its content
    // would parse.
    EXPECT_EQ(createPreferences(fileAt("notes.txt")), nullptr);

    // The extension is matched without regard to case, and a missing JSON file still gives a store
    // bound to it.
    const auto missing = createPreferences(fileAt("Prefs.JSON"));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->hasPreferences());
    EXPECT_EQ(missing->file().getPath(), fileAt("Prefs.JSON").getPath());
    EXPECT_FALSE(fileAt("Prefs.JSON").exists()) << "made on the first save only";

    const auto existing = createPreferences(fileWith("x.json", "{\"a\": 1}"));
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(existing->getInt(cString(u"a"), 0), 1);
    EXPECT_NE(dynamic_cast<cPreferencesJSON*>(existing.get()), nullptr);

    // No file, or a missing one without the JSON extension, gives a store in memory with an empty
    // path. Its setters answer false and never create the file.
    for (const cFile& file : {cFile(), fileAt("missing.txt")}) {
        SCOPED_TRACE(file.getPath().toString().toStdString());
        const auto inMemory = createPreferences(file);
        ASSERT_NE(inMemory, nullptr);
        EXPECT_TRUE(inMemory->file().getPath().isEmpty());
        EXPECT_FALSE(inMemory->setPreference(cString(u"a"), 1));
    }
    EXPECT_FALSE(fileAt("missing.txt").exists());

    // An unusable JSON file still gives its store, empty, bound to the file.
    cReportRecorder reports;
    // The caller gets an empty store rather than null, and the failed load is reported once.
    const auto broken = createPreferences(fileWith("broken.json", "{"));
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->hasPreferences());
    EXPECT_EQ(reports.messages.size(), 1u);
}

}  // namespace
