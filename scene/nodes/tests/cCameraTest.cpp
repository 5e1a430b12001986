/*
 * Pins down how a camera moves, projects, notifies and dumps itself. The tests change cameras
 * through setters or public fields and compare the result with numbers worked out by hand or from
 * plain viewing geometry. Where notification matters, an sEventLog is attached after the setup
 * calls, so it holds only the events of the calls under test. Points given to project and returned
 * by unproject are in camera axes, with negative z in front, so world points have to go through
 * viewTransform first.
 */
#include "scene/nodes/cCamera.h"

#include "scene/nodes/tests/NodeTestSupport.h"
#include "scene/tests/SceneTestSupport.h"

#include "core/text/cString.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using sceneTest::expectNear;
using sceneTest::NaN;
using zemCore::cString;
using zemGraphics::cCamera;
using zemGraphics::MirrorMode;
using zemGraphics::ProjectionType;
using zemGraphics::ViewResizePolicy;
using zemMath::Dimension2;
using zemMath::Quaternion;
using zemMath::Vector3;

namespace {

// Records the camera's events in the order they fire.
struct sEventLog {
    // The listeners capture this, so the log must stay where it was built for as long as the
    // camera fires events. All three write to one vector, which makes the order across different
    // events testable.
    explicit sEventLog(cCamera& camera) {
        camera.changed.addListener(1, [this](cCamera*) { events.push_back("changed"); });
        camera.positionChanged.addListener(1, [this](cCamera*) { events.push_back("position"); });
        camera.orientationChanged.addListener(1, [this](cCamera*) { events.push_back("orientation"); });
    }
    std::vector<std::string> events;
};

// The half extents of the view volume at distance d in front of the camera,
// from the viewing geometry rather than from the matrix: a perspective
// frustum opens by tan(angle / 2) per unit of distance across the fixed
// extent, an orthographic box is half its size across it; the other extent
// follows the viewport's aspect.
struct sHalfExtents {
    float x, y;
};
// For the default camera at d = 3 in a 64 x 48 viewport, the fixed half height is tan(22.5°) x 3,
// about 1.243, and the half width is 1.243 x 64 / 48, about 1.657. An orthographic camera of size
// 2 has a fixed half extent of 1 whatever d is.
sHalfExtents halfExtents(const cCamera& camera, const Dimension2<int>& viewport, float d) {
    const float fixed = camera.projectionType == ProjectionType::Perspective
                            ? std::tan(camera.perspectiveViewAngle() / 2.0f) * d
                            : camera.orthographicViewSize / 2.0f;
    // Converted before dividing: 64 / 48 in integers would be 1 and lose the aspect.
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // Under ShortestDimension a square viewport counts as width fixed; its aspect is 1, so both
    // branches give the same extents.
    const bool heightFixed = camera.viewResizePolicy() == ViewResizePolicy::Height ||
                             (camera.viewResizePolicy() == ViewResizePolicy::ShortestDimension &&
                              viewport.height < viewport.width);
    return heightFixed ? sHalfExtents{fixed * aspect, fixed} : sHalfExtents{fixed, fixed / aspect};
}

}  // namespace

TEST(cCameraTest, StartsAtTheOriginLookingDownNegativeZ) {
    cCamera camera(ProjectionType::Perspective, cString("view"));
    EXPECT_EQ(camera.position(), Vector3<float>(0, 0, 0));
    expectNear(camera.viewDirection(), {0, 0, -1}, 1e-6f);
    expectNear(camera.upVector(), {0, 1, 0}, 1e-6f);
    // Agrees with the other defaults: the origin plus focalDistance, 5, along the view direction
    // (0, 0, -1).
    expectNear(camera.focalPoint(), {0, 0, -5}, 1e-6f);
    EXPECT_EQ(camera.focalDistance, 5.0f);
    EXPECT_FLOAT_EQ(camera.perspectiveViewAngle(), std::numbers::pi_v<float> / 4.0f);
    EXPECT_EQ(camera.nearDistance(), 0.5f);
    EXPECT_EQ(camera.farDistance(), 10.0f);
    EXPECT_EQ(camera.orthographicViewSize, 2.0f);
    EXPECT_EQ(camera.viewResizePolicy(), ViewResizePolicy::Height);
    EXPECT_EQ(camera.mirrorMode, MirrorMode::NoMirror);
    EXPECT_FALSE(camera.hitTestingEnabled);
    EXPECT_EQ(camera.nodeType(), zemGraphics::NodeType::Camera);
    EXPECT_EQ(cCamera::create(ProjectionType::Orthographic)->projectionType, ProjectionType::Orthographic);
}

