#pragma once

#include "io/cUNCPath.h"

#include "core/text/cString.h"

#include <functional>

namespace zemIO {

// The kinds of special folders the system asks for; any other value names
// no folder.
enum class SpecialFolder : int {
    None = 0,
    // The folder holding the running program.
    Application = 6,
    // The folder that was current when the start folder was first asked for.
    Start = 8,
    // The program data folder with the application's company and name below
    // it: where datasets live. This system has no data folder shared by all
    // users, so the program data folder is the user's own, LocalAppData.
    ApplicationProgramData = 9,
    // The process's current folder at the time of asking.
    Current = 10,
    // The per-user data that stays on this computer ($XDG_DATA_HOME, else
    // ~/.local/share): the program data folder again.
    LocalAppData = 14,
    // The per-user settings that travel with the user ($XDG_CONFIG_HOME,
    // else ~/.config).
    RoamingAppData = 15,
    // That folder with the application's company and name below it.
    ApplicationRoamingAppData = 16,
};

// A special folder's location, always a folder location; the empty location
// when the kind has no folder or the folder cannot be determined (for
// the folders below the company and name also while no application identity
// is installed). Never throws; any thread.
cUNCPath getSpecialFolder(SpecialFolder kind);

// The current folder at the first call; later calls give that same folder,
// wherever the process has moved since. The empty location when the current
// folder could not be read. Any thread.
cUNCPath getStartFolder();

// The company and name of the running application, as the application
// singleton holds them.
struct sApplicationIdentity {
    cString company;
    cString name;
};
// The application installs this at start-up so that the folders below its
// company and name can be found; it lives above the file layer. An empty
// function removes it. The provider is called on the thread asking for the
// folder, outside any lock of this module.
void setApplicationIdentityProvider(std::function<sApplicationIdentity()> provider);

}  // namespace zemIO
