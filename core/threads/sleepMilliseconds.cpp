/*
 * Turns the plain count into a chrono duration for the standard library's sleep.
 */
#include "core/threads/sleepMilliseconds.h"

#include <chrono>
#include <thread>

namespace zemCore {

void sleepMilliseconds(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zemCore
