#include "core/cErrorProducer.h"

#include <cassert>
#include <utility>

namespace zemCore {
namespace {

bool& showSuppressedErrors() {
    static bool show = false;
    return show;
}

void fireGlobally(std::shared_ptr<cError> error) {
    cErrorProducer::globalErrorEvent().fire(std::move(error));
}

bool isDropped(const cError& error) {
    return error.isSuppressed() && !showSuppressedErrors();
}

}  // namespace

cGlobalErrorEvent& cErrorProducer::globalErrorEvent() {
    // Deliberately never destroyed: errors reported while static objects are
    // destroyed at exit must still find the event.
    static cGlobalErrorEvent& event = *new cGlobalErrorEvent;
    return event;
}

void cErrorProducer::setShowSuppressedErrors(bool show) {
    showSuppressedErrors() = show;
}

void cErrorProducer::reportGlobally(std::shared_ptr<cError> error) {
    assert(error && "a report needs a record");
    if (isDropped(*error))
        return;
    fireGlobally(std::move(error));
}

void cErrorProducer::report(std::shared_ptr<cError> error, bool suppress) {
    assert(error && "a report needs a record");
    if (suppress)
        error->setSuppressed(true);
    if (isDropped(*error))
        return;
    if (errorFilter && !errorFilter(error, suppress))
        return;
    fireGlobally(error);
    errorEvent.fire(error);
}

void cErrorProducer::reportInformation(const cString& message, bool suppressed) {
    report(makeError(0, message, suppressed), false);
}

void cErrorProducer::reportWarning(const cString& message, bool suppressed) {
    report(makeError(1, message, suppressed), false);
}

void cErrorProducer::reportError(const cString& message, bool suppressed) {
    report(makeError(2, message, suppressed), false);
}

std::shared_ptr<cError> cErrorProducer::makeError(std::int32_t severity, const cString& message, bool suppressed) {
    std::shared_ptr<cError> error;
    if (errorFactory)
        error = errorFactory(severity, message);
    if (!error)
        error = std::make_shared<cError>(severity, message);
    error->setSuppressed(suppressed);
    return error;
}

}  // namespace zemCore
