#include "core/cHashMap.h"

#include "core/cExceptionBase.h"

namespace ulkUtilities::detail {

void throwInvalidKey() {
    throw zemCore::cExceptionBase("Invalid key.");
}

}  // namespace ulkUtilities::detail
