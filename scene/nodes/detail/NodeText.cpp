/*
 * Formats values and whole lines for the node dumps; a caller turns its value into text first and
 * passes that to describeLine.
 */
#include "scene/nodes/detail/NodeText.h"

namespace zemGraphics::detail {

using zemCore::cString;

cString vectorText(const zemMath::Vector3<float>& v) {
    return cString::format("(%.3f, %.3f, %.3f)", static_cast<double>(v.x), static_cast<double>(v.y),
                           static_cast<double>(v.z));
}

cString quaternionText(const zemMath::Quaternion& q) {
    // The identity rotation reads "1.00 @ (0.00, 0.00, 0.00)".
    return cString::format("%.2f @ (%.2f, %.2f, %.2f)", static_cast<double>(q.w), static_cast<double>(q.x),
                           static_cast<double>(q.y), static_cast<double>(q.z));
}

cString describeLine(const char* indent, const char* key, const cString& value) {
    // The indent is followed by two more spaces, so an indent of ">" and the key "position" start
    // the line with ">  position:  ".
    return cString::format("%s  %s:  %s", indent, key, value.utf8());
}

}  // namespace zemGraphics::detail
