/*
 * Runs shader texts through D3DCompile and checks the GLSL that comes back, the includes it asked
 * for and the failures it reports. compile() returns code and messages together, while
 * cTextInclude answers includes from memory and tracks the texts still handed out, a set that ends
 * empty when each Open had its Close. Two tests go on to create shaders from the returned code,
 * draw with them through the cGfxTest helpers and read pixels or counters back. Slots, strides and
 * bindings in the C++ code have to match the shader texts there.
 */
#include "host/gfx/d3dcompiler.h"

#include "host/gfx/tests/gfxTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace host;
using namespace host::testing;

namespace {

// Serves named texts and records what the compiler asked for.
class cTextInclude final : public ID3DInclude {
public:
    explicit cTextInclude(std::map<std::string, std::string> files) : mFiles(std::move(files)) {}

    // Hands out a pointer into the string held by mFiles, not a copy. It stays valid because
    // nothing changes the map after construction, so Close has no memory to free. On an unknown
    // name neither output is written.
    HRESULT Open(D3D_INCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
                 UINT* bytes) override {
        // Recorded before the lookup, so that a request for an unknown name shows up in the list
        // as well.
        opened.push_back({type, fileName, parentData});
        const auto found = mFiles.find(fileName);
        if (found == mFiles.end())
            return D3D11_ERROR_FILE_NOT_FOUND;
        *data = found->second.data();
        *bytes = UINT(found->second.size());
        handedOut.insert(*data);
        return S_OK;
    }
    // erase returns 1 for an address that is still out and 0 for one that was never given or is
    // already back, so a stray or repeated Close fails the test here.
    HRESULT Close(const void* data) override {
        EXPECT_EQ(handedOut.erase(data), 1u);
        return S_OK;
    }

    struct sOpened {
        D3D_INCLUDE_TYPE type;
        std::string name;
        const void* parent;
    };
    // Grows over the life of the object: a test that compiles several times with one include
    // object finds the requests of all those compiles here, oldest first.
    std::vector<sOpened> opened;
    // Addresses given by Open and not yet returned by Close. A set keeps an address once, so the
    // same text has to be closed before it is opened again for the count to work out.
    std::set<const void*> handedOut;

private:
    std::map<std::string, std::string> mFiles;
};

// The types of the L and LN layouts as the stand-in's contract has them.
const std::string kTypes = R"(
struct VertexInL { vec3 position; int instanceId; };
struct VertexInLN { vec3 position; vec3 normal; int instanceId; };
struct VertexOutL { vec4 PixelCoords; };
struct VertexOutLN { vec4 PositionCS; vec3 NormalCS; vec4 PixelCoords; };
struct PixelOut { vec4 color; };
)";

// normal.x travels through NormalCS to the pixel text, which turns it into the strength of a
// colour.
const std::string kVertexText = R"(#version 450
#include "Types.glsl"
VertexOutLN ShaderLN(VertexInLN vertexIn) {
    VertexOutLN result;
    result.PositionCS = vec4(vertexIn.position, 1.0);
    result.NormalCS = vertexIn.normal;
    result.PixelCoords = vec4(vertexIn.position, 1.0);
    return result;
}
)";

// RED chooses the channel that carries NormalCS.x: with RED 1 and a normal of (1, 0, 0) the colour
// is (1, 0, 0, 1), while the other branch gives (0, 1, 0, 1). The drawn colour thus tells whether
// the define arrived.
const std::string kPixelText = R"(#version 450
#include "Types.glsl"
PixelOut ShaderLN(VertexOutLN pixelIn) {
    PixelOut result;
#if RED
    result.color = vec4(pixelIn.NormalCS.x, 0.0, 0.0, 1.0);
#else
    result.color = vec4(0.0, pixelIn.NormalCS.x, 0.0, 1.0);
#endif
    return result;
}
)";

// Can be moved but not copied, because cHeld has a move constructor and no copy. A blob that
// D3DCompile did not fill stays null, and text() or messages() then gives an empty string.
struct sCompiled {
    HRESULT result = E_FAIL;
    cHeld<ID3DBlob> code;
    cHeld<ID3DBlob> errors;

    // Built from pointer and length, so the result does not depend on a terminating zero in the
    // blob.
    std::string text() const {
        return code ? std::string(static_cast<const char*>(code->GetBufferPointer()), code->GetBufferSize())
                    : std::string{};
    }
    std::string messages() const {
        return errors ? std::string(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize())
                      : std::string{};
    }
};

