/*
 * Builds and draws the application's 3D view: the constructor wires renderer, camera, scene and
 * property listeners together, and setDataset hands the scene a dataset and aims the camera at it.
 * Most changes only ask for a repaint; render() then does the deferred work in order, from a
 * pending fit through culling and clip planes to the picture, the text over it and a queued
 * action. Camera moves made here are bracketed by mSnapshot, which holds the old pose until the
 * camera event has fired. Clones draw the same scene root through the same camera with their own
 * renderer, repainted after the source presents.
 */
#include "app/views/cModelSceneView.h"

#include "app/core/CoreManagers.h"
#include "app/views/SceneViewCamera.h"
#include "app/views/ViewsManagers.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cPlaneManager.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"
#include "app/core/cUIManager.h"

#include "scenes/cKVR3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "volume/c3DImage.h"
#include "volume/cLumivorDataset.h"
#include "volume/cMeshModel.h"
#include "volume/cStateInterface.h"
#include "render/cRenderer.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scene/hits/NodeHit.h"
#include "system/cTimer.h"
#include "ui/input/cKeyEvent.h"
#include "core/Number.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"
#include "system/cUtilityApplication.h"
#include "core/cApplication.h"
#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

using zemGraphics::cCamera;
using zemMath::Quaternion;
using zemMath::Vector2;
using zemMath::Vector3;

