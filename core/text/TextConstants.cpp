/*
 * Builds constant texts in function-local statics, passing each through sharedText before a caller
 * can see it.
 */
#include "core/text/TextConstants.h"

namespace zemCore {
namespace {

cString sharedText(const char16_t* text) {
    cString made(text);
    // Called for its side effect of storing the UTF-8 copy while no other thread knows the string.
    made.utf8();
    return made;
}

}  // namespace

const cString& emptyString() {
    static const cString empty = sharedText(u"");
    return empty;
}

const std::array<cString, 8>& numericTypeNames() {
    static const std::array<cString, 8> names = {
        sharedText(u"char"), sharedText(u"uchar"), sharedText(u"short"), sharedText(u"ushort"),
        sharedText(u"int"),  sharedText(u"uint"),  sharedText(u"float"), sharedText(u"double"),
    };
    return names;
}

}  // namespace zemCore
