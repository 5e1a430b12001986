#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class EventLogLevel { Information, Warning, Error };

// The event kind of a reported severity: 1 is a warning, 2 and 3 are
// errors, every other level is information.
[[nodiscard]] EventLogLevel eventLogLevel(int severity);

struct sEventLogEntry {
    std::string source;  // the event source: the name the entry is filed under
    EventLogLevel level = EventLogLevel::Information;
    std::string text;    // UTF-8, written as it is
};

// Where events of the system log go. Any thread may write.
class cEventLog {
public:
    virtual ~cEventLog() = default;
    virtual void write(const sEventLogEntry& entry) = 0;
};

// What the system log hands to the C library: the program name for
// openlog, then syslog's format and its one argument. The real one calls the
// library; a test passes its own to see what would reach it.
class cSyslogCalls {
public:
    virtual ~cSyslogCalls() = default;
    virtual void log(const std::string& ident, EventLogLevel level, const char* format, const char* argument) = 0;
};

// The system log (syslog), the source as the program name of each entry.
// The text is never read as a format.
class cSystemEventLog final : public cEventLog {
public:
    // Through the C library's openlog and syslog.
    cSystemEventLog();
    explicit cSystemEventLog(std::shared_ptr<cSyslogCalls> calls);
    void write(const sEventLogEntry& entry) override;

private:
    std::shared_ptr<cSyslogCalls> mCalls;
};

// Keeps every entry, for tests.
class cMemoryEventLog final : public cEventLog {
public:
    void write(const sEventLogEntry& entry) override;
    std::vector<sEventLogEntry> entries() const;

private:
    mutable std::mutex mMutex;
    std::vector<sEventLogEntry> mEntries;
};

// The process-wide event log, the system log until replaced.
std::shared_ptr<cEventLog> eventLog();
// Replaces the process-wide event log and returns the previous one; an empty
// pointer brings back the system log.
std::shared_ptr<cEventLog> setEventLog(std::shared_ptr<cEventLog> replacement);

// Writes one event of the given severity to the process-wide event log.
void writeEventLog(std::string_view source, int severity, std::string_view text);

}  // namespace host
