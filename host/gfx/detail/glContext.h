#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The one OpenGL 4.5 core context of the process: an EGL context made
// current on the main thread on first use and kept until the process ends.
// Its EGL display is on the X11 platform, with the connection of the display
// that makes native windows, when that is open before the first use (so 3D
// views can show in their windows); else on Mesa's surfaceless platform.
// Coordinates follow Direct3D: clip control upper-left with depth 0..1, sRGB
// framebuffer writes on.
namespace host::gfx {

// Makes sure the context exists and is current; false when EGL or the GL
// version is missing (device creation then fails).
[[nodiscard]] bool ensureGlContext();
// GL_RENDERER of the context; empty without one.
[[nodiscard]] const std::string& glRendererName();

// An EGL window surface on a native window, which a swap chain presents
// into. Main thread, like the context.
class cWindowSurface {
public:
    ~cWindowSurface();
    cWindowSurface(const cWindowSurface&) = delete;
    cWindowSurface& operator=(const cWindowSurface&) = delete;

    // Copies the texture (a 2D GL texture, rows top first as Direct3D has
    // them) into the window the right way up and swaps at once (interval
    // 0). False when EGL refuses.
    bool present(std::uint32_t texture, std::int32_t width, std::int32_t height);

private:
    friend std::unique_ptr<cWindowSurface> makeWindowSurface(std::uintptr_t, std::uint32_t);
    explicit cWindowSurface(void* surface) : mSurface(surface) {}
    void* mSurface;
    std::uint32_t mReadFramebuffer = 0;
};

// A window surface on the X window (of the visual), or null when the context
// is not on the X11 platform or EGL refuses.
[[nodiscard]] std::unique_ptr<cWindowSurface> makeWindowSurface(std::uintptr_t window, std::uint32_t visual);

}  // namespace host::gfx
