#pragma once

#include "core/text/cString.h"

namespace zemVolumeApp {

// The reader a prosection model takes, by the kind of its name.
enum class ProsectionModelKind { Obj, Ply, Inventor };

// How a prosection reads one model file name (all comparisons ignoring
// case): encrypted when the name ends with ".enc" and has four or more
// characters, the reading name then being the name without that ending;
// the kind is the text after the reading name's last "." ("ply", "iv";
// anything else, none included, is OBJ). The partition cache is the stored
// name cut at its last ".", once more when encrypted, then ".pms": heart.obj
// and heart.obj.enc both give heart.pms, a name without "." gives ".pms".
struct sProsectionModelName {
    explicit sProsectionModelName(const zemCore::cString& name);

    bool encrypted = false;
    zemCore::cString readingName;
    ProsectionModelKind kind = ProsectionModelKind::Obj;
    zemCore::cString cacheName;
};

}  // namespace zemVolumeApp
