/*
 * Supplies the application with the concrete classroom objects behind its abstract interfaces, so
 * that callers depend on the base types alone. Each maker returns a new object or passes the call
 * to the factory that does.
 */
#include "app/classroom/cClassroomParts.h"

#include "app/classroom/cClassroomManagerDesktop.h"
#include "app/classroom/cClassroomPopup.h"
#include "app/classroom/cSharedStateManagerDesktop.h"
#include "app/classroom/cSynchronizedStateClient.h"

namespace Lumivor {

std::shared_ptr<cClassroomManager> cClassroomParts::makeClassroomManager() {
    return std::make_shared<cClassroomManagerDesktop>();
}

std::shared_ptr<cSharedStateManager> cClassroomParts::makeSharedStateManager() {
    return makeSharedStateManagerDesktop();
}

std::shared_ptr<cSynchronizedStateClient> cClassroomParts::makeSynchronizedStateClient(
    int synchronizationMask, const std::vector<std::uint8_t>& bytes) {
    return std::make_shared<cSynchronizedStateClient>(synchronizationMask, bytes);
}

// Blocks the caller until the list is loaded or its failure reported.
void cClassroomParts::requestClassroomList(cClassroomManager& classrooms) { classrooms.requestServerList(); }

// The popup comes back with its content already built.
std::shared_ptr<zemUI::cPopupWindow> cClassroomParts::makeClassroomPopup() { return cClassroomPopup::create(); }

}  // namespace Lumivor
