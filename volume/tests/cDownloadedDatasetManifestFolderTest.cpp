/*
 * Checks what a manifest object concludes from and does to folders on disk: judging completeness,
 * installing a pending manifest, adopting one from a removable drive and deleting unlisted files.
 * Tests lay out files in the scratch folder, load or adopt a signed manifest, run the operation,
 * and compare its result with the recorded lines or the files left behind. Findings of an
 * incomplete dataset are kept until reset, so damage and switches must be in place before the
 * first completeness question. Tables that reuse one folder clear it between cases.
 */
#include "volume/tests/cDownloadedDatasetManifestFixture.h"

namespace cDownloadedDatasetManifestTesting {
namespace {

// ---------------------------------------------------------------------------
// Completeness

struct sCompletenessCase {
    // Also serves as the suffix of the generated test name, so it must be unique and made of
    // characters that GoogleTest accepts there.
    const char* name;
    std::vector<sDatasetFile> files;
    // Run before the test: damages files, writes partial files, sets switches.
    std::function<void(const fs::path& folder)> prepare;
    // When false, the check compares sizes first and turns to hashes only after a size is found
    // wrong.
    bool verifyHashes = false;
    std::vector<std::string> missing;  // urls, in manifest order
    std::int64_t remaining = 0;
    // Not the same as an empty missing list: an absent file of size zero is listed as missing, yet
    // leaves 0 bytes to fetch and the dataset complete.
    bool complete = true;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of the struct's bytes.
void PrintTo(const sCompletenessCase& c, std::ostream* os) {
    *os << c.name;
}

class cManifestCompletenessTest : public cDownloadedDatasetManifestTest,
                                  public testing::WithParamInterface<sCompletenessCase> {};

TEST_P(cManifestCompletenessTest, FindsWhatIsMissingAndWhatRemains) {
    const auto& c = GetParam();
    // The manifest is loaded while the files are still as declared; prepare damages them
    // afterwards. The manifest thus keeps describing the intended content, and no finding is made
    // before the damage is done.
    auto manifest = makeLocalDataset(c.files);
    if (c.prepare)
        c.prepare(datasetFolder());
    Lumivor::setVerifyDatasetHashes(c.verifyHashes);
    // This question runs the check; the missing files and remaining bytes read below are then
    // compared as its findings.
    EXPECT_EQ(manifest->isLocalDatasetComplete(), c.complete);
    const auto info = manifest->getLocalInfo();
    ASSERT_TRUE(info);
    std::vector<std::string> missing;
    // Cuts the dataset folder and the slash after it from each path, which leaves the url as the
    // case lists it, such as "sub/b.bin".
    for (const auto& file : info->getMissingFiles())
        missing.push_back(std::string(file->getFile().getPath().toString().utf8()).substr(datasetFolder().string().size() + 1));
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(info->getRemainingBytes(), c.remaining);
}

// 1000 bytes rather than 1024, so that 300 bytes already fetched leave a round 700.
const std::string kKilobyte(1000, 'k');

// The contents alpha, beta and gamma are 5, 4 and 5 bytes long. ALPHA in place of alpha keeps the
// size and passes until hashes are checked; then all 5 bytes remain. With b.bin absent, hashing
// starts by itself and finds GAMMA too, so 4 + 5 = 9 remain. A finished file of the wrong size
// earns no credit: "be" holds 2 of 4 bytes, yet 4 remain.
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
                                  // Only a shorter file under the .download name is credited: 1000
                                  // - 300 = 700.
                                  writeManifestTestFile(folder / "big.bin.download", std::string(300, 'k'));
                              },
                          .missing = {"big.bin"},
                          .remaining = 700,
                          .complete = false},
        sCompletenessCase{.name = "FullSizePartialFileCountsAsNothing",
                          .files = {{"big.bin", kKilobyte, false}},
                          .prepare =
                              [](const fs::path& folder) {
                                  // Crediting all 1000 bytes would leave 0 to fetch although
                                  // big.bin itself is missing, so a partial file as long as the
                                  // whole is credited with nothing.
                                  writeManifestTestFile(folder / "big.bin.download", kKilobyte);
                              },
                          .missing = {"big.bin"},
                          .remaining = 1000,
                          .complete = false},
        sCompletenessCase{.name = "OverlongPartialFileCountsAsNothing",
                          .files = {{"big.bin", kKilobyte, false}},
                          .prepare =
                              [](const fs::path& folder) {
                                  // The partial file is 1004 bytes long. Plain subtraction would
                                  // give -4, but the full 1000 must remain.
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

// The absent a.bin is the bad size that ends the first pass; b.bin has the right length with other
// content, so only the hash pass can find it. The restart goes back to the first entry, which is
// why the missing line for a.bin is expected twice.
TEST_F(cDownloadedDatasetManifestTest, TheFirstBadSizeStartsAHashTestOfEveryFile) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha", false}, {"b.bin", "beta"}});
    writeManifestTestFile(datasetFolder() / "b.bin", "BETA");
    auto progress = std::make_shared<zemCore::cProgress>();
    std::vector<bool> running;
    progress->runningEvent.addHandler([&](bool on) { running.push_back(on); });
    Lumivor::setHashProgress(progress);
    // Drops the lines logged while loading, because the whole vector is compared below, order
    // included.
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
    // The progress starts once and stops once, also when the hash test ends with errors.
    EXPECT_EQ(running, (std::vector<bool>{true, false}));
    const cString text = progress->text();
    EXPECT_EQ(text, zemCore::formatLocalizedString(986, cString(u"<DATASET_NAME>"), cString(u"Head")));
    // The equality above would also hold if both sides were the bare message number. These checks
    // demand real text that has the dataset's name filled in.
    EXPECT_NE(text.utf8(), std::string("986"));
    EXPECT_NE(std::string(text.utf8()).find("Head"), std::string::npos);
}

// Found by the fuzzer: the bytes still to fetch overflowed 64 bits when the
// sizes claimed are huge; they are held to 64 bits as the total is.
TEST_F(cDownloadedDatasetManifestTest, RemainingBytesAreHeldTo64Bits) {
    // 1e30 lies far above the 64-bit limit of about 9.2e18. Each such size must be capped when
    // read, and the sum must be capped again: 12 plus one capped size already exceeds the limit.
    writeManifestTestFile(mScratch / "huge.jwt", signedManifest(mIdentity, R"({"name":"Head","files":[
        {"url":"a.bin","size":12},{"url":"b.bin","size":1e30},{"url":"c.bin","size":1e30}]})"));
    auto manifest = makeManifest();
    ASSERT_TRUE(manifest->adoptManifestFile(cFile(cUNCPath(cString(mScratch / "huge.jwt")))));
    Lumivor::setVerifyDatasetHashes(true);
    // None of the three files was written, so all of them count as missing.
    EXPECT_EQ(manifest->getPendingMissingFiles().size(), 3u);
    // A sum that wrapped could turn negative, where -1 already stands for having no pending
    // manifest.
    EXPECT_EQ(manifest->getPendingRemainingBytes(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(cDownloadedDatasetManifestTest, AFileWithoutHashPassesTheHashTest) {
    writeManifestTestFile(datasetFolder() / "a.bin", "alpha");
    // The payload is written by hand because payloadOf puts a hash into every entry. The size 5
    // matches "alpha", so the size test has nothing to object to.
    writeManifestTestFile(datasetFolder() / "manifest.jwt",
                          signedManifest(mIdentity, R"({"name":"Head","files":[{"url":"a.bin","size":5}]})"));
    auto manifest = makeManifest();
    manifest->loadLocalManifest();
    ASSERT_TRUE(manifest->getLocalInfo());
    // makeLocalDataset was not used, so the info must be recorded here, or its lines would not
    // reach mLines.
    record(*manifest->getLocalInfo());
    mLines.clear();
    Lumivor::setVerifyDatasetHashes(true);
    EXPECT_TRUE(manifest->isLocalDatasetComplete());
    // The absent hash is reported but not counted as an error, so the closing line still says that
    // none were found.
    EXPECT_EQ(mLines, (std::vector<std::string>{"No hash available: " + (datasetFolder() / "a.bin").string(),
                                                "Hash Verification Complete: No Errors"}));
}

// Walks through both kinds of result. An incomplete finding is kept even after the file appears
// and must be dropped with resetCompleteness; a complete result is not kept, so turning on the
// hash switch afterwards makes the next question run a fresh test.
TEST_F(cDownloadedDatasetManifestTest, FindingsStandUntilReset) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha", false}});
    EXPECT_FALSE(manifest->isLocalDatasetComplete());
    writeManifestTestFile(datasetFolder() / "a.bin", "alpha");
    EXPECT_FALSE(manifest->isLocalDatasetComplete()) << "the finding is kept";
    manifest->resetCompleteness();
    EXPECT_TRUE(manifest->isLocalDatasetComplete());
    // With the earlier lines gone, the single line expected below can come only from the repeated
    // test.
    mLines.clear();
    Lumivor::setVerifyDatasetHashes(true);
    EXPECT_TRUE(manifest->isLocalDatasetComplete());
    EXPECT_EQ(mLines, std::vector<std::string>{"Hash Verification Complete: No Errors"})
        << "a test that found nothing runs again";
}

TEST_F(cDownloadedDatasetManifestTest, WithoutAPendingManifestThePendingGettersSayNone) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha"}});
    EXPECT_FALSE(manifest->isPendingDatasetComplete());
    // -1 says there is no pending manifest, which keeps it apart from a pending dataset with 0
    // bytes.
    EXPECT_EQ(manifest->getPendingTotalSize(), -1);
    EXPECT_EQ(manifest->getPendingRemainingBytes(), -1);
    EXPECT_TRUE(manifest->getPendingMissingFiles().empty());
    // The local manifest is loaded and names itself "Head", yet the display name is still the
    // reference's id: a local manifest alone does not supply it.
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
    // Not a valid token, which does not matter here: makeManifest loads nothing, and the install
    // is expected to overwrite the file whatever it holds.
    writeManifestTestFile(datasetFolder() / "manifest.jwt", "old");
    auto manifest = makeManifest();
    ASSERT_TRUE(manifest->adoptManifestFile(cFile(cUNCPath(cString(pendingPath.string())))));

    EXPECT_TRUE(manifest->installPendingManifest(false));
    EXPECT_EQ(readManifestTestFile(datasetFolder() / "manifest.jwt"), pending);
    // One entry in the folder means manifest.jwt alone. Installing brings in the manifest only;
    // the listed a.bin is not fetched by it.
    EXPECT_EQ(std::distance(fs::directory_iterator(datasetFolder()), fs::directory_iterator()), 1)
        << "no .temp copy stays";
    EXPECT_EQ(readManifestTestFile(pendingPath), pending) << "the pending file stays where it was";

    // The second install uses the same object, so a successful install must neither consume nor
    // forget the pending manifest.
    fs::remove_all(datasetFolder());
    EXPECT_TRUE(manifest->installPendingManifest(false)) << "a missing dataset folder is made";
    EXPECT_EQ(readManifestTestFile(datasetFolder() / "manifest.jwt"), pending);
}

// Blocks the three stages of an install in turn: making the folder, writing the copy, and moving
// the copy over the manifest. The obstacles are files and folders standing in each other's place,
// so the test does not depend on access rights.
TEST_F(cDownloadedDatasetManifestTest, AFailedInstallLeavesTheOldManifest) {
    const fs::path pendingPath = fs::path(mScratch.path()) / "pending" / "pending.jwt";
    writeManifestTestFile(pendingPath, signedManifest(mIdentity, payloadOf("New", {})));
    const fs::path local = datasetFolder() / "manifest.jwt";
    // The install writes its copy beside the local manifest, under the pending file's name plus
    // ".temp". The second case blocks exactly this path, so it has to follow any change of that
    // naming.
    const fs::path copy = datasetFolder() / "pending.jwt.temp";
    struct sCase {
        const char* name;
        std::function<void()> prepare;
        // What must be where the local manifest is afterwards.
        std::function<void()> check;
    };
    // In the last case manifest.jwt is itself a folder with a file in it, which a file cannot
    // replace. The copy has been written by then, so that case also checks that it is removed
    // again.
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
             // A folder that is not empty can neither be opened as a file for writing nor be
             // removed by a plain delete, so the obstacle is still there afterwards.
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
    // An elevated install must fail in the same way and leave the same files as an ordinary one.
    for (const bool elevate : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (elevate ? ", elevated" : ""));
            // Removes the last case's obstacle, which may be a plain file where the folder
            // belongs; the next prepare could not build its layout otherwise.
            fs::remove_all(datasetFolder());
            c.prepare();
            auto manifest = makeManifest();
            ASSERT_TRUE(manifest->adoptManifestFile(cFile(cUNCPath(cString(pendingPath.string())))));
            EXPECT_FALSE(manifest->installPendingManifest(elevate));
            c.check();
        }
    }
    // A new object that has adopted nothing.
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
    // Drive d holds the dataset's folder but no manifest in it, while e and f both hold a valid
    // one. This tells a scan that stops at the folder from one that goes on looking for a
    // manifest.
    fs::create_directories(d / "org.test.head");
    fs::create_directories(d / "other.dataset");

