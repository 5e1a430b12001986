#include "system/plainTextToHtml.h"

#include "core/text/doubleBreakPattern.h"

#include <regex>
#include <string>

namespace zemUtilities {

using zemCore::cString;

cString plainTextToHtml(const cString& text) {
    const cString html = text.replaceAll("&", "&amp;")
                             .replaceAll("<", "&lt;")
                             .replaceAll(">", "&gt;")
                             .replaceAll("\r\n", "<br>")
                             .replaceAll("\r", "<br>")
                             .replaceAll("\n", "<br>");
    if (!html.contains("<br>")) return html;
    const std::string utf8(html.utf8(), static_cast<std::size_t>(html.utf8Length()));
    const std::string paragraphs = std::regex_replace(utf8, zemCore::doubleBreakPattern(), "</p><p>");
    return "<p>" + cString(paragraphs) + "</p>";
}

}  // namespace zemUtilities
