/*
 * Runs the dataset manager's whole load against sample datasets that a test server hands out, and
 * checks what the user is asked and what ends up on disk and in the manager's list. A typical test
 * publishes datasets, passes the returned base address to setReferences(), queues the answers for
 * the questions to come and calls load(). The result, the recorded questions and errors, the files
 * under the root and the loaded datasets are then compared. Answers, server faults and hooks must
 * be in place before the load starts. Tests that loop over cases share one fixture, so they reset
 * the state left by the previous case first.
 */
#include "volume/tests/cDownloadedDatasetManagerFixture.h"

namespace cDownloadedDatasetManagerTesting {
namespace {

// ---------------------------------------------------------------------------
// Texts and small operations

TEST_F(cDownloadedDatasetManagerTest, ListingSizesDivideOnlyAbove1024) {
    // The step to the next unit needs a value strictly above 1024, so 1024 stays "1024.0 bytes"
    // while 1025 / 1024 gives "1.0 KB". 1572864 is divided twice, 1536 and then 1.5, which makes
    // MB. TB is the last unit, so 2^52 stays at 4096.0 instead of going further, and a negative
    // size is not divided at all.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.0 bytes"},         {1024, "1024.0 bytes"},
        {1025, "1.0 KB"},         {1572864, "1.5 MB"},
        {2147483648LL, "2.0 GB"}, {-1, "-1.0 bytes"},
        {1LL << 40, "1024.0 GB"}, {(1LL << 40) + (1LL << 39), "1.5 TB"},
        {1LL << 52, "4096.0 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(cDownloadedDatasetManager::formatListingSize(bytes).utf8(), std::string(text)) << bytes;
}

TEST_F(cDownloadedDatasetManagerTest, AcceptsVersionsFrom32To36AndSaysWhyNotWhenVerbose) {
    // Both ends of the range are inclusive: 3.2 and 3.6 pass, while their neighbours 3.1 and 3.7
    // are refused.
    const std::pair<const char*, bool> cases[] = {{"3.1", false}, {"3.2", true},  {"3.4", true},
                                                  {"3.6", true},  {"3.7", false}, {"4.0", false}};
    Lumivor::setVerboseDatasetLoad(true);
    // The refusal text is compared below, so suppressed errors have to be shown as well. The
    // setting is static and is turned off again at the end, or it would carry over into later
    // tests.
    zemCore::cErrorProducer::setShowSuppressedErrors(true);
    for (const auto& [version, supported] : cases) {
        // The error list is compared as a whole, so a message from the previous version must not
        // remain in it.
        errors.clear();
        EXPECT_EQ(manager->isDatasetVersionSupported(zemCore::cVersion(cString(version))), supported) << version;
        if (supported)
            EXPECT_TRUE(errors.empty()) << version;
        else
            EXPECT_EQ(errors,
                      std::vector<std::string>{std::string("Dataset version ") + version +
                                               " is not compatible with this version of the Lumivor. (3.2-3.6)"});
    }
    zemCore::cErrorProducer::setShowSuppressedErrors(false);
}

TEST_F(cDownloadedDatasetManagerTest, RefusesIdentifiersThatAreNoPlainFolderName) {
    // The returned text is the reason for the refusal, and an empty text means the identifier is
    // accepted.
    for (const char* id : {"", ".", "..", "a/b", "a\\b", "C:", "\\\\server\\share", "/etc"})
        EXPECT_FALSE(cDownloadedDatasetManager::refuseIdentifier(cString(id)).isEmpty()) << id;
    // Dots are refused only when they are the whole name: "a..b" is a plain folder name, ".." is
    // not.
    for (const char* id : {"org.lumivor.sample", "a..b", "x"})
        EXPECT_TRUE(cDownloadedDatasetManager::refuseIdentifier(cString(id)).isEmpty()) << id;

    // Nothing is downloaded for them and nothing outside the root is touched.
    setReferences(json11::Json::array{json11::Json::object{{"id", ".."}, {"baseUrl", "http://datasets.invalid/"}}});
    // The refused reference leaves nothing to load, so the error that quotes the identifier is
    // followed by 327, the same error an empty reference list gives.
    EXPECT_EQ(load(), 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"..\""), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], downloadedTestText(327));
    EXPECT_TRUE(app.application->questions.empty());
}

TEST_F(cDownloadedDatasetManagerTest, NoReferencesEndWithError327BeforeAnyDownload) {
    setReferences(json11::Json::array{});
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(errors, std::vector<std::string>{downloadedTestText(327)});
    EXPECT_FALSE(app.application->datasetsLoaded);
    EXPECT_TRUE(app.application->questions.empty());
}

// ---------------------------------------------------------------------------
// Downloading

TEST_F(cDownloadedDatasetManagerTest, StartUpDownloadsVerifiesAndLoadsTheNamedDatasets) {
    // publish() runs first, as an argument, and returns the base address under which the server
    // offers the dataset.
    setReferences({kProsections}, publish({kProsections}));
    // Answer 4 to the listing starts the download; answer 3 would refuse it, as the listing test
    // does.
    app.application->answers = {4};
    // A progress object of the test's own, so that its return to the window can be recognised by
    // pointer below.
    auto startup = std::make_shared<zemUtilities::cConcreteProgress>(cString(), 1);
    app.application->startupProgress = startup;

    EXPECT_EQ(load(), 0);
    // The streamed errors[0] is evaluated only when the expectation fails, that is when the list
    // has a first element.
    EXPECT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(app.application->questions.size(), 1u);
    const auto& listing = *app.application->questions[0];
    // Only the heading is compared, because the dataset's name and sizes follow it in the same
    // message.
    EXPECT_EQ(messages()[0].substr(0, downloadedTestText(444).size()), downloadedTestText(444));
    EXPECT_EQ(listing.getOptionSet(), 7);
    EXPECT_EQ(listing.getMessageType(), 4);
    EXPECT_TRUE(listing.getTitle().isEmpty());
    EXPECT_EQ(app.application->questionActivities, std::vector<std::int32_t>{1});

    // The transfer was shown in the start-up window, which then got its own back.
    ASSERT_EQ(app.application->startupProgressShown.size(), 2u);
    EXPECT_EQ(app.application->startupProgressShown[0], manager->getTransferProgress());
    EXPECT_EQ(app.application->startupProgressShown[1], startup);
    const auto estimation = std::dynamic_pointer_cast<zemUI::cProgressTimeEstimation>(manager->getTransferProgress());
    ASSERT_TRUE(estimation);
    const std::string name = "Colin27 prosections (sample)";
    // With one dataset to transfer the text is 448 plus its name; with several it is 449 without
    // names, as the preference order test checks.
    EXPECT_EQ(estimation->source()->text().utf8(), downloadedTestText(448) + " " + name);

    // Every file arrived whole (the content hashes were checked) and the
    // prosection dataset was loaded into its series.
    EXPECT_TRUE(Lumivor::isVerifyDatasetHashes());
    // The walk goes over the sample, not over the download, so a file that did not arrive shows up
    // as a difference.
    for (const auto& entry : fs::recursive_directory_iterator(sampleDatasets() / kProsections)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), sampleDatasets() / kProsections);
        // Compared inside EXPECT_TRUE so that a failure prints the path and not the contents of
        // both files.
        EXPECT_TRUE(downloadedReadFile(folderOf(kProsections) / relative) == downloadedReadFile(entry.path()))
            << relative;
    }
    EXPECT_EQ(manager->getProsectionSeries().size(), 1u);
    EXPECT_TRUE(app.application->datasetsLoaded);
    EXPECT_EQ(app.application->datasetActivity, 0);
}

