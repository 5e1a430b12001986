/*
 * Checks the JSON writers and readers for vectors, quaternions and rigid transforms, and the
 * readers for colours and integer points. Writers are compared with exact text, then their output
 * is sent through text and read back in each combination of the two form flags. The remaining
 * tests feed hand-written JSON to the readers to fix what they return for missing members, wrong
 * types and numbers out of range.
 */
#include "core/math/MathJson.h"

#include "host/testing/JsonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using json11::Json;
using namespace zemMath;

namespace {

// The check on the error is non-fatal, so a bad literal is reported with its text and the test
// goes on with whatever value the parser returned.
Json parsed(const std::string& text) {
    std::string error;
    Json value = Json::parse(text, error);
    EXPECT_EQ(error, "") << text;
    return value;
}

// Through the text, as the values travel in files.
Json throughText(const Json& value) {
    return parsed(value.dump());
}

// Compares component by component within a few float steps. A quaternion and its negation describe
// the same rotation but do not match here; use isEquivalent where the sign may differ.
void expectQuaternion(const Quaternion& q, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(q.x, x);
    EXPECT_FLOAT_EQ(q.y, y);
    EXPECT_FLOAT_EQ(q.z, z);
    EXPECT_FLOAT_EQ(q.w, w);
}

// The two flags are independent. In the angle-axis form asArray applies to the axis, otherwise to
// the quaternion itself; a transform's translation follows it as well.
struct sForm {
    bool asAngleAxis;
    bool asArray;
};

constexpr sForm AllForms[] = {{false, false}, {false, true}, {true, false}, {true, true}};

}  // namespace

TEST(MathJsonTest, WritersGiveTheArrayAndObjectForms) {
    EXPECT_EQ(vector3ToJSON({1, 2, 3}, true).dump(), "[1, 2, 3]");
    EXPECT_EQ(vector3ToJSON({1, 2, 3}, false).dump(), "{\"x\": 1, \"y\": 2, \"z\": 3}");
    // The long digits are the float 0.1f widened to double and printed in full. Shortening them in
    // the writer would change this text.
    EXPECT_EQ(vector2ToJSON({0.1f, -2.5f}, true).dump(), "[0.10000000149011612, -2.5]");
    EXPECT_EQ(vector2ToJSON({0.1f, -2.5f}, false).dump(), "{\"x\": 0.10000000149011612, \"y\": -2.5}");
    EXPECT_EQ(quaternionToJSON({0, 0, 0, 1}, false, true).dump(), "[0, 0, 0, 1]");
    // Members appear in sorted order because json11 keeps objects in an ordered map, so w comes
    // before x.
    EXPECT_EQ(quaternionToJSON({0.5f, 0, 0, -1}, false, false).dump(), "{\"w\": -1, \"x\": 0.5, \"y\": 0, \"z\": 0}");
    // The identity has no axis to normalise.
    EXPECT_EQ(quaternionToJSON({0, 0, 0, 1}, true, true).dump(), "{\"angle\": 0, \"axis\": [0, 0, 0]}");
    EXPECT_EQ(quaternionToJSON({0, 0, 0, 1}, true, false).dump(),
              "{\"angle\": 0, \"axis\": {\"x\": 0, \"y\": 0, \"z\": 0}}");

    const RigidBodyTransformT<float> transform({1, 2, 3}, {0, 0, 0, 1});
    EXPECT_EQ(rigidBodyTransformToJSON(transform, false, true).dump(),
              "{\"rotation\": [0, 0, 0, 1], \"translation\": [1, 2, 3]}");
    EXPECT_EQ(rigidBodyTransformToJSON(transform, true, false).dump(),
              "{\"rotation\": {\"angle\": 0, \"axis\": {\"x\": 0, \"y\": 0, \"z\": 0}}, "
              "\"translation\": {\"x\": 1, \"y\": 2, \"z\": 3}}");
}

TEST(MathJsonTest, AngleAxisFormGivesDegreesAndAUnitAxis) {
    // fromAxisAngle takes radians while the JSON angle is in degrees, hence half of pi in and 90
    // out.
    const Quaternion quarterTurnAboutZ = Quaternion::fromAxisAngle(std::numbers::pi_v<float> / 2, {0, 0, 1});
    const Json value = quaternionToJSON(quarterTurnAboutZ, true, false);
    EXPECT_NEAR(value["angle"].number_value(), 90.0, 1e-4);
    EXPECT_TRUE(vector3FromJSON(value["axis"]).equalsWithin({0, 0, 1}, 1e-6f));
    EXPECT_TRUE(value["axis"].is_object());
    EXPECT_TRUE(quaternionToJSON(quarterTurnAboutZ, true, true)["axis"].is_array());

    // A quaternion that is not of unit length still gives a unit axis.
    const Json scaled = quaternionToJSON({0, 0, 3, 3}, true, true);
    // Equal z and w mean a half angle of 45 degrees whatever the length, so the full angle is 90.
    EXPECT_NEAR(scaled["angle"].number_value(), 90.0, 1e-4);
    EXPECT_TRUE(vector3FromJSON(scaled["axis"]).equalsWithin({0, 0, 1}, 1e-6f));
}

