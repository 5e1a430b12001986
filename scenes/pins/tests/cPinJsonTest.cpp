/*
 * Checks how a pin is read from JSON and how it is written back. The read cases pass one small
 * object each through constructFromJson and look at the value or fallback that results. The
 * round-trip cases write a pin with toJson, read it again and compare the two pins. Some values
 * change on the way: colours are cut to whole bytes, and a label whose origin was undecided comes
 * back as free text. The remaining tests look at the written form itself.
 */
#include "scenes/pins/cPin.h"
#include "scenes/pins/tests/PinTestSupport.h"

#include "core/text/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using zemMath::Color3;
using zemMath::Vector3;
using zemVolumeApp::cPin;
using zemVolumeApp::PinSetType;
using namespace zemVolumeAppTest;

namespace {

// The kind of the pin is an argument and does not come from the JSON, so the same text can be read
// as a pin of any kind.
std::shared_ptr<cPin> readPin(const std::string& text) {
    return cPin::constructFromJson(PinSetType::Dataset, parsePinTestJson(text));
}

// Directions that come from a quaternion carry rounding errors, so an exact comparison would fail.
void expectNear(const Vector3<float>& actual, const Vector3<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

}  // namespace

// One object to read and the check of the resulting pin. The name becomes part of the test's name,
// so it has to be unique and made of letters and digits.
struct sReadCase {
    const char* name;
    const char* json;
    std::function<void(const cPin&)> check;
};

class cPinReadTest : public testing::TestWithParam<sReadCase> {};

TEST_P(cPinReadTest, TakesTheFallbacks) {
    auto pin = readPin(GetParam().json);
    EXPECT_EQ(pin->getPinSetType(), PinSetType::Dataset);
    EXPECT_TRUE(pin->isVisible());
    GetParam().check(*pin);
}

// The id is captured by value because the returned function outlives this call.
static std::function<void(const cPin&)> structureIdIs(std::uint16_t id) {
    return [id](const cPin& pin) { EXPECT_EQ(pin.getStructureId(), id); };
}

static std::function<void(const cPin&)> directionIs(Vector3<float> direction) {
    return [direction](const cPin& pin) { expectNear(pin.getDirection(), direction); };
}

// Ids are cut to 16 bits: 70000 - 65536 gives 4464, -1 gives 65535, and 12.9 is truncated to 12.
// An "id" of null counts as absent and lets "structureId" step in, while a string counts as
// present and gives 0. Four direction numbers are a quaternion with w last that turns (1, 0, 0),
// so the zero quaternion leaves that vector as it is. Three numbers are the direction itself and
// keep their length: [0, 0, 2] stays 2 long.
INSTANTIATE_TEST_SUITE_P(
    Objects, cPinReadTest,
    testing::Values(
        sReadCase{"PinIdBeforeIdentifier", R"({"pinId": "a-b", "identifier": "c"})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getPinId().toStdString(), "a-b"); }},
        sReadCase{"IdentifierWithoutPinId", R"({"identifier": "c", "pinId": 3})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getPinId().toStdString(), "c"); }},
        sReadCase{"NewIdentifierWithoutEither", R"({"identifier": null})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getPinId().length(), 36); }},
        sReadCase{"IdBeforeStructureId", R"({"id": 12, "structureId": 34})", structureIdIs(12)},
        sReadCase{"NullIdTakesStructureId", R"({"id": null, "structureId": 34})", structureIdIs(34)},
        sReadCase{"StringIdIsZero", R"({"id": "12", "structureId": 34})", structureIdIs(0)},
        sReadCase{"CutTo16Bits", R"({"structureId": 70000})", structureIdIs(4464)},
        sReadCase{"MinusOneWraps", R"({"id": -1})", structureIdIs(65535)},
        sReadCase{"DoubleTruncated", R"({"id": 12.9})", structureIdIs(12)},
        sReadCase{"NoIdIsZero", R"({})", structureIdIs(0)},
        sReadCase{"NoLabel", R"({})",
                  [](const cPin& pin) {
                      // Undecided is a third state besides structure text and free text: nothing
                      // has said yet where the label comes from.
                      EXPECT_TRUE(pin.getLabel().isEmpty());
                      EXPECT_TRUE(pin.isTextVisible());
                      EXPECT_EQ(pin.getStructureTextState(), cPin::Undecided);
                      EXPECT_TRUE(pin.isStructureAvailable());
                  }},
        sReadCase{"Label", R"({"label": {"name": "Mine", "visible": false, "isStructureText": true}})",
                  [](const cPin& pin) {
                      EXPECT_EQ(pin.getLabel().toStdString(), "Mine");
                      // The label's "visible" hides only the text; the pin itself is still
                      // visible, as the shared part of the test checks.
                      EXPECT_FALSE(pin.isTextVisible());
                      EXPECT_EQ(pin.getStructureTextState(), cPin::StructureText);
                  }},
        sReadCase{"MistypedLabelMembers",
                  R"({"label": {"name": 4, "visible": "no", "isStructureText": 1}, "isStructureAvailable": 0})",
                  [](const cPin& pin) {
                      // Members of the wrong type count as absent. The 4 does not become text, and
                      // 1 and 0 do not become booleans, so the results are those of a pin without
                      // a label.
                      EXPECT_TRUE(pin.getLabel().isEmpty());
                      EXPECT_TRUE(pin.isTextVisible());
                      EXPECT_EQ(pin.getStructureTextState(), cPin::Undecided);
                      EXPECT_TRUE(pin.isStructureAvailable());
                  }},
        sReadCase{"Unavailable", R"({"isStructureAvailable": false, "label": {"isStructureText": false}})",
                  [](const cPin& pin) {
                      // A genuine false is taken in both places, unlike the 0 of the case above.
                      EXPECT_FALSE(pin.isStructureAvailable());
                      EXPECT_EQ(pin.getStructureTextState(), cPin::FreeText);
                  }},
        sReadCase{"PositionArray", R"({"position": [1, 2.5, -3]})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getPosition(), Vector3<float>(1.0f, 2.5f, -3.0f)); }},
        sReadCase{"PositionObject", R"({"position": {"x": 1, "z": -3}})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getPosition(), Vector3<float>(1.0f, 0.0f, -3.0f)); }},
        // A quarter turn about z takes (1, 0, 0) to (0, 1, 0).
        sReadCase{"DirectionQuaternion", R"({"direction": [0, 0, 0.70710678, 0.70710678]})",
                  directionIs({0.0f, 1.0f, 0.0f})},
        // Not of unit length: the rotation is the same, the direction unit.
        sReadCase{"DirectionQuaternionScaled", R"({"direction": [0, 0, 2, 2]})", directionIs({0.0f, 1.0f, 0.0f})},
        sReadCase{"DirectionZeroQuaternion", R"({"direction": [0, 0, 0, 0]})", directionIs({1.0f, 0.0f, 0.0f})},
        sReadCase{"DirectionVector", R"({"direction": [0, 0, 2]})", directionIs({0.0f, 0.0f, 2.0f})},
        sReadCase{"DirectionObject", R"({"direction": {"y": -1}})", directionIs({0.0f, -1.0f, 0.0f})},
        sReadCase{"DirectionAbsent", R"({})", directionIs({0.0f, 0.0f, 0.0f})},
        sReadCase{"ColorArray", R"({"color": [255, 0, 51]})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getColor(), Color3<float>(1.0f, 0.0f, 51 / 255.0f)); }},
        sReadCase{"ColorObject", R"({"color": {"red": 0, "green": 102, "blue": 255}})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getColor(), Color3<float>(0.0f, 102 / 255.0f, 1.0f)); }},
        sReadCase{"NoColorIsBlack", R"({})",
                  [](const cPin& pin) { EXPECT_EQ(pin.getColor(), Color3<float>(0.0f, 0.0f, 0.0f)); }}),
    [](const testing::TestParamInfo<sReadCase>& info) { return std::string(info.param.name); });

struct sRoundTripCase {
    const char* name;
    const char* label;  // the label object as read first
    // The state expected after writing and reading again, which need not be the state read first.
    std::int32_t state;
};

class cPinRoundTripTest : public testing::TestWithParam<sRoundTripCase> {};

TEST_P(cPinRoundTripTest, ComesBackAsWritten) {
    // The text stops after the "label" key; the label object of the case and the closing brace
    // complete it.
    auto pin = readPin(std::string(R"({"pinId": "p-1", "id": 300, "isStructureAvailable": false,
                                       "position": [1.25, -2, 3], "direction": [0, 0.5, 0.25], "label": )") +
                       GetParam().label + "}");
    pin->setColor(Color3<float>(0.5f, 1.0f / 3.0f, 1.0f));
    // toJson gets true so that the label is written too. With false it is left out, and its text
    // and state could not come back.
    auto back = cPin::constructFromJson(PinSetType::User3D, pin->toJson(true));

    EXPECT_EQ(back->getPinId().toStdString(), "p-1");
    EXPECT_EQ(back->getStructureId(), 300);
    EXPECT_EQ(back->getLabel(), pin->getLabel());
    EXPECT_EQ(back->getStructureTextState(), GetParam().state);
    EXPECT_EQ(back->isTextVisible(), pin->isTextVisible());
    EXPECT_FALSE(back->isStructureAvailable());
    EXPECT_EQ(back->getPosition(), pin->getPosition());
    EXPECT_EQ(back->getDirection(), pin->getDirection());
    EXPECT_TRUE(back->isVisible());
    // trunc(c x 255) / 255.
    EXPECT_EQ(back->getColor(), Color3<float>(127 / 255.0f, 85 / 255.0f, 1.0f));
}

// The written form knows only true and false for isStructureText, so an undecided label is written
// as false and read back as free text.
INSTANTIATE_TEST_SUITE_P(
    LabelStates, cPinRoundTripTest,
    testing::Values(sRoundTripCase{"StructureTextStays", R"({"name": "A", "isStructureText": true})",
                                   cPin::StructureText},
                    sRoundTripCase{"FreeTextStays", R"({"name": "A", "visible": false, "isStructureText": false})",
                                   cPin::FreeText},
                    sRoundTripCase{"UndecidedComesBackFree", R"({"name": "A"})", cPin::FreeText}),
    [](const testing::TestParamInfo<sRoundTripCase>& info) { return std::string(info.param.name); });

TEST(cPinJsonTest, WritesSortedKeysAndIntegerColours) {
    auto pin = readPin(R"({"pinId": "p", "id": 7, "position": [1, 2, 3], "direction": [0, 0, 1],
                           "label": {"name": "A", "visible": true, "isStructureText": true}})");
    pin->setColor(Color3<float>(0.5f, 0.2f, 1.0f));

    const json11::Json written = pin->toJson(true);
    // The id was read from "id" but is written as "structureId". The colour is scaled to bytes:
    // 0.5 gives 127 and 0.2 gives 51.
    EXPECT_EQ(written, parsePinTestJson(R"({"pinId": "p", "structureId": 7, "isStructureAvailable": true,
        "position": [1, 2, 3], "direction": [0, 0, 1], "color": [127, 51, 255],
        "label": {"name": "A", "visible": true, "isStructureText": true}})"));
    // A component that kept its fraction, such as 127.5, would show a point here.
    for (std::size_t index = 0; index < 3; ++index) EXPECT_EQ(written["color"][index].dump().find('.'), std::string::npos);

    const std::string text = zemCore::dumpJSONPretty(written);
    std::size_t at = 0;
    // The keys are listed alphabetically, and each must be found further on than the one before.
    // The first passes against 0 because the opening brace stands there.
    for (const char* key : {"\"color\"", "\"direction\"", "\"isStructureAvailable\"", "\"label\"", "\"pinId\"",
                            "\"position\"", "\"structureId\""}) {
        const std::size_t found = text.find(key);
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at) << key << " in " << text;
        at = found;
    }
    EXPECT_NE(text.find("\"color\": [127, 51, 255]"), std::string::npos) << text;

    EXPECT_FALSE(pin->toJson(false).object_items().contains("label"));
}

TEST(cPinJsonTest, ColourBytesAreClampedToTheirRange) {
    auto pin = readPin("{}");
    // Scaled by 255 these would be -127.5 and 510, which do not fit a byte, so they have to end at
    // 0 and 255.
    pin->setColor(Color3<float>(-0.5f, 2.0f, 1.0f));
    EXPECT_EQ(pin->toJson(false)["color"], parsePinTestJson("[0, 255, 255]"));
    // Byte colours are written as they are, without the scaling by 255.
    EXPECT_EQ(cPin::colorToJson(Color3<unsigned char>(1, 2, 3)), parsePinTestJson("[1, 2, 3]"));
}