// put() gives D3DCompile the address of the empty members, which then own whatever blobs it
// writes. A list of defines must end with a pair of nulls, as it comes without a count.
sCompiled compile(const std::string& text, const char* entry, const char* target, ID3DInclude* include,
                  const D3D_SHADER_MACRO* defines = nullptr) {
    sCompiled compiled;
    compiled.result = D3DCompile(text.data(), text.size(), nullptr, defines, include, entry, target,
                                 D3DCOMPILE_ENABLE_STRICTNESS, 0, compiled.code.put(), compiled.errors.put());
    return compiled;
}

class d3dcompilerTest : public cGfxTest {};

// Follows one pair of shaders from text to pixels, so that the texts, the input layout and the
// vertex data are tested against each other and not just for a result of S_OK.
TEST_F(d3dcompilerTest, CompiledLayoutDrawsWithItsDefinesAndIncludes) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    clearTarget({0.0f, 0.0f, 1.0f, 1.0f});
    cTextInclude include({{"Types.glsl", kTypes}});
    const D3D_SHADER_MACRO red[] = {{"RED", "1"}, {nullptr, nullptr}};
    const auto vertex = compile(kVertexText, "ShaderLN", "vs_5_0", &include);
    const auto pixelCode = compile(kPixelText, "ShaderLN", "ps_5_0", &include, red);
    ASSERT_EQ(vertex.result, S_OK) << vertex.messages();
    ASSERT_EQ(pixelCode.result, S_OK) << pixelCode.messages();
    // One request per compile, as each text includes Types.glsl once. The parent is null because
    // the include stands in the top text and not inside another include.
    ASSERT_EQ(include.opened.size(), 2u);
    EXPECT_EQ(include.opened[0].type, D3D_INCLUDE_LOCAL);
    EXPECT_EQ(include.opened[0].name, "Types.glsl");
    EXPECT_EQ(include.opened[0].parent, nullptr);
    // Both compiles are over, so the texts they opened must have come back through Close.
    EXPECT_TRUE(include.handedOut.empty());
    // The define follows the version line.
    EXPECT_EQ(pixelCode.text().find("#version 450\n#define RED 1\n"), 0u);

    cHeld<ID3D11VertexShader> vertexShader;
    ASSERT_EQ(device->CreateVertexShader(vertex.code->GetBufferPointer(), vertex.code->GetBufferSize(), nullptr,
                                         vertexShader.put()),
              S_OK);
    cHeld<ID3D11PixelShader> pixelShader;
    ASSERT_EQ(device->CreatePixelShader(pixelCode.code->GetBufferPointer(), pixelCode.code->GetBufferSize(), nullptr,
                                        pixelShader.put()),
              S_OK);
    // Both elements read from slot 0. The normal starts at byte 12, after three floats of 4 bytes,
    // and the two together make the stride of 24 given below.
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0}};
    cHeld<ID3D11InputLayout> layout;
    ASSERT_EQ(device->CreateInputLayout(elements, 2, vertex.code->GetBufferPointer(), vertex.code->GetBufferSize(),
                                        layout.put()),
              S_OK);
    // A clockwise triangle over the lower left half; the normal's x carries
    // the colour's strength.
    const float vertices[] = {-1, -1, 0.5f, 1, 0, 0, -1, 1, 0.5f, 1, 0, 0, 1, -1, 0.5f, 1, 0, 0};
    const D3D11_BUFFER_DESC bufferDesc{sizeof vertices, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA data{vertices, 0, 0};
    cHeld<ID3D11Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&bufferDesc, &data, buffer.put()), S_OK);
    ID3D11Buffer* buffers[] = {buffer.get()};
    const UINT stride = 24;
    const UINT offset = 0;
    context->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    context->IASetInputLayout(layout.get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vertexShader.get(), nullptr, 0);
    context->PSSetShader(pixelShader.get(), nullptr, 0);
    context->Draw(3, 0);
    const auto bytes = readBack(target.get());
    // Pixel (5, 50) has its centre near (-0.83, -0.58) in clip space, where x + y is below 0 and
    // so inside the triangle. Pixel (60, 3) is near (0.89, 0.89), outside it, and keeps the blue
    // of the clear.
    EXPECT_EQ(pixel(bytes, 5, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(bytes, 60, 3), (Rgba{0, 0, 255, 255}));
}

