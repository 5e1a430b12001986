#pragma once

#include "host/gfx/d3d11.h"
#include "host/gfx/detail/formats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The objects behind the interfaces. GL names are plain numbers here so that
// only the sources see GL. Every object deletes its GL names when its count
// reaches 0; the one GL context stays current on the main thread throughout.
namespace host::gfx {

// Whether a device is still there, for GetDevice of its children (which do
// not keep it: counts of the device stay those its users hold).
struct sDeviceLink {
    ID3D11Device* device = nullptr;
};

template <class Interface>
class cComObject : public Interface {
public:
    cComObject() = default;
    cComObject(const cComObject&) = delete;
    cComObject& operator=(const cComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = findInterface(riid);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++mReferences; }
    ULONG Release() override {
        ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual void* findInterface(REFIID riid) {
        return riid == IID_IUnknown ? static_cast<IUnknown*>(static_cast<Interface*>(this)) : nullptr;
    }
    ULONG references() const { return mReferences; }
    // For an object whose last reference does not always end it.
    ULONG dropReference() { return --mReferences; }

private:
    ULONG mReferences = 1;
};

template <class Interface>
class cChild : public cComObject<Interface> {
public:
    explicit cChild(std::shared_ptr<sDeviceLink> link) : mLink(std::move(link)) {}
    void GetDevice(ID3D11Device** device) override {
        if (!device)
            return;
        *device = mLink->device;
        if (*device)
            (*device)->AddRef();
    }

private:
    std::shared_ptr<sDeviceLink> mLink;
};

// A reference that adds on taking and releases on letting go.
template <class T>
class cRef {
public:
    cRef() = default;
    cRef(T* object) : mObject(object) {  // NOLINT: taking a raw pointer is the point
        if (mObject)
            mObject->AddRef();
    }
    cRef(const cRef& other) : cRef(other.mObject) {}
    cRef& operator=(const cRef& other) {
        reset(other.mObject);
        return *this;
    }
    ~cRef() { reset(nullptr); }
    void reset(T* object) {
        if (object == mObject)
            return;
        if (object)
            object->AddRef();
        T* old = mObject;
        mObject = object;
        if (old)
            old->Release();
    }
    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
};

class cBuffer final : public cChild<ID3D11Buffer> {
public:
    cBuffer(std::shared_ptr<sDeviceLink> link, const D3D11_BUFFER_DESC& desc);
    ~cBuffer() override;
    void GetType(D3D11_RESOURCE_DIMENSION* dimension) override { *dimension = D3D11_RESOURCE_DIMENSION_BUFFER; }
    void GetDesc(D3D11_BUFFER_DESC* desc) override { *desc = mDesc; }

    const D3D11_BUFFER_DESC& desc() const { return mDesc; }
    std::uint32_t name() const { return mName; }
    // The bytes of a staging buffer, which has no GL storage.
    std::vector<std::uint8_t>& staging() { return mStaging; }

protected:
    void* findInterface(REFIID riid) override;

private:
    friend class cDevice;
    D3D11_BUFFER_DESC mDesc;
    std::uint32_t mName = 0;
    std::vector<std::uint8_t> mStaging;
};

class cTexture2D final : public cChild<ID3D11Texture2D> {
public:
    cTexture2D(std::shared_ptr<sDeviceLink> link, const D3D11_TEXTURE2D_DESC& desc, const sFormatInfo& format);
    ~cTexture2D() override;
    void GetType(D3D11_RESOURCE_DIMENSION* dimension) override { *dimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D; }
    void GetDesc(D3D11_TEXTURE2D_DESC* desc) override { *desc = mDesc; }

