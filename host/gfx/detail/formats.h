#pragma once

#include "host/gfx/dxgi.h"

#include <cstdint>

namespace host::gfx {

// How a DXGI format lives in GL: the internal format of storage and views,
// and the client format and type of uploads and read-backs. GL enums are
// kept as plain numbers so that this header needs no GL header.
struct sFormatInfo {
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    std::uint32_t internalFormat = 0;
    std::uint32_t clientFormat = 0;
    std::uint32_t clientType = 0;
    // Bytes per pixel, or per 4 x 4 block when compressed.
    std::uint32_t bytes = 0;
    bool compressed = false;
    bool depth = false;
    bool stencil = false;
    bool typeless = false;
};

// Null for a format the stand-in does not have.
[[nodiscard]] const sFormatInfo* formatInfo(DXGI_FORMAT format);

// Bytes of one row of a level `width` pixels wide, and the number of rows
// (of blocks, when compressed) of a level `height` pixels high.
[[nodiscard]] std::uint32_t rowBytes(const sFormatInfo& info, std::uint32_t width);
[[nodiscard]] std::uint32_t rowCount(const sFormatInfo& info, std::uint32_t height);

}  // namespace host::gfx
