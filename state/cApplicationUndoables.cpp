/*
 * Carries out redo and undo for the view edits. An edit is built with its target's value before
 * the change, and is either handed the value after it or reads that one itself in its constructor.
 * redo() and undo() both pass through run(), which has the edit's apply() set one of the two
 * values and then flips the done flag. apply() finds its target through getStateServices() at that
 * moment, or through a view or plane the edit holds, so edits without a target of their own act on
 * whatever dataset or dissection area is current then.
 */
#include "state/cApplicationUndoables.h"

#include "state/cStateServices.h"

#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/cPlane.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidexStateModel.h"
#include "core/cUndoableProducer.h"
#include "core/math/Point2.h"
#include "core/text/LocalizedString.h"
#include "scene/nodes/cCamera.h"

#include <limits>
#include <utility>

namespace Lumivor {

namespace {

zemCore::cString text(std::int32_t id) { return zemCore::getLocalizedString(id); }

// "<label>: <percent>%", the percentage truncated.
zemCore::cString withPercent(std::int32_t id, float opacity) {
    // The cast drops the fraction, so 0.5 reads as 50% and 0.999 as 99%.
    return text(id) + u": " + zemCore::cString(static_cast<std::int32_t>(opacity * 100.0f)) + u"%";
}

}  // namespace

// The inner block ends the ignoring scope before the done flag flips. If apply() throws,
// toggleDone() is not reached and the flag keeps its old value.
void cApplicationUndoable::run(bool after) {
    {
        // Declared before the scope so that it is destroyed after it: the scope works on a raw
        // pointer, and this shared pointer keeps the producer alive until listening resumes.
        const auto producer = getProducer();
        const zemUtilities::cIgnoredChangesScope ignoring(producer.get());
        // Setting the value can make the models report a change; without the scope above, the
        // producer could publish that as a new edit.
        apply(after);
    }
    toggleDone();
}

void cApplicationUndoable::redo() { run(true); }
void cApplicationUndoable::undo() { run(false); }

// Transform only: the angle keeps its default of 0 and is not used, because without a view apply()
// skips the rotation.
cPlaneTransformUndoable::cPlaneTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                                 const Transform& after, const Transform& before)
    : cValueUndoable(std::move(producer), {after}, {before}) {}

cPlaneTransformUndoable::cPlaneTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                                 const Transform& after, const Transform& before,
                                                 std::shared_ptr<zemVolumeApp::cCrossSectionView> view,
                                                 float angleAfter, float angleBefore)
    : cValueUndoable(std::move(producer), {after, angleAfter}, {before, angleBefore}), mView(std::move(view)) {}

// The two Transform() values are placeholders. Clearing mHoldsTransforms keeps apply() from
// writing them over the planes' real transform.
cPlaneTransformUndoable::cPlaneTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                                 std::shared_ptr<zemVolumeApp::cCrossSectionView> view,
                                                 float angleAfter, float angleBefore)
    : cValueUndoable(std::move(producer), {Transform(), angleAfter}, {Transform(), angleBefore}),
      mView(std::move(view)),
      mHoldsTransforms(false) {}

// An edit with a view takes the rotation labels, even when it holds the planes' transform as well.
zemCore::cString cPlaneTransformUndoable::getRedoLabel() const { return text(mView ? 725 : 165); }
zemCore::cString cPlaneTransformUndoable::getUndoLabel() const { return text(mView ? 726 : 126); }

void cPlaneTransformUndoable::apply(bool after) {
    // The two parts are independent: the first constructor gives the transform alone, the second
    // both, the third the rotation alone. A view that has no scene at this moment is passed over,
    // while the transform is still set.
    if (mHoldsTransforms) getStateServices()->setCrossSectionPose(value(after).transform);
    if (mView && mView->getScene()) mView->getScene()->setViewState(value(after).angle, zemMath::Point2<float>(0.0f, 0.0f));
}

cSliceWidthUndoable::cSliceWidthUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, float after,
                                         float before)
    : cValueUndoable(std::move(producer), after, before) {}

zemCore::cString cSliceWidthUndoable::getRedoLabel() const { return text(166); }
zemCore::cString cSliceWidthUndoable::getUndoLabel() const { return text(127); }

