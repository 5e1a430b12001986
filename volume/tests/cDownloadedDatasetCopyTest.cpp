/*
 * Runs whole loads through the fixture's manager, with datasets coming from a scripted folder
 * dialog or from folders mounted as removable drives. Each test sets the references and queues the
 * answers before calling load(), then compares the recorded questions, errors and dialog titles
 * with what it expects. The tests loop over rows that share one manager and one recording
 * application, so each row first clears what the last one recorded or left on disk.
 */
#include "volume/tests/cDownloadedDatasetManagerFixture.h"

namespace cDownloadedDatasetManagerTesting {
namespace {

// ---------------------------------------------------------------------------
// Copying from a chosen folder or a dataset disk

TEST_F(cDownloadedDatasetManagerTest, TheChosenFolderDecidesWhatIsCopied) {
    // Holds only kProsections, while the references also name kPacked, so one dataset folder is
    // missing.
    const fs::path partChosen = fs::path(scratch.path()) / "part";
    downloadedCopyFolder(sampleDatasets() / "chosen" / kProsections, partChosen / kProsections);
    const fs::path emptyChosen = fs::path(scratch.path()) / "empty";
    fs::create_directories(emptyChosen);
    struct sCase {
        const char* name;
        std::optional<fs::path> folder;
        std::vector<zemUI::UserOption> answers;
        std::vector<int> sets;
        std::vector<std::string> errors;
    };
    // The last entry in sets tells how a row ends. The cancelled dialog stops after the first
    // question (7), the partial folder adds a listing question (5) and one error, and the empty
    // folder adds a notice (4) but no error.
    const sCase cases[] = {
        {"dialog cancelled", std::nullopt, {6}, {7}, {}},
        {"one dataset folder missing", partChosen, {6, 4}, {7, 5}, {downloadedTestText(507)}},
        {"no data", emptyChosen, {6, 4}, {7, 4}, {}},
    };
    const std::string base = publish({kProsections, kPacked});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetQuestions();
        errors.clear();
        dialogTitles.clear();
        chooseFolder(c.folder);
        setReferences({kProsections, kPacked}, base);
        app.application->answers = c.answers;
        EXPECT_EQ(load(), 1);
        // The scripted dialog records its title before it looks at the folder, so the cancelled
        // row expects this entry too.
        EXPECT_EQ(dialogTitles, std::vector<std::string>{"Open Dataset Disk"});
        EXPECT_EQ(optionSets(), c.sets);
        EXPECT_EQ(errors, c.errors);
        if (c.sets.back() == 4) {
            EXPECT_EQ(messages().back(), downloadedTestText(495));
            EXPECT_EQ(app.application->questions.back()->getTitle().utf8(), downloadedTestText(496));
        }
        // Only the partial folder row goes on to the listing check.
        if (c.errors.empty()) continue;
        // Supplies the display name and size for the expected listing, read from the sample
        // manifest. The pending size stands for both remaining and total, and the missing kPacked
        // is listed by identifier with -1 for both.
        Lumivor::cDownloadedDatasetManifest manifest(
            zemImaging::cNetworkDatasetReference(json11::Json::object{{"id", kProsections}}),
            cUNCPath(cString(root + "/" + kProsections + "/")));
        ASSERT_TRUE(manifest.adoptManifestFile(
            zemIO::cFile(cUNCPath(cString((sampleDatasets() / kProsections / "manifest.jwt").string())))));
        EXPECT_EQ(messages()[1], downloadedTestText(494) +
                                     listingLine(manifest.getDisplayName().utf8(), manifest.getPendingTotalSize(),
                                                 manifest.getPendingTotalSize()) +
                                     listingLine(kPacked, -1, -1));
    }
}

// A disk or chosen folder whose manifest another key signed is refused as a
// downloaded one is: the load error, nothing copied, no manifest installed.
TEST_F(cDownloadedDatasetManagerTest, AForgedDiskManifestIsRefusedAsAForgedDownload) {
    const fs::path forged = fs::path(scratch.path()) / "forged";
    downloadedCopyFolder(sampleDatasets() / "disk" / kPlain, forged / kPlain);
    fs::copy_file(sampleDatasets() / "manifest-other-key.jwt", forged / kPlain / "manifest.jwt",
                  fs::copy_options::overwrite_existing);
    // Without overwrite_existing this copy throws if the target exists, so the sample disk folder
    // must not hold a manifest.xml of its own.
    fs::copy_file(sampleDatasets() / "manifest-other-key.jwt", forged / kPlain / "manifest.xml");
    struct sCase {
        const char* name;
        std::vector<std::string> drives;
        std::vector<int> sets;  // have disk, then the load error
    };
    // The dialog would answer with the forged folder in both rows; only the mount points differ.
    const sCase cases[] = {
        {"a dataset disk", {forged.string()}, {8, 4}},
        {"a chosen folder", {}, {8, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder so that the manifest check at the end of the row speaks for this load
        // alone.
        fs::remove_all(folderOf(kPlain));
        zemNetworking::setProxyBypassed(true);
        forgetQuestions();
        errors.clear();
        (void)host::setRemovableMountPoints(c.drives);
        chooseFolder(forged);
        // The .invalid domain is reserved and never resolves, so no manifest can come from a
        // server.
        setReferences(json11::Json::array{json11::Json::object{{"id", kPlain}, {"baseUrl", "http://datasets.invalid/"}}});
        app.application->answers = {6, 4};
        EXPECT_EQ(load(), 1);
        EXPECT_EQ(optionSets(), c.sets);
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_EQ(messages()[1], downloadedTestText(546));
        EXPECT_FALSE(fs::exists(folderOf(kPlain) / "manifest.jwt"));
    }
}

TEST_F(cDownloadedDatasetManagerTest, ACancelledCopyGivesTheStartupWindowItsProgressBack) {
    for (const bool tick : {false, true}) {
        SCOPED_TRACE(tick ? "ticked" : "clear");
        // The clean-up of the previous row's load may still be removing files below the root, so
        // it must end before the folders are deleted here.
        settle();
        fs::remove_all(root);
        fs::remove_all(fs::path(scratch.path()) / "data" / "Trash");
        forgetQuestions();
        app.application->startupProgressShown.clear();
        app.application->startupRefreshes = 0;
        auto startup = std::make_shared<zemUtilities::cConcreteProgress>(cString(), 1);
        app.application->startupProgress = startup;
        (void)host::setRemovableMountPoints(std::vector<std::string>{(sampleDatasets() / "disk").string()});
        // Cancels any progress shown other than the startup one, which is how the copy gets
        // cancelled while load() is running.
        app.application->onStartupProgress = [&](const std::shared_ptr<zemCore::cProgress>& shown) {
            if (shown != startup) shown->cancel();
        };
        app.application->tickVerification = tick;
        setReferences({kProsections}, publish({kProsections}));
        app.application->answers = {6, 4, 4};
        EXPECT_EQ(load(), 1);
        ASSERT_EQ(app.application->questions.size(), 3u);
        // Only the start is compared, since the message may go on after this text.
        EXPECT_EQ(messages()[1].substr(0, downloadedTestText(493).size()), downloadedTestText(493));
        const auto& notice = *app.application->questions[2];
        EXPECT_EQ(notice.getMessage().utf8(), downloadedTestText(490));
        EXPECT_EQ(notice.getTitle().utf8(), downloadedTestText(491));
        EXPECT_EQ(notice.getVerificationText().utf8(), downloadedTestText(492));
        EXPECT_EQ(app.application->questionActivities, (std::vector<std::int32_t>{1, 1, 2}));
        const auto estimation =
            std::dynamic_pointer_cast<zemUI::cProgressTimeEstimation>(manager->getTransferProgress());
        ASSERT_TRUE(estimation);
        EXPECT_EQ(estimation->source()->text().utf8(), downloadedTestText(547) + " " + kProsections);
        // Compares pointers: the last progress shown must be the very object the startup window
        // had before the load.
        EXPECT_EQ(app.application->startupProgressShown.back(), startup);
        EXPECT_EQ(app.application->startupRefreshes, 1);
        // The tick decides where the cancelled copy goes: ticked, its folder must be in the Trash;
        // clear, it must not. The Trash was emptied above, so an earlier row can't satisfy this.
        EXPECT_EQ(fs::exists(fs::path(scratch.path()) / "data" / "Trash" / "files" / kProsections), tick);
    }
}

}  // namespace
}  // namespace cDownloadedDatasetManagerTesting
