/*
 * Builds a cString from UTF-8 text through its converting constructor.
 */
#include "core/text/makeString.h"

namespace zemCore {

cString makeString(const char* utf8) {
    return cString(utf8);
}

}  // namespace zemCore
