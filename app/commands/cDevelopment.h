#pragma once

#include "app/core/KVRProperty.h"

#include "io/cFile.h"
#include "io/cUNCPath.h"

#include "core/cErrorProducer.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include "host/text/Json.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemCore {
class cLocale;
}
namespace zemGraphics {
class cNode;
}
namespace zemUI {
class cFrame;
class cMenuItem;
class cOverlayControlButton;
class cOverlayControlContainer;
class cOverlayControlDropDown;
class cOverlayControlGraphicsView2D;
class cOverlayControlTableTreePane;
class cSceneGraphTreeDataSource;
class cTableColumn;
class cTableTreeDataSource;
}
namespace zemUtilities {
class cTimer;
}

namespace Lumivor {

// The developer tools of a program started with the option "develop": the
// development-mode flag the menu manager reads, the developer menu's
// commands joined to its items by key, and what those commands keep between
// calls (the pins file chosen last, the pins and scene graph inspector
// windows with the scene graph's refresh timer and scene list).
//
// The commands make pins files from the marker nodes of glTF files and
// repair pins files with identifiers, write the term table and the visible
// objects for checking by hand, and show the two inspectors. Every output is
// written whole or not at all, and every failure is told to the user in a
// box or through the batch's question, never thrown out of a menu action.
//
// Made once at start-up, held by the application (KVRProperty::Development).
// Main thread only, except the work of the scene graph export.
class cDevelopment : public zemCore::cErrorProducer {
public:
    // One entry of the scene graph window's drop-down.
    struct SceneView {
        zemCore::cString name;
        std::shared_ptr<zemGraphics::cNode> camera;
        std::shared_ptr<zemGraphics::cNode> root;
    };
    // Told each error text of a file; empty for the "Save Pin Error" box.
    using ErrorHandler = std::function<void(const zemCore::cString&)>;
    // The terms document of the locale's language; null when there is none.
    using TermsReader = std::function<json11::Json(const zemCore::cLocale&)>;

    // Sets development mode off and joins the menu items as soon as the menu
    // manager is published (KVRProperty::MenuManager), at once when it already
    // is.
    cDevelopment();
    // Leaves the property store and removes every delegate it added to the menu
    // items and to KVRProperty::DisplayIds.
    ~cDevelopment() override;
    cDevelopment(const cDevelopment&) = delete;
    cDevelopment& operator=(const cDevelopment&) = delete;

    // KVRProperty::DeveloperToolsShown.
    void setDevelopmentMode(bool on);
    bool isDevelopmentMode() const;
    // KVRProperty::DebugOptions.
    bool isDebugOptionsEnabled() const;

    // The listener of KVRProperty::MenuManager: joins the items of the flags
    // that hold now (development mode: the pins and inspector items; debug
    // options: the two outputs and "Display IDs", bound both ways to
    // KVRProperty::DisplayIds). Another property or an empty value does
    // nothing; a value of another type throws std::bad_any_cast.
    void connectMenuItems(KVRProperty property, const std::any& value);

    // --- Pins files ---
    // Records the chosen pins file; nothing is read.
    void openPins();
    // Writes the user's 3D pins to the recorded file, replacing it whole.
    void savePins();
    void convertGltfToPins();
    // Every ".gltf" below a chosen folder, each into "<name>-pins.json" beside it.
    void convertGltfFolderToPins();
    // Rewrites the chosen pins files, each replaced only once its new text is whole.
    void addIdentifiersToPins();
    // The marker nodes of the glTF file as a new pins file; true when it was
    // written. Every failure, a file that does not parse included, goes to
    // the handler (or the box) and answers false.
    bool writePinsFromGltf(const zemIO::cFile& gltf, const zemIO::cFile& output, const ErrorHandler& onError);
    // The pins of the input with an identifier each and without labels that
    // only repeat their structure's name; every other member kept. The
    // output is written beside and renamed over its target, so a failure
    // leaves an input that is also the output whole.
    bool rewritePinsFile(const zemIO::cFile& input, const zemIO::cFile& output, const ErrorHandler& onError);
    const zemIO::cUNCPath& getPinFileLocation() const { return mPinFileLocation; }

    // --- Term table and visible objects ---
    void outputMorphidexTranslations();
    void outputAlphaState();
    // The built-in data items by default; the tests give their own.
    void setTermsReader(TermsReader reader);

