/*
 * Starts real helper programs through cProcessStarter and checks the status, handle, arguments and
 * working directory that result. A test fills a cProcessInfo with describe, wraps it with
 * starterFor and calls run, which writes its findings back into that same info; the starter keeps
 * a separate exit status that changes only when the process is waited for. The fixture replaces
 * the document opener with the echo helper, so a launch, direct or through the opener, can be read
 * back from echo.out in the folder where the child ran.
 */
#include "system/cProcessStarter.h"

#include "io/nativePath.h"

#include "testing/MainLoopTestSupport.h"
#include "testing/StringTestSupport.h"

#include "host/process/process.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using namespace zemIO;

// The host tests' helper programs: one ends as its arguments say ("exit N",
// "abort", "segv", "hang"), the other writes its folder and argv to
// "echo.out" in its folder.
const std::string kExitHelper = LUMIVOR_EXIT_HELPER;
const std::string kEchoHelper = LUMIVOR_ECHO_HELPER;

// The starter asks the native application of the shared test environment for
// the current directory.
class cProcessStarterTest : public host::testing_support::cScratchFolderTest {
protected:
    void SetUp() override {
        cScratchFolderTest::SetUp();
        // Documents go to the echo helper, which shows what it was given.
        mPreviousOpener = host::setDocumentOpener(kEchoHelper);
    }
    // Puts the former opener back, so that the replacement does not outlast the test, and then
    // lets the base class tear down, the reverse of the order in SetUp.
    void TearDown() override {
        host::setDocumentOpener(mPreviousOpener);
        cScratchFolderTest::TearDown();
    }

    // Leaves the working directory unset; a test that needs one sets it on the returned info
    // before run. Arguments are added one at a time and never joined, so an empty string remains
    // an argument of its own.
    static std::shared_ptr<cProcessInfo> describe(const std::string& executable,
                                                 const std::vector<std::string>& arguments = {}) {
        auto info = std::make_shared<cProcessInfo>();
        info->setExecutable(locationFromNativePath(executable));
        for (const std::string& argument : arguments)
            info->addArgument(cString(argument));
        return info;
    }

    // The caller keeps its own pointer to the info, because status, handle and working directory
    // are read from there after run.
    static std::shared_ptr<cProcessStarter> starterFor(std::shared_ptr<cProcessInfo> info, bool waitForExit) {
        auto starter = std::make_shared<cProcessStarter>();
        starter->processInfo = std::move(info);
        starter->waitForExit = waitForExit;
        return starter;
    }

