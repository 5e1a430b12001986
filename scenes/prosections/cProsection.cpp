#include "scenes/prosections/cProsection.h"

#include "volume/cDataset.h"

#include "canvas/image/ImageLoading.h"
#include "io/cNEEncryptionKey.h"
#include "scene/hits/cHitTester.h"
#include "scene/nodes/cSeparator.h"

namespace zemVolumeApp {

namespace {

sProsectionModel prosectionModelOf(const json11::Json& model) {
    sProsectionModel read{zemCore::cString(model["name"].string_value()), {}};
    for (const json11::Json& overlay : model["overlays"].array_items())
        read.overlays.emplace_back(overlay.string_value());
    return read;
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

    mRootNode = zemGraphics::cSeparator::create("Prosection " + mFolder.getPath().toString());
    mRootNode->setEnabled(false);
}

cProsection::~cProsection() = default;

zemIO::cURI cProsection::getThumbnailURI() const {
    return zemImaging::datasetFileLocation(mFolder, zemIO::cUNCPath(mThumbnail)).toURI();
}

std::shared_ptr<zemImaging::cImage> cProsection::getThumbnailImage() {
    if (!mThumbnailImage && !mThumbnail.isEmpty()) mThumbnailImage = zemImaging::readImageFromURI(getThumbnailURI());
    return mThumbnailImage;
}

}  // namespace zemVolumeApp
