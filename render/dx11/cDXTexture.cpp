/*
 * Builds the Direct3D texture, view and sampler of a texture node, refills them when the image
 * changes, and copies the texture's pixels back into the image. create derives format, usage and
 * mip levels from the node and its image and records them in textureDesc and pixelFormat. update
 * compares the image with that record to choose between an upload in place and a new create, and
 * readBack sizes its staging copy from it, so create has to come first. The sampler is made
 * separately and survives a rebuild of the texture.
 */
#include "render/dx11/cDXTexture.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cCompressedImage.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "render/dx11/detail/checkResult.h"
#include "render/dx11/detail/nativeContext.h"
#include "scene/nodes/cTexture.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace zemGraphics {

using namespace host;
using zemImaging::PixelFormat;

namespace {

// Levels down to 1 x 1, counted from the longer side: 256 x 100 gives 1 + 8 = 9, and 300 x 200
// gives 9 too, as log2(300) is about 8.2. At least one side must be non-zero, since the logarithm
// of 0 has no integer value.
UINT fullMipChain(UINT width, UINT height) {
    return 1 + static_cast<UINT>(std::floor(std::log2(static_cast<double>(std::max(width, height)))));
}

D3D11_TEXTURE_ADDRESS_MODE addressMode(TextureWrap wrap) {
    switch (wrap) {
    case TextureWrap::Border: return D3D11_TEXTURE_ADDRESS_BORDER;
    case TextureWrap::Clamp: return D3D11_TEXTURE_ADDRESS_CLAMP;
    case TextureWrap::Mirror: return D3D11_TEXTURE_ADDRESS_MIRROR;
    default: return D3D11_TEXTURE_ADDRESS_WRAP;
    }
}

bool isBC1(DXGI_FORMAT format) { return format == DXGI_FORMAT_BC1_UNORM || format == DXGI_FORMAT_BC1_UNORM_SRGB; }

// A three-channel image as four channels with opaque alpha, same row order.
std::vector<std::uint8_t> withOpaqueAlpha(const zemImaging::cImage& image) {
    const std::uint32_t width = image.width();
    const std::uint32_t height = image.height();
    // Widened before multiplying, so that a large image does not overflow 32 bits.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Source rows are rowBytes() apart and may be padded, while target rows are packed at four
        // bytes a pixel. The caller must therefore pass width * 4 as the row pitch.
        const std::uint8_t* source = image.data() + static_cast<std::size_t>(y) * image.rowBytes();
        std::uint8_t* target = pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            // The three bytes keep their order; red-first or blue-first is expressed by the format
            // alone.
            std::memcpy(target + x * 4, source + x * 3, 3);
            target[x * 4 + 3] = 255;
        }
    }
    return pixels;
}

}  // namespace

cDXTexture::cDXTexture(const std::shared_ptr<cTexture>& node) : cContextTexture(node) {}

cDXTexture::~cDXTexture() { release(-1); }

// Drops the references whatever key is given. Afterwards bind does nothing, for lack of a view,
// and update goes through create.
void cDXTexture::release(int) {
    sampler.reset();
    texture2D.reset();
    view.reset();
}