    // --- Inspector windows ---
    void showPinsWindow();
    void showSceneGraphWindow();
    // Writes the Mermaid text of the scene the window shows into a chosen
    // file; the graph is copied on the main thread when the export starts and
    // the copy turned into text on the progress action's thread.
    void exportSceneGraph();
    void layoutPinsWindow(const zemMath::Rectangle<int>& bounds);
    void layoutSceneGraphWindow(const zemMath::Rectangle<int>& bounds);

    const std::shared_ptr<zemUI::cFrame>& getPinsWindow() const { return mPinsWindow; }
    const std::shared_ptr<zemUI::cFrame>& getSceneGraphWindow() const { return mSceneGraphWindow; }
    const std::shared_ptr<zemUtilities::cTimer>& getRefreshTimer() const { return mRefreshTimer; }
    const std::vector<std::shared_ptr<SceneView>>& getSceneViews() const { return mSceneViews; }

    // The controls of one inspector window.
    struct sInspector {
        std::shared_ptr<zemUI::cOverlayControlContainer> container;
        std::shared_ptr<zemUI::cOverlayControlTableTreePane> pane;
        std::shared_ptr<zemUI::cOverlayControlButton> refreshButton;
        std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> view;
        std::shared_ptr<zemUI::cTableTreeDataSource> dataSource;
    };
    const sInspector& getPinsInspector() const { return mPins; }
    const sInspector& getSceneGraphInspector() const { return mSceneGraph; }
    const std::shared_ptr<zemUI::cOverlayControlDropDown>& getSceneDropDown() const { return mSceneDropDown; }
    const std::shared_ptr<zemUI::cOverlayControlButton>& getExportButton() const { return mExportButton; }

private:
    // A menu item that holds delegates under this object's identity: its
    // action and validation events, or its check-state event.
    struct sJoinedItem {
        std::weak_ptr<zemUI::cMenuItem> item;
        bool checkEvent = false;
    };

    void joinItem(const std::shared_ptr<zemUI::cMenuItem>& item, void (cDevelopment::*command)());
    void joinDisplayIds(const std::shared_ptr<zemUI::cMenuItem>& item);
    void leaveMenuItems();

    // A batch over files: each file under the question of that title,
    // stopping after an answer of No.
    using FileConversion = bool (cDevelopment::*)(const zemIO::cFile&, const zemIO::cFile&, const ErrorHandler&);
    void runBatch(const std::vector<zemIO::cFile>& files, const zemCore::cString& title, FileConversion convert,
                  bool besideAsPins);

    std::shared_ptr<zemUI::cFrame> makeShell(const zemCore::cString& title, sInspector& inspector,
                                             std::shared_ptr<zemUI::cTableTreeDataSource> dataSource,
                                             const std::vector<std::shared_ptr<zemUI::cTableColumn>>& columns,
                                             const std::function<void()>& beforePane);
    void finishShell(const std::shared_ptr<zemUI::cFrame>& frame, sInspector& inspector,
                     void (cDevelopment::*layout)(const zemMath::Rectangle<int>&));
    void collectSceneViews();
    void addSceneDropDown();
    void selectScene(std::uint64_t index);
    void onSceneGraphDisplayable(bool displayable);
    std::uint64_t identity() const { return reinterpret_cast<std::uintptr_t>(this); }

    zemIO::cUNCPath mPinFileLocation;
    std::shared_ptr<zemUI::cFrame> mPinsWindow;
    std::shared_ptr<zemUI::cFrame> mSceneGraphWindow;
    std::shared_ptr<zemUtilities::cTimer> mRefreshTimer;
    std::vector<std::shared_ptr<SceneView>> mSceneViews;

    sInspector mPins;
    sInspector mSceneGraph;
    std::shared_ptr<zemUI::cSceneGraphTreeDataSource> mSceneGraphSource;
    std::shared_ptr<zemUI::cOverlayControlDropDown> mSceneDropDown;
    std::shared_ptr<zemUI::cOverlayControlButton> mExportButton;
    // The entry the drop-down shows, which the export writes.
    std::uint64_t mShownScene = 0;

    std::vector<sJoinedItem> mJoinedItems;
    bool mJoinedDisplayIds = false;
    TermsReader mTermsReader;
};

}  // namespace Lumivor
