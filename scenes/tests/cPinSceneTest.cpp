/*
 * Tests cPinScene in two parts. The first uses a bare scene without a pin manager and checks its
 * plane offsets and the choice of the nearest axis against independently computed values. The
 * second binds a logging scene to a cPinManager and follows pin sets, hover highlights, drag
 * gestures and display modes through it. There the order matters: a pin gets its graphic for a
 * scene once its set is shown by that scene, a gesture acts on the hit set beforehand, and display
 * modes are read after refreshPins.
 */
#include "scenes/cPinScene.h"

#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "volume/c3DImage.h"
#include "volume/cVolumeAppDataset.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cTransform.h"
#include "core/ManipulationEventArg.h"
#include "core/cExceptionBase.h"
#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using zemMath::Quaternion;
using zemMath::Vector3;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinScene;
using zemVolumeApp::PinSetType;

namespace {

// The least that makes cPinScene usable: it supplies a dataset and leaves the graph hooks empty,
// as no manager is bound to it. It is constructed with false, so followsModels() answers false.
class cTestPinScene : public cPinScene {
public:
    explicit cTestPinScene(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset)
        : cPinScene(false), mDataset(std::move(dataset)) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return mDataset; }
    void addPinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
    // Writes the base class's list directly, replacing the earlier one, so the kinds can be tested
    // without binding a manager.
    void show(std::vector<PinSetType> kinds) { mShownPinSetTypes = std::move(kinds); }

private:
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
};

// Has no volumes or models; the tests that use it need little more than the planes' transform,
// which starts as the identity.
std::shared_ptr<zemVolumeApp::cVolumeAppDataset> emptyDataset() {
    return std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
}

// Structure 0 and no owner set; for the offset tests only the position matters.
std::shared_ptr<cPin> pinAt(Vector3<float> position) {
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    pin->setPosition(position);
    return pin;
}

// The planes' frame written out independently: the rotation matrix of a unit
// axis and angle (Rodrigues), and p' = R^T (p - t) in double precision.
struct sPlaneFrame {
    // Must have unit length, or the matrix below is not a rotation.
    double axis[3];
    // In radians.
    double angle;
    double t[3];

    // For the z axis this reduces to the rows (c, -s, 0), (s, c, 0), (0, 0, 1), a quick way to
    // check the signs.
    double rotation(int row, int column) const {
        const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
        const double* a = axis;
        const double m[3][3] = {{c + a[0] * a[0] * k, a[0] * a[1] * k - a[2] * s, a[0] * a[2] * k + a[1] * s},
                                {a[1] * a[0] * k + a[2] * s, c + a[1] * a[1] * k, a[1] * a[2] * k - a[0] * s},
                                {a[2] * a[0] * k - a[1] * s, a[2] * a[1] * k + a[0] * s, c + a[2] * a[2] * k}};
        return m[row][column];
    }
    double offset(const double p[3], int axisIndex) const {
        double sum = 0.0;
        // The column is fixed and the rows are summed, which multiplies by the transpose. For a
        // rotation that is the inverse, so no matrix has to be inverted. A point equal to t gives
        // 0 on every axis.
        for (int row = 0; row < 3; ++row) sum += rotation(row, axisIndex) * (p[row] - t[row]);
        return sum;
    }
};

}  // namespace

// A current hit exists from the start, so callers can ask it without a null check; it is invalid,
// infinitely far for practical purposes, and has no node.
TEST(cPinSceneTest, NewSceneHasAnInvalidHitAndShowsNoKinds) {
    auto scene = std::make_shared<cTestPinScene>(emptyDataset());
    ASSERT_NE(scene->getCurrentHit(), nullptr);
    EXPECT_FALSE(scene->getCurrentHit()->isValid());
    EXPECT_EQ(scene->getCurrentHit()->distance(), FLT_MAX);
    EXPECT_EQ(scene->getCurrentHit()->node(), nullptr);
    EXPECT_FALSE(scene->showsPinSetType(PinSetType::Dataset));
    // The axes are 0 to 2, so 3 means none; nearestPlaneAxis gives the same answer for an empty
    // list.
    EXPECT_EQ(scene->getPlaneAxis(), 3);
    EXPECT_EQ(scene->getSceneKind(), 1);
    EXPECT_EQ(scene->getCamera(), nullptr);
    EXPECT_FALSE(scene->followsModels());

    scene->show({PinSetType::User3D, PinSetType::Dataset});
    EXPECT_TRUE(scene->showsPinSetType(PinSetType::Dataset));
    EXPECT_TRUE(scene->showsPinSetType(PinSetType::User3D));
    EXPECT_FALSE(scene->showsPinSetType(PinSetType::Prosection));
}

