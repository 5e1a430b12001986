/*
 * Keeps each word in a function-local static and hands out a mutable reference to it.
 */
#include "core/text/SideWords.h"

namespace zemCore {

cMultilingualString& leftSideWord() {
    static cMultilingualString word(cString(u"Left"));
    return word;
}

cMultilingualString& rightSideWord() {
    static cMultilingualString word(cString(u"Right"));
    return word;
}

}  // namespace zemCore
