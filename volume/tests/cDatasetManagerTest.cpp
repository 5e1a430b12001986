/*
 * Switches, matches and loads datasets through cDatasetManager and checks the order in which the
 * application and the manager's listeners hear of it. The fixture has a recording application and
 * factory in place before it makes the manager, and its listeners write into the application's own
 * log, so calls and events form one sequence of strings. Tests add datasets from short JSON texts
 * or from the sample data, make one current and compare the log. Where a load or a request from
 * another thread is involved, the test thread must run pumpUntil before it looks at the outcome.
 */
#include "volume/cDatasetManager.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "volume/tests/RecordingApplication.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "core/cError.h"
#include "core/text/LocalizedString.h"
#include "io/cUNCPath.h"
#include "system/cConcreteProgress.h"
#include "system/cThreadedProgressAction.h"
#include "termdb/cMorphidex.h"
#include "testing/MainLoopTestSupport.h"
#include "testing/SampleDataTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace zemImagingTest;
using namespace LumivorTest;
using Lumivor::cDatasetManager;
using Lumivor::cLumivorDataset;
using Lumivor::DatasetLoadState;
using lumivorTesting::pumpUntil;

namespace {

// A null dataset reads as "none", so "will none A" in the log is a switch that leaves A with
// nothing current.
std::string managerNameOf(const std::shared_ptr<cLumivorDataset>& dataset) {
    return dataset ? std::string(dataset->getName().utf8()) : std::string("none");
}

// A manager over a recording application whose log also holds the
// manager's events.
class cDatasetManagerTest : public ::testing::Test {
protected:
    // The listeners go on this first manager. A test that puts a new one into manager gets neither
    // log entries nor errors from it.
    cDatasetManagerTest() {
        app.application->termDatabase = zemMorphidex::cMorphidex::create(parseFixtureJson("[]"));
        manager = std::make_unique<cDatasetManager>();
        // Makes a listener that writes the event's word, then the new and the old dataset: going
        // from A to B gives "will B A".
        const auto record = [this](const char* what) {
            return [this, what](std::shared_ptr<cLumivorDataset> now, std::shared_ptr<cLumivorDataset> old) {
                log().push_back(std::string(what) + " " + managerNameOf(now) + " " + managerNameOf(old));
            };
        };
        manager->datasetWillChange.addListener(1, record("will"));
        manager->datasetChanged.addListener(1, record("changed"));
        manager->datasetReady.addListener(1, record("ready"));
        manager->switchBegan.addListener(1, record("began"));
        manager->switchEnded.addListener(1, record("ended"));
        // Errors are kept apart from the log, so the expected sequences hold no entries for them.
        manager->errorEvent.addListener(1, [this](std::shared_ptr<zemCore::cError> error) { errors.push_back(error); });
    }

    // Refers to the application's own list, so clear() in a test drops the application's entries
    // along with the manager's.
    std::vector<std::string>& log() { return *app.application->log; }

    // A dataset of that identifier, named after it, in the given state.
    std::shared_ptr<cLumivorDataset> add(const std::string& identifier,
                                         DatasetLoadState state = DatasetLoadState::Loaded) {
        // The identifier is pasted into the JSON text as it is, so it must hold no quotation mark
        // or backslash.
        auto dataset = std::make_shared<cLumivorDataset>(
            parseFixtureJson(R"({"name":")" + identifier + R"(","identifier":")" + identifier + R"("})"),
            folderProducer(scratch.path()));
        // The state is set by hand without a load. With the default, a switch to the dataset has
        // nothing to load.
        dataset->setLoadState(state);
        // The current count as index appends, so the datasets stand in the order of the add calls.
        manager->insertDataset(dataset, manager->getDatasets().size());
        return dataset;
    }