namespace Lumivor {

namespace {

constexpr std::uint64_t kSceneHoverClearMs = 4000;
// Half of the 90 degree turn, since a quaternion holds the sine and cosine of half its angle: with
// pi/4 the components of kAnterior come to about (-0.707, 0, 0, 0.707).
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4.0f;
// The manipulator's reference (Anterior) orientation: -90 degrees about x.
const Quaternion kAnterior(std::sin(-kQuarterTurn), 0.0f, 0.0f, std::cos(-kQuarterTurn));

// The options of the command line; none outside the program.
zemCore::cString commandLineOption(const char16_t* name, bool& present) {
    // The cast gives null when there is no application object or it is of another type, and the
    // option then counts as absent. The flag tells an option given without a value from one not
    // given, as both return an empty string.
    const auto* options = dynamic_cast<const zemUtilities::cUtilityApplication*>(zemCore::cApplication::instance());
    present = options && options->hasOption(zemCore::cString(name));
    return present ? options->option(zemCore::cString(name)) : zemCore::cString();
}

// The comparison is exact, so an absent option and an unknown word both end as None.
DebugOutput debugOutputOption() {
    bool present = false;
    const zemCore::cString value = commandLineOption(u"debug-output", present);
    if (value == u"performance") return DebugOutput::Performance;
    if (value == u"camera") return DebugOutput::Camera;
    return DebugOutput::None;
}

zemMath::Dimension2<int> pixelSize(const zemUI::cComponent& view) {
    const zemMath::Rectangle<int> bounds = view.getBoundsInPixels();
    return {bounds.width, bounds.height};
}

}  // namespace

// The order matters in places: the debug mode is stored before it is read back, and the renderer
// exists before the scene that takes it. Listeners added here capture the bare this pointer, so
// each needs its counterpart in the destructor.
cModelSceneView::cModelSceneView(std::vector<zemVolumeApp::PinSetType> pinSetTypes)
    : cGraphicsView3D(4),
      mPinSetTypes(std::move(pinSetTypes)),
      mPopupPointer(zemGraphics::cSeparator::create(zemCore::cString(u"mSepPopups"))),
      mCurrentHit(std::make_shared<zemGraphics::NodeHit>(nullptr)) {
    setBaseOrientation(kAnterior);
    setPressAndHoldEnabled(true);
    setHideCursorOnTouch(true);
    // Double clicks move the pivot, and only the Move and Rotate tools ask
    // for them.
    setInteractiveCenterOfRotationEnabled(true);
    setDoubleClickEnabled(false);

    cPropertyStore& store = cPropertyStore::instance();
    // Stored as a DebugOutput before anything reads it: the any_cast further down and those in
    // render() and setDataset throw if the slot is empty or holds another type.
    store.setValue(KVRProperty::DebugOutputMode, debugOutputOption());

    std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
    renderer->setHeadlightEnabled(true);
    renderer->headlight()->setDiffuseIntensity(0.8f);
    renderer->headlight()->setSpecularIntensity(1.0f);
    renderer->setTwoSidedLighting(true);
    renderer->setTransparencyEnabled(true);
    setRenderer(renderer);

    mCamera = std::make_shared<zemGraphics::cStereoscopicCamera>(zemGraphics::ProjectionType::Perspective,
                                                                 zemCore::cString());
    setCamera(mCamera);
    mCamera->setPosition({1989.47f, 1901.13f, 625.0f});
    mCamera->lookAt({281.44f, 163.68f, 938.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f});
    // Connected while mScene is still null. That works because onCameraChanged touches the scene
    // only once a dataset is set, which cannot happen before setDataset runs.
    mCamera->changed.connectFirst(this, &cModelSceneView::onCameraChanged);

    mScene = std::make_shared<cKVR3DScene>(renderer);
    mScene->setCamera(mCamera);
    if (const auto planes = planeManager(store))
        for (const auto& plane : planes->getPlanes()) mScene->addPlane(plane);
    mScene->sceneChanged.connect(this, &cModelSceneView::onSceneChanged);

    const auto& root = mScene->getRootNode();
    attachCenterOfRotationMarker(root, nullptr, nullptr);
    root->addNode(mPopupPointer.getPopupsNode());
    setSceneRoot(root);
    // The root stays disabled until the end of the first render(), which enables it and asks for a
    // second frame. The first frame therefore draws none of the scene's nodes.
    root->setEnabled(false);

    getOverlayText().setVisible(std::any_cast<DebugOutput>(store.valueSlot(KVRProperty::DebugOutputMode)) !=
                                DebugOutput::None);

    store.connect(KVRProperty::BackgroundColor, this,
                  [this](KVRProperty property, std::any value) { onBackgroundColor(property, std::move(value)); });
    store.connect(KVRProperty::PinManager, this,
                  [this](KVRProperty property, std::any value) { onPinManager(property, std::move(value)); });

    // Clones follow this view's presented frames, so they draw after the source has updated the
    // shared scene and need no change listeners of their own.
    getRenderContext()->presented.connect(this, &cModelSceneView::repaintClones);

    mHoverTimer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, kSceneHoverClearMs, false,
                                                         zemCore::cString("ModelSceneHover"));
    // The structure is shared through the property store, so clearing it here also reaches its
    // other users. Testing for 0 first spares a repaint when nothing is hovered.
    mHoverTimer->tickEvent.addListener(listenerOwner(), [this](zemUtilities::cTimer&) {
        if (mHovered && mHovered->getValue() != 0) {
            mHovered->setValue(0);
            repaint();
        }
    });
    mPopupPointer.changed.addListener(listenerOwner(), [this] { repaint(); });
    pivotPointChanged.addListener(listenerOwner(), [this](const Vector3<float>& point, const Vector3<float>& old) {
        onPivotPointChanged(point, old);
    });
    keyEvent.addListener(listenerOwner(),
                         [this](const zemUI::cKeyEvent& event, zemUI::KeyEventAction&) { onKey(event); });
    store.connect(KVRProperty::HoveredStructure, this,
                  [this](KVRProperty, const std::any& value) { onHoveredNumberChanged(value); });
    store.connect(KVRProperty::ToolManager, this, [this](KVRProperty, const std::any& value) { onToolManager(value); });
}

