/*
 * Keeps the font objects and the message font in one table, created on first use. The public
 * functions hold the table's lock for their whole body and hand out copies, never pointers into
 * the table. An HFONT is the table's integer handle cast to a pointer, so it must not be
 * dereferenced.
 */
#include "host/gdi/fonts.h"

#include "host/window/cHandleTable.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace host {

namespace {

// Font handles share the object handles' type with the GDI table's, whose
// handles carry bit 62: a generation of 30 bits keeps fonts below it.
constexpr sHandleLayout fontHandleLayout{.generationBits = 30};

struct sFontTable {
    std::mutex lock;
    cHandleTable<sFontRecord> fonts{fontHandleLayout};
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
    // Copies the 10 units of the name only; the NUL after them comes from the zeroed lfFaceName.
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

}  // namespace

HFONT createFontObject(const sFontRecord& record) {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    return reinterpret_cast<HFONT>(fonts.fonts.add(record));
}

bool deleteFontObject(HFONT font) {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    return fonts.fonts.remove(reinterpret_cast<std::uintptr_t>(font)).has_value();
}

std::optional<sFontRecord> fontObject(HFONT font) {
    auto& fonts = table();
    std::lock_guard guard(fonts.lock);
    const sFontRecord* found = fonts.fonts.find(reinterpret_cast<std::uintptr_t>(font));
    if (!found) return std::nullopt;
    return *found;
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
    // A caller's name may fill all 32 units without a NUL; cutting it to 31 lets readers rely on
    // the terminator.
    fonts.messageFont->lfFaceName[LF_FACESIZE - 1] = 0;
}

}  // namespace host
