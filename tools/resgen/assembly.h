#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace resgen {

// One resource for the index. A type or name is a text, or when the text is
// empty the number beside it.
struct sResourceItem {
    std::u16string typeText;
    std::uint16_t typeNumber = 0;
    std::u16string nameText;
    std::uint16_t nameNumber = 0;
    std::uint16_t language = 0;
    // The bytes come from this file by .incbin when it is set, else from bytes.
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes;
};

// GNU assembler source that puts every item's bytes in read-only data and
// defines the index the host layer reads (host/system/resources.cpp):
//   lumivorResourceIndex: per item seven address-sized words, in this order:
//     type number, type text, name number, name text, bytes, size, language
//     (a text is a NUL-terminated UTF-16 string, or 0 when the number names
//     it; a number is 0 when a text names it)
//   lumivorResourceCount: one address-sized word, the number of items.
// The two layouts must change together.
[[nodiscard]] std::string assemblyFor(const std::vector<sResourceItem>& items, const std::string& source);

}  // namespace resgen
