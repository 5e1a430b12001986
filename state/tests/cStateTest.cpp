/*
 * Tests cState on its own and against an opened dataset. The first fixture installs recording
 * services for each test. Its tests drive a state through setters, reset and copying, and most of
 * them attach a log of events to compare what fired, and in which order, with what was expected.
 * The second fixture uses a whole test environment, because building a default state needs a
 * dataset with its model.
 */
#include "state/cState.h"

#include "state/tests/StateTestSupport.h"

#include "scenes/pins/cPin.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexStateModelState.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Lumivor;
using namespace LumivorStateTest;
using zemCore::cString;

namespace {

// Every event of the state as one line each.
std::shared_ptr<std::vector<std::string>> recordEvents(cState& state) {
    // The listeners share ownership of the log, so it stays valid for as long as either the state
    // or the test holds it. Tests clear it in place rather than replace it, because the listeners
    // keep writing to this same vector.
    auto log = std::make_shared<std::vector<std::string>>();
    // The veto flag is left untouched, so recording alone never blocks a rename.
    state.nameWillChange.addListener(1, [log](const cString& name, bool&) { log->push_back("will " + name.toStdString()); });
    state.nameChanged.addListener(1, [log](const cString& name) { log->push_back("name " + name.toStdString()); });
    state.descriptionChanged.addListener(1, [log](const cString& text) { log->push_back("description " + text.toStdString()); });
    state.thumbnailChanged.addListener(1, [log](const zemIO::cURI& uri) { log->push_back("thumbnail " + uri.toString().toStdString()); });
    state.linkChanged.addListener(1, [log](const zemIO::cURI& uri) { log->push_back("link " + uri.toString().toStdString()); });
    // Enum values are logged as integers, which is why the expected lines read "changed 1" or
    // "status 0".
    state.changed.addListener(1, [log](StateType type) { log->push_back("changed " + std::to_string(static_cast<int>(type))); });
    state.statusChanged.addListener(1, [log](StateStatus status) { log->push_back("status " + std::to_string(static_cast<int>(status))); });
    return log;
}

// Members are initialised before the constructor body runs, so the services exist when they are
// installed. The destructor installs null so that one test's services do not stay in place for the
// next. A test can also alter the services midway, as the copy test does with the user pin flag.
class cStateObjectTest : public testing::Test {
protected:
    cStateObjectTest() { installStateServices(services); }
    ~cStateObjectTest() override { installStateServices(nullptr); }

