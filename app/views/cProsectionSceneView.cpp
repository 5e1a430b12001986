/*
 * Shows the active prosection with its pins in a 3D view and keeps camera, hit testing and pin
 * editing in step with managers that arrive through the property store. The constructor builds
 * renderer, camera and scene before it listens to the store; a handler that takes a new manager
 * first drops its listeners on the old one. A changed prosection leads through frameProsection and
 * lookFrom to fitSize, which leaves the fit to render while the view cannot be measured. A pin
 * edit request also waits for render, so that the editor opens after a frame.
 */
#include "app/views/cProsectionSceneView.h"

#include "app/core/CoreManagers.h"
#include "app/views/SceneViewCamera.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/cProsectionArea.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"
#include "app/core/cUIManager.h"

#include "scenes/cDatasetHitTester.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionScene.h"
#include "scenes/prosections/cProsectionSeries.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "render/cRenderer.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cTransform.h"
#include "system/cFutureAction.h"
#include "core/math/Color3.h"
#include "core/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using zemMath::Vector2;
using zemMath::Vector3;

namespace Lumivor {

namespace {

constexpr std::uint64_t kProsectionPinEditFinishDelayMs = 500;

// The manipulator's reference (Anterior) orientation, as in the 3D view:
// -90 degrees about x.
zemMath::Quaternion prosectionReferenceOrientation() {
    // A rotation quaternion holds the sine and cosine of half its angle, so -90 degrees needs -45
    // here: x is about -0.707 and w about 0.707.
    constexpr float quarter = std::numbers::pi_v<float> / 4.0f;
    return {std::sin(-quarter), 0.0f, 0.0f, std::cos(-quarter)};
}

}  // namespace

cProsectionSceneView::cProsectionSceneView(std::vector<zemVolumeApp::PinSetType> pinSetTypes)
    : cGraphicsView3D(4),
      mPinSetTypes(std::move(pinSetTypes)),
      mCurrentHit(std::make_shared<zemGraphics::NodeHit>(nullptr)),
      mSceneHit(std::make_shared<zemGraphics::NodeHit>(nullptr)) {
    setBaseOrientation(prosectionReferenceOrientation());
    setHideCursorOnTouch(true);
    setDoubleClickEnabled(true);

    std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
    renderer->setHeadlightEnabled(true);
    renderer->headlight()->setDiffuseIntensity(0.8f);
    renderer->headlight()->setSpecularIntensity(1.0f);
    renderer->setTwoSidedLighting(true);
    setRenderer(renderer);

    mCamera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
    setCamera(mCamera);
    // Looks down the y axis with -z up, as frameProsection does, so framing a prosection from here
    // moves the camera without turning it.
    mCamera->setPosition({0.0f, 1000.0f, 0.0f});
    mCamera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f});
    // Connected after the camera is placed, because the handler uses mScene, which is made just
    // below; a change announced before that would reach a null scene.
    mCamera->changed.connectFirst(this, &cProsectionSceneView::onCameraChanged);

    mScene = std::make_shared<zemVolumeApp::cProsectionScene>();
    mScene->setCamera(mCamera);
    mScene->sceneChanged.connect(this, &cProsectionSceneView::onSceneChanged);

    const auto& root = mScene->getRootNode();
    attachCenterOfRotationMarker(root, nullptr, nullptr);
    setInteractiveCenterOfRotationEnabled(true);
    setSceneRoot(root);
    // Enabled by the first frame, so that nothing half made is drawn before.
    root->setEnabled(false);

    cPropertyStore& store = cPropertyStore::instance();
    // One owner-bound listener for the pins: the scene's pin graphs and the
    // pin editor, gone with the view.
    store.connect(KVRProperty::PinManager, this, [this](KVRProperty, const std::any& value) { onPinManager(value); });
    store.connectMany({KVRProperty::BackgroundColor, KVRProperty::DatasetManager}, this,
                      [this](KVRProperty property, const std::any& value) { onPropertyChanged(property, value); });
    store.connect(KVRProperty::ToolManager, this, [this](KVRProperty, const std::any& value) { onToolManager(value); });
    pivotPointChanged.addListener(ownerIdentity(), [this](const Vector3<float>& point, const Vector3<float>& old) {
        if (const auto area = prosectionArea()) area->pivotPointChanged.fire(point, old);
    });
}

