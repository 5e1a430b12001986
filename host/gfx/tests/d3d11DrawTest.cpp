/*
 * Draws small scenes through the D3D11 interfaces onto 64 x 64 targets, reads the texels back and
 * compares them with colours worked out by hand. A typical test makes a target, clears it, sets
 * state objects on the context, draws with drawColoured or drawFullScreen, and checks single
 * pixels with readBack and pixel. The device, context, target and depth objects come from the
 * fixture, so a state set on the context stays in force for the later draws of the same test.
 * Several tests draw a second time with one thing changed, to show that the expected pixel comes
 * from the state under test.
 */
#include "host/gfx/tests/gfxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace host;
using namespace host::testing;

namespace {

// Where a point of normalised device coordinates lands on a 64 x 64 target:
// x from the left, y from the top (row 0 is the top, as in Direct3D).
std::pair<UINT, UINT> pixelOf(float x, float y) {
    // The cast drops the fraction, which gives the pixel that holds the point: (0, -0.17) gives x
    // = 32 and y = 1.17 / 2 x 64 = 37.44, so row 37. An x of 1 or a y of -1 gives 64, one past the
    // last pixel, so callers must stay inside those edges.
    return {UINT((x + 1.0f) / 2.0f * 64.0f), UINT((1.0f - y) / 2.0f * 64.0f)};
}

class d3d11DrawTest : public cGfxTest {};

TEST_F(d3d11DrawTest, RedTriangleCoversItsCentroidAndLeavesTheClearColourOutside) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    clearTarget({0.0f, 0.0f, 1.0f, 1.0f});
    // Clockwise on screen: a front face under the default rasterizer state.
    const std::array<float, 2> corners[] = {{-0.8f, -0.6f}, {0.1f, 0.8f}, {0.7f, -0.7f}};
    // Each vertex is seven floats: x, y and depth, then red, green, blue and alpha.
    std::vector<std::array<float, 7>> vertices;
    for (const auto& [x, y] : corners)
        vertices.push_back({x, y, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f});
    drawColoured(vertices);

    const auto bytes = readBack(target.get());
    // The mean of the corners is (0, -0.17), which lands near pixel (32, 37), far from the edges,
    // so edge rules and rounding cannot change the colour found there.
    const auto [cx, cy] = pixelOf((-0.8f + 0.1f + 0.7f) / 3.0f, (-0.6f + 0.8f - 0.7f) / 3.0f);
    EXPECT_EQ(pixel(bytes, cx, cy), (Rgba{255, 0, 0, 255}));
    // The top-left corner lies outside the triangle.
    EXPECT_EQ(pixel(bytes, 1, 1), (Rgba{0, 0, 255, 255}));
    // Above the apex (top of the screen) nothing is drawn; just below the
    // lowest edge's middle neither.
    const auto [ax, ay] = pixelOf(0.1f, 0.95f);
    // The point falls in pixel (35, 1), while the apex at y = 0.8 lies in row 6.
    EXPECT_EQ(pixel(bytes, ax, ay), (Rgba{0, 0, 255, 255}));
}

TEST_F(d3d11DrawTest, CounterClockwiseTrianglesAreCulledAsBackFaces) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    clearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    // The corners are those of the red triangle test with the last two swapped, which turns the
    // winding round on screen and leaves the covered area the same.
    drawColoured({{-0.8f, -0.6f, 0.5f, 1, 0, 0, 1}, {0.7f, -0.7f, 0.5f, 1, 0, 0, 1}, {0.1f, 0.8f, 0.5f, 1, 0, 0, 1}});
    const auto [cx, cy] = pixelOf(0.0f, -0.17f);
    EXPECT_EQ(pixel(readBack(target.get()), cx, cy), (Rgba{0, 0, 0, 255}));

    // The same triangle is drawn again with culling off. That it now shows proves that the winding
    // kept it away before, not a missed pixel or a failed draw.
    D3D11_RASTERIZER_DESC desc = defaultRasterizerDesc();
    desc.CullMode = D3D11_CULL_NONE;
    cHeld<ID3D11RasterizerState> state;
    ASSERT_EQ(device->CreateRasterizerState(&desc, state.put()), S_OK);
    context->RSSetState(state.get());
    drawColoured({{-0.8f, -0.6f, 0.5f, 1, 0, 0, 1}, {0.7f, -0.7f, 0.5f, 1, 0, 0, 1}, {0.1f, 0.8f, 0.5f, 1, 0, 0, 1}});
    EXPECT_EQ(pixel(readBack(target.get()), cx, cy), (Rgba{255, 0, 0, 255}));
}

TEST_F(d3d11DrawTest, NearerTriangleWinsWhicheverIsDrawnFirst) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    makeDepth();
    // Both triangles have the same corners and fill the lower-left half of the target, so at each
    // pixel they share the depth test alone decides which colour stays.
    const std::vector<std::array<float, 7>> nearGreen = {
        {-1, -1, 0.2f, 0, 1, 0, 1}, {-1, 1, 0.2f, 0, 1, 0, 1}, {1, -1, 0.2f, 0, 1, 0, 1}};
    const std::vector<std::array<float, 7>> farBlue = {
        {-1, -1, 0.8f, 0, 0, 1, 1}, {-1, 1, 0.8f, 0, 0, 1, 1}, {1, -1, 0.8f, 0, 0, 1, 1}};
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        clearTarget({0.0f, 0.0f, 0.0f, 1.0f});
        // Without this clear the second round would start with 0.2 stored by the first: blue at
        // 0.8 would fail, green at 0.2 is not less than 0.2 and would fail too, and the pixel
        // would stay black.
        context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
        drawColoured(nearFirst ? nearGreen : farBlue);
        drawColoured(nearFirst ? farBlue : nearGreen);
        const auto bytes = readBack(target.get());
        // Near first, blue at 0.8 fails against the stored 0.2. Far first, green at 0.2 passes
        // against 0.8 and overwrites blue. Both orders end in green.
        EXPECT_EQ(pixel(bytes, 10, 40), (Rgba{0, 255, 0, 255}));
        // The upper-right half is outside both.
        EXPECT_EQ(pixel(bytes, 60, 3), (Rgba{0, 0, 0, 255}));
    }
}

