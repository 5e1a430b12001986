/*
 * Collects pointer changes into one process-wide transaction and makes them together. Begin
 * records the calling thread as the owner, queueDetour adds pairs of a check and a change, and
 * commit or abort gives up the ownership and empties the list. Commit moves the list out under the
 * lock and works on its own copy afterwards.
 */
#include "host/window/interception.h"

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace host {

namespace {

struct sPendingDetour {
    std::function<bool()> valid;
    std::function<void()> apply;
};

struct sInterceptionState {
    std::mutex lock;
    std::optional<std::thread::id> transactionThread;
    std::vector<sPendingDetour> pending;
};

sInterceptionState& interceptionState() {
    static sInterceptionState instance;
    return instance;
}

}  // namespace

long detourTransactionBegin() {
    auto& state = interceptionState();
    std::lock_guard guard(state.lock);
    if (state.transactionThread) return ERROR_INVALID_OPERATION;
    state.transactionThread = std::this_thread::get_id();
    return NO_ERROR;
}

long detourTransactionCommit() {
    std::vector<sPendingDetour> changes;
    {
        auto& state = interceptionState();
        std::lock_guard guard(state.lock);
        // An empty optional differs from any thread id, so this one test refuses both a missing
        // transaction and another thread's.
        if (state.transactionThread != std::this_thread::get_id()) return ERROR_INVALID_OPERATION;
        state.transactionThread.reset();
        changes.swap(state.pending);
    }
    // All checks run before the first change, so they see the entries as they were before the
    // transaction: detaching a replacement that the same transaction attaches fails here.
    for (const auto& change : changes)
        if (!change.valid()) return ERROR_INVALID_HANDLE;
    for (const auto& change : changes) change.apply();
    return NO_ERROR;
}

long detourTransactionAbort() {
    auto& state = interceptionState();
    std::lock_guard guard(state.lock);
    if (state.transactionThread != std::this_thread::get_id()) return ERROR_INVALID_OPERATION;
    state.transactionThread.reset();
    state.pending.clear();
    return NO_ERROR;
}

namespace detail {

bool queueDetour(std::function<bool()> valid, std::function<void()> apply) {
    auto& state = interceptionState();
    std::lock_guard guard(state.lock);
    if (state.transactionThread != std::this_thread::get_id()) return false;
    state.pending.push_back({std::move(valid), std::move(apply)});
    return true;
}

}  // namespace detail

}  // namespace host
