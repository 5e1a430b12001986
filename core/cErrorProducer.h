#pragma once

#include "core/EventBase.h"
#include "core/cError.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zemCore {

// Mix-in of objects that report errors. A report goes first to the one
// process-wide error event, where the application's handler logs and shows
// it, then to the producer's own errorEvent, where the producer's owners hear
// it.
//
// Reports run on the reporting thread and fire both events there. The
// global event fires under one process-wide lock, so reports of several
// threads reach its listeners one at a time; a producer's own event is its
// owner's to guard. The application adds its global handler and sets the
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
    static ErrorEvent& globalErrorEvent();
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
