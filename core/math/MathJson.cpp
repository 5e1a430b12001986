/*
 * Converts math values to JSON and back. The writers build arrays or objects from components, and
 * the transform writer composes the quaternion and vector writers. The readers fetch each
 * component through one helper that takes it by index from an array or by name from anything else,
 * so both forms share one path. Angles are degrees in the JSON and radians in the calls to the
 * math code.
 */
#include "core/math/MathJson.h"

#include <cmath>
#include <cstddef>

namespace zemMath {

namespace {

// Degrees per radian and radians per degree as the stored angles have always
// been computed: in float, with these constants.
constexpr float DegreesPerRadian = 57.295776f;
constexpr float RadiansPerDegree = 0.017453292f;

// The array element at index, or else the member called name.
const json11::Json& component(const json11::Json& value, std::size_t index, const char* name) {
    // json11 answers an index out of range or an absent member with a null value, which reads as
    // the number 0. That is why the readers need no checks of their own.
    return value.is_array() ? value[index] : value[name];
}

float floatComponent(const json11::Json& value, std::size_t index, const char* name) {
    return static_cast<float>(component(value, index, name).number_value());
}

unsigned char byteComponent(const json11::Json& value, std::size_t index, const char* name) {
    return static_cast<unsigned char>(component(value, index, name).int_value());
}

}  // namespace

// Each float is widened to double first, which is exact, so casting it back on reading restores
// the same float.
json11::Json vector2ToJSON(const Vector2<float>& vector, bool asArray) {
    const double x = vector.x;
    const double y = vector.y;
    if (asArray) return json11::Json::array{x, y};
    return json11::Json::object{{"x", x}, {"y", y}};
}

json11::Json vector3ToJSON(const Vector3<float>& vector, bool asArray) {
    const double x = vector.x;
    const double y = vector.y;
    const double z = vector.z;
    if (asArray) return json11::Json::array{x, y, z};
    return json11::Json::object{{"x", x}, {"y", y}, {"z", z}};
}

json11::Json quaternionToJSON(const Quaternion& rotation, bool asAngleAxis, bool asArray) {
    if (asAngleAxis) {
        Vector3<float> axis{rotation.x, rotation.y, rotation.z};
        const float length = axis.normalize();
        // The vector part's length goes with the sine of half the angle and w with its cosine, so
        // atan2 gives the half angle even if the quaternion is not of unit length. With both at
        // 0.7071 the half angle is 0.7854 and the result about 90 degrees; with w at -0.7071 it is
        // about 270.
        const float degrees = 2.0f * std::atan2(length, rotation.w) * DegreesPerRadian;
        return json11::Json::object{{"angle", static_cast<double>(degrees)}, {"axis", vector3ToJSON(axis, asArray)}};
    }
    const double x = rotation.x;
    const double y = rotation.y;
    const double z = rotation.z;
    const double w = rotation.w;
    if (asArray) return json11::Json::array{x, y, z, w};
    return json11::Json::object{{"x", x}, {"y", y}, {"z", z}, {"w", w}};
}

json11::Json rigidBodyTransformToJSON(const RigidBodyTransformT<float>& transform, bool asAngleAxis, bool asArray) {
    return json11::Json::object{{"rotation", quaternionToJSON(transform.getRotation(), asAngleAxis, asArray)},
                                {"translation", vector3ToJSON(transform.getTranslation(), asArray)}};
}

Vector2<float> vector2FromJSON(const json11::Json& value) {
    return {floatComponent(value, 0, "x"), floatComponent(value, 1, "y")};
}

Vector3<float> vector3FromJSON(const json11::Json& value) {
    return {floatComponent(value, 0, "x"), floatComponent(value, 1, "y"), floatComponent(value, 2, "z")};
}

Quaternion quaternionFromJSON(const json11::Json& value) {
    // On an array this lookup by name gives null, so the array form falls through to the component
    // reading below.
    const json11::Json& angle = value["angle"];
    if (!angle.is_null()) {
        const Vector3<float> axis = vector3FromJSON(value["axis"]);
        return Quaternion::fromAxisAngle(static_cast<float>(angle.number_value()) * RadiansPerDegree, axis);
    }
    return {floatComponent(value, 0, "x"), floatComponent(value, 1, "y"), floatComponent(value, 2, "z"),
            floatComponent(value, 3, "w")};
}

RigidBodyTransformT<float> rigidBodyTransformFromJSON(const json11::Json& value) {
    return RigidBodyTransformT<float>(vector3FromJSON(value["translation"]), quaternionFromJSON(value["rotation"]));
}

// Elements past the third are ignored, so an array with alpha reads as its opaque part.
Color3<unsigned char> color3FromJSON(const json11::Json& value) {
    return {byteComponent(value, 0, "red"), byteComponent(value, 1, "green"), byteComponent(value, 2, "blue")};
}

Color4<unsigned char> color4FromJSON(const json11::Json& value) {
    return {byteComponent(value, 0, "red"), byteComponent(value, 1, "green"), byteComponent(value, 2, "blue"),
            byteComponent(value, 3, "alpha")};
}

// Reads int_value directly instead of going through floatComponent, since a float cannot hold
// every int: 16777217 would come back as 16777216.
Point2<int> point2FromJSON(const json11::Json& value) {
    return {component(value, 0, "x").int_value(), component(value, 1, "y").int_value()};
}

// A json11 value shares its contents through a shared pointer, so passing it by value does not
// duplicate the tree.
Vector3<float> vector3FromJSONValue(json11::Json value) {
    return vector3FromJSON(value);
}

Color4<unsigned char> color4FromJSONValue(json11::Json value) {
    return color4FromJSON(value);
}

}  // namespace zemMath
