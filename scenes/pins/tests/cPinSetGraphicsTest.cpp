/*
 * Checks the graphics a pin set keeps for its pins: one graph per scene and, while the set is
 * shown, one graphical pin in it per pin. The tests build a set, add scenes and pins, act on the
 * set or on a pin, and read the outcome back through getSceneGraph and getGraphicalPin; nothing is
 * drawn. Counters on the set's events and on the scene's refresh tell how often a step notifies.
 * Several of them join only after the setup, so moving a listener up would change the expected
 * numbers.
 */
#include "scenes/pins/cPinSet.h"

#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/tests/PinTestSupport.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "termdb/RelationshipType.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/imageset/cImageSet.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cCylinder.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTransform.h"
#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using zemCore::ListChangeType;
using zemMath::Color3;
using zemMath::Vector3;
using zemVolumeApp::cGraphicalPin;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinScene;
using zemVolumeApp::cPinSet;
using zemVolumeApp::PinHighlightState;
using zemVolumeApp::PinSetType;

namespace {

// A scene of a chosen kind, plane axis and camera; counts its refreshes.
class cPinSetTestScene : public cPinScene {
public:
    cPinSetTestScene(std::int32_t kind, bool followsModels, std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset)
        : cPinScene(followsModels), mKind(kind), mDataset(std::move(dataset)) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return mDataset; }
    std::int32_t getPlaneAxis() override { return axis; }
    std::shared_ptr<zemGraphics::cCamera> getCamera() override { return camera; }
    std::int32_t getSceneKind() override { return mKind; }
    // Counting instead of drawing tells a change that asks the scene for a new frame from one that
    // does not: adding a pin leaves the count at 0, a later colour change makes it 1.
    void refresh() override { ++refreshes; }
    void addPinSetGraph(std::shared_ptr<cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<cPinSet>) override {}

    std::int32_t axis = NoPlaneAxis;
    std::shared_ptr<zemGraphics::cCamera> camera;
    int refreshes = 0;

private:
    std::int32_t mKind;
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
};

std::shared_ptr<cPinSetTestScene> makeGraphicsTestScene(std::int32_t kind = cPinScene::DatasetSceneKind,
                                                        bool followsModels = false,
                                                        std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset = {}) {
    return std::make_shared<cPinSetTestScene>(kind, followsModels, std::move(dataset));
}

// The pin is visible and its text shown, so a test that needs either hidden has to switch it off
// itself. Structure id 0 ties the pin to no model.
std::shared_ptr<cPin> makeGraphicsTestPin(const char* label, Color3<float> color = {1.0f, 0.0f, 0.0f}) {
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    pin->setLabel(label);
    pin->setColor(color);
    pin->setVisible(true);
    pin->setTextVisible(true);
    return pin;
}

// The pins' labels in the order of the graph's root.
std::string graphicsTestOrder(const zemVolumeApp::sPinSetGraph& graph) {
    std::string labels;
    // The cast is unchecked, so each child of the root has to be a cGraphicalPin. With one-letter
    // labels the result reads as the order itself, and an empty root gives an empty string.
    for (std::uint64_t i = 0; i < graph.root->childCount(); ++i)
        labels += std::static_pointer_cast<cGraphicalPin>(graph.root->child(i))->getPin()->getLabel().toStdString();
    return labels;
}

// The scene test dataset (structure 12 on object 1, 40 on object 2) with a
// part-of chain 12 <- 50 <- 51 whose lower two structures have no object.
struct sGraphicsTestDataset {
    sGraphicsTestDataset() : data(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(), {}) {
        morphidex = zemMorphidex::cMorphidex::create(zemVolumeAppTest::parsePinTestJson(
            R"([{"id": 12, "name": "Femur"}, {"id": 40, "name": "Tibia"}, {"id": 50, "name": "Head of femur"},
                {"id": 51, "name": "Fovea"}])"));
        // Each entry names a whole and its direct parts, so 51 reaches 12 only by way of 50.
        morphidex->loadRelationships(zemVolumeAppTest::parsePinTestJson(
            R"({"relationship": "part-of", "relationships": [{"id": 12, "parts": [50]}, {"id": 50, "parts": [51]}]})"));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        data.dataset->initStateModels(morphidex, objects, false);
    }
    // Comparing this node with a graphic's getModelNode tells by identity which model a pin
    // follows. The object must have a model, as the lookup's result is used unchecked; objects 1
    // and 2 have one.
    std::shared_ptr<zemGraphics::cMeshNodeBase> meshNodeOfObject(std::uint16_t object) const {
        return data.dataset->getModelForObject(object)->getMeshNode();
    }