// A move is ignored when no component changes by more than 0.001. The second row shows that the
// components are compared singly and the limit itself still counts as no move: its length is about
// 0.0017, yet nothing fires. NaN fires even when NaN is already set, because a comparison with NaN
// is false and so never finds the two positions close.
TEST(cCameraTest, SetPositionIgnoresMovesWithinAThousandth) {
    struct sCase {
        Vector3<float> from, to;
        bool fires;
    };
    const sCase cases[] = {
        {{0, 0, 0}, {0, 0.0005f, 0}, false},
        {{0, 0, 0}, {0.001f, -0.001f, 0.001f}, false},
        {{0, 0, 0}, {0, 0, 0.002f}, true},
        {{100, 0, 0}, {100.0008f, 0, 0}, false},
        {{0, 0, 0}, {NaN, 0, 0}, true},
        {{NaN, 0, 0}, {NaN, 0, 0}, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << ", " << c.to.y << ", " << c.to.z);
        cCamera camera(ProjectionType::Perspective, cString());
        // Set before the log is attached, so this first move leaves no events behind.
        camera.setPosition(c.from);
        sEventLog log(camera);
        camera.setPosition(c.to);
        // The general event comes before the specific one; a listener to both hears "changed"
        // first.
        const std::vector<std::string> expected =
            c.fires ? std::vector<std::string>{"changed", "position"} : std::vector<std::string>{};
        EXPECT_EQ(log.events, expected);
    }
}

