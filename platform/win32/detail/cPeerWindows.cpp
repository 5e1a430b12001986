/*
 * Keeps two process-wide tables: windows to their peers, filled by attach and read by find, and
 * the names of the window classes registered so far. The peer pointers are not owned, so a peer
 * must be detached before it is destroyed.
 */
#include "platform/win32/detail/cPeerWindows.h"

#include <set>
#include <string>
#include <unordered_map>

namespace zemUI::detail {

namespace {

std::unordered_map<host::HWND, cWIN32Component*>& peersByWindow() {
    static std::unordered_map<host::HWND, cWIN32Component*> peers;
    return peers;
}

}  // namespace

void cPeerWindows::attach(host::HWND window, cWIN32Component* peer) {
    // Attaching a window again replaces its peer.
    peersByWindow()[window] = peer;
}

void cPeerWindows::detach(host::HWND window) {
    peersByWindow().erase(window);
}

cWIN32Component* cPeerWindows::find(host::HWND window) {
    // Not by the window's procedure: a tool tip may have subclassed it.
    const auto& peers = peersByWindow();
    const auto found = peers.find(window);
    return found == peers.end() ? nullptr : found->second;
}

bool cPeerWindows::registerClassOnce(std::u16string_view name, const std::function<host::WNDCLASSEXW()>& describe) {
    static std::set<std::u16string, std::less<>> registered;
    if (registered.contains(name)) return true;
    // A failed registration is not remembered, so the next call tries again.
    if (host::registerClassEx(describe()) == 0) return false;
    registered.emplace(name);
    return true;
}

}  // namespace zemUI::detail
