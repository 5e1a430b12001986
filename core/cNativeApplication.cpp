#include "core/cNativeApplication.h"

#include "core/InstanceMutex.h"

#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/threads/cThreadBoundaryCallEventProducer.h"
#include "core/caughtFailure.h"

#include "host/system/eventlog.h"
#include "host/files/folders.h"
#include "host/system/resources.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace zemCore {
namespace {

constexpr std::u16string_view kMessageWindowClass = u"ZEM_cMessageWindow";

host::UINT boundaryCallMessage() {
    static const host::UINT id = host::registerWindowMessage(u"ZEM_Thread_Boundary_Call_Message");
    return id;
}

// Events on their way to a message window, by the number their message
// carries. They are kept here rather than in the message itself so that
// nothing is lost when a message is never handled: the window goes with its
// messages and drops its events.
class cPendingEvents {
public:
    std::uint64_t add(host::HWND window, std::shared_ptr<cThreadBoundaryCallEvent> event) {
        std::lock_guard held(mLock);
        const std::uint64_t id = ++mLastId;
        mEvents.emplace(id, sPending{window, std::move(event)});
        return id;
    }

    // Null when the event was taken already or dropped.
    std::shared_ptr<cThreadBoundaryCallEvent> take(std::uint64_t id) {
        std::lock_guard held(mLock);
        const auto found = mEvents.find(id);
        if (found == mEvents.end())
            return nullptr;
        auto event = std::move(found->second.event);
        mEvents.erase(found);
        return event;
    }

    void dropFor(host::HWND window) {
        // Destroyed after the lock is released: an event's destructor may post again.
        std::unordered_map<std::uint64_t, sPending> dropped;
        std::lock_guard held(mLock);
        for (auto it = mEvents.begin(); it != mEvents.end();) {
            if (it->second.window == window)
                dropped.insert(mEvents.extract(it++));
            else
                ++it;
        }
    }

private:
    struct sPending {
        host::HWND window;
        std::shared_ptr<cThreadBoundaryCallEvent> event;
    };

    std::mutex mLock;
    std::uint64_t mLastId = 0;
    std::unordered_map<std::uint64_t, sPending> mEvents;
};

cPendingEvents& pendingEvents() {
    // Never destroyed: a thread may still post while the process exits.
    static auto* events = new cPendingEvents;
    return *events;
}

// The procedure of every message window. The event is taken out of the table
// before it runs, so that it is released even when its call throws; the
// exception goes on to the message loop.
host::LRESULT messageWindowProc(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    if (message != boundaryCallMessage())
        return host::defWindowProc(window, message, wParam, lParam);
    if (const auto event = pendingEvents().take(wParam))
        if (auto* application = cApplication::instance())
            application->dispatchEvent(event);
    return 1;
}

cString missingWindowText() {
    return cString("The message window \"ZEM_cMessageWindow\" does not exist.");
}

}  // namespace

cNativeApplication::cNativeApplication(std::vector<cString> arguments)
    : mArguments(std::move(arguments)), mMainThread(host::currentThreadId()) {
    // Classes are of the process and cannot be registered twice.
    static const bool registered = host::registerClass(kMessageWindowClass, messageWindowProc);
    static_cast<void>(registered);
    if (boundaryCallMessage() == 0)
        throw cExceptionBase(cString("The message \"ZEM_Thread_Boundary_Call_Message\" could not be registered."));
    mWindow = host::createWindow(kMessageWindowClass, u"", host::HWND_MESSAGE);
    if (mWindow == nullptr)
        throw cExceptionBase(cString("The message window \"ZEM_cMessageWindow\" could not be made."));
}

cNativeApplication::~cNativeApplication() {
    host::destroyWindow(mWindow);
    pendingEvents().dropFor(mWindow);
}

std::vector<cString> cNativeApplication::arguments() const {
    return mArguments;
}

void cNativeApplication::setArguments(std::vector<cString> arguments) {
    mArguments = std::move(arguments);
}

void cNativeApplication::getApplicationDirectory(cString& directory) const {
    const auto folder = host::executableDirectory();
    directory = folder ? folderLocationText(*folder) : cString();
}

void cNativeApplication::reportToEventLog(std::int32_t level, const cString& text) {
    const auto* application = cApplication::instance();
    if (application == nullptr)
        return;
    const cString source = application->eventSourceName();
    if (source.isEmpty())
        return;
    host::writeEventLog(source.toStdString(), level, text.toStdString());
}

cVersion cNativeApplication::executableVersion() const {
    cVersion version;
    if (const auto product = host::executableVersionValue(u"\\StringFileInfo\\040904b0\\ProductVersion"))
        version = cVersion(cString(product->c_str()));
    if (const auto build = host::executableVersionValue(u"\\StringFileInfo\\040904b0\\FileVersion"))
        version = version + cVersion(cString(build->c_str()));
    return version;
}

bool cNativeApplication::postEvent(std::shared_ptr<cThreadBoundaryCallEvent> event, bool wait) {
    if (mWindow == nullptr || !host::isWindow(mWindow))
        throw cExceptionBase(missingWindowText());
    auto& pending = pendingEvents();
    const std::uint64_t id = pending.add(mWindow, std::move(event));
    if (wait) {
        host::sendMessage(mWindow, boundaryCallMessage(), id, 0);
        // Still there when the window went before the message ran.
        return pending.take(id) == nullptr;
    }
    if (!host::postMessage(mWindow, boundaryCallMessage(), id, 0)) {
        pending.take(id);
        throw cExceptionBase(missingWindowText());
    }
    return true;
}

bool cNativeApplication::postMainThreadMessage(std::uint32_t message) {
    return host::postThreadMessage(mMainThread, message, 0, 0);
}

std::int32_t cNativeApplication::run() {
    auto* application = cApplication::instance();
    return application != nullptr ? application->run() : 1;
}

bool cNativeApplication::isAnotherInstanceRunning() {
    const auto* application = cApplication::instance();
    const cString name = application != nullptr ? application->name() : cString();
    return openInstanceMutex(name, &mInstanceMutex);
}

void cNativeApplication::releaseInstanceMutex() {
    mInstanceMutex.reset();
}

std::int32_t cNativeApplication::runMessageLoop(bool topLevel) {
    host::MSG message;
    std::int32_t code = 2;
    try {
        while (host::getMessage(message))
            handleMessage(message);
        code = static_cast<std::int32_t>(message.wParam);
    } catch (...) {
        handleLoopFailure(caughtFailure());
    }
    if (topLevel)
        topLevelLoopEnded();
    return code;
}

void cNativeApplication::handleLoopFailure(const cExceptionBase& failure) {
    if (auto* application = cApplication::instance())
        application->report(application->makeError(3, failure.message, false), false);
}

void cNativeApplication::topLevelLoopEnded() {}

void cNativeApplication::handleMessage(const host::MSG& message) {
    if (!handleMainThreadMessage(message))
        host::dispatchMessage(message);
}

bool cNativeApplication::handleMainThreadMessage(const host::MSG& message) {
    if (message.hwnd == nullptr && message.message == workerRecordsMessage) {
        if (auto* application = cApplication::instance())
            application->runWorkerRecords();
        return true;
    }
    if (message.hwnd == nullptr && message.message == lastExceptionMessage) {
        if (const auto stored = cApplication::getLastException())
            throw *stored;
        return true;
    }
    return false;
}

}  // namespace zemCore
