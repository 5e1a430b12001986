#pragma once

#include "state/cStateParts.h"

#include "host/text/Json.h"

#include <memory>
#include <string>

namespace zemMorphidex {
class cMorphidex;
}

// The JSON forms of the parts of a state document. Each writer makes the
// value of a part; each reader fills a part the state reader has just made.
// Vectors are written as {"x", "y", "z"} and read as that or an array;
// missing or mistyped members read as the JSON library's neutral values.
namespace Lumivor {

// A version as the documents write it: dotted, with at least one component;
// no text for a version without components (a state that never had one).
std::string versionJsonText(const zemCore::cVersion& version);

// {"camera": {"position", "target", "up", "viewPlaneDimensions",
// "centerOfRotation"}, "skinOpacity"}. A view-plane width of exactly 0
// reads as the square a 45 degree field of view covers at the target; no
// centre of rotation reads as the target.
json11::Json write3DViewJson(const c3DState& part);
void read3DViewJson(c3DState& part, const json11::Json& value);

// {"transform": {"rotation": {"angle" (degrees), "axis"}, "translation"},
// "viewWidthMM"}. The axis is the quaternion's vector part as it stands.
// A transform without "rotation" reads as four zero components.
json11::Json writeMPRJson(const cMPRState& part);
void readMPRJson(cMPRState& part, const json11::Json& value);

// {"sagittal" | "coronal" | "transverse": {"state", "clipState",
// "rotation" (the view width)}}. Throws cExceptionBase "Invalid cross
// section name: <name>" for any other member name (compared ignoring case).
json11::Json writePlanesJson(const cPlanesState& part);
void readPlanesJson(cPlanesState& part, const json11::Json& value);

// [{"color": [r, g, b, a], "structures": [ids]}], one element per colour in
// colour order. The first colour read for a structure stays.
json11::Json writeCustomColorsJson(const cCustomColorState& part);
void readCustomColorsJson(cCustomColorState& part, const json11::Json& value);

// The pins' own objects, with their labels. Read pins take the part's kind
// and are bound to their structure in the term database when it has one.
json11::Json writePinStateJson(const cPinState& part);
void readPinStateJson(cPinState& part, const json11::Json& value,
                      const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase);

// {"identifier", "version", "camera", "pins": [{"structureId",
// "textVisible"}], "userPins"}; "userPins" only while the user-pins flag is
// on, on writing and on reading.
json11::Json writeProsectionJson(const cProsectionState& part, bool userPinsEnabled);
void readProsectionJson(cProsectionState& part, const json11::Json& value, bool userPinsEnabled,
                        const std::shared_ptr<zemMorphidex::cMorphidex>& termDatabase);

}  // namespace Lumivor
