/*
 * Turns changes of planes, camera, datasets, colours and structures into undoable entries and
 * publishes them. Some producers listen to events of the scenes, views and dataset; the others are
 * told of a change through a record method. Each entry gets the producer through shared_from_this,
 * so a producer must be owned by a shared_ptr before a change reaches it. The listeners capture a
 * plain this, and the destructors therefore remove them under the same owner() they were added
 * with. The cross-section producer also folds all changes of one mouse or touch manipulation into
 * a single result, published when it ends.
 */
#include "state/cApplicationUndoableProducers.h"

#include "state/cApplicationUndoables.h"
#include "state/cStateServices.h"
#include "state/cUndoManager.h"

#include "scenes/c3DScene.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/cPlane.h"
#include "volume/cLumivorDataset.h"
#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"
#include "scene/nodes/cCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Lumivor {

namespace {
// Below this a move of the planes is no change worth an entry.
constexpr float kTranslationTolerance = 0.01f;
}  // namespace

cCrossSectionAreaUndoableProducer::cCrossSectionAreaUndoableProducer() : mServices(getStateServices()) {
    mServices->addPropertyListener(owner(), StateProperty::CurrentDataset,
                                   [this] { onCurrentDataset(mServices->getCurrentDataset()); });
}

// The property listener goes first, so that no dataset change can attach new listeners while the
// rest is taken down. Passing a null dataset then reuses the removal code of onCurrentDataset.
cCrossSectionAreaUndoableProducer::~cCrossSectionAreaUndoableProducer() {
    mServices->removePropertyListeners(owner());
    onCurrentDataset(nullptr);
    detachAreas();
}

// The listeners must be gone before mAreas is cleared, because they captured indexes into it. The
// gesture flag is reset too: the end event of a gesture under way no longer arrives, and a flag
// left on would suppress every later change.
void cCrossSectionAreaUndoableProducer::detachAreas() {
    for (const auto& area : mAreas) {
        const auto view = area->getView();
        if (!view) continue;
        view->manipulationBegan.removeListener(owner());
        view->manipulationEnded.removeListener(owner());
        if (view->getScene()) view->getScene()->viewStateChanged.removeListener(owner());
    }
    mAreas.clear();
    mGestureInProgress = false;
}

// Moves the listeners from the old dataset to the new one. Removal comes first, while mDataset
// still points to the old dataset; it also means that setting the same dataset again does not
// register twice. A null dataset only detaches.
void cCrossSectionAreaUndoableProducer::onCurrentDataset(std::shared_ptr<cLumivorDataset> dataset) {
    if (mDataset) {
        mDataset->planeTransformChanged.removeListener(owner());
        mDataset->viewWidthChanged.removeListener(owner());
    }
    mDataset = std::move(dataset);
    if (!mDataset) return;
    mDataset->planeTransformChanged.addListener(
        owner(), [this](const Transform& transform, const Transform& previous) { onPlaneTransformChanged(transform, previous); });
    mDataset->viewWidthChanged.addListener(owner(), [this](float width, float previous) { onViewWidthChanged(width, previous); });
}

void cCrossSectionAreaUndoableProducer::attachArea(std::shared_ptr<cCrossSectionAreaInterface> area) {
    if (!area) return;
    // The listeners capture this index and not the area, so they do not keep the area alive. It
    // stays valid because mAreas only grows until detachAreas empties it. An area without a view
    // takes up a slot as well.
    const std::size_t index = mAreas.size();
    mAreas.push_back(area);
    const auto view = area->getView();
    if (!view) return;
    // One identity per producer: a second area's listeners join under the
    // same owner through distinct events.
    view->manipulationBegan.addListener(owner(), [this, index] { onGestureBegan(index); });
    view->manipulationEnded.addListener(owner(), [this, index] { onGestureEnded(index); });
    if (view->getScene())
        view->getScene()->viewStateChanged.addListener(
            owner(), [this, index](float angle, zemMath::Point2<float>, float previous, zemMath::Point2<float>) {
                onViewRotationChanged(index, angle, previous);
            });
}

void cCrossSectionAreaUndoableProducer::onPlaneTransformChanged(const Transform& transform, const Transform& previous) {
    // During a gesture the steps in between are dropped here and in the two methods below;
    // onGestureEnded compares start and end instead. A change outside a gesture becomes an entry
    // at once.
    if (mGestureInProgress) return;
    publish(std::make_shared<cPlaneTransformUndoable>(shared_from_this(), transform, previous));
}

void cCrossSectionAreaUndoableProducer::onViewWidthChanged(float width, float previous) {
    if (mGestureInProgress) return;
    publish(std::make_shared<cSliceWidthUndoable>(shared_from_this(), width, previous));
}

