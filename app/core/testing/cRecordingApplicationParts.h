/*
 * Records calls made through the application parts in one ordered list and answers them with
 * objects a test can compare. Makers of managers and views go through standIn(), makers of areas
 * through keep(), and calls that have no object to offer through record(); all three log first.
 * Later calls take an area back and recognise it by casting to cTestArea. Lookups such as the area
 * kind tests, the scene views and the scene nodes leave no entry, so a test can't expect them in
 * the list.
 */
#pragma once

#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cTestAreas.h"

#include "scenes/pins/cPinManager.h"

#include "render/dx11/cNativeOnscreenContext3DDX.h"

#include "scene/nodes/cTransform.h"

#include "io/cURI.h"

#include "core/EventBase.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LumivorTest {

// The application parts of the core's tests: each call is logged by name in
// order. The makers of the higher rooms' classes, whose definitions the core
// never sees, answer distinct stand-in pointers that are only compared and
// passed on, never used; the pin manager is a real one. The areas are real
// components (cTestArea) with real views, the lesson and anatomy views'
// components plain containers; the 3D scene and its placement and scale
// nodes are whatever a test sets (none at first). The seam is a virtual
// base, so that a room's tests can join their room's share of the seam to
// this one.
class cRecordingApplicationParts : public virtual Lumivor::cApplicationParts {
public:
    // Public so that a test can compare it with an expected sequence or clear it between steps.
    // Entries are bare names without arguments; the two getComponent() overloads are told apart by
    // "(lesson)" and "(anatomy)".
    std::vector<std::string> calls;
    // The arguments of the last makers that take some.
    bool autoHighlight = false;
    // Holds 0 until makeSynchronizedStateClient() runs; a later call overwrites both the mask and
    // the bytes.
    int synchronizationMask = 0;
    std::vector<std::uint8_t> synchronizationBytes;

