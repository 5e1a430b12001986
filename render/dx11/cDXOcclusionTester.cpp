/*
 * Draws boxes given in normalised device coordinates against the bound depth buffer, each inside
 * its own occlusion predicate, and turns the predicates into one visibility flag per box. The
 * shader program, the states and the queries are made on first use and kept for later calls, while
 * the box geometry is built anew each time. Separately, save copies the bound colour and depth
 * textures and restore copies them back into the same textures. mSaved links the two: it points at
 * the set of copies filled last.
 */
#include "render/dx11/cDXOcclusionTester.h"

#include "render/RenderState.h"
#include "render/dx11/cDXShaderProgram.h"
#include "render/dx11/cDXVertexArraySet.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/detail/checkResult.h"
#include "scene/nodes/cShaderProgram.h"

namespace zemGraphics {

using namespace host;

namespace {

// The boxes come in normalised device coordinates; nothing is shaded.
constexpr const char* kBoxVertexShader = R"(#version 450
// Box corners pass through as clip coordinates.
#include "ShaderTypeDefines.hlsl"

VertexOutL ShaderL(VertexInL vertexIn) {
    VertexOutL result;
    result.PixelCoords = vec4(vertexIn.Position, 1.0);
    return result;
}
)";

constexpr const char* kBoxPixelShader = R"(#version 450
// Colour writes are off; only the samples that pass count.
#include "ShaderTypeDefines.hlsl"

PixelOut ShaderL(PixelInL pixelIn) {
    PixelOut result;
    result.color = vec4(0.0);
    return result;
}
)";

// The twelve triangles of a box over corners numbered as sOcclusionBox's,
// each counter-clockwise seen from inside the box.
constexpr unsigned kBoxIndices[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};

// Whether the box keeps its handedness in normalised device coordinates
// (x right, y up, depth away from the eye): then the faces that look at the
// eye, wound counter-clockwise seen from inside, look clockwise to the eye
// with y up, so counter-clockwise on the target, whose y runs down. A
// mirroring transform turns every face the other way.
bool keepsHandedness(const sOcclusionBox& box) {
    // Takes the edges from corner 0 to corners 1, 2 and 4; the sign of their triple product tells
    // the handedness. Edges (1,0,0), (0,1,0), (0,0,1) give 1, so the box is kept; with the first
    // edge (-1,0,0) the result is -1, so it is mirrored. A flat box gives 0 and counts as kept.
    const auto& c = box.corners;
    const zemMath::Vector3<float> x = c[1] - c[0], y = c[2] - c[0], z = c[4] - c[0];
    const float volume = x.x * (y.y * z.z - y.z * z.y) - x.y * (y.x * z.z - y.z * z.x) + x.z * (y.x * z.y - y.y * z.x);
    return volume >= 0.0f;
}

// The samples per pixel of the view's texture; 1 without one.
UINT samplesOf(ID3D11View* view) {
    if (!view) return 1;
    cComRef<ID3D11Resource> resource;
    view->GetResource(resource.put());
    cComRef<ID3D11Texture2D> texture;
    if (!resource || resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(texture.put())) != S_OK)
        return 1;
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    return desc.SampleDesc.Count;
}

}  // namespace

cDXOcclusionTester::cDXOcclusionTester() = default;
cDXOcclusionTester::~cDXOcclusionTester() = default;