cProsectionSceneView::~cProsectionSceneView() {
    // Both actions hold their pin strongly; clearing them lets go of it.
    mPostRenderAction = nullptr;
    mPinEditorAction = nullptr;
    // Removed before the managers are let go, so that the store cannot hand in a new one halfway
    // through.
    cPropertyStore::instance().removeListeners(this);
    pivotPointChanged.removeListener(ownerIdentity());
    mCamera->changed.disconnect(this, &cProsectionSceneView::onCameraChanged);
    mScene->sceneChanged.disconnect(this, &cProsectionSceneView::onSceneChanged);
    // With null this only drops the listeners and forgets the manager; it returns before it
    // touches the scene. The listeners capture this without owning it, so they must not outlive
    // the view.
    followDatasetManager(nullptr);
    if (mPinManager) {
        mPinManager->pinEditRequested.removeListener(ownerIdentity());
        // The sets hold the scenes they draw in: left there, the scene and
        // the sets would keep each other.
        for (const auto& pinSet : mPinManager->getPinSets(mPinSetTypes)) pinSet->removeFromScene(mScene);
    }
    if (const auto tools = mToolManager.lock()) tools->toolChanged.removeListener(ownerIdentity());
}

void cProsectionSceneView::onCameraChanged(zemGraphics::cCamera* camera) {
    mScene->updateCameraClipping(*camera);
    if (mPinManager) {
        const std::shared_ptr<zemVolumeApp::cPin>& selected = mPinManager->getSelectedPin();
        const auto pinSet = selected ? mPinManager->findPinSetOf(selected) : nullptr;
        // The selected pin may lie in a set of other types than this view's; its label is then
        // left alone. The label gets the direction back towards the viewer: a camera looking along
        // (0, -1, 0) gives (0, 1, 0).
        if (pinSet && mPinManager->isPinSetOfTypes(pinSet, mPinSetTypes))
            pinSet->orientPinLabel(selected, -camera->viewDirection());
    }
    repaint();
}

void cProsectionSceneView::onSceneChanged(bool now) {
    if (now)
        repaintNow(false);
    else
        repaint();
}

// Serves two properties, and whatever is not the background colour is taken for the dataset
// manager. A third property connected to this handler needs its own branch, or the cast throws
// std::bad_any_cast.
void cProsectionSceneView::onPropertyChanged(KVRProperty property, const std::any& value) {
    if (!value.has_value()) return;
    if (property == KVRProperty::BackgroundColor) {
        const auto color = std::any_cast<zemMath::Color3<float>>(value);
        setBackgroundColor({color.red, color.green, color.blue, 1.0f});
        repaint();
    } else {
        followDatasetManager(std::any_cast<std::shared_ptr<cDatasetManager>>(value));
    }
}

void cProsectionSceneView::followDatasetManager(std::shared_ptr<cDatasetManager> manager) {
    if (const auto previous = mDatasetManager.lock()) {
        previous->datasetChanged.removeListener(ownerIdentity());
        previous->prosectionWillChange.removeListener(ownerIdentity());
        previous->prosectionChanged.removeListener(ownerIdentity());
    }
    mDatasetManager = manager;
    if (!manager) return;
    // The series are read at start-up, before any view: the scene hangs
    // them once.
    if (!mSeriesShown && !manager->getProsectionSeries().empty()) {
        // An empty series list leaves the flag false, so a later manager that has series can still
        // fill the scene. Until then there is no hit tester, and the early return further down
        // skips the catching up.
        mSeriesShown = true;
        for (const auto& each : manager->getProsectionSeries()) {
            const auto series = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(each);
            const auto node = series ? series->getSceneNode() : nullptr;
            if (node) mScene->getProsectionSpaceNode()->addNode(node);
        }
        mHitTester = std::make_shared<zemVolumeApp::cDatasetHitTester>(zemVolumeApp::cDatasetHitTester::Mode::Prosection);
    }
    manager->prosectionWillChange.addListener(
        ownerIdentity(), [this](const cDatasetManager::Prosection& shown, const cDatasetManager::Prosection& previous) {
            onProsectionWillChange(shown, previous);
        });
    manager->prosectionChanged.addListener(ownerIdentity(), [this](const cDatasetManager::Prosection& shown) {
        frameProsection(shown);
        repaint();
    });
    manager->datasetChanged.addListener(
        ownerIdentity(), [this](std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset>) {
            if (mHitTester) mHitTester->setSource(std::move(dataset));
        });
    if (!mHitTester) return;
    // A view made after the switches finds the dataset and prosection shown.
    mHitTester->setSource(manager->getActiveDataset());
    // There is no prosection to leave yet, hence the null. This hands over the hit tester only;
    // the framing comes with prosectionChanged.
    onProsectionWillChange(manager->getActiveProsection(), nullptr);
}

