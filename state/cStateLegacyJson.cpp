// The oldest state documents, "1.0": their own layout, converted into the
// current parts.
#include "state/cState.h"

#include "state/cStateServices.h"

#include "volume/c3DImage.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cMorphidexStateModelState.h"
#include "core/cExceptionBase.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Lumivor {

namespace {

using zemMath::Vector3;

// Where the old 3D view stood for the two datasets it knew: the target, the
// eye's base and its offset, which the view's angle turns about z.
struct sLegacyCamera {
    Vector3<float> target;
    Vector3<float> eyeBase;
    Vector3<float> eyeOffset;
    bool known = false;
};

sLegacyCamera legacyCameraFor(const zemCore::cString& datasetIdentifier) {
    const zemCore::cString identifier = datasetIdentifier.toLower();
    if (identifier.contains(zemCore::cString(u"qma")))
        return {{281.44f, 163.68f, 938.0f}, {281.44f, 163.68f, 625.0f}, {-20.8f, 2436.32f, 0.0f}, true};
    if (identifier.contains(zemCore::cString(u"qfe")))
        return {{266.08f, 148.32f, 735.84f}, {266.08f, 1036.76f, 735.84f}, {266.08f, -740.12f, 735.84f}, true};
    return {};
}

// The old view was scrolled over a component: its size, where it was
// scrolled to and its zoom.
struct sLegacyView {
    float scale = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

sLegacyView legacyViewOf(const json11::Json& view) {
    return {static_cast<float>(view["scale"].number_value()), static_cast<float>(view["location"]["x"].int_value()),
            static_cast<float>(view["location"]["y"].int_value()),
            static_cast<float>(view["component size"]["width"].int_value()),
            static_cast<float>(view["component size"]["height"].int_value())};
}

// Single precision throughout, as the old view computed it.
std::shared_ptr<c3DState> convertLegacyDissection(const zemCore::cString& datasetIdentifier, std::int32_t angle,
                                                  const sLegacyView& view, float opacity) {
    const sLegacyCamera camera = legacyCameraFor(datasetIdentifier);
    Vector3<float> eye;
    Vector3<float> up;
    if (camera.known) {
        const float half = static_cast<float>(angle) * 0.017453292f * 0.5f;
        const zemMath::Quaternion turn(0.0f, 0.0f, std::sin(half), std::cos(half));
        eye = camera.eyeBase + turn.rotate(camera.eyeOffset);
        up = Vector3<float>(0.0f, 0.0f, -1.0f);
    }
    const Vector3<float> sight = (eye - camera.target).normalized();
    const Vector3<float> side = zemMath::cross(up, sight).normalized();
    const Vector3<float> pan = side * view.x + Vector3<float>(0.0f, 0.0f, 1.0f) * view.y;

    auto part = std::make_shared<c3DState>();
    part->position = eye + pan;
    part->target = camera.target + pan;
    part->up = up;
    part->viewPlaneWidth = view.width / view.scale;
    part->viewPlaneHeight = view.height / view.scale;
    part->centerOfRotation = camera.target + pan;
    part->skinOpacity = opacity;
    return part;
}

// Only with the state's dataset loaded: the old view was placed on its
// first colour volume.
std::shared_ptr<cMPRState> convertLegacyVolume(const zemCore::cString& datasetIdentifier, std::int32_t offsetZ,
                                               const sLegacyView& view) {
    const auto manager = getStateServices()->getDatasetManager();
    const auto dataset = manager ? manager->findDataset(datasetIdentifier, false) : nullptr;
    if (!dataset || !dataset->isLoaded() || dataset->getColorVolumeCount() == 0) return nullptr;
    const auto volume = dataset->getColorVolume(0);
    if (!volume) return nullptr;
    const Vector3<float> center = volume->getCenter();
    const Vector3<float>& voxel = volume->getVoxelSize();
    const auto bounds = volume->getBounds();
    const float extent = std::max(bounds.maximum.x - bounds.minimum.x, bounds.maximum.y - bounds.minimum.y);

    auto part = std::make_shared<cMPRState>();
    part->transform = zemMath::RigidBodyTransformT<float>(
        Vector3<float>(center.x + view.x * voxel.x, center.y - view.y * voxel.y, static_cast<float>(offsetZ) * voxel.z),
        zemMath::Quaternion());
    part->viewWidthMM = std::min(view.width * voxel.x / view.scale, extent);
    return part;
}

}  // namespace

void cState::readLegacyJson(const json11::Json& document) {
    mVersion = zemCore::cVersion(zemCore::cString(u"3.0"));
    if (document["name"].is_string()) setName(zemCore::cString(document["name"].string_value()));
    if (document["description"].is_string())
        setDescription(zemCore::cString(document["description"].string_value()));
    const json11::Json& content = document["state"];
    mDatasetReference = zemImaging::cDatasetReference(
        zemCore::cString(content["dataset"]["identifier"].string_value()),
        zemCore::cVersion(zemCore::cString(content["dataset"]["version"].string_value())));
    const zemCore::cString datasetIdentifier = mDatasetReference.getIdentifier();

    try {
        const auto services = getStateServices();
        const auto manager = services->getDatasetManager();
        auto structures = std::make_shared<zemMorphidex::cMorphidexStateModelState>();
        structures->fromJsonVersion1(content["anatomy"], services->getTermDatabase(),
                                     manager ? manager->getStructureIdentifierMap()
                                             : zemMorphidex::StructureIdentifierMap());
        setStructureState(std::move(structures));

        const json11::Json& dissection = content["dissection"];
        std::shared_ptr<c3DState> view3D;
        try {
            view3D = convertLegacyDissection(datasetIdentifier, dissection["angle"].int_value(),
                                             legacyViewOf(dissection["view"]),
                                             static_cast<float>(dissection["view"]["opacity"].number_value()));
        } catch (const zemCore::cExceptionBase&) {
            // A view that does not convert is left out; the rest still reads.
        }
        set3DState(std::move(view3D));

        // The old plane entries ("axial" .. "sagittal" with "filled", "clip",
        // "clip-invert") name no draw and clip states of today: the planes
        // part holds no records.
        setPlanesState(std::make_shared<cPlanesState>());

        const json11::Json& volume = content["volume"];
        setMPRState(convertLegacyVolume(datasetIdentifier, volume["offset z"].int_value(), legacyViewOf(volume["view"])));

        if (content["view"].is_string())
            setViewState(std::make_shared<cViewState>(content["view"]));
        else if (content["views"].is_array())
            setViewState(std::make_shared<cViewState>(content["views"]));
        setThumbnail(zemIO::cURI(zemCore::cString(u"thumbnails/") + zemCore::cString(document["id"].string_value()) +
                                     zemCore::cString(u".png"),
                                 true));
        setStatus(StateStatus::Content);
    } catch (const zemCore::cExceptionBase&) {
        // Kept as received, so that writing the state gives the document back
        // rather than nothing.
        mUnreadableReason = StateUnreadableReason::VersionOneUnread;
        mKeptJson = document;
        setStatus(StateStatus::NotTakenOver);
    }
}

}  // namespace Lumivor
