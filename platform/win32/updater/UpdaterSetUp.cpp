/*
 * Carries the application's updater settings over into the updater library and starts it. The
 * registry path, the feed address and the automatic flag go in before win_sparkle_init, which
 * reads the path and the flag at once and may start a check that uses the address.
 */
#include "platform/win32/updater/UpdaterSetUp.h"

#include "platform/win32/updater/WinSparkle.h"

#include "ui/cUIApplication.h"

#include "core/WindowsVersion.h"

#include "host/system/resources.h"

namespace zemUI {

void setUpUpdater(cUIApplication& application) {
    if (!application.isUpdaterEnabled()) {
        application.reportInformation(zemCore::cString("Updates Disabled"), true);
        return;
    }
    const zemCore::cString registryPath =
        zemCore::cString("Software\\Korvane\\") + application.name() + zemCore::cString("\\WinSparkle");
    win_sparkle_set_registry_path(registryPath.toStdString().c_str());
    const zemCore::cString query = zemCore::cString("os=") + zemCore::osVersionText();
    zemCore::cString address = application.getUpdateURL().toString();
    if (application.getUpdateURL().isEmpty()) {
        // The resource's text is taken by its byte count, so it needs no terminating zero.
        const auto feed = host::findResource(u"APPCAST", u"FeedURL", host::languageNeutral);
        if (feed)
            address = zemCore::cString(reinterpret_cast<const char*>(feed->bytes.data()), 0,
                                       static_cast<std::int32_t>(feed->bytes.size()));
    }
    // With no address from either source, the updater's own stays as it was and no record is made.
    if (!address.isEmpty()) {
        const zemCore::cString appcast = address + zemCore::cString("?") + query;
        win_sparkle_set_appcast_url(appcast.toStdString().c_str());
        application.reportInformation(zemCore::cString("Update URL: ") + appcast, true);
    }
    win_sparkle_set_automatic_check_for_updates(application.getAutomaticUpdateChecks() ? 1 : 0);
    win_sparkle_init();
    // This comes after the start: a check that win_sparkle_init has just begun is ended and
    // replaced, so the two never run side by side.
    if (application.getForceUpdateCheck()) win_sparkle_check_update_without_ui();
}

}  // namespace zemUI
