/*
 * Runs the frame cycle of a window: createSwapChain makes a tiny swap chain, setViewport gives it
 * its real size through resizeBuffers, setEye binds the targets, clear fills them and present
 * shows the result. The choice between the multisampled buffers and the back buffer goes through
 * drawsMultisampled in setEye, clear and present, so the three agree as long as the mode does not
 * change within a frame. The immediate context is shared with other contexts, so the bindings made
 * here last only until someone else binds.
 */
#include "render/dx11/cNativeOnscreenContext3DDX.h"

#include "core/WindowsVersion.h"
#include "core/cExceptionBase.h"
#include "render/dx11/cDXAdapter.h"
#include "render/dx11/detail/checkResult.h"
#include "render/dx11/detail/clearColour.h"

namespace zemGraphics {

using namespace host;

namespace {

// Reports a missing object in the same form as a failed call: E_POINTER gives "HRESULT =
// 80004003".
void throwIfNull(const void* object) {
    if (!object) throw zemCore::cExceptionBase(zemCore::cString::format("HRESULT = %08X", static_cast<unsigned>(E_POINTER)));
}

// Fragments pass only when strictly nearer than the stored depth, so at equal depths the first one
// drawn stays. The zeroed rest of the structure leaves the stencil test off.
D3D11_DEPTH_STENCIL_DESC depthTestDesc() {
    D3D11_DEPTH_STENCIL_DESC depth{};
    depth.DepthEnable = TRUE;
    depth.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    depth.DepthFunc = D3D11_COMPARISON_LESS;
    return depth;
}

}  // namespace

std::shared_ptr<cNativeOnscreenContext3DDX> cNativeOnscreenContext3DDX::makeOnscreenContext(
    int multisampleCount, const std::shared_ptr<cContext3D>& shared) {
    std::shared_ptr<cDXAdapter> adapter;
    // The cast gives null for an empty shared as well as for a context of another kind. The
    // adapter then stays empty and the base constructor takes the default one.
    if (auto* native = dynamic_cast<cNativeContext3DDX*>(shared.get())) adapter = native->adapter();
    return std::make_shared<cNativeOnscreenContext3DDX>(multisampleCount, std::move(adapter));
}

cNativeOnscreenContext3DDX::cNativeOnscreenContext3DDX(int samples, std::shared_ptr<cDXAdapter> adapter)
    : cNativeContext3DDX(std::move(adapter)) {
    // The count belongs to a base class, so it is assigned here and not in the initializer list.
    multisampleCount = samples;
}

cNativeOnscreenContext3DDX::~cNativeOnscreenContext3DDX() { releaseBuffers(); }

// The format for the views and the multisampled colour texture. The swap chain itself is made
// without sRGB, which flip-model swap chains do not accept as a buffer format; the encoding comes
// from the view on the back buffer.
DXGI_FORMAT cNativeOnscreenContext3DDX::colourFormat() const {
    return isSRGB() ? DXGI_FORMAT_R8G8B8A8_UNORM_SRGB : DXGI_FORMAT_R8G8B8A8_UNORM;
}

void cNativeOnscreenContext3DDX::createSwapChain(HWND window) {
    cComRef<IDXGIFactory2> factory;
    throwIfFailed(CreateDXGIFactory1(IID_IDXGIFactory2, reinterpret_cast<void**>(factory.put())),
                  "CreateDXGIFactory1 %08X");
    throwIfNull(factory.get());
    stereoSupported = factory->IsWindowedStereoEnabled() != 0;

    DXGI_SWAP_CHAIN_DESC1 desc{};
    // A placeholder size: resizeBuffers sets the real one once the viewport is known.
    desc.Width = 8;
    desc.Height = 8;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.Stereo = instancedStereo ? TRUE : FALSE;
    // Flip-model buffers cannot be multisampled, so the swap chain has one sample per pixel and
    // the multisampled textures are made separately in resizeBuffers.
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 2;
    desc.Scaling = DXGI_SCALING_STRETCH;
    // DXGI_SWAP_EFFECT_FLIP_DISCARD exists from Windows 10 on; earlier systems get the blit model.
    desc.SwapEffect = zemCore::isWindowsVersionOrGreater(10, 0) ? DXGI_SWAP_EFFECT_FLIP_DISCARD : DXGI_SWAP_EFFECT_DISCARD;
    desc.AlphaMode = DXGI_ALPHA_MODE_UNSPECIFIED;
    DXGI_SWAP_CHAIN_FULLSCREEN_DESC fullscreen{};
    fullscreen.Windowed = TRUE;

    // The old swap chain is let go before the new one is made, because a window can have only one
    // flip-model swap chain at a time.
    swapChain.reset();
    throwIfFailed(factory->CreateSwapChainForHwnd(device(), window, &desc, &fullscreen, nullptr, swapChain.put()),
                  "CreateSwapChainForHwnd %08X");

    const D3D11_DEPTH_STENCIL_DESC depth = depthTestDesc();
    cComRef<ID3D11DepthStencilState> state;
    throwIfFailed(device()->CreateDepthStencilState(&depth, state.put()), "CreateDepthStencilState %08X");
    // The immediate context keeps its own reference to the state, so the local one may go at the
    // end of the function.
    immediateContext()->OMSetDepthStencilState(state.get(), 1);
}

bool cNativeOnscreenContext3DDX::setViewport() {
    cNativeContext3DDX::setViewport();
    resizeBuffers();
    return true;
}

// Returns early when the buffers already have the viewport's size, which keeps repeated
// setViewport calls cheap. Otherwise it remakes the depth buffer, resizes the swap chain, and then
// makes the back buffer views and any multisampled buffers. It leaves no render target bound, so
// setEye has to run before the next drawing.
void cNativeOnscreenContext3DDX::resizeBuffers() {
    const auto width = static_cast<UINT>(viewportSize().width);
    const auto height = static_cast<UINT>(viewportSize().height);
    // Only complete buffers count: after a failure part-way the next call
    // with the same size must make the missing views.
    const bool complete = multisampleCount == 1 || msaaRenderTargetView.get();
    // The size is read from the texture behind the view, so there is no separately stored size
    // that could go stale.
    if (renderTargetView.get() && complete) {
        cComRef<ID3D11Resource> resource;
        renderTargetView->GetResource(resource.put());
        cComRef<ID3D11Texture2D> texture;
        if (resource.get() &&
            resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(texture.put())) == S_OK) {
            D3D11_TEXTURE2D_DESC desc{};
            texture->GetDesc(&desc);
            if (desc.Width == width && desc.Height == height) return;
        }
    }
    if (!swapChain.get()) return;