TEST_F(d3d11DrawTest, DepthStateWithWritesOffLetsLaterFarTrianglesThrough) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    makeDepth();
    D3D11_DEPTH_STENCIL_DESC desc = defaultDepthStencilDesc();
    // The depth test still runs, but a fragment that passes leaves the stored depth as it was.
    desc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    cHeld<ID3D11DepthStencilState> state;
    ASSERT_EQ(device->CreateDepthStencilState(&desc, state.put()), S_OK);
    context->OMSetDepthStencilState(state.get(), 1);
    clearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    drawColoured({{-1, -1, 0.2f, 0, 1, 0, 1}, {-1, 1, 0.2f, 0, 1, 0, 1}, {1, -1, 0.2f, 0, 1, 0, 1}});
    drawColoured({{-1, -1, 0.8f, 0, 0, 1, 1}, {-1, 1, 0.8f, 0, 0, 1, 1}, {1, -1, 0.8f, 0, 0, 1, 1}});
    // Green at 0.2 was drawn but not recorded in the depth buffer, so blue at 0.8 meets the older
    // depth value and covers it. With writes on, blue would fail against 0.2 and the pixel would
    // be green.
    EXPECT_EQ(pixel(readBack(target.get()), 10, 40), (Rgba{0, 0, 255, 255}));
}

TEST_F(d3d11DrawTest, OcclusionQueriesCountTheSamplesThatPassTheDepthTest) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    makeDepth();
    clearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    // The lower-left half of the target at depth 0.5; the triangles below
    // cover it wholly, in front or behind.
    drawColoured({{-1, -1, 0.5f, 0, 1, 0, 1}, {-1, 1, 0.5f, 0, 1, 0, 1}, {1, -1, 0.5f, 0, 1, 0, 1}});
    D3D11_DEPTH_STENCIL_DESC testOnly = defaultDepthStencilDesc();
    // Writes must be off for the queries, as the four draws are to meet the same stored 0.5. If
    // the first draw at 0.2 were recorded, the last one, also at 0.2, would not be less than it
    // and its predicate would come back 0.
    testOnly.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    cHeld<ID3D11DepthStencilState> state;
    ASSERT_EQ(device->CreateDepthStencilState(&testOnly, state.put()), S_OK);
    context->OMSetDepthStencilState(state.get(), 0);

    // In front, every pixel the green triangle covers passes; behind, none.
    const auto before = readBack(target.get());
    // The expected count is taken from the green pixels and not from geometry, because the fill
    // rule decides which pixels on the slanted edge belong to the triangle.
    UINT64 covered = 0;
    for (UINT y = 0; y < kSize; ++y)
        for (UINT x = 0; x < kSize; ++x)
            covered += pixel(before, x, y)[1] == 255 ? 1 : 0;
    // The bound is 1984. Half the target is 2048 pixels, and 2016 lie strictly below the diagonal,
    // so either way of treating the edge passes, while a draw that failed and left covered at 0
    // stops the test here.
    ASSERT_GT(covered, 64u * 62u / 2u);
    // One query to run: its kind, the depth of the triangle drawn inside it, and the result. For a
    // predicate, samples holds 0 or 1, whether any sample passed, and not a count.
    struct sCase {
        const char* name;
        D3D11_QUERY kind;
        float depth;
        UINT64 samples;
    };
    const sCase cases[] = {
        {"behind, counted", D3D11_QUERY_OCCLUSION, 0.8f, 0},
        {"in front, counted", D3D11_QUERY_OCCLUSION, 0.2f, covered},
        {"behind, predicate", D3D11_QUERY_OCCLUSION_PREDICATE, 0.8f, 0},
        {"in front, predicate", D3D11_QUERY_OCCLUSION_PREDICATE, 0.2f, 1},
    };
    // Ended together and read afterwards, as a renderer batches them.
    std::vector<cHeld<ID3D11Query>> queries;
    for (const auto& c : cases) {
        const D3D11_QUERY_DESC desc{c.kind, 0};
        // Queries are stored in the order of cases, so index i in the reading loop pairs a result
        // with its expected value.
        queries.emplace_back();
        ASSERT_EQ(device->CreateQuery(&desc, queries.back().put()), S_OK);
        context->Begin(queries.back().get());
        // The corners equal those of the green triangle, so the rasterizer covers the same pixels.
        // At 0.2 they all pass against 0.5, which gives exactly covered; at 0.8 they all fail.
        drawColoured({{-1, -1, c.depth, 1, 0, 0, 1}, {-1, 1, c.depth, 1, 0, 0, 1}, {1, -1, c.depth, 1, 0, 0, 1}});
        context->End(queries.back().get());
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].kind == D3D11_QUERY_OCCLUSION) {
            // Starting from 99 shows whether GetData wrote the value: an output left untouched
            // would not match the expected 0.
            UINT64 samples = 99;
            ASSERT_EQ(context->GetData(queries[i].get(), &samples, sizeof samples, 0), S_OK);
            EXPECT_EQ(samples, cases[i].samples);
        } else {
            // A predicate is read into a BOOL and a count into a UINT64; the size passed to
            // GetData has to match the kind of query.
            BOOL any = 99;
            ASSERT_EQ(context->GetData(queries[i].get(), &any, sizeof any, 0), S_OK);
            EXPECT_EQ(any, static_cast<BOOL>(cases[i].samples));
        }
    }
    // Writes were off, but colour was not: the red in front shows.
    EXPECT_EQ(pixel(readBack(target.get()), 10, 40), (Rgba{255, 0, 0, 255}));

    // From here on come the refusals: a wrong result size, a query that was never ended, and a
    // kind that is not offered.
    UINT64 samples = 0;
    BOOL any = 0;
    // The first query is a count and fills eight bytes, so the four bytes of a BOOL are refused.
    EXPECT_EQ(context->GetData(queries[0].get(), &any, sizeof any, 0), E_INVALIDARG);
    cHeld<ID3D11Query> neverEnded;
    const D3D11_QUERY_DESC desc{D3D11_QUERY_OCCLUSION, 0};
    ASSERT_EQ(device->CreateQuery(&desc, neverEnded.put()), S_OK);
    // Creating the query is fine, but with no Begin and End behind it there is no result to give,
    // and the call reports an error instead of a zero count.
    EXPECT_EQ(context->GetData(neverEnded.get(), &samples, sizeof samples, 0), E_INVALIDARG);
    const D3D11_QUERY_DESC otherKind{static_cast<D3D11_QUERY>(0), 0};
    cHeld<ID3D11Query> none;
    EXPECT_EQ(device->CreateQuery(&otherKind, none.put()), E_INVALIDARG);
    // A refused creation must leave the output empty, so that a caller never holds a half-made
    // query.
    EXPECT_FALSE(none);
}

