#pragma once

#include "core/math/Color3.h"
#include "core/EventBase.h"
#include "scene/nodes/cNode.h"

namespace zemGraphics {

// What every light has: a colour and the intensities of its diffuse and
// specular parts. The intensity setters tell propertyChanged only of a real
// change; the colour is a plain setting. Only kinds of light are made (the
// directional light). Main thread only.
class cLight : public cNode {
public:
    // The second argument of propertyChanged.
    enum Property : unsigned {
        Color = 0,
        DiffuseIntensity = 1,
        SpecularIntensity = 2,
    };

    ~cLight() override;

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    float diffuseIntensity() const { return mDiffuseIntensity; }
    void setDiffuseIntensity(float intensity);
    float specularIntensity() const { return mSpecularIntensity; }
    void setSpecularIntensity(float intensity);

    // (light, Property).
    zemCore::EventBase<cLight*, unsigned> propertyChanged;

    zemMath::Color3<float> color{1.0f, 1.0f, 1.0f};

protected:
    cLight(NodeType type, const zemCore::cString& name);
    cLight(const cLight& other) = default;

private:
    void changeValue(float& field, float value, Property property);

    float mDiffuseIntensity = 0.8f;
    float mSpecularIntensity = 1.0f;
};

}  // namespace zemGraphics