DXGI_FORMAT cDXTexture::dxgiFormatForImage(const zemImaging::cImage& image, const cContext3D& context, int usage,
                                           bool typeless) {
    // Only usage 0 is converted from sRGB when sampled; every other usage reads its stored values
    // as they are.
    const bool sRGB = context.isSRGB() && usage == 0;
    if (image.compressionType() != 0) {
        if (image.compressionType() != zemImaging::cCompressedImage::BC1)
            throw zemCore::cExceptionBase("Compression method not supported.");
        // Block-compressed formats ignore the typeless request, as do the one- and two-channel
        // formats below.
        return sRGB ? DXGI_FORMAT_BC1_UNORM_SRGB : DXGI_FORMAT_BC1_UNORM;
    }
    const bool sixteenBit = image.componentType() != zemImaging::componentType8Bit;
    const std::uint32_t channels = image.channels();
    switch (channels) {
    // Unsigned integers that shaders read by texel: the mask textures.
    case 1: return sixteenBit ? DXGI_FORMAT_R16_UINT : DXGI_FORMAT_R8_UINT;
    // Grey and alpha keep both channels.
    case 2: return sixteenBit ? DXGI_FORMAT_R16G16_UNORM : DXGI_FORMAT_R8G8_UNORM;
    // Direct3D 11 has no 24-bit format, so three channels share the four-channel formats and
    // create widens the pixels to match.
    case 3:
    case 4: {
        const bool blueFirst = image.pixelFormat() == PixelFormat::BGR || image.pixelFormat() == PixelFormat::BGRA;
        if (blueFirst)
            return typeless ? DXGI_FORMAT_B8G8R8A8_TYPELESS
                            : (sRGB ? DXGI_FORMAT_B8G8R8A8_UNORM_SRGB : DXGI_FORMAT_B8G8R8A8_UNORM);
        return typeless ? DXGI_FORMAT_R8G8B8A8_TYPELESS
                        : (sRGB ? DXGI_FORMAT_R8G8B8A8_UNORM_SRGB : DXGI_FORMAT_R8G8B8A8_UNORM);
    }
    default:
        throw zemCore::cExceptionBase(
            zemCore::cString::format("Unsupported value for ChannelCount (%d)", static_cast<int>(channels)));
    }
}

