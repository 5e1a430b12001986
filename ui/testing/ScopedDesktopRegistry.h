#pragma once

// The appearance settings of the desktop as a test sets them: the app mode
// in a registry of the test's own and the accent shades of the UI settings.

#include "ui/input/AppsUseLightTheme.h"

#include "host/system/registry.h"
#include "host/system/uiSettings.h"

#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace zemUITest {

// For its lifetime the process-wide registry is one on a fresh scratch store
// with the desktop's system values (or none), the kept app-mode answer is
// dropped at both ends, and the accent shades are the defaults again at its
// end.
class cScopedDesktopRegistry {
public:
    explicit cScopedDesktopRegistry(bool withSystemValues = true) {
        if (!mFolder.isValid()) ADD_FAILURE() << "no scratch folder for the registry";
        mRegistry = std::make_shared<host::cRegistry>(
            mFolder / "registry.json",
            withSystemValues ? host::desktopSystemRegistryValues() : std::vector<host::sSystemRegistryValue>{});
        mPrevious = host::setRegistry(mRegistry);
        zemUI::forgetAppsUseLightTheme();
    }
    ~cScopedDesktopRegistry() {
        host::setRegistry(mPrevious);
        zemUI::forgetAppsUseLightTheme();
        host::resetAccentColors();
    }
    cScopedDesktopRegistry(const cScopedDesktopRegistry&) = delete;
    cScopedDesktopRegistry& operator=(const cScopedDesktopRegistry&) = delete;

    static constexpr std::u16string_view personalizeKey =
        u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

    // Stores "AppsUseLightTheme" with that type and those bytes (the key made
    // first).
    void setAppsMode(std::uint32_t type, std::vector<std::uint8_t> data) {
        ASSERT_EQ(mRegistry->createKey(host::RegistryRoot::CurrentUser, personalizeKey),
                  host::RegistryResult::Success);
        ASSERT_EQ(mRegistry->setValue(host::RegistryRoot::CurrentUser, personalizeKey, u"AppsUseLightTheme", type,
                                      data),
                  host::RegistryResult::Success);
    }
    // The DWORD 0 (dark applications) or 1 (light ones).
    void setAppsUseLightTheme(bool light) { setAppsMode(host::REG_DWORD, {light ? std::uint8_t(1) : std::uint8_t(0), 0, 0, 0}); }

    host::cRegistry& registry() { return *mRegistry; }

private:
    lumivorTesting::cScratchFolder mFolder;
    std::shared_ptr<host::cRegistry> mRegistry;
    std::shared_ptr<host::cRegistry> mPrevious;
};

}  // namespace zemUITest
