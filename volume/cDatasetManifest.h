#pragma once

#include "volume/cNetworkDatasetReference.h"

#include "io/cFile.h"
#include "io/cUNCPath.h"

namespace Lumivor {

// Where a downloadable dataset's signed manifest is: the address it is
// downloaded from (the reference's own, else the format folder "v3.6", the
// identifier and the manifest name below the reference's base address or
// the content server's) and the local file, always "manifest.jwt" in the
// dataset's folder. One thread at a time.
class cDatasetManifest {
public:
    cDatasetManifest(const zemImaging::cNetworkDatasetReference& reference, const zemIO::cUNCPath& datasetFolder);
    virtual ~cDatasetManifest();

    zemCore::cString getIdentifier() const { return mReference.getIdentifier(); }
    zemIO::cFile getManifestFile() const { return mManifestFile; }
    // The reference with its manifest address completed.
    const zemImaging::cNetworkDatasetReference& getReference() const { return mReference; }

    // The content server's dataset download folder, a build setting.
    static zemIO::cURI defaultBaseUri();

protected:
    zemImaging::cNetworkDatasetReference mReference;
    zemIO::cFile mManifestFile;
};

}  // namespace Lumivor
