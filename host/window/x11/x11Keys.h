#pragma once

#include <cstdint>

// The keyboard's translation from X keysyms to virtual-key codes: a plain
// function that the display feeds with what the server reports.
namespace host::x11 {

struct sVirtualKey {
    int code = 0;           // 0: a key without a virtual-key code
    bool extended = false;  // the extended bit of a key message
};

// `keysym` is the symbol the press gives with its modifiers (so the keypad
// gives digits only with Num Lock); `level0` and `level1` the key's symbols
// without and with Shift. Letters and digits come from the key's Latin
// symbol on either level, so layouts that type digits with Shift still give
// '0' to '9'.
[[nodiscard]] sVirtualKey virtualKeyOf(std::uint32_t keysym, std::uint32_t level0, std::uint32_t level1);

}  // namespace host::x11
