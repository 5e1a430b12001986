/*
 * Checks how state documents are read into a cState and written back as JSON. The first tests call
 * the readers and writers of single parts; later ones pass whole documents through readStateText
 * and toJson, covering version dispatch, conversion of older versions, refusals and reading on
 * another thread. Much of the checking is by round trip: text is read, written and read again, and
 * must stop changing. Parts are read with the help of globally installed services, which a test
 * has to install before reading and remove afterwards.
 */
#include "state/cState.h"

#include "state/StatePartsJson.h"
#include "state/readStateText.h"
#include "state/tests/StateTestSupport.h"

#include "volume/c3DImage.h"
#include "termdb/cMorphidexStateModelState.h"
#include "core/cExceptionBase.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Lumivor;
using namespace LumivorStateTest;
using zemCore::cString;

namespace {

// The round trip test walks this whole folder, so a new file placed here is read there too and
// must be a readable document or be named in that test's exceptions.
const std::filesystem::path kData(LUMIVOR_TEST_DATA);

// Opened as binary so that the bytes arrive unchanged on every platform. A file that cannot be
// opened gives an empty string, which shows up later as a parse error.
std::string fixtureText(const std::string& name) {
    std::ifstream file(kData / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A parse error is recorded as a test failure but does not stop the test; the caller then goes on
// with a null value.
json11::Json parseDocument(const std::string& text) {
    std::string error;
    json11::Json value = json11::Json::parse(text, error);
    EXPECT_TRUE(error.empty()) << error;
    return value;
}

// The second argument is the origin, which the reader puts in front of its error messages.
std::shared_ptr<cState> readText(const std::string& text) { return readStateText(text, cString("test")); }

// The angle is 22.5 degrees in radians, whose tangent is about 0.41421.
float tanOfHalfView() { return std::tan(0.3926991f); }

// Installs fresh services for each test, so a test may switch user pins off without affecting the
// next one.
class cStateJsonTest : public testing::Test {
protected:
    cStateJsonTest() { installStateServices(services); }
    // The services are global. Leaving them installed would also reach tests that rely on having
    // none, such as the one for a failed conversion.
    ~cStateJsonTest() override { installStateServices(nullptr); }

    // Initialised before the constructor body runs, although it is declared below it, so the
    // constructor installs a finished object.
    std::shared_ptr<cRecordingStateServices> services = std::make_shared<cRecordingStateServices>();
};

TEST_F(cStateJsonTest, ReadsTheCameraWithItsDefaults) {
    c3DState part;
    read3DViewJson(part, parseDocument(R"({"camera": {"position": [0, 0, 10], "target": [0, 0, 0],
                                               "viewPlaneDimensions": {"x": 0, "y": 5}}, "skinOpacity": 0.75})"));
    // A zero in either dimension replaces both. The camera is 10 from its target, so each becomes
    // 2 * 10 * 0.41421 = 8.2843, and the given height of 5 is not used.
    EXPECT_FLOAT_EQ(part.viewPlaneWidth, 20.0f * tanOfHalfView());
    EXPECT_NEAR(part.viewPlaneHeight, 8.2843f, 1e-4);
    // Without a centre of rotation in the document, the target takes its place.
    EXPECT_EQ(part.centerOfRotation, part.target);
    EXPECT_EQ(part.skinOpacity, 0.75f);

    c3DState empty;
    // Starts from a value that is not the default, to show that reading resets the part: text in
    // place of a number gives the default and does not keep the 3.0.
    empty.skinOpacity = 3.0f;
    read3DViewJson(empty, parseDocument(R"({"skinOpacity": "no"})"));
    EXPECT_EQ(empty, c3DState());
}

TEST_F(cStateJsonTest, WritesTheRotationAsAngleAndAxis) {
    cMPRState part;
    // This quaternion is a turn of 90 degrees about z, as 0.7071 is the cosine of 45 degrees.
    part.transform = zemMath::RigidBodyTransformT<float>(zemMath::Vector3<float>(1, 2, 3),
                                                         zemMath::Quaternion(0, 0, 0.70710678f, 0.70710678f));
    part.viewWidthMM = 120.0f;
    const json11::Json written = writeMPRJson(part);
    EXPECT_NEAR(written["transform"]["rotation"]["angle"].number_value(), 90.0, 1e-4);
    // The axis is written as the quaternion holds it, with length 0.7071 and not 1. The reader
    // must not multiply that length in: sin(45°) times a unit axis gives back 0.7071, while the
    // written axis would give 0.5.
    EXPECT_NEAR(written["transform"]["rotation"]["axis"]["z"].number_value(), 0.70710678, 1e-6);
    EXPECT_EQ(written["transform"]["translation"]["y"].number_value(), 2.0);

    cMPRState back;
    readMPRJson(back, written);
    EXPECT_NEAR(back.transform.getRotation().z, 0.70710678f, 1e-6);
    EXPECT_EQ(back.viewWidthMM, 120.0f);

    cMPRState bare;
    readMPRJson(bare, parseDocument(R"({"transform": {"translation": [4, 5, 6]}})"));
    // A missing rotation reads as four zeros and not as the identity, whose w would be 1. Code
    // that uses the transform of such a document has to expect this.
    const zemMath::Quaternion& zero = bare.transform.getRotation();
    EXPECT_EQ(zero.x + zero.y + zero.z + zero.w, 0.0f);
    EXPECT_EQ(zero.w, 0.0f);
    EXPECT_EQ(bare.viewWidthMM, 0.0f);
}

TEST_F(cStateJsonTest, ReadsPlaneNamesIgnoringCaseAndStatesWithCase) {
    cPlanesState part;
    // The name of a plane is matched without regard to case, but "Filled" is not "filled" and
    // falls back to state 0. Each record holds the plane (sagittal 0, coronal 1, transverse 2),
    // its state, its clip state and the rotation.
    readPlanesJson(part, parseDocument(R"({"transverse": {"state": "Filled", "rotation": 3},
                                   "Sagittal": {"state": "filled"},
                                   "coronal": {"state": "image", "clipState": "inverted", "rotation": 2}})"));
    // Keys in byte order: "Sagittal" sorts first.
    ASSERT_EQ(part.planes.size(), 3u);
    EXPECT_EQ(part.planes[0], (sPlaneRecord{0, 2, 0, 0.0f}));
    EXPECT_EQ(part.planes[1], (sPlaneRecord{1, 3, 2, 2.0f}));
    EXPECT_EQ(part.planes[2], (sPlaneRecord{2, 0, 0, 3.0f}));

    try {
        // An unknown state name falls back quietly, but an unknown plane name stops the reading
        // with an exception.
        readPlanesJson(part, parseDocument(R"({"axial": {"state": "filled"}})"));
        ADD_FAILURE() << "axial was read";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, cString("Invalid cross section name: axial"));
    }

    // The later record of one plane stays; another plane number has no name.
    cPlanesState twice;
    twice.planes = {{1, 1, 0, 5.0f}, {1, 2, 0, 6.0f}, {7, 0, 0, 1.0f}};
    // Objects are dumped with their keys in sorted order, which makes it possible to compare the
    // whole text.
    EXPECT_EQ(writePlanesJson(twice).dump(),
              R"({"": {"clipState": "disabled", "rotation": 1, "state": "hidden"}, )"
              R"("coronal": {"clipState": "disabled", "rotation": 6, "state": "filled"}})");
}

TEST_F(cStateJsonTest, GroupsColoursAndKeepsAStructuresFirstColour) {
    cCustomColorState part;
    // Structure 7 is listed under two colours. The second leaves out alpha, which then counts as
    // 0, and (255, 0, 0, 0) sorts below (255, 0, 0, 255). Colours are taken in that order, so 7
    // gets the second although it stands later in the document.
    readCustomColorsJson(part, parseDocument(R"([{"color": [255, 0, 0, 255], "structures": [9, 7]},
                                         {"color": {"red": 255, "green": 0, "blue": 0}, "structures": [7, 3]},
                                         {"color": [300.7, -1, 0, 0], "structures": [65537]}])"));
    EXPECT_EQ(part.colors.at(7), zemMath::Color4<unsigned char>(255, 0, 0, 0));
    EXPECT_EQ(part.colors.at(9), zemMath::Color4<unsigned char>(255, 0, 0, 255));
    // 300 and -1 kept in 8 bits, 65537 in 16.
    EXPECT_EQ(part.colors.at(1), zemMath::Color4<unsigned char>(44, 255, 0, 0));
    // One entry is written per colour, with colours and structures both ascending, so the text
    // does not depend on the order in which the document listed them.
    EXPECT_EQ(writeCustomColorsJson(part).dump(),
              R"([{"color": [44, 255, 0, 0], "structures": [1]}, {"color": [255, 0, 0, 0], "structures": [3, 7]}, )"
              R"({"color": [255, 0, 0, 255], "structures": [9]}])");
}

TEST_F(cStateJsonTest, ReadsProsectionPinsByIdentifierOrStructure) {
    cProsectionState part;
    // The four pins cover the fallbacks. A pinId makes the structure id count for nothing, so the
    // first pin has 0. A structure may be given as text, empty text gives 0, and 40.9 is cut to
    // 40. For the label "TRUE" counts as true and "yes" as false.
    readProsectionJson(part, parseDocument(R"({"identifier": "org.series.heart", "version": "2.1",
        "pins": [{"pinId": "1B6E-AA", "structureId": 5, "textVisible": "TRUE"},
                 {"structureId": "12", "textVisible": "yes"}, {"structureId": "", "textVisible": true},
                 {"structureId": 40.9}],
        "userPins": [{"structureId": 12, "position": [1, 2, 3]}]})"),
                       true, nullptr);
    ASSERT_EQ(part.pins.size(), 4u);
    EXPECT_EQ(part.pins[0].getPinId(), cString("1B6E-AA"));
    EXPECT_EQ(part.pins[0].getStructureId(), 0);
    EXPECT_TRUE(part.pins[0].isTextVisible());
    EXPECT_EQ(part.pins[1].getStructureId(), 12);
    EXPECT_FALSE(part.pins[1].isTextVisible());
    EXPECT_EQ(part.pins[2].getStructureId(), 0);
    EXPECT_TRUE(part.pins[2].isTextVisible());
    EXPECT_EQ(part.pins[3].getStructureId(), 40);
    // The document has no key for visibility here: a pin that is listed is a shown pin.
    for (const auto& pin : part.pins) EXPECT_TRUE(pin.isVisible());
    ASSERT_TRUE(part.userPins);
    EXPECT_EQ(part.userPins->pinSetType, zemVolumeApp::PinSetType::UserProsection);
    EXPECT_EQ(part.userPins->pins[0]->getNormalSpaceUp(), zemMath::Vector3<float>(0, 1, 0));
    // No camera was given, and the width stays 0; it is not worked out from a distance as for the
    // 3D view.
    EXPECT_EQ(part.viewPlaneWidth, 0.0f);

