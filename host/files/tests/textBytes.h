#pragma once

#include <span>
#include <string_view>

namespace filesTest {

// The bytes of a text, as the file functions take them.
inline std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

}  // namespace filesTest