    std::shared_ptr<cRecordingStateServices> services = std::make_shared<cRecordingStateServices>();
};

TEST_F(cStateObjectTest, StartsEmptyOrAsALink) {
    const cState state;
    const std::string identifier = state.getIdentifier().toStdString();
    // This has to be an ASSERT: the index 8 used below is only valid once the length is known.
    ASSERT_EQ(identifier.size(), 36u);
    EXPECT_EQ(identifier, state.getIdentifier().toUpper().toStdString());
    EXPECT_EQ(identifier[8], '-');
    EXPECT_EQ(state.getVersion().toString(2), cString("3.0"));
    EXPECT_EQ(state.getStatus(), StateStatus::Empty);
    EXPECT_EQ(state.getStateType(), 2);
    EXPECT_TRUE(state.getCreated().isNull());
    EXPECT_FALSE(state.getStructureState() || state.get3DState() || state.getMPRState() || state.getPlanesState() ||
                 state.getUserPinState() || state.getCustomColorState() || state.getProsectionState() ||
                 state.getViewState());
    EXPECT_TRUE(state.getAllExtraData().empty());
    EXPECT_EQ(state.getLinkPath(), cString());
    EXPECT_NE(cState().getIdentifier(), state.getIdentifier());

    // A state built from a link has neither identifier nor version, unlike a new one. Its link
    // path is the path of the URI without scheme and host.
    const auto linked = cState::constructFromUri(zemIO::cURI(cString("https://share.example/s/AB12"), true));
    EXPECT_EQ(linked->getIdentifier(), cString());
    EXPECT_TRUE(linked->getVersion().isEmpty());
    EXPECT_EQ(linked->getStatus(), StateStatus::LinkOnly);
    EXPECT_EQ(linked->getLinkPath(), cString("/s/AB12"));
}

TEST_F(cStateObjectTest, SettersFireTheirEventsOnceAndOnlyOnAChange) {
    struct sRow {
        const char* what;
        std::function<void(cState&)> set;
        std::vector<std::string> events;
    };
    // Taken once and captured, so that both calls in the loop below pass the same time. Calling
    // now() inside the setter could give two different values, and the repeat would count as a
    // change.
    const zemCore::cTimestamp when = zemCore::cTimestamp::now();
    // Each row lists the exact events in order. The specific event comes before the general
    // "changed" one, and only the name is announced beforehand. Creation time has no event of its
    // own, while a status change does not raise "changed".
    const sRow rows[] = {
        {"name", [](cState& s) { s.setName(cString("Knee")); }, {"will Knee", "name Knee", "changed 1"}},
        {"description", [](cState& s) { s.setDescription(cString("Front")); }, {"description Front", "changed 2"}},
        {"thumbnail", [](cState& s) { s.setThumbnail(zemIO::cURI(cString("knee.png"), false)); },
         {"thumbnail knee.png", "changed 4"}},
        {"link", [](cState& s) { s.setLink(zemIO::cURI(cString("https://share.example/k"), false)); },
         {"link https://share.example/k", "changed 8"}},
        {"created", [when](cState& s) { s.setCreated(when); }, {"changed 128"}},
        {"status", [](cState& s) { s.setStatus(StateStatus::Content); }, {"status 0"}},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        // A new state for each row keeps earlier values and listeners out of the next row.
        cState state;
        const auto log = recordEvents(state);
        row.set(state);
        EXPECT_EQ(*log, row.events);
        log->clear();
        // The same value again must be silent; for the name this includes the "will" event.
        row.set(state);
        EXPECT_TRUE(log->empty());
    }
}

TEST_F(cStateObjectTest, AVetoKeepsTheName) {
    cState state;
    // Set before recording starts, so the log holds only the attempt to rename.
    state.setName(cString("Old"));
    const auto log = recordEvents(state);
    // Registered under 2, next to the recorder under 1; both are called. The log then ends at
    // "will New", with no "name" or "changed" line.
    state.nameWillChange.addListener(2, [](const cString&, bool& veto) { veto = true; });
    state.setName(cString("New"));
    EXPECT_EQ(state.getName(), cString("Old"));
    EXPECT_EQ(*log, std::vector<std::string>{"will New"});
}

TEST_F(cStateObjectTest, ExtraDataErasesOnEmptyText) {
    cState state;
    state.setExtraData(cString("b"), cString("2"));
    state.setExtraData(cString("a"), cString("1"));
    state.setExtraData(cString("b"), cString("3"));
    EXPECT_EQ(state.getExtraData(cString("b")), cString("3"));
    // Entries come in key order, not insertion order: "b" was set first, yet "a" leads.
    EXPECT_EQ(state.getAllExtraData().begin()->first, cString("a"));
    // Setting empty text removes the key, so two entries become one. Reading a missing key also
    // gives empty text.
    state.setExtraData(cString("b"), cString());
    EXPECT_EQ(state.getAllExtraData().size(), 1u);
    EXPECT_EQ(state.getExtraData(cString("missing")), cString());
}

// A state with something in every attribute and part.
std::shared_ptr<cState> filledState() {
    // Prosection and link stay unset. The copy test depends on the missing prosection to show that
    // the target keeps its own.
    auto state = std::make_shared<cState>();
    state->setName(cString("Full"));
    state->setDescription(cString("All parts"));
    state->setCreated(zemCore::cTimestamp::now());
    state->setThumbnail(zemIO::cURI(cString("t.png"), false));
    state->setStatus(StateStatus::Content);
    state->setDatasetReference(zemImaging::cDatasetReference(cString("a.one"), zemCore::cVersion(cString("1.0"))));
    state->setStructureState(std::make_shared<zemMorphidex::cMorphidexStateModelState>());
    state->set3DState(std::make_shared<c3DState>());
    state->setMPRState(std::make_shared<cMPRState>());
    state->setPlanesState(std::make_shared<cPlanesState>());
    auto pins = std::make_shared<cPinState>(zemVolumeApp::PinSetType::User3D);
    pins->pins.push_back(std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 12, nullptr));
    state->setUserPinState(pins);
    state->setCustomColorState(std::make_shared<cCustomColorState>());
    state->setViewState(std::make_shared<cViewState>(ViewMode::Classic));
    state->setExtraData(cString("k"), cString("v"));
    return state;
}

TEST_F(cStateObjectTest, ResetKeepsIdentityAndCreationAndFiresNothing) {
    const auto state = filledState();
    const cString identifier = state->getIdentifier();
    const zemCore::cTimestamp created = state->getCreated();
    // Attached after filling, so anything logged would come from the reset.
    const auto log = recordEvents(*state);
    state->reset();
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(state->getIdentifier(), identifier);
    EXPECT_EQ(state->getCreated(), created);
    EXPECT_EQ(state->getStatus(), StateStatus::Empty);
    EXPECT_EQ(state->getName(), cString());
    // A reset state is not the same as a new one: the version becomes empty here, while a new
    // state starts at 3.0.
    EXPECT_TRUE(state->getVersion().isEmpty());
    EXPECT_TRUE(state->getDatasetReference().isEmpty());
    EXPECT_FALSE(state->getStructureState() || state->get3DState() || state->getUserPinState() || state->getViewState());
    EXPECT_TRUE(state->getAllExtraData().empty());
}

