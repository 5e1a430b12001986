/*
 * Follows a manifest from its download, through the signature check against the certificate in the
 * preferences, to the entries read from its payload. A loopback server supplies good, wrongly
 * signed and broken transfers, and a private temporary folder shows which files are left over. A
 * downloaded file belongs to the manifest object and goes with it, while a file adopted in place
 * stays. The reading tests fix how entries become addresses, destinations and sizes, and which
 * entries make the whole manifest unreadable.
 */
#include "volume/tests/cDownloadedDatasetManifestFixture.h"

namespace cDownloadedDatasetManifestTesting {
namespace {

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
    // Must be set before the first download, since the test looks for the downloaded file in this
    // folder alone.
    environment.set("TMPDIR", temporary.c_str());

    const std::string good = signedManifest(mIdentity, payloadOf("Head", {{"a.bin", "abc"}}));
    const cTestSigningIdentity other;
    const std::string folder = "/files/" + zemTest::freshTag("manifests");
    // The server stores files without the "/files/" prefix of their address. The prefix is 7
    // characters long, so "/files/x/good" is written as "x/good".
    server.writeFile(folder.substr(7) + "/good/v3.6/org.test.head/manifest.jwt",
                     {reinterpret_cast<const unsigned char*>(good.data()), good.size()});
    // Has the same payload as the good manifest, so only the signing key can cause its refusal.
    const std::string forged = signedManifest(other, payloadOf("Head", {{"a.bin", "abc"}}));
    server.writeFile(folder.substr(7) + "/forged/v3.6/org.test.head/manifest.jwt",
                     {reinterpret_cast<const unsigned char*>(forged.data()), forged.size()});
    // The served bytes would verify if they arrived whole; only the fault set below makes this
    // download fail.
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
    // Compared as a prefix, because the path that follows it is not known until the download has
    // run.
    const std::string downloaded = "Downloaded manifest to ";
    // The verified and the wrongly signed manifest both log a finished download first, since the
    // signature is checked on the file that was written. Names below ".invalid" are reserved and
    // do not resolve, so that case needs no outside server.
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
        // Fatal on purpose: the loop below reads mLines[i + 1] and needs one line for the attempt
        // plus one for each expected entry.
        ASSERT_EQ(mLines.size(), c.lines.size() + 1);
        EXPECT_EQ(mLines[0], "Attempting Manifest Download: " + c.base + "v3.6/org.test.head/manifest.jwt");
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(mLines[i + 1].substr(0, c.lines[i].size()), c.lines[i]);
        // The lines are raised as suppressed errors of severity 0, for failures too. These two
        // vectors are not cleared between cases, so the checks also cover the earlier ones.
        EXPECT_TRUE(std::all_of(mSuppressed.begin(), mSuppressed.end(), [](bool s) { return s; }));
        EXPECT_TRUE(std::all_of(mSeverities.begin(), mSeverities.end(), [](std::int32_t s) { return s == 0; }));

        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(temporary))
            left.push_back(entry.path().string());
        if (c.result) {
            // Exactly one file may exist, and the object, the logged line and the folder must
            // agree on its path.
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(std::string(manifest->getPendingFile().getPath().toString().utf8()), left[0]);
            EXPECT_EQ(mLines[1], downloaded + left[0]);
            EXPECT_EQ(readManifestTestFile(left[0]), good);
            // A successful download only provides the verified file; the entries are available
            // after this separate load.
            manifest->loadPendingManifest();
            ASSERT_TRUE(manifest->getPendingInfo());
            EXPECT_EQ(manifest->getDisplayName(), cString(u"Head"));
            // Destroys the last owner, which must delete the downloaded file.
            manifest.reset();
            EXPECT_FALSE(fs::exists(left[0])) << "the downloaded manifest outlived its object";
        } else {
            // The text after the check is evaluated only when the check fails, so left[0] is not
            // read from an empty list.
            EXPECT_TRUE(left.empty()) << "left behind: " << left[0];
            // Holds for the wrong signature as well: that file had been written and must have been
            // deleted again.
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
    // Counts what the temporary folder holds, which here is the number of downloads still alive.
    const auto downloads = [&temporary] {
        return std::distance(fs::directory_iterator(temporary), fs::directory_iterator());
    };

    struct sCase {
        const char* name;
        std::function<void(std::shared_ptr<cDownloadedDatasetManifest>&)> afterDownload;
        std::ptrdiff_t downloadsLeft;
    };
    // Each case starts with one download and states how many remain after its step. A second
    // download gives 1 and not 2, because the new file takes the old one's place; a failed one
    // must leave the earlier file usable.
    const sCase cases[] = {
        {"kept while pending", [](auto&) {}, 1},
        {"the object goes", [](auto& manifest) { manifest.reset(); }, 0},
        {"a second download replaces it", [](auto& manifest) { ASSERT_TRUE(manifest->downloadManifest(5000)); }, 1},
        {"a failed second download keeps it",
         [&](auto& manifest) {
             // The fault is limited to one request. A lasting one would break the first download
             // of the cases that follow, since they share the address.
             ASSERT_TRUE(zemTest::setFault(folder + "/v3.6/org.test.head/manifest.jwt", {.dropAfter = 40, .times = 1}));
             EXPECT_FALSE(manifest->downloadManifest(5000));
             EXPECT_TRUE(manifest->getPendingFile().exists());
         },
         1},
        {"cleared", [](auto& manifest) { manifest->clearManifests(); }, 0},
        {"a disk's manifest adopted",
         [&](auto& manifest) {
             // The object now points at the disk's file. After the reset no download may be left,
             // while the disk's own file must still exist, as checked at the end of each round.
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
        // Ends the object in the cases that kept it and does nothing where the step already reset
        // it. Either way the folder must be empty before the next case counts.
        manifest.reset();
        EXPECT_EQ(downloads(), 0);
        EXPECT_TRUE(fs::exists(disk));
    }
}

TEST_F(cDownloadedDatasetManifestTest, OverrideAndAnEmptyReferenceDownloadNothing) {
    auto manifest = makeManifest("http://manifests.invalid/");
    // The address cannot resolve, so an attempt would change the status and log a line. The
    // unchanged ManifestOk and the empty mLines show that none was made, even though the call
    // returns false.
    Lumivor::setOverrideManifests(true);
    EXPECT_FALSE(manifest->downloadManifest(0));
    EXPECT_EQ(manifest->getManifestStatus(), Lumivor::ManifestOk);
    EXPECT_TRUE(mLines.empty());
    // No manifest file exists, so no info is loaded, and the dataset still counts as complete
    // while the override is on.
    manifest->loadLocalManifest();
    ASSERT_FALSE(manifest->getLocalInfo());
    EXPECT_TRUE(manifest->isLocalDatasetComplete()) << "no local manifest is needed";

    Lumivor::setOverrideManifests(false);
    // Clearing also empties the reference, so with the override off again there is still nothing
    // to download. The logging switch is on, so the absence of lines is meaningful.
    manifest->clearManifests();
    EXPECT_FALSE(manifest->downloadManifest(0)) << "no local manifest file: nothing to download for";
    EXPECT_TRUE(mLines.empty());
}

TEST_F(cDownloadedDatasetManifestTest, QuietWithoutTheVerboseSwitch) {
    // SetUp turned this switch on. Without it the lines disappear, but the download is still tried
    // and its outcome still sets the status.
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
    // Puts a blank before the characters at 0, 64, 128 and so on, as in a certificate text wrapped
    // into lines. Verification has to ignore such blanks.
    for (std::size_t i = 0; i < certificate.size(); ++i)
        spaced += (i % 64 == 0 ? " " : "") + certificate.substr(i, 1);

    struct sCase {
        const char* name;
        std::optional<std::string> certificate;  // none: the preference is absent
        const char* file;
        bool verified;
    };
    // The first five cases change the certificate and keep the signed file; the last three keep
    // the right certificate and change the file. A failure therefore points to one of the two
    // inputs.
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
    // One object serves all cases, so the certificate must be read from the preferences at each
    // verification. If the first one were remembered, the later certificate cases would wrongly
    // verify.
    auto manifest = makeManifest();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has stored a certificate, so absence has to be produced by deleting the
        // preference; the cases after that one store theirs anew.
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
    // Replaces the test key's certificate, since the sample manifests are signed with another key.
    setCertificate(readManifestTestFile(datasets / "certificate.txt"));
    Lumivor::setVerboseDatasetLoad(false);
    int checked = 0;
    // The folders below "disk" only supply the ids; the dataset examined is the folder of the same
    // name directly below "datasets".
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
        // Turned on so that contents are compared and not just sizes, then off again so that the
        // next dataset is loaded under the same conditions.
        Lumivor::setVerifyDatasetHashes(true);
        EXPECT_TRUE(manifest.isLocalDatasetComplete());
        Lumivor::setVerifyDatasetHashes(false);
        ++checked;
    }
    // Without this count the test would also pass if the loop found no dataset at all.
    EXPECT_EQ(checked, 4);

    const std::string plain = "org.lumivor.sample.colin27";
    cDownloadedDatasetManifest manifest(zemImaging::cNetworkDatasetReference(json11::Json::object{{"id", plain}}),
                                        cUNCPath(cString((datasets / plain).string() + "/")));
    EXPECT_FALSE(manifest.verifySignature(cFile(cUNCPath(cString((datasets / "manifest-other-key.jwt").string())))));
    // This manifest is adopted because its signature is right; what it says about one file's hash
    // does not match the disk.
    ASSERT_TRUE(manifest.adoptManifestFile(cFile(cUNCPath(cString((datasets / "manifest-wrong-hash.jwt").string())))));
    // Comparing sizes alone would not notice a wrong hash, so the switch must be on before the
    // missing files are asked for.
    Lumivor::setVerifyDatasetHashes(true);
    const auto missing = manifest.getPendingMissingFiles();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]->getFile().getName(), cString(u"structure-map.json"));
    // A file with the wrong hash has to be fetched whole: its present bytes earn no credit.
    EXPECT_EQ(manifest.getPendingRemainingBytes(), missing[0]->getExpectedSize());
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(cDownloadedDatasetManifestTest, ReadsDestinationsAddressesAndSizes) {
    // Mixes a plain entry, one with dots in its path that still ends inside the folder, and one
    // with an oversized number. The unknown key "other" must not disturb the reading.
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
    // The escape is kept as written: the file on disk is called "m%201.iv", not "m 1.iv", and the
    // address below keeps the same spelling.
    EXPECT_EQ(std::string(files[0]->getFile().getPath().toString().utf8()), folder + "models/m%201.iv");
    EXPECT_EQ(std::string(files[0]->getURI().toString().utf8()),
              "https://mirror.example/sets/v3.6/org.test.head/models/m%201.iv");
    EXPECT_EQ(files[0]->getExpectedSize(), 1000);
    EXPECT_EQ(files[1]->getExpectedSize(), 12) << "a size is cut toward zero";
    EXPECT_EQ(files[2]->getExpectedSize(), std::numeric_limits<std::int64_t>::max())
        << "a size past 64 bits is held to them";
    // Hashes are looked up by the file object itself, so the pointers from getFiles serve as keys.
    EXPECT_EQ(info->getHashes().at(files[0]), cString(u"h1"));
    EXPECT_EQ(info->getHashes().at(files[1]), cString()) << "a missing hash reads as the empty text";
    // One size is already at the limit, so adding 1000 and 12 would overflow without a cap on the
    // sum.
    EXPECT_EQ(info->getTotalSize(), std::numeric_limits<std::int64_t>::max()) << "the sum is held to 64 bits too";
    EXPECT_EQ(recorded("Loading manifest from " + (mScratch / "read.jwt")), true);

    // Separates two outcomes: an absent file gives no info, while a correctly signed payload that
    // is not JSON gives an info without name or files.
    EXPECT_FALSE(manifest->readManifest(cFile(cUNCPath(cString(mScratch / "absent.jwt")))));
    writeManifestTestFile(mScratch / "text.jwt", signedManifest(mIdentity, "not json"));
    const auto empty = manifest->readManifest(cFile(cUNCPath(cString(mScratch / "text.jwt"))));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->getFiles().empty());
    EXPECT_EQ(empty->getName(), cString());
}

