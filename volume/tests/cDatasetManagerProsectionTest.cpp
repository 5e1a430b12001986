/*
 * Checks how cDatasetManager changes the prosection that is shown, by comparing one ordered log of
 * events. The manager announces a change, fetches a share link if the prosection has one, loads on
 * another thread, shows the result and announces the end. Gated prosections hold their load until
 * a test opens them, which lets a test act in the middle of a change. Completions arrive through
 * the main loop, so tests pump it until the count of ended changes rises.
 */
#include "volume/cDatasetManager.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "volume/tests/RecordingApplication.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "system/cThreadedProgressAction.h"
#include "termdb/cMorphidex.h"
#include "testing/MainLoopTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

using namespace zemImagingTest;
using namespace LumivorTest;
using Lumivor::cDatasetManager;
using Lumivor::cLumivorDataset;
using lumivorTesting::pumpUntil;

namespace {

// A prosection whose load waits at a gate the test opens, and which records
// its showing into the application's log.
class cGatedProsection : public zemVolumeApp::cProsectionInterface {
public:
    cGatedProsection(std::string prosectionName, std::shared_ptr<std::vector<std::string>> sharedLog)
        : name(std::move(prosectionName)), log(std::move(sharedLog)), gate(opened.get_future().share()) {}

    zemCore::cString getName() const override { return zemCore::cString(name); }
    zemIO::cURI getDatasetSharedState() const override { return sharedState.empty() ? zemIO::cURI() : zemIO::cURI(zemCore::cString(sharedState), true); }
    // On the action's thread: what it records is read after the completion.
    bool load(std::shared_ptr<zemCore::cProgress> progress, bool skipPinSceneHook) override {
        loadText = progress->text().utf8();
        skippedPinScene = skipPinSceneHook;
        // The wait is bounded, so a test that never opens the gate ends up slow rather than hung.
        gate.wait_for(lumivorTesting::kMainLoopGuard);
        return loads;
    }
    void setActive(bool active) override { log->push_back((active ? "show " : "hide ") + name); }

    // May be called again, as both activate and the fixture's destructor do; a second set_value on
    // the promise would throw.
    void open() {
        if (!isOpen) opened.set_value();
        isOpen = true;
    }

    std::string name;
    // The application writes to the same list, so the order between its calls, the manager's
    // events and the prosections can be compared.
    std::shared_ptr<std::vector<std::string>> log;
    std::string sharedState;
    bool loads = true;
    std::string loadText;
    bool skippedPinScene = false;

private:
    // Declared before the gate, because members are initialised in this order and the gate takes
    // its future from the promise.
    std::promise<void> opened;
    std::shared_future<void> gate;
    bool isOpen = false;
};

std::string prosectionNameOf(const std::shared_ptr<zemVolumeApp::cProsectionInterface>& prosection) {
    return prosection ? std::string(prosection->getName().utf8()) : std::string("none");
}

// A manager whose one prosection series (made by loading a prosection
// dataset) holds the prosections A and B, with a current dataset D; the
// manager's prosection events go into the application's log.
class cDatasetManagerProsectionTest : public ::testing::Test {
protected:
    // Sets up the application's term database before the manager exists, lets the manager load a
    // dataset whose series the recording factory makes, and swaps that series' contents for the
    // gated A and B.
    cDatasetManagerProsectionTest() {
        app.application->termDatabase = zemMorphidex::cMorphidex::create(parseFixtureJson("[]"));
        manager = std::make_unique<cDatasetManager>();
        manager->insertDataset(std::make_shared<cLumivorDataset>(
                                   parseFixtureJson(R"({"name":"S","identifier":"org.series","prosections":["a.json"]})"),
                                   folderProducer(scratch.path())),
                               0);
        EXPECT_EQ(manager->loadDatasets(nullptr), 0);
        series = factory.factory->series.at(0);
        a = std::make_shared<cGatedProsection>("A", app.application->log);
        b = std::make_shared<cGatedProsection>("B", app.application->log);
        series->prosections = {a, b};

        dataset = std::make_shared<cLumivorDataset>(parseFixtureJson(R"({"name":"D","identifier":"d"})"),
                                                    folderProducer(scratch.path()));
        dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
        manager->setActiveDataset(dataset);

        manager->prosectionWillChange.addListener(1, [this](auto now, auto shown) {
            log().push_back("will " + prosectionNameOf(now) + " " + prosectionNameOf(shown));
        });
        manager->prosectionChanged.addListener(1, [this](auto now) {
            log().push_back("changed " + prosectionNameOf(now));
            ++changes;
        });
        manager->errorEvent.addListener(1, [this](std::shared_ptr<zemCore::cError> error) { errors.push_back(error); });
        log().clear();
    }
    // Opens both gates and waits for the action to end before the members go, because a load still
    // running uses the prosections and its completion reaches the manager.
    ~cDatasetManagerProsectionTest() override {
        a->open();
        b->open();
        pumpUntil([] { return !zemUtilities::cThreadedProgressAction::isRunning(); });
    }

