/*
 * Builds the small scene graph of a pin and keeps its placement, label and visibility in step with
 * the pin and the model it sits on. The stored pose is relative to the followed model, or to the
 * scene when there is none, and the main transform holds the combined result, so a model's move
 * only needs the two multiplied again. The label's turn is worked out from the main transform's
 * rotation and its position from that turn, so placement comes first, then the text normal, then
 * the layout. Layout needs the height of the label's texture and may therefore wait until this
 * node is about to render.
 */
#include "scenes/cGraphicalPin.h"

#include "scenes/cPinHitValidator.h"
#include "scenes/pins/cPin.h"

#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Quaternion.h"
#include "scene/nodes/cCylinder.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"

#include <algorithm>
#include <cstdint>

using zemCore::cString;
using zemGraphics::cNode;
using zemMath::Quaternion;
using zemMath::RigidBodyTransformT;
using zemMath::Vector3;

namespace zemVolumeApp {

namespace {

using Pose = RigidBodyTransformT<float>;

// Prosection pins draw their label only from the front.
bool graphicalPinIsProsection(const cPin& pin) {
    return pin.getPinSetType() == PinSetType::Prosection || pin.getPinSetType() == PinSetType::UserProsection;
}

// Decides in updateVisibility() whether the pin's own visible flag counts while a model is
// followed.
bool graphicalPinIsUser(const cPin& pin) {
    return pin.getPinSetType() == PinSetType::User3D || pin.getPinSetType() == PinSetType::UserProsection;
}

// True for a reference that was never set (or reset), false for one whose
// node has died.
bool graphicalPinFollowsNothing(const std::weak_ptr<cNode>& node) {
    // Compares ownership with an empty pointer, because lock() returns null both for a reference
    // never set and for one whose node has died.
    const std::weak_ptr<cNode> none;
    return !node.owner_before(none) && !none.owner_before(node);
}

// The button states of an image set that the edit button's states show.
constexpr int graphicalPinNormalImage = 0;
constexpr int graphicalPinPressedImage = 1;
constexpr int graphicalPinHighlightedImage = 3;

}  // namespace

cGraphicalPin::cGraphicalPin(std::shared_ptr<cPin> pin, std::int32_t hitGroup, bool facesCamera, const cString& name)
    : cSeparator(name), mPin(std::move(pin)), mFacesCamera(facesCamera) {
    // The object id is how a hit on the head or label finds its way back
    // here (cPinHitValidator); head and label set no ids of their own.
    hitGroupId = hitGroup;
    hitObjectId = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(this));
    hitElementId = 0;

    mMainPin = zemGraphics::cTransform::create(cString("Main Pin"));
    mLabel = std::make_shared<zemGraphics::cText>(cString("Label"));
    mHeadTranslation = zemGraphics::cTranslation::create(cString("Head"));
    mHead = zemGraphics::cSphere::create(cString("Head"));
    mStemTransform = zemGraphics::cTransform::create(cString("Stem"));
    mStem = zemGraphics::cCylinder::create(cString("Stem"));
    mHeadColor = std::make_shared<zemGraphics::cMaterial>(cString("Head Color"));
    mStemColor = std::make_shared<zemGraphics::cMaterial>(cString("Stem Color"));
    mLabel->setTextRegion(zemGraphics::defaultTextRegion());
    const bool prosection = graphicalPinIsProsection(*mPin);
    mLabel->backfaceVisible = !prosection;
    mLabel->backfaceText = true;
    mLabel->setHitTester(cPinHitValidator::shared());
    mHead->setHitTester(cPinHitValidator::shared());

