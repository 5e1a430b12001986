#include "core/SystemFunctions.h"
#include "host/process/process.h"

#include "testing/StringTestSupport.h"
#include "host/system/console.h"
#include "host/system/sound.h"
#include "host/system/sysinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

using zemCore::cString;
using zemTest::units;

namespace {

TEST(SystemFunctionsTest, MakeStringReadsUtf8) {
    EXPECT_EQ(units(zemCore::makeString("caf\xC3\xA9")), u"caf\u00E9");
    EXPECT_EQ(units(zemCore::makeString("a\xFF" "b")), u"a\uFFFDb");
    EXPECT_TRUE(zemCore::makeString("").isEmpty());
}

TEST(SystemFunctionsTest, LineBreakIsCarriageReturnAndLineFeed) {
    EXPECT_EQ(units(cString::lineBreak()), u"\r\n");
}

TEST(SystemFunctionsTest, TotalPhysicalMemoryIsTheMachines) {
    EXPECT_EQ(zemCore::totalPhysicalMemory(), host::totalPhysicalMemory());
    EXPECT_GT(zemCore::totalPhysicalMemory(), 0u);
}

// Groups of 8, 4, 4, 4 and 12 upper-case hexadecimal digits, the version
// digit 4 and the variant digit 8 to B.
bool isUuidText(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (c == '-'))
            return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return text[14] == '4' && std::string("89AB").find(text[19]) != std::string::npos;
}

TEST(SystemFunctionsTest, NewUuidStringsAreUpperCaseVersionFourAndDiffer) {
    const std::string first = zemCore::newUUIDString().toStdString();
    const std::string second = zemCore::newUUIDString().toStdString();
    EXPECT_TRUE(isUuidText(first)) << first;
    EXPECT_TRUE(isUuidText(second)) << second;
    EXPECT_NE(first, second);
}

TEST(SystemFunctionsTest, MessageBeepPlaysOnlyTheThreeKnownKinds) {
    auto recorder = std::make_shared<host::cRecordingSoundPlayer>();
    const auto previous = host::setSoundPlayer(recorder);
    for (std::int32_t kind : {0, 1, -1, 2, -2, 16, 0xFFFF})
        zemCore::messageBeep(kind);
    host::setSoundPlayer(previous);

    EXPECT_EQ(recorder->played(), (std::vector<host::SystemSound>{host::SystemSound::Information,
                                                                  host::SystemSound::Warning,
                                                                  host::SystemSound::SimpleBeep}));
}

TEST(SystemFunctionsTest, IsDebuggerPresentAsksTheConsoleEachTime) {
    auto console = std::make_shared<host::cCapturingConsole>();
    const auto previous = host::setConsole(console);
    const bool before = zemCore::isDebuggerPresent();
    console->setDebuggerAttached(true);
    const bool after = zemCore::isDebuggerPresent();
    host::setConsole(previous);

    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

TEST(SystemFunctionsTest, DoubleBreakPatternAllowsOnlyWhiteSpaceBetweenTheTags) {
    struct sCase {
        std::string text;
        bool found;
    };
    const sCase cases[] = {
        {"<br><br>", true}, {"a<br> \t\r\n<br>b", true}, {"<br>\f\v<br>", true},
        {"<br>x<br>", false}, {"<br>", false}, {"<BR><BR>", false}, {"<br/><br/>", false},
    };
    const std::regex pattern = zemCore::doubleBreakPattern();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::regex_search(c.text, pattern), c.found);
    }
    EXPECT_EQ(std::regex_replace(std::string("a<br> <br>b<br>c<br><br><br>d"), pattern, "</p><p>"),
              "a</p><p>b<br>c</p><p><br>d");
}

}  // namespace

TEST(SystemFunctionsTest, OpenInBrowserTellsWhetherTheOpenerStarted) {
    struct sCase {
        const char* opener;
        bool expected;
    };
    for (const sCase& c : {sCase{"true", true}, sCase{"/nonexistent/lumivor-opener", false}}) {
        SCOPED_TRACE(c.opener);
        const std::string previous = host::setDocumentOpener(c.opener);
        EXPECT_EQ(zemCore::cString("https://example.invalid/").openInBrowser(nullptr), c.expected);
        host::setDocumentOpener(previous);
    }
}
