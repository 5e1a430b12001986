/*
 * Feeds a scene manipulator hand-built drag, wheel and touch events, or calls it directly, and
 * checks the camera pose, the focal distance and the signals that result. The fixture shares one
 * camera between the test and the manipulator and logs signals by name in `events`, so a test can
 * check both which ones fired and in what order. Positions are mostly judged as the camera sees
 * them, through `inCamera` and `onScreen`, which turns "the pivot stays put" into a plain
 * comparison. Trackball angles and axes are compared with a second computation,
 * `expectedTrackball`, written out in this file.
 */
#include "scene/manipulation/cSceneManipulator3D.h"

#include "scene/nodes/cCamera.h"
#include "scene/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using sceneTest::expectNear;
using zemGraphics::cCamera;
using zemGraphics::cSceneManipulator3D;
using zemGraphics::DragMode;
using zemGraphics::ManipulatorRotationMode;
using zemGraphics::ProjectionType;
using zemGraphics::StandardView;
using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Quaternion;
using zemMath::Vector2;
using zemMath::Vector3;
using zemUI::ManipulationEventArg;
using zemUI::MouseButton;

constexpr float Pi = std::numbers::pi_v<float>;

// Wider than tall, so that the shorter side (49) is the trackball's scale.
const Dimension2<int> ViewSize{65, 49};
// Pixel (32, 24) is the middle of this one, so the pick ray there is the view
// axis.
const Dimension2<int> EvenViewSize{64, 48};

// The location is where the pointer is after the movement, and the translation is how it got
// there, in pixels with y growing downwards: (36, 24) with (4, 0) means a drag from (32, 24). The
// button matters to rotation, because a record with no button turns about an axis in the image
// plane.
ManipulationEventArg record(int x, int y, Vector2<float> translation, MouseButton button = MouseButton::Left) {
    ManipulationEventArg event;
    event.location = {x, y};
    event.button = button;
    event.deltaTranslation = translation;
    return event;
}

ManipulationEventArg touch(int x, int y, float rotation, Vector2<float> translation, float scale) {
    ManipulationEventArg event = record(x, y, translation, MouseButton::None);
    event.source = zemUI::EventSource::Gesture;
    event.deltaRotateAngle = rotation;
    event.deltaScale = scale;
    return event;
}

// Prints both quaternions on failure, since the equivalence test by itself would report no more
// than "false".
void expectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_TRUE(Quaternion::isEquivalent(actual, expected))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") against (" << expected.x
        << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

// Lets the tests state angles in degrees, while `fromAxisAngle` takes radians.
Quaternion degrees(const Vector3<float>& axis, float angle) {
    return Quaternion::fromAxisAngle(angle * Pi / 180.0f, axis);
}

// A perspective camera 10 units in front of the pivot at the origin, looking
// at it along -Z, with room to dolly both ways.
class cSceneManipulator3DTest : public testing::Test {
protected:
    // The far distance has to come first: for a perspective camera `setNearDistance` raises its
    // argument to a thousandth of the current far distance. With 100 the floor is 0.1, so 0.5 is
    // kept as given. The listeners are attached last, so the signals fired by this setup are not
    // logged and a test starts with an empty `events`.
    cSceneManipulator3DTest() {
        camera->setFarDistance(100.0f);
        camera->setNearDistance(0.5f);
        camera->setPosition({0.0f, 0.0f, 10.0f});
        camera->setFocalDistance(10.0f);
        manipulator.setCamera(camera);
        camera->changed.addListener(1, [this](cCamera*) { events.push_back("changed"); });
        camera->orientationChanged.addListener(1, [this](cCamera*) { events.push_back("orientation"); });
        camera->positionChanged.addListener(1, [this](cCamera*) { events.push_back("position"); });
        manipulator.viewRotated.addListener(1, [this] { events.push_back("viewRotated"); });
    }

    // Takes a world point into camera space, where the camera sits at the origin and looks along
    // -Z. A pivot 10 units straight ahead therefore reads (0, 0, -10).
    Vector3<float> inCamera(const Vector3<float>& world) const {
        return camera->viewTransform().transformPoint(world);
    }
    // Pixel x, pixel y and depth of a world point.
    Vector3<float> onScreen(const Vector3<float>& world) const { return camera->project(inCamera(world), ViewSize); }

