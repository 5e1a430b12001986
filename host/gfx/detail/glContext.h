#pragma once

#include <string>

// The one OpenGL 4.5 core context of the process: an EGL context on Mesa's
// surfaceless platform, made current on the main thread on first use and
// kept until the process ends. Coordinates follow Direct3D: clip control
// upper-left with depth 0..1, sRGB framebuffer writes on.
namespace host::gfx {

// Makes sure the context exists and is current; false when EGL or the GL
// version is missing (device creation then fails).
[[nodiscard]] bool ensureGlContext();
// GL_RENDERER of the context; empty without one.
[[nodiscard]] const std::string& glRendererName();

}  // namespace host::gfx
