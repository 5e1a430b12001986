#pragma once

#include <string>
#include <string_view>

// The text conversions of the CLIPBOARD selection: plain functions.
namespace host::x11 {

// STRING is Latin-1: a character outside it becomes "?" (one for a
// surrogate pair).
[[nodiscard]] std::string latin1Of(std::u16string_view text);
[[nodiscard]] std::u16string textOfLatin1(std::string_view latin1);

// The pieces of an INCR transfer: how many bytes go in the piece that starts
// at `sent`, at most `limit` (0 once everything went: the ending piece).
[[nodiscard]] std::size_t nextPiece(std::size_t total, std::size_t sent, std::size_t limit);

}  // namespace host::x11