    const D3D11_TEXTURE2D_DESC& desc() const { return mDesc; }
    const sFormatInfo& format() const { return *mFormat; }
    std::uint32_t name() const { return mName; }
    std::uint32_t target() const { return mTarget; }
    bool isStaging() const { return mDesc.Usage == D3D11_USAGE_STAGING; }
    std::uint32_t levelWidth(std::uint32_t level) const;
    std::uint32_t levelHeight(std::uint32_t level) const;
    std::uint32_t subresourceCount() const { return mDesc.MipLevels * mDesc.ArraySize; }
    // The tight bytes of one subresource of a staging texture.
    std::vector<std::uint8_t>& staging(std::uint32_t subresource) { return mStaging[subresource]; }
    // Whether anything besides its maker holds it (a view, a binding).
    bool isShared() const { return references() > 1; }
    // Writes a region of one level and slice from rows `rowPitch` bytes
    // apart (compressed: rows of blocks, the region in whole blocks).
    void upload(std::uint32_t level, std::uint32_t layer, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                std::uint32_t height, const std::uint8_t* bytes, std::uint32_t rowPitch);
    // Reads one whole level and slice, rows tight.
    void download(std::uint32_t level, std::uint32_t layer, std::uint8_t* bytes);

protected:
    void* findInterface(REFIID riid) override;

private:
    friend class cDevice;
    D3D11_TEXTURE2D_DESC mDesc;
    const sFormatInfo* mFormat;
    std::uint32_t mName = 0;
    std::uint32_t mTarget = 0;
    std::vector<std::vector<std::uint8_t>> mStaging;
};

// What a texture view looks at: either the texture itself or a GL texture
// view of it (another format, a part of its levels or slices).
struct sTextureSight {
    std::uint32_t texture = 0;
    bool ownsTexture = false;
    std::uint32_t target = 0;
    std::uint32_t level = 0;
    // -1: all slices (layered); otherwise the slice.
    int layer = -1;
};

class cShaderResourceView final : public cChild<ID3D11ShaderResourceView> {
public:
    cShaderResourceView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                        const D3D11_SHADER_RESOURCE_VIEW_DESC& desc);
    ~cShaderResourceView() override;
    void GetResource(ID3D11Resource** resource) override;
    void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) override { *desc = mDesc; }

    cRef<ID3D11Resource> resource;
    D3D11_SHADER_RESOURCE_VIEW_DESC mDesc;
    sTextureSight sight;
    // A structured buffer's range, read as a storage buffer.
    std::uint32_t buffer = 0;
    std::uint32_t bufferOffset = 0;
    std::uint32_t bufferSize = 0;
};

class cRenderTargetView final : public cChild<ID3D11RenderTargetView> {
public:
    cRenderTargetView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                      const D3D11_RENDER_TARGET_VIEW_DESC& desc);
    ~cRenderTargetView() override;
    void GetResource(ID3D11Resource** resource) override;
    void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) override { *desc = mDesc; }
    // A framebuffer holding only this view, for clearing it.
    std::uint32_t clearFramebuffer();

    cRef<ID3D11Resource> resource;
    D3D11_RENDER_TARGET_VIEW_DESC mDesc;
    sTextureSight sight;

private:
    std::uint32_t mClearFramebuffer = 0;
};

class cDepthStencilView final : public cChild<ID3D11DepthStencilView> {
public:
    cDepthStencilView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                      const D3D11_DEPTH_STENCIL_VIEW_DESC& desc, bool hasStencil);
    ~cDepthStencilView() override;
    void GetResource(ID3D11Resource** resource) override;
    void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) override { *desc = mDesc; }
    std::uint32_t clearFramebuffer();
    // GL_DEPTH_STENCIL_ATTACHMENT or GL_DEPTH_ATTACHMENT.
    std::uint32_t attachment() const;

    cRef<ID3D11Resource> resource;
    D3D11_DEPTH_STENCIL_VIEW_DESC mDesc;
    sTextureSight sight;
    bool hasStencil = false;

private:
    std::uint32_t mClearFramebuffer = 0;
};