TEST_F(cDownloadedDatasetManifestTest, AnEntryOutsideTheDatasetFolderDamagesTheManifest) {
    using namespace std::string_literals;
    // The entry with a NUL byte needs the s suffix. As a plain literal it would end at the NUL and
    // become "models/a", an acceptable name. For the escaped entries, "%2e%2e/escape" decodes to
    // "../escape", one level above the dataset.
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
        // An acceptable entry comes first, so the test shows that a single bad entry makes the
        // whole manifest fail instead of being skipped.
        writeManifestTestFile(
            file, signedManifest(mIdentity, json11::Json(json11::Json::object{
                                                {"files", json11::Json::array{
                                                    json11::Json::object{{"url", "fine.bin"}, {"size", 1}},
                                                    json11::Json::object{{"url", url}, {"size", 1}}}}})
                                                .dump()));
        try {
            (void)manifest->readManifest(cFile(cUNCPath(cString(file))));
            // Reached only when no exception was thrown; it records the failure and lets the
            // remaining entries be tried.
            ADD_FAILURE() << "read without complaint";
        } catch (const zemCore::cExceptionBase& error) {
            const std::string message = error.message.utf8();
            // The message must name the manifest file and the entry. The entry is compared in its
            // JSON form, where a backslash appears doubled and the NUL byte as an escape, so that
            // it stays readable in a log.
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
    // The second manifest is correctly signed, so it is its entry and not its signature that makes
    // it unusable.
    const sCase cases[] = {
        {"not a JWS", "damaged"},
        {"an entry outside the folder",
         signedManifest(mIdentity, R"({"files":[{"url":"../../outside.bin","size":1}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both vectors are cleared together, since the checks below read the last element of each
        // as belonging to the same error.
        mLines.clear();
        mSeverities.clear();
        writeManifestTestFile(datasetFolder() / "manifest.jwt", c.content);
        auto manifest = makeManifest();
        // No exception may leave this call. Where readManifest throws for an entry outside the
        // folder, loading the local manifest logs a warning and leaves no info, and the dataset
        // then counts as incomplete.
        manifest->loadLocalManifest();
        EXPECT_FALSE(manifest->getLocalInfo());
        EXPECT_FALSE(manifest->isLocalDatasetComplete());
        // Fatal on purpose, because back() needs at least one element.
        ASSERT_FALSE(mLines.empty());
        EXPECT_EQ(mSeverities.back(), 1) << "a warning";
        EXPECT_NE(mLines.back().find((datasetFolder() / "manifest.jwt").string()), std::string::npos) << mLines.back();
    }
}

}  // namespace
}  // namespace cDownloadedDatasetManifestTesting
