/*
 * Checks the direction and text normal that pinOrientation returns for an axis number, two flags,
 * a camera and an optional dataset. The first test leaves the second argument false and derives
 * its expectations from the camera's rotation; the other sets it and compares a table of camera
 * and plane rotations with literal vectors. Both take their cameras from one helper and compare
 * component by component within a small tolerance.
 */
#include "scenes/pins/pinOrientation.h"

#include "volume/cVolumeAppDataset.h"
#include "scene/nodes/cCamera.h"
#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using zemMath::Quaternion;
using zemMath::Vector3;
using zemVolumeApp::pinOrientation;
using zemVolumeApp::sPinOrientation;

namespace {

// As a float this is not exactly pi, so quarter and half turns leave tiny residues where a
// component should be 0; the 1e-5 tolerance below absorbs them.
constexpr float orientationTestPi = 3.14159265f;

void expectNearVector(const Vector3<float>& actual, const Vector3<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

std::shared_ptr<zemGraphics::cCamera> makeOrientationTestCamera(const Quaternion& orientation) {
    auto camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
    camera->setOrientation(orientation);
    return camera;
}

}  // namespace

// The pin points out of the screen, tilted 30 degrees towards the view's top:
// cos 30 towards the viewer plus sin 30 along the camera's up.
TEST(pinOrientationTest, CrossSectionPinsLeanTowardsTheTopOfTheView) {
    // The quarter turn about z carries up from +y to -x, so that camera expects the direction
    // (-0.5, 0, 0.866) while the normal stays (0, 0, 1).
    const Quaternion cameras[] = {
        Quaternion(0.0f, 0.0f, 0.0f, 1.0f),
        Quaternion::fromAxisAngle(orientationTestPi / 2.0f, {0.0f, 0.0f, 1.0f}),
        Quaternion::fromAxisAngle(0.7f, {1.0f, 2.0f, -0.5f}),
    };
    for (const Quaternion& orientation : cameras) {
        SCOPED_TRACE(testing::Message() << orientation.x << " " << orientation.y << " " << orientation.z);
        const auto camera = makeOrientationTestCamera(orientation);
        const Vector3<float> toViewer = orientation.rotate({0.0f, 0.0f, 1.0f});
        const Vector3<float> up = orientation.rotate({0.0f, 1.0f, 0.0f});
        // Each listed axis must give the same result: with the second argument false, the
        // expectation depends on the camera alone.
        for (int axis : {0, 2, 3}) {
            const sPinOrientation o = pinOrientation(axis, false, true, *camera, nullptr);
            expectNearVector(o.textNormal, toViewer);
            expectNearVector(o.direction, 0.8660254f * toViewer + 0.5f * up);
        }
    }
    // These literals need no Quaternion::rotate, unlike the expectations in the loop, so they also
    // fix the absolute directions: +z towards the viewer, +y up.
    const sPinOrientation identity =
        pinOrientation(2, false, true, *makeOrientationTestCamera(Quaternion(0.0f, 0.0f, 0.0f, 1.0f)), nullptr);
    expectNearVector(identity.direction, {0.0f, 0.5f, 0.8660254f});
    expectNearVector(identity.textNormal, {0.0f, 0.0f, 1.0f});
}

TEST(pinOrientationTest, AlignedPinsFollowThePlaneAxisTowardsTheViewer) {
    struct sCase {
        const char* name;
        int axis;
        bool faceCamera;
        Quaternion camera;
        Quaternion planes;
        // False passes a null dataset, so planes has no effect and the plain unit axis is
        // expected.
        bool withDataset;
        Vector3<float> expected;
    };
    const Quaternion identity(0.0f, 0.0f, 0.0f, 1.0f);
    const Quaternion turnedAround = Quaternion::fromAxisAngle(orientationTestPi, {0.0f, 1.0f, 0.0f});
    const Quaternion edgeOn = Quaternion::fromAxisAngle(orientationTestPi / 2.0f, {0.0f, 1.0f, 0.0f});
    const Quaternion planesTurned = Quaternion::fromAxisAngle(orientationTestPi / 2.0f, {0.0f, 0.0f, 1.0f});
    const Quaternion planesTilted = Quaternion::fromAxisAngle(orientationTestPi / 2.0f, {1.0f, 0.0f, 0.0f});
    // With faceCamera the axis flips when it points away from the viewer: turnedAround puts the
    // viewer along -z, so axis 2 becomes (0, 0, -1). Edge on, the viewer lies along +x and the
    // product with +z is 0 but for rounding; that row expects no flip.
    const sCase cases[] = {
        {"seen from the front", 2, true, identity, identity, true, {0.0f, 0.0f, 1.0f}},
        {"seen from behind", 2, true, turnedAround, identity, true, {0.0f, 0.0f, -1.0f}},
        {"seen from behind, not facing", 2, false, turnedAround, identity, true, {0.0f, 0.0f, 1.0f}},
        // The camera's x axis now points along -z: the axis lies in the view plane.
        {"seen edge on", 2, true, edgeOn, identity, true, {0.0f, 0.0f, 1.0f}},
        {"turned planes", 0, true, identity, planesTurned, true, {0.0f, 1.0f, 0.0f}},
        // The y axis tilted onto +z, then seen from behind.
        {"tilted planes seen from behind", 1, true, turnedAround, planesTilted, true, {0.0f, 0.0f, -1.0f}},
        {"no dataset", 1, true, identity, identity, false, {0.0f, 1.0f, 0.0f}},
        {"no axis", 3, true, identity, identity, true, {0.0f, 0.0f, 0.0f}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto dataset = std::make_shared<zemVolumeApp::cVolumeAppDataset>(json11::Json::object{}, nullptr);
        zemVolumeApp::cVolumeAppDataset::Transform planes;
        planes.setRotation(c.planes);
        dataset->setPlaneTransform(planes);
        const auto camera = makeOrientationTestCamera(c.camera);
        const sPinOrientation o =
            pinOrientation(c.axis, true, c.faceCamera, *camera, c.withDataset ? dataset.get() : nullptr);
        expectNearVector(o.direction, c.expected);
        expectNearVector(o.textNormal, c.expected);
    }
}
