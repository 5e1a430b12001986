/*
 * These tests drive the pin manager through placing, dragging, dropping and creating pins in a 3D
 * scene, with hand-built hits in place of a real hit test. A hit goes in through
 * updateInteractivePin, a placement or drag is then started, and endPinPlacement commits or
 * discards it. The hit picked last before the start counts as well, so the order of picks and
 * starts matters. Results are read from the user pin set, from the manager's interactive pin and
 * from the list of pins whose editing was requested.
 */
#include "scenes/pins/cPinManager.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"
#include "scenes/pins/tests/PinTestSupport.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "ui/overlay/cColorPalette.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cNode.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using zemVolumeApp::cPin;
using zemVolumeApp::cPinManager;
using zemVolumeApp::cPinSet;
using zemVolumeApp::PinEditAction;
using zemVolumeApp::PinNameMethod;
using zemVolumeApp::PinSetType;
using namespace zemVolumeAppTest;

namespace {

// A 3D scene of the dataset with a camera down -z; it hangs nothing itself.
class cPinPlacementScene : public zemVolumeApp::cPinScene {
public:
    explicit cPinPlacementScene(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset)
        : cPinScene(true), mDataset(std::move(dataset)) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return mDataset; }
    std::shared_ptr<zemGraphics::cCamera> getCamera() override { return camera; }
    // Both graph hooks are empty, so the tests look at the graph through the pin set's
    // getSceneGraph instead of through the scene.
    void addPinSetGraph(std::shared_ptr<cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<cPinSet>) override {}

    std::shared_ptr<zemGraphics::cCamera> camera =
        zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);

private:
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
};

// The scene test dataset (structure 12 on object 1 and mask label 1, 40 on
// object 2 and label 2) open in a manager, with a scene that shows its user
// pins and a pin already there on the femur.
class cPinPlacementTest : public testing::Test {
protected:
    // The listener is attached last, so nothing done during setup can end up in the recorded pins.
    // It also checks the set type, which means that every test fails on an edit request for a set
    // other than User3D.
    cPinPlacementTest() {
        manager->setDataset(data.dataset);
        userPins()->addToScene(scene);
        placed->setStructureTextState(true);
        userPins()->addPin(placed);
        manager->pinEditRequested.addListener(
            pinManagerTestOwner,
            [this](const std::shared_ptr<cPin>& pin, PinSetType type, const std::shared_ptr<zemVolumeApp::cPinScene>&,
                   zemMath::Vector3<float>) {
                EXPECT_EQ(type, PinSetType::User3D);
                edited.push_back(pin);
            });
    }
    // The destructor body runs before the members are destroyed, so manager and scene are both
    // still alive when they are separated.
    ~cPinPlacementTest() override { userPins()->removeFromScene(scene); }

    std::shared_ptr<cPinSet> userPins() const { return manager->getPinSet(PinSetType::User3D); }
    // A pick on a model of the dataset, as the scene's hit test gives it.
    std::shared_ptr<zemGraphics::NodeHit> modelHit(std::uint16_t object, zemMath::Vector3<float> location) const {
        // The object number selects the mesh node and is also written into the hit. With this
        // dataset, object 1 leads to structure 12 and object 2 to structure 40.
        auto hit = std::make_shared<zemGraphics::MeshHit>(data.dataset->getModelForObject(object)->getMeshNode(), 1.0f,
                                                          location, zemMath::Vector3<float>(0.0f, 0.0f, 1.0f));
        hit->setObject(object, static_cast<std::int32_t>(zemVolumeApp::HitGroup::DatasetModel), 0);
        return hit;
    }
    // The label is the mask label at the point, with 0 for a point outside every structure. The
    // object id stays 2 whatever the label, so a test that expects no structure for label 0 also
    // shows that the id of the plane is not taken for a model's object.
    static std::shared_ptr<zemGraphics::NodeHit> planeHit(zemMath::Vector3<float> location, std::uint16_t label) {
        auto plane = zemGraphics::cSeparator::create();
        plane->hitGroupId = static_cast<std::int32_t>(zemVolumeApp::HitGroup::SectionPlane);
        plane->hitObjectId = 2;
        return std::make_shared<zemVolumeApp::PlaneHit>(
            zemGraphics::GeometryHit(plane, 1.0f, location, {0.0f, 0.0f, 1.0f}), label);
    }
    // Stands for one pointer move over the scene. While nothing runs it leaves the interactive pin
    // alone, but the hit is kept for the next placement or drag.
    void pick(const std::shared_ptr<zemGraphics::NodeHit>& hit) {
        manager->updateInteractivePin({PinSetType::User3D}, scene, *renderer, scene->camera, root, hit);
    }
    // Counts the pins the set holds. The interactive pin is not among them: the count stays at 1
    // while a placement runs and rises to 2 on release.
    std::size_t pinCount() const {
        std::size_t count = 0;
        userPins()->forEachPin([&count](const std::shared_ptr<cPin>&) { ++count; });
        return count;
    }
    // A set without a graph for the scene counts as not hanging, and so does a negative child
    // index.
    bool interactivePinHangs() const {
        const auto graph = userPins()->getSceneGraph(scene);
        return graph && graph->root->indexOfChild(manager->getInteractivePin().get()) >= 0;
    }

