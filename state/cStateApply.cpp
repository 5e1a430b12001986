// Applying a state to the running application, in the fixed order of its
// parts.
#include "state/cState.h"

#include "state/cStateServices.h"

#include "scenes/cPlane.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "scenes/prosections/cProsectionSeries.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexStateModelState.h"
#include "core/threads/cThreadBoundary.h"
#include "system/cUUID.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Lumivor {

namespace {

using zemVolumeApp::PinSetType;

// The deferred applications return to the main thread through this.
zemCore::cThreadBoundary& stateBoundary() {
    static zemCore::cThreadBoundary boundary;
    return boundary;
}

std::shared_ptr<zemVolumeApp::cPinSet> pinSetOf(cStateServices& services, PinSetType type) {
    const auto pinManager = services.getPinManager();
    return pinManager ? pinManager->getPinSet(type) : nullptr;
}

void resetPlanes(cStateServices& services) {
    for (const auto& plane : services.getPlanes()) {
        plane->setDrawState(zemVolumeApp::PlaneDrawState::Hidden);
        plane->setClipState(zemVolumeApp::PlaneClipState::Disabled);
        services.setAxisValue(plane->getAxis(), 0.0f);
    }
}

void applyPlanes(cStateServices& services, const cPlanesState& planes) {
    if (planes.planes.empty()) {
        resetPlanes(services);
        return;
    }
    for (const sPlaneRecord& record : planes.planes) {
        // The plane manager holds a plane of every kind a record can name;
        // a record of any other kind is left out.
        const auto plane = services.getPlane(record.plane);
        if (!plane) continue;
        // A plane clips only while it shows its image, so the draw state
        // goes first.
        plane->setDrawState(static_cast<zemVolumeApp::PlaneDrawState>(record.drawState));
        plane->setClipState(static_cast<zemVolumeApp::PlaneClipState>(record.clipState));
        services.setAxisValue(plane->getAxis(), record.viewWidth);
    }
}

// Copies of the stored pins, so that later edits of the shown pins leave the
// state as it is.
void applyPinState(cStateServices& services, const cPinState& part) {
    const auto pinSet = pinSetOf(services, part.pinSetType);
    if (!pinSet) return;
    pinSet->removeAllPins();
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> copies;
    copies.reserve(part.pins.size());
    for (const auto& pin : part.pins) copies.push_back(std::make_shared<zemVolumeApp::cPin>(*pin));
    pinSet->addPins(copies);
}

void removeAllPins(cStateServices& services, PinSetType type) {
    if (const auto pinSet = pinSetOf(services, type)) pinSet->removeAllPins();
}

void applyProsectionCamera(cStateServices& services, const cProsectionState& part) {
    services.setProsectionCamera(
        sStateCamera{part.position, part.target, part.up, part.viewPlaneWidth, part.viewPlaneHeight});
}

std::uint64_t prosectionListenerIdentity(const cProsectionState& part) {
    return reinterpret_cast<std::uintptr_t>(&part);
}

void applyProsection(cStateServices& services, cDatasetManager& manager, const std::shared_ptr<cProsectionState>& part) {
    const std::int32_t dot = part->identifier.lastIndexOf(zemCore::cString(u"."));
    const zemCore::cString seriesIdentifier = dot < 0 ? zemCore::cString() : part->identifier.substring(0, dot - 1);
    const zemCore::cString prosectionIdentifier = dot < 0 ? part->identifier : part->identifier.substring(dot + 1);

    const auto seriesInterface = manager.findProsectionSeries(seriesIdentifier);
    const auto series = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(seriesInterface);
    if (!series || !(series->getVersion() == part->version)) return;
    const auto prosection = series->findProsection(prosectionIdentifier);
    if (!prosection) return;

    if (const auto& pinSet = prosection->getPinSet())
        pinSet->forEachPin([](const std::shared_ptr<zemVolumeApp::cPin>& pin) { pin->setVisible(false); });
    for (const zemVolumeApp::cPin& stored : part->pins) {
        auto pin = prosection->findPin(zemUtilities::cUUID(stored.getPinId()));
        if (!pin && stored.getStructureId() != 0) pin = prosection->findPinByStructure(stored.getStructureId());
        if (!pin) continue;
        pin->setVisible(true);
        pin->setTextVisible(stored.isTextVisible());
    }
    applyProsectionCamera(services, *part);

    if (manager.getActiveProsection() == prosection) {
        if (part->userPins)
            applyPinState(services, *part->userPins);
        else
            removeAllPins(services, PinSetType::UserProsection);
        return;
    }
    // The user's pins on the prosection go into its set once the prosection
    // is shown. The listener holds the part, so that a caller that drops the
    // state meanwhile leaves nothing dangling.
    const std::uint64_t owner = prosectionListenerIdentity(*part);
    manager.prosectionChanged.removeListener(owner);
    manager.prosectionChanged.addListener(owner, [part, owner, managerPointer = &manager](
                                                     const cDatasetManager::Prosection&) {
        managerPointer->prosectionChanged.removeListener(owner);
        if (part->userPins) applyPinState(*getStateServices(), *part->userPins);
    });
    manager.activateProsection(seriesInterface, prosection, false, 1);
}

}  // namespace