// Equivalence is judged on the rotation, not on the four numbers: a quaternion and its negative
// turn everything alike, so swapping one for the other must stay silent.
TEST(cCameraTest, SetOrientationIgnoresEquivalentRotations) {
    cCamera camera(ProjectionType::Perspective, cString());
    const Quaternion quarter = Quaternion::fromAxisAngle(std::numbers::pi_v<float> / 2.0f, {0, 1, 0});
    camera.setOrientation(quarter);
    sEventLog log(camera);
    // The same rotation negated, and one turned by far less than the
    // tolerance of 1e-4 on the vector part.
    camera.setOrientation({-quarter.x, -quarter.y, -quarter.z, -quarter.w});
    camera.setOrientation(quarter * Quaternion::fromAxisAngle(1e-5f, {1, 0, 0}));
    EXPECT_TRUE(log.events.empty());
    // The vector part scales with the sine of half the angle. A turn of 1e-3 shifts it by up to
    // 5e-4, beyond the tolerance, whereas the 1e-5 above shifts it by only about 5e-6.
    camera.setOrientation(quarter * Quaternion::fromAxisAngle(1e-3f, {1, 0, 0}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed", "orientation"}));
    log.events.clear();
    // A NaN orientation is equivalent to nothing, itself included, so both calls fire their two
    // events, four in all.
    camera.setOrientation({NaN, 0, 0, 1});
    camera.setOrientation({NaN, 0, 0, 1});
    EXPECT_EQ(log.events.size(), 4u);
}

// Both setters return the distance that was in force before the call, not the new one; the getters
// show what was kept. A perspective camera bounds what it keeps, an orthographic one does not.
TEST(cCameraTest, NearAndFarKeepAPerspectiveDepthRange) {
    cCamera perspective(ProjectionType::Perspective, cString());
    EXPECT_EQ(perspective.setNearDistance(0.001f), 0.5f);
    EXPECT_FLOAT_EQ(perspective.nearDistance(), 0.01f);  // far 10 × 0.001
    // Zero and negative far distances both end up at the lower bound of 0.001. The second call
    // returns 0.001 because that is what the first one left.
    EXPECT_EQ(perspective.setFarDistance(0.0f), 10.0f);
    EXPECT_EQ(perspective.farDistance(), 0.001f);
    EXPECT_EQ(perspective.setFarDistance(-3.0f), 0.001f);
    EXPECT_EQ(perspective.farDistance(), 0.001f);

    cCamera orthographic(ProjectionType::Orthographic, cString());
    // The same near distance that was raised to 0.01 above is kept here, and so is a far plane
    // behind the camera.
    EXPECT_EQ(orthographic.setNearDistance(0.001f), 0.5f);
    EXPECT_EQ(orthographic.nearDistance(), 0.001f);
    orthographic.setFarDistance(-2.0f);
    EXPECT_EQ(orthographic.farDistance(), -2.0f);

    // Neither fires: the caller asks for the redraw.
    sEventLog log(perspective);
    perspective.setNearDistance(1.0f);
    perspective.setFarDistance(50.0f);
    EXPECT_TRUE(log.events.empty());
}

// The angle has no part in an orthographic picture, so there it is stored silently. In a
// perspective camera a new value fires and an equal one does not.
TEST(cCameraTest, ViewAngleFiresOnlyWhereItChangesThePicture) {
    cCamera orthographic(ProjectionType::Orthographic, cString());
    sEventLog orthographicLog(orthographic);
    orthographic.setPerspectiveViewAngle(1.0f);
    EXPECT_EQ(orthographic.perspectiveViewAngle(), 1.0f);
    EXPECT_TRUE(orthographicLog.events.empty());

    cCamera perspective(ProjectionType::Perspective, cString());
    sEventLog log(perspective);
    perspective.setPerspectiveViewAngle(perspective.perspectiveViewAngle());
    EXPECT_TRUE(log.events.empty());
    perspective.setPerspectiveViewAngle(1.0f);
    // NaN differs from everything, itself included, so setting it twice fires twice. With the
    // change to 1.0 that makes three events.
    perspective.setPerspectiveViewAngle(NaN);
    perspective.setPerspectiveViewAngle(NaN);
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed", "changed", "changed"}));

    log.events.clear();
    // Height is the default and fires nothing; the single event comes from the change to Width.
    perspective.setViewResizePolicy(ViewResizePolicy::Height);
    perspective.setViewResizePolicy(ViewResizePolicy::Width);
    EXPECT_EQ(log.events, std::vector<std::string>{"changed"});
}

// The fixed extent has scale 1 and the other follows the viewport. At 800 x 600 a fixed height
// gives x = 800 / 600, about 1.333, and a fixed width gives y = 600 / 800 = 0.75.
// ShortestDimension picks between these two by the viewport's shape.
TEST(cCameraTest, AspectScaleFollowsTheFixedExtent) {
    struct sCase {
        ViewResizePolicy policy;
        Dimension2<int> viewport;
        float x, y;
    };
    const sCase cases[] = {
        {ViewResizePolicy::Height, {800, 600}, 800.0f / 600.0f, 1.0f},
        {ViewResizePolicy::Width, {800, 600}, 1.0f, 0.75f},
        {ViewResizePolicy::ShortestDimension, {800, 600}, 800.0f / 600.0f, 1.0f},
        {ViewResizePolicy::ShortestDimension, {600, 800}, 1.0f, 800.0f / 600.0f},
        {ViewResizePolicy::ShortestDimension, {600, 600}, 1.0f, 1.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.policy) << " " << c.viewport.width << "x"
                                        << c.viewport.height);
        cCamera camera(ProjectionType::Perspective, cString());
        camera.setViewResizePolicy(c.policy);
        const auto scale = camera.aspectScale(c.viewport);
        EXPECT_FLOAT_EQ(scale.x, c.x);
        EXPECT_FLOAT_EQ(scale.y, c.y);
    }
}

// viewSize gives full extents, not halves. For the perspective camera, half the height is tan(45°)
// x 4 = 4, so the height is 8 and the width 8 x 400 / 200 = 16.
TEST(cCameraTest, ViewSizeIsTheViewVolumeAtTheFocalDistance) {
    cCamera perspective(ProjectionType::Perspective, cString());
    perspective.focalDistance = 4.0f;
    perspective.setPerspectiveViewAngle(std::numbers::pi_v<float> / 2.0f);  // tan(45°) = 1: 8 units high
    auto size = perspective.viewSize({400, 200});
    EXPECT_NEAR(size.x, 16.0f, 1e-5f);
    EXPECT_NEAR(size.y, 8.0f, 1e-5f);

    cCamera orthographic(ProjectionType::Orthographic, cString());
    orthographic.orthographicViewSize = 3.0f;
    // With the width fixed, the size of 3 runs across and the height is 3 x 200 / 400 = 1.5; the
    // focal distance has no influence.
    orthographic.setViewResizePolicy(ViewResizePolicy::Width);
    size = orthographic.viewSize({400, 200});
    EXPECT_FLOAT_EQ(size.x, 3.0f);
    EXPECT_FLOAT_EQ(size.y, 1.5f);
}

// Corners of the view volume land on the viewport's corners, the near plane
// at depth 0.5 and the far plane at 1, for every projection and policy.
TEST(cCameraTest, ProjectsTheViewVolumeOntoTheViewport) {
    struct sCase {
        ProjectionType type;
        ViewResizePolicy policy;
        Dimension2<int> viewport;
    };
    const sCase cases[] = {
        {ProjectionType::Perspective, ViewResizePolicy::Height, {64, 48}},
        {ProjectionType::Perspective, ViewResizePolicy::Width, {64, 48}},
        {ProjectionType::Perspective, ViewResizePolicy::ShortestDimension, {48, 64}},
        {ProjectionType::Orthographic, ViewResizePolicy::Height, {64, 48}},
        {ProjectionType::Orthographic, ViewResizePolicy::ShortestDimension, {48, 64}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << static_cast<int>(c.policy));
        cCamera camera(c.type, cString());
        camera.setViewResizePolicy(c.policy);
        const float w = static_cast<float>(c.viewport.width);
        const float h = static_cast<float>(c.viewport.height);
        // The corners must land on the viewport's corners at all three depths, because the half
        // extents grow with d just as the frustum does.
        for (const float d : {camera.nearDistance(), 3.0f, camera.farDistance()}) {
            const sHalfExtents e = halfExtents(camera, c.viewport, d);
            // Viewport y runs downwards, so the corner with positive y is the one that lands at
            // (0, 0).
            const Vector3<float> upperLeft = camera.project({-e.x, e.y, -d}, c.viewport);
            const Vector3<float> lowerRight = camera.project({e.x, -e.y, -d}, c.viewport);
            const Vector3<float> centre = camera.project({0, 0, -d}, c.viewport);
            // Comparing z with itself leaves the depth out of this check; the two lines after the
            // loop test it at the near and far planes.
            expectNear(upperLeft, {0, 0, upperLeft.z}, 1e-3f);
            expectNear(lowerRight, {w, h, lowerRight.z}, 1e-3f);
            expectNear(centre, {w / 2, h / 2, centre.z}, 1e-3f);
        }
        EXPECT_NEAR(camera.project({0, 0, -camera.nearDistance()}, c.viewport).z, 0.5f, 1e-6f);
        EXPECT_NEAR(camera.project({0, 0, -camera.farDistance()}, c.viewport).z, 1.0f, 1e-6f);
    }
}

// The mirror is applied after the view, so the same point changes sides in the picture while its
// camera coordinates stay put. Without a mirror it lands near (57.8, 6.2); MirrorX moves it to
// about x = 6.2, and MirrorY to about y = 57.8.
TEST(cCameraTest, MirrorModesFlipThePicture) {
    const Dimension2<int> viewport{64, 64};
    // Up and to the right of the view axis.
    const Vector3<float> point{1, 1, -3};
    struct sCase {
        MirrorMode mode;
        bool right, above;
    };
    const sCase cases[] = {{MirrorMode::NoMirror, true, true},
                           {MirrorMode::MirrorX, false, true},
                           {MirrorMode::MirrorY, true, false},
                           {MirrorMode::MirrorXY, false, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        cCamera camera(ProjectionType::Perspective, cString());
        camera.mirrorMode = c.mode;
        const Vector3<float> p = camera.project(point, viewport);
        // The middle of the 64-pixel viewport is 32, and a smaller y is higher up.
        EXPECT_EQ(p.x > 32.0f, c.right);
        EXPECT_EQ(p.y < 32.0f, c.above);
        // unproject must undo the mirror as well, or the picked point would come back on the wrong
        // side.
        expectNear(camera.unproject(p.x, p.y, p.z, viewport), point, 1e-4f);
    }
}

// A round trip through pixels and depth must give the point back for both projections.
TEST(cCameraTest, UnprojectReturnsTheProjectedPoint) {
    const Dimension2<int> viewport{64, 40};
    // The first point lies on the default near plane. With an orthographic camera (-3, 2) is
    // outside the view box, so the round trip also depends on project not clipping.
    const Vector3<float> points[] = {{0, 0, -0.5f}, {1.5f, -0.7f, -2}, {-3, 2, -9.5f}, {0.2f, 0.1f, -6}};
    for (const ProjectionType type : {ProjectionType::Perspective, ProjectionType::Orthographic}) {
        for (const ViewResizePolicy policy : {ViewResizePolicy::Height, ViewResizePolicy::Width}) {
            cCamera camera(type, cString());
            camera.setViewResizePolicy(policy);
            for (const Vector3<float>& point : points) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(type) << " " << static_cast<int>(policy) << " "
                                                << point.x << ", " << point.y << ", " << point.z);
                const Vector3<float> p = camera.project(point, viewport);
                // The allowance grows with depth, since perspective depth gets coarser further
                // out: 3e-4 at z = -0.5, but 2.1e-3 at z = -9.5.
                expectNear(camera.unproject(p.x, p.y, p.z, viewport), point, 2e-4f * (1 - point.z));
            }
        }
    }
}