    // With false the user pins are left out of the text even though the part holds them.
    const json11::Json written = writeProsectionJson(part, false);
    EXPECT_TRUE(written["userPins"].is_null());
    EXPECT_EQ(written["pins"][1].dump(), R"({"structureId": 12, "textVisible": false})");
    cProsectionState withoutPins;
    withoutPins.version = zemCore::cVersion(cString("2"));
    // Empty pin lists leave no key behind, even with true passed, and the version is written as
    // "2" without being filled up to "2.0".
    EXPECT_EQ(writeProsectionJson(withoutPins, true).dump(),
              R"({"camera": {"position": {"x": 0, "y": 0, "z": 0}, "target": {"x": 0, "y": 0, "z": 0}, )"
              R"("up": {"x": 0, "y": 0, "z": 0}, "viewPlaneDimensions": {"x": 0, "y": 0}}, )"
              R"("identifier": "", "version": "2"})");
}

TEST_F(cStateJsonTest, ReadsADocumentOfOnlyAVersion) {
    const auto state = readText(R"({"version": "3.0"})");
    EXPECT_EQ(state->getStatus(), StateStatus::Content);
    EXPECT_EQ(state->getVersion().toString(1), cString("3.0"));
    EXPECT_EQ(state->getName(), cString());
    EXPECT_TRUE(state->getDatasetReference().isEmpty());
    // A missing section does not always mean a missing part. Structure, 3D, MPR, planes and user
    // pins are created with their defaults, while view, colours and prosection stay null, so a
    // caller must check those three before using them.
    ASSERT_TRUE(state->getStructureState() && state->get3DState() && state->getMPRState() && state->getPlanesState());
    EXPECT_EQ(state->getStructureState()->toJson().dump(), zemMorphidex::cMorphidexStateModelState().toJson().dump());
    EXPECT_EQ(*state->get3DState(), c3DState());
    EXPECT_EQ(state->getMPRState()->transform.getRotation().w, 0.0f);
    EXPECT_TRUE(state->getPlanesState()->planes.empty());
    EXPECT_FALSE(state->getViewState() || state->getCustomColorState() || state->getProsectionState());
    ASSERT_TRUE(state->getUserPinState());
    EXPECT_TRUE(state->getUserPinState()->pins.empty());
    // The new identifier stays when the document has none.
    EXPECT_EQ(state->getIdentifier().length(), 36);

    // The document does list a pin, but with user pins off the part is not created at all, which
    // differs from the empty part above.
    services->userPinsEnabled = false;
    EXPECT_FALSE(readText(R"({"version": "3.0", "state": {"userPins": [{}]}})")->getUserPinState());
}