TEST_F(d3d11DrawTest, AlphaBlendingMixesWithTheTarget) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    D3D11_BLEND_DESC desc = defaultBlendDesc();
    desc.RenderTarget[0].BlendEnable = TRUE;
    // The colour written is source x alpha + target x (1 - alpha), with the alpha coming from the
    // vertex colour.
    desc.RenderTarget[0].SrcBlend = D3D11_BLEND_SRC_ALPHA;
    desc.RenderTarget[0].DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    cHeld<ID3D11BlendState> state;
    ASSERT_EQ(device->CreateBlendState(&desc, state.put()), S_OK);
    const float factor[] = {1, 1, 1, 1};
    // The factor has no effect here, since neither blend operand refers to it. The mask of all
    // ones lets every sample be written.
    context->OMSetBlendState(state.get(), factor, 0xffffffff);
    clearTarget({0.0f, 0.0f, 1.0f, 1.0f});
    // Corners at 3 make one triangle that covers the whole target, its long edge only touching the
    // top-right corner, so no pixel is blended twice along a seam between two triangles.
    drawColoured({{-1, -1, 0.5f, 1, 0, 0, 0.5f}, {-1, 3, 0.5f, 1, 0, 0, 0.5f}, {3, -1, 0.5f, 1, 0, 0, 0.5f}});
    const auto value = pixel(readBack(target.get()), 32, 32);
    // 0.5 red over blue: each channel 0.5 x 255, rounded either way.
    EXPECT_NEAR(value[0], 128, 1);
    EXPECT_EQ(value[1], 0);
    EXPECT_NEAR(value[2], 128, 1);
}

TEST_F(d3d11DrawTest, TopologyStaysForLaterDrawsUntilChanged) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    clearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    // This draw leaves its shaders, vertices and topology bound, and the bare Draw after it relies
    // on them.
    drawColoured({{-1, -1, 0.5f, 1, 1, 1, 1}, {-1, 1, 0.5f, 1, 1, 1, 1}, {1, -1, 0.5f, 1, 1, 1, 1}});
    // A second draw without setting the topology again still draws triangles.
    context->Draw(3, 0);
    EXPECT_EQ(pixel(readBack(target.get()), 10, 40), (Rgba{255, 255, 255, 255}));
    // ClearState drops the render target along with the rest. The clear after it still works
    // because it names its view directly and needs no binding.
    context->ClearState();
    clearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    // Puts the target back, so that a draw that did go through would show up in the read-back.
    // Without it the black pixel would prove nothing.
    bindTargets();
    // After ClearState nothing is bound: a draw draws nothing.
    context->Draw(3, 0);
    EXPECT_EQ(pixel(readBack(target.get()), 10, 40), (Rgba{0, 0, 0, 255}));
}

TEST_F(d3d11DrawTest, MultisampledEdgeResolvesToMixedColours) {
    UINT levels = 0;
    ASSERT_EQ(device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 4, &levels), S_OK);
    // One quality level means that quality 0 is the only valid choice with four samples.
    ASSERT_EQ(levels, 1u);
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM, 4);
    clearTarget({0.0f, 1.0f, 0.0f, 1.0f});
    // Red below the diagonal from the bottom-left to the top-right corner.
    drawColoured({{-1, -1, 0.5f, 1, 0, 0, 1}, {1, 1, 0.5f, 1, 0, 0, 1}, {1, -1, 0.5f, 1, 0, 0, 1}});
    // The resolve target takes over the size and format of the multisampled one and differs only
    // in its sample count, because ResolveSubresource needs a single-sampled destination of
    // matching size and a compatible format.
    D3D11_TEXTURE2D_DESC desc{};
    target->GetDesc(&desc);
    desc.SampleDesc = {1, 0};
    cHeld<ID3D11Texture2D> resolved;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, resolved.put()), S_OK);
    context->ResolveSubresource(resolved.get(), 0, target.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    const auto bytes = readBack(resolved.get());

    // In row 40 the diagonal passes through column 63 - 40 = 23, so column 50 lies well inside the
    // red side and column 10 well inside the green. All four samples agree there and the resolve
    // leaves the colour pure.
    EXPECT_EQ(pixel(bytes, 50, 40), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(bytes, 10, 40), (Rgba{0, 255, 0, 255}));
    // Counts the diagonal pixels that hold a real mix. With four samples a share comes in steps of
    // about 64, so one sample of either colour is well above the threshold of 10.
    int mixed = 0;
    for (UINT i = 0; i < kSize; ++i) {
        // The diagonal runs through pixel (i, 63 - i); every pixel on it is
        // partly covered, so red and green share it.
        const Rgba value = pixel(bytes, i, kSize - 1 - i);
        // If k of the four samples are red, red is k / 4 and green (4 - k) / 4 of 255. Their sum
        // stays 255 but for the rounding of the two channels, which the margin of 2 allows for.
        EXPECT_NEAR(value[0] + value[1], 255, 2) << i;
        if (value[0] > 10 && value[1] > 10)
            ++mixed;
    }
    // Asks for more than 32 mixed pixels of the 64. A target with a single sample would give none,
    // as each pixel would be wholly red or wholly green.
    EXPECT_GT(mixed, int(kSize) / 2);
}

