#include "scenes/cPinScene.h"

#include "scenes/pins/cPin.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "volume/c3DImage.h"
#include "volume/cVolumeAppDataset.h"
#include "scene/hits/NodeHit.h"
#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using zemMath::Quaternion;
using zemMath::Vector3;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinScene;
using zemVolumeApp::PinSetType;

namespace {

class cTestPinScene : public cPinScene {
public:
    explicit cTestPinScene(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset)
        : cPinScene(false), mDataset(std::move(dataset)) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return mDataset; }
    void addPinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
    void show(std::vector<PinSetType> kinds) { mShownPinSetTypes = std::move(kinds); }

private:
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
};

// Makes no prosection series; the dataset's pin set records nothing.
class cSceneTestFactory : public zemVolumeApp::cDatasetObjectFactory {
public:
    class cSet : public zemVolumeApp::cMorphidexPinSetInterface {
    public:
        void loadPins(const json11::Json&) override {}
    };
    std::shared_ptr<zemVolumeApp::cMorphidexPinSetInterface> makeDatasetPinSet(
        const zemCore::cString&, int, std::shared_ptr<zemVolumeApp::cVolumeAppDataset>) override {
        return std::make_shared<cSet>();
    }
    std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface> makeProsectionSeries(
        const zemVolumeApp::sProsectionSeriesSource&) override {
        return nullptr;
    }
};

std::shared_ptr<zemVolumeApp::cVolumeAppDataset> emptyDataset() {
    return std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
}

std::shared_ptr<cPin> pinAt(Vector3<float> position) {
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    pin->setPosition(position);
    return pin;
}

// The planes' frame written out independently: the rotation matrix of a unit
// axis and angle (Rodrigues), and p' = R^T (p - t) in double precision.
struct sPlaneFrame {
    double axis[3];
    double angle;
    double t[3];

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
        for (int row = 0; row < 3; ++row) sum += rotation(row, axisIndex) * (p[row] - t[row]);
        return sum;
    }
};

}  // namespace

TEST(cPinSceneTest, NewSceneHasAnInvalidHitAndShowsNoKinds) {
    auto scene = std::make_shared<cTestPinScene>(emptyDataset());
    ASSERT_NE(scene->getCurrentHit(), nullptr);
    EXPECT_FALSE(scene->getCurrentHit()->isValid());
    EXPECT_EQ(scene->getCurrentHit()->distance(), FLT_MAX);
    EXPECT_EQ(scene->getCurrentHit()->node(), nullptr);
    EXPECT_FALSE(scene->showsPinSetType(PinSetType::Dataset));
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
    const sPlaneFrame frame{{1.0 / norm, 2.0 / norm, 3.0 / norm}, 0.7, {10.0, -5.0, 3.0}};
    const zemVolumeApp::cVolumeAppDataset::Transform planes(
        Vector3<float>(10.0f, -5.0f, 3.0f),
        Quaternion::fromAxisAngle(static_cast<float>(frame.angle), Vector3<float>(1.0f, 2.0f, 3.0f)));
    const zemVolumeAppTest::cSceneTestDataset fixture(std::make_shared<cSceneTestFactory>(), planes);
    const auto& dataset = fixture.dataset;
    ASSERT_EQ(dataset->getColorVolumeCount(), 1u);
    ASSERT_NE(dataset->getMaskVolume(), nullptr);
    std::uint8_t label[2] = {};
    ASSERT_TRUE(dataset->getMaskVolume()->getVoxelRel(12, 3, 3, label));
    EXPECT_EQ(label[0] | label[1] << 8, 2);
    ASSERT_EQ(dataset->getModels().size(), 2u);
    auto scene = std::make_shared<cTestPinScene>(dataset);

    // The planes' meeting point, the origin, the two cube centres, a point outside.
    const double points[][3] = {{10.0, -5.0, 3.0}, {0.0, 0.0, 0.0}, {4.0, 4.0, 4.0}, {12.0, 12.0, 12.0},
                                {-3.0, 8.0, 1.0}};
    for (const auto& p : points) {
        auto pin = pinAt(Vector3<float>(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])));
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(testing::Message() << "point " << p[0] << "," << p[1] << "," << p[2] << " axis " << axis);
            const double expected = frame.offset(p, axis);
            EXPECT_NEAR(scene->pinPlaneOffset(*pin, axis, true), expected, 1e-4);
            EXPECT_NEAR(scene->pinPlaneOffset(*pin, axis, false), std::abs(expected), 1e-4);
        }
    }
    EXPECT_EQ(scene->pinPlaneOffset(*pinAt(Vector3<float>(1.0f, 1.0f, 1.0f)), 3, true), 0.0f);
}

TEST(cPinSceneTest, MovingThePlanesShiftsEveryOffsetByTheTurnedTranslation) {
    auto dataset = emptyDataset();
    const Quaternion turn = Quaternion::fromAxisAngle(0.4f, Vector3<float>(0.0f, 0.0f, 1.0f));
    dataset->getPlaneTransform().setRotation(turn);
    auto scene = std::make_shared<cTestPinScene>(dataset);
    auto pin = pinAt(Vector3<float>(3.0f, -1.0f, 2.0f));
    float before[3];
    for (int axis = 0; axis < 3; ++axis) before[axis] = scene->pinPlaneOffset(*pin, axis, true);

    dataset->getPlaneTransform().setTranslation(Vector3<float>(2.0f, 1.0f, -4.0f));
    // R^-1(-t) for a turn of 0.4 about z.
    const double c = std::cos(0.4), s = std::sin(0.4);
    const double shift[3] = {-(c * 2.0 + s * 1.0), -(-s * 2.0 + c * 1.0), 4.0};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(scene->pinPlaneOffset(*pin, axis, true) - before[axis], shift[axis], 1e-5) << axis;
}

struct sNearestCase {
    const char* name;
    Vector3<float> position;  // identity frame: offsets are the coordinates
    std::vector<std::int32_t> axes;
    std::int32_t expected;
};

class cNearestPlaneAxisTest : public testing::TestWithParam<sNearestCase> {};

TEST_P(cNearestPlaneAxisTest, TakesTheStrictlyNearerAxis) {
    auto scene = std::make_shared<cTestPinScene>(emptyDataset());
    EXPECT_EQ(scene->nearestPlaneAxis(*pinAt(GetParam().position), GetParam().axes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, cNearestPlaneAxisTest,
    testing::Values(sNearestCase{"NoAxes", {1, 2, 3}, {}, 3},
                    sNearestCase{"Nearest", {5, -1, 3}, {0, 1, 2}, 1},
                    sNearestCase{"NegativeCountsByDistance", {-0.5f, 2, 3}, {2, 1, 0}, 0},
                    sNearestCase{"TieGoesToTheEarlier", {2, 5, -2}, {2, 0}, 2},
                    sNearestCase{"TieGoesToTheEarlierReversed", {2, 5, -2}, {0, 2}, 0},
                    sNearestCase{"OneAxis", {9, 9, 9}, {1}, 1}),
    [](const testing::TestParamInfo<sNearestCase>& info) { return std::string(info.param.name); });
