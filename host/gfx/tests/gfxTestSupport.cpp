/*
 * Creates a D3D11 device for a test and provides small helpers to draw into a square target and
 * read the result back. SetUp has to run first, then makeTarget, and makeDepth after it; both end
 * in bindTargets, which binds the views held at that moment. The draw helpers set the shaders,
 * layout and topology they need and leave them on the context, so a later draw starts from that
 * state. readBack copies a texture to the CPU, and pixel picks one texel out of those bytes.
 */
#include "host/gfx/tests/gfxTestSupport.h"

#include "host/gfx/gfxFaults.h"

#include <cstring>
#include <string>

namespace host::testing {

namespace {

// The input locations are a contract with drawColoured: the position at 0 is fed by its POSITION
// element and the colour at 2 by its TEXCOORD element.
constexpr std::string_view kColourVertexShader = R"(#version 450
layout(location = 0) in vec3 position;
layout(location = 2) in vec4 colourIn;
layout(location = 0) out vec4 colour;
out gl_PerVertex { vec4 gl_Position; };
void main() { gl_Position = vec4(position, 1.0); colour = colourIn; }
)";

// The input at location 0 pairs with the colour output of kColourVertexShader, not with a vertex
// attribute.
constexpr std::string_view kColourPixelShader = R"(#version 450
layout(location = 0) in vec4 colour;
layout(location = 0) out vec4 target;
void main() { target = colour; }
)";

// One triangle that covers the viewport; uv runs 0..1 with v = 0 at the top.
constexpr std::string_view kFullScreenVertexShader = R"(#version 450
layout(location = 0) out vec2 uv;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    uv = corner;
    gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
}
)";

}  // namespace

void cGfxTest::SetUp() {
    clearGfxFaults();
    // A fatal failure in SetUp keeps gtest from running the test body, so tests can use device and
    // context without checking them.
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr,
                                0, D3D11_SDK_VERSION, device.put(), nullptr, context.put()),
              S_OK);
}

// Expects target and targetView to be empty, as put() lets the new pointer overwrite a held one
// without a release.
void cGfxTest::makeTarget(DXGI_FORMAT format, UINT samples, DXGI_FORMAT viewFormat) {
    D3D11_TEXTURE2D_DESC desc{kSize, kSize, 1, 1, format, {samples, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, target.put()), S_OK);
    D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
    // UNKNOWN means that the view shares the texture's format; another value lets the view
    // interpret the same texels differently.
    viewDesc.Format = viewFormat == DXGI_FORMAT_UNKNOWN ? format : viewFormat;
    // D3D11 wants the multisample dimension for a view of a texture with more than one sample.
    viewDesc.ViewDimension = samples > 1 ? D3D11_RTV_DIMENSION_TEXTURE2DMS : D3D11_RTV_DIMENSION_TEXTURE2D;
    ASSERT_EQ(device->CreateRenderTargetView(target.get(), &viewDesc, targetView.put()), S_OK);
    bindTargets();
}

void cGfxTest::makeDepth() {
    // D3D11 requires a colour target and a depth buffer that are bound together to agree in sample
    // count and quality, so both values are taken from the target, which must exist by now.
    D3D11_TEXTURE2D_DESC targetDesc{};
    target->GetDesc(&targetDesc);
    D3D11_TEXTURE2D_DESC desc{kSize, kSize, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, targetDesc.SampleDesc,
                              D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL, 0, 0};
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depth.get(), nullptr, depthView.put()), S_OK);
    // 1.0 is the far end, so with the default less-than test the first thing drawn nearer than
    // that passes.
    context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    bindTargets();
}

// depthView is null until makeDepth has run, and no depth buffer is bound then. A test that fills
// targetView by itself calls this directly to get the binding and the viewport.
void cGfxTest::bindTargets() {
    ID3D11RenderTargetView* views[] = {targetView.get()};
    context->OMSetRenderTargets(1, views, depthView.get());
    const D3D11_VIEWPORT viewport{0.0f, 0.0f, float(kSize), float(kSize), 0.0f, 1.0f};
    context->RSSetViewports(1, &viewport);
}

void cGfxTest::clearTarget(const std::array<float, 4>& color) {
    context->ClearRenderTargetView(targetView.get(), color.data());
}