TEST_F(d3d11DrawTest, MultisampledDepthOnTypelessStorageOrdersTriangles) {
    // The window context's way: typeless depth storage, viewed as D24S8.
    UINT levels = 0;
    ASSERT_EQ(device->CheckMultisampleQualityLevels(DXGI_FORMAT_R24G8_TYPELESS, 4, &levels), S_OK);
    ASSERT_EQ(levels, 1u);
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM, 4);
    // The depth texture has the size and the four samples of the colour target; Direct3D requires
    // the two to agree when they are bound together.
    D3D11_TEXTURE2D_DESC depthDesc{kSize, kSize, 1, 1, DXGI_FORMAT_R24G8_TYPELESS, {4, 0}, D3D11_USAGE_DEFAULT,
                                   D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // Fills the fixture's own depth and depthView in place of makeDepth, so the steps below work
    // on this texture.
    ASSERT_EQ(device->CreateTexture2D(&depthDesc, nullptr, depth.put()), S_OK);
    D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc{};
    // Typeless storage says nothing about how its bits are read, so the view has to name the depth
    // format; a null description would not do.
    viewDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    // The multisampled dimension has to be chosen because the texture has more than one sample.
    viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DMS;
    ASSERT_EQ(device->CreateDepthStencilView(depth.get(), &viewDesc, depthView.put()), S_OK);
    bindTargets();
    context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    clearTarget({0.0f, 0.0f, 0.0f, 1.0f});
    drawColoured({{-1, -1, 0.2f, 0, 1, 0, 1}, {-1, 1, 0.2f, 0, 1, 0, 1}, {1, -1, 0.2f, 0, 1, 0, 1}});
    drawColoured({{-1, -1, 0.8f, 0, 0, 1, 1}, {-1, 1, 0.8f, 0, 0, 1, 1}, {1, -1, 0.8f, 0, 0, 1, 1}});

    // A multisampled texture cannot be copied straight to memory the CPU reads, so the colours are
    // resolved into a single-sampled texture first.
    D3D11_TEXTURE2D_DESC resolvedDesc{};
    target->GetDesc(&resolvedDesc);
    resolvedDesc.SampleDesc = {1, 0};
    cHeld<ID3D11Texture2D> resolved;
    ASSERT_EQ(device->CreateTexture2D(&resolvedDesc, nullptr, resolved.put()), S_OK);
    context->ResolveSubresource(resolved.get(), 0, target.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    // Green at 0.2 keeps blue at 0.8 out. The pixel lies away from the slanted edge, so all four
    // samples hold green and the resolve does not mix it.
    EXPECT_EQ(pixel(readBack(resolved.get()), 10, 40), (Rgba{0, 255, 0, 255}));
}

TEST_F(d3d11DrawTest, SrgbViewEncodesWritesAndDecodesReads) {
    // Typeless storage, drawn through an sRGB view: linear 0.5 is stored as
    // the sRGB code of 0.5, 1.055 x 0.5^(1 / 2.4) - 0.055 = 0.7354, byte 188.
    makeTarget(DXGI_FORMAT_R8G8B8A8_TYPELESS, 1, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB);
    // The clear goes through the sRGB view too, so the linear 0.5 is encoded on the way in, as a
    // drawn colour would be.
    clearTarget({0.5f, 0.5f, 0.5f, 1.0f});
    auto written = readBack(target.get());
    EXPECT_NEAR(pixel(written, 5, 5)[0], 188, 1);
    EXPECT_EQ(pixel(written, 5, 5)[3], 255);
    auto half = pixelShader(R"(#version 450
layout(location = 0) out vec4 target;
void main() { target = vec4(0.5, 0.25, 1.0, 1.0); }
)");
    drawFullScreen(half.get());
    written = readBack(target.get());
    // sRGB codes of 0.5, 0.25 and 1.0: 0.7354, 0.5370, 1.0.
    const Rgba drawn = pixel(written, 20, 20);
    // Without the encoding the bytes would be 128 and 64 for 0.5 and 0.25, far outside the margin.
    EXPECT_NEAR(drawn[0], 188, 1);
    EXPECT_NEAR(drawn[1], 137, 1);
    EXPECT_EQ(drawn[2], 255);

    // Read through an sRGB view the stored codes come back linear.
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    // The same storage is seen through an sRGB format once more, this time for reading, so each
    // sample is decoded to linear before the shader gets it.
    viewDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    // Starts at mip level 0 and covers one level.
    viewDesc.Texture2D = {0, 1};
    cHeld<ID3D11ShaderResourceView> view;
    ASSERT_EQ(device->CreateShaderResourceView(target.get(), &viewDesc, view.put()), S_OK);
    cHeld<ID3D11Texture2D> plain;
    D3D11_TEXTURE2D_DESC desc{kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_RENDER_TARGET, 0, 0};
    // The copy goes to a plain UNORM texture, which stores linear values as they are. An sRGB
    // target would encode them again and hide whether the read had decoded them.
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, plain.put()), S_OK);
    cHeld<ID3D11RenderTargetView> plainView;
    ASSERT_EQ(device->CreateRenderTargetView(plain.get(), nullptr, plainView.put()), S_OK);
    ID3D11RenderTargetView* views[] = {plainView.get()};
    // Binding the new view also takes the first target off the output. This must come before
    // PSSetShaderResources, because Direct3D does not let a texture be read while it is still
    // bound for writing.
    context->OMSetRenderTargets(1, views, nullptr);
    ID3D11ShaderResourceView* resources[] = {view.get()};
    context->PSSetShaderResources(0, 1, resources);
    // The texture holds one flat colour, so neither the filter nor the direction of uv can change
    // what this shader copies.
    auto copy = pixelShader(R"(#version 450
layout(binding = 0) uniform sampler2D colour;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 target;
void main() { target = texture(colour, uv); }
)");
    drawFullScreen(copy.get());
    const Rgba read = pixel(readBack(plain.get()), 20, 20);
    // The round trip: byte 188 decodes to about 0.503 and is stored as 128; byte 137 decodes to
    // about 0.250 and is stored as 64.
    EXPECT_NEAR(read[0], 128, 1);
    EXPECT_NEAR(read[1], 64, 1);
    EXPECT_EQ(read[2], 255);
}

