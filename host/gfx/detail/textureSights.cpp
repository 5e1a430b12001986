#include "host/gfx/detail/textureSights.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>

namespace host::gfx {

namespace {

bool isIntegerFormat(const sFormatInfo& format) {
    return format.clientFormat == GL_RED_INTEGER;
}

// Views may change the format only within its class: same size, both
// compressed or neither, depth only as depth.
bool viewable(const sFormatInfo& storage, const sFormatInfo& view) {
    return storage.bytes == view.bytes && storage.compressed == view.compressed && storage.depth == view.depth &&
           !view.typeless;
}

}  // namespace

// A texture's own sampling, used where no sampler applies: the Direct3D
// default sampler (linear, clamped), or nearest for integer formats, which
// GL cannot filter and would treat as incomplete.
void setOwnSampling(GLuint texture, GLenum target, const sFormatInfo& format) {
    if (target == GL_TEXTURE_2D_MULTISAMPLE || target == GL_TEXTURE_2D_MULTISAMPLE_ARRAY)
        return;
    const bool nearest = isIntegerFormat(format) || format.depth;
    glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// What a view sees of a texture: the texture itself when it keeps format
// and range, else a GL texture view. For attachments a level and one slice
// (or all) can be chosen without a view.
std::optional<sTextureSight> makeSight(cTexture2D& texture, const sFormatInfo& format, std::uint32_t firstLevel,
                                       std::uint32_t levelCount, std::uint32_t firstLayer, std::uint32_t layerCount,
                                       GLenum target, bool attachment) {
    const auto& desc = texture.desc();
    if (firstLevel >= desc.MipLevels || firstLayer >= desc.ArraySize)
        return std::nullopt;
    levelCount = std::min(levelCount, desc.MipLevels - firstLevel);
    layerCount = std::min(layerCount, desc.ArraySize - firstLayer);
    if (!viewable(texture.format(), format))
        return std::nullopt;
    const bool sameFormat = format.internalFormat == texture.format().internalFormat;
    const bool allLayers = firstLayer == 0 && layerCount == desc.ArraySize;
    if (sameFormat && attachment && (allLayers || layerCount == 1)) {
        sTextureSight sight{texture.name(), false, texture.target(), firstLevel, -1};
        if (!allLayers || (texture.target() == GL_TEXTURE_2D_ARRAY && target != GL_TEXTURE_2D_ARRAY &&
                           target != GL_TEXTURE_2D_MULTISAMPLE_ARRAY))
            sight.layer = static_cast<int>(firstLayer);
        if (texture.target() == GL_TEXTURE_2D || texture.target() == GL_TEXTURE_2D_MULTISAMPLE)
            sight.layer = -1;
        return sight;
    }
    if (sameFormat && !attachment && target == texture.target() && firstLevel == 0 &&
        levelCount == desc.MipLevels && allLayers)
        return sTextureSight{texture.name(), false, target, 0, -1};
    GLuint view = 0;
    glGenTextures(1, &view);
    // Errors left from earlier calls are not this view's.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTextureView(view, target, texture.name(), format.internalFormat, firstLevel, levelCount, firstLayer,
                  layerCount);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &view);
        return std::nullopt;
    }
    setOwnSampling(view, target, format);
    // A one-slice array view attaches as that slice: a layered attachment
    // beside a plain depth buffer leaves the framebuffer incomplete, and
    // every draw into it is lost while clears still land.
    const bool arrayTarget = target == GL_TEXTURE_2D_ARRAY || target == GL_TEXTURE_2D_MULTISAMPLE_ARRAY;
    return sTextureSight{view, true, target, 0, attachment && arrayTarget && layerCount == 1 ? 0 : -1};
}

bool isMultisampled(const cTexture2D& texture) {
    return texture.desc().SampleDesc.Count > 1;
}

