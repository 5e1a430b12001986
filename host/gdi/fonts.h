#pragma once

#include <cstdint>
#include <optional>
#include <string>

// GDI font objects and the system's message font.
//
// A font object (HFONT) is a record of what a native control draws text
// with: face, em size in pixels, weight and style. Handles are only compared
// and passed back; a deleted handle is never given out again, so a stale one
// is recognised instead of naming another font. Main thread only, as GDI
// objects are used here; no lock.
namespace host {

struct sOpaqueFont;
using HFONT = sOpaqueFont*;

inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_BOLD = 700;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr int LF_FACESIZE = 32;

// The fields of a Windows LOGFONTW that fonts are described with here.
struct LOGFONTW {
    std::int32_t lfHeight = 0;  // > 0: cell height, < 0: character (em) height, in pixels
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfCharSet = 0;
    char16_t lfFaceName[LF_FACESIZE] = {};  // NUL-terminated, at most 31 units
};

struct sFontRecord {
    std::u16string face;  // empty: the desktop's default face
    float emSize = 0;     // pixels
    std::int32_t weight = FW_NORMAL;
    bool italic = false;
};

[[nodiscard]] HFONT createFontObject(const sFontRecord& record);
// False for a null, unknown or already deleted handle.
bool deleteFontObject(HFONT font);
// Empty for a null, unknown or deleted handle.
[[nodiscard]] std::optional<sFontRecord> fontObject(HFONT font);
// How many font objects exist; lets tests see that handles are released.
[[nodiscard]] std::size_t liveFontObjectCount();

// The message font of the non-client metrics: a setting of the desktop, by
// default the face "sans-serif" at character height 12 (lfHeight -12).
[[nodiscard]] LOGFONTW messageFont();
void setMessageFont(const LOGFONTW& font);

}  // namespace host
