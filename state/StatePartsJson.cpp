/*
 * Converts the parts of a state between their structs and json11 values, with a write and a read
 * function for each part. The readers fill a part in place; those for planes, colours and pins
 * clear the part's list first, so a second read does not add to the first. The 3D view and the
 * prosection share readCamera, and the prosection hands its user pins to the pin-state pair.
 * Missing members mostly fall back to neutral values, but an unknown plane name throws and leaves
 * the part with the planes read up to then.
 */
#include "state/StatePartsJson.h"

#include "scenes/PlaneStates.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPin.h"
#include "termdb/cMorphidex.h"
#include "core/cExceptionBase.h"
#include "core/math/MathJson.h"
#include "core/text/cString.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Lumivor {

namespace {

using zemMath::Vector2;
using zemMath::Vector3;

// Pi / 8 in radians, which is 22.5 degrees, since the tangent in readCamera needs half of the 45
// degree angle.
constexpr float kHalfFieldOfView = 0.3926991f;
constexpr float kDegreesPerRadian = 57.295776f;

json11::Json vector(const Vector3<float>& value) { return zemMath::vector3ToJSON(value, false); }

json11::Json size(float width, float height) { return zemMath::vector2ToJSON(Vector2<float>(width, height), false); }

// The camera members both the 3D view and the prosection have.
template <typename Part>
void readCamera(Part& part, const json11::Json& camera) {
    part.position = zemMath::vector3FromJSON(camera["position"]);
    part.target = zemMath::vector3FromJSON(camera["target"]);
    part.up = zemMath::vector3FromJSON(camera["up"]);
    const Vector2<float> dimensions = zemMath::vector2FromJSON(camera["viewPlaneDimensions"]);
    part.viewPlaneWidth = dimensions.x;
    part.viewPlaneHeight = dimensions.y;
    // Only the width is tested, and a zero width replaces the height as well. With the camera 100
    // units from its target the side becomes 2 * 100 * tan(22.5 degrees), about 82.84. Position
    // and target must be read before this step, and if they coincide the plane stays 0 by 0.
    if (part.viewPlaneWidth == 0.0f) {
        const Vector3<float> sight = part.position - part.target;
        const float distance = std::sqrt(sight.x * sight.x + sight.y * sight.y + sight.z * sight.z);
        part.viewPlaneWidth = part.viewPlaneHeight = 2.0f * distance * std::tan(kHalfFieldOfView);
    }
}

// Accepts an id as a number or as text and gives 0 for any other JSON type. The text "12a" gives
// 12, because the loop stops at the first character that is not a digit.
std::uint16_t structureIdOf(const json11::Json& value) {
    if (value.is_number()) return static_cast<std::uint16_t>(value.int_value());
    if (!value.is_string()) return 0;
    // Decimal digits as far as they go; no digits give 0.
    std::int32_t id = 0;
    for (const char digit : value.string_value()) {
        if (digit < '0' || digit > '9') break;
        id = id * 10 + (digit - '0');
        // Stopping here keeps the 32-bit sum from overflowing on long digit strings: id is at most
        // 65535 before a step, so it never passes 655359.
        if (id > 0xFFFF) break;
    }
    return static_cast<std::uint16_t>(id);
}

}  // namespace

std::string versionJsonText(const zemCore::cVersion& version) {
    return version.isEmpty() ? std::string() : version.toString(1).toStdString();
}

json11::Json write3DViewJson(const c3DState& part) {
    return json11::Json::object{
        {"camera", json11::Json::object{{"position", vector(part.position)},
                                        {"target", vector(part.target)},
                                        {"up", vector(part.up)},
                                        {"viewPlaneDimensions", size(part.viewPlaneWidth, part.viewPlaneHeight)},
                                        {"centerOfRotation", vector(part.centerOfRotation)}}},
        {"skinOpacity", static_cast<double>(part.skinOpacity)}};
}

void read3DViewJson(c3DState& part, const json11::Json& value) {
    const json11::Json& camera = value["camera"];
    // Must run before the centre of rotation is read, because a missing centre takes the target
    // that this call fills in.
    readCamera(part, camera);
    const json11::Json& center = camera["centerOfRotation"];
    part.centerOfRotation = center.is_null() ? part.target : zemMath::vector3FromJSON(center);
    part.skinOpacity = static_cast<float>(value["skinOpacity"].number_value());
}