void cSliceWidthUndoable::apply(bool after) { getStateServices()->setCrossSectionViewWidth(value(after)); }

// Must be made after the switch, since the manager's active dataset is taken as the value after.
// Without a manager that value stays null. The edit shares ownership of both datasets, so they
// live at least as long as it does.
cDatasetsUndoable::cDatasetsUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                     std::shared_ptr<cLumivorDataset> before)
    : cValueUndoable(std::move(producer), nullptr, std::move(before)) {
    if (const auto manager = getStateServices()->getDatasetManager()) mAfter = manager->getActiveDataset();
}

zemCore::cString cDatasetsUndoable::getRedoLabel() const { return text(160); }
zemCore::cString cDatasetsUndoable::getUndoLabel() const { return text(121); }

void cDatasetsUndoable::apply(bool after) {
    if (const auto manager = getStateServices()->getDatasetManager()) manager->setActiveDataset(value(after));
}

// Like the dataset edit, to be made once the new prosection is active. Series and prosection are
// read together so that redo restores a matching pair.
cProsectionsUndoable::cProsectionsUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                           Series seriesBefore, Prosection prosectionBefore)
    : cValueUndoable(std::move(producer), {}, {std::move(seriesBefore), std::move(prosectionBefore)}) {
    if (const auto manager = getStateServices()->getDatasetManager())
        mAfter = {manager->getActiveProsectionSeries(), manager->getActiveProsection()};
}

zemCore::cString cProsectionsUndoable::getRedoLabel() const { return zemCore::cString(u"Redo Prosection Load"); }
zemCore::cString cProsectionsUndoable::getUndoLabel() const { return zemCore::cString(u"Undo Prosection Load"); }

void cProsectionsUndoable::apply(bool after) {
    if (const auto manager = getStateServices()->getDatasetManager())
        manager->activateProsection(value(after).series, value(after).prosection, false, 1);
}

// Made after the colours changed: the keys come from the map of previous colours and the values
// from the table as it is now. If object 7 went from red to blue, the caller passes {7: red} and
// mAfter becomes {7: blue}. Both maps therefore list the same objects, which lets undo revert
// exactly what redo sets.
cHighlightColorUndoable::cHighlightColorUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                                 const Colors& before)
    : cValueUndoable(std::move(producer), {}, before) {
    const auto dataset = getStateServices()->getCurrentDataset();
    const auto colorTable = dataset ? dataset->getColorTable() : nullptr;
    // Without a colour table each object is recorded as having no custom colour, so the key sets
    // still match.
    for (const auto& [object, color] : mBefore)
        mAfter.emplace(object, colorTable ? colorTable->getCustomColor(object) : zemMorphidex::cColorTable::noColor);
}

zemCore::cString cHighlightColorUndoable::getRedoLabel() const {
    return zemCore::cString(u"Redo Highlight Color Changed");
}
zemCore::cString cHighlightColorUndoable::getUndoLabel() const {
    return zemCore::cString(u"Undo Highlight Color Changed");
}

// Writes to the table of the dataset that is current now, and does nothing when there is none.
// Objects outside the map keep their colours; one that had no custom colour is given noColor
// again.
void cHighlightColorUndoable::apply(bool after) {
    const auto dataset = getStateServices()->getCurrentDataset();
    const auto colorTable = dataset ? dataset->getColorTable() : nullptr;
    if (!colorTable) return;
    for (const auto& [object, color] : value(after)) colorTable->setCustomColor(object, color);
}

// The caller supplies only the old transform; the new one is read from the current dataset, so the
// model must already have moved.
cModelTransformUndoable::cModelTransformUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                                 std::int32_t structureId, const Transform& before)
    : cValueUndoable(std::move(producer), Transform(), before), mStructureId(structureId) {
    const auto dataset = getStateServices()->getCurrentDataset();
    if (dataset && dataset->getStateModel())
        mAfter = dataset->getModelTransform(
            dataset->getModelIndex(dataset->getStateModel()->getObjectIdForStructure(static_cast<std::uint16_t>(structureId))));
}

zemCore::cString cModelTransformUndoable::getRedoLabel() const {
    return zemCore::cString(u"Redo Model Transform Changed");
}
zemCore::cString cModelTransformUndoable::getUndoLabel() const {
    return zemCore::cString(u"Undo Model Transform Changed");
}

