/*
 * Judges the text alone, component by component, counting how deep below the folder it stands.
 */
#include "io/isPathInsideFolder.h"

#include <algorithm>

namespace zemIO {

bool isPathInsideFolder(std::string_view name) {
    // A NUL ends the name early for whatever stops at it.
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    int depth = 0;
    std::size_t start = 0;
    // With <= a trailing separator still yields a last, empty component, so "a/" is refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view component = name.substr(start, end - start);
        if (component.empty())
            return false;
        if (component == "..") {
            if (--depth < 0)
                return false;
        } else if (component != ".") {
            ++depth;
        }
        start = end + 1;
    }
    // "a/.." ends at depth 0, the folder itself, which is no file inside it.
    return depth > 0;
}

}  // namespace zemIO