    // ResizeBuffers fails while anything still refers to a back buffer. Bound views count too, so
    // they are unbound here before the members are released.
    immediateContext()->OMSetRenderTargets(0, nullptr, nullptr);
    // Testing the depth view is enough: below, it is made before the two back buffer views, so
    // those do not exist without it.
    if (depthStencilView.get()) {
        depthStencilView.reset();
        renderTargetView.reset();
        rightRenderTargetView.reset();
    }

    // One depth slice serves both eyes, since setEye binds the same depth view for either. The
    // depths of one eye must be cleared before the other is drawn.
    const D3D11_TEXTURE2D_DESC depthDesc{width, height, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, {1, 0},
                                         D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL, 0, 0};
    cComRef<ID3D11Texture2D> depth;
    throwIfFailed(device()->CreateTexture2D(&depthDesc, nullptr, depth.put()), "CreateTexture2D %08X");
    throwIfFailed(device()->CreateDepthStencilView(depth.get(), nullptr, depthStencilView.put()),
                  "CreateDepthStencilView %08X");

    // DXGI_FORMAT_UNKNOWN keeps the format given in createSwapChain, and 2 repeats its buffer
    // count.
    throwIfFailed(swapChain->ResizeBuffers(2, width, height, DXGI_FORMAT_UNKNOWN, 0), "ResizeBuffers %08X");
    cComRef<ID3D11Texture2D> backBuffer;
    throwIfFailed(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(backBuffer.put())),
                  "GetBuffer1 %08X");

    D3D11_RENDER_TARGET_VIEW_DESC view{};
    view.Format = colourFormat();
    view.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    // An array size of -1 means all slices from the first one on. For a stereo back buffer with
    // slices 0 and 1 this view spans both, which lets instanced drawing reach either eye, while
    // the right view below starts at 1 and holds only that slice.
    view.Texture2DArray = {0, 0, static_cast<UINT>(-1)};
    throwIfFailed(device()->CreateRenderTargetView(backBuffer.get(), &view, renderTargetView.put()),
                  "CreateRenderTargetView %08X");
    if (instancedStereo) {
        view.Texture2DArray.FirstArraySlice = 1;
        throwIfFailed(device()->CreateRenderTargetView(backBuffer.get(), &view, rightRenderTargetView.put()),
                      "CreateRenderTargetView-Right %08X");
        // Stereo and multisampling are not combined.
        multisampleCount = 1;
    }

    if (multisampleCount != 1) {
        msaaDepthStencilView.reset();
        msaaRenderTargetView.reset();
        const auto samples = static_cast<UINT>(multisampleCount);
        // The depth texture is typeless so that it can serve as a depth buffer and also be read by
        // shaders. That is why its depth view below has to name a format.
        D3D11_TEXTURE2D_DESC msaaDesc{width, height, 1, 1, DXGI_FORMAT_R24G8_TYPELESS, {samples, 0},
                                      D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE, 0,
                                      0};
        UINT levels = 0;
        throwIfFailed(device()->CheckMultisampleQualityLevels(DXGI_FORMAT_R24G8_TYPELESS, samples, &levels),
                      "CheckMultisampleQualityLevels %08X");
        // An unsupported count is not a failed call: it succeeds with 0 quality levels and needs
        // its own test. Since no multisampled view exists after this throw, the next call tries
        // again even at the same size.
        if (levels == 0)
            throw zemCore::cExceptionBase(
                zemCore::cString::format("Multisample count %d not supported.", multisampleCount));
        cComRef<ID3D11Texture2D> msaaDepth;
        throwIfFailed(device()->CreateTexture2D(&msaaDesc, nullptr, msaaDepth.put()), "CreateTexture2D-DepthMSAA %08X");
        D3D11_DEPTH_STENCIL_VIEW_DESC depthView{};
        depthView.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
        depthView.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DMS;
        throwIfFailed(device()->CreateDepthStencilView(msaaDepth.get(), &depthView, msaaDepthStencilView.put()),
                      "CreateDepthStencilView-MSAA %08X");
        // The colour texture reuses the description, so its size and sample count match the depth
        // texture, as binding the two together requires.
        msaaDesc.Format = colourFormat();
        msaaDesc.BindFlags = D3D11_BIND_RENDER_TARGET;
        cComRef<ID3D11Texture2D> msaaColour;
        throwIfFailed(device()->CreateTexture2D(&msaaDesc, nullptr, msaaColour.put()), "CreateTexture2D-MSAA %08X");
        // This view is made last, so its presence tells both drawsMultisampled and the
        // completeness test above that the multisampled depth view exists too. The views keep
        // their textures alive after the local references go.
        throwIfFailed(device()->CreateRenderTargetView(msaaColour.get(), nullptr, msaaRenderTargetView.put()),
                      "CreateRenderTargetView-MSAA %08X");
    }
}

