#pragma once

#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"
#include "scene/nodes/cSeparator.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zemGraphics {
class cCylinder;
class cMaterial;
class cSphere;
class cText;
class cTransform;
class cTranslation;
class RenderState;
}  // namespace zemGraphics

namespace zemUI {
class cImageButtonImageSet;
}

namespace zemVolumeApp {

class cPin;

// The node that draws one pin in one scene: a sphere head on a cylinder stem
// along +z of its "Main Pin" frame, and a text label beside the head, turned
// to the text normal; the label starts as a copy of the default text
// region. A pin set makes one per pin and scene, the pin manager
// one for the pin that follows the pointer. It follows the model mesh node
// its pin sits on, so a moved model carries it, and shows or hides itself
// and its stem by the modes the scenes set.
//
// Hits on its head and label become PinHits through the one shared
// cPinHitValidator, which finds the graphical pin through the node's object
// id: a graphical pin must be held by a shared pointer to be hit. Main
// thread only.
class cGraphicalPin : public zemGraphics::cSeparator {
public:
    // Visibility modes of pinMode and stemMode.
    static constexpr std::int32_t Hidden = 0;
    static constexpr std::int32_t Shown = 1;
    static constexpr std::int32_t FollowsPin = 2;

    // The states of editButtonState.
    static constexpr std::int32_t EditButtonNormal = 0;
    static constexpr std::int32_t EditButtonPressed = 1;
    static constexpr std::int32_t EditButtonHovered = 2;

    cGraphicalPin(std::shared_ptr<cPin> pin, std::int32_t hitGroup, bool facesCamera, const zemCore::cString& name);
    cGraphicalPin(const cGraphicalPin&) = delete;
    cGraphicalPin& operator=(const cGraphicalPin&) = delete;
    ~cGraphicalPin() override;

    // Head radius := size, stem radius := 0.2 size; with the stem, its
    // length := 5 size and the head moves to the stem's end.
    void setSize(float size, bool withStem);
    // Turns +z of the pin to the direction at the position, given relative
    // to the followed model when modelRelative, else in scene coordinates.
    // With facesCamera, a direction against the pin's normal-space up puts
    // the label below the head.
    void setPose(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& direction,
                 const zemMath::Vector3<float>& textNormal, bool modelRelative);
    // Turns the label to face the normal (in scene coordinates; zero counts
    // as +y), upright along the camera's up when the scene gave one, else the
    // pin's normal-space up.
    void setTextNormal(const zemMath::Vector3<float>& normal);
    // Places the label beside the head, at least its half height beyond the
    // head and the label offset. Without force, a label whose texture is not
    // drawn yet waits for the next render of this node.
    void layoutLabel(bool force);
    // Follows the node (a model's mesh node) or, with an empty pointer, none.
    // Its listeners go first in the node's lists, so the pin has moved before
    // anyone else hears of the model's change. Held weakly.
    void setModelNode(const std::shared_ptr<zemGraphics::cNode>& node);
    // The pin keeps following the model's transform but no longer its
    // enabled flag.
    void stopFollowingModelEnabled();
    // Applies pinMode and stemMode to this node and the stem.
    void updateVisibility();
    // The label's trailing image for editButtonState, or none while the
    // edit button is not shown.
    void updateEditButtonImage();

    const std::shared_ptr<cPin>& getPin() const { return mPin; }
    bool facesCamera() const { return mFacesCamera; }
    const zemMath::RigidBodyTransformT<float>& getPose() const { return mPose; }
    float getLabelOffset() const { return mLabelOffset; }
    bool isLayoutPending() const { return mLayoutPending; }
    std::int32_t getPinMode() const { return pinMode; }
    std::int32_t getStemMode() const { return stemMode; }
    std::shared_ptr<zemGraphics::cNode> getModelNode() const { return mModelNode.lock(); }

    const std::shared_ptr<zemGraphics::cTransform>& mainPin() const { return mMainPin; }
    const std::shared_ptr<zemGraphics::cTranslation>& headTranslation() const { return mHeadTranslation; }
    const std::shared_ptr<zemGraphics::cSeparator>& labelGroup() const { return mLabelGroup; }
    const std::shared_ptr<zemGraphics::cText>& label() const { return mLabel; }
    const std::shared_ptr<zemGraphics::cMaterial>& headColor() const { return mHeadColor; }
    const std::shared_ptr<zemGraphics::cSphere>& head() const { return mHead; }
    const std::shared_ptr<zemGraphics::cTransform>& stemTransform() const { return mStemTransform; }
    const std::shared_ptr<zemGraphics::cMaterial>& stemColor() const { return mStemColor; }
    const std::shared_ptr<zemGraphics::cCylinder>& stem() const { return mStem; }

    // Set by the scenes and pin sets, followed by the matching update call.
    std::shared_ptr<zemUI::cImageButtonImageSet> editButtonImages;
    bool editButtonShown = false;
    std::int32_t editButtonState = EditButtonNormal;
    std::int32_t pinMode = FollowsPin;
    std::int32_t stemMode = FollowsPin;
    // Given by a cross-section scene; both zero: the pin's own frame decides.
    zemMath::Vector3<float> cameraUp;
    zemMath::Vector3<float> cameraSide;

private:
    // The followed node's placement (its own transform as a rigid pose; the
    // identity for a node without one), none when no living node is followed.
    std::optional<zemMath::RigidBodyTransformT<float>> modelPlacement() const;
    void placeMainPin(const zemMath::RigidBodyTransformT<float>& placement);
    void leaveModelNode();
    void onModelTransformChanged(const zemMath::RigidBodyTransformT<float>* transform);
    void onModelEnabledChanged(zemGraphics::cNode& node);
    void onPreRender(zemGraphics::cNode& node, zemGraphics::RenderState& state);

    std::shared_ptr<cPin> mPin;
    bool mFacesCamera;
    zemMath::RigidBodyTransformT<float> mPose;
    std::shared_ptr<zemGraphics::cTransform> mMainPin;
    std::shared_ptr<zemGraphics::cTranslation> mHeadTranslation;
    std::shared_ptr<zemGraphics::cSeparator> mLabelGroup;
    std::shared_ptr<zemGraphics::cText> mLabel;
    std::shared_ptr<zemGraphics::cMaterial> mHeadColor;
    std::shared_ptr<zemGraphics::cSphere> mHead;
    std::shared_ptr<zemGraphics::cTransform> mStemTransform;
    std::shared_ptr<zemGraphics::cMaterial> mStemColor;
    std::shared_ptr<zemGraphics::cCylinder> mStem;
    float mLabelOffset = 0.0f;
    bool mLayoutPending = false;
    std::weak_ptr<zemGraphics::cNode> mModelNode;
    // The followed node's own transform, where a listener sits: left even
    // when someone else keeps it alive after the node died.
    std::weak_ptr<zemGraphics::cTransform> mModelTransform;
    bool mFollowsModelEnabled = false;
};

}  // namespace zemVolumeApp
