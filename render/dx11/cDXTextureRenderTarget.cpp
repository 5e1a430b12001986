/*
 * Keeps the textures, depth buffer and views behind an offscreen picture and makes them again when
 * the size has changed. beginRender compares size with allocatedSize and calls allocate if they
 * differ; render draws into the views that allocate left and puts the caller's targets back;
 * endRender restores the viewport size, and resultImage fetches the pixels. With one sample the
 * rendering and the output are the same texture, otherwise render resolves the first into the
 * second.
 */
#include "render/dx11/cDXTextureRenderTarget.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "render/cRenderer.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTexture.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/detail/checkResult.h"
#include "render/dx11/detail/clearColour.h"
#include "scene/nodes/cTexture.h"

namespace zemGraphics {

using namespace host;

namespace {

// The size must not be negative: a width of -1 would become 4294967295.
zemMath::Dimension2<unsigned> unsignedSize(const zemMath::Dimension2<int>& size) {
    return {static_cast<unsigned>(size.width), static_cast<unsigned>(size.height)};
}

}  // namespace

cDXTextureRenderTarget::cDXTextureRenderTarget(const zemMath::Dimension2<int>& size, int pixelFormat, int sampleCount,
                                               bool resolveOutput, bool sRGB)
    : cTextureRenderTarget(size, pixelFormat, sampleCount, resolveOutput) {
    auto context = std::make_shared<cNativeContext3DDX>();
    context->setSRGB(sRGB);
    mContext = context;

    // Stencil stays off because the description starts zeroed. With LESS, of two fragments at
    // equal depth the one drawn first stays. The device context holds its own reference to the
    // state, so the local one may go at the end of the constructor.
    D3D11_DEPTH_STENCIL_DESC depth{};
    depth.DepthEnable = TRUE;
    depth.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    depth.DepthFunc = D3D11_COMPARISON_LESS;
    cComRef<ID3D11DepthStencilState> state;
    throwIfFailed(context->device()->CreateDepthStencilState(&depth, state.put()), "CreateDepthStencilState %08X");
    context->immediateContext()->OMSetDepthStencilState(state.get(), 1);

    mOutputTexture = cTexture::create();
    // One node serves as target and output when there is a single sample. A multisampled picture
    // needs a second node, because it has to be resolved before it can be copied out.
    if (sampleCount == 1) {
        mOutputTexture->renderTarget = true;
        mRenderTexture = mOutputTexture;
    } else {
        mOutputTexture->staticContent = 0;
        mRenderTexture = cTexture::create();
        mRenderTexture->renderTarget = true;
        mRenderTexture->sampleCount = static_cast<std::uint8_t>(sampleCount);
    }
}

cDXTextureRenderTarget::~cDXTextureRenderTarget() {
    renderTargetView.reset();
    depthStencilView.reset();
    renderContextTexture.reset();
    outputContextTexture.reset();
    mOutputTexture->releaseContextObjects(0);
    mRenderTexture->releaseContextObjects(0);
}

// The reference cast throws std::bad_cast should mContext ever hold another kind of context; it
// never yields null.
cNativeContext3DDX& cDXTextureRenderTarget::native() const { return dynamic_cast<cNativeContext3DDX&>(*mContext); }

void cDXTextureRenderTarget::beginRender() {
    // endRender puts this size back, so the two calls have to come in pairs.
    savedViewportSize = mContext->viewportSize();
    mContext->setViewportSize(size);
    mContext->setViewport();
    if (size != allocatedSize) allocate();
}

void cDXTextureRenderTarget::allocate() {
    cNativeContext3DDX& dx = native();
    // The depth texture is held only through its view once allocate returns, so dropping the view
    // here lets go of the old texture before a new one is made.
    renderTargetView.reset();
    depthStencilView.reset();

    const UINT samples = mRenderTexture->sampleCount;
    // Starting at 0 makes a failing query look the same as an unsupported sample count, which is
    // why its result code is not looked at.
    UINT levels = 0;
    dx.device()->CheckMultisampleQualityLevels(DXGI_FORMAT_D24_UNORM_S8_UINT, samples, &levels);
    if (levels == 0)
        throw zemCore::cExceptionBase(
            zemCore::cString::format("Multisample count %d not supported.", static_cast<int>(samples)));
    // Depth and colour must have the same sample count to be bound together, so both take it from
    // mRenderTexture.
    const D3D11_TEXTURE2D_DESC depthDesc{static_cast<UINT>(size.width),
                                         static_cast<UINT>(size.height),
                                         1,
                                         1,
                                         DXGI_FORMAT_D24_UNORM_S8_UINT,
                                         {samples, 0},
                                         D3D11_USAGE_DEFAULT,
                                         D3D11_BIND_DEPTH_STENCIL,
                                         0,
                                         0};
    // Unchecked, a failure would leave a frame drawn into nothing, and the
    // picture read back would be blank or the previous one.
    cComRef<ID3D11Texture2D> depth;
    throwIfFailed(dx.device()->CreateTexture2D(&depthDesc, nullptr, depth.put()), "CreateTexture2D-Depth %08X");
    throwIfFailed(dx.device()->CreateDepthStencilView(depth.get(), nullptr, depthStencilView.put()),
                  "CreateDepthStencilView %08X");

    const auto format = static_cast<zemImaging::PixelFormat>(pixelFormat);
    // Textures of the old size cannot take the new one: they are made anew.
    const bool resized = renderContextTexture != nullptr;
    // The first call gives the node an image and a context texture. Later calls keep both objects,
    // reshape the image and release the Direct3D side, so that apply below makes it again at the
    // new size.
    if (!renderContextTexture) {
        mRenderTexture->setImage(std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                                      unsignedSize(size), format,
                                                                      zemImaging::componentType8Bit));
        renderContextTexture = makeDXTexture(mRenderTexture);
        mRenderTexture->setContextObject(renderContextTexture);
    } else {
        mRenderTexture->image()->reshape(unsignedSize(size), format, zemImaging::componentType8Bit, false);
        renderContextTexture->release(0);
    }
    // NoUnit keeps the texture off the shader slots. The call is still needed here, because the
    // render target view below is made from texture2D.
    renderContextTexture->apply(*mContext, cContextTexture::NoUnit);

