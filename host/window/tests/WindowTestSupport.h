#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace windowTest {

// Only a guard against hanging: every wait on it ends as soon as its event
// happens.
inline constexpr std::chrono::seconds kGuard{20};

// The future's value once it is ready, within the guard; a future still
// waiting then belongs to a stuck thread, which cannot be joined, so the run
// ends.
template <typename T>
T awaited(std::future<T>&& future) {
    if (future.wait_for(kGuard) != std::future_status::ready) {
        ADD_FAILURE() << "a thread is stuck";
        std::abort();
    }
    return future.get();
}

// The text's characters as UTF-16 units; for ASCII texts.
inline std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace windowTest
