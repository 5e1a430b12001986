/*
 * Creates Direct3D 11 objects on top of OpenGL, keeping data in GL objects or, for staging
 * resources, in plain memory. The public Create methods share one pattern: clear the output, let
 * takeFault end the call early, check the arguments, build the object and pass it through giveOut.
 * The objects are given the device's shared link, whose device pointer the destructor clears.
 * Views build on resources made earlier, and the shader methods take the GLSL text that D3DCompile
 * returns. D3D11CreateDevice makes sure of a GL context before it constructs a device, since the
 * methods here call GL directly.
 */
#include "host/gfx/detail/cDevice.h"

#include "host/gfx/detail/cDeviceContext.h"
#include "host/gfx/detail/faults.h"
#include "host/gfx/detail/glContext.h"
#include "host/gfx/detail/textureSights.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>

namespace host::gfx {

namespace {

// Called ahead of the checks, so that whichever of them fails, the caller's pointer is null and
// not left over from before. The output itself may be null.
template <class T>
void clearOut(T** out) {
    if (out)
        *out = nullptr;
}

// Attribute locations of the semantics.
std::optional<GLuint> semanticLocation(const char* name, UINT index) {
    if (!name)
        return std::nullopt;
    // Semantic names are compared without regard to case, as Direct3D does.
    if (strcasecmp(name, "POSITION") == 0 && index == 0)
        return 0;
    if (strcasecmp(name, "NORMAL") == 0 && index == 0)
        return 1;
    if (strcasecmp(name, "TEXCOORD") == 0)
        return index == 0 ? 2 : 3 + index;
    if (strcasecmp(name, "TANGENT") == 0 && index == 0)
        return 3;
    return std::nullopt;
}

// `integer` picks the GL call that keeps the values integers in the shader, and `normalized` maps
// the integer range to 0..1. `bytes` is the element's size, by which CreateInputLayout moves on to
// the next appended element.
struct sAttributeFormat {
    GLint size;
    GLenum type;
    bool normalized;
    bool integer;
    UINT bytes;
};

// The formats a vertex element can have; others make CreateInputLayout fail. The sizes are all
// multiples of 4, so elements appended one after another stay aligned to 4 bytes.
std::optional<sAttributeFormat> attributeFormat(DXGI_FORMAT format) {
    switch (format) {
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
        return sAttributeFormat{4, GL_FLOAT, false, false, 16};
    case DXGI_FORMAT_R32G32B32_FLOAT:
        return sAttributeFormat{3, GL_FLOAT, false, false, 12};
    case DXGI_FORMAT_R32G32_FLOAT:
        return sAttributeFormat{2, GL_FLOAT, false, false, 8};
    case DXGI_FORMAT_R32_FLOAT:
        return sAttributeFormat{1, GL_FLOAT, false, false, 4};
    case DXGI_FORMAT_R32_UINT:
        return sAttributeFormat{1, GL_UNSIGNED_INT, false, true, 4};
    case DXGI_FORMAT_R8G8B8A8_UNORM:
        return sAttributeFormat{4, GL_UNSIGNED_BYTE, true, false, 4};
    default:
        return std::nullopt;
    }
}

GLenum wrapMode(D3D11_TEXTURE_ADDRESS_MODE mode) {
    switch (mode) {
    case D3D11_TEXTURE_ADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    // Plain wrapping comes here, as does a mode without a case of its own.
    default:
        return GL_REPEAT;
    }
}

// A null output with valid arguments is the runtime's "check only" form:
// S_FALSE, and nothing is kept.
template <class Interface, class Object>
HRESULT giveOut(Object* object, Interface** out) {
    // Releasing the object's first reference destroys it again. When there is an output, that same
    // reference passes to the caller, which is why no AddRef is needed.
    if (!out) {
        object->Release();
        return S_FALSE;
    }
    *out = object;
    return S_OK;
}

}  // namespace

// The link is shared with the context and with the objects made later, so they can find the device
// without holding a pointer that could outlive it.
cDevice::cDevice(D3D_FEATURE_LEVEL level)
    : mLevel(level), mLink(std::make_shared<sDeviceLink>(sDeviceLink{this})),
      mContext(new cDeviceContext(mLink)) {}

cDevice::~cDevice() {
    // Cleared first, so that whoever still holds the link finds no device while the context is
    // being taken down and afterwards.
    mLink->device = nullptr;
    // A context that is still held must outlive the device, so it is only detached; otherwise
    // nobody else would free it, and it is deleted here.
    if (mContext->isHeld())
        mContext->detachDevice();
    else
        delete mContext;
}

void* cDevice::findInterface(REFIID riid) {
    if (riid == IID_ID3D11Device)
        return static_cast<ID3D11Device*>(this);
    return cComObject<ID3D11Device>::findInterface(riid);
}

void cDevice::GetImmediateContext(ID3D11DeviceContext** context) {
    if (!context)
        return;
    // The reference added here is the caller's to release.
    mContext->AddRef();
    *context = mContext;
}

HRESULT cDevice::CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                              ID3D11Buffer** buffer) {
    clearOut(buffer);
    // A result from takeFault ends the call before the arguments are looked at; the output is
    // already null by then. The other public Create methods do the same under their own names.
    if (auto failure = takeFault("CreateBuffer"))
        return *failure;
    if (!desc || desc->ByteWidth == 0)
        return E_INVALIDARG;
    // Constant buffers come in whole 16-byte units: 64 bytes pass, 70 are refused.
    if ((desc->BindFlags & D3D11_BIND_CONSTANT_BUFFER) && desc->ByteWidth % 16 != 0)
        return E_INVALIDARG;
    // The stride is tested for 0 before it is used as a divisor. A structured buffer then holds a
    // whole number of elements, which the buffer views rely on.
    if ((desc->MiscFlags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED) &&
        (desc->StructureByteStride == 0 || desc->ByteWidth % desc->StructureByteStride != 0))
        return E_INVALIDARG;
    // An immutable buffer cannot be filled afterwards, so it has to bring its contents.
    if (desc->Usage == D3D11_USAGE_IMMUTABLE && (!initialData || !initialData->pSysMem))
        return E_INVALIDARG;
    if (desc->Usage == D3D11_USAGE_STAGING && desc->BindFlags != 0)
        return E_INVALIDARG;

    auto* made = new cBuffer(mLink, *desc);
    const void* bytes = initialData ? initialData->pSysMem : nullptr;
    // A staging buffer lives in plain memory and gets no GL buffer. It starts out as zeros, which
    // the initial data, if given, overwrites in full.
    if (desc->Usage == D3D11_USAGE_STAGING) {
        made->mStaging.assign(desc->ByteWidth, 0);
        if (bytes)
            std::memcpy(made->mStaging.data(), bytes, desc->ByteWidth);
    } else {
        glCreateBuffers(1, &made->mName);
        // Without the dynamic bit GL refuses later updates from client memory, which fits an
        // immutable buffer. Other usages need the bit to be updated at all.
        glNamedBufferStorage(made->mName, desc->ByteWidth, bytes,
                             desc->Usage == D3D11_USAGE_IMMUTABLE ? 0 : GL_DYNAMIC_STORAGE_BIT);
        // GL leaves new storage undefined when no data is given, so it is cleared to make the
        // contents predictable.
        if (!bytes) {
            const std::uint32_t zero = 0;
            glClearNamedBufferData(made->mName, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, &zero);
        }
    }
    return giveOut(made, buffer);
}