    if (mOutputTexture == mRenderTexture) {
        outputContextTexture = renderContextTexture;
    } else if (resolveOutput) {
        if (!outputContextTexture) {
            // Copying the rendering's image gives the output the same size and pixel format, which
            // ResolveSubresource needs of its two textures.
            mOutputTexture->setImage(std::make_shared<zemImaging::cImage>(*mRenderTexture->image()));
            outputContextTexture = makeDXTexture(mOutputTexture);
            mOutputTexture->setContextObject(outputContextTexture);
        } else {
            mOutputTexture->image()->reshape(unsignedSize(size), format, zemImaging::componentType8Bit, false);
            if (resized) outputContextTexture->release(0);
        }
        outputContextTexture->apply(*mContext, cContextTexture::NoUnit);
    }

    D3D11_RENDER_TARGET_VIEW_DESC view{};
    view.Format = cDXTexture::dxgiFormatForImage(*mOutputTexture->image(), *mContext,
                                                 static_cast<int>(mOutputTexture->usage), false);
    // The view's dimension has to agree with the texture: 1 sample takes TEXTURE2D, 4 samples take
    // TEXTURE2DMS.
    view.ViewDimension = samples == 1 ? D3D11_RTV_DIMENSION_TEXTURE2D : D3D11_RTV_DIMENSION_TEXTURE2DMS;
    throwIfFailed(dx.device()->CreateRenderTargetView(renderContextTexture->texture2D.get(), &view, renderTargetView.put()),
                  "CreateRenderTargetView %08X");
    // Written last, so after a throw above the sizes still differ and the next beginRender
    // allocates again.
    allocatedSize = size;
}

void cDXTextureRenderTarget::render(cRenderer& renderer, std::shared_ptr<cNode> root) {
    ID3D11DeviceContext* immediate = native().immediateContext();
    // OMGetRenderTargets adds references, which these two hold until the caller's targets are
    // bound again at the end.
    cComRef<ID3D11RenderTargetView> previousTarget;
    cComRef<ID3D11DepthStencilView> previousDepth;
    immediate->OMGetRenderTargets(1, previousTarget.put(), previousDepth.put());

    ID3D11RenderTargetView* const views[1] = {renderTargetView.get()};
    immediate->OMSetRenderTargets(1, views, depthStencilView.get());
    float colour[4];
    clearColourForTarget(clearColor, mContext->isSRGB(), colour);
    immediate->ClearRenderTargetView(renderTargetView.get(), colour);
    // 1.0 is the far end of the depth range, so under LESS the first fragment nearer than that
    // passes.
    immediate->ClearDepthStencilView(depthStencilView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);

    renderer.setViewportSize(allocatedSize);
    renderer.render(root);
    mContext->finish();

    // Skipped when both pointers name one texture, as a single-sampled picture is already in the
    // output. The format is asked for as a typed one, since a resolve cannot work with a typeless
    // format.
    if (outputContextTexture && renderContextTexture != outputContextTexture)
        immediate->ResolveSubresource(outputContextTexture->texture2D.get(), 0, renderContextTexture->texture2D.get(),
                                      0,
                                      cDXTexture::dxgiFormatForImage(*mOutputTexture->image(), *mContext,
                                                                     static_cast<int>(mOutputTexture->usage), false));

    ID3D11RenderTargetView* const previous[1] = {previousTarget.get()};
    immediate->OMSetRenderTargets(1, previous, previousDepth.get());
}

void cDXTextureRenderTarget::endRender() {
    mContext->present();
    mContext->setViewportSize(savedViewportSize);
}

zemImaging::cImage& cDXTextureRenderTarget::resultImage() {
    // Needs the output texture that allocate makes, so beginRender must have run. Each call copies
    // from the device again, and the reference returned is to the node's one image, which a later
    // allocate reshapes in place.
    outputContextTexture->readBack(*mContext, false);
    return *mOutputTexture->image();
}

}  // namespace zemGraphics