void cDXOcclusionTester::test(cNativeContext3DDX& context, const std::vector<sOcclusionBox>& boxes,
                              std::vector<std::uint8_t>& visible) {
    ID3D11Device* const device = context.device();
    ID3D11DeviceContext* const immediate = context.immediateContext();
    // The node stays in mProgram and owns the device program through its context object, so the
    // shaders are set up once per tester.
    if (!mProgram) {
        auto node = std::make_shared<cShaderProgram>(zemCore::cString());
        node->setVertexShaderText(zemCore::cString(kBoxVertexShader));
        node->setPixelShaderText(zemCore::cString(kBoxPixelShader));
        node->setContextObject(std::shared_ptr<cDXShaderProgram>(cDXShaderProgram::create(node)));
        mProgram = std::move(node);
    }
    if (!mDepthState) {
        D3D11_DEPTH_STENCIL_DESC desc = defaultDepthStencilDesc();
        // Less or equal lets a box face pass where it lies exactly on depth already drawn. The
        // zero write mask keeps the boxes from hiding each other.
        desc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
        desc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
        throwIfFailed(device->CreateDepthStencilState(&desc, mDepthState.put()), "CreateDepthStencilState %08X  ");
        D3D11_BLEND_DESC blend = defaultBlendDesc();
        blend.RenderTarget[0].RenderTargetWriteMask = 0;
        throwIfFailed(device->CreateBlendState(&blend, mBlendState.put()), "CreateBlendState %08X  ");
    }
    // The pool only grows: after a call with 50 boxes, one with 20 uses the first 20 queries and
    // leaves the rest for later.
    while (mQueries.size() < boxes.size()) {
        const D3D11_QUERY_DESC desc{D3D11_QUERY_OCCLUSION_PREDICATE, 0};
        cComRef<ID3D11Query> query;
        throwIfFailed(device->CreateQuery(&desc, query.put()), "CreateQuery %08X  ");
        mQueries.push_back(std::move(query));
    }

    zemCore::cArray<zemMath::Vector3<float>> corners;
    zemCore::cArray<unsigned> indices;
    corners.reserve(8 * boxes.size());
    indices.reserve(36 * boxes.size());
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        for (const auto& corner : boxes[b].corners) corners.append(corner);
        // Only the faces towards the eye are drawn: none of the boxes holds
        // the eye (those reaching before the near plane are not tested),
        // so they cover the whole box, nearer than the faces behind.
        const bool kept = keepsHandedness(boxes[b]);
        for (std::size_t i = 0; i < 36; i += 3) {
            // Each box owns eight consecutive corners, in the order of boxes: box 2 starts at 16,
            // so its corner 7 is vertex 23.
            const unsigned base = static_cast<unsigned>(8 * b);
            indices.append(base + kBoxIndices[i]);
            // Swapping the second and third index reverses the winding of a mirrored box: 0, 1, 3
            // becomes 0, 3, 1. Without it back-face culling would keep the far faces instead of
            // the near ones.
            indices.append(base + kBoxIndices[kept ? i + 1 : i + 2]);
            indices.append(base + kBoxIndices[kept ? i + 2 : i + 1]);
        }
    }
    cDXVertexArraySet set(context, 0, corners, indices, sVertexAttributeArrays{});

    cComRef<ID3D11RasterizerState> rasterizer;
    // The three getters add references, so the caller's states stay alive while others are bound.
    // A null result stands for the default state and is put back as null.
    immediate->RSGetState(rasterizer.put());
    cComRef<ID3D11DepthStencilState> depth;
    UINT stencilReference = 0;
    immediate->OMGetDepthStencilState(depth.put(), &stencilReference);
    cComRef<ID3D11BlendState> blend;
    float blendFactor[4] = {};
    UINT sampleMask = 0;
    immediate->OMGetBlendState(blend.put(), blendFactor, &sampleMask);

    // Starts from the bound state so that settings not overwritten below, such as scissor and
    // multisampling, match the pass that filled the depth buffer.
    D3D11_RASTERIZER_DESC rasterizerDesc = defaultRasterizerDesc();
    if (rasterizer) rasterizer->GetDesc(&rasterizerDesc);
    rasterizerDesc.FillMode = D3D11_FILL_SOLID;
    rasterizerDesc.CullMode = D3D11_CULL_BACK;
    rasterizerDesc.FrontCounterClockwise = TRUE;
    // A bias left over from the bound state would shift the box depths and falsify the comparison.
    rasterizerDesc.DepthBias = 0;
    rasterizerDesc.SlopeScaledDepthBias = 0.0f;
    cComRef<ID3D11RasterizerState> solid;
    throwIfFailed(device->CreateRasterizerState(&rasterizerDesc, solid.put()), "CreateRasterizerState %08X  ");
    immediate->RSSetState(solid.get());
    immediate->OMSetDepthStencilState(mDepthState.get(), 0);
    static constexpr float factor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    immediate->OMSetBlendState(mBlendState.get(), factor, 0xFFFFFFFFu);

    auto& program = static_cast<cDXShaderProgram&>(*mProgram->contextObject());
    RenderState state;
    program.bind(context, state, set.layoutCode());
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        // Box b draws 36 indices from 36 * b on, so box 2 starts at index 72. The Begin and End
        // around each draw keep the results apart.
        immediate->Begin(mQueries[b].get());
        set.draw(context, cContextVertexArraySet::TriangleList, true, 36, static_cast<unsigned>(36 * b));
        immediate->End(mQueries[b].get());
    }
    program.unbind(context);
    immediate->RSSetState(rasterizer.get());
    immediate->OMSetDepthStencilState(depth.get(), stencilReference);
    immediate->OMSetBlendState(blend.get(), blendFactor, sampleMask);

    // The first read waits for the device; the rest are then ready.
    visible.assign(boxes.size(), 1);
    // Every flag starts as 1 and changes only on S_OK, so a box whose result could not be read
    // counts as visible.
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        BOOL any = TRUE;
        if (immediate->GetData(mQueries[b].get(), &any, sizeof any, 0) == S_OK) visible[b] = any ? 1 : 0;
    }
}

