#include "scenes/prosections/cProsection.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"

#include "volume/cDataset.h"

#include "canvas/image/ImageLoading.h"
#include "core/cError.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "io/cFile.h"
#include "io/nativePath.h"
#include "io/cNEEncryptionKey.h"
#include "scene/hits/cHitTester.h"
#include "scene/nodes/cSeparator.h"
#include "system/JsonFile.h"
#include "system/cUUID.h"


namespace zemVolumeApp {

namespace {

sProsectionModel prosectionModelOf(const json11::Json& model) {
    sProsectionModel read{zemCore::cString(model["name"].string_value()), {}};
    for (const json11::Json& overlay : model["overlays"].array_items())
        read.overlays.emplace_back(overlay.string_value());
    return read;
}

void warnAboutPinsFile(const zemIO::cUNCPath& location, const char* what) {
    zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(
        1, "Pins file '" + zemIO::displayPathText(location) + "': " + what));
}

// The prosection's pins hide rather than go when hidden, and none of their
// structures counts as present: a prosection has no label volume to find
// them in.
std::shared_ptr<cPinSet> readProsectionPins(const zemIO::cUNCPath& location) {
    const json11::Json document = zemUtilities::readJsonFile(zemIO::cFile(location));
    if (!document.is_object())
        throw zemCore::cExceptionBase("Pins file '" + zemIO::displayPathText(location) +
                                      "' does not hold a JSON object.");
    auto pinSet = std::make_shared<cPinSet>("ProsectionPins", PinSetType::Prosection,
                                            std::make_shared<cPinStateApplier>(false), nullptr);
    const json11::Json& pins = document["pins"];
    if (!pins.is_array()) {
        if (document.object_items().count("pins") != 0)
            warnAboutPinsFile(location, "\"pins\" is not an array; no pins read.");
        return pinSet;
    }
    for (const json11::Json& element : pins.array_items()) {
        if (!element.is_object()) {
            warnAboutPinsFile(location, "a pin that is not an object was skipped.");
            continue;
        }
        auto pin = cPin::constructFromJson(PinSetType::Prosection, element);
        pin->setStructureAvailable(false);
        pin->setNormalSpace({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        pinSet->addPin(std::move(pin));
    }
    return pinSet;
}

}  // namespace

cProsection::cProsection(const json11::Json& prosection, const zemIO::cUNCPath& folder)
    : mFolder(folder),
      mIdentifier(prosection["identifier"].string_value()),
      mName(prosection["name"].string_value()),
      mDescription(prosection["description"].string_value()),
      mThumbnail(prosection["thumbnail"].string_value()) {
    if (prosection["datasetSharedState"].is_string())
        mDatasetSharedState = zemIO::cURI(zemCore::cString(prosection["datasetSharedState"].string_value()), true);

    if (prosection["models"].is_array()) {
        for (const json11::Json& model : prosection["models"].array_items())
            mModels.push_back(prosectionModelOf(model));
    } else {
        // Without "model" too this still gives the one nameless model that
        // stored files without models were loaded with.
        mModels.push_back(prosectionModelOf(prosection["model"]));
    }

    if (prosection["pins"].is_string()) {
        const zemIO::cUNCPath name(zemCore::cString(prosection["pins"].string_value()));
        mPinSet = readProsectionPins(zemImaging::datasetFileLocation(mFolder, name));
    }

    mRootNode = zemGraphics::cSeparator::create("Prosection " + mFolder.getPath().toString());
    mRootNode->setEnabled(false);
}

cProsection::~cProsection() = default;

std::shared_ptr<cPin> cProsection::findPin(const zemUtilities::cUUID& identifier) const {
    return mPinSet ? mPinSet->findPinByUuid(identifier) : nullptr;
}

std::shared_ptr<cPin> cProsection::findPinByStructure(std::uint16_t structureId) const {
    std::shared_ptr<cPin> found;
    if (mPinSet)
        mPinSet->forEachPin([&](const std::shared_ptr<cPin>& pin) {
            if (!found && pin->getStructureId() == structureId) found = pin;
        });
    return found;
}

zemIO::cURI cProsection::getThumbnailURI() const {
    return zemImaging::datasetFileLocation(mFolder, zemIO::cUNCPath(mThumbnail)).toURI();
}

std::shared_ptr<zemImaging::cImage> cProsection::getThumbnailImage() {
    if (!mThumbnailImage && !mThumbnail.isEmpty()) mThumbnailImage = zemImaging::readImageFromURI(getThumbnailURI());
    return mThumbnailImage;
}

}  // namespace zemVolumeApp