    // Declared before the manipulator, so it is constructed first. The tests keep their own handle
    // to the camera the manipulator moves, and can reset or inspect it between events.
    std::shared_ptr<cCamera> camera = cCamera::create(ProjectionType::Perspective);
    cSceneManipulator3D manipulator;
    // Signal names in firing order. Comparing the whole list also catches a signal that fires
    // twice or one that should have stayed silent.
    std::vector<std::string> events;
};

TEST(cSceneManipulator3DNormalizedTest, GivesUnitVectorsAndKeepsZero) {
    struct sCase {
        Vector2<float> in, out;
    };
    // (3, 4) has length 5 and gives (0.6, 0.8). The zero vector has no direction, so it has to
    // come back as zero and not as a division by zero.
    const sCase cases[] = {{{3, 4}, {0.6f, 0.8f}}, {{0, -2}, {0, -1}}, {{0, 0}, {0, 0}}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y);
        const Vector2<float> out = zemGraphics::normalized(c.in);
        EXPECT_FLOAT_EQ(out.x, c.out.x);
        EXPECT_FLOAT_EQ(out.y, c.out.y);
    }
}

TEST_F(cSceneManipulator3DTest, NewManipulatorHasNoCameraAndPivotsAboutTheOrigin) {
    const cSceneManipulator3D fresh;
    EXPECT_EQ(fresh.camera(), nullptr);
    EXPECT_EQ(fresh.pivotPoint(), Vector3<float>(0, 0, 0));
    EXPECT_EQ(manipulator.camera(), camera);
}

TEST_F(cSceneManipulator3DTest, SetPivotPointReportsNewAndOldAndCanSetTheFocalDistance) {
    std::vector<std::pair<Vector3<float>, Vector3<float>>> changes;
    manipulator.pivotPointChanged.addListener(
        1, [&](const Vector3<float>& now, const Vector3<float>& before) { changes.emplace_back(now, before); });

    // Setting the pivot to the value it already has still reports a change, with equal new and old
    // values, so listeners cannot take a call as proof of a move.
    manipulator.setPivotPoint({0, 0, 0}, false);
    manipulator.setPivotPoint({3, 4, 10}, false);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, changes[0].second);
    EXPECT_EQ(changes[1].first, Vector3<float>(3, 4, 10));
    EXPECT_EQ(changes[1].second, Vector3<float>(0, 0, 0));
    // With `false` the focal distance keeps its 10, although the new pivot is 5 units from the
    // camera.
    EXPECT_FLOAT_EQ(camera->focalDistance, 10.0f);

    // The camera is at (0, 0, 10), so the offset to the pivot is (3, 4, 0) and the new focal
    // distance is 5. Neither the pivot nor the focal distance changes the pose, hence no camera
    // signal.
    manipulator.setPivotPoint({3, 4, 10}, true);
    EXPECT_FLOAT_EQ(camera->focalDistance, 5.0f);  // |(3, 4, 0)|
    EXPECT_TRUE(events.empty());
}

// The trackball as the formula gives it: pixels to [-1, 1] of the shorter
// side (y up), lifted onto the sphere of radius 0.7 or the sheet beyond
// d² = 0.245, the chord over the diameter as the sine of half the angle.
struct sTrackball {
    float angle;
    Vector3<float> axis;  // unit, or zero
};

// Sphere and sheet meet without a jump: at d² = 0.245 the sphere gives sqrt(0.49 - 0.245), which
// equals 0.245 / sqrt(0.245), about 0.495. Without that a drag crossing the border would make the
// camera jerk. The sheet branch cannot divide by zero, because d² is at least 0.245 there.
Vector3<float> lift(float u, float v) {
    const float d2 = u * u + v * v;
    return {u, v, d2 < 0.245f ? std::sqrt(0.49f - d2) : 0.245f / std::sqrt(d2)};
}