    // Every label is drawn over everything: a label stands flat beside its
    // head, and on a curved model the surface near the pin cut into it
    // (only prosection labels were on top, and 3D labels lost their first
    // letters).
    mLabelGroup = zemGraphics::cSeparator::create(cString("Label"));
    auto onTop = zemGraphics::cRenderOption::create();
    onTop->setDepthFunction(zemGraphics::DepthFunction::Always);
    // The depth option sits in the label's own group, which keeps it from the head and stem added
    // after it.
    mLabelGroup->addNode(onTop);
    mLabelGroup->addNode(mLabel);
    // The order of the children matters: each transform acts on the siblings after it. Label and
    // head come after the head translation, and the stem's transform is applied on top of that
    // translation, so it is measured from the head.
    addNode(mMainPin);
    addNode(mHeadTranslation);
    addNode(mLabelGroup);
    addNode(mHeadColor);
    addNode(mHead);
    addNode(mStemTransform);
    addNode(mStemColor);
    addNode(mStem);

    mHeadColor->setSpecularColor({1.0f, 1.0f, 1.0f});
    mHeadColor->setShininess(0.1f);
    mStemColor->setColor({0.7f, 0.7f, 0.7f});
    mStemColor->setSpecularColor({1.0f, 1.0f, 1.0f});
    mStemColor->setShininess(0.5f);

    // A quarter turn about +x takes the cylinder's y axis to +z.
    mStemTransform->setRotation(Quaternion(0.70710677f, 0.0f, 0.0f, 0.70710677f));

    // Has to run before the label offset is taken, since it sets the head radius: 2.5 gives an
    // offset of 7.5.
    setSize(2.5f, true);
    mLabelOffset = mHead->radius + 5.0f;
    layoutLabel(false);
    mHeadColor->setColor({1.0f, 0.0f, 0.0f});

    // A layout put off above is made up for by this listener before the node's first drawing.
    preRender.connect(this, &cGraphicalPin::onPreRender);
}

// The model's node and transform may outlive the pin, so its listeners have to be taken off them
// here.
cGraphicalPin::~cGraphicalPin() { leaveModelNode(); }

void cGraphicalPin::setSize(float size, bool withStem) {
    mHead->radius = size;
    // The stem's thickness follows the size even without withStem; only its length and the head's
    // position are then left alone.
    mStem->radius = 0.2f * size;
    if (!withStem) return;
    const float length = 5.0f * size;
    mStem->height = length;
    // Silently: the head's move is part of the stem's change, which the
    // stem transform's own event announces.
    static_cast<Vector3<float>&>(*mHeadTranslation) = Vector3<float>(0.0f, 0.0f, length);
    // Brings the stem's centre back from the head by half its length. With size 2 the length is
    // 10, the head sits at z 10 and the stem's centre at 5, so the stem reaches from 0 to the
    // head's centre.
    mStemTransform->setTranslation(Vector3<float>(0.0f, 0.0f, -length / 2.0f));
}

// Places the pin and stores its pose for later moves of the model. In each branch the main
// transform is set before setTextNormal(), which reads its rotation.
void cGraphicalPin::setPose(const Vector3<float>& position, const Vector3<float>& direction,
                            const Vector3<float>& textNormal, bool modelRelative) {
    // A direction of any length turns the pin alike.
    const Vector3<float> along = direction.normalized();
    Vector3<float> side = cross(along, Vector3<float>(0.0f, 0.0f, 1.0f));
    // A direction along z leaves no cross product to work with, so x stands in as the side. For +y
    // the side comes out as (1,0,0) without this.
    if (zemMath::length(side) < 0.00001f) side = Vector3<float>(1.0f, 0.0f, 0.0f);
    const Quaternion rotation = zemMath::lookRotation(along, cross(along, side), Vector3<float>(1.0f, 0.0f, 0.0f));

    // Only the sign of the product counts, so the direction's length does not matter here.
    const bool below = mFacesCamera && dot(mPin->getNormalSpaceUp(), direction) < 0.0f;
    // Flips the offset only when its sign is on the wrong side: 7.5 becomes -7.5 for a label
    // below, and a second call with the same direction leaves it alone.
    if (below ? !(mLabelOffset < 0.0f) : !(mLabelOffset > 0.0f)) {
        mLabelOffset = -mLabelOffset;
        layoutLabel(false);
    }

    const Pose placed(position, rotation);
    const std::optional<Pose> model = modelPlacement();
    if (!model) {
        mPose = placed;
        placeMainPin(placed);
        setTextNormal(textNormal);
    } else if (modelRelative) {
        mPose = placed;
        placeMainPin(model->multiply(mPose));
        // The normal is a direction, so it takes the model's rotation but not its translation.
        setTextNormal(model->getRotation().rotate(textNormal));
    } else {
        placeMainPin(placed);
        setTextNormal(textNormal);
        // Stores the pose so that model times pose gives the requested placement back. With an
        // unturned model at x 10 and a pin at x 12 the pose holds 2; when the model moves to 15,
        // the pin lands at 17.
        mPose = model->inverse().multiply(placed);
    }
}

