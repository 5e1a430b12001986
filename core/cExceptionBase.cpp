#include "core/cExceptionBase.h"

namespace zemCore {

cExceptionBase::cExceptionBase(const cString& text) {
    message = text;
}

}  // namespace zemCore
