#pragma once

#include <string>
#include <string_view>

namespace host::detail {

// Names of classes, windows and registered messages compare without regard to
// case, unit by unit through simple upper-casing: the same text always folds
// the same way, whatever the locale.
[[nodiscard]] std::u16string foldCase(std::u16string_view text);

[[nodiscard]] bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace host::detail
