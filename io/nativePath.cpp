/*
 * Converts between locations and the host's path text; displayPathText uses the Windows text
 * exactly where nativePath gives none.
 */
#include "io/nativePath.h"

#include "io/detail/textUnits.h"

namespace zemIO {

std::optional<std::string> nativePath(const cUNCPath& location) {
    if (!location.getPrefix().isEmpty() || location.isEmpty()) return std::nullopt;
    const cString text = location.getPath().toString();
    const auto units = detail::unitsOf(text);
    // "/C:" and "/C:/data" count as drives, while "/C:x" has a fourth unit other than '/' and
    // stays an ordinary name.
    const bool isDrive = units.size() >= 3 && units[0] == u'/' && detail::isAsciiLetter(units[1]) &&
                         units[2] == u':' && (units.size() == 3 || units[3] == u'/');
    if (isDrive) return std::nullopt;
    return std::string(text.utf8(), static_cast<std::size_t>(text.utf8Length()));
}

cString displayPathText(const cUNCPath& location) {
    if (const auto native = nativePath(location)) return cString(*native);
    return windowsPathText(location);
}

cUNCPath locationFromNativePath(std::string_view text, bool isFolder) {
    std::string folderText(text);
    // Text that already ends in '/' gets no second one.
    if (isFolder && !folderText.ends_with('/')) folderText += '/';
    return cUNCPath(cPath(cString(folderText)));
}

}  // namespace zemIO
