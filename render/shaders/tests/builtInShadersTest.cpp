/*
 * Checks the built-in shader texts together with expandTemplate. One test guards the line ends
 * that the expansion relies on, two compare single entry functions before and after an insert is
 * expanded, and the last compiles the plain and expanded texts for every vertex layout. The
 * placement tests work on the text alone, so they show where code landed, while the compile test
 * shows that the result is valid HLSL.
 */
#include "render/shaders/expandTemplate.h"

#include "render/shaders/tests/ShaderTestSupport.h"

#include "host/gfx/d3dcompiler.h"

#include <gtest/gtest.h>

#include <string>

using renderTest::cResourceInclude;
using renderTest::resourceText;
using zemGraphics::expandTemplate;
using zemGraphics::ShaderTemplateKind;

namespace {

// The compiler's complaint, or empty when the text compiles.
std::string compileErrors(const std::string& text, const std::string& entry, const char* target,
                          const host::D3D_SHADER_MACRO* defines) {
    // Owns the included texts, so it has to outlive the D3DCompile call that reads them.
    cResourceInclude include;
    host::ID3DBlob* code = nullptr;
    host::ID3DBlob* errors = nullptr;
    const host::HRESULT result = host::D3DCompile(text.data(), text.size(), "shader", defines, &include, entry.c_str(),
                                                  target, host::D3DCOMPILE_ENABLE_STRICTNESS, 0, &code, &errors);
    // Copied out before the blob is released. The blob may be null, and it may also hold mere
    // warnings from a compile that succeeded.
    std::string messages = errors ? std::string(static_cast<const char*>(errors->GetBufferPointer()),
                                                errors->GetBufferSize())
                                  : std::string{};
    if (code)
        code->Release();
    if (errors)
        errors->Release();
    // The result code decides, not the messages, so warnings are dropped on success. A failure
    // without messages becomes "failed", since an empty string would read as success.
    return host::SUCCEEDED(result) ? std::string{} : messages.empty() ? std::string("failed") : messages;
}

// expandTemplate searches for markers such as "//RETURN\r\n" with the CR LF included, and steps
// two units past a tag when it sees a CR. A text stored with bare LF would have none of its
// markers found.
TEST(builtInShadersTest, TextsAreStoredWithCrLfLineEnds) {
    for (const char* name : {"ShaderTypeDefines.hlsl", "Standard_VS.hlsl", "Standard_PS.hlsl", "Default_VS.hlsl",
                             "Default_PS.hlsl", "PlaneClipping_PS.hlsl", "SliceVisualization_PS.hlsl"}) {
        const std::string text = resourceText(name);
        // An empty text has no line ends to check and would pass the loop below unnoticed.
        ASSERT_FALSE(text.empty()) << name;
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << " at " << at;
    }
}

// The clip-plane insert adds its test before the early marker of the lit
// position layouts and only a name line to LT and L; LNTT and LNC stay.
TEST(builtInShadersTest, PlaneClippingGoesIntoTheLitPositionLayouts) {
    const std::string pixel = resourceText("Default_PS.hlsl");
    const std::string clipped =
        expandTemplate(zemCore::cString(pixel), ShaderTemplateKind::Pixel,
                       zemCore::cString(resourceText("PlaneClipping_PS.hlsl")), zemCore::cString("planeClipping"))
            .toStdString();
    const auto functionOf = [](const std::string& text, const std::string& letters) {
        // Cuts from the function's head through the first brace that is followed by CR LF. With
        // the head at 100 and that brace at 180 the length is 180 + 3 - 100 = 83, which takes in
        // the brace and its line end.
        const std::size_t head = text.find("PixelOut Shader" + letters + "(");
        return head == std::string::npos ? std::string{} : text.substr(head, text.find("}\r\n", head) + 3 - head);
    };
    for (const std::string letters : {"LNT", "LN"}) {
        const std::string function = functionOf(clipped, letters);
        const std::size_t test = function.find("discard;");
        ASSERT_NE(test, std::string::npos) << letters;
        // The clip test has to follow the colour assignment. A missing assignment gives npos, the
        // largest value, and so fails here as well.
        EXPECT_LT(function.find("output.color = color" + letters), test);
        EXPECT_LT(test, function.find("//EARLY\r\n"));
    }
    for (const std::string letters : {"LT", "L"}) {
        // A block without "<EARLY>" goes in just before "//RETURN" under its name line, and that
        // line is written even when the block is empty. The expected text is therefore the
        // original function plus this one line.
        std::string expected = functionOf(pixel, letters);
        expected.insert(expected.find("//RETURN"), "//planeClipping\r\n");
        EXPECT_EQ(functionOf(clipped, letters), expected);
    }
    // A layout for which the insert has no block is copied whole, without even a name line.
    for (const std::string letters : {"LNTT", "LNC"})
        EXPECT_EQ(functionOf(clipped, letters), functionOf(pixel, letters));
}

// The slice mask is late code of LNT, the rectangle's layout, placed
// before the final conversion; every other layout stays as it was.
TEST(builtInShadersTest, SliceMaskGoesIntoTheTexturedLitLayoutOnly) {
    const std::string pixel = resourceText("Default_PS.hlsl");
    const std::string masked =
        expandTemplate(zemCore::cString(pixel), ShaderTemplateKind::Pixel,
                       zemCore::cString(resourceText("SliceVisualization_PS.hlsl")), zemCore::cString("maskShader"))
            .toStdString();
    const auto functionOf = [](const std::string& text, const std::string& letters) {
        const std::size_t head = text.find("PixelOut Shader" + letters + "(");
        return head == std::string::npos ? std::string{} : text.substr(head, text.find("}\r\n", head) + 3 - head);
    };
    const std::string function = functionOf(masked, "LNT");
    const std::size_t mask = function.find("applySliceMask");
    ASSERT_NE(mask, std::string::npos);
    // A discard behind the early marker shows that the mask was placed as late code. Early code
    // would stand in front of the marker.
    EXPECT_LT(function.find("//EARLY\r\n"), function.find("discard;"));
    EXPECT_LT(mask, function.find("//RETURN\r\n"));
    for (const std::string letters : {"LN", "LT", "L", "LNTT", "LNC"})
        EXPECT_EQ(functionOf(masked, letters), functionOf(pixel, letters)) << letters;
}

TEST(builtInShadersTest, EveryTemplateCompilesForEveryLayout) {
    const std::string vertex = resourceText("Default_VS.hlsl");
    const std::string pixel = resourceText("Default_PS.hlsl");
    // The expansion writes the entry functions out again one by one in its own order, so compiling
    // each entry below also shows that none was lost or cut short.
    const std::string clipped =
        expandTemplate(zemCore::cString(pixel), ShaderTemplateKind::Pixel,
                       zemCore::cString(resourceText("PlaneClipping_PS.hlsl")), zemCore::cString("planeClipping"))
            .toStdString();
    const std::string masked =
        expandTemplate(zemCore::cString(pixel), ShaderTemplateKind::Pixel,
                       zemCore::cString(resourceText("SliceVisualization_PS.hlsl")), zemCore::cString("maskShader"))
            .toStdString();
    // A vertex template has no forward marker, so an insert leaves it as it is.
    EXPECT_EQ(expandTemplate(zemCore::cString(vertex), ShaderTemplateKind::Vertex,
                             zemCore::cString(resourceText("PlaneClipping_PS.hlsl")), zemCore::cString("planeClipping"))
                  .toStdString(),
              vertex);
    // The null pair ends a macro list, so this one defines nothing.
    const host::D3D_SHADER_MACRO mono[] = {{nullptr, nullptr}};
    const host::D3D_SHADER_MACRO stereo[] = {{"InstancedStereoMacro", "1"}, {nullptr, nullptr}};
    // Both arrays decay to pointers, which lets the comparison with stereo below tell the passes
    // apart by address.
    for (const auto* defines : {mono, stereo}) {
        // Two macro lists, six layouts and four texts make 48 compiles. EXPECT rather than ASSERT
        // lets one run report every combination that fails.
        for (const std::string_view letters : zemGraphics::kVertexLayoutLetters) {
            const std::string entry = "Shader" + std::string(letters);
            const char* what = defines == stereo ? " (stereo)" : "";
            EXPECT_EQ(compileErrors(vertex, entry, "vs_5_0", defines), "") << entry << what;
            EXPECT_EQ(compileErrors(pixel, entry, "ps_5_0", defines), "") << entry << what;
            EXPECT_EQ(compileErrors(clipped, entry, "ps_5_0", defines), "") << entry << " clipped" << what;
            EXPECT_EQ(compileErrors(masked, entry, "ps_5_0", defines), "") << entry << " masked" << what;
        }
    }
}

}  // namespace
