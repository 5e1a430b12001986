/*
 * Forwards each call to the one cUpdater of the process, which holds all the state; the registry
 * path and the automatic flag count for win_sparkle_init only when they were set before it.
 */
#include "platform/win32/updater/WinSparkle.h"

#include "platform/win32/updater/cUpdater.h"

namespace zemUI {

void win_sparkle_set_registry_path(const char* path) {
    cUpdater::instance().setRegistryPath(zemCore::cString(path));
}

void win_sparkle_set_appcast_url(const char* url) {
    cUpdater::instance().setAppcastURL(zemCore::cString(url));
}

void win_sparkle_set_automatic_check_for_updates(int state) {
    cUpdater::instance().setAutomaticChecks(state != 0);
}

void win_sparkle_init() {
    cUpdater::instance().init();
}

void win_sparkle_cleanup() {
    cUpdater::instance().cleanup();
}

void win_sparkle_check_update_with_ui() {
    cUpdater::instance().checkWithUI();
}

void win_sparkle_check_update_without_ui() {
    cUpdater::instance().checkWithoutUI();
}

}  // namespace zemUI