void cProsectionSceneView::onProsectionWillChange(const std::shared_ptr<zemVolumeApp::cProsectionInterface>& shown,
                                                  const std::shared_ptr<zemVolumeApp::cProsectionInterface>& previous) {
    // Either side may be null or of another type: the cast then gives null and that side is
    // skipped. The old one gives up the tester first, so that if both are the same prosection it
    // still ends up with it.
    if (auto* left = dynamic_cast<zemVolumeApp::cProsection*>(previous.get())) left->setHitTester(nullptr);
    if (auto* next = dynamic_cast<zemVolumeApp::cProsection*>(shown.get())) next->setHitTester(mHitTester);
}

void cProsectionSceneView::frameProsection(const std::shared_ptr<zemVolumeApp::cProsectionInterface>& prosection) {
    const auto* shown = dynamic_cast<const zemVolumeApp::cProsection*>(prosection.get());
    if (!shown) return;
    // The box, in scene space, of the models' boxes and the pins.
    bool any = false;
    // The first point sets both corners; starting from zeros would pull the origin into every box.
    // Points (2, 0, 5) and (-1, 3, 4) give low (-1, 0, 4) and high (2, 3, 5).
    Vector3<float> low, high;
    const auto add = [&](const Vector3<float>& point) {
        Vector3<float> placed;
        mScene->getProsectionSpaceTransform().transformPoint(point, placed);
        low = any ? Vector3<float>(std::min(low.x, placed.x), std::min(low.y, placed.y), std::min(low.z, placed.z))
                  : placed;
        high = any ? Vector3<float>(std::max(high.x, placed.x), std::max(high.y, placed.y), std::max(high.z, placed.z))
                   : placed;
        // Set last, because both corners above read it to recognise the first point.
        any = true;
    };
    for (const auto& node : shown->getMeshNodes()) {
        if (!node || !node->mesh()) continue;
        const auto box = node->mesh()->bounds(false);
        // The three bits of the number choose minimum or maximum per axis: corner 5, binary 101,
        // takes maximum x, minimum y and maximum z. All eight are needed, since after a rotation
        // the two extreme corners alone no longer span the box.
        for (int corner = 0; corner < 8; ++corner)
            add({(corner & 1) ? box.maximum.x : box.minimum.x, (corner & 2) ? box.maximum.y : box.minimum.y,
                 (corner & 4) ? box.maximum.z : box.minimum.z});
    }
    if (const auto& pins = shown->getPinSet())
        pins->forEachPin([&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { add(pin->getPosition()); });
    // With neither a mesh nor a pin to measure, the camera stays as it was.
    if (!any) return;
    const Vector3<float> centre = (low + high) * 0.5f;
    const Vector3<float> extent = high - low;
    // A tenth more than the box, so that nothing touches the view's edge.
    constexpr float kMargin = 1.1f;
    // The largest extent, not the one along y. The floor of 1 keeps position and target apart when
    // the box is a single point, which lookFrom would otherwise refuse. Extents of 40, 10 and 20
    // put the camera 80 above the centre and ask for a fit of 44 by 22; fitSize then replaces the
    // distance and keeps the direction.
    const float height = std::max({extent.x, extent.y, extent.z, 1.0f});
    lookFrom(centre + Vector3<float>(0.0f, height * 2.0f, 0.0f), centre, {0.0f, 0.0f, -1.0f},
             {std::max(extent.x, 1.0f) * kMargin, std::max(extent.z, 1.0f) * kMargin});
}

void cProsectionSceneView::onPinManager(const std::any& value) {
    auto manager = std::any_cast<std::shared_ptr<zemVolumeApp::cPinManager>>(value);
    if (manager == mPinManager) return;
    if (mPinManager) mPinManager->pinEditRequested.removeListener(ownerIdentity());
    mPinManager = std::move(manager);
    if (!mPinManager) return;
    // A scene is bound to one pin manager for its life.
    if (!mScene->getPinManager()) mScene->setPinManager(mPinManager, mPinSetTypes);
    mPinManager->pinEditRequested.addListener(
        ownerIdentity(), [this](std::shared_ptr<zemVolumeApp::cPin> pin, zemVolumeApp::PinSetType type,
                                std::shared_ptr<zemVolumeApp::cPinScene> scene,
                                Vector3<float>) { onPinEditRequested(pin, type, scene); });
}

void cProsectionSceneView::onToolManager(const std::any& value) {
    auto tools = std::any_cast<std::shared_ptr<cToolManager>>(value);
    if (const auto previous = mToolManager.lock()) previous->toolChanged.removeListener(ownerIdentity());
    mToolManager = tools;
    if (tools)
        tools->toolChanged.addListener(ownerIdentity(), [this](ToolType) {
            repaint();
            updateCursor();
        });
}

void cProsectionSceneView::onPinEditRequested(const std::shared_ptr<zemVolumeApp::cPin>& pin,
                                              zemVolumeApp::PinSetType type,
                                              const std::shared_ptr<zemVolumeApp::cPinScene>& scene) {
    // A request names the scene it was made in; one for another scene, or for a pin type this
    // scene does not show, is not for this view.
    if (scene != mScene || !mScene->showsPinSetType(type)) return;
    const std::weak_ptr<zemUI::cComponent> self = shared_from_this();
    // The weak pointer is tried before this is used, because the action may be copied and run
    // later. It holds the pin strongly, so the pin of the last request lives until the next
    // request or the end of the view.
    mPinEditorAction = [this, self, pin] {
        if (self.lock()) openPinEditor(pin);
    };
    // This copy runs once, after the next frame, while mPinEditorAction stays for
    // showPinEditorForPin. A second request before that frame replaces the first.
    mPostRenderAction = mPinEditorAction;
    repaint();
}

void cProsectionSceneView::showPinEditorForPin() {
    // Opens the editor again for the last requested pin, at once and not after a frame; before the
    // first request it does nothing.
    if (mPinEditorAction) mPinEditorAction();
}

void cProsectionSceneView::openPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin) {
    repaint();
    // Only a cKVRPinManager can show the editor; with another manager, or none, the cast gives
    // null and the request ends here.
    const auto editors = std::dynamic_pointer_cast<cKVRPinManager>(mPinManager);
    if (!editors) return;
    // Takes the pin from prosection space to scene space, then through view space to the pixel at
    // which the editor is anchored. The order of the transforms matters.
    const Vector3<float> world = mScene->getProsectionSpaceTransform().transformPoint(pin->getPosition());
    const Vector3<float> pixel = mCamera->project(mCamera->viewTransform().transformPoint(world), viewportSize());
    // Weak, because the callback and the 500 ms delay can outlast the manager; the finish is then
    // skipped.
    const std::weak_ptr<zemVolumeApp::cPinManager> manager = mPinManager;
    editors->showPinEditor(pin, mScene, {pixel.x, pixel.y}, shared_from_this(),
                           [manager](zemVolumeApp::PinEditAction action) {
                               zemUtilities::performAfter(kProsectionPinEditFinishDelayMs, [manager, action] {
                                   if (const auto pins = manager.lock()) pins->finishPinEdit(action);
                               });
                           });
}