// Undoes the constructor's and later connections before the members go. The listeners hold a bare
// this pointer, and the store, the pin manager, the tool manager, the dataset and the text regions
// can outlive the view, so one left behind would call into a destroyed object.
cModelSceneView::~cModelSceneView() {
    // A queued action that has not had its frame is dropped, not run.
    mPostFrameAction = nullptr;
    mHoverTimer->tickEvent.removeListener(listenerOwner());
    mHoverTimer.reset();
    mPopupPointer.changed.removeListener(listenerOwner());
    pivotPointChanged.removeListener(listenerOwner());
    keyEvent.removeListener(listenerOwner());
    if (mHovered) mHovered->changed.removeListener(listenerOwner());
    if (mPinManager) {
        mPinManager->pinEditRequested.removeListener(listenerOwner());
        // The sets hold the scenes they draw in: left there, the scene, its
        // dataset and the sets would keep each other.
        for (const auto& pinSet : mPinManager->getPinSets(mPinSetTypes)) {
            mScene->removePinSetGraph(pinSet);
            pinSet->removeFromScene(mScene);
        }
    }
    // Taken down while the scene is still shared: its pins lay themselves
    // out again as the dataset goes.
    mScene->setDataset(nullptr);
    // The tool manager is held weakly, so it may already be gone, and its listener with it.
    if (const auto tools = mToolManager.lock()) tools->toolChanged.removeListener(listenerOwner());
    cPropertyStore::instance().removeListeners(this);
    getRenderContext()->presented.disconnect(this, &cModelSceneView::repaintClones);
    mCamera->changed.disconnect(this, &cModelSceneView::onCameraChanged);
    mScene->sceneChanged.disconnect(this, &cModelSceneView::onSceneChanged);
    // The scene has let go of the dataset by now, but mDataset still keeps it alive, so its
    // listeners can be removed here.
    if (mDataset) {
        mDataset->modelTransformChanged.removeListener(listenerOwner());
        mDataset->planeTransformChanged.removeListener(listenerOwner());
    }
    for (const auto& region : mTextRegions) {
        region->textChanged.removeListener(listenerOwner());
        region->visibleChanged.removeListener(listenerOwner());
        region->boundsChanged.removeListener(listenerOwner());
    }
}

// Runs for any change of the shared camera, whoever made it. It adjusts the clipping only when
// there is a colour volume, and it does not fire the dissection area's camera event; the code that
// starts a move does that through fireCameraChanged.
void cModelSceneView::onCameraChanged(cCamera* camera) {
    if (mDataset && mDataset->getColorVolume(0)) mScene->updateCameraClipping(*camera);
    repaint();
}

void cModelSceneView::onBackgroundColor(KVRProperty, std::any value) {
    // An empty value leaves the present colour as it is.
    if (!value.has_value()) return;
    const auto color = std::any_cast<zemMath::Color3<float>>(value);
    setBackgroundColor({color.red, color.green, color.blue, 1.0f});
    repaint();
}

void cModelSceneView::onPinManager(KVRProperty, std::any value) {
    if (!value.has_value()) return;
    auto manager = std::any_cast<std::shared_ptr<zemVolumeApp::cPinManager>>(value);
    // Without this check, announcing the same manager again would take its listener off and put it
    // back for nothing.
    if (manager == mPinManager) return;
    // The old manager must be released before the pointer is replaced, or it would go on reporting
    // pin edits to this view. A null manager passes this point too and simply leaves the view
    // without one.
    if (mPinManager) mPinManager->pinEditRequested.removeListener(listenerOwner());
    mPinManager = std::move(manager);
    if (!mPinManager) return;
    // A scene is bound to one pin manager for its life.
    if (!mScene->getPinManager()) mScene->setPinManager(mPinManager, mPinSetTypes);
    mPinManager->pinEditRequested.addListener(
        listenerOwner(), [this](std::shared_ptr<zemVolumeApp::cPin> pin, zemVolumeApp::PinSetType type,
                                std::shared_ptr<zemVolumeApp::cPinScene> scene,
                                zemMath::Vector3<float> position) { onPinActivated(pin, type, scene, position); });
}

void cModelSceneView::onSceneChanged(bool now) {
    if (now)
        repaintNow(false);
    else
        repaint();
}

void cModelSceneView::repaintClones() {
    for (const auto& clone : mClones) clone->repaintNow(false);
}

