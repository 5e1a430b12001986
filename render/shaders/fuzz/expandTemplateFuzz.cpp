// Expands any text as a program insert into a small template of all six
// layouts, or, when the first byte is odd, splits the rest at its first NUL
// into a template and an insert. Datasets bring their own shader texts, so
// either side may be anything: a refusal must be a cExceptionBase, and a
// crash or a sanitizer report is a fault.

#include "render/shaders/expandTemplate.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string crlfTemplate() {
    std::string text = "#version 450\r\n//FORWARD\r\n";
    for (const char* letters : {"LT", "L", "LNC", "LN", "LNTT", "LNT"})
        text += std::string("PixelOut Shader") + letters + "(In i) {\r\n    if (x) {\r\n    }\r\n//EARLY\r\n"
                "//RETURN\r\n    return o;\r\n}\r\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string shaderTemplate = crlfTemplate();
    std::string_view insert = rest;
    if ((data[0] & 1) != 0) {
        const std::size_t split = rest.find('\0');
        shaderTemplate = std::string(rest.substr(0, split));
        insert = split == std::string_view::npos ? std::string_view{} : rest.substr(split + 1);
    }
    for (const auto kind : {zemGraphics::ShaderTemplateKind::Pixel, zemGraphics::ShaderTemplateKind::Vertex}) {
        try {
            zemGraphics::expandTemplate(zemCore::cString(shaderTemplate), kind, zemCore::cString(std::string(insert)),
                                        zemCore::cString("fuzz"));
        } catch (const zemCore::cExceptionBase&) {
        }
    }
    return 0;
}
