/*
 * Captures the fragments of transparent passes in per-pixel lists on the device and blends them
 * over the opaque picture with full-screen passes. A frame calls render with the opaque pass,
 * which saves the bound targets, then render for the transparent passes, which fill the lists,
 * then resolve. The passes are remembered in mPasses because a node buffer that proves too small
 * is enlarged, or the picture is cut into horizontal regions, and both need the passes captured
 * again. Without a Direct3D context, storage or saved targets the passes go to the renderer
 * unchanged.
 */
#include "render/dx11/cDXTransparencyRenderer.h"

#include "render/cRenderer.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/detail/checkResult.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "system/ResourceText.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>

namespace zemGraphics {

using namespace host;

namespace {

// None of the blend states set here refers to the blend factor, so its value has no effect on the
// picture.
constexpr float kBlendFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr UINT kAllSamples = 0xFFFFFFFFu;
// Registers shared with "AOIT_List.hlsl".
constexpr UINT kHeadSlot = 2;
// Must stay one above kHeadSlot, because heads and nodes are bound together as an array of two
// starting there. kArgsSlot may have the same number, since constant buffers have registers of
// their own.
constexpr UINT kNodeSlot = 3;
constexpr UINT kArgsSlot = 3;

// The array size of the bound render target's texture: 2 for a stereo
// window, else 1 (also when nothing is bound).
UINT boundViewCount(ID3D11DeviceContext& immediate) {
    cComRef<ID3D11RenderTargetView> bound;
    immediate.OMGetRenderTargets(1, bound.put(), nullptr);
    if (!bound) return 1;
    cComRef<ID3D11Resource> resource;
    // GetResource and QueryInterface both add a reference, which the two holders give back on
    // return.
    bound->GetResource(resource.put());
    cComRef<ID3D11Texture2D> texture;
    if (!resource || FAILED(resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(texture.put()))))
        return 1;
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    return std::max(desc.ArraySize, 1u);
}

}  // namespace

cDXTransparencyRenderer::cDXTransparencyRenderer(const std::shared_ptr<cContext3D>& target) {
    setContext(target);
    zemIO::TextEncoding encoding{};
    captureRoot = cSeparator::create();
    captureProgram = std::make_shared<cShaderProgram>(zemCore::cString("AOIT_Capture"));
    captureProgram->setPixelShaderText(zemUtilities::readResourceText("AOIT_CapturePS.hlsl", encoding));
    // Transparent fragments are tested against the opaque depth but do not write their own, so one
    // transparent surface cannot keep another out of the lists.
    auto depthOption = cRenderOption::create();
    depthOption->depthFunction = DepthFunction::Less;
    depthOption->depthWrite = DepthWrite::NoWrite;
    // Option and program come first and the scene is added behind them in capturePass, so that
    // both are in effect when the scene is reached.
    captureRoot->addNode(depthOption);
    captureRoot->addNode(captureProgram);
    resolveShaderSource = zemUtilities::readResourceText("AOIT_ResolvePS.hlsl", encoding);
    mResolvePixelShaderSource = zemUtilities::readResourceText("AOIT_ResolvePixelPS.hlsl", encoding);
}

cDXTransparencyRenderer::~cDXTransparencyRenderer() {
    releaseStorage();
    resolveShaderSource = zemCore::cString();
    captureRoot.reset();
    captureProgram.reset();
    savedRenderTargetView.reset();
    savedDepthStencilView.reset();
    context.reset();
}

void cDXTransparencyRenderer::setContext(const std::shared_ptr<cContext3D>& newContext) {
    // A context of another kind gives null here, and render then draws without capturing.
    context = std::dynamic_pointer_cast<cNativeContext3DDX>(newContext);
}

// Four nodes for each pixel, up to the buffer's maximum: 800 x 600 asks for 1,920,000. The product
// is formed in 64 bits so that a large size cannot wrap before the cap, and a negative side counts
// as 0.
std::uint32_t cDXTransparencyRenderer::nodeCapacity(const zemMath::Dimension2<int>& forSize) {
    const std::uint64_t pixels =
        std::uint64_t(std::max(forSize.width, 0)) * std::uint64_t(std::max(forSize.height, 0));
    return static_cast<std::uint32_t>(std::min(pixels * 4, MaxNodeBufferBytes / NodeBytes));
}