TEST_F(cDownloadedDatasetManagerTest, ListingNamesEachDatasetWithItsSizes) {
    const std::string base = publish({kProsections, kPacked});
    struct sCase {
        const char* name;
        std::vector<std::string> ids;
        int heading;
    };
    // The heading depends on the number of datasets listed: 444 for one, 445 for more.
    const sCase cases[] = {{"one", {kProsections}, 444}, {"two", {kProsections, kPacked}, 445}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetQuestions();
        setReferences(c.ids, base);
        // Refusing leaves the disk empty, so in the second case the first dataset is still wholly
        // pending and its sizes are the full ones again.
        app.application->answers = {3};
        EXPECT_EQ(load(), 1) << "refused with nothing usable on disk";
        ASSERT_EQ(app.application->questions.size(), 1u);
        std::string expected = downloadedTestText(c.heading);
        for (const auto& id : c.ids) {
            // The expected sizes come from a second manifest object that reads the sample's
            // manifest but points at the dataset's folder under the root, which is where pending
            // files are looked for.
            Lumivor::cDownloadedDatasetManifest manifest(
                zemImaging::cNetworkDatasetReference(json11::Json::object{{"id", id}}),
                cUNCPath(cString(root + "/" + id + "/")));
            ASSERT_TRUE(manifest.adoptManifestFile(
                zemIO::cFile(cUNCPath(cString((sampleDatasets() / id / "manifest.jwt").string())))));
            // With nothing on disk the two sizes of a line are equal, so the pending total serves
            // for both.
            expected += listingLine(manifest.getDisplayName().utf8(), manifest.getPendingTotalSize(),
                                    manifest.getPendingTotalSize());
        }
        EXPECT_EQ(app.application->questions[0]->getMessage().utf8(), expected);
    }
}

