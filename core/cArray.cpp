/*
 * Keeps cExceptionBase out of the array header, whose checked methods call this.
 */
#include "core/cArray.h"

#include "core/cExceptionBase.h"

namespace zemCore::detail {

void throwIndexOutsideArrayBounds() {
    throw cExceptionBase("Index outside of array bounds");
}

}  // namespace zemCore::detail
