#include "system/LogOutputs.h"
#include "system/cFileLog.h"
#include "system/cLog.h"

#include "io/nativePath.h"

#include "core/cError.h"
#include "testing/StringTestSupport.h"
#include "host/system/console.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cError;
using zemCore::cString;
using zemIO::cUNCPath;
using zemIO::locationFromNativePath;
using zemUtilities::cFileLog;
using zemUtilities::cLog;

const std::string kBom = "\xEF\xBB\xBF";

class cLineLog : public cLog {
public:
    void write(const cString& line) override { lines.push_back(line.toStdString()); }
    bool isEmpty() override { return lines.empty(); }
    std::vector<std::string> lines;
};

std::shared_ptr<cError> errorOf(int severity, int code, const char* message) {
    auto error = std::make_shared<cError>(severity, cString(message));
    if (code != -1)
        error->setCode(code);
    return error;
}

TEST(cLogTest, LineIsLevelNameCodeOnlyAboveZeroAndMessage) {
    struct sCase {
        int severity;
        int code;
        const char* line;
    };
    const sCase cases[] = {
        {2, 5, "Error(5) - disk full"},     {2, 0, "Error - disk full"},
        {2, -1, "Error - disk full"},       {1, 12, "Warning(12) - disk full"},
        {0, -1, "Information - disk full"}, {3, 1, "FatalError(1) - disk full"},
        {7, -1, "FatalError - disk full"},  {-1, -1, "FatalError - disk full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        cLineLog log;
        log.logError(errorOf(c.severity, c.code, "disk full"));
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
    cLineLog log;
    log.logError(nullptr);
    EXPECT_TRUE(log.lines.empty());
}

class cFileLogTest : public host::testing_support::cScratchFolderTest {
protected:
    cUNCPath locationOf(const std::string& relative) const {
        return locationFromNativePath(mRoot + "/" + relative);
    }
};

TEST_F(cFileLogTest, FolderLocationWritesDefaultFileInFolderMadeWhenMissing) {
    cFileLog log(locationOf("logs/deeper/"));
    EXPECT_TRUE(log.isEmpty());
    log.write("first");
    log.write(u"zwei \u00fc");
    EXPECT_FALSE(log.isEmpty());
    EXPECT_EQ(readText(at("logs/deeper/ZEMLog.log")), kBom + "first\r\nzwei \xC3\xBC\r\n");
}

TEST_F(cFileLogTest, LaterRunAppendsWithoutSecondMark) {
    cFileLog(locationOf("run.log")).write("one");
    cFileLog(locationOf("run.log")).write("two");
    EXPECT_EQ(readText(at("run.log")), kBom + "one\r\ntwo\r\n");
}

TEST_F(cFileLogTest, ExistingFileGetsMarkOnlyWhenEmpty) {
    writeText(at("empty.log"), "");
    writeText(at("written.log"), "earlier\r\n");
    cFileLog(locationOf("empty.log")).write("x");
    cFileLog(locationOf("written.log")).write("x");
    EXPECT_EQ(readText(at("empty.log")), kBom + "x\r\n");
    EXPECT_EQ(readText(at("written.log")), "earlier\r\nx\r\n");
}

TEST_F(cFileLogTest, FileThatCannotBeOpenedIsTriedAgainOnEachWrite) {
    writeText(at("blocked"), "a file where the folder should be");
    cFileLog log(locationOf("blocked/"));
    log.write("lost");
    std::filesystem::remove(at("blocked"));
    log.write("kept");
    EXPECT_EQ(readText(at("blocked/ZEMLog.log")), kBom + "kept\r\n");
}

TEST_F(cFileLogTest, EmptyLocationNamesDefaultFileButNeverOpensIt) {
    ASSERT_EQ(::chdir(mRoot.c_str()), 0);
    cFileLog log{cUNCPath()};
    EXPECT_EQ(log.logFile().getPath(), locationOf("ZEMLog.log"));
    log.write("nowhere");
    EXPECT_FALSE(std::filesystem::exists(at("ZEMLog.log")));
}

// The process-wide outputs: each test starts with none and leaves none.
class cLogOutputsTest : public host::testing_support::cScratchFolderTest {
protected:
    void SetUp() override {
        cScratchFolderTest::SetUp();
        mPrevious = host::setConsole(mConsole);
    }
    void TearDown() override {
        zemUtilities::setConsoleEnabled(false, false);
        zemUtilities::installFileLog(cUNCPath());
        host::setConsole(mPrevious);
        cScratchFolderTest::TearDown();
    }

    std::shared_ptr<host::cCapturingConsole> mConsole = std::make_shared<host::cCapturingConsole>();
    std::shared_ptr<host::cConsole> mPrevious;
};

TEST_F(cLogOutputsTest, EntryGoesAsPlainMessageToEveryOutputPresent) {
    zemUtilities::writeLogEntry(errorOf(2, 5, "before"));
    EXPECT_EQ(mConsole->output() + mConsole->errorOutput(), "");

    mConsole->setDebuggerAttached(true);
    zemUtilities::setConsoleEnabled(true, true);
    zemUtilities::installFileLog(locationFromNativePath(mRoot + "/"));
    zemUtilities::writeLogEntry(errorOf(2, 5, "disk full"));

    EXPECT_EQ(mConsole->debuggerOutput(), "disk full\r\n");
    EXPECT_EQ(mConsole->errorOutput(), "disk full\n");
    EXPECT_EQ(readText(at("ZEMLog.log")), kBom + "disk full\r\n");
}

TEST_F(cLogOutputsTest, SeveritiesTwoAndThreeGoToErrorStream) {
    zemUtilities::setConsoleEnabled(true, false);
    for (const int severity : {0, 1, 2, 3})
        zemUtilities::writeLogEntry(errorOf(severity, -1, std::to_string(severity).c_str()));
    EXPECT_EQ(mConsole->output(), "0\n1\n");
    EXPECT_EQ(mConsole->errorOutput(), "2\n3\n");
    EXPECT_EQ(mConsole->debuggerOutput(), "");
}

TEST_F(cLogOutputsTest, ConsoleOpensOnceAndClosesOnRequest) {
    zemUtilities::setConsoleEnabled(true, false);
    const auto opened = zemUtilities::getConsole();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isAttached());
    zemUtilities::setConsoleEnabled(true, false);
    EXPECT_EQ(zemUtilities::getConsole(), opened);
    zemUtilities::setConsoleEnabled(false, false);
    EXPECT_EQ(zemUtilities::getConsole(), nullptr);
}

TEST_F(cLogOutputsTest, UnderDebuggerConsoleStaysClosedUnlessOverridden) {
    mConsole->setDebuggerAttached(true);
    zemUtilities::setConsoleEnabled(true, false);
    EXPECT_EQ(zemUtilities::getConsole(), nullptr);
    zemUtilities::writeLogEntry(errorOf(3, -1, "fatal"));
    EXPECT_EQ(mConsole->errorOutput(), "");

    zemUtilities::setConsoleEnabled(false, false);
    zemUtilities::setConsoleEnabled(true, true);
    EXPECT_NE(zemUtilities::getConsole(), nullptr);
}

TEST_F(cLogOutputsTest, InstallingAgainReplacesFileLog) {
    zemUtilities::installFileLog(locationFromNativePath(at("first.log")));
    zemUtilities::writeLogEntry(errorOf(1, -1, "a"));
    zemUtilities::installFileLog(locationFromNativePath(at("second.log")));
    zemUtilities::writeLogEntry(errorOf(1, -1, "b"));
    EXPECT_EQ(readText(at("first.log")), kBom + "a\r\n");
    EXPECT_EQ(readText(at("second.log")), kBom + "b\r\n");
}

}  // namespace
