#pragma once

#include "host/window/nativeDisplay.h"

#include <string>

namespace host::testing {

// One connection to an X server and a plain mapped window on it, made
// without the display back end: what a benchmark presents a 3D view into
// when it measures the window surface alone. The connection is the one the
// 3D device makes its contexts on while the object lives.
class cX11BareWindow {
public:
    cX11BareWindow(const std::string& displayName, int width, int height);
    ~cX11BareWindow();
    cX11BareWindow(const cX11BareWindow&) = delete;
    cX11BareWindow& operator=(const cX11BareWindow&) = delete;

    [[nodiscard]] bool isOpen() const { return mWindow != 0; }
    // The window as the display's native window provider gives one.
    [[nodiscard]] sNativeWindow nativeWindow() const { return {mConnection, mWindow, mVisual}; }
    // Returns once the server has carried out every request made so far.
    void sync() const;

private:
    void* mConnection = nullptr;
    std::uintptr_t mWindow = 0;
    std::uint32_t mVisual = 0;
};

}  // namespace host::testing