// Uses EXPECT because ASSERT needs a function that returns void. After a failure the test is
// marked as failed but goes on, and the returned handle may be empty.
cHeld<ID3D11VertexShader> cGfxTest::vertexShader(std::string_view text) {
    cHeld<ID3D11VertexShader> shader;
    EXPECT_EQ(device->CreateVertexShader(text.data(), text.size(), nullptr, shader.put()), S_OK) << text;
    return shader;
}

cHeld<ID3D11PixelShader> cGfxTest::pixelShader(std::string_view text) {
    cHeld<ID3D11PixelShader> shader;
    EXPECT_EQ(device->CreatePixelShader(text.data(), text.size(), nullptr, shader.put()), S_OK) << text;
    return shader;
}

void cGfxTest::drawColoured(const std::vector<std::array<float, 7>>& vertices) {
    auto vertex = vertexShader(kColourVertexShader);
    auto pixel = pixelShader(kColourPixelShader);
    // Seven floats per vertex: three of position at byte 0 and four of colour, which the append
    // value places at byte 12, for a stride of 28.
    const D3D11_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA,
         0}};
    cHeld<ID3D11InputLayout> layout;
    // The GLSL text stands where D3D11 takes bytecode. It has to be the text of the vertex shader
    // that the layout is used with.
    ASSERT_EQ(device->CreateInputLayout(elements, 2, kColourVertexShader.data(), kColourVertexShader.size(),
                                        layout.put()),
              S_OK);
    const D3D11_BUFFER_DESC bufferDesc{UINT(vertices.size() * sizeof(vertices[0])), D3D11_USAGE_DEFAULT,
                                       D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA data{vertices.data(), 0, 0};
    cHeld<ID3D11Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&bufferDesc, &data, buffer.put()), S_OK);
    ID3D11Buffer* buffers[] = {buffer.get()};
    const UINT stride = sizeof(vertices[0]);
    const UINT offset = 0;
    context->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    context->IASetInputLayout(layout.get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vertex.get(), nullptr, 0);
    context->PSSetShader(pixel.get(), nullptr, 0);
    // Draw counts vertices, not triangles: three entries make one triangle, and one or two left
    // over at the end draw nothing.
    context->Draw(UINT(vertices.size()), 0);
}

// Needs no vertex buffer: gl_VertexID 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), hence
// the positions (-1, 1), (3, 1) and (-1, -3). The parts beyond the viewport are clipped away. The
// depth is 0, the near end.
void cGfxTest::drawFullScreen(ID3D11PixelShader* shader) {
    auto vertex = vertexShader(kFullScreenVertexShader);
    context->IASetInputLayout(nullptr);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vertex.get(), nullptr, 0);
    context->PSSetShader(shader, nullptr, 0);
    context->Draw(3, 0);
}

std::vector<std::uint8_t> cGfxTest::readBack(ID3D11Texture2D* texture, UINT subresource) {
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    // D3D11 allows no bind flags on a staging texture. Size, format and mip count stay as they
    // are, because CopyResource wants both textures to match.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    desc.MiscFlags = 0;
    cHeld<ID3D11Texture2D> staging;
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
    if (!staging)
        return {};
    context->CopyResource(staging.get(), texture);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(context->Map(staging.get(), subresource, D3D11_MAP_READ, 0, &mapped), S_OK);
    // DepthPitch serves as the byte size of the whole subresource. The bytes are copied before
    // Unmap, after which pData is no longer valid.
    std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapped.pData),
                                    static_cast<const std::uint8_t*>(mapped.pData) + mapped.DepthPitch);
    context->Unmap(staging.get(), subresource);
    return bytes;
}

// Fits textures that are kSize wide with 4 bytes per texel and no padding between rows; x and y
// must be below kSize. For (5, 50) the offset is (50 * 64 + 5) * 4 = 12820.
Rgba cGfxTest::pixel(const std::vector<std::uint8_t>& bytes, UINT x, UINT y) const {
    Rgba value{};
    std::memcpy(value.data(), bytes.data() + (std::size_t(y) * kSize + x) * 4, 4);
    return value;
}

}  // namespace host::testing
