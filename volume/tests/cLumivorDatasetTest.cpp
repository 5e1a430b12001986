/*
 * Takes a dataset from opening its description, through loading and the applying of view states,
 * to its release on a switch, and compares what it reports on the way. The fixture puts a
 * recording application and a recording factory in place, so a test reads what the dataset asked
 * of them from the application's log and the factory's list of series. Datasets come either from
 * sample folders, through open and a real load, or from short JSON texts whose load state is then
 * set by hand. Tests that need the samples first assert that they are present.
 */
#include "volume/cLumivorDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "volume/tests/RecordingApplication.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "core/cExceptionBase.h"
#include "io/cContentKey.h"
#include "io/cUNCPath.h"
#include "system/cConcreteProgress.h"
#include "termdb/cMorphidex.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "testing/MainLoopTestSupport.h"
#include "testing/SampleDataTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

using namespace zemImagingTest;
using namespace LumivorTest;
using Lumivor::cLumivorDataset;
using Lumivor::DatasetLoadState;

namespace {

namespace fs = std::filesystem;

std::string lumivorSampleFolder(const std::string& name) {
    return zemTest::sampleDataFile("datasets/" + name).string();
}

std::unique_ptr<cLumivorDataset> openLumivorSample(const std::string& name) {
    return cLumivorDataset::open(zemIO::cUNCPath(zemCore::cString(lumivorSampleFolder(name) + "/lumivor-dataset.json")));
}

// A recording application and factory with an empty term database, for the
// length of one test.
class cLumivorDatasetTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the recording application is already there
    // to take the term database.
    cLumivorDatasetTest() {
        app.application->termDatabase = zemMorphidex::cMorphidex::create(parseFixtureJson("[]"));
    }

    // Builds the dataset straight from the text and does not load it. File names in the
    // description are resolved by the producer against the scratch folder, so a test has to write
    // such files before it calls load.
    std::shared_ptr<cLumivorDataset> fromJson(const std::string& text) {
        return std::make_shared<cLumivorDataset>(parseFixtureJson(text), folderProducer(scratch.path()));
    }

    std::shared_ptr<cLumivorDataset> loadedSample(const std::string& name = "org.lumivor.sample.colin27") {
        std::shared_ptr<cLumivorDataset> dataset = openLumivorSample(name);
        // load does its work on the calling thread and accepts a null progress, so the dataset
        // handed back has finished loading.
        dataset->load(nullptr);
        return dataset;
    }

    cScopedRecordingApplication app;
    cScopedRecordingFactory factory;
    lumivorTesting::cScratchFolder scratch;
};

// The load states, the loaded events and each progress text with the
// progress value it was set at, in the order they happened.
std::vector<std::string> recordLumivorLoad(cLumivorDataset& dataset, const std::shared_ptr<zemCore::cProgress>& progress) {
    std::vector<std::string> events;
    dataset.loadStateChanged.addListener(1, [&](DatasetLoadState state) {
        events.push_back("state " + std::to_string(static_cast<int>(state)));
    });
    dataset.loaded.addListener(1, [&](const zemVolumeApp::cVolumeAppDataset&) {
        // Recording the state at the moment of the event tells the two announcements of a full
        // load apart: one comes in state 2, the other in state 3.
        events.push_back("loaded in " + std::to_string(static_cast<int>(dataset.getLoadState())));
    });
    progress->textEvent.addListener(1, [&](const zemCore::cString& text) {
        // A value between 0 and 1 prints as six characters, such as " @0.10", and the terminator
        // makes seven, so 16 bytes are enough.
        char value[16];
        std::snprintf(value, sizeof value, " @%.2f", progress->progress());
        events.push_back(std::string(text.utf8()) + value);
    });
    dataset.load(progress);
    return events;
}

