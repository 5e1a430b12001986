#include "system/joinCommandLineArguments.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemIO {

zemCore::cString joinCommandLineArguments(const std::vector<zemCore::cString>& arguments) {
    if (arguments.empty())
        return {};
    std::u16string joined;
    for (const zemCore::cString& argument : arguments) {
        const std::u16string_view text = argument.isEmpty()
            ? std::u16string_view()
            : std::u16string_view(argument.wideChars(), static_cast<std::size_t>(argument.length()));
        const bool quoted = text.find(u' ') != std::u16string_view::npos;
        joined += u' ';
        if (quoted)
            joined += u'"';
        // Backslashes mean something only before a double quote, so a run of
        // them is written once its follower is known.
        std::size_t backslashes = 0;
        for (const char16_t unit : text) {
            if (unit == u'\\') {
                ++backslashes;
                continue;
            }
            if (unit == u'"')
                joined.append(backslashes * 2 + 1, u'\\');
            else
                joined.append(backslashes, u'\\');
            backslashes = 0;
            joined += unit;
        }
        // The closing quote must not be taken as escaped.
        joined.append(quoted ? backslashes * 2 : backslashes, u'\\');
        if (quoted)
            joined += u'"';
    }
    return zemCore::cString(joined.c_str(), 0, static_cast<std::int32_t>(joined.size()));
}

}  // namespace zemIO
