#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

namespace threadsTest {

// Only a guard against a hang: no test depends on how long anything takes.
template <typename T>
T resultOf(std::future<T>& future) {
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "a thread is stuck";
        std::abort();  // a stuck thread cannot be joined
    }
    return future.get();
}

}  // namespace threadsTest