// Passing the present dataset again is allowed: its listeners are removed before they are added,
// so each stays registered once, and the framing is worked out anew. A null dataset empties the
// scene and leaves the camera where it is.
void cModelSceneView::setDataset(std::shared_ptr<cLumivorDataset> dataset) {
    if (mDataset) {
        mDataset->modelTransformChanged.removeListener(listenerOwner());
        mDataset->planeTransformChanged.removeListener(listenerOwner());
    }
    mDataset = std::move(dataset);
    // Forgotten before the new dataset is looked at, so that a resize cannot fit the view to the
    // region of the previous one. If the early return below is taken, it stays empty and resizes
    // leave the camera's distance alone.
    mFraming.reset();
    mScene->setDataset(mDataset);
    if (!mDataset) return;
    mDataset->modelTransformChanged.addListener(
        listenerOwner(), [this](unsigned, const zemVolumeApp::cVolumeAppDataset::Transform&,
                                const zemVolumeApp::cVolumeAppDataset::Transform&) { repaint(); });
    // The camera statistics show the planes' frame, whose moves the scene
    // leaves unannounced while the planes are hidden.
    mDataset->planeTransformChanged.addListener(
        listenerOwner(),
        [this](const zemVolumeApp::cVolumeAppDataset::Transform&, const zemVolumeApp::cVolumeAppDataset::Transform&) {
            if (std::any_cast<DebugOutput>(cPropertyStore::instance().valueSlot(KVRProperty::DebugOutputMode)) ==
                DebugOutput::Camera)
                repaint();
        });

    const auto volume = mDataset->getColorVolume(0);
    // A default state that places the camera does so once it is applied.
    const auto& initial = mDataset->getDefaultState();
    // Without a volume there are no bounds to frame.
    if ((initial && initial->placesCamera()) || !volume) return;
    const Vector3<float> centre = mDataset->getPlaneTransform().getTranslation();
    const zemMath::cBoundingBox<float> bounds = volume->getBounds();
    const float width = bounds.maximum.x - bounds.minimum.x;
    const float depth = bounds.maximum.z - bounds.minimum.z;
    // The dataset's frame turned into the reference orientation, in which
    // its x and z extents face the camera: from its own +z side the view
    // would look down on the top of an upright body.
    const Quaternion orientation = mDataset->getPlacement().getRotation() * kAnterior;
    const Vector3<float> up = orientation.rotate({0.0f, 1.0f, 0.0f});
    const Vector3<float> away = orientation.rotate({0.0f, 0.0f, 1.0f});
    // The distance at which the width fills a 45 degree view: a width of 400 gives 200 / tan(22.5
    // degrees), about 483. It mainly fixes the direction, because fitSize sets the final distance
    // from the real view angle and shape. A width of 0 puts the position on the centre, and
    // lookFrom then does nothing.
    const Vector3<float> position = centre + away * (width * 0.5f / std::tan(std::numbers::pi_v<float> / 8.0f));
    lookFrom(position, centre, up, {width, depth});
    // Read back from the camera after lookFrom, so it includes the fitted distance. If the view is
    // not displayable yet, this is the pose before the fit, which still matches the camera when
    // the first frame calls refit, and refit then stores the fitted one.
    mFraming = sFraming{{width, depth}, mCamera->position(), mCamera->orientation()};
    setPivotPoint(centre, false);
}

// The comparison is exact on purpose of detecting any move: the stored pose was copied from this
// same camera, so it matches bit for bit until something moves it, however slightly.
bool cModelSceneView::isFramed() const {
    return mFraming && mCamera->position() == mFraming->position && !(mCamera->orientation() != mFraming->orientation);
}

void cModelSceneView::refit(const Vector2<float>& size) {
    // Must be asked before fitSize, which moves the camera and would make the answer false. When
    // it was framed, the new pose is stored so that the next resize fits again; otherwise the
    // framing is given up.
    const bool framed = isFramed();
    fitSize(size.x, size.y);
    if (framed) {
        mFraming->position = mCamera->position();
        mFraming->orientation = mCamera->orientation();
    } else {
        mFraming.reset();
    }
}

void cModelSceneView::lookFrom(const Vector3<float>& position, const Vector3<float>& target, const Vector3<float>& up,
                               const Vector2<float>& size) {
    // With the position on the target there is no view direction, and a zero up vector fixes no
    // roll. Returning here leaves both camera and snapshot untouched.
    if (position == target || up == Vector3<float>(0.0f, 0.0f, 0.0f)) return;
    // Taken before the first setter, so that the event fired by fitSize carries the camera as it
    // was. If the fit is deferred, the event waits with it, and the snapshot keeps the old pose
    // until then.
    copyCameraValues(mSnapshot, *mCamera);
    mCamera->setPosition(position);
    mCamera->lookAt(target, up, {1.0f, 0.0f, 0.0f});
    fitSize(size.x, size.y);
}

