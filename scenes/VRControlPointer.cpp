/*
 * Builds one controller's nodes under a root separator: one branch holds the head transform, the
 * other the ray transform followed by the textured tube. The pose setters write to the transforms
 * alone, while the colour setters store their value and have paintTexture rewrite the tube's
 * one-row image. Painting reaches the image through the tube, so the constructor attaches the
 * texture before it sets a colour. The root's enabled flag is the sole record of visibility, and
 * getPointedObject reads it.
 */
#include "scenes/VRControlPointer.h"

#include "scene/nodes/cCylindricalSplineNode.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "canvas/image/cImage.h"
#include "geometry/cCylindricalSpline.h"

#include <array>

namespace Lumivor {

using zemGraphics::cSeparator;
using zemGraphics::cTransform;
using zemMath::Vector3;

namespace {
// Updated in place whenever a colour changes, so uploaded again before use.
constexpr std::int32_t pointerTextureUpdateMode = 2;
// Pass modes of the root separator.
constexpr int pointerTransparentPass = 1;
constexpr int pointerEveryPass = 3;

// Truncates, so 0.5 gives 127 and 1.0 gives 255. Nothing is clamped here: values have to lie in 0
// to 1.
std::uint8_t pointerColorByte(float value) { return static_cast<std::uint8_t>(static_cast<int>(value * 255.0f)); }
}  // namespace

VRControlPointer::VRControlPointer()
    : mRoot(cSeparator::create(u"VRControlPointer")),
      mRayTransform(cTransform::create()),
      mHeadTransform(cTransform::create()) {
    mRoot->setEnabled(false);

    // Catmull-Rom runs between the inner two points: from 0 to -1 along z,
    // so the ray transform's z scale is the ray's length.
    auto spline = std::make_shared<ulkGeometry::cCylindricalSpline>(0, zemCore::cString());
    // The outer points are spaced like the inner ones, so the tangent at 0 is (-1 - 1) / 2 = -1,
    // equal to the step itself, and the tube advances evenly.
    for (const float z : {1.0f, 0.0f, -1.0f, -2.0f}) spline->appendControlPoint({Vector3<float>(0.0f, 0.0f, z), 1.0f});
    mTube = zemGraphics::cCylindricalSplineNode::create(std::move(spline));

    auto image = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                      zemMath::Dimension2<unsigned>(textureWidth, 1),
                                                      zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
    auto texture = std::make_shared<zemGraphics::cTexture>(std::move(image), zemCore::cString());
    texture->updateMode = pointerTextureUpdateMode;
    mTube->setTexture(std::move(texture));

    // The scale has to act in the tube's own axes, before the rotation, for its z factor to
    // stretch the ray lengthwise.
    mRayTransform->setOperationsOrder(zemMath::OperationsOrder::ScaleRotate);
    // With z at 0 the tube has no extent until setRayPose gives it a length.
    mRayTransform->setScaleFactor(Vector3<float>(rayRadius, rayRadius, 0.0f));

    const auto head = cSeparator::create(u"sepHMD");
    head->addNode(mHeadTransform);
    const auto ray = cSeparator::create(u"sepRay");
    // Added ahead of the tube so that it applies to it; the separator keeps it from the head's
    // branch.
    ray->addNode(mRayTransform);
    ray->addNode(mTube);
    mRoot->addNode(head);
    mRoot->addNode(ray);

    // Both members start as zeros, so white differs from them and neither call returns early.
    setColor({1.0f, 1.0f, 1.0f});
    setTipColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void VRControlPointer::setVisible(bool visible) { mRoot->setEnabled(visible); }

void VRControlPointer::setRayPose(const sXRPose& pose, float length) {
    mRayTransform->setTranslation(pose.position);
    mRayTransform->setRotation(pose.rotation);
    const Vector3<float> scale = mRayTransform->getScaleFactor();
    mRayTransform->setScaleFactor(Vector3<float>(scale.x, scale.y, length));
    const float z = mRayTransform->getScaleFactor().z;
    // A length of 2 gives a repeat length of 0.5, which cancels the stretch from the z scale.
    if (z != 0.0f) mTube->setTextureRepeatLength(mTextureRepeatNumerator / z);
}

void VRControlPointer::setHMDPose(const sXRPose& pose) {
    zemMath::TransformT<float> head;
    if (pose.rotation != zemMath::Quaternion()) head.setRotation(pose.rotation);
    if (pose.position.x != 0.0f || pose.position.y != 0.0f || pose.position.z != 0.0f)
        head.setTranslation(pose.position);
    // Replaces the whole transform, so nothing of the previous pose remains when a part was
    // skipped above.
    mHeadTransform->setTransform(head);
}

void VRControlPointer::setColor(const zemMath::Color3<float>& color) {
    if (color == mColor) return;
    mColor = color;
    paintTexture();
}

void VRControlPointer::setTipColor(const zemMath::Color4<float>& color) {
    if (color == mTipColor) return;
    mTipColor = color;
    paintTexture();
    mRoot->setPassMode(mTipColor.alpha < 1.0f ? pointerTransparentPass : pointerEveryPass);
}

// Hiding keeps the stored identifier: 7 reads as 0 while hidden and as 7 once shown again.
std::uint16_t VRControlPointer::getPointedObject() const { return mRoot->isEnabled() ? mPointedObject : 0; }

void VRControlPointer::paintTexture() {
    zemImaging::cImage& image = *mTube->texture()->image();
    const std::array<std::uint8_t, 4> left{pointerColorByte(mColor.red), pointerColorByte(mColor.green),
                                           pointerColorByte(mColor.blue), 255};
    const std::array<std::uint8_t, 4> right{pointerColorByte(mTipColor.red), pointerColorByte(mTipColor.green),
                                            pointerColorByte(mTipColor.blue), pointerColorByte(mTipColor.alpha)};
    const std::uint32_t width = static_cast<std::uint32_t>(image.dimensions().width);
    // At width 16, pixels 0 to 7 take the colour and 8 to 15 the tip colour.
    for (std::uint32_t x = 0; x < width; ++x) image.setPixel(x, 0, x < width / 2 ? left.data() : right.data());
    image.notifyChanged(true);
}

}  // namespace Lumivor