HRESULT cDevice::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                 ID3D11Texture2D** texture) {
    clearOut(texture);
    if (auto failure = takeFault("CreateTexture2D"))
        return *failure;
    return createTexture2D(desc, initialData, texture);
}

// Does the work of CreateTexture2D without asking takeFault, and clears the output itself so that
// it can also be called directly.
HRESULT cDevice::createTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData,
                                 ID3D11Texture2D** texture) {
    clearOut(texture);
    if (!desc || desc->Width == 0 || desc->Height == 0 || desc->ArraySize == 0)
        return E_INVALIDARG;
    const sFormatInfo* format = formatInfo(desc->Format);
    if (!format)
        return E_INVALIDARG;
    D3D11_TEXTURE2D_DESC made = *desc;
    // The number of levels down to 1x1, which comes to the bit width of the larger side: 256 gives
    // 9, and 5x3 gives 3 (5, 2, 1).
    const UINT fullChain = 1 + std::bit_width(std::max(desc->Width, desc->Height)) - 1;
    // The count is resolved in the copy, which the texture object then keeps. Its description
    // therefore tells the real number of levels, and subresource indices can be computed from it.
    if (made.MipLevels == 0)
        made.MipLevels = fullChain;
    if (made.MipLevels > fullChain)
        return E_INVALIDARG;
    const UINT samples = desc->SampleDesc.Count;
    if (samples == 0)
        return E_INVALIDARG;
    if (samples > 1) {
        // multisampleLevels gives 1 for a sample count GL offers and 0 for others, so only Quality
        // 0 of an offered count passes; with 0 levels even Quality 0 is too high. MipLevels has
        // been resolved by now, so asking for 0 fails too unless the texture is 1x1.
        const UINT levels = multisampleLevels(*format, samples);
        if (made.MipLevels != 1 || desc->SampleDesc.Quality >= levels || desc->Usage == D3D11_USAGE_STAGING ||
            initialData)
            return E_INVALIDARG;
    }
    // Both bind flags have to be set, not just one of them, so the masked value is compared with
    // the pair.
    if ((desc->MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) &&
        (desc->BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE)) !=
            (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE))
        return E_INVALIDARG;
    if (desc->Usage == D3D11_USAGE_IMMUTABLE && (!initialData || !initialData->pSysMem))
        return E_INVALIDARG;
    if (desc->Usage == D3D11_USAGE_STAGING && desc->BindFlags != 0)
        return E_INVALIDARG;
    if (format->depth && initialData)
        return E_INVALIDARG;

    auto* object = new cTexture2D(mLink, made, *format);
    if (made.Usage == D3D11_USAGE_STAGING) {
        object->mStaging.resize(object->subresourceCount());
        for (UINT layer = 0; layer < made.ArraySize; ++layer)
            for (UINT level = 0; level < made.MipLevels; ++level) {
                // Subresources are numbered level by level within a slice: with 3 levels, level 1
                // of slice 2 is 1 + 2 * 3 = 7. The initial data uses the same order.
                auto& bytes = object->mStaging[level + layer * made.MipLevels];
                const UINT pitch = rowBytes(*format, object->levelWidth(level));
                const UINT rows = rowCount(*format, object->levelHeight(level));
                bytes.assign(std::size_t(pitch) * rows, 0);
                if (initialData) {
                    const auto& source = initialData[level + layer * made.MipLevels];
                    // Copied row by row because the source may pad its rows: it advances by
                    // SysMemPitch, while the stored copy is packed at `pitch`. With 40 bytes per
                    // row and a SysMemPitch of 64, row 2 is read at 128 and written at 80.
                    for (UINT row = 0; row < rows; ++row)
                        std::memcpy(bytes.data() + std::size_t(row) * pitch,
                                    static_cast<const std::uint8_t*>(source.pSysMem) +
                                        std::size_t(row) * source.SysMemPitch,
                                    pitch);
                }
            }
        return giveOut(object, texture);
    }

    const bool array = made.ArraySize > 1;
    // Errors left from earlier calls are not this texture's.
    while (glGetError() != GL_NO_ERROR) {
    }
    // GL has a separate target for each pairing of multisampled and array, and the target of a
    // texture is fixed when it is created. An ArraySize of 1 gives a plain, non-array texture.
    if (samples > 1) {
        object->mTarget = array ? GL_TEXTURE_2D_MULTISAMPLE_ARRAY : GL_TEXTURE_2D_MULTISAMPLE;
        glCreateTextures(object->mTarget, 1, &object->mName);
        if (array)
            glTextureStorage3DMultisample(object->mName, samples, format->internalFormat, made.Width, made.Height,
                                          made.ArraySize, GL_TRUE);
        else
            glTextureStorage2DMultisample(object->mName, samples, format->internalFormat, made.Width, made.Height,
                                          GL_TRUE);
    } else {
        object->mTarget = array ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
        glCreateTextures(object->mTarget, 1, &object->mName);
        if (array)
            glTextureStorage3D(object->mName, made.MipLevels, format->internalFormat, made.Width, made.Height,
                               made.ArraySize);
        else
            glTextureStorage2D(object->mName, made.MipLevels, format->internalFormat, made.Width, made.Height);
        setOwnSampling(object->mName, object->mTarget, *format);
    }
    // The errors were drained before, so one found here comes from creating this texture. It is
    // reported as lack of memory whatever its code, and the release disposes of the half-built
    // object.
    if (glGetError() != GL_NO_ERROR) {
        object->Release();
        return E_OUTOFMEMORY;
    }
    if (initialData)
        for (UINT layer = 0; layer < made.ArraySize; ++layer)
            for (UINT level = 0; level < made.MipLevels; ++level) {
                // One entry per subresource is read, so the caller's array must hold MipLevels *
                // ArraySize of them, counted with the resolved number of levels.
                const auto& source = initialData[level + layer * made.MipLevels];
                object->upload(level, layer, 0, 0, object->levelWidth(level), object->levelHeight(level),
                               static_cast<const std::uint8_t*>(source.pSysMem), source.SysMemPitch);
            }
    return giveOut(object, texture);
}

