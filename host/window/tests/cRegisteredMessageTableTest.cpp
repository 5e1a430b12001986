/*
 * Exercises the table that gives registered message names their ids and shares them through a
 * file. Several cases put two tables over one temporary file, the second standing for another
 * process, and check that both answer alike whatever order the names are asked in. Colliding
 * names, odd characters, damaged lines, a full range of ids and an unusable path cover the edges.
 * The last test derives the default path from environment variables and puts those back
 * afterwards.
 */
#include "host/window/detail/cRegisteredMessageTable.h"

#include "host/window/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using host::detail::cRegisteredMessageTable;
using windowTest::ascii;

namespace {

// How long the parent polls for the child's answer before it kills the child, so that a child that
// hangs fails the test instead of blocking it.
constexpr int kGuardMs = 20'000;

// Two names with the same preferred id, found by search (with 16384 ids a
// pair turns up within a few hundred names).
std::pair<std::u16string, std::u16string> collidingNames() {
    // Holds the first name seen for each preferred id. On a repeat, emplace changes nothing and
    // its entry still refers to the earlier name, so the pair returned is two different names.
    std::map<std::uint32_t, std::u16string> seen;
    // Needs no upper bound: once there are more names than ids, a repeat must have come.
    for (int i = 0;; ++i) {
        auto name = ascii("Collision." + std::to_string(i));
        const auto [entry, added] = seen.emplace(cRegisteredMessageTable::preferredId(name), name);
        if (!added)
            return {entry->second, name};
    }
}

class cRegisteredMessageTableTest : public testing::Test {
protected:
    void SetUp() override {
        // A random folder name keeps test processes that run at the same time off each other's
        // file.
        std::random_device seed;
        mFolder = std::filesystem::temp_directory_path() / ("cRegisteredMessageTableTest." + std::to_string(seed()));
        // The file's folder is made on first use.
        mFile = (mFolder / "sub" / "registered-messages").string();
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    // Reads in binary mode so that line ends show up just as they were written; a file that cannot
    // be opened reads as empty.
    std::string readFile() const {
        std::ifstream in(mFile, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::filesystem::path mFolder;
    std::string mFile;
};

TEST_F(cRegisteredMessageTableTest, IdsAreInRangeAndIgnoreCase) {
    cRegisteredMessageTable table(mFile);
    struct sCase {
        std::u16string_view a, b;
    };
    // The second and third rows need case folding beyond ASCII. The third mixes upper and lower
    // case in both spellings, so neither of them is already in folded form.
    const sCase cases[] = {
        {u"ZEM_Thread_Boundary_Call_Message", u"zem_thread_boundary_call_message"},
        {u"\u00C4rger", u"\u00E4RGER"},
        {u"\u03A3\u03B9\u03B3\u03BC\u03B1", u"\u03C3\u0399\u0393\u039C\u0391"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.a)));
        const auto id = table.idFor(c.a);
        EXPECT_GE(id, cRegisteredMessageTable::kFirstId);
        EXPECT_LE(id, cRegisteredMessageTable::kLastId);
        EXPECT_EQ(table.idFor(c.b), id);
        EXPECT_EQ(cRegisteredMessageTable::preferredId(c.a), cRegisteredMessageTable::preferredId(c.b));
    }
}

TEST_F(cRegisteredMessageTableTest, ProcessesAgreeWhateverOrderTheyRegisterCollidingNames) {
    const auto [first, second] = collidingNames();
    // Two tables over one file are two processes: neither sees the other's memory.
    cRegisteredMessageTable one(mFile);
    // Built before the first table registers anything, so a table that read the file only on
    // construction would miss both entries.
    cRegisteredMessageTable two(mFile);
    const auto firstId = one.idFor(first);
    const auto secondId = one.idFor(second);
    EXPECT_NE(firstId, secondId);
    // Asks in the opposite order: without the file's entries the second name would get the shared
    // preferred id, which already belongs to the first.
    EXPECT_EQ(two.idFor(second), secondId);
    EXPECT_EQ(two.idFor(first), firstId);
}

TEST_F(cRegisteredMessageTableTest, AnotherProcessSeesTheSameIds) {
    const auto [first, second] = collidingNames();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The child works on its own copy of the memory, so its registration can reach the parent's
    // table only through the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Registers the second name first: it takes the shared preferred id.
        cRegisteredMessageTable own(mFile);
        const std::uint32_t id = own.idFor(second);
        const bool sent = write(pipeEnds[1], &id, sizeof id) == sizeof id;
        // With a plain return the child would go on to TearDown and remove the folder that the
        // parent still needs.
        _exit(sent ? 0 : 1);
    }
    // The parent gives up its writing end so that a child that dies without an answer closes the
    // pipe. Then poll returns at once and the read gets 0 bytes, which counts as no answer;
    // otherwise poll would wait out the guard.
    close(pipeEnds[1]);
    std::uint32_t childId = 0;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    const bool answered = poll(&ready, 1, kGuardMs) == 1 && read(pipeEnds[0], &childId, sizeof childId) == sizeof childId;
    close(pipeEnds[0]);
    if (!answered)
        kill(child, SIGKILL);
    int status = 0;
    // Collected before the assertion below, so that a failed test leaves no zombie process behind.
    waitpid(child, &status, 0);
    ASSERT_TRUE(answered);
    EXPECT_EQ(childId, cRegisteredMessageTable::preferredId(second));