std::shared_ptr<cProsectionArea> cProsectionSceneView::prosectionArea() const {
    // The UI manager makes its areas, and their views fit, before it is
    // published: then there is nobody to tell.
    const auto manager = uiManager();
    return manager ? std::dynamic_pointer_cast<cProsectionArea>(manager->getProsectionArea()) : nullptr;
}

zemMath::Dimension2<int> cProsectionSceneView::viewportSize() const {
    // Takes getBounds, not the getBoundsInPixels of fitSize, so the editor's anchor is in the
    // units of the component's bounds.
    const zemMath::Rectangle<int>& bounds = getBounds();
    return {bounds.width, bounds.height};
}

void cProsectionSceneView::render() {
    // A width of 0 means that no fit is waiting; frameProsection asks for at least 1.1.
    if (mPendingFitSize.x != 0.0f) {
        // Cleared before the call, because fitSize stores the size again if the view still cannot
        // be measured; clearing afterwards would lose it. The fit comes before the base draws, so
        // that this frame already uses the new camera.
        const Vector2<float> size = std::exchange(mPendingFitSize, Vector2<float>(0.0f, 0.0f));
        fitSize(size.x, size.y);
    }
    cGraphicsView3D::render();
    // The first frame is drawn with the root disabled; enabling it here and asking for another
    // frame brings the scene up in the second.
    if (!getSceneRoot()->isEnabled()) {
        getSceneRoot()->setEnabled(true);
        repaint();
    }
    if (mPostRenderAction) {
        // Taken out of the member before it runs, so that it runs once and may itself set an
        // action for the next frame.
        const std::function<void()> action = std::exchange(mPostRenderAction, nullptr);
        action();
    }
}