std::optional<sViewRange> viewRangeOf(const D3D11_SHADER_RESOURCE_VIEW_DESC& desc) {
    switch (desc.ViewDimension) {
    case D3D11_SRV_DIMENSION_TEXTURE2D:
        return sViewRange{false, false, desc.Texture2D.MostDetailedMip, desc.Texture2D.MipLevels, 0, 1};
    case D3D11_SRV_DIMENSION_TEXTURE2DARRAY:
        return sViewRange{false, true, desc.Texture2DArray.MostDetailedMip, desc.Texture2DArray.MipLevels,
                          desc.Texture2DArray.FirstArraySlice, desc.Texture2DArray.ArraySize};
    case D3D11_SRV_DIMENSION_TEXTURE2DMS:
        return sViewRange{true, false, 0, 1, 0, 1};
    case D3D11_SRV_DIMENSION_TEXTURE2DMSARRAY:
        return sViewRange{true, true, 0, 1, desc.Texture2DMSArray.FirstArraySlice, desc.Texture2DMSArray.ArraySize};
    default:
        return std::nullopt;
    }
}

std::optional<sViewRange> viewRangeOf(const D3D11_RENDER_TARGET_VIEW_DESC& desc) {
    switch (desc.ViewDimension) {
    case D3D11_RTV_DIMENSION_TEXTURE2D:
        return sViewRange{false, false, desc.Texture2D.MipSlice, 1, 0, 1};
    case D3D11_RTV_DIMENSION_TEXTURE2DARRAY:
        return sViewRange{false, true, desc.Texture2DArray.MipSlice, 1, desc.Texture2DArray.FirstArraySlice,
                          desc.Texture2DArray.ArraySize};
    case D3D11_RTV_DIMENSION_TEXTURE2DMS:
        return sViewRange{true, false, 0, 1, 0, 1};
    case D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY:
        return sViewRange{true, true, 0, 1, desc.Texture2DMSArray.FirstArraySlice, desc.Texture2DMSArray.ArraySize};
    default:
        return std::nullopt;
    }
}

// Depth views of multisampled arrays are not made.
std::optional<sViewRange> viewRangeOf(const D3D11_DEPTH_STENCIL_VIEW_DESC& desc) {
    switch (desc.ViewDimension) {
    case D3D11_DSV_DIMENSION_TEXTURE2D:
        return sViewRange{false, false, desc.Texture2D.MipSlice, 1, 0, 1};
    case D3D11_DSV_DIMENSION_TEXTURE2DARRAY:
        return sViewRange{false, true, desc.Texture2DArray.MipSlice, 1, desc.Texture2DArray.FirstArraySlice,
                          desc.Texture2DArray.ArraySize};
    case D3D11_DSV_DIMENSION_TEXTURE2DMS:
        return sViewRange{true, false, 0, 1, 0, 1};
    default:
        return std::nullopt;
    }
}

// What a view of the range sees; none for a range the view's kind cannot
// name or whose sampling is not the texture's.
std::optional<sTextureSight> sightOfRange(cTexture2D& texture, const sFormatInfo& format,
                                          const std::optional<sViewRange>& range, bool attachment) {
    if (!range || range->multisampled != isMultisampled(texture))
        return std::nullopt;
    const GLenum target = range->multisampled
                              ? (range->array ? GL_TEXTURE_2D_MULTISAMPLE_ARRAY : GL_TEXTURE_2D_MULTISAMPLE)
                              : (range->array ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D);
    return makeSight(texture, format, range->firstLevel, range->levelCount, range->firstSlice, range->sliceCount,
                     target, attachment);
}

// The 2D texture a view of the resource is made on; null for no resource,
// one of another kind or one not bound for such views.
cTexture2D* viewedTexture(ID3D11Resource* resource, UINT bindFlag) {
    if (!resource)
        return nullptr;
    D3D11_RESOURCE_DIMENSION dimension{};
    resource->GetType(&dimension);
    if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D)
        return nullptr;
    auto* texture = static_cast<cTexture2D*>(static_cast<ID3D11Texture2D*>(resource));
    return (texture->desc().BindFlags & bindFlag) != 0 ? texture : nullptr;
}

}  // namespace host::gfx