void cNativeOnscreenContext3DDX::setEye(unsigned newEye) {
    cOnscreenContext3D::setEye(newEye);
    // The multisampled targets are the same for either eye.
    if (drawsMultisampled()) {
        ID3D11RenderTargetView* const views[1] = {msaaRenderTargetView.get()};
        immediateContext()->OMSetRenderTargets(1, views, msaaDepthStencilView.get());
        return;
    }
    ID3D11RenderTargetView* const views[1] = {eye == RightEye ? rightRenderTargetView.get() : renderTargetView.get()};
    immediateContext()->OMSetRenderTargets(1, views, depthStencilView.get());
}

void cNativeOnscreenContext3DDX::clear(float depth) {
    // Before the first resizeBuffers and after releaseBuffers there is nothing to clear.
    if (!depthStencilView.get()) return;
    float colour[4];
    // With an sRGB target a chosen 0.5 goes in as about 0.214, which the view encodes back to 0.5.
    // Alpha passes unchanged.
    clearColourForTarget({clearColor.red, clearColor.green, clearColor.blue, clearColor.alpha}, isSRGB(), colour);
    const bool msaa = drawsMultisampled();
    ID3D11RenderTargetView* target = msaa                ? msaaRenderTargetView.get()
                                     : eye == RightEye ? rightRenderTargetView.get()
                                                       : renderTargetView.get();
    immediateContext()->ClearRenderTargetView(target, colour);
    immediateContext()->ClearDepthStencilView(msaa ? msaaDepthStencilView.get() : depthStencilView.get(),
                                              D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, depth, 0);
}

// Resolves the multisampled picture into the back buffer if that is where the frame was drawn,
// then shows it and fires presented. Without a swap chain it throws. A flip-model Present unbinds
// the back buffer, so setEye is needed again before the next frame.
void cNativeOnscreenContext3DDX::present() {
    if (drawsMultisampled()) {
        throwIfNull(swapChain.get());
        cComRef<ID3D11Texture2D> backBuffer;
        throwIfFailed(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(backBuffer.put())),
                      "GetBuffer2 %08X");
        cComRef<ID3D11Resource> multisampled;
        msaaRenderTargetView->GetResource(multisampled.put());
        immediateContext()->ResolveSubresource(backBuffer.get(), 0, multisampled.get(), 0, colourFormat());
    }
    throwIfNull(swapChain.get());
    // The interval of 1 ties the picture to the vertical blank.
    swapChain->Present(1, 0);
    presented.fire();
}

int cNativeOnscreenContext3DDX::gpuVendor() const {
    if (!adapter()) return UnknownVendor;
    switch (adapter()->description.VendorId) {
        case 0x10DE: return NVIDIA;
        case 0x1002: return AMD;
        case 0x8086: return Intel;
        case 0x4D4F4351: return Qualcomm;
        default: return UnknownVendor;
    }
}

// The views go before the swap chain whose buffers they refer to. With both gone, resizeBuffers
// and clear return at once and present throws.
void cNativeOnscreenContext3DDX::releaseBuffers() {
    depthStencilView.reset();
    renderTargetView.reset();
    rightRenderTargetView.reset();
    msaaDepthStencilView.reset();
    msaaRenderTargetView.reset();
    swapChain.reset();
}

}  // namespace zemGraphics
