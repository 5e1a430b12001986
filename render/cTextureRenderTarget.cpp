/*
 * Stores the target's settings and makes just one object, the output texture node, so context()
 * returns null until a derived class has set mContext.
 */
#include "render/cTextureRenderTarget.h"

#include "render/cContext3D.h"
#include "scene/nodes/cTexture.h"

namespace zemGraphics {

cTextureRenderTarget::cTextureRenderTarget(const zemMath::Dimension2<int>& size, int pixelFormat, int sampleCount,
                                           bool resolveOutput)
    : size(size),
      pixelFormat(pixelFormat),
      resolveOutput(resolveOutput),
      sampleCount(sampleCount),
      mOutputTexture(cTexture::create()) {}

cTextureRenderTarget::~cTextureRenderTarget() = default;

}  // namespace zemGraphics
