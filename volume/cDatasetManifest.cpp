/*
 * Completes a dataset reference with its manifest address at construction, so code that reads the
 * reference later needs no fallback of its own.
 */
#include "volume/cDatasetManifest.h"

namespace Lumivor {

cDatasetManifest::cDatasetManifest(const zemImaging::cNetworkDatasetReference& reference,
                                   const zemIO::cUNCPath& datasetFolder)
    : mReference(reference), mManifestFile(datasetFolder.concatenate(zemIO::cUNCPath("manifest.jwt"))) {
    if (!mReference.getManifestUri().isEmpty())
        return;
    zemCore::cString name = mReference.getManifestName();
    if (name.isEmpty())
        name = zemCore::cString(u"manifest.jwt");
    // With identifier "a.b", no manifest name and no base address, this gives
    // "v3.6/a.b/manifest.jwt", resolved below the default base.
    const zemCore::cString relative = "v3.6/" + mReference.getIdentifier() + "/" + name;
    const zemIO::cURI base = mReference.getBaseUri().isEmpty() ? defaultBaseUri() : mReference.getBaseUri();
    mReference.setManifestUri(zemIO::cURI(base, relative, true));
}

cDatasetManifest::~cDatasetManifest() = default;

zemIO::cURI cDatasetManifest::defaultBaseUri() {
    return zemIO::cURI(zemCore::cString("https://" LUMIVOR_DATASET_DOWNLOAD_HOST "/mvt/downloads/datasets/"), true);
}

}  // namespace Lumivor