void cModelTransformUndoable::apply(bool after) {
    const auto dataset = getStateServices()->getCurrentDataset();
    if (!dataset || !dataset->getStateModel()) return;
    // The edit keeps the structure id and goes from there to the object id and on to the model
    // index, because an index has meaning only within one dataset and the current dataset may have
    // changed since the edit was made.
    const unsigned index =
        dataset->getModelIndex(dataset->getStateModel()->getObjectIdForStructure(static_cast<std::uint16_t>(mStructureId)));
    // A structure without a model in this dataset: nothing to move.
    if (index == std::numeric_limits<unsigned>::max()) return;
    dataset->setModelTransform(index, value(after));
}

// Copies position, orientation and focal distance out of the cameras, so the edit holds no
// reference to them and later camera moves do not alter it.
cCameraUndoable::cCameraUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                 const zemGraphics::cCamera& after, const zemGraphics::cCamera& before)
    : cValueUndoable(std::move(producer), {after.position(), after.orientation(), after.focalDistance},
                     {before.position(), before.orientation(), before.focalDistance}) {}

zemCore::cString cCameraUndoable::getRedoLabel() const { return text(727); }
zemCore::cString cCameraUndoable::getUndoLabel() const { return text(728); }

void cCameraUndoable::apply(bool after) {
    const sCameraPose& pose = value(after);
    // The area is looked up on each call; with no dissection area the camera is left alone, though
    // run() still flips the done flag.
    if (const auto area = getStateServices()->getDissectionArea())
        area->setCamera(pose.position, pose.orientation, pose.focalDistance);
}

cCenterOfRotationUndoable::cCenterOfRotationUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                                     const zemMath::Vector3<float>& after,
                                                     const zemMath::Vector3<float>& before)
    : cValueUndoable(std::move(producer), after, before) {}

zemCore::cString cCenterOfRotationUndoable::getRedoLabel() const { return text(729); }
zemCore::cString cCenterOfRotationUndoable::getUndoLabel() const { return text(730); }

void cCenterOfRotationUndoable::apply(bool after) {
    if (const auto area = getStateServices()->getDissectionArea()) area->setPivotPoint(value(after), true);
}

cSkinOpacityUndoable::cSkinOpacityUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer, float after,
                                           float before)
    : cValueUndoable(std::move(producer), after, before) {}

// Each label shows the opacity its own action will produce. After a change from 1.0 to 0.25, redo
// reads 25% and undo reads 100%.
zemCore::cString cSkinOpacityUndoable::getRedoLabel() const { return withPercent(162, mAfter); }
zemCore::cString cSkinOpacityUndoable::getUndoLabel() const { return withPercent(123, mBefore); }

void cSkinOpacityUndoable::apply(bool after) { getStateServices()->setSkinOpacity(value(after)); }

// Needs a real plane, since apply() calls it without a check. Clip comes before draw in the
// argument list, matching the member order of sPlaneStates that the braces fill.
cPlaneStateUndoable::cPlaneStateUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                         std::shared_ptr<zemVolumeApp::cPlane> plane,
                                         zemVolumeApp::PlaneClipState clipAfter, zemVolumeApp::PlaneClipState clipBefore,
                                         zemVolumeApp::PlaneDrawState drawAfter, zemVolumeApp::PlaneDrawState drawBefore)
    : cValueUndoable(std::move(producer), {clipAfter, drawAfter}, {clipBefore, drawBefore}), mPlane(std::move(plane)) {}

zemCore::cString cPlaneStateUndoable::getRedoLabel() const { return text(760); }
zemCore::cString cPlaneStateUndoable::getUndoLabel() const { return text(759); }

void cPlaneStateUndoable::apply(bool after) {
    const sPlaneStates& states = value(after);
    // The two orders mirror each other. Take an edit that turned off both clipping and the image:
    // redo ends the clipping and then hides the image, and undo shows the image before it asks for
    // clipping, which would have nothing to act on the other way round.
    if (after) {
        mPlane->setClipState(states.clip);
        mPlane->setDrawState(states.draw);
    } else {
        mPlane->setDrawState(states.draw);
        mPlane->setClipState(states.clip);
    }
}

}  // namespace Lumivor
