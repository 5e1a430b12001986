// Picks per second through the 3D scene over the full sample dataset's
// models, beside a test of every triangle and CGAL's AABB tree asked for the
// first hit along the same rays. The rays are those of random pixels of a
// view that frames the dataset; the three answers are compared once.

#include "scenes/c3DScene.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"

#include "volume/c3DImage.h"
#include "volume/cDatasetObjectFactory.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "render/dx11/cDXRenderer.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"
#include "host/text/Json.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/Intersections.h"
#include "geometry/cTriangleMesh.h"
#include "testing/SampleDataPaths.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using zemMath::Vector3;

constexpr int kPickBenchViewport = 800;
// Also the divisor of the shares that pickBenchCompare reports.
constexpr int kPickBenchRays = 512;

using PickKernel = CGAL::Simple_cartesian<double>;
using PickTriangles = std::vector<PickKernel::Triangle_3>;
using PickPrimitive = CGAL::AABB_triangle_primitive<PickKernel, PickTriangles::const_iterator>;
using PickTree = CGAL::AABB_tree<CGAL::AABB_traits<PickKernel, PickPrimitive>>;

// The default world transform leaves the models in their own coordinates, in which the other two
// tests read the vertices.
class cPickBenchScene : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

class cPickBenchDataset : public zemVolumeApp::cVolumeAppDataset {
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    // Nothing loads in the background here: the sPickBench constructor runs the loading steps
    // itself before a pick is made.
    bool isLoaded() const override { return true; }
};

// The pixel is what the scene is asked with; origin and direction describe the same ray for the
// two tests that work on bare triangles.
struct sPickBenchRay {
    int x, y;
    Vector3<float> origin, direction;
};

