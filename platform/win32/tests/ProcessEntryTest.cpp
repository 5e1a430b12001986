/*
 * Checks the steps of the program's entry: splitting the command line, turning an exit status into
 * an exit code, recognizing a browser sub-process and filling the browser's settings. Most tests
 * feed tables of cases to one function and compare whole lists. The last one runs the entry itself
 * with a recording runtime and application maker installed, so it sets the process arguments
 * before each run and takes both objects out afterwards.
 */
#include "platform/win32/ProcessEntry.h"

#include "platform/win32/ProcessState.h"
#include "platform/win32/cBrowserApplicationMaker.h"
#include "platform/win32/cBrowserRuntime.h"

#include "core/cLocale.h"

#include "testing/MainLoopTestSupport.h"
#include "testing/StringTestSupport.h"
#include "host/testing/cScopedEnvironment.h"

#include "host/process/commandLine.h"
#include "host/text/utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cString;

std::vector<cString> strings(const std::vector<std::u16string>& units) {
    std::vector<cString> out;
    for (const auto& text : units) out.emplace_back(text.c_str());
    return out;
}

// Joined by the host and split by the entry, argument lists come back whole.
TEST(ProcessEntryTest, ArgumentsRoundTripThroughTheCommandLine) {
    const std::vector<std::vector<std::u16string>> lists = {
        {u"/opt/lumivor/lumivor", u"-locale", u"ja"},
        {u"prog", u"a b", u"c\td", u"  "},
        {u"prog", u"say \"hi\"", u"\"", u"\"\"", u"'", u"'abc'", u"\"quoted\"", u"it's"},
        {u"prog", u"\\\\server\\share\\x.kbm", u"C:\\dir\\", u"a\\\"b", u"\\", u"\\\\"},
        // Blanks with trailing backslashes: the quotes close before them.
        {u"prog", u"C:\\My Folder\\", u"x y\\\\"},
        {u"prog", u"\u65e5\u672c\u8a9e", u"\u0444\u0430\u0439\u043b \u0438\u043c\u044f", u"\U0001F9E0 brain"},
    };
    for (const auto& arguments : lists) {
        const std::u16string commandLine = host::joinCommandLine(arguments);
        SCOPED_TRACE(host::utf16ToUtf8(commandLine));
        std::vector<std::u16string> expected;
        // An argument of nothing but blanks does not survive the splitting, so it is left out of
        // the expectation: the second list goes in with four arguments and comes back with three.
        // A tab is no blank here, and "c\td" stays.
        for (const auto& argument : arguments)
            if (argument.find_first_not_of(u' ') != std::u16string::npos) expected.push_back(argument);
        EXPECT_EQ(commandLineToArguments(cString(commandLine.c_str())), strings(expected));
    }
}

// What the splitting cannot carry: an empty argument vanishes, leading
// blanks go.
TEST(ProcessEntryTest, EmptyArgumentsAndLeadingBlanksAreLost) {
    const std::vector<std::u16string> arguments = {u"prog", u"", u"  lead", u"end"};
    const std::u16string commandLine = host::joinCommandLine(arguments);
    EXPECT_EQ(commandLineToArguments(cString(commandLine.c_str())), strings({u"prog", u"lead", u"end"}));
}

// Quotes are taken off after the splitting, and the two ends may differ in kind: an escaped double
// quote, abc and a single quote give abc. Only double quotes hold blanks together, so 'a b' falls
// into two arguments that each keep their one quote. A quote at one end only stays, as in 'abc,
// while an argument that is a single quote character becomes empty.
TEST(ProcessEntryTest, OuterQuotesOfEitherKindAreTakenOff) {
    const struct {
        std::u16string commandLine;
        std::vector<std::u16string> arguments;
    } cases[] = {
        {u"'abc'", {u"abc"}},
        {u"\\\"", {u""}},
        {u"'\"", {u""}},
        {u"\\\"abc'", {u"abc"}},
        {u"'a b'", {u"'a", u"b'"}},
        {u"\"'a b'\"", {u"a b"}},
        {u"'abc", {u"'abc"}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(host::utf16ToUtf8(item.commandLine));
        EXPECT_EQ(commandLineToArguments(cString(item.commandLine.c_str())), strings(item.arguments));
    }
}

TEST(ProcessEntryTest, ExitStatusesMapToExitCodes) {
    // Statuses 1 and 4 both end with 0, and 2 and 3 give one less than themselves. The values 0, 7
    // and -1 lie outside 1 to 4 and give -1.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {0, -1}, {7, -1}, {-1, -1}};
    for (const auto& [status, code] : cases) {
        SCOPED_TRACE(status);
        EXPECT_EQ(exitCodeForStatus(status), code);
    }
}

// One dash or two make the switch. A bare "type=" and the longer name "--typed=" do not count, and
// the answer is then empty, which the runtime further down takes for the main process.
TEST(ProcessEntryTest, TheTypeSwitchNamesTheBrowserProcess) {
    EXPECT_EQ(browserProcessType(strings({u"prog", u"--type=renderer", u"--x"})), cString("renderer"));
    EXPECT_EQ(browserProcessType(strings({u"prog", u"-type=gpu-process"})), cString("gpu-process"));
    EXPECT_TRUE(browserProcessType(strings({u"prog", u"type=renderer", u"--typed=x"})).isEmpty());
}

class cBrowserSettingsTest : public testing::Test {
protected:
    // The cache path is built from this variable, so a fixed value makes the expected path the
    // same on every machine.
    void SetUp() override { mEnvironment.set("XDG_CACHE_HOME", "/var/cache/student"); }
    // Making the settings also changes the process's current locale, so it is replaced after each
    // test.
    void TearDown() override { zemCore::cLocale::setCurrent(zemCore::cLocale(cString())); }

    cScopedEnvironment mEnvironment;
};

TEST_F(cBrowserSettingsTest, TheFirstLocaleWithAValueWins) {
    const struct {
        std::vector<std::u16string> arguments;
        cString locale;
        cString acceptLanguages;
    } cases[] = {
        {{u"prog", u"-locale", u"ja", u"-locale", u"en"}, cString("ja"), cString("ja,en")},
        {{u"prog", u"-locale", u"en"}, cString("en"), cString("en")},
        {{u"prog", u"-locale=ja", u"-locale", u"pt-BR"}, cString("pt-BR"), cString("pt-BR,en")},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.locale.toStdString());
        const sBrowserSettings settings = makeBrowserSettings(strings(item.arguments));
        EXPECT_EQ(settings.locale, item.locale);
        EXPECT_EQ(settings.acceptLanguageList, item.acceptLanguages);
        EXPECT_EQ(zemCore::cLocale::current().getCode(), item.locale);
        // Replaced in each round too, so that the check above cannot pass on the locale of the
        // round before.
        zemCore::cLocale::setCurrent(zemCore::cLocale(cString()));
    }
    // A lone "-locale" at the end leaves the system's.
    const sBrowserSettings settings = makeBrowserSettings(strings({u"prog", u"-locale"}));
    EXPECT_EQ(settings.locale, zemCore::cLocale::systemLocale().getCode());
}