    struct sCase {
        const char* name;
        std::vector<std::string> drives;
        std::string found;  // the drive whose manifest is adopted; empty: none
    };
    // With d before e the answer is none, although e could supply a manifest. With e before f the
    // earlier drive wins; the path checks below would show f if the order were not kept.
    const sCase cases[] = {
        {"the folder without a manifest stops the scan", {d.string(), e.string()}, ""},
        {"drives without the folder are passed", {(fs::path(mScratch.path()) / "none").string(), e.string(),
                                                   f.string()}, e.string()},
        {"no drive", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list replaces the machine's own removable drives and must be set before
        // findDatasetDisk scans them. TearDown withdraws it.
        host::setRemovableMountPoints(c.drives);
        auto manifest = makeManifest();
        EXPECT_EQ(manifest->findDatasetDisk(), !c.found.empty());
        if (c.found.empty()) {
            EXPECT_FALSE(manifest->getPendingInfo());
            continue;
        }
        const std::string adopted = c.found + "/org.test.head/manifest.jwt";
        EXPECT_EQ(std::string(manifest->getPendingFile().getPath().toString().utf8()), adopted);
        // Adoption also redirects the reference, so the addresses of the files follow the disk.
        // The path is absolute, which gives three slashes after "file:".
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
        // Nothing has been copied yet, so all 5 bytes of "alpha" remain.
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
    // The first two cases carry the same payload and differ only in the key, so a difference in
    // outcome can come only from the signature check.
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
        // One expectation runs through all the checks: a refused manifest leaves no info and no
        // pending file, the install then has nothing to work with, and the dataset folder receives
        // no manifest.
        EXPECT_EQ(manifest->findDatasetDisk(), c.adopted);
        EXPECT_EQ(manifest->getManifestStatus(), c.adopted ? Lumivor::ManifestOk : Lumivor::ManifestSignatureInvalid);
        EXPECT_EQ(static_cast<bool>(manifest->getPendingInfo()), c.adopted);
        EXPECT_EQ(manifest->getPendingFile().exists(), c.adopted);
        EXPECT_EQ(manifest->installPendingManifest(false), c.adopted);
        EXPECT_EQ(fs::exists(datasetFolder() / "manifest.jwt"), c.adopted);
        // The first case installs a manifest. Left in place, it would make the existence check
        // above see a file in the cases that must install none.
        fs::remove_all(datasetFolder());
    }
}

// ---------------------------------------------------------------------------
// Stray files

TEST_F(cDownloadedDatasetManifestTest, RemovesWhatTheManifestDoesNotListAndEmptiedFolders) {
    auto manifest = makeLocalDataset({{"a.bin", "alpha"}, {"models/m1.iv", "model"}});
    const fs::path folder = datasetFolder();
    // Covers leftovers of a transfer and of an install, an unlisted file beside a listed one, and
    // a file at the end of a chain of folders that holds nothing else.
    const char* strays[] = {"stray.bin", "a.bin.download", "pending.jwt.temp", "models/old.iv",
                            "old/deeper/deepest/x.bin"};
    for (const char* stray : strays)
        writeManifestTestFile(folder / stray, "stray");
    // Names that start with a dot are not listed in the manifest either, but must survive, both at
    // the top and in a subfolder.
    writeManifestTestFile(folder / ".keep", "hidden");
    writeManifestTestFile(folder / "models" / ".index", "hidden");
    // These folders hold no file from the start, so removal must not depend on having just deleted
    // something in them.
    fs::create_directories(folder / "empty" / "nested" / "deeper");

    // With manifests overridden, the list is not used to judge files: the call returns false and
    // stray.bin stays.
    Lumivor::setOverrideManifests(true);
    EXPECT_FALSE(manifest->removeStrayFiles());
    EXPECT_TRUE(fs::exists(folder / "stray.bin"));
    Lumivor::setOverrideManifests(false);

    EXPECT_TRUE(manifest->removeStrayFiles());
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        left.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    // The chains below "old" and "empty" are gone up to their top folders, while "models" stays
    // because m1.iv and .index are still in it.
    EXPECT_EQ(left, (std::vector<std::string>{".keep", "a.bin", "manifest.jwt", "models", "models/.index",
                                              "models/m1.iv"}));
    EXPECT_FALSE(manifest->removeStrayFiles()) << "nothing left to remove";

    // Drops the loaded manifest from the object. The call must then remove nothing, rather than
    // take every file for unlisted.
    manifest->clearManifests();
    EXPECT_FALSE(manifest->removeStrayFiles()) << "without a local manifest nothing is known to be stray";
}

}  // namespace
}  // namespace cDownloadedDatasetManifestTesting