TEST_F(cStateJsonTest, TakesTheIdentifierFromTheThumbnailWhenThereIsNone) {
    struct sRow {
        const char* document;
        const char* identifier;  // empty: the new one stays
        const char* thumbnail;
    };
    // The thumbnail serves as identifier only without its "thumbnails/" folder and ".png" ending,
    // in upper case: "thumbnails/c3d4.png" gives "C3D4". With no ending, or nothing before it, the
    // new identifier stays. The folder is matched with its case, so "Thumbnails/" remains part of
    // the name. An identifier of the document's own wins, but an empty one counts as none.
    const sRow rows[] = {
        {R"({"version": "3.0", "identifier": "a1b2"})", "A1B2", ""},
        {R"({"version": "3.0", "thumbnail": "thumbnails/c3d4.png"})", "C3D4", "c3d4.png"},
        {R"({"version": "3.0", "thumbnail": "C3D4"})", "", "C3D4"},
        {R"({"version": "3.0", "thumbnail": ".png"})", "", ".png"},
        {R"({"version": "3.0", "identifier": "", "thumbnail": "Thumbnails/E5.png"})", "THUMBNAILS/E5", "Thumbnails/E5.png"},
        {R"({"version": "3.0", "identifier": "f6", "thumbnail": "thumbnails/g7.png"})", "F6", "g7.png"},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.document);
        const auto state = readText(row.document);
        // A new identifier differs on every run, so only its length can be checked: 32 digits and
        // 4 hyphens.
        if (*row.identifier)
            EXPECT_EQ(state->getIdentifier(), cString(row.identifier));
        else
            EXPECT_EQ(state->getIdentifier().length(), 36);
        EXPECT_EQ(state->getThumbnail().toString(), cString(row.thumbnail));
        const json11::Json written = state->toJson(StateType::All);
        EXPECT_EQ(written["identifier"].string_value(), state->getIdentifier().toStdString());
        EXPECT_EQ(written["thumbnail"].string_value(), row.thumbnail);
    }
}