TEST_F(d3d11DrawTest, BgraTextureSamplesAsItsColourAndUnitsWithoutSamplerUseUnitZeros) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    // 2 x 1 texels in B, G, R, A order: red on the left, green on the right.
    const std::uint8_t texels[] = {0, 0, 255, 255, 0, 255, 0, 255};
    D3D11_TEXTURE2D_DESC desc{2, 1, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE,
                              D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // The row pitch is 2 texels x 4 bytes = 8.
    const D3D11_SUBRESOURCE_DATA data{texels, 8, 8};
    cHeld<ID3D11Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&desc, &data, texture.put()), S_OK);
    cHeld<ID3D11ShaderResourceView> view;
    ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    // Point sampling at unit 0 only; the texture sits at unit 5.
    D3D11_SAMPLER_DESC samplerDesc{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP,
                                   D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP, 0.0f, 1,
                                   D3D11_COMPARISON_NEVER, {0, 0, 0, 1}, -3.4e38f, 3.4e38f};
    cHeld<ID3D11SamplerState> sampler;
    ASSERT_EQ(device->CreateSamplerState(&samplerDesc, sampler.put()), S_OK);
    ID3D11SamplerState* samplers[] = {sampler.get()};
    // Unit 5, which the shader samples, gets no sampler of its own. The result therefore shows
    // which filter is used for it: the point filter from unit 0 or a linear default.
    context->PSSetSamplers(0, 1, samplers);
    ID3D11ShaderResourceView* views[] = {view.get()};
    context->PSSetShaderResources(5, 1, views);
    auto copy = pixelShader(R"(#version 450
layout(binding = 5) uniform sampler2D colour;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 target;
void main() { target = texture(colour, uv); }
)");
    drawFullScreen(copy.get());
    const auto bytes = readBack(target.get());
    // Red and blue would be swapped here if the bytes were taken in R, G, B, A order.
    EXPECT_EQ(pixel(bytes, 3, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(bytes, 60, 10), (Rgba{0, 255, 0, 255}));
    // Point sampling: no blend between the two texels in the middle.
    EXPECT_EQ(pixel(bytes, 31, 10), (Rgba{255, 0, 0, 255}));
    // The centre of column 31 is at 31.5 / 64 x 2 = 0.98 texels and that of column 32 at 1.02, so
    // the nearest texel changes exactly between them. A linear filter would give nearly equal
    // parts of red and green in both columns.
    EXPECT_EQ(pixel(bytes, 32, 10), (Rgba{0, 255, 0, 255}));
}

TEST_F(d3d11DrawTest, Bc1BlocksDecodeWhenSampled) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    // One 4 x 4 block: colour 0 pure red (R5G6B5 0xF800), colour 1 black,
    // every index 0.
    const std::uint8_t block[8] = {0x00, 0xf8, 0x00, 0x00, 0, 0, 0, 0};
    D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, DXGI_FORMAT_BC1_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE,
                              D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // For a block format the pitch counts a row of blocks, not of texels: one BC1 block of 8 bytes
    // spans four texels, so 8 is right where four RGBA texels would need 16.
    const D3D11_SUBRESOURCE_DATA data{block, 8, 8};
    cHeld<ID3D11Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&desc, &data, texture.put()), S_OK);
    cHeld<ID3D11ShaderResourceView> view;
    ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    ID3D11ShaderResourceView* views[] = {view.get()};
    context->PSSetShaderResources(0, 1, views);
    auto copy = pixelShader(R"(#version 450
layout(binding = 0) uniform sampler2D colour;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 target;
void main() { target = texture(colour, uv); }
)");
    drawFullScreen(copy.get());
    // The block has one colour throughout, so the middle pixel stands for the whole quad whatever
    // the filter does.
    EXPECT_EQ(pixel(readBack(target.get()), 32, 32), (Rgba{255, 0, 0, 255}));
}

