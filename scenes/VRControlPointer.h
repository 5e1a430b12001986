#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {
class cCylindricalSplineNode;
class cSeparator;
class cTransform;
}  // namespace zemGraphics

namespace Lumivor {

// Where a tracked device is and how it is turned, in the room.
struct sXRPose {
    zemMath::Vector3<float> position;
    zemMath::Quaternion rotation;
};

// One XR hand controller as the 3D scene draws it: a thin tube (the ray)
// from the controller along its -z axis, coloured by a texture whose left
// half is the colour and right half the tip colour, and the user's head
// pose. Hidden until shown; a hidden pointer points at nothing.
//
// The application 3D scene holds its own one and one per remote classroom
// user; it guards the map of remote pointers, the pointer has no lock.
// The nodes are the main thread's once they are in a scene.
class VRControlPointer {
public:
    // The tube's radius and, until a length is set, its length.
    static constexpr float rayRadius = 0.002f;
    static constexpr std::uint32_t textureWidth = 16;

    // Hidden, white on both halves.
    VRControlPointer();
    VRControlPointer(const VRControlPointer&) = delete;
    VRControlPointer& operator=(const VRControlPointer&) = delete;

    const std::shared_ptr<zemGraphics::cSeparator>& getRootNode() const { return mRoot; }
    const std::shared_ptr<zemGraphics::cTransform>& getRayTransform() const { return mRayTransform; }
    const std::shared_ptr<zemGraphics::cTransform>& getHeadTransform() const { return mHeadTransform; }
    const std::shared_ptr<zemGraphics::cCylindricalSplineNode>& getTube() const { return mTube; }

    void setVisible(bool visible);
    // The ray starts at the pose and is length long; the texture keeps its
    // size along it. A length of 0 leaves the texture as it was.
    void setRayPose(const sXRPose& pose, float length);
    void setHMDPose(const sXRPose& pose);
    const zemMath::Color3<float>& getColor() const { return mColor; }
    void setColor(const zemMath::Color3<float>& color);
    const zemMath::Color4<float>& getTipColor() const { return mTipColor; }
    // A see-through tip draws the pointer in the transparent pass.
    void setTipColor(const zemMath::Color4<float>& color);
    // The model's object identifier, 0 for none.
    void setPointedObject(std::uint16_t object) { mPointedObject = object; }
    // 0 while hidden, whatever was set.
    std::uint16_t getPointedObject() const;

private:
    void paintTexture();

    std::shared_ptr<zemGraphics::cSeparator> mRoot;
    std::shared_ptr<zemGraphics::cTransform> mRayTransform;
    std::shared_ptr<zemGraphics::cTransform> mHeadTransform;
    std::shared_ptr<zemGraphics::cCylindricalSplineNode> mTube;
    zemMath::Color3<float> mColor{0.0f, 0.0f, 0.0f};
    zemMath::Color4<float> mTipColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Over the ray's length: the tube's texture repeat length.
    float mTextureRepeatNumerator = 1.0f;
    std::uint16_t mPointedObject = 0;
};

}  // namespace Lumivor
