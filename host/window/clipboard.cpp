/*
 * Holds the process's one clipboard store and carries its text to and from a desktop clipboard,
 * when one is installed. A thread opens the store, then empties, fills or reads it and closes it;
 * these calls check the recorded opener under the store's lock. Setting text or emptying also
 * makes an offer to the desktop clipboard, while text reads ask it first and fall back to the
 * stored blocks.
 */
#include "host/window/clipboard.h"

#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace host {

namespace {
struct sClipboardStore {
    std::mutex lock;
    std::optional<std::thread::id> opener;
    HWND owner = nullptr;
    std::map<UINT, std::vector<std::byte>> blocks;
    std::shared_ptr<cDesktopClipboard> desktop;
};

sClipboardStore& store() {
    static sClipboardStore clipboard;
    return clipboard;
}

// The caller holds the store's lock. With no opener the comparison is false, so a closed clipboard
// counts as opened by nobody.
bool openedHere(const sClipboardStore& clipboard) {
    return clipboard.opener == std::this_thread::get_id();
}

std::shared_ptr<cDesktopClipboard> desktop() {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    return clipboard.desktop;
}

// CF_UNICODETEXT's block without its ending null unit.
std::u16string textOf(std::span<const std::byte> data) {
    // An odd last byte is dropped: 7 bytes give 3 units. The text then ends at the first null, so
    // the units h, i, null, x give "hi".
    std::u16string text(data.size() / 2, u'\0');
    std::memcpy(text.data(), data.data(), text.size() * 2);
    if (const auto end = text.find(u'\0'); end != std::u16string::npos)
        text.resize(end);
    return text;
}

std::vector<std::byte> blockOf(const std::u16string& text) {
    // The bytes start as zero, so the unit left uncopied is the ending null: "hi" makes 6 bytes.
    std::vector<std::byte> block((text.size() + 1) * 2);
    std::memcpy(block.data(), text.data(), text.size() * 2);
    return block;
}
}  // namespace

bool openClipboard(HWND owner) {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    // The same thread may open again, which only replaces the owner. Opens are not counted, so a
    // single close ends them all.
    if (clipboard.opener && !openedHere(clipboard)) return false;
    clipboard.opener = std::this_thread::get_id();
    clipboard.owner = owner;
    return true;
}

bool closeClipboard() {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    if (!openedHere(clipboard)) return false;
    clipboard.opener.reset();
    clipboard.owner = nullptr;
    return true;
}

bool emptyClipboard() {
    // Copied under the lock but called after it, so the object outlives a replacement meanwhile
    // and may itself call back into the clipboard without deadlocking.
    std::shared_ptr<cDesktopClipboard> offeredTo;
    {
        auto& clipboard = store();
        std::lock_guard guard(clipboard.lock);
        if (!openedHere(clipboard)) return false;
        clipboard.blocks.clear();
        offeredTo = clipboard.desktop;
    }
    if (offeredTo) offeredTo->offer(std::nullopt);
    return true;
}

bool setClipboardData(UINT format, std::span<const std::byte> data) {
    std::shared_ptr<cDesktopClipboard> offeredTo;
    {
        auto& clipboard = store();
        std::lock_guard guard(clipboard.lock);
        if (!openedHere(clipboard)) return false;
        clipboard.blocks[format] = std::vector<std::byte>(data.begin(), data.end());
        if (format == CF_UNICODETEXT) offeredTo = clipboard.desktop;
    }
    if (offeredTo) offeredTo->offer(textOf(data));
    return true;
}

std::optional<std::vector<std::byte>> getClipboardData(UINT format) {
    // Fetched before the lock below, since desktop() takes the same non-recursive mutex.
    const auto other = format == CF_UNICODETEXT ? desktop() : nullptr;
    {
        auto& clipboard = store();
        std::lock_guard guard(clipboard.lock);
        if (!openedHere(clipboard)) return std::nullopt;
    }
    // Asked without the lock: reading another program's text serves the
    // display meanwhile, whose windows may use the clipboard too.
    if (other && other->ownedElsewhere()) {
        const auto text = other->readText();
        // Blocks of our own are outdated while another program owns the clipboard, so they do not
        // stand in for its missing text.
        if (!text) return std::nullopt;
        return blockOf(*text);
    }
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    const auto found = clipboard.blocks.find(format);
    if (found == clipboard.blocks.end()) return std::nullopt;
    return found->second;
}

bool isClipboardFormatAvailable(UINT format) {
    const auto other = format == CF_UNICODETEXT ? desktop() : nullptr;
    if (other && other->ownedElsewhere()) return other->hasText();
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    return clipboard.blocks.contains(format);
}

void setDesktopClipboard(std::shared_ptr<cDesktopClipboard> desktopClipboard) {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    clipboard.desktop = std::move(desktopClipboard);
}

}  // namespace host