TEST_F(cLumivorDatasetTest, SampleLoadRunsItsStatesProgressAndTextsInOrder) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    auto dataset = std::shared_ptr<cLumivorDataset>(openLumivorSample("org.lumivor.sample.colin27"));
    ASSERT_NE(dataset, nullptr);
    auto progress = std::make_shared<zemUtilities::cConcreteProgress>(zemCore::cString(), 1);
    // The states appear as the numbers of DatasetLoadState: 1 while loading, 3 once loaded. A text
    // is paired with the value that held when it was set, and the value moves on afterwards. That
    // is why "Done" stands at 0.90 and not at 1.00.
    const std::vector<std::string> expected = {
        "state 1",
        "Colin27 brain (sample) - Loading... @0.00",
        "Colin27 brain (sample) - Loading Volumes... @0.10",
        "state 2",
        "Colin27 brain (sample) - Loading Models... @0.50",
        "Colin27 brain (sample) - Indexing Models... @0.90",
        "loaded in 2",
        "Colin27 brain (sample) - Done @0.90",
        "state 3",
        "loaded in 3",
    };
    EXPECT_EQ(recordLumivorLoad(*dataset, progress), expected);
    // The last step to 1 comes without a text, so the recorded events cannot show it and it is
    // checked here.
    EXPECT_FLOAT_EQ(progress->progress(), 1.0f);
    // Compares the pointers: the dataset hands back the very progress object that load was given.
    EXPECT_EQ(dataset->getLoadProgress(), progress);
    EXPECT_TRUE(dataset->isLoaded());
    EXPECT_EQ(dataset->getDatasetVersion(), zemCore::cVersion(zemCore::cString(u"3.6")));
}

TEST_F(cLumivorDatasetTest, EncipheredAndPackedSamplesLoad) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    // Both samples must end with the same kinds of content, whichever way their files are stored.
    // A dataset with volumes and models has no prosection series.
    for (const char* name : {"org.lumivor.sample.colin27.enciphered", "org.lumivor.sample.colin27.packed"}) {
        SCOPED_TRACE(name);
        const auto dataset = loadedSample(name);
        EXPECT_EQ(dataset->getLoadState(), DatasetLoadState::Loaded);
        EXPECT_FALSE(dataset->getModels().empty());
        EXPECT_NE(dataset->getMaskVolume(), nullptr);
        EXPECT_EQ(dataset->getProsectionSeries(), nullptr);
    }
}

TEST_F(cLumivorDatasetTest, ProsectionSampleMakesItsSeriesWithoutVolumesOrModels) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    auto dataset = std::shared_ptr<cLumivorDataset>(openLumivorSample("org.lumivor.sample.prosections"));
    auto progress = std::make_shared<zemUtilities::cConcreteProgress>(zemCore::cString(), 1);
    // The load goes from state 1 straight to state 3. There is no volume or model step, and the
    // loaded event does not fire at all.
    const std::vector<std::string> expected = {"state 1", "Colin27 prosections (sample) - Loading... @0.00", "state 3"};
    EXPECT_EQ(recordLumivorLoad(*dataset, progress), expected);

    // Asserted rather than expected, because the next statement takes the first element.
    ASSERT_EQ(factory.factory->series.size(), 1u);
    const auto& series = *factory.factory->series[0];
    EXPECT_EQ(dataset->getProsectionSeries(), factory.factory->series[0]);
    EXPECT_EQ(series.source.identifier.utf8(), std::string("org.lumivor.sample.prosections"));
    EXPECT_EQ(series.source.name, dataset->getName());
    EXPECT_EQ(series.source.prosectionPaths.size(), 2u);
    EXPECT_EQ(series.termDatabase, app.application->termDatabase);
    // The series receives the content key as text, so the key bytes are put into a string one for
    // one before the comparison.
    const std::vector<std::uint8_t> key = dataset->getContentKey()->getKeyBytes();
    EXPECT_EQ(series.keyText, std::string(key.begin(), key.end()));
    // Rules out an empty salt, for which the size comparison below would hold as 0 equals 0 and
    // prove nothing. The salt is compared by size, not by content.
    ASSERT_GT(dataset->getKeySalt().size(), 0);
    EXPECT_EQ(series.salt.size(), static_cast<std::size_t>(dataset->getKeySalt().size()));
    EXPECT_TRUE(dataset->getModels().empty());
    EXPECT_EQ(dataset->getColorVolume(0), nullptr);
}

