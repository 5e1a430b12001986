/*
 * Manages the process's one application object and gives finishing threads a way back to the main
 * one. The texts and the worker queue have a mutex each, and no code here holds both. A finishing
 * thread queues its outcome and posts a message; the main thread then drains the queue, firing
 * listeners or throwing a failure nobody listens for. Platform calls go to the native application
 * and are skipped while there is none.
 */
#include "core/cApplication.h"

#include "core/cNativeApplicationBase.h"
#include "core/detail/cSingletonSlot.h"

#include <cstdarg>
#include <utility>

namespace zemCore {
namespace {

detail::cSingletonSlot<cApplication>& applicationSlot() {
    // Never destroyed: a thread may still ask while the process exits.
    static auto* slot = new detail::cSingletonSlot<cApplication>;
    return *slot;
}

struct sLastException {
    std::mutex lock;
    std::unique_ptr<cExceptionBase> stored;
};

// Outlives static destruction, so a thread that stores an exception during exit still finds a
// valid mutex.
sLastException& lastException() {
    static auto* made = new sLastException;
    return *made;
}

}  // namespace

cApplication* cApplication::instance() {
    return applicationSlot().get();
}

void cApplication::setFactory(Factory factory) {
    applicationSlot().setFactory(std::move(factory));
}

void cApplication::destroyInstance() {
    applicationSlot().destroy();
}

cApplication::cApplication() : mEventSourceName("Korvane") {}

cApplication::~cApplication() = default;

cString cApplication::name() const {
    std::lock_guard held(mTextLock);
    return mName;
}

// Formats here, then passes the finished text to the virtual cString overload, so a derived class
// overriding that one also receives what this method formats.
void cApplication::log(std::int32_t level, const char16_t* format, ...) {
    std::va_list args;
    va_start(args, format);
    const cString text = cString::vformatWide(format, args);
    va_end(args);
    log(level, text);
}

void cApplication::log(std::int32_t level, const cString& text) {
    if (auto* native = cNativeApplicationBase::getInstance())
        native->reportToEventLog(level, text);
}

void cApplication::log(const char16_t* format, ...) {
    std::va_list args;
    va_start(args, format);
    const cString text = cString::vformatWide(format, args);
    va_end(args);
    log(0, text);
}

void cApplication::notifyMainThread() {
    if (auto* native = cNativeApplicationBase::getInstance())
        native->postMainThreadMessage(workerRecordsMessage);
}

bool cApplication::allowsMultipleInstances() const {
    return true;
}

std::int32_t cApplication::start() {
    return 1;
}

std::int32_t cApplication::run() {
    return 1;
}

void cApplication::setName(const cString& name) {
    std::lock_guard held(mTextLock);
    mName = name;
}

void cApplication::setCompany(const cString& company) {
    std::lock_guard held(mTextLock);
    mCompany = company;
}

cString cApplication::company() const {
    std::lock_guard held(mTextLock);
    return mCompany;
}

cString cApplication::eventSourceName() const {
    std::lock_guard held(mTextLock);
    return mEventSourceName;
}

void cApplication::setEventSourceName(const cString& name) {
    std::lock_guard held(mTextLock);
    mEventSourceName = name;
}

// The lock stays held during the lookup, so concurrent first callers don't repeat it. The mutex is
// not recursive: executableVersion must not call back into a getter that takes it. Without a
// native application nothing is stored, and the next call tries again.
cVersion cApplication::version() {
    std::lock_guard held(mTextLock);
    if (mVersion.isEmpty())
        if (auto* native = cNativeApplicationBase::getInstance())
            mVersion = native->executableVersion();
    return mVersion;
}

std::vector<cString> cApplication::arguments() const {
    auto* native = cNativeApplicationBase::getInstance();
    return native != nullptr ? native->arguments() : std::vector<cString>();
}

cString cApplication::applicationDirectory() const {
    cString directory;
    if (auto* native = cNativeApplicationBase::getInstance())
        native->getApplicationDirectory(directory);
    return directory;
}

void cApplication::postWorkerRecord(const CompletionEvent& listeners, ExitStatus exitStatus,
                                    const cExceptionBase& exception) {
    // The status alone queues nothing: status 5 with no listeners and an empty message ends here.
    if (!listeners.hasListeners() && exception.message.isEmpty())
        return;
    auto record = std::make_unique<sWorkerRecord>();
    record->listeners.copyListeners(listeners);
    record->exitStatus = exitStatus;
    record->exception = exception;
    {
        std::lock_guard held(mWorkerRecordLock);
        mWorkerRecords.push_back(std::move(record));
    }
    // Comes after the push, so the main thread finds the record when the message arrives. Three
    // records may post three messages; if the first call drains all three, the other two find an
    // empty queue and return.
    notifyMainThread();
}

void cApplication::runWorkerRecords() {
    for (;;) {
        std::unique_ptr<sWorkerRecord> record;
        {
            std::lock_guard held(mWorkerRecordLock);
            if (mWorkerRecords.empty())
                return;
            // The record leaves the queue before it runs, so one whose listener throws is
            // destroyed during unwinding and never fired twice.
            record = std::move(mWorkerRecords.front());
            mWorkerRecords.pop_front();
        }
        // Nobody listens: the failure goes to the main loop, which ends.
        if (!record->listeners.hasListeners())
            throw cExceptionBase(record->exception);
        record->listeners.fire(record->exitStatus, record->exception);
    }
}

void cApplication::setLastException(const cExceptionBase& exception) {
    auto& last = lastException();
    std::lock_guard held(last.lock);
    if (!last.stored)
        last.stored = std::make_unique<cExceptionBase>(exception);
}

// Hands out a copy, so the caller can read it without the lock; the stored exception stays in
// place.
std::optional<cExceptionBase> cApplication::getLastException() {
    auto& last = lastException();
    std::lock_guard held(last.lock);
    if (!last.stored)
        return std::nullopt;
    return *last.stored;
}

}  // namespace zemCore