void cState::apply(Completion completion, bool switchDataset, bool askForSimilarDataset) {
    apply(std::move(completion),
          StateApplyFlag::AllButSwitch | (switchDataset ? StateApplyFlag::SwitchDataset : 0u), askForSimilarDataset);
}

void cState::apply(bool includeDatasetPart, std::function<void()> completion) {
    // A state with content hears 1 only while its dataset loads; the final
    // result follows.
    apply(
        [this, completion = std::move(completion)](StateApplyResult result) {
            if (result != StateApplyResult::NotApplied || mStatus != StateStatus::Content) completion();
        },
        includeDatasetPart, false);
}

void cState::apply(Completion completion, std::uint32_t flags, bool askForSimilarDataset) {
    if (mStatus != StateStatus::Content) {
        completion(StateApplyResult::NotApplied);
        return;
    }
    if ((flags & StateApplyFlag::SwitchDataset) == 0 || mDatasetReference.isEmpty()) {
        applyBody(completion, flags, nullptr);
        return;
    }
    const auto manager = getStateServices()->getDatasetManager();
    if (!manager) {
        completion(StateApplyResult::DatasetUnavailable);
        return;
    }
    // The manager may answer after asking the user; a state dropped
    // meanwhile is not applied.
    manager->selectDatasetForState(
        mDatasetReference.getIdentifier(), askForSimilarDataset ? 2 : 0,
        [weak = weak_from_this(), completion, flags](std::shared_ptr<cLumivorDataset> dataset) {
            const auto self = weak.lock();
            if (!self) return;
            if (!dataset)
                completion(StateApplyResult::DatasetUnavailable);
            else
                self->applyBody(completion, flags, dataset);
        });
}

void cState::applyBody(const Completion& completion, std::uint32_t flags,
                       const std::shared_ptr<cLumivorDataset>& dataset) {
    if (dataset && dataset->getLoadState() == DatasetLoadState::NotLoaded) {
        deferUntilLoaded(completion, flags, dataset);
        return;
    }
    const auto services = getStateServices();
    services->beginUpdate();
    try {
        const auto manager = services->getDatasetManager();
        if (dataset) manager->setActiveDataset(dataset);
        // The listener of an earlier deferral, when this is its result.
        if (manager) manager->datasetReady.removeListener(listenerIdentity());
        applyContent(flags);
    } catch (...) {
        services->endUpdate();
        throw;
    }
    services->endUpdate();
    applied.fire();
    completion(StateApplyResult::Applied);
}

void cState::deferUntilLoaded(const Completion& completion, std::uint32_t flags,
                              const std::shared_ptr<cLumivorDataset>& dataset) {
    const auto manager = getStateServices()->getDatasetManager();
    // The state replaces the dataset's own view this once.
    dataset->setApplyInitialState(false);
    manager->setActiveDataset(dataset);
    const std::uint64_t owner = listenerIdentity();
    manager->datasetReady.removeListener(owner);
    // Applies only when the dataset waited for became current: a load that
    // failed or a switch elsewhere ends the wait, and the completion hears
    // that the dataset is not available, so that no old state is applied
    // later and nothing keeps the state alive.
    manager->datasetReady.addListener(
        owner, [self = shared_from_this(), completion, flags, dataset, owner, managerPointer = manager.get()](
                   std::shared_ptr<cLumivorDataset> now, std::shared_ptr<cLumivorDataset>) {
            managerPointer->datasetReady.removeListener(owner);
            const bool waitedFor = now == dataset;
            stateBoundary().send([self, completion, flags, waitedFor] {
                if (waitedFor)
                    self->apply(completion, flags & ~StateApplyFlag::SwitchDataset, false);
                else
                    completion(StateApplyResult::DatasetUnavailable);
            });
        });
    completion(StateApplyResult::NotApplied);
}