TEST_F(cLumivorDatasetTest, DescriptionGivesVersionAndDefaultState) {
    // The members text is spliced into the description after its last fixed member, so a text that
    // is not empty must begin with a comma. The version column is the expected dataset version,
    // which comes from "datasetVersion" and falls back to 1.0. The fixed "version":"2.1" has no
    // influence on it, as the first row shows.
    struct Row {
        const char* members;
        const char* version;
        bool hasDefaultState;
    };
    const Row rows[] = {
        {"", "1.0", false},
        {R"(,"datasetVersion":"2.3")", "2.3", false},
        {R"(,"defaultState":null)", "1.0", false},
        {R"(,"defaultState":{"state":{"dataset":{"identifier":"other","version":"9.0"}}})", "1.0", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.members);
        const auto dataset = fromJson(std::string(R"({"name":"N","identifier":"own.set","version":"2.1")") +
                                      row.members + "}");
        EXPECT_EQ(dataset->getDatasetVersion(), zemCore::cVersion(zemCore::cString(row.version)));
        // A "defaultState" of null counts the same as a missing one: neither yields a state.
        ASSERT_EQ(dataset->getDefaultState() != nullptr, row.hasDefaultState);
        if (!row.hasDefaultState) continue;
        // The cast relies on the recording application having made this state, which is what the
        // fixture provides for.
        const auto& state = static_cast<const cRecordingState&>(*dataset->getDefaultState());
        // The dataset writes its own identity over the one in the state's JSON. The last row names
        // "other" and "9.0" there, yet the state ends up with "own.set" and "2.1". The version
        // used is the description's "version", not the dataset version, which is 1.0 in that row.
        EXPECT_EQ(state.datasetIdentifier, "own.set");
        EXPECT_EQ(zemCore::cVersion(zemCore::cString(state.datasetVersion)),
                  zemCore::cVersion(zemCore::cString(u"2.1")));
    }
}

// An application that makes no states (as a quiet one in tests) leaves the
// dataset without default and remembered state; its initial view still shows.
TEST_F(cLumivorDatasetTest, WithoutMadeStatesTheDatasetHasNoDefaultOrRememberedState) {
    // Set before the dataset exists, so that neither its construction nor a later call can obtain
    // a state.
    app.application->makesStates = false;
    const auto dataset = fromJson(R"({"name":"N","identifier":"x","defaultState":{}})");
    EXPECT_EQ(dataset->getDefaultState(), nullptr);
    dataset->setLoadState(DatasetLoadState::Loaded);
    dataset->rememberState();
    EXPECT_EQ(dataset->getRememberedState(), nullptr);
    // True asks for the remembered state. As there is none, the initial view is applied instead,
    // and the log holds no capture from rememberState.
    dataset->applyInitialState(true);
    EXPECT_EQ(*app.application->log, std::vector<std::string>{"initial apply with dataset"});
}

TEST_F(cLumivorDatasetTest, OpenAnswersNullOrNamesTheFile) {
    writeFixtureFile(fs::path(scratch.path()) / "null.json", std::string("null"));
    writeFixtureFile(fs::path(scratch.path()) / "broken.json", std::string("{\"name\":"));
    // This text is well-formed JSON, unlike broken.json, so the failure comes from reading the
    // orientation and not from the parser.
    writeFixtureFile(fs::path(scratch.path()) / "bad.json",
                     std::string(R"({"name":"N","identifier":"x","transverseOrientation":{"up":"A"}})"));
    for (const char* name : {"", "missing.json", "null.json"}) {
        SCOPED_TRACE(name);
        // The empty name has to stay an empty path. Joined to the scratch folder it would name the
        // folder itself and test something else.
        const std::string path = *name ? (fs::path(scratch.path()) / name).string() : std::string();
        EXPECT_EQ(cLumivorDataset::open(zemIO::cUNCPath(zemCore::cString(path))), nullptr);
    }
    for (const char* name : {"broken.json", "bad.json"}) {
        SCOPED_TRACE(name);
        try {
            (void)cLumivorDataset::open(zemIO::cUNCPath(zemCore::cString((fs::path(scratch.path()) / name).string())));
            // Reached when open returns at all, whether with a dataset or with null: damaged
            // content must be told apart from a missing file.
            ADD_FAILURE() << "no failure";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_NE(std::string(error.message.utf8()).find(name), std::string::npos) << std::string(error.message.utf8());
        }
    }
}

TEST_F(cLumivorDatasetTest, WhenLoadStateAnswersAtOnceOrOnceOnReaching) {
    const auto dataset = fromJson(R"({"name":"N","identifier":"x"})");
    std::vector<bool> calls;
    dataset->setLoadState(DatasetLoadState::Loaded);
    // The state is already there, so the callback runs inside this call and gets false for not
    // having waited.
    dataset->whenLoadState(DatasetLoadState::Loaded, [&](bool waited) { calls.push_back(waited); });
    EXPECT_EQ(calls, std::vector<bool>{false});

    calls.clear();
    // Stepping back to Loading makes the next question a waiting one.
    dataset->setLoadState(DatasetLoadState::Loading);
    dataset->whenLoadState(DatasetLoadState::Loaded, [&](bool waited) { calls.push_back(waited); });
    dataset->setLoadState(DatasetLoadState::VolumesLoaded);
    EXPECT_TRUE(calls.empty());
    dataset->setLoadState(DatasetLoadState::InitialStateApplied);
    dataset->setLoadState(DatasetLoadState::Loaded);
    dataset->setLoadState(DatasetLoadState::InitialStateApplied);
    // Three changes have followed since the last check, leading to Loaded and beyond it, but they
    // may cause one call in total. Its argument is true because the callback had to wait.
    EXPECT_EQ(calls, std::vector<bool>{true});
    // Nothing else listens to this dataset, so an empty listener list shows that the waiting
    // callback was taken off after it ran.
    EXPECT_FALSE(dataset->loadStateChanged.hasListeners());
}