// `c` is the lifted current point and `p` the one before the movement. For (36, 24) with (4, 0)
// the x values are 7/49 and -1/49, the chord is about 0.164, and 2 * asin(0.164 / 1.4) gives about
// 0.23 radians, or 13 degrees.
sTrackball expectedTrackball(Point2<short> at, Point2<short> delta, bool constrained) {
    const float w = 65, h = 49, m = 49;
    const Vector3<float> c = lift((2 * at.x - w) / m, (h - 2 * at.y) / m);
    const Vector3<float> p = lift((2 * (at.x - delta.x) - w) / m, (h - 2 * (at.y - delta.y)) / m);
    // Current cross previous, not the reverse: the turn is applied to the camera, and the scene
    // appears to move the opposite way, which is along with the pointer.
    Vector3<float> axis = zemMath::cross(c, p);
    // The constrained axis is the movement turned by 90 degrees within the image plane, so its z
    // is exactly zero. The angle is still taken from the lifted points.
    if (constrained) axis = Vector3<float>(-(p.y - c.y), p.x - c.x, 0.0f);
    // A chord longer than the diameter of 1.4 would put `asin` outside its domain and yield NaN,
    // so the ratio stops at 1, which is half a turn.
    const float t = std::min(1.0f, zemMath::length(p - c) / 1.4f);
    return {2.0f * std::asin(t), axis.normalized()};
}

// Using `atan2` on both parts keeps small angles accurate, where `acos` of a w close to 1 would
// lose digits. A quaternion without a vector part gets a zero axis instead of a division by zero.
sTrackball angleAndAxis(const Quaternion& q) {
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    return {2.0f * std::atan2(s, q.w), s == 0 ? Vector3<float>() : Vector3<float>(q.x / s, q.y / s, q.z / s)};
}

struct sTrackballCase {
    const char* what;
    Point2<short> at, delta;
    bool constrained;
};

TEST_F(cSceneManipulator3DTest, TrackballFollowsTheSphereAndTheSheet) {
    const sTrackballCase cases[] = {
        {"small step right at the centre", {36, 24}, {4, 0}, false},
        {"step up and left on the sphere", {28, 14}, {-3, -5}, false},
        {"near the corner, on the sheet", {60, 4}, {3, -2}, false},
        {"constrained, on the sheet", {60, 4}, {3, -2}, true},
        {"constrained, vertical", {32, 30}, {0, 6}, true},
    };
    for (const sTrackballCase& c : cases) {
        SCOPED_TRACE(c.what);
        const sTrackball expected = expectedTrackball(c.at, c.delta, c.constrained);
        const sTrackball actual =
            angleAndAxis(cSceneManipulator3D::trackballRotation(c.at, c.delta, ViewSize, c.constrained));
        // Guards the comparison itself: with a zero angle the axis would be meaningless, and a
        // trackball that never turned could pass.
        EXPECT_GT(expected.angle, 0.0f);
        EXPECT_NEAR(actual.angle, expected.angle, 1e-5f);
        expectNear(actual.axis, expected.axis, 1e-5f);
        if (c.constrained) {
            EXPECT_EQ(actual.axis.z, 0.0f);
        }
    }
}

TEST_F(cSceneManipulator3DTest, TrackballTurnsAtMostHalfATurnAndNothingWithoutMovement) {
    // From the centre across the whole shorter side: the chord exceeds the
    // diameter, so the sine is clamped to 1.
    const Quaternion half = cSceneManipulator3D::trackballRotation({81, 24}, {49, 0}, ViewSize, false);
    // The x values are 97/49 and -1/49, so the points are at least 2 apart against a diameter of
    // 1.4.
    EXPECT_NEAR(angleAndAxis(half).angle, Pi, 1e-5f);
    const Quaternion none = cSceneManipulator3D::trackballRotation({30, 20}, {0, 0}, ViewSize, true);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.w, 1.0f);
}

