#pragma once

#include "volume/cDatasetReference.h"

#include "host/text/Json.h"
#include "io/cURI.h"

namespace zemImaging {

// A dataset that can be fetched from the content server: besides its
// reference, the address of its signed manifest, the base address of its
// files, the manifest's file name (always ending in ".jwt") and the name of
// its description file. Read from an element of the "datasets" preference.
// A plain value; one thread at a time.
class cNetworkDatasetReference : public cDatasetReference {
public:
    cNetworkDatasetReference();
    // Reads "id", "url", "baseUrl", "manifest" (default "manifest.jwt") and
    // "filename" (default "lumivor-dataset.json"); the version is never
    // read. A "url" without "baseUrl" is the folder the manifest name is
    // appended to as it stands, so it must end in '/'; with "baseUrl" it is
    // the manifest's whole address. Never fails.
    explicit cNetworkDatasetReference(const json11::Json& json);
    cNetworkDatasetReference(const cNetworkDatasetReference& other);
    cNetworkDatasetReference& operator=(const cNetworkDatasetReference& other);
    ~cNetworkDatasetReference() override;

    // The base reference is empty and there is no manifest address.
    bool isEmpty() const override;

    const zemIO::cURI& getManifestUri() const { return mManifestUri; }
    void setManifestUri(const zemIO::cURI& uri) { mManifestUri = uri; }
    const zemIO::cURI& getBaseUri() const { return mBaseUri; }
    const cString& getManifestName() const { return mManifestName; }
    const cString& getFileName() const { return mFileName; }

    // The text with ".jwt" in place of its last extension (added when it
    // has none; kept when it is ".jwt" in any case).
    static cString toManifestFileName(const cString& text);

private:
    zemIO::cURI mManifestUri;
    zemIO::cURI mBaseUri;
    cString mManifestName;
    cString mFileName;
};

}  // namespace zemImaging
