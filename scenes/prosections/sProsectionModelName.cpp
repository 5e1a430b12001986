/*
 * Works out from a model file name alone whether the file is encrypted, which reader it takes and
 * which partition cache belongs to it.
 */
#include "scenes/prosections/sProsectionModelName.h"

namespace zemVolumeApp {

namespace {

// The text before the last ".", empty when there is none.
zemCore::cString prosectionNameBeforeLastDot(const zemCore::cString& name) {
    const std::int32_t dot = name.lastIndexOf(zemCore::cString(u"."));
    // The end index is inclusive: "heart.obj" has its dot at 5 and keeps 0 to 4. A dot at 0 leaves
    // nothing before it.
    return dot > 0 ? name.substring(0, dot - 1) : zemCore::cString(u"");
}

}  // namespace

sProsectionModelName::sProsectionModelName(const zemCore::cString& name)
    : encrypted(name.length() >= 4 && name.endsWithIgnoreCase(zemCore::cString(u".enc"))),
      readingName(encrypted ? prosectionNameBeforeLastDot(name) : name) {
    const std::int32_t dot = readingName.lastIndexOf(zemCore::cString(u"."));
    const zemCore::cString extension = dot >= 0 ? readingName.substring(dot + 1) : zemCore::cString(u"");
    if (extension.equalsIgnoreCase(zemCore::cString(u"ply")))
        kind = ProsectionModelKind::Ply;
    else if (extension.equalsIgnoreCase(zemCore::cString(u"iv")))
        kind = ProsectionModelKind::Inventor;
    // Cut from the full name, not the reading name: "heart.obj.enc" becomes "heart.obj", then
    // "heart".
    cacheName = prosectionNameBeforeLastDot(name);
    if (encrypted) cacheName = prosectionNameBeforeLastDot(cacheName);
    cacheName = cacheName + u".pms";
}

}  // namespace zemVolumeApp