TEST_F(cSceneManipulator3DTest, RotatingDragOrbitsThePivotLikeTheTrackball) {
    const ManipulationEventArg drag = record(36, 24, {4, 0});
    // One unit from the pivot towards the camera, so it is on the near side of the scene, at depth
    // 9 where the pivot has 10.
    const Vector3<float> front{0, 0, 1};
    const float frontBefore = onScreen(front).x;

    manipulator.handleDrag(drag, DragMode::Rotate, ViewSize);

    expectSameRotation(camera->orientation(),
                       cSceneManipulator3D::trackballRotation({36, 24}, {4, 0}, ViewSize, false));
    // The pivot keeps its place in front of the camera, at the same distance.
    expectNear(inCamera({0, 0, 0}), {0, 0, -10});
    // Dragging right carries the near side of the scene to the right.
    EXPECT_GT(onScreen(front).x, frontBefore);
    // The same order in which `cCamera::rotateAbout` fires. A drag adds no `viewRotated`, unlike
    // the standard views and `rotateAboutAxis`.
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "orientation", "position"}));
}

TEST_F(cSceneManipulator3DTest, RotatingDragWithoutButtonTurnsAboutAnAxisInTheImagePlane) {
    // The same corner drag turns out of the image plane with the mouse but
    // within it for the fingers.
    manipulator.handleDrag(record(60, 4, {3, -2}, MouseButton::Left), DragMode::Rotate, ViewSize);
    EXPECT_GT(std::abs(camera->orientation().z), 1e-4f);

    // Resetting the orientation alone is enough. The camera stays where the first drag left it,
    // but the checks below look at nothing except the orientation.
    camera->setOrientation({});
    manipulator.handleDrag(record(60, 4, {3, -2}, MouseButton::None), DragMode::Rotate, ViewSize);
    EXPECT_FALSE(Quaternion::isEquivalent(camera->orientation(), {}));
    EXPECT_NEAR(camera->orientation().z, 0.0f, 1e-6f);
}

TEST_F(cSceneManipulator3DTest, RotatingDragBelowOnePixelMovesNothing) {
    // Rounding to the nearest pixel would make (1, -1) of this and turn the camera, so the empty
    // log also rules out rounding.
    manipulator.handleDrag(record(40, 20, {0.6f, -0.9f}), DragMode::Rotate, ViewSize);
    manipulator.handleDrag(record(40, 20, {0, 0}), DragMode::Rotate, ViewSize);
    EXPECT_TRUE(events.empty());
}

struct sModeCase {
    ManipulatorRotationMode mode;
    Vector2<float> delta;
    bool turns;
    Vector3<float> axis;  // of the turn, up to sign
};

TEST_F(cSceneManipulator3DTest, RotationModesKeepOneComponentOfTheDrag) {
    // The first two rows drag purely along the component their mode discards, which leaves no
    // movement and no signal. The last two share one diagonal drag and differ in the axis: a
    // horizontal movement turns about Y, a vertical one about X.
    const sModeCase cases[] = {
        {ManipulatorRotationMode::Horizontal, {0, 7}, false, {}},
        {ManipulatorRotationMode::Vertical, {7, 0}, false, {}},
        {ManipulatorRotationMode::Horizontal, {5, 7}, true, {0, 1, 0}},
        {ManipulatorRotationMode::Vertical, {5, 7}, true, {1, 0, 0}},
    };
    for (const sModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", drag " << c.delta.x << ", "
                                        << c.delta.y);
        camera->setOrientation({});
        camera->setPosition({0, 0, 10});
        // Cleared after the resets, because those fire signals of their own whenever an earlier
        // case has moved the camera.
        events.clear();
        manipulator.setRotationMode(c.mode);
        manipulator.handleDrag(record(44, 30, c.delta), DragMode::Rotate, ViewSize);
        if (!c.turns) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        const sTrackball turn = angleAndAxis(camera->orientation());
        EXPECT_GT(turn.angle, 0.0f);
        // Pointer (44, 30) is off both centre lines, where the free trackball's axis would be
        // tilted out of X and Y. Matching a pure axis to 1e-5 therefore shows that the discarded
        // component leaves no trace. The absolute value accepts either sense of turning.
        EXPECT_NEAR(std::abs(dot(turn.axis, c.axis)), 1.0f, 1e-5f);
    }
}

