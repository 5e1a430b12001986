/*
 * Checks how a dataset reference is read from a JSON preference element and how a manifest turns
 * it into a download address and a local file. cNetworkDatasetReference takes the identifier,
 * addresses and file names from the element, and cDatasetManifest fills in an address where the
 * reference has none. The cases are tables of JSON texts with the expected results, and the
 * failing text is named by SCOPED_TRACE.
 */
#include "volume/cDatasetReference.h"
#include "volume/cDatasetManifest.h"
#include "volume/cNetworkDatasetReference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zemImaging::cDatasetReference;
using zemImaging::cNetworkDatasetReference;
using zemCore::cString;
using zemCore::cVersion;

// A parse error is reported but the value is still returned, so a mistyped case shows up here
// before its other checks fail.
json11::Json referenceJson(const char* text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error;
    return value;
}

TEST(cNetworkDatasetReferenceTest, ReadsThePreferenceElement) {
    struct sReferenceCase {
        const char* json;
        const char* identifier;
        const char* manifestUri;
        const char* baseUri;
        const char* manifestName;
        const char* fileName;
        bool empty;
    };
    // A number as "id" is ignored. A "url" ending in a slash gets the manifest name added, one
    // that already ends in .jwt is kept as it is, and without "url" the manifest address stays
    // empty even if "baseUrl" is given.
    const sReferenceCase cases[] = {
        {R"({"id": "head"})", "head", "", "", "manifest.jwt", "lumivor-dataset.json", false},
        {"{}", "", "", "", "manifest.jwt", "lumivor-dataset.json", true},
        {R"({"id": 7, "url": "https://mirror.example/sets/head/"})", "", "https://mirror.example/sets/head/manifest.jwt",
         "", "manifest.jwt", "lumivor-dataset.json", false},
        // Without a slash the last segment joins both texts.
        {R"({"url": "https://mirror.example/sets/head", "manifest": "data.txt"})", "",
         "https://mirror.example/sets/headdata.txt", "", "data.jwt", "lumivor-dataset.json", false},
        {R"({"id": "head", "url": "https://mirror.example/m/head%20set.jwt", "baseUrl": "https://mirror.example/files/",
            "manifest": "Manifest.JWT", "filename": "head.json"})",
         "head", "https://mirror.example/m/head%20set.jwt", "https://mirror.example/files/", "Manifest.JWT", "head.json",
         false},
        {R"({"id": "head", "baseUrl": "https://mirror.example/files/", "manifest": "a.b.c"})", "head", "",
         "https://mirror.example/files/", "a.b.jwt", "lumivor-dataset.json", false},
    };
    for (const sReferenceCase& c : cases) {
        SCOPED_TRACE(c.json);
        const cNetworkDatasetReference reference(referenceJson(c.json));
        EXPECT_EQ(reference.getIdentifier(), cString(c.identifier));
        EXPECT_TRUE(reference.getVersion().isEmpty());
        EXPECT_EQ(reference.getManifestUri().toString().toStdString(), c.manifestUri);
        EXPECT_EQ(reference.getBaseUri().toString().toStdString(), c.baseUri);
        EXPECT_EQ(reference.getManifestName(), cString(c.manifestName));
        EXPECT_EQ(reference.getFileName(), cString(c.fileName));
        EXPECT_EQ(reference.isEmpty(), c.empty);
        // Asked through the base class, a reference that has an address but no identifier or
        // version must still count as not empty.
        const cDatasetReference& base = reference;
        EXPECT_EQ(base.isEmpty(), c.empty);

        // Assignment and copy construction must carry the network fields, not just the identifier
        // and version of the base.
        cNetworkDatasetReference copy;
        copy = reference;
        EXPECT_EQ(copy.getManifestUri().toString(), reference.getManifestUri().toString());
        EXPECT_EQ(cNetworkDatasetReference(copy).getFileName(), reference.getFileName());
    }
}