TEST(MathJsonTest, EveryFormReadsBack) {
    // Covers the identity, a quarter turn, a general axis, a very small negative angle and a unit
    // quaternion with a negative scalar part.
    const Quaternion rotations[] = {
        {0, 0, 0, 1},
        Quaternion::fromAxisAngle(std::numbers::pi_v<float> / 2, {0, 0, 1}),
        Quaternion::fromAxisAngle(2.5f, Vector3<float>{1, -2, 0.5f}.normalized()),
        Quaternion::fromAxisAngle(-0.001f, {0, 1, 0}),
        {0.1f, 0.2f, 0.3f, -0.927362f},
    };
    // The extremes, a tiny component and one close to the largest float, show whether any digits
    // or range are lost in the text.
    const Vector3<float> translations[] = {{0, 0, 0}, {0.1f, -1e-7f, 3.4e38f}, {1234.5678f, -0.5f, 7}};
    for (const sForm form : AllForms) {
        for (const Quaternion& rotation : rotations) {
            for (const Vector3<float>& translation : translations) {
                SCOPED_TRACE(testing::Message() << "angle-axis " << form.asAngleAxis << ", array " << form.asArray
                                                << ", rotation " << rotation.x << " " << rotation.y << " "
                                                << rotation.z << " " << rotation.w);
                const RigidBodyTransformT<float> transform(translation, rotation);
                const RigidBodyTransformT<float> back = rigidBodyTransformFromJSON(
                    throughText(rigidBodyTransformToJSON(transform, form.asAngleAxis, form.asArray)));
                // Exact equality is right here: a float widened to double and printed with enough
                // digits reads back as the same float.
                EXPECT_EQ(back.getTranslation(), translation);
                // The tolerance is not among the written members, so a transform that was read has
                // 0.
                EXPECT_EQ(back.getTolerance(), 0.0f);
                if (form.asAngleAxis) {
                    // This form goes through an angle in degrees and a normalised axis, which
                    // round, so the rotation is compared for equivalence and not by component.
                    EXPECT_TRUE(Quaternion::isEquivalent(back.getRotation(), rotation));
                } else {
                    expectQuaternion(back.getRotation(), rotation.x, rotation.y, rotation.z, rotation.w);
                }
            }
        }
        const Vector2<float> vector2{0.1f, -3e-20f};
        EXPECT_EQ(vector2FromJSON(throughText(vector2ToJSON(vector2, form.asArray))), vector2);
        const Vector3<float> vector3{1e30f, 0.3f, -7};
        EXPECT_EQ(vector3FromJSON(throughText(vector3ToJSON(vector3, form.asArray))), vector3);
        EXPECT_EQ(vector3FromJSONValue(throughText(vector3ToJSON(vector3, form.asArray))), vector3);
    }
}

// The expected values repeat the degree conversion in single precision on purpose. No float is
// exactly half of pi, so the cosine for 180 degrees is a tiny nonzero number, and a comparison by
// float steps would not accept 0 in its place.
TEST(MathJsonTest, RotationReaderTakesAnyForm) {
    // The axis need not be of unit length.
    expectQuaternion(quaternionFromJSON(parsed("{\"angle\": 180, \"axis\": [0, 2, 0]}")), 0, 1, 0,
                     std::cos(180 * 0.017453292f / 2));
    expectQuaternion(quaternionFromJSON(parsed("{\"angle\": 0, \"axis\": [0, 0, 0]}")), 0, 0, 0, 1);
    // A zero or missing axis keeps only the scalar part.
    expectQuaternion(quaternionFromJSON(parsed("{\"angle\": 90}")), 0, 0, 0, std::cos(90 * 0.017453292f / 2));
    // The axis members left out count as 0, which makes this a turn about x.
    expectQuaternion(quaternionFromJSON(parsed("{\"angle\": 90, \"axis\": {\"x\": 1}}")),
                     std::sin(90 * 0.017453292f / 2), 0, 0, std::cos(90 * 0.017453292f / 2));
    // A null angle is no angle: the members are read.
    expectQuaternion(quaternionFromJSON(parsed("{\"angle\": null, \"x\": 1}")), 1, 0, 0, 0);
    expectQuaternion(quaternionFromJSON(parsed("[0.5, 0.5, 0.5, 0.5]")), 0.5f, 0.5f, 0.5f, 0.5f);
    // A missing w reads as 0, not as the 1 of an identity rotation.
    expectQuaternion(quaternionFromJSON(parsed("{\"x\": 0.5, \"y\": 0.5, \"z\": 0.5}")), 0.5f, 0.5f, 0.5f, 0);
}