TEST_F(cSceneManipulator3DTest, PanningDragMovesTheSceneWithThePointer) {
    const struct {
        Vector2<float> delta;
    } cases[] = {{{10, 0}}, {{0, 6}}, {{-4, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << ", " << c.delta.y);
        camera->setPosition({0, 0, 10});
        // The origin lies at the focal distance of 10, and there the scene has to follow the
        // pointer pixel for pixel. With a perspective camera nearer points shift by more and
        // farther ones by less, so another depth would not match the drag.
        const Vector3<float> before = onScreen({0, 0, 0});
        manipulator.handleDrag(record(20, 20, c.delta, MouseButton::Right), DragMode::Pan, ViewSize);
        const Vector3<float> after = onScreen({0, 0, 0});
        EXPECT_NEAR(after.x - before.x, c.delta.x, 1e-3f);
        EXPECT_NEAR(after.y - before.y, c.delta.y, 1e-3f);
        EXPECT_FLOAT_EQ(camera->focalDistance, 10.0f);
        expectSameRotation(camera->orientation(), {});
    }
}

TEST_F(cSceneManipulator3DTest, WheelDolliesAlongThePointersRay) {
    Vector3<float> origin;
    const Vector3<float> ray = camera->pixelRay(50, 10, ViewSize, origin, cCamera::WorldSpace);
    // A point on the pointer's ray about 20 units deep, well beyond the step of 2.5, so the camera
    // approaches it without passing it. Moving along the ray that goes through a point leaves that
    // point on the same pixel.
    const Vector3<float> target = origin + 0.2f * ray;
    const Vector3<float> before = onScreen(target);
    const Vector3<float> start = camera->position();

    manipulator.handleWheel(record(50, 10, {0, 1}, MouseButton::None), ViewSize);

    // A tenth of max(25, focal distance 10) towards the point.
    EXPECT_NEAR(zemMath::length(camera->position() - start), 2.5f, 1e-4f);
    EXPECT_LT(zemMath::length(target - camera->position()), zemMath::length(target - start));
    const Vector3<float> after = onScreen(target);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);

    events.clear();
    manipulator.handleWheel(record(50, 10, {0, 0}, MouseButton::None), ViewSize);
    EXPECT_TRUE(events.empty());
}

TEST_F(cSceneManipulator3DTest, WheelOnOrthographicCameraMovesTowardsTheSceneToo) {
    // The near plane's point under the pointer lies in front of the camera,
    // so a forward notch moves forward, as with a perspective camera.
    camera->projectionType = ProjectionType::Orthographic;
    manipulator.handleWheel(record(32, 24, {0, 1}, MouseButton::None), EvenViewSize);
    expectNear(camera->position(), {0, 0, 7.5f});
    // The focal distance shrinks by the same 2.5 the camera advances, so the focal point stays at
    // the origin.
    EXPECT_NEAR(camera->focalDistance, 7.5f, 1e-5f);
}

TEST_F(cSceneManipulator3DTest, DollyStopsShortOfTheNearAndFarLimits) {
    // Forward: the focal distance never falls below a tenth of the near
    // distance (0.05), whether in one long step or in many small ones.
    const auto wheelAtCentre = [this](float notches) {
        manipulator.handleWheel(record(32, 24, {0, notches}, MouseButton::None), EvenViewSize);
    };
    // A hundred notches ask for 100 * 2.5 = 250 units, far past the pivot. The step is cut to
    // 9.95, which leaves the focal distance at 0.05.
    wheelAtCentre(100);
    EXPECT_NEAR(camera->focalDistance, 0.05f, 1e-5f);
    expectNear(camera->position(), {0, 0, 0.05f});
    camera->setPosition({0, 0, 10});
    camera->setFocalDistance(10);
    // Steps of 2.5 take the focal distance from 10 to 2.5 in three notches, and the fourth reaches
    // the limit. The remaining notches check that repeated steps at the limit neither creep past
    // it nor turn the camera back.
    for (int i = 0; i < 60; ++i) {
        wheelAtCentre(1);
        ASSERT_GE(camera->focalDistance, 0.05f - 1e-5f);
    }
    EXPECT_NEAR(camera->focalDistance, 0.05f, 1e-3f);

    // Backward: each step covers at most 90 % of what remains to the far
    // plane (100).
    camera->setPosition({0, 0, 10});
    camera->setFocalDistance(10);
    // From 10 there are 90 units left to the far plane, and 90 % of them is 81, giving 91. Then 90
    // % of 9 gives 99.1, and 90 % of 0.9 gives 99.91, so the far plane is approached but not
    // reached.
    const float expected[] = {91.0f, 99.1f, 99.91f};
    for (float focal : expected) {
        wheelAtCentre(-100);
        EXPECT_NEAR(camera->focalDistance, focal, 1e-3f);
    }
    EXPECT_LT(camera->focalDistance, camera->farDistance());
}

