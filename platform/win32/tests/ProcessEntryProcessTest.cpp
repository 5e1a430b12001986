#include "host/testing/cScratchFolder.h"

#include "host/process/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

// The program's entry as a process of its own (tests/helpers/entryHelper):
// the exit code its parent sees, and the lines it wrote of what happened.
namespace {

using namespace std::chrono_literals;

struct sRun {
    int code = -1000;
    std::vector<std::string> lines;
};

sRun runHelper(const std::vector<std::string>& arguments) {
    lumivorTesting::cScratchFolder folder;
    EXPECT_TRUE(folder.isValid());
    const std::string out = folder.path() + "/out.txt";
    host::sProcessLaunch launch;
    launch.program = LUMIVOR_ENTRY_HELPER;
    launch.arguments = arguments;
    launch.arguments.push_back("out=" + out);
    sRun run;
    const auto process = host::startProcess(launch);
    if (!process) {
        ADD_FAILURE() << "the helper did not start";
        return run;
    }
    // Only a guard against hanging.
    const auto end = process->waitFor(60s);
    if (!end) {
        process->terminate();
        ADD_FAILURE() << "the helper did not end";
        return run;
    }
    EXPECT_TRUE(end->exited) << "signal " << end->signal;
    run.code = end->code;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

// A start that answers a status other than 1 ends the process with that
// status's code; -1 arrives as 255.
TEST(ProcessEntryProcessTest, TheStartsStatusIsTheExitCode) {
    const std::pair<const char*, int> cases[] = {{"start=2", 1}, {"start=3", 2}, {"start=4", 0}, {"start=7", 255}};
    for (const auto& [argument, code] : cases) {
        SCOPED_TRACE(argument);
        const sRun run = runHelper({argument});
        EXPECT_EQ(run.code, code);
        EXPECT_EQ(run.lines, std::vector<std::string>{"started"});
    }
}

// An exit through the loop: the main window goes, the quit carries the
// status's code, and the loop's run makes of it 1 (code 0) or 2 (code 1).
TEST(ProcessEntryProcessTest, AnExitEndsTheLoopWithTheStatussCode) {
    const std::pair<const char*, int> cases[] = {{"exit=1", 0}, {"exit=2", 1}, {"exit=3", 1}, {"exit=4", 0}};
    for (const auto& [argument, code] : cases) {
        SCOPED_TRACE(argument);
        const sRun run = runHelper({argument});
        EXPECT_EQ(run.code, code);
        EXPECT_EQ(run.lines, (std::vector<std::string>{"started", "exit requested", "main window destroyed"}));
    }
}

// Closing the main window ends the program as an asked exit does, also
// when the application made the native application while it was made.
TEST(ProcessEntryProcessTest, ClosingTheMainWindowEndsTheLoop) {
    const std::vector<std::string> cases[] = {{"exit=1", "close"}, {"exit=1", "close", "version"}, {"exit=1", "version"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        const sRun run = runHelper(arguments);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.lines.back(), "main window destroyed");
    }
}

// The exit asks the open browser to close and is held back (answer 2);
// once the browser has closed, the quit follows by itself.
TEST(ProcessEntryProcessTest, AnExitWaitsForTheOpenBrowser) {
    const sRun run = runHelper({"exit=1", "browser"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"started", "close asked", "exit refused", "main window kept"}));
}

TEST(ProcessEntryProcessTest, AFailedStartIsLoggedAndShown) {
    const sRun run = runHelper({"throw"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"started", "shown Entry Helper|The start failed.|4|1",
                                                   "log 2 The start failed."}));
}

// The loop's failure is logged; with "-display-exception-dialogs" it is also
// shown, over the hidden main window. Either way the exit code is 1.
TEST(ProcessEntryProcessTest, ALoopFailureIsShownOnlyWhenAsked) {
    sRun run = runHelper({"fail-loop"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"started", "log 2 The loop failed.", "main window kept"}));

    run = runHelper({"fail-loop", "-display-exception-dialogs"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"started", "shown Entry Helper|The loop failed.|4|1|main window hidden",
                                                   "log 2 The loop failed.", "main window kept"}));
}

TEST(ProcessEntryProcessTest, TheBrowserRuntimeFramesTheRun) {
    const sRun run = runHelper({"runtime=ok", "exit=1", "-locale", "ja"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"initialize ja", "started", "exit requested", "shutdown",
                                                   "main window destroyed"}));
}

TEST(ProcessEntryProcessTest, SubProcessesEndWithTheBrowsersCode) {
    for (const char* type : {"--type=renderer", "--type=utility"}) {
        SCOPED_TRACE(type);
        const sRun run = runHelper({"runtime=ok", "exit=1", type});
        EXPECT_EQ(run.code, 9);
        const std::string application = std::string(type) == "--type=renderer" ? "with" : "without";
        EXPECT_EQ(run.lines, std::vector<std::string>{"sub-process " + application + " application"});
    }
}

// The browser that cannot start ends the process with 1, logged and shown,
// before the application starts.
TEST(ProcessEntryProcessTest, ABrowserThatCannotStartEndsTheProcess) {
    const sRun run = runHelper({"runtime=init-fails", "exit=1"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"initialize en",
                                                   "shown Entry Helper|The embedded browser could not be started.|4|1",
                                                   "log 2 The embedded browser could not be started."}));
}

}  // namespace
