#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where things are: the current and the program's folders, the temporary
// folder, the per-user folders, and absolute forms of relative paths. Folder
// texts come without a trailing '/' (except the root "/"). Failures set
// lastFileError() (files.h). Any thread; the current directory is the
// process's, shared by all threads.
namespace host {

[[nodiscard]] std::optional<std::string> currentDirectory();
[[nodiscard]] bool setCurrentDirectory(std::string_view path);

// The running program's file and the folder holding it.
[[nodiscard]] std::optional<std::string> executablePath();
[[nodiscard]] std::optional<std::string> executableDirectory();

// $TMPDIR when set and not empty, else /tmp. The folder is not checked.
[[nodiscard]] std::string temporaryFolder();

enum class KnownFolder {
    // Per-user settings that travel with the user: $XDG_CONFIG_HOME, else
    // ~/.config.
    RoamingAppData,
    // Per-user program data: $XDG_DATA_HOME, else ~/.local/share.
    ProgramData,
    // Per-user data of this computer that may be thrown away and made again
    // (the embedded browser's cache): $XDG_CACHE_HOME, else ~/.cache.
    LocalAppData,
};
// The folder's path, or an empty text when it cannot be determined (no
// usable variable and no home) or the kind is unknown. A relative
// $XDG_CONFIG_HOME, $XDG_DATA_HOME or $XDG_CACHE_HOME is ignored, as the XDG
// rules demand.
[[nodiscard]] std::string knownFolder(KnownFolder folder);

// The absolute form of a path, as the current directory resolves it:
// "." and empty components dropped, ".." taking away the component before
// it (never above the root), a trailing '/' kept. Links are not resolved and
// nothing needs to exist. Fails for an empty path.
[[nodiscard]] std::optional<std::string> fullPath(std::string_view path);

}  // namespace host
