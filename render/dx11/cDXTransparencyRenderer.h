#pragma once

#include "core/cErrorProducer.h"
#include "core/text/cString.h"
#include "host/gfx/d3d11.h"
#include "render/cTransparencyRenderer.h"
#include "render/dx11/cComRef.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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
// No fragment is lost: resolve reads how many fragments the passes made
// (the node counter goes on past the storage) and, when they did not fit,
// grows the storage up to the renderer's transparencyStorageLimit and
// captures the passes again. A frame that needs more than the limit is
// captured and composited in horizontal bands, each drawn with a scissor
// rectangle; a band that still overflows is halved and drawn again. Only a
// single row with more fragments than the whole storage holds would lose
// some. The storage keeps its largest size until the view's size changes.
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
    sTransparencyStatistics statistics() const override;

    // The storage a size starts with: four fragments per pixel on average,
    // shared by the views, within MaxNodeBufferBytes.
    static std::uint32_t nodeCapacity(const zemMath::Dimension2<int>& size);
    // Nodes in the storage now, address 0 included.
    std::uint32_t nodeCount() const { return mNodeCount; }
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
    // The most nodes the storage limit allows.
    std::uint64_t nodeLimit() const;
    // False, with the storage released and the failure reported, when a
    // device call fails.
    bool allocate(const zemMath::Dimension2<int>& newSize);
    bool allocateNodes(std::uint32_t nodes);
    bool reportFailure(const char* call, host::HRESULT result);
    void releaseStorage();
    void beginCapture();
    void capturePass(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass);
    // Captures this frame's passes again into emptied lists, within region
    // (the whole target when none).
    void captureAgain(cRenderer& renderer, const host::RECT* region);
    // The storage's size and the rows that the capture and the resolve
    // take (all for none).
    void setRegionArguments(const host::RECT* region);
    // Fragments the capture made since the counter was last set, including
    // those past the storage.
    std::uint64_t capturedFragments();
    void resolveCaptured(cRenderer& renderer);
    void resolveInBands(cRenderer& renderer, std::uint64_t fragments);
    // Composites the lists over the saved target, within the region the
    // arguments name.
    void composite();
    // Scissors drawing to region, or stops scissoring for none, keeping the
    // rest of the bound rasterizer state.
    void setScissor(const host::RECT* region);
    // Puts the frame's own targets back and forgets them.
    void restoreTargets();

    // Pass 0 of this frame kept the targets that resolve puts back.
    bool mTargetsSaved = false;
    // The resolve's first pass, over the pixels whose samples all agree.
    zemCore::cString mResolvePixelShaderSource;
    std::uint32_t mNodeCount = 0;
    // A CPU copy of the node counter.
    cComRef<host::ID3D11Buffer> mCountCopy;
    // The renderer's limit, read at every frame's start.
    std::uint64_t mStorageLimit = MaxNodeBufferBytes;
    // The transparent passes of this frame, to capture again.
    std::vector<std::pair<std::shared_ptr<cNode>, int>> mPasses;
    bool mScissored = false;
    sTransparencyStatistics mStatistics;
};

}  // namespace zemGraphics