HRESULT cDevice::CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                          ID3D11ShaderResourceView** view) {
    clearOut(view);
    if (auto failure = takeFault("CreateShaderResourceView"))
        return *failure;
    if (!resource)
        return E_INVALIDARG;
    D3D11_RESOURCE_DIMENSION dimension{};
    resource->GetType(&dimension);
    // The dimension decides which cast is allowed, since static_cast checks nothing at run time.
    if (dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        auto* buffer = static_cast<cBuffer*>(static_cast<ID3D11Buffer*>(resource));
        const auto& bufferDesc = buffer->desc();
        // A buffer view always needs a description, as the element range cannot be derived from
        // the buffer. Only structured buffers are accepted, so the stride below is known not to be
        // 0.
        if (!desc || desc->ViewDimension != D3D11_SRV_DIMENSION_BUFFER ||
            !(bufferDesc.BindFlags & D3D11_BIND_SHADER_RESOURCE) ||
            !(bufferDesc.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED))
            return E_INVALIDARG;
        const std::uint64_t stride = bufferDesc.StructureByteStride;
        // The sum is taken in 64 bits, because two large 32-bit values could wrap and pass as a
        // small range. With 64 bytes and a stride of 16, elements 1 to 3 end exactly at 64 and
        // pass; one more would end at 80.
        if ((desc->Buffer.FirstElement + std::uint64_t(desc->Buffer.NumElements)) * stride > bufferDesc.ByteWidth)
            return E_INVALIDARG;
        auto* made = new cShaderResourceView(mLink, resource, *desc);
        made->buffer = buffer->name();
        // For the range above this gives offset 16 and size 48.
        made->bufferOffset = static_cast<std::uint32_t>(desc->Buffer.FirstElement * stride);
        made->bufferSize = static_cast<std::uint32_t>(desc->Buffer.NumElements * stride);
        return giveOut(made, view);
    }

    cTexture2D* texture = viewedTexture(resource, D3D11_BIND_SHADER_RESOURCE);
    if (!texture)
        return E_INVALIDARG;
    const auto& textureDesc = texture->desc();
    D3D11_SHADER_RESOURCE_VIEW_DESC chosen{};
    // A description may leave the format unknown and then gets the texture's. Without a
    // description the view covers every mip level and every slice, with a dimension chosen from
    // the sample count and the array size.
    if (desc) {
        chosen = *desc;
        if (chosen.Format == DXGI_FORMAT_UNKNOWN)
            chosen.Format = textureDesc.Format;
    } else {
        chosen.Format = textureDesc.Format;
        const bool array = textureDesc.ArraySize > 1;
        if (isMultisampled(*texture)) {
            chosen.ViewDimension = array ? D3D11_SRV_DIMENSION_TEXTURE2DMSARRAY : D3D11_SRV_DIMENSION_TEXTURE2DMS;
            chosen.Texture2DMSArray = {0, textureDesc.ArraySize};
        } else if (array) {
            chosen.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
            chosen.Texture2DArray = {0, textureDesc.MipLevels, 0, textureDesc.ArraySize};
        } else {
            chosen.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
            chosen.Texture2D = {0, textureDesc.MipLevels};
        }
    }
    const sFormatInfo* format = formatInfo(chosen.Format);
    if (!format)
        return E_INVALIDARG;
    // The range is worked out while a level count of -1 still stands in the description.
    // Afterwards the count is filled in for GetDesc: a view from level 2 of a texture with 9
    // levels reports 7.
    const std::optional<sTextureSight> sight = sightOfRange(*texture, *format, viewRangeOf(chosen), false);
    if (!sight)
        return E_INVALIDARG;
    // The view tells the real count, as Direct3D's GetDesc does.
    if (chosen.ViewDimension == D3D11_SRV_DIMENSION_TEXTURE2D && chosen.Texture2D.MipLevels == UINT(-1))
        chosen.Texture2D.MipLevels = textureDesc.MipLevels - chosen.Texture2D.MostDetailedMip;
    auto* made = new cShaderResourceView(mLink, resource, chosen);
    made->sight = *sight;
    return giveOut(made, view);
}

