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

namespace {

namespace fs = std::filesystem;
using host::testing_support::cTestSigningIdentity;
using Lumivor::cDownloadedDatasetManifest;
using zemCore::cString;
using zemIO::cFile;
using zemIO::cUNCPath;

std::string manifestBase64Url(std::string_view bytes) {
    return zemCore::encodeBase64({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                                 {.alphabet = zemCore::Base64Alphabet::UrlSafe, .padding = ""});
}

// The compact JWS of the payload as the content server signs it (RS512).
std::string signedManifest(const cTestSigningIdentity& identity, const std::string& payload) {
    const std::string input =
        manifestBase64Url(R"({"alg":"RS512","typ":"JWT"})") + "." + manifestBase64Url(payload);
    const auto signature =
        identity.signSha512({reinterpret_cast<const unsigned char*>(input.data()), input.size()});
    return input + "." + manifestBase64Url({reinterpret_cast<const char*>(signature.data()), signature.size()});
}

std::string manifestSha1(const std::string& bytes) {
    host::cDigest digest(host::DigestKind::Sha1);
    (void)digest.add({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    return zemCore::encodeBase64(digest.finish(), zemCore::base64Standard);
}

void writeManifestTestFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readManifestTestFile(const fs::path& path) {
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

std::string payloadOf(const std::string& name, const std::vector<sDatasetFile>& files) {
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
        if (manifest->getLocalInfo())
            record(*manifest->getLocalInfo());
        return manifest;
    }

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

// ---------------------------------------------------------------------------
// Downloading against the loopback server

TEST_F(cDownloadedDatasetManifestTest, DownloadOutcomesSetTheStatusAndKeepOnlyAVerifiedFile) {
    auto& server = zemTest::cLoopbackServer::instance();
    ASSERT_TRUE(server.isRunning());
    // The temporary folder of this test alone, so that nothing of a transfer
    // can hide among other files.
    const std::string temporary = mScratch / "tmp";
    fs::create_directories(temporary);
    cScopedEnvironment environment;
    environment.set("TMPDIR", temporary.c_str());

    const std::string good = signedManifest(mIdentity, payloadOf("Head", {{"a.bin", "abc"}}));
    const cTestSigningIdentity other;
    const std::string folder = "/files/" + zemTest::freshTag("manifests");
    server.writeFile(folder.substr(7) + "/good/v3.6/org.test.head/manifest.jwt",
                     {reinterpret_cast<const unsigned char*>(good.data()), good.size()});
    const std::string forged = signedManifest(other, payloadOf("Head", {{"a.bin", "abc"}}));
    server.writeFile(folder.substr(7) + "/forged/v3.6/org.test.head/manifest.jwt",
                     {reinterpret_cast<const unsigned char*>(forged.data()), forged.size()});
    server.writeFile(folder.substr(7) + "/dropped/v3.6/org.test.head/manifest.jwt",
                     {reinterpret_cast<const unsigned char*>(good.data()), good.size()});
    ASSERT_TRUE(zemTest::setFault(folder + "/dropped/v3.6/org.test.head/manifest.jwt", {.dropAfter = 40}));

    struct sCase {
        const char* name;
        std::string base;
        bool result;
        int status;
        std::vector<std::string> lines;  // after "Attempting Manifest Download: "
    };
    const std::string downloaded = "Downloaded manifest to ";
    const sCase cases[] = {
        {"verified", server.url(folder + "/good/"), true, Lumivor::ManifestOk, {downloaded, "Signature Verified"}},
        {"signed by another key", server.url(folder + "/forged/"), false, Lumivor::ManifestSignatureInvalid,
         {downloaded, "Signature Invalid"}},
        {"unresolvable host", "http://manifests.invalid/", false, Lumivor::ManifestHostUnresolved,
         {"Host Resolve Error downloading manifest"}},
        {"not found", server.url(folder + "/missing/"), false, Lumivor::ManifestDownloadFailed,
         {"Generic download error downloading manifest"}},
        {"dropped", server.url(folder + "/dropped/"), false, Lumivor::ManifestDownloadFailed,
         {"Generic download error downloading manifest"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mLines.clear();
        auto manifest = makeManifest(c.base);
        EXPECT_EQ(manifest->downloadManifest(5000), c.result);
        EXPECT_EQ(manifest->getManifestStatus(), c.status);
        ASSERT_EQ(mLines.size(), c.lines.size() + 1);
        EXPECT_EQ(mLines[0], "Attempting Manifest Download: " + c.base + "v3.6/org.test.head/manifest.jwt");
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(mLines[i + 1].substr(0, c.lines[i].size()), c.lines[i]);
        EXPECT_TRUE(std::all_of(mSuppressed.begin(), mSuppressed.end(), [](bool s) { return s; }));
        EXPECT_TRUE(std::all_of(mSeverities.begin(), mSeverities.end(), [](std::int32_t s) { return s == 0; }));

        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(temporary))
            left.push_back(entry.path().string());
        if (c.result) {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(std::string(manifest->getPendingFile().getPath().toString().utf8()), left[0]);
            EXPECT_EQ(mLines[1], downloaded + left[0]);
            EXPECT_EQ(readManifestTestFile(left[0]), good);
            manifest->loadPendingManifest();
            ASSERT_TRUE(manifest->getPendingInfo());
            EXPECT_EQ(manifest->getDisplayName(), cString(u"Head"));
            manifest.reset();
            EXPECT_FALSE(fs::exists(left[0])) << "the downloaded manifest outlived its object";
        } else {
            EXPECT_TRUE(left.empty()) << "left behind: " << left[0];
            EXPECT_FALSE(manifest->getPendingFile().exists());
        }
    }
}

TEST_F(cDownloadedDatasetManifestTest, ADownloadedManifestLeavesTheTemporaryFolderWithItsLastUse) {
    auto& server = zemTest::cLoopbackServer::instance();
    ASSERT_TRUE(server.isRunning());
    const std::string temporary = mScratch / "tmp";
    fs::create_directories(temporary);
    cScopedEnvironment environment;
    environment.set("TMPDIR", temporary.c_str());
    const std::string good = signedManifest(mIdentity, payloadOf("Head", {{"a.bin", "abc"}}));
    const std::string folder = "/files/" + zemTest::freshTag("manifests");
    server.writeFile(folder.substr(7) + "/v3.6/org.test.head/manifest.jwt",
                     {reinterpret_cast<const unsigned char*>(good.data()), good.size()});
    // A dataset disk's manifest, adopted in place: never ours to delete.
    const fs::path disk = fs::path(mScratch.path()) / "disk" / "manifest.jwt";
    writeManifestTestFile(disk, good);
    const auto downloads = [&temporary] {
        return std::distance(fs::directory_iterator(temporary), fs::directory_iterator());
    };

    struct sCase {
        const char* name;
        std::function<void(std::shared_ptr<cDownloadedDatasetManifest>&)> afterDownload;
        std::ptrdiff_t downloadsLeft;
    };
    const sCase cases[] = {
        {"kept while pending", [](auto&) {}, 1},
        {"the object goes", [](auto& manifest) { manifest.reset(); }, 0},
        {"a second download replaces it", [](auto& manifest) { ASSERT_TRUE(manifest->downloadManifest(5000)); }, 1},
        {"a failed second download keeps it",
         [&](auto& manifest) {
             ASSERT_TRUE(zemTest::setFault(folder + "/v3.6/org.test.head/manifest.jwt", {.dropAfter = 40, .times = 1}));
             EXPECT_FALSE(manifest->downloadManifest(5000));
             EXPECT_TRUE(manifest->getPendingFile().exists());
         },
         1},
        {"cleared", [](auto& manifest) { manifest->clearManifests(); }, 0},
        {"a disk's manifest adopted",
         [&](auto& manifest) {
             ASSERT_TRUE(manifest->adoptManifestFile(cFile(cUNCPath(cString(disk.string())))));
             manifest.reset();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto manifest = makeManifest(server.url(folder + "/"));
        ASSERT_TRUE(manifest->downloadManifest(5000));
        ASSERT_EQ(downloads(), 1);
        c.afterDownload(manifest);
        EXPECT_EQ(downloads(), c.downloadsLeft);
        manifest.reset();
        EXPECT_EQ(downloads(), 0);
        EXPECT_TRUE(fs::exists(disk));
    }
}

TEST_F(cDownloadedDatasetManifestTest, OverrideAndAnEmptyReferenceDownloadNothing) {
    auto manifest = makeManifest("http://manifests.invalid/");
    Lumivor::setOverrideManifests(true);
    EXPECT_FALSE(manifest->downloadManifest(0));
    EXPECT_EQ(manifest->getManifestStatus(), Lumivor::ManifestOk);
    EXPECT_TRUE(mLines.empty());
    manifest->loadLocalManifest();
    ASSERT_FALSE(manifest->getLocalInfo());
    EXPECT_TRUE(manifest->isLocalDatasetComplete()) << "no local manifest is needed";

    Lumivor::setOverrideManifests(false);
    manifest->clearManifests();
    EXPECT_FALSE(manifest->downloadManifest(0)) << "no local manifest file: nothing to download for";
    EXPECT_TRUE(mLines.empty());
}

TEST_F(cDownloadedDatasetManifestTest, QuietWithoutTheVerboseSwitch) {
    Lumivor::setVerboseDatasetLoad(false);
    auto manifest = makeManifest("http://manifests.invalid/");
    EXPECT_FALSE(manifest->downloadManifest(0));
    EXPECT_EQ(manifest->getManifestStatus(), Lumivor::ManifestHostUnresolved);
    EXPECT_TRUE(mLines.empty());
}

// ---------------------------------------------------------------------------
// Signatures

TEST_F(cDownloadedDatasetManifestTest, VerifiesWithTheCertificateOfThePreferences) {
    const std::string token = signedManifest(mIdentity, payloadOf("Head", {}));
    writeManifestTestFile(mScratch / "signed.jwt", token);
    writeManifestTestFile(mScratch / "garbage.jwt", "<html>not a manifest</html>");
    writeManifestTestFile(mScratch / "empty.jwt", "");
    const std::string certificate = certificateText(mIdentity);
    std::string spaced;
    for (std::size_t i = 0; i < certificate.size(); ++i)
        spaced += (i % 64 == 0 ? " " : "") + certificate.substr(i, 1);

    struct sCase {
        const char* name;
        std::optional<std::string> certificate;  // none: the preference is absent
        const char* file;
        bool verified;
    };
    const sCase cases[] = {
        {"the signing certificate", certificate, "signed.jwt", true},
        {"with blanks in its text", " " + spaced + " ", "signed.jwt", true},
        {"another key's certificate", certificateText(cTestSigningIdentity()), "signed.jwt", false},
        {"no certificate", std::nullopt, "signed.jwt", false},
        {"a blank certificate", "   ", "signed.jwt", false},
        {"a file that is no JWS", certificate, "garbage.jwt", false},
        {"an empty file", certificate, "empty.jwt", false},
        {"a missing file", certificate, "missing.jwt", false},
    };
    auto manifest = makeManifest();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.certificate)
            setCertificate(*c.certificate);
        else
            mPreferences->deletePreference(cString(u"secureDocumentCertificateKey"));
        EXPECT_EQ(manifest->verifySignature(cFile(cUNCPath(cString(mScratch / c.file)))), c.verified);
    }
}

TEST_F(cDownloadedDatasetManifestTest, TheSampleManifestsVerifyAndDescribeTheirDatasets) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const fs::path datasets = zemTest::sampleDataFile("datasets");
    setCertificate(readManifestTestFile(datasets / "certificate.txt"));
    Lumivor::setVerboseDatasetLoad(false);
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(datasets / "disk")) {
        const std::string id = entry.path().filename().string();
        SCOPED_TRACE(id);
        const fs::path folder = datasets / id;
        cDownloadedDatasetManifest manifest(zemImaging::cNetworkDatasetReference(json11::Json::object{{"id", id}}),
                                            cUNCPath(cString(folder.string() + "/")));
        EXPECT_TRUE(manifest.verifySignature(manifest.getManifestFile()));
        manifest.loadLocalManifest();
        ASSERT_TRUE(manifest.getLocalInfo());
        EXPECT_FALSE(manifest.getLocalInfo()->getFiles().empty());
        Lumivor::setVerifyDatasetHashes(true);
        EXPECT_TRUE(manifest.isLocalDatasetComplete());
        Lumivor::setVerifyDatasetHashes(false);
        ++checked;
    }
    EXPECT_EQ(checked, 4);

    const std::string plain = "org.lumivor.sample.colin27";
    cDownloadedDatasetManifest manifest(zemImaging::cNetworkDatasetReference(json11::Json::object{{"id", plain}}),
                                        cUNCPath(cString((datasets / plain).string() + "/")));
    EXPECT_FALSE(manifest.verifySignature(cFile(cUNCPath(cString((datasets / "manifest-other-key.jwt").string())))));
    ASSERT_TRUE(manifest.adoptManifestFile(cFile(cUNCPath(cString((datasets / "manifest-wrong-hash.jwt").string())))));
    Lumivor::setVerifyDatasetHashes(true);
    const auto missing = manifest.getPendingMissingFiles();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]->getFile().getName(), cString(u"structure-map.json"));
    EXPECT_EQ(manifest.getPendingRemainingBytes(), missing[0]->getExpectedSize());
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(cDownloadedDatasetManifestTest, ReadsDestinationsAddressesAndSizes) {
    const std::string payload = json11::Json(json11::Json::object{
        {"name", "Head"},
        {"other", 1},
        {"files", json11::Json::array{
            json11::Json::object{{"url", "models/m%201.iv"}, {"size", 1000.0}, {"hash", "h1"}},
            json11::Json::object{{"url", "./a/../b.bin"}, {"size", 12.9}},
            json11::Json::object{{"url", "huge.bin"}, {"size", 1e30}, {"hash", "h3"}},
        }}}).dump();
    writeManifestTestFile(mScratch / "read.jwt", signedManifest(mIdentity, payload));
    auto manifest = makeManifest("https://mirror.example/sets/");
    const auto info = manifest->readManifest(cFile(cUNCPath(cString(mScratch / "read.jwt"))));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getName(), cString(u"Head"));
    const auto& files = info->getFiles();
    ASSERT_EQ(files.size(), 3u);
    const std::string folder = datasetFolder().string() + "/";
    EXPECT_EQ(std::string(files[0]->getFile().getPath().toString().utf8()), folder + "models/m%201.iv");
    EXPECT_EQ(std::string(files[0]->getURI().toString().utf8()),
              "https://mirror.example/sets/v3.6/org.test.head/models/m%201.iv");
    EXPECT_EQ(files[0]->getExpectedSize(), 1000);
    EXPECT_EQ(files[1]->getExpectedSize(), 12) << "a size is cut toward zero";
    EXPECT_EQ(files[2]->getExpectedSize(), std::numeric_limits<std::int64_t>::max())
        << "a size past 64 bits is held to them";
    EXPECT_EQ(info->getHashes().at(files[0]), cString(u"h1"));
    EXPECT_EQ(info->getHashes().at(files[1]), cString()) << "a missing hash reads as the empty text";
    EXPECT_EQ(info->getTotalSize(), std::numeric_limits<std::int64_t>::max()) << "the sum is held to 64 bits too";
    EXPECT_EQ(recorded("Loading manifest from " + (mScratch / "read.jwt")), true);

    EXPECT_FALSE(manifest->readManifest(cFile(cUNCPath(cString(mScratch / "absent.jwt")))));
    writeManifestTestFile(mScratch / "text.jwt", signedManifest(mIdentity, "not json"));
    const auto empty = manifest->readManifest(cFile(cUNCPath(cString(mScratch / "text.jwt"))));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->getFiles().empty());
    EXPECT_EQ(empty->getName(), cString());
}

TEST_F(cDownloadedDatasetManifestTest, AnEntryOutsideTheDatasetFolderDamagesTheManifest) {
    using namespace std::string_literals;
    const std::string refused[] = {
        "http://elsewhere.example/a.bin", "file:///etc/passwd", "//server/share/a.bin", "\\\\server\\share\\a.bin",
        "C:/Windows/a.dll", "C:a.bin", "/etc/cron.d/job", "\\Windows\\a.dll", "../sibling/a.bin",
        "models/../../a.bin", "models\\..\\..\\a.bin", "", "models//a.bin", "models/", "models/..", ".",
        // The source is the entry %-decoded: these fetch or copy from above
        // the dataset although their text names a file inside it.
        "%2e%2e/escape", "%2E%2E%2F%2E%2E%2Fescape", "models/..%2f..%2fa.bin", "%2fetc/passwd", "models%5c..%5c..%5ca.bin",
        "models/%2e%2e/%2e%2e?x=1",
        // A separator of the other system, an empty name, a NUL byte.
        "models\\a.bin", "models/%2f/a.bin", "models/a\0.bin"s,
    };
    auto manifest = makeManifest();
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        const std::string file = mScratch / "refused.jwt";
        writeManifestTestFile(
            file, signedManifest(mIdentity, json11::Json(json11::Json::object{
                                                {"files", json11::Json::array{
                                                    json11::Json::object{{"url", "fine.bin"}, {"size", 1}},
                                                    json11::Json::object{{"url", url}, {"size", 1}}}}})
                                                .dump()));
        try {
            (void)manifest->readManifest(cFile(cUNCPath(cString(file))));
            ADD_FAILURE() << "read without complaint";
        } catch (const zemCore::cExceptionBase& error) {
            const std::string message = error.message.utf8();
            EXPECT_NE(message.find(file), std::string::npos) << message;
            // The entry whole, quoted and escaped as JSON.
            EXPECT_NE(message.find("the entry " + json11::Json(url).dump() + " is not a file inside"), std::string::npos)
                << message;
        }
    }
}

