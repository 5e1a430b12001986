#pragma once

#include "core/cErrorProducer.h"
#include "core/text/cString.h"
#include "host/gfx/d3d11.h"
#include "render/cTransparencyRenderer.h"
#include "render/dx11/cComRef.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

class cNativeContext3DDX;
class cSeparator;
class cShaderProgram;

// Order-independent transparency on the Direct3D device with per-pixel
// fragment lists: the transparent passes draw through the capture program,
// which appends every visible transparent fragment (colour, depth, sample
// coverage) to its pixel's list instead of blending it; resolve then
// composites each sample's fragments in depth order over the opaque
// picture (per pixel where every fragment covers the whole pixel, per
// sample elsewhere).
//
// When the fragment storage cannot be made, or the context is not a
// Direct3D one, the passes are drawn through the renderer as they are, with
// its ordinary blending; a failed allocation is reported once per size
// through the error events. Owned by its renderer; main thread only.
class cDXTransparencyRenderer : public cTransparencyRenderer, public zemCore::cErrorProducer {
public:
    // The most a node buffer may hold: Direct3D 11 guarantees resources of
    // 128 MiB, and llvmpipe binds no larger storage buffer.
    static constexpr std::uint64_t MaxNodeBufferBytes = 128u * 1024u * 1024u;
    static constexpr unsigned NodeBytes = 12;

    // Builds the capture subgraph and reads the resolve text; a context of
    // another kind is not kept.
    explicit cDXTransparencyRenderer(const std::shared_ptr<cContext3D>& context);
    ~cDXTransparencyRenderer() override;

    void setContext(const std::shared_ptr<cContext3D>& context) override;
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool on) override { enabled = on; }
    // Remakes the fragment storage for a new size, reading the view count
    // from the render target bound now.
    void setSize(const zemMath::Dimension2<int>& newSize) override;
    void render(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass) override;
    void resolve(cRenderer& renderer) override;

    // Four fragments per pixel on average, shared by the views, within
    // MaxNodeBufferBytes.
    static std::uint32_t nodeCapacity(const zemMath::Dimension2<int>& size);
    // Whether fragment storage exists, so the transparent passes capture.
    bool hasStorage() const { return nodeUnorderedAccessView.get() != nullptr; }

    bool enabled = true;
    zemMath::Dimension2<int> size{0, 0};
    std::shared_ptr<cNativeContext3DDX> context;
    cComRef<host::ID3D11RenderTargetView> savedRenderTargetView;
    cComRef<host::ID3D11DepthStencilView> savedDepthStencilView;
    cComRef<host::ID3D11Buffer> argsBuffer;
    cComRef<host::ID3D11Texture2D> headTexture;
    cComRef<host::ID3D11RenderTargetView> headRenderTargetView;
    cComRef<host::ID3D11UnorderedAccessView> headUnorderedAccessView;
    cComRef<host::ID3D11ShaderResourceView> headShaderResourceView;
    cComRef<host::ID3D11Buffer> nodeBuffer;
    cComRef<host::ID3D11UnorderedAccessView> nodeUnorderedAccessView;
    cComRef<host::ID3D11ShaderResourceView> nodeShaderResourceView;
    bool capturing = false;
    std::shared_ptr<cShaderProgram> captureProgram;
    std::shared_ptr<cSeparator> captureRoot;
    zemCore::cString resolveShaderSource;

private:
    // False, with the storage released and the failure reported, when a
    // device call fails.
    bool allocate(const zemMath::Dimension2<int>& newSize);
    void releaseStorage();
    void beginCapture();
    // Puts the frame's own targets back and forgets them.
    void restoreTargets();

    // Pass 0 of this frame kept the targets that resolve puts back.
    bool mTargetsSaved = false;
    // The resolve's first pass, over the pixels whose samples all agree.
    zemCore::cString mResolvePixelShaderSource;
};

}  // namespace zemGraphics