HRESULT cDevice::CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                        ID3D11RenderTargetView** view) {
    clearOut(view);
    if (auto failure = takeFault("CreateRenderTargetView"))
        return *failure;
    cTexture2D* texture = viewedTexture(resource, D3D11_BIND_RENDER_TARGET);
    if (!texture)
        return E_INVALIDARG;
    const auto& textureDesc = texture->desc();
    D3D11_RENDER_TARGET_VIEW_DESC chosen{};
    if (desc) {
        chosen = *desc;
        if (chosen.Format == DXGI_FORMAT_UNKNOWN)
            chosen.Format = textureDesc.Format;
    } else {
        chosen.Format = textureDesc.Format;
        // Without a description the view takes mip level 0 and, for an array, all of its slices.
        // The plain dimensions need no further values, since `chosen` starts out zeroed.
        if (isMultisampled(*texture))
            chosen.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DMS;
        else if (textureDesc.ArraySize > 1) {
            chosen.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
            chosen.Texture2DArray = {0, 0, textureDesc.ArraySize};
        } else {
            chosen.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
        }
    }
    const sFormatInfo* format = formatInfo(chosen.Format);
    // Depth formats go through CreateDepthStencilView, and compressed ones cannot be rendered to.
    if (!format || format->depth || format->compressed)
        return E_INVALIDARG;
    const std::optional<sTextureSight> sight = sightOfRange(*texture, *format, viewRangeOf(chosen), true);
    if (!sight)
        return E_INVALIDARG;
    auto* made = new cRenderTargetView(mLink, resource, chosen);
    made->sight = *sight;
    return giveOut(made, view);
}