TEST(cPinSceneTest, PlaneOffsetsAreCoordinatesInThePlanesFrame) {
    const double norm = std::sqrt(1.0 + 4.0 + 9.0);
    // The axis is (1, 2, 3) divided by the square root of 14. No component is zero and the three
    // differ, so a swapped axis or a transposed matrix shows up in the offsets.
    const sPlaneFrame frame{{1.0 / norm, 2.0 / norm, 3.0 / norm}, 0.7, {10.0, -5.0, 3.0}};
    const zemVolumeApp::cVolumeAppDataset::Transform planes(
        Vector3<float>(10.0f, -5.0f, 3.0f),
        Quaternion::fromAxisAngle(static_cast<float>(frame.angle), Vector3<float>(1.0f, 2.0f, 3.0f)));
    const zemVolumeAppTest::cSceneTestDataset fixture(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(), planes);
    const auto& dataset = fixture.dataset;
    // These checks make sure that the test dataset has been built as expected before its planes
    // are used.
    ASSERT_EQ(dataset->getColorVolumeCount(), 1u);
    ASSERT_NE(dataset->getMaskVolume(), nullptr);
    std::uint8_t label[2] = {};
    ASSERT_TRUE(dataset->getMaskVolume()->getVoxelRel(12, 3, 3, label));
    // The label is read as two bytes, low byte first. The shift binds tighter than the or, so the
    // bytes 2 and 0 give 2.
    EXPECT_EQ(label[0] | label[1] << 8, 2);
    ASSERT_EQ(dataset->getModels().size(), 2u);
    auto scene = std::make_shared<cTestPinScene>(dataset);

    // The planes' meeting point, the origin, the two cube centres, a point outside.
    const double points[][3] = {{10.0, -5.0, 3.0}, {0.0, 0.0, 0.0}, {4.0, 4.0, 4.0}, {12.0, 12.0, 12.0},
                                {-3.0, 8.0, 1.0}};
    for (const auto& p : points) {
        // The pin stores floats while the expected value is worked out in double, hence the
        // tolerance of 1e-4 below.
        auto pin = pinAt(Vector3<float>(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])));
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(testing::Message() << "point " << p[0] << "," << p[1] << "," << p[2] << " axis " << axis);
            const double expected = frame.offset(p, axis);
            // With true the offset keeps its sign, telling the side of the plane; with false it is
            // the plain distance.
            EXPECT_NEAR(scene->pinPlaneOffset(*pin, axis, true), expected, 1e-4);
            EXPECT_NEAR(scene->pinPlaneOffset(*pin, axis, false), std::abs(expected), 1e-4);
        }
    }
    // Axis 3 names no plane and gives exactly 0, even for a point that lies off all three planes.
    EXPECT_EQ(scene->pinPlaneOffset(*pinAt(Vector3<float>(1.0f, 1.0f, 1.0f)), 3, true), 0.0f);
}

// An offset is R^-1(p - t), so a move of the planes by t changes it by -R^-1(t) whatever the point
// is.
TEST(cPinSceneTest, MovingThePlanesShiftsEveryOffsetByTheTurnedTranslation) {
    auto dataset = emptyDataset();
    const Quaternion turn = Quaternion::fromAxisAngle(0.4f, Vector3<float>(0.0f, 0.0f, 1.0f));
    dataset->getPlaneTransform().setRotation(turn);
    auto scene = std::make_shared<cTestPinScene>(dataset);
    auto pin = pinAt(Vector3<float>(3.0f, -1.0f, 2.0f));
    float before[3];
    for (int axis = 0; axis < 3; ++axis) before[axis] = scene->pinPlaneOffset(*pin, axis, true);

    // The scene was made before this move, so it has to read the transform on each call and not
    // keep a copy from its construction.
    dataset->getPlaneTransform().setTranslation(Vector3<float>(2.0f, 1.0f, -4.0f));
    // R^-1(-t) for a turn of 0.4 about z.
    const double c = std::cos(0.4), s = std::sin(0.4);
    // With c near 0.921 and s near 0.389 this gives about (-2.232, -0.142, 4). The turn is about
    // z, so the third value is simply the negated translation.
    const double shift[3] = {-(c * 2.0 + s * 1.0), -(-s * 2.0 + c * 1.0), 4.0};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(scene->pinPlaneOffset(*pin, axis, true) - before[axis], shift[axis], 1e-5) << axis;
}