void cDXTransparencyRenderer::setSize(const zemMath::Dimension2<int>& newSize) {
    // Without a device nothing can be made; the size stays unknown, so the
    // first frame with a context allocates.
    if (newSize == size || !context) return;
    releaseStorage();
    size = newSize;
    // An empty size is remembered but gets no storage, so frames of that size are drawn without
    // capture.
    if (newSize.width > 0 && newSize.height > 0) allocate(newSize);
}

void cDXTransparencyRenderer::releaseStorage() {
    // Zero here also makes statistics report no storage bytes.
    mNodeCount = 0;
    mCountCopy.reset();
    headRenderTargetView.reset();
    headUnorderedAccessView.reset();
    headShaderResourceView.reset();
    headTexture.reset();
    nodeUnorderedAccessView.reset();
    nodeShaderResourceView.reset();
    nodeBuffer.reset();
    argsBuffer.reset();
}

// Drops whatever was made before the failing call, so storage is never left half built. The size
// is kept, so setSize does not try again until it is given a different one. The false result lets
// callers return it directly.
bool cDXTransparencyRenderer::reportFailure(const char* call, HRESULT result) {
    const zemMath::Dimension2<int> failedSize = size;
    releaseStorage();
    // The frame goes on with ordinary blending, so the failure is told, not thrown.
    reportWarning(zemCore::cString::format("Order-independent transparency is off at %d x %d, transparent "
                                           "geometry is blended in drawing order: %s %08X",
                                           failedSize.width, failedSize.height, call, static_cast<unsigned>(result)));
    return false;
}

bool cDXTransparencyRenderer::allocate(const zemMath::Dimension2<int>& newSize) {
    ID3D11Device* const device = context->device();
    ID3D11DeviceContext* const immediate = context->immediateContext();
    // The slice count is taken from the target bound at this moment, so the window's target has to
    // be bound when the size is set.
    const UINT views = boundViewCount(*immediate);
    const UINT width = static_cast<UINT>(newSize.width);
    const UINT height = static_cast<UINT>(newSize.height);

    // Sixteen bytes hold the four values of setRegionArguments; Direct3D 11 wants constant buffers
    // in multiples of 16. Default usage fits UpdateSubresource.
    const D3D11_BUFFER_DESC argsDesc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    if (const HRESULT result = device->CreateBuffer(&argsDesc, nullptr, argsBuffer.put()); FAILED(result))
        return reportFailure("CreateBuffer", result);
    // A staging buffer, because the processor cannot read the node view's hidden counter directly.
    const D3D11_BUFFER_DESC countDesc{16, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    if (const HRESULT result = device->CreateBuffer(&countDesc, nullptr, mCountCopy.put()); FAILED(result))
        return reportFailure("CreateBuffer", result);

    // One 32-bit list head for each pixel and slice, with a single sample even when the target is
    // multisampled. The capture writes it through the unordered access view and composite also
    // reads it as a shader resource.
    const D3D11_TEXTURE2D_DESC headDesc{width,
                                        height,
                                        1,
                                        views,
                                        DXGI_FORMAT_R32_UINT,
                                        {1, 0},
                                        D3D11_USAGE_DEFAULT,
                                        D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET |
                                            D3D11_BIND_UNORDERED_ACCESS,
                                        0,
                                        0};
    if (const HRESULT result = device->CreateTexture2D(&headDesc, nullptr, headTexture.put()); FAILED(result))
        return reportFailure("CreateTexture2D", result);

    D3D11_RENDER_TARGET_VIEW_DESC targetDesc{};
    targetDesc.Format = DXGI_FORMAT_R32_UINT;
    targetDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    targetDesc.Texture2DArray = {0, 0, views};
    if (const HRESULT result = device->CreateRenderTargetView(headTexture.get(), &targetDesc,
                                                              headRenderTargetView.put());
        FAILED(result))
        return reportFailure("CreateRenderTargetView", result);
    D3D11_UNORDERED_ACCESS_VIEW_DESC headAccessDesc{};
    headAccessDesc.Format = DXGI_FORMAT_R32_UINT;
    headAccessDesc.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE2DARRAY;
    headAccessDesc.Texture2DArray = {0, 0, views};
    if (const HRESULT result = device->CreateUnorderedAccessView(headTexture.get(), &headAccessDesc,
                                                                 headUnorderedAccessView.put());
        FAILED(result))
        return reportFailure("CreateUnorderedAccessView", result);
    D3D11_SHADER_RESOURCE_VIEW_DESC headResourceDesc{};
    headResourceDesc.Format = DXGI_FORMAT_R32_UINT;
    headResourceDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
    headResourceDesc.Texture2DArray = {0, 1, 0, views};
    if (const HRESULT result = device->CreateShaderResourceView(headTexture.get(), &headResourceDesc,
                                                                headShaderResourceView.put());
        FAILED(result))
        return reportFailure("CreateShaderResourceView", result);
    // The arguments buffer must exist by now, since allocateNodes writes the node count into it.
    return allocateNodes(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(nodeCapacity(newSize), nodeLimit())));
}

