/*
 * Builds the areas, panes and view template of the main window, and keeps the layout in step with
 * the dataset and the prosection. Areas live in mAreas under fixed keys, and the touch template
 * takes them from there. A new dataset or prosection, and a request from the template itself, end
 * in relayout, which deactivates and activates the current template. Cross-section scenes are tied
 * in pairs, selection is mirrored to KVRProperty::MainAreaIndex, and arrow keys act on the area
 * under the pointer. An optional second window shows a stereo clone of the 3D view.
 */
#include "app/core/cUIManager.h"

#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cLumivor.h"
#include "app/core/cOnScreenKeyboardSupport.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cViewTemplate.h"

#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"

#include "volume/cDatasetManager.h"
#include "volume/c3DImage.h"
#include "volume/cLumivorDataset.h"

#include "ui/input/cKeyEvent.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/widgets/cBackgroundPanel.h"
#include "ui/windows/cFrame.h"

#include "render/cOnscreenContext3D.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"

#include "system/cFutureAction.h"

#include "io/SpecialFolder.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"

#include "core/cNativeApplicationBase.h"
#include "core/text/cString.h"

#include <utility>

namespace Lumivor {

namespace {

constexpr zemUI::KeyType kDownKey = 21;
constexpr zemUI::KeyType kLeftKey = 38;
constexpr zemUI::KeyType kRightKey = 57;
constexpr zemUI::KeyType kUpKey = 73;
// What an arrow key turns a 3D view by.
constexpr float kArrowTurn = 1.0f / 72.0f;

// Keys into mAreas: 1 is the dissection area, 2 to 4 the main cross sections, 5 to 7 their
// auxiliary twins in the same order, and 8 the prosection area. getAreaKey returns 0 for no area,
// so 0 must stay unused. cTouchViewTemplate::prepare asks for 5 to 7 by number.
constexpr std::int32_t kDissectionKey = 1;
constexpr std::int32_t kProsectionKey = 8;

cPropertyStore& store() { return cPropertyStore::instance(); }

// One voxel of the colour volume the scene samples along its plane normal,
// in the direction's sign: the section moves by one slice through the data.
void moveByOneVoxel(cLumivorDataset& dataset, const zemVolumeApp::cCrossSectionScene& scene, float direction) {
    // The voxel size is multiplied with the normal part by part. For voxels of 0.5 x 0.5 x 2, a
    // normal of (0, 0, 1) and direction -1 the move is -2 along z. An index without a volume moves
    // nothing.
    const auto volume = dataset.getColorVolume(scene.getColorVolumeIndex());
    if (!volume) return;
    const zemMath::Vector3<float> voxel = volume->getVoxelSize();
    const zemMath::Vector3<float> normal = scene.getAxisNormal();
    dataset.moveTransformBy(zemMath::Vector3<float>(voxel.x * normal.x * direction, voxel.y * normal.y * direction,
                                                    voxel.z * normal.z * direction),
                            0);
}

zemIO::cURI fileAddress(const zemIO::cUNCPath& folder, const char* relative) {
    return zemIO::cUNCPath(folder, zemIO::cUNCPath(relative)).toURI();
}

}  // namespace

// The order matters: the areas and panes must exist before a template is activated, because
// activation takes its views from this manager, and the panel must be in place to receive them.
cUIManager::cUIManager(std::shared_ptr<zemUI::cFrame> mainWindow, std::shared_ptr<zemUI::cFrame> secondWindow,
                       Later later)
    : mMainWindow(std::move(mainWindow)), mSecondWindow(std::move(secondWindow)), mLater(std::move(later)) {
    if (!mLater) mLater = [](std::function<void()> action) { zemUtilities::performLater(std::move(action)); };

    mBackgroundPanel = std::make_shared<zemUI::cBackgroundPanel>();
    mBackgroundPanel->setBackgroundColor(mMainWindow->getBackgroundColor());
    mMainWindow->insertComponent(mBackgroundPanel, zemUI::cContainer::kAppend);

    makeAreas();
    coupleTwins(2, 5, 2);
    coupleTwins(3, 6, 1);
    coupleTwins(4, 7, 0);
    makePanes();

    if (store().getBool(KVRProperty::TableLayout))
        addViewTemplate(std::make_shared<cTouchViewTemplate>(mMainWindow, mBackgroundPanel));
    // Without KVRProperty::TableLayout the list starts empty, getCurrentViewTemplate returns
    // nothing and relayout does nothing. The first template is activated directly, so neither
    // template event fires for it.
    mCurrentTemplateIndex = 0;
    if (!mViewTemplates.empty()) exchangeViewTemplates(mViewTemplates.front(), nullptr);

    store().connect(KVRProperty::MainAreaIndex, this,
                    [this](KVRProperty, const std::any& value) { onMainAreaIndexChanged(value); });
    cApplicationParts& parts = getApplicationParts();
    // Selected before the listeners below are attached, so this first selection does not reach
    // onCrossSectionSelected and write MainAreaIndex.
    parts.setSelected(*mAreas.at(2), true);
    for (const std::int32_t key : {2, 3, 4}) {
        const Area area = mAreas.at(key);
        // The area is captured weakly, as a listener that owned it could keep it alive through its
        // own event.
        parts.selectionChanged(*area).addListener(
            identity(), [this, weak = std::weak_ptr<zemUI::cComponent>(area)](bool selected) {
                if (const auto selectedArea = weak.lock()) onCrossSectionSelected(selectedArea, selected);
            });
    }

    if (mSecondWindow) makeStereoClone();

    mDatasetListeners = store().addListeners({KVRProperty::ActiveDataset, KVRProperty::DatasetManager},
                                             [this](KVRProperty property, const std::any&) {
                                                 onDatasetPropertyChanged(property);
                                             });
    mMainWindow->keyEvent.addListener(
        identity(), [this](const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) { onMainWindowKey(event, action); });
    mMainWindow->displayableChanged.addListener(identity(), [this](bool displayable) { onMainWindowDisplayable(displayable); });
}

// The listeners removed here capture this as a plain pointer, and the store, the dataset manager
// and the windows can outlive this manager.
cUIManager::~cUIManager() {
    store().removeListeners(this);
    for (const auto& [property, id] : mDatasetListeners) store().getEvent(property).removeListener(id);
    leaveDatasetManager();
    mMainWindow->keyEvent.removeListener(identity());
    mMainWindow->displayableChanged.removeListener(identity());
    if (mStereoCloneView) mStereoCloneView->displayableChanged.removeListener(identity());
}

// makeCrossSectionArea takes the axis first: 2, 1 and 0 for keys 2, 3 and 4, and again for 5, 6
// and 7, where the marker sets the auxiliary areas apart. Areas 2, 3 and 4 must not be empty,
// since the constructor and onMainAreaIndexChanged dereference them.
void cUIManager::makeAreas() {
    cApplicationParts& parts = getApplicationParts();
    const auto add = [this](std::int32_t key, Area area) { mAreas.try_emplace(key, std::move(area)); };
    add(kDissectionKey, parts.makeDissectionArea());
    add(2, parts.makeCrossSectionArea(2, std::nullopt));
    add(3, parts.makeCrossSectionArea(1, std::nullopt));
    add(4, parts.makeCrossSectionArea(0, std::nullopt));
    add(5, parts.makeCrossSectionArea(2, kAuxiliaryMarker));
    add(6, parts.makeCrossSectionArea(1, kAuxiliaryMarker));
    add(7, parts.makeCrossSectionArea(0, kAuxiliaryMarker));
    add(kProsectionKey, parts.makeProsectionArea());
}

// crossSectionViewChanged fires from the main scene's listener alone. A change in the twin of key
// 5 moves the main scene, whose own event then fires for axis 2 and hands the same state back to
// the twin. If either scene is missing, nothing is coupled and that axis fires no event.
void cUIManager::coupleTwins(std::int32_t mainKey, std::int32_t twinKey, std::int32_t axis) {
    const std::shared_ptr<zemVolumeApp::cCrossSectionScene> main = sceneOf(mainKey);
    const std::shared_ptr<zemVolumeApp::cCrossSectionScene> twin = sceneOf(twinKey);
    if (!main || !twin) return;
    // The scenes live as long as their areas, which this manager keeps; the
    // tolerance of setViewState ends the echo between the two.
    main->viewStateChanged.addListener(
        identity(), [this, axis, twin = twin.get()](float value, zemMath::Point2<float> centre, float oldValue,
                                                    zemMath::Point2<float> oldCentre) {
            crossSectionViewChanged.fire(axis, value, zemMath::Vector2<float>(centre.x, centre.y), oldValue,
                                         zemMath::Vector2<float>(oldCentre.x, oldCentre.y));
            twin->setViewState(value, centre);
        });
    // Plain pointers keep the two scenes from owning each other through their events.
    twin->viewStateChanged.addListener(identity(), [main = main.get()](float value, zemMath::Point2<float> centre,
                                                                       float, zemMath::Point2<float>) {
        main->setViewState(value, centre);
    });
}

void cUIManager::makePanes() {
    cApplicationParts& parts = getApplicationParts();
    // KVRProperty::LessonIndex must hold a cString by now; any other content makes the cast throw
    // std::bad_any_cast and the construction fail.
    const auto& home = std::any_cast<const zemCore::cString&>(store().valueSlot(KVRProperty::LessonIndex));
    mLessonView = parts.makeLessonView(zemIO::cURI(home, false),
                                       fileAddress(zemIO::getSpecialFolder(zemIO::SpecialFolder::Application),
                                                   "lessons/index.html"));
    // As everywhere else here, a program without a lesson view goes on
    // without one.
    if (mLessonView) {
        zemCore::cString directory;
        if (const auto* native = zemCore::cNativeApplicationBase::getInstance())
            native->getApplicationDirectory(directory);
        // The folder's text, ending in its separator.
        parts.setTutorialAddress(*mLessonView, fileAddress(zemIO::cUNCPath(directory), "lessons/tutorial/index.html"));
        cLumivor* application = cLumivor::getInstance();
        parts.setQuestion(*mLessonView, application ? application->getCurrentQuestion() : nullptr);
    }
    mAnatomyView = parts.makeAnatomyView();
}

// Called only with a second window, which the insertion needs. Without a 3D view or a clone,
// mStereoCloneView stays empty; isStereo then answers false and setStereo does nothing.
void cUIManager::makeStereoClone() {
    cApplicationParts& parts = getApplicationParts();
    const std::shared_ptr<zemUI::cGraphicsView3D> view = modelSceneView();
    if (!view) return;
    mStereoCloneView = parts.createClone(*view);
    if (!mStereoCloneView) return;
    mSecondWindow->insertComponent(mStereoCloneView, zemUI::cContainer::kAppend);
    if (const auto& context = mStereoCloneView->getRenderContext()) context->setInstancedStereo(true);
    mStereoCloneView->setStereoEnabled(true);
    mStereoCloneView->displayableChanged.addListener(identity(), [this](bool displayable) { onCloneDisplayable(displayable); });
}

void cUIManager::onCloneDisplayable(bool displayable) {
    if (!displayable || mStereoCloneView->isStereoEnabled()) return;
    // The clone's native window was made again: the second window's
    // fullscreen is applied to it anew, off and on in two later turns.
    std::weak_ptr<zemUI::cFrame> window = mSecondWindow;
    // The queued actions hold a copy of mLater and a weak window instead of this, so they may run
    // after the manager or the window is gone. The second is queued from inside the first, which
    // puts it in a later turn.
    Later later = mLater;
    mLater([window, later] {
        if (const auto second = window.lock()) second->setFullScreen(false);
        later([window] {
            if (const auto second = window.lock()) second->setFullScreen(true);
        });
    });
}

// --- Accessors ---

std::shared_ptr<zemUI::cComponent> cUIManager::getLessonComponent() const {
    return mLessonView ? getApplicationParts().getComponent(*mLessonView) : nullptr;
}

cUIManager::Area cUIManager::getDissectionArea() const {
    const auto found = mAreas.find(kDissectionKey);
    if (found == mAreas.end() || !found->second || !getApplicationParts().isDissectionArea(*found->second)) return nullptr;
    return found->second;
}

cUIManager::Area cUIManager::getProsectionArea() const {
    const auto found = mAreas.find(kProsectionKey);
    if (found == mAreas.end() || !found->second || !getApplicationParts().isProsectionArea(*found->second)) return nullptr;
    return found->second;
}

// An unknown key, or the key of another kind of area, gives an empty result, which
// cTouchViewTemplate::applyViewState relies on.
cUIManager::Area cUIManager::getCrossSectionArea(std::int32_t key) const {
    const auto found = mAreas.find(key);
    if (found == mAreas.end() || !found->second || !getApplicationParts().isCrossSectionArea(*found->second))
        return nullptr;
    return found->second;
}

cUIManager::Area cUIManager::getAreaForAxis(std::int32_t axis) const {
    // Undoes the numbering of makeAreas: axis 0 is key 4, 1 is 3, and 2 or any other value is 2.
    return getCrossSectionArea(axis == 0 ? 4 : axis == 1 ? 3 : 2);
}

std::int32_t cUIManager::getAreaKey(const std::shared_ptr<zemUI::cComponent>& component) const {
    if (!component) return 0;
    for (const auto& [key, area] : mAreas)
        if (area == component) return key;
    return 0;
}

std::shared_ptr<cViewTemplate> cUIManager::getCurrentViewTemplate() const {
    return mCurrentTemplateIndex < mViewTemplates.size() ? mViewTemplates[mCurrentTemplateIndex] : nullptr;
}

// --- Layout ---

void cUIManager::addViewTemplate(std::shared_ptr<cViewTemplate> viewTemplate) {
    if (viewTemplate) mViewTemplates.push_back(std::move(viewTemplate));
}

// Deactivating and activating the same template makes it lay out anew from its present state. No
// return may come between beginLayoutChange and endLayoutChange, or the pair stays open.
void cUIManager::relayout(bool keep) {
    const std::shared_ptr<cViewTemplate> current = getCurrentViewTemplate();
    if (!current) return;
    beginLayoutChange();
    current->deactivate(*this, keep);
    current->activate(*this, keep);
    current->repaintViewsExcept(nullptr);
    endLayoutChange();
}

// The index of the current template is accepted too and runs the whole exchange with both events;
// selectViewTemplate filters that case out.
void cUIManager::setViewTemplateIndex(std::uint64_t index) {
    if (index >= mViewTemplates.size()) return;
    const std::shared_ptr<cViewTemplate> previous = getCurrentViewTemplate();
    // Already the new index when viewTemplateWillChange fires: a listener gets the old template as
    // its argument, while getCurrentViewTemplate returns the new one.
    mCurrentTemplateIndex = index;
    viewTemplateWillChange.fire(previous);
    const std::shared_ptr<cViewTemplate> next = mViewTemplates[index];
    exchangeViewTemplates(next, previous);
    viewTemplateChanged.fire(next, index);
}

void cUIManager::selectViewTemplate(const std::shared_ptr<cViewTemplate>& viewTemplate) {
    if (!viewTemplate || viewTemplate == getCurrentViewTemplate()) return;
    std::uint64_t index = 0;
    while (index < mViewTemplates.size() && mViewTemplates[index] != viewTemplate) ++index;
    // An unknown template leaves index at the size of the list, which setViewTemplateIndex
    // rejects.
    setViewTemplateIndex(index);
}

void cUIManager::exchangeViewTemplates(const std::shared_ptr<cViewTemplate>& newTemplate,
                                       const std::shared_ptr<cViewTemplate>& oldTemplate) {
    if (oldTemplate) oldTemplate->deactivate(*this, false);
    if (newTemplate) newTemplate->activate(*this, false);
}

// --- Selection, the dataset and the keys ---

void cUIManager::onMainAreaIndexChanged(const std::any& value) {
    const int* index = std::any_cast<int>(&value);
    if (!index) return;
    cApplicationParts& parts = getApplicationParts();
    // Index 1 selects area 3 and deselects 2 and 4. The selection event writes 1 back through
    // onCrossSectionSelected, while deselections are ignored there; an index outside 0 to 2
    // deselects all three.
    parts.setSelected(*mAreas.at(2), *index == 0);
    parts.setSelected(*mAreas.at(3), *index == 1);
    parts.setSelected(*mAreas.at(4), *index == 2);
}

void cUIManager::onCrossSectionSelected(const Area& area, bool selected) {
    if (!selected) return;
    const int index = area == mAreas.at(2) ? 0 : area == mAreas.at(3) ? 1 : 2;
    store().setValue(KVRProperty::MainAreaIndex, index);
}

void cUIManager::onDatasetPropertyChanged(KVRProperty property) {
    if (property == KVRProperty::ActiveDataset) {
        // The template may drop its auxiliary bit here, so this comes before the layout that reads
        // the flags.
        if (const auto current = getCurrentViewTemplate()) current->datasetChanged();
        relayout(true);
    } else if (property == KVRProperty::DatasetManager) {
        followDatasetManager(datasetManager(store()));
    }
}

// Following the same manager again would add a second listener, so that case returns early. A
// change of prosection needs a relayout because the active prosection decides which areas get
// cells.
void cUIManager::followDatasetManager(const std::shared_ptr<cDatasetManager>& manager) {
    if (manager == mDatasetManager.lock()) return;
    leaveDatasetManager();
    mDatasetManager = manager;
    if (manager) manager->prosectionChanged.addListener(identity(), [this](const cDatasetManager::Prosection&) {
        relayout(true);
    });
}

void cUIManager::leaveDatasetManager() {
    if (const auto manager = mDatasetManager.lock()) manager->prosectionChanged.removeListener(identity());
    mDatasetManager.reset();
}

// Arrow keys without modifiers act on the first visible area of the main window under the pointer,
// in key order. Without a dataset or such an area, action is left as it came.
void cUIManager::onMainWindowKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) {
    if (event.action() != zemUI::KeyEventKind::Pressed || event.modifiers() != 0) return;
    const zemUI::KeyType key = event.keyType();
    if (key != kUpKey && key != kDownKey && key != kLeftKey && key != kRightKey) return;
    const std::shared_ptr<cLumivorDataset> dataset = activeDataset(store());
    if (!dataset) return;
    const zemMath::Point2<int> mouse = mMainWindow->getMousePosition();
    cApplicationParts& parts = getApplicationParts();
    for (const auto& [areaKey, area] : mAreas) {
        if (!area || !area->isVisible() || area->getTopLevelContainer() != mMainWindow) continue;
        const zemMath::Point2<int> origin = area->getLocationRelativeTo(mMainWindow);
        const zemMath::Rectangle<int>& bounds = area->getBounds();
        // The right and bottom edges are outside: an area at x 100 and 300 wide takes 100 to 399,
        // so a point on a shared edge belongs to one area.
        if (mouse.x < origin.x || mouse.y < origin.y || mouse.x >= origin.x + bounds.width ||
            mouse.y >= origin.y + bounds.height)
            continue;
        const bool vertical = key == kUpKey || key == kDownKey;
        if (parts.isCrossSectionArea(*area)) {
            // Left and right move nothing over a cross section, yet the key is consumed below.
            const auto view = vertical ? parts.getCrossSectionView(*area) : nullptr;
            if (view) moveByOneVoxel(*dataset, *view->getScene(), key == kUpKey ? -1.0f : 1.0f);
        } else {
            const std::shared_ptr<zemUI::cGraphicsView3D> view =
                parts.isDissectionArea(*area)   ? parts.getModelSceneView(*area)
                : parts.isProsectionArea(*area) ? parts.getProsectionSceneView(*area)
                                                : nullptr;
            if (view) {
                // Up and left turn by +kArrowTurn, down and right by the negative; vertical keys
                // use the x axis and horizontal ones the y axis.
                const bool forward = key == kUpKey || key == kLeftKey;
                view->rotateAboutAxis(vertical ? zemMath::Vector3<float>(1.0f, 0.0f, 0.0f)
                                               : zemMath::Vector3<float>(0.0f, 1.0f, 0.0f),
                                      forward ? kArrowTurn : -kArrowTurn);
            }
        }
        action = zemUI::KeyConsumed;
        return;
    }
}