TEST_F(cDownloadedDatasetManagerTest, DatasetsKeepThePreferenceOrderWhateverPassAddsThem) {
    // Only C is complete on disk: the first pass appends it to the empty
    // list, the second inserts A and B before it.
    putLocal(kProsections);
    const std::string base = publish({kPlain, kPacked, kProsections});
    // The references are in the order the result must have, with the dataset that is already on
    // disk last.
    setReferences({kPlain, kPacked, kProsections}, base);
    app.application->answers = {4};
    EXPECT_EQ(load(), 0);
    EXPECT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(app.application->questions.size(), 1u);
    EXPECT_EQ(messages()[0].substr(0, downloadedTestText(445).size()), downloadedTestText(445));
    const auto estimation = std::dynamic_pointer_cast<zemUI::cProgressTimeEstimation>(manager->getTransferProgress());
    ASSERT_TRUE(estimation);
    EXPECT_EQ(estimation->source()->text().utf8(), downloadedTestText(449));
    // The base took the prosection dataset into its series.
    EXPECT_EQ(identifiers(), (std::vector<std::string>{kPlain, kPacked}));
    EXPECT_EQ(manager->getProsectionSeries().size(), 1u);
}

TEST_F(cDownloadedDatasetManagerTest, AnInterruptedLoadMakesTheNextOneCompareContent) {
    // Same size, other bytes: only a content test finds it.
    struct sCase {
        const char* name;
        // Goes into datasetsLoaded before the load. False stands for a previous start that did not
        // finish, and it switches on the hash comparison.
        bool previousLoadCompleted;
        std::size_t questions;
    };
    // After a completed load the altered file goes unnoticed: no question, and the altered bytes
    // stay. After an interrupted one it is found, listed in one question and downloaded again.
    const sCase cases[] = {{"completed", true, 0}, {"interrupted", false, 1}};
    const std::string base = publish({kProsections});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        fs::remove_all(folderOf(kProsections));
        const fs::path folder = putLocal(kProsections);
        std::string bytes = downloadedReadFile(folder / "frontal" / "pins.json");
        // The new byte is certain to differ from the old one and the length stays the same: '{'
        // becomes a space, and a space becomes a tab.
        bytes[0] = bytes[0] == ' ' ? '\t' : ' ';
        downloadedWriteFile(folder / "frontal" / "pins.json", bytes);
        forgetQuestions();
        app.application->datasetsLoaded = c.previousLoadCompleted;
        // Used only in the interrupted case, since the completed one asks nothing.
        app.application->answers = {4};
        setReferences({kProsections}, base);
        EXPECT_EQ(load(), 0);
        EXPECT_EQ(Lumivor::isVerifyDatasetHashes(), !c.previousLoadCompleted);
        EXPECT_EQ(app.application->questions.size(), c.questions);
        // The file equals the sample again exactly when the previous load was interrupted.
        EXPECT_EQ(downloadedReadFile(folder / "frontal" / "pins.json") ==
                      downloadedReadFile(sampleDatasets() / kProsections / "frontal" / "pins.json"),
                  !c.previousLoadCompleted);
    }
}