    zemVolumeAppTest::cSceneTestDataset data;
    std::shared_ptr<zemMorphidex::cMorphidex> morphidex;
};

}  // namespace

TEST(cPinSetGraphicsTest, EveryScenePutsAGraphicalPinUnderTheSetsRoot) {
    auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
    auto first = makeGraphicsTestScene(), second = makeGraphicsTestScene();
    std::vector<std::shared_ptr<cPinScene>> added;
    set->sceneAdded.addListener(1, [&](const std::shared_ptr<cPinScene>& scene) { added.push_back(scene); });
    set->addToScene(first);
    set->addToScene(second);
    EXPECT_EQ(added, (std::vector<std::shared_ptr<cPinScene>>{first, second}));
    int changes = 0;
    // Joined once both scenes are in, so the count covers the pin alone: one event per graphic
    // built, hence 2 for one pin in two scenes.
    set->changed.addListener(1, [&] { ++changes; });

    const auto pin = makeGraphicsTestPin("A");
    set->addPin(pin);
    EXPECT_EQ(changes, 2);
    for (const auto& scene : {first, second}) {
        const auto graph = set->getSceneGraph(scene);
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->root->name(), u"User3DPins");
        EXPECT_EQ(graph->root->exportFlags, zemGraphics::ExportCollapsed);
        ASSERT_EQ(graph->root->childCount(), 1u);
        const auto graphic = set->getGraphicalPin(pin, scene);
        EXPECT_EQ(graph->root->child(0), graphic);
        EXPECT_EQ(graphic->name(), u"Pin");
        EXPECT_EQ(graphic->getPin(), pin);
        EXPECT_EQ(graphic->label()->pixelWidth, 0.25f);
        EXPECT_EQ(graphic->label()->textRegion().text(), u"A");
    }
    EXPECT_NE(set->getGraphicalPin(pin, first), set->getGraphicalPin(pin, second));
    EXPECT_EQ(set->getScenes().size(), 2u);

    // Removal has to clear both the root's child and the lookup from pin to graphic; a leftover in
    // either would keep a pin the set no longer holds.
    set->removePin(pin);
    EXPECT_EQ(set->getSceneGraph(first)->root->childCount(), 0u);
    EXPECT_FALSE(set->getGraphicalPin(pin, first));

    // A removed pin may be added again. It gets graphics in both scenes, so the graph that the
    // first scene now loses is not an empty one.
    set->addPin(pin);
    set->removeFromScene(first);
    EXPECT_FALSE(set->getSceneGraph(first));
    EXPECT_EQ(set->getScenes(), (std::vector<std::shared_ptr<cPinScene>>{second}));
    set->removeAllPins();
    EXPECT_EQ(set->getSceneGraph(second)->root->childCount(), 0u);
    EXPECT_TRUE(set->getSceneGraph(second)->graphicalPins.empty());
}

TEST(cPinSetGraphicsTest, SetAndSceneKindsChooseHitGroupAndFacing) {
    // The hit group follows the set's type and not the pin's: makeGraphicsTestPin makes User3D
    // pins throughout, yet a Dataset set yields 3 and a None set 0.
    const std::pair<PinSetType, std::int32_t> groups[] = {
        {PinSetType::Dataset, 3}, {PinSetType::Prosection, 6}, {PinSetType::User3D, 4},
        {PinSetType::UserProsection, 7}, {PinSetType::None, 0}};
    for (const auto& [type, group] : groups) {
        SCOPED_TRACE(static_cast<int>(type));
        auto set = std::make_shared<cPinSet>("Pins", type, nullptr, nullptr);
        const auto pin = makeGraphicsTestPin("A");
        set->addPin(pin);
        // Of the scene kinds 0, 1 and 2, it is 1 whose graphics do not face the camera. The pin is
        // in the set before each scene joins, so this covers graphics built by addToScene, where
        // the first test covers those built by addPin.
        for (const auto& [kind, faces] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}}) {
            const auto scene = makeGraphicsTestScene(kind);
            set->addToScene(scene);
            const auto graphic = set->getGraphicalPin(pin, scene);
            EXPECT_EQ(graphic->hitGroupId, group);
            EXPECT_EQ(graphic->facesCamera(), faces);
        }
    }
}

