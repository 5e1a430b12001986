#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "host/text/Json.h"
#include "core/math/Point2.h"
#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

namespace zemMath {

// The JSON forms in which states, bookmarks, pins, datasets and colour
// tables store math values. Writers give the array form ([x, y, z]) or the
// object form ({"x": .., "y": .., "z": ..}), as the caller chooses; readers
// accept either, so that files written in either form read back. Floats are
// stored widened to double.
//
// Readers never fail: a missing member or element, or one that is not a
// number, reads as 0, and a value that is neither array nor object reads as
// an object without members.

json11::Json vector2ToJSON(const Vector2<float>& vector, bool asArray);
json11::Json vector3ToJSON(const Vector3<float>& vector, bool asArray);

// With asAngleAxis the object {"angle": degrees, "axis": unit vector}, the
// axis in the form asArray chooses; the identity gives angle 0 and the zero
// axis. Otherwise [x, y, z, w] or the members "x", "y", "z", "w".
json11::Json quaternionToJSON(const Quaternion& rotation, bool asAngleAxis, bool asArray);

// {"rotation": quaternionToJSON(..), "translation": vector3ToJSON(..)}.
json11::Json rigidBodyTransformToJSON(const RigidBodyTransformT<float>& transform, bool asAngleAxis, bool asArray);

Vector2<float> vector2FromJSON(const json11::Json& value);
Vector3<float> vector3FromJSON(const json11::Json& value);

// Any of the three forms. An "angle" member that is not null selects the
// angle-and-axis form, in which the axis need not be of unit length; the
// others are stored as read, so a rotation object without "w" has w 0.
Quaternion quaternionFromJSON(const json11::Json& value);

// Translation and rotation as read, without normalising; tolerance 0.
RigidBodyTransformT<float> rigidBodyTransformFromJSON(const json11::Json& value);

// Each component truncated toward zero to an int and cut to its low 8 bits
// (256 gives 0, -1 gives 255). A missing alpha is 0, fully transparent.
Color3<unsigned char> color3FromJSON(const json11::Json& value);
Color4<unsigned char> color4FromJSON(const json11::Json& value);

// Each component truncated toward zero.
Point2<int> point2FromJSON(const json11::Json& value);

// The same as the readers above, for callers that hand over their value.
Vector3<float> vector3FromJSONValue(json11::Json value);
Color4<unsigned char> color4FromJSONValue(json11::Json value);

}  // namespace zemMath