// Transfers that fail part-way: the file's fault on the server, the answer to
// the failure question and what the load ends with.
TEST_F(cDownloadedDatasetManagerTest, FailedTransfersAskAndEndAsTheAnswerSays) {
    const std::string file = "frontal/m0003.iv";
    struct sCase {
        const char* name;
        zemTest::sServedFault fault;
        // Creates a folder under the name of the partial file, so that the partial cannot be
        // opened for writing.
        bool folderForPartial;
        std::vector<zemUI::UserOption> answers;
        int result;
        std::vector<int> messages;  // after the listing
        std::vector<int> sets;
    };
    // In the first row the listing (option set 7) is answered with 4, the transfer fails with
    // question 401 (option set 6), and answer 3 ends the load with 1. In the last row the length
    // is right, so the transfer itself raises no question and the wrong content shows up only as
    // an error.
    const sCase cases[] = {
        {"announced length too long", {.announcedLength = 1 << 20}, false, {4, 3}, 1, {401}, {7, 6}},
        {"destination not writable", {}, true, {4, 4}, 1, {700}, {7, 4}},
        {"other bytes of the right length", {.otherBytes = true}, false, {4}, 1, {}, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        fs::remove_all(folderOf(kProsections));
        errors.clear();
        forgetQuestions();
        const std::string base = publish({kProsections});
        // Server faults are set by path, so the part of the base address before "/files/" is cut
        // off. The base ends with a slash, which is why "v3.6/" can be appended directly.
        const std::string path = base.substr(base.find("/files/")) + "v3.6/" + kProsections + "/" + file;
        if (c.fault.announcedLength || c.fault.otherBytes) ASSERT_TRUE(zemTest::setFault(path, c.fault));
        if (c.folderForPartial) fs::create_directories(folderOf(kProsections) / (file + ".download"));
        setReferences({kProsections}, base);
        app.application->answers = c.answers;
        EXPECT_EQ(load(), c.result);
        (void)zemTest::clearFault(path);
        // The extra question is the listing at index 0, so the failure questions of a case start
        // at index 1.
        ASSERT_EQ(app.application->questions.size(), c.messages.size() + 1);
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(messages()[i + 1], downloadedTestText(c.messages[i]));
            EXPECT_EQ(app.application->questions[i + 1]->getMessageType(), 1);
        }
        EXPECT_EQ(optionSets(), c.sets);
        // Without a failure question the load ends with error 397, whose "<>" is replaced by the
        // dataset's identifier.
        if (c.messages.empty())
            EXPECT_EQ(errors,
                      std::vector<std::string>{
                          cString(downloadedTestText(397)).replaceAll(cString(u"<>"), cString(kProsections)).utf8()});
        EXPECT_FALSE(app.application->datasetsLoaded) << "a transfer run leaves the next start verifying";
    }
}

TEST_F(cDownloadedDatasetManagerTest, RetryResumesADroppedTransferFromThePartialFile) {
    const std::string file = "frontal/m0003.iv";
    const std::string base = publish({kProsections});
    const std::string path = base.substr(base.find("/files/")) + "v3.6/" + kProsections + "/" + file;
    constexpr std::size_t kKept = 20000;
    // The connection drops after 20000 bytes, once. The second request for the file is served in
    // full, so Retry can succeed.
    ASSERT_TRUE(zemTest::setFault(path, {.dropAfter = kKept, .times = 1}));
    // Before Retry the served file's head changes: only a transfer that asks
    // for the rest from the partial's size still ends with the right bytes.
    const fs::path served = servedFolder / kProsections / file;
    app.application->onQuestion = [&](zemUI::cOptionPaneOptions& question) {
        // The hook runs for the listing too, whose option set is 7. Only the failure question with
        // set 6 comes at the moment when the partial file exists and the retry has not started.
        if (question.getOptionSet() != 6) return;
        EXPECT_EQ(fs::file_size(folderOf(kProsections) / (file + ".download")), kKept);
        std::string bytes = downloadedReadFile(served);
        // Inverting changes each of the first 20000 bytes for certain. A transfer that started
        // again at byte 0 would fetch them, and the comparison with the sample at the end would
        // fail.
        for (std::size_t i = 0; i < kKept; ++i) bytes[i] = static_cast<char>(~bytes[i]);
        downloadedWriteFile(served, bytes);
    };
    setReferences({kProsections}, base);
    // 4 starts the download and 5 retries after the drop.
    app.application->answers = {4, 5};
    EXPECT_EQ(load(), 0);
    EXPECT_TRUE(errors.empty()) << errors[0];
    // at() throws if the failure question was not asked, where an index would read past the end.
    EXPECT_EQ(messages().at(1), downloadedTestText(401));
    EXPECT_TRUE(downloadedReadFile(folderOf(kProsections) / file) ==
                downloadedReadFile(sampleDatasets() / kProsections / file));
}