std::uint64_t cDXTransparencyRenderer::nodeLimit() const {
    // May come out as 0 or 1, which allocateNodes raises to 2; callers comparing it with
    // mNodeCount have to do the same.
    return std::min(mStorageLimit, MaxNodeBufferBytes) / NodeBytes;
}

sTransparencyStatistics cDXTransparencyRenderer::statistics() const {
    sTransparencyStatistics statistics = mStatistics;
    statistics.storageBytes = std::uint64_t{mNodeCount} * NodeBytes;
    return statistics;
}

// Replaces only the node buffer and its views, leaving heads and arguments as they are. Earlier
// lists are lost, so a caller in the middle of a frame must capture again. On failure all storage
// is gone and the result is false.
bool cDXTransparencyRenderer::allocateNodes(std::uint32_t nodes) {
    ID3D11Device* const device = context->device();
    nodeUnorderedAccessView.reset();
    nodeShaderResourceView.reset();
    nodeBuffer.reset();
    mNodeCount = 0;
    // Address 0 ends a list, so one node is never used.
    nodes = std::max(nodes, 2u);
    const D3D11_BUFFER_DESC nodeDesc{nodes * NodeBytes,
                                     D3D11_USAGE_DEFAULT,
                                     D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_UNORDERED_ACCESS,
                                     0,
                                     D3D11_RESOURCE_MISC_BUFFER_STRUCTURED,
                                     NodeBytes};
    if (const HRESULT result = device->CreateBuffer(&nodeDesc, nullptr, nodeBuffer.put()); FAILED(result))
        return reportFailure("CreateBuffer", result);
    D3D11_UNORDERED_ACCESS_VIEW_DESC nodeAccessDesc{};
    nodeAccessDesc.Format = DXGI_FORMAT_UNKNOWN;
    nodeAccessDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    // The counter flag gives the view the hidden counter that hands out node addresses. Direct3D
    // allows it only on a structured buffer with an unknown format.
    nodeAccessDesc.Buffer = {0, nodes, D3D11_BUFFER_UAV_FLAG_COUNTER};
    if (const HRESULT result = device->CreateUnorderedAccessView(nodeBuffer.get(), &nodeAccessDesc,
                                                                 nodeUnorderedAccessView.put());
        FAILED(result))
        return reportFailure("CreateUnorderedAccessView", result);
    D3D11_SHADER_RESOURCE_VIEW_DESC nodeResourceDesc{};
    nodeResourceDesc.Format = DXGI_FORMAT_UNKNOWN;
    nodeResourceDesc.ViewDimension = D3D11_SRV_DIMENSION_BUFFER;
    nodeResourceDesc.Buffer = {0, nodes};
    if (const HRESULT result = device->CreateShaderResourceView(nodeBuffer.get(), &nodeResourceDesc,
                                                                nodeShaderResourceView.put());
        FAILED(result))
        return reportFailure("CreateShaderResourceView", result);
    // Set before the arguments are written, because setRegionArguments sends this count to the
    // shaders as the list capacity.
    mNodeCount = nodes;
    setRegionArguments(nullptr);
    return true;
}

