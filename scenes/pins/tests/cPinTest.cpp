/*
 * Pins down the behaviour of a single cPin: its defaults, when it notifies, how it derives the
 * text normal, and how its label follows the bound structure. Most rules sit in three
 * parameterised tables, whose rows carry an action or input and the exact result expected. The
 * notification tests compare the whole sequence of events as one text, so an extra, missing or
 * reordered event fails. The label tests depend on a class-wide label language, which has to be
 * set before a pin is made or bound. The last tests cover copying and assignment, which treat
 * listeners and identity differently from plain values.
 */
#include "scenes/pins/cPin.h"
#include "scenes/pins/tests/PinTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using zemMath::Color3;
using zemMath::Vector3;
using zemVolumeApp::cPin;
using zemVolumeApp::PinSetType;
using namespace zemVolumeAppTest;

namespace {

// The notifications of one pin as text: "will", "changed", "text:true".
class cPinEventLog {
public:
    // The listeners capture this and are not removed here, so the log must stay where it is and
    // the pin must not notify once the log is gone. In the tests the log is declared after its pin
    // and used only while both live.
    explicit cPinEventLog(cPin& pin) {
        pin.willChange.addListener(1, [this] { add("will"); });
        pin.changed.addListener(1, [this] { add("changed"); });
        pin.textVisibilityChanged.addListener(1, [this](bool visible) { add(visible ? "text:true" : "text:false"); });
    }
    std::string text;

private:
    // Entries are joined by one space with none in front, so an untouched pin gives "" and one
    // change gives "will changed".
    void add(const std::string& entry) { text += text.empty() ? entry : " " + entry; }
};

// Without a structure the pin starts as FreeText, and its id 0 is what the SameStructureId row
// sets again.
std::shared_ptr<cPin> makePlainPin() {
    return std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
}

}  // namespace