TEST_F(cStateJsonTest, ReadsTheViewFromItsStringFirst) {
    struct sRow {
        const char* content;
        bool hasView;
        ViewMode mode;
        const char* writtenUnder;
    };
    // Each key counts only with its own type: "views" must be an array and "view" a string. When
    // both are usable the string decides, so the third row ignores its "3d" entry.
    const sRow rows[] = {
        {R"({"views": "classic"})", false, ViewMode::None, ""},
        {R"({"view": ["3d"]})", false, ViewMode::None, ""},
        {R"({"view": "crossSection:sagittal", "views": [{"name": "3d"}]})", true, ViewMode::CrossSection, "view"},
        {R"({"views": [{"name": "3d"}]})", true, ViewMode::Touch, "views"},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.content);
        const auto state = readText(std::string(R"({"version": "3.0", "state": )") + row.content + "}");
        ASSERT_EQ(state->getViewState() != nullptr, row.hasView);
        // Rows without a view end here, since the lines below dereference the view part.
        if (!row.hasView) continue;
        EXPECT_EQ(state->getViewState()->getMode(), row.mode);
        const json11::Json written = state->toJson(StateType::All)["state"];
        EXPECT_FALSE(written[row.writtenUnder].is_null());
        // Exactly one of the two keys may be written. With both present, the next reading would
        // prefer "view" and could pick another view.
        EXPECT_EQ(written.object_items().count(std::string(row.writtenUnder) == "view" ? "views" : "view"), 0u);
    }
}

TEST_F(cStateJsonTest, ReadsAFullDocumentInTheSettersOrder) {
    // Built by hand and not with readText, because the listeners have to be attached before the
    // reading starts.
    auto state = std::make_shared<cState>();
    std::vector<std::string> events;
    state->nameChanged.addListener(1, [&events](const cString&) { events.push_back("name"); });
    state->changed.addListener(1, [&events](StateType type) { events.push_back(std::to_string(int(type))); });
    state->statusChanged.addListener(1, [&events](StateStatus) { events.push_back("status"); });
    state->readJson(parseDocument(fixtureText("v3-full.json")));
    // The status comes last, so a listener that waits for it finds the parts already in place.
    EXPECT_EQ(events, (std::vector<std::string>{"name", "1", "2", "8", "128", "4", "status"}));

    EXPECT_EQ(state->getIdentifier(), cString("8D0C5E0E-1111-4AAA-9BBB-0123456789AB"));
    EXPECT_EQ(state->getLink().getQuery(), cString("p=50%"));
    EXPECT_EQ(state->getCreated().toString(), cString("03/14/2026_09:26:53:58"));
    EXPECT_EQ(state->getDatasetReference().getIdentifier(), cString("a.one"));
    EXPECT_EQ(state->getStructureState()->getIdentifiedPins(), std::vector<std::uint16_t>{40});
    EXPECT_EQ(state->get3DState()->centerOfRotation, zemMath::Vector3<float>(4, 5, 6));
    EXPECT_EQ(state->getMPRState()->transform.getTranslation(), zemMath::Vector3<float>(7, 8, 9));
    EXPECT_EQ(state->getViewState()->getLayout(), TouchLayout::CrossSection3D);
    EXPECT_TRUE(state->getViewState()->isAuxMPRShown());
    EXPECT_EQ(state->getUserPinState()->pins.at(0)->getPinId(), cString("U-1"));
    // 12 is in both colours: the smaller colour, read first, stays.
    EXPECT_EQ(state->getCustomColorState()->colors.at(12), zemMath::Color4<unsigned char>(0, 128, 255, 0));
    EXPECT_EQ(state->getCustomColorState()->colors.at(40), zemMath::Color4<unsigned char>(255, 0, 0, 255));
    EXPECT_EQ(state->getProsectionState()->pins.size(), 3u);
    EXPECT_EQ(state->getProsectionState()->userPins->pins.size(), 1u);
    EXPECT_EQ(state->getExtraData(cString("lesson")), cString("knee-1"));
    // The key is held, yet asking for it as text gives an empty string. An empty result therefore
    // does not prove that a key is absent.
    EXPECT_EQ(state->getAllExtraData().count(cString("count")), 1u);
    EXPECT_EQ(state->getExtraData(cString("count")), cString());

    // The parts bits choose the optional content; the parts without a bit
    // are written whenever the state has them.
    const json11::Json bare = state->toJson(StateType::None);
    EXPECT_EQ(bare.object_items().size(), 3u);
    EXPECT_TRUE(bare["state"]["anatomy"].is_null() && bare["state"]["userStructureColors"].is_null() &&
                bare["state"]["prosection"].is_null());
    EXPECT_TRUE(bare["state"]["views"].is_array() && bare["state"]["userPins"].is_array() &&
                bare["state"]["planes"].is_object());
    // The switch acts at writing time too: the state still holds its user pins, but they are left
    // out of the text.
    services->userPinsEnabled = false;
    EXPECT_TRUE(state->toJson(StateType::All)["state"]["userPins"].is_null());
}