// A pick aims through the middle of the pixel: every point of the ray
// projects back onto the pixel's centre, and the ray runs from the camera
// side outwards.
TEST(cCameraTest, PixelRayPassesThroughThePointThatProjectsToThePixel) {
    const Dimension2<int> viewport{64, 48};
    struct sPixel {
        int x, y;
    };
    const sPixel pixels[] = {{0, 0}, {31, 23}, {63, 47}, {10, 40}};
    for (const ProjectionType type : {ProjectionType::Perspective, ProjectionType::Orthographic}) {
        cCamera camera(type, cString());
        // Moving and turning the camera makes world and camera axes differ, so a mix-up between
        // the two spaces would show.
        camera.setPosition({2, -1, 7});
        camera.setOrientation(Quaternion::fromAxisAngle(0.7f, {1, 2, 0.5f}));
        for (const sPixel& pixel : pixels) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(type) << " pixel " << pixel.x << ", " << pixel.y);
            Vector3<float> origin;
            // The direction is the return value, while the start of the ray comes back through
            // origin.
            const Vector3<float> direction = camera.pixelRay(pixel.x, pixel.y, viewport, origin, cCamera::WorldSpace);
            for (const float t : {0.0f, 0.5f, 1.0f}) {
                const Vector3<float> world = origin + t * direction;
                // viewTransform leads from world to camera axes, which project expects.
                const Vector3<float> seen = camera.project(camera.viewTransform().transformPoint(world), viewport);
                EXPECT_NEAR(seen.x, pixel.x, 2e-3f);
                EXPECT_NEAR(seen.y, pixel.y, 2e-3f);
            }
            // A positive dot product means that the ray runs away from the viewer, for
            // orthographic cameras too.
            EXPECT_GT(zemMath::dot(direction, camera.viewDirection()), 0.0f);

            // The same ray in camera axes.
            Vector3<float> cameraOrigin;
            const Vector3<float> cameraDirection =
                camera.pixelRay(pixel.x, pixel.y, viewport, cameraOrigin, cCamera::CameraSpace);
            // transform leads from camera to world axes. The origin is a point and takes the
            // camera's position along; the direction is a vector and is only turned.
            expectNear(camera.transform().transformPoint(cameraOrigin), origin, 1e-3f);
            expectNear(camera.transform().transformVector(cameraDirection), direction, 1e-3f);
        }
    }
}

