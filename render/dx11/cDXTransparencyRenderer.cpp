#include "render/dx11/cDXTransparencyRenderer.h"

#include "render/cRenderer.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/detail/checkResult.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "system/ResourceText.h"

#include <algorithm>
#include <limits>

namespace zemGraphics {

using namespace host;

namespace {

constexpr float kBlendFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr UINT kAllSamples = 0xFFFFFFFFu;
// Registers shared with "AOIT_List.hlsl".
constexpr UINT kHeadSlot = 2;
constexpr UINT kNodeSlot = 3;
constexpr UINT kArgsSlot = 3;

// The array size of the bound render target's texture: 2 for a stereo
// window, else 1 (also when nothing is bound).
UINT boundViewCount(ID3D11DeviceContext& immediate) {
    cComRef<ID3D11RenderTargetView> bound;
    immediate.OMGetRenderTargets(1, bound.put(), nullptr);
    if (!bound) return 1;
    cComRef<ID3D11Resource> resource;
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
    auto depthOption = cRenderOption::create();
    depthOption->depthFunction = DepthFunction::Less;
    depthOption->depthWrite = DepthWrite::NoWrite;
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
    context = std::dynamic_pointer_cast<cNativeContext3DDX>(newContext);
}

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
    if (newSize.width > 0 && newSize.height > 0) allocate(newSize);
}

void cDXTransparencyRenderer::releaseStorage() {
    headRenderTargetView.reset();
    headUnorderedAccessView.reset();
    headShaderResourceView.reset();
    headTexture.reset();
    nodeUnorderedAccessView.reset();
    nodeShaderResourceView.reset();
    nodeBuffer.reset();
    argsBuffer.reset();
}

bool cDXTransparencyRenderer::allocate(const zemMath::Dimension2<int>& newSize) {
    ID3D11Device* const device = context->device();
    ID3D11DeviceContext* const immediate = context->immediateContext();
    const UINT views = boundViewCount(*immediate);
    const UINT width = static_cast<UINT>(newSize.width);
    const UINT height = static_cast<UINT>(newSize.height);
    const UINT nodes = nodeCapacity(newSize);

    // The frame goes on with ordinary blending, so the failure is told, not thrown.
    const auto failed = [&](const char* call, HRESULT result) {
        releaseStorage();
        reportWarning(zemCore::cString::format("Order-independent transparency is off at %u x %u, transparent "
                                               "geometry is blended in drawing order: %s %08X",
                                               width, height, call, static_cast<unsigned>(result)));
        return false;
    };

    const D3D11_BUFFER_DESC argsDesc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    if (const HRESULT result = device->CreateBuffer(&argsDesc, nullptr, argsBuffer.put()); FAILED(result))
        return failed("CreateBuffer", result);
    const UINT args[4] = {nodes, 0, 0, 0};
    immediate->UpdateSubresource(argsBuffer.get(), 0, nullptr, args, 0, 0);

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
        return failed("CreateTexture2D", result);

    D3D11_RENDER_TARGET_VIEW_DESC targetDesc{};
    targetDesc.Format = DXGI_FORMAT_R32_UINT;
    targetDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    targetDesc.Texture2DArray = {0, 0, views};
    if (const HRESULT result = device->CreateRenderTargetView(headTexture.get(), &targetDesc,
                                                              headRenderTargetView.put());
        FAILED(result))
        return failed("CreateRenderTargetView", result);
    D3D11_UNORDERED_ACCESS_VIEW_DESC headAccessDesc{};
    headAccessDesc.Format = DXGI_FORMAT_R32_UINT;
    headAccessDesc.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE2DARRAY;
    headAccessDesc.Texture2DArray = {0, 0, views};
    if (const HRESULT result = device->CreateUnorderedAccessView(headTexture.get(), &headAccessDesc,
                                                                 headUnorderedAccessView.put());
        FAILED(result))
        return failed("CreateUnorderedAccessView", result);
    D3D11_SHADER_RESOURCE_VIEW_DESC headResourceDesc{};
    headResourceDesc.Format = DXGI_FORMAT_R32_UINT;
    headResourceDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
    headResourceDesc.Texture2DArray = {0, 1, 0, views};
    if (const HRESULT result = device->CreateShaderResourceView(headTexture.get(), &headResourceDesc,
                                                                headShaderResourceView.put());
        FAILED(result))
        return failed("CreateShaderResourceView", result);

    const D3D11_BUFFER_DESC nodeDesc{nodes * NodeBytes,
                                     D3D11_USAGE_DEFAULT,
                                     D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_UNORDERED_ACCESS,
                                     0,
                                     D3D11_RESOURCE_MISC_BUFFER_STRUCTURED,
                                     NodeBytes};
    if (const HRESULT result = device->CreateBuffer(&nodeDesc, nullptr, nodeBuffer.put()); FAILED(result))
        return failed("CreateBuffer", result);
    D3D11_UNORDERED_ACCESS_VIEW_DESC nodeAccessDesc{};
    nodeAccessDesc.Format = DXGI_FORMAT_UNKNOWN;
    nodeAccessDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    nodeAccessDesc.Buffer = {0, nodes, D3D11_BUFFER_UAV_FLAG_COUNTER};
    if (const HRESULT result = device->CreateUnorderedAccessView(nodeBuffer.get(), &nodeAccessDesc,
                                                                 nodeUnorderedAccessView.put());
        FAILED(result))
        return failed("CreateUnorderedAccessView", result);
    D3D11_SHADER_RESOURCE_VIEW_DESC nodeResourceDesc{};
    nodeResourceDesc.Format = DXGI_FORMAT_UNKNOWN;
    nodeResourceDesc.ViewDimension = D3D11_SRV_DIMENSION_BUFFER;
    nodeResourceDesc.Buffer = {0, nodes};
    if (const HRESULT result = device->CreateShaderResourceView(nodeBuffer.get(), &nodeResourceDesc,
                                                                nodeShaderResourceView.put());
        FAILED(result))
        return failed("CreateShaderResourceView", result);
    return true;
}

void cDXTransparencyRenderer::render(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass) {
    const bool capture = enabled && context && hasStorage();
    if (!capture || (pass != cRenderer::Opaque && !mTargetsSaved)) {
        renderer.renderPass(root, pass);
        return;
    }
    ID3D11DeviceContext* const immediate = context->immediateContext();
    if (pass == cRenderer::Opaque) {
        savedRenderTargetView.reset();
        savedDepthStencilView.reset();
        immediate->OMGetRenderTargets(1, savedRenderTargetView.put(), savedDepthStencilView.put());
        mTargetsSaved = true;
        capturing = false;
        renderer.renderPass(root, pass);
        return;
    }

    if (!capturing) beginCapture();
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
        // A failed pass must not leave the scene inside the capture
        // subgraph, nor the next frame without its targets.
        endPass();
        capturing = false;
        restoreTargets();
        throw;
    }
    endPass();
}

