#include "host/window/clipboard.h"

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
};

sClipboardStore& store() {
    static sClipboardStore clipboard;
    return clipboard;
}

bool openedHere(const sClipboardStore& clipboard) {
    return clipboard.opener == std::this_thread::get_id();
}
}  // namespace

bool openClipboard(HWND owner) {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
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
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    if (!openedHere(clipboard)) return false;
    clipboard.blocks.clear();
    return true;
}

bool setClipboardData(UINT format, std::span<const std::byte> data) {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    if (!openedHere(clipboard)) return false;
    clipboard.blocks[format] = std::vector<std::byte>(data.begin(), data.end());
    return true;
}

std::optional<std::vector<std::byte>> getClipboardData(UINT format) {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    if (!openedHere(clipboard)) return std::nullopt;
    const auto found = clipboard.blocks.find(format);
    if (found == clipboard.blocks.end()) return std::nullopt;
    return found->second;
}

bool isClipboardFormatAvailable(UINT format) {
    auto& clipboard = store();
    std::lock_guard guard(clipboard.lock);
    return clipboard.blocks.contains(format);
}

}  // namespace host