// A move along the camera's own z also changes the focal distance by the same amount, which keeps
// the focal point where it was in the world.
TEST(cCameraTest, TranslateMovesInWorldOrCameraAxes) {
    const Quaternion turned = Quaternion::fromAxisAngle(std::numbers::pi_v<float> / 2.0f, {0, 1, 0});
    // Turned a quarter left, the camera looks along world -X and its own +Z
    // is world +X.
    cCamera camera(ProjectionType::Perspective, cString());
    camera.setOrientation(turned);
    sEventLog log(camera);
    // World +X is the camera's backward direction here. The focal distance grows from 5 to 7, so
    // the focal point stays at (-5, 0, 0).
    camera.translate({2, 0, 0}, cCamera::WorldSpace);
    expectNear(camera.position(), {2, 0, 0}, 1e-6f);
    EXPECT_NEAR(camera.focalDistance, 7.0f, 1e-5f);  // stepped back 2 along its own z
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed", "position"}));

    // One unit forward in camera axes is world -X: the position goes from 2 to 1 and the focal
    // distance from 7 to 6.
    camera.translate({0, 0, -1}, cCamera::CameraSpace);
    expectNear(camera.position(), {1, 0, 0}, 1e-5f);
    EXPECT_NEAR(camera.focalDistance, 6.0f, 1e-5f);

    // A step within the position tolerance still moves the focal distance.
    log.events.clear();
    camera.translate({0, 0, 0.0005f}, cCamera::CameraSpace);
    // The position setter's tolerance of 0.001 swallows the event, yet the focal distance has
    // already taken up the step.
    EXPECT_TRUE(log.events.empty());
    EXPECT_NEAR(camera.focalDistance, 6.0005f, 1e-5f);
}