HRESULT cDevice::CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                        ID3D11DepthStencilView** view) {
    clearOut(view);
    if (auto failure = takeFault("CreateDepthStencilView"))
        return *failure;
    cTexture2D* texture = viewedTexture(resource, D3D11_BIND_DEPTH_STENCIL);
    if (!texture)
        return E_INVALIDARG;
    const auto& textureDesc = texture->desc();
    D3D11_DEPTH_STENCIL_VIEW_DESC chosen{};
    if (desc) {
        chosen = *desc;
    } else {
        chosen.Format = textureDesc.Format;
        chosen.ViewDimension =
            isMultisampled(*texture) ? D3D11_DSV_DIMENSION_TEXTURE2DMS : D3D11_DSV_DIMENSION_TEXTURE2D;
    }
    const sFormatInfo* format = formatInfo(chosen.Format);
    // A texture of a typeless format therefore cannot do without a description: the format taken
    // over from it would be refused here, so the caller has to name a depth format.
    if (!format || !format->depth || format->typeless)
        return E_INVALIDARG;
    const std::optional<sTextureSight> sight = sightOfRange(*texture, *format, viewRangeOf(chosen), true);
    if (!sight)
        return E_INVALIDARG;
    auto* made = new cDepthStencilView(mLink, resource, chosen, format->stencil);
    made->sight = *sight;
    return giveOut(made, view);
}

HRESULT cDevice::CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                           ID3D11UnorderedAccessView** view) {
    clearOut(view);
    if (auto failure = takeFault("CreateUnorderedAccessView"))
        return *failure;
    // Unlike the other views, this one has no default, so a null description is an error.
    if (!resource || !desc)
        return E_INVALIDARG;
    D3D11_RESOURCE_DIMENSION dimension{};
    resource->GetType(&dimension);
    if (dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        auto* buffer = static_cast<cBuffer*>(static_cast<ID3D11Buffer*>(resource));
        const auto& bufferDesc = buffer->desc();
        if (desc->ViewDimension != D3D11_UAV_DIMENSION_BUFFER ||
            !(bufferDesc.BindFlags & D3D11_BIND_UNORDERED_ACCESS) ||
            !(bufferDesc.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED))
            return E_INVALIDARG;
        const std::uint64_t stride = bufferDesc.StructureByteStride;
        if ((desc->Buffer.FirstElement + std::uint64_t(desc->Buffer.NumElements)) * stride > bufferDesc.ByteWidth)
            return E_INVALIDARG;
        auto* made = new cUnorderedAccessView(mLink, resource, *desc);
        made->buffer = buffer->name();
        made->bufferOffset = static_cast<std::uint32_t>(desc->Buffer.FirstElement * stride);
        made->bufferSize = static_cast<std::uint32_t>(desc->Buffer.NumElements * stride);
        // Only views that count or append get a counter: a GL buffer of 4 bytes that starts at 0
        // and stays updatable. Each view has its own, so two views of one buffer count separately.
        if (desc->Buffer.Flags & (D3D11_BUFFER_UAV_FLAG_COUNTER | D3D11_BUFFER_UAV_FLAG_APPEND)) {
            const std::uint32_t zero = 0;
            glCreateBuffers(1, &made->counter);
            glNamedBufferStorage(made->counter, sizeof zero, &zero, GL_DYNAMIC_STORAGE_BIT);
        }
        return giveOut(made, view);
    }
    auto* texture = static_cast<cTexture2D*>(static_cast<ID3D11Texture2D*>(resource));
    const auto& textureDesc = texture->desc();
    if (!(textureDesc.BindFlags & D3D11_BIND_UNORDERED_ACCESS) || isMultisampled(*texture))
        return E_INVALIDARG;
    const sFormatInfo* format = formatInfo(desc->Format == DXGI_FORMAT_UNKNOWN ? textureDesc.Format : desc->Format);
    if (!format || format->compressed || format->depth)
        return E_INVALIDARG;
    // Images are bound whole (a view when a level, slices or the target
    // differ), so that a shader's image2DArray meets an array texture even
    // where the resource has a single slice.
    std::optional<sTextureSight> sight;
    // An unordered access view covers a single mip level. Other view dimensions leave `sight`
    // empty and are refused below.
    if (desc->ViewDimension == D3D11_UAV_DIMENSION_TEXTURE2D)
        sight = makeSight(*texture, *format, desc->Texture2D.MipSlice, 1, 0, 1, GL_TEXTURE_2D, false);
    else if (desc->ViewDimension == D3D11_UAV_DIMENSION_TEXTURE2DARRAY)
        sight = makeSight(*texture, *format, desc->Texture2DArray.MipSlice, 1, desc->Texture2DArray.FirstArraySlice,
                          desc->Texture2DArray.ArraySize, GL_TEXTURE_2D_ARRAY, false);
    if (!sight)
        return E_INVALIDARG;
    auto* made = new cUnorderedAccessView(mLink, resource, *desc);
    made->sight = *sight;
    // Binding an image in GL names a format apart from the texture's own, so the view's format is
    // kept with it.
    made->imageFormat = format->internalFormat;
    return giveOut(made, view);
}