TEST_F(cStateJsonTest, Version2ExchangesTheOuterPlanesWidths) {
    // The state stays in a variable because the reference taken below points into it.
    const auto swapped = readText(fixtureText("v2-exchange.json"));
    const auto& planes = swapped->getPlanesState()->planes;
    ASSERT_EQ(planes.size(), 3u);
    // Records keep the order of the document, so plane 1 comes first here. Only the widths of
    // planes 0 and 2 change places; the width of plane 1 is its own.
    EXPECT_EQ(planes[0], (sPlaneRecord{1, 1, 0, 15.0f}));
    EXPECT_EQ(planes[1], (sPlaneRecord{0, 3, 1, 20.0f}));
    EXPECT_EQ(planes[2], (sPlaneRecord{2, 2, 0, 10.0f}));
    const json11::Json written = swapped->toJson(StateType::All);
    // Writing the current version is what keeps the exchange from happening twice: read again as
    // 3.0, plane 0 still has its 20.
    EXPECT_EQ(written["version"].string_value(), "3.0");
    EXPECT_EQ(written["state"]["planes"]["sagittal"]["rotation"].number_value(), 20.0);
    EXPECT_EQ(readText(written.dump())->getPlanesState()->planes[1].viewWidth, 20.0f);

    // One of the two alone stays as read.
    const auto singleState = readText(fixtureText("v2-one-plane.json"));
    const auto& single = singleState->getPlanesState()->planes;
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[1], (sPlaneRecord{0, 3, 0, 10.0f}));
}

TEST_F(cStateJsonTest, DispatchesByVersionAndKeepsOtherVersionsWhole) {
    struct sRow {
        const char* fixture;
        StateStatus status;
        StateUnreadableReason reason;
        const char* version;
        bool keptWhole;
    };
    // Only a version that is understood gives a state with content. A later one such as 3.0.1, and
    // a document whose version cannot be read as text, count as newer and are kept whole. "2" is
    // converted and reports 3.0 afterwards, and 3.0.0 is the same as 3.0.
    const sRow rows[] = {
        {"version-3.0.1.json", StateStatus::NotTakenOver, StateUnreadableReason::NewerVersion, "3.0.1", true},
        {"version-number.json", StateStatus::NotTakenOver, StateUnreadableReason::NewerVersion, "", true},
        {"version-none.json", StateStatus::NotTakenOver, StateUnreadableReason::NewerVersion, "", true},
        {"version-2-text.json", StateStatus::Content, StateUnreadableReason::None, "3.0", false},
        {"version-3.0.0.json", StateStatus::Content, StateUnreadableReason::None, "3.0", false},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::string text = fixtureText(row.fixture);
        const auto state = readText(text);
        EXPECT_EQ(state->getStatus(), row.status);
        EXPECT_EQ(state->getUnreadableReason(), row.reason);
        EXPECT_EQ(state->getVersion().toString(0), cString(row.version));
        if (row.keptWhole) {
            // For a document kept whole the requested parts do not matter: None still gives
            // everything back. Both sides pass through the parser, so spacing in the fixture has
            // no effect.
            EXPECT_EQ(state->toJson(StateType::None).dump(), parseDocument(text).dump());
            // A copy keeps the document too.
            EXPECT_EQ(cState(*state).toJson(StateType::All).dump(), parseDocument(text).dump());
        }
    }
    // The parts read from a newer document stay on the state.
    const auto newer = readText(fixtureText("version-3.0.1.json"));
    EXPECT_EQ(newer->getName(), cString("From a newer program"));
    EXPECT_EQ(newer->getViewState()->getMainView(), ViewKind::Coronal);
    // The 2.0 exchange ran for "2".
    EXPECT_EQ(readText(fixtureText("version-2-text.json"))->getPlanesState()->planes.back().viewWidth, 1.0f);
    // A top-level version wins over the one under "state".
    EXPECT_EQ(readText(fixtureText("version-3.0.0.json"))->getThumbnail().toString(), cString());
}

