/*
 * Builds and shows two inspector windows, one for pins and one for the scene graph, and exports
 * the scene graph as text. Both windows share a shell made in two steps: makeShell creates the
 * frame, container, tree pane and refresh button, and finishShell wraps the container in a view
 * and lays it out, so a window can add its own controls in between. Each window is built on first
 * use and shown again afterwards. The scene graph window also has a drop-down that switches the
 * tree's source and a timer that runs while it is displayed. The export copies the graph on the
 * main thread, turns it into text on a worker and writes the file on completion.
 */
#include "app/commands/cDevelopment.h"
#include "app/commands/DevelopmentDialogs.h"
#include "app/commands/SceneGraphExportCopy.h"

#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cUIManager.h"

#include "scenes/c3DScene.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/pins/cPinsTreeDataSource.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlDropDown.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/cOverlayProgressWindow.h"
#include "ui/overlay/cWindowedOverlayController.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/scenegraph/cSceneGraphTreeDataSource.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/windows/cFrame.h"
#include "scene/export/cMermaidNodeExporter.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "system/cThreadedProgressAction.h"
#include "system/cTimer.h"
#include "io/cTextOutput.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/math/Inset.h"

#include <utility>

namespace Lumivor {

using zemCore::cString;
using zemMath::Rectangle;

namespace {

constexpr int kInspectorSize = 600;
constexpr int kInspectorInset = 4;
constexpr int kInspectorRowHeight = 20;
constexpr int kInspectorButtonSize = 20;
constexpr int kInspectorGap = 10;
// Until the first layout gives it the window's width.
const Rectangle<int> kInspectorDropDownBounds(0, 0, 10, 30);
constexpr zemUI::OverlayThemeColorId kInspectorBackgroundId = 54;
constexpr std::uint64_t kInspectorRefreshInterval = 2000;

// The size in the bounds lasts, because the layout methods read it back; the position is replaced
// by the first layout.
std::shared_ptr<zemUI::cOverlayControlButton> makeIconButton(const Rectangle<int>& bounds, const char16_t* image) {
    auto button = std::make_shared<zemUI::cOverlayControlButton>(bounds, 0, false);
    // Clicking a tool button leaves the keyboard with the tree.
    button->options[zemUI::cOverlayControlButton::refusesFocus] = true;
    button->setImageSet(zemUI::makeTemplateButtonImageSet(cString(image)));
    return button;
}

std::shared_ptr<cDevelopment::SceneView> sceneView(const char16_t* name, std::shared_ptr<zemGraphics::cNode> camera,
                                                  std::shared_ptr<zemGraphics::cNode> root) {
    return std::make_shared<cDevelopment::SceneView>(
        cDevelopment::SceneView{cString(name), std::move(camera), std::move(root)});
}

}  // namespace

// --- The common shell ---

std::shared_ptr<zemUI::cFrame> cDevelopment::makeShell(
    const cString& title, sInspector& inspector, std::shared_ptr<zemUI::cTableTreeDataSource> dataSource,
    const std::vector<std::shared_ptr<zemUI::cTableColumn>>& columns, const std::function<void()>& beforePane) {
    // The frame is returned without a view. The caller adds any further controls to the container
    // and must then call finishShell.
    auto frame = zemUI::cFrame::create(title);
    frame->setBounds({0, 0, kInspectorSize, kInspectorSize});
    frame->setMinimumSize({kInspectorSize, kInspectorSize});
    frame->setInsets({kInspectorInset, kInspectorInset, kInspectorInset, kInspectorInset});

    // Read after the bounds and insets are set, so that the container starts with the size the
    // frame gives its content.
    const Rectangle<int> content = frame->getContentBounds();
    inspector.container = std::make_shared<zemUI::cOverlayControlContainer>(
        Rectangle<int>(0, 0, content.width, content.height));
    inspector.dataSource = std::move(dataSource);
    // Runs when the container exists but the pane does not, so that a control it appends stands
    // before the pane in the container's order. addSceneDropDown relies on the container being
    // there.
    if (beforePane) beforePane();

    inspector.pane = std::make_shared<zemUI::cOverlayControlTableTreePane>();
    inspector.pane->addColumns(columns);
    inspector.pane->setCustomTheme(zemUI::copySystemTheme());
    inspector.pane->setMinimumRowHeight(kInspectorRowHeight);
    inspector.pane->setShowsIndexStrip(false);
    inspector.pane->setShowsRowSeparators(true);
    // The sources' root path has no text of its own: their top rows come first.
    inspector.pane->setShowsRoot(false);
    inspector.pane->setDataSource(inspector.dataSource);
    inspector.container->insertControl(inspector.pane, zemUI::cOverlayControlContainer::kAppend);

    inspector.refreshButton = makeIconButton({0, 0, kInspectorButtonSize, kInspectorButtonSize}, u"RefreshIcon");
    // Held weakly, so the button does not keep the data source alive. A click tells the source's
    // listeners to reload, and does nothing once the source is gone.
    std::weak_ptr<zemUI::cTableTreeDataSource> source = inspector.dataSource;
    inspector.refreshButton->actionPerformed.addListener(identity(), [source] {
        if (const auto shown = source.lock()) shown->reloaded.fire();
    });
    inspector.container->insertControl(inspector.refreshButton, zemUI::cOverlayControlContainer::kAppend);
    return frame;
}

// Called last, when all the window's controls exist: the background colour comes from the pane's
// theme, and the layout methods return without placing anything while a control is missing.
void cDevelopment::finishShell(const std::shared_ptr<zemUI::cFrame>& frame, sInspector& inspector,
                               void (cDevelopment::*layout)(const Rectangle<int>&)) {
    inspector.view = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(inspector.container);
    inspector.view->setBackgroundColor(inspector.pane->getThemeColor(kInspectorBackgroundId));
    auto frameLayout = std::make_shared<zemUI::cBorderLayoutManager>(0);
    frame->setLayoutManager(frameLayout);
    frameLayout->addComponent(inspector.view, zemUI::cBorderLayoutManager::kCentre, zemUI::cContainer::kAppend);

    // Serves later size changes; the direct call after it places the controls for the current
    // size. The listener captures this and is removed in the destructor.
    inspector.container->boundsChangedEvent.addListener(
        identity(), [this, layout](const Rectangle<int>& bounds, const Rectangle<int>&) { (this->*layout)(bounds); });
    (this->*layout)(inspector.container->getBounds());
}

// --- The pins window ---

void cDevelopment::showPinsWindow() {
    // The window and its controls are kept for the life of this object, so a later call only shows
    // them again.
    if (!mPinsWindow) {
        auto source = std::make_shared<zemVolumeApp::cPinsTreeDataSource>(pinManager());
        mPinsWindow = makeShell(cString(u"Pins"), mPins, source, zemVolumeApp::cPinsTreeDataSource::makeColumns(), {});
        finishShell(mPinsWindow, mPins, &cDevelopment::layoutPinsWindow);
    }
    mPinsWindow->setVisible(true);
    mPinsWindow->setDisplayable(true);
}

// Puts the button in the lower right corner and gives the pane the room above it. With bounds of
// 400 by 300 and a button of 20 by 20, the button lands at 380, 280 and the pane is 270 high,
// which leaves the gap of 10.
void cDevelopment::layoutPinsWindow(const Rectangle<int>& bounds) {
    if (!mPins.pane || !mPins.refreshButton) return;
    const Rectangle<int> button = mPins.refreshButton->getBounds();
    mPins.refreshButton->setBounds(
        {bounds.width - button.width, bounds.height - button.height, button.width, button.height});
    mPins.pane->setBounds({0, 0, bounds.width, bounds.height - button.height - kInspectorGap});
}

// --- The scene graph window ---

void cDevelopment::collectSceneViews() {
    // Filled when the window is first built and not on later showings. The entries share
    // ownership, so cameras and roots listed here stay alive with the list.
    mSceneViews.clear();
    const auto ui = uiManager();
    auto& parts = getApplicationParts();

    std::shared_ptr<zemGraphics::cNode> camera;
    std::shared_ptr<zemGraphics::cNode> root;
    if (ui) {
        if (const auto scene = ui->get3DScene()) root = scene->getRootNode();
        if (const auto area = ui->getDissectionArea())
            if (const auto view = parts.getModelSceneView(*area)) camera = view->camera();
    }
    // Added even when camera and root are null, because showSceneGraphWindow reads entry 0 without
    // a check.
    mSceneViews.push_back(sceneView(u"3D Scene", camera, root));
    if (!ui) return;

    // Unlike the other scenes, this one is listed only when its view exists.
    if (const auto area = ui->getProsectionArea())
        if (const auto view = parts.getProsectionSceneView(*area))
            mSceneViews.push_back(sceneView(u"Prosection Scene", view->camera(), view->getSceneRoot()));

    const std::pair<std::int32_t, const char16_t*> crossSections[] = {
        {2, u"Axial Cross Section"}, {3, u"Coronal Cross Section"}, {4, u"Sagittal Cross Section"}};
    // All three planes get an entry even without a scene, then with null nodes. Together with the
    // 3D scene and the optional prosection that makes four or five entries, or just one without a
    // UI manager.
    for (const auto& [key, name] : crossSections) {
        std::shared_ptr<zemVolumeApp::cCrossSectionScene> scene;
        if (const auto area = ui->getCrossSectionArea(key))
            if (const auto view = parts.getCrossSectionView(*area)) scene = view->getScene();
        mSceneViews.push_back(sceneView(name, scene ? scene->getCamera() : nullptr,
                                        scene ? scene->getRootNode() : nullptr));
    }
}

void cDevelopment::addSceneDropDown() {
    mSceneDropDown = std::make_shared<zemUI::cOverlayControlDropDown>(kInspectorDropDownBounds);
    // Items are added in the order of mSceneViews, so the index the drop-down reports is also the
    // index into that list. The listener joins afterwards, so filling the list cannot reach
    // selectScene.
    for (const auto& entry : mSceneViews) mSceneDropDown->addItem(entry->name);
    mSceneDropDown->selectionChangedEvent.addListener(identity(), [this](std::uint64_t index) { selectScene(index); });
    mSceneGraph.container->insertControl(mSceneDropDown, zemUI::cOverlayControlContainer::kAppend);
}

void cDevelopment::selectScene(std::uint64_t index) {
    // Leaves the shown scene as it is for an index beyond the list, which keeps mShownScene usable
    // by the export.
    if (index >= mSceneViews.size() || !mSceneGraphSource) return;
    // Recorded together with the switch of the source, so that the export writes the scene the
    // tree displays.
    mShownScene = index;
    mSceneGraphSource->setCamera(mSceneViews[index]->camera);
    mSceneGraphSource->setRoot(mSceneViews[index]->root);
}

void cDevelopment::showSceneGraphWindow() {
    if (mSceneGraphWindow) {
        // Removed before showing and added again at the end, so that repeated calls never leave
        // two listeners and changes made while showing do not stop the timer.
        mSceneGraphWindow->displayableChanged.removeListener(identity());
    } else {
        collectSceneViews();
        mShownScene = 0;
        // Entry 0 matches mShownScene, which was just set to 0. The source must exist before
        // makeShell, which hands it to the pane.
        mSceneGraphSource =
            std::make_shared<zemUI::cSceneGraphTreeDataSource>(mSceneViews[0]->camera, mSceneViews[0]->root);
        mSceneGraphWindow = makeShell(cString(u"Scene Graph"), mSceneGraph, mSceneGraphSource,
                                      zemUI::cSceneGraphTreeDataSource::makeColumns(), [this] { addSceneDropDown(); });
        // Made before finishShell, since layoutSceneGraphWindow does nothing without this button.
        // The 30 is a starting position that the layout replaces.
        mExportButton = makeIconButton({30, 0, kInspectorButtonSize, kInspectorButtonSize}, u"ExportBookmarksIcon");
        mExportButton->actionPerformed.addListener(identity(), [this] { exportSceneGraph(); });
        mSceneGraph.container->insertControl(mExportButton, zemUI::cOverlayControlContainer::kAppend);
        finishShell(mSceneGraphWindow, mSceneGraph, &cDevelopment::layoutSceneGraphWindow);

        mRefreshTimer = std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating,
                                                               kInspectorRefreshInterval, false, cString());
        // The timer is handed out as a shared pointer and this listener captures this, so the
        // destructor stops it.
        mRefreshTimer->tickEvent.addListener(identity(), [this](zemUtilities::cTimer&) {
            // Only the rows' texts: the tree and its scroll offset stay.
            if (mSceneGraphSource) mSceneGraphSource->contentChanged.fire();
        });
    }
    mSceneGraphWindow->setVisible(true);
    mSceneGraphWindow->setDisplayable(true);
    // Needed at each showing, because hiding the window stopped the timer.
    mRefreshTimer->start();
    mSceneGraphWindow->displayableChanged.addListener(
        identity(), [this](bool displayable) { onSceneGraphDisplayable(displayable); });
}

