/*
 * Drives the Direct3D renderer directly and compares pixels, constant buffers and pipeline states,
 * read back from the device, with values worked out by hand. The fixture makes a context and a
 * renderer for each test, and SetUp joins them. Tests that draw call makeTarget first, since it
 * binds the target, depth, shaders and input layout and starts the frame; the constants are then
 * updated, something is drawn and readBack fetches the picture. Tests of the constants need no
 * target: they call an update method and look at the buffer through readBuffer.
 */
#include "render/dx11/cDXRenderer.h"

#include "core/cExceptionBase.h"
#include "host/gfx/gfxFaults.h"
#include "render/dx11/cDXShaderProgram.h"
#include "render/dx11/cDXVertexArraySet.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstring>
#include <string_view>
#include <vector>

using namespace zemGraphics;
using namespace host;

namespace {

// Positions through the renderer's matrices; the colour is the material's
// diffuse colour. Written for the stand-in's GLSL, not the built-in shaders.
constexpr std::string_view kVertexShader = R"(#version 450
layout(location = 0) in vec3 position;
layout(std140, binding = 0) uniform MatrixBuffer {
    mat4 ProjectionMatrix[2];
    mat4 ModelViewMatrix[2];
    mat4 NormalMatrix[2];
};
out gl_PerVertex { vec4 gl_Position; };
void main() { gl_Position = ProjectionMatrix[0] * ModelViewMatrix[0] * vec4(position, 1.0); }
)";

// Declares only the head of the material buffer. Under std140 a vec3 starts on a 16-byte boundary,
// so ambientColor is floats 0 to 2 and diffuseColor floats 4 to 6; moving either in the renderer's
// buffer changes what the drawing tests see.
constexpr std::string_view kPixelShader = R"(#version 450
layout(std140, binding = 1) uniform MaterialBuffer {
    vec3 ambientColor;
    vec3 diffuseColor;
};
layout(location = 0) out vec4 target;
void main() { target = vec4(diffuseColor, 1.0); }
)";

using Rgba = std::array<std::uint8_t, 4>;
// Width and height of the targets. readBack, pixel and pixelOf all compute with it, so they fit
// textures of this size only.
constexpr UINT kTargetSize = 64;

// Gives the message of the exception the call throws, or an empty string if it throws nothing, so
// a call that unexpectedly succeeds fails the comparison with an expected message. Exceptions of
// other types pass through to the test.
template <class F>
std::string messageOf(F&& call) {
    try {
        call();
    } catch (const zemCore::cExceptionBase& e) {
        return e.message.toStdString();
    }
    return "";
}

class cDXRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context and renderer are built by the member initialisers, before SetUp runs, so
        // this clearing comes too late for them. The one in TearDown is what keeps a fault left
        // armed by one test away from the next test's fixture.
        clearGfxFaults();
        renderer->setContext(context);
        context->setViewportSize({int(kTargetSize), int(kTargetSize)});
    }
    void TearDown() override { clearGfxFaults(); }

    ID3D11Device* device() const { return context->device(); }
    ID3D11DeviceContext* immediate() const { return context->immediateContext(); }

    // A 64 x 64 colour target (multisampled on request) with depth, bound
    // with the shaders and a position-only input layout.
    void makeTarget(UINT samples = 1) {
        const D3D11_TEXTURE2D_DESC desc{kTargetSize, kTargetSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {samples, 0},
                                        D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
        ASSERT_EQ(device()->CreateTexture2D(&desc, nullptr, target.put()), S_OK);
        D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
        viewDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        // The view's dimension has to agree with the texture's sample count, or Direct3D refuses
        // to create the view.
        viewDesc.ViewDimension = samples > 1 ? D3D11_RTV_DIMENSION_TEXTURE2DMS : D3D11_RTV_DIMENSION_TEXTURE2D;
        ASSERT_EQ(device()->CreateRenderTargetView(target.get(), &viewDesc, targetView.put()), S_OK);
        // Depth must have the same size and sample count as the colour target to be bound together
        // with it. Its view below needs no description, as a null one takes format and dimension
        // from the texture.
        const D3D11_TEXTURE2D_DESC depthDesc{kTargetSize, kTargetSize, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT,
                                             {samples, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL, 0, 0};
        ASSERT_EQ(device()->CreateTexture2D(&depthDesc, nullptr, depth.put()), S_OK);
        ASSERT_EQ(device()->CreateDepthStencilView(depth.get(), nullptr, depthView.put()), S_OK);
        ID3D11RenderTargetView* const views[1] = {targetView.get()};
        immediate()->OMSetRenderTargets(1, views, depthView.get());
        context->setViewport();
        // Blue marks what no draw has touched: tests look for {0, 0, 255, 255} there. Depth starts
        // at the far end, 1, so the first surface drawn nearer than that passes the Less test.
        const float clear[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        immediate()->ClearRenderTargetView(targetView.get(), clear);
        immediate()->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 1.0f, 0);

        ASSERT_EQ(device()->CreateVertexShader(kVertexShader.data(), kVertexShader.size(), nullptr,
                                               vertexShader.put()),
                  S_OK);
        ASSERT_EQ(device()->CreatePixelShader(kPixelShader.data(), kPixelShader.size(), nullptr, pixelShader.put()),
                  S_OK);
        const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                               D3D11_INPUT_PER_VERTEX_DATA, 0};
        ASSERT_EQ(device()->CreateInputLayout(&element, 1, kVertexShader.data(), kVertexShader.size(),
                                              inputLayout.put()),
                  S_OK);
        immediate()->VSSetShader(vertexShader.get(), nullptr, 0);
        immediate()->PSSetShader(pixelShader.get(), nullptr, 0);
        immediate()->IASetInputLayout(inputLayout.get());
        // What a frame copies from the default render option, culling back faces.
        renderer->baseState.faceOption.faceCulling = FaceCulling::CW;
        renderer->baseState.renderOption.renderMode = RenderMode::Polygonal;
        renderer->baseState.renderOption.depthFunction = DepthFunction::Less;
        renderer->baseState.renderOption.depthWrite = DepthWrite::Write;
        renderer->beginFrame();
    }

    // One triangle of the colour through the renderer's constants;
    // counter-clockwise on screen, so a front face under any culling.
    void drawTriangle(const std::array<zemMath::Vector3<float>, 3>& corners, const zemMath::Color3<float>& colour,
                      const zemMath::Matrix4& modelView = {}) {
        zemCore::cArray<zemMath::Vector3<float>> coordinates;
        for (const auto& corner : corners) coordinates.append(corner);
        zemCore::cArray<unsigned> indices;
        for (unsigned i : {0u, 1u, 2u}) indices.append(i);
        cDXVertexArraySet set(*context, 0, coordinates, indices, {});
        RenderState state;
        // Both views get the matrix because the buffer stores them in reverse order: index 0,
        // which the vertex shader reads, holds view 1. Setting view 0 alone would leave the
        // picture unchanged. The projection keeps its default, so without a model view the corners
        // are plain clip coordinates.
        state.modelView[0] = state.modelView[1] = modelView;
        cMaterial material("m");
        material.setDiffuseColor(colour);
        // The state holds a bare pointer, so the material has to live until both updates are done.
        state.material = &material;
        renderer->updateTransformConstants(state);
        renderer->updateMaterialConstants(state);
        set.draw(*context, cContextVertexArraySet::TriangleList, true, 3, 0);
    }

    // Rows top first, 4 bytes a pixel, of a single-sampled texture.
    std::vector<std::uint8_t> readBack(ID3D11Texture2D* texture) {
        D3D11_TEXTURE2D_DESC desc{};
        texture->GetDesc(&desc);
        // The CPU can't map a default-usage render target, so the pixels go through a staging
        // copy. Staging resources may have no bind flags, and can't be multisampled either, which
        // is why a multisampled target has to be resolved before it comes here.
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        cComRef<ID3D11Texture2D> staging;
        EXPECT_EQ(device()->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
        immediate()->CopyResource(staging.get(), texture);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(immediate()->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        std::vector<std::uint8_t> bytes(kTargetSize * kTargetSize * 4);
        // Copied row by row because RowPitch, the distance between mapped rows, may be larger than
        // the 64 * 4 = 256 bytes of pixels in one. The result is tightly packed, as pixel expects.
        for (UINT y = 0; y < kTargetSize; ++y)
            std::memcpy(bytes.data() + y * kTargetSize * 4,
                        static_cast<std::uint8_t*>(mapped.pData) + y * mapped.RowPitch, kTargetSize * 4);
        immediate()->Unmap(staging.get(), 0);
        return bytes;
    }

    // Copies the whole buffer, one float for each 4 bytes. Integers in it come back as raw bits in
    // a float and must be copied out again with memcpy before they are compared.
    std::vector<float> readBuffer(ID3D11Buffer* buffer) {
        D3D11_BUFFER_DESC desc{};
        buffer->GetDesc(&desc);
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        cComRef<ID3D11Buffer> staging;
        EXPECT_EQ(device()->CreateBuffer(&desc, nullptr, staging.put()), S_OK);
        immediate()->CopyResource(staging.get(), buffer);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(immediate()->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        std::vector<float> values(desc.ByteWidth / 4);
        std::memcpy(values.data(), mapped.pData, desc.ByteWidth);
        immediate()->Unmap(staging.get(), 0);
        return values;
    }

    // Takes the packed rows of readBack. Nothing checks the range, so x and y must be below
    // kTargetSize.
    static Rgba pixel(const std::vector<std::uint8_t>& bytes, UINT x, UINT y) {
        const auto* p = bytes.data() + (y * kTargetSize + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Where a point of normalised device coordinates lands (row 0 at the top).
    static std::pair<UINT, UINT> pixelOf(float x, float y) {
        // Truncates to the pixel containing the point: (0.5, 0.5) gives 1.5 / 2 * 64 = 48 and 0.5
        // / 2 * 64 = 16. The point must lie inside the view, since x = 1 or y = -1 would give 64,
        // one past the last pixel.
        return {UINT((x + 1.0f) / 2.0f * kTargetSize), UINT((1.0f - y) / 2.0f * kTargetSize)};
    }

    // Every pixel of the target; the first that differs is reported.
    void expectFilled(const Rgba& colour) {
        const auto bytes = readBack(target.get());
        for (UINT y = 0; y < kTargetSize; ++y)
            for (UINT x = 0; x < kTargetSize; ++x)
                if (pixel(bytes, x, y) != colour) {
                    const Rgba found = pixel(bytes, x, y);
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(found[0]) << " " << int(found[1])
                                  << " " << int(found[2]) << " " << int(found[3]);
                    return;
                }
    }

    // Members are destroyed in reverse order, so the views, shaders and layout declared below go
    // first, then the renderer, and the fixture's hold on the context last.
    std::shared_ptr<cNativeContext3DDX> context = std::make_shared<cNativeContext3DDX>();
    std::unique_ptr<cDXRenderer> renderer = cDXRenderer::create();
    cComRef<ID3D11Texture2D> target;
    cComRef<ID3D11RenderTargetView> targetView;
    cComRef<ID3D11Texture2D> depth;
    cComRef<ID3D11DepthStencilView> depthView;
    cComRef<ID3D11VertexShader> vertexShader;
    cComRef<ID3D11PixelShader> pixelShader;
    cComRef<ID3D11InputLayout> inputLayout;
};

TEST_F(cDXRendererTest, RedTriangleCoversItsCentroidAndMovesWithTheModelView) {
    makeTarget();
    const std::array<zemMath::Vector3<float>, 3> corners{{{-0.8f, -0.6f, 0.5f}, {0.2f, -0.7f, 0.5f}, {0.1f, 0.8f, 0.5f}}};
    zemMath::Matrix4 shift;
    // Row by row on column vectors: the translation is the last column.
    shift(0, 3) = 0.5f;
    drawTriangle(corners, {1.0f, 0.0f, 0.0f}, shift);
    const auto bytes = readBack(target.get());
    const float cx = (-0.8f + 0.1f + 0.2f) / 3.0f;
    const float cy = (-0.6f + 0.8f - 0.7f) / 3.0f;
    // The centroid is near (-0.167, -0.167); moved by 0.5 it lands in pixel (42, 37).
    const auto [x, y] = pixelOf(cx + 0.5f, cy);
    EXPECT_EQ(pixel(bytes, x, y), (Rgba{255, 0, 0, 255}));
    // The unshifted centroid's left neighbourhood and a far corner stay clear.
    const auto [ux, uy] = pixelOf(-0.75f, -0.55f);
    // This point is inside the triangle as its corners are given, but the shift moves the leftmost
    // corner from -0.8 to -0.3. It would be red if the model view were ignored.
    EXPECT_EQ(pixel(bytes, ux, uy), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(bytes, 1, 1), (Rgba{0, 0, 255, 255}));
}

TEST_F(cDXRendererTest, UnitSphereCoversItsProjectedRadiusWithinAPixel) {
    makeTarget();
    // An orthographic camera two units across each half of the view, depth
    // squeezed into the clip range so the whole sphere survives.
    RenderState state;
    zemMath::Matrix4 projection;
    projection(0, 0) = 0.5f;
    projection(1, 1) = 0.5f;
    // Over the sphere z runs from 1 to -1, so depth runs from 0.4 to 0.6, inside the clip range of
    // 0 to 1. The negative scale makes larger z nearer.
    projection(2, 2) = -0.1f;
    projection(2, 3) = 0.5f;
    state.projection[0] = state.projection[1] = projection;
    cMaterial material("red");
    material.setDiffuseColor({1.0f, 0.0f, 0.0f});
    state.material = &material;
    // With both sides drawn, the outline doesn't depend on the winding of the sphere's triangles.
    state.faceOption.faceCulling = FaceCulling::None;
    state.renderOption.renderMode = RenderMode::Polygonal;
    renderer->setRasterizerState(state.faceOption, state.renderOption);
    // The sphere is drawn by a direct call and not by a frame running its passes, so the pass is
    // set by hand.
    renderer->passIndex = cRenderer::Opaque;
    renderer->drawSphere(state, 1.0f);
    const auto bytes = readBack(target.get());

    // A sphere of radius 1 scaled by 0.5 reaches half way to the view's edge: 0.5 * 64 / 2 = 16
    // pixels.
    const float radiusInPixels = projection(0, 0) * kTargetSize / 2.0f;
    const Rgba red{255, 0, 0, 255};
    const Rgba clear{0, 0, 255, 255};
    EXPECT_EQ(pixel(bytes, kTargetSize / 2, kTargetSize / 2), red);
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        // dx and dy are structured bindings, which not every language version lets a lambda
        // capture by default, so they are copied under their own names.
        const auto at = [&, dx = dx, dy = dy](float distance) {
            // Pixel centres: the probe sits half a pixel off the edge pixel.
            const float x = kTargetSize / 2.0f + dx * distance;
            const float y = kTargetSize / 2.0f + dy * distance;
            return pixel(bytes, UINT(std::clamp(x, 0.0f, kTargetSize - 1.0f)),
                         UINT(std::clamp(y, 0.0f, kTargetSize - 1.0f)));
        };
        // The edge lies at 32 + 16 = 48 and 32 - 16 = 16. The inner probes read pixels 46 and 17,
        // the outer ones 49 and 15, so a radius off by more than about a pixel shows on at least
        // one side.
        EXPECT_EQ(at(radiusInPixels - 1.5f), red) << dx << "," << dy;
        EXPECT_EQ(at(radiusInPixels + 1.0f), clear) << dx << "," << dy;
    }
}

TEST_F(cDXRendererTest, NearerTriangleWinsInEitherOrder) {
    const std::array<zemMath::Vector3<float>, 3> nearCorners{{{-1, -1, 0.2f}, {1, -1, 0.2f}, {-1, 1, 0.2f}}};
    const std::array<zemMath::Vector3<float>, 3> farCorners{{{-1, -1, 0.8f}, {1, -1, 0.8f}, {-1, 1, 0.8f}}};
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        // Made again for each order, so the second round starts from cleared colour and depth and
        // not from the first round's picture.
        makeTarget();
        // The near triangle is green and the far one red in both orders, and their outlines match,
        // so one expected picture serves both. Were the later draw to win, the round with the near
        // triangle first would show red.
        drawTriangle(nearFirst ? nearCorners : farCorners, nearFirst ? zemMath::Color3<float>{0, 1, 0}
                                                                     : zemMath::Color3<float>{1, 0, 0});
        drawTriangle(nearFirst ? farCorners : nearCorners, nearFirst ? zemMath::Color3<float>{1, 0, 0}
                                                                     : zemMath::Color3<float>{0, 1, 0});
        const auto bytes = readBack(target.get());
        // Pixel (10, 40) is left of the diagonal, inside both triangles; (60, 3) is right of it,
        // where neither draws.
        EXPECT_EQ(pixel(bytes, 10, 40), (Rgba{0, 255, 0, 255}));
        EXPECT_EQ(pixel(bytes, 60, 3), (Rgba{0, 0, 255, 255}));
    }
}

TEST_F(cDXRendererTest, MultisampledEdgesResolveToMixedColours) {
    makeTarget(4);
    drawTriangle({{{-1, -1, 0.5f}, {1, -1, 0.5f}, {-1, 1, 0.5f}}}, {1.0f, 0.0f, 0.0f});
    const D3D11_TEXTURE2D_DESC desc{kTargetSize, kTargetSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0},
                                    D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
    cComRef<ID3D11Texture2D> resolved;
    ASSERT_EQ(device()->CreateTexture2D(&desc, nullptr, resolved.put()), S_OK);
    // readBack takes single-sampled textures only, so the four samples of each pixel are first
    // averaged into a second texture.
    immediate()->ResolveSubresource(resolved.get(), 0, target.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    const auto bytes = readBack(resolved.get());
    EXPECT_EQ(pixel(bytes, 10, 40), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(bytes, 60, 3), (Rgba{0, 0, 255, 255}));
    // The hypotenuse runs through the pixels (x, x); their samples fall on both sides.
    int mixed = 0;
    for (UINT x = 0; x < kTargetSize; ++x) {
        const Rgba on = pixel(bytes, x, x);
        // Needs red and blue both strictly between the extremes: with two of four samples covered
        // a pixel is about half red and half blue. How many pixels mix depends on the sample
        // positions, so the test asks for just one.
        if (on[0] > 0 && on[0] < 255 && on[2] > 0 && on[2] < 255) ++mixed;
    }
    EXPECT_GT(mixed, 0);
}

TEST_F(cDXRendererTest, MatrixBufferHoldsViewsReversedTransposedAndNormalInverses) {
    RenderState state;
    state.projection[0](0, 3) = 2.0f;
    state.modelView[0](1, 3) = 3.0f;
    // Singular: its normal matrix is all zero.
    state.modelView[1] = zemMath::Matrix4(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    renderer->updateTransformConstants(state);
    const auto values = readBuffer(renderer->matrixBuffer.get());
    // Six matrices of 16 floats: projections from 0, model views from 32 and normal matrices from
    // 64. In each pair view 1 comes first and view 0 sixteen floats later.
    ASSERT_EQ(values.size(), 96u);
    // Projection[1] (shader index 1) is view 0, stored column by column:
    // the translation (row 0, column 3) is the 13th float.
    EXPECT_EQ(values[16 + 12], 2.0f);
    // View 1's projection was left alone, so its translation is zero; a 2 here would mean that the
    // views weren't swapped.
    EXPECT_EQ(values[0 + 12], 0.0f);
    // Row 1 of column 3, stored column by column, is float 3 * 4 + 1 = 13 of view 0's model view.
    EXPECT_EQ(values[48 + 13], 3.0f);
    // NormalMatrix[1]: the inverse of view 0, row by row: (1, 3) is -3.
    EXPECT_EQ(values[80 + 7], -3.0f);
    // View 1's model view has an empty first row and thus no inverse. The expected result is plain
    // zeros, not infinities or a matrix left over.
    for (int i = 64; i < 80; ++i) EXPECT_EQ(values[i], 0.0f) << i;
}

TEST_F(cDXRendererTest, LightBufferDescribesOneLightWhole) {
    cDirectionalLight first("first");
    first.color = {1.0f, 0.0f, 0.0f};
    first.setDiffuseIntensity(0.25f);
    cDirectionalLight second("second");
    second.color = {0.0f, 1.0f, 0.0f};
    second.setDiffuseIntensity(0.75f);
    RenderState state;
    // The state has no lights yet. The buffer must still be written, with the position in floats 0
    // to 3 and colour and diffuse intensity in floats 4 to 7.
    renderer->updateLightConstants(state);
    auto values = readBuffer(renderer->lightBuffer.get());
    // No light: black with diffuse intensity 1.
    EXPECT_EQ(std::vector<float>(values.begin() + 4, values.begin() + 8), (std::vector<float>{0, 0, 0, 1}));

    state.lights.append(&first);
    state.lights.append(&second);
    state.lightPositions.append({1, 2, 3, 0});
    state.lightPositions.append({4, 5, 6, 1});
    renderer->updateLightConstants(state);
    values = readBuffer(renderer->lightBuffer.get());
    // Of two lights the buffer describes the last, with position, colour and intensity all from
    // it; nothing is summed or mixed with the first.
    EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + 8), (std::vector<float>{4, 5, 6, 1, 0, 1, 0, 0.75f}));

    // Lights and positions are parallel lists. With two lights but one position left, looking up
    // the second light's position has to throw.
    state.lightPositions.resize(1, true);
    EXPECT_EQ(messageOf([&] { renderer->updateLightConstants(state); }), "Index outside of array bounds");
}

TEST_F(cDXRendererTest, MaterialBufferFollowsLightingAndTransparency) {
    cMaterial material("m");
    // Picked to show that the brighter colour is taken whole: a maximum for each channel would
    // give 0.5, 0.1, 0.1 and not 0.5, 0, 0.
    material.setAmbientColor({0.1f, 0.1f, 0.1f});
    material.setDiffuseColor({0.5f, 0.0f, 0.0f});
    material.setTransparency(0.3f);
    RenderState state;
    state.material = &material;
    state.renderOption.renderMode = RenderMode::Lines;
    renderer->updateMaterialConstants(state);
    auto values = readBuffer(renderer->materialBuffer.get());
    // Unlit: the brighter of ambient and diffuse, lighting mode 0.
    EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + 3), (std::vector<float>{0.5f, 0, 0}));
    EXPECT_EQ(values[21], 0.3f);
    // The update also writes to the state it is given: a material with transparency marks it for
    // the transparent pass.
    EXPECT_TRUE(state.transparentPass);

    state.renderOption.renderMode = RenderMode::Polygonal;
    material.setEnabled(false);
    state.faceOption.faceLighting = FaceLighting::Both;
    renderer->updateMaterialConstants(state);
    values = readBuffer(renderer->materialBuffer.get());
    std::uint32_t mode = 0;
    // The lighting mode is an integer in a buffer read as floats, so its bits are copied out; read
    // as a float, 2 would be a number close to zero.
    std::memcpy(&mode, &values[22], 4);
    EXPECT_EQ(mode, 2u);
    // Float 4 is the diffuse red. It is 0 although the material says 0.5, because the material is
    // disabled.
    EXPECT_EQ(values[4], 0.0f);
    EXPECT_EQ(values[23], 1.0f);
}

TEST_F(cDXRendererTest, DepthAndRasterizerStatesFollowTheOptions) {
    // Drops whatever SetUp may have bound, so the state read back below is the one setDepthState
    // binds.
    immediate()->OMSetDepthStencilState(nullptr, 0);
    renderer->setDepthState(DepthFunction::Always, DepthWrite::NoWrite);
    cComRef<ID3D11DepthStencilState> depthState;
    UINT reference = 0;
    immediate()->OMGetDepthStencilState(depthState.put(), &reference);
    D3D11_DEPTH_STENCIL_DESC depthDesc{};
    depthState->GetDesc(&depthDesc);
    EXPECT_EQ(depthDesc.DepthFunc, D3D11_COMPARISON_ALWAYS);
    EXPECT_EQ(depthDesc.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
    // Keep leaves the bound state alone, whatever the write value.
    renderer->setDepthState(DepthFunction::Keep, DepthWrite::Write);
    cComRef<ID3D11DepthStencilState> still;
    immediate()->OMGetDepthStencilState(still.put(), &reference);
    // Compared by pointer: Less or Always with writing on would be another state object than the
    // one bound above.
    EXPECT_EQ(still.get(), depthState.get());

    cFaceRenderOption face("f");
    cRenderOption render("r");
    // Front faces are counter-clockwise, as the last check in the loop demands, so culling
    // clockwise faces means culling back faces.
    const std::array<std::pair<FaceCulling, D3D11_CULL_MODE>, 3> culls{
        {{FaceCulling::CW, D3D11_CULL_BACK}, {FaceCulling::CCW, D3D11_CULL_FRONT}, {FaceCulling::None, D3D11_CULL_NONE}}};
    for (const auto& [culling, expected] : culls) {
        for (auto mode : {RenderMode::Keep, RenderMode::Polygonal, RenderMode::Points}) {
            face.faceCulling = culling;
            render.renderMode = mode;
            renderer->setRasterizerState(face, render);
            cComRef<ID3D11RasterizerState> state;
            immediate()->RSGetState(state.put());
            D3D11_RASTERIZER_DESC desc{};
            state->GetDesc(&desc);
            EXPECT_EQ(desc.CullMode, expected);
            // Only Polygonal fills. Keep doesn't preserve the bound fill mode here, unlike the
            // depth function's Keep above, but gives wireframe as Points does.
            EXPECT_EQ(desc.FillMode, mode == RenderMode::Polygonal ? D3D11_FILL_SOLID : D3D11_FILL_WIREFRAME);
            EXPECT_EQ(desc.FrontCounterClockwise, TRUE);
        }
    }
}

TEST_F(cDXRendererTest, EveryFailedCreationThrowsWithItsResult) {
    cFaceRenderOption face("f");
    face.faceCulling = FaceCulling::CW;
    cRenderOption render("r");
    render.renderMode = RenderMode::Lines;
    immediate()->RSSetState(nullptr);
    immediate()->OMSetDepthStencilState(nullptr, 0);
    struct sFault {
        const char* call;
        std::function<void()> action;
        const char* message;
    };
    const sFault faults[] = {
        {"CreateBuffer", [] { cDXRenderer::create()->setContext(std::make_shared<cNativeContext3DDX>()); },
         "CreateBuffer-Constants 8007000E  "},
        {"CreateRasterizerState", [&] { renderer->setRasterizerState(face, render); }, "CreateRasterizerState 8007000E  "},
        {"CreateDepthStencilState", [&] { renderer->setDepthState(DepthFunction::Greater, DepthWrite::Write); },
         "CreateDepthStencilState 8007000E  "},
        {"CreateBlendState", [&] { renderer->setBlendEnabled(true); }, "CreateBlendState 8007000E  "},
        {"CreateBuffer",
         [&] {
             zemCore::cArray<zemMath::Vector3<float>> coordinates;
             coordinates.append({0, 0, 0});
             cDXVertexArraySet set(*context, 0, coordinates, zemCore::cArray<unsigned>(), {});
         },
         "DXVertexArraySet-CreateBuffer-Vertex 8007000E  "},
        {"CreateBuffer", [] { cDXRenderer::create()->beginFrame(); }, "HRESULT = 80004003"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.message);
        // E_OUTOFMEMORY is 8007000E, the number that ends most of the messages. The last case
        // reports 80004003, E_POINTER, instead, because its renderer was never given a context.
        failNextGfxCall(fault.call, E_OUTOFMEMORY);
        EXPECT_EQ(messageOf(fault.action), fault.message);
        // Clears after each case, so a fault that its action didn't use up can't hit the next one.
        clearGfxFaults();
    }
    // The blend state is made after all once the device allows it.
    renderer->setBlendEnabled(true);
    EXPECT_TRUE(renderer->blendState);
}

TEST_F(cDXRendererTest, SecondContextKeepsTheConstantBuffers) {
    auto* buffer = renderer->matrixBuffer.get();
    renderer->setContext(std::make_shared<cNativeContext3DDX>());
    // SetUp already gave the renderer a context, so this is the second call. The same pointer
    // shows that the buffers are made once and not replaced.
    EXPECT_EQ(renderer->matrixBuffer.get(), buffer);
    ASSERT_TRUE(renderer->defaultProgram);
}

// The built-in default program: an unlit draw shows the brighter of the
// material's ambient and diffuse colours.
TEST_F(cDXRendererTest, DefaultProgramDrawsTheUnlitMaterialColour) {
    makeTarget();
    auto object = renderer->createContextProgram(renderer->defaultProgram);
    // Only a plain pointer, kept valid by object and by the default program it is handed to below.
    auto* program = dynamic_cast<cDXShaderProgram*>(object.get());
    ASSERT_NE(program, nullptr);
    renderer->defaultProgram->setContextObject(object);

    zemCore::cArray<zemMath::Vector3<float>> coordinates;
    coordinates.append({-0.7f, -0.5f, 0.5f});
    coordinates.append({0.6f, -0.4f, 0.5f});
    coordinates.append({-0.2f, 0.7f, 0.5f});
    zemCore::cArray<unsigned> indices;
    for (unsigned i : {0u, 1u, 2u}) indices.append(i);
    cDXVertexArraySet set(*context, 0, coordinates, indices, {});
    RenderState state;
    // Lines selects the unlit path, where the brighter of black ambient and green diffuse is
    // written, so no light is needed.
    state.renderOption.renderMode = RenderMode::Lines;
    cMaterial material("m");
    material.setAmbientColor({0.0f, 0.0f, 0.0f});
    material.setDiffuseColor({0.0f, 1.0f, 0.0f});
    state.material = &material;
    renderer->updateTransformConstants(state);
    renderer->updateMaterialConstants(state);
    // The program needs the vertex set's layout code, so the set must exist first. Binding also
    // replaces the test shaders that makeTarget bound.
    program->bind(*context, state, set.layoutCode());
    // The rasterizer state stays solid: only the colour follows the mode.
    set.draw(*context, cContextVertexArraySet::TriangleList, true, 3, 0);
    program->unbind(*context);

    const auto bytes = readBack(target.get());
    const auto [x, y] = pixelOf((-0.7f + 0.6f - 0.2f) / 3.0f, (-0.5f - 0.4f + 0.7f) / 3.0f);
    EXPECT_EQ(pixel(bytes, x, y), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(bytes, 1, 1), (Rgba{0, 0, 255, 255}));
}

TEST_F(cDXRendererTest, FullScreenPassFillsEveryPixelWithOneProgramPerText) {
    const auto source = [](const char* colour) {
        return zemCore::cString((std::string("#version 450\n#include \"ShaderTypeDefines.hlsl\"\n"
                                             "PixelOut ShaderL(PixelInL pixelIn) {\n    PixelOut result;\n"
                                             "    result.color = vec4(") +
                                 colour + ");\n    return result;\n}\n")
                                    .c_str());
    };
    makeTarget();
    context->drawFullScreenPass(source("0.0, 1.0, 0.0, 1.0"));
    expectFilled({0, 255, 0, 255});
    // The same text again must reuse the first program. The picture isn't checked, since this quad
    // has the same depth as the last and fails the Less test.
    context->drawFullScreenPass(source("0.0, 1.0, 0.0, 1.0"));
    EXPECT_EQ(context->fullScreenPrograms().size(), 1u);
    // The quad lies at one depth: the next pass passes the Less test only
    // over a cleared depth.
    immediate()->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
    context->drawFullScreenPass(source("1.0, 0.0, 0.0, 1.0"));
    expectFilled({255, 0, 0, 255});
    EXPECT_EQ(context->fullScreenPrograms().size(), 2u);
}

TEST_F(cDXRendererTest, ContextProgramIsADXShaderProgramReleasedWithItsNode) {
    auto node = std::make_shared<cShaderProgram>(zemCore::cString("n"));
    // The new object goes straight to the node. A shared pointer kept in the test would hold it
    // alive and make the expired check fail.
    node->setContextObject(renderer->createContextProgram(node));
    std::weak_ptr<cNodeContextObject> object = node->contextObject();
    EXPECT_NE(std::dynamic_pointer_cast<cDXShaderProgram>(object.lock()), nullptr);
    node.reset();
    EXPECT_TRUE(object.expired());

    // The default program's object goes with the renderer's resources.
    renderer->defaultProgram->setContextObject(renderer->createContextProgram(renderer->defaultProgram));
    object = renderer->defaultProgram->contextObject();
    // The default program node may live on, but it must let go of its object here.
    renderer->releaseResources();
    EXPECT_TRUE(object.expired());
}

TEST_F(cDXRendererTest, TriangleMeshIsDrawnThroughItsContextMesh) {
    makeTarget();
    // The lower-left half of the view, counter-clockwise on screen.
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    mesh->vertices().append({-1, -1, 0});
    mesh->vertices().append({1, -1, 0});
    mesh->vertices().append({-1, 1, 0});
    mesh->triangles().append({0, 1, 2});
    auto node = std::make_shared<cTriangleMeshNode>(mesh, cTexture::create(), cTexture::create(), "half");
    RenderState state;
    cMaterial material("m");
    material.setDiffuseColor({1, 0, 0});
    state.material = &material;
    state.renderOption.renderMode = RenderMode::Polygonal;
    renderer->passIndex = cRenderer::Opaque;

    renderer->renderTriangleMesh(node, state);

    // Drawing adds to the count in the state passed in, here the mesh's single triangle.
    EXPECT_EQ(state.triangleCount, 1);
    const auto bytes = readBack(target.get());
    // The two points mirror each other across the diagonal edge: (-0.5, -0.5) is pixel (16, 48) in
    // the drawn half, (0.5, 0.5) is pixel (48, 16) in the bare one.
    const auto [insideX, insideY] = pixelOf(-0.5f, -0.5f);
    const auto [outsideX, outsideY] = pixelOf(0.5f, 0.5f);
    EXPECT_EQ(pixel(bytes, insideX, insideY), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(bytes, outsideX, outsideY), (Rgba{0, 0, 255, 255}));
}

}  // namespace
