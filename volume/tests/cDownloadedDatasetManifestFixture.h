/*
 * Builds signed manifests from small lists of dataset files and runs them through a real manifest
 * object inside a scratch folder. A payload is derived from the file contents, signed into a token
 * and written to disk; the fixture puts the matching certificate in the preferences first, so
 * tokens signed with mIdentity verify. Errors raised by recorded producers land in three parallel
 * vectors that tests compare line by line. The switches and the preferences are process-wide, so
 * SetUp installs them before a test body runs and TearDown puts them back for the next test.
 */
#pragma once

// What the downloaded dataset manifest's tests share: manifests signed by a
// test identity, the dataset folder in a scratch folder, the logged lines,
// and the file helpers.

#include "volume/cDownloadedDatasetManifest.h"

#include "volume/DatasetLoadSwitches.h"

#include "system/PreferenceLocations.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/text/Base64.h"
#include "host/text/Json.h"
#include "core/text/LocalizedString.h"
#include "host/crypto/crypto.h"
#include "host/files/drives.h"

#include "testing/SampleDataTestSupport.h"
#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"
#include "host/testing/cryptoTestSupport.h"
#include "testing/loopback/cLoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace cDownloadedDatasetManifestTesting {

namespace fs = std::filesystem;
using host::testing_support::cTestSigningIdentity;
using Lumivor::cDownloadedDatasetManifest;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cUNCPath;