void cProsectionSceneView::onBoundsChanged(const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>& old) {
    cGraphicsView3D::onBoundsChanged(bounds, old);
    applyMonitorViewAngle(*this, bounds, *mCamera);
}

void cProsectionSceneView::lookFrom(const Vector3<float>& position, const Vector3<float>& target,
                                    const Vector3<float>& up, const Vector2<float>& size) {
    // Equal points give no viewing direction and a zero vector gives no up; the camera then keeps
    // its place and no fit is made.
    if (position == target || up == Vector3<float>(0.0f, 0.0f, 0.0f)) return;
    mCamera->setPosition(position);
    mCamera->lookAt(target, up, {1.0f, 0.0f, 0.0f});
    fitSize(size.x, size.y);
}

void cProsectionSceneView::fitSize(float width, float height) {
    const zemMath::Rectangle<int> pixels = getBoundsInPixels();
    if (!isDisplayable() || pixels.width <= 0 || pixels.height <= 0) {
        // Only the latest size is kept. That is enough, because lookFrom has already set the
        // direction and target that the later fit reads from the camera.
        mPendingFitSize = {width, height};
        return;
    }
    const Vector2<float> scale = mCamera->aspectScale({pixels.width, pixels.height});
    const float e = std::tan(mCamera->perspectiveViewAngle() / 2.0f);
    // The larger of the two distances lets both width and height fit. For 44 by 22 with e 0.5 and
    // a scale of (1.5, 1) they are about 29.3 and 22, so the width decides.
    const float distance = std::max(width / (scale.x * 2.0f * e), height / (scale.y * 2.0f * e));
    // Worked out before either setter runs, so that it rests on the focal point as it was; the
    // camera then sits back from that point along its line of sight.
    const Vector3<float> position = mCamera->focalPoint() - mCamera->viewDirection() * distance;
    mCamera->setFocalDistance(distance);
    mCamera->setPosition(position);
    // Fired before the copy, while mSnapshot still holds the camera of the fit before; the other
    // way round, listeners would get two equal cameras.
    if (const auto area = prosectionArea()) area->cameraChanged.fire(*mCamera, mSnapshot);
    copyCameraValues(mSnapshot, *mCamera);
}

void cProsectionSceneView::rotateToStandardView(int view) {
    // A number outside 0 to 5 becomes 0 before the cast: 3 stays 3, while -1 and 7 both give view
    // 0.
    setStandardView(static_cast<zemGraphics::StandardView>(view >= 0 && view <= 5 ? view : 0));
}

}  // namespace Lumivor
