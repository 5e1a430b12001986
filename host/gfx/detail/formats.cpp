/*
 * Holds the fixed table that pairs each supported DXGI format with its GL enums and byte size, and
 * does the row arithmetic that depends on it. Callers look a format up once and pass the entry to
 * rowBytes and rowCount, whose product is the tightly packed size of a level. Compressed entries
 * carry no client format or type, so code that transfers them has to use the internal format
 * instead.
 */
#include "host/gfx/detail/formats.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#endif
#ifndef GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT 0x8C4D
#endif

namespace host::gfx {

namespace {

// Typeless formats store as their UNORM form; BGRA formats store as RGBA8
// and only their transfers name BGRA, so views of either order share one
// storage class with the sRGB forms.
const std::array kFormats{
    sFormatInfo{DXGI_FORMAT_R32G32B32A32_FLOAT, GL_RGBA32F, GL_RGBA, GL_FLOAT, 16},
    sFormatInfo{DXGI_FORMAT_R32G32B32_FLOAT, GL_RGB32F, GL_RGB, GL_FLOAT, 12},
    sFormatInfo{DXGI_FORMAT_R32G32_FLOAT, GL_RG32F, GL_RG, GL_FLOAT, 8},
    sFormatInfo{DXGI_FORMAT_R8G8B8A8_TYPELESS, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, false, false, true},
    sFormatInfo{DXGI_FORMAT_R8G8B8A8_UNORM, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    sFormatInfo{DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    sFormatInfo{DXGI_FORMAT_D32_FLOAT, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, false, true},
    sFormatInfo{DXGI_FORMAT_R32_FLOAT, GL_R32F, GL_RED, GL_FLOAT, 4},
    sFormatInfo{DXGI_FORMAT_R32_UINT, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4},
    sFormatInfo{DXGI_FORMAT_R24G8_TYPELESS, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, false,
                true, true, true},
    sFormatInfo{DXGI_FORMAT_D24_UNORM_S8_UINT, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, false,
                true, true},
    sFormatInfo{DXGI_FORMAT_R16G16_UNORM, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4},
    sFormatInfo{DXGI_FORMAT_R8G8_UNORM, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2},
    sFormatInfo{DXGI_FORMAT_R16_UNORM, GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2},
    sFormatInfo{DXGI_FORMAT_R16_UINT, GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 2},
    sFormatInfo{DXGI_FORMAT_R8_UNORM, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1},
    sFormatInfo{DXGI_FORMAT_R8_UINT, GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, 1},
    sFormatInfo{DXGI_FORMAT_BC1_UNORM, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 8, true},
    sFormatInfo{DXGI_FORMAT_BC1_UNORM_SRGB, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0, 8, true},
    sFormatInfo{DXGI_FORMAT_B8G8R8A8_UNORM, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4},
    sFormatInfo{DXGI_FORMAT_B8G8R8A8_TYPELESS, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false, false, false, true},
    sFormatInfo{DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, 4},
};

}  // namespace

// A linear search over the short table. The pointer refers to the table itself, which lasts as
// long as the program, so a texture can keep it without owning it.
const sFormatInfo* formatInfo(DXGI_FORMAT format) {
    for (const auto& info : kFormats)
        if (info.format == format)
            return &info;
    // DXGI_FORMAT_UNKNOWN is not in the table either, so it ends here as well. Callers must test
    // for null before using the entry.
    return nullptr;
}

std::uint32_t rowBytes(const sFormatInfo& info, std::uint32_t width) {
    // Adding 3 before dividing rounds up to whole 4 pixel blocks. A BC1 level 10 pixels wide has 3
    // blocks of 8 bytes, so 24 bytes, while 10 RGBA8 pixels take 40.
    return info.compressed ? (width + 3) / 4 * info.bytes : width * info.bytes;
}

std::uint32_t rowCount(const sFormatInfo& info, std::uint32_t height) {
    // A level less than 4 pixels high still has one row of blocks, and 10 pixels give 3 rows.
    // Loops that copy rows must count with this and not with the pixel height.
    return info.compressed ? (height + 3) / 4 : height;
}

}  // namespace host::gfx
