#include "host/window/subclass.h"

#include "host/window/messages.h"
#include "host/window/windows.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace host {

namespace {

struct sSubclass {
    SUBCLASSPROC proc;
    UINT_PTR id;
    DWORD_PTR refData;
};

struct sSubclassChain {
    WNDPROC original;
    std::vector<sSubclass> subclasses;  // the first hears a message first
};

struct sSubclassState {
    std::mutex lock;
    std::map<HWND, sSubclassChain> chains;
};

sSubclassState& subclassState() {
    static sSubclassState instance;
    return instance;
}

// The subclass procedures running on this thread, innermost last: where a
// defSubclassProc goes on from.
struct sRunningSubclass {
    HWND hwnd;
    SUBCLASSPROC proc;
    UINT_PTR id;
};
thread_local std::vector<sRunningSubclass> running;

// The message given to the chain's subclass after (proc, id), or to the
// first one without a pair; the window's procedure when none follows.
LRESULT callFrom(HWND hwnd, std::optional<sRunningSubclass> after, UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<sSubclass> next;
    WNDPROC original;
    {
        auto& state = subclassState();
        std::lock_guard guard(state.lock);
        const auto found = state.chains.find(hwnd);
        if (found == state.chains.end()) return defWindowProc(hwnd, message, wParam, lParam);
        original = found->second.original;
        const auto& subclasses = found->second.subclasses;
        std::size_t index = 0;
        if (after) {
            while (index < subclasses.size() &&
                   (subclasses[index].proc != after->proc || subclasses[index].id != after->id))
                ++index;
            ++index;
        }
        if (index < subclasses.size()) next = subclasses[index];
    }
    if (!next) {
        const LRESULT result = callWindowProc(original, hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            auto& state = subclassState();
            std::lock_guard guard(state.lock);
            state.chains.erase(hwnd);
        }
        return result;
    }
    running.push_back({hwnd, next->proc, next->id});
    const LRESULT result = next->proc(hwnd, message, wParam, lParam, next->id, next->refData);
    running.pop_back();
    return result;
}

}  // namespace

bool setWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
    if (proc == nullptr || !isWindow(hwnd)) return false;
    auto& state = subclassState();
    {
        std::lock_guard guard(state.lock);
        const auto found = state.chains.find(hwnd);
        if (found != state.chains.end()) {
            for (auto& subclass : found->second.subclasses)
                if (subclass.proc == proc && subclass.id == id) {
                    subclass.refData = refData;
                    return true;
                }
            auto& subclasses = found->second.subclasses;
            subclasses.insert(subclasses.begin(), {proc, id, refData});
            return true;
        }
    }
    const WNDPROC original = setWindowProc(hwnd, [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return callFrom(window, std::nullopt, message, wParam, lParam);
    });
    std::lock_guard guard(state.lock);
    state.chains[hwnd] = {original, {{proc, id, refData}}};
    return true;
}

bool getWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData) {
    auto& state = subclassState();
    std::lock_guard guard(state.lock);
    const auto found = state.chains.find(hwnd);
    if (found == state.chains.end()) return false;
    for (const auto& subclass : found->second.subclasses)
        if (subclass.proc == proc && subclass.id == id) {
            if (refData != nullptr) *refData = subclass.refData;
            return true;
        }
    return false;
}

// The window keeps the chain's procedure, which hands messages straight to
// its own once no subclass is left.
bool removeWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
    auto& state = subclassState();
    std::lock_guard guard(state.lock);
    const auto found = state.chains.find(hwnd);
    if (found == state.chains.end()) return false;
    auto& subclasses = found->second.subclasses;
    for (auto at = subclasses.begin(); at != subclasses.end(); ++at)
        if (at->proc == proc && at->id == id) {
            subclasses.erase(at);
            return true;
        }
    return false;
}

LRESULT defSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    for (auto at = running.rbegin(); at != running.rend(); ++at)
        if (at->hwnd == hwnd) return callFrom(hwnd, *at, message, wParam, lParam);
    return callFrom(hwnd, std::nullopt, message, wParam, lParam);
}

}  // namespace host