    cRegisteredMessageTable mine(mFile);
    // The child's entry holds the id that this name prefers too, so the name has to move to
    // another one.
    const auto firstId = mine.idFor(first);
    EXPECT_NE(firstId, childId);
    EXPECT_EQ(mine.idFor(second), childId);
}

TEST_F(cRegisteredMessageTableTest, UnusualNamesStayDistinctThroughTheFile) {
    // Names that a careless encoding of the file would merge.
    const std::u16string names[] = {
        u"a b", u"a%20b", u"a\nb", u"a\tb", u"a%b", std::u16string(u"a\0b", 3), u"a\xD800", u"a\xDC00", u"a\U0001F600",
    };
    cRegisteredMessageTable one(mFile);
    // Keyed by id: emplace reports false when a name gets an id that an earlier name already has.
    std::map<std::uint32_t, std::u16string> byId;
    for (const auto& name : names)
        EXPECT_TRUE(byId.emplace(one.idFor(name), name).second) << testing::PrintToString(name);
    cRegisteredMessageTable two(mFile);
    // Asked in reverse order, the second table could only agree by reading them.
    for (auto name = std::rbegin(names); name != std::rend(names); ++name) {
        SCOPED_TRACE(testing::PrintToString(*name));
        // An id that the first table never gave out would make operator[] insert an empty name,
        // which equals none of the names, so that fails here as well.
        EXPECT_EQ(byId[two.idFor(*name)], *name);
    }
}

TEST_F(cRegisteredMessageTableTest, DamagedLinesAreSkippedAndACutLineSwallowsNothing) {
    const auto [first, second] = collidingNames();
    std::filesystem::create_directories(std::filesystem::path(mFile).parent_path());
    {
        // Three whole lines that must not count as entries, then a cut one without a line end.
        std::ofstream out(mFile, std::ios::binary);
        out << "not an entry\n"
            << "0001 OUTOFRANGE\n"
            << "c000 LOWERCASEHEX\n"
            // A writer that died in the middle of its line.
            << "C0";
    }
    cRegisteredMessageTable one(mFile);
    const auto firstId = one.idFor(first);
    EXPECT_EQ(firstId, cRegisteredMessageTable::preferredId(first));
    // The table must end the cut line before it appends its own entry. Otherwise "C0" would run
    // into the new entry's digits and that entry would be lost to the next reader.
    EXPECT_NE(readFile().find("\nC0\n"), std::string::npos);
    cRegisteredMessageTable two(mFile);
    // The second name prefers firstId as well, so getting another id shows that the entry after
    // the cut line was read.
    EXPECT_NE(two.idFor(second), firstId);
    EXPECT_EQ(two.idFor(first), firstId);
}

TEST_F(cRegisteredMessageTableTest, RefusesEmptyAndOverlongNamesAndAFullTable) {
    cRegisteredMessageTable table("");
    EXPECT_EQ(table.idFor(u""), 0u);
    EXPECT_EQ(table.idFor(std::u16string(cRegisteredMessageTable::kMaxNameLength + 1, u'n')), 0u);
    EXPECT_NE(table.idFor(std::u16string(cRegisteredMessageTable::kMaxNameLength, u'n')), 0u);
    // One id is taken above; fill the rest.
    std::set<std::uint32_t> ids;
    // Runs once less than there are ids, because the longest permitted name holds one. The two
    // refused names took none.
    for (std::uint32_t i = 1; i <= cRegisteredMessageTable::kLastId - cRegisteredMessageTable::kFirstId; ++i)
        ids.insert(table.idFor(ascii("Fill." + std::to_string(i))));
    // As many different values as calls means that no id was given twice. A single 0 would still
    // count as a value of its own, hence the separate check below.
    EXPECT_EQ(ids.size(), cRegisteredMessageTable::kLastId - cRegisteredMessageTable::kFirstId);
    EXPECT_FALSE(ids.contains(0));
    EXPECT_EQ(table.idFor(u"OneTooMany"), 0u);
    // A full table refuses new names only; one that it knows still gets its id.
    EXPECT_NE(table.idFor(u"Fill.1"), 0u);
}

TEST_F(cRegisteredMessageTableTest, UnusableFileLeavesIdsOfThisProcess) {
    std::filesystem::create_directories(mFolder);
    std::ofstream(mFolder / "plain").put('x');
    // A folder that cannot exist: its parent is a plain file.
    cRegisteredMessageTable table((mFolder / "plain" / "registered-messages").string());
    EXPECT_EQ(table.idFor(u"Name"), cRegisteredMessageTable::preferredId(u"Name"));
    EXPECT_EQ(table.idFor(u"NAME"), cRegisteredMessageTable::preferredId(u"Name"));
}

TEST(cRegisteredMessageFileTest, LiesInTheRuntimeFolderElseTheConfigFolder) {
    struct sCase {
        std::optional<std::string> runtime, config, home;
        std::string expected;
    };
    // A runtime folder that is not absolute is passed over, and an empty config folder counts as
    // unset, which leads to .config under the home folder. With none of the three set, the path is
    // empty.
    const sCase cases[] = {
        {"/run/user/1000", "/home/u/.cfg", "/home/u", "/run/user/1000/lumivor/registered-messages"},
        {"relative", "/home/u/.cfg", "/home/u", "/home/u/.cfg/lumivor/registered-messages"},
        {std::nullopt, "", "/home/u", "/home/u/.config/lumivor/registered-messages"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    const char* names[] = {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "HOME"};
    // The environment belongs to the whole process, so the values are kept for later tests. An
    // empty optional means that the variable was not set, which differs from set but empty.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i]))
            saved[i] = value;
    auto apply = [&](const std::optional<std::string>(&values)[3]) {
        for (int i = 0; i < 3; ++i)
            if (values[i])
                setenv(names[i], values[i]->c_str(), 1);
            else
                unsetenv(names[i]);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::optional<std::string> values[3] = {c.runtime, c.config, c.home};
        apply(values);
        EXPECT_EQ(host::detail::defaultRegisteredMessageFile(), c.expected);
    }
    // The checks above are EXPECTs, which do not leave the test early, so this line is reached
    // even when a row fails.
    apply(saved);
}

}  // namespace