void cDXTexture::create(cContext3D& context, cTexture& node) {
    const auto& image = *node.image();
    auto& dx = nativeContext(context);
    const int usage = static_cast<int>(node.usage);
    textureDesc = {};
    textureDesc.Width = image.width();
    textureDesc.Height = image.height();
    pixelFormat = static_cast<int>(image.pixelFormat());
    // On an sRGB context the four-channel resource is typeless and the view made below decides the
    // reading: an RGBA image of usage 0 becomes R8G8B8A8_TYPELESS seen through
    // R8G8B8A8_UNORM_SRGB, any other usage through R8G8B8A8_UNORM.
    textureDesc.Format = dxgiFormatForImage(image, context, usage, context.isSRGB());
    // BC1 stores blocks of 4 x 4 pixels, so the sides are rounded up to whole blocks: 5 becomes 8,
    // and 8 stays 8. The level count is set to 1 on the node itself, because mips cannot be
    // generated into a compressed format.
    if (isBC1(textureDesc.Format)) {
        textureDesc.Width = (textureDesc.Width + 3) / 4 * 4;
        textureDesc.Height = (textureDesc.Height + 3) / 4 * 4;
        node.mipmapLevels = 1;
    }
    textureDesc.ArraySize = 1;
    textureDesc.SampleDesc = {node.sampleCount, 0};
    textureDesc.MipLevels = 1;
    // An immutable texture takes its pixels at creation and cannot be written afterwards, not even
    // by the GPU. Render targets and generated mip chains therefore need default usage.
    const bool immutable =
        !node.renderTarget && node.updateMode == 0 && node.mipmapLevels == 1 && node.staticContent == 1;
    textureDesc.Usage = immutable ? D3D11_USAGE_IMMUTABLE : D3D11_USAGE_DEFAULT;
    textureDesc.BindFlags = D3D11_BIND_SHADER_RESOURCE | (node.renderTarget ? D3D11_BIND_RENDER_TARGET : 0u);
    // Direct3D generates mips only for a texture that is both shader resource and render target.
    // Here 0 asks for the full chain, so 256 x 128 gets 9 levels; any other count is taken as
    // given.
    if (node.mipmapLevels != 1) {
        textureDesc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
        textureDesc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
        textureDesc.MipLevels =
            node.mipmapLevels == 0 ? fullMipChain(textureDesc.Width, textureDesc.Height) : node.mipmapLevels;
    }

    const bool multisampled = node.sampleCount > 1;
    if (!multisampled) {
        // Declared outside the branch that fills it, since pixels may point into it until the
        // upload is done.
        std::vector<std::uint8_t> expanded;
        const std::uint8_t* pixels = image.data();
        UINT rowPitch = image.rowBytes();
        UINT slicePitch = image.bufferSize();
        if (image.compressionType() == 0 && image.channels() == 3) {
            expanded = withOpaqueAlpha(image);
            pixels = expanded.data();
            rowPitch = image.width() * 4;
            slicePitch = static_cast<UINT>(expanded.size());
        }
        texture2D.reset();
        // A single level gets its pixels at creation, the only moment an immutable texture accepts
        // them. With more levels the initial data would need an entry for each, so the texture is
        // made empty, level 0 is uploaded, and the rest is generated once the view exists.
        if (textureDesc.MipLevels == 1) {
            const D3D11_SUBRESOURCE_DATA initial{pixels, rowPitch, slicePitch};
            const HRESULT result = dx.device()->CreateTexture2D(&textureDesc, &initial, texture2D.put());
            if (FAILED(result)) {
                throw zemCore::cExceptionBase(zemCore::cString::format(
                    "CreateTexture2D-Texture2 %08X  \r\nS:%d, BF:%x, CF:%x, FMT:%x, Dims: %d x %d, L:%d, MF:%x, "
                    "C/Q:%d/%d, U:%x",
                    static_cast<unsigned>(result), textureDesc.ArraySize, textureDesc.BindFlags,
                    textureDesc.CPUAccessFlags, static_cast<unsigned>(textureDesc.Format), textureDesc.Height,
                    textureDesc.Width, textureDesc.MipLevels, textureDesc.MiscFlags, textureDesc.SampleDesc.Count,
                    textureDesc.SampleDesc.Quality, static_cast<unsigned>(textureDesc.Usage)));
            }
        } else {
            throwIfFailed(dx.device()->CreateTexture2D(&textureDesc, nullptr, texture2D.put()),
                          "CreateTexture2D-Texture1 %08X  ");
            dx.immediateContext()->UpdateSubresource(texture2D.get(), 0, nullptr, pixels, rowPitch, slicePitch);
        }
    } else {
        // Multisampled textures cannot take initial data, so the image supplies only size and
        // format here.
        UINT levels = 0;
        throwIfFailed(dx.device()->CheckMultisampleQualityLevels(textureDesc.Format, node.sampleCount, &levels),
                      "CheckMultisampleQualityLevels-TextureMSAA %08X  ");
        // The query can succeed and still report 0 levels, which is how Direct3D says that this
        // format and sample count do not go together.
        if (levels == 0)
            throw zemCore::cExceptionBase(zemCore::cString::format("Multisample count %d not supported.",
                                                                   static_cast<int>(node.sampleCount)));
        texture2D.reset();
        throwIfFailed(dx.device()->CreateTexture2D(&textureDesc, nullptr, texture2D.put()),
                      "CreateTexture2D-TextureMSAA %08X  ");
    }
    // A new texture leaves no row pending, so the dirty range returns to its empty state.
    node.firstDirtyRow = cTexture::noDirtyRow;
    node.lastDirtyRow = 0;

    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    // Never typeless: a view that shaders sample needs a concrete format.
    viewDesc.Format = dxgiFormatForImage(image, context, usage, false);
    viewDesc.ViewDimension = multisampled ? D3D11_SRV_DIMENSION_TEXTURE2DMS : D3D11_SRV_DIMENSION_TEXTURE2D;
    viewDesc.Texture2D = {0, textureDesc.MipLevels};
    throwIfFailed(dx.device()->CreateShaderResourceView(texture2D.get(), &viewDesc, view.put()),
                  "CreateShaderResourceView-Texture-Bind %08X  ");
    // Comes last because the generation works through the view, reading level 0 and filling the
    // smaller levels.
    if (textureDesc.MipLevels > 1) dx.immediateContext()->GenerateMips(view.get());
}

