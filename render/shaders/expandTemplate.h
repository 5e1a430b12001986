#pragma once

#include "core/text/cString.h"

#include <array>
#include <string_view>

namespace zemGraphics {

// The vertex layouts every shader text covers, by layout index (0 LT, 1 LNT,
// 2 LNTT, 3 LN, 4 L, 5 LNC). The letters name each layout's entry point
// ("Shader" + letters) and its input and output structures.
inline constexpr std::array<std::string_view, 6> kVertexLayoutLetters{"LT", "LNT", "LNTT", "LN", "L", "LNC"};

// What the template's entry functions are: pixel functions return
// "PixelOut", vertex and geometry functions "VertexOut" + letters.
enum class ShaderTemplateKind { Pixel = 0, Vertex = 1 };

// Expands `insert` (a program's tagged additions) into `shaderTemplate` (a
// shader text with "//FORWARD", "//EARLY" and "//RETURN" markers) and returns
// the new text, which carries the markers again so that a further program can
// be expanded into it. `name` heads every inserted piece as a comment line
// and names the program in failures. A template without the forward marker,
// or an insert without "<FORWARD>", gives the template unchanged. Throws
// zemCore::cExceptionBase when a tag is left open, the template lacks an
// entry function of a layout, or early code finds no "//EARLY" marker.
// No state; any thread.
zemCore::cString expandTemplate(const zemCore::cString& shaderTemplate, ShaderTemplateKind kind,
                                const zemCore::cString& insert, const zemCore::cString& name);

}  // namespace zemGraphics
