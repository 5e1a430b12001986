/*
 * Times transformPoint over a fixed array of random points, once for a rigid transform and once
 * for a general one in which chosen parts differ from the identity. The registrations at the end
 * supply a mask of parts and an operations order, makeTransform turns them into a transform, and
 * run holds the timed loop that both benchmarks share.
 */
#include "core/math/TransformT.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using zemMath::OperationsOrder;
using zemMath::Quaternion;
using zemMath::Vector3;

using Transform = zemMath::TransformT<float>;
using Rigid = zemMath::RigidBodyTransformT<float>;

namespace {

constexpr int PointCount = 4096;

std::vector<Vector3<float>> makePoints() {
    // The fixed seed gives each case the same points, so their timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> d(-100, 100);
    std::vector<Vector3<float>> points(PointCount);
    for (auto& p : points) p = {d(random), d(random), d(random)};
    return points;
}

// Which parts differ from the identity; each selects one path of transformPoint.
enum Parts { Rotation = 1, Scale = 2, ScaleAxes = 4 };

// Translation and centre are set for any mask. Mask 3, for instance, adds rotation and scale
// factor but leaves the scale axes unturned.
Transform makeTransform(int parts, OperationsOrder order) {
    Transform t;
    t.setOperationsOrder(order);
    t.setTranslation(1, 2, 3);
    t.setCenter({4, 5, 6});
    if (parts & Rotation) t.setRotation(0.7f, {1, 2, 3});
    if (parts & Scale) t.setScaleFactor({1.5f, 2, 0.5f});
    if (parts & ScaleAxes) t.setScaleOrientation(0.4f, {3, 1, 2});
    return t;
}

// Called through the rigid interface, as the scene graph and the cameras do.
void run(benchmark::State& state, const Rigid& transform) {
    const auto points = makePoints();
    Vector3<float> out;
    for (auto _ : state) {
        for (const auto& p : points) {
            transform.transformPoint(p, out);
            // Makes the result count as used; otherwise the compiler could drop the call being
            // measured.
            benchmark::DoNotOptimize(out);
        }
    }
    // One iteration is a pass over the whole array, so the reported rate is in points, not passes.
    state.SetItemsProcessed(state.iterations() * PointCount);
}

void transformPointTransform(benchmark::State& state) {
    const auto order = state.range(1) != 0 ? OperationsOrder::ScaleRotate : OperationsOrder::RotateScale;
    const Transform t = makeTransform(static_cast<int>(state.range(0)), order);
    // The suffixes come from the finished transform's own identity tests, not from the mask, so
    // the label shows what the transform itself reports.
    state.SetLabel(std::string(order == OperationsOrder::ScaleRotate ? "ScaleRotate" : "RotateScale") +
                   (t.isRotationIdentity() ? "" : " rotation") + (t.isScaleOne() ? "" : " scale") +
                   (t.isScaleOrientationIdentity() ? "" : " scale-axes"));
    run(state, t);
}

void transformPointRigid(benchmark::State& state) {
    run(state, Rigid({1, 2, 3}, Quaternion::fromAxisAngle(0.7f, {1, 2, 3})));
}

}  // namespace

BENCHMARK(transformPointRigid);
// Translation only; rotation only; scale only; scale along turned axes; all of them.
BENCHMARK(transformPointTransform)
    ->ArgsProduct({{0, Rotation, Scale, Scale | ScaleAxes, Rotation | Scale, Rotation | Scale | ScaleAxes}, {0, 1}});
