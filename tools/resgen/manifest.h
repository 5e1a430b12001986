#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace resgen {

// The type that marks a string table in the manifest; its file holds
// "id<TAB>text" lines and becomes blocks of 16 strings.
inline constexpr std::u16string_view stringTableType = u"STRINGTABLE";

// One line of a resource manifest: "type name language file", separated by
// blanks or tabs. Blank lines and lines starting with '#' are skipped.
struct sManifestEntry {
    std::u16string type;
    // "-" for a string table, whose blocks are named by number.
    std::u16string name;
    // A Windows language id (1033 English (United States), 1041 Japanese, ...).
    std::uint16_t language = 0;
    // Absolute; a relative path in the manifest is taken from its folder.
    std::filesystem::path file;
    int line = 0;
};

// Reads and checks a manifest and appends its entries: four fields a line, a
// language from 0 to 65535, UTF-8 types and names, an existing regular file,
// and no two items with the same type, name and language (compared without
// regard to ASCII case, as the lookup compares them), also against the
// entries already there (those of earlier manifests). Throws
// std::runtime_error naming the manifest and line.
void readManifest(const std::filesystem::path& manifest, std::vector<sManifestEntry>& entries);

}  // namespace resgen