TEST_F(cStateObjectTest, CopiesPartsDeeplyAndKeepsThoseTheOtherLacks) {
    const auto other = filledState();
    auto prosection = std::make_shared<cProsectionState>();
    prosection->identifier = cString("org.series.heart");
    cState state;
    state.setProsectionState(prosection);
    // Null, as the state is new, whereas the other has a creation time. The comparison below
    // therefore shows that copyFrom takes over the identifier but not the creation time.
    const zemCore::cTimestamp mine = state.getCreated();
    const auto log = recordEvents(state);
    state.copyFrom(*other);

    EXPECT_TRUE(log->empty());
    EXPECT_EQ(state.getIdentifier(), other->getIdentifier());
    EXPECT_EQ(state.getName(), cString("Full"));
    EXPECT_EQ(state.getStatus(), StateStatus::Content);
    EXPECT_EQ(state.getCreated(), mine);
    EXPECT_EQ(state.getDatasetReference().getIdentifier(), cString("a.one"));
    // Compares pointers: the very same object is still in place.
    EXPECT_EQ(state.getProsectionState(), prosection);
    ASSERT_TRUE(state.get3DState() && state.getViewState());
    // Different objects, while the view states on the next line are compared by value.
    EXPECT_NE(state.get3DState(), other->get3DState());
    EXPECT_EQ(*state.getViewState(), *other->getViewState());
    ASSERT_TRUE(state.getUserPinState());
    EXPECT_NE(state.getUserPinState(), other->getUserPinState());
    // The pin state is a new object, but its list holds shared pointers, so equality here means
    // both lists refer to the same pins.
    EXPECT_EQ(state.getUserPinState()->pins, other->getUserPinState()->pins);
    EXPECT_EQ(state.getExtraData(cString("k")), cString("v"));

    // A prosection copy has its own pins and shares the user pins.
    auto source = std::make_shared<cState>();
    prosection->pins.emplace_back(zemVolumeApp::PinSetType::Prosection, 40, nullptr);
    prosection->userPins = std::make_shared<cPinState>(zemVolumeApp::PinSetType::UserProsection);
    source->setProsectionState(prosection);
    const cState copy(*source);
    ASSERT_TRUE(copy.getProsectionState());
    EXPECT_NE(copy.getProsectionState(), prosection);
    EXPECT_NE(&copy.getProsectionState()->pins[0], &prosection->pins[0]);
    EXPECT_EQ(copy.getProsectionState()->pins[0].getStructureId(), 40);
    EXPECT_EQ(copy.getProsectionState()->userPins, prosection->userPins);

    // The flag takes effect when copying: the other state still has its user pins, but the new
    // copy gets none.
    services->userPinsEnabled = false;
    const cState withoutPins(*other);
    EXPECT_FALSE(withoutPins.getUserPinState());
}

class cStateDefaultTest : public testing::Test {
protected:
    cStateTestEnvironment environment;
};

TEST_F(cStateDefaultTest, DefaultShowsEveryStructureOrCopiesTheDatasetsOwn) {
    // The user's view of the dataset stays as it is.
    const auto& model = environment.one->getStateModel();
    // Hiding everything and highlighting 2 makes the current view differ from the expected
    // default, so a default taken from that view would be noticed.
    model->getObjectStateModel()->setAllVisible(false);
    model->getObjectStateModel()->setHighlighted(2, true);
    const auto state = cState::createDefault(*environment.one);
    EXPECT_EQ(state->getStatus(), StateStatus::Content);
    EXPECT_EQ(state->getDatasetReference().getIdentifier(), cString("a.one"));
    ASSERT_TRUE(state->getStructureState());
    EXPECT_FALSE(state->get3DState() || state->getViewState() || state->getPlanesState());
    // Creating the default must not touch the dataset's model; structure 1 is still hidden until
    // the state is applied.
    EXPECT_FALSE(model->getObjectStateModel()->isVisible(1));

    // Applied to the dataset, it shows both objects and highlights none.
    state->getStructureState()->apply(model);
    EXPECT_TRUE(model->getObjectStateModel()->isVisible(1));
    EXPECT_TRUE(model->getObjectStateModel()->isVisible(2));
    EXPECT_FALSE(model->getObjectStateModel()->isHighlighted(2));

    zemImagingTest::writeFixtureFile(environment.scratch / "one/lumivor-dataset.json",
                                     std::string(R"({"identifier": "c.three", "defaultState": {"name": "Start"}})"));
    // Opened again from the folder so that the rewritten metadata, with its default state, is
    // read.
    const auto withDefault = openDataset(environment.scratch / "one");
    const auto copy = cState::createDefault(*withDefault);
    EXPECT_EQ(copy->getName(), cString("Start"));
    // The caller gets its own copy, so editing it leaves the dataset's default state as it was.
    EXPECT_NE(copy, std::dynamic_pointer_cast<cState>(withDefault->getDefaultState()));
}

}  // namespace