void cDXOcclusionTester::keep(ID3D11Device& device, ID3D11DeviceContext& immediate, ID3D11View* view, sCopy& copy) {
    // Cleared before anything can return early, so a missing view leaves no source and restore
    // skips this copy.
    copy.source.reset();
    if (!view) return;
    cComRef<ID3D11Resource> resource;
    view->GetResource(resource.put());
    if (!resource ||
        resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(copy.source.put())) != S_OK)
        return;
    D3D11_TEXTURE2D_DESC desc{};
    copy.source->GetDesc(&desc);
    D3D11_TEXTURE2D_DESC held{};
    if (copy.copy) copy.copy->GetDesc(&held);
    // CopyResource needs textures of matching size, format, mip levels, array size and sample
    // count, so a difference in one of them makes a new copy; otherwise the texture from the last
    // save is reused.
    if (!copy.copy || held.Width != desc.Width || held.Height != desc.Height || held.Format != desc.Format ||
        held.SampleDesc.Count != desc.SampleDesc.Count || held.MipLevels != desc.MipLevels ||
        held.ArraySize != desc.ArraySize || held.BindFlags != desc.BindFlags) {
        // The copy is only a copy target and source, so special flags of the original are not
        // carried over. They are also left out of the comparison above.
        desc.MiscFlags = 0;
        throwIfFailed(device.CreateTexture2D(&desc, nullptr, copy.copy.put()), "CreateTexture2D-Occlusion %08X  ");
    }
    immediate.CopyResource(copy.copy.get(), copy.source.get());
}

void cDXOcclusionTester::save(cNativeContext3DDX& context) {
    ID3D11DeviceContext* const immediate = context.immediateContext();
    cComRef<ID3D11RenderTargetView> target;
    cComRef<ID3D11DepthStencilView> depth;
    immediate->OMGetRenderTargets(1, target.put(), depth.put());
    // The depth buffer alone picks the set for both textures; without one samplesOf gives 1 and
    // the single-sample set is used.
    sCopies& copies = mCopies[samplesOf(depth.get()) > 1 ? 1 : 0];
    keep(*context.device(), *immediate, target.get(), copies.color);
    keep(*context.device(), *immediate, depth.get(), copies.depth);
    mSaved = &copies;
}

void cDXOcclusionTester::restore(cNativeContext3DDX& context) {
    if (!mSaved) return;
    ID3D11DeviceContext* const immediate = context.immediateContext();
    // Writes to the textures held since save, not to whatever is bound now. An entry without a
    // source is skipped.
    for (sCopy* copy : {&mSaved->color, &mSaved->depth})
        if (copy->source) immediate->CopyResource(copy->source.get(), copy->copy.get());
}

}  // namespace zemGraphics
