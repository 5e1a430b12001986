#pragma once

#include "host/gfx/d3d11.h"
#include "host/gfx/detail/objects.h"

#include <cstdint>
#include <functional>

namespace host::gfx {

// What the immediate context does to resources' content outside draws:
// UpdateSubresource, CopyResource, ResolveSubresource, CopyStructureCount
// Map and GenerateMips, each refusing what Direct3D refuses by doing nothing (Map by
// E_INVALIDARG). Each transfer that goes ahead first calls beforeTransfer,
// which orders GL after the shader writes before it. Keeps the two
// framebuffers a resolve blits between.
class cResourceTransfers {
public:
    explicit cResourceTransfers(std::function<void()> beforeTransfer);
    cResourceTransfers(const cResourceTransfers&) = delete;
    cResourceTransfers& operator=(const cResourceTransfers&) = delete;
    ~cResourceTransfers();

    void update(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data, UINT rowPitch);
    void copy(ID3D11Resource* destination, ID3D11Resource* source);
    // True when it blitted, which turns GL's scissor test off and opens
    // the colour mask of the first target.
    bool resolve(ID3D11Resource* destination, UINT destinationSubresource, ID3D11Resource* source,
                 UINT sourceSubresource, DXGI_FORMAT format);
    void copyStructureCount(ID3D11Buffer* destination, UINT destinationAlignedByteOffset,
                            ID3D11UnorderedAccessView* source);
    HRESULT map(ID3D11Resource* resource, UINT subresource, D3D11_MAPPED_SUBRESOURCE* mapped);
    // The mip levels of a view's texture made with GENERATE_MIPS.
    void generateMips(ID3D11ShaderResourceView* view);

private:
    // Copies texture content between a GPU texture and a staging texture, or
    // between two GPU textures.
    void copyTexture(cTexture2D& destination, cTexture2D& source);
    void downloadLevel(cTexture2D& texture, std::uint32_t subresource, std::uint8_t* bytes);
    void uploadLevel(cTexture2D& texture, std::uint32_t subresource, const D3D11_BOX* box, const std::uint8_t* bytes,
                     std::uint32_t rowPitch);

    std::function<void()> mBeforeTransfer;
    std::uint32_t mReadFramebuffer = 0;
    std::uint32_t mDrawFramebuffer = 0;
};

}  // namespace host::gfx
