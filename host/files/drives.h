#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The drives a dataset disk may be on. Windows names them D: to Z:; here
// they are the mount points of removable and external file systems: those
// the desktop mounts for the user (/media/<user>/NAME, /run/media/<user>/NAME)
// and those an administrator mounts by hand (/mnt/NAME). Any thread.
namespace host {

// The mount points of the process's mount table (/proc/self/mountinfo) that
// are dataset drives, sorted by path, each once; empty when the table cannot
// be read. A list installed by setRemovableMountPoints takes its place.
[[nodiscard]] std::vector<std::string> removableMountPoints();

// The same chosen from a text of the form of /proc/self/mountinfo for the
// user of that name: the fifth field of each line, with the table's octal
// escapes (\040 for a blank) decoded.
[[nodiscard]] std::vector<std::string> removableMountPointsIn(std::string_view mountInfo, std::string_view user);

// Replaces what removableMountPoints answers, for tests; nullopt goes back to
// the mount table. Returns the list installed before.
std::optional<std::vector<std::string>> setRemovableMountPoints(std::optional<std::vector<std::string>> points);

}  // namespace host
