#pragma once

#include "io/cUNCPath.h"

#include <optional>
#include <string>
#include <string_view>

namespace zemIO {

// The text that the host's file functions take for a location: the '/' text
// of a location without server and drive, unchanged (an absolute one from
// the root, a relative one from the current folder). A network location, a
// drive location (/C:/...) and the empty location name nothing here: they
// give no text, and the operation fails as on a missing file. The Windows
// path text would not do: it drops the leading '/' of /home/x.
[[nodiscard]] std::optional<std::string> nativePath(const cUNCPath& location);

// The whole path of a location as messages name it to people: the native
// path text where the host has one (/home/x/a.json), else the Windows path
// text (C:\data\a.json, \\server\share\a.json). The empty text for the empty
// location.
cString displayPathText(const cUNCPath& location);

// The location of a native path text. With isFolder the result is a folder
// location, so that names appended to it land inside it. A '\' in the text
// reads as a separator, as in every location text.
[[nodiscard]] cUNCPath locationFromNativePath(std::string_view text, bool isFolder = false);

}  // namespace zemIO
