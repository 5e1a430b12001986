#pragma once

#include "core/EventBase.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zemIO {
class cFile;
class cURI;
}
namespace zemUI {
class cClipboardMenuController;
class cComponent;
class cGraphicsView3D;
class cMenuBar;
class cMenuItem;
class cPopupWindow;
class cQuestion;
class cToolbar;
class cWindow;
}
namespace zemGraphics {
class cTransform;
}
namespace zemVolumeApp {
class c3DScene;
class cCrossSectionView;
class cPinManager;
class cPlane;
}

namespace Lumivor {

class cAnatomyView;
class cApplicationMenuHandler;
class cCrossSectionAreaInterface;
class cDissectionAreaInterface;
class cClassroomManager;
class cDevelopment;
class cFavoritesManager;
class cLessonView;
class cMenuManager;
class cModelManager;
class cPlaneManager;
class cPropertyStore;
class cSharedStateManager;
class cStateInterface;
class cSynchronizedStateClient;
class cToolbarManager;

// The one way from app/core to the higher rooms of the library (views,
// commands, bookmarks, classroom): the makers of what the core constructs,
// and the calls the core makes on those objects, which it only knows by
// name; also the ways of a room to a higher one's objects (the area menus
// to the menu bar's items, the toolbar to the bookmarks and classroom
// popups). The program installs the one implementation at start, before the
// application object starts; each room implements the makers and calls of
// the classes it builds. Tests of the core install a recording double
// (testing/cRecordingApplicationParts). Main thread, except where the
// start-up thread makes the managers and the main window while it runs.
class cApplicationParts {
public:
    virtual ~cApplicationParts() = default;

    // --- Makers ---
    virtual std::shared_ptr<cPlaneManager> makePlaneManager() = 0;
    // A cKVRPinManager, handed over as the pin manager it derives from.
    virtual std::shared_ptr<zemVolumeApp::cPinManager> makePinManager() = 0;
    virtual std::shared_ptr<cModelManager> makeModelManager(bool autoHighlight) = 0;
    // The manager keeps a weak reference to itself.
    virtual std::shared_ptr<cFavoritesManager> makeFavoritesManager() = 0;
    // The desktop classroom manager.
    virtual std::shared_ptr<cClassroomManager> makeClassroomManager() = 0;
    virtual std::shared_ptr<cSharedStateManager> makeSharedStateManager() = 0;
    virtual std::shared_ptr<cSynchronizedStateClient> makeSynchronizedStateClient(
        int synchronizationMask, const std::vector<std::uint8_t>& bytes) = 0;
    // Its making sets DeveloperToolsShown.
    virtual std::shared_ptr<cDevelopment> makeDevelopment() = 0;
    virtual std::shared_ptr<cMenuManager> makeMenuManager() = 0;
    virtual std::shared_ptr<cApplicationMenuHandler> makeMenuHandler() = 0;
    virtual std::shared_ptr<cToolbarManager> makeToolbarManager() = 0;
    // The areas of the main window, each made with make_shared so that it
    // knows its own shared pointer. A cross-section area's axis is 0 sagittal,
    // 1 coronal, 2 axial; an auxiliary area has a marker and samples the
    // dataset's second colour volume.
    virtual std::shared_ptr<zemUI::cComponent> makeDissectionArea() = 0;
    virtual std::shared_ptr<zemUI::cComponent> makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) = 0;
    virtual std::shared_ptr<zemUI::cComponent> makeProsectionArea() = 0;
    virtual std::shared_ptr<cLessonView> makeLessonView(const zemIO::cURI& home, const zemIO::cURI& localIndex) = 0;
    virtual std::shared_ptr<cAnatomyView> makeAnatomyView() = 0;

    // --- The higher rooms' managers the core calls on ---
    // Each as the store holds it (empty before it is published), through the
    // typed accessor of the room that owns it.
    virtual std::shared_ptr<cPlaneManager> getPlaneManager(cPropertyStore& store) = 0;
    virtual std::shared_ptr<cMenuManager> getMenuManager(cPropertyStore& store) = 0;
    virtual std::shared_ptr<cSharedStateManager> getSharedStateManager(cPropertyStore& store) = 0;

    // --- Plane manager ---
    // Its section planes, in its order; what the application state applies
    // and captures.
    virtual std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(cPlaneManager& planes) = 0;
    // The plane of a kind (0 sagittal, 1 coronal, 2 transverse); empty for
    // another number.
    virtual std::shared_ptr<zemVolumeApp::cPlane> getPlane(cPlaneManager& planes, int kind) = 0;

    // --- Favorites ---
    // The user's bookmarks, then the built-in bookmark pack.
    virtual void loadFavorites(cFavoritesManager& favorites) = 0;
    // After the user interface exists: the configured packs, the ready flag
    // and the ready event.
    virtual void makeFavoritesReady(cFavoritesManager& favorites) = 0;
    virtual void importBookmarkPack(cFavoritesManager& favorites, const zemIO::cFile& pack,
                                    const std::shared_ptr<zemUI::cWindow>& owner) = 0;

    // --- Share links ---
    // Whether the address is a link to a shared state of the web service.
    virtual bool isShareLink(const zemIO::cURI& address) = 0;
    // Loads the state behind the link and applies the parts of the mask;
    // done hears the state, or none when the load failed, on the main thread.
    virtual void openSharedState(cSharedStateManager& manager, const zemIO::cURI& link, unsigned applyMask,
                                 std::function<void(std::shared_ptr<cStateInterface>)> done) = 0;