    std::shared_ptr<Lumivor::cPlaneManager> makePlaneManager() override { return standIn<Lumivor::cPlaneManager>("makePlaneManager"); }
    // Logs by hand because it returns a new, usable object and so can't go through standIn().
    std::shared_ptr<zemVolumeApp::cPinManager> makePinManager() override {
        calls.push_back("makePinManager");
        return std::make_shared<zemVolumeApp::cPinManager>();
    }
    std::shared_ptr<Lumivor::cModelManager> makeModelManager(bool autoHighlightOn) override {
        autoHighlight = autoHighlightOn;
        return standIn<Lumivor::cModelManager>("makeModelManager");
    }
    std::shared_ptr<Lumivor::cFavoritesManager> makeFavoritesManager() override {
        return standIn<Lumivor::cFavoritesManager>("makeFavoritesManager");
    }
    std::shared_ptr<Lumivor::cClassroomManager> makeClassroomManager() override {
        return standIn<Lumivor::cClassroomManager>("makeClassroomManager");
    }
    std::shared_ptr<Lumivor::cSharedStateManager> makeSharedStateManager() override {
        return standIn<Lumivor::cSharedStateManager>("makeSharedStateManager");
    }
    std::shared_ptr<Lumivor::cSynchronizedStateClient> makeSynchronizedStateClient(
        int mask, const std::vector<std::uint8_t>& bytes) override {
        synchronizationMask = mask;
        synchronizationBytes = bytes;
        return standIn<Lumivor::cSynchronizedStateClient>("makeSynchronizedStateClient");
    }
    std::shared_ptr<Lumivor::cDevelopment> makeDevelopment() override { return standIn<Lumivor::cDevelopment>("makeDevelopment"); }
    std::shared_ptr<Lumivor::cMenuManager> makeMenuManager() override { return standIn<Lumivor::cMenuManager>("makeMenuManager"); }
    std::shared_ptr<Lumivor::cApplicationMenuHandler> makeMenuHandler() override {
        return standIn<Lumivor::cApplicationMenuHandler>("makeMenuHandler");
    }
    std::shared_ptr<Lumivor::cToolbarManager> makeToolbarManager() override {
        return standIn<Lumivor::cToolbarManager>("makeToolbarManager");
    }
    // No popups: the buttons have none.
    std::shared_ptr<zemUI::cPopupWindow> makeFavoritesPopup() override {
        return record<zemUI::cPopupWindow>("makeFavoritesPopup");
    }
    std::shared_ptr<zemUI::cPopupWindow> makeClassroomPopup() override {
        return record<zemUI::cPopupWindow>("makeClassroomPopup");
    }
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override {
        return keep("makeDissectionArea", makeTestArea(cTestArea::Kind::Dissection, 0, std::nullopt));
    }
    // The axis and the optional marker are handed on to the test area, so areas made for different
    // axes can be told apart even though their log entries are the same.
    std::shared_ptr<zemUI::cComponent> makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) override {
        return keep("makeCrossSectionArea", makeTestArea(cTestArea::Kind::CrossSection, axis, marker));
    }
    std::shared_ptr<zemUI::cComponent> makeProsectionArea() override {
        return keep("makeProsectionArea", makeTestArea(cTestArea::Kind::Prosection, 0, std::nullopt));
    }
    // Both addresses are kept for the test to inspect, as the log entry holds just the name.
    std::shared_ptr<Lumivor::cLessonView> makeLessonView(const zemIO::cURI& home, const zemIO::cURI& index) override {
        lessonHome = home;
        lessonIndex = index;
        return standIn<Lumivor::cLessonView>("makeLessonView");
    }
    std::shared_ptr<Lumivor::cAnatomyView> makeAnatomyView() override { return standIn<Lumivor::cAnatomyView>("makeAnatomyView"); }

    // The managers as the store holds them, unlogged: a lookup, not a call on
    // a higher room.
    std::shared_ptr<Lumivor::cPlaneManager> getPlaneManager(Lumivor::cPropertyStore& store) override {
        return store.getPlaneManager(Lumivor::KVRProperty::PlaneManager);
    }
    std::shared_ptr<Lumivor::cMenuManager> getMenuManager(Lumivor::cPropertyStore& store) override {
        return store.getMenuManager(Lumivor::KVRProperty::MenuManager);
    }
    std::shared_ptr<Lumivor::cSharedStateManager> getSharedStateManager(Lumivor::cPropertyStore& store) override {
        return store.getSharedStateManager(Lumivor::KVRProperty::SharedStateManager);
    }
    // Answers with an empty list, so code that loops over the planes has nothing to visit.
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(Lumivor::cPlaneManager&) override {
        calls.push_back("getPlanes");
        return {};
    }
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(Lumivor::cPlaneManager&, int) override {
        return record<zemVolumeApp::cPlane>("getPlane");
    }
    void loadFavorites(Lumivor::cFavoritesManager&) override { calls.push_back("loadFavorites"); }
    void makeFavoritesReady(Lumivor::cFavoritesManager&) override { calls.push_back("makeFavoritesReady"); }
    void importBookmarkPack(Lumivor::cFavoritesManager&, const zemIO::cFile&, const std::shared_ptr<zemUI::cWindow>&) override {
        calls.push_back("importBookmarkPack");
    }
    // Answers false for every address, so a caller that branches on it takes the path for ordinary
    // addresses.
    bool isShareLink(const zemIO::cURI&) override {
        calls.push_back("isShareLink");
        return false;
    }
    // Calls done before returning, not later, and with a null state, so the caller's failure path
    // runs inside this call. The log entry comes first, which puts anything done logs after
    // "openSharedState". An empty done is allowed.
    void openSharedState(Lumivor::cSharedStateManager&, const zemIO::cURI&, unsigned,
                         std::function<void(std::shared_ptr<Lumivor::cStateInterface>)> done) override {
        calls.push_back("openSharedState");
        if (done) done(nullptr);
    }
    void requestClassroomList(Lumivor::cClassroomManager&) override { calls.push_back("requestClassroomList"); }
    std::shared_ptr<zemUI::cMenuBar> getMenuBar(Lumivor::cMenuManager&) override { return record<zemUI::cMenuBar>("getMenuBar"); }
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(Lumivor::cMenuManager&, const zemCore::cString&) override {
        return record<zemUI::cMenuItem>("getMenuItem");
    }
    std::shared_ptr<zemUI::cClipboardMenuController> getEditClipboardController(Lumivor::cMenuManager&) override {
        return record<zemUI::cClipboardMenuController>("getEditClipboardController");
    }
    std::shared_ptr<zemUI::cToolbar> getToolbar(Lumivor::cToolbarManager&) override { return record<zemUI::cToolbar>("getToolbar"); }
    // Returns the same component on every call, whichever lesson view is passed, until a test
    // assigns another one to lessonComponent.
    std::shared_ptr<zemUI::cComponent> getComponent(Lumivor::cLessonView&) override {
        calls.push_back("getComponent(lesson)");
        return lessonComponent;
    }
    std::shared_ptr<zemUI::cComponent> getComponent(Lumivor::cAnatomyView&) override {
        calls.push_back("getComponent(anatomy)");
        return anatomyComponent;
    }
    void openURL(Lumivor::cLessonView&, const zemIO::cURI&) override { calls.push_back("openURL"); }
    // Keeps the address of the last call; earlier ones remain visible just as entries in the log.
    void setTutorialAddress(Lumivor::cLessonView&, const zemIO::cURI& address) override {
        tutorialAddress = address;
        calls.push_back("setTutorialAddress");
    }
    void setQuestion(Lumivor::cLessonView&, const std::shared_ptr<zemUI::cQuestion>&) override { calls.push_back("setQuestion"); }
    void indexLoaded(Lumivor::cLessonView&) override { calls.push_back("indexLoaded"); }
    bool isDissectionArea(const zemUI::cComponent& area) override { return isArea(area, cTestArea::Kind::Dissection); }
    bool isCrossSectionArea(const zemUI::cComponent& area) override { return isArea(area, cTestArea::Kind::CrossSection); }
    bool isProsectionArea(const zemUI::cComponent& area) override { return isArea(area, cTestArea::Kind::Prosection); }
    // The area interfaces of the test areas: the dissection area's records
    // what undo sets into calls, a cross-section area's answers its view.
    std::shared_ptr<Lumivor::cDissectionAreaInterface> getDissectionAreaInterface(zemUI::cComponent& area) override {
        auto* test = dynamic_cast<cTestArea*>(&area);
        if (!test || test->kind != cTestArea::Kind::Dissection) return nullptr;
        return std::make_shared<cTestDissectionAreaInterface>(calls);
    }
    // Relies on getCrossSectionView() to decide: without a cross-section view there is no
    // interface, and the result is null.
    std::shared_ptr<Lumivor::cCrossSectionAreaInterface> getCrossSectionAreaInterface(zemUI::cComponent& area) override {
        const auto view = getCrossSectionView(area);
        return view ? std::make_shared<cTestCrossSectionAreaInterface>(view) : nullptr;
    }
    // Tests the type of the view, not the kind of the area. A component that isn't a test area, or
    // whose view is of another type, gives null.
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getCrossSectionView(zemUI::cComponent& area) override {
        auto* test = dynamic_cast<cTestArea*>(&area);
        return test ? std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(test->view) : nullptr;
    }
    // The entry is logged even when the component isn't a test area and nothing gets selected.
    void setSelected(zemUI::cComponent& area, bool selected) override {
        calls.push_back("setSelected");
        if (auto* test = dynamic_cast<cTestArea*>(&area)) test->setSelected(selected);
    }
    // The return type is a reference, so there must be an event to return for any component. Test
    // areas return their own; everything else shares mSelectionChanged, where listeners of
    // different components would meet.
    zemCore::EventBase<bool>& selectionChanged(zemUI::cComponent& area) override {
        calls.push_back("selectionChanged");
        auto* test = dynamic_cast<cTestArea*>(&area);
        return test ? test->selectionChanged : mSelectionChanged;
    }
    // Null unless the component is a test area of the dissection kind, so passing a prosection
    // area here yields nothing.
    std::shared_ptr<zemUI::cGraphicsView3D> getModelSceneView(zemUI::cComponent& area) override {
        return viewOf(area, cTestArea::Kind::Dissection);
    }
    std::shared_ptr<zemUI::cGraphicsView3D> getProsectionSceneView(zemUI::cComponent& area) override {
        return viewOf(area, cTestArea::Kind::Prosection);
    }
    // The view passed in is ignored: all views report the one scene the test has set.
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene(zemUI::cGraphicsView3D&) override { return scene3D; }
    // Builds a fresh test view named "clone" and takes nothing from the view passed in, so a test
    // can't use the result to check that contents were carried over.
    std::shared_ptr<zemUI::cGraphicsView3D> createClone(zemUI::cGraphicsView3D&) override {
        calls.push_back("createClone");
        auto clone = std::make_shared<cTestView3D>("clone");
        // A window that can show stereo, so that a request for it shows.
        clone->getRenderContext()->stereoSupported = true;
        return clone;
    }
    // Keeps the last view number asked for; the log alone doesn't show which view it was.
    void showStandardView(zemUI::cGraphicsView3D&, int view) override {
        standardView = view;
        calls.push_back("showStandardView");
    }
    void setCamera(zemUI::cGraphicsView3D&, const zemMath::Vector3<float>&, const zemMath::Vector3<float>&,
                   const zemMath::Vector3<float>&, const zemMath::Vector2<float>&) override {
        calls.push_back("setCamera");
    }
    // Like the scale node, this is one pointer for all scenes, and it is null until a test sets
    // it.
    std::shared_ptr<zemGraphics::cTransform> getPlacementNode(zemVolumeApp::c3DScene&) override { return placementNode; }
    std::shared_ptr<zemGraphics::cTransform> getScaleNode(zemVolumeApp::c3DScene&) override { return scaleNode; }

    // The areas in the order they were made.
    std::vector<std::shared_ptr<cTestArea>> areas;
    // Made together with this object, so getComponent() has something to return without any setup.
    std::shared_ptr<zemUI::cComponent> lessonComponent = std::make_shared<zemUITest::cTestContainer>("lesson");
    std::shared_ptr<zemUI::cComponent> anatomyComponent = std::make_shared<zemUITest::cTestContainer>("anatomy");
    zemIO::cURI lessonHome, lessonIndex, tutorialAddress;
    // Stays -1 until showStandardView() is called, which lets a test tell "not called" from view
    // 0.
    int standardView = -1;
    std::shared_ptr<zemVolumeApp::c3DScene> scene3D;
    std::shared_ptr<zemGraphics::cTransform> placementNode;
    std::shared_ptr<zemGraphics::cTransform> scaleNode;