// Saves refreshing a tree that nobody sees. Becoming displayable does not start the timer here;
// showSceneGraphWindow does that.
void cDevelopment::onSceneGraphDisplayable(bool displayable) {
    if (!displayable && mRefreshTimer) mRefreshTimer->stop();
}

void cDevelopment::layoutSceneGraphWindow(const Rectangle<int>& bounds) {
    // The layout needs the sizes of all four controls, so it waits until each of them exists.
    if (!mSceneDropDown || !mSceneGraph.pane || !mSceneGraph.refreshButton || !mExportButton) return;
    const Rectangle<int> dropDown = mSceneDropDown->getBounds();
    mSceneDropDown->setBounds({0, 0, bounds.width, dropDown.height});
    const Rectangle<int> refresh = mSceneGraph.refreshButton->getBounds();
    // With bounds of 400 by 300, a drop-down 30 high and buttons of 20 by 20, refresh stands at
    // 380, 280 and export at 350, 280, a gap of 10 to its left.
    const int refreshX = bounds.width - refresh.width;
    mSceneGraph.refreshButton->setBounds({refreshX, bounds.height - refresh.height, refresh.width, refresh.height});
    const Rectangle<int> exportBounds = mExportButton->getBounds();
    mExportButton->setBounds({refreshX - exportBounds.width - kInspectorGap, bounds.height - exportBounds.height,
                              exportBounds.width, exportBounds.height});
    // In the same example the pane starts at 40 and is 240 high, so it ends at 280, where the
    // buttons begin.
    mSceneGraph.pane->setBounds({0, dropDown.height + kInspectorGap, bounds.width,
                                 bounds.height - dropDown.height - refresh.height - kInspectorGap});
}

