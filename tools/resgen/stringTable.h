#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace resgen {

// String id -> text of one language.
using StringTable = std::map<std::uint16_t, std::u16string>;

// Adds the strings of a UTF-8 table file to the table. A line is a decimal id
// from 0 to 65535, one tab and the text; in the text "\n", "\r", "\t" and "\\"
// stand for a line feed, a carriage return, a tab and a backslash, and any
// other backslash is refused. A leading byte-order mark, a '\r' before each
// line's end, blank lines and lines starting with '#' are skipped. Throws
// std::runtime_error naming the file and line for a malformed line, an id
// already in the table, or a text longer than 65535 UTF-16 units.
void readStringTable(const std::filesystem::path& file, StringTable& table);

// The table as string blocks in the layout of the Windows string resource:
// block (id >> 4) + 1 holds ids with the same high bits, position id & 15;
// each of its 16 entries is a unit count followed by that many UTF-16 units
// (no terminator; 0 for a position without text). Only blocks holding at
// least one id are made.
[[nodiscard]] std::map<std::uint16_t, std::vector<char16_t>> stringBlocks(const StringTable& table);

}  // namespace resgen
