#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace resgen {

// The executable's version resource in the layout of the Windows
// VS_VERSIONINFO tree: the fixed file information, then StringFileInfo with
// the one string block "040904b0" (English (United States), Unicode) holding
// "ProductVersion" and "FileVersion", then VarFileInfo with its
// "Translation". Every node is wLength, wValueLength, wType, a NUL-terminated
// UTF-16 key, its value and its children, each starting on a 4-byte boundary
// of the resource; wLength counts the node up to the end of its last child.
// The product version is dotted decimal ("6.0.0"); the file version is the
// build number ("0"), which the fixed part carries as the fourth component.
// Throws std::runtime_error when either version is not made of numbers.
[[nodiscard]] std::vector<std::uint8_t> versionInfo(std::string_view productVersion, std::string_view fileVersion);

}  // namespace resgen