// The environment's application is "Lumivor Tests": its blank becomes "_".
TEST_F(cBrowserSettingsTest, TheCacheIsBelowTheLocalCacheFolderWithTheNameJoined) {
    const sBrowserSettings settings = makeBrowserSettings(strings({u"prog"}));
    EXPECT_EQ(settings.cachePath, cString("/var/cache/student/Temp/cef_cache_Lumivor_Tests"));
    EXPECT_EQ(settings.rootCachePath, settings.cachePath);
    EXPECT_FALSE(settings.noSandbox);
    // The browser runs its message loop on a thread of its own, which leaves the main thread to
    // the application's loop.
    EXPECT_TRUE(settings.multiThreadedMessageLoop);
    EXPECT_FALSE(settings.windowlessRenderingEnabled);
    EXPECT_TRUE(settings.commandLineArgumentsDisabled);
    EXPECT_EQ(settings.logSeverity, 99);
}

// Carries only a tag, by which the runtime below can tell which of the maker's methods produced
// it.
class cRecordingApplication final : public cBrowserApplication {
public:
    explicit cRecordingApplication(std::string kind) : kind(std::move(kind)) {}
    const std::string kind;
};

class cRecordingMaker final : public cBrowserApplicationMaker {
public:
    std::shared_ptr<cBrowserApplication> makeBrowserProcessApplication() override {
        return std::make_shared<cRecordingApplication>("browser");
    }
    std::shared_ptr<cBrowserApplication> makeRenderProcessApplication() override {
        return std::make_shared<cRecordingApplication>("renderer");
    }
};

// A sub-process's code as the runtime gives it: 5 for any "type".
class cSubProcessRuntime final : public cBrowserRuntime {
public:
    std::int32_t executeProcess(const std::vector<cString>& arguments,
                                std::shared_ptr<cBrowserApplication> application) override {
        // The cast gives null for a missing application, which is noted as "none".
        const auto* recorded = dynamic_cast<cRecordingApplication*>(application.get());
        given.push_back(recorded != nullptr ? recorded->kind : "none");
        // The answer -1 means that this is the main process and the entry goes on; any other value
        // is a sub-process's exit code.
        return browserProcessType(arguments).isEmpty() ? -1 : 5;
    }
    bool initialize(const std::vector<cString>&, const sBrowserSettings&,
                    std::shared_ptr<cBrowserApplication>) override {
        // An entry that went past the sub-process step would leave a count here, which the test
        // expects to be 0.
        ++initializations;
        return false;
    }
    void shutdown() override {}

    std::vector<std::string> given;
    int initializations = 0;
};

// A sub-process ends with the runtime's code: nothing of the program runs.
TEST(ProcessEntryTest, BrowserSubProcessesEndWithTheRuntimesCode) {
    const auto runtime = std::make_shared<cSubProcessRuntime>();
    installBrowserRuntime(runtime);
    installBrowserApplicationMaker(std::make_shared<cRecordingMaker>());
    // Kept for comparison, to show that a sub-process leaves the native application's arguments
    // alone.
    const auto arguments = lumivorTesting::testNativeApplication().arguments();
    for (const char* type : {"--type=renderer", "--type=gpu-process"}) {
        // The last argument is a switch of the main program. The flag still being off afterwards
        // shows that a sub-process ends before it is applied.
        const char* argv[] = {"lumivor", type, "-display-exception-dialogs"};
        host::setProcessArguments(3, argv);
        EXPECT_EQ(WinMain(), 5);
    }
    // Only the renderer is given an application; the other type runs without one.
    EXPECT_EQ(runtime->given, (std::vector<std::string>{"renderer", "none"}));
    EXPECT_EQ(runtime->initializations, 0);
    EXPECT_FALSE(processState().displayExceptionDialogs);
    EXPECT_EQ(lumivorTesting::testNativeApplication().arguments(), arguments);
    // Both are installed for the whole process, so later tests would otherwise meet them.
    installBrowserRuntime(nullptr);
    installBrowserApplicationMaker(nullptr);
}

}  // namespace