void cDXTransparencyRenderer::render(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass) {
    // The opaque pass marks the start of a frame: passes and statistics of the last one are
    // dropped and the storage limit is read afresh.
    if (pass == cRenderer::Opaque) {
        mPasses.clear();
        mStorageLimit = renderer.transparencyStorageLimit;
        // A lowered limit takes the storage down at once.
        const std::uint64_t limit = nodeLimit();
        // Compared with at least 2, the smallest buffer made. With a limit of 0 a plain comparison
        // would find 2 > 0 and build the buffer again each frame.
        if (hasStorage() && mNodeCount > std::max<std::uint64_t>(limit, 2))
            allocateNodes(static_cast<std::uint32_t>(limit));
        mStatistics = {};
    }
    // Asked after the limit was applied, since a failed allocateNodes leaves no storage and the
    // frame must then be drawn without capture.
    const bool capture = enabled && context && hasStorage();
    if (!capture || (pass != cRenderer::Opaque && !mTargetsSaved)) {
        renderer.renderPass(root, pass);
        return;
    }
    ID3D11DeviceContext* const immediate = context->immediateContext();
    if (pass == cRenderer::Opaque) {
        savedRenderTargetView.reset();
        savedDepthStencilView.reset();
        // Adds references that are held until restoreTargets. The capture needs the depth view and
        // composite needs the colour view.
        immediate->OMGetRenderTargets(1, savedRenderTargetView.put(), savedDepthStencilView.put());
        mTargetsSaved = true;
        capturing = false;
        renderer.renderPass(root, pass);
        return;
    }

    // Only the first transparent pass clears the lists; later ones of the frame add to them, as
    // the counter goes on from where it stood.
    if (!capturing) beginCapture();
    mPasses.emplace_back(root, pass);
    try {
        capturePass(renderer, root, pass);
    } catch (...) {
        // A failed pass must not leave the next frame without its targets.
        capturing = false;
        mPasses.clear();
        restoreTargets();
        throw;
    }
}

// Draws one pass with the scene hung temporarily under the capture program. Used for the first
// capture and for each repeat, so it must leave captureRoot and the constant buffer slot as it
// found them, also on a throw.
void cDXTransparencyRenderer::capturePass(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass) {
    ID3D11DeviceContext* const immediate = context->immediateContext();
    // Bound for every pass, not once a frame: each pass unbinds it, and a
    // capture without it reads a list capacity of 0 and keeps nothing.
    ID3D11Buffer* const args[1] = {argsBuffer.get()};
    immediate->PSSetConstantBuffers(kArgsSlot, 1, args);
    captureRoot->addNode(root);
    const auto endPass = [&] {
        captureRoot->removeNode(root);
        ID3D11Buffer* const none[1] = {nullptr};
        immediate->PSSetConstantBuffers(kArgsSlot, 1, none);
    };
    try {
        renderer.renderPass(captureRoot, pass);
    } catch (...) {
        // Nor may it leave the scene inside the capture subgraph.
        endPass();
        throw;
    }
    endPass();
}

void cDXTransparencyRenderer::beginCapture() {
    ID3D11DeviceContext* const immediate = context->immediateContext();
    immediate->OMSetBlendState(nullptr, kBlendFactor, kAllSamples);
    const UINT empty[4] = {0, 0, 0, 0};
    // Zeroed heads make every list empty. The node buffer needs no clearing, because no head leads
    // to its old contents any more.
    immediate->ClearUnorderedAccessViewUint(headUnorderedAccessView.get(), empty);
    ID3D11UnorderedAccessView* const views[2] = {headUnorderedAccessView.get(), nodeUnorderedAccessView.get()};
    // Address 0 ends a list, so the counter hands out addresses from 1.
    const UINT initialCounts[2] = {1, 1};
    // No colour target is bound, so the capture leaves the picture alone; the saved depth view
    // lets opaque geometry hide fragments. The first count is ignored, as the head view has no
    // counter.
    immediate->OMSetRenderTargetsAndUnorderedAccessViews(0, nullptr, savedDepthStencilView.get(), kHeadSlot, 2, views,
                                                         initialCounts);
    capturing = true;
}

