#pragma once

#include "core/math/Dimension2.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemGraphics {

class cContext3D;
class cNode;
class cRenderer;
class cTexture;

// An offscreen target that renders a scene into a texture and hands the
// result back as an image. It owns its context and its texture nodes; the
// implementation makes both. Held by whoever renders offscreen, main thread
// only.
class cTextureRenderTarget {
public:
    cTextureRenderTarget(const zemMath::Dimension2<int>& size, int pixelFormat, int sampleCount, bool resolveOutput);
    virtual ~cTextureRenderTarget();

    virtual std::shared_ptr<cContext3D> context() const { return mContext; }
    virtual void setSize(const zemMath::Dimension2<int>& newSize) { size = newSize; }
    // Saves the context's viewport size, gives it the target's size and
    // (re)makes the textures when the size changed.
    virtual void beginRender() = 0;
    virtual void render(cRenderer& renderer, std::shared_ptr<cNode> root) = 0;
    // Presents and gives the context its saved viewport size back.
    virtual void endRender() = 0;
    virtual std::shared_ptr<cTexture> outputTexture() const { return mOutputTexture; }
    // The rendered pixels, copied into the output texture's image.
    virtual zemImaging::cImage& resultImage() = 0;

    float clearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    zemMath::Dimension2<int> savedViewportSize{0, 0};
    zemMath::Dimension2<int> size;
    zemMath::Dimension2<int> allocatedSize{0, 0};
    int pixelFormat;
    // A multisampled target resolves into a separate single-sample texture
    // that can be read back.
    bool resolveOutput;
    int sampleCount;

protected:
    std::shared_ptr<cContext3D> mContext;
    std::shared_ptr<cTexture> mRenderTexture;
    // Until the implementation replaces it, an empty texture node; the same
    // node as the render texture when single-sampled.
    std::shared_ptr<cTexture> mOutputTexture;
};

}  // namespace zemGraphics
