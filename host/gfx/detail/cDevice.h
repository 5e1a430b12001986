/*
 * Declares the object through which a caller makes GL-backed resources, views, states, shaders and
 * queries behind the Direct3D 11 device interface. The creation calls report through an HRESULT
 * and hand the new object out through their last parameter; drawing goes through the context that
 * GetImmediateContext gives out. That context counts only its users' references, so the device's
 * own pointer to it is a plain one that adds nothing to the count.
 */
#pragma once

#include "host/gfx/d3d11.h"
#include "host/gfx/detail/objects.h"

#include <memory>

namespace host::gfx {

class cDeviceContext;

// The device: makes resources, views, states and shaders as GL objects.
// Owns its immediate context, which lives on while its own users hold it.
class cDevice final : public cComObject<ID3D11Device> {
public:
    explicit cDevice(D3D_FEATURE_LEVEL level);
    ~cDevice() override;

    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                         ID3D11Buffer** buffer) override;
    // Has the same parameters as createTexture2D below and a name that differs only in the case of
    // its first letter, so mixing the two up compiles without a word and changes whether a pending
    // fault is used up.
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                            ID3D11Texture2D** texture) override;
    HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D11ShaderResourceView** view) override;
    HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                   ID3D11RenderTargetView** view) override;
    HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D11DepthStencilView** view) override;
    HRESULT CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                      ID3D11UnorderedAccessView** view) override;
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) override;
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) override;
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) override;
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) override;
    HRESULT CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) override;
    HRESULT CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                               ID3D11VertexShader** shader) override;
    HRESULT CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                              ID3D11PixelShader** shader) override;
    HRESULT CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage,
                                 ID3D11GeometryShader** shader) override;
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* bytecode,
                              SIZE_T length, ID3D11InputLayout** layout) override;
    HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* levels) override;
    D3D_FEATURE_LEVEL GetFeatureLevel() override { return mLevel; }
    void GetImmediateContext(ID3D11DeviceContext** context) override;

    // CreateTexture2D without the fault hook, for the textures the
    // stand-in makes for itself (swap-chain buffers): a fault set for the
    // caller's next call must strike that call.
    HRESULT createTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                            ID3D11Texture2D** texture);

protected:
    void* findInterface(REFIID riid) override;

private:
    // Static, so the answer can rest only on the format and the sample count, not on the state of
    // one device.
    static UINT multisampleLevels(const sFormatInfo& format, UINT sampleCount);

    D3D_FEATURE_LEVEL mLevel;
    // Shared ownership: the link lives on past the device for as long as another holder keeps it.
    std::shared_ptr<sDeviceLink> mLink;
    // Not a counted reference. The context drops its construction reference in its own
    // constructor, so its count may be zero while this pointer is still in use; its Release
    // deletes it only after detachDevice was called.
    cDeviceContext* mContext;
};

}  // namespace host::gfx
