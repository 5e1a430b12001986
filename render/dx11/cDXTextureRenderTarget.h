#pragma once

#include "host/gfx/d3d11.h"
#include "render/cTextureRenderTarget.h"
#include "render/dx11/cComRef.h"

#include <memory>

namespace zemGraphics {

class cDXTexture;
class cNativeContext3DDX;

// Draws a scene into an offscreen texture on the default adapter, resolves
// a multisampled rendering into a single-sample texture and copies the
// picture into the output node's image. Use: beginRender, render,
// endRender, resultImage. Main thread only.
class cDXTextureRenderTarget : public cTextureRenderTarget {
public:
    // Throws cExceptionBase when the shared device cannot be made.
    cDXTextureRenderTarget(const zemMath::Dimension2<int>& size, int pixelFormat, int sampleCount,
                           bool resolveOutput, bool sRGB);
    ~cDXTextureRenderTarget() override;

    // Throws "Multisample count %d not supported." when the device cannot
    // give the target's sample count.
    void beginRender() override;
    void render(cRenderer& renderer, std::shared_ptr<cNode> root) override;
    void endRender() override;
    // Un-premultiplied; owned by the output node.
    zemImaging::cImage& resultImage() override;

    cComRef<host::ID3D11RenderTargetView> renderTargetView;
    cComRef<host::ID3D11DepthStencilView> depthStencilView;
    std::shared_ptr<cDXTexture> renderContextTexture;
    // The same object as renderContextTexture when single-sampled.
    std::shared_ptr<cDXTexture> outputContextTexture;

private:
    void allocate();
    cNativeContext3DDX& native() const;
};

}  // namespace zemGraphics
