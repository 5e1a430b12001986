#include "core/cErrorProducer.h"

#include <cassert>
#include <mutex>
#include <utility>

namespace zemCore {
namespace {

bool& showSuppressedErrors() {
    static bool show = false;
    return show;
}

// Reports come from any thread (network and worker threads among them), and
// an event may not fire on two threads at once. Recursive, since a listener
// may report in turn.
std::recursive_mutex& globalFiringMutex() {
    static std::recursive_mutex& mutex = *new std::recursive_mutex;
    return mutex;
}

void fireGlobally(std::shared_ptr<cError> error) {
    const std::lock_guard<std::recursive_mutex> lock(globalFiringMutex());
    cErrorProducer::globalErrorEvent().fire(std::move(error));
}

bool isDropped(const cError& error) {
    return error.isSuppressed() && !showSuppressedErrors();
}

}  // namespace

cErrorProducer::ErrorEvent& cErrorProducer::globalErrorEvent() {
    // Deliberately never destroyed: errors reported while static objects are
    // destroyed at exit must still find the event.
    static ErrorEvent& event = *new ErrorEvent;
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