void cGraphicalPin::setTextNormal(const Vector3<float>& normal) {
    Vector3<float> facing = normal == zemMath::ZeroVector ? Vector3<float>(0.0f, 1.0f, 0.0f) : normal;
    facing.normalize();
    // One nonzero camera vector is enough to choose the camera's frame; the pin's own frame is
    // used only when both are zero.
    const Quaternion turned = cameraUp == zemMath::ZeroVector && cameraSide == zemMath::ZeroVector
                                  ? zemMath::lookRotation(facing, mPin->getNormalSpaceUp(), mPin->getNormalSpaceX())
                                  : zemMath::lookRotation(facing, cameraUp, cameraSide);
    Quaternion undoPin = mMainPin->getRotation();
    undoPin.invert();
    // The label hangs below the main transform, whose rotation would be added to its own. Putting
    // the inverse in front cancels it, so the label ends up facing the normal in scene
    // coordinates.
    mLabel->pose.setRotation(undoPin * turned);
    // The label is shifted along its own up axis, so a new turn calls for a new position.
    layoutLabel(false);
}

void cGraphicalPin::layoutLabel(bool force) {
    // Asked first: the texture accessor would draw a marked label at once.
    if (!force && (mLabel->needsUpdate || mLabel->texture()->image()->height() == 0)) {
        mLayoutPending = true;
        return;
    }
    // Reached with a marked label only when forced; the height read below must belong to the
    // current text and icon.
    if (mLabel->needsUpdate) mLabel->updateTexture();
    const float r = mHead->radius;
    const std::shared_ptr<zemImaging::cImage>& image = mLabel->texture()->image();
    const float h = static_cast<float>(image ? image->height() : 0) * mLabel->pixelHeight;
    // The distance runs to the label's centre. With radius 2.5, offset 7.5 and label height 4 it
    // is 9.5, or -9.5 for offset -7.5; a radius of 10 outgrows the offset and gives 12.
    const float d = mLabelOffset > 0.0f ? std::max(r, mLabelOffset) + h / 2.0f : std::min(-r, mLabelOffset) - h / 2.0f;
    mLabel->pose.setTranslation(d * mLabel->pose.getRotation().rotate(Vector3<float>(0.0f, 1.0f, 0.0f)));
    mLayoutPending = false;
}

void cGraphicalPin::setModelNode(const std::shared_ptr<cNode>& node) {
    // An empty pointer is the node already followed only when none was ever
    // set since the last leave: a node that died is left, and the pin goes
    // back to its own pose.
    if (node ? node == mModelNode.lock() : graphicalPinFollowsNothing(mModelNode)) return;
    // Takes the listeners off the former node while the weak pointers still lead to it.
    leaveModelNode();
    mModelNode = node;
    if (node) {
        if (const auto* mesh = dynamic_cast<const zemGraphics::cMeshNodeBase*>(node.get());
            mesh && mesh->ownTransform()) {
            mModelTransform = mesh->ownTransform();
            mesh->ownTransform()->changed.connectFirst(this, &cGraphicalPin::onModelTransformChanged);
        }
        node->enabledChanged.connectFirst(this, &cGraphicalPin::onModelEnabledChanged);
        mFollowsModelEnabled = true;
        // The stored pose is kept and now read as relative to the new node, so the pin can jump
        // when the followed node changes. The placement exists here because the caller's pointer
        // keeps the node alive.
        placeMainPin(modelPlacement()->multiply(mPose));
    } else {
        placeMainPin(mPose);
    }
    updateVisibility();
}