TEST(cNetworkDatasetReferenceTest, ManifestNamesEndInJwt) {
    const std::pair<const char*, const char*> cases[] = {
        {"manifest", "manifest.jwt"}, {"manifest.json", "manifest.jwt"}, {"Manifest.JWT", "Manifest.JWT"},
        {"a.b.c", "a.b.jwt"},         {".json", ".jwt"},                 {"", ".jwt"},
    };
    for (const auto& [text, name] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(cNetworkDatasetReference::toManifestFileName(cString(text)), cString(name));
    }
}

TEST(cDatasetReferenceTest, CopiesAndSetsIdentifierAndVersion) {
    cDatasetReference empty;
    EXPECT_TRUE(empty.isEmpty());
    // A version alone is enough to make a reference not empty.
    EXPECT_FALSE(cDatasetReference(cString(), cVersion(cString(u"1.2"))).isEmpty());

    cDatasetReference reference(cString(u"head"), cVersion(cString(u"2.1")));
    const cDatasetReference copy(reference);
    EXPECT_EQ(copy.getIdentifier(), cString(u"head"));
    EXPECT_EQ(copy.getVersion(), cVersion(cString(u"2.1")));

    empty = reference;
    EXPECT_EQ(empty.getVersion(), cVersion(cString(u"2.1")));
    // Assigned through a second name for the same object; the identifier must survive
    // self-assignment.
    const cDatasetReference& itself = reference;
    reference = itself;
    EXPECT_EQ(reference.getIdentifier(), cString(u"head"));

    reference.set(cString(u"torso"), cVersion(cString(u"3")));
    EXPECT_EQ(reference.getIdentifier(), cString(u"torso"));
    EXPECT_EQ(reference.getVersion(), cVersion(cString(u"3")));
    // The copy was made before set and keeps its own values.
    EXPECT_EQ(copy.getIdentifier(), cString(u"head"));
}

TEST(cDatasetManifestTest, SettlesTheDownloadAddressAndTheLocalFile) {
    const std::string defaultBase = Lumivor::cDatasetManifest::defaultBaseUri().toString().toStdString();
    ASSERT_EQ(defaultBase.rfind("https://", 0), 0u);
    // Compares the last 24 characters, the length of that path, and leaves the host open.
    ASSERT_EQ(defaultBase.substr(defaultBase.size() - 24), "/mvt/downloads/datasets/");
    // A "url" is used without the version folder. Otherwise the address is the base, "v3.6/", the
    // identifier and the manifest name, so "head set" with "other" ends in
    // "v3.6/head%20set/other.jwt".
    const std::pair<const char*, std::string> cases[] = {
        {R"({"id": "head", "url": "https://mirror.example/m/", "manifest": "x.jwt"})", "https://mirror.example/m/x.jwt"},
        {R"({"id": "head"})", defaultBase + "v3.6/head/manifest.jwt"},
        {R"({"id": "head", "baseUrl": "https://mirror.example/sets/"})", "https://mirror.example/sets/v3.6/head/manifest.jwt"},
        {R"({"id": "head", "manifest": "other.jwt"})", defaultBase + "v3.6/head/other.jwt"},
        {R"({"id": "head set", "manifest": "other"})", defaultBase + "v3.6/head%20set/other.jwt"},
    };
    for (const auto& [json, address] : cases) {
        SCOPED_TRACE(json);
        const Lumivor::cDatasetManifest manifest(cNetworkDatasetReference(referenceJson(json)),
                                                 zemIO::cUNCPath("/data/datasets/head/"));
        EXPECT_EQ(manifest.getReference().getManifestUri().toString().toStdString(), address);
        // The local name is the same in every case, even where the download is called other.jwt or
        // x.jwt.
        EXPECT_EQ(manifest.getManifestFile().getPath().toString(), cString(u"/data/datasets/head/manifest.jwt"));
        EXPECT_EQ(manifest.getIdentifier(), manifest.getReference().getIdentifier());
    }
}

}  // namespace