// Draws a near triangle at depth 0.2, then a larger one at 0.8 whose pixel shader counts its runs
// per pixel. With depth tests after the shader, hidden fragments could still add to the counter;
// early tests stop them first. A colour target would look the same either way, which is why a
// counter is used.
TEST_F(d3dcompilerTest, EarlyDepthAttributeKeepsHiddenFragmentsFromRunning) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    // Has to follow makeTarget, whose texture it asks for the sample settings.
    makeDepth();
    // An opaque near triangle over the lower left half writes depth.
    drawColoured({{-1, -1, 0.2f, 1, 1, 1, 1}, {-1, 1, 0.2f, 1, 1, 1, 1}, {1, -1, 0.2f, 1, 1, 1, 1}});

    cTextInclude include({{"Types.glsl", kTypes}});
    // The binding of 2 is the slot at which the unordered access view is bound further down. The
    // attribute in brackets is HLSL syntax, which plain GLSL does not know, so the compiler has to
    // replace it.
    const std::string counting = R"(#version 450
#include "Types.glsl"
layout(binding = 2, r32ui) uniform uimage2D counts;
[earlydepthstencil]
void ShaderL(VertexOutL pixelIn) {
    imageAtomicAdd(counts, ivec2(gl_FragCoord.xy), 1u);
}
)";
    const auto pixelCode = compile(counting, "ShaderL", "ps_5_0", &include);
    ASSERT_EQ(pixelCode.result, S_OK) << pixelCode.messages();
    // The first check alone would pass a text that just dropped the attribute, the second alone
    // one that kept it beside the layout line.
    EXPECT_EQ(pixelCode.text().find("[earlydepthstencil]"), std::string::npos);
    EXPECT_NE(pixelCode.text().find("layout(early_fragment_tests) in;"), std::string::npos);
    // The corners reach out to 3 so that one triangle covers the whole viewport. gl_VertexID picks
    // the corner; the product with 0 reads instanceId without changing the index.
    const std::string farPlane = R"(#version 450
#include "Types.glsl"
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(-1.0, 3.0), vec2(3.0, -1.0));
VertexOutL ShaderL(VertexInL vertexIn) {
    VertexOutL result;
    result.PixelCoords = vec4(corners[vertexIn.instanceId * 0 + gl_VertexID], 0.8, 1.0);
    return result;
}
)";
    const auto vertexCode = compile(farPlane, "ShaderL", "vs_5_0", &include);
    ASSERT_EQ(vertexCode.result, S_OK) << vertexCode.messages();

    D3D11_TEXTURE2D_DESC countDesc{kSize, kSize, 1, 1, DXGI_FORMAT_R32_UINT, {1, 0}, D3D11_USAGE_DEFAULT,
                                   D3D11_BIND_UNORDERED_ACCESS, 0, 0};
    cHeld<ID3D11Texture2D> counts;
    ASSERT_EQ(device->CreateTexture2D(&countDesc, nullptr, counts.put()), S_OK);
    D3D11_UNORDERED_ACCESS_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R32_UINT;
    viewDesc.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE2D;
    cHeld<ID3D11UnorderedAccessView> countView;
    ASSERT_EQ(device->CreateUnorderedAccessView(counts.get(), &viewDesc, countView.put()), S_OK);
    ID3D11UnorderedAccessView* uavs[] = {countView.get()};
    // No render targets, since the shader writes no colour. The depth view has to be passed again,
    // as this call replaces the bindings made before. One view is bound from slot 2 on, to match
    // the shader's binding.
    context->OMSetRenderTargetsAndUnorderedAccessViews(0, nullptr, depthView.get(), 2, 1, uavs, nullptr);

    cHeld<ID3D11VertexShader> vertexShader;
    ASSERT_EQ(device->CreateVertexShader(vertexCode.code->GetBufferPointer(), vertexCode.code->GetBufferSize(),
                                         nullptr, vertexShader.put()),
              S_OK);
    cHeld<ID3D11PixelShader> pixelShader;
    ASSERT_EQ(device->CreatePixelShader(pixelCode.code->GetBufferPointer(), pixelCode.code->GetBufferSize(), nullptr,
                                        pixelShader.put()),
              S_OK);
    // No vertex data is read, as positions come from gl_VertexID. The viewport and the triangle
    // list topology are still those that bindTargets and drawColoured set.
    context->IASetInputLayout(nullptr);
    context->VSSetShader(vertexShader.get(), nullptr, 0);
    context->PSSetShader(pixelShader.get(), nullptr, 0);
    context->Draw(3, 0);

    const auto bytes = readBack(counts.get());
    // R32_UINT holds one 4-byte counter per pixel, so row y starts at element y * kSize: pixel (5,
    // 50) is element 50 * 64 + 5 = 3205.
    const auto* perPixel = reinterpret_cast<const std::uint32_t*>(bytes.data());
    // At (5, 50) the stored depth is 0.2, and 0.8 fails the default less-than test. At (60, 3) it
    // is still the cleared 1.0, so the fragment passes and runs once.
    EXPECT_EQ(perPixel[50 * kSize + 5], 0u) << "hidden behind the near triangle";
    EXPECT_EQ(perPixel[3 * kSize + 60], 1u) << "in the open";
}