struct sNearestCase {
    const char* name;
    Vector3<float> position;  // identity frame: offsets are the coordinates
    // The order counts when two axes are equally near.
    std::vector<std::int32_t> axes;
    std::int32_t expected;
};

class cNearestPlaneAxisTest : public testing::TestWithParam<sNearestCase> {};

// Only a strictly smaller distance replaces the axis found so far, so a tie stays with the one
// listed first.
TEST_P(cNearestPlaneAxisTest, TakesTheStrictlyNearerAxis) {
    auto scene = std::make_shared<cTestPinScene>(emptyDataset());
    EXPECT_EQ(scene->nearestPlaneAxis(*pinAt(GetParam().position), GetParam().axes), GetParam().expected);
}

// In the Nearest case the distances are 5, 1 and 3, so axis 1 wins although its offset is
// negative. In the tie cases axes 0 and 2 are both 2 away, and swapping the list swaps the answer.
// The names become part of the test names, so they must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Axes, cNearestPlaneAxisTest,
    testing::Values(sNearestCase{"NoAxes", {1, 2, 3}, {}, 3},
                    sNearestCase{"Nearest", {5, -1, 3}, {0, 1, 2}, 1},
                    sNearestCase{"NegativeCountsByDistance", {-0.5f, 2, 3}, {2, 1, 0}, 0},
                    sNearestCase{"TieGoesToTheEarlier", {2, 5, -2}, {2, 0}, 2},
                    sNearestCase{"TieGoesToTheEarlierReversed", {2, 5, -2}, {0, 2}, 0},
                    sNearestCase{"OneAxis", {9, 9, 9}, {1}, 1}),
    [](const testing::TestParamInfo<sNearestCase>& info) { return std::string(info.param.name); });

namespace {

using zemVolumeApp::cGraphicalPin;
using zemVolumeApp::cPinManager;
using zemVolumeApp::cPinSet;

// A scene with a camera looking down -z, of a chosen kind, that logs how the
// sets' graphs come and go and whether the set still had the graph then.
class cPinBindingScene : public cPinScene {
public:
    // The flag picks the display rules: false for the cross-section tests, true for the
    // three-dimensional ones.
    cPinBindingScene(bool followsModels, std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset)
        : cPinScene(followsModels), mDataset(std::move(dataset)) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return mDataset; }
    std::shared_ptr<zemGraphics::cCamera> getCamera() override { return camera; }
    // Neither hook attaches anything to a view. They only record the call, so the log gives the
    // order in which the sets came and went.
    void addPinSetGraph(std::shared_ptr<cPinSet> pinSet) override { logGraph("add", *pinSet); }
    void removePinSetGraph(std::shared_ptr<cPinSet> pinSet) override { logGraph("remove", *pinSet); }

    std::shared_ptr<zemGraphics::cCamera> camera =
        zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);
    std::vector<std::string> log;

private:
    void logGraph(const char* what, const cPinSet& pinSet) {
        // Looks up the graph that the set keeps for this particular scene. shared_from_this needs
        // a scene already owned by a shared_ptr, so the hooks must not run during construction.
        const bool hasGraph = pinSet.getSceneGraph(std::static_pointer_cast<cPinScene>(shared_from_this())) != nullptr;
        // The suffix appears when the set has no graph for the scene at that moment. A log entry
        // without it therefore proves that the hook ran while the graph existed.
        log.push_back(std::string(what) + " " + pinSet.getName().toStdString() + (hasGraph ? "" : " (no graph)"));
    }

    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
};

// The set is not registered with any manager yet; the caller does that when the test needs it.
std::shared_ptr<cPinSet> pinBindingSet(const char* name, PinSetType type,
                                       std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset = nullptr) {
    return std::make_shared<cPinSet>(zemCore::cString(name), type, nullptr, std::move(dataset));
}

std::shared_ptr<cPin> pinBindingPin(PinSetType type, std::uint16_t structureId, Vector3<float> position) {
    auto pin = std::make_shared<cPin>(type, structureId, nullptr);
    // Pin and text are made visible explicitly, since refreshPins leaves the modes of hidden pins
    // alone.
    pin->setVisible(true);
    pin->setTextVisible(true);
    pin->setPosition(position);
    return pin;
}

