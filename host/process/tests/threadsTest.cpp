/*
 * Checks thread ids and names from two sides: what the host functions return, and what the kernel
 * shows under /proc for the same thread. The cases that set a name do so on a short-lived
 * std::thread, so the test runner's own thread keeps its name. Results cross back only after a
 * join, or as an exit status where a process was forked.
 */
#include "host/process/threads.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What process tools show for a thread of this process.
std::string systemName(host::ThreadId id) {
    // The thread must still run when this is called: its task entry goes with it, and a failed
    // open leaves the text empty.
    std::ifstream comm("/proc/self/task/" + std::to_string(id) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TEST(threadsTest, IdsAreStablePerThreadAndDistinctAcrossThreads) {
    const host::ThreadId mine = host::currentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(host::currentThreadId(), mine);
    host::ThreadId other = 0;
    std::thread([&] { other = host::currentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
}

TEST(threadsTest, ForkedChildHasItsOwnId) {
    // Asked before the fork so that the id is already cached: the child then inherits a stale
    // value unless the fork handler clears it.
    const host::ThreadId parent = host::currentThreadId();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The only thread of a process has the process's id.
        const auto id = host::currentThreadId();
        // An expectation failing in the child would not reach the parent's results, so the verdict
        // travels as the exit status. _exit also skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(id != parent && id == static_cast<host::ThreadId>(getpid()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

struct sNameCase {
    std::string name;
    std::string shown;  // by the system: at most 15 bytes, whole characters
};

class threadsNameTest : public testing::TestWithParam<sNameCase> {};

TEST_P(threadsNameTest, FullNameKeptAndSystemNameCutAtACharacter) {
    const auto& [name, shown] = GetParam();
    std::thread([&name = name, &shown = shown] {
        host::setCurrentThreadName(name);
        const auto id = host::currentThreadId();
        EXPECT_EQ(host::threadName(id), name);
        EXPECT_EQ(systemName(id), shown);
    }).join();
}

// "SharedStateManagerThread" has 24 bytes and is cut after 15. The last name has 16 bytes: byte 15
// continues the eighth character, so the cut moves back to 14 bytes, seven characters.
INSTANTIATE_TEST_SUITE_P(Names, threadsNameTest,
                         testing::Values(sNameCase{"cInitializer", "cInitializer"},
                                         sNameCase{"FifteenBytes123", "FifteenBytes123"},
                                         sNameCase{"SharedStateManagerThread", "SharedStateMana"},
                                         // Eight two-byte characters: the eighth does not fit.
                                         sNameCase{"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84",
                                                   "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"}));

TEST(threadsTest, NameIsForgottenWhenTheThreadEnds) {
    host::ThreadId ended = 0;
    std::thread([&] {
        host::setCurrentThreadName("ThreadPool0");
        ended = host::currentThreadId();
    }).join();
    // join returns after the thread's thread_local objects are destroyed, so the entry is already
    // erased here.
    EXPECT_EQ(host::threadName(ended), "");
}

TEST(threadsTest, EmptyNameClearsTheName) {
    std::thread([] {
        host::setCurrentThreadName("Worker");
        host::setCurrentThreadName("");
        EXPECT_EQ(host::threadName(host::currentThreadId()), "");
    }).join();
}

}  // namespace
