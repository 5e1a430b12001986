/*
 * Runs the process functions against real child programs. One helper ends in the way its arguments
 * name, or hangs until killed; the other records its folder and argv in echo.out, which readEcho
 * splits again. A test waits for the echo helper's end before it reads, since the file is complete
 * only then. The tests also cover time-outs, several waiters, a child that outlives its object,
 * and the replaceable document opener.
 */
#include "host/process/process.h"

#include "host/tests/scratchFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

const std::string kHelpers = LUMIVOR_HOST_HELPERS;
const std::string kExitHelper = kHelpers + "/lumivor_host_exitHelper";
const std::string kEchoHelper = kHelpers + "/lumivor_host_echoHelper";

// A guard against hanging, never a measure of speed.
constexpr auto kGenerous = 30s;

// What a waiting thread heard, within the guard; a waiter still blocked then
// cannot be joined, so the run ends.
host::sProcessExit endWithin(std::future<host::sProcessExit>& waiter) {
    if (waiter.wait_for(kGenerous) != std::future_status::ready) {
        ADD_FAILURE() << "a wait for the end is stuck";
        // The future comes from std::async, whose destructor blocks until its thread is done, so
        // returning after the failure would hang as well.
        std::abort();
    }
    return waiter.get();
}

// What the echo helper saw: its folder, then its argv.
std::vector<std::string> readEcho(const std::string& folder) {
    const std::string text = readWholeFile(folder + "/echo.out");
    std::vector<std::string> records;
    std::string::size_type start = 0;
    // Each record ends at its NUL, so two NULs in a row give an empty record, which is how an
    // empty argument shows up. Text after the last NUL is dropped.
    for (auto end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        records.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return records;
}

// Replaces the opener for one scope. It is shared by the whole process, so the destructor puts the
// previous one back even when a failed ASSERT leaves the test early.
class cDocumentOpenerGuard {
public:
    explicit cDocumentOpenerGuard(std::string opener) : mPrevious(host::setDocumentOpener(std::move(opener))) {}
    ~cDocumentOpenerGuard() { host::setDocumentOpener(mPrevious); }
    const std::string& previous() const { return mPrevious; }

private:
    std::string mPrevious;
};

struct sEndCase {
    std::vector<std::string> arguments;
    host::sProcessExit expected;
};

TEST(hostProcessTest, ReportsHowTheProgramEnded) {
    // The expected values are exited, code and signal. 255 is the largest code that a wait status
    // holds, as it keeps eight bits. The helper returns 100 for arguments it does not know, which
    // matches no case here.
    const sEndCase cases[] = {
        {{"exit", "0"}, {true, 0, 0}},
        {{"exit", "1"}, {true, 1, 0}},
        {{"exit", "2"}, {true, 2, 0}},
        {{"exit", "255"}, {true, 255, 0}},
        {{"abort"}, {false, 0, SIGABRT}},
        {{"segv"}, {false, 0, SIGSEGV}},
    };
    for (const sEndCase& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        auto process = host::startProcess({kExitHelper, c.arguments, {}});
        ASSERT_TRUE(process);
        EXPECT_GT(process->id(), 0);
        const host::sProcessExit exit = process->wait();
        EXPECT_EQ(exit.exited, c.expected.exited);
        EXPECT_EQ(exit.code, c.expected.code);
        EXPECT_EQ(exit.signal, c.expected.signal);
        // The end stays known; asking again does not wait for another process.
        const auto again = process->waitFor(0ms);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->code, c.expected.code);
        EXPECT_EQ(again->signal, c.expected.signal);
    }
}

TEST(hostProcessTest, PassesArgumentsAndWorkingDirectoryUnchanged) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch / "a folder with 'blanks' and \"quotes\"";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // A shell would expand, split or drop several of these, and joining them into one text could
    // lose the empty one or merge a backslash with a quote.
    const std::vector<std::string> arguments = {
        "plain",
        "with blank",
        "with blank and \"quote\"",
        "C:\\dir",
        "trailing\\",
        "\\\"",
        "",
        "-x",
        "$HOME * ; | `date`",
        "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80",
        "line\nbreak",
    };
    auto process = host::startProcess({kEchoHelper, arguments, folder});
    ASSERT_TRUE(process);
    const host::sProcessExit exit = process->wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);

    // The helper writes its folder first and then argv, whose first entry is the program path. The
    // folder comes from getcwd, which resolves symbolic links, so the scratch path must hold none.
    std::vector<std::string> expected = {folder, kEchoHelper};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(readEcho(folder), expected);
}

TEST(hostProcessTest, TakesARelativeProgramFromTheCallersDirectory) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string caller = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(kHelpers.c_str()), 0);
    auto process = host::startProcess({"./lumivor_host_echoHelper", {"relative"}, scratch.path()});
    // The program path is made absolute inside startProcess, so the folder can be restored
    // straight away. It comes before the check of process, so a failed start does not leave later
    // tests in the wrong folder.
    ASSERT_EQ(chdir(caller.c_str()), 0);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->wait().code, 0);
    const auto echo = readEcho(scratch.path());
    ASSERT_EQ(echo.size(), 3u);
    EXPECT_EQ(echo[0], scratch.path());
    // The current folder is simply put in front, which leaves a "/./" in the path; normalising
    // removes it before the comparison.
    EXPECT_EQ(std::filesystem::path(echo[1]).lexically_normal(), std::filesystem::path(kEchoHelper));
}