// The highlight state a graphic shows, read back from its head size, colour
// and edit button (a red pin: a lighter one has green in it).
int pinBindingShownState(const cGraphicalPin& graphic) {
    const float radius = graphic.head()->radius;
    // The radius is asked first, so a head of 7.5 reads as 1 and one of 3.75 as 5 whatever the
    // button shows. Both numbers are exact in a float, which makes the direct comparison sound.
    if (radius == 7.5f) return 1;
    if (radius == 3.75f) return 5;
    if (graphic.editButtonState == cGraphicalPin::EditButtonHovered) return 3;
    if (graphic.editButtonState == cGraphicalPin::EditButtonPressed) return 4;
    // Works for red pins only: with a base colour that has green in it, an idle pin would read as
    // 2.
    return graphic.headColor()->diffuseColor().green > 0.0f ? 2 : 0;
}

// A hit on a graphical pin's part, as the pin hit validator makes it.
std::shared_ptr<zemGraphics::NodeHit> pinBindingPinHit(const std::shared_ptr<cGraphicalPin>& graphic,
                                                       zemVolumeApp::PinPart part) {
    const zemGraphics::NodeHit onGraphic(graphic, 1.0f, graphic->getPose().getTranslation());
    auto hit = std::make_shared<zemVolumeApp::PinHit>(onGraphic);
    // Keeps the object and group that the hit took from the graphic and sets only the part, so one
    // graphic can yield hits on its head, label or edit button.
    hit->setObject(hit->object(), hit->group(), part);
    return hit;
}

std::shared_ptr<zemGraphics::NodeHit> pinBindingPlaneHit(Vector3<float> location, std::uint16_t maskLabel) {
    auto plane = zemGraphics::cSeparator::create();
    // Marks the node as a section plane; the tests choose the mask label freely, without looking
    // it up in the volume at the location.
    plane->hitGroupId = static_cast<std::int32_t>(zemVolumeApp::HitGroup::SectionPlane);
    plane->hitObjectId = 2;
    return std::make_shared<zemVolumeApp::PlaneHit>(
        zemGraphics::GeometryHit(plane, 1.0f, location, {0.0f, 0.0f, 1.0f}), maskLabel);
}

// The scene test dataset (structure 12 on object 1 and mask label 1, 40 on
// object 2 and label 2) open in a pin manager; a scene bound to it showing
// the user's and the dataset's pins, and the Dataset kind's own set.
class cPinBindingTest : public testing::Test {
protected:
    cPinBindingTest() {
        // Comes before the registration and before any scene is bound. The User3D set is not
        // registered here, because the manager brings its own.
        manager->setDataset(data.dataset);
        manager->registerPinSet(datasetPins, PinSetType::Dataset);
    }
    ~cPinBindingTest() override {
        // The sets hold the scenes they show: taking them out breaks the
        // ring scene - manager - set - scene.
        for (const PinSetType type : {PinSetType::Dataset, PinSetType::Prosection, PinSetType::User3D,
                                      PinSetType::UserProsection})
            manager->unregisterPinSet(type);
    }

    // The manager reports the sets in the order of the kinds given, which the log comparisons
    // depend on.
    std::shared_ptr<cPinBindingScene> bindScene(bool followsModels,
                                                std::vector<PinSetType> kinds = {PinSetType::User3D,
                                                                                 PinSetType::Dataset}) {
        auto scene = std::make_shared<cPinBindingScene>(followsModels, data.dataset);
        scene->setPinManager(manager, std::move(kinds));
        return scene;
    }
    // Asks the manager anew on each call and so gives the set registered at that time.
    std::shared_ptr<cPinSet> userPins() const { return manager->getPinSet(PinSetType::User3D); }

    // Must stay above datasetPins, whose initialiser reads data.dataset; members are initialised
    // in the order of their declaration.
    zemVolumeAppTest::cSceneTestDataset data{std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                             zemVolumeApp::cVolumeAppDataset::Transform()};
    std::shared_ptr<cPinManager> manager = std::make_shared<cPinManager>();
    std::shared_ptr<cPinSet> datasetPins = pinBindingSet("DatasetPins", PinSetType::Dataset, data.dataset);
};

}  // namespace

