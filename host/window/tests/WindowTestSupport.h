#pragma once

#include <chrono>
#include <string>

namespace windowTest {

// Only a guard against hanging: every wait on it ends as soon as its event
// happens.
inline constexpr std::chrono::seconds kGuard{20};

// The text's characters as UTF-16 units; for ASCII texts.
inline std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace windowTest
