#include "platform/win32/detail/DefaultFont.h"

#include "platform/win32/windows/WindowDpi.h"

#include "host/gdi/gdi.h"
#include "host/window/windowPos.h"

#include <map>

namespace zemUI::detail {

host::HFONT defaultFont(unsigned dpi) {
    static std::map<unsigned, host::HFONT> fonts;
    if (const auto found = fonts.find(dpi); found != fonts.end()) return found->second;
    host::LOGFONTW font;
    const auto stock = static_cast<host::HFONT>(host::getStockObject(host::DEFAULT_GUI_FONT));
    if (!stock || !host::getObject(stock, font)) return nullptr;
    const auto dpiForSystem = reinterpret_cast<host::GetDpiForSystemProc>(getUser32Proc("GetDpiForSystem"));
    const auto systemDpi = static_cast<int>(dpiForSystem ? dpiForSystem() : 96);
    font.lfHeight = host::mulDiv(static_cast<int>(dpi), font.lfHeight, systemDpi);
    const host::HFONT made = host::createFontIndirect(font);
    if (made) fonts.emplace(dpi, made);
    return made;
}

}  // namespace zemUI::detail