TEST_F(cPinBindingTest, FollowsTheSetsOfTheShownKindsAndRelaysTheirChanges) {
    auto scene = bindScene(false);
    // Binding adds the sets that are already registered, and each has its graph for the scene by
    // the time the hook runs.
    EXPECT_EQ(scene->log, (std::vector<std::string>{"add User3DPins", "add DatasetPins"}));
    EXPECT_TRUE(scene->showsPinSetType(PinSetType::Dataset));
    EXPECT_NE(userPins()->getSceneGraph(scene), nullptr);
    int changes = 0;
    scene->sceneChanged.addListener(1, [&changes](bool flag) {
        EXPECT_FALSE(flag);
        ++changes;
    });

    scene->log.clear();
    // Prosection is not among the scene's kinds, so neither its arrival nor its change event may
    // reach the scene.
    manager->registerPinSet(pinBindingSet("ProsectionPins", PinSetType::Prosection), PinSetType::Prosection);
    manager->getPinSet(PinSetType::Prosection)->changed.fire();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(scene->log.empty());

    datasetPins->changed.fire();
    EXPECT_EQ(changes, 1);
    manager->unregisterPinSet(PinSetType::Dataset);
    // The scene lets go of the graph before the set forgets the scene.
    EXPECT_EQ(scene->log, (std::vector<std::string>{"remove DatasetPins"}));
    EXPECT_EQ(datasetPins->getSceneGraph(scene), nullptr);
    // The set still exists and still fires, but the scene has stopped listening, so the count
    // stays at 1.
    datasetPins->changed.fire();
    EXPECT_EQ(changes, 1);

    auto again = pinBindingSet("Again", PinSetType::Dataset);
    manager->registerPinSet(again, PinSetType::Dataset);
    // The log was not cleared after the removal, so this also checks that the new set brings
    // exactly one entry.
    EXPECT_EQ(scene->log, (std::vector<std::string>{"remove DatasetPins", "add Again"}));
    again->changed.fire();
    EXPECT_EQ(changes, 2);
}

// A scene can be bound once. A second call throws even with the same manager, and must leave the
// manager and the kinds as they were.
TEST_F(cPinBindingTest, ASecondBindingIsRefusedAndTheListenersLeaveWithTheScene) {
    auto scene = bindScene(false);
    EXPECT_THROW(scene->setPinManager(manager, {PinSetType::Prosection}), zemCore::cExceptionBase);
    EXPECT_THROW(scene->setPinManager(std::make_shared<cPinManager>(), {PinSetType::User3D}),
                 zemCore::cExceptionBase);
    EXPECT_FALSE(scene->showsPinSetType(PinSetType::Prosection));
    EXPECT_EQ(scene->getPinManager(), manager);
    // Still bound once: a new set of a shown kind is added once.
    scene->log.clear();
    manager->unregisterPinSet(PinSetType::Dataset);
    manager->registerPinSet(datasetPins, PinSetType::Dataset);
    // Had a refused call left a second listener behind, the entries would appear twice.
    EXPECT_EQ(scene->log, (std::vector<std::string>{"remove DatasetPins", "add DatasetPins"}));

    // Without the scene the sets would still hold it; a set that let it go
    // keeps no listener of it once it is gone.
    userPins()->removeFromScene(scene);
    datasetPins->removeFromScene(scene);
    scene.reset();
    EXPECT_FALSE(userPins()->changed.hasListeners());
    EXPECT_FALSE(datasetPins->changed.hasListeners());
    EXPECT_FALSE(manager->pinSetAdded.hasListeners());
    EXPECT_FALSE(manager->pinSetRemoved.hasListeners());
}

