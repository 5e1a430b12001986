#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/EventBase.h"
#include "scene/nodes/cNode.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

// The surface colours, shininess and transparency that the geometry after it
// is drawn with, a highlight colour, and the mask of what it supplies when
// laid over another material.
//
// The colour, transparency and shininess setters compare exactly and tell
// propertyChanged only of a real change (a value that is not a number always
// counts as one); the highlight colour and the mask are settings read at draw
// time and fire nothing. Main thread only.
class cMaterial : public cNode {
public:
    // The second argument of propertyChanged.
    enum Property : unsigned {
        AmbientColor = 0,
        DiffuseColor = 1,
        SpecularColor = 2,
        EmissiveColor = 3,
        Transparency = 4,
        Shininess = 5,
    };

    // Bits of the property mask: bits 0 to 5 those of the properties above,
    // bit 6 the highlight colour.
    static constexpr std::int32_t HighlightColorBit = 1 << 6;
    static constexpr std::int32_t AllProperties = 127;

    explicit cMaterial(const zemCore::cString& name);
    // The node part as nodes copy, every value and the mask; no listeners.
    cMaterial(const cMaterial& other) = default;
    // The node part as nodes assign it, then every value and the mask; the
    // target's own listeners, of the node events and of propertyChanged,
    // are dropped and none of other's are taken. Nothing fires.
    cMaterial& operator=(const cMaterial& other);
    ~cMaterial() override;

    // A material without a name.
    static std::shared_ptr<cMaterial> create();

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    const zemMath::Color3<float>& ambientColor() const { return mAmbientColor; }
    const zemMath::Color3<float>& diffuseColor() const { return mDiffuseColor; }
    const zemMath::Color3<float>& specularColor() const { return mSpecularColor; }
    const zemMath::Color3<float>& emissiveColor() const { return mEmissiveColor; }
    // 0 opaque, 1 fully transparent.
    float transparency() const { return mTransparency; }
    float shininess() const { return mShininess; }
    // Mixed over the shaded colour with its alpha as the weight, when that
    // alpha is above 0.
    const zemMath::Color4<float>& highlightColor() const { return mHighlightColor; }
    std::int32_t propertyMask() const { return mPropertyMask; }

    void setAmbientColor(const zemMath::Color3<float>& color);
    void setDiffuseColor(const zemMath::Color3<float>& color);
    void setSpecularColor(const zemMath::Color3<float>& color);
    void setEmissiveColor(const zemMath::Color3<float>& color);
    // Ambient first, then diffuse, each told apart: a listener of the ambient
    // change still sees the old diffuse colour.
    void setColor(const zemMath::Color3<float>& color);
    void setTransparency(float transparency);
    void setShininess(float shininess);
    void setHighlightColor(const zemMath::Color4<float>& color) { mHighlightColor = color; }
    void setPropertyMask(std::int32_t mask) { mPropertyMask = mask; }
    // Every value and the mask of other, silently: the node part and the
    // listeners stay, so a live material can be put back as it was.
    void assignValues(const cMaterial& other);

    // (material, Property).
    zemCore::EventBase<cMaterial*, unsigned> propertyChanged;

private:
    void changeColor(zemMath::Color3<float>& field, const zemMath::Color3<float>& color, Property property);
    void changeValue(float& field, float value, Property property);

    zemMath::Color3<float> mAmbientColor{1.0f, 1.0f, 1.0f};
    zemMath::Color3<float> mDiffuseColor{1.0f, 1.0f, 1.0f};
    zemMath::Color3<float> mSpecularColor{0.0f, 0.0f, 0.0f};
    zemMath::Color3<float> mEmissiveColor{0.0f, 0.0f, 0.0f};
    zemMath::Color4<float> mHighlightColor{0.0f, 0.0f, 0.0f, 0.0f};
    float mTransparency = 0.0f;
    float mShininess = 0.0f;
    std::int32_t mPropertyMask = AllProperties;
};

}  // namespace zemGraphics
