#include "host/gdi/fonts.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

namespace host {

namespace {

// Handles are serial numbers, never reused, so a stale handle cannot name a
// newer font.
struct sFontTable {
    std::mutex lock;
    std::uintptr_t nextHandle = 0x100;
    std::map<std::uintptr_t, sFontRecord> fonts;
    std::optional<LOGFONTW> messageFont;
};

sFontTable& table() {
    static sFontTable instance;
    return instance;
}

LOGFONTW defaultMessageFont() {
    LOGFONTW font;
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::u16string_view face = u"sans-serif";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

}  // namespace

HFONT createFontObject(const sFontRecord& record) {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    const std::uintptr_t handle = fonts.nextHandle++;
    fonts.fonts.emplace(handle, record);
    return reinterpret_cast<HFONT>(handle);
}

bool deleteFontObject(HFONT font) {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    return fonts.fonts.erase(reinterpret_cast<std::uintptr_t>(font)) > 0;
}

std::optional<sFontRecord> fontObject(HFONT font) {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    const auto found = fonts.fonts.find(reinterpret_cast<std::uintptr_t>(font));
    if (found == fonts.fonts.end()) return std::nullopt;
    return found->second;
}

std::size_t liveFontObjectCount() {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    return fonts.fonts.size();
}

LOGFONTW messageFont() {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    return fonts.messageFont.value_or(defaultMessageFont());
}

void setMessageFont(const LOGFONTW& font) {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    fonts.messageFont = font;
    fonts.messageFont->lfFaceName[LF_FACESIZE - 1] = 0;
}

}  // namespace host