    // Takes the folder name under "datasets/", while the log shows the name from the description:
    // org.lumivor.sample.colin27 appears as "Colin27 brain (sample)". The load state stays as open
    // leaves it.
    std::shared_ptr<cLumivorDataset> addSample(const std::string& name) {
        std::shared_ptr<cLumivorDataset> dataset = cLumivorDataset::open(zemIO::cUNCPath(
            zemCore::cString(zemTest::sampleDataFile("datasets/" + name + "/lumivor-dataset.json").string())));
        manager->insertDataset(dataset, manager->getDatasets().size());
        return dataset;
    }

    // Members go in reverse order of declaration, so the manager is destroyed while the scratch
    // folder, the factory and the application still exist. Keep manager below them.
    cScopedRecordingApplication app;
    cScopedRecordingFactory factory;
    lumivorTesting::cScratchFolder scratch;
    std::unique_ptr<cDatasetManager> manager;
    std::vector<std::shared_ptr<zemCore::cError>> errors;
};

// An exact match ignores letter case and wins over a partial one. Among equally good partial
// matches the current dataset is taken, otherwise the first inserted.
TEST_F(cDatasetManagerTest, MatchesExactlyThenByLeadingSegments) {
    struct Row {
        std::vector<std::string> datasets;
        // Index into datasets of the one made current, or -1 to leave none current.
        int current;
        const char* identifier;
        bool partial;
        const char* expected;
        int segments;
    };
    // "a.b.c.d" and "a.b.c.e" share a, b and c, which gives 3, while "a.b.x" shares two and loses.
    // Rows two and three differ only in the current dataset, and that decides between two matches
    // of 3 segments.
    const Row rows[] = {
        {{"a.b.x", "a.b.c.e"}, -1, "a.b.c.d", true, "a.b.c.e", 3},
        {{"a.b.c.e", "A.B.C.F"}, -1, "a.b.c.d", true, "a.b.c.e", 3},
        {{"a.b.c.e", "A.B.C.F"}, 1, "a.b.c.d", true, "A.B.C.F", 3},
        {{"a.b.x", "A.B.C.D"}, -1, "a.b.c.d", true, "A.B.C.D", -7},
        {{"a.b.x"}, -1, "a.b.c.d", false, "", -7},
        {{"x.y"}, -1, "a.b", true, "", 0},
        {{"a.b"}, -1, "", true, "", -7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.identifier) + " among " + row.datasets.front());
        // A new manager for each row, so datasets of earlier rows can't match.
        manager = std::make_unique<cDatasetManager>();
        std::vector<std::shared_ptr<cLumivorDataset>> made;
        for (const std::string& identifier : row.datasets) made.push_back(add(identifier));
        if (row.current >= 0) manager->setActiveDataset(made[static_cast<std::size_t>(row.current)]);
        // A value no count can have. Rows that expect -7 show that the argument is left untouched
        // by an exact match, by a search without partial matching and by an empty identifier; a
        // partial search that finds nothing writes 0.
        int segments = -7;
        const auto found = manager->matchDataset(zemCore::cString(row.identifier), row.partial, segments);
        EXPECT_EQ(found ? std::string(found->getReference().getIdentifier().utf8()) : std::string(), row.expected);
        EXPECT_EQ(segments, row.segments);
    }
}

