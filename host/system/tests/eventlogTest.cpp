/*
 * Checks how host::writeEventLog and the log classes behind it pass on a source, a level and a
 * text. Two tests put a memory log in the process-wide slot, write through the free function and
 * read the entries back; another gives cSystemEventLog a recorder in place of the C library's
 * calls. The slot is shared by the whole process, so each test that fills it puts the earlier log
 * back at its end.
 */
#include "host/system/eventlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::EventLogLevel;

namespace {

// Holds the log that setEventLog returned as replaced and puts it back on leaving the scope, so an
// ASSERT that returns early restores it too.
class cEventLogGuard {
public:
    explicit cEventLogGuard(std::shared_ptr<host::cEventLog> log) : mPrevious(host::setEventLog(std::move(log))) {}
    ~cEventLogGuard() { host::setEventLog(mPrevious); }

private:
    std::shared_ptr<host::cEventLog> mPrevious;
};

TEST(hostEventLogTest, SeveritiesBecomeEventKinds) {
    auto memory = std::make_shared<host::cMemoryEventLog>();
    cEventLogGuard guard(memory);
    struct sCase {
        int severity;
        EventLogLevel expected;
    };
    // Of these, 1 is a Warning and 2 and 3 are Errors; -1 and 4 lie just outside that range and
    // must come out as Information, like 0.
    const sCase cases[] = {
        {-1, EventLogLevel::Information}, {0, EventLogLevel::Information}, {1, EventLogLevel::Warning},
        {2, EventLogLevel::Error},        {3, EventLogLevel::Error},       {4, EventLogLevel::Information},
    };
    for (const sCase& c : cases)
        host::writeEventLog("Lumivor", c.severity, "severity " + std::to_string(c.severity));

    const auto entries = memory->entries();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(cases[i].severity);
        EXPECT_EQ(entries[i].source, "Lumivor");
        EXPECT_EQ(entries[i].level, cases[i].expected);
        EXPECT_EQ(entries[i].text, "severity " + std::to_string(cases[i].severity));
    }
}

TEST(hostEventLogTest, TextGoesThroughUnchanged) {
    auto memory = std::make_shared<host::cMemoryEventLog>();
    cEventLogGuard guard(memory);
    // Carries what a step on the way could alter: printf directives, a three-byte UTF-8 character
    // and a line break.
    const std::string text = "100% done: %s %n \xE2\x82\xAC\nsecond line";
    host::writeEventLog("Source with blanks", 2, text);
    ASSERT_EQ(memory->entries().size(), 1u);
    EXPECT_EQ(memory->entries()[0].text, text);
    EXPECT_EQ(memory->entries()[0].source, "Source with blanks");
}

struct sSyslogCall {
    std::string ident;
    EventLogLevel level;
    std::string format;
    std::string argument;
    bool operator==(const sSyslogCall&) const = default;
};

// Copies each call's format and argument into strings, so they can be compared after the pointers
// passed to log() are gone.
class cRecordingSyslog final : public host::cSyslogCalls {
public:
    void log(const std::string& ident, EventLogLevel level, const char* format, const char* argument) override {
        calls.push_back({ident, level, format, argument});
    }
    std::vector<sSyslogCall> calls;
};

TEST(hostEventLogTest, TheSystemLogNeverReadsTheTextAsAFormat) {
    auto recording = std::make_shared<cRecordingSyslog>();
    host::cSystemEventLog log(recording);
    log.write({"lumivor-host-test", EventLogLevel::Information, "%n%s%s%n"});
    log.write({"lumivor-host-test-2", EventLogLevel::Error, "100%"});
    const std::vector<sSyslogCall> expected = {
        {"lumivor-host-test", EventLogLevel::Information, "%s", "%n%s%s%n"},
        {"lumivor-host-test-2", EventLogLevel::Error, "%s", "100%"},
    };
    EXPECT_EQ(recording->calls, expected);

    // The same through the C library: were the text a format, %n would write
    // through a missing argument and the sanitizers would stop the test.
    host::cSystemEventLog system;
    system.write({"lumivor-host-test", EventLogLevel::Information, "%n%s%s%n"});
}

TEST(hostEventLogTest, TheProcessWideLogIsTheSystemLogUnlessReplaced) {
    auto memory = std::make_shared<host::cMemoryEventLog>();
    auto previous = host::setEventLog(memory);
    EXPECT_EQ(host::eventLog(), memory);
    EXPECT_EQ(host::setEventLog(nullptr), memory);
    EXPECT_TRUE(std::dynamic_pointer_cast<host::cSystemEventLog>(host::eventLog()));
    host::setEventLog(previous);
}

}  // namespace