void cDXTransparencyRenderer::beginCapture() {
    ID3D11DeviceContext* const immediate = context->immediateContext();
    immediate->OMSetBlendState(nullptr, kBlendFactor, kAllSamples);
    const UINT empty[4] = {0, 0, 0, 0};
    immediate->ClearUnorderedAccessViewUint(headUnorderedAccessView.get(), empty);
    ID3D11UnorderedAccessView* const views[2] = {headUnorderedAccessView.get(), nodeUnorderedAccessView.get()};
    // Address 0 ends a list, so the counter hands out addresses from 1.
    const UINT initialCounts[2] = {1, 1};
    immediate->OMSetRenderTargetsAndUnorderedAccessViews(0, nullptr, savedDepthStencilView.get(), kHeadSlot, 2, views,
                                                         initialCounts);
    capturing = true;
}

void cDXTransparencyRenderer::resolve(cRenderer&) {
    if (!enabled) return;
    if (capturing && context) {
        capturing = false;
        ID3D11Device* const device = context->device();
        ID3D11DeviceContext* const immediate = context->immediateContext();
        const auto unbind = [immediate] {
            ID3D11ShaderResourceView* const none[2] = {nullptr, nullptr};
            ID3D11SamplerState* const noSampler[1] = {nullptr};
            immediate->OMSetBlendState(nullptr, kBlendFactor, kAllSamples);
            immediate->PSSetShaderResources(kHeadSlot, 2, none);
            immediate->PSSetSamplers(0, 1, noSampler);
        };
        cComRef<ID3D11BlendState> blend;
        cComRef<ID3D11SamplerState> sampler;
        try {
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
            // Whole pixels first: a pass per pixel costs a quarter of one
            // per sample, and only pixels whose samples differ need that.
            ID3D11RenderTargetView* const targets[1] = {savedRenderTargetView.get()};
            ID3D11UnorderedAccessView* const heads[1] = {headUnorderedAccessView.get()};
            immediate->OMSetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, kHeadSlot, 1, heads, nullptr);
            ID3D11ShaderResourceView* const nodeList[1] = {nodeShaderResourceView.get()};
            immediate->PSSetShaderResources(kNodeSlot, 1, nodeList);
            context->drawFullScreenPass(mResolvePixelShaderSource);
            immediate->OMSetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, 0, 0, nullptr, nullptr);
            ID3D11ShaderResourceView* const lists[2] = {headShaderResourceView.get(), nodeShaderResourceView.get()};
            immediate->PSSetShaderResources(kHeadSlot, 2, lists);
            context->drawFullScreenPass(resolveShaderSource);
        } catch (...) {
            unbind();
            restoreTargets();
            throw;
        }
        unbind();
    }
    restoreTargets();
}

void cDXTransparencyRenderer::restoreTargets() {
    if (!mTargetsSaved) return;
    mTargetsSaved = false;
    if (context) {
        ID3D11RenderTargetView* const targets[1] = {savedRenderTargetView.get()};
        // Also lets go of the capture's unordered access views.
        context->immediateContext()->OMSetRenderTargetsAndUnorderedAccessViews(
            1, targets, savedDepthStencilView.get(), 0, 0, nullptr, nullptr);
    }
    savedRenderTargetView.reset();
    savedDepthStencilView.reset();
}

}  // namespace zemGraphics