json11::Json writeMPRJson(const cMPRState& part) {
    const zemMath::Quaternion& q = part.transform.getRotation();
    // Length of the quaternion's vector part, which is the sine of half the angle for a unit
    // quaternion. Taking atan2 of it and w, instead of the arc cosine of w, gives the same angle
    // if the quaternion is not quite normalised. For (0, 0, 0.7071, 0.7071) both arguments are
    // equal, so the half angle is 45 degrees and the angle written is 90, beside the axis (0, 0,
    // 0.7071). The identity gives angle 0 and a zero axis.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    const float angle = 2.0f * std::atan2(length, q.w) * kDegreesPerRadian;
    return json11::Json::object{
        {"transform",
         json11::Json::object{{"rotation", json11::Json::object{{"angle", static_cast<double>(angle)},
                                                                {"axis", vector(Vector3<float>(q.x, q.y, q.z))}}},
                              {"translation", vector(part.transform.getTranslation())}}},
        {"viewWidthMM", static_cast<double>(part.viewWidthMM)}};
}

void readMPRJson(cMPRState& part, const json11::Json& value) {
    // A "center" of the transform is not part of the cross-section pose.
    const zemMath::RigidBodyTransformT<float> read = zemMath::rigidBodyTransformFromJSON(value["transform"]);
    part.transform = zemMath::RigidBodyTransformT<float>(read.getTranslation(), read.getRotation());
    part.viewWidthMM = static_cast<float>(value["viewWidthMM"].number_value());
}

json11::Json writePlanesJson(const cPlanesState& part) {
    json11::Json::object planes;
    // The plane's name is the member key, so two records of one plane leave a single member,
    // holding the values of the later record.
    for (const sPlaneRecord& record : part.planes)
        planes[zemVolumeApp::axisNameForAxis(record.plane).toStdString()] = json11::Json::object{
            {"state", std::string(zemVolumeApp::planeDrawStateWord(
                          static_cast<zemVolumeApp::PlaneDrawState>(record.drawState)))},
            {"clipState", std::string(zemVolumeApp::planeClipStateWord(
                              static_cast<zemVolumeApp::PlaneClipState>(record.clipState)))},
            {"rotation", static_cast<double>(record.viewWidth)}};
    return planes;
}

void readPlanesJson(cPlanesState& part, const json11::Json& value) {
    part.planes.clear();
    // json11 keeps object members in a sorted map, so the records come out in the order of the
    // names and not in that of the document. A value that is not an object has no members and
    // leaves the part without planes.
    for (const auto& [name, plane] : value.object_items()) {
        const zemCore::cString text(name);
        sPlaneRecord record;
        // -1 marks a name not matched yet. It ends the search loop at the first match and, if
        // still there afterwards, leads to the exception.
        record.plane = -1;
        for (std::int32_t axis = 0; axis < 3 && record.plane < 0; ++axis)
            if (text.equalsIgnoreCase(zemVolumeApp::axisNameForAxis(axis))) record.plane = axis;
        if (record.plane < 0) throw zemCore::cExceptionBase(u"Invalid cross section name: " + text);
        // A missing or unknown word does not fail the read: the draw state becomes Hidden here,
        // and the clip state Disabled below.
        record.drawState = static_cast<std::int32_t>(
            zemVolumeApp::planeDrawStateForWord(plane["state"].string_value()).value_or(zemVolumeApp::PlaneDrawState::Hidden));
        record.clipState = static_cast<std::int32_t>(
            zemVolumeApp::planeClipStateForWord(plane["clipState"].string_value())
                .value_or(zemVolumeApp::PlaneClipState::Disabled));
        record.viewWidth = static_cast<float>(plane["rotation"].number_value());
        part.planes.push_back(record);
    }
}

namespace {
using ColorKey = std::tuple<unsigned char, unsigned char, unsigned char, unsigned char>;
// Color4 is turned into a tuple because std::map needs an ordering. Tuples compare by red first,
// then green, blue and alpha, and this is the colour order in which both functions below work.
ColorKey keyOf(const zemMath::Color4<unsigned char>& color) {
    return {color.red, color.green, color.blue, color.alpha};
}
}  // namespace

// Turns the map from structure to colour around. With structures 5 and 9 in (255, 0, 0, 255) and 7
// in (0, 0, 255, 255), two elements result: first the blue one with 7, then the red one with 5 and
// 9.
json11::Json writeCustomColorsJson(const cCustomColorState& part) {
    std::map<ColorKey, json11::Json::array> byColor;
    for (const auto& [structure, color] : part.colors) byColor[keyOf(color)].push_back(static_cast<int>(structure));
    json11::Json::array elements;
    for (const auto& [key, structures] : byColor) {
        const auto& [red, green, blue, alpha] = key;
        elements.push_back(json11::Json::object{{"color", json11::Json::array{red, green, blue, alpha}},
                                                {"structures", structures}});
    }
    return elements;
}

