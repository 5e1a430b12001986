/*
 * Draws one lit square with the default ShaderLN programs on a hardware device and compares three
 * of its pixels with the same lighting worked out here in double precision. The test compiles both
 * programs, fills the matrix, material and light buffers, draws off-screen, copies the target to a
 * staging texture and maps it. For each sampled pixel it rebuilds the eye-space position and
 * normal and passes them to expectedBytes. That function reads the constants below while the draw
 * reads literals in the test body, so both sets of numbers must change together.
 */
#include "render/shaders/tests/ShaderTestSupport.h"

#include "host/gfx/d3d11.h"
#include "host/gfx/d3dcompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace host;
using renderTest::cResourceInclude;
using renderTest::resourceText;

namespace {

// The pixel loop divides by 32.0, half this size, and picks its coordinates for 64 rows and
// columns, so a new size needs new numbers there.
constexpr UINT kSize = 64;

// Releases its object at the end of the scope.
template <class T>
struct sHeld {
    // Brace initialisation with a pointer takes over the caller's reference. A copy would hold the
    // same pointer without a reference of its own, and both destructors would release it.
    T* object = nullptr;
    ~sHeld() {
        if (object)
            object->Release();
    }
};

// Returns the bytecode, or an empty string when there is none. The check inside is not fatal, so
// the caller has to test for the empty string.
std::string compiled(const char* resource, const char* entry, const char* target) {
    const std::string text = resourceText(resource);
    cResourceInclude include;
    sHeld<ID3DBlob> code;
    sHeld<ID3DBlob> errors;
    const HRESULT result = D3DCompile(text.data(), text.size(), resource, nullptr, &include, entry, target, 0, 0,
                                      &code.object, &errors.object);
    EXPECT_EQ(result, S_OK) << (errors.object ? static_cast<const char*>(errors.object->GetBufferPointer()) : "");
    return code.object ? std::string(static_cast<const char*>(code.object->GetBufferPointer()),
                                     code.object->GetBufferSize())
                       : std::string{};
}

using Vec3 = std::array<double, 3>;

double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 normalized(const Vec3& v) {
    const double length = std::sqrt(dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

double srgbToLinear(double s) {
    // The straight piece and the power curve meet at the threshold. For s = 0.5 the curve gives
    // about 0.214, which is byte 55.
    return s <= 0.0404482362771082 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// The material and light of the draw, as the constant buffers hold them.
const Vec3 kAmbient{0.04, 0.04, 0.04};
const Vec3 kDiffuse{0.7, 0.5, 0.3};
const Vec3 kSpecular{0.9, 0.9, 0.9};
const Vec3 kEmissive{0.02, 0.0, 0.0};
constexpr double kShininess = 0.8;
const Vec3 kLightDirection{0.2, 0.3, 1.0};

// The lit colour of the default LN pixel text at an eye-space position
// with an interpolated normal, as bytes of a UNORM target.
std::array<int, 3> expectedBytes(const Vec3& position, const Vec3& normal) {
    // Interpolated normals are not of unit length; unscaled, they would make the diffuse term too
    // large towards the edges.
    const Vec3 N = normalized(normal);
    const Vec3 L = normalized(kLightDirection);
    const double diffuse = dot(L, N);
    const double dotNL = dot(N, L);
    // The eye is at the origin, so the position is also the direction from the eye to the surface.
    // With L and N both (0, 0, 1) the reflection is (0, 0, -1), which matches the eye direction at
    // the centre and gives the full highlight.
    const Vec3 reflected{L[0] - 2 * dotNL * N[0], L[1] - 2 * dotNL * N[1], L[2] - 2 * dotNL * N[2]};
    const Vec3 eye = normalized(position);
    const double facing = std::max(dot(reflected, eye), 0.0);
    const double specular = std::min(std::pow(facing, (1.0 - kShininess) * 128.0), 1.0);
    std::array<int, 3> bytes{};
    for (int c = 0; c < 3; ++c) {
        // Red at pixel (32, 32): 0.06 + 0.94 * 0.7 is about 0.718. The highlight is about 0.938 to
        // the power 25.6, or 0.194, and adds 0.194 * 0.9 to reach about 0.892. srgbToLinear makes
        // that about 0.772, byte 197.
        const double surface = std::clamp(kAmbient[c] + kEmissive[c] + std::max(diffuse, 0.0) * kDiffuse[c], 0.0, 1.0);
        const double lit = std::min(surface + specular * kSpecular[c], 1.0);
        bytes[c] = int(std::lround(srgbToLinear(lit) * 255.0));
    }
    return bytes;
}

// The default programs draw a square in front of a headlight-like
// directional light whose normals lean outwards towards its edges, so that
// the diffuse and specular terms change across it.
TEST(defaultShadingTest, LitPixelsFollowTheLightingModel) {
    sHeld<ID3D11Device> device;
    sHeld<ID3D11DeviceContext> context;
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                &device.object, nullptr, &context.object),
              S_OK);
    // The target is never cleared, because the square covers every pixel of it.
    const D3D11_TEXTURE2D_DESC targetDesc{kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                          D3D11_BIND_RENDER_TARGET, 0, 0};
    sHeld<ID3D11Texture2D> target;
    ASSERT_EQ(device.object->CreateTexture2D(&targetDesc, nullptr, &target.object), S_OK);
    sHeld<ID3D11RenderTargetView> targetView;
    ASSERT_EQ(device.object->CreateRenderTargetView(target.object, nullptr, &targetView.object), S_OK);
    context.object->OMSetRenderTargets(1, &targetView.object, nullptr);
    const D3D11_VIEWPORT viewport{0.0f, 0.0f, float(kSize), float(kSize), 0.0f, 1.0f};
    context.object->RSSetViewports(1, &viewport);

    const std::string vertexCode = compiled("Default_VS.hlsl", "ShaderLN", "vs_5_0");
    const std::string pixelCode = compiled("Default_PS.hlsl", "ShaderLN", "ps_5_0");
    ASSERT_FALSE(vertexCode.empty() || pixelCode.empty());
    sHeld<ID3D11VertexShader> vertexShader;
    sHeld<ID3D11PixelShader> pixelShader;
    ASSERT_EQ(device.object->CreateVertexShader(vertexCode.data(), vertexCode.size(), nullptr, &vertexShader.object),
              S_OK);
    ASSERT_EQ(device.object->CreatePixelShader(pixelCode.data(), pixelCode.size(), nullptr, &pixelShader.object),
              S_OK);

    // Column by column: the projection keeps x and y and maps eye depth
    // -1..-5 to 0..1; the model-view and normal matrices are the identity.
    std::array<float, 96> matrices{};
    // Depth -3 becomes -0.25 * -3 - 0.25 = 0.5. As w stays 1 there is no perspective, so normals
    // interpolate linearly across the screen and the test can compute them from x and y alone.
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.25f, 0, 0, 0, -0.25f, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        std::memcpy(matrices.data() + 16 * i, i < 2 ? projection : identity, sizeof identity);
    struct sMaterial {
        float ambient[4], diffuse[4], specular[4], emissive[4], highlight[4];
        float shininess, transparency;
        std::uint32_t lightingMode;
        float gammaCorrection;
    } material{{0.04f, 0.04f, 0.04f, 0}, {0.7f, 0.5f, 0.3f, 0}, {0.9f, 0.9f, 0.9f, 0}, {0.02f, 0, 0, 0},
               {0, 0, 0, 0},            0.8f,                  0.0f,                  1,
               1.0f};
    // Five groups of four floats and four scalars make 80 + 16 bytes. Direct3D 11 wants constant
    // buffer sizes in multiples of 16, and the upload passes 96 as a literal.
    static_assert(sizeof(sMaterial) == 96);
    const float light[16] = {0.2f, 0.3f, 1.0f, 0.0f, 1, 1, 1, 1.0f, 0, 0, 0, 1.0f, 0, 0, 0, 0};
    // Hands its reference to the caller, or null on failure. The check is EXPECT because ASSERT
    // returns without a value, which a lambda returning a pointer does not allow.
    const auto constantBuffer = [&](const void* data, UINT bytes) {
        const D3D11_BUFFER_DESC desc{bytes, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        const D3D11_SUBRESOURCE_DATA initial{data, 0, 0};
        ID3D11Buffer* buffer = nullptr;
        EXPECT_EQ(device.object->CreateBuffer(&desc, &initial, &buffer), S_OK);
        return buffer;
    };
    sHeld<ID3D11Buffer> matrixBuffer{constantBuffer(matrices.data(), 384)};
    sHeld<ID3D11Buffer> materialBuffer{constantBuffer(&material, 96)};
    sHeld<ID3D11Buffer> lightBuffer{constantBuffer(light, 64)};
    context.object->VSSetConstantBuffers(0, 1, &matrixBuffer.object);
    ID3D11Buffer* pixelBuffers[] = {materialBuffer.object, lightBuffer.object};
    context.object->PSSetConstantBuffers(0, 2, pixelBuffers);

    // Position (x, y, -3) and normal (0.6 x, 0.6 y, 1) at the corners; both
    // windings, so that culling keeps one.
    const auto corner = [](float x, float y) { return std::array<float, 6>{x, y, -3.0f, 0.6f * x, 0.6f * y, 1.0f}; };
    // No rasterizer state is set, so the Direct3D default applies: clockwise triangles face the
    // front and back faces are culled, which leaves the first six vertices.
    const std::vector<std::array<float, 6>> vertices{corner(-1, -1), corner(-1, 1), corner(1, 1),
                                                     corner(-1, -1), corner(1, 1),  corner(1, -1),
                                                     corner(-1, -1), corner(1, 1),  corner(-1, 1),
                                                     corner(-1, -1), corner(1, -1), corner(1, 1)};
    const D3D11_BUFFER_DESC vertexDesc{UINT(vertices.size() * 24), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0,
                                       0};
    const D3D11_SUBRESOURCE_DATA vertexData{vertices.data(), 0, 0};
    sHeld<ID3D11Buffer> vertexBuffer;
    ASSERT_EQ(device.object->CreateBuffer(&vertexDesc, &vertexData, &vertexBuffer.object), S_OK);
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0}};
    sHeld<ID3D11InputLayout> layout;
    ASSERT_EQ(device.object->CreateInputLayout(elements, 2, vertexCode.data(), vertexCode.size(), &layout.object),
              S_OK);
    const UINT stride = 24;
    const UINT offset = 0;
    context.object->IASetVertexBuffers(0, 1, &vertexBuffer.object, &stride, &offset);
    context.object->IASetInputLayout(layout.object);
    context.object->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context.object->VSSetShader(vertexShader.object, nullptr, 0);
    context.object->PSSetShader(pixelShader.object, nullptr, 0);
    context.object->Draw(UINT(vertices.size()), 0);

    // A default-usage target can't be mapped for reading. CopyResource needs the same size and
    // format, hence the copied description, and a staging texture may have no bind flags.
    D3D11_TEXTURE2D_DESC stagingDesc = targetDesc;
    stagingDesc.Usage = D3D11_USAGE_STAGING;
    stagingDesc.BindFlags = 0;
    stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    sHeld<ID3D11Texture2D> staging;
    ASSERT_EQ(device.object->CreateTexture2D(&stagingDesc, nullptr, &staging.object), S_OK);
    context.object->CopyResource(staging.object, target.object);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Map waits here until the GPU has finished the draw and the copy. The checks up to Unmap are
    // EXPECT, so a mismatch does not skip it.
    ASSERT_EQ(context.object->Map(staging.object, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);

    // Row 0 is the top; the light's highlight lies near the upper right.
    for (const auto& [px, py] : {std::pair{32, 32}, std::pair{40, 22}, std::pair{8, 56}}) {
        // Sampling is at pixel centres, with y turned over: pixel (40, 22) gives x = 40.5 / 32 - 1
        // = 0.265625 and y = 1 - 22.5 / 32 = 0.296875.
        const double x = (px + 0.5) / 32.0 - 1.0;
        const double y = 1.0 - (py + 0.5) / 32.0;
        const auto expected = expectedBytes({x, y, -3.0}, {0.6 * x, 0.6 * y, 1.0});
        const std::uint8_t* pixel = bytes + std::size_t(py) * mapped.RowPitch + std::size_t(px) * 4;
        // Two steps of 255 leave room for the shader's float arithmetic and the rounding to bytes.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], expected[c], 2) << "pixel " << px << ", " << py << " channel " << c;
        EXPECT_EQ(pixel[3], 255);
    }
    context.object->Unmap(staging.object, 0);
}

}  // namespace