void cDXTexture::createSampler(cContext3D& context, cTexture& node) {
    // Each linear choice sets its own bit of D3D11_FILTER; with none set, all sampling is point.
    // Linear minify and magnify with point mips give 0x10 | 0x4 = 0x14, which is
    // MIN_MAG_LINEAR_MIP_POINT.
    UINT filter = 0;
    if (node.minifyFilter == TextureFilter::Linear) filter |= 0x10;
    if (node.magnifyFilter == TextureFilter::Linear) filter |= 0x4;
    if (node.minMipFilter == TextureFilter::Linear) filter |= 0x1;
    D3D11_SAMPLER_DESC desc{};
    desc.Filter = static_cast<D3D11_FILTER>(filter);
    desc.AddressU = addressMode(node.wrapS);
    desc.AddressV = addressMode(node.wrapT);
    // A 2D texture has no third coordinate, so the node's wrap modes do not reach this one.
    desc.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    desc.MipLODBias = 0.0f;
    desc.MaxAnisotropy = 1;
    desc.ComparisonFunc = D3D11_COMPARISON_NEVER;
    // The other components are zero from the initialisation, which makes the border opaque black.
    desc.BorderColor[3] = 1.0f;
    desc.MinLOD = -FLT_MAX;
    desc.MaxLOD = FLT_MAX;
    throwIfFailed(nativeContext(context).device()->CreateSamplerState(&desc, sampler.put()),
                  "CreateSamplerState-Texture %08X  ");
}

void cDXTexture::update(cContext3D& context, cTexture& node) {
    // The range is taken and cleared before any return, so the next call sees only rows marked
    // after this one. It decides whether to upload, not how much: one dirty row sends the whole
    // image.
    const std::uint32_t first = node.firstDirtyRow;
    const std::uint32_t last = node.lastDirtyRow;
    node.firstDirtyRow = cTexture::noDirtyRow;
    node.lastDirtyRow = 0;
    if (first > last || static_cast<std::int64_t>(last) - first + 1 <= 0) return;
    const auto& image = *node.image();
    // Filling in place needs the same size and pixel format as at creation. Three-channel images
    // always go through create, where they are widened to four; so does a compressed image whose
    // sides were rounded up, because 5 no longer equals the stored 8.
    if (texture2D && image.width() == textureDesc.Width && image.height() == textureDesc.Height &&
        static_cast<int>(image.pixelFormat()) == pixelFormat && image.channels() != 3) {
        auto& dx = nativeContext(context);
        dx.immediateContext()->UpdateSubresource(texture2D.get(), 0, nullptr, image.data(), image.rowBytes(),
                                                 image.bufferSize());
        // The smaller levels would otherwise keep showing the old picture.
        if (textureDesc.MipLevels > 1) dx.immediateContext()->GenerateMips(view.get());
        return;
    }
    create(context, node);
}