// Shows which datasets are taken outright, which after a question and which not at all, for the
// three modes.
TEST_F(cDatasetManagerTest, SelectsTheDatasetForAStateAskingWhenOnlySimilar) {
    struct Row {
        const char* loaded;
        const char* identifier;
        int mode;
        // Handed to the application before the call. In these rows 1 leads to the similar dataset
        // being taken and 2 to none.
        std::vector<int> answers;
        const char* expected;
        std::size_t questions;
    };
    // In mode 2, "a.b.c" is taken for "a.b.c.d" unasked, since the whole of it leads the
    // identifier. "a.b.c.e" differs in its last segment and brings a question, and "a.b.x" shares
    // too little even for that. "A.B.C.D" is refused in mode 2 but taken in modes 1 and 0, and
    // mode 0 passes over "a.b.c.e" without asking.
    const Row rows[] = {
        {"a.b.c", "a.b.c.d", 2, {}, "a.b.c", 0},
        {"a.b.c.e", "a.b.c.d", 2, {1}, "a.b.c.e", 1},
        {"a.b.c.e", "a.b.c.d", 2, {2}, "none", 1},
        {"a.b.x", "a.b.c.d", 2, {}, "none", 0},
        {"A.B.C.D", "a.b.c.d", 2, {}, "none", 0},
        {"A.B.C.D", "a.b.c.d", 1, {}, "A.B.C.D", 0},
        {"A.B.C.D", "a.b.c.d", 0, {}, "A.B.C.D", 0},
        {"a.b.c.e", "a.b.c.d", 0, {}, "none", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.identifier) + " for " + row.loaded + " mode " + std::to_string(row.mode));
        manager = std::make_unique<cDatasetManager>();
        add(row.loaded);
        // The application outlives the row's manager, so questions of earlier rows would be
        // counted again.
        app.application->questions.clear();
        app.application->answers = row.answers;
        // A list rather than one name, so the comparison also shows that the callback ran exactly
        // once and before selectDatasetForState returned.
        std::vector<std::string> done;
        manager->selectDatasetForState(zemCore::cString(row.identifier), row.mode,
                                       [&](std::shared_ptr<cLumivorDataset> found) { done.push_back(managerNameOf(found)); });
        EXPECT_EQ(done, std::vector<std::string>{row.expected});
        ASSERT_EQ(app.application->questions.size(), row.questions);
        if (row.questions == 0) continue;
        const auto& question = *app.application->questions[0];
        // add uses one text for name and identifier, so row.loaded fills both places: "... to the
        // a.b.c.e (a.b.c.e) dataset?".
        const std::string expected = std::string("The dataset for this bookmark is not currently loaded (") +
                                     row.identifier + ").  Would you like to apply the state to the " + row.loaded +
                                     " (" + row.loaded + ") dataset?";
        EXPECT_EQ(std::string(question.getMessage().utf8()), expected);
        EXPECT_EQ(question.getOptionSet(), 2);
        EXPECT_EQ(question.getMessageType(), 4);
        EXPECT_TRUE(question.getTitle().isEmpty());
    }
}

TEST_F(cDatasetManagerTest, SwitchBetweenLoadedDatasetsRunsThePartsSequence) {
    const auto a = add("A");
    const auto b = add("B");
    // Both datasets have been current once before the log is cleared, so the recorded switch goes
    // back to B instead of showing it for the first time.
    manager->setActiveDataset(a);
    manager->setActiveDataset(b);
    manager->setActiveDataset(a);
    log().clear();
    manager->setActiveDataset(b);
    // The application gets B between "will" and "changed", so listeners of the first still find A
    // there. "ready" waits until the application's layout change is over, and "ended" closes what
    // "began" opened.
    const std::vector<std::string> expected = {
        "began B A", "switch begins", "will B A", "empty capture", "current B", "changed B A",
        "empty apply without dataset", "switch ends", "ready B A", "ended B A",
    };
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(app.application->currentDataset, b);

    // Asking for the dataset that is already current does nothing, not even "began" and "ended".
    log().clear();
    manager->setActiveDataset(b);
    EXPECT_TRUE(log().empty());
}

// The manager must take its listeners off the application it joined when it was made, not off the
// one installed when it is destroyed.
TEST_F(cDatasetManagerTest, LeavesTheApplicationItJoinedWhateverIsInstalledWhenItGoes) {
    // Keeps hold of the joined application while another or none is installed.
    const auto joined = app.application;
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another installed" : "none installed");
        manager = std::make_unique<cDatasetManager>();
        const auto other = std::make_shared<cRecordingApplication>();
        Lumivor::installApplicationInterface(another ? other : nullptr);
        manager.reset();
        EXPECT_FALSE(joined->planeTransformChanged.hasListeners());
        EXPECT_FALSE(joined->viewWidthChanged.hasListeners());
        // Put back so that the manager of the next pass joins this application again.
        Lumivor::installApplicationInterface(joined);
    }
}

