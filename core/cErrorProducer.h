#pragma once

#include "core/EventBase.h"
#include "core/cError.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace zemCore {

// The process-wide error event. Reports fire it from any thread while
// owners on the main thread join and leave it, so every firing and every
// change of its listeners takes one lock (recursive: a listener may report,
// join or leave in turn), and an event never fires on two threads at once.
class cGlobalErrorEvent {
public:
    using Event = EventBase<std::shared_ptr<cError>>;

    void addListener(std::uint64_t identifier, Event::Function function, bool ignoreDuplicate = false) {
        const std::lock_guard held(mLock);
        mEvent.addListener(identifier, std::move(function), ignoreDuplicate);
    }
    std::uint8_t addHandler(Event::Function function) {
        const std::lock_guard held(mLock);
        return mEvent.addHandler(std::move(function));
    }
    void removeListener(std::uint64_t identifier) {
        const std::lock_guard held(mLock);
        mEvent.removeListener(identifier);
    }
    bool hasListeners() {
        const std::lock_guard held(mLock);
        return mEvent.hasListeners();
    }
    void fire(std::shared_ptr<cError> error) {
        const std::lock_guard held(mLock);
        mEvent.fire(std::move(error));
    }

private:
    std::recursive_mutex mLock;
    Event mEvent;
};

// Mix-in of objects that report errors. A report goes first to the one
// process-wide error event, where the application's handler logs and shows
// it, then to the producer's own errorEvent, where the producer's owners hear
// it.
//
// Reports run on the reporting thread and fire both events there. The
// global event fires, and its listeners change, under one lock of its own, so
// reports of several threads reach its listeners one at a time; a producer's
// own event is its owner's to guard. The application sets the
// show-suppressed flag at start-up, before other threads report.
class cErrorProducer {
public:
    using ErrorEvent = EventBase<std::shared_ptr<cError>>;
    // Makes a richer record for (severity, message); null leaves it to the plain cError.
    using ErrorFactory = std::function<std::shared_ptr<cError>(std::int32_t severity, const cString& message)>;
    // Asked with (error, suppress) after the suppression test; false stops the report.
    using ErrorFilter = std::function<bool(std::shared_ptr<cError> error, bool suppress)>;

    cErrorProducer() = default;
    virtual ~cErrorProducer() = default;

    // The process-wide event every passing report fires first. It exists from
    // its first use to the end of the process and is never destroyed, so
    // reports from static objects made or destroyed in any order reach it.
    static cGlobalErrorEvent& globalErrorEvent();
    // When true, suppressed errors are reported like any other (the verbose option).
    static void setShowSuppressedErrors(bool show);
    // Fires only the global event, under the same suppression rule as report,
    // without any producer's filter.
    static void reportGlobally(std::shared_ptr<cError> error);

    // Marks the error suppressed when suppress is set, drops a suppressed
    // error unless suppressed errors are shown, asks the filter, then fires
    // the global event and errorEvent with the same record. Exceptions of the
    // filter and of listeners reach the caller; later listeners are skipped.
    void report(std::shared_ptr<cError> error, bool suppress);
    // Severity 0, 1 and 2 records from makeError, carrying the suppressed flag.
    void reportInformation(const cString& message, bool suppressed = false);
    void reportWarning(const cString& message, bool suppressed = false);
    void reportError(const cString& message, bool suppressed = false);
    // The factory's record when it makes one, else a plain cError of the
    // severity and message; either way with the suppressed flag as given.
    std::shared_ptr<cError> makeError(std::int32_t severity, const cString& message, bool suppressed);

    // Declared in this order so that the filter goes first, then the factory,
    // then the event.
    ErrorEvent errorEvent;
    ErrorFactory errorFactory;
    ErrorFilter errorFilter;
};

}  // namespace zemCore
