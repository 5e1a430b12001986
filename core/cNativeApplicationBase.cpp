#include "core/cNativeApplicationBase.h"

#include "core/cApplication.h"

#include "host/files/folders.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

namespace zemCore {
namespace {

struct sNativeSlot {
    std::mutex lock;  // guards making, replacing and the factory
    cNativeApplicationBase::Factory factory;
    std::unique_ptr<cNativeApplicationBase> owned;
    // Read without the lock by the many callers after the object exists.
    std::atomic<cNativeApplicationBase*> instance{nullptr};
};

sNativeSlot& slot() {
    // Never destroyed: threads may still ask while the process exits.
    static auto* made = new sNativeSlot;
    return *made;
}

}  // namespace

cNativeApplicationBase* cNativeApplicationBase::getInstance() {
    auto& native = slot();
    if (auto* existing = native.instance.load())
        return existing;
    std::lock_guard held(native.lock);
    if (!native.owned && native.factory) {
        native.owned = native.factory();
        native.instance.store(native.owned.get());
    }
    return native.owned.get();
}

void cNativeApplicationBase::setFactory(Factory factory) {
    auto& native = slot();
    std::lock_guard held(native.lock);
    native.factory = std::move(factory);
}

void cNativeApplicationBase::setInstance(std::unique_ptr<cNativeApplicationBase> instance) {
    auto& native = slot();
    // Deleted after the lock is released: its destructor may ask for the slot.
    std::unique_ptr<cNativeApplicationBase> replaced;
    std::lock_guard held(native.lock);
    native.instance.store(instance.get());
    replaced = std::exchange(native.owned, std::move(instance));
}

void cNativeApplicationBase::getCurrentDirectory(cString& directory) const {
    const auto folder = host::currentDirectory();
    directory = folder ? folderLocationText(*folder) : cString();
}

void cNativeApplicationBase::setCurrentDirectory(const cString& directory) {
    // Location text of this system is the path itself: "/" starts it already.
    static_cast<void>(host::setCurrentDirectory(directory.toStdString()));
}

std::int32_t cNativeApplicationBase::start() {
    auto* application = cApplication::instance();
    return application != nullptr ? application->start() : 2;
}

bool cNativeApplicationBase::isAnotherInstanceRunning() {
    return false;
}

void cNativeApplicationBase::releaseInstanceMutex() {}

void cNativeApplicationBase::setUpUpdater() {}

void cNativeApplicationBase::checkForUpdatesWithUI() {}

bool cNativeApplicationBase::isURLSchemeRegisteredHere(const cString&) {
    return false;
}

void cNativeApplicationBase::registerURLScheme(const cString&, const cString&) {}

void cNativeApplicationBase::showErrorMessage(const cString&) {}

cString folderLocationText(const std::string& folder) {
    cString text(folder);
    if (!text.endsWith(cString("/")))
        text += "/";
    return text;
}

}  // namespace zemCore
