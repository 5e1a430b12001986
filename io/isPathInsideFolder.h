#pragma once

#include <string_view>

namespace zemIO {

// Whether the name, joined to a folder, names a file inside it: relative, no
// scheme, drive or server, no NUL, every component non-empty ('/' and '\'
// both separate them) and no ".." above the folder. Names that files hand us
// (manifests, descriptions, models) are joined to their folder; any other
// form would name a place of the file's choosing.
[[nodiscard]] bool isPathInsideFolder(std::string_view name);

}  // namespace zemIO
