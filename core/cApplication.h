#pragma once

#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/threads/cRunnable.h"
#include "core/text/cString.h"
#include "core/threads/cThreadBoundaryCallEventProducer.h"
#include "core/cVersion.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zemCore {

// One thread completion waiting for the main thread.
struct sWorkerRecord {
    CompletionEvent listeners;  // copies of the finishing thread's listeners
    ExitStatus exitStatus = 0;
    cExceptionBase exception{cString()};  // empty message: the runnable ended normally
};

// The process-wide application object, made on first access by the factory
// the product installs (the product's application class derives from this).
// It carries the program's name, its maker and its version, logs to the
// system event log, and hands work from worker threads to the main thread:
// finished threads queue worker records that the main loop runs on WM_APP+5,
// calls cross through the boundary events of its base, and the first fatal
// exception of a window procedure or timer is stored for the main loop.
//
// Platform work goes to the native application (cNativeApplicationBase).
// Texts and the version may be read from any thread; the worker records are
// queued from any thread and run on the main thread.
class cApplication : public cThreadBoundaryCallEventProducer, public virtual cErrorProducer {
public:
    using Factory = std::function<std::unique_ptr<cApplication>()>;

    // The application, made by the factory on the first call; null when no
    // factory made one, while the factory runs (a nested call does not call
    // it again) and from the start of its destruction. Made on the main
    // thread by the process entry before any other thread exists.
    static cApplication* instance();
    static void setFactory(Factory factory);
    // Shut-down: clears the pointer, then deletes the object. Main thread,
    // after the other threads have ended.
    static void destroyInstance();

    // Queued worker records are destroyed without running.
    ~cApplication() override;

    virtual cString name() const;
    // Levels are error severities: 0 information, 1 warning, 2 error, 3 fatal
    // error. The text goes to the native application's reportToEventLog. The
    // formats are printf-style UTF-16 formats (%s takes UTF-16 text).
    virtual void log(std::int32_t level, const char16_t* format, ...);
    virtual void log(std::int32_t level, const cString& text);
    // Level 0.
    virtual void log(const char16_t* format, ...);
    // Posts WM_APP+5 to the main thread.
    virtual void notifyMainThread();
    // False makes the process entry end when another instance runs.
    virtual bool allowsMultipleInstances() const;
    // What the program does before its body runs: 1 when the body (the
    // message loop of a windowed program) is to run, any other status ends
    // the process with it. 1 here.
    virtual std::int32_t start();
    // The body of a program without windows; 1 at once here.
    virtual std::int32_t run();
    // The status with which the windowed application's message loop ended.
    virtual std::int32_t exitStatus() const = 0;

    void setName(const cString& name);
    void setCompany(const cString& company);
    cString company() const;
    // The event-log source; "Korvane" until the product changes it.
    cString eventSourceName() const;

    // The stored version; while it has no components it is read from the
    // executable first.
    cVersion version();
    std::vector<cString> arguments() const;
    cString applicationDirectory() const;

    // Called by a finishing thread, on that thread: queues a copy of the
    // listeners (connections cloned, functions copied, order kept) with the
    // outcome and wakes the main thread. Nothing is queued when there is no
    // listener and the message is empty.
    void postWorkerRecord(const CompletionEvent& listeners, ExitStatus exitStatus, const cExceptionBase& exception);
    // Main thread, on WM_APP+5: runs the records oldest first until none is
    // left, each without the lock held, so listeners may start threads whose
    // records queue behind. A record without listeners throws a copy of its
    // exception; a listener's exception leaves at once. Either way the
    // records behind stay queued for the next WM_APP+5.
    void runWorkerRecords();

    // Stores a copy unless one is stored already: the first one wins. It is
    // kept until the process ends. Any thread.
    static void setLastException(const cExceptionBase& exception);
    static std::optional<cExceptionBase> getLastException();

protected:
    cApplication();
    void setEventSourceName(const cString& name);

private:
    mutable std::mutex mTextLock;  // guards the texts and the version
    cString mName;
    cString mCompany;
    cString mEventSourceName;
    cVersion mVersion;

    std::mutex mWorkerRecordLock;
    std::deque<std::unique_ptr<sWorkerRecord>> mWorkerRecords;  // oldest first
};

}  // namespace zemCore