// Views ask whenLoaded on the main thread while the load ends on its own
// thread: every one of them is called back once, however the end of the load
// and the question interleave.
TEST_F(cLumivorDatasetTest, WhenLoadedCallsBackOnceWhileTheLoadEnds) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto dataset = std::shared_ptr<cLumivorDataset>(openLumivorSample("org.lumivor.sample.colin27"));
    ASSERT_NE(dataset, nullptr);
    // Callbacks may run on the asking thread or on the loading one, so the counter is atomic. The
    // count of questions is touched by the test's thread alone and can be a plain int.
    std::atomic<int> calls{0};
    int asked = 0;
    std::atomic<bool> partitionsBuilt{false};
    std::atomic<bool> loadEnded{false};
    std::promise<void> asking;
    std::shared_future<void> questionsStarted = asking.get_future().share();
    // The first announcement comes with the partitions, shortly before the
    // load ends: the load waits there until the questions start, so that
    // they meet its end.
    dataset->loaded.addListener(1, [&](const zemVolumeApp::cVolumeAppDataset&) {
        // exchange gives back the old value: false at the first announcement, which goes on to
        // wait, and true at the second, which returns at once.
        if (partitionsBuilt.exchange(true)) return;
        // The wait has a time limit, so the loader goes on by itself if the questions never start.
        questionsStarted.wait_for(lumivorTesting::kMainLoopGuard);
    });
    {
        // The worker is declared after everything its function refers to and in a scope of its
        // own, so it is destroyed before those variables and before the counts are compared.
        lumivorTesting::cWorkerThread loader([&] {
            dataset->load(nullptr);
            loadEnded = true;
        });
        const bool built = lumivorTesting::waitUntil([&] { return partitionsBuilt.load(); });
        // Comes before the assertion on purpose. A failed ASSERT leaves the test, and the loader
        // would then sit in its wait until the time limit.
        asking.set_value();
        ASSERT_TRUE(built);
        // Until the load has ended, and a few questions after that.
        for (int after = 0; after < 100 && asked < 1'000'000; after += loadEnded ? 1 : 0, ++asked)
            dataset->whenLoaded([&](bool) { ++calls; });
    }
    ASSERT_TRUE(loadEnded.load());
    // A smaller number of calls would mean a lost callback, a larger one a callback that ran
    // twice.
    EXPECT_EQ(calls.load(), asked);
}

TEST_F(cLumivorDatasetTest, ReleaseOnSwitchStepsBackOrUnloads) {
    struct Row {
        bool unload;
        DatasetLoadState from;
        DatasetLoadState expected;
    };
    // The rows share one loaded dataset, so the unloading row must stay last: the rows before it
    // expect models and volume to be still there. Without unloading, a release takes
    // InitialStateApplied back to Loaded and leaves the lower VolumesLoaded as it is.
    const Row rows[] = {
        {false, DatasetLoadState::InitialStateApplied, DatasetLoadState::Loaded},
        {false, DatasetLoadState::VolumesLoaded, DatasetLoadState::VolumesLoaded},
        {true, DatasetLoadState::InitialStateApplied, DatasetLoadState::NotLoaded},
    };
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto dataset = loadedSample();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.from));
        app.application->unloadDatasetOnSwitch = row.unload;
        // Forces the starting state without loading again.
        dataset->setLoadState(row.from);
        dataset->releaseOnSwitch();
        EXPECT_EQ(dataset->getLoadState(), row.expected);
        // The unload flag is also the expected answer here: models and color volume are gone
        // exactly when the application wants datasets unloaded.
        EXPECT_EQ(dataset->getModels().empty(), row.unload);
        EXPECT_EQ(dataset->getColorVolume(0) == nullptr, row.unload);
    }
}

