#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace host {

// Fills the bytes with random ones; false when it cannot.
using RandomFill = std::function<bool(std::span<std::uint8_t> bytes)>;

// A new random (version 4) UUID as text: five groups of 8, 4, 4, 4 and 12
// upper-case hexadecimal digits joined by "-", no braces. The empty text when
// no random bytes can be had.
[[nodiscard]] std::string newUuidText();
// The same from another source of random bytes; tests give their own.
[[nodiscard]] std::string newUuidText(const RandomFill& fillRandom);

}  // namespace host