TEST_F(cStateJsonTest, RefusesWhatIsNoStateDocumentNamingTheOrigin) {
    struct sRow {
        const char* fixture;
        const char* message;  // its start
    };
    // The parser's own wording for the truncated text is not fixed here, only the origin in front
    // of it.
    const sRow rows[] = {
        {"bad-plane-name.json", "bookmark.json: Invalid cross section name: axial"},
        {"not-an-object.json", "bookmark.json: State document is not a JSON object"},
        {"truncated.json", "bookmark.json: "},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.fixture);
        try {
            (void)readStateText(fixtureText(row.fixture), cString("bookmark.json"));
            ADD_FAILURE() << "read";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_TRUE(failure.message.startsWith(cString(row.message))) << failure.message.toStdString();
            // "bookmark.json: " is 15 characters long, so there must be some text after the
            // origin.
            EXPECT_GT(failure.message.length(), 15);
        }
    }
    // The state keeps what was read before the planes, and stays empty.
    cState state;
    // Calls readJson directly, because readStateText throws and leaves no state to look at.
    EXPECT_THROW(state.readJson(parseDocument(fixtureText("bad-plane-name.json"))), zemCore::cExceptionBase);
    EXPECT_EQ(state.getStatus(), StateStatus::Empty);
    EXPECT_EQ(state.getName(), cString("Bad plane"));
    EXPECT_TRUE(state.getStructureState() && !state.getPlanesState());
    // A document that is not an object is refused here as well, and the state is still empty
    // afterwards.
    EXPECT_THROW(state.readJson(json11::Json(3)), zemCore::cExceptionBase);
    EXPECT_EQ(state.getStatus(), StateStatus::Empty);
    // A state that never finished reading has no version to write.
    EXPECT_EQ(state.toJson(StateType::All)["version"].string_value(), "");
}

// Written once, the link is read and written again to the same text.
TEST_F(cStateJsonTest, WritesAPercentInTheLinkSoThatItReadsBack) {
    struct sRow {
        const char* url;
        const char* written;
    };
    // "%41" comes back as a plain A, but "%25" has to stay encoded, as a bare percent would be
    // read as the start of an escape. In the last row the query becomes "%?%" and the rest is
    // kept. Writing encodes only the percent before the first "?", giving "%25?%?p=%25". Read
    // again, that yields the same query.
    const sRow rows[] = {
        {"https://share.example/s/AB12", "https://share.example/s/AB12"},
        {"https://share.example/s/a%2520b?q=1%25", "https://share.example/s/a%2520b?q=1%25"},
        {"https://share.example/s?q=%41#x%25y", "https://share.example/s?q=A#x%25y"},
        // The query is decoded up to a "?" inside it and kept from there on.
        {"https://share.example/s?next=/a?b&p=50%25", "https://share.example/s?next=/a?b&p=50%25"},
        {"https://share.example/s?n=%25%3F%25?p=%25", "https://share.example/s?n=%25?%?p=%25"},
    };
    // The link is pasted into the JSON text as it is, so a row must not contain quotes or
    // backslashes.
    const auto writtenLink = [](const std::string& url) {
        return readText(std::string(R"({"version": "3.0", "url": ")") + url + R"("})")
            ->toJson(StateType::All)["url"]
            .string_value();
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.url);
        const std::string written = writtenLink(row.url);
        EXPECT_EQ(written, row.written);
        // The first writing may change the link, but the second may not.
        EXPECT_EQ(writtenLink(written), written);
    }
}

TEST_F(cStateJsonTest, KeepsACreationTimeOnlyWithItsDate) {
    struct sRow {
        const char* created;
        const char* written;  // none for an empty text
    };
    // A date without a time is kept and gets midnight. A time without a readable date is dropped
    // entirely, so that no time of day is written without its day.
    const sRow rows[] = {
        {"03/15/2024_14:05:09:7", "03/15/2024_14:05:09:7"},
        {"03/15/2024_", "03/15/2024_00:00:00:0"},
        {"yesterday_02:53:58:0", ""},
        {"_02:53:58:0", ""},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.created);
        const json11::Json first =
            readText(std::string(R"({"version": "3.0", "created": ")") + row.created + R"("})")->toJson(StateType::All);
        EXPECT_EQ(first["created"].string_value(), row.written);
        // The text written first, including an empty creation time, must read and write to itself.
        EXPECT_EQ(readText(first.dump())->toJson(StateType::All).dump(), first.dump());
    }
}

// A float would hold them as infinite, which is written as null and read
// as 0: they read as 0 at once.
TEST_F(cStateJsonTest, ReadsNumbersBeyondAFloatAsZero) {
    // A float ends near 3.4e38, so 1e300 and -1e39 are too large for it, and 1e999 is already
    // infinite as a double. Only the number concerned becomes 0: the y of 2 next to it is kept,
    // and the missing z is 0 as usual.
    const json11::Json first =
        readText(R"({"version": "3.0", "state": {"mpr": {"viewWidthMM": 1e300, "transform": {"rotation": )"
                 R"({"angle": -1e39, "axis": {"x": 1, "y": 0, "z": 0}}, "translation": {"x": 1e999, "y": 2}}}}})")
            ->toJson(StateType::All);
    const json11::Json& mpr = first["state"]["mpr"];
    EXPECT_EQ(mpr["viewWidthMM"].dump(), "0");
    EXPECT_EQ(mpr["transform"]["rotation"]["angle"].dump(), "0");
    EXPECT_EQ(mpr["transform"]["translation"].dump(), R"({"x": 0, "y": 2, "z": 0})");
    EXPECT_EQ(readText(first.dump())->toJson(StateType::All).dump(), first.dump());
}