TEST_F(cDownloadedDatasetManagerTest, ACancelledDownloadKeepsItsPartialsOrRecyclesTheFolders) {
    const std::string file = "frontal/m0003.iv";
    constexpr std::size_t kKept = 20000;
    // The clear case comes first and also checks the resumed download; the ticked one then starts
    // again from an emptied folder.
    for (const bool tick : {false, true}) {
        SCOPED_TRACE(tick ? "ticked" : "clear");
        settle();
        fs::remove_all(folderOf(kProsections));
        // A folder recycled by an earlier run must not be taken for the result of this one.
        fs::remove_all(fs::path(scratch.path()) / "data" / "Trash");
        forgetQuestions();
        // The hook below counts these entries to find the second run, so the count has to start at
        // zero for each case.
        app.application->startupProgressShown.clear();
        const std::string base = publish({kProsections});
        const std::string path = base.substr(base.find("/files/")) + "v3.6/" + kProsections + "/" + file;
        ASSERT_TRUE(zemTest::setFault(path, {.dropAfter = kKept, .times = 1}));
        // The first run fails on the dropped file; the second is cancelled
        // from the start-up window as soon as it runs.
        app.application->onStartupProgress = [&](const std::shared_ptr<zemCore::cProgress>& shown) {
            const auto estimation = std::dynamic_pointer_cast<zemUI::cProgressTimeEstimation>(shown);
            // One run shows two entries, the transfer and then the start-up progress again. The
            // third entry is therefore the transfer of the run that follows Retry.
            if (!estimation || app.application->startupProgressShown.size() != 3) return;
            // The shown progress wraps a threaded one, which in turn wraps the downloads. The
            // listener has to sit on the innermost object, because that is the one to cancel. It
            // is captured as a raw pointer, since a shared pointer held by its own listener would
            // keep the object alive.
            auto* downloads = std::static_pointer_cast<zemUI::cThreadedProgress>(estimation->source())->source().get();
            downloads->runningEvent.addListener(2, [downloads](bool running) {
                // Cancelling waits for the report that the downloads are running; the later report
                // that they have stopped is ignored.
                if (running) downloads->cancel();
            });
        };
        app.application->tickVerification = tick;
        setReferences({kProsections}, base);
        // One answer for each question in turn: start the download, retry after the drop, confirm
        // the notice about the cancelled download.
        app.application->answers = {4, 5, 4};
        // A cancelled download has its own result, 2, apart from 0 for a completed load and 1 for
        // one that failed or was refused.
        EXPECT_EQ(load(), 2);
        ASSERT_EQ(app.application->questions.size(), 3u);
        const auto& notice = *app.application->questions[2];
        EXPECT_EQ(notice.getMessage().utf8(), downloadedTestText(425));
        EXPECT_EQ(notice.getTitle().utf8(), downloadedTestText(398));
        EXPECT_EQ(notice.getVerificationText().utf8(), downloadedTestText(399));
        EXPECT_EQ(notice.getOptionSet(), 4);
        EXPECT_EQ(notice.getMessageType(), 2);
        // The notice is shown under activity 2, while the listing and the failure question both
        // came under 1.
        EXPECT_EQ(app.application->questionActivities, (std::vector<std::int32_t>{1, 1, 2}));
        // Recycled items lie in the "files" folder of the trash, as in the freedesktop layout.
        const fs::path trashed = fs::path(scratch.path()) / "data" / "Trash" / "files" / kProsections;
        EXPECT_EQ(fs::exists(folderOf(kProsections)), !tick);
        EXPECT_EQ(fs::exists(trashed), tick);
        // A recycled folder has no partial file left to continue.
        if (tick) continue;

        // The next start continues the partial file and completes.
        EXPECT_EQ(fs::file_size(folderOf(kProsections) / (file + ".download")), kKept);
        // The hook is removed so that it cannot interfere with the load that has to complete.
        app.application->onStartupProgress = {};
        forgetQuestions();
        app.application->answers = {4};
        EXPECT_EQ(load(), 0);
        EXPECT_TRUE(downloadedReadFile(folderOf(kProsections) / file) ==
                    downloadedReadFile(sampleDatasets() / kProsections / file));
    }
}

TEST_F(cDownloadedDatasetManagerTest, ABadSignatureWithAnIncompleteLocalCopyAsks546) {
    const std::string base = publish({kProsections});
    // publish() has already placed the proper manifest there, so it must be overwritten after that
    // call and before the load.
    fs::copy_file(sampleDatasets() / "manifest-other-key.jwt", servedFolder / kProsections / "manifest.jwt",
                  fs::copy_options::overwrite_existing);
    const fs::path folder = putLocal(kProsections);
    // One missing file makes the local copy incomplete, so it cannot stand in for the download.
    fs::remove(folder / "frontal" / "m0001.iv");
    setReferences({kProsections}, base);
    app.application->answers = {4};
    EXPECT_EQ(load(), 1);
    // 546 is the only question: no listing is offered on the strength of a manifest whose
    // signature does not fit.
    EXPECT_EQ(messages(), std::vector<std::string>{downloadedTestText(546)});
    EXPECT_EQ(optionSets(), std::vector<int>{4});
    EXPECT_EQ(app.application->questions[0]->getMessageType(), 1);
    EXPECT_EQ(app.application->questionActivities, std::vector<std::int32_t>{1});
}