// Label images and their state tables: 16- and 8-bit unsigned texels read
// whole by texel, whatever filtering sampler their units have.
TEST_F(d3d11DrawTest, UnsignedIntegerTexturesReadWholeTexelsUnderALinearSampler) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    // The two bytes of each label differ, so a swap of high and low, or a loss of the high byte,
    // would show in the colours.
    const std::uint16_t labels[] = {0x12fe, 0xab07};
    const std::uint8_t states[] = {0x81, 0x06};
    D3D11_TEXTURE2D_DESC desc{2, 1, 1, 1, DXGI_FORMAT_R16_UINT, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // Two texels of 2 bytes give a pitch of 4; the 8-bit states below need only 2.
    const D3D11_SUBRESOURCE_DATA labelData{labels, 4, 4};
    cHeld<ID3D11Texture2D> labelTexture;
    ASSERT_EQ(device->CreateTexture2D(&desc, &labelData, labelTexture.put()), S_OK);
    // The description is used again with only the format changed, so both textures are 2 x 1.
    desc.Format = DXGI_FORMAT_R8_UINT;
    const D3D11_SUBRESOURCE_DATA stateData{states, 2, 2};
    cHeld<ID3D11Texture2D> stateTexture;
    ASSERT_EQ(device->CreateTexture2D(&desc, &stateData, stateTexture.put()), S_OK);
    cHeld<ID3D11ShaderResourceView> labelView;
    ASSERT_EQ(device->CreateShaderResourceView(labelTexture.get(), nullptr, labelView.put()), S_OK);
    cHeld<ID3D11ShaderResourceView> stateView;
    ASSERT_EQ(device->CreateShaderResourceView(stateTexture.get(), nullptr, stateView.put()), S_OK);
    D3D11_SAMPLER_DESC samplerDesc{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP,
                                   D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP, 0.0f, 1,
                                   D3D11_COMPARISON_NEVER, {0, 0, 0, 1}, -3.4e38f, 3.4e38f};
    cHeld<ID3D11SamplerState> linear;
    // In OpenGL an integer texture under a linear filter counts as incomplete, and reads from it
    // are not reliable. Binding this sampler at the units of both textures tests that their texels
    // arrive all the same.
    ASSERT_EQ(device->CreateSamplerState(&samplerDesc, linear.put()), S_OK);
    ID3D11SamplerState* samplers[] = {linear.get(), linear.get(), linear.get()};
    context->PSSetSamplers(0, 3, samplers);
    ID3D11ShaderResourceView* views[] = {labelView.get(), stateView.get()};
    // The views take slots 1 and 2, in the order in which the shader declares labels and states.
    context->PSSetShaderResources(1, 2, views);
    // Red and green: the label's high and low byte; blue: the state; alpha
    // full only when both textures report their size.
    auto shader = pixelShader(R"(#version 450
layout(binding = 1) uniform usampler2D labels;
layout(binding = 2) uniform usampler2D states;
layout(location = 0) out vec4 target;
void main() {
    const ivec2 at = ivec2(gl_FragCoord.x < 32.0 ? 0 : 1, 0);
    const uint label = texelFetch(labels, at, 0).r;
    const uint state = texelFetch(states, at, 0).r;
    const bool sized = textureSize(labels, 0) == ivec2(2, 1) && textureSize(states, 0) == ivec2(2, 1);
    target = vec4(float(label >> 8) / 255.0, float(label & 255u) / 255.0, float(state) / 255.0, sized ? 1.0 : 0.0);
}
)");
    drawFullScreen(shader.get());
    const auto bytes = readBack(target.get());
    // The left half fetches texel 0, where label 0x12fe splits into 0x12 and 0xfe. A byte divided
    // by 255 and stored as UNORM comes back as the same byte, so the comparison can be exact.
    EXPECT_EQ(pixel(bytes, 10, 10), (Rgba{0x12, 0xfe, 0x81, 255}));
    EXPECT_EQ(pixel(bytes, 50, 10), (Rgba{0xab, 0x07, 0x06, 255}));
}

TEST_F(d3d11DrawTest, ConstantBuffersReachTheirFixedBindings) {
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    // Pixel b2 is uniform binding 3.
    const float colour[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    // Sixteen bytes hold one vec4, and the size of a constant buffer must be a multiple of 16.
    const D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    cHeld<ID3D11Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, buffer.put()), S_OK);
    // A null box updates the whole buffer, so the pitches are not needed and stay 0.
    context->UpdateSubresource(buffer.get(), 0, nullptr, colour, 0, 0);
    ID3D11Buffer* buffers[] = {buffer.get()};
    context->PSSetConstantBuffers(2, 1, buffers);
    auto shader = pixelShader(R"(#version 450
layout(std140, binding = 3) uniform Arguments { vec4 colour; };
layout(location = 0) out vec4 target;
void main() { target = colour; }
)");
    drawFullScreen(shader.get());
    // The cyan can come only from the buffer, as the shader has no other source of colour.
    EXPECT_EQ(pixel(readBack(target.get()), 40, 40), (Rgba{0, 255, 255, 255}));
}