// A change on either side must reach the other once. The counters show an echo, which the values
// alone would hide because both sides end up equal.
TEST_F(cDatasetManagerTest, BindingsCarryEachSideToTheOtherWithoutEcho) {
    const auto a = add("A");
    manager->setActiveDataset(a);
    // Drops what the switch to A may have counted.
    app.application->planeTransformSets = 0;

    zemVolumeApp::cVolumeAppDataset::Transform moved(zemMath::Vector3<float>(1.0f, 2.0f, 3.0f), zemMath::Quaternion());
    app.application->setPlaneTransform(moved);
    EXPECT_FLOAT_EQ(a->getPlaneTransform().getTranslation().y, 2.0f);
    EXPECT_EQ(app.application->planeTransformSets, 1);

    // The dataset's change is carried to the application as one more set, from 1 to 2.
    a->setPlaneTransform(zemVolumeApp::cVolumeAppDataset::Transform(zemMath::Vector3<float>(5.0f, 2.0f, 3.0f),
                                                                    zemMath::Quaternion()));
    EXPECT_FLOAT_EQ(app.application->planeTransform.getTranslation().x, 5.0f);
    EXPECT_EQ(app.application->planeTransformSets, 2);

    app.application->setViewWidth(120.0f);
    EXPECT_FLOAT_EQ(a->getViewWidthMM(), 120.0f);
    a->setViewWidthMM(80.0f);
    EXPECT_FLOAT_EQ(app.application->viewWidth, 80.0f);
    // One set is the call with 120 above, the other is the 80 carried over from the dataset.
    EXPECT_EQ(app.application->viewWidthSets, 2);
}

// Such a switch has two halves: A is given up first, then the new dataset becomes current once its
// load is done.
TEST_F(cDatasetManagerTest, SwitchToAnUnloadedDatasetLoadsItBehindTheAction) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto a = add("A");
    const auto c = addSample("org.lumivor.sample.colin27");
    manager->setActiveDataset(a);
    log().clear();
    manager->setActiveDataset(c);
    ASSERT_TRUE(pumpUntil([&] { return manager->getActiveDataset() == c; }));
    // "began" and "ended" enclose both halves and name A as the old dataset, while "ready" names
    // none, as seen from the second half. The application's layout change runs once per half, but
    // "will" is told only in the first.
    const std::vector<std::string> expected = {
        "began Colin27 brain (sample) A", "switch begins", "will none A", "empty capture", "current none",
        "changed none A", "switch ends", "switch begins", "current Colin27 brain (sample)",
        "changed Colin27 brain (sample) none", "initial apply with dataset", "switch ends",
        "ready Colin27 brain (sample) none", "ended Colin27 brain (sample) A",
    };
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(app.application->actionTitles, std::vector<std::string>{"Loading dataset Colin27 brain (sample)"});
    EXPECT_EQ(a->getLoadState(), DatasetLoadState::Loaded);
}

// After a failed load nothing is current, and the same dataset may be asked for again with the
// same result.
TEST_F(cDatasetManagerTest, FailedSwitchLoadIsReportedAndMayBeAskedAgain) {
    const auto a = add("A");
    const auto broken = add("Broken", DatasetLoadState::NotLoaded);
    manager->setActiveDataset(a);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        manager->setActiveDataset(broken);
        // The errors add up over the attempts, so the second pass waits for two.
        ASSERT_TRUE(pumpUntil([&] { return errors.size() == static_cast<std::size_t>(attempt + 1); }));
        EXPECT_EQ(errors.back()->severity(), 2);
        // rfind from position 0 finds the text only at the very start, so this checks that the
        // message begins with the dataset's name.
        EXPECT_EQ(std::string(errors.back()->message().utf8()).rfind("Broken: ", 0), 0u);
        EXPECT_EQ(manager->getActiveDataset(), nullptr);
        // The switch ends before the failure is told.
        EXPECT_EQ(log().back(), attempt == 0 ? "ended none A" : "ended none none");
    }

    // A switch that throws ends too, and so does the application's layout
    // change.
    manager->datasetChanged.addListener(2, [](std::shared_ptr<cLumivorDataset>, std::shared_ptr<cLumivorDataset>) {
        throw std::runtime_error("refused");
    });
    log().clear();
    EXPECT_THROW(manager->setActiveDataset(a), std::runtime_error);
    EXPECT_EQ(log().back(), "ended A none");
    // Exactly one: the layout change is closed in spite of the exception, and not closed twice.
    EXPECT_EQ(std::count(log().begin(), log().end(), "switch ends"), 1);
}