// Without a connection the load first runs again around the proxy; only then
// does it ask, and the answer decides. The first unresolved host ends the
// manifest downloads of each pass: the server never sees the next one's. A
// restarted load starts from an empty list, so the dataset the first pass
// took is there once.
TEST_F(cDownloadedDatasetManagerTest, WithoutAConnectionTheLoadBypassesTheProxyThenAsks) {
    // The tag goes into the address of the last reference, so that requests for exactly that
    // manifest can be counted.
    const std::string tag = zemTest::freshTag("unreached");
    const std::string base = publish({kPlain});
    putLocal(kPlain);
    struct sCase {
        const char* name;
        std::vector<zemUI::UserOption> answers;
        int result;
        std::size_t asked;
    };
    // Cancel ends the load at once with 1. Retry runs into the same unresolved host and asks
    // again. The disk case comes last, so the datasets it copies are not there for the other two.
    const sCase cases[] = {
        {"cancel", {3}, 1, 1},
        {"retry, then cancel", {5, 3}, 1, 2},
        {"have disk", {6, 4}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that the check after the load shows that this load turned the
        // bypass on.
        zemNetworking::setProxyBypassed(false);
        forgetQuestions();
        errors.clear();
        (void)host::setRemovableMountPoints(std::vector<std::string>{(sampleDatasets() / "disk").string()});
        setReferences(json11::Json::array{
            json11::Json::object{{"id", kPlain}, {"baseUrl", base}},
            json11::Json::object{{"id", kProsections}, {"baseUrl", "http://datasets.invalid/"}},
            json11::Json::object{
                {"id", kPacked}, {"url", base + "v3.6/" + kPacked + "/manifest.jwt?tag=" + tag}, {"baseUrl", base}},
        });
        app.application->answers = c.answers;
        EXPECT_EQ(load(), c.result);
        EXPECT_TRUE(zemNetworking::isProxyBypassed());
        ASSERT_EQ(app.application->questions.size(), c.asked);
        EXPECT_EQ(messages()[0], downloadedTestText(400));
        EXPECT_EQ(optionSets()[0], 8);
        EXPECT_EQ(app.application->questions[0]->getMessageType(), 1);
        // The count runs over all cases with the same tag, so it must still be zero after the last
        // one.
        EXPECT_EQ(zemTest::requestCount(tag), 0);
        if (c.result != 0) continue;
        // Copied from the disk.
        EXPECT_EQ(messages()[1].substr(0, downloadedTestText(494).size()), downloadedTestText(494));
        EXPECT_EQ(optionSets()[1], 5);
        EXPECT_TRUE(errors.empty()) << errors[0];
        // The first dataset was there locally and the last came from the disk. Each appears once,
        // although the load was restarted.
        EXPECT_EQ(identifiers(), (std::vector<std::string>{kPlain, kPacked}));
        EXPECT_EQ(manager->getProsectionSeries().size(), 1u);
    }
}

TEST_F(cDownloadedDatasetManagerTest, OverrideAddsEveryLocalDescriptionWithoutDownloading) {
    const std::string tag = zemTest::freshTag("override");
    const std::string base = publish({kProsections, kPlain});
    putLocal(kPlain);
    const fs::path partial = putLocal(kPacked);
    // The dataset is now incomplete but keeps its description, which is enough for it to be added
    // under the override.
    fs::remove(partial / "models.pak");
    downloadedWriteFile(folderOf(kPlain) / "stray.txt", "not listed");
    // This option makes the load take what lies under the root as it is: no question, no request,
    // and no folder for the dataset that is not there.
    app.application->options = {"override-dataset-manifests"};
    json11::Json::array references;
    for (const auto& id : {kPlain, kProsections, kPacked})
        references.push_back(json11::Json::object{
            {"id", id}, {"url", base + "v3.6/" + id + "/manifest.jwt?tag=" + tag}, {"baseUrl", base}});
    setReferences(references);
    EXPECT_EQ(load(), 0);
    EXPECT_TRUE(app.application->questions.empty());
    EXPECT_EQ(identifiers(), (std::vector<std::string>{kPlain, kPacked}));
    EXPECT_EQ(zemTest::requestCount(tag), 0);
    EXPECT_FALSE(fs::exists(folderOf(kProsections)));
    // Checked only once background work has settled; before that, the stray file could still be
    // there merely because a clean-up had not reached it.
    settle();
    EXPECT_TRUE(fs::exists(folderOf(kPlain) / "stray.txt"));
}

// A local dataset of a version outside the range is left to the second pass,
// which judges it by its files, whether anything was downloaded or not. The
// content server has the newer dataset too: its manifests, like the local
// one, are signed afresh by a test key.
TEST_F(cDownloadedDatasetManagerTest, ANewerLocalDatasetIsJudgedByItsFilesInTheSecondPass) {
    // The certificate of this key goes into the preferences next, so that manifests signed by the
    // test are accepted. Being static, the identity is made once.
    static const host::testing_support::cTestSigningIdentity identity;
    (void)preferences->setPreference(
        cString(u"secureDocumentCertificateKey"),
        cString(zemCore::encodeBase64(identity.certificateDer(), zemCore::base64Standard)));
    struct sCase {
        const char* name;
        // When true, a second dataset that is not on disk is added, which brings up the listing
        // and a download before the second pass.
        bool otherToDownload;
        std::size_t questions;
    };
    const sCase cases[] = {{"nothing to download", false, 0}, {"another dataset downloaded", true, 1}};
    const std::string base = publish({kProsections, kPacked});
    const fs::path newer = fs::path(scratch.path()) / "newer";
    downloadedCopyFolder(sampleDatasets() / kProsections, newer);
    std::string description = downloadedReadFile(newer / "lumivor-dataset.json");
    // The search includes the quotes, five characters in all, so that the replacement hits the
    // version as a whole string value.
    const auto at = description.find("\"3.6\"");
    ASSERT_NE(at, std::string::npos);
    description.replace(at, 5, "\"3.7\"");
    downloadedWriteFile(newer / "lumivor-dataset.json", description);
    // Signed after the description was changed, because the manifest has to describe the files as
    // they now are.
    downloadedWriteFile(newer / "manifest.jwt", downloadedSignedManifest(newer, identity));
    fs::copy_file(newer / "manifest.jwt", servedFolder / kProsections / "manifest.jwt",
                  fs::copy_options::overwrite_existing);
    // With the test certificate in the preferences this manifest needs the test key's signature as
    // well.
    downloadedWriteFile(servedFolder / kPacked / "manifest.jwt",
                        downloadedSignedManifest(sampleDatasets() / kPacked, identity));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        // The root is emptied before the manager is renewed, so the new manager starts without the
        // datasets of the previous case.
        fs::remove_all(root);
        forgetQuestions();
        errors.clear();
        renewManager();
        downloadedCopyFolder(newer, folderOf(kProsections));
        std::vector<std::string> ids{kProsections};
        if (c.otherToDownload) ids.push_back(kPacked);
        setReferences(ids, base);
        app.application->answers = {4};
        EXPECT_EQ(load(), 0);
        EXPECT_TRUE(errors.empty()) << errors[0];
        EXPECT_EQ(app.application->questions.size(), c.questions);
        // The 3.7 dataset is loaded in both cases without an error, although the version check
        // alone accepts 3.2 to 3.6.
        EXPECT_EQ(manager->getProsectionSeries().size(), 1u);
    }
}

