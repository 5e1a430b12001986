/*
 * Builds pins without a renderer and checks what follows from calls on them: the node tree and its
 * sizes, the place in the scene, the label's layout, visibility and the edit button's picture.
 * Places are judged by mapping points of the pin's frame into the scene, not by comparing
 * rotations. A model is represented by an empty mesh node whose transform and enabled flag the pin
 * follows through events. The label can be placed only once its texture has an image, so a test
 * either supplies one or fires the pre-render event itself.
 */
#include "scenes/cGraphicalPin.h"

#include "scenes/cPinHitValidator.h"
#include "scenes/pins/cPin.h"

#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Quaternion.h"
#include "geometry/cTriangleMesh.h"
#include "render/RenderState.h"
#include "scene/nodes/cCylinder.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using zemCore::cString;
using zemGraphics::cNode;
using zemGraphics::NodeType;
using zemMath::Quaternion;
using zemMath::Vector3;
using zemVolumeApp::cGraphicalPin;
using zemVolumeApp::cPin;
using zemVolumeApp::PinSetType;

namespace {

// The tolerance is absolute for each coordinate and leaves room for float rounding through the
// rotations, with coordinates here up to some tens. All three are checked even if the first fails.
void expectNear(const Vector3<float>& actual, const Vector3<float>& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The 4 passed here is what the first test expects back as the hit group id.
std::shared_ptr<cGraphicalPin> graphicalPinOf(PinSetType kind, bool facesCamera = true) {
    return std::make_shared<cGraphicalPin>(std::make_shared<cPin>(kind, 7, nullptr), 4, facesCamera, cString("Pin"));
}

// A model's mesh node whose own transform is the placement the pins follow.
std::shared_ptr<zemGraphics::cTriangleMeshNode> modelNode() {
    // The mesh stays empty because the pins use only the node's transform and enabled flag. The
    // caller holds the node, and some tests destroy it by dropping that pointer.
    return zemGraphics::cTriangleMeshNode::create(std::make_shared<ulkGeometry::cTriangleMesh>(), cString("model"));
}

// Where a point of the "Main Pin" frame lies in the scene.
Vector3<float> inScene(const cGraphicalPin& graphicalPin, const Vector3<float>& local) {
    // Rotation first, then translation; the other order would also turn the pin's position about
    // the origin.
    return graphicalPin.mainPin()->getRotation().rotate(local) + graphicalPin.mainPin()->getTranslation();
}

TEST(cGraphicalPinTest, BuildsItsNodesInOrderWithTheirSizesAndColours) {
    // What differs between the kinds here is the label's back face; everything else in the loop
    // must be equal.
    for (const PinSetType kind : {PinSetType::Dataset, PinSetType::Prosection, PinSetType::UserProsection}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto graphicalPin = graphicalPinOf(kind);
        const bool prosection = kind != PinSetType::Dataset;
        struct sChild {
            const char* name;
            NodeType type;
        };
        // The order matters as well as the set: the head's translation comes before the label, the
        // sphere and the stem, so it shifts all of them. Two names occur twice, so the type is
        // needed to tell a translation or transform from its shape.
        const sChild children[] = {{"Main Pin", NodeType::Transform}, {"Head", NodeType::Translation},
                                   {"Label", NodeType::Separator},    {"Head Color", NodeType::Material},
                                   {"Head", NodeType::Sphere},        {"Stem", NodeType::Transform},
                                   {"Stem Color", NodeType::Material}, {"Stem", NodeType::Cylinder}};
        // Stops the test on a wrong count, since the loop below reads eight children.
        ASSERT_EQ(graphicalPin->childCount(), 8u);
        for (std::uint64_t i = 0; i < 8; ++i) {
            EXPECT_EQ(std::string(graphicalPin->child(i)->name().utf8()), children[i].name) << i;
            EXPECT_EQ(graphicalPin->child(i)->nodeType(), children[i].type) << i;
        }
        EXPECT_EQ(std::string(graphicalPin->name().utf8()), "Pin");
        EXPECT_EQ(graphicalPin->hitGroupId, 4);
        EXPECT_EQ(graphicalPin->hitElementId, 0);

        // Every label is drawn over everything (a model's surface cut into
        // 3D labels); prosection labels only from the front.
        const auto& labelGroup = graphicalPin->labelGroup();
        ASSERT_EQ(labelGroup->childCount(), 2u);
        // The render option has to come before the label, because it affects what is drawn after
        // it. With Always the depth test passes whatever already lies in front.
        const auto* onTop = dynamic_cast<const zemGraphics::cRenderOption*>(labelGroup->child(0).get());
        ASSERT_NE(onTop, nullptr);
        EXPECT_EQ(onTop->depthFunction, zemGraphics::DepthFunction::Always);
        EXPECT_EQ(labelGroup->child(labelGroup->childCount() - 1), graphicalPin->label());
        EXPECT_EQ(std::string(graphicalPin->label()->name().utf8()), "Label");
        EXPECT_EQ(graphicalPin->label()->backfaceVisible, !prosection);
        EXPECT_TRUE(graphicalPin->label()->backfaceText);
        // Starts from the default text region.
        EXPECT_EQ(graphicalPin->label()->textRegion().font(), zemGraphics::defaultTextRegion().font());
        // Label and head must hold the very same shared validator, and the stem none.
        EXPECT_EQ(graphicalPin->label()->hitTester(), zemVolumeApp::cPinHitValidator::shared());
        EXPECT_EQ(graphicalPin->head()->hitTester(), zemVolumeApp::cPinHitValidator::shared());
        EXPECT_EQ(graphicalPin->stem()->hitTester(), nullptr);

        // The starting sizes hang together: the stem's radius is a fifth of the head's, 2.5 / 5 =
        // 0.5, and its height five times the head's, 12.5.
        EXPECT_FLOAT_EQ(graphicalPin->head()->radius, 2.5f);
        expectNear(graphicalPin->headTranslation()->translation(), {0.0f, 0.0f, 12.5f}, "head");
        EXPECT_FLOAT_EQ(graphicalPin->stem()->radius, 0.5f);
        EXPECT_FLOAT_EQ(graphicalPin->stem()->height, 12.5f);
        EXPECT_FLOAT_EQ(graphicalPin->getLabelOffset(), 7.5f);
        // The stem's cylinder (along y, centred) runs from the pin's point to
        // the head's centre: the stem transform applies after the head's move.
        const auto& stemTransform = *graphicalPin->stemTransform();
        const Vector3<float> head = graphicalPin->headTranslation()->translation();
        // The head's move has already added 12.5, so the stem's transform goes back by half its
        // height: 12.5 - 6.25 is the middle, and 6.25 to either side gives 0 and 12.5. It also
        // turns the cylinder's y axis onto z.
        expectNear(head + stemTransform.transformPoint(Vector3<float>{0.0f, -6.25f, 0.0f}), {0, 0, 0}, "stem foot");
        expectNear(head + stemTransform.transformPoint(Vector3<float>{0.0f, 6.25f, 0.0f}), {0, 0, 12.5f}, "stem top");

        EXPECT_EQ(graphicalPin->headColor()->diffuseColor(), zemMath::Color3<float>(1, 0, 0));
        EXPECT_EQ(graphicalPin->headColor()->specularColor(), zemMath::Color3<float>(1, 1, 1));
        EXPECT_FLOAT_EQ(graphicalPin->headColor()->shininess(), 0.1f);
        EXPECT_EQ(graphicalPin->stemColor()->ambientColor(), zemMath::Color3<float>(0.7f, 0.7f, 0.7f));
        EXPECT_FLOAT_EQ(graphicalPin->stemColor()->shininess(), 0.5f);
    }
}

TEST(cGraphicalPinTest, SizeWithoutStemKeepsTheStemLength) {
    const auto graphicalPin = graphicalPinOf(PinSetType::Dataset);
    // Three times the starting radius: the stem thickens to 7.5 / 5 = 1.5, but its height stays,
    // and with it the place of the head.
    graphicalPin->setSize(7.5f, false);
    EXPECT_FLOAT_EQ(graphicalPin->head()->radius, 7.5f);
    EXPECT_FLOAT_EQ(graphicalPin->stem()->radius, 1.5f);
    EXPECT_FLOAT_EQ(graphicalPin->stem()->height, 12.5f);
    expectNear(graphicalPin->headTranslation()->translation(), {0.0f, 0.0f, 12.5f}, "head");

    // With the stem included its height becomes 5 * 1 = 5; the head moves to that height and the
    // stem's middle lies 2.5 back from it.
    graphicalPin->setSize(1.0f, true);
    EXPECT_FLOAT_EQ(graphicalPin->stem()->height, 5.0f);
    expectNear(graphicalPin->headTranslation()->translation(), {0.0f, 0.0f, 5.0f}, "head");
    expectNear(graphicalPin->stemTransform()->getTranslation(), {0.0f, 0.0f, -2.5f}, "stem");
}

// The "Main Pin" frame checked by what it must do, not by how the rotation
// is built: its +z is the direction and the head's centre lies a stem length
// along it, mapped through the model's placement where one is followed.
TEST(cGraphicalPinTest, MainPinFollowsAMovedModelAndKeepsItsPlaceWhenTheModelDies) {
    const Vector3<float> position{3.0f, -2.0f, 5.0f};
    // Must be of unit length, here (1, 2, -2) / 3, because the expected head lies 12.5 times this
    // vector from the point.
    const Vector3<float> direction = Vector3<float>{1.0f, 2.0f, -2.0f}.normalized();
    const Quaternion turn = Quaternion::fromAxisAngle(0.6f, {0.2f, 1.0f, 0.3f});
    const Vector3<float> move{10.0f, 20.0f, -30.0f};
    // The placement worked out independently of the node. It keeps the first translation, so the
    // check after the model's move uses the new one explicitly.
    const auto model = [&](const Vector3<float>& p) { return turn.rotate(p) + move; };

    const auto graphicalPin = graphicalPinOf(PinSetType::Dataset);
    auto node = modelNode();
    node->ownTransform()->setRotation(turn);
    node->ownTransform()->setTranslation(move);
    graphicalPin->setModelNode(node);

    // Relative to the model.
    graphicalPin->setPose(position, direction, {0.0f, 1.0f, 0.0f}, true);
    // The numbers passed to setPose are in the model's frame here, so both the point and the head
    // must arrive through the model's turn and move.
    expectNear(inScene(*graphicalPin, {0, 0, 0}), model(position), "point");
    expectNear(inScene(*graphicalPin, {0, 0, 12.5f}), model(position + 12.5f * direction), "head");

    // In scene coordinates: placed as given, the pose kept relative to the model.
    graphicalPin->setPose(position, direction, {0.0f, 1.0f, 0.0f}, false);
    expectNear(inScene(*graphicalPin, {0, 0, 12.5f}), position + 12.5f * direction, "head in the scene");
    const auto& pose = graphicalPin->getPose();
    // The pin is placed in the scene but stores its pose relative to the model, so mapping the
    // stored pose through the model has to give the scene point back.
    expectNear(model(pose.transformPoint(Vector3<float>{0, 0, 12.5f})), position + 12.5f * direction, "pose");

    // A listener that joined before the pin hears the model's move after the
    // pin has followed it.
    Vector3<float> seenByEarlierListener;
    // Records the pin's translation at the moment of the event. A pin that caught up only
    // afterwards would differ in the comparison below.
    node->ownTransform()->changed.addListener(1, [&](const zemMath::RigidBodyTransformT<float>*) {
        seenByEarlierListener = graphicalPin->mainPin()->getTranslation();
    });
    const Vector3<float> moved = move + Vector3<float>{0.0f, 0.0f, 40.0f};
    node->ownTransform()->setTranslation(moved);
    // A move of the model leaves the stored relative pose as it was; only the model's translation
    // in this formula is new.
    const Vector3<float> headAfterMove = turn.rotate(pose.transformPoint(Vector3<float>{0, 0, 12.5f})) + moved;
    expectNear(inScene(*graphicalPin, {0, 0, 12.5f}), headAfterMove, "head after the move");
    expectNear(seenByEarlierListener, graphicalPin->mainPin()->getTranslation(), "listener order");

    // The model goes: the pin stays where it was until it is placed again,
    // and then counts its values as scene coordinates.
    node.reset();
    // The pin must not keep the node alive. With the node gone there is nothing to map through, so
    // the frame computed last stays.
    expectNear(inScene(*graphicalPin, {0, 0, 12.5f}), headAfterMove, "after the model died");
    // The same call with true was taken relative to the model earlier; now neither its turn nor
    // its move may enter the result.
    graphicalPin->setPose(position, direction, {0.0f, 1.0f, 0.0f}, true);
    expectNear(inScene(*graphicalPin, {0, 0, 12.5f}), position + 12.5f * direction, "placed without a model");
}

TEST(cGraphicalPinTest, DeadModelNodeLeftForNoneFallsBackToThePose) {
    const auto graphicalPin = graphicalPinOf(PinSetType::Dataset);
    auto node = modelNode();
    graphicalPin->setModelNode(node);
    // The node has not been moved yet, so the pose relative to the model and the place in the
    // scene are both (1, 2, 3).
    graphicalPin->setPose({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, {}, true);
    node->ownTransform()->setTranslation({5.0f, 0.0f, 0.0f});
    expectNear(graphicalPin->mainPin()->getTranslation(), {6.0f, 2.0f, 3.0f}, "moved with the model");
    node.reset();
    // The node is already dead, so the pin goes from no living model to none. The call must still
    // place it anew and may not return early because nothing seems to change.
    graphicalPin->setModelNode(nullptr);
    // Losing the node alone leaves a pin where it was, which would be (6, 2, 3); the explicit call
    // drops the model's shift of 5.
    expectNear(graphicalPin->mainPin()->getTranslation(), {1.0f, 2.0f, 3.0f}, "back on the pose");
}

// With a label texture of known height the label's centre lies h/2 beyond
// max(r, offset) along the label's up, which is the pin's normal-space up
// made perpendicular to the text normal; below the head for a negative offset.
TEST(cGraphicalPinTest, LabelSitsAboveOrBelowTheHeadByTheSideOfThePin) {
    struct sCase {
        const char* name;
        bool facesCamera;
        float directionZ;  // the pin's normal-space up is +z
        float offset;
    };
    // The offset turns negative only for a pin that faces the camera and points against its up.
    // Without facing the camera it stays at 7.5 for both directions.
    const sCase cases[] = {{"along up", true, 1.0f, 7.5f},
                           {"against up", true, -1.0f, -7.5f},
                           {"against up, not facing the camera", false, -1.0f, 7.5f},
                           {"along up, not facing the camera", false, 1.0f, 7.5f}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pin = std::make_shared<cPin>(PinSetType::Dataset, 7, nullptr);
        pin->setNormalSpace({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
        cGraphicalPin graphicalPin(pin, 4, c.facesCamera, cString("Pin"));
        // An image of 40 x 12 pixels drawn already: h = 12 x 0.25.
        graphicalPin.label()->texture()->setImage(std::make_shared<zemImaging::cImage>(
            zemMath::Dimension2<unsigned>(40, 12), zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit,
            nullptr));
        // The image is 12 * 0.25 = 3 units high, so half of it, 1.5, is added to the distance from
        // the head below.
        graphicalPin.label()->pixelWidth = graphicalPin.label()->pixelHeight = 0.25f;

        const Vector3<float> normal = Vector3<float>{0.0f, -1.0f, 0.5f}.normalized();
        // The direction is neither of unit length nor along an axis, so the pin's frame is tilted
        // and the label's turn has to make up for it.
        graphicalPin.setPose({1.0f, 1.0f, 1.0f}, {0.0f, 0.3f, c.directionZ}, normal, false);
        EXPECT_FLOAT_EQ(graphicalPin.getLabelOffset(), c.offset);
        // The image was there before the pose was set, so the layout finished within that call and
        // nothing waits for a render.
        EXPECT_FALSE(graphicalPin.isLayoutPending());

        // The label's axes in the scene: it faces the normal and stands up.
        const Quaternion labelInScene = graphicalPin.mainPin()->getRotation() * graphicalPin.label()->pose.getRotation();
        // Takes the part along the normal out of +z. The normal is about (0, -0.894, 0.447), which
        // leaves (0, 0.4, 0.8), or (0, 0.447, 0.894) at unit length.
        const Vector3<float> up = (Vector3<float>{0, 0, 1} - dot(Vector3<float>{0, 0, 1}, normal) * normal).normalized();
        expectNear(labelInScene.rotate({0, 0, 1}), normal, "label normal");
        expectNear(labelInScene.rotate({0, 1, 0}), up, "label up");

        // The offset and half the label's height point the same way, so the centre lies 9 above or
        // 9 below the head.
        const float d = c.offset > 0.0f ? 7.5f + 1.5f : -7.5f - 1.5f;
        // The label's pose is relative to the head's centre, so the head's translation is added
        // before a point is mapped into the scene.
        const Vector3<float> headCentre = inScene(graphicalPin, graphicalPin.headTranslation()->translation());
        const Vector3<float> labelCentre =
            inScene(graphicalPin, graphicalPin.headTranslation()->translation() + graphicalPin.label()->pose.getTranslation());
        expectNear(labelCentre, headCentre + d * up, "label centre");

        // A head larger than the offset keeps the label clear of it.
        graphicalPin.setSize(10.0f, false);
        // The radius of 10 now exceeds the offset of 7.5, so the distance is 10 + 1.5 = 11.5. The
        // head's centre taken earlier still holds, because setSize with false keeps the stem's
        // length.
        graphicalPin.layoutLabel(false);
        const Vector3<float> clear =
            inScene(graphicalPin, graphicalPin.headTranslation()->translation() + graphicalPin.label()->pose.getTranslation());
        expectNear(clear, headCentre + (c.offset > 0.0f ? 11.5f : -11.5f) * up, "beyond a large head");
    }
}

TEST(cGraphicalPinTest, TextNormalTurnsTheLabelWithZeroAsUpAndTheCameraWhenGiven) {
    const auto graphicalPin = graphicalPinOf(PinSetType::Dataset);
    graphicalPin->setPose({0.0f, 0.0f, 0.0f}, {0.3f, 0.4f, 0.5f}, {}, false);
    // Reads the rotations anew at each call, so the same helper serves before and after the normal
    // changes.
    const auto labelAxis = [&](const Vector3<float>& axis) {
        return (graphicalPin->mainPin()->getRotation() * graphicalPin->label()->pose.getRotation()).rotate(axis);
    };
    // Zero turns it as (0, 1, 0) does: upright along the pin's normal-space
    // up (0, 0, -1) and its x along the pin's normal-space x side.
    expectNear(labelAxis({0, 0, 1}), {0, 1, 0}, "zero normal");
    // The up is already perpendicular to the normal (0, 1, 0), so it comes through unchanged.
    expectNear(labelAxis({0, 1, 0}), {0, 0, -1}, "zero normal, up");

    // Both camera vectors are set before the normal, since setTextNormal is the call that turns
    // the label. The normal of length 2 must come out as a unit axis, and the camera's up replaces
    // the pin's own.
    graphicalPin->cameraUp = {1.0f, 0.0f, 0.0f};
    graphicalPin->cameraSide = {0.0f, 0.0f, 1.0f};
    graphicalPin->setTextNormal({0.0f, 0.0f, 2.0f});
    expectNear(labelAxis({0, 0, 1}), {0, 0, 1}, "camera normal");
    expectNear(labelAxis({0, 1, 0}), {1, 0, 0}, "camera up");
}

// A label whose texture is not drawn yet waits for the node's next render.
TEST(cGraphicalPinTest, LabelLayoutWaitsForTheTextureUntilTheNodeIsRendered) {
    const auto graphicalPin = graphicalPinOf(PinSetType::Dataset);
    // A new pin's label has no image yet, so its height is unknown and the layout waits from the
    // start.
    EXPECT_TRUE(graphicalPin->isLayoutPending());
    const Vector3<float> before = graphicalPin->label()->pose.getTranslation();
    // A new normal cannot place the label either: its distance from the head needs half the
    // image's height.
    graphicalPin->setTextNormal({0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(graphicalPin->isLayoutPending());
    expectNear(graphicalPin->label()->pose.getTranslation(), before, "not placed yet");
    graphicalPin->label()->textRegion().setText(cString("Aorta"));
    // Asking with false does not draw the texture, so the layout is still waiting even though
    // there is text now.
    graphicalPin->layoutLabel(false);
    EXPECT_TRUE(graphicalPin->isLayoutPending());

    // The renderer's announcement before it draws the node finishes it.
    zemGraphics::RenderState state;
    // Fired by hand in place of a renderer. It has to draw the text first and then place the
    // label, which is why both flags are checked afterwards.
    graphicalPin->preRender.fire(*graphicalPin, state);
    EXPECT_FALSE(graphicalPin->isLayoutPending());
    EXPECT_FALSE(graphicalPin->label()->needsUpdate);
    // Taken from the drawn image because it depends on the font. It enters the expected place
    // without a factor, so a pixel counts as one unit here, unlike the 0.25 set in the test above.
    const float h = static_cast<float>(graphicalPin->label()->texture()->image()->height());
    EXPECT_GT(h, 0.0f);
    // Facing +y, upright along the pin's normal-space up (0, 0, -1).
    expectNear(graphicalPin->label()->pose.getTranslation(), {0.0f, 0.0f, -(7.5f + h / 2.0f)}, "placed");
}

TEST(cGraphicalPinTest, VisibilityByModesPinAndModel) {
    struct sCase {
        const char* name;
        PinSetType kind;
        bool pinVisible;
        int model;  // -1 none, 0 disabled, 1 enabled
        // As the rows use it, 0 forces the pin off, 1 forces it on, and 2 follows the pin's flag
        // and its model.
        std::int32_t pinMode;
        // The same numbers for the stem, but its 2 follows the flag and the model, not the pin's
        // mode: in the forced-off row the stem is enabled although the pin's node is not.
        std::int32_t stemMode;
        bool shown;
        bool stemShown;
    };
    // A disabled model hides the pins that follow it. An enabled one shows a hidden User3D pin but
    // not a hidden Dataset pin, which needs its own flag as well.
    const sCase cases[] = {
        {"follows the pin's flag, stem hidden", PinSetType::Dataset, true, -1, 2, 0, true, false},
        {"hidden pin", PinSetType::Dataset, false, -1, 2, 2, false, false},
        {"forced on", PinSetType::Dataset, false, -1, 1, 1, true, true},
        {"forced off", PinSetType::Dataset, true, -1, 0, 2, false, true},
        {"dataset pin on a disabled model", PinSetType::Dataset, true, 0, 2, 2, false, false},
        {"dataset pin, hidden, on an enabled model", PinSetType::Dataset, false, 1, 2, 2, false, false},
        {"user pin, hidden, on an enabled model", PinSetType::User3D, false, 1, 2, 2, true, true},
        {"user prosection pin on a disabled model", PinSetType::UserProsection, true, 0, 2, 2, false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto graphicalPin = graphicalPinOf(c.kind);
        graphicalPin->getPin()->setVisible(c.pinVisible);
        auto node = modelNode();
        node->setEnabled(c.model == 1);
        // Without a model in the row the node exists but is not attached, so its disabled flag has
        // no say.
        if (c.model >= 0) graphicalPin->setModelNode(node);
        graphicalPin->pinMode = c.pinMode;
        graphicalPin->stemMode = c.stemMode;
        // The two modes are plain fields; assigning them changes nothing until this call works out
        // the flags.
        graphicalPin->updateVisibility();
        EXPECT_EQ(graphicalPin->isEnabled(), c.shown);
        EXPECT_EQ(graphicalPin->stem()->isEnabled(), c.stemShown);
    }
}

TEST(cGraphicalPinTest, FollowsTheModelsEnabledFlagUntilToldToStop) {
    // A user pin follows the model's flag in both directions here, with no call to
    // updateVisibility in between.
    const auto graphicalPin = graphicalPinOf(PinSetType::User3D);
    auto node = modelNode();
    graphicalPin->setModelNode(node);
    EXPECT_TRUE(graphicalPin->isEnabled());
    node->setEnabled(false);
    EXPECT_FALSE(graphicalPin->isEnabled());
    node->setEnabled(true);
    EXPECT_TRUE(graphicalPin->isEnabled());

    graphicalPin->stopFollowingModelEnabled();
    node->setEnabled(false);
    // The pin keeps the state it had when following stopped, which was enabled.
    EXPECT_TRUE(graphicalPin->isEnabled());
    // The transform is still followed.
    node->ownTransform()->setTranslation({0.0f, 0.0f, 9.0f});
    expectNear(graphicalPin->mainPin()->getTranslation(), {0.0f, 0.0f, 9.0f}, "still following the transform");

    // Gone, the pin leaves the node's events.
    auto observed = graphicalPinOf(PinSetType::User3D);
    observed->setModelNode(node);
    // A second pin now follows the same node, so there are listeners to lose on both events.
    EXPECT_TRUE(node->enabledChanged.hasListeners());
    EXPECT_TRUE(node->ownTransform()->changed.hasListeners());
    // The two pins leave in different ways, one by taking no node and the other by being
    // destroyed. The node outlives both, so a listener left behind would show below and could call
    // into a dead pin.
    graphicalPin->setModelNode(nullptr);
    observed.reset();
    EXPECT_FALSE(node->enabledChanged.hasListeners());
    EXPECT_FALSE(node->ownTransform()->changed.hasListeners());
}

TEST(cGraphicalPinTest, EditButtonImageFollowsItsState) {
    auto images = std::make_shared<zemUI::cImageButtonImageSet>();
    // Makes a new image at each call, because the icons are compared by pointer and equal pictures
    // must still be told apart.
    const auto picture = [] {
        return std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(2, 2), zemImaging::PixelFormat::BGRA,
                                                    zemImaging::componentType8Bit, nullptr);
    };
    for (const int id : {0, 1, 2, 3}) images->addImage(id, picture());
    struct sCase {
        const char* name;
        bool shown;
        bool withImages;
        std::int32_t state;
        int image;  // -1 none
    };
    // State and image id are not the same number: state 2 takes image 3, and an unknown state such
    // as 7 falls back to image 0. Image 2 is in the set but no row expects it.
    const sCase cases[] = {{"normal", true, true, 0, 0},       {"pressed", true, true, 1, 1},
                           {"hovered", true, true, 2, 3},      {"unknown state", true, true, 7, 0},
                           {"not shown", false, true, 1, -1},  {"no images", true, false, 1, -1}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto graphicalPin = graphicalPinOf(PinSetType::User3D);
        // Cleared first, so the last check proves that the call asks for a redraw, also when the
        // icon ends up as none.
        graphicalPin->label()->needsUpdate = false;
        graphicalPin->editButtonShown = c.shown;
        graphicalPin->editButtonState = c.state;
        // Otherwise the pin has no image set, and a shown button must then leave the icon empty.
        if (c.withImages) graphicalPin->editButtonImages = images;
        graphicalPin->updateEditButtonImage();
        EXPECT_EQ(graphicalPin->label()->icon, c.image < 0 ? nullptr : images->image(c.image));
        EXPECT_TRUE(graphicalPin->label()->needsUpdate);
    }
}

}  // namespace