TEST_F(d3dcompilerTest, ExtensionLinesMoveBeforeAnyCode) {
    // An insert's declarations stand after code, where GLSL refuses an
    // extension directive.
    cTextInclude include({{"Types.glsl", kTypes}});
    // The directive is indented and stands after an include that brings in struct declarations,
    // which covers both leading blanks and code ahead of the line.
    const std::string text = R"(#version 450
#include "Types.glsl"
  #extension GL_ARB_post_depth_coverage : require
layout(post_depth_coverage) in;
[earlydepthstencil]
void ShaderL(VertexOutL pixelIn) {
}
)";
    const auto pixelCode = compile(text, "ShaderL", "ps_5_0", &include);
    ASSERT_EQ(pixelCode.result, S_OK) << pixelCode.messages();
    // Compares the whole start of the text: the directive right below the version line with its
    // two blanks kept, then the layout line made from the attribute.
    EXPECT_EQ(pixelCode.text().find("#version 450\n  #extension GL_ARB_post_depth_coverage : require\n"
                                    "layout(early_fragment_tests) in;\n"),
              0u)
        << pixelCode.text();
    // The moved directive has its '#' at index 15, after the 13 characters of the version line and
    // two blanks. A search from 20 passes over it and can only find a second copy.
    EXPECT_EQ(pixelCode.text().find("#extension", 20), std::string::npos);
}

// Runs five compiles on one include object: four must end in E_FAIL and one, with the system
// include, must succeed.
TEST_F(d3dcompilerTest, FailuresComeBackAsMessages) {
    cTextInclude include({{"Types.glsl", kTypes}});
    const auto missing = compile("#version 450\n#include \"Nowhere.glsl\"\n", "ShaderL", "ps_5_0", &include);
    EXPECT_EQ(missing.result, E_FAIL);
    EXPECT_FALSE(missing.code);
    EXPECT_NE(missing.messages().find("Nowhere.glsl"), std::string::npos);

    // Angle brackets must reach Open as a system include. cTextInclude records the type but does
    // not choose by it, so the text is found and the compile succeeds.
    const auto system = compile("#version 450\n#include <Types.glsl>\nPixelOut ShaderL(VertexOutL p) { return "
                                "PixelOut(vec4(1.0)); }\n",
                                "ShaderL", "ps_5_0", &include);
    EXPECT_EQ(system.result, S_OK) << system.messages();
    // Takes the last entry and not the first, because the list already holds the request of the
    // compile before.
    EXPECT_EQ(include.opened.back().type, D3D_INCLUDE_SYSTEM);

    // The stray line follows a complete shader with a valid include and entry, so it is the only
    // cause of the error.
    const auto broken = compile(kPixelText + "this is not GLSL\n", "ShaderLN", "ps_5_0", &include);
    EXPECT_EQ(broken.result, E_FAIL);
    EXPECT_NE(broken.messages().find("error"), std::string::npos) << broken.messages();

    // The text defines ShaderLN and no main; the message has to name the entry that was asked for.
    const auto wrongEntry = compile(kPixelText, "main", "ps_5_0", &include);
    EXPECT_EQ(wrongEntry.result, E_FAIL);
    EXPECT_NE(wrongEntry.messages().find("main"), std::string::npos);

    const auto noTarget = compile(kPixelText, "ShaderLN", "cs_5_0", &include);
    EXPECT_EQ(noTarget.result, E_FAIL);
    // A failed compile has to give its includes back just as a successful one does.
    EXPECT_TRUE(include.handedOut.empty());
}

}  // namespace