// The CPU cannot map the texture itself, so it is copied to a staging texture and read from there.
// Does nothing when the node or its image is gone; otherwise the texture must already have been
// created.
void cDXTexture::readBack(cContext3D& context, bool keepPremultiplied) {
    const auto node = mTexture.lock();
    if (!node || !node->image()) return;
    auto& image = *node->image();
    auto& dx = nativeContext(context);
    // CopyResource demands equal size, format and level count, so the description is copied and
    // only the usage and its flags change. A staging texture may have no bind flags at all.
    D3D11_TEXTURE2D_DESC stagingDesc = textureDesc;
    stagingDesc.Usage = D3D11_USAGE_STAGING;
    stagingDesc.BindFlags = 0;
    stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    // Staging textures cannot generate mips; the copy keeps every level.
    stagingDesc.MiscFlags &= ~static_cast<UINT>(D3D11_RESOURCE_MISC_GENERATE_MIPS);
    cComRef<ID3D11Texture2D> staging;
    throwIfFailed(dx.device()->CreateTexture2D(&stagingDesc, nullptr, staging.put()),
                  "CreateTexture2D-Texture3 %08X  ");
    dx.immediateContext()->CopyResource(staging.get(), texture2D.operator->());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Maps level 0 only, and waits until the GPU has finished the copy.
    throwIfFailed(dx.immediateContext()->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), "Map-Texture %08X  ");

    const auto* source = static_cast<const std::uint8_t*>(mapped.pData);
    std::uint8_t* target = image.data();
    // The smaller of both sizes keeps reads and writes within bounds if the image and the texture
    // differ.
    const UINT height = std::min<UINT>(textureDesc.Height, image.height());
    const UINT width = std::min<UINT>(textureDesc.Width, image.width());
    const UINT stride = image.rowBytes();
    // Divides the colour by its alpha, rounding down: 64 at alpha 128 becomes 64 * 255 / 128 =
    // 127. Alpha is the fourth byte in RGBA and BGRA alike, so the order of the other three does
    // not matter.
    if (image.channels() == 4 && !keepPremultiplied) {
        for (UINT y = 0; y < height; ++y) {
            const std::uint8_t* in = source + static_cast<std::size_t>(y) * mapped.RowPitch;
            std::uint8_t* out = target + static_cast<std::size_t>(y) * stride;
            for (UINT x = 0; x < width; ++x, in += 4, out += 4) {
                const unsigned alpha = in[3];
                // Opaque pixels need no division, and alpha 0 cannot be divided by; such a pixel
                // becomes all zero.
                if (alpha == 255) {
                    std::memcpy(out, in, 4);
                } else if (alpha == 0) {
                    std::memset(out, 0, 4);
                } else {
                    // A colour above its alpha is not premultiplied data; it
                    // saturates rather than wrapping round.
                    for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::min(255u, in[c] * 255u / alpha));
                    out[3] = static_cast<std::uint8_t>(alpha);
                }
            }
        }
    } else if (mapped.RowPitch == stride && height == image.height()) {
        // One copy is enough when the rows are equally far apart. The driver may pad RowPitch, and
        // then the rows have to be copied one at a time, as below.
        std::memcpy(target, source, static_cast<std::size_t>(stride) * height);
    } else if (image.channels() == 3) {
        // The reverse of withOpaqueAlpha: four bytes are read for each pixel and the alpha is
        // dropped.
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                std::memcpy(target + static_cast<std::size_t>(y) * stride + x * 3,
                            source + static_cast<std::size_t>(y) * mapped.RowPitch + x * 4, 3);
    } else {
        // Copies the shorter of both row lengths: an image row of 400 bytes against a RowPitch of
        // 512 copies 400 and skips the padding.
        for (UINT y = 0; y < height; ++y)
            std::memcpy(target + static_cast<std::size_t>(y) * stride,
                        source + static_cast<std::size_t>(y) * mapped.RowPitch, std::min(stride, mapped.RowPitch));
    }
    // Only after the last read, as the mapped pointer is invalid from here on.
    dx.immediateContext()->Unmap(staging.get(), 0);
}

// Sets the pixel stage only. Without a view it returns early, and the unit keeps whatever was
// bound before.
void cDXTexture::bind(cContext3D& context, int unit) {
    if (unit == NoUnit || !view) return;
    auto* immediate = nativeContext(context).immediateContext();
    ID3D11SamplerState* const samplers[1] = {sampler.get()};
    ID3D11ShaderResourceView* const views[1] = {view.get()};
    immediate->PSSetSamplers(static_cast<UINT>(unit), 1, samplers);
    immediate->PSSetShaderResources(static_cast<UINT>(unit), 1, views);
}

// Clears the unit whichever texture holds it; no texture object is needed. A null sampler puts the
// unit back to Direct3D's default sampling state.
void cDXTexture::unbind(cContext3D& context, int unit) {
    if (unit == NoUnit) return;
    auto* immediate = nativeContext(context).immediateContext();
    ID3D11SamplerState* const samplers[1] = {nullptr};
    ID3D11ShaderResourceView* const views[1] = {nullptr};
    immediate->PSSetSamplers(static_cast<UINT>(unit), 1, samplers);
    immediate->PSSetShaderResources(static_cast<UINT>(unit), 1, views);
}

}  // namespace zemGraphics