TEST_F(cPinBindingTest, TheHoveredPartSetsTheHighlightAndTheSelectedPinKeepsItsOwn) {
    auto scene = bindScene(false);
    // Both pins sit at the origin. That does no harm, since the hits are made by hand and not
    // picked by position.
    auto selected = pinBindingPin(PinSetType::User3D, 0, {});
    auto other = pinBindingPin(PinSetType::User3D, 0, {});
    userPins()->addPin(selected);
    userPins()->addPin(other);
    // Selection alone gives the pin state 5, and hovering over it or elsewhere must not change
    // that.
    manager->selectPin(selected);
    const auto selectedGraphic = userPins()->getGraphicalPin(selected, scene);
    const auto otherGraphic = userPins()->getGraphicalPin(other, scene);
    // A hit without a node, meaning that the pick found nothing. It differs from the null pointer
    // used in one step, which means that there was no pick.
    const auto nothing = std::make_shared<zemGraphics::NodeHit>(nullptr);

    struct sStep {
        const char* name;
        std::shared_ptr<zemGraphics::NodeHit> hit;
        bool pressed;
        // The expected numbers are those returned by pinBindingShownState.
        int selectedState;
        int otherState;
    };
    // Each step starts from the state left by the one before. The empty hit puts the other pin
    // back to 0, while the null hit leaves it at 3. Pressing matters for the edit button, which
    // goes from 3 to 4; the pressed label shows 2.
    const sStep steps[] = {
        {"the selected pin's head", pinBindingPinHit(selectedGraphic, zemVolumeApp::PinPartHead), false, 5, 0},
        {"on to the other's head", pinBindingPinHit(otherGraphic, zemVolumeApp::PinPartHead), false, 5, 1},
        {"off into space", nothing, false, 5, 0},
        {"its label, pressed", pinBindingPinHit(otherGraphic, zemVolumeApp::PinPartLabel), true, 5, 2},
        {"its edit button, pressed", pinBindingPinHit(otherGraphic, zemVolumeApp::PinPartEditButton), true, 5, 4},
        {"its edit button", pinBindingPinHit(otherGraphic, zemVolumeApp::PinPartEditButton), false, 5, 3},
        {"no pick at all", nullptr, false, 5, 3},
        {"back to the selected pin", pinBindingPinHit(selectedGraphic, zemVolumeApp::PinPartLabel), false, 5, 0},
        {"a plane", pinBindingPlaneHit({}, 1), false, 5, 0},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.name);
        scene->setHoverHit(step.hit, step.pressed);
        // For a null hit the current hit is not compared; only the highlights are checked to have
        // stayed.
        if (step.hit) EXPECT_EQ(scene->getCurrentHit(), step.hit);
        EXPECT_EQ(pinBindingShownState(*selectedGraphic), step.selectedState);
        EXPECT_EQ(pinBindingShownState(*otherGraphic), step.otherState);
    }
}

TEST_F(cPinBindingTest, GesturesDragAPinByItsHeadAndDropItOnlyInsideAStructure) {
    auto scene = bindScene(true);
    const Vector3<float> start(1.0f, 1.0f, 1.0f);
    auto pin = pinBindingPin(PinSetType::User3D, 0, start);
    userPins()->addPin(pin);
    const auto graphic = userPins()->getGraphicalPin(pin, scene);
    // The view's renderer and root; the test scene hangs no graph under it.
    const auto renderer = zemGraphics::cDXRenderer::create();
    const auto root = zemGraphics::cSeparator::create();
    const auto head = pinBindingPinHit(graphic, zemVolumeApp::PinPartHead);
    const auto label = pinBindingPinHit(graphic, zemVolumeApp::PinPartLabel);
    const auto nothing = std::make_shared<zemGraphics::NodeHit>(nullptr);
    // Mask label 0 belongs to no structure, so a drop here must not move the pin.
    const auto outside = pinBindingPlaneHit({3.0f, 3.0f, 8.0f}, 0);
    // Mask label 1 belongs to structure 12, which the pin takes over when it is dropped here.
    const auto inside = pinBindingPlaneHit({4.0f, 4.0f, 8.0f}, 1);

    using zemUI::EventSource;
    using zemUI::MouseButton;
    using zemUI::ScrollPhase;
    struct sStep {
        const char* name;
        EventSource source;
        MouseButton button;
        ScrollPhase phase;
        std::shared_ptr<zemGraphics::NodeHit> hit;
        // In these steps 1 answers a press on the pin or the end of a drag, 2 a move during a
        // drag, and 0 a gesture that the pin scene leaves alone.
        std::int32_t answer;
        bool dragging;
        Vector3<float> position;
        std::uint16_t structureId;
    };
    // The steps run on one pin and carry the drag along. A press on the label answers 1 but starts
    // no drag, so the move and release after it answer 0. An event without a phase answers 0 and
    // leaves a running drag as it is. The first drop, over label 0, ends the drag with the pin
    // still at (1, 1, 1); the second, over label 1, puts it at (4, 4, 8) in structure 12.
    const sStep steps[] = {
        {"right button on the head", EventSource::Mouse, MouseButton::Right, ScrollPhase::Began, head, 0, false, start,
         0},
        {"press in space", EventSource::Mouse, MouseButton::Left, ScrollPhase::Began, nothing, 0, false, start, 0},
        {"press on the label", EventSource::Mouse, MouseButton::Left, ScrollPhase::Began, label, 1, false, start, 0},
        {"move without a drag", EventSource::Mouse, MouseButton::Left, ScrollPhase::Changed, label, 0, false, start,
         0},
        {"release without a drag", EventSource::Mouse, MouseButton::Left, ScrollPhase::Ended, label, 0, false, start,
         0},
        {"touch on the head", EventSource::Gesture, MouseButton::None, ScrollPhase::Began, head, 1, true, start, 0},
        {"move", EventSource::Gesture, MouseButton::None, ScrollPhase::Changed, outside, 2, true, start, 0},
        {"no phase", EventSource::Gesture, MouseButton::None, ScrollPhase::None, outside, 0, true, start, 0},
        {"let go outside every structure", EventSource::Gesture, MouseButton::None, ScrollPhase::Ended, outside, 1,
         false, start, 0},
        {"press on the head", EventSource::Mouse, MouseButton::Left, ScrollPhase::Began, head, 1, true, start, 0},
        {"release inside the femur", EventSource::Mouse, MouseButton::Left, ScrollPhase::Ended, inside, 1, false,
         {4.0f, 4.0f, 8.0f}, 12},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.name);
        scene->setHoverHit(step.hit, false);
        // The gesture call below takes only the event, so the scene's current hit and the
        // manager's interactive pin have to be up to date before it.
        manager->updateInteractivePin({PinSetType::User3D}, scene, *renderer, scene->camera, root, step.hit);
        zemUI::ManipulationEventArg event;
        event.source = step.source;
        event.button = step.button;
        event.phase = step.phase;
        EXPECT_EQ(scene->handlePinGesture(event), step.answer);
        EXPECT_EQ(manager->getDraggedPin() != nullptr, step.dragging);
        // The position stays at the start while the drag is going on and changes only with a drop
        // inside a structure.
        EXPECT_EQ(pin->getPosition(), step.position);
        EXPECT_EQ(pin->getStructureId(), step.structureId);
    }
}