void readCustomColorsJson(cCustomColorState& part, const json11::Json& value) {
    part.colors.clear();
    // In ascending colour order; a later element of a colour seen already
    // is left out.
    std::map<ColorKey, const json11::Json*> byColor;
    // The map holds pointers into the array of value, which stays alive and unchanged for the
    // whole call, so no element is copied.
    for (const json11::Json& element : value.array_items())
        byColor.emplace(keyOf(zemMath::color4FromJSON(element["color"])), &element);
    for (const auto& [key, element] : byColor) {
        const zemMath::Color4<unsigned char> color(std::get<0>(key), std::get<1>(key), std::get<2>(key),
                                                   std::get<3>(key));
        // emplace does not replace an entry, so a structure listed under several colours keeps the
        // lowest colour in key order, wherever it stands in the document. If 7 is listed under
        // (255, 0, 0, 255) and later under (0, 0, 255, 255), it gets the second, as red 0 sorts
        // before red 255.
        for (const json11::Json& structure : (*element)["structures"].array_items())
            part.colors.emplace(static_cast<std::uint16_t>(structure.int_value()), color);
    }
}

json11::Json writePinStateJson(const cPinState& part) {
    json11::Json::array pins;
    pins.reserve(part.pins.size());
    for (const auto& pin : part.pins) pins.push_back(pin->toJson(true));
    return pins;
}

void readPinStateJson(cPinState& part, const json11::Json& value,
                      const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase) {
    part.pins.clear();
    for (const json11::Json& element : value.array_items()) {
        auto pin = zemVolumeApp::cPin::constructFromJson(part.pinSetType, element);
        // Id 0 stands for a pin without a structure. Such a pin, one whose id the database does
        // not find, and every pin when no database is given are still added, just not bound to a
        // structure here.
        if (pin->getStructureId() != 0 && termDatabase)
            if (auto structure = termDatabase->getStructure(pin->getStructureId())) pin->setStructure(std::move(structure));
        part.pins.push_back(std::move(pin));
    }
}

json11::Json writeProsectionJson(const cProsectionState& part, bool userPinsEnabled) {
    json11::Json::object object{
        {"identifier", part.identifier.toStdString()},
        {"version", versionJsonText(part.version)},
        {"camera", json11::Json::object{{"position", vector(part.position)},
                                        {"target", vector(part.target)},
                                        {"up", vector(part.up)},
                                        {"viewPlaneDimensions", size(part.viewPlaneWidth, part.viewPlaneHeight)}}}};
    // An empty list is left out of the object. The reader treats a missing "pins" like an empty
    // one, so nothing is lost.
    if (!part.pins.empty()) {
        json11::Json::array pins;
        for (const zemVolumeApp::cPin& pin : part.pins)
            pins.push_back(json11::Json::object{{"structureId", static_cast<int>(pin.getStructureId())},
                                                {"textVisible", pin.isTextVisible()}});
        object["pins"] = std::move(pins);
    }
    if (userPinsEnabled && part.userPins) object["userPins"] = writePinStateJson(*part.userPins);
    return object;
}

void readProsectionJson(cProsectionState& part, const json11::Json& value, bool userPinsEnabled,
                        const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase) {
    part.identifier = zemCore::cString(value["identifier"].string_value());
    part.version = zemCore::cVersion(zemCore::cString(value["version"].string_value()));
    const json11::Json& camera = value["camera"];
    // Without a camera member the part keeps the camera it already had, unlike the 3D view, whose
    // reader always overwrites it.
    if (!camera.is_null()) readCamera(part, camera);
    part.pins.clear();
    for (const json11::Json& element : value["pins"].array_items()) {
        const json11::Json& pinId = element["pinId"];
        // A text "pinId" takes precedence: the pin is then made with structure id 0 and any
        // "structureId" beside it is ignored.
        zemVolumeApp::cPin pin(zemVolumeApp::PinSetType::Prosection,
                               pinId.is_string() ? 0 : structureIdOf(element["structureId"]), nullptr);
        if (pinId.is_string()) pin.setPinId(zemCore::cString(pinId.string_value()));
        pin.setVisible(true);
        const json11::Json& textVisible = element["textVisible"];
        // Takes a JSON boolean or the word "true" in any case. Any other text, or no such member,
        // hides the label text.
        pin.setTextVisible(textVisible.is_bool() ? textVisible.bool_value()
                                                 : zemCore::cString(textVisible.string_value())
                                                       .equalsIgnoreCase(zemCore::cString(u"true")));
        part.pins.push_back(pin);
    }
    const json11::Json& userPins = value["userPins"];
    // With the flag off or the member missing, part.userPins is left as it was. An empty array
    // still creates a pin state, one without pins.
    if (userPinsEnabled && !userPins.is_null()) {
        part.userPins = std::make_shared<cPinState>(zemVolumeApp::PinSetType::UserProsection);
        readPinStateJson(*part.userPins, userPins, termDatabase);
        // Runs after the pins are read, so these fixed vectors apply to every user pin of the
        // prosection.
        for (const auto& pin : part.userPins->pins)
            pin->setNormalSpace(Vector3<float>(0.0f, 1.0f, 0.0f), Vector3<float>(1.0f, 0.0f, 0.0f));
    }
}

}  // namespace Lumivor
