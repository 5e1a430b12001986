#pragma once

#include "scene/nodes/cShaderProgram.h"

#include <cstdint>
#include <vector>

namespace zemGraphics::detail {

// The constant-buffer image of a program's arguments at register b2, in
// 32-bit words. Scalars and vectors fill 16-byte registers in order and
// start a new one when they would straddle it; arrays start on a register
// and keep each element 16 bytes apart, as the shaders' packing lays them
// out. The size is a whole number of registers, 0 without arguments.
std::uint32_t shaderArgumentBytes(const zemCore::cArray<ShaderArgument>& arguments);

// The words of the buffer, zero where no argument lies.
std::vector<std::uint32_t> packShaderArguments(const zemCore::cArray<ShaderArgument>& arguments);

}  // namespace zemGraphics::detail