void cModelSceneView::fitSize(float width, float height) {
    // Without a usable size the distance cannot be worked out. A later request replaces an earlier
    // one, and neither the camera nor the snapshot changes until render() picks the size up.
    if (!isDisplayable()) {
        mPendingFitSize = {width, height};
        return;
    }
    const Vector2<float> scale = mCamera->aspectScale(pixelSize(*this));
    const float e = std::tan(mCamera->perspectiveViewAngle() / 2.0f);
    // Each term is the distance at which one side just fits, and the larger is taken so that both
    // do. At 45 degrees e is about 0.414; with a scale of (1, 0.5), a region of 400 by 300 needs
    // 483 for its width and 724 for its height, so the camera goes to 724.
    const float distance = std::max(width / (scale.x * 2.0f * e), height / (scale.y * 2.0f * e));
    // The focal point is read before either setter runs, so the changes below cannot shift it. It
    // stays in place while the camera slides along its view direction.
    const Vector3<float> position = mCamera->focalPoint() - mCamera->viewDirection() * distance;
    mCamera->setFocalDistance(distance);
    mCamera->setPosition(position);
    fireCameraChanged();
    // Brought up to the new pose only after the event has used the old one. A direct call of
    // fitSize takes no snapshot beforehand and reports this one as the previous camera.
    copyCameraValues(mSnapshot, *mCamera);
}

// Applies at once even when the view is not displayable, since no size enters into it. The
// snapshot is taken before and after as in lookFrom and fitSize, so listeners get the old pose and
// the next change starts from this one.
void cModelSceneView::setCameraPose(const Vector3<float>& position, const Quaternion& orientation,
                                    float focalDistance) {
    copyCameraValues(mSnapshot, *mCamera);
    mCamera->setFocalDistance(focalDistance);
    mCamera->setOrientation(orientation);
    mCamera->setPosition(position);
    fireCameraChanged();
    copyCameraValues(mSnapshot, *mCamera);
}

std::shared_ptr<cDissectionArea> cModelSceneView::dissectionArea() const {
    // The UI manager makes its areas, and a dataset may be framed, before it
    // is published: then there is nobody to tell.
    const auto manager = uiManager();
    // Also null when the manager's area is missing or of another type, so callers need only the
    // one check.
    return manager ? std::dynamic_pointer_cast<cDissectionArea>(manager->getDissectionArea()) : nullptr;
}

void cModelSceneView::takeCameraSnapshot() { copyCameraValues(mSnapshot, *mCamera); }

// Sends the new camera together with mSnapshot, so it has to be called after the camera is changed
// and before the snapshot is refreshed.
void cModelSceneView::fireCameraChanged() {
    if (const auto area = dissectionArea()) area->cameraChanged.fire(*mCamera, mSnapshot);
}

Vector2<float> cModelSceneView::getViewSizeAtFocus() const {
    const zemMath::Rectangle<int>& bounds = getBounds();
    const float angle = mCamera->perspectiveViewAngle();
    const float focal = mCamera->focalDistance;
    // Only the ratio of the sides is used, so the unit of the bounds does not matter. A view
    // without width gets an aspect of 0, and so a height of 0, instead of a division by zero.
    const float aspect = bounds.width == 0 ? 0.0f : static_cast<float>(bounds.height) / static_cast<float>(bounds.width);
    return {2.0f * std::tan(angle / 2.0f) * focal, 2.0f * std::tan(aspect * angle / 2.0f) * focal};
}

void cModelSceneView::rotateToStandardView(int view) { setStandardView(static_cast<zemGraphics::StandardView>(view)); }

void cModelSceneView::onBoundsChanged(const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>& old) {
    cGraphicsView3D::onBoundsChanged(bounds, old);
    // Done before the refit below, because fitSize reads the view angle this sets.
    applyMonitorViewAngle(*this, bounds, *mCamera);
    // The window's layout settles after the dataset is framed: while the
    // camera is still where the framing put it, the region fills the view at
    // its new size instead of keeping its size on screen.
    if (isFramed()) refit(mFraming->size);
    else mFraming.reset();
}