    // Members are initialised in the order of declaration, and the scene's initialiser reads the
    // dataset from here, so this has to stay above it.
    zemVolumeAppTest::cSceneTestDataset data{std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                             zemVolumeApp::cVolumeAppDataset::Transform()};
    std::shared_ptr<cPinManager> manager = std::make_shared<cPinManager>();
    std::shared_ptr<cPinPlacementScene> scene = std::make_shared<cPinPlacementScene>(data.dataset);
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<zemGraphics::cSeparator> root = zemGraphics::cSeparator::create();
    // Lies in the set from the start, so pin counts begin at 1. It is also the pin that the drag
    // steps move.
    std::shared_ptr<cPin> placed = std::make_shared<cPin>(PinSetType::User3D, 12, nullptr);
    // Pins for which the manager requested an edit, in order of the requests.
    std::vector<std::shared_ptr<cPin>> edited;
};

}  // namespace

TEST_F(cPinPlacementTest, PlacingAndDraggingRunTheStateMachine) {
    // Failure messages print the action as its number, counted from Pick as 0, so a 4 there means
    // Release.
    enum Action { Pick, Begin, Drag, DragStray, Release, Cancel };
    struct sStep {
        Action action;
        // Read by Pick steps alone; the others leave it null.
        std::shared_ptr<zemGraphics::NodeHit> hit;
        // After the step: the interactive pin enabled (and hanging in the
        // set's graph), its transparency, the user pins.
        bool running;
        // Compared for exact equality, so the table must use the very float the manager sets.
        float transparency;
        std::size_t pins;
    };
    struct sSequence {
        const char* name;
        std::vector<sStep> steps;
        // The pin the sequence made, selected and opened in the editor.
        bool placesPin;
        // Position and structure are checked just for sequences that place a pin; the others leave
        // them empty.
        zemMath::Vector3<float> placedAt;
        std::uint16_t structureId;
    };
    const auto femur = modelHit(1, {4.0f, 4.0f, 6.0f});
    const auto tibia = modelHit(2, {12.0f, 12.0f, 14.0f});
    const auto outside = planeHit({3.0f, 9.0f, 8.0f}, 0);
    const auto insideTibia = planeHit({12.0f, 12.0f, 8.0f}, 2);
    // A hit object without a node, which is how these tests express a pick that met nothing.
    const auto nothing = std::make_shared<zemGraphics::NodeHit>(nullptr);
    // Each sequence starts idle with one pin. In the tap, the femur hit is picked before Begin and
    // no pick follows, yet Release adds a pin at (4, 4, 6) with structure 12. Transparency is
    // settled when a drag starts: 0.8 if the last hit lay outside every structure, 0 if inside. A
    // later pick on the femur leaves it at 0.8, and Begin during the drag resets it to 0. A failed
    // stray drag also ends the placement that was running.
    const sSequence sequences[] = {
        {"tap on a model",
         {{Pick, femur, false, 0.0f, 1}, {Begin, nullptr, true, 0.0f, 1}, {Release, nullptr, false, 0.0f, 2}},
         true,
         {4.0f, 4.0f, 6.0f},
         12},
        {"press, drag and release on a model",
         {{Pick, outside, false, 0.0f, 1},
          {Begin, nullptr, true, 0.0f, 1},
          {Pick, tibia, true, 0.0f, 1},
          {Release, nullptr, false, 0.0f, 2}},
         true,
         {12.0f, 12.0f, 14.0f},
         40},
        {"press, drag and release on a plane",
         {{Begin, nullptr, true, 0.0f, 1}, {Pick, insideTibia, true, 0.0f, 1}, {Release, nullptr, false, 0.0f, 2}},
         true,
         {12.0f, 12.0f, 8.0f},
         40},
        {"release over nothing",
         {{Pick, femur, false, 0.0f, 1}, {Begin, nullptr, true, 0.0f, 1}, {Pick, nothing, true, 0.0f, 1},
          {Release, nullptr, false, 0.0f, 1}},
         false, {}, 0},
        {"cancel",
         {{Begin, nullptr, true, 0.0f, 1}, {Pick, femur, true, 0.0f, 1}, {Cancel, nullptr, false, 0.0f, 1}},
         false, {}, 0},
        {"a drag from outside every structure, then a placement",
         {{Pick, outside, false, 0.0f, 1},
          {Drag, nullptr, true, 0.8f, 1},
          {Pick, femur, true, 0.8f, 1},
          {Begin, nullptr, true, 0.0f, 1},
          {Cancel, nullptr, false, 0.0f, 1}},
         false, {}, 0},
        {"a drag from inside a structure",
         {{Pick, insideTibia, false, 0.0f, 1}, {Drag, nullptr, true, 0.0f, 1}, {Cancel, nullptr, false, 0.0f, 1}},
         false, {}, 0},
        {"a drag of a pin no set holds, during a placement",
         {{Begin, nullptr, true, 0.0f, 1}, {DragStray, nullptr, false, 0.0f, 1}}, false, {}, 0},
    };
    for (const sSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // One manager serves all sequences, so selection, recorded edits and last hit are reset
        // here. Without the empty pick, a sequence that opens with Begin would start from the hit
        // the previous one left behind.
        manager->selectPin(nullptr);
        edited.clear();
        pick(nothing);
        bool dragged = false;
        for (const sStep& step : sequence.steps) {
            switch (step.action) {
            case Pick: pick(step.hit); break;
            case Begin: manager->beginPinPlacement(PinSetType::User3D, scene); break;
            case Drag:
                manager->startPinDrag(placed, scene);
                // Only the interactive pin shows while the pin is dragged.
                EXPECT_FALSE(userPins()->getGraphicalPin(placed, scene)->isEnabled());
                dragged = true;
                break;
            case DragStray:
                // The failure after the call catches the case where nothing is thrown. The checks
                // below the switch then show that the manager has gone back to idle.
                try {
                    manager->startPinDrag(std::make_shared<cPin>(PinSetType::User3D, 0, nullptr), scene);
                    ADD_FAILURE() << "a stray pin was dragged";
                } catch (const zemCore::cExceptionBase& error) {
                    EXPECT_EQ(error.message.toStdString(), "startPinDrag - Dragged pin not in set.");
                }
                break;
            // The first argument decides the outcome: true commits the pin at the last hit, false
            // discards it. Committing over nothing adds no pin either.
            case Release: manager->endPinPlacement(true, true); break;
            case Cancel: manager->endPinPlacement(false, true); break;
            }
            const auto& interactive = *manager->getInteractivePin();
            EXPECT_EQ(interactive.isEnabled(), step.running) << step.action;
            EXPECT_EQ(interactivePinHangs(), step.running) << step.action;
            EXPECT_EQ(interactive.headColor()->transparency(), step.transparency) << step.action;
            EXPECT_EQ(interactive.stemColor()->transparency(), step.transparency) << step.action;
            // A placement and a drag both count as running, so the same expectation covers either.
            EXPECT_EQ(manager->isPlacingPin() || manager->getDraggedPin() != nullptr, step.running) << step.action;
            EXPECT_EQ(pinCount(), step.pins) << step.action;
        }
        if (sequence.placesPin) {
            // Has to be an ASSERT, since front() on an empty vector is undefined. It leaves the
            // whole test, so the remaining sequences are not run after a failure here.
            ASSERT_EQ(edited.size(), 1u);
            const auto& pin = edited.front();
            EXPECT_TRUE(userPins()->contains(pin));
            EXPECT_EQ(manager->getSelectedPin(), pin);
            EXPECT_EQ(pin->getPosition(), sequence.placedAt);
            EXPECT_EQ(pin->getStructureId(), sequence.structureId);
            EXPECT_TRUE(pin->isVisible());
            EXPECT_TRUE(pin->isTextVisible());
            EXPECT_TRUE(userPins()->getGraphicalPin(pin, scene)->isEnabled());
            // Deletes the new pin, which is still selected, so that the next sequence finds one
            // pin again, as its counts expect.
            manager->finishPinEdit(PinEditAction::DeleteSelected);
        } else {
            EXPECT_TRUE(edited.empty());
            EXPECT_EQ(manager->getSelectedPin(), nullptr);
        }
        // A dragged pin that was let go stays where it was and shows again.
        EXPECT_EQ(placed->getStructureId(), 12);
        if (dragged) EXPECT_TRUE(userPins()->getGraphicalPin(placed, scene)->isEnabled());
    }
}