    // --- Classroom ---
    virtual void requestClassroomList(cClassroomManager& classrooms) = 0;

    // --- Menus and toolbar ---
    virtual std::shared_ptr<zemUI::cMenuBar> getMenuBar(cMenuManager& menus) = 0;
    // The item of a fixed key ("Set Default App"); empty when there is none.
    virtual std::shared_ptr<zemUI::cMenuItem> getMenuItem(cMenuManager& menus, const zemCore::cString& key) = 0;
    virtual std::shared_ptr<zemUI::cClipboardMenuController> getEditClipboardController(cMenuManager& menus) = 0;
    virtual std::shared_ptr<zemUI::cToolbar> getToolbar(cToolbarManager& toolbar) = 0;
    // The popups of the toolbar's Bookmarks and Classrooms buttons, a new
    // one each call; empty: the button has no popup.
    virtual std::shared_ptr<zemUI::cPopupWindow> makeFavoritesPopup() = 0;
    virtual std::shared_ptr<zemUI::cPopupWindow> makeClassroomPopup() = 0;

    // --- Lesson and anatomy views ---
    virtual std::shared_ptr<zemUI::cComponent> getComponent(cLessonView& lesson) = 0;
    virtual std::shared_ptr<zemUI::cComponent> getComponent(cAnatomyView& anatomy) = 0;
    // Opens the link in the lesson pane by its scheme.
    virtual void openURL(cLessonView& lesson, const zemIO::cURI& address) = 0;
    virtual void setTutorialAddress(cLessonView& lesson, const zemIO::cURI& address) = 0;
    virtual void setQuestion(cLessonView& lesson, const std::shared_ptr<zemUI::cQuestion>& question) = 0;
    virtual void indexLoaded(cLessonView& lesson) = 0;

    // --- Areas: what the UI manager asks of them ---
    virtual bool isDissectionArea(const zemUI::cComponent& area) = 0;
    virtual bool isCrossSectionArea(const zemUI::cComponent& area) = 0;
    virtual bool isProsectionArea(const zemUI::cComponent& area) = 0;
    // A cross-section area's view; empty for any other area.
    virtual std::shared_ptr<zemVolumeApp::cCrossSectionView> getCrossSectionView(zemUI::cComponent& area) = 0;
    // A cross-section area's selection; its event fires (selected) only on a change.
    virtual void setSelected(zemUI::cComponent& area, bool selected) = 0;
    virtual zemCore::EventBase<bool>& selectionChanged(zemUI::cComponent& area) = 0;
    // The dissection area's 3D view (its controller's model scene view) and
    // the prosection area's scene view: their cameras, renderers and pivot
    // points are those of any 3D graphics view.
    virtual std::shared_ptr<zemUI::cGraphicsView3D> getModelSceneView(zemUI::cComponent& dissectionArea) = 0;
    virtual std::shared_ptr<zemUI::cGraphicsView3D> getProsectionSceneView(zemUI::cComponent& prosectionArea) = 0;
    // The 3D scene a model scene view shows.
    virtual std::shared_ptr<zemVolumeApp::c3DScene> get3DScene(zemUI::cGraphicsView3D& modelSceneView) = 0;
    // A clone of a model scene view on the same scene, for the second window.
    virtual std::shared_ptr<zemUI::cGraphicsView3D> createClone(zemUI::cGraphicsView3D& modelSceneView) = 0;
    // Standard views 0 to 5 of a model scene view; 1 to 5 (else 0) of a
    // prosection scene view.
    virtual void showStandardView(zemUI::cGraphicsView3D& sceneView, int view) = 0;
    // The camera moves to the position and looks at the target with the up
    // direction; the view fits the extent (width and height at the target).
    virtual void setCamera(zemUI::cGraphicsView3D& sceneView, const zemMath::Vector3<float>& position,
                           const zemMath::Vector3<float>& target, const zemMath::Vector3<float>& up,
                           const zemMath::Vector2<float>& viewExtent) = 0;
    // The placement node (translation and rotation) and the scale node of
    // the application's 3D scene; empty for a scene without them.
    virtual std::shared_ptr<zemGraphics::cTransform> getPlacementNode(zemVolumeApp::c3DScene& scene) = 0;
    virtual std::shared_ptr<zemGraphics::cTransform> getScaleNode(zemVolumeApp::c3DScene& scene) = 0;

    // --- Areas: what undo asks of them, through the state services ---
    // The dissection area and a cross-section area as the state's two area
    // interfaces; empty for an area of another class.
    virtual std::shared_ptr<cDissectionAreaInterface> getDissectionAreaInterface(zemUI::cComponent& area) = 0;
    virtual std::shared_ptr<cCrossSectionAreaInterface> getCrossSectionAreaInterface(zemUI::cComponent& area) = 0;
};

// Installed by the program's main before the application starts; null
// removes it.
void installApplicationParts(std::shared_ptr<cApplicationParts> parts);
// Throws cExceptionBase "No application parts installed" before that.
cApplicationParts& getApplicationParts();
// The installed parts, null before: for those who only look a higher room's
// manager up, which cannot have been made without them.
cApplicationParts* findApplicationParts();

}  // namespace Lumivor