TEST(MathJsonTest, ReadersNeverFail) {
    // Values of the wrong kind, empty containers and elements of the wrong type. The string "1" is
    // not converted to a number.
    const char* const odd[] = {"null", "\"text\"", "5", "true", "[]", "{}", "[\"a\", null, {}]", "{\"x\": \"1\"}"};
    for (const char* text : odd) {
        SCOPED_TRACE(text);
        const Json value = parsed(text);
        EXPECT_EQ(vector2FromJSON(value), (Vector2<float>{0, 0}));
        EXPECT_EQ(vector3FromJSON(value), (Vector3<float>{0, 0, 0}));
        // The fallback rotation is all zeros and not the identity, so code that reads optional
        // rotations has to tell the two apart itself.
        expectQuaternion(quaternionFromJSON(value), 0, 0, 0, 0);
        EXPECT_EQ(color3FromJSON(value), (Color3<unsigned char>{0, 0, 0}));
        EXPECT_EQ(color4FromJSON(value), (Color4<unsigned char>{0, 0, 0, 0}));
        EXPECT_EQ(point2FromJSON(value), (Point2<int>{0, 0}));
        const RigidBodyTransformT<float> transform = rigidBodyTransformFromJSON(value);
        EXPECT_EQ(transform.getTranslation(), (Vector3<float>{0, 0, 0}));
        expectQuaternion(transform.getRotation(), 0, 0, 0, 0);
    }

    // Elements that are absent become 0, while surplus elements and unknown members are ignored.
    EXPECT_EQ(vector3FromJSON(parsed("[1, 2]")), (Vector3<float>{1, 2, 0}));
    EXPECT_EQ(vector3FromJSON(parsed("{\"y\": 2, \"w\": 9}")), (Vector3<float>{0, 2, 0}));
    EXPECT_EQ(vector2FromJSON(parsed("[1, 2, 3]")), (Vector2<float>{1, 2}));
    // Fractions are cut towards zero, so -1.9 gives -1 and not -2.
    EXPECT_EQ(point2FromJSON(parsed("[1.9, -1.9]")), (Point2<int>{1, -1}));
    EXPECT_EQ(point2FromJSON(parsed("{\"x\": 3, \"y\": \"4\"}")), (Point2<int>{3, 0}));

    const RigidBodyTransformT<float> noRotation = rigidBodyTransformFromJSON(parsed("{\"translation\": [1, 2, 3]}"));
    EXPECT_EQ(noRotation.getTranslation(), (Vector3<float>{1, 2, 3}));
    expectQuaternion(noRotation.getRotation(), 0, 0, 0, 0);
}

TEST(MathJsonTest, ColourComponentsKeepTheLowEightBits) {
    // Components are cut to an integer, then reduced to the low byte: 300 is 256 + 44 and gives
    // 44, -1 has all bits set and gives 255, and -0.9 becomes 0 first. At the int limits the
    // largest value ends in 255 and the smallest in 0, and 65791 is 65536 + 255.
    const struct {
        const char* text;
        Color4<unsigned char> expected;
    } cases[] = {
        {"[10, 20, 30]", {10, 20, 30, 0}},
        {"[10, 20, 30, 40, 50]", {10, 20, 30, 40}},
        {"{\"red\": 300}", {44, 0, 0, 0}},
        {"{\"red\": 1, \"green\": 2, \"blue\": 3, \"alpha\": 4}", {1, 2, 3, 4}},
        {"[255.9, 256, -1, -0.9]", {255, 0, 255, 0}},
        // Beyond the int range the component saturates before it is cut.
        {"[1e10, -1e10, 65791, 0]", {255, 0, 255, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Json value = parsed(c.text);
        EXPECT_EQ(color4FromJSON(value), c.expected);
        EXPECT_EQ(color4FromJSONValue(value), c.expected);
        // The three-component reader has to agree with the first three components of the other,
        // whether or not the input carries an alpha.
        EXPECT_EQ(color3FromJSON(value),
                  (Color3<unsigned char>{c.expected.red, c.expected.green, c.expected.blue}));
    }
}
