#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace lumivorTesting {

// Runs `body` on a new thread whose stack holds `stackBytes` and waits for
// it: tests of code that must not recurse as deep as its data give it a
// stack too small for that. False when the thread could not be made.
inline bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool made = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                      pthread_create(
                          &thread, &attributes,
                          [](void* run) -> void* {
                              (*static_cast<const std::function<void()>*>(run))();
                              return nullptr;
                          },
                          const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attributes);
    return made && pthread_join(thread, nullptr) == 0;
}

}  // namespace lumivorTesting