// Uses the URL alphabet without padding, as the compact JWS form demands. The alphabet has no dot,
// so the dots that join the token's three parts stay unambiguous.
inline std::string manifestBase64Url(std::string_view bytes) {
    return zemCore::encodeBase64({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                                 {.alphabet = zemCore::Base64Alphabet::UrlSafe, .padding = ""});
}

// The compact JWS of the payload as the content server signs it (RS512).
inline std::string signedManifest(const cTestSigningIdentity& identity, const std::string& payload) {
    // The signature covers the encoded header, the dot and the encoded payload, not the raw JSON.
    // The same string must therefore be signed and emitted; encoding twice with any difference
    // would break verification.
    const std::string input =
        manifestBase64Url(R"({"alg":"RS512","typ":"JWT"})") + "." + manifestBase64Url(payload);
    const auto signature =
        identity.signSha512({reinterpret_cast<const unsigned char*>(input.data()), input.size()});
    return input + "." + manifestBase64Url({reinterpret_cast<const char*>(signature.data()), signature.size()});
}

// Base64 of the raw digest bytes in the standard alphabet, neither hexadecimal nor the URL
// alphabet of the token; payloadOf writes this form into the hash fields.
inline std::string manifestSha1(const std::string& bytes) {
    host::cDigest digest(host::DigestKind::Sha1);
    (void)digest.add({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    return zemCore::encodeBase64(digest.finish(), zemCore::base64Standard);
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the next line
// of a test can already read the file. An existing file is replaced whole.
inline void writeManifestTestFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as the empty text, so a comparison with expected content
// fails instead of throwing.
inline std::string readManifestTestFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A dataset file: where it lies, what the manifest says of it and what the
// disk holds (nothing written when absent).
struct sDatasetFile {
    std::string url;
    std::string content;
    bool onDisk = true;
};

// Size and hash come from the declared content, whatever the disk holds: "alpha" is listed with
// size 5 even when onDisk is false or a test overwrites the file later.
inline std::string payloadOf(const std::string& name, const std::vector<sDatasetFile>& files) {
    json11::Json::array entries;
    for (const auto& file : files)
        entries.push_back(json11::Json::object{{"url", file.url},
                                               {"size", static_cast<double>(file.content.size())},
                                               {"hash", manifestSha1(file.content)}});
    return json11::Json(json11::Json::object{{"name", name}, {"files", entries}}).dump();
}

// Every switch and store these tests change, put back when a test ends;
// the information lines of every manifest and info that a test records.
class cDownloadedDatasetManifestTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mScratch.isValid());
        // The old preferences are fetched before the new ones are set, otherwise TearDown would
        // have nothing to restore. The certificate follows last because setCertificate needs
        // mPreferences.
        mPreviousPreferences = zemUtilities::getPreferences(zemIO::SpecialFolder::None);
        mPreferences = zemUtilities::openPreferences(zemIO::SpecialFolder::None, cUNCPath("manifest-test.json"));
        zemUtilities::setPreferences(zemIO::SpecialFolder::None, mPreferences);
        setCertificate(certificateText(mIdentity));
        zemCore::cErrorProducer::setShowSuppressedErrors(true);
        Lumivor::setVerboseDatasetLoad(true);
    }
    void TearDown() override {
        Lumivor::setOverrideManifests(false);
        Lumivor::setVerboseDatasetLoad(false);
        Lumivor::setVerifyDatasetHashes(false);
        Lumivor::setHashProgress(nullptr);
        zemCore::cErrorProducer::setShowSuppressedErrors(false);
        zemUtilities::setPreferences(zemIO::SpecialFolder::None, mPreviousPreferences);
        host::setRemovableMountPoints(std::nullopt);
    }

    static std::string certificateText(const cTestSigningIdentity& identity) {
        return zemCore::encodeBase64(identity.certificateDer(), zemCore::base64Standard);
    }
    void setCertificate(const std::string& text) {
        ASSERT_TRUE(mPreferences);
        (void)mPreferences->setPreference(cString(u"secureDocumentCertificateKey"), cString(text));
    }

    // The last folder name equals the id that makeManifest puts into the reference.
    fs::path datasetFolder() const { return fs::path(mScratch.path()) / "datasets" / "org.test.head"; }

    // A manifest for the dataset folder, its manifest address below base.
    std::shared_ptr<cDownloadedDatasetManifest> makeManifest(const std::string& base = "http://127.0.0.1:9/") {
        const json11::Json reference = json11::Json::object{{"id", "org.test.head"}, {"baseUrl", base}};
        auto manifest = std::make_shared<cDownloadedDatasetManifest>(
            zemImaging::cNetworkDatasetReference(reference), cUNCPath(cString(datasetFolder().string() + "/")));
        record(*manifest);
        return manifest;
    }

    // Writes the files that are on disk and the signed local manifest.
    std::shared_ptr<cDownloadedDatasetManifest> makeLocalDataset(const std::vector<sDatasetFile>& files) {
        for (const auto& file : files)
            if (file.onDisk)
                writeManifestTestFile(datasetFolder() / file.url, file.content);
        writeManifestTestFile(datasetFolder() / "manifest.jwt", signedManifest(mIdentity, payloadOf("Head", files)));
        auto manifest = makeManifest();
        manifest->loadLocalManifest();
        // The info raises errors of its own, apart from the manifest, so it needs its own handler.
        // It is null when the local manifest could not be loaded.
        if (manifest->getLocalInfo())
            record(*manifest->getLocalInfo());
        return manifest;
    }

    // One error appends to all three vectors, so equal indexes belong to the same error. A test
    // that clears only mLines gives up that pairing. The handler holds this, so a recorded
    // producer must not raise errors after the fixture is gone.
    void record(zemCore::cErrorProducer& producer) {
        producer.errorEvent.addHandler([this](std::shared_ptr<zemCore::cError> error) {
            mLines.push_back(error->message().utf8());
            mSeverities.push_back(error->severity());
            mSuppressed.push_back(error->isSuppressed());
        });
    }

    bool recorded(const std::string& line) const {
        return std::find(mLines.begin(), mLines.end(), line) != mLines.end();
    }

    // One key for every test: making an RSA key takes long.
    static const cTestSigningIdentity& manifestIdentity() {
        static const cTestSigningIdentity identity;
        return identity;
    }

    lumivorTesting::cScratchFolder mScratch;
    const cTestSigningIdentity& mIdentity = manifestIdentity();
    std::shared_ptr<zemUtilities::cPreferences> mPreferences;
    std::shared_ptr<zemUtilities::cPreferences> mPreviousPreferences;
    std::vector<std::string> mLines;
    std::vector<std::int32_t> mSeverities;
    std::vector<bool> mSuppressed;
};

}  // namespace cDownloadedDatasetManifestTesting
