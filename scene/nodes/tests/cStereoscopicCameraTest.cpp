#include "scene/nodes/cStereoscopicCamera.h"

#include "scene/tests/SceneTestSupport.h"

#include "core/text/cString.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using sceneTest::expectNear;
using zemCore::cString;
using zemGraphics::cCamera;
using zemGraphics::cStereoscopicCamera;
using zemGraphics::ProjectionType;
using zemGraphics::StereoEye;
using zemMath::Quaternion;
using zemMath::RigidBodyTransformT;
using zemMath::Vector3;

namespace {

// A posed camera: 6 units between the eyes, focused 10 units ahead.
void pose(cCamera& camera) {
    camera.setPosition({4, -2, 9});
    camera.setOrientation(Quaternion::fromAxisAngle(0.8f, {0.3f, 1, -0.2f}));
    camera.focalDistance = 10.0f;
}

// A point given in the camera's own axes, placed in the world.
Vector3<float> inWorld(const cCamera& camera, const Vector3<float>& cameraPoint) {
    return camera.transform().transformPoint(cameraPoint);
}

}  // namespace

TEST(cStereoscopicCameraTest, CenterSeesWhatThePlainCameraSees) {
    cStereoscopicCamera stereo(ProjectionType::Perspective, cString());
    cCamera plain(ProjectionType::Perspective, cString());
    pose(stereo);
    pose(plain);
    EXPECT_EQ(stereo.stereoEye(), StereoEye::Center);
    EXPECT_EQ(stereo.interocularDistance, 5.0f);
    const Vector3<float> point{1, 2, 3};
    expectNear(stereo.viewTransform().transformPoint(point), plain.viewTransform().transformPoint(point), 1e-5f);
    // The inverse of the pose: the camera's own position maps to the origin.
    expectNear(plain.viewTransform().transformPoint(plain.position()), {0, 0, 0}, 1e-5f);
}

// Independent viewing geometry: the left eye sits at -d/2 on the camera's x
// axis and the right eye at +d/2, both turned in towards the focal point. A
// point on the line of sight nearer than the focal point is then seen right
// of centre by the left eye and left of it by the right eye (crossed
// disparity); a farther point the other way round; the focal point itself
// near the middle of both.
TEST(cStereoscopicCameraTest, EyesSeeWithTheDisparityOfTheirSides) {
    cStereoscopicCamera camera(ProjectionType::Perspective, cString());
    pose(camera);
    camera.interocularDistance = 6.0f;
    const Vector3<float> nearPoint = inWorld(camera, {0, 0, -4});
    const Vector3<float> farPoint = inWorld(camera, {0, 0, -40});
    const Vector3<float> focalPoint = camera.focalPoint();

    camera.setStereoEye(StereoEye::Left);
    const RigidBodyTransformT<float> left = camera.viewTransform();
    camera.setStereoEye(StereoEye::Right);
    const RigidBodyTransformT<float> right = camera.viewTransform();

    EXPECT_GT(left.transformPoint(nearPoint).x, 0.0f);
    EXPECT_LT(right.transformPoint(nearPoint).x, 0.0f);
    EXPECT_LT(left.transformPoint(farPoint).x, 0.0f);
    EXPECT_GT(right.transformPoint(farPoint).x, 0.0f);
    // Within the small offset of an eye that turns about the camera's centre
    // rather than about itself: d/2 × (1 − cos(atan(d / 2 / focal))).
    EXPECT_NEAR(left.transformPoint(focalPoint).x, 0.0f, 0.2f);
    EXPECT_NEAR(right.transformPoint(focalPoint).x, 0.0f, 0.2f);

    // The left eye's centre lies on the camera's left, the right one's on its
    // right, the interocular distance apart along the camera's x axis.
    const Vector3<float> leftCentre = camera.transform().inverse().transformPoint(left.inverse().getTranslation());
    const Vector3<float> rightCentre = camera.transform().inverse().transformPoint(right.inverse().getTranslation());
    EXPECT_LT(leftCentre.x, 0.0f);
    EXPECT_GT(rightCentre.x, 0.0f);
    EXPECT_NEAR(leftCentre.x, -rightCentre.x, 1e-4f);
    EXPECT_NEAR(leftCentre.z, rightCentre.z, 1e-4f);
}

// The two eye views differ from the camera's by the shift of d/2 along x and
// by opposite turns of atan(d / 2 / focal) about y.
TEST(cStereoscopicCameraTest, EyeViewsAreTheCameraViewShiftedAndTurned) {
    cStereoscopicCamera camera(ProjectionType::Perspective, cString());
    pose(camera);
    camera.interocularDistance = 6.0f;
    const float angle = std::atan(3.0f / 10.0f);
    const RigidBodyTransformT<float> cameraView = camera.viewTransform();
    const Vector3<float> points[] = {{0, 0, 0}, {1, 2, 3}, {-5, 0.5f, 8}};
    struct sCase {
        StereoEye eye;
        float shift, turn;
    };
    const sCase cases[] = {{StereoEye::Left, 3.0f, angle}, {StereoEye::Right, -3.0f, -angle}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.eye));
        camera.setStereoEye(c.eye);
        const RigidBodyTransformT<float> eyeView = camera.viewTransform();
        for (const Vector3<float>& point : points) {
            const Vector3<float> v = cameraView.transformPoint(point);
            // Turned about y by the angle, then shifted along x.
            const Vector3<float> expected{std::cos(c.turn) * v.x + std::sin(c.turn) * v.z + c.shift, v.y,
                                          -std::sin(c.turn) * v.x + std::cos(c.turn) * v.z};
            expectNear(eyeView.transformPoint(point), expected, 1e-4f);
        }
    }
}

TEST(cStereoscopicCameraTest, DumpsTheEyeAfterTheCamera) {
    cStereoscopicCamera camera(ProjectionType::Perspective, cString());
    const std::string cameraText = camera.cCamera::describe("", cString("\n")).toStdString();
    const struct {
        StereoEye eye;
        const char* line;
    } cases[] = {{StereoEye::Left, "  stereoEye: Left"},
                 {StereoEye::Right, "  stereoEye: Right"},
                 {StereoEye::Center, "  stereoEye: Center"}};
    for (const auto& c : cases) {
        camera.setStereoEye(c.eye);
        EXPECT_EQ(camera.describe("", cString("\n")).toStdString(), cameraText + "\n" + c.line);
    }
    camera.interocularDistance = 6.5f;
    const auto properties = camera.properties(false);
    EXPECT_EQ(properties.back().first.toStdString(), "interocularDistance");
    EXPECT_EQ(properties.back().second.toStdString(), "6.500000");
}