void cUIManager::onMainWindowDisplayable(bool displayable) {
    const std::shared_ptr<cOnScreenKeyboardSupport> keyboard = getOnScreenKeyboardSupport();
    if (!keyboard) return;
    if (displayable) keyboard->start(mMainWindow);
    else keyboard->stop();
}

// --- Windows and stereo ---

void cUIManager::setFullscreen(bool fullscreen) {
    // The second window follows the main one, and isFullscreen answers for the main one alone.
    mMainWindow->setFullScreen(fullscreen);
    if (mSecondWindow) mSecondWindow->setFullScreen(fullscreen);
}

bool cUIManager::isFullscreen() const { return mMainWindow->isFullScreen(); }

void cUIManager::setStereo(bool stereo) {
    if (!mStereoCloneView || mStereoCloneView->isStereoEnabled() == stereo) return;
    // Listeners run before the switch, so isStereo still gives them the old value.
    stereoChanged.fire(stereo);
    mStereoCloneView->setStereoEnabled(stereo);
}

bool cUIManager::isStereo() const { return mStereoCloneView && mStereoCloneView->isStereoEnabled(); }

// --- Helpers ---

std::shared_ptr<zemVolumeApp::cCrossSectionScene> cUIManager::sceneOf(std::int32_t key) const {
    const Area area = getCrossSectionArea(key);
    if (!area) return nullptr;
    const auto view = getApplicationParts().getCrossSectionView(*area);
    return view ? view->getScene() : nullptr;
}

std::shared_ptr<zemUI::cGraphicsView3D> cUIManager::modelSceneView() const {
    const Area area = getDissectionArea();
    return area ? getApplicationParts().getModelSceneView(*area) : nullptr;
}

std::shared_ptr<zemUI::cGraphicsView3D> cUIManager::prosectionSceneView() const {
    const Area area = getProsectionArea();
    return area ? getApplicationParts().getProsectionSceneView(*area) : nullptr;
}

}  // namespace Lumivor
