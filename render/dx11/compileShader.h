#pragma once

#include "core/text/cString.h"

#include "host/gfx/d3d11.h"
#include "host/gfx/d3dcompiler.h"

namespace zemGraphics {

// The shader stages a program compiles.
enum class ShaderStage { Pixel = 0, Vertex = 1, Geometry = 2 };

// Compiles `source` for one stage and vertex layout (0 to 5; its entry
// point "Shader" + the layout's letters, LNT for any other value) with the
// target of the device's feature level and the built-in resources as
// includes. `macros` ends with a pair of nulls. `messages` receives the
// compiler's text, empty without one. Throws zemCore::cExceptionBase with
// that text when the compile fails (the text also goes to the debugger).
// Returns the code, which the caller releases.
host::ID3DBlob* compileShader(host::ID3D11Device& device, ShaderStage stage, unsigned vertexLayout,
                              const zemCore::cString& source, const host::D3D_SHADER_MACRO* macros,
                              zemCore::cString& messages);

// The target suffix of a feature level ("_5_0", "_4_1", ...), empty for a
// level without one.
const char* shaderTargetSuffix(host::D3D_FEATURE_LEVEL level);

}  // namespace zemGraphics