TEST(hostProcessTest, StartsNothingThatCannotRun) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string plainFile = scratch / "notes.txt";
    writeWholeFile(plainFile, "not a program\n");
    struct sCase {
        const char* why;
        host::sProcessLaunch launch;
    };
    const sCase cases[] = {
        {"empty program text", {"", {}, {}}},
        {"missing program", {scratch / "missing", {}, {}}},
        {"a folder", {scratch.path(), {}, {}}},
        {"a file without execute permission", {plainFile, {}, {}}},
        {"a missing working directory", {kEchoHelper, {}, scratch / "missing"}},
    };
    // Each failure has to show as an empty pointer at the start, not as a child that ends with an
    // error code. The last case names a program that can run, so only its working directory can
    // stop it.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(host::startProcess(c.launch));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));
}

TEST(hostProcessTest, WaitingWithATimeOutLeavesARunningProgramRunning) {
    auto process = host::startProcess({kExitHelper, {"hang"}, {}});
    ASSERT_TRUE(process);
    // With no time left, waitUntil still looks once for the end and then returns without polling.
    EXPECT_FALSE(process->waitFor(0ms));
    EXPECT_FALSE(process->waitFor(20ms));
    // Signal 0 delivers nothing and only checks that the id can be signalled.
    EXPECT_EQ(kill(process->id(), 0), 0) << "still running";

    EXPECT_TRUE(process->terminate());
    const auto exit = process->waitFor(kGenerous);
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->exited);
    EXPECT_EQ(exit->signal, SIGKILL);
    // terminate refuses only once the end is stored, which the waitFor above did. A killed child
    // not yet collected would still take the signal and give true.
    EXPECT_FALSE(process->terminate()) << "its end is collected; the id may belong to someone else";
}

TEST(hostProcessTest, SeveralThreadsWaitForTheSameEnd) {
    auto process = host::startProcess({kExitHelper, {"hang"}, {}});
    ASSERT_TRUE(process);
    auto first = std::async(std::launch::async, [&] { return process->wait(); });
    auto second = std::async(std::launch::async, [&] { return process->wait(); });
    // The kill may come before or after either waiter starts. One thread's waitpid gets the status
    // and stores it under the mutex, and the other finds it there.
    EXPECT_TRUE(process->terminate());
    EXPECT_EQ(endWithin(first).signal, SIGKILL);
    EXPECT_EQ(endWithin(second).signal, SIGKILL);
}

TEST(hostProcessTest, ARunningProgramOutlivesItsObjectAndIsCollected) {
    int pid = 0;
    {
        // The last reference goes at the end of this block while the child still runs, so the
        // destructor leaves the id to a detached thread that blocks in waitpid.
        auto process = host::startProcess({kExitHelper, {"hang"}, {}});
        ASSERT_TRUE(process);
        pid = process->id();
    }
    ASSERT_EQ(kill(pid, 0), 0) << "dropping the object does not end the program";
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // A zombie still answers kill(pid, 0); only a collected child is gone.
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    // The detached thread collects at a moment the test cannot see, hence the polling; the
    // deadline only bounds a failure.
    while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(kill(pid, 0), -1);
    // errno belongs to the kill just above, so nothing that could change it may come between the
    // two.
    EXPECT_EQ(errno, ESRCH);
}

TEST(hostProcessTest, OpensADocumentThroughTheDesktopOpener) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string document = scratch / "shader source.txt";
    writeWholeFile(document, "void main() {}\n");

    // This opener holds a '/', so it is started directly and not looked up on PATH.
    cDocumentOpenerGuard opener(kEchoHelper);
    // Holds only while every test that replaces the opener restores it.
    EXPECT_EQ(opener.previous(), "xdg-open");
    auto process = host::openDocument(document, scratch.path());
    ASSERT_TRUE(process);
    EXPECT_EQ(process->wait().code, 0);
    // The blank in the document's name must not split it: it arrives as one argument after the
    // opener.
    const std::vector<std::string> expected = {scratch.path(), kEchoHelper, document};
    EXPECT_EQ(readEcho(scratch.path()), expected);

    EXPECT_FALSE(host::openDocument("", scratch.path()));
}

TEST(hostProcessTest, AMissingOpenerStartsNothing) {
    // Without a '/' the name is searched on PATH, and a failed search comes back as an empty
    // pointer. The document need not exist, because openDocument does not look at it.
    cDocumentOpenerGuard opener("lumivor-no-such-opener");
    EXPECT_FALSE(host::openDocument("/tmp/anything.txt", {}));
}

TEST(hostProcessTest, RecognisesExecutablePrograms) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string script = scratch / "run.sh";
    writeWholeFile(script, "#!/bin/sh\n");
    // chmod sets the exact mode, so the result does not depend on the umask the file was made
    // under.
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const std::string text = scratch / "notes.txt";
    writeWholeFile(text, "text\n");
    ASSERT_EQ(chmod(text.c_str(), 0644), 0);
    const std::string link = scratch / "link";
    // stat follows the link, so the target's type and permissions decide.
    std::filesystem::create_symlink(kExitHelper, link);

    struct sCase {
        std::string path;
        bool expected;
    };
    // The folder may well have its execute bit set, which for a folder means it can be entered;
    // the check for a regular file is what rejects it.
    const sCase cases[] = {
        {kExitHelper, true}, {script, true},          {link, true},
        {text, false},       {scratch.path(), false}, {scratch / "missing", false},
        {"", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(host::isExecutableProgram(c.path), c.expected);
    }
}

}  // namespace