// Pins are measured against the nearest of the given planes, and the sign of the offset plays no
// part.
TEST_F(cPinBindingTest, CrossSectionPinsShowWithinFiveOfThePlaneAndTheirStemsWithinOne) {
    auto scene = bindScene(false);
    struct sCase {
        float z;
        std::int32_t pinMode;
        std::int32_t stemMode;
    };
    // Both limits are inclusive: at 1 the stem still shows and at 1.0001 it does not; at 5 the pin
    // still shows and at 5.0001 it is gone. Mode 2 is shown and 0 hidden here.
    const sCase cases[] = {{1.0f, 2, 2}, {-1.0001f, 2, 0}, {5.0f, 2, 0}, {-5.0f, 2, 0}, {5.0001f, 0, 0}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.z);
        // With the axes 0 and 2 given below, x is 30 away, so z decides. The y distance of 7 does
        // not count, as axis 1 is not in the list.
        auto pin = pinBindingPin(PinSetType::User3D, 0, {30.0f, -7.0f, c.z});
        userPins()->addPin(pin);
        const auto graphic = userPins()->getGraphicalPin(pin, scene);
        int changes = 0;
        // Added after the pin, so that only what refreshPins fires is counted: one event per
        // refresh.
        scene->sceneChanged.addListener(1, [&changes](bool) { ++changes; });

        scene->refreshPins(*data.dataset, {0, 2}, true);

        EXPECT_EQ(changes, 1);
        EXPECT_EQ(graphic->getPinMode(), c.pinMode);
        EXPECT_EQ(graphic->getStemMode(), c.stemMode);
        // Turned to the camera: upright along its up, pointing out of the
        // screen tilted towards the top.
        EXPECT_EQ(graphic->cameraUp, Vector3<float>(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(graphic->cameraSide, Vector3<float>(1.0f, 0.0f, 0.0f));
        const Vector3<float> direction = graphic->mainPin()->getRotation().rotate({0.0f, 0.0f, 1.0f});
        // The pin's own z axis ends up at (0, 0.5, 0.866), the sine and cosine of 30 degrees:
        // mostly towards the viewer, tilted up by 30 degrees.
        EXPECT_NEAR(direction.y, 0.5f, 1e-5f);
        EXPECT_NEAR(direction.z, 0.8660254f, 1e-5f);
        // The listener refers to a counter that ends with this round, and key 1 is used again in
        // the next, so it must go before the pin's removal can fire anything.
        scene->sceneChanged.removeListener(1);
        userPins()->removePin(pin);
    }
}

TEST_F(cPinBindingTest, TheThreeDimensionalRulesKeepPinsOnModelsAndHideTheOthersAwayFromThePlanes) {
    auto scene = bindScene(true, {PinSetType::User3D, PinSetType::Dataset, PinSetType::Prosection});
    auto prosectionPins = pinBindingSet("ProsectionPins", PinSetType::Prosection);
    // Registered after the scene was bound; the scene picks the set up because Prosection is among
    // its kinds.
    manager->registerPinSet(prosectionPins, PinSetType::Prosection);
    // Structure 12 sits on the femur's model; 0 on none.
    struct sCase {
        const char* name;
        PinSetType type;
        std::uint16_t structureId;
        bool available;
        float z;
        std::vector<std::int32_t> axes;
        std::int32_t pinMode;
        std::int32_t stemMode;
    };
    // The same limits of 5 and 1 apply, seen in z at 20, 3 and 1. A pin on a model stays on at 20
    // with modes 2 and 2, and gets 1 and 2 at 3 away and 1 and 1 at 1 away. A user pin without a
    // model gets 0 and 0 at 20, and 2 and 0 at 3. A dataset pin whose structure is absent is
    // hidden even without axes, while a prosection pin keeps 2 and 2 regardless.
    const sCase cases[] = {
        {"on a model, 20 away", PinSetType::User3D, 12, true, 20.0f, {2}, 2, 2},
        {"on a model, 3 away", PinSetType::User3D, 12, true, 3.0f, {2}, 1, 2},
        {"on a model, 1 away", PinSetType::User3D, 12, true, 1.0f, {2}, 1, 1},
        {"without a model, 20 away", PinSetType::User3D, 0, false, 20.0f, {2}, 0, 0},
        {"without a model, 3 away", PinSetType::User3D, 0, false, 3.0f, {2}, 2, 0},
        {"dataset pin without its structure, no axes", PinSetType::Dataset, 77, false, 0.0f, {}, 0, 0},
        {"dataset pin with its structure, no axes", PinSetType::Dataset, 12, true, 0.0f, {}, 2, 2},
        {"prosection pin without its structure, no axes", PinSetType::Prosection, 77, false, 0.0f, {}, 2, 2},
        {"prosection pin without its structure, 20 away", PinSetType::Prosection, 77, false, 20.0f, {2}, 2, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pinSet = manager->getPinSet(c.type);
        auto pin = pinBindingPin(c.type, c.structureId, {4.0f, 4.0f, c.z});
        // Set by hand, independently of the structure number, so that the rule for absent
        // structures can be tested directly.
        pin->setStructureAvailable(c.available);
        pinSet->addPin(pin);
        const auto graphic = pinSet->getGraphicalPin(pin, scene);
        ASSERT_NE(graphic, nullptr);
        // No case expects -1, so a match proves that refreshPins has written both modes.
        graphic->pinMode = graphic->stemMode = -1;

        scene->refreshPins(*data.dataset, c.axes, false);

        EXPECT_EQ(graphic->getPinMode(), c.pinMode);
        EXPECT_EQ(graphic->getStemMode(), c.stemMode);
        // The set and the scene are shared by the cases, so the pin is taken out before the next
        // one is added.
        pinSet->removePin(pin);
    }

    // Hidden pins keep their modes; a scene without a manager fires nothing.
    auto hidden = pinBindingPin(PinSetType::User3D, 0, {0.0f, 0.0f, 50.0f});
    hidden->setVisible(false);
    userPins()->addPin(hidden);
    const auto graphic = userPins()->getGraphicalPin(hidden, scene);
    ASSERT_NE(graphic, nullptr);
    // A visible pin 50 away and without a model would be given mode 0. That 1 survives shows that
    // the refresh passed over the hidden pin.
    graphic->pinMode = 1;
    scene->refreshPins(*data.dataset, {2}, false);
    EXPECT_EQ(graphic->getPinMode(), 1);
    // Never bound to a manager, so refreshPins has no sets to go through and must return without
    // failing or firing.
    auto unbound = std::make_shared<cPinBindingScene>(true, data.dataset);
    int changes = 0;
    unbound->sceneChanged.addListener(1, [&changes](bool) { ++changes; });
    unbound->refreshPins(*data.dataset, {2}, false);
    EXPECT_EQ(changes, 0);
}
