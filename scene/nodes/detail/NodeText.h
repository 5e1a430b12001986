#pragma once

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

namespace zemGraphics::detail {

// The value texts shared by the node dumps, so that every node writes a
// vector and a rotation alike.

// "(x, y, z)" with three decimals.
zemCore::cString vectorText(const zemMath::Vector3<float>& v);
// "w @ (x, y, z)" with two decimals: the scalar part first.
zemCore::cString quaternionText(const zemMath::Quaternion& q);
// One dump line without its line end: "<indent>  <key>:  <value>".
zemCore::cString describeLine(const char* indent, const char* key, const zemCore::cString& value);

}  // namespace zemGraphics::detail