class cUnorderedAccessView final : public cChild<ID3D11UnorderedAccessView> {
public:
    cUnorderedAccessView(std::shared_ptr<sDeviceLink> link, ID3D11Resource* resource,
                         const D3D11_UNORDERED_ACCESS_VIEW_DESC& desc);
    ~cUnorderedAccessView() override;
    void GetResource(ID3D11Resource** resource) override;
    void GetDesc(D3D11_UNORDERED_ACCESS_VIEW_DESC* desc) override { *desc = mDesc; }

    cRef<ID3D11Resource> resource;
    D3D11_UNORDERED_ACCESS_VIEW_DESC mDesc;
    // A texture's level and slices, bound as an image.
    sTextureSight sight;
    std::uint32_t imageFormat = 0;
    // A buffer's range, bound as a storage buffer, and its hidden counter.
    std::uint32_t buffer = 0;
    std::uint32_t bufferOffset = 0;
    std::uint32_t bufferSize = 0;
    std::uint32_t counter = 0;
};

class cSamplerState final : public cChild<ID3D11SamplerState> {
public:
    cSamplerState(std::shared_ptr<sDeviceLink> link, const D3D11_SAMPLER_DESC& desc);
    ~cSamplerState() override;
    void GetDesc(D3D11_SAMPLER_DESC* desc) override { *desc = mDesc; }

    D3D11_SAMPLER_DESC mDesc;
    std::uint32_t name = 0;
};

template <class Interface, class Desc>
class cStateObject final : public cChild<Interface> {
public:
    cStateObject(std::shared_ptr<sDeviceLink> link, const Desc& desc)
        : cChild<Interface>(std::move(link)), mDesc(desc) {}
    void GetDesc(Desc* desc) override { *desc = mDesc; }
    Desc mDesc;
};
using cRasterizerState = cStateObject<ID3D11RasterizerState, D3D11_RASTERIZER_DESC>;
using cDepthStencilState = cStateObject<ID3D11DepthStencilState, D3D11_DEPTH_STENCIL_DESC>;
using cBlendState = cStateObject<ID3D11BlendState, D3D11_BLEND_DESC>;

// A GL query object: GL_SAMPLES_PASSED for an occlusion query,
// GL_ANY_SAMPLES_PASSED for a predicate. ended says whether a result can be
// asked for.
class cQuery final : public cChild<ID3D11Query> {
public:
    cQuery(std::shared_ptr<sDeviceLink> link, const D3D11_QUERY_DESC& desc);
    ~cQuery() override;
    UINT GetDataSize() override;
    void GetDesc(D3D11_QUERY_DESC* desc) override { *desc = mDesc; }

    D3D11_QUERY_DESC mDesc;
    std::uint32_t name = 0;
    bool ended = false;
};

// A separable GL program of one stage, bound through the context's program
// pipeline.
template <class Interface>
class cShader final : public cChild<Interface> {
public:
    cShader(std::shared_ptr<sDeviceLink> link, std::uint32_t program)
        : cChild<Interface>(std::move(link)), program(program) {}
    ~cShader() override;
    std::uint32_t program;
};
using cVertexShader = cShader<ID3D11VertexShader>;
using cPixelShader = cShader<ID3D11PixelShader>;
using cGeometryShader = cShader<ID3D11GeometryShader>;

// A vertex array object whose attribute formats are the elements; the
// context points its bindings at the bound vertex buffers before a draw.
class cInputLayout final : public cChild<ID3D11InputLayout> {
public:
    cInputLayout(std::shared_ptr<sDeviceLink> link, std::uint32_t vertexArray, std::uint32_t slotMask);
    ~cInputLayout() override;
    std::uint32_t vertexArray;
    // Bit n: input slot n is read.
    std::uint32_t slotMask;
};

// The object behind an interface of this folder's making.
template <class Object, class Interface>
Object* as(Interface* object) {
    return static_cast<Object*>(object);
}
// The resource's texture or buffer object; null for a resource of another
// kind, or none.
[[nodiscard]] cTexture2D* asTexture(ID3D11Resource* resource);
[[nodiscard]] cBuffer* asBuffer(ID3D11Resource* resource);

}  // namespace host::gfx
