#include "ui/menus/ClipboardText.h"

#include "host/window/clipboard.h"

#include <cstring>
#include <vector>

namespace zemUI {

bool setClipboardText(const zemCore::cString& text) {
    if (text.isEmpty()) return false;
    if (!host::openClipboard(nullptr)) return false;
    host::emptyClipboard();
    // The text with its terminating zero, (length + 1) × 2 bytes.
    const std::size_t size = (static_cast<std::size_t>(text.length()) + 1) * sizeof(char16_t);
    std::vector<std::byte> block(size);
    std::memcpy(block.data(), text.wideChars(), size);
    const bool stored = host::setClipboardData(host::CF_UNICODETEXT, block);
    host::closeClipboard();
    return stored;
}

bool getClipboardText(zemCore::cString& text) {
    if (!host::openClipboard(nullptr)) return false;
    const auto block = host::getClipboardData(host::CF_UNICODETEXT);
    host::closeClipboard();
    if (!block) return false;
    // Up to the first null unit; a block cut short of its terminator ends
    // with its last whole unit.
    std::vector<char16_t> units(block->size() / sizeof(char16_t) + 1, u'\0');
    std::memcpy(units.data(), block->data(), (units.size() - 1) * sizeof(char16_t));
    text = zemCore::cString(units.data());
    return true;
}

}  // namespace zemUI
