/*
 * Answers for parts that have no implementation in two ways: the makers of managers, handler,
 * tools and the two content views return null, and the other members end in one throwing helper. A
 * caller must therefore test those makers' results before use. No member reads its arguments or
 * any state, so the order of calls makes no difference.
 */
#include "app/lumivor/cUnbuiltRoomParts.h"

#include "core/cExceptionBase.h"

namespace Lumivor {

namespace {

// The [[noreturn]] lets members with a return type end in this call without a return statement. It
// must never return normally, as running off the end of such a member is undefined behaviour. The
// message is the same for every caller, so the call stack is what tells them apart.
[[noreturn]] void notBuilt() {
    throw zemCore::cExceptionBase(zemCore::cString(u"A part the program does not build yet was called"));
}

}  // namespace

std::shared_ptr<cDevelopment> cUnbuiltRoomParts::makeDevelopment() {
    return nullptr;
}

std::shared_ptr<cMenuManager> cUnbuiltRoomParts::makeMenuManager() {
    return nullptr;
}

std::shared_ptr<cApplicationMenuHandler> cUnbuiltRoomParts::makeMenuHandler() {
    return nullptr;
}

std::shared_ptr<cToolbarManager> cUnbuiltRoomParts::makeToolbarManager() {
    return nullptr;
}

// Throws where the makers above return null, so a caller cannot go on to put an empty pointer into
// a window.
std::shared_ptr<zemUI::cComponent> cUnbuiltRoomParts::makeDissectionArea() {
    notBuilt();
}

// Throws for every axis, with or without a marker.
std::shared_ptr<zemUI::cComponent> cUnbuiltRoomParts::makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) {
    notBuilt();
}

std::shared_ptr<zemUI::cComponent> cUnbuiltRoomParts::makeProsectionArea() {
    notBuilt();
}

// Both addresses are ignored; nothing is loaded or checked before the null is returned.
std::shared_ptr<cLessonView> cUnbuiltRoomParts::makeLessonView(const zemIO::cURI& home, const zemIO::cURI& localIndex) {
    return nullptr;
}

std::shared_ptr<cAnatomyView> cUnbuiltRoomParts::makeAnatomyView() {
    return nullptr;
}

// Takes the manager by reference, so a caller holding the null from makeMenuManager has nothing
// valid to pass and must stop before this call.
std::shared_ptr<zemUI::cMenuBar> cUnbuiltRoomParts::getMenuBar(cMenuManager& menus) {
    notBuilt();
}

std::shared_ptr<zemUI::cMenuItem> cUnbuiltRoomParts::getMenuItem(cMenuManager& menus, const zemCore::cString& key) {
    notBuilt();
}

std::shared_ptr<zemUI::cClipboardMenuController> cUnbuiltRoomParts::getEditClipboardController(cMenuManager& menus) {
    notBuilt();
}

std::shared_ptr<zemUI::cToolbar> cUnbuiltRoomParts::getToolbar(cToolbarManager& toolbar) {
    notBuilt();
}

std::shared_ptr<zemUI::cComponent> cUnbuiltRoomParts::getComponent(cLessonView& lesson) {
    notBuilt();
}

std::shared_ptr<zemUI::cComponent> cUnbuiltRoomParts::getComponent(cAnatomyView& anatomy) {
    notBuilt();
}

// The members without a result throw too, so an address or question is not dropped silently.
void cUnbuiltRoomParts::openURL(cLessonView& lesson, const zemIO::cURI& address) {
    notBuilt();
}

void cUnbuiltRoomParts::setTutorialAddress(cLessonView& lesson, const zemIO::cURI& address) {
    notBuilt();
}

void cUnbuiltRoomParts::setQuestion(cLessonView& lesson, const std::shared_ptr<zemUI::cQuestion>& question) {
    notBuilt();
}

void cUnbuiltRoomParts::indexLoaded(cLessonView& lesson) {
    notBuilt();
}

// Throws instead of answering false, so these three tests cannot be used to probe an arbitrary
// component.
bool cUnbuiltRoomParts::isDissectionArea(const zemUI::cComponent& area) {
    notBuilt();
}

bool cUnbuiltRoomParts::isCrossSectionArea(const zemUI::cComponent& area) {
    notBuilt();
}

bool cUnbuiltRoomParts::isProsectionArea(const zemUI::cComponent& area) {
    notBuilt();
}

std::shared_ptr<zemVolumeApp::cCrossSectionView> cUnbuiltRoomParts::getCrossSectionView(zemUI::cComponent& area) {
    notBuilt();
}

void cUnbuiltRoomParts::setSelected(zemUI::cComponent& area, bool selected) {
    notBuilt();
}

bool cUnbuiltRoomParts::isSelected(zemUI::cComponent& area) {
    notBuilt();
}

// A reference cannot be null, so without an event object to hand out, throwing is the way to
// answer.
zemCore::EventBase<bool>& cUnbuiltRoomParts::selectionChanged(zemUI::cComponent& area) {
    notBuilt();
}

std::shared_ptr<zemUI::cGraphicsView3D> cUnbuiltRoomParts::getModelSceneView(zemUI::cComponent& dissectionArea) {
    notBuilt();
}

std::shared_ptr<zemUI::cGraphicsView3D> cUnbuiltRoomParts::getProsectionSceneView(zemUI::cComponent& prosectionArea) {
    notBuilt();
}

std::shared_ptr<zemVolumeApp::c3DScene> cUnbuiltRoomParts::get3DScene(zemUI::cGraphicsView3D& modelSceneView) {
    notBuilt();
}

std::shared_ptr<zemUI::cGraphicsView3D> cUnbuiltRoomParts::createClone(zemUI::cGraphicsView3D& modelSceneView) {
    notBuilt();
}

void cUnbuiltRoomParts::showStandardView(zemUI::cGraphicsView3D& sceneView, int view) {
    notBuilt();
}

void cUnbuiltRoomParts::setCamera(zemUI::cGraphicsView3D& sceneView, const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target, const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& viewExtent) {
    notBuilt();
}

std::shared_ptr<zemGraphics::cTransform> cUnbuiltRoomParts::getPlacementNode(zemVolumeApp::c3DScene& scene) {
    notBuilt();
}

std::shared_ptr<zemGraphics::cTransform> cUnbuiltRoomParts::getScaleNode(zemVolumeApp::c3DScene& scene) {
    notBuilt();
}

void cUnbuiltRoomParts::fitViewExtent(zemUI::cGraphicsView3D& prosectionSceneView) {
    notBuilt();
}

std::shared_ptr<cDissectionAreaInterface> cUnbuiltRoomParts::getDissectionAreaInterface(zemUI::cComponent& area) {
    notBuilt();
}

std::shared_ptr<cCrossSectionAreaInterface> cUnbuiltRoomParts::getCrossSectionAreaInterface(zemUI::cComponent& area) {
    notBuilt();
}

}  // namespace Lumivor