// The pivot is given in camera axes, and its world position must be the same before and after. To
// hold it there the camera has to move as well as turn. Here q takes (0, 0, -5) to about (-2.82,
// 0, -4.13), so the camera shifts by the difference, about (2.82, 0, -0.87) in its old axes.
TEST(cCameraTest, RotateAboutKeepsThePointInPlace) {
    cCamera camera(ProjectionType::Perspective, cString());
    camera.setPosition({1, 2, 3});
    camera.setOrientation(Quaternion::fromAxisAngle(0.4f, {0, 0, 1}));
    const Vector3<float> pivot{0, 0, -5};  // the focal point, in camera axes
    // Taken before the rotation; afterwards the same camera coordinates go through the new
    // transform and must arrive here again.
    const Vector3<float> pivotInWorld = camera.transform().transformPoint(pivot);
    sEventLog log(camera);
    const Quaternion q = Quaternion::fromAxisAngle(0.6f, {0, 1, 0});
    camera.rotateAbout(q, pivot);
    // A combined turn and move fires "changed" once, not once for each part.
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed", "orientation", "position"}));
    expectNear(camera.transform().transformPoint(pivot), pivotInWorld, 1e-5f);
    // The new rotation multiplies on the right, so it acts in the camera's own axes and not in the
    // world's.
    const Quaternion expected = Quaternion::fromAxisAngle(0.4f, {0, 0, 1}) * q;
    EXPECT_TRUE(Quaternion::isEquivalent(camera.orientation(), expected));

    log.events.clear();
    // The identity and a turn of 1e-6 both stay within the orientation tolerance, so neither call
    // fires.
    camera.rotateAbout(zemMath::IdentityRotation, pivot);
    camera.rotate(Quaternion::fromAxisAngle(1e-6f, {1, 0, 0}));
    EXPECT_TRUE(log.events.empty());
    // Plain rotate turns the camera on the spot: the orientation event comes without a position
    // event.
    camera.rotate(q);
    EXPECT_EQ(log.events, (std::vector<std::string>{"changed", "orientation"}));
    EXPECT_TRUE(Quaternion::isEquivalent(camera.orientation(), expected * q));
}