// The constructor picks the text state from the structure: with one the pin starts as
// StructureText, with nullptr as FreeText. The other defaults are the same for both, whatever the
// set type.
TEST(cPinTest, NewPinDefaults) {
    auto femur = makePinTestStructure(5, "Femur", "");
    const cPin bound(PinSetType::Dataset, 5, femur);
    const cPin loose(PinSetType::User3D, 0, nullptr);

    EXPECT_EQ(bound.getStructureTextState(), cPin::StructureText);
    EXPECT_TRUE(bound.isStructureAvailable());
    EXPECT_EQ(bound.getStructure(), femur);
    EXPECT_EQ(loose.getStructureTextState(), cPin::FreeText);
    EXPECT_FALSE(loose.isStructureAvailable());
    for (const cPin* pin : {&bound, &loose}) {
        EXPECT_EQ(pin->getPinId().length(), 36);
        EXPECT_EQ(pin->getColor(), Color3<float>(1.0f, 0.0f, 0.0f));
        // The rows called DefaultUp and SameNormalSpace rely on these two default axes.
        EXPECT_EQ(pin->getNormalSpaceUp(), Vector3<float>(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(pin->getNormalSpaceX(), Vector3<float>(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(pin->getDirection(), Vector3<float>());
        EXPECT_FALSE(pin->isVisible());
        EXPECT_FALSE(pin->isTextVisible());
    }
    // Identifiers are made per pin, so the test can fix only their length and that two pins
    // differ.
    EXPECT_NE(bound.getPinId(), loose.getPinId());
    EXPECT_EQ(bound.getPinSetType(), PinSetType::Dataset);
}

// The log is the complete sequence expected from the action. The name becomes the suffix of the
// test name, so it must be unique in the table and use only letters, digits and underscores.
struct sNotificationCase {
    const char* name;
    std::function<void(cPin&)> action;
    const char* log;
};

class cPinNotificationTest : public testing::TestWithParam<sNotificationCase> {};

// Position and direction are set before the log is attached, so their notifications are not
// recorded. Rows that set (1, 2, 3) again therefore test the case where nothing changes.
TEST_P(cPinNotificationTest, FiresOnePairPerChangeOrBatch) {
    auto pin = makePlainPin();
    pin->setPosition(Vector3<float>(1.0f, 2.0f, 3.0f));
    pin->setDirection(Vector3<float>(1.0f, 2.0f, 3.0f));
    cPinEventLog log(*pin);
    GetParam().action(*pin);
    EXPECT_EQ(log.text, GetParam().log);
}

// Setters that compare stay silent on an equal value; a real change gives one will and one
// changed. A text visibility change adds its own event, which comes after changed outside a batch.
INSTANTIATE_TEST_SUITE_P(
    Sequences, cPinNotificationTest,
    testing::Values(
        sNotificationCase{"SamePosition", [](cPin& pin) { pin.setPosition(Vector3<float>(1.0f, 2.0f, 3.0f)); }, ""},
        sNotificationCase{"NewPosition", [](cPin& pin) { pin.setPosition(Vector3<float>(0.0f, 2.0f, 3.0f)); },
                          "will changed"},
        sNotificationCase{"TwoSettersInABatch",
                          [](cPin& pin) {
                              // Both setters change a value, yet the batch merges their
                              // notifications into a single pair.
                              pin.beginBatch();
                              pin.setColor(Color3<float>(0.0f, 1.0f, 0.0f));
                              pin.setVisible(true);
                              pin.endBatch();
                          },
                          "will changed"},
        sNotificationCase{"EmptyBatch",
                          [](cPin& pin) {
                              // A batch does not check whether anything changed: opening and
                              // closing it is enough to fire the pair.
                              pin.beginBatch();
                              pin.endBatch();
                          },
                          "will changed"},
        sNotificationCase{"NestedBatches",
                          [](cPin& pin) {
                              // Only the outermost batch notifies. If the inner endBatch fired, or
                              // the label set after it did, the log would hold more than one pair.
                              pin.beginBatch();
                              pin.beginBatch();
                              pin.setVisible(true);
                              pin.endBatch();
                              pin.setLabel(zemCore::cString("a"));
                              pin.endBatch();
                          },
                          "will changed"},
        sNotificationCase{"TextShown", [](cPin& pin) { pin.setTextVisible(true); }, "will changed text:true"},
        sNotificationCase{"TextShownInsideABatch",
                          [](cPin& pin) {
                              // The text event is not held back by the batch. It fires at the
                              // setter, while changed waits for endBatch, so the order is the
                              // reverse of the TextShown row.
                              pin.beginBatch();
                              pin.setTextVisible(true);
                              pin.endBatch();
                          },
                          "will text:true changed"},
        sNotificationCase{"TextAlreadyHidden", [](cPin& pin) { pin.setTextVisible(false); }, ""},
        sNotificationCase{"SameNormalSpace",
                          [](cPin& pin) {
                              // These are the default axes, so nothing differs, but setNormalSpace
                              // notifies all the same, unlike setPosition.
                              pin.setNormalSpace(Vector3<float>(0.0f, 0.0f, -1.0f), Vector3<float>(1.0f, 0.0f, 0.0f));
                          },
                          "will changed"},
        sNotificationCase{"SameDirectionNormalCurrent",
                          [](cPin& pin) { pin.setDirection(Vector3<float>(1.0f, 2.0f, 3.0f)); }, ""},
        sNotificationCase{"SameDirectionNormalStale",
                          [](cPin& pin) {
                              // The batch gives the first pair. The second comes from
                              // setDirection: the direction is equal, but the text normal (9, 9,
                              // 9) is no longer the derived (1, 2, 0), so the call counts as a
                              // change.
                              pin.beginBatch();
                              pin.setTextNormal(Vector3<float>(9.0f, 9.0f, 9.0f));
                              pin.endBatch();
                              pin.setDirection(Vector3<float>(1.0f, 2.0f, 3.0f));
                          },
                          "will changed will changed"},
        sNotificationCase{"SameStructureId", [](cPin& pin) { pin.setStructureId(0); }, ""},
        sNotificationCase{"EmptyStructure", [](cPin& pin) { pin.setStructure(nullptr); }, ""},
        sNotificationCase{"Structure",
                          [](cPin& pin) { pin.setStructure(makePinTestStructure(5, "Femur", "")); },
                          "will changed"},
        sNotificationCase{"AssignEqual", [](cPin& pin) { pin.assign(cPin(pin)); }, ""},
        sNotificationCase{"AssignOtherTextVisibility",
                          [](cPin& pin) {
                              // Taking over another text visibility through assign gives just the
                              // pair. The text:true event belongs to setTextVisible and does not
                              // appear here.
                              cPin other(pin);
                              other.setTextVisible(true);
                              pin.assign(other);
                          },
                          "will changed"}),
    [](const testing::TestParamInfo<sNotificationCase>& info) { return std::string(info.param.name); });

// An equal direction still has to replace a text normal set by hand. With up (0, 0, -1) and
// direction (1, 2, 3), v = up x direction = (2, -1, 0), and v x up = (1, 2, 0).
TEST(cPinTest, SameDirectionRestoresTheDerivedTextNormal) {
    auto pin = makePlainPin();
    pin->setDirection(Vector3<float>(1.0f, 2.0f, 3.0f));
    pin->setTextNormal(Vector3<float>(9.0f, 9.0f, 9.0f));
    pin->setDirection(Vector3<float>(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pin->getTextNormal(), Vector3<float>(1.0f, 2.0f, 0.0f));
}

struct sTextNormalCase {
    const char* name;
    Vector3<float> up, x, direction, expected;  // expected: v x up, v = up x direction (by hand)
};

class cPinTextNormalTest : public testing::TestWithParam<sTextNormalCase> {};

// The frame goes in before the direction, so that the normal is derived from the row's axes and
// not from the defaults.
TEST_P(cPinTextNormalTest, IsDerivedFromUpAndDirection) {
    const sTextNormalCase& row = GetParam();
    auto pin = makePlainPin();
    pin->setNormalSpace(row.up, row.x);
    pin->setDirection(row.direction);
    EXPECT_EQ(pin->getTextNormal(), row.expected);
}

// The x axis matters only when up and direction are parallel or nearly so. For (0.000001, 0, 1)
// the cross product is (0, -0.000001, 0), which counts as zero, so the result is (0, 1, 0) as for
// an exactly parallel direction.
INSTANTIATE_TEST_SUITE_P(
    Frames, cPinTextNormalTest,
    testing::Values(
        // The default up drops the direction's z; the result is not normalised.
        sTextNormalCase{"DefaultUp", {0, 0, -1}, {1, 0, 0}, {1, 2, 3}, {1, 2, 0}},
        sTextNormalCase{"NotNormalised", {0, 0, -1}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}},
        // Parallel to up: v is x, and x x up = (0, 1, 0).
        sTextNormalCase{"ParallelTakesX", {0, 0, -1}, {1, 0, 0}, {0, 0, 5}, {0, 1, 0}},
        sTextNormalCase{"NearlyParallelTakesX", {0, 0, -1}, {1, 0, 0}, {0.000001f, 0, 1}, {0, 1, 0}},
        // up (0, 1, 0), direction (1, 0, 0): v = (0, 0, -1), v x up = (1, 0, 0).
        sTextNormalCase{"OtherUp", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
        // up (0, 1, 0) parallel: v = x = (0, 0, 1), x x up = (-1, 0, 0).
        sTextNormalCase{"OtherUpParallel", {0, 1, 0}, {0, 0, 1}, {0, -3, 0}, {-1, 0, 0}}),
    [](const testing::TestParamInfo<sTextNormalCase>& info) { return std::string(info.param.name); });

// Femur (5): default name "Femur", "Fémur" in the test language; Tibia (6)
// "Tibia" and "Tibia-t".
struct sLabelCase {
    const char* name;
    // A function and not a finished pin, because the table is built before any test body runs,
    // when the test language is not yet set.
    std::function<std::shared_ptr<cPin>()> make;
    std::function<void(cPin&)> action;
    std::int32_t state;
    const char* label;
};

// The pin gets an id but no structure object; a row binds one later through setStructure. Without
// isStructureText in the JSON its state is Undecided.
static std::shared_ptr<cPin> pinFromJson(const std::string& text) {
    return cPin::constructFromJson(PinSetType::Dataset, parsePinTestJson(text));
}

// Gives a pin that has its structure and also a chosen state, which the constructor alone cannot
// do: it would start as StructureText. Reading the JSON afterwards replaces state and label, and
// Undecided is reached by leaving the flag out, as in {"id": 5, "label": {"name": "x"}}. The label
// is pasted in unescaped, so it must not contain quotes or backslashes.
static std::shared_ptr<cPin> boundPin(std::int32_t state, const char* label) {
    auto pin = std::make_shared<cPin>(PinSetType::Dataset, 5, makePinTestStructure(5, "Femur", "Fémur"));
    pin->readJson(parsePinTestJson(std::string(R"({"id": 5, "label": {"name": ")") + label + "\"" +
                                   (state == cPin::Undecided ? ""
                                    : state == cPin::StructureText ? R"(, "isStructureText": true)"
                                                                   : R"(, "isStructureText": false)") +
                                   "}}"));
    return pin;
}

// Each call makes a new structure object, so binding twice never passes the same pointer.
static void bindFemur(cPin& pin) {
    pin.setStructure(makePinTestStructure(5, "Femur", "Fémur"));
}

static void label(cPin& pin, const char* text) {
    pin.setLabel(zemCore::cString(text));
}

class cPinLabelTest : public testing::TestWithParam<sLabelCase> {};

// The language object comes first and lives to the end of the test, so making the pin, binding it
// and setting its label all happen in the test language.
TEST_P(cPinLabelTest, FollowsTheStructureState) {
    const cScopedLabelLanguage language(pinTestLanguage);
    auto pin = GetParam().make();
    GetParam().action(*pin);
    EXPECT_EQ(pin->getStructureTextState(), GetParam().state);
    EXPECT_EQ(pin->getLabel().toStdString(), GetParam().label);
}

// The first binding settles an Undecided pin: an empty label with a nonzero id, or the default or
// translated name, becomes StructureText and ends as "Fémur"; other text becomes FreeText. A later
// setLabel keeps or gives StructureText for the default name "Femur", and stores it as written,
// without translating. Without a structure there is no name to compare with, so the state stays
// Undecided.
INSTANTIATE_TEST_SUITE_P(
    States, cPinLabelTest,
    testing::Values(
        sLabelCase{"UndecidedEmptyWithIdTakesTheName", [] { return pinFromJson(R"({"id": 5})"); }, bindFemur,
                   cPin::StructureText, "Fémur"},
        sLabelCase{"UndecidedEmptyWithoutIdIsFreeText", [] { return pinFromJson(R"({"id": 0})"); }, bindFemur,
                   cPin::FreeText, ""},
        sLabelCase{"UndecidedDefaultNameIsRenamed",
                   [] { return pinFromJson(R"({"id": 5, "label": {"name": "Femur"}})"); }, bindFemur,
                   cPin::StructureText, "Fémur"},
        sLabelCase{"UndecidedTranslatedNameStays",
                   [] { return pinFromJson(R"({"id": 5, "label": {"name": "Fémur"}})"); }, bindFemur,
                   cPin::StructureText, "Fémur"},
        sLabelCase{"UndecidedOtherTextIsFreeText",
                   [] { return pinFromJson(R"({"id": 5, "label": {"name": "Bone"}})"); }, bindFemur, cPin::FreeText,
                   "Bone"},
        sLabelCase{"FreeTextIsKept",
                   [] { return pinFromJson(R"({"id": 5, "label": {"name": "Femur", "isStructureText": false}})"); },
                   bindFemur, cPin::FreeText, "Femur"},
        sLabelCase{"NewPinIsNamedOnFirstBinding",
                   [] { return std::make_shared<cPin>(PinSetType::User3D, 5, makePinTestStructure(5, "Femur", "Fémur")); },
                   bindFemur, cPin::StructureText, "Fémur"},
        sLabelCase{"SecondBindingDoesNotRename", [] { return pinFromJson(R"({"id": 5})"); },
                   [](cPin& pin) {
                       // The first binding names the pin "Fémur". The name is applied once, so
                       // moving to the Tibia structure leaves the label as it is.
                       bindFemur(pin);
                       pin.setStructure(makePinTestStructure(6, "Tibia", "Tibia-t"));
                   },
                   cPin::StructureText, "Fémur"},
        sLabelCase{"FreeTextTurnsStructureTextToFreeText", [] { return boundPin(cPin::StructureText, "Fémur"); },
                   [](cPin& pin) { label(pin, "Mine"); }, cPin::FreeText, "Mine"},
        sLabelCase{"NameAgainLeavesFreeText", [] { return boundPin(cPin::StructureText, "Fémur"); },
                   [](cPin& pin) {
                       // "Mine" already makes the pin FreeText, and writing the structure's
                       // translated name afterwards does not bring StructureText back.
                       label(pin, "Mine");
                       label(pin, "Fémur");
                   },
                   cPin::FreeText, "Fémur"},
        sLabelCase{"DefaultNameKeepsStructureText", [] { return boundPin(cPin::StructureText, "Fémur"); },
                   [](cPin& pin) { label(pin, "Femur"); }, cPin::StructureText, "Femur"},
        sLabelCase{"UndecidedDefaultNameLabel", [] { return boundPin(cPin::Undecided, "x"); },
                   [](cPin& pin) { label(pin, "Femur"); }, cPin::StructureText, "Femur"},
        sLabelCase{"UndecidedTranslatedNameLabelIsFreeText", [] { return boundPin(cPin::Undecided, "x"); },
                   [](cPin& pin) { label(pin, "Fémur"); }, cPin::FreeText, "Fémur"},
        sLabelCase{"WithoutStructureStateStays", [] { return pinFromJson(R"({"id": 5})"); },
                   [](cPin& pin) { label(pin, "Femur"); }, cPin::Undecided, "Femur"}),
    [](const testing::TestParamInfo<sLabelCase>& info) { return std::string(info.param.name); });

// The language is static in cPin, so this holds only while tests that change it put it back. With
// the starting value 2 a bound pin takes the default name "Femur" and not "Fémur".
TEST(cPinTest, LabelLanguageStartsAtTheDefaultNames) {
    EXPECT_EQ(cPin::getLabelLanguage(), 2);
    auto pin = pinFromJson(R"({"id": 5})");
    bindFemur(*pin);
    EXPECT_EQ(pin->getLabel().toStdString(), "Femur");
}

// Once a structure is bound, its name wins even over a label marked as free text. The side "left"
// is appended as " - Left".
TEST(cPinTest, DisplayNameIsTheStructuresWithSideElseTheLabel) {
    auto pin = pinFromJson(R"({"id": 5, "label": {"name": "Mine", "isStructureText": false}})");
    EXPECT_EQ(pin->getDisplayName().toStdString(), "Mine");
    pin->setStructure(makePinTestStructure(5, "Femur", "Fémur", "left"));
    EXPECT_EQ(pin->getDisplayName().toStdString(), "Femur - Left");
}

TEST(cPinTest, CopyStartsWithoutListenersAndUnapplied) {
    const cScopedLabelLanguage language(pinTestLanguage);
    // The JSON says nothing about visibility. The copy is later expected to be visible, so a pin
    // read from JSON starts visible, while a newly constructed one starts hidden.
    auto original = pinFromJson(R"({"pinId": "p", "id": 5, "color": [255, 0, 0]})");
    bindFemur(*original);
    int fired = 0;
    // Added after bindFemur, whose own change would otherwise be counted.
    original->changed.addListener(1, [&] { ++fired; });

    cPin copy(*original);
    EXPECT_EQ(copy.getPinId().toStdString(), "p");
    EXPECT_EQ(copy.getLabel().toStdString(), "Fémur");
    EXPECT_EQ(copy.getColor(), original->getColor());
    EXPECT_EQ(copy.getStructure(), original->getStructure());
    EXPECT_TRUE(copy.isVisible());
    // A real change on the copy, which would raise the counter if the original's listeners had
    // been copied along.
    copy.setPosition(Vector3<float>(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(fired, 0);
    // Not applied in the copy: a first binding renames again.
    copy.setStructure(makePinTestStructure(6, "Tibia", "Tibia-t"));
    EXPECT_EQ(copy.getLabel().toStdString(), "Tibia-t");
}

// Two assignments share one log that is not reset, so the final "will changed" also proves that
// the first assignment fired nothing.
TEST(cPinTest, AssignComparesIdentifiersIgnoringCaseAndStructuresByIdentity) {
    auto pin = pinFromJson(R"({"pinId": "abc-1", "id": 5})");
    auto femur = makePinTestStructure(5, "Femur", "");
    pin->setStructure(femur);
    cPinEventLog log(*pin);

    cPin other(*pin);
    // The identifiers now differ only in case, which counts as equal: assign does nothing and the
    // pin keeps "abc-1".
    other.setPinId(zemCore::cString("ABC-1"));
    pin->assign(other);
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(pin->getPinId().toStdString(), "abc-1");

    // Same id and names but another object, which is enough to differ. Once anything differs,
    // assign takes over all values, so the identifier becomes "ABC-1" as well.
    other.setStructure(makePinTestStructure(5, "Femur", ""));
    other.setPosition(Vector3<float>(4.0f, 5.0f, 6.0f));
    pin->assign(other);
    EXPECT_EQ(log.text, "will changed");
    EXPECT_EQ(pin->getPinId().toStdString(), "ABC-1");
    EXPECT_EQ(pin->getStructure(), other.getStructure());
    EXPECT_EQ(pin->getPosition(), Vector3<float>(4.0f, 5.0f, 6.0f));
}