TEST_F(cDownloadedDatasetManifestTest, ADamagedLocalManifestCountsAsMissing) {
    struct sCase {
        const char* name;
        std::string content;
    };
    const sCase cases[] = {
        {"not a JWS", "damaged"},
        {"an entry outside the folder",
         signedManifest(mIdentity, R"({"files":[{"url":"../../outside.bin","size":1}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mLines.clear();
        mSeverities.clear();
        writeManifestTestFile(datasetFolder() / "manifest.jwt", c.content);
        auto manifest = makeManifest();
        manifest->loadLocalManifest();
        EXPECT_FALSE(manifest->getLocalInfo());
        EXPECT_FALSE(manifest->isLocalDatasetComplete());
        ASSERT_FALSE(mLines.empty());
        EXPECT_EQ(mSeverities.back(), 1) << "a warning";
        EXPECT_NE(mLines.back().find((datasetFolder() / "manifest.jwt").string()), std::string::npos) << mLines.back();
    }
}

// ---------------------------------------------------------------------------
// Completeness

struct sCompletenessCase {
    const char* name;
    std::vector<sDatasetFile> files;
    // Run before the test: damages files, writes partial files, sets switches.
    std::function<void(const fs::path& folder)> prepare;
    bool verifyHashes = false;
    std::vector<std::string> missing;  // urls, in manifest order
    std::int64_t remaining = 0;
    bool complete = true;
};

void PrintTo(const sCompletenessCase& c, std::ostream* os) {
    *os << c.name;
}

class cManifestCompletenessTest : public cDownloadedDatasetManifestTest,
                                  public testing::WithParamInterface<sCompletenessCase> {};

TEST_P(cManifestCompletenessTest, FindsWhatIsMissingAndWhatRemains) {
    const auto& c = GetParam();
    auto manifest = makeLocalDataset(c.files);
    if (c.prepare)
        c.prepare(datasetFolder());
    Lumivor::setVerifyDatasetHashes(c.verifyHashes);
    EXPECT_EQ(manifest->isLocalDatasetComplete(), c.complete);
    const auto info = manifest->getLocalInfo();
    ASSERT_TRUE(info);
    std::vector<std::string> missing;
    for (const auto& file : info->getMissingFiles())
        missing.push_back(std::string(file->getFile().getPath().toString().utf8()).substr(datasetFolder().string().size() + 1));
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(info->getRemainingBytes(), c.remaining);
}

const std::string kKilobyte(1000, 'k');

INSTANTIATE_TEST_SUITE_P(
    Cases, cManifestCompletenessTest,
    testing::Values(
        sCompletenessCase{.name = "NoFiles"},
        sCompletenessCase{.name = "AllPresent", .files = {{"a.bin", "alpha"}, {"sub/b.bin", "beta"}}},
        sCompletenessCase{.name = "MissingFileOfSizeZeroStillComplete",
                          .files = {{"a.bin", "alpha"}, {"empty.bin", "", false}},
                          .missing = {"empty.bin"}},
        sCompletenessCase{.name = "WrongContentUnseenBySizes",
                          .files = {{"a.bin", "alpha"}, {"b.bin", "beta"}},
                          .prepare = [](const fs::path& folder) { writeManifestTestFile(folder / "a.bin", "ALPHA"); }},
        sCompletenessCase{.name = "WrongContentFoundByHashes",
                          .files = {{"a.bin", "alpha"}, {"b.bin", "beta"}},
                          .prepare = [](const fs::path& folder) { writeManifestTestFile(folder / "a.bin", "ALPHA"); },
                          .verifyHashes = true,
                          .missing = {"a.bin"},
                          .remaining = 5,
                          .complete = false},
        sCompletenessCase{.name = "WrongContentFoundOnceAnotherFileIsMissing",
                          .files = {{"a.bin", "alpha"}, {"b.bin", "beta", false}, {"c.bin", "gamma"}},
                          .prepare = [](const fs::path& folder) { writeManifestTestFile(folder / "c.bin", "GAMMA"); },
                          .missing = {"b.bin", "c.bin"},
                          .remaining = 9,
                          .complete = false},
        sCompletenessCase{.name = "PartialFileCountsWhatItHolds",
                          .files = {{"a.bin", "alpha"}, {"big.bin", kKilobyte, false}},
                          .prepare =
                              [](const fs::path& folder) {
                                  writeManifestTestFile(folder / "big.bin.download", std::string(300, 'k'));
                              },
                          .missing = {"big.bin"},
                          .remaining = 700,
                          .complete = false},
        sCompletenessCase{.name = "FullSizePartialFileCountsAsNothing",
                          .files = {{"big.bin", kKilobyte, false}},
                          .prepare =
                              [](const fs::path& folder) {
                                  writeManifestTestFile(folder / "big.bin.download", kKilobyte);
                              },
                          .missing = {"big.bin"},
                          .remaining = 1000,
                          .complete = false},
        sCompletenessCase{.name = "OverlongPartialFileCountsAsNothing",
                          .files = {{"big.bin", kKilobyte, false}},
                          .prepare =
                              [](const fs::path& folder) {
                                  writeManifestTestFile(folder / "big.bin.download", kKilobyte + "more");
                              },
                          .missing = {"big.bin"},
                          .remaining = 1000,
                          .complete = false},
        sCompletenessCase{.name = "FileOfWrongSize",
                          .files = {{"a.bin", "alpha"}, {"b.bin", "beta"}},
                          .prepare = [](const fs::path& folder) { writeManifestTestFile(folder / "b.bin", "be"); },
                          .missing = {"b.bin"},
                          .remaining = 4,
                          .complete = false},
        sCompletenessCase{.name = "OverrideCountsAMissingFileComplete",
                          .files = {{"a.bin", "alpha", false}},
                          .prepare = [](const fs::path&) { Lumivor::setOverrideManifests(true); }}),
    [](const testing::TestParamInfo<sCompletenessCase>& info) { return std::string(info.param.name); });

TEST_F(cDownloadedDatasetManifestTest, TheFirstBadSizeStartsAHashTestOfEveryFile) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha", false}, {"b.bin", "beta"}});
    writeManifestTestFile(datasetFolder() / "b.bin", "BETA");
    auto progress = std::make_shared<zemCore::cProgress>();
    std::vector<bool> running;
    progress->runningEvent.addHandler([&](bool on) { running.push_back(on); });
    Lumivor::setHashProgress(progress);
    mLines.clear();
    EXPECT_FALSE(manifest->isLocalDatasetComplete());

    const std::string folder = datasetFolder().string();
    const std::vector<std::string> expected{
        "Dataset File Missing: " + folder + "/a.bin",
        "Found incorrect file size, starting over using hashes",
        "Dataset File Missing: " + folder + "/a.bin",
        "Invalid hash: " + folder + "/b.bin",
        "Hash Verification Complete: Errors Found",
    };
    EXPECT_EQ(mLines, expected);
    EXPECT_EQ(running, (std::vector<bool>{true, false}));
    const cString text = progress->text();
    EXPECT_EQ(text, zemCore::formatLocalizedString(986, cString(u"<DATASET_NAME>"), cString(u"Head")));
    EXPECT_NE(text.utf8(), std::string("986"));
    EXPECT_NE(std::string(text.utf8()).find("Head"), std::string::npos);
}

// Found by the fuzzer: the bytes still to fetch overflowed 64 bits when the
// sizes claimed are huge; they are held to 64 bits as the total is.
TEST_F(cDownloadedDatasetManifestTest, RemainingBytesAreHeldTo64Bits) {
    writeManifestTestFile(mScratch / "huge.jwt", signedManifest(mIdentity, R"({"name":"Head","files":[
        {"url":"a.bin","size":12},{"url":"b.bin","size":1e30},{"url":"c.bin","size":1e30}]})"));
    auto manifest = makeManifest();
    ASSERT_TRUE(manifest->adoptManifestFile(cFile(cUNCPath(cString(mScratch / "huge.jwt")))));
    Lumivor::setVerifyDatasetHashes(true);
    EXPECT_EQ(manifest->getPendingMissingFiles().size(), 3u);
    EXPECT_EQ(manifest->getPendingRemainingBytes(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(cDownloadedDatasetManifestTest, AFileWithoutHashPassesTheHashTest) {
    writeManifestTestFile(datasetFolder() / "a.bin", "alpha");
    writeManifestTestFile(datasetFolder() / "manifest.jwt",
                          signedManifest(mIdentity, R"({"name":"Head","files":[{"url":"a.bin","size":5}]})"));
    auto manifest = makeManifest();
    manifest->loadLocalManifest();
    ASSERT_TRUE(manifest->getLocalInfo());
    record(*manifest->getLocalInfo());
    mLines.clear();
    Lumivor::setVerifyDatasetHashes(true);
    EXPECT_TRUE(manifest->isLocalDatasetComplete());
    EXPECT_EQ(mLines, (std::vector<std::string>{"No hash available: " + (datasetFolder() / "a.bin").string(),
                                                "Hash Verification Complete: No Errors"}));
}

TEST_F(cDownloadedDatasetManifestTest, FindingsStandUntilReset) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha", false}});
    EXPECT_FALSE(manifest->isLocalDatasetComplete());
    writeManifestTestFile(datasetFolder() / "a.bin", "alpha");
    EXPECT_FALSE(manifest->isLocalDatasetComplete()) << "the finding is kept";
    manifest->resetCompleteness();
    EXPECT_TRUE(manifest->isLocalDatasetComplete());
    mLines.clear();
    Lumivor::setVerifyDatasetHashes(true);
    EXPECT_TRUE(manifest->isLocalDatasetComplete());
    EXPECT_EQ(mLines, std::vector<std::string>{"Hash Verification Complete: No Errors"})
        << "a test that found nothing runs again";
}

TEST_F(cDownloadedDatasetManifestTest, WithoutAPendingManifestThePendingGettersSayNone) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha"}});
    EXPECT_FALSE(manifest->isPendingDatasetComplete());
    EXPECT_EQ(manifest->getPendingTotalSize(), -1);
    EXPECT_EQ(manifest->getPendingRemainingBytes(), -1);
    EXPECT_TRUE(manifest->getPendingMissingFiles().empty());
    EXPECT_EQ(manifest->getDisplayName(), cString(u"org.test.head"));
    Lumivor::setOverrideManifests(true);
    EXPECT_TRUE(manifest->isLocalDatasetComplete());
    EXPECT_FALSE(manifest->isPendingDatasetComplete()) << "the override is for local datasets only";
}

// ---------------------------------------------------------------------------
// Installing

TEST_F(cDownloadedDatasetManifestTest, InstallReplacesTheLocalManifestAndLeavesNoCopy) {
    const std::string pending = signedManifest(mIdentity, payloadOf("New", {{"a.bin", "alpha"}}));
    const fs::path pendingPath = fs::path(mScratch.path()) / "disk" / "org.test.head" / "manifest.jwt";
    writeManifestTestFile(pendingPath, pending);
    writeManifestTestFile(datasetFolder() / "manifest.jwt", "old");
    auto manifest = makeManifest();
    ASSERT_TRUE(manifest->adoptManifestFile(cFile(cUNCPath(cString(pendingPath.string())))));

    EXPECT_TRUE(manifest->installPendingManifest(false));
    EXPECT_EQ(readManifestTestFile(datasetFolder() / "manifest.jwt"), pending);
    EXPECT_EQ(std::distance(fs::directory_iterator(datasetFolder()), fs::directory_iterator()), 1)
        << "no .temp copy stays";
    EXPECT_EQ(readManifestTestFile(pendingPath), pending) << "the pending file stays where it was";

    fs::remove_all(datasetFolder());
    EXPECT_TRUE(manifest->installPendingManifest(false)) << "a missing dataset folder is made";
    EXPECT_EQ(readManifestTestFile(datasetFolder() / "manifest.jwt"), pending);
}

TEST_F(cDownloadedDatasetManifestTest, AFailedInstallLeavesTheOldManifest) {
    const fs::path pendingPath = fs::path(mScratch.path()) / "pending" / "pending.jwt";
    writeManifestTestFile(pendingPath, signedManifest(mIdentity, payloadOf("New", {})));
    const fs::path local = datasetFolder() / "manifest.jwt";
    const fs::path copy = datasetFolder() / "pending.jwt.temp";
    struct sCase {
        const char* name;
        std::function<void()> prepare;
        // What must be where the local manifest is afterwards.
        std::function<void()> check;
    };
    const sCase cases[] = {
        {"the dataset folder cannot be made",
         [&] {
             fs::create_directories(datasetFolder().parent_path());
             writeManifestTestFile(datasetFolder(), "a file in the folder's place");
         },
         [&] { EXPECT_EQ(readManifestTestFile(datasetFolder()), "a file in the folder's place"); }},
        {"the copy cannot be made",
         [&] {
             writeManifestTestFile(local, "old");
             fs::create_directories(copy / "inner");
         },
         [&] {
             EXPECT_EQ(readManifestTestFile(local), "old");
             EXPECT_TRUE(fs::is_directory(copy / "inner"));
         }},
        {"the copy cannot replace the manifest",
         [&] { writeManifestTestFile(local / "kept", "old"); },
         [&] {
             EXPECT_EQ(readManifestTestFile(local / "kept"), "old");
             EXPECT_FALSE(fs::exists(copy)) << "the copy is deleted";
         }},
    };
    for (const bool elevate : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (elevate ? ", elevated" : ""));
            fs::remove_all(datasetFolder());
            c.prepare();
            auto manifest = makeManifest();
            ASSERT_TRUE(manifest->adoptManifestFile(cFile(cUNCPath(cString(pendingPath.string())))));
            EXPECT_FALSE(manifest->installPendingManifest(elevate));
            c.check();
        }
    }
    auto without = makeManifest();
    EXPECT_FALSE(without->installPendingManifest(false)) << "no pending manifest";
}