// lookAt also sets the focal distance, so that the focal point is the target. From (3, 4, 5) to
// (3, 0, 2) the step is (0, -4, -3), whose length is 5.
TEST(cCameraTest, LookAtFacesTheTarget) {
    cCamera camera(ProjectionType::Perspective, cString());
    camera.setPosition({3, 4, 5});
    camera.lookAt({3, 0, 2}, {0, 1, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(camera.focalDistance, 5.0f);
    expectNear(camera.focalPoint(), {3, 0, 2}, 1e-5f);
    EXPECT_GT(camera.upVector().y, 0.0f);

    // Straight down: up is parallel to the line of sight, the fallback decides.
    camera.setPosition({0, 10, 0});
    camera.lookAt({0, 0, 0}, {0, 1, 0}, {0, 0, -1});
    expectNear(camera.viewDirection(), {0, -1, 0}, 1e-5f);
    // Only what must hold is checked: the up vector has unit length and is perpendicular to the
    // vertical line of sight, hence y = 0.
    EXPECT_NEAR(zemMath::length(camera.upVector()), 1.0f, 1e-5f);
    EXPECT_NEAR(camera.upVector().y, 0.0f, 1e-5f);
}

// The text and the pairs differ in shape: near and far share one line in the text but are two
// pairs, and the resize policy appears in the text by name and again as the number 2, but only by
// name in the pairs. The text has no line end after its last line.
TEST(cCameraTest, DumpsItsSettings) {
    cCamera camera(ProjectionType::Orthographic, cString("cam"));
    camera.setPosition({1, 2, 3});
    camera.setViewResizePolicy(ViewResizePolicy::ShortestDimension);
    EXPECT_EQ(camera.describe(">", cString("\n")).toStdString(),
              ">  projectionType:  Orthographic\n"
              ">  viewResizePolicy:  ShortestDimension\n"
              ">  position:  (1.000, 2.000, 3.000)\n"
              ">  orientation:  1.00 @ (0.00, 0.00, 0.00)\n"
              ">  viewResizePolicy:  2\n"
              ">  near/far:  0.500000 / 10.000000\n"
              ">  perspectiveViewAngle:  0.785398\n"
              ">  orthographicViewSize:  2.000000");
    const auto properties = camera.properties(false);
    std::vector<std::string> tail;
    // Takes the last eight pairs, which are the camera's own, and so skips the base pairs in front
    // of them however many there are.
    for (std::size_t i = properties.size() - 8; i < properties.size(); ++i)
        tail.push_back(properties[i].first.toStdString() + "=" + properties[i].second.toStdString());
    EXPECT_EQ(tail, (std::vector<std::string>{"projectionType=Orthographic", "viewResizePolicy=ShortestDimension",
                                              "position=(1.000, 2.000, 3.000)",
                                              "orientation=1.00 @ (0.00, 0.00, 0.00)", "near=0.500000",
                                              "far=10.000000", "perspectiveViewAngle=0.785398",
                                              "orthographicViewSize=2.000000"}));
}