// While another threaded action runs, a switch that needs a load throws to the caller. Unlike a
// load that fails, this leaves A current.
TEST_F(cDatasetManagerTest, RefusedLoadLeavesTheCurrentDatasetCurrent) {
    const auto a = add("A");
    const auto c = add("C", DatasetLoadState::NotLoaded);
    manager->setActiveDataset(a);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool finished = false;
    zemUtilities::cThreadedProgressAction::start(
        [released](auto) {
            // Holds the action open until the switch has been refused. The time limit lets the
            // thread end even if the release never comes.
            released.wait_for(lumivorTesting::kMainLoopGuard);
            return zemUtilities::cThreadedProgressAction::Status();
        },
        [&](auto) { finished = true; });
    EXPECT_THROW(manager->setActiveDataset(c), zemCore::cExceptionBase);
    release.set_value();
    // The callback writes to a local variable, so the action has to finish before the test
    // returns.
    ASSERT_TRUE(pumpUntil([&] { return finished; }));
    EXPECT_EQ(manager->getActiveDataset(), a);
    EXPECT_EQ(a->getLoadState(), DatasetLoadState::Loaded);
}

TEST_F(cDatasetManagerTest, SwitchFromAWorkerThreadHappensOnTheMainThread) {
    const auto a = add("A");
    std::atomic<bool> returned = false;
    bool switchedBeforeReturn = false;
    // setActiveDataset returns on the worker only after the main thread has made the switch.
    std::thread worker([&] {
        manager->setActiveDataset(a);
        switchedBeforeReturn = manager->getActiveDataset() == a;
        returned = true;
    });
    // Pumping has to come before join: the worker waits for the main thread, and a join here first
    // would leave both waiting.
    ASSERT_TRUE(pumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(switchedBeforeReturn);
    EXPECT_EQ(app.application->currentDataset, a);
}

// A request from another thread is judged on the main thread, against the
// dataset current there: asked for A while the switch to B runs, the manager
// ends on A.
TEST_F(cDatasetManagerTest, ARequestDuringASwitchIsJudgedAfterIt) {
    const auto a = add("A");
    const auto b = add("B");
    manager->setActiveDataset(a);
    std::atomic<bool> firstReturned = false;
    std::atomic<bool> secondReturned = false;
    std::thread second;
    // Starts the second request from inside the switch to B. The later switch to A raises this
    // event too, so next is checked, and assigning to a thread that is still joinable would end
    // the program.
    manager->datasetWillChange.addHandler([&](std::shared_ptr<cLumivorDataset> next, std::shared_ptr<cLumivorDataset>) {
        if (next != b || second.joinable()) return;
        second = std::thread([&] {
            // A may still be current at this moment, so a comparison made here at once could take
            // the request for no change and drop it.
            manager->setActiveDataset(a);
            secondReturned = true;
        });
    });
    std::thread first([&] {
        manager->setActiveDataset(b);
        firstReturned = true;
    });
    // The result is kept and the threads are joined before it is asserted, because ASSERT_TRUE
    // returns from the test and destroying a joinable thread ends the program.
    const bool returned = pumpUntil([&] { return firstReturned && secondReturned; });
    first.join();
    if (second.joinable()) second.join();
    ASSERT_TRUE(returned);
    EXPECT_EQ(manager->getActiveDataset(), a);
    EXPECT_EQ(app.application->currentDataset, a);
}

// Of the ordinary datasets the first is loaded and the second left for later. The prosection
// dataset is loaded as well and moves from the dataset list to the series list.
TEST_F(cDatasetManagerTest, LoadDatasetsLoadsTheFirstAndTheProsections) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const auto first = addSample("org.lumivor.sample.colin27");
    const auto second = addSample("org.lumivor.sample.colin27.packed");
    const auto prosections = addSample("org.lumivor.sample.prosections");
    int seriesLoaded = 0;
    manager->prosectionSeriesLoaded.addListener(1, [&] { ++seriesLoaded; });
    auto progress = std::make_shared<zemUtilities::cConcreteProgress>(zemCore::cString(), 1);
    EXPECT_EQ(manager->loadDatasets(progress), 0);
    EXPECT_TRUE(first->isLoaded());
    EXPECT_EQ(second->getLoadState(), DatasetLoadState::NotLoaded);
    EXPECT_TRUE(prosections->isLoaded());
    EXPECT_EQ(manager->getDatasets(), (std::vector<std::shared_ptr<cLumivorDataset>>{first, second}));
    ASSERT_EQ(manager->getProsectionSeries().size(), 1u);
    EXPECT_EQ(manager->getProsectionSeries()[0], prosections->getProsectionSeries());
    EXPECT_EQ(seriesLoaded, 1);
    EXPECT_FLOAT_EQ(progress->progress(), 1.0f);
    EXPECT_EQ(app.application->datasetActivity, 0);
    EXPECT_TRUE(app.application->datasetsLoaded);
}