    std::vector<std::string>& log() { return *app.application->log; }

    // Activates and, with the gate open, waits until the change has ended.
    void activate(const std::shared_ptr<cGatedProsection>& prosection, bool allowSharedState = true, int mode = 0) {
        // Read before the call, since a change may end inside it and the wait would then miss it.
        const int before = changes;
        if (prosection) prosection->open();
        manager->activateProsection(series, prosection, allowSharedState, mode);
        ASSERT_TRUE(pumpUntil([&] { return changes > before; }));
    }

    // Declared ahead of the manager so that the application and factory are destroyed after it.
    cScopedRecordingApplication app;
    cScopedRecordingFactory factory;
    lumivorTesting::cScratchFolder scratch;
    std::unique_ptr<cDatasetManager> manager;
    std::shared_ptr<cRecordingProsectionSeries> series;
    std::shared_ptr<cGatedProsection> a;
    std::shared_ptr<cGatedProsection> b;
    std::shared_ptr<cLumivorDataset> dataset;
    int changes = 0;
    std::vector<std::shared_ptr<zemCore::cError>> errors;
};

TEST_F(cDatasetManagerProsectionTest, ShowsSwitchesAndHidesProsections) {
    // Mode 1 reaches load as a true skipPinSceneHook; mode 0, used for B below, gives false.
    activate(a, true, 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"will A none", "show A", "changed A"}));
    EXPECT_EQ(a->loadText, "Loading Prosection A... ");
    EXPECT_TRUE(a->skippedPinScene);
    EXPECT_EQ(dataset->getActiveProsection(), a);
    EXPECT_EQ(manager->getActiveProsectionSeries(), series);

    log().clear();
    activate(b);
    EXPECT_EQ(log(), (std::vector<std::string>{"will B A", "hide A", "show B", "changed B"}));
    EXPECT_FALSE(b->skippedPinScene);
    EXPECT_EQ(manager->getActiveProsection(), b);

    log().clear();
    // Asking for the prosection already shown does nothing, so there is no event to wait for.
    manager->activateProsection(series, b, true, 0);
    EXPECT_TRUE(log().empty());

    activate(nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"will none B", "hide B", "changed none"}));
    EXPECT_EQ(dataset->getActiveProsection(), nullptr);
    EXPECT_EQ(manager->getActiveProsectionSeries(), nullptr);
}

TEST_F(cDatasetManagerProsectionTest, ChangeDuringAChangeIsIgnored) {
    // A's gate is closed, so this change is still under way when B is asked for; A already counts
    // as active during its load. B's request leaves no trace in the log, even after A ends.
    manager->activateProsection(series, a, true, 0);
    EXPECT_EQ(manager->getActiveProsection(), a);
    manager->activateProsection(series, b, true, 0);
    a->open();
    ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
    EXPECT_EQ(log(), (std::vector<std::string>{"will A none", "show A", "changed A"}));
}

