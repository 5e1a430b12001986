/*
 * Holds each version in a function-local static that the first call builds, once even when threads
 * race, and later calls share by reference. Static initialisers elsewhere can therefore use these
 * versions without depending on initialisation order.
 */
#include "core/VersionConstants.h"

namespace zemCore {

const cVersion& emptyVersion() {
    static const cVersion version;
    return version;
}

const cVersion& webRequestVersion() {
    static const cVersion version(cString(u"1.1"));
    return version;
}

const cVersion& lowestPinsFileVersion() {
    static const cVersion version(cString(u"1.0"));
    return version;
}

const cVersion& highestPinsFileVersion() {
    static const cVersion version(cString(u"1.0"));
    return version;
}

const cVersion& lowestDatasetVersion() {
    static const cVersion version(cString(u"3.2"));
    return version;
}

const cVersion& highestDatasetVersion() {
    static const cVersion version(cString(u"3.6"));
    return version;
}

}  // namespace zemCore