TEST_F(cStateJsonTest, RefusesADocumentOverItsSizeBeforeReadingIt) {
    const std::string head = R"({"version": "3.0", "name": ")";
    const std::string tail = R"("})";
    // The filler makes the text exactly one byte longer than allowed: 16 MiB is 16777216, hence
    // the 16777217 in the message. The text is valid JSON otherwise, so nothing but its size can
    // cause the refusal.
    std::string text = head + std::string(largestStateText - head.size() - tail.size() + 1, 'a') + tail;
    try {
        (void)readStateText(text, cString("share"));
        ADD_FAILURE() << "read";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, cString("share: State document of 16777217 bytes is over the 16 MiB a state may have"));
    }
}

// The rotation of "mpr" changes a little at every reading (its angle and
// axis lose the quaternion's length): it is compared by number, the rest by
// text.
void expectSameDocument(const json11::Json& a, const json11::Json& b) {
    const json11::Json& ra = a["state"]["mpr"]["transform"]["rotation"];
    const json11::Json& rb = b["state"]["mpr"]["transform"]["rotation"];
    // The tolerance grows with the angle. The small constant is for an angle of 0, where the
    // relative part disappears.
    EXPECT_NEAR(ra["angle"].number_value(), rb["angle"].number_value(), 1e-6 * std::abs(ra["angle"].number_value()) + 1e-9);
    for (const char* axis : {"x", "y", "z"})
        EXPECT_NEAR(ra["axis"][axis].number_value(), rb["axis"][axis].number_value(), 1e-6);
    const auto strip = [](const json11::Json& document) {
        std::string text = document.dump();
        const std::string rotation = document["state"]["mpr"]["transform"]["rotation"].dump();
        // Without an "mpr" the rotation dumps as "null", and the search could cut an unrelated
        // null out of the text, so nothing is erased in that case.
        if (const auto at = text.find(rotation); !document["state"]["mpr"].is_null() && at != std::string::npos)
            text.erase(at, rotation.size());
        return text;
    };
    EXPECT_EQ(strip(a), strip(b));
}

TEST(cStateJsonRoundTripTest, EveryFixtureSettlesAfterItsFirstWriting) {
    // The version 1 documents are converted against a loaded dataset, so the environment is given
    // the identifier that they refer to.
    cStateTestEnvironment environment("org.qma.one");
    for (const auto& entry : std::filesystem::directory_iterator(kData)) {
        const std::string name = entry.path().filename().string();
        // These three are refused with an exception, which the test for refused documents covers.
        if (name == "bad-plane-name.json" || name == "not-an-object.json" || name == "truncated.json") continue;
        SCOPED_TRACE(name);
        const json11::Json first = readText(fixtureText(name))->toJson(StateType::All);
        const json11::Json second = readText(first.dump())->toJson(StateType::All);
        const json11::Json third = readText(second.dump())->toJson(StateType::All);
        // Compared before the exception below, so that every readable fixture has to be settled by
        // its second writing at the latest.
        expectSameDocument(second, third);
        // A state of version 1.0 holds a thumbnail in the thumbnails folder,
        // which the reader removes: it settles at the second writing.
        if (first["thumbnail"].string_value().rfind("thumbnails/", 0) == 0) continue;
        expectSameDocument(first, second);
    }

    // States captured from the application, too.
    auto captured = std::make_shared<cState>();
    captured->setName(cString("Captured"));
    captured->captureFromApplication();
    const json11::Json once = captured->toJson(StateType::All);
    // A captured state has no older form to convert and must survive its first round trip
    // unchanged.
    expectSameDocument(once, readText(once.dump())->toJson(StateType::All));
}

