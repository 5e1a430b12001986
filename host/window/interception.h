#pragma once

#include <functional>

// Interception of the functions the host reaches through tables of function
// pointers (the theme functions, the task dialog, window creation for task
// dialogs): entries attached or detached after begin change together at
// commit, on the thread that began the transaction; abort drops them.
// Attaching puts the replacement into the entry; detaching puts back what
// the entry held before the attach. Errors: a transaction already open (or
// none open, or another thread's), and at commit an entry already holding
// its replacement on attach or not holding it on detach (then nothing
// changes). Any thread; one lock keeps the transaction whole and is not
// held while the changes are made.
namespace host {

inline constexpr long NO_ERROR = 0;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_INVALID_OPERATION = 4317;

long detourTransactionBegin();
long detourTransactionCommit();
long detourTransactionAbort();

namespace detail {
// The thread's open transaction takes the change; false when it has none.
bool queueDetour(std::function<bool()> valid, std::function<void()> apply);
}  // namespace detail

template <class F>
long detourAttach(F* entry, F replacement) {
    const bool queued = detail::queueDetour([entry, replacement] { return *entry != replacement; },
                                            [entry, replacement] { *entry = replacement; });
    return queued ? NO_ERROR : ERROR_INVALID_OPERATION;
}

// `previous` is what the entry held before the attach.
template <class F>
long detourDetach(F* entry, F replacement, F previous) {
    const bool queued = detail::queueDetour([entry, replacement] { return *entry == replacement; },
                                            [entry, previous] { *entry = previous; });
    return queued ? NO_ERROR : ERROR_INVALID_OPERATION;
}

}  // namespace host