    // What the echo helper saw: its folder, then its argv.
    std::vector<std::string> readEcho(const std::string& folder) const {
        const std::string text = readText(folder + "/echo.out");
        std::vector<std::string> records;
        std::string::size_type start = 0;
        // Each record ends with a NUL instead of being separated by one, so "/tmp\0prog\0\0" gives
        // "/tmp", "prog" and "". That is how an empty last argument survives, and text after the
        // last NUL is dropped.
        for (auto end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
            records.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return records;
    }

    std::string mPreviousOpener;
};

// The expected status applies twice: to the info that describes the process and to the starter
// that waited for it.
struct sEndCase {
    std::vector<std::string> arguments;
    zemCore::ExitStatus expected;
};

// Only code 0 is success; 1 and 2 keep the statuses they always had.
TEST_F(cProcessStarterTest, TurnsHowTheProgramEndedIntoTheStatus) {
    // Codes 1, 3 and 255 share one status while 2 has its own, and a program that dies from abort
    // or a segmentation fault counts as failed too.
    const sEndCase cases[] = {
        {{"exit", "0"}, processSucceeded},        {{"exit", "1"}, processFailed},
        {{"exit", "2"}, processFailedWithCode2},  {{"exit", "3"}, processFailed},
        {{"exit", "255"}, processFailed},         {{"abort"}, processFailed},
        {{"segv"}, processFailed},
    };
    for (const sEndCase& c : cases) {
        // Gives "exit 2" or "abort" in a failure message; the size check is needed because some
        // cases have a single argument.
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        auto info = describe(kExitHelper, c.arguments);
        auto starter = starterFor(info, true);
        starter->run();
        // A handle proves that the program did start, so processFailed below comes from the way it
        // ended. A start that fails leaves the handle empty.
        ASSERT_TRUE(info->getHandle());
        EXPECT_EQ(info->getStatus(), c.expected);
        EXPECT_EQ(starter->exitStatus(), c.expected);
    }
}

TEST_F(cProcessStarterTest, PassesArgumentsAndWorkingDirectoryAsGiven) {
    const std::string folder = at("a folder with blanks");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // Values that a shell or a joined command line would alter: blanks, quotes, backslashes before
    // the end of an argument, an empty argument, expansions and pipes, and UTF-8 characters of two
    // and three bytes. They arrive unchanged only if each one goes to the program as a separate
    // argv entry.
    const std::vector<std::string> arguments = {
        "plain", "with blank and \"quote\"", "C:\\dir", "trailing\\", "", "$HOME; `date` | *", "\xC3\xBC\xE2\x82\xAC",
    };
    auto info = describe(kEchoHelper, arguments);
    const cUNCPath workingDirectory = locationFromNativePath(folder, true);
    info->setWorkingDirectory(workingDirectory);
    auto starter = starterFor(info, true);
    starter->run();
    ASSERT_EQ(info->getStatus(), processSucceeded);

    // The helper writes its folder first, then argv, whose entry 0 is the path of the program
    // itself; the given arguments follow from the third record on.
    std::vector<std::string> expected = {folder, kEchoHelper};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(readEcho(folder), expected);
    EXPECT_EQ(info->getWorkingDirectory(), workingDirectory);
}

// Programs and documents alike start in the current directory when none is
// given, and the info keeps it.
TEST_F(cProcessStarterTest, RecordsTheCurrentDirectoryWhenNoneIsGiven) {
    const std::string document = at("notes.txt");
    writeText(document, "text\n");
    ASSERT_EQ(chdir(mRoot.c_str()), 0);
    // Asked after chdir instead of taking mRoot, because the system may report the folder with
    // symbolic links resolved, and the comparisons below are textual.
    const std::string here = std::filesystem::current_path().string();
    for (const std::string& executable : {kEchoHelper, document}) {
        SCOPED_TRACE(executable);
        // An echo left by the previous round would otherwise pass for the result of this one.
        std::filesystem::remove(at("echo.out"));
        auto info = describe(executable);
        starterFor(info, true)->run();
        ASSERT_EQ(info->getStatus(), processSucceeded);
        const auto echo = readEcho(here);
        ASSERT_FALSE(echo.empty());
        EXPECT_EQ(echo.front(), here);
        // The info had no directory before run, so this value was filled in by the starter.
        EXPECT_EQ(info->getWorkingDirectory(), locationFromNativePath(here, true));
    }
}

TEST_F(cProcessStarterTest, StartsExecutablesAndNamesEndingInExeAsProgramsAndOpensTheRest) {
    const std::string exeCopy = at("Tool.EXE");
    std::filesystem::copy_file(kEchoHelper, exeCopy);
    const std::string unmarkedCopy = at("tool");
    // The copy keeps the helper's execute permission, which is what makes a name without any
    // extension start as a program.
    std::filesystem::copy_file(kEchoHelper, unmarkedCopy);
    const std::string notes = at("notes.txt");
    writeText(notes, "text\n");
    const std::string notExecutable = at("script");
    writeText(notExecutable, "#!/bin/sh\n");
    // Without the execute bit the script's first line does not count: the file is treated as a
    // document.
    ASSERT_EQ(chmod(notExecutable.c_str(), 0644), 0);
    const std::string textNamedExe = at("Setup.exe");
    writeText(textNamedExe, "not a program\n");
    // The name alone makes this a program. It cannot be executed, so the start has to fail instead
    // of falling back to the opener.
    ASSERT_EQ(chmod(textNamedExe.c_str(), 0644), 0);

    enum class Way { Program, Document, Failure };
    struct sCase {
        std::string executable;
        Way way;
    };
    const sCase cases[] = {
        {exeCopy, Way::Program},       {unmarkedCopy, Way::Program},
        {notes, Way::Document},        {notExecutable, Way::Document},
        {textNamedExe, Way::Failure},  // never handed to the opener
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.executable);
        std::filesystem::remove(at("echo.out"));
        // The extra argument tells the two ways apart: a program receives it, while a document's
        // opener receives the document path alone.
        auto info = describe(c.executable, {"argument"});
        info->setWorkingDirectory(locationFromNativePath(mRoot, true));
        starterFor(info, true)->run();
        switch (c.way) {
        case Way::Program:
            EXPECT_EQ(info->getStatus(), processSucceeded);
            EXPECT_EQ(readEcho(mRoot), (std::vector<std::string>{mRoot, c.executable, "argument"}));
            break;
        case Way::Document:
            EXPECT_EQ(info->getStatus(), processSucceeded);
            // Entry 0 of argv is the opener here, and the document appears as its single argument.
            EXPECT_EQ(readEcho(mRoot), (std::vector<std::string>{mRoot, kEchoHelper, c.executable}));
            break;
        case Way::Failure:
            EXPECT_EQ(info->getStatus(), processFailed);
            EXPECT_FALSE(info->getHandle());
            // The opener is the echo helper, so a file here would show that the document route was
            // tried after all.
            EXPECT_FALSE(std::filesystem::exists(at("echo.out")));
            break;
        }
    }
}