TEST_F(cPinPlacementTest, CreatesPinsInTheFrameOfTheirModel) {
    zemVolumeApp::cVolumeAppDataset::Transform moved;
    moved.setTranslation({10.0f, 0.0f, 0.0f});
    // The model is shifted by 10 along x, so the point (10, 5, 0) passed to createPin becomes (0,
    // 5, 0) in the model's frame. The direction (0, 1, 0) stays as it is, because a translation
    // does not affect directions.
    data.dataset->setModelTransform(0, moved);
    // Set before any pin is created, since the cases expect new pins to take this colour.
    manager->setPinColor({0.0f, 0.0f, 1.0f});
    const auto meshNode = data.dataset->getModelForObject(1)->getMeshNode();
    struct sCase {
        const char* name;
        // When null, the frame has to be found through the structure id; both ways must give the
        // same position.
        std::shared_ptr<zemGraphics::cMeshNodeBase> meshNode;
        const char* label;
        const char* labelAfter;
    };
    const sCase cases[] = {
        {"the mesh node's frame", meshNode, "", "Femur"},
        {"the frame of the structure's model", nullptr, "Mine", "Mine"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pin = manager->createPin(PinSetType::User3D, 12, zemCore::cString(c.label), {10.0f, 5.0f, 0.0f},
                                            {0.0f, 1.0f, 0.0f}, c.meshNode);
        // Stops the test before the null pointer would be dereferenced; createPin can return null,
        // as the Prosection call below shows.
        ASSERT_NE(pin, nullptr);
        EXPECT_TRUE(userPins()->contains(pin));
        EXPECT_EQ(pin->getPosition(), zemMath::Vector3<float>(0.0f, 5.0f, 0.0f));
        EXPECT_EQ(pin->getDirection(), zemMath::Vector3<float>(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(pin->getStructureId(), 12);
        EXPECT_EQ(pin->getLabel().toStdString(), c.labelAfter);
        EXPECT_EQ(pin->getColor(), zemMath::Color3<float>(0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(pin->isVisible());
        EXPECT_TRUE(pin->isTextVisible());
    }
    EXPECT_EQ(manager->createPin(PinSetType::Prosection, 0, {}, {}, {0.0f, 0.0f, 1.0f}, nullptr), nullptr);
    // Creating opens nothing in the editor: the views do that.
    EXPECT_TRUE(edited.empty());
}

TEST_F(cPinPlacementTest, ADroppedPinTakesTheStructureUnderItOrKeepsOneTheDatasetLacks) {
    struct sCase {
        const char* name;
        // Both 12 and 77 are dropped where there is no structure. 12, marked available, is
        // replaced by 0, while 77, marked unavailable, is kept so the pin does not lose its
        // reference.
        std::uint16_t structureId;
        bool available;
        // If true, the label is replaced by the name of the new structure, as in "Own" to "Tibia";
        // if false, "Own" survives the change from 12 to 40.
        bool labelFollows;
        // Serves as input and as expectation, since the pin must end exactly at the location of
        // this hit.
        std::shared_ptr<zemGraphics::NodeHit> drop;
        std::uint16_t structureAfter;
        bool availableAfter;
        const char* labelAfter;
    };
    const sCase cases[] = {
        {"onto another model, the label following", 12, true, true, modelHit(2, {12.0f, 12.0f, 14.0f}), 40, true,
         "Tibia"},
        {"onto another model, the label written", 12, true, false, modelHit(2, {12.0f, 12.0f, 14.0f}), 40, true,
         "Own"},
        {"onto a plane inside a structure", 12, true, true, planeHit({12.0f, 12.0f, 8.0f}, 2), 40, true, "Tibia"},
        {"a missing structure onto no structure", 77, false, false, planeHit({3.0f, 9.0f, 8.0f}, 0), 77, false,
         "Own"},
        {"a present structure onto no structure", 12, true, false, planeHit({3.0f, 9.0f, 8.0f}, 0), 0, false, "Own"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pin = std::make_shared<cPin>(PinSetType::User3D, c.structureId, nullptr);
        pin->setStructureAvailable(c.available);
        pin->setLabel("Own");
        // Set after the label, so whatever setLabel does to this state is overwritten by the value
        // of the case.
        pin->setStructureTextState(c.labelFollows);
        userPins()->addPin(pin);
        // Clears the hit left by the previous case, so the drag does not start from it.
        pick(std::make_shared<zemGraphics::NodeHit>(nullptr));
        manager->startPinDrag(pin, scene);
        pick(c.drop);
        // Commits into the dragged pin itself, which is why the checks read the same object that
        // was added to the set.
        manager->endPinPlacement(true, true);

        EXPECT_EQ(pin->getStructureId(), c.structureAfter);
        EXPECT_EQ(pin->isStructureAvailable(), c.availableAfter);
        EXPECT_EQ(pin->getLabel().toStdString(), c.labelAfter);
        EXPECT_EQ(pin->getPosition(), c.drop->location());
        // Unlike a new placement, dropping a dragged pin requests no edit.
        EXPECT_TRUE(edited.empty());
        userPins()->removePin(pin);
    }
}

TEST_F(cPinPlacementTest, NumberNamingGivesAPlacedPinTheNextFreeNumber) {
    // With the labels 1 and 2 taken by the two pins in the set, the next free number is 3.
    placed->setLabel("1");
    userPins()->addPin(labelledPin("2"));
    manager->setPinNameMethod(PinNameMethod::Number);
    pick(modelHit(1, {4.0f, 4.0f, 6.0f}));
    manager->beginPinPlacement(PinSetType::User3D, scene);
    manager->endPinPlacement(true, true);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited.front()->getLabel().toStdString(), "3");
}

TEST_F(cPinPlacementTest, PicksWhileIdleOnlyRecordTheHitAndOnlyPinHitsCarryAPin) {
    int changes = 0;
    userPins()->changed.addListener(pinManagerTestOwner, [&changes] { ++changes; });
    // A copy of the pose, so the later comparison is against the old value even if the pin moves.
    const auto before = manager->getInteractivePin()->getPose();
    pick(modelHit(1, {4.0f, 4.0f, 6.0f}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager->getInteractivePin()->getPose().getTranslation(), before.getTranslation());

    const auto graphic = userPins()->getGraphicalPin(placed, scene);
    // The hit names the graphical pin in the scene; pinFromHit has to lead from there back to the
    // very pin object that was added to the set.
    const auto pinHit = std::make_shared<zemVolumeApp::PinHit>(zemGraphics::NodeHit(graphic, 1.0f, {}));
    EXPECT_EQ(zemVolumeApp::pinFromHit(pinHit), placed);
    // Hits of another kind and a null hit both give null, so callers can pass on a hit without
    // testing it first.
    EXPECT_EQ(zemVolumeApp::pinFromHit(planeHit({}, 1)), nullptr);
    EXPECT_EQ(zemVolumeApp::pinFromHit(nullptr), nullptr);
}
