#include "app/classroom/cClassroomParts.h"

#include "app/classroom/cSharedStateManagerDesktop.h"

namespace Lumivor {

std::shared_ptr<cSharedStateManager> cClassroomParts::makeSharedStateManager() {
    return makeSharedStateManagerDesktop();
}

}  // namespace Lumivor
