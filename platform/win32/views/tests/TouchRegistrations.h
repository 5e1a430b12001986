#pragma once

#include "platform/win32/input/cNativeGestureEventProducer.h"

#include "host/window/handles.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zemWin32Test {

// Records the touch registrations of the gesture producers made while it
// is installed; the system's entries come back when it goes.
struct sTouchRegistrations {
    std::vector<host::HWND> registered;
    std::vector<host::HWND> unregistered;

    void install() {
        auto entries = zemUI::cNativeGestureEventProducer::systemUser32TouchEntries();
        entries.registerTouchWindow = [this](host::HWND window, std::uint32_t) {
            registered.push_back(window);
            return true;
        };
        entries.unregisterTouchWindow = [this](host::HWND window) {
            unregistered.push_back(window);
            return true;
        };
        zemUI::cNativeGestureEventProducer::setUser32TouchEntries(std::move(entries));
    }
    ~sTouchRegistrations() {
        using zemUI::cNativeGestureEventProducer;
        cNativeGestureEventProducer::setUser32TouchEntries(cNativeGestureEventProducer::systemUser32TouchEntries());
    }
};

}  // namespace zemWin32Test
