/*
 * Turns one JSON element into a dataset's manifest and base addresses, using the manifest text as
 * given for the address and passing it through toManifestFileName for the stored name.
 */
#include "volume/cNetworkDatasetReference.h"

namespace zemImaging {

cNetworkDatasetReference::cNetworkDatasetReference() = default;

cNetworkDatasetReference::cNetworkDatasetReference(const json11::Json& json) {
    set(cString(json["id"].string_value()), cVersion());
    const cString url(json["url"].string_value());
    const cString base(json["baseUrl"].string_value());
    cString manifest(json["manifest"].string_value());
    if (manifest.isEmpty())
        manifest = cString(u"manifest.jwt");
    mFileName = cString(json["filename"].string_value());
    if (mFileName.isEmpty())
        mFileName = cString(u"lumivor-dataset.json");
    // With a base but no url the manifest address stays empty; with neither, both addresses do.
    if (!base.isEmpty()) {
        if (!url.isEmpty())
            mManifestUri = zemIO::cURI(url, true);
        mBaseUri = zemIO::cURI(base, true);
    } else if (!url.isEmpty()) {
        mManifestUri = zemIO::cURI(url + manifest, true);
    }
    // With only a url, manifest "list" gives an address ending in "list" but the name "list.jwt".
    mManifestName = toManifestFileName(manifest);
}

cNetworkDatasetReference::cNetworkDatasetReference(const cNetworkDatasetReference& other) = default;

cNetworkDatasetReference& cNetworkDatasetReference::operator=(const cNetworkDatasetReference& other) {
    // Fields are copied by hand here, so a new one must be added below; the defaulted copy
    // constructor picks it up itself.
    cDatasetReference::operator=(other);
    mManifestUri = other.mManifestUri;
    mBaseUri = other.mBaseUri;
    mManifestName = other.mManifestName;
    mFileName = other.mFileName;
    return *this;
}

cNetworkDatasetReference::~cNetworkDatasetReference() = default;

bool cNetworkDatasetReference::isEmpty() const {
    return cDatasetReference::isEmpty() && mManifestUri.isEmpty();
}

cString cNetworkDatasetReference::toManifestFileName(const cString& text) {
    const cString extension(u".jwt");
    const std::int32_t dot = text.lastIndexOf(cString(u"."));
    if (dot < 0)
        return text + extension;
    // "set.JWT" comes back unchanged, capitals included.
    if (text.substring(dot).equalsIgnoreCase(extension))
        return text;
    return text.substring(0, dot - 1) + extension;
}

}  // namespace zemImaging