// The sample dataset shown in a 3D scene with every model visible, the
// camera framing its colour volume, and the rays of random pixels.
struct sPickBench {
    // Everything costly happens here, ahead of the timed loops. The order matters: models are
    // loaded before they are shown and partitioned, the scene gets the dataset after that, and the
    // camera is placed before rays are derived from it.
    sPickBench() {
        const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", zemTest::SampleSet::Full);
        std::ifstream in(folder / "lumivor-dataset.json");
        if (!in) throw std::runtime_error("the full sample set is missing: " + zemTest::sampleDataCommand(zemTest::SampleSet::Full));
        std::string error;
        const json11::Json description = json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
        // The parser reports bad input through the string instead of throwing, so it is turned
        // into an exception here.
        if (!error.empty()) throw std::runtime_error(error);
        dataset = std::make_shared<cPickBenchDataset>(
            description,
            std::make_shared<zemIO::cFileInputStreamProducer>(zemIO::cUNCPath(zemCore::cString(folder.string() + "/"))));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
        dataset->loadVolumes(nullptr);
        // The factory is installed globally and has to be in place while loadModels runs; it is
        // taken out again straight afterwards.
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        for (const auto& model : dataset->getModels()) model->setVisible(true);
        dataset->buildModelPartitions();
        scene->setDataset(dataset);
        scene->updateClipPlanes(0);

        const auto volume = dataset->getColorVolume(0);
        const auto bounds = volume->getBounds();
        const Vector3<float> size = bounds.maximum - bounds.minimum;
        // Offsets scale with the volume, so the view fits whatever its size: a cube of 200 puts
        // the camera at (-240, -320, 160) from the centre, about 431 away.
        camera->setPosition(volume->getCenter() + Vector3<float>(-1.2f * size.x, -1.6f * size.y, 0.8f * size.z));
        camera->lookAt(volume->getCenter(), {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
        scene->updateCameraClipping(*camera);
        renderer->setViewportSize({kPickBenchViewport, kPickBenchViewport});

        // A fixed seed repeats the same pixels on each run with the same standard library, so
        // figures from two runs compare.
        std::mt19937 random(90);
        // Both bounds are inclusive, hence the - 1: pixels run from 0 to 799.
        std::uniform_int_distribution<int> pixel(0, kPickBenchViewport - 1);
        for (int i = 0; i < kPickBenchRays; ++i) {
            // Braces evaluate their values from left to right, so x is drawn before y; parentheses
            // would leave that order open.
            sPickBenchRay ray{pixel(random), pixel(random), {}, {}};
            ray.direction = renderer->pixelRay(*camera, ray.x, ray.y, viewport(), ray.origin);
            rays.push_back(ray);
        }
        for (const auto& model : dataset->getModels()) {
            const auto& mesh = *model->getTriangleMeshNode()->mesh();
            meshes.push_back(&mesh);
            for (std::uint32_t i = 0; i < mesh.triangleCount(); ++i) {
                const auto& triangle = mesh.triangle(i);
                // A deleted triangle carries the marker in its first index, which is no vertex
                // number, so it is skipped before its corners are looked up.
                if (triangle.index[0] == ulkGeometry::cTriangleSimplex::DeletedMarker) continue;
                const auto point = [&](int corner) {
                    const Vector3<float>& v = mesh.vertices().at(triangle.index[corner]);
                    return PickKernel::Point_3(v.x, v.y, v.z);
                };
                // Corners are stored by value in double precision; the conversion from float is
                // exact, so this adds no error of its own.
                triangles.emplace_back(point(0), point(1), point(2));
            }
        }
    }

    zemMath::Dimension2<int> viewport() const { return {kPickBenchViewport, kPickBenchViewport}; }

    float scenePick(const sPickBenchRay& ray) {
        Vector3<float> origin, end;
        const auto hit = scene->pick(*renderer, *camera, ray.x, ray.y, viewport(), origin, end);
        // FLT_MAX stands for a miss in all three tests, which lets pickBenchCompare treat two
        // misses as equal.
        return hit->isValid() ? hit->distance() : FLT_MAX;
    }

    // Every triangle of every model, as the renderer's own mesh test.
    float bruteForce(const sPickBenchRay& ray) const {
        float best = FLT_MAX;
        for (const ulkGeometry::cTriangleMesh* mesh : meshes)
            for (std::uint32_t i = 0; i < mesh->triangleCount(); ++i) {
                const auto& triangle = mesh->triangle(i);
                if (triangle.index[0] == ulkGeometry::cTriangleSimplex::DeletedMarker) continue;
                float t = 0.0f, u = 0.0f, v = 0.0f;
                // t above 0 drops hits behind the origin, and t below best keeps the nearest
                // whatever order the triangles come in.
                if (ulkGeometry::rayTriangleIntersection(ray.origin, ray.direction,
                                                         mesh->vertices().at(triangle.index[0]),
                                                         mesh->vertices().at(triangle.index[1]),
                                                         mesh->vertices().at(triangle.index[2]), true, t, u, v) &&
                    t > 0.0f && t < best)
                    best = t;
            }
        // t counts in lengths of the direction vector: t = 50 along a direction of length 2 is a
        // distance of 100. A miss is returned unscaled, since FLT_MAX times a length above 1 would
        // overflow to infinity and no longer equal the miss mark.
        return best == FLT_MAX ? FLT_MAX : best * zemMath::length(ray.direction);
    }

    float cgalPick(const PickTree& tree, const sPickBenchRay& ray) const {
        // A ray, not a line, so triangles behind the origin are not reported.
        const PickKernel::Ray_3 query(PickKernel::Point_3(ray.origin.x, ray.origin.y, ray.origin.z),
                                      PickKernel::Vector_3(ray.direction.x, ray.direction.y, ray.direction.z));
        const auto hit = tree.first_intersection(query);
        if (!hit) return FLT_MAX;
        // A ray lying in a triangle's plane can meet it in a segment instead of a point; that
        // result counts as a miss here.
        if (const auto* point = boost::get<PickKernel::Point_3>(&hit->first))
            return static_cast<float>(std::sqrt(CGAL::squared_distance(query.source(), *point)));
        return FLT_MAX;
    }

    std::shared_ptr<cPickBenchDataset> dataset;
    std::shared_ptr<cPickBenchScene> scene = std::make_shared<cPickBenchScene>();
    std::shared_ptr<zemGraphics::cCamera> camera =
        zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
    // The scene, camera and renderer are made by their initialisers, so they exist before the
    // constructor's body uses them.
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::vector<sPickBenchRay> rays;
    // Borrowed pointers: the meshes belong to the model nodes, which the dataset member keeps
    // alive.
    std::vector<const ulkGeometry::cTriangleMesh*> meshes;
    // The tree's primitives hold iterators into this vector, so it must not grow or move once
    // pickBenchTree has run.
    PickTriangles triangles;
};

sPickBench& pickBench() {
    // Built on the first call. If the constructor throws, as it does without the sample files, the
    // next call tries again.
    static sPickBench bench;
    return bench;
}

const PickTree& pickBenchTree() {
    // The bench is finished inside this initialiser, hence before the tree, so at exit the tree is
    // destroyed first and its iterators never outlive the triangles.
    static const PickTree tree = [] {
        const auto& triangles = pickBench().triangles;
        PickTree built(triangles.begin(), triangles.end());
        built.accelerate_distance_queries();
        return built;
    }();
    return tree;
}

// Rays whose three answers agree within a hundredth of a millimetre, and
// the share of rays that hit, once before the first benchmark.
void pickBenchCompare(benchmark::State& state) {
    // Runs on the first call alone; when the library repeats a benchmark function, later calls
    // report the stored shares.
    static const std::pair<double, double> shares = [] {
        sPickBench& bench = pickBench();
        int agree = 0, hits = 0;
        for (const auto& ray : bench.rays) {
            const float scene = bench.scenePick(ray);
            const float brute = bench.bruteForce(ray);
            const float cgal = bench.cgalPick(pickBenchTree(), ray);
            // Equality covers two misses. Distances of 120.004 and 120.010 agree, while a hit
            // against a miss is far outside the tolerance.
            const auto same = [](float a, float b) { return a == b || std::abs(a - b) < 0.01f; };
            // Both others are held against the scene's answer and not against each other, so they
            // may lie almost 0.02 apart and still count.
            if (same(scene, brute) && same(scene, cgal)) ++agree;
            if (scene != FLT_MAX) ++hits;
        }
        // With 512 rays, 256 hits give a share of 0.5.
        return std::pair{static_cast<double>(agree) / kPickBenchRays, static_cast<double>(hits) / kPickBenchRays};
    }();
    state.counters["agree"] = shares.first;
    state.counters["hit"] = shares.second;
    // Counts the triangles left after the deleted ones were skipped.
    state.counters["triangles"] = static_cast<double>(pickBench().triangles.size());
}

void BM_ScenePick(benchmark::State& state) {
    sPickBench& bench = pickBench();
    // Stands before the timed loop, so neither the comparison nor the tree it builds counts
    // towards the pick time.
    pickBenchCompare(state);
    std::size_t next = 0;
    for (auto _ : state) {
        // Keeps the compiler from dropping a pick whose result is otherwise unused.
        benchmark::DoNotOptimize(bench.scenePick(bench.rays[next]));
        // Wraps to the first ray after the last, so any iteration count works, and long runs weigh
        // the rays almost evenly.
        next = (next + 1) % bench.rays.size();
    }
    // One pick per iteration, so items per second reads as picks per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScenePick)->Unit(benchmark::kMicrosecond);

// The baseline: each pick visits every triangle, so its time grows in proportion to the triangle
// count.
void BM_BruteForcePick(benchmark::State& state) {
    sPickBench& bench = pickBench();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.bruteForce(bench.rays[next]));
        next = (next + 1) % bench.rays.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForcePick)->Unit(benchmark::kMicrosecond);

void BM_CgalTreePick(benchmark::State& state) {
    sPickBench& bench = pickBench();
    // Fetched ahead of the loop so that a run filtered to this benchmark alone does not time the
    // tree's construction.
    const PickTree& tree = pickBenchTree();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.cgalPick(tree, bench.rays[next]));
        next = (next + 1) % bench.rays.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CgalTreePick)->Unit(benchmark::kMicrosecond);

}  // namespace