TEST_F(cDownloadedDatasetManagerTest, TheCleanUpRemovesStrayFilesWhileTheBaseLoads) {
    const fs::path folder = putLocal(kProsections);
    // A stray file in a folder of its own shows that the clean-up also removes folders left empty,
    // as "old" must be gone afterwards.
    downloadedWriteFile(folder / "old" / "stray.bin", "left from an older version");
    downloadedWriteFile(folder / "stray.txt", "not listed");
    setReferences({kProsections}, publish({kProsections}));
    EXPECT_EQ(load(), 0);
    // The clean-up can outlast load(), so its result is looked at only after settling.
    settle();
    EXPECT_FALSE(fs::exists(folder / "stray.txt"));
    EXPECT_FALSE(fs::exists(folder / "old"));
    EXPECT_TRUE(fs::exists(folder / "frontal" / "m0003.iv"));
    EXPECT_TRUE(fs::exists(folder / "manifest.jwt"));
}

// An update whose files are all in but whose manifest cannot replace the old
// one (a folder stands where the manifest's copy is written beside it): the
// old manifest stays readable and does not list the update's file, which the
// clean-up must therefore leave alone. The second dataset's manifest waits
// at a gate, so that the first one's downloaded manifest is known by then.
TEST_F(cDownloadedDatasetManagerTest, AManifestThatDoesNotGoInKeepsTheUpdatesFiles) {
    static const host::testing_support::cTestSigningIdentity identity;
    (void)preferences->setPreference(
        cString(u"secureDocumentCertificateKey"),
        cString(zemCore::encodeBase64(identity.certificateDer(), zemCore::base64Standard)));
    const fs::path temporary = fs::path(scratch.path()) / "temporary";
    fs::create_directories(temporary);
    // Downloaded manifests are first written to the temporary folder. A private one lets the test
    // find the file by its content.
    environment.set("TMPDIR", temporary.c_str());
    const std::string base = publish({kProsections, kPacked});
    const fs::path folder = putLocal(kProsections);
    // The order matters: this manifest is signed before added.bin exists and does not list it,
    // while the one signed after the file is written does.
    downloadedWriteFile(folder / "manifest.jwt", downloadedSignedManifest(folder, identity));
    downloadedWriteFile(folder / "added.bin", "the update's new file");
    const std::string newer = downloadedSignedManifest(folder, identity);
    downloadedWriteFile(servedFolder / kProsections / "manifest.jwt", newer);
    putLocal(kPacked);
    downloadedWriteFile(servedFolder / kPacked / "manifest.jwt",
                        downloadedSignedManifest(sampleDatasets() / kPacked, identity));
    const std::string gated = base.substr(base.find("/files/")) + "v3.6/" + kPacked + "/manifest.jwt";
    // The gate holds back the second manifest, which keeps the load waiting while the folder that
    // blocks the first one is put in place.
    ASSERT_TRUE(zemTest::setFault(gated, {.gate = "after-first-manifest", .times = 1}));
    setReferences({kProsections, kPacked}, base);

    settle();
    std::atomic<int> result{-1};
    // The load runs on its own thread, because this one has to watch the temporary folder and open
    // the gate while the load waits.
    std::thread loading([&] { result = manager->loadDatasets(progress); });
    fs::path pending;
    const bool downloaded = lumivorTesting::pumpUntil([&] {
        // Comparing the full content passes over a file that is still being written as well as any
        // other temporary file.
        for (const auto& entry : fs::directory_iterator(temporary))
            if (entry.path().extension() == ".tmp" && downloadedReadFile(entry.path()) == newer)
                pending = entry.path();
        return !pending.empty();
    });
    // The copy's name is the temporary file's name plus ".temp", known only now. The folder has to
    // exist before the gate opens, or the copy would succeed.
    if (downloaded) fs::create_directory(folder / (pending.filename().string() + ".temp"));
    // Opened even if no manifest was found, since the loading thread would otherwise stay at the
    // gate and the join could not return.
    const bool opened = zemTest::openGate("after-first-manifest");
    EXPECT_TRUE(lumivorTesting::pumpUntil([&] { return result.load() != -1; }));
    // Joined before the assertions, because ASSERT returns from the test on failure, and
    // destroying a joinable std::thread ends the program.
    loading.join();
    ASSERT_TRUE(downloaded) << "the first manifest was not downloaded";
    ASSERT_TRUE(opened);
    // A manifest that could not be replaced does not make the load fail; the dataset is still
    // taken from its old one.
    EXPECT_EQ(result.load(), 0);
    settle();
    EXPECT_TRUE(fs::exists(folder / "added.bin"));
    EXPECT_TRUE(fs::exists(folder / "frontal" / "m0003.iv"));
    EXPECT_EQ(manager->getProsectionSeries().size(), 1u);
    EXPECT_EQ(identifiers(), (std::vector<std::string>{kPacked}));
}

// The loading thread waits while its questions and progress hand-overs run
// on the main thread.
TEST_F(cDownloadedDatasetManagerTest, QuestionsRunOnTheMainThreadWhileTheLoadWaits) {
    setReferences({kProsections}, publish({kProsections}));
    app.application->answers = {3};
    std::thread::id askedOn;
    // A plain variable is enough here: it is read after the join, which orders the write before
    // the read.
    app.application->onQuestion = [&](zemUI::cOptionPaneOptions&) { askedOn = std::this_thread::get_id(); };
    // -1 is no result of a load, so it marks one that is still running.
    std::atomic<int> result{-1};
    std::thread loading([&] { result = load(); });
    // The main thread must keep handling events here. Blocking in join() at once would leave the
    // question undelivered and both threads waiting for each other.
    EXPECT_TRUE(lumivorTesting::pumpUntil([&] { return result.load() != -1; }));
    loading.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(askedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace cDownloadedDatasetManagerTesting
