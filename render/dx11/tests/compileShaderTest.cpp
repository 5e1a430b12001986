/*
 * Checks shader compilation at three levels: the include handler's lookup and its count of open
 * texts, the target suffix chosen for a feature level, and compileShader's code, messages and
 * exceptions. The first two need no device. The compile tests use a fixture that makes a hardware
 * device for each test and releases it afterwards. Their pixel texts are written inline, while
 * quoted includes are resolved by name during the compile.
 */
#include "render/dx11/compileShader.h"

#include "render/dx11/cDXInclude.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <string>

using namespace zemGraphics;

namespace {

TEST(cDXIncludeTest, ServesQuotedResourcesUntilClosed) {
    cDXInclude include;
    const void* data = nullptr;
    host::UINT bytes = 0;
    ASSERT_EQ(include.Open(host::D3D_INCLUDE_LOCAL, "ShaderTypeDefines.hlsl", nullptr, &data, &bytes), host::S_OK);
    // Copied by byte count while the text is still open, so the checks below do not depend on the
    // handler's own memory.
    const std::string text(static_cast<const char*>(data), bytes);
    EXPECT_NE(text.find("struct PixelOut"), std::string::npos);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    EXPECT_EQ(include.openCount(), 1u);
    // S_OK comes back for a foreign pointer too, so the open count is what tells a released text
    // from an ignored one.
    EXPECT_EQ(include.Close(&bytes), host::S_OK);  // not one of its texts
    EXPECT_EQ(include.openCount(), 1u);
    EXPECT_EQ(include.Close(data), host::S_OK);
    EXPECT_EQ(include.openCount(), 0u);

    // The same name opened above as a quoted include, so the refusal here comes from the include
    // type alone. Neither failed open may raise the count.
    EXPECT_EQ(include.Open(host::D3D_INCLUDE_SYSTEM, "ShaderTypeDefines.hlsl", nullptr, &data, &bytes),
              host::D3D11_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(include.Open(host::D3D_INCLUDE_LOCAL, "NoSuchShader.hlsl", nullptr, &data, &bytes),
              host::D3D11_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(include.openCount(), 0u);
}

TEST(compileShaderTest, TargetsFollowTheFeatureLevel) {
    // Levels from 11_0 up share one suffix, and 9_2 falls back to that of 9_1. A value that
    // matches no level gives an empty string.
    const struct {
        host::D3D_FEATURE_LEVEL level;
        const char* suffix;
    } cases[] = {
        {host::D3D_FEATURE_LEVEL_12_1, "_5_0"}, {host::D3D_FEATURE_LEVEL_11_1, "_5_0"},
        {host::D3D_FEATURE_LEVEL_11_0, "_5_0"}, {host::D3D_FEATURE_LEVEL_10_1, "_4_1"},
        {host::D3D_FEATURE_LEVEL_10_0, "_4_0"}, {host::D3D_FEATURE_LEVEL_9_3, "_4_0_level_9_3"},
        {host::D3D_FEATURE_LEVEL_9_2, "_4_0_level_9_1"}, {host::D3D_FEATURE_LEVEL_9_1, "_4_0_level_9_1"},
        {host::D3D_FEATURE_LEVEL(0x1234), ""},
    };
    for (const auto& testCase : cases)
        EXPECT_STREQ(shaderTargetSuffix(testCase.level), testCase.suffix) << std::hex << testCase.level;
}

class compileShaderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host::D3D11CreateDevice(nullptr, host::D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                          host::D3D11_SDK_VERSION, &device, nullptr, &context),
                  host::S_OK);
    }
    // Runs even when the assertion in SetUp fails, so either pointer may still be null here.
    void TearDown() override {
        if (context)
            context->Release();
        if (device)
            device->Release();
    }
    host::ID3D11Device* device = nullptr;
    host::ID3D11DeviceContext* context = nullptr;
};

TEST_F(compileShaderDeviceTest, CompilesEachLayoutsEntryWithTheResourcesIncluded) {
    const host::D3D_SHADER_MACRO macros[] = {{"InstancedStereoMacro", "0"}, {nullptr, nullptr}};
    // PixelInLN, colorLN and output are not declared in this text, so it compiles only if the
    // include is really served.
    const char* pixelText = "#version 450\r\n#include \"Standard_PS.hlsl\"\r\n"
                            "PixelOut ShaderLN(PixelInLN pixelIn) {\r\n    output.color = colorLN(pixelIn);\r\n"
                            "    return output;\r\n}\r\n";
    // Starts non-empty so that the check for "" below proves a successful compile clears old
    // messages.
    zemCore::cString messages("stale");
    // Layout 3 is LN, which selects the entry ShaderLN defined above.
    host::ID3DBlob* code = compileShader(*device, ShaderStage::Pixel, 3, zemCore::cString(pixelText), macros, messages);
    ASSERT_NE(code, nullptr);
    EXPECT_GT(code->GetBufferSize(), 0u);
    code->Release();
    EXPECT_EQ(messages.toStdString(), "");
    // Layout 1 and out-of-range layouts both ask for ShaderLNT, which the
    // text lacks.
    for (const unsigned layout : {1u, 9u})
        EXPECT_THROW(compileShader(*device, ShaderStage::Pixel, layout, zemCore::cString(pixelText), macros, messages),
                     zemCore::cExceptionBase);
}

TEST_F(compileShaderDeviceTest, FailuresThrowTheCompilersText) {
    const host::D3D_SHADER_MACRO macros[] = {{nullptr, nullptr}};
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"a syntax error", "#version 450\r\nstruct PixelOut { vec4 color; };\r\nPixelOut ShaderL(int x) { nonsense }\r\n"},
        {"an include in angle brackets", "#version 450\r\n#include <ShaderTypeDefines.hlsl>\r\n"},
        {"an include that is no resource", "#version 450\r\n#include \"Missing.hlsl\"\r\n"},
    };
    for (const auto& testCase : cases) {
        // Declared outside the try so that the handler can compare it with the exception's text.
        zemCore::cString messages;
        try {
            // Layout 4 asks for ShaderL, which the first text defines, so that case fails on its
            // body and not on a missing entry.
            compileShader(*device, ShaderStage::Pixel, 4, zemCore::cString(testCase.text), macros, messages);
            ADD_FAILURE() << testCase.what << " compiled";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_FALSE(failure.message.isEmpty()) << testCase.what;
            EXPECT_EQ(failure.message.toStdString(), messages.toStdString()) << testCase.what;
        }
    }
}

}  // namespace