TEST_F(cDatasetManagerProsectionTest, ShareLinkIsFetchedAndAwaitedBeforeTheLoad) {
    a->sharedState = "https://share.example/a";
    a->open();
    manager->activateProsection(series, a, true, 0);
    EXPECT_EQ(log(), (std::vector<std::string>{"will A none", "retrieve https://share.example/a 511"}));
    // While the link is being fetched no prosection is active yet; A becomes so once the state
    // arrives.
    EXPECT_EQ(manager->getActiveProsection(), nullptr);
    ASSERT_EQ(app.application->retrievals.size(), 1u);

    auto state = app.application->remember("shared", json11::Json());
    // With 1 here the manager waits instead of loading; the change to 0 and its event below start
    // the load and remove the listener.
    state->stateType = 1;
    app.application->retrievals[0](state);
    EXPECT_EQ(manager->getActiveProsection(), a);
    EXPECT_FALSE(zemUtilities::cThreadedProgressAction::isRunning());

    state->stateType = 0;
    state->stateTypeChanged.fire(0);
    EXPECT_FALSE(state->stateTypeChanged.hasListeners());
    ASSERT_TRUE(pumpUntil([&] { return changes == 1; }));
    EXPECT_EQ(log().back(), "changed A");

    activate(nullptr);
    log().clear();
    // The link is still set, but with shared state not allowed no retrieval appears in the log.
    activate(a, false);
    EXPECT_EQ(log(), (std::vector<std::string>{"will A none", "show A", "changed A"}));
}

TEST_F(cDatasetManagerProsectionTest, FailuresEndTheChangeAndTheNextIsAccepted) {
    struct Row {
        const char* name;
        std::function<void()> fail;
        std::size_t warnings;
        std::vector<std::string> log;
    };
    // The change is taken back with a second announcement, from A to none, and there is no "show"
    // entry because A was never made visible.
    const std::vector<std::string> abandoned = {"will A none", "will none A", "changed none"};
    const std::vector<std::string> fetchAbandoned = {"will A none", "retrieve https://share.example/a 511",
                                                     "will none A", "changed none"};
    const Row rows[] = {
        {"load fails",
         [this] {
             a->loads = false;
             activate(a);
             a->loads = true;
         },
         0, abandoned},
        {"fetch fails",
         [this] {
             a->sharedState = "https://share.example/a";
             manager->activateProsection(series, a, true, 0);
             // A null state stands for a failed fetch and ends the change inside this call.
             app.application->retrievals.back()(nullptr);
             a->sharedState.clear();
         },
         0, fetchAbandoned},
        {"another action runs",
         [this] {
             // Keeps one action running until the promise is set, so the manager can't start its
             // load; the change is abandoned at once with a warning.
             std::promise<void> release;
             std::shared_future<void> released = release.get_future().share();
             bool finished = false;
             zemUtilities::cThreadedProgressAction::start(
                 [released](auto) {
                     released.wait_for(lumivorTesting::kMainLoopGuard);
                     return zemUtilities::cThreadedProgressAction::Status();
                 },
                 [&](auto) { finished = true; });
             manager->activateProsection(series, a, true, 0);
             release.set_value();
             // The completion writes to a local variable, so it has to arrive before this function
             // returns.
             ASSERT_TRUE(pumpUntil([&] { return finished; }));
         },
         1, abandoned},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log().clear();
        errors.clear();
        row.fail();
        EXPECT_EQ(log(), row.log);
        EXPECT_EQ(manager->getActiveProsection(), nullptr);
        ASSERT_EQ(errors.size(), row.warnings);
        if (row.warnings) EXPECT_EQ(errors[0]->severity(), 1);

        // A change that hadn't ended would swallow this request, as in the test above. The
        // deactivation after it leaves nothing active for the next row.
        activate(b);
        EXPECT_EQ(manager->getActiveProsection(), b);
        activate(nullptr);
    }
}

TEST_F(cDatasetManagerProsectionTest, ProsectionOutsideTheSeriesIsRefused) {
    const auto stranger = std::make_shared<cGatedProsection>("X", app.application->log);
    try {
        // Refused before any announcement, which leaves the log empty and the manager ready for
        // the next change.
        manager->activateProsection(series, stranger, true, 0);
        ADD_FAILURE() << "accepted";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(std::string(error.message.utf8()), "Can't activate prosection that is not present in the series");
    }
    EXPECT_TRUE(log().empty());
    activate(a);
    EXPECT_EQ(manager->getActiveProsection(), a);
}

TEST_F(cDatasetManagerProsectionTest, FindsSeriesByDatasetIdentifier) {
    EXPECT_EQ(manager->findProsectionSeries(zemCore::cString(u"org.series")), series);
    // Identifiers are matched by case.
    EXPECT_EQ(manager->findProsectionSeries(zemCore::cString(u"ORG.SERIES")), nullptr);
}

}  // namespace
