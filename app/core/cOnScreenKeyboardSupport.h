#pragma once

#include <memory>

namespace zemUI {
class cFrame;
}

namespace Lumivor {

// The system's on-screen keyboard support for the main window, which the
// UI manager starts while the main window is displayable and stops when it
// is not; without one it starts nothing. The desktop program installs none
// (its text fields ask host/'s on-screen keyboard themselves); tests install
// a fake. Main thread.
class cOnScreenKeyboardSupport {
public:
    virtual ~cOnScreenKeyboardSupport();
    // The window has its native window by now.
    virtual void start(const std::shared_ptr<zemUI::cFrame>& mainWindow) = 0;
    virtual void stop() = 0;
};

// Null removes it.
void installOnScreenKeyboardSupport(std::shared_ptr<cOnScreenKeyboardSupport> support);
// Empty when none is installed.
std::shared_ptr<cOnScreenKeyboardSupport> getOnScreenKeyboardSupport();

}  // namespace Lumivor