HRESULT cDevice::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) {
    clearOut(state);
    if (auto failure = takeFault("CreateSamplerState"))
        return *failure;
    if (!desc)
        return E_INVALIDARG;
    auto* made = new cSamplerState(mLink, *desc);
    glCreateSamplers(1, &made->name);
    // The filter value carries one bit for each of the three choices. 0x15 has all of them and
    // gives GL_LINEAR_MIPMAP_LINEAR with linear magnification; 0x14 lacks the mip bit and gives
    // GL_LINEAR_MIPMAP_NEAREST.
    const bool minLinear = desc->Filter & 0x10;
    const bool magLinear = desc->Filter & 0x4;
    const bool mipLinear = desc->Filter & 0x1;
    const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                       : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(made->name, GL_TEXTURE_MIN_FILTER, minFilter);
    // Magnification has no mip part in GL, so the mip bit plays no role here.
    glSamplerParameteri(made->name, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(made->name, GL_TEXTURE_WRAP_S, wrapMode(desc->AddressU));
    glSamplerParameteri(made->name, GL_TEXTURE_WRAP_T, wrapMode(desc->AddressV));
    glSamplerParameteri(made->name, GL_TEXTURE_WRAP_R, wrapMode(desc->AddressW));
    glSamplerParameterf(made->name, GL_TEXTURE_LOD_BIAS, desc->MipLODBias);
    glSamplerParameterf(made->name, GL_TEXTURE_MIN_LOD, desc->MinLOD);
    glSamplerParameterf(made->name, GL_TEXTURE_MAX_LOD, desc->MaxLOD);
    glSamplerParameterfv(made->name, GL_TEXTURE_BORDER_COLOR, desc->BorderColor);
    return giveOut(made, state);
}

HRESULT cDevice::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) {
    clearOut(state);
    if (auto failure = takeFault("CreateRasterizerState"))
        return *failure;
    // The cull test relies on the enumerators being consecutive from none to back. A zeroed
    // description fails, since 0 is neither a fill mode nor a cull mode.
    if (!desc || (desc->FillMode != D3D11_FILL_SOLID && desc->FillMode != D3D11_FILL_WIREFRAME) ||
        desc->CullMode < D3D11_CULL_NONE || desc->CullMode > D3D11_CULL_BACK)
        return E_INVALIDARG;
    // Rasterizer settings are context state in GL and not an object, so nothing is created there;
    // the new state is simply given the description. The depth-stencil and blend states below work
    // the same way.
    return giveOut(new cRasterizerState(mLink, *desc), state);
}

HRESULT cDevice::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) {
    clearOut(state);
    if (auto failure = takeFault("CreateDepthStencilState"))
        return *failure;
    if (!desc)
        return E_INVALIDARG;
    return giveOut(new cDepthStencilState(mLink, *desc), state);
}

HRESULT cDevice::CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
    clearOut(state);
    if (auto failure = takeFault("CreateBlendState"))
        return *failure;
    if (!desc)
        return E_INVALIDARG;
    return giveOut(new cBlendState(mLink, *desc), state);
}

HRESULT cDevice::CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) {
    clearOut(query);
    if (auto failure = takeFault("CreateQuery"))
        return *failure;
    // Only the two occlusion kinds are offered; a caller asking for a timestamp or an event query
    // gets E_INVALIDARG.
    if (!desc || (desc->Query != D3D11_QUERY_OCCLUSION && desc->Query != D3D11_QUERY_OCCLUSION_PREDICATE))
        return E_INVALIDARG;
    return giveOut(new cQuery(mLink, *desc), query);
}

namespace {

// Links a separable program that holds this one stage, so shaders can be created independently of
// each other. On success the program belongs to the caller, which hands it to the shader object.
std::optional<GLuint> compileStage(GLenum stage, const void* bytecode, SIZE_T length) {
    if (!bytecode || length == 0)
        return std::nullopt;
    // The text comes with a length and, from D3DCompile's blob, without a terminating zero. GL
    // reads up to a zero here, so the copy supplies one.
    const std::string text(static_cast<const char*>(bytecode), length);
    const char* source = text.c_str();
    const GLuint program = glCreateShaderProgramv(stage, 1, &source);
    GLint linked = GL_FALSE;
    // A program of 0 means GL could not create one; `linked` then stays false, and deleting 0
    // below does nothing. A compile error does give a program, but one that is not linked.
    if (program)
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        return std::nullopt;
    }
    return program;
}

}  // namespace

