#pragma once

#include "host/gfx/d3d11.h"
#include "host/gfx/detail/formats.h"
#include "host/gfx/detail/objects.h"

#include <cstdint>
#include <optional>

// What a view of a 2D texture sees of it (the device's view creation): the
// levels and slices its description names, the texture itself or a GL
// texture view over them. GL names and targets are plain numbers here.
namespace host::gfx {

// The levels and slices of a 2D texture that a view shows, whichever kind
// of view names them.
struct sViewRange {
    bool multisampled = false;
    bool array = false;
    std::uint32_t firstLevel = 0;
    std::uint32_t levelCount = 1;
    std::uint32_t firstSlice = 0;
    std::uint32_t sliceCount = 1;
};

std::optional<sViewRange> viewRangeOf(const D3D11_SHADER_RESOURCE_VIEW_DESC& desc);
std::optional<sViewRange> viewRangeOf(const D3D11_RENDER_TARGET_VIEW_DESC& desc);
std::optional<sViewRange> viewRangeOf(const D3D11_DEPTH_STENCIL_VIEW_DESC& desc);

// A texture's own sampling, used where no sampler applies: the Direct3D
// default sampler (linear, clamped), or nearest for integer formats.
void setOwnSampling(std::uint32_t texture, std::uint32_t target, const sFormatInfo& format);

// What a view sees of a texture: the texture itself when it keeps format
// and range, else a GL texture view; none for a format outside the
// texture's class or a range outside the texture. For attachments a level
// and one slice (or all) can be chosen without a view.
std::optional<sTextureSight> makeSight(cTexture2D& texture, const sFormatInfo& format, std::uint32_t firstLevel,
                                       std::uint32_t levelCount, std::uint32_t firstLayer, std::uint32_t layerCount,
                                       std::uint32_t target, bool attachment);

// What a view of the range sees; none for a range the view's kind cannot
// name or whose sampling is not the texture's.
std::optional<sTextureSight> sightOfRange(cTexture2D& texture, const sFormatInfo& format,
                                          const std::optional<sViewRange>& range, bool attachment);

bool isMultisampled(const cTexture2D& texture);

// The 2D texture a view of the resource is made on; null for no resource,
// one of another kind or one not bound for such views.
cTexture2D* viewedTexture(ID3D11Resource* resource, UINT bindFlag);

}  // namespace host::gfx