void cCrossSectionAreaUndoableProducer::onViewRotationChanged(std::size_t area, float angle, float previous) {
    if (mGestureInProgress || !mDataset) return;
    const Transform planes = mDataset->getPlaneTransform();
    // The planes are passed as both the new and the previous transform, so the entry differs only
    // in the angle of the view.
    publish(std::make_shared<cPlaneTransformUndoable>(shared_from_this(), planes, planes, mAreas[area]->getView(), angle,
                                                      previous));
}

// Gives 0 without a view or scene. onGestureBegan and onGestureEnded then both see 0 and find no
// rotation.
float cCrossSectionAreaUndoableProducer::rotationOf(std::size_t area) const {
    const auto view = mAreas[area]->getView();
    return view && view->getScene() ? view->getScene()->getRotation() : 0.0f;
}

// Remembers width, planes and angle as the "before" values of the entry. Without a dataset the
// flag stays off, and the matching end event is ignored.
void cCrossSectionAreaUndoableProducer::onGestureBegan(std::size_t area) {
    if (!mDataset) return;
    mGestureWidth = mDataset->getViewWidthMM();
    mGestureTransform = mDataset->getPlaneTransform();
    mGestureAngle = rotationOf(area);
    mGestureInProgress = true;
}

void cCrossSectionAreaUndoableProducer::onGestureEnded(std::size_t area) {
    if (!mGestureInProgress) return;
    // Cleared before the dataset is checked, so that a dataset that went away during the gesture
    // cannot leave the flag on.
    mGestureInProgress = false;
    if (!mDataset) return;
    const float width = mDataset->getViewWidthMM();
    const Transform planes = mDataset->getPlaneTransform();
    const float angle = rotationOf(area);
    // Width and angle are compared exactly, unlike the translation: a gesture that does not touch
    // them leaves the same value.
    const bool widthChanged = width != mGestureWidth;
    // The tolerance applies to each axis separately. A move of (0.008, 0.008, 0) counts as none,
    // although it is about 0.0113 long, while (0, 0, 0.02) counts as a move. A changed rotation of
    // the planes is enough by itself.
    const auto moved = planes.getTranslation() - mGestureTransform.getTranslation();
    const bool planesChanged = std::abs(moved.x) > kTranslationTolerance || std::abs(moved.y) > kTranslationTolerance ||
                               std::abs(moved.z) > kTranslationTolerance ||
                               !zemMath::Quaternion::isEquivalent(planes.getRotation(), mGestureTransform.getRotation());
    const bool rotationChanged = angle != mGestureAngle;

    std::shared_ptr<zemUtilities::cUndoable> widthEdit;
    if (widthChanged) widthEdit = std::make_shared<cSliceWidthUndoable>(shared_from_this(), width, mGestureWidth);
    std::shared_ptr<zemUtilities::cUndoable> planesEdit;
    const auto view = mAreas[area]->getView();
    // Planes and view angle share one entry when both changed; otherwise the entry carries just
    // the part that did. If neither changed, planesEdit stays null and nothing is published for
    // it.
    if (planesChanged && rotationChanged)
        planesEdit = std::make_shared<cPlaneTransformUndoable>(shared_from_this(), planes, mGestureTransform, view, angle,
                                                               mGestureAngle);
    else if (planesChanged)
        planesEdit = std::make_shared<cPlaneTransformUndoable>(shared_from_this(), planes, mGestureTransform);
    else if (rotationChanged)
        planesEdit = std::make_shared<cPlaneTransformUndoable>(shared_from_this(), view, angle, mGestureAngle);

    // Two entries from one gesture are published between beginGroup and endGroup, the width first.
    // Without an undo manager they are published ungrouped, and a single entry needs no group.
    if (widthEdit && planesEdit) {
        const auto manager = mServices->getUndoManager();
        if (manager) manager->beginGroup(zemCore::getLocalizedString(126), zemCore::getLocalizedString(165));
        publish(widthEdit);
        publish(planesEdit);
        if (manager) manager->endGroup();
    } else if (widthEdit) {
        publish(widthEdit);
    } else if (planesEdit) {
        publish(planesEdit);
    }
}

cDissectionAreaUndoableProducer::cDissectionAreaUndoableProducer() = default;

cDissectionAreaUndoableProducer::~cDissectionAreaUndoableProducer() { detach(); }

// Works in any state, also when nothing is attached or only the area is, so both attachArea and
// the destructor can call it without a check.
void cDissectionAreaUndoableProducer::detach() {
    if (mArea) {
        mArea->cameraChanged.removeListener(owner());
        mArea->centerOfRotationChanged.removeListener(owner());
    }
    if (mScene) mScene->skinOpacityChanged.removeListener(owner());
    mArea.reset();
    mScene.reset();
}

