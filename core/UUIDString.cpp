/*
 * Wraps the UUID text made by the host in a cString.
 */
#include "core/UUIDString.h"

#include "host/system/uuid.h"

namespace zemCore {

cString newUUIDString() {
    return cString(host::newUuidText());
}

}  // namespace zemCore
