/*
 * Reads a per-user Windows setting from the registry on the first call and keeps the answer under
 * a mutex, with true meaning dark.
 */
#include "ui/input/AppsUseLightTheme.h"

#include "host/system/registry.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace zemUI {

namespace {

std::mutex gAppsModeLock;
std::optional<bool> gAppsModeAnswer;

bool readAppsUseLightTheme() {
    constexpr std::u16string_view personalize = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    const auto registry = host::registry();
    if (!registry->keyExists(host::RegistryRoot::CurrentUser, personalize)) return true;
    const auto value = registry->readValue(host::RegistryRoot::CurrentUser, personalize, u"AppsUseLightTheme");
    // The size test also guards the four index reads below.
    if (!value || value->type != host::REG_DWORD || value->data.size() != 4) return false;
    // Builds the number from little-endian bytes: 01 00 00 00 gives 1, so the result is false.
    const std::uint32_t number = static_cast<std::uint32_t>(value->data[0]) |
                                 static_cast<std::uint32_t>(value->data[1]) << 8 |
                                 static_cast<std::uint32_t>(value->data[2]) << 16 |
                                 static_cast<std::uint32_t>(value->data[3]) << 24;
    return number == 0;
}

}  // namespace

bool appsUseLightTheme() {
    std::lock_guard lock(gAppsModeLock);
    // Tests whether an answer is held, not its value, so a kept false is not read again.
    if (!gAppsModeAnswer) gAppsModeAnswer = readAppsUseLightTheme();
    return *gAppsModeAnswer;
}

void forgetAppsUseLightTheme() {
    std::lock_guard lock(gAppsModeLock);
    gAppsModeAnswer.reset();
}

}  // namespace zemUI