void cState::applyContent(std::uint32_t flags) {
    const auto services = getStateServices();
    const auto manager = services->getDatasetManager();
    const auto active = manager ? manager->getActiveDataset() : nullptr;
    const bool userPins = services->getUserPinsEnabled();

    bool transformsApplied = false;
    if (mStructureState && active && (flags & StateApplyFlag::Structures)) {
        const auto& model = active->getStateModel();
        if (flags & StateApplyFlag::CustomColors) {
            if (const auto colorTable = active->getColorTable()) {
                if (mCustomColorState) {
                    // Ascending structure ids: the smaller one wins an object
                    // two structures share.
                    zemMorphidex::ColorMap byObject;
                    for (const auto& [structureId, color] : mCustomColorState->colors) {
                        const std::int32_t object = model ? model->findObjectForStructure(structureId) : -1;
                        if (object >= 0) byObject.emplace(static_cast<std::uint16_t>(object), color);
                    }
                    colorTable->setCustomColors(byObject);
                } else {
                    colorTable->clearCustomColors();
                }
            }
        }
        const auto& transforms = mStructureState->getTransforms();
        if (!transforms.empty() && (flags & StateApplyFlag::ModelTransforms)) {
            transformsApplied = true;
            for (const auto& [structureId, transform] : transforms) {
                const std::int32_t object = model ? model->findObjectForStructure(structureId) : -1;
                if (object < 0) continue;
                // A structure without a model in this dataset is left out.
                const unsigned index = active->getModelIndex(static_cast<std::uint16_t>(object));
                if (index == std::numeric_limits<unsigned>::max()) continue;
                active->setModelTransform(index, transform);
            }
        }
        mStructureState->apply(model);
        if (userPins && (flags & StateApplyFlag::UserPins)) {
            if (const auto datasetPins = std::dynamic_pointer_cast<zemVolumeApp::cPinSet>(active->getDatasetPins())) {
                const auto& identified = mStructureState->getIdentifiedPins();
                datasetPins->forEachPin([&identified](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
                    pin->setTextVisible(std::find(identified.begin(), identified.end(), pin->getStructureId()) !=
                                        identified.end());
                });
            }
        }
    }
    if (!transformsApplied && (flags & StateApplyFlag::ModelTransforms)) services->resetModelTransforms(true);

    if (mViewState && (flags & StateApplyFlag::ViewLayout) && services->getViewStateEnabled())
        services->applyViewState(*mViewState);
    // A view part that the document did not hold reads as zeros: a camera
    // at its own target, a rotation of no length, a width of nothing (a
    // dataset's default state often names only its structures). Applied,
    // they would leave the views showing nothing, so the views keep theirs.
    if (placesCamera() && (flags & StateApplyFlag::ThreeDView)) {
        services->set3DCamera(sStateCamera{m3DState->position, m3DState->target, m3DState->up,
                                           m3DState->viewPlaneWidth, m3DState->viewPlaneHeight});
        services->setCenterOfRotation(m3DState->centerOfRotation);
        services->setSkinOpacity(m3DState->skinOpacity);
    }
    if (mMPRState && (flags & StateApplyFlag::CrossSectionView)) {
        const zemMath::Quaternion& rotation = mMPRState->transform.getRotation();
        if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f || rotation.w != 0.0f)
            services->setCrossSectionPose(mMPRState->transform);
        if (mMPRState->viewWidthMM > 0.0f) services->setCrossSectionViewWidth(mMPRState->viewWidthMM);
    }
    if (flags & StateApplyFlag::Planes) {
        if (mPlanesState)
            applyPlanes(*services, *mPlanesState);
        else
            resetPlanes(*services);
    }
    if (userPins && (flags & StateApplyFlag::UserPins)) {
        if (mUserPinState)
            applyPinState(*services, *mUserPinState);
        else
            removeAllPins(*services, PinSetType::User3D);
    }
    if (flags & StateApplyFlag::Prosection) {
        if (mProsectionState) {
            if (manager) applyProsection(*services, *manager, mProsectionState);
        } else {
            if (manager) manager->activateProsection(nullptr, nullptr, true, 0);
            services->resetProsectionView(false);
        }
    } else if (mProsectionState) {
        applyProsectionCamera(*services, *mProsectionState);
    }
}

}  // namespace Lumivor