// Follows one area at a time: the previous one is detached first, and null only detaches. As the
// parameter is held by value, attaching the current area again does not lose it when detach resets
// mArea.
void cDissectionAreaUndoableProducer::attachArea(std::shared_ptr<cDissectionAreaInterface> area) {
    detach();
    mArea = std::move(area);
    if (!mArea) return;
    const auto services = getStateServices();
    // The opacity event brings only the new value, so the previous one has to be remembered,
    // starting from the current opacity. From 1.0, events of 0.4 and then 0.7 give the entries
    // (0.4, before 1.0) and (0.7, before 0.4).
    mLastSkinOpacity = services->getSkinOpacity();
    mArea->cameraChanged.addListener(owner(), [this](const zemGraphics::cCamera& camera, const zemGraphics::cCamera& previous) {
        publish(std::make_shared<cCameraUndoable>(shared_from_this(), camera, previous));
    });
    mArea->centerOfRotationChanged.addListener(
        owner(), [this](const zemMath::Vector3<float>& point, const zemMath::Vector3<float>& previous) {
            publish(std::make_shared<cCenterOfRotationUndoable>(shared_from_this(), point, previous));
        });
    // The scene is kept so that detach removes the listener from this very scene, even if the
    // services return another one by then.
    mScene = services->get3DScene();
    if (mScene)
        mScene->skinOpacityChanged.addListener(owner(), [this](float opacity) {
            const float before = mLastSkinOpacity;
            // Updated before publishing, so a further opacity event raised during publish already
            // sees the right previous value.
            mLastSkinOpacity = opacity;
            publish(std::make_shared<cSkinOpacityUndoable>(shared_from_this(), opacity, before));
        });
}

void cDatasetsUndoableProducer::recordDatasetChange(const std::shared_ptr<cLumivorDataset>&,
                                                    const std::shared_ptr<cLumivorDataset>& previous) {
    // Only the previous dataset goes into the entry; the new one is not passed on. The prosection
    // record below likewise passes on only the values before the change.
    publish(std::make_shared<cDatasetsUndoable>(shared_from_this(), previous));
}

void cDatasetsUndoableProducer::recordProsectionChange(const Prosection&, Series seriesBefore,
                                                       Prosection prosectionBefore) {
    publish(std::make_shared<cProsectionsUndoable>(shared_from_this(), std::move(seriesBefore),
                                                   std::move(prosectionBefore)));
}

void cHighlightColorUndoableProducer::recordColorChange(
    const std::map<std::uint16_t, zemMath::Color4<unsigned char>>& previous) {
    publish(std::make_shared<cHighlightColorUndoable>(shared_from_this(), previous));
}

void cModelTransformUndoableProducer::recordTransformChange(std::int32_t structureId,
                                                            const zemMath::RigidBodyTransformT<float>& previous) {
    publish(std::make_shared<cModelTransformUndoable>(shared_from_this(), structureId, previous));
}

// Takes the planes once and listens to both events of each. The destructor goes through the same
// mPlanes to remove the listeners.
cPlaneStateUndoableProducer::cPlaneStateUndoableProducer() : mPlanes(getStateServices()->getPlanes()) {
    for (const auto& plane : mPlanes) {
        plane->clipStateChanged.addListener(
            owner(), [this](zemVolumeApp::cPlane& changed, zemVolumeApp::PlaneClipState state,
                            zemVolumeApp::PlaneClipState previous) {
                // The event gives a plain reference, but the entry takes the shared pointer, so it
                // is looked up by address. The result is used without an end check: only planes in
                // mPlanes have this listener, so a plane must not leave mPlanes while it is still
                // attached.
                const auto shared = std::find_if(mPlanes.begin(), mPlanes.end(),
                                                 [&changed](const auto& plane) { return plane.get() == &changed; });
                // The current draw state is passed as both new and previous, so this entry changes
                // only the clip state. The draw-state listener below does the reverse.
                publish(std::make_shared<cPlaneStateUndoable>(shared_from_this(), *shared, state, previous,
                                                              changed.getDrawState(), changed.getDrawState()));
            });
        plane->drawStateChanged.addListener(
            owner(), [this](zemVolumeApp::cPlane& changed, zemVolumeApp::PlaneDrawState state,
                            zemVolumeApp::PlaneDrawState previous) {
                const auto shared = std::find_if(mPlanes.begin(), mPlanes.end(),
                                                 [&changed](const auto& plane) { return plane.get() == &changed; });
                publish(std::make_shared<cPlaneStateUndoable>(shared_from_this(), *shared, changed.getClipState(),
                                                              changed.getClipState(), state, previous));
            });
    }
}

cPlaneStateUndoableProducer::~cPlaneStateUndoableProducer() {
    for (const auto& plane : mPlanes) {
        plane->clipStateChanged.removeListener(owner());
        plane->drawStateChanged.removeListener(owner());
    }
}

}  // namespace Lumivor
