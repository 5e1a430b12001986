/*
 * Keeps the surface values used for drawing and tells listeners when a setter really alters one.
 * The setters here pass a field and its Property to changeColor or changeValue, which compare,
 * store and fire in that order. Assignment and assignValues bypass that path and write the fields
 * directly, so they stay silent. The two reports read the stored fields and list neither the
 * highlight colour nor the mask.
 */
#include "scene/nodes/cMaterial.h"

#include "core/text/cString.h"
#include "scene/nodes/detail/ColorText.h"

using zemCore::cString;
using zemMath::Color3;

namespace zemGraphics {

cMaterial::cMaterial(const cString& name) : cNode(NodeType::Material, name) {}

cMaterial::~cMaterial() = default;

std::shared_ptr<cMaterial> cMaterial::create() { return std::make_shared<cMaterial>(cString()); }

void cMaterial::changeColor(Color3<float>& field, const Color3<float>& color, Property property) {
    // Color3's equality is exact, so a component that is not a number makes
    // the colours differ.
    if (field == color) return;
    // The new colour is in place before the listeners run, so one that reads the material back
    // sees it.
    field = color;
    propertyChanged.fire(this, property);
}

void cMaterial::changeValue(float& field, float value, Property property) {
    // Setting 0 on a new material's shininess stops here, while setting NaN twice fires twice,
    // since NaN never equals itself.
    if (field == value) return;
    field = value;
    propertyChanged.fire(this, property);
}

cMaterial& cMaterial::operator=(const cMaterial& other) {
    assignNode(other);
    // The removal is unconditional, so even a material assigned to itself loses its listeners. Use
    // assignValues to keep them.
    propertyChanged.removeAll();
    assignValues(other);
    return *this;
}

// Copies field by field because the setters would fire. A value field added to the class must be
// added here too: the defaulted copy constructor picks it up by itself, but this list and the
// assignment that relies on it do not.
void cMaterial::assignValues(const cMaterial& other) {
    mAmbientColor = other.mAmbientColor;
    mDiffuseColor = other.mDiffuseColor;
    mSpecularColor = other.mSpecularColor;
    mEmissiveColor = other.mEmissiveColor;
    mHighlightColor = other.mHighlightColor;
    mTransparency = other.mTransparency;
    mShininess = other.mShininess;
    mPropertyMask = other.mPropertyMask;
}

void cMaterial::setAmbientColor(const Color3<float>& color) { changeColor(mAmbientColor, color, AmbientColor); }

void cMaterial::setDiffuseColor(const Color3<float>& color) { changeColor(mDiffuseColor, color, DiffuseColor); }

void cMaterial::setSpecularColor(const Color3<float>& color) { changeColor(mSpecularColor, color, SpecularColor); }

void cMaterial::setEmissiveColor(const Color3<float>& color) { changeColor(mEmissiveColor, color, EmissiveColor); }

void cMaterial::setColor(const Color3<float>& color) {
    // Each colour is compared on its own. With a white ambient and a black diffuse colour, setting
    // white fires once, for the diffuse colour.
    changeColor(mAmbientColor, color, AmbientColor);
    changeColor(mDiffuseColor, color, DiffuseColor);
}

// Stored as given, without clamping: 1.5 stays 1.5.
void cMaterial::setTransparency(float transparency) { changeValue(mTransparency, transparency, Transparency); }

void cMaterial::setShininess(float shininess) { changeValue(mShininess, shininess, Shininess); }

cString cMaterial::describe(const char* indent, const cString& lineEnd) const {
    const char* end = lineEnd.utf8();
    cString text = cString::format("%s  diffuse:  %s%s", indent, detail::colorText(mDiffuseColor).utf8(), end);
    text += cString::format("%s  ambient:  %s%s", indent, detail::colorText(mAmbientColor).utf8(), end);
    text += cString::format("%s  specular: %s%s", indent, detail::colorText(mSpecularColor).utf8(), end);
    text += cString::format("%s  emissive: %s%s", indent, detail::colorText(mEmissiveColor).utf8(), end);
    text += cString::format("%s  shininess:     %.2f%s", indent, mShininess, end);
    text += cString::format("%s  transparency:  %.2f", indent, mTransparency);
    return text;
}

NodeProperties cMaterial::properties(bool detailed) const {
    // After the base pairs come the same six values as in the text, in the same order and also
    // with two decimals for shininess and transparency.
    NodeProperties list = cNode::properties(detailed);
    list.emplace_back("diffuse", detail::colorText(mDiffuseColor));
    list.emplace_back("ambient", detail::colorText(mAmbientColor));
    list.emplace_back("specular", detail::colorText(mSpecularColor));
    list.emplace_back("emissive", detail::colorText(mEmissiveColor));
    list.emplace_back("shininess", cString(mShininess, 2));
    list.emplace_back("transparency", cString(mTransparency, 2));
    return list;
}

}  // namespace zemGraphics
