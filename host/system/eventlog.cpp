/*
 * Maps reported severities to event levels and passes each event to a replaceable process-wide
 * log, which by default ends in the C library's syslog. An event goes from writeEventLog through
 * the current log's write and, for the system log, on to the syslog calls object. Two separate
 * locks are used: one guards which log is installed, the other the program name and connection
 * that syslog shares across the process.
 */
#include "host/system/eventlog.h"

#include <syslog.h>

namespace host {
namespace {

// syslog keeps the pointer it is given as program name, so the name lives
// here for the whole process and changes only under this lock.
std::mutex gSyslogMutex;
std::string gSyslogIdent;
bool gSyslogOpen = false;

std::mutex gEventLogMutex;
std::shared_ptr<cEventLog> gEventLog;

int syslogPriority(EventLogLevel level) {
    switch (level) {
    case EventLogLevel::Warning:
        return LOG_WARNING;
    case EventLogLevel::Error:
        return LOG_ERR;
    case EventLogLevel::Information:
        break;
    }
    return LOG_INFO;
}

}  // namespace

EventLogLevel eventLogLevel(int severity) {
    switch (severity) {
    case 1:
        return EventLogLevel::Warning;
    case 2:
    case 3:
        return EventLogLevel::Error;
    default:
        return EventLogLevel::Information;
    }
}

namespace {

class cLibrarySyslog final : public cSyslogCalls {
public:
    void log(const std::string& ident, EventLogLevel level, const char* format, const char* argument) override {
        std::lock_guard lock(gSyslogMutex);
        // The open flag makes the first call open the log even when its ident equals the initial
        // empty name.
        if (!gSyslogOpen || gSyslogIdent != ident) {
            // Closed before the assignment, which may free the characters syslog still points to.
            closelog();
            gSyslogIdent = ident;
            openlog(gSyslogIdent.c_str(), LOG_PID, LOG_USER);
            gSyslogOpen = true;
        }
        syslog(syslogPriority(level), format, argument);
    }
};

}  // namespace

cSystemEventLog::cSystemEventLog() : mCalls(std::make_shared<cLibrarySyslog>()) {}

cSystemEventLog::cSystemEventLog(std::shared_ptr<cSyslogCalls> calls) : mCalls(std::move(calls)) {}

void cSystemEventLog::write(const sEventLogEntry& entry) {
    // The text goes in as the argument of a fixed format, so a "%d" in it is logged literally.
    mCalls->log(entry.source, entry.level, "%s", entry.text.c_str());
}

void cMemoryEventLog::write(const sEventLogEntry& entry) {
    std::lock_guard lock(mMutex);
    mEntries.push_back(entry);
}

std::vector<sEventLogEntry> cMemoryEventLog::entries() const {
    std::lock_guard lock(mMutex);
    return mEntries;
}

std::shared_ptr<cEventLog> eventLog() {
    std::lock_guard lock(gEventLogMutex);
    if (!gEventLog)
        gEventLog = std::make_shared<cSystemEventLog>();
    return gEventLog;
}

std::shared_ptr<cEventLog> setEventLog(std::shared_ptr<cEventLog> replacement) {
    std::lock_guard lock(gEventLogMutex);
    // After the swap the parameter holds the previous log, which is null if none was made yet.
    std::swap(gEventLog, replacement);
    return replacement;
}

void writeEventLog(std::string_view source, int severity, std::string_view text) {
    // The returned pointer keeps the log alive through the write even if another thread replaces
    // it meanwhile.
    eventLog()->write({std::string(source), eventLogLevel(severity), std::string(text)});
}

}  // namespace host