// Only the listener goes. The node is still followed, so a later updateVisibility() still reads
// its enabled flag.
void cGraphicalPin::stopFollowingModelEnabled() {
    if (!mFollowsModelEnabled) return;
    mFollowsModelEnabled = false;
    if (const std::shared_ptr<cNode> node = mModelNode.lock())
        node->enabledChanged.disconnect(this, &cGraphicalPin::onModelEnabledChanged);
}

// Without a living model the pin's own flag decides. With one, a user pin goes by the model alone,
// while other pins need both: a hidden pin on an enabled model shows if it is a user pin and stays
// hidden otherwise.
void cGraphicalPin::updateVisibility() {
    bool shown = mPin->isVisible();
    if (const std::shared_ptr<cNode> node = mModelNode.lock())
        shown = graphicalPinIsUser(*mPin) ? node->isEnabled() : shown && node->isEnabled();
    // A mode other than FollowsPin overrides the result above, separately for stem and whole pin,
    // and anything but Shown then hides.
    mStem->setEnabled(stemMode == FollowsPin ? shown : stemMode == Shown);
    setEnabled(pinMode == FollowsPin ? shown : pinMode == Shown);
}

void cGraphicalPin::updateEditButtonImage() {
    // Cleared first, so that a button no longer shown, or one without an image set, leaves no old
    // image behind.
    mLabel->icon.reset();
    if (editButtonImages && editButtonShown) {
        const int image = editButtonState == EditButtonPressed   ? graphicalPinPressedImage
                          : editButtonState == EditButtonHovered ? graphicalPinHighlightedImage
                                                                 : graphicalPinNormalImage;
        mLabel->icon = editButtonImages->image(image);
    }
    // The mark makes the texture be drawn anew; until then an unforced layout is put off, as the
    // icon may change the label's size.
    mLabel->needsUpdate = true;
}

std::optional<Pose> cGraphicalPin::modelPlacement() const {
    const std::shared_ptr<cNode> node = mModelNode.lock();
    if (!node) return std::nullopt;
    const auto* mesh = dynamic_cast<const zemGraphics::cMeshNodeBase*>(node.get());
    // A living node without a transform gives the identity rather than nothing, so the pin still
    // counts as following it.
    if (!mesh || !mesh->ownTransform()) return Pose();
    // Only translation and rotation are taken over; a scale in the node's transform does not reach
    // the pin.
    return Pose(mesh->ownTransform()->getTranslation(), mesh->ownTransform()->getRotation());
}

void cGraphicalPin::placeMainPin(const Pose& placement) {
    mMainPin->setTranslation(placement.getTranslation());
    mMainPin->setRotation(placement.getRotation());
}

void cGraphicalPin::leaveModelNode() {
    if (const std::shared_ptr<zemGraphics::cTransform> transform = mModelTransform.lock())
        transform->changed.disconnect(this, &cGraphicalPin::onModelTransformChanged);
    if (const std::shared_ptr<cNode> node = mModelNode.lock())
        node->enabledChanged.disconnect(this, &cGraphicalPin::onModelEnabledChanged);
    mModelTransform.reset();
    mModelNode.reset();
    mFollowsModelEnabled = false;
}

// Uses the transform handed in by the event, and leaves the stored pose as it is. The label's
// rotation is not redone, so it turns along with the model until the next setTextNormal().
void cGraphicalPin::onModelTransformChanged(const RigidBodyTransformT<float>* transform) {
    placeMainPin(Pose(transform->getTranslation(), transform->getRotation()).multiply(mPose));
}

void cGraphicalPin::onModelEnabledChanged(cNode&) { updateVisibility(); }

void cGraphicalPin::onPreRender(cNode&, zemGraphics::RenderState&) {
    // Forcing draws the label's texture if it is still marked and clears the pending flag, so
    // later renders skip this work until a layout is put off again.
    if (mLayoutPending) layoutLabel(true);
}

}  // namespace zemVolumeApp
