#pragma once

#include "app/bookmarks/cBookmarksParts.h"
#include "app/commands/cCommandsParts.h"
#include "app/classroom/cClassroomParts.h"
#include "app/views/cViewsParts.h"

namespace Lumivor {

// The program's one implementation of the parts seam: every room's share on
// the one virtual base, which the program's main installs.
class cProgramParts final : public cViewsParts,
                            public cCommandsParts,
                            public cBookmarksParts,
                            public cClassroomParts {};

}  // namespace Lumivor