TEST(cStateLegacyJsonTest, ConvertsTheOldViewsOfAKnownDataset) {
    cStateTestEnvironment environment("org.qma.one");
    const auto state = readText(fixtureText("v1-qma-angle0.json"));
    EXPECT_EQ(state->getStatus(), StateStatus::Content);
    EXPECT_EQ(state->getVersion().toString(1), cString("3.0"));
    EXPECT_EQ(state->getName(), cString("Old knee"));
    EXPECT_EQ(state->getThumbnail().toString(), cString("thumbnails/4f2a-knee.png"));
    EXPECT_EQ(state->getDatasetReference().getIdentifier(), cString("org.qma.one"));
    ASSERT_TRUE(state->getStructureState());
    ASSERT_TRUE(state->getPlanesState());
    EXPECT_TRUE(state->getPlanesState()->planes.empty());
    EXPECT_EQ(state->getViewState()->getMainView(), ViewKind::Transverse);
    const c3DState& view = *state->get3DState();
    EXPECT_EQ(view.target, zemMath::Vector3<float>(281.44f, 163.68f, 938.0f));
    // Seen from the target, the eye is at (-20.8, 2436.32, -313). The 90 degree document below
    // turns this about z to (-2436.32, -20.8, -313), which added to the same target gives its
    // expected position.
    EXPECT_NEAR(view.position.x, 260.64f, 1e-3);
    EXPECT_NEAR(view.position.y, 2600.0f, 1e-3);
    EXPECT_NEAR(view.position.z, 625.0f, 1e-3);
    EXPECT_EQ(view.up, zemMath::Vector3<float>(0, 0, -1));
    EXPECT_EQ(view.viewPlaneWidth, 300.0f);
    EXPECT_EQ(view.viewPlaneHeight, 200.0f);
    EXPECT_EQ(view.centerOfRotation, view.target);
    EXPECT_EQ(view.skinOpacity, 0.5f);

    // Placed on the loaded dataset's colour volume.
    const auto volume = environment.one->getColorVolume(0);
    const auto bounds = volume->getBounds();
    ASSERT_TRUE(state->getMPRState());
    // The stored x and y count from the centre of the volume, here 2 and -1 away from it, while z
    // is taken as it is.
    EXPECT_EQ(state->getMPRState()->transform.getTranslation(),
              zemMath::Vector3<float>(volume->getCenter().x + 2.0f, volume->getCenter().y - 1.0f, 3.0f));
    // The width is limited to the larger of the volume's extents in x and y, so the 20 holds only
    // if the volume is at least that wide.
    EXPECT_EQ(state->getMPRState()->viewWidthMM,
              std::min(20.0f, std::max(bounds.maximum.x - bounds.minimum.x, bounds.maximum.y - bounds.minimum.y)));

    // Held in a variable because the reference below points into the state.
    const auto turnedState = readText(fixtureText("v1-qma-angle90.json"));
    const c3DState& turned = *turnedState->get3DState();
    EXPECT_NEAR(turned.position.x, -2154.88f, 1e-2);
    EXPECT_NEAR(turned.position.y, 142.88f, 1e-2);
    EXPECT_NEAR(turned.position.z, 625.0f, 1e-2);

    const auto hip = readText(fixtureText("v1-qfe.json"));
    // Panned by 10 along the side of the view (the eye turned half round
    // to (0, 1776.88, 1471.68)) and by -5 along z.
    EXPECT_NEAR(hip->get3DState()->target.x, 266.08f + 9.8691f, 1e-3);
    EXPECT_NEAR(hip->get3DState()->target.y, 148.32f + 1.6125f, 1e-3);
    EXPECT_NEAR(hip->get3DState()->target.z, 735.84f - 5.0f, 1e-3);
    EXPECT_EQ(hip->getViewState()->getMode(), ViewMode::Touch);
    EXPECT_FALSE(hip->getMPRState());
    EXPECT_EQ(hip->getThumbnail().toString(), cString("thumbnails/.png"));

    const auto elsewhere = readText(fixtureText("v1-unknown-dataset.json"));
    // With a dataset the conversion does not know, up remains zero, where the known dataset above
    // has (0, 0, -1).
    EXPECT_EQ(elsewhere->get3DState()->position, zemMath::Vector3<float>(0, 0, 4));
    EXPECT_EQ(elsewhere->get3DState()->up, zemMath::Vector3<float>());
    EXPECT_EQ(elsewhere->get3DState()->viewPlaneWidth, 25.0f);

    const auto notLoaded = readText(fixtureText("v1-dataset-not-loaded.json"));
    EXPECT_EQ(notLoaded->getStatus(), StateStatus::Content);
    // Placing the MPR needs the volume of a loaded dataset. Without one that part is left out, but
    // the document still counts as read.
    EXPECT_FALSE(notLoaded->getMPRState());
    EXPECT_EQ(notLoaded->getViewState()->getMode(), ViewMode::Atlas);
}

TEST(cStateLegacyJsonTest, KeepsAFailedConversionWhole) {
    // Without the application's services the structure state cannot be read.
    const std::string text = fixtureText("v1-qma-angle0.json");
    // This is a plain TEST because the fixture class would install the services whose absence
    // makes the conversion fail.
    cState state;
    state.readJson(parseDocument(text));
    EXPECT_EQ(state.getStatus(), StateStatus::NotTakenOver);
    EXPECT_EQ(state.getUnreadableReason(), StateUnreadableReason::VersionOneUnread);
    EXPECT_EQ(state.getName(), cString("Old knee"));
    // The state reports the current version although the conversion failed. What it writes is
    // still the old document, so the status has to be asked to tell the two cases apart.
    EXPECT_EQ(state.getVersion().toString(1), cString("3.0"));
    EXPECT_EQ(state.toJson(StateType::All).dump(), parseDocument(text).dump());
}

// The services are installed before the thread starts and removed only after it has been joined,
// as the worker reads through them. An exception leaving the worker would end the whole test
// program.
TEST(cStateJsonThreadTest, ReadsOnAWorkerThread) {
    const auto services = std::make_shared<cRecordingStateServices>();
    installStateServices(services);
    const std::string text = fixtureText("v3-full.json");
    std::string written;
    std::thread worker([&] { written = readText(text)->toJson(StateType::All).dump(); });
    worker.join();
    // The two texts can be equal only because this document has its own identifier; without one,
    // each reading would create a new one. The join also makes the worker's result visible here.
    EXPECT_EQ(written, readText(text)->toJson(StateType::All).dump());
    installStateServices(nullptr);
}

}  // namespace