TEST(cPinSetGraphicsTest, HidingTheSetTakesItsGraphicsAway) {
    auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
    const auto scene = makeGraphicsTestScene();
    set->addToScene(scene);
    set->addPins({makeGraphicsTestPin("A"), makeGraphicsTestPin("B")});
    int changes = 0;
    set->changed.addListener(1, [&] { ++changes; });

    // The second call finds the set hidden already and fires nothing, so the count stays at 1. The
    // graph itself remains, with an empty root.
    set->setShown(false);
    set->setShown(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(graphicsTestOrder(*set->getSceneGraph(scene)), "");
    // While hidden, neither a new pin nor a new scene gets graphics.
    set->addPin(makeGraphicsTestPin("C"));
    const auto later = makeGraphicsTestScene();
    set->addToScene(later);
    EXPECT_EQ(graphicsTestOrder(*set->getSceneGraph(scene)), "");
    EXPECT_TRUE(set->getSceneGraph(later)->graphicalPins.empty());

    changes = 0;
    // Showing builds what was missed meanwhile: 3 pins in 2 scenes make 6 events, the set's own
    // makes 7, and the repeated call adds none. The graphics come in the list's order, so C, added
    // while hidden, stands last.
    set->setShown(true);
    set->setShown(true);
    EXPECT_EQ(graphicsTestOrder(*set->getSceneGraph(scene)), "ABC");
    EXPECT_EQ(graphicsTestOrder(*set->getSceneGraph(later)), "ABC");
    EXPECT_EQ(changes, 7);  // one per graphic built, then one for the set
}

TEST(cPinSetGraphicsTest, EditButtonsShowOnlyWhereAllowed) {
    auto set = std::make_shared<cPinSet>("ProsectionPins", PinSetType::Prosection, nullptr, nullptr);
    const auto scene = makeGraphicsTestScene();
    set->addToScene(scene);
    const auto pin = makeGraphicsTestPin("A");
    set->addPin(pin);
    int changes = 0;
    set->changed.addListener(1, [&] { ++changes; });
    // Without setAllowsEditButtons(true) the request is dropped silently: no state is kept, no
    // event fires and the graphic shows no button.
    set->setEditButtonsShown(true);
    EXPECT_FALSE(set->areEditButtonsShown());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(set->getGraphicalPin(pin, scene)->editButtonShown);

    auto user = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
    user->setAllowsEditButtons(true);
    user->addToScene(scene);
    // The same pin now sits in two sets and one scene. Each set keeps its own graphic for it, so
    // the button shown by this set does not depend on the other one.
    user->addPin(pin);
    user->setEditButtonsShown(true);
    const auto graphic = user->getGraphicalPin(pin, scene);
    EXPECT_TRUE(graphic->editButtonShown);
    ASSERT_TRUE(graphic->editButtonImages);
    // A pin added afterwards shows it at once, from the one shared image set.
    const auto second = makeGraphicsTestPin("B");
    user->addPin(second);
    EXPECT_TRUE(user->getGraphicalPin(second, scene)->editButtonShown);
    EXPECT_EQ(user->getGraphicalPin(second, scene)->editButtonImages, graphic->editButtonImages);

    // Withdrawing the permission also turns the shown state off and reaches graphics that exist
    // already, here the one fetched above.
    user->setAllowsEditButtons(false);
    EXPECT_FALSE(user->areEditButtonsShown());
    EXPECT_FALSE(graphic->editButtonShown);
}

TEST(cPinSetGraphicsTest, HighlightStatesShowColourSizeLabelAndButton) {
    struct sCase {
        PinHighlightState state;
        Color3<float> color;  // of a pin of colour (1, 0, 0.2)
        float headRadius;
        bool labelShown;  // of a pin whose label is hidden
        std::int32_t buttonState;
    };
    // The two lightened colours lie halfway between the pin's colour and white: (0 + 1) / 2 = 0.5
    // and (0.2 + 1) / 2 = 0.6, while red stays at 1. Against the plain head radius of 2.5, a
    // hovered head is three times as large and a selected one one and a half times. Neighbouring
    // rows differ in look, and the total of changes below relies on that.
    const sCase cases[] = {
        {PinHighlightState::Normal, {1.0f, 0.0f, 0.2f}, 2.5f, false, 0},
        {PinHighlightState::HeadHovered, {1.0f, 0.0f, 0.2f}, 7.5f, false, 0},
        {PinHighlightState::LabelHovered, {1.0f, 0.5f, 0.6f}, 2.5f, true, 0},
        {PinHighlightState::EditButtonHovered, {1.0f, 0.0f, 0.2f}, 2.5f, false, 2},
        {PinHighlightState::EditButtonPressed, {1.0f, 0.0f, 0.2f}, 2.5f, false, 1},
        {PinHighlightState::Selected, {1.0f, 0.5f, 0.6f}, 3.75f, false, 0},
    };
    auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
    const auto scene = makeGraphicsTestScene();
    set->addToScene(scene);
    const auto pin = makeGraphicsTestPin("A", {1.0f, 0.0f, 0.2f});
    // With the text hidden, LabelHovered stands out as the one state that shows the label all the
    // same.
    pin->setTextVisible(false);
    set->addPin(pin);
    const auto graphic = set->getGraphicalPin(pin, scene);
    int changes = 0;
    set->changed.addListener(1, [&] { ++changes; });
    for (const sCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Looks do not add up: each state starts from the pin's own values, so EditButtonHovered
        // right after LabelHovered is back at the plain colour with the label hidden.
        set->updatePinGraphics(pin, c.state);
        // The look it has already is no change (a cross-section view asks
        // for the hover after every frame: a change drew frames without end
        // while the pointer rested on a pin).
        const int once = changes;
        set->updatePinGraphics(pin, c.state);
        EXPECT_EQ(changes, once) << "the same state again";
        const Color3<float> color = graphic->headColor()->diffuseColor();
        EXPECT_NEAR(color.red, c.color.red, 1e-6f);
        EXPECT_NEAR(color.green, c.color.green, 1e-6f);
        EXPECT_NEAR(color.blue, c.color.blue, 1e-6f);
        EXPECT_EQ(graphic->head()->radius, c.headRadius);
        // The stem keeps a fifth of the head's radius in each state, so a head of 7.5 has a stem
        // of 1.5.
        EXPECT_FLOAT_EQ(graphic->stem()->radius, c.headRadius * 0.2f);
        EXPECT_EQ(graphic->label()->isEnabled(), c.labelShown);
        EXPECT_EQ(graphic->editButtonState, c.buttonState);
    }
    // One change a state but for the first, Normal, the look a pin is added with.
    EXPECT_EQ(changes, 5);
    // A pin the set does not hold is ignored, without an error and without an event.
    set->updatePinGraphics(makeGraphicsTestPin("X"), PinHighlightState::Selected);
    EXPECT_EQ(changes, 5);
}

TEST(cPinSetGraphicsTest, LabelsScaleWithTheirDistanceInFrontOfTheCamera) {
    // scalePinLabel resizes the font of the default text region, which outlives this test, so the
    // size is saved here and put back at the end. An ASSERT in between would return early and
    // leave the changed size to later tests.
    zemGraphics::cFont& font = *zemGraphics::defaultTextRegion().font();
    const int savedFontSize = font.size();
    struct sCase {
        const char* name;
        Vector3<float> position;
        float factor;
    };
    // Near 400, far 4000: factor = clamped distance x 0.25 / 4000.
    const sCase cases[] = {
        {"2000 in front", {0.0f, 0.0f, -2000.0f}, 0.125f},
        {"nearer than near", {30.0f, 40.0f, -100.0f}, 0.025f},
        {"beyond far", {0.0f, 3000.0f, -9000.0f}, 0.25f},
        {"behind the camera", {0.0f, 0.0f, 2000.0f}, 0.25f},
        {"beside the camera", {500.0f, 0.0f, 0.0f}, 0.25f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
        // A pin 2000 in front gives 2000 x 0.25 / 4000 = 0.125. The second case is nearer than 400
        // and counts as 400, giving 0.025; the third counts as 4000, giving 0.25. The last two
        // have a z of 0 or more, so they are not in front and the label keeps the 0.25 it is built
        // with.
        set->setLabelScaling(400.0f, 4000.0f, 12.0f);
        const auto scene = makeGraphicsTestScene();
        set->addToScene(scene);
        const auto pin = makeGraphicsTestPin("A");
        pin->setPosition(c.position);
        set->addPin(pin);
        // Undoes the size an earlier case has set. Without this the cases behind and beside the
        // camera would find 120 left over and could not show that the font was untouched.
        font.setSize(savedFontSize);
        set->scalePinLabel(zemMath::RigidBodyTransformT<float>(), pin, set->getSceneGraph(scene));
        const auto label = set->getGraphicalPin(pin, scene)->label();
        EXPECT_FLOAT_EQ(label->pixelWidth, c.factor);
        EXPECT_FLOAT_EQ(label->pixelHeight, c.factor);
        // The size is 4000 / 400 x 12 = 120 at any distance in front: the distance goes into the
        // label's pixel size and not into the font.
        EXPECT_EQ(font.size(), c.position.z < 0.0f ? 120 : savedFontSize);
    }
    font.setSize(savedFontSize);
}

TEST(cPinSetGraphicsTest, CrossSectionGraphicsTakeThePlanesOrientation) {
    auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
    const auto section = makeGraphicsTestScene();
    // Axis and camera are in place before addToScene and addPin, so they are known when the
    // graphic is built. The other scene keeps NoPlaneAxis, which lets one pin be compared in both.
    section->axis = 2;
    section->camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);
    const auto space = makeGraphicsTestScene();
    set->addToScene(section);
    set->addToScene(space);
    const auto pin = makeGraphicsTestPin("A");
    pin->setDirection({1.0f, 0.0f, 0.0f});
    set->addPin(pin);
    const auto turned = [&](const std::shared_ptr<cPinScene>& scene) {
        return set->getGraphicalPin(pin, scene)->mainPin()->getRotation().rotate({0.0f, 0.0f, 1.0f});
    };
    const Vector3<float> inSection = turned(section), inSpace = turned(space);
    // +Z turned by the main pin's rotation shows where the drawn pin points. Here (0, 0.5, 0.866)
    // is +Z tilted by 30 degrees towards +Y, and the pin's own direction, +X, plays no part; in
    // the space scene +Z ends up on exactly that direction.
    EXPECT_NEAR(inSection.y, 0.5f, 1e-5f);
    EXPECT_NEAR(inSection.z, 0.8660254f, 1e-5f);
    EXPECT_NEAR(inSpace.x, 1.0f, 1e-5f);
}

TEST(cPinSetGraphicsTest, PlacingOnAMovedModelStoresTheModelsFrame) {
    sGraphicsTestDataset data;
    const auto& dataset = data.data.dataset;
    zemVolumeApp::cVolumeAppDataset::Transform moved;
    // A pure translation: positions in the scene and in the model differ by 10 in x, while
    // directions are the same in both.
    moved.setTranslation({10.0f, 0.0f, 0.0f});
    dataset->setModelTransform(0, moved);
    const auto meshNode = data.meshNodeOfObject(1);
    const auto femur = data.morphidex->getStructure(12);

    struct sCase {
        const char* name;
        const char* label;
        std::int32_t labelState;
        const char* labelAfter;
    };
    // A given label wins, an empty one becomes the structure's name while the pin is in structure
    // text, and with free text the label from before stays.
    const sCase cases[] = {
        {"empty label, structure text", "", cPin::StructureText, "Femur"},
        {"given label", "Mine", cPin::StructureText, "Mine"},
        {"empty label, free text", "", cPin::FreeText, "Old"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, dataset);
        const auto following = makeGraphicsTestScene(cPinScene::DatasetSceneKind, true, dataset);
        const auto plain = makeGraphicsTestScene(cPinScene::DatasetSceneKind, false, dataset);
        set->addToScene(following);
        set->addToScene(plain);
        auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
        pin->setLabel("Old");
        pin->setStructureTextState(c.labelState == cPin::StructureText);
        // The pin is added before the listeners join, so the events of adding it do not mix with
        // the one pair expected from placePin.
        set->addPin(pin);
        std::vector<std::string> events;
        set->pinsWillChange.addListener(
            1, [&](ListChangeType, const std::shared_ptr<cPin>&) { events.push_back("will"); });
        set->pinsDidChange.addListener(
            1, [&](ListChangeType, const std::shared_ptr<cPin>&) { events.push_back("did"); });

        // The point is given in scene space and stored in the model's: x 10 less the shift of 10
        // gives 0, so (10, 5, 0) becomes (0, 5, 0). Position, direction, structure and label all
        // change within a single pair of events.
        set->placePin(pin, 12, femur, c.label, {10.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, meshNode);

        EXPECT_EQ(events, (std::vector<std::string>{"will", "did"}));
        EXPECT_EQ(pin->getPosition(), Vector3<float>(0.0f, 5.0f, 0.0f));
        EXPECT_EQ(pin->getDirection(), Vector3<float>(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(pin->getStructureId(), 12);
        EXPECT_TRUE(pin->isStructureAvailable());
        EXPECT_EQ(pin->getLabel().toStdString(), c.labelAfter);
        // Drawn where it was placed, following the model only where the scene does.
        const auto onModel = set->getGraphicalPin(pin, following);
        EXPECT_EQ(onModel->getModelNode(), meshNode);
        EXPECT_EQ(onModel->mainPin()->getTranslation(), Vector3<float>(10.0f, 5.0f, 0.0f));
        EXPECT_FALSE(set->getGraphicalPin(pin, plain)->getModelNode());
    }

    // A frame can be asked for without a pin. sceneToModel is the inverse of the model's
    // transform, hence -10. Without a dataset the answer is object 0 and no model rather than an
    // error.
    const zemVolumeApp::sPinModelFrame frame = std::make_shared<cPinSet>("Pins", PinSetType::User3D, nullptr, dataset)
                                                   ->getModelFrame(12);
    EXPECT_EQ(frame.objectId, 1);
    EXPECT_EQ(frame.model, dataset->getModelForObject(1));
    EXPECT_EQ(frame.sceneToModel.getTranslation(), Vector3<float>(-10.0f, 0.0f, 0.0f));
    const zemVolumeApp::sPinModelFrame none = std::make_shared<cPinSet>("Pins", PinSetType::User3D, nullptr, nullptr)
                                                  ->getModelFrame(12);
    EXPECT_EQ(none.objectId, 0);
    EXPECT_FALSE(none.model);
}

TEST(cPinSetGraphicsTest, APartWithoutAModelTakesTheModelOfTheAddedWhole) {
    sGraphicsTestDataset data;
    data.morphidex->getRelationshipIndex(zemMorphidex::RelationshipType::PartOf, true);
    const auto femurNode = data.meshNodeOfObject(1);
    struct sCase {
        const char* name;
        std::uint16_t structureId;
        bool available;
        bool expectFemur;
    };
    // The search climbs from part to whole until a model turns up: 51 has none, 50 has none, 12
    // gives the femur's. It depends on the pin being available, as the same 51 marked unavailable
    // gets nothing. 77 is in no relationship, so it has no whole to climb to.
    const sCase cases[] = {
        {"the whole itself", 12, true, true},
        {"one level down", 50, true, true},
        {"two levels down", 51, true, true},
        {"not available", 51, false, false},
        {"outside the chain", 77, true, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, data.data.dataset);
        const auto scene = makeGraphicsTestScene(cPinScene::DatasetSceneKind, true, data.data.dataset);
        set->addToScene(scene);
        auto pin = std::make_shared<cPin>(PinSetType::User3D, c.structureId, nullptr);
        // Set before addPin, because the graphic gets its model node when the pin is added.
        pin->setStructureAvailable(c.available);
        set->addPin(pin);
        EXPECT_EQ(set->getGraphicalPin(pin, scene)->getModelNode(),
                  c.expectFemur ? femurNode : std::shared_ptr<zemGraphics::cMeshNodeBase>());
        // Building the graphic does not call the scene's refresh; a change to a pin already drawn
        // calls it once. The scene is new in each case, so the count starts from 0.
        EXPECT_EQ(scene->refreshes, 0);
        pin->setColor({0.0f, 1.0f, 0.0f});
        EXPECT_EQ(scene->refreshes, 1);
    }
}

TEST(cPinSetGraphicsTest, ChangesRefreshTheGraphicsInsideAndOutsideAnEdit) {
    auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
    const auto scene = makeGraphicsTestScene();
    set->addToScene(scene);
    const auto pin = makeGraphicsTestPin("A");
    set->addPin(pin);
    const auto graphic = set->getGraphicalPin(pin, scene);
    int changes = 0;
    // From here each setter call up to endPinEdit counts one: colour, position, hidden, shown and
    // three labels make 7. endPinEdit adds none, since the graphics have followed the edit all
    // along.
    set->changed.addListener(1, [&] { ++changes; });

    pin->setColor({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(graphic->headColor()->diffuseColor(), Color3<float>(0.0f, 0.0f, 1.0f));
    pin->setPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(graphic->mainPin()->getTranslation(), Vector3<float>(1.0f, 2.0f, 3.0f));
    // Hiding disables the graphic but does not replace it, so the pointer taken above still shows
    // the later changes.
    pin->setVisible(false);
    EXPECT_FALSE(graphic->isEnabled());
    pin->setVisible(true);

    set->beginPinEdit(pin, scene);
    pin->setLabel("B");
    EXPECT_EQ(graphic->label()->textRegion().text(), u"B");
    pin->setLabel("");
    EXPECT_TRUE(graphic->label()->textRegion().text().isEmpty());
    pin->setLabel("C");
    set->endPinEdit();
    EXPECT_EQ(graphic->label()->textRegion().text(), u"C");
    EXPECT_EQ(changes, 7);

    // The border shows the text's colour while the label is shown.
    const auto& defaults = zemGraphics::defaultTextRegion();
    EXPECT_EQ(graphic->label()->textRegion().borderColor(), defaults.textColor());
    pin->setTextVisible(false);
    EXPECT_EQ(graphic->label()->textRegion().borderColor(), defaults.borderColor());
    EXPECT_FALSE(graphic->label()->isEnabled());
}

TEST(cPinSetGraphicsTest, UpdateAndOrientFireOneChangedPair) {
    sGraphicsTestDataset data;
    auto set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, data.data.dataset);
    const auto following = makeGraphicsTestScene(cPinScene::DatasetSceneKind, true, data.data.dataset);
    set->addToScene(following);
    // A second scene on the models: the label turns in both, in one pair.
    set->addToScene(makeGraphicsTestScene(cPinScene::DatasetSceneKind, true, data.data.dataset));
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 40, nullptr);
    set->addPin(pin);
    std::string events;
    // One letter per event keeps order and number in one string: "wd" is exactly one pair, while
    // "wwdd" or "wdwd" would be two.
    set->pinsWillChange.addListener(1, [&](ListChangeType, const std::shared_ptr<cPin>&) { events += "w"; });
    set->pinsDidChange.addListener(1, [&](ListChangeType, const std::shared_ptr<cPin>&) { events += "d"; });

    // The set does not observe this copy, so the two setters below leave events empty. updatePin
    // then carries the new values over to the held pin in one go.
    cPin source(*pin);
    source.setLabel("Received");
    source.setPosition({1.0f, 1.0f, 1.0f});
    set->updatePin(pin, source);
    EXPECT_EQ(pin->getLabel(), u"Received");
    EXPECT_EQ(set->getGraphicalPin(pin, following)->getModelNode(), data.meshNodeOfObject(2));
    // The pin's own notice of its change is part of the update's one pair.
    EXPECT_EQ(events, "wd");

    events.clear();
    set->orientPinLabel(pin, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(events, "wd");
    events.clear();
    auto loose = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    set->addPin(loose);
    // Drops the pair that addPin has just fired, so what follows can come from orientPinLabel
    // alone. The pin has structure 0 and thus no model, and in that case the call fires nothing.
    events.clear();
    set->orientPinLabel(loose, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(events, "");
}
