// Filling a state from the running application: the inverse of applying
// it, every value read from the service that applying puts it back through.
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
#include "volume/cMeshModel.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexStateModelState.h"

#include <utility>

namespace Lumivor {

namespace {

using zemVolumeApp::PinSetType;

// Either read throws std::bad_any_cast when its property is unset. The part is a local of the
// caller that no state holds yet, so the exception costs nothing but the capture.
void captureMPRState(cStateServices& services, cMPRState& part) {
    part.transform = services.getCrossSectionPose();
    part.viewWidthMM = services.getCrossSectionViewWidth();
}

// One record per plane, in the plane manager's order. The plane's axis is also the key for the
// width, so a record joins the plane's own states with the width of the cross-section view on that
// axis.
void capturePlanes(cStateServices& services, cPlanesState& part) {
    part.planes.clear();
    for (const auto& plane : services.getPlanes())
        part.planes.push_back(sPlaneRecord{plane->getAxis(), static_cast<std::int32_t>(plane->getDrawState()),
                                           static_cast<std::int32_t>(plane->getClipState()),
                                           services.getAxisValue(plane->getAxis())});
}

// Copies of the shown pins of the part's kind, in the set's order.
void capturePinState(cStateServices& services, cPinState& part) {
    // Emptied before the early return below, so a missing pin manager or pin set gives an empty
    // part and not the pins of an earlier fill.
    part.pins.clear();
    const auto pinManager = services.getPinManager();
    const auto pinSet = pinManager ? pinManager->getPinSet(part.pinSetType) : nullptr;
    if (!pinSet) return;
    pinSet->forEachPin([&part](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
        // The state gets a pin object of its own, because parts are not changed once held while
        // the pin in the set stays in use by the application.
        if (pin->isVisible()) part.pins.push_back(std::make_shared<zemVolumeApp::cPin>(*pin));
    });
}

// Translates the colour table's object ids into structure ids, the key that the state stores
// colours under. Without a colour table or a state model the part stays empty, and the caller
// still puts that empty part in place of the earlier colours.
void captureCustomColors(const cLumivorDataset& dataset, cCustomColorState& part) {
    const auto colorTable = dataset.getColorTable();
    const auto& model = dataset.getStateModel();
    if (!colorTable || !model) return;
    const auto& byStructure = model->getStructureIdMap();
    // Ascending object ids: the smaller one wins a structure two objects
    // map to. Only mapped objects count.
    for (const auto& [object, color] : colorTable->getCustomColors()) {
        const std::uint16_t structure = model->getStructureIdForObject(object);
        const auto mapped = byStructure.find(structure);
        if (mapped == byStructure.end()) continue;
        // emplace leaves an existing key alone, which makes the first object win: if objects 5 and
        // 9 both map to structure 12, the colour of 5 stays.
        part.colors.emplace(structure, color);
    }
}

// Expects an active prosection, which captureProsectionState checks first. The casts below may
// still give null for another prosection or series type; the fields that depend on them then get
// empty values.
void fillProsectionState(cStateServices& services, cDatasetManager& manager, cProsectionState& part) {
    part.pins.clear();
    part.userPins.reset();
    const auto series = manager.getActiveProsectionSeries();
    const auto prosection = std::dynamic_pointer_cast<zemVolumeApp::cProsection>(manager.getActiveProsection());
    const auto productSeries = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(series);
    // Series "A" with prosection "B" gives "A.B". The dot is written even when one side is empty,
    // so "A." stands for a series whose prosection failed the cast.
    part.identifier = (series ? series->getIdentifier() : zemCore::cString()) + "." +
                      (prosection ? prosection->getIdentifier() : zemCore::cString());
    part.version = productSeries ? productSeries->getVersion() : zemCore::cVersion();
    const sStateCamera camera = services.getProsectionCamera();
    part.position = camera.position;
    part.target = camera.target;
    part.up = camera.up;
    part.viewPlaneWidth = camera.viewPlaneWidth;
    part.viewPlaneHeight = camera.viewPlaneHeight;
    if (prosection && prosection->getPinSet())
        prosection->getPinSet()->forEachPin([&part](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
            if (pin->isVisible()) part.pins.push_back(*pin);
        });
    const auto pinManager = services.getPinManager();
    const auto userPins = pinManager ? pinManager->getPinSet(PinSetType::UserProsection) : nullptr;
    bool holdsPins = false;
    // The flag counts hidden pins too, while capturePinState copies only visible ones. A set with
    // nothing but hidden pins therefore gives a user-pin part without pins, and an empty set gives
    // no part at all.
    if (userPins) userPins->forEachPin([&holdsPins](const std::shared_ptr<zemVolumeApp::cPin>&) { holdsPins = true; });
    if (holdsPins) {
        part.userPins = std::make_shared<cPinState>(PinSetType::UserProsection);
        capturePinState(services, *part.userPins);
    }
}

// Null means that no prosection is on show. The caller stores that null as well, so a prosection
// captured earlier does not linger in the state.
std::shared_ptr<cProsectionState> captureProsectionState(cStateServices& services) {
    const auto manager = services.getDatasetManager();
    if (!manager || !manager->getActiveProsection()) return nullptr;
    auto part = std::make_shared<cProsectionState>();
    fillProsectionState(services, *manager, *part);
    return part;
}

}  // namespace

// Works in two halves: first it builds each part in a local, then it moves them into the members.
// With no current dataset it returns early, with the state unchanged and no event fired.
void cState::captureFromApplication() {
    const auto services = getStateServices();
    const auto dataset = services->getCurrentDataset();
    if (!dataset) return;

    // Everything is read before anything of the state changes: a read that
    // throws leaves the state as it was.
    const zemCore::cTimestamp created = zemCore::cTimestamp::now();
    const zemImaging::cDatasetReference reference = dataset->getReference();

    auto structures = std::make_shared<zemMorphidex::cMorphidexStateModelState>();
    const auto& model = dataset->getStateModel();
    structures->capture(model);
    if (const auto datasetPins = std::dynamic_pointer_cast<zemVolumeApp::cPinSet>(dataset->getDatasetPins()))
        datasetPins->forEachPin([&structures](const std::shared_ptr<zemVolumeApp::cPin>& pin) {
            // Only the structure id is recorded, and only for dataset pins whose label is showing.
            // The pins themselves belong to the dataset and are not copied.
            if (pin->isTextVisible()) structures->getIdentifiedPins().push_back(pin->getStructureId());
        });
    const auto& moved = dataset->getMovedModels();
    const auto& models = dataset->getModels();
    for (std::uint64_t at = 0; at < moved.count(); ++at) {
        // The moved list holds indexes into the dataset's models, not object ids, hence the bounds
        // check before the lookup.
        const unsigned index = moved.at(at);
        // Moved models stay recorded across an unload of the models.
        if (index >= models.size()) continue;
        const std::uint16_t structure = model ? model->getStructureIdForObject(models[index]->getIdentifier()) : 0;
        const auto transform = dataset->getModelTransform(index);
        // Entries are keyed by structure, so when two moved models share one, the later in the
        // moved list sets both translation and rotation.
        auto& entry = structures->getTransforms()[structure];
        entry.setTranslation(transform.getTranslation());
        entry.setRotation(transform.getRotation());
    }

    auto view3D = std::make_shared<c3DState>();
    const sStateCamera camera = services->get3DCamera();
    view3D->position = camera.position;
    view3D->target = camera.target;
    view3D->up = camera.up;
    view3D->viewPlaneWidth = camera.viewPlaneWidth;
    view3D->viewPlaneHeight = camera.viewPlaneHeight;
    view3D->centerOfRotation = services->getCenterOfRotation();
    view3D->skinOpacity = services->getSkinOpacity();

    auto crossSections = std::make_shared<cMPRState>();
    captureMPRState(*services, *crossSections);
    auto planes = std::make_shared<cPlanesState>();
    capturePlanes(*services, *planes);
    // Read once and used twice, so that the capture here and the assignment at the end follow the
    // same answer.
    const bool userPinsEnabled = services->getUserPinsEnabled();
    std::shared_ptr<cPinState> userPins;
    if (userPinsEnabled) {
        userPins = std::make_shared<cPinState>(PinSetType::User3D);
        capturePinState(*services, *userPins);
    }
    auto viewState = std::make_shared<cViewState>(services->getViewState());
    auto colors = std::make_shared<cCustomColorState>();
    captureCustomColors(*dataset, *colors);
    auto prosection = captureProsectionState(*services);

    // From here on the locals replace the members. Whole parts are swapped in and never edited,
    // since copies of a state may share the old ones.
    setCreated(created);
    mDatasetReference = reference;
    mStructureState = std::move(structures);
    m3DState = std::move(view3D);
    mMPRState = std::move(crossSections);
    mPlanesState = std::move(planes);
    // With user pins switched off the state keeps the pins it already had; assigning here
    // regardless would replace them with null.
    if (userPinsEnabled) mUserPinState = std::move(userPins);
    mViewState = std::move(viewState);
    mCustomColorState = std::move(colors);
    mProsectionState = std::move(prosection);
    setStatus(StateStatus::Content);
    // Fired last, so a listener that reads the state finds all the new parts and the status in
    // place.
    changed.fire(StateType::Content);
}

}  // namespace Lumivor