HRESULT cDevice::CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage*,
                                    ID3D11VertexShader** shader) {
    clearOut(shader);
    if (auto failure = takeFault("CreateVertexShader"))
        return *failure;
    // The stage is fixed by the method, not read from the text, so a text written for another
    // stage fails to compile and ends as E_INVALIDARG.
    auto program = compileStage(GL_VERTEX_SHADER, bytecode, length);
    if (!program)
        return E_INVALIDARG;
    return giveOut(new cVertexShader(mLink, *program), shader);
}

HRESULT cDevice::CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage*,
                                   ID3D11PixelShader** shader) {
    clearOut(shader);
    if (auto failure = takeFault("CreatePixelShader"))
        return *failure;
    auto program = compileStage(GL_FRAGMENT_SHADER, bytecode, length);
    if (!program)
        return E_INVALIDARG;
    return giveOut(new cPixelShader(mLink, *program), shader);
}

HRESULT cDevice::CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage*,
                                      ID3D11GeometryShader** shader) {
    clearOut(shader);
    if (auto failure = takeFault("CreateGeometryShader"))
        return *failure;
    auto program = compileStage(GL_GEOMETRY_SHADER, bytecode, length);
    if (!program)
        return E_INVALIDARG;
    return giveOut(new cGeometryShader(mLink, *program), shader);
}

HRESULT cDevice::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* bytecode,
                                   SIZE_T length, ID3D11InputLayout** layout) {
    clearOut(layout);
    if (auto failure = takeFault("CreateInputLayout"))
        return *failure;
    // The shader text has to be present but is not compared with the elements; the locations come
    // from the semantic names alone.
    if (!elements || count == 0 || !bytecode || length == 0)
        return E_INVALIDARG;
    GLuint vertexArray = 0;
    glCreateVertexArrays(1, &vertexArray);
    std::uint32_t slotMask = 0;
    // One running offset per input slot, so that elements appended in one slot are not moved by
    // those of another.
    UINT nextOffset[32] = {};
    for (UINT i = 0; i < count; ++i) {
        const auto& element = elements[i];
        const auto location = semanticLocation(element.SemanticName, element.SemanticIndex);
        const auto format = attributeFormat(element.Format);
        // The slot limit protects both the offset array and the shift into the 32-bit mask. The
        // vertex array already exists at this point, so it has to be deleted before leaving.
        if (!location || !format || element.InputSlot >= 32) {
            glDeleteVertexArrays(1, &vertexArray);
            return E_INVALIDARG;
        }
        const UINT slot = element.InputSlot;
        // For position, normal and texture coordinates of 12, 12 and 8 bytes, all appended to one
        // slot, the offsets are 0, 12 and 24. An explicit offset moves the running one as well, so
        // a later appended element follows it.
        const UINT offset =
            element.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? nextOffset[slot] : element.AlignedByteOffset;
        nextOffset[slot] = offset + format->bytes;
        // The integer call passes the value on unchanged; the other one would turn it into a
        // float, and a shader input declared as an integer could not read it.
        if (format->integer)
            glVertexArrayAttribIFormat(vertexArray, *location, format->size, format->type, offset);
        else
            glVertexArrayAttribFormat(vertexArray, *location, format->size, format->type,
                                      format->normalized ? GL_TRUE : GL_FALSE, offset);
        // The input slot becomes the GL binding point of the same number, so the layout needs no
        // vertex buffer yet and any buffer can be attached to the slot later.
        glVertexArrayAttribBinding(vertexArray, *location, slot);
        glEnableVertexArrayAttrib(vertexArray, *location);
        // GL keeps the divisor per binding point, so it applies to all elements of the slot and
        // not just to this one.
        if (element.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA)
            glVertexArrayBindingDivisor(vertexArray, slot, element.InstanceDataStepRate);
        // Records which slots the layout reads: elements in slots 0 and 2 give the mask 5.
        slotMask |= 1u << slot;
    }
    return giveOut(new cInputLayout(mLink, vertexArray, slotMask), layout);
}

// A sample count that is not offered is no error: the result is S_OK with 0 levels. An unknown
// format fails, and leaves 0 in the output as well.
HRESULT cDevice::CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* levels) {
    if (auto failure = takeFault("CheckMultisampleQualityLevels"))
        return *failure;
    if (!levels)
        return E_INVALIDARG;
    *levels = 0;
    const sFormatInfo* info = formatInfo(format);
    if (!info)
        return E_INVALIDARG;
    *levels = multisampleLevels(*info, sampleCount);
    return S_OK;
}