// The return value is 1 here against 0 after a successful load, and no progress object is needed
// to get that far.
TEST_F(cDatasetManagerTest, LoadDatasetsWithoutDatasetsIsFatal) {
    EXPECT_EQ(manager->loadDatasets(nullptr), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->severity(), 3);
    EXPECT_EQ(std::string(errors[0]->message().utf8()),
              "Error: No datasets loaded. Please contact Korvane Technical Support (" LUMIVOR_TEST_SUPPORT_EMAIL
              ") for assistance.");
    EXPECT_FALSE(app.application->datasetsLoaded);
}

TEST_F(cDatasetManagerTest, InsertsAndReadsReferences) {
    const auto a = add("A");
    const auto b = add("B");
    const auto c = std::make_shared<cLumivorDataset>(parseFixtureJson(R"({"name":"C","identifier":"C"})"),
                                                     folderProducer(scratch.path()));
    manager->insertDataset(c, 1);
    // An index past the end appends, and a dataset already in the list may be inserted again.
    manager->insertDataset(c, 99);
    EXPECT_EQ(manager->getDatasets(), (std::vector<std::shared_ptr<cLumivorDataset>>{a, c, b, c}));

    // References are read from an array; a single object gives an empty list, not an error.
    EXPECT_TRUE(cDatasetManager::readDatasetReferences(parseFixtureJson(R"({"id":"x"})")).empty());
    const auto references = cDatasetManager::readDatasetReferences(parseFixtureJson(R"([{"id":"x"},{"id":"y"}])"));
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(std::string(references[1].getIdentifier().utf8()), "y");
}

TEST_F(cDatasetManagerTest, StructureIdentifierMapTranslatesOldIdentifiers) {
    const auto& map = manager->getStructureIdentifierMap();
    std::vector<std::uint16_t> one;
    // One old identifier may stand for several new ones, so the whole range is read: 1 gives 238
    // and 239, in that order.
    for (auto [it, end] = map.equal_range(1); it != end; ++it) one.push_back(it->second);
    EXPECT_EQ(one, (std::vector<std::uint16_t>{238, 239}));
    EXPECT_EQ(map.count(2101), 0u);
}

}  // namespace
