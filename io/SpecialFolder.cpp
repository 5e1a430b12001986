#include "io/SpecialFolder.h"

#include "io/nativePath.h"

#include "host/files/folders.h"

#include <mutex>
#include <optional>
#include <string>

namespace zemIO {

namespace {

// Made on first use, so that a static initialiser elsewhere may already
// install a provider.
struct sProviderSlot {
    std::mutex lock;
    std::function<sApplicationIdentity()> provider;
};
sProviderSlot& providerSlot() {
    static sProviderSlot slot;
    return slot;
}

std::function<sApplicationIdentity()> installedProvider() {
    auto& slot = providerSlot();
    std::lock_guard lock(slot.lock);
    return slot.provider;
}

cUNCPath folderAt(const std::string& text) {
    if (text.empty()) return {};
    return locationFromNativePath(text, true);
}

// The folder with the application's company and name below it.
cUNCPath applicationFolderIn(SpecialFolder kind) {
    const auto provider = installedProvider();
    if (!provider) return {};
    const auto base = getSpecialFolder(kind);
    if (base.isEmpty()) return {};
    const sApplicationIdentity identity = provider();
    // Joined as text and parsed, so that each name is a folder level below
    // the base folder, never a path of its own.
    return cUNCPath(cPath(base.getPath().toString() + identity.company + u"/" + identity.name + u"/"));
}

}  // namespace

cUNCPath getSpecialFolder(SpecialFolder kind) {
    switch (kind) {
    case SpecialFolder::Application: {
        const auto folder = host::executableDirectory();
        return folder ? folderAt(*folder) : cUNCPath();
    }
    case SpecialFolder::Current:
        return folderAt(host::currentDirectory().value_or(std::string()));
    case SpecialFolder::Start:
        return getStartFolder();
    case SpecialFolder::ApplicationProgramData:
        return applicationFolderIn(SpecialFolder::LocalAppData);
    case SpecialFolder::RoamingAppData:
        return folderAt(host::knownFolder(host::KnownFolder::RoamingAppData));
    case SpecialFolder::ApplicationRoamingAppData:
        return applicationFolderIn(SpecialFolder::RoamingAppData);
    case SpecialFolder::LocalAppData:
        return folderAt(host::knownFolder(host::KnownFolder::ProgramData));
    case SpecialFolder::None:
        break;
    }
    return {};
}

cUNCPath getStartFolder() {
    // Kept as UTF-8 text: a cString may change even when read, so it is no
    // value to share between threads.
    static const std::string startFolder = host::currentDirectory().value_or(std::string());
    return folderAt(startFolder);
}

void setApplicationIdentityProvider(std::function<sApplicationIdentity()> provider) {
    auto& slot = providerSlot();
    std::lock_guard lock(slot.lock);
    slot.provider = std::move(provider);
}

}  // namespace zemIO