TEST_F(d3d11DrawTest, AnotherDeviceDrawingInBetweenLeavesThisOnesBindingsAlone) {
    // Both devices share the one GL context; each must find its own
    // bindings again when it draws after the other.
    constexpr std::string_view kArgumentColour = R"(#version 450
layout(std140, binding = 3) uniform Arguments { vec4 colour; };
layout(location = 0) out vec4 target;
void main() { target = colour; }
)";
    // Makes a buffer on the given device and binds it at pixel slot 2 of that device's context.
    // Both devices use the same slot on purpose, so their bindings would collide in the shared GL
    // context if they were not kept apart. A failed ASSERT leaves only the lambda, and the test
    // goes on.
    auto makeColourBuffer = [](ID3D11Device* owner, ID3D11DeviceContext* ownContext, const float* colour,
                               cHeld<ID3D11Buffer>& buffer) {
        const D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        ASSERT_EQ(owner->CreateBuffer(&desc, nullptr, buffer.put()), S_OK);
        ownContext->UpdateSubresource(buffer.get(), 0, nullptr, colour, 0, 0);
        ID3D11Buffer* buffers[] = {buffer.get()};
        ownContext->PSSetConstantBuffers(2, 1, buffers);
    };
    makeTarget(DXGI_FORMAT_R8G8B8A8_UNORM);
    const float cyan[4] = {0, 1, 1, 1};
    cHeld<ID3D11Buffer> cyanBuffer;
    makeColourBuffer(device.get(), context.get(), cyan, cyanBuffer);
    auto shader = pixelShader(kArgumentColour);
    // Sets up this device's shader and buffer before the other device exists; nothing binds them
    // again before the last draw.
    drawFullScreen(shader.get());

    cHeld<ID3D11Device> otherDevice;
    cHeld<ID3D11DeviceContext> otherContext;
    // From here to its draw the second device is set up by hand, because the fixture's helpers
    // work on the fixture's own device and context.
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                otherDevice.put(), nullptr, otherContext.put()),
              S_OK);
    D3D11_TEXTURE2D_DESC desc{kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_RENDER_TARGET, 0, 0};
    cHeld<ID3D11Texture2D> otherTarget;
    ASSERT_EQ(otherDevice->CreateTexture2D(&desc, nullptr, otherTarget.put()), S_OK);
    cHeld<ID3D11RenderTargetView> otherView;
    ASSERT_EQ(otherDevice->CreateRenderTargetView(otherTarget.get(), nullptr, otherView.put()), S_OK);
    ID3D11RenderTargetView* views[] = {otherView.get()};
    otherContext->OMSetRenderTargets(1, views, nullptr);
    const D3D11_VIEWPORT viewport{0.0f, 0.0f, float(kSize), float(kSize), 0.0f, 1.0f};
    otherContext->RSSetViewports(1, &viewport);
    const float magenta[4] = {1, 0, 1, 1};
    cHeld<ID3D11Buffer> magentaBuffer;
    makeColourBuffer(otherDevice.get(), otherContext.get(), magenta, magentaBuffer);
    // Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
    // target without any vertex buffer.
    constexpr std::string_view kCorner = R"(#version 450
