/*
 * Keeps the values that lights share and announces changes of intensity. Both intensity setters go
 * through changeValue, which compares, stores and then fires. The text stands in for the node's
 * own, while the pairs are appended to it.
 */
#include "scene/nodes/cLight.h"

#include "core/text/cString.h"
#include "scene/nodes/detail/ColorText.h"

using zemCore::cString;

namespace zemGraphics {

cLight::cLight(NodeType type, const cString& name) : cNode(type, name) {}

cLight::~cLight() = default;

void cLight::changeValue(float& field, float value, Property property) {
    // Exact comparison: a value that is not a number is always a change.
    if (field == value) return;
    // Stored before firing, so a listener that reads the light back sees the new value. Setting
    // 0.8 as the diffuse intensity of a new light has already returned above and fires nothing.
    field = value;
    propertyChanged.fire(this, property);
}

void cLight::setDiffuseIntensity(float intensity) { changeValue(mDiffuseIntensity, intensity, DiffuseIntensity); }

void cLight::setSpecularIntensity(float intensity) { changeValue(mSpecularIntensity, intensity, SpecularIntensity); }

cString cLight::describe(const char* indent, const cString& lineEnd) const {
    const char* end = lineEnd.utf8();
    cString text = cString::format("%s  color:  %s%s", indent, detail::colorText(color).utf8(), end);
    text += cString::format("%s  diffuseIntensity:  %.3f%s", indent, mDiffuseIntensity, end);
    // The last line is left open; a derived light adds lineEnd before its own line.
    text += cString::format("%s  specularIntensity: %.3f", indent, mSpecularIntensity);
    return text;
}

NodeProperties cLight::properties(bool detailed) const {
    NodeProperties list = cNode::properties(detailed);
    list.emplace_back("color", detail::colorText(color));
    list.emplace_back("diffuseIntensity", cString(mDiffuseIntensity));
    list.emplace_back("specularIntensity", cString(mSpecularIntensity));
    return list;
}

}  // namespace zemGraphics