// ---------------------------------------------------------------------------
// Dataset disks

TEST_F(cDownloadedDatasetManifestTest, TheFirstDriveHoldingTheFolderDecides) {
    const fs::path d = fs::path(mScratch.path()) / "d";
    const fs::path e = fs::path(mScratch.path()) / "e";
    const fs::path f = fs::path(mScratch.path()) / "f";
    const std::string manifestText = signedManifest(mIdentity, payloadOf("Disk Head", {{"models/a.bin", "alpha"}}));
    writeManifestTestFile(e / "org.test.head" / "manifest.jwt", manifestText);
    writeManifestTestFile(f / "org.test.head" / "manifest.jwt", manifestText);
    fs::create_directories(d / "org.test.head");
    fs::create_directories(d / "other.dataset");

    struct sCase {
        const char* name;
        std::vector<std::string> drives;
        std::string found;  // the drive whose manifest is adopted; empty: none
    };
    const sCase cases[] = {
        {"the folder without a manifest stops the scan", {d.string(), e.string()}, ""},
        {"drives without the folder are passed", {(fs::path(mScratch.path()) / "none").string(), e.string(),
                                                   f.string()}, e.string()},
        {"no drive", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::setRemovableMountPoints(c.drives);
        auto manifest = makeManifest();
        EXPECT_EQ(manifest->findDatasetDisk(), !c.found.empty());
        if (c.found.empty()) {
            EXPECT_FALSE(manifest->getPendingInfo());
            continue;
        }
        const std::string adopted = c.found + "/org.test.head/manifest.jwt";
        EXPECT_EQ(std::string(manifest->getPendingFile().getPath().toString().utf8()), adopted);
        EXPECT_EQ(std::string(manifest->getReference().getManifestUri().toString().utf8()), "file://" + adopted);
        ASSERT_TRUE(manifest->getPendingInfo());
        EXPECT_EQ(manifest->getDisplayName(), cString(u"Disk Head"));
        EXPECT_EQ(manifest->getPendingTotalSize(), 5);
        const auto& files = manifest->getPendingInfo()->getFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(std::string(files[0]->getURI().toString().utf8()), "file://" + c.found + "/org.test.head/models/a.bin")
            << "files are copied from the disk";
        EXPECT_EQ(std::string(files[0]->getFile().getPath().toString().utf8()), (datasetFolder() / "models/a.bin").string())
            << "into the dataset folder";
        EXPECT_EQ(manifest->getPendingRemainingBytes(), 5);
    }
}

// A disk's manifest is trusted no more than a downloaded one: one that another
// key signed, or that is no token at all, is not adopted.
TEST_F(cDownloadedDatasetManifestTest, AdoptsOnlyAManifestWhoseSignatureVerifies) {
    const std::string payload = payloadOf("Disk Head", {{"models/a.bin", "alpha"}});
    struct sCase {
        const char* name;
        std::string content;
        bool adopted;
    };
    const sCase cases[] = {
        {"signed by the certificate's key", signedManifest(mIdentity, payload), true},
        {"signed by another key", signedManifest(cTestSigningIdentity(), payload), false},
        {"no token", payload, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path drive = fs::path(mScratch.path()) / "drive";
        writeManifestTestFile(drive / "org.test.head" / "manifest.jwt", c.content);
        host::setRemovableMountPoints(std::vector<std::string>{drive.string()});
        auto manifest = makeManifest();
        EXPECT_EQ(manifest->findDatasetDisk(), c.adopted);
        EXPECT_EQ(manifest->getManifestStatus(), c.adopted ? Lumivor::ManifestOk : Lumivor::ManifestSignatureInvalid);
        EXPECT_EQ(static_cast<bool>(manifest->getPendingInfo()), c.adopted);
        EXPECT_EQ(manifest->getPendingFile().exists(), c.adopted);
        EXPECT_EQ(manifest->installPendingManifest(false), c.adopted);
        EXPECT_EQ(fs::exists(datasetFolder() / "manifest.jwt"), c.adopted);
        fs::remove_all(datasetFolder());
    }
}

// ---------------------------------------------------------------------------
// Stray files

TEST_F(cDownloadedDatasetManifestTest, RemovesWhatTheManifestDoesNotListAndEmptiedFolders) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha"}, {"models/m1.iv", "model"}});
    const fs::path folder = datasetFolder();
    const char* strays[] = {"stray.bin", "a.bin.download", "pending.jwt.temp", "models/old.iv",
                            "old/deeper/deepest/x.bin"};
    for (const char* stray : strays)
        writeManifestTestFile(folder / stray, "stray");
    writeManifestTestFile(folder / ".keep", "hidden");
    writeManifestTestFile(folder / "models" / ".index", "hidden");
    fs::create_directories(folder / "empty" / "nested" / "deeper");

    Lumivor::setOverrideManifests(true);
    EXPECT_FALSE(manifest->removeStrayFiles());
    EXPECT_TRUE(fs::exists(folder / "stray.bin"));
    Lumivor::setOverrideManifests(false);

    EXPECT_TRUE(manifest->removeStrayFiles());
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        left.push_back(fs::relative(entry.path(), folder).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".keep", "a.bin", "manifest.jwt", "models", "models/.index",
                                              "models/m1.iv"}));
    EXPECT_FALSE(manifest->removeStrayFiles()) << "nothing left to remove";

    manifest->clearManifests();
    EXPECT_FALSE(manifest->removeStrayFiles()) << "without a local manifest nothing is known to be stray";
}

}  // namespace