// Sends capacity, top and bottom to the shaders: with 1001 nodes and rows 33 to 66 the values are
// 1001, 33, 66, 0. A null region covers all rows, from 0 to the largest unsigned value.
void cDXTransparencyRenderer::setRegionArguments(const RECT* region) {
    const UINT args[4] = {mNodeCount, region ? UINT(region->top) : 0u,
                          region ? UINT(region->bottom) : std::numeric_limits<UINT>::max(), 0};
    context->immediateContext()->UpdateSubresource(argsBuffer.get(), 0, nullptr, args, 0, 0);
}

// Starts the lists over and replays the remembered passes, for the whole picture when region is
// null. Scissor and arguments are both set, since beginCapture touches neither.
void cDXTransparencyRenderer::captureAgain(cRenderer& renderer, const RECT* region) {
    beginCapture();
    setScissor(region);
    setRegionArguments(region);
    // The frame's statistics count each triangle once.
    const int triangles = renderer.baseState.triangleCount;
    for (const auto& [root, pass] : mPasses) capturePass(renderer, root, pass);
    renderer.baseState.triangleCount = triangles;
}

std::uint64_t cDXTransparencyRenderer::capturedFragments() {
    ID3D11DeviceContext* const immediate = context->immediateContext();
    immediate->CopyStructureCount(mCountCopy.get(), 0, nodeUnorderedAccessView.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Map waits until the device has finished the capture, so every count costs a stall. The
    // result may exceed what the buffer holds, and resolveCaptured relies on that to see how much
    // was needed.
    throwIfFailed(immediate->Map(mCountCopy.get(), 0, D3D11_MAP_READ, 0, &mapped), "Map %08X  ");
    std::uint32_t next = 0;
    std::memcpy(&next, mapped.pData, sizeof next);
    immediate->Unmap(mCountCopy.get(), 0);
    // The counter started at address 1.
    return next > 0 ? next - 1u : 0u;
}

void cDXTransparencyRenderer::resolve(cRenderer& renderer) {
    if (!enabled) return;
    if (capturing && context) {
        capturing = false;
        try {
            resolveCaptured(renderer);
        } catch (...) {
            mPasses.clear();
            setScissor(nullptr);
            restoreTargets();
            throw;
        }
        mPasses.clear();
    }
    // Reached also when no transparent pass ran; it then just binds the saved targets again and
    // drops their references.
    restoreTargets();
}

// Tries three ways in turn: blend the lists if they fitted, enlarge the buffer and capture again,
// or work region by region when the limit leaves too little room.
void cDXTransparencyRenderer::resolveCaptured(cRenderer& renderer) {
    std::uint64_t fragments = capturedFragments();
    const std::uint64_t limit = std::max<std::uint64_t>(nodeLimit(), 2);
    // Address 0 is unused, so 1000 nodes hold 999 fragments and a count of 1000 is already too
    // many. A count of 1200 asks for 1200 + 300 + 1 = 1501 nodes, or the limit if that is lower.
    if (fragments >= mNodeCount && mNodeCount < limit) {
        // A quarter more than this frame needed, so that the next frames of
        // a moving view rarely capture twice.
        if (!allocateNodes(static_cast<std::uint32_t>(std::min(limit, fragments + fragments / 4 + 1)))) {
            // The captured lists went with the storage: the passes are drawn
            // again as the renderer draws them without this object.
            restoreTargets();
            renderer.setBlendEnabled(true);
            for (const auto& [root, pass] : mPasses) renderer.renderPass(root, pass);
            return;
        }
        captureAgain(renderer, nullptr);
        fragments = capturedFragments();
    }
    if (fragments < mNodeCount) {
        composite();
        mStatistics.fragments = fragments;
        mStatistics.regions = 1;
        return;
    }
    resolveInBands(renderer, fragments);
}

void cDXTransparencyRenderer::resolveInBands(cRenderer& renderer, std::uint64_t fragments) {
    const std::int32_t width = size.width;
    const std::int32_t height = size.height;
    // Equal bands that would fit if the fragments were spread evenly; the
    // rest is found by halving.
    const std::uint64_t fitting = std::uint64_t{mNodeCount} - 1;
    // With 1001 nodes 1000 fragments fit, so 2500 fragments give 2500 / 1000 + 1 = 3 bands; a
    // height of 100 is then cut at rows 33 and 66. The height caps the number so that no band is
    // empty. The divisor is at least 1, as there are never fewer than 2 nodes.
    const auto bands =
        static_cast<std::int32_t>(std::min<std::uint64_t>(fragments / fitting + 1, std::uint64_t(height)));
    std::deque<RECT> regions;
    for (std::int32_t band = 0; band < bands; ++band)
        regions.push_back({0, height * band / bands, width, height * (band + 1) / bands});
    mStatistics.fragments = 0;
    mStatistics.regions = 0;
    while (!regions.empty()) {
        const RECT region = regions.front();
        regions.pop_front();
        captureAgain(renderer, &region);
        const std::uint64_t captured = capturedFragments();
        const std::int32_t regionHeight = region.bottom - region.top;
        // Nothing has been blended for this region yet, so it can be dropped and halved: rows 33
        // to 66 become 33 to 49 and 49 to 66. Pushing the second half first keeps the work going
        // from top to bottom. A single row cannot be halved and is blended with what its lists
        // hold.
        if (captured >= mNodeCount && regionHeight > 1) {
            RECT first = region;
            RECT second = region;
            first.bottom = second.top = region.top + regionHeight / 2;
            regions.push_front(second);
            regions.push_front(first);
            continue;
        }
        composite();
        // A single row that overflowed counts only the fragments that found a node.
        mStatistics.fragments += std::min(captured, fitting);
        ++mStatistics.regions;
    }
    // Later captures start with beginCapture, which leaves scissor and arguments alone, so both
    // have to cover the whole picture again here.
    setScissor(nullptr);
    setRegionArguments(nullptr);
}

// Changes only the scissor flag of the rasterizer state in force: the bound state is read, copied
// and replaced by a new one, because Direct3D state objects cannot be altered. A null region does
// nothing unless a scissor was set before.
void cDXTransparencyRenderer::setScissor(const RECT* region) {
    if (!region && !mScissored) return;
    ID3D11Device* const device = context->device();
    ID3D11DeviceContext* const immediate = context->immediateContext();
    cComRef<ID3D11RasterizerState> bound;
    immediate->RSGetState(bound.put());
    // The Direct3D defaults stand for no state.
    D3D11_RASTERIZER_DESC desc{D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
    if (bound) bound->GetDesc(&desc);
    desc.ScissorEnable = region ? TRUE : FALSE;
    if (region) immediate->RSSetScissorRects(1, region);
    cComRef<ID3D11RasterizerState> state;
    throwIfFailed(device->CreateRasterizerState(&desc, state.put()), "CreateRasterizerState %08X  ");
    immediate->RSSetState(state.get());
    mScissored = region != nullptr;
}

void cDXTransparencyRenderer::composite() {
    ID3D11Device* const device = context->device();
    ID3D11DeviceContext* const immediate = context->immediateContext();
    // Runs on success and on a throw. The lists must leave the shader slots before the next
    // capture binds them for writing.
    const auto unbind = [immediate] {
        ID3D11ShaderResourceView* const none[2] = {nullptr, nullptr};
        ID3D11SamplerState* const noSampler[1] = {nullptr};
        ID3D11Buffer* const noArgs[1] = {nullptr};
        immediate->OMSetBlendState(nullptr, kBlendFactor, kAllSamples);
        immediate->PSSetShaderResources(kHeadSlot, 2, none);
        immediate->PSSetSamplers(0, 1, noSampler);
        immediate->PSSetConstantBuffers(kArgsSlot, 1, noArgs);
    };
    cComRef<ID3D11BlendState> blend;
    cComRef<ID3D11SamplerState> sampler;
    try {
        // Colour is source + target * (1 - source alpha): 0.3 with alpha 0.5 over 0.8 gives 0.3 +
        // 0.4 = 0.7. Alpha gathers coverage: 0.5 over 0.5 gives 0.5 * 0.5 + 0.5 = 0.75.
        D3D11_BLEND_DESC blendDesc{};
        blendDesc.AlphaToCoverageEnable = FALSE;
        blendDesc.IndependentBlendEnable = FALSE;
        // The resolve gives premultiplied colour and the coverage of
        // all layers together.
        blendDesc.RenderTarget[0] = {TRUE,
                                     D3D11_BLEND_ONE,
                                     D3D11_BLEND_INV_SRC_ALPHA,
                                     D3D11_BLEND_OP_ADD,
                                     D3D11_BLEND_INV_DEST_ALPHA,
                                     D3D11_BLEND_ONE,
                                     D3D11_BLEND_OP_ADD,
                                     0x0F};
        throwIfFailed(device->CreateBlendState(&blendDesc, blend.put()), "CreateBlendState %08X  ");
        immediate->OMSetBlendState(blend.get(), kBlendFactor, kAllSamples);
        const D3D11_SAMPLER_DESC samplerDesc{D3D11_FILTER_MIN_MAG_MIP_POINT,
                                             D3D11_TEXTURE_ADDRESS_CLAMP,
                                             D3D11_TEXTURE_ADDRESS_CLAMP,
                                             D3D11_TEXTURE_ADDRESS_CLAMP,
                                             0.0f,
                                             1,
                                             D3D11_COMPARISON_NEVER,
                                             {0.0f, 0.0f, 0.0f, 1.0f},
                                             -std::numeric_limits<float>::max(),
                                             std::numeric_limits<float>::max()};
        throwIfFailed(device->CreateSamplerState(&samplerDesc, sampler.put()), "CreateSamplerState %08X  ");
        ID3D11SamplerState* const samplers[1] = {sampler.get()};
        immediate->PSSetSamplers(0, 1, samplers);
        ID3D11Buffer* const args[1] = {argsBuffer.get()};
        immediate->PSSetConstantBuffers(kArgsSlot, 1, args);
        // Whole pixels first: a pass per pixel costs a quarter of one
        // per sample, and only pixels whose samples differ need that.
        ID3D11RenderTargetView* const targets[1] = {savedRenderTargetView.get()};
        ID3D11UnorderedAccessView* const heads[1] = {headUnorderedAccessView.get()};
        // No depth view is bound, because hidden fragments were already rejected during capture.
        // The call also takes the node buffer off the output stage, without which it could not be
        // bound as a shader resource next.
        immediate->OMSetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, kHeadSlot, 1, heads, nullptr);
        ID3D11ShaderResourceView* const nodeList[1] = {nodeShaderResourceView.get()};
        immediate->PSSetShaderResources(kNodeSlot, 1, nodeList);
        context->drawFullScreenPass(mResolvePixelShaderSource);
        // Lets go of the head view, because Direct3D will not bind a texture for reading while it
        // is still bound for writing.
        immediate->OMSetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, 0, 0, nullptr, nullptr);
        ID3D11ShaderResourceView* const lists[2] = {headShaderResourceView.get(), nodeShaderResourceView.get()};
        immediate->PSSetShaderResources(kHeadSlot, 2, lists);
        context->drawFullScreenPass(resolveShaderSource);
    } catch (...) {
        unbind();
        throw;
    }
    unbind();
}

void cDXTransparencyRenderer::restoreTargets() {
    // The flag makes a second call harmless, as when resolveCaptured has restored the targets
    // itself before drawing the passes without capture.
    if (!mTargetsSaved) return;
    mTargetsSaved = false;
    if (context) {
        ID3D11RenderTargetView* const targets[1] = {savedRenderTargetView.get()};
        // Also lets go of the capture's unordered access views.
        context->immediateContext()->OMSetRenderTargetsAndUnorderedAccessViews(
            1, targets, savedDepthStencilView.get(), 0, 0, nullptr, nullptr);
    }
    // Done even without a context, so that the window's views are not kept alive beyond the frame.
    savedRenderTargetView.reset();
    savedDepthStencilView.reset();
}

}  // namespace zemGraphics