TEST_F(cSceneManipulator3DTest, DollyByNothingStaysPut) {
    // The limit test divides by the amount: a zero step must not turn into a
    // jump to the limit.
    manipulator.dolly({0, 0, 1}, 0.0f);
    EXPECT_TRUE(events.empty());
    expectNear(camera->position(), {0, 0, 10});
    EXPECT_FLOAT_EQ(camera->focalDistance, 10.0f);
}

TEST_F(cSceneManipulator3DTest, TouchTwistTurnsAboutTheLineOfSightUnderTheFingers) {
    // At the middle of the view the ray under the fingers is the view axis, so the twist is a
    // plain roll about Z. The axis passes through the camera, which is why the position does not
    // change.
    manipulator.handleManipulation(touch(32, 24, 0.3f, {0, 0}, 1.0f), EvenViewSize);
    expectSameRotation(camera->orientation(), Quaternion::fromAxisAngle(0.3f, {0, 0, 1}));
    expectNear(camera->position(), {0, 0, 10});

    // Off the centre the ray under the fingers stays where it was.
    Vector3<float> origin;
    // Taken after the first twist, since the camera is already rolled by 0.3 when the second
    // begins. The rays are normalized because `pixelRay` returns a vector that spans the view's
    // depth.
    const Vector3<float> before = camera->pixelRay(50, 10, ViewSize, origin, cCamera::WorldSpace).normalized();
    manipulator.handleManipulation(touch(50, 10, -0.5f, {0, 0}, 1.0f), ViewSize);
    expectNear(camera->pixelRay(50, 10, ViewSize, origin, cCamera::WorldSpace).normalized(), before);
}

TEST_F(cSceneManipulator3DTest, TouchPinchAndPanHaveTheirThresholds) {
    // Below the thresholds: a twist of 1e-5, a scale within 1e-5 of 1, a
    // translation of one pixel.
    manipulator.handleManipulation(touch(32, 24, 1e-5f, {1.0f, -1.0f}, 1.0f + 0.5e-5f), EvenViewSize);
    EXPECT_TRUE(events.empty());

    // Spreading by a fifth dollies a fifth of max(25, 10) towards the point.
    manipulator.handleManipulation(touch(32, 24, 0, {0, 0}, 1.2f), EvenViewSize);
    expectNear(camera->position(), {0, 0, 5});
    EXPECT_NEAR(camera->focalDistance, 5.0f, 1e-5f);

    const float before = onScreen({0, 0, 0}).x;
    // The pinch left the focal distance at 5, which is again the distance to the origin, so three
    // pixels of drag still show as three there. The view size has to be the one `onScreen` uses.
    manipulator.handleManipulation(touch(32, 24, 0, {3, 0}, 1.0f), ViewSize);
    EXPECT_NEAR(onScreen({0, 0, 0}).x - before, 3.0f, 1e-3f);
}

struct sViewCase {
    StandardView view;
    Quaternion turn;  // after the base orientation
};

