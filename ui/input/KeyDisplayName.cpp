/*
 * Names keys for display and tells which of them imply Shift; both functions test fixed key
 * numbers first and then use the character code from the key-type table.
 */
#include "ui/input/KeyDisplayName.h"

namespace zemUI {

namespace {
bool isDisplayedCharacter(std::int32_t code) {
    if (code >= 'A' && code <= 'Z') return true;
    if (code >= '0' && code <= '9') return true;
    switch (code) {
        case ',':
        case '.':
        case '/':
        case '<':
        case '>':
        case '?':
            return true;
        default:
            return false;
    }
}

cString characterText(std::int32_t code) {
    // The second unit is the terminator, since the string is passed on without a length.
    const char16_t units[] = {static_cast<char16_t>(code), 0};
    return cString(units);
}
}  // namespace

cString keyDisplayName(KeyType key) {
    // These keys are answered before the table is read, so 43 gives "Minus" and not a character.
    switch (key) {
        case 11: return cString("^");
        case 21: return cString("Down Arrow");
        case 25: return cString("Enter");
        case 29: return cString("Del");
        case 38: return cString("Left Arrow");
        case 43: return cString("Minus");
        case 52: return cString("Plus");
        case 57: return cString("Right Arrow");
        case 65: return cString("Space");
        case 73: return cString("Up Arrow");
        default: break;
    }
    const std::int32_t code = getKeyType(key).code;
    // The symbol keys' character, not their table name: one of those names
    // is two characters that are not the key's.
    if (isDisplayedCharacter(code) || key == 44 || (key >= 170 && key <= 183)) return characterText(code);
    return cString("Undefined");
}

bool keyImpliesShift(KeyType key) {
    // These two keys are decided by number, the rest by character, so any key type whose code is
    // <, > or ? counts.
    if (key == 43 || key == 52) return true;
    const std::int32_t code = getKeyType(key).code;
    return code == '<' || code == '>' || code == '?';
}

}  // namespace zemUI
