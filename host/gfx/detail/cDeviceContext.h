/*
 * Translates Direct3D 11 immediate-context calls into GL work. Set calls record bindings in member
 * fields, and each group of GL state has a dirty flag paired with an apply method. The draw entry
 * points meet in prepareDraw, which settles the GL state before anything is issued. Clears and
 * transfers act outside that path, so GL state they touch has to be flagged again for the next
 * draw. Writes made by shaders are tracked apart from the bindings, because GL needs an explicit
 * barrier where Direct3D needs none.
 */
#pragma once

#include "host/gfx/d3d11.h"
#include "host/gfx/detail/cResourceTransfers.h"
#include "host/gfx/detail/objects.h"

#include <array>
#include <cstdint>
#include <memory>

namespace host::gfx {

// The immediate context. Keeps what is bound (with a reference each) and
// brings GL up to date lazily, right before a draw; GL state that a clear or
// copy disturbs is marked for the next draw. The device owns it: it goes
// when neither the device nor any user holds it.
class cDeviceContext final : public cChild<ID3D11DeviceContext> {
public:
    explicit cDeviceContext(std::shared_ptr<sDeviceLink> link);
    ~cDeviceContext() override;

    // A count of zero does not by itself end the object, because the device may still hold it and
    // hand it out again. Deletion also needs mDeviceGone, and either condition can be the last to
    // come true, so a caller must not touch the context after its final Release or after
    // detachDevice.
    ULONG Release() override;
    // The device going: the context deletes itself once its users let go.
    void detachDevice();
    // Whether any user holds the context.
    bool isHeld() const { return references() > 0; }

    // Slot setters change only the range from startSlot to startSlot + count - 1; other slots keep
    // their bindings, and a null entry unbinds its slot.
    void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) override;
    void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) override;
    void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) override;
    void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) override;
    void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT instanceCount) override;
    void GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const* instances,
                     UINT instanceCount) override;
    void IASetInputLayout(ID3D11InputLayout* layout) override;
    void IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override;
    void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
    void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override;
    void Draw(UINT vertexCount, UINT startVertex) override;
    void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override;
    void DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertex,
                       UINT startInstance) override;
    void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex, INT baseVertex,
                              UINT startInstance) override;
    void RSSetState(ID3D11RasterizerState* state) override;
    // By COM convention the returned state carries its own reference, which the caller releases.
    void RSGetState(ID3D11RasterizerState** state) override;
    void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override;
    void RSSetScissorRects(UINT count, const RECT* rects) override;
    void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) override;
    void OMGetDepthStencilState(ID3D11DepthStencilState** state, UINT* stencilRef) override;
    // A null state selects the Direct3D default rather than leaving the old one in place, and a
    // null blendFactor stands for 1, 1, 1, 1, the same values mBlendFactor starts with.
    void OMSetBlendState(ID3D11BlendState* state, const float blendFactor[4], UINT sampleMask) override;
    void OMGetBlendState(ID3D11BlendState** state, float blendFactor[4], UINT* sampleMask) override;
    // Unlike the slot setters, this replaces the whole set: targets at index count and above
    // become unbound, so a count of 0 with a null depthStencil leaves no output bound.
    void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                            ID3D11DepthStencilView* depthStencil) override;
    void OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views,
                            ID3D11DepthStencilView** depthStencil) override;
    // Targets and unordered access views share one slot numbering, so with two targets
    // uavStartSlot is at least 2. Either count may also be 0xffffffff, Direct3D's marker for
    // keeping the current bindings; it must be tested before being used as a loop bound.
    void OMSetRenderTargetsAndUnorderedAccessViews(UINT rtvCount, ID3D11RenderTargetView* const* views,
                                                   ID3D11DepthStencilView* depthStencil, UINT uavStartSlot,
                                                   UINT uavCount, ID3D11UnorderedAccessView* const* uavs,
                                                   const UINT* initialCounts) override;
    void ClearRenderTargetView(ID3D11RenderTargetView* view, const float color[4]) override;
    void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT clearFlags, float depth, UINT8 stencil) override;
    void ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) override;
    void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data,
                           UINT rowPitch, UINT depthPitch) override;
    void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) override;
    void CopyStructureCount(ID3D11Buffer* destination, UINT destinationAlignedByteOffset,
                            ID3D11UnorderedAccessView* source) override;
    void ResolveSubresource(ID3D11Resource* destination, UINT destinationSubresource, ID3D11Resource* source,
                            UINT sourceSubresource, DXGI_FORMAT format) override;
    HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags,
                D3D11_MAPPED_SUBRESOURCE* mapped) override;
    void Unmap(ID3D11Resource* resource, UINT subresource) override;
    void GenerateMips(ID3D11ShaderResourceView* view) override;
    // Direct3D returns every binding to its default here, so a newly added binding field needs
    // resetting in this method too.
    void ClearState() override;
    void Flush() override;
    void Begin(ID3D11Asynchronous* async) override;
    void End(ID3D11Asynchronous* async) override;
    // S_FALSE means the result is not ready yet. It passes SUCCEEDED, so callers have to compare
    // with S_OK.
    HRESULT GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT getDataFlags) override;

