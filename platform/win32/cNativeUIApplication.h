#pragma once

#include "core/cNativeApplication.h"

#include <cstdint>
#include <vector>

namespace zemUI {

// The native application of the windowed program: its body is the main
// thread's message loop, which modal frames run again, nested, until the quit
// message that ends their run; each loop answers the code of the quit
// message that ended it. Made and destroyed on the main thread; making it
// chooses the overlay controls' theme from the system's app mode, before any
// window exists.
class cNativeUIApplication : public zemCore::cNativeApplication {
public:
    explicit cNativeUIApplication(std::vector<zemCore::cString> arguments);

    // The message loop, until the quit message; its code.
    std::int32_t run() override;
};

// The process's native application when it is the windowed one; null otherwise.
cNativeUIApplication* getNativeUIApplication();

}  // namespace zemUI