// The region is shared with whoever made it, and the listeners added here are removed in the
// destructor. Duplicates are not filtered: a region added twice is drawn twice.
void cModelSceneView::addTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region) {
    if (!region) return;
    mTextRegions.push_back(region);
    region->textChanged.addListener(listenerOwner(), [this](const zemCore::cString&) {
        if (mTextRegions.front()->isVisible()) repaint();
    });
    region->visibleChanged.addListener(listenerOwner(), [this](bool) { repaint(); });
    region->boundsChanged.addListener(listenerOwner(), [this](const zemMath::Rectangle<float>&) { repaint(); });
    if (region->isVisible()) repaint();
}

// Needs the view to be owned by a shared_ptr already, so it cannot be called from the constructor.
// The number becomes the clone's GPU context key and is unique as long as mClones does not shrink:
// the first clone gets 1, the second 2.
std::shared_ptr<cModelSceneView::cClonedModelSceneView> cModelSceneView::createClone() {
    auto clone = std::make_shared<cClonedModelSceneView>(
        std::dynamic_pointer_cast<cModelSceneView>(shared_from_this()), static_cast<unsigned>(mClones.size() + 1));
    mClones.push_back(clone);
    return clone;
}

void cModelSceneView::render() {
    if (mPendingFitSize != Vector2<float>(0.0f, 0.0f)) {
        const Vector2<float> size = mPendingFitSize;
        // Cleared before refit, not after it: if the view is still not displayable, fitSize stores
        // the size again, and a later reset would lose it.
        mPendingFitSize = {0.0f, 0.0f};
        refit(size);
    }
    willRender.fire();
    mPopupPointer.renderPopups();
    mScene->applyPlaneImages();
    const auto& renderer = getRenderer();
    // Uses the camera as the pending fit above left it, so the fit has to come first.
    if (mDataset) mScene->updateCulling(mCamera->transform(), mCamera->projectionMatrix(pixelSize(*this)), false);
    // The clip planes are kept under the renderer's address, which sets this view's apart from
    // those of its clones, as each clone passes its own renderer.
    mScene->updateClipPlanes(reinterpret_cast<std::uintptr_t>(renderer.get()));

    cGraphicsView3D::render();
    // Tested after the picture is drawn, so it takes effect with the next frame, which is why
    // another repaint is requested. Later frames skip it.
    if (!getSceneRoot()->isEnabled()) {
        getSceneRoot()->setEnabled(true);
        repaint();
    }

    const auto output = std::any_cast<DebugOutput>(cPropertyStore::instance().valueSlot(KVRProperty::DebugOutputMode));
    // Switches from the scene's camera to pixels counted from the top left corner, so it must come
    // after the 3D picture and before the text regions.
    renderer->setupPixelCamera(zemGraphics::cRenderer::TopLeft);
    writeStatistics(output);
    for (const auto& region : mTextRegions) drawOverlayText(*region);
    if (mPostFrameAction) {
        // The member is emptied before the call, so the action runs only once and may itself queue
        // another for the next frame without having it wiped.
        const std::function<void()> action = std::exchange(mPostFrameAction, nullptr);
        action();
    }
}

// With None neither branch runs and the overlay text keeps what it had, which does not show
// because the constructor hid it.
void cModelSceneView::writeStatistics(DebugOutput output) {
    const auto& renderer = *getRenderer();
    if (output == DebugOutput::Performance) {
        const int triangles = renderer.stageTriangleCount(zemGraphics::cRenderer::WholeFrame);
        // The time is scaled by 1000 for display: a value of 0.0166 is written as 16.6.
        zemCore::cString text = zemCore::cString::format(
            "Render time: %.1f\nRendered Triangles: %i",
            static_cast<double>(renderer.stageTime(zemGraphics::cRenderer::WholeFrame)) * 1000.0, triangles);
        bool present = false;
        const zemCore::cString limit = commandLineOption(u"max-triangle-warning", present);
        // The warning needs more triangles than the limit: with 1000 given, 1000 pass and 1001
        // warn. Text that is not a number is read as 0, so any drawn triangle then triggers it.
        if (present && std::strtoll(limit.utf8(), nullptr, 10) < triangles) text += u"\nMaximum Triangle Count Reached!";
        getOverlayText().setText(text);
    } else if (output == DebugOutput::Camera) {
        // The planes' frame stands for the dataset's; without a dataset it
        // is the identity.
        const zemVolumeApp::cVolumeAppDataset::Transform planes =
            mDataset ? mDataset->getPlaneTransform() : zemVolumeApp::cVolumeAppDataset::Transform();
        const Vector3<float> at = planes.getTranslation();
        const Quaternion r = planes.getRotation();
        const Vector3<float> ct = mCamera->position();
        const Quaternion cr = mCamera->orientation();
        getOverlayText().setText(
            zemCore::cString::format("AT: (%.3f, %.3f, %.3f)", at.x, at.y, at.z) +
            zemCore::cString::format("\r\n R: (%.3f, %.3f, %.3f, %.3f)", r.x, r.y, r.z, r.w) +
            zemCore::cString::format("\r\nCT: (%.3f, %.3f, %.3f)", ct.x, ct.y, ct.z) +
            zemCore::cString::format("\r\n R: (%.3f, %.3f, %.3f, %.3f)", cr.x, cr.y, cr.z, cr.w));
    }
}