protected:
    void* findInterface(REFIID riid) override;

private:
    // These sizes bound the binding arrays below. With 14 constant slots, startSlot 12 and count 2
    // fill the last two entries, while count 3 would reach index 14, past the end.
    static constexpr UINT kConstantSlots = 14;
    static constexpr UINT kResourceSlots = 16;
    static constexpr UINT kSamplerSlots = 16;
    static constexpr UINT kUavSlots = 8;
    static constexpr UINT kVertexSlots = 8;

    // Brings GL up to date for a draw; false when nothing can be drawn.
    bool prepareDraw();
    void applyTargets();
    void applyRasterizer();
    void applyDepthStencil();
    void applyBlend();
    void applySamplers();
    void applyConstantBuffers();
    void applyResources();
    void applyUnorderedAccessViews();
    void applyVertexInput();
    void applyPrograms();
    // Orders GL after shader writes to images and storage buffers, which
    // Direct3D orders by itself.
    void barrierAfterShaderWrites();
    // A new dirty flag has to be set here as well, or its group would keep stale GL state after a
    // full invalidation.
    void markAllDirty();

    bool mDeviceGone = false;

    std::array<cRef<ID3D11Buffer>, kConstantSlots> mVsConstants;
    std::array<cRef<ID3D11Buffer>, kConstantSlots> mPsConstants;
    std::array<cRef<ID3D11ShaderResourceView>, kResourceSlots> mPsResources;
    std::array<cRef<ID3D11SamplerState>, kSamplerSlots> mPsSamplers;
    cRef<ID3D11VertexShader> mVertexShader;
    cRef<ID3D11PixelShader> mPixelShader;
    cRef<ID3D11GeometryShader> mGeometryShader;
    cRef<ID3D11InputLayout> mInputLayout;
    std::array<cRef<ID3D11Buffer>, kVertexSlots> mVertexBuffers;
    std::array<UINT, kVertexSlots> mVertexStrides{};
    std::array<UINT, kVertexSlots> mVertexOffsets{};
    cRef<ID3D11Buffer> mIndexBuffer;
    DXGI_FORMAT mIndexFormat = DXGI_FORMAT_UNKNOWN;
    // In bytes, whereas a draw's startIndex counts indices. With 16-bit indices, an offset of 64
    // and a startIndex of 10, reading begins at byte 64 + 10 * 2 = 84.
    UINT mIndexOffset = 0;
    D3D11_PRIMITIVE_TOPOLOGY mTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    cRef<ID3D11RasterizerState> mRasterizer;
    // There is room for one viewport, and it starts with zero width and height, so it covers no
    // pixels until one is set.
    D3D11_VIEWPORT mViewport{};
    // Holds edges, while GL takes a width and height: left 10 and right 110 make a width of 100.
    RECT mScissor{};
    cRef<ID3D11DepthStencilState> mDepthStencil;
    UINT mStencilRef = 0;
    cRef<ID3D11BlendState> mBlend;
    std::array<float, 4> mBlendFactor{1.0f, 1.0f, 1.0f, 1.0f};
    UINT mSampleMask = 0xffffffff;
    std::array<cRef<ID3D11RenderTargetView>, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT> mRenderTargets;
    cRef<ID3D11DepthStencilView> mDepthStencilView;
    std::array<cRef<ID3D11UnorderedAccessView>, kUavSlots> mUavs;

    // GL never generates 0 as an object name, so these three start out naming no object.
    std::uint32_t mFramebuffer = 0;
    std::uint32_t mPipeline = 0;
    std::uint32_t mEmptyVertexArray = 0;
    // The flags start true because GL has received none of the defaults above. Viewport, scissor,
    // stencil reference, blend factor and sample mask have no flag of their own, so changing one
    // must mark the group that sends it.
    bool mTargetsDirty = true;
    bool mRasterizerDirty = true;
    bool mDepthStencilDirty = true;
    bool mBlendDirty = true;
    bool mSamplersDirty = true;
    bool mVertexInputDirty = true;
    bool mProgramsDirty = true;
    bool mConstantsDirty = true;
    bool mResourcesDirty = true;
    bool mUavsDirty = true;
    bool mShaderWritesPending = false;

    // Updates, copies, resolves and maps, each after the shader writes
    // before it.
    cResourceTransfers mTransfers;
};

}  // namespace host::gfx
