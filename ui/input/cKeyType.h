#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <map>

namespace zemUI {

using zemCore::cString;

// A key, named independently of the platform: 1 to 183, 0 for no key. Key
// events, menu accelerators and text input speak in key types; only the
// translation to and from the platform's key codes (getVirtualKeyCode) knows
// the keyboard.
using KeyType = std::int32_t;

// The key types that controls of their own answer by name.
inline constexpr KeyType kDownKey = 21;
inline constexpr KeyType kEnterKey = 25;
inline constexpr KeyType kEscapeKey = 27;
inline constexpr KeyType kUpKey = 73;

// What a key type stands for: its character code (the code point of a
// printable character, a control code for a few editing keys, the
// virtual-key code of Alt, Control and Shift, 0 for keys without a
// character) and, for a few symbol keys only, a display name. Default-made:
// code -1, no name.
class cKeyType {
public:
    cKeyType() = default;
    cKeyType(std::int32_t code, const cString& name);
    cKeyType(const cKeyType& other) = default;
    cKeyType& operator=(const cKeyType& other) = default;
    virtual ~cKeyType();

    std::int32_t code = -1;
    cString name;
};

using KeyTypeTable = std::map<KeyType, cKeyType>;

// A new table of the 183 key types with their codes and names. The
// process-wide table below is made from it once, on first use.
KeyTypeTable makeKeyTypeTable();

// The process-wide table's entry for the key type. A key type the table
// lacks (0, or above 183) is added with code -1 and no name, so the same
// entry answers next time; entries are never removed, so the reference
// stays valid until the process ends.
//
// The table, like the whole input layer, belongs to the main thread: it has
// no lock, and a lookup may add to it.
cKeyType& getKeyType(KeyType key);

// The key type whose code this is, the smallest one where several share it
// (code 8 gives 8, not 29); 0 when none has it. Answers from a reverse table
// made once from the table of makeKeyTypeTable, which entries added by
// getKeyType never change. Main thread.
KeyType keyTypeFromCode(std::int32_t code);

// The text that names the key among the modifiers: "Alt" (2), "Control"
// (16) and "Shift" (63); any other key type its table name when it has one,
// else the single character whose code is its virtual-key code. Main thread.
cString getKeyText(KeyType key);

}  // namespace zemUI