TEST_F(cLumivorDatasetTest, ApplyInitialStateChoosesTheViewAndCompletesLater) {
    struct Row {
        const char* name;
        bool remember;
        bool useRemembered;
        bool emptyInitialState;
        std::vector<std::string> log;
    };
    // The remembered state is applied when one exists and the caller wants it; otherwise the
    // initial one is. In the first row the caller wants it but nothing was remembered, so the
    // initial state is used. "empty capture" stems from rememberState, not from the application of
    // the view.
    const Row rows[] = {
        {"initial", false, true, false, {"initial apply with dataset"}},
        {"remembered", true, true, false, {"empty capture", "empty apply without dataset"}},
        {"remembered not wanted", true, false, false, {"empty capture", "initial apply with dataset"}},
        {"empty initial state", false, true, true, {"initial structures", "initial apply with dataset"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The application outlives the rows, so its log and options are emptied to keep one row
        // from showing up in the next.
        app.application->log->clear();
        app.application->options.clear();
        if (row.emptyInitialState) app.application->options.insert("empty-initial-state");
        const auto dataset = fromJson(R"({"name":"N","identifier":"x","defaultState":{}})");
        dataset->setLoadState(DatasetLoadState::Loaded);
        if (row.remember) dataset->rememberState();
        dataset->applyInitialState(row.useRemembered);
        EXPECT_EQ(*app.application->log, row.log);
        // Applying merely starts the change of view. The dataset stays in Loaded until the state
        // reports completion.
        EXPECT_EQ(dataset->getLoadState(), DatasetLoadState::Loaded);
        // The list of states grows over all rows. Its last entry is the one just applied.
        app.application->states.back()->complete();
        EXPECT_EQ(dataset->getLoadState(), DatasetLoadState::InitialStateApplied);
        if (row.emptyInitialState) {
            const auto& structures = app.application->states.back()->structures;
            ASSERT_NE(structures, nullptr);
            // The structures prepared for an empty initial state are a separate object, so the
            // dataset's own state model is not what the view receives.
            EXPECT_NE(structures, dataset->getStateModel());
        }
    }
}

TEST_F(cLumivorDatasetTest, DisabledInitialStateSkipsOneApplicationOnly) {
    const auto dataset = fromJson(R"({"name":"N","identifier":"x"})");
    // The switch works once: the skipped application turns it on again, so the second call goes
    // through. The dataset was never loaded and describes no default state, and the initial view
    // is applied all the same.
    dataset->setApplyInitialState(false);
    dataset->applyInitialState(true);
    EXPECT_TRUE(app.application->log->empty());
    EXPECT_TRUE(dataset->getApplyInitialState());
    dataset->applyInitialState(true);
    EXPECT_EQ(*app.application->log, std::vector<std::string>{"initial apply with dataset"});
}

// A dataset whose volume reading answers false, as a volume file that gives
// no volume makes it.
class cNoVolumeLumivorDataset : public cLumivorDataset {
public:
    using cLumivorDataset::cLumivorDataset;
    // Answers false instead of throwing, which reaches the other failure path of load: there load
    // itself has to raise the exception.
    bool loadVolumes(const std::shared_ptr<zemCore::cProgress>&) override { return false; }
};

TEST_F(cLumivorDatasetTest, FailedLoadThrowsAndKeepsTheStateReached) {
    // The file exists but is empty, so the load gets as far as reading the volume and fails there.
    // The message must then name the file.
    writeFixtureFile(fs::path(scratch.path()) / "color.vol", std::string());
    writeFixtureFile(fs::path(scratch.path()) / "map.json", std::string("{}"));
    const json11::Json description = parseFixtureJson(
        R"({"name":"N","identifier":"x","colorVolume":"color.vol","structureIdentifiableObjectIdMap":"map.json"})");
    struct Row {
        const char* name;
        std::shared_ptr<cLumivorDataset> dataset;
        const char* message;
    };
    // Both datasets are built from the same description and folder. They differ in how the volume
    // step fails, by an exception or by the answer false.
    const Row rows[] = {
        {"unreadable volume", std::make_shared<cLumivorDataset>(description, folderProducer(scratch.path())),
         "color.vol"},
        {"no volume", std::make_shared<cNoVolumeLumivorDataset>(description, folderProducer(scratch.path())),
         "holds no volume"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.dataset->load(nullptr);
            ADD_FAILURE() << "no failure";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_NE(std::string(error.message.utf8()).find(row.message), std::string::npos)
                << error.message.utf8();
        }
        // A failed load does not go back to NotLoaded; the state remains where the failure
        // happened.
        EXPECT_EQ(row.dataset->getLoadState(), DatasetLoadState::Loading);
    }
}

}  // namespace