TEST_F(cSceneManipulator3DTest, StandardViewsTurnTheBaseOrientationAboutThePivot) {
    const Quaternion base = degrees({1, 0, 0}, 30);
    // With an identity base, the left lateral turn makes the camera look along -X and the right
    // lateral one along +X. The superior view looks down -Y, and its extra half turn about the
    // line of sight makes +Z the up direction, the same as in the inferior view. Without it the
    // superior image would be upside down in comparison.
    const sViewCase cases[] = {
        {StandardView::LeftLateral, degrees({0, 1, 0}, 90)},
        {StandardView::RightLateral, degrees({0, 1, 0}, -90)},
        {StandardView::Anterior, {}},
        {StandardView::Posterior, degrees({0, 1, 0}, 180)},
        {StandardView::Superior, degrees({1, 0, 0}, -90) * degrees({0, 0, 1}, 180)},
        {StandardView::Inferior, degrees({1, 0, 0}, 90)},
    };
    manipulator.setBaseOrientation(base);
    manipulator.setPivotPoint({1, 2, 3}, false);
    camera->setPosition({4, -2, 12});
    camera->setOrientation(degrees({0.3f, 1.0f, 0.2f}, 40));
    // The pivot is off the view axis on purpose. A view change that re-centred the pivot, or kept
    // just its distance, would fail this comparison.
    const Vector3<float> pivotSeen = inCamera({1, 2, 3});
    // The camera is not reset between cases, so a view starts from the one before it. The result
    // must depend on the base orientation and the chosen view, not on where the camera was.
    for (const sViewCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.view));
        events.clear();
        manipulator.setStandardView(c.view);
        expectSameRotation(camera->orientation(), base * c.turn);
        expectNear(inCamera({1, 2, 3}), pivotSeen, 1e-3f);
        EXPECT_EQ(events.back(), "viewRotated");
    }
}

TEST_F(cSceneManipulator3DTest, AnteriorViewFromTheBaseOrientationOnlyReportsTheTurn) {
    manipulator.setStandardView(StandardView::Anterior);
    // The camera already has the base orientation, so no turn is left to apply and its own signals
    // stay silent. `viewRotated` is still reported, so it marks a request for a view and not a
    // change of pose.
    EXPECT_EQ(events, std::vector<std::string>{"viewRotated"});
    expectNear(camera->position(), {0, 0, 10});
}

TEST_F(cSceneManipulator3DTest, ArrowKeysTurnByFiveDegreesAboutThePivot) {
    struct sKey {
        const char* name;
        Vector3<float> axis;
        float turns;
        Quaternion expected;
    };
    // The amount is in full turns: 1/72 of 360 degrees is 5. The names merely label failures, as
    // the test passes axis and amount straight to `rotateAboutAxis`.
    const sKey keys[] = {
        {"Up", {1, 0, 0}, 1.0f / 72, degrees({1, 0, 0}, 5)},
        {"Down", {1, 0, 0}, -1.0f / 72, degrees({1, 0, 0}, -5)},
        {"Left", {0, 1, 0}, 1.0f / 72, degrees({0, 1, 0}, 5)},
        {"Right", {0, 1, 0}, -1.0f / 72, degrees({0, 1, 0}, -5)},
    };
    for (const sKey& key : keys) {
        SCOPED_TRACE(key.name);
        camera->setOrientation({});
        camera->setPosition({0, 0, 10});
        events.clear();
        manipulator.rotateAboutAxis(key.axis, key.turns);
        expectSameRotation(camera->orientation(), key.expected);
        expectNear(inCamera({0, 0, 0}), {0, 0, -10});
        // `viewRotated` comes after the camera's own signals, so its listeners find the camera
        // already in its new pose.
        EXPECT_EQ(events, (std::vector<std::string>{"changed", "orientation", "position", "viewRotated"}));
    }
}

TEST_F(cSceneManipulator3DTest, TwoHalfTurnsReturnToTheStartingPose) {
    manipulator.setPivotPoint({1, 0, -2}, false);
    camera->setOrientation(degrees({0, 0, 1}, 20));
    const zemMath::RigidBodyTransformT<float> start = camera->transform();
    // The axis has length 2 on purpose: unless it is brought to unit length, the turn would not be
    // a clean half turn. The pivot is off the view axis, so position and orientation both have to
    // return.
    manipulator.rotateAboutAxis({0, 2, 0}, 0.5f);
    // Rules out the trivial pass in which neither call moves the camera.
    EXPECT_FALSE(camera->transform().isEqual(start, 1e-3f));
    manipulator.rotateAboutAxis({0, 2, 0}, 0.5f);
    // Two half turns multiply the quaternion by -1, which is still the same rotation, so the pose
    // is compared as a whole and with a tolerance.
    EXPECT_TRUE(camera->transform().isEqual(start, 1e-3f));
}

}  // namespace