private:
    // A distinct address for each stand-in, kept alive by its pointer.
    struct alignas(std::max_align_t) sToken {
        // The bytes are not read or written here. They give the token a size, and the strict
        // alignment of the struct makes its address suitable for a pointer to any type of ordinary
        // alignment.
        unsigned char bytes[64];
    };

    // Makes a pointer of type T without making a T, which is why T may be a class that is only
    // declared. The result serves for comparison and passing on; reading through it would treat
    // the token's bytes as a T.
    template <typename T>
    std::shared_ptr<T> standIn(const char* call) {
        calls.push_back(call);
        auto token = std::make_shared<sToken>();
        // The aliasing constructor shares ownership of the token while pointing at its address as
        // a T. When the last copy goes, the token is destroyed and no destructor of T is called.
        // Addresses are distinct only among tokens still alive: once one is released, a later
        // token may get the same address, so a test should hold on to the pointers it compares.
        return std::shared_ptr<T>(token, static_cast<T*>(static_cast<void*>(token.get())));
    }

    // Calls that answer objects the core only passes on: none here.
    template <typename T>
    std::shared_ptr<T> record(const char* call) {
        // The entry is the whole effect: the caller gets null and must be able to go on without
        // the object.
        calls.push_back(call);
        return nullptr;
    }

    // Keeps a second owner in areas, so a test can still reach an area after the code under test
    // has let go of it. The list keeps the concrete type, while the caller sees a plain component.
    std::shared_ptr<zemUI::cComponent> keep(const char* call, std::shared_ptr<cTestArea> area) {
        calls.push_back(call);
        areas.push_back(area);
        return area;
    }

    // Casting a pointer gives null for a foreign component, where casting a reference would throw;
    // such a component simply doesn't match.
    static bool isArea(const zemUI::cComponent& area, cTestArea::Kind kind) {
        const auto* test = dynamic_cast<const cTestArea*>(&area);
        return test && test->kind == kind;
    }

    // Both the cast and the kind must match before the view is handed out. The result shares
    // ownership with the area, so repeated calls return the same view as long as the area keeps
    // it.
    static std::shared_ptr<zemUI::cGraphicsView3D> viewOf(zemUI::cComponent& area, cTestArea::Kind kind) {
        auto* test = dynamic_cast<cTestArea*>(&area);
        return test && test->kind == kind ? test->view : nullptr;
    }

    // Fallback event for components that aren't test areas; it lives as long as this object, and
    // so does the reference handed out by selectionChanged().
    zemCore::EventBase<bool> mSelectionChanged;
};

}  // namespace LumivorTest
