#include "host/text/detail/caseFold.h"

#include <unicode/uchar.h>

namespace host::detail {

namespace {

char16_t foldUnit(char16_t unit) {
    // Surrogates map to themselves. A unit is kept when its upper case would
    // not fit in one unit, so that folding never changes a text's length.
    const UChar32 upper = u_toupper(unit);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

}  // namespace

std::u16string foldCase(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& unit : folded)
        unit = foldUnit(unit);
    return folded;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && foldUnit(a[i]) != foldUnit(b[i]))
            return false;
    return true;
}

}  // namespace host::detail