void main() { gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0); }
)";
    cHeld<ID3D11VertexShader> otherVertex;
    ASSERT_EQ(otherDevice->CreateVertexShader(kCorner.data(), kCorner.size(), nullptr, otherVertex.put()), S_OK);
    cHeld<ID3D11PixelShader> otherPixel;
    ASSERT_EQ(otherDevice->CreatePixelShader(kArgumentColour.data(), kArgumentColour.size(), nullptr,
                                             otherPixel.put()),
              S_OK);
    D3D11_RASTERIZER_DESC noCulling = defaultRasterizerDesc();
    // Those three corners run counter-clockwise, so the default state would cull the triangle and
    // the other target would stay empty.
    noCulling.CullMode = D3D11_CULL_NONE;
    cHeld<ID3D11RasterizerState> otherRasterizer;
    ASSERT_EQ(otherDevice->CreateRasterizerState(&noCulling, otherRasterizer.put()), S_OK);
    otherContext->RSSetState(otherRasterizer.get());
    otherContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    otherContext->VSSetShader(otherVertex.get(), nullptr, 0);
    otherContext->PSSetShader(otherPixel.get(), nullptr, 0);
    otherContext->Draw(3, 0);

    clearTarget({0, 0, 0, 1});
    // Draws without setting any state again, which is the point of the test. If the other device's
    // buffer were still the one at the shared binding, the pixel would come out magenta and not
    // cyan.
    context->Draw(3, 0);
    EXPECT_EQ(pixel(readBack(target.get()), 40, 40), (Rgba{0, 255, 255, 255}));
    // A staging copy on the other device, since a texture can be copied only within the device
    // that made it. Staging textures may have no bind flags, so those are cleared.
    D3D11_TEXTURE2D_DESC stagingDesc = desc;
    stagingDesc.Usage = D3D11_USAGE_STAGING;
    stagingDesc.BindFlags = 0;
    stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    cHeld<ID3D11Texture2D> staging;
    ASSERT_EQ(otherDevice->CreateTexture2D(&stagingDesc, nullptr, staging.put()), S_OK);
    otherContext->CopyResource(staging.get(), otherTarget.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(otherContext->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    // Red full and green empty fit magenta and rule out cyan, so the first device's buffer did not
    // leak into this draw either.
    EXPECT_EQ(static_cast<const std::uint8_t*>(mapped.pData)[0], 255);
    EXPECT_EQ(static_cast<const std::uint8_t*>(mapped.pData)[1], 0);
}

TEST_F(d3d11DrawTest, UnorderedAccessWritesAreVisibleToLaterReads) {
    // A draw without colour targets appends one node per fragment through
    // the hidden counter (started at 1) and counts fragments per pixel in
    // an image; the reads afterwards need the barriers GL wants.
    constexpr UINT kNodes = kSize * kSize + 2;
    // With kSize 64 there are 4098 nodes of one 32-bit word each: address 0, one node for each of
    // the 4096 fragments of the first draw, and a single node for the second.
    const D3D11_BUFFER_DESC nodeDesc{kNodes * 4, D3D11_USAGE_DEFAULT,
                                     D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_UNORDERED_ACCESS, 0,
                                     D3D11_RESOURCE_MISC_BUFFER_STRUCTURED, 4};
    cHeld<ID3D11Buffer> nodes;
    ASSERT_EQ(device->CreateBuffer(&nodeDesc, nullptr, nodes.put()), S_OK);
    D3D11_UNORDERED_ACCESS_VIEW_DESC nodeViewDesc{};
    nodeViewDesc.Format = DXGI_FORMAT_UNKNOWN;
    nodeViewDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    // The view covers all nodes from element 0, and the flag gives it the hidden counter that the
    // shader increments and CopyStructureCount reads later.
    nodeViewDesc.Buffer = {0, kNodes, D3D11_BUFFER_UAV_FLAG_COUNTER};
    cHeld<ID3D11UnorderedAccessView> nodeView;
    ASSERT_EQ(device->CreateUnorderedAccessView(nodes.get(), &nodeViewDesc, nodeView.put()), S_OK);

    D3D11_TEXTURE2D_DESC countDesc{kSize, kSize, 1, 1, DXGI_FORMAT_R32_UINT, {1, 0}, D3D11_USAGE_DEFAULT,
                                   D3D11_BIND_UNORDERED_ACCESS | D3D11_BIND_SHADER_RESOURCE, 0, 0};
    cHeld<ID3D11Texture2D> counts;
    ASSERT_EQ(device->CreateTexture2D(&countDesc, nullptr, counts.put()), S_OK);
    // An array view of a one-slice texture, as the shader reads an array.
    D3D11_UNORDERED_ACCESS_VIEW_DESC countViewDesc{};
    countViewDesc.Format = DXGI_FORMAT_R32_UINT;
    countViewDesc.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE2DARRAY;
    // Mip level 0, first slice 0, one slice.
    countViewDesc.Texture2DArray = {0, 0, 1};
    cHeld<ID3D11UnorderedAccessView> countView;
    ASSERT_EQ(device->CreateUnorderedAccessView(counts.get(), &countViewDesc, countView.put()), S_OK);
    const UINT zero[4] = {0, 0, 0, 0};
    // The counts have to start from zero, because the shader only adds to them and the texture was
    // created without data.
    context->ClearUnorderedAccessViewUint(countView.get(), zero);

    ID3D11UnorderedAccessView* uavs[] = {countView.get(), nodeView.get()};
    // An initial count of -1 means that a counter is left as it is, which suits the image. The 1
    // starts the node counter past address 0.
    const UINT initialCounts[] = {UINT(-1), 1};
    // No colour or depth target is bound. The views start at slot 2, so the image is at 2 and the
    // nodes with their counter at 3, the numbers the shader's bindings use.
    context->OMSetRenderTargetsAndUnorderedAccessViews(0, nullptr, nullptr, 2, 2, uavs, initialCounts);
    const D3D11_VIEWPORT viewport{0.0f, 0.0f, float(kSize), float(kSize), 0.0f, 1.0f};
    // There is no colour target in this test to take a size from, and the viewport alone decides
    // that each draw makes 64 x 64 fragments.
    context->RSSetViewports(1, &viewport);
    // The increment returns the value from before it, so the first fragment gets node 1. The
    // length check drops writes past the storage, but the counter has already moved on by then.
    auto capture = pixelShader(R"(#version 450
layout(binding = 2, r32ui) uniform uimage2DArray counts;
layout(std430, binding = 3) buffer Nodes { uint nodes[]; };
layout(binding = 3, offset = 0) uniform atomic_uint counter;
void main() {
    imageAtomicAdd(counts, ivec3(gl_FragCoord.xy, 0), 1u);
    uint node = atomicCounterIncrement(counter);
    if (node < uint(nodes.length()))
        nodes[node] = 7u;
}
)");
    drawFullScreen(capture.get());
    // The views are not bound again in between, as that would set the counter back to 1. This draw
    // goes on at 4097, the last valid node, and its other 4095 fragments find no room.
    drawFullScreen(capture.get());

    const auto countBytes = readBack(counts.get());
    const auto* perPixel = reinterpret_cast<const std::uint32_t*>(countBytes.data());
    // Each draw adds one at each pixel, so both the first and the last pixel must hold 2. A
    // smaller number would mean a lost add or an image read before its writes were visible.
    EXPECT_EQ(perPixel[0], 2u);
    EXPECT_EQ(perPixel[kSize * kSize - 1], 2u);

    // The nodes are in memory the CPU cannot map, so they are copied to a staging buffer of the
    // same size; CopyResource needs the sizes to be equal.
    const D3D11_BUFFER_DESC stagingDesc{kNodes * 4, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    cHeld<ID3D11Buffer> staging;
    ASSERT_EQ(device->CreateBuffer(&stagingDesc, nullptr, staging.put()), S_OK);
    context->CopyResource(staging.get(), nodes.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    const auto* values = static_cast<const std::uint32_t*>(mapped.pData);
    // Address 0 never names a node; the first draw filled 1..4096, the
    // second the one node left.
    EXPECT_EQ(values[0], 0u);
    EXPECT_EQ(values[1], 7u);
    EXPECT_EQ(values[kSize * kSize], 7u);
    // The node at 4097 is written only if the second draw took up the counter where the first had
    // left it.
    EXPECT_EQ(values[kNodes - 1], 7u);
    context->Unmap(staging.get(), 0);

    // The counter went on past the storage: it tells how much was needed.
    const D3D11_BUFFER_DESC countDescription{16, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    // Four words, so that a write at the wrong offset would show in a neighbour of the one meant.
    cHeld<ID3D11Buffer> count;
    ASSERT_EQ(device->CreateBuffer(&countDescription, nullptr, count.put()), S_OK);
    context->CopyStructureCount(count.get(), 4, nodeView.get());
    // Neither a misaligned offset nor one past the end writes anything.
    context->CopyStructureCount(count.get(), 6, nodeView.get());
    context->CopyStructureCount(count.get(), 16, nodeView.get());
    ASSERT_EQ(context->Map(count.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    const auto* words = static_cast<const std::uint32_t*>(mapped.pData);
    EXPECT_EQ(words[0], 0u);
    // Starting at 1, the counter took 2 x 4096 steps and reads 8193, though only 4097 nodes were
    // stored. The two refused copies have left the words around it alone.
    EXPECT_EQ(words[1], 1u + 2u * kSize * kSize);
    EXPECT_EQ(words[2], 0u);
    EXPECT_EQ(words[3], 0u);
    context->Unmap(count.get(), 0);
}

}  // namespace