UINT cDevice::multisampleLevels(const sFormatInfo& format, UINT sampleCount) {
    // One sample means no multisampling, which needs no question to GL and holds for compressed
    // formats too; hence this test comes first.
    if (sampleCount == 1)
        return 1;
    if (format.compressed || sampleCount == 0)
        return 0;
    GLint countsKnown = 0;
    glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, format.internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &countsKnown);
    std::vector<GLint> counts(std::max(countsKnown, 0));
    // An empty list skips the second query, and the search below then finds nothing and answers 0.
    if (!counts.empty())
        glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, format.internalFormat, GL_SAMPLES,
                              static_cast<GLsizei>(counts.size()), counts.data());
    // The count has to match exactly. If GL lists 8, 4 and 2, then 4 gives 1, while 3 gives 0 and
    // is not rounded up.
    return std::find(counts.begin(), counts.end(), static_cast<GLint>(sampleCount)) != counts.end() ? 1 : 0;
}

}  // namespace host::gfx

namespace host {

// The state Direct3D uses when none is set: solid fill, back faces culled, clockwise front faces
// and depth clipping on. The values are given by position, so they depend on the member order of
// the structure.
D3D11_RASTERIZER_DESC defaultRasterizerDesc() {
    return {D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
}

// Direct3D's default: depth test and depth writes on with LESS, stencil off. The stencil part
// still has full masks and keeps its values, so turning it on alone changes nothing in the buffer.
D3D11_DEPTH_STENCIL_DESC defaultDepthStencilDesc() {
    const D3D11_DEPTH_STENCILOP_DESC keep{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                          D3D11_COMPARISON_ALWAYS};
    return {TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, FALSE, 0xff, 0xff, keep, keep};
}

// Blending is off for each target, and the factors one and zero would pass the source through
// unchanged anyway. The mask 0x0f writes all four channels. The remaining members stay zero from
// the initialisation.
D3D11_BLEND_DESC defaultBlendDesc() {
    D3D11_BLEND_DESC desc{};
    for (auto& target : desc.RenderTarget)
        target = {FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO,
                  D3D11_BLEND_OP_ADD, 0x0f};
    return desc;
}

HRESULT D3D11CreateDevice(IDXGIAdapter1* adapter, D3D_DRIVER_TYPE driverType, void* software, UINT,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                          ID3D11DeviceContext** immediateContext) {
    if (device)
        *device = nullptr;
    if (immediateContext)
        *immediateContext = nullptr;
    if (auto failure = gfx::takeFault("D3D11CreateDevice"))
        return *failure;
    // The two ways to pick a device exclude each other: a given adapter demands the unknown driver
    // type, and without one only the hardware type is accepted. A software rasterizer module is
    // refused in both cases.
    if (sdkVersion != D3D11_SDK_VERSION || software ||
        (adapter ? driverType != D3D_DRIVER_TYPE_UNKNOWN : driverType != D3D_DRIVER_TYPE_HARDWARE))
        return E_INVALIDARG;
    static constexpr D3D_FEATURE_LEVEL kDefaultLevels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                                           D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,
                                                           D3D_FEATURE_LEVEL_9_2, D3D_FEATURE_LEVEL_9_1};
    if (!featureLevels || featureLevelCount == 0) {
        featureLevels = kDefaultLevels;
        featureLevelCount = std::size(kDefaultLevels);
    }
    // Takes the first acceptable level in the caller's order, not the highest: {11_1, 11_0, 10_0}
    // gives 11_0, while {9_1, 11_0} gives 9_1. A list with nothing up to 11_0 is an error.
    const D3D_FEATURE_LEVEL* reached =
        std::find_if(featureLevels, featureLevels + featureLevelCount,
                     [](D3D_FEATURE_LEVEL level) { return level <= D3D_FEATURE_LEVEL_11_0; });
    if (reached == featureLevels + featureLevelCount)
        return E_INVALIDARG;
    // Has to succeed before the device is constructed, because its methods call GL without looking
    // for a context themselves.
    if (!gfx::ensureGlContext())
        return DXGI_ERROR_UNSUPPORTED;
    if (featureLevel)
        *featureLevel = *reached;
    // With neither output wanted the call only checks what is possible; the level has already been
    // reported by then.
    if (!device && !immediateContext)
        return S_FALSE;
    auto* made = new gfx::cDevice(*reached);
    // The context is fetched before the device may be released below, so it is already held. If
    // that release destroys the device, the destructor detaches the context and the caller's
    // pointer stays valid.
    if (immediateContext)
        made->GetImmediateContext(immediateContext);
    if (device)
        *device = made;
    else
        made->Release();
    return S_OK;
}

}  // namespace host