// The eye is set on the camera that the clones and the input code also use, so it goes back to
// Center as soon as the frame is drawn.
void cModelSceneView::renderLeftEye() {
    mCamera->setStereoEye(zemGraphics::StereoEye::Left);
    render();
    mCamera->setStereoEye(zemGraphics::StereoEye::Center);
}

void cModelSceneView::renderRightEye() {
    mCamera->setStereoEye(zemGraphics::StereoEye::Right);
    render();
    mCamera->setStereoEye(zemGraphics::StereoEye::Center);
}

std::unique_ptr<zemImaging::cImage> cModelSceneView::renderImage(const zemMath::Dimension2<int>& size,
                                                                 const zemMath::Color4<float>* background) {
    // The nodes are not switched back here; the next frame's updateCulling runs over the scene
    // again.
    if (mDataset)
        for (const auto& model : mDataset->getModels())
            if (model->isVisible()) model->getTriangleMeshNode()->setEnabled(true);
    return cGraphicsView3D::renderImage(size, background);
}

cModelSceneView::cClonedModelSceneView::cClonedModelSceneView(const std::shared_ptr<cModelSceneView>& source,
                                                             unsigned number)
    : cGraphicsView3D(1), mSource(source), mNumber(number) {
    std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
    // Copied once, so switching the source's headlight later does not reach a clone that already
    // exists.
    renderer->setHeadlightEnabled(source->getRenderer()->isHeadlightEnabled());
    setRenderer(std::move(renderer));
    // The same camera object, not a copy: the clone follows each move without any synchronising.
    setCamera(source->camera());
}

cModelSceneView::cClonedModelSceneView::~cClonedModelSceneView() = default;

// Draws the source's scene root directly and does not call the base class. No fit or culling
// happens here, so the nodes are drawn as the source last left them, and the statistics and text
// regions do not appear.
void cModelSceneView::cClonedModelSceneView::render() {
    const auto source = mSource.lock();
    const auto& renderer = getRenderer();
    if (!source || !renderer) return;
    // The scene's nodes keep one GPU mirror per context key.
    renderer->setContextKey(static_cast<int>(mNumber));
    renderer->setContext(getRenderContext());
    // The size comes from the clone's own context, so its window may have another shape than the
    // source's.
    renderer->setViewportSize(getRenderContext()->viewportSize());
    renderer->beginView(*source->camera());
    source->getScene()->updateClipPlanes(reinterpret_cast<std::uintptr_t>(renderer.get()));
    renderer->render(source->getSceneRoot());
}

// The eye belongs to the source's camera, so it is set there and put back to Center for the
// source's next frame. Once the source is gone nothing is touched.
void cModelSceneView::cClonedModelSceneView::renderEye(zemGraphics::StereoEye eye) {
    const auto source = mSource.lock();
    if (!source) return;
    source->getStereoCamera()->setStereoEye(eye);
    render();
    source->getStereoCamera()->setStereoEye(zemGraphics::StereoEye::Center);
}

void cModelSceneView::cClonedModelSceneView::renderLeftEye() { renderEye(zemGraphics::StereoEye::Left); }

void cModelSceneView::cClonedModelSceneView::renderRightEye() { renderEye(zemGraphics::StereoEye::Right); }

}  // namespace Lumivor
