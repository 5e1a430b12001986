/*
 * Checks the process console on real descriptors, and the capturing console that keeps texts in
 * memory. Standard output and standard error are sent to scratch files during a test, and a status
 * file written by the test decides whether a debugger seems to be attached. One test forks a child
 * that is really traced, to check the default-constructed console against the running system.
 */
#include "host/system/console.h"

#include "host/tests/scratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

using host::ConsoleStream;

namespace {

// Sends a standard stream's descriptor to a file while it lives.
class cStreamCapture {
public:
    cStreamCapture(int fd, std::string file) : mFd(fd), mFile(std::move(file)) {
        // Text still buffered from before goes to the old destination; otherwise it would turn up
        // in the file.
        std::fflush(nullptr);
        mSaved = dup(fd);
        const int target = open(mFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(target, fd);
        // The stream's descriptor now refers to the same open file, so this one is no longer
        // needed.
        close(target);
    }
    ~cStreamCapture() { restore(); }

    // Ends the capture before reading, so anything written after the first call goes to the
    // original stream again.
    std::string text() {
        restore();
        return readWholeFile(mFile);
    }

private:
    void restore() {
        // The destructor comes here again after text(). Without this mark it would use a
        // descriptor number that is closed or already belongs to something else.
        if (mSaved < 0)
            return;
        // Must run before the descriptor is switched back, or buffered text would miss the file.
        std::fflush(nullptr);
        dup2(mSaved, mFd);
        close(mSaved);
        mSaved = -1;
    }

    int mFd;
    std::string mFile;
    int mSaved = -1;
};

TEST(hostConsoleTest, WritesBytesUnchangedToTheChosenStream) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string normal = "Opened \xE2\x80\x9Cheart.scene\xE2\x80\x9D\n";
    // The length is given because the text holds a NUL: 21 units up to the line feed, the NUL and
    // "tail" make 26.
    const std::string error = std::string("Error 5 - no access\r\n\0tail", 26);
    // No status file is written in this test, which counts as no debugger, so the debugger output
    // must reach neither stream.
    host::cProcessConsole console(scratch / "status");
    cStreamCapture out(STDOUT_FILENO, scratch / "out");
    cStreamCapture err(STDERR_FILENO, scratch / "err");
    console.write(ConsoleStream::Output, normal);
    console.write(ConsoleStream::Error, error);
    console.writeDebuggerOutput("no debugger, so nowhere\r\n");
    EXPECT_EQ(out.text(), normal);
    EXPECT_EQ(err.text(), error);
}

TEST(hostConsoleTest, DebuggerOutputGoesToStandardErrorWhileTraced) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    writeWholeFile(scratch / "status", "Name:\tlumivor\nState:\tR (running)\nTracerPid:\t4242\n");
    host::cProcessConsole console(scratch / "status");
    cStreamCapture out(STDOUT_FILENO, scratch / "out");
    cStreamCapture err(STDERR_FILENO, scratch / "err");
    console.writeDebuggerOutput("Pin not found\r\n");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), "Pin not found\r\n");
}

TEST(hostConsoleTest, ADebuggerIsAnyTracer) {
    cScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    struct sCase {
        const char* why;
        const char* status;
        bool expected;
    };
    // The name has to match from the start of a line, and only a number other than 0 means a
    // tracer.
    const sCase cases[] = {
        {"not traced", "Name:\tlumivor\nTracerPid:\t0\nUid:\t0\n", false},
        {"traced", "Name:\tlumivor\nTracerPid:\t4242\nUid:\t0\n", true},
        {"traced, blanks", "TracerPid:   17", true},
        {"no tracer line", "Name:\tlumivor\nPid:\t12\n", false},
        {"a tracer line without a number", "TracerPid:\t\n", false},
        {"another line ending alike", "NotTracerPid:\t5\nTracerPid:\t0\n", false},
        {"empty file", "", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        writeWholeFile(scratch / "status", c.status);
        EXPECT_EQ(host::cProcessConsole(scratch / "status").isDebuggerAttached(), c.expected);
    }
    EXPECT_FALSE(host::cProcessConsole(scratch / "missing").isDebuggerAttached());
}

TEST(hostConsoleTest, SeesARealTracer) {
    // The child asks its parent, this test, to trace it; tracing needs
    // nothing more from the tracer while the child just reads and exits.
    for (bool traced : {false, true}) {
        SCOPED_TRACE(traced ? "traced" : "not traced");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Exit code 2 says that tracing was refused, which keeps it apart from the answers 0
            // and 1.
            if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(2);
            // _exit leaves out the exit handlers and the flushing of buffers copied from the
            // parent, whose text would otherwise appear twice.
            _exit(host::cProcessConsole().isDebuggerAttached() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            GTEST_SKIP() << "tracing is not allowed here";
        EXPECT_EQ(WEXITSTATUS(status), traced ? 1 : 0);
    }
}

TEST(hostConsoleTest, TheCapturingConsoleKeepsEachStreamApart) {
    host::cCapturingConsole console;
    console.write(ConsoleStream::Output, "a");
    console.write(ConsoleStream::Error, "b");
    console.write(ConsoleStream::Output, "c");
    console.writeDebuggerOutput("lost");
    EXPECT_FALSE(console.isDebuggerAttached());
    console.setDebuggerAttached(true);
    EXPECT_TRUE(console.isDebuggerAttached());
    // Only text written while a debugger is attached is kept; "lost" does not come back later.
    console.writeDebuggerOutput("kept");
    EXPECT_EQ(console.output(), "ac");
    EXPECT_EQ(console.errorOutput(), "b");
    EXPECT_EQ(console.debuggerOutput(), "kept");
}

TEST(hostConsoleTest, TheProcessWideConsoleIsTheProcessStreamsUnlessReplaced) {
    auto capturing = std::make_shared<host::cCapturingConsole>();
    auto previous = host::setConsole(capturing);
    EXPECT_EQ(host::console(), capturing);
    // Each call returns the console it replaced, and null brings back one on the process's own
    // streams.
    EXPECT_EQ(host::setConsole(nullptr), capturing);
    EXPECT_TRUE(std::dynamic_pointer_cast<host::cProcessConsole>(host::console()));
    host::setConsole(previous);
}

}  // namespace