// --- The export ---

void cDevelopment::exportSceneGraph() {
    const cString command(u"Export Scene Graph");
    const auto chosen = chooseFiles(FileDialog::Save, cString(u"Text File"), cString(u"txt"), mSceneGraphWindow);
    if (chosen.empty()) return;
    // A copy, because the completion needs the file after this function and its list of choices
    // are gone.
    const zemIO::cFile file = chosen.back();
    // The graph has no lock: the worker gets a copy made here, on the main
    // thread, of what the exporter reads, and never the live nodes.
    const std::shared_ptr<zemGraphics::cNode> copy =
        mShownScene < mSceneViews.size() ? copySceneGraphForExport(mSceneViews[mShownScene]->root) : nullptr;

    // Stays empty when the window has no view or controller yet, and is passed to the action like
    // that.
    zemUtilities::cThreadedProgressAction::WindowMaker makeWindow;
    if (mSceneGraph.view && mSceneGraph.view->getController())
        makeWindow = zemUI::cOverlayProgressWindow::makerFor(mSceneGraph.view->getController());
    // Captures nothing but the copied graph, so the worker touches neither this object nor the
    // nodes on display. The copy is null when the shown index lies outside the list.
    auto work = [copy](std::shared_ptr<zemCore::cProgress> progress) {
        progress->setRunning(true);
        progress->setText(cString(u"Exporting..."));
        zemGraphics::cMermaidNodeExporter exporter;
        exporter.setEnabledColor({0.0f, 0.0f, 1.0f, 1.0f});
        // About 0.498, a middle grey, so that disabled nodes differ from the blue of enabled ones.
        const float grey = 127.0f / 255.0f;
        exporter.setDisabledColor({grey, grey, grey, 1.0f});
        zemUtilities::cThreadedProgressAction::Status status;
        status.value = exporter.exportNodeTree(copy);
        return status;
    };
    // Captures by value and without this, so it does not depend on the inspector still existing
    // when the export ends.
    auto completion = [command, file](zemUtilities::cThreadedProgressAction::Status status) {
        // The pointer form of any_cast answers null for a missing or different value instead of
        // throwing.
        const auto* text = std::any_cast<cString>(&status.value);
        if (status.exitStatus != 1 || !text) {
            // An export that ends without text and without a message, writes nothing and shows no
            // box.
            if (!status.message.isEmpty()) showCommandError(command, status.message);
            return;
        }
        // The target is opened only now that the text is complete, so an export that fails earlier
        // leaves an existing file as it was.
        const auto out = zemIO::openTextOutput(file, zemIO::TextEncoding::Utf8, zemIO::BOMPolicy::OnlyUtf16);
        if (!out) {
            showCommandError(command, cannotWriteText(file));
            return;
        }
        // Makes a failed print throw, so that the catch below can report it.
        out->setThrowOnError(true);
        try {
            out->print(*text);
        } catch (const zemCore::cExceptionBase& failure) {
            showCommandError(command, failure.message);
        }
    };
    // Covers the launch of the action; errors in writing the file are caught within the
    // completion.
    try {
        zemUtilities::cThreadedProgressAction::start(std::move(work), cString(u"Exporting Scene Graph"), makeWindow,
                                                     std::move(completion));
    } catch (const zemCore::cExceptionBase& failure) {
        showCommandError(command, failure.message);
    }
}

}  // namespace Lumivor