TEST_F(cProcessStarterTest, StartsNothingWithoutAnExecutableOrAUsableFolder) {
    auto empty = std::make_shared<cProcessInfo>();
    auto starter = starterFor(empty, true);
    starter->run();
    // An info without an executable gets processNotStarted, unlike the cases below, where a start
    // is attempted and the info ends as processFailed.
    EXPECT_EQ(empty->getStatus(), processNotStarted);
    EXPECT_FALSE(empty->getHandle());
    EXPECT_EQ(starter->exitStatus(), processNotStarted);

    struct sCase {
        const char* why;
        cUNCPath executable;
        cUNCPath workingDirectory;
    };
    // An empty working directory stands for the current one, so in those rows the executable is
    // what fails; in the other rows the program is the working echo helper and the folder is at
    // fault.
    const sCase cases[] = {
        {"a missing program", locationFromNativePath(at("missing.exe")), {}},
        {"a missing working directory", locationFromNativePath(kEchoHelper), locationFromNativePath(at("missing"), true)},
        {"a drive location names nothing here", cUNCPath("C:/Windows/notepad.exe"), {}},
        {"nor does a network folder", locationFromNativePath(kEchoHelper), cUNCPath("//server/share/")},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        auto info = std::make_shared<cProcessInfo>();
        info->setExecutable(c.executable);
        info->setWorkingDirectory(c.workingDirectory);
        auto failing = starterFor(info, true);
        failing->run();
        EXPECT_EQ(info->getStatus(), processFailed);
        EXPECT_FALSE(info->getHandle());
        // The info and the starter differ on purpose: the info records the failed start, while the
        // starter's status stays at its initial value because no process was waited for.
        EXPECT_EQ(failing->exitStatus(), processNotStarted) << "nothing was waited for";
    }
}

// Without the wait flag run returns once the program runs, here one that
// would never end by itself; waiting is then the caller's choice.
TEST_F(cProcessStarterTest, RunWithoutWaitingLeavesTheExitStatusToWait) {
    auto info = describe(kExitHelper, {"hang"});
    auto starter = starterFor(info, false);
    // An arbitrary marker: it is still there after run, which shows that a start without waiting
    // does not touch the starter's status.
    starter->setExitStatus(7);
    starter->run();
    // At this point success means no more than that the program was started; wait later replaces
    // it with how the program ended.
    ASSERT_EQ(info->getStatus(), processSucceeded);
    EXPECT_EQ(starter->exitStatus(), 7);
    ASSERT_TRUE(info->getHandle() && info->getHandle()->process());
    const auto firstHandle = info->getHandle();

    // Has to come before wait, which would otherwise block on a program that never ends. Being
    // terminated counts as a failure.
    EXPECT_TRUE(firstHandle->process()->terminate());
    starter->wait();
    EXPECT_EQ(info->getStatus(), processFailed);
    EXPECT_EQ(starter->exitStatus(), processFailed);

    // The same info started again gets a new handle and a new status.
    starter->run();
    EXPECT_EQ(info->getStatus(), processSucceeded);
    EXPECT_NE(info->getHandle(), firstHandle);
    // The second process hangs like the first, so it too must be ended before it can be waited
    // for.
    EXPECT_TRUE(info->getHandle()->process()->terminate());
    starter->wait();
    EXPECT_EQ(info->getStatus(), processFailed);
}

}  // namespace
