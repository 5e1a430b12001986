/*
 * Fires rays at small datasets made from generated triangles and compares each hit with distances
 * worked out by hand or with a double-precision search over the drawn triangles. The fixture
 * writes the models as text into a scratch folder, loads them, shows them and, unless told not to,
 * builds the partition; one helper wraps the dataset in a tester, another sends a single ray and
 * narrows the result to a mesh hit. Models are moved or hidden only after that loading, so queries
 * have to agree with where a model is drawn now, not where it was loaded.
 */
#include "scenes/cDatasetHitTester.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"

#include "volume/cDatasetObjectFactory.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "render/sHitContext.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "scene/hits/HitTypeInfo.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "core/cExceptionBase.h"
#include "core/math/Quaternion.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using zemMath::TransformT;
using zemMath::Vector3;
using zemVolumeApp::cDatasetHitTester;
using zemVolumeApp::cVolumeAppDataset;
using Mode = cDatasetHitTester::Mode;

using sHitTriangle = std::array<Vector3<float>, 3>;

// An Inventor-style model of separate triangles.
std::string hitTestModelText(const std::vector<sHitTriangle>& triangles) {
    // Corners are not shared between triangles: each gets the next index, so two triangles give
    // the indices 0, 1, 2, -1, 3, 4, 5, -1.
    std::string points, indices;
    int next = 0;
    for (const sHitTriangle& triangle : triangles) {
        for (const Vector3<float>& p : triangle) {
            // std::to_string writes six decimals, so a loaded vertex can differ slightly from the
            // generated one. The random test therefore takes its expected triangles from the
            // loaded mesh.
            points += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + ", ";
            indices += std::to_string(next++) + ", ";
        }
        // In an IndexedFaceSet, -1 closes a face; without it the following corners would belong to
        // the same polygon.
        indices += "-1, ";
    }
    return "#Inventor V2.1 ascii\n\nSeparator {\n  Coordinate3 { point [ " + points +
           "] }\n  IndexedFaceSet { coordIndex [ " + indices + "] }\n}\n";
}

// Twelve triangles, two for each side. Bits 0, 1 and 2 of a corner number choose the high side in
// x, y and z, so corner 5 lies at high x, low y, high z.
std::vector<sHitTriangle> hitTestCube(Vector3<float> c, float half) {
    const auto p = [&](int i) {
        return Vector3<float>(c.x + ((i & 1) ? half : -half), c.y + ((i & 2) ? half : -half),
                              c.z + ((i & 4) ? half : -half));
    };
    // The sides are z low, z high, y low, y high, x low, x high. The corner order makes the
    // right-hand normal point into the cube: 4, 6, 7 on the upper side gives -z. A test that reads
    // a cube's normal must allow for that sign.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<sHitTriangle> triangles;
    for (const auto& f : faces) {
        // Both halves share the diagonal from the first to the third corner. A ray through the
        // middle of a side runs exactly along that edge, so either triangle may answer; the cube
        // tests do not check the triangle index.
        triangles.push_back({p(f[0]), p(f[1]), p(f[2])});
        triangles.push_back({p(f[0]), p(f[2]), p(f[3])});
    }
    return triangles;
}

// With the default angle of 0 only the translation acts and the axis does not matter; the random
// test is the one that passes an angle.
cVolumeAppDataset::Transform hitTestPlacement(Vector3<float> translation, float angle = 0.0f,
                                              Vector3<float> axis = {0, 0, 1}) {
    cVolumeAppDataset::Transform placement;
    placement.setRotation(zemMath::Quaternion::fromAxisAngle(angle, axis));
    placement.setTranslation(translation);
    return placement;
}

// GoogleTest makes a new fixture object for each test, so the scratch folder and its files are not
// shared between tests.
class cDatasetHitTesterTest : public testing::Test {
protected:
    // Model i has object id i + 1 and is model i of the dataset; every model
    // is shown and the partition built.
    std::shared_ptr<cVolumeAppDataset> load(const std::vector<std::vector<sHitTriangle>>& models,
                                            bool buildPartitions = true) {
        using namespace zemImagingTest;
        // Both texts grow in step and are closed only where they are used. Two models give the map
        // {"1": 1, "2": 2} and the terms with ids 1 and 2, named S1 and S2.
        std::string map = "{", terms = "[";
        for (std::size_t i = 0; i < models.size(); ++i) {
            char name[32];
            // The padding keeps name order equal to number order, m0002 before m0010.
            std::snprintf(name, sizeof name, "models/m%04zu.iv", i + 1);
            writeFixtureFile(mFolder / name, hitTestModelText(models[i]));
            const std::string id = std::to_string(i + 1);
            map += std::string(i ? ", " : "") + "\"" + id + "\": " + id;
            terms += std::string(i ? ", " : "") + "{\"id\": " + id + ", \"name\": \"S" + id + "\"}";
        }
        writeFixtureFile(mFolder / "models/models.json", std::string("{}"));
        writeFixtureFile(mFolder / "map.json", map + "}");
        // The paths in this JSON are relative; the folder producer ties them to the scratch
        // folder.
        auto dataset = std::make_shared<cVolumeAppDataset>(
            parseFixtureJson(R"({"models": "models/models.json", "structureIdentifiableObjectIdMap": "map.json"})"),
            folderProducer(mFolder.path()));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        dataset->initStateModels(zemMorphidex::cMorphidex::create(parseFixtureJson(terms + "]")), objects, false);
        // The factory is installed for the whole process, so it is set back to null straight after
        // loading and does not reach later tests. A test that loads models again has to install it
        // again.
        zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
        dataset->loadModels(nullptr);
        zemVolumeApp::installDatasetObjectFactory(nullptr);
        // A wrong count is recorded as a failure, but the dataset is still returned and the test
        // goes on.
        EXPECT_EQ(dataset->getModels().size(), models.size());
        for (const auto& model : dataset->getModels()) model->setVisible(true);
        if (buildPartitions) dataset->buildModelPartitions();
        return dataset;
    }

    // Null means that nothing was hit. A hit of another type also returns null but records a
    // failure, so a test that expects null cannot pass by mistake.
    static std::unique_ptr<zemGraphics::MeshHit> query(cDatasetHitTester& tester, Vector3<float> start,
                                                       Vector3<float> direction,
                                                       const TransformT<float>& accumulated = {}) {
        // This node is a stand-alone separator, so a hit that names a model's mesh node must have
        // taken it from the dataset and not from the node passed in.
        const auto node = zemGraphics::cNode::create(zemGraphics::NodeType::Separator, zemCore::cString("models"));
        const zemGraphics::sHitContext context;
        auto hit = tester.rayHit(node, accumulated, start, direction, context, nullptr);
        if (!hit) return nullptr;
        auto mesh = std::unique_ptr<zemGraphics::MeshHit>(dynamic_cast<zemGraphics::MeshHit*>(hit.get()));
        EXPECT_NE(mesh, nullptr) << "a dataset hit is a mesh hit";
        // From the cast to this line both pointers own the same hit, so the first must let go or
        // it would be deleted twice. If the cast failed, the first pointer still owns the hit and
        // frees it.
        if (mesh) static_cast<void>(hit.release());
        return mesh;
    }

    static cDatasetHitTester testerOf(std::shared_ptr<cVolumeAppDataset> dataset) {
        cDatasetHitTester tester(Mode::Dataset);
        tester.setSource(std::move(dataset));
        return tester;
    }

    lumivorTesting::cScratchFolder mFolder;
};

// One tester is given what it lacks step by step, with the same ray, so each change of answer
// comes from the single thing added.
TEST_F(cDatasetHitTesterTest, AnswersNothingWithoutWhatItTests) {
    cDatasetHitTester unset(Mode::Dataset);
    EXPECT_TRUE(unset.overridesHitTest());
    EXPECT_FALSE(unset.usesDefaultHitTest()) << "the node's own traversal result is not kept";
    const Vector3<float> down(0, 0, -1), above(0, 0, 10);
    EXPECT_EQ(query(unset, above, down), nullptr) << "no source";

    const auto unpartitioned = load({hitTestCube({0, 0, 0}, 2)}, false);
    unset.setSource(unpartitioned);
    EXPECT_EQ(query(unset, above, down), nullptr) << "no partition";

    // The source is not set again, so the tester has to notice a partition that was built after it
    // received the dataset.
    unpartitioned->buildModelPartitions();
    EXPECT_NE(query(unset, above, down), nullptr);
    EXPECT_EQ(query(unset, {50, 0, 10}, down), nullptr) << "a ray that misses every box";

    cDatasetHitTester otherMode(static_cast<Mode>(2));
    // The same dataset and ray have just given a hit, so the null below comes from the mode alone.
    otherMode.setSource(unpartitioned);
    EXPECT_EQ(query(otherMode, above, down), nullptr) << "a mode of no meaning";
}

// Three cubes along y; the middle one moved by 100 mm along x.
TEST_F(cDatasetHitTesterTest, AMovedModelIsHitWhereItIsDrawn) {
    const auto dataset = load({hitTestCube({0, 0, 0}, 2), hitTestCube({0, 20, 0}, 2), hitTestCube({0, 40, 0}, 2)});
    // The partition was built in load, when this cube was still at (0, 20, 0).
    dataset->setModelTransform(1, hitTestPlacement({100, 0, 0}));
    cDatasetHitTester tester = testerOf(dataset);
    const Vector3<float> down(0, 0, -1);

    // (ray start, the model hit or -1)
    const struct {
        Vector3<float> start;
        int model;
    } rows[] = {{{100, 20, 10}, 1}, {{0, 20, 10}, -1}, {{0, 0, 10}, 0}, {{0, 40, 10}, 2}, {{100, 0, 10}, -1}};
    // The rows try where the moved cube is drawn, where it was loaded, its two unmoved neighbours,
    // and a point that has the moved cube's x but a neighbour's y.
    for (const auto& row : rows) {
        // Three rows start at x = 0 and two at x = 100, so x alone would not tell which row
        // failed.
        SCOPED_TRACE(row.start.x);
        SCOPED_TRACE(row.start.y);
        const auto hit = query(tester, row.start, down);
        if (row.model < 0) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->meshIndex, row.model);
        EXPECT_EQ(hit->node(), dataset->getModels()[static_cast<std::size_t>(row.model)]->getTriangleMeshNode());
        EXPECT_FLOAT_EQ(hit->distance(), 8.0f) << "the top face lies at z = 2";
        const Vector3<float> location = hit->location();
        EXPECT_FLOAT_EQ(location.x, row.start.x);
        EXPECT_FLOAT_EQ(location.y, row.start.y);
        EXPECT_FLOAT_EQ(location.z, 2.0f);
        const auto* ray = dynamic_cast<const zemGraphics::HitTypeInfoRay*>(hit->hitTypeInfo().get());
        ASSERT_NE(ray, nullptr);
        // The ray is reported exactly as it was passed in, also for the moved model, where a ray
        // carried into the model's own coordinates would start at x = 0.
        EXPECT_EQ(ray->rayStart, row.start);
        EXPECT_EQ(ray->rayDirection, down);
    }
    // The moved models hidden for each query are shown again.
    for (const auto& model : dataset->getModels()) EXPECT_TRUE(model->getTriangleMeshNode()->mesh()->isVisible());
}

// Model 0's triangle drawn at z = 0 where it was loaded; model 1's loaded at
// z = 5 and moved down onto it, or the other way round.
TEST_F(cDatasetHitTesterTest, AtATieTheUnmovedModelWins) {
    // The point (0, 0) lies well inside the triangle, so the ray is not decided by an edge.
    const sHitTriangle flat{{{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}}};
    const sHitTriangle raised{{{-5, -5, 5}, {5, -5, 5}, {0, 5, 5}}};
    // Both arrangements are needed: with one alone, a rule that prefers the lower or the higher
    // index could pass as well.
    for (const unsigned moved : {0u, 1u}) {
        SCOPED_TRACE(moved);
        const auto dataset = moved == 1 ? load({{flat}, {raised}}) : load({{raised}, {flat}});
        // The raised triangle goes from z = 5 to z = 0, exact in float, so both models are met at
        // a distance of exactly 10.
        dataset->setModelTransform(moved, hitTestPlacement({0, 0, -5}));
        cDatasetHitTester tester = testerOf(dataset);
        const auto hit = query(tester, {0, 0, 10}, {0, 0, -1});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->meshIndex, static_cast<std::int32_t>(1 - moved));
        EXPECT_FLOAT_EQ(hit->distance(), 10.0f);

        // A hair nearer, the moved model wins.
        dataset->setModelTransform(moved, hitTestPlacement({0, 0, -4.5f}));
        // The tester is reused, so a transform changed after the source was set must count in the
        // next query. The moved triangle now lies at 5 - 4.5 = 0.5, which gives 9.5.
        const auto nearer = query(tester, {0, 0, 10}, {0, 0, -1});
        ASSERT_NE(nearer, nullptr);
        EXPECT_EQ(nearer->meshIndex, static_cast<std::int32_t>(moved));
        EXPECT_FLOAT_EQ(nearer->distance(), 9.5f);
    }
}

TEST_F(cDatasetHitTesterTest, AHiddenMovedModelIsNeverHitAndStaysHidden) {
    // The second cube lies under the place where the first was loaded, its top at z = -18, and
    // shows whether the ray passes through that empty place.
    const auto dataset = load({hitTestCube({0, 0, 0}, 2), hitTestCube({0, 0, -20}, 2)});
    dataset->setModelTransform(0, hitTestPlacement({30, 0, 0}));
    dataset->getModels()[0]->setVisible(false);
    cDatasetHitTester tester = testerOf(dataset);

    EXPECT_EQ(query(tester, {30, 0, 10}, {0, 0, -1}), nullptr) << "where it is drawn";
    const auto below = query(tester, {0, 0, 10}, {0, 0, -1});
    ASSERT_NE(below, nullptr) << "where it was, the model below it";
    EXPECT_EQ(below->meshIndex, 1);
    // Queries hide moved meshes and show them again afterwards; a mesh that was already hidden
    // must not come back that way. Both the model's flag and the mesh's are checked.
    EXPECT_FALSE(dataset->getModels()[0]->isVisible());
    EXPECT_FALSE(dataset->getModels()[0]->getTriangleMeshNode()->mesh()->isVisible());
}

TEST_F(cDatasetHitTesterTest, TheQueryTransformScalesTheDistanceAndPlacesTheLocation) {
    const auto dataset = load({hitTestCube({0, 0, 0}, 2)});
    cDatasetHitTester tester = testerOf(dataset);
    TransformT<float> accumulated;
    // The ray is given in the node's coordinates, and this transform carries the results to the
    // root.
    accumulated.setScaleFactor({2, 2, 2});
    accumulated.setTranslation(Vector3<float>(1, 0, 0));

    // A direction of length 4: the distance is along the ray, not in its parameter.
    const auto hit = query(tester, {0, 0, 10}, {0, 0, -4}, accumulated);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->distance(), 16.0f) << "8 in the node's coordinates, twice that at the root";
    // The top is met at (0, 0, 2), scaled to (0, 0, 4) and then moved to (1, 0, 4). Moving before
    // scaling would give x = 2.
    EXPECT_EQ(hit->location(), Vector3<float>(1, 0, 4));
    const Vector3<float> normal = hit->normal();
    // The length of 2 shows that the normal is not made unit again after the mapping; its sign
    // depends on the winding of the cube's corners.
    EXPECT_FLOAT_EQ(std::fabs(normal.z), 2.0f) << "the unit face normal mapped as a direction";
}

// The dataset's models are loaded a second time over the partition of the
// first load, so models 2 and 3 have no object in it and reading one throws.
TEST_F(cDatasetHitTesterTest, AQueryThatThrowsShowsTheHiddenMeshesAgain) {
    const auto dataset = load({hitTestCube({0, 0, 0}, 2), hitTestCube({0, 20, 0}, 2)});
    // load has reset the factory to null, so the second loading needs it installed once more.
    zemVolumeApp::installDatasetObjectFactory(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>());
    dataset->loadModels(nullptr);
    zemVolumeApp::installDatasetObjectFactory(nullptr);
    ASSERT_EQ(dataset->getModels().size(), 4u);
    for (const auto& model : dataset->getModels()) model->setVisible(true);
    // Model 0 has an object in the partition and model 3 has none. Moving both lets the throw come
    // when a mesh may already be hidden.
    dataset->setModelTransform(0, hitTestPlacement({10, 0, 0}));
    dataset->setModelTransform(3, hitTestPlacement({10, 0, 0}));
    cDatasetHitTester tester = testerOf(dataset);

    // The message is checked too, so the exception is caught by hand; the failure after the query
    // covers the case where nothing is thrown.
    try {
        query(tester, {0, 0, 10}, {0, 0, -1});
        ADD_FAILURE() << "no throw";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, zemCore::cString("Index outside of array bounds"));
    }
    for (const auto& model : dataset->getModels())
        EXPECT_TRUE(model->getTriangleMeshNode()->mesh()->isVisible());
}

// Double-precision Möller–Trumbore, both sides: the distance along the ray
// from start, or none.
std::optional<double> hitTestBruteDistance(const Vector3<float>& start, const Vector3<float>& direction,
                                           const sHitTriangle& t) {
    // Solves start + along * direction = corner + u * e1 + v * e2. Edges count as inside, and
    // neither the winding nor the length of the direction matters.
    const double o[3] = {start.x, start.y, start.z}, d[3] = {direction.x, direction.y, direction.z};
    const double a[3] = {t[0].x, t[0].y, t[0].z};
    const double e1[3] = {t[1].x - a[0], t[1].y - a[1], t[1].z - a[2]};
    const double e2[3] = {t[2].x - a[0], t[2].y - a[1], t[2].z - a[2]};
    const auto cross = [](const double* u, const double* v, double* out) {
        out[0] = u[1] * v[2] - u[2] * v[1];
        out[1] = u[2] * v[0] - u[0] * v[2];
        out[2] = u[0] * v[1] - u[1] * v[0];
    };
    const auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    double p[3], q[3];
    cross(d, e2, p);
    const double det = dot(e1, p);
    // Zero for a ray parallel to the triangle and for a triangle without area, such as the empty
    // ones put in for deleted triangles; dividing by it would give no usable numbers.
    if (std::fabs(det) < 1e-12) return std::nullopt;
    const double s[3] = {o[0] - a[0], o[1] - a[1], o[2] - a[2]};
    const double u = dot(s, p) / det;
    if (u < 0 || u > 1) return std::nullopt;
    cross(s, e1, q);
    const double v = dot(d, q) / det;
    if (v < 0 || u + v > 1) return std::nullopt;
    const double along = dot(e2, q) / det;
    // The plane is met behind the start, which is no hit for a ray.
    if (along < 0) return std::nullopt;
    // The parameter counts lengths of the direction. With (0, 0, -4) and a triangle 8 away it is
    // 2, and 2 * 4 gives back 8.
    return along * std::sqrt(dot(d, d));
}

// Random models, one moved and turned, one hidden, against the nearest of
// all shown triangles where they are drawn.
TEST_F(cDatasetHitTesterTest, FindsTheNearestShownTriangleLikeABruteForceSearch) {
    // The seed fixes the engine's numbers, but the standard leaves the mapping to floats open, so
    // another standard library may produce other scenes.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<float> within(-20.0f, 20.0f), offset(-3.0f, 3.0f);
    std::vector<std::vector<sHitTriangle>> models(5);
    for (auto& model : models) {
        const Vector3<float> centre(within(random), within(random), within(random));
        for (int i = 0; i < 40; ++i) {
            const Vector3<float> corner(centre.x + offset(random), centre.y + offset(random),
                                        centre.z + offset(random));
            model.push_back({corner, corner + Vector3<float>(offset(random), offset(random), offset(random)),
                             corner + Vector3<float>(offset(random), offset(random), offset(random))});
        }
    }
    const auto dataset = load(models);
    dataset->setModelTransform(1, hitTestPlacement({15, -5, 2}, 1.1f, Vector3<float>(1, 2, 3).normalized()));
    dataset->setModelTransform(3, hitTestPlacement({-8, 0, 0}, 0.5f));
    dataset->getModels()[3]->setVisible(false);
    cDatasetHitTester tester = testerOf(dataset);

    // The drawn triangles of each shown model, by triangle index.
    std::vector<std::vector<sHitTriangle>> drawn(models.size());
    for (std::size_t m = 0; m < models.size(); ++m) {
        const auto& model = dataset->getModels()[m];
        // A hidden model keeps an empty list, so the lists can still be indexed by the hit's mesh
        // index.
        if (!model->isVisible()) continue;
        const TransformT<float> placement(dataset->getModelTransform(static_cast<unsigned>(m)));
        const ulkGeometry::cTriangleMesh& mesh = *model->getTriangleMeshNode()->mesh();
        for (std::uint64_t t = 0; t < mesh.triangles().count(); ++t) {
            // A deleted triangle still takes up a place, because the hit's primitive index counts
            // it as well.
            if (mesh.triangles().at(t).isDeleted()) {
                drawn[m].push_back({});  // never met: it has no area
                continue;
            }
            const auto& corners = mesh.triangles().at(t).index;
            drawn[m].push_back({placement.transformPoint(mesh.vertices().at(corners[0])),
                                placement.transformPoint(mesh.vertices().at(corners[1])),
                                placement.transformPoint(mesh.vertices().at(corners[2]))});
        }
    }

    std::uniform_real_distribution<float> far(-40.0f, 40.0f);
    int hits = 0;
    for (int r = 0; r < 300; ++r) {
        SCOPED_TRACE(r);
        const Vector3<float> start(far(random), far(random), far(random));
        // Aimed near a model's centre, with a length other than 1.
        const auto& target = drawn[static_cast<std::size_t>(r) % drawn.size()];
        // A hidden model has no triangle to aim at, so every fifth ray heads for the neighbourhood
        // of the origin.
        const Vector3<float> aim = target.empty() ? Vector3<float>(0, 0, 0) : target[0][0];
        // The factor is 0.5, 1.5 or 2.5, so a tester that returned the ray parameter in place of
        // the distance would be found out.
        const Vector3<float> direction =
            (aim + Vector3<float>(offset(random), offset(random), offset(random)) - start) *
            (0.5f + static_cast<float>(r % 3));

        std::optional<double> nearest;
        for (const auto& model : drawn)
            for (const auto& triangle : model)
                if (const auto d = hitTestBruteDistance(start, direction, triangle); d && (!nearest || *d < *nearest))
                    nearest = d;

        const auto hit = query(tester, start, direction);
        // Checked after every ray, so a mesh left hidden is reported at the query that did it and
        // not as a wrong hit later.
        for (const auto& model : dataset->getModels())
            ASSERT_EQ(model->getTriangleMeshNode()->mesh()->isVisible(), model->isVisible());
        if (!nearest) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        ++hits;
        // An absolute 0.001 up to a distance of 1 and relative beyond that: 0.05 at a distance of
        // 50.
        const double tolerance = 1e-3 * std::max(1.0, *nearest);
        EXPECT_NEAR(hit->distance(), *nearest, tolerance);
        ASSERT_GE(hit->meshIndex, 0);
        const auto& model = drawn.at(static_cast<std::size_t>(hit->meshIndex));
        // The bound also catches a hit on the hidden model, whose list is empty.
        ASSERT_LT(static_cast<std::size_t>(hit->primitiveIndex), model.size());
        const sHitTriangle& triangle = model[static_cast<std::size_t>(hit->primitiveIndex)];
        const auto own = hitTestBruteDistance(start, direction, triangle);
        ASSERT_TRUE(own.has_value()) << "the triangle reported is met by the ray";
        // Distances are compared, not indices, so either of two triangles at nearly the same
        // distance is accepted.
        EXPECT_NEAR(*own, *nearest, tolerance);
        const Vector3<float> expectedLocation = start + direction.normalized() * static_cast<float>(*nearest);
        EXPECT_NEAR(length(hit->location() - expectedLocation), 0.0f, 1e-2f);
        // The normal of the triangle as drawn.
        Vector3<float> normal = cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
        // The sign is kept here: the reported normal must follow the triangle's winding even when
        // the ray comes from behind.
        normal.normalize();
        EXPECT_NEAR(length(hit->normal() - normal), 0.0f, 1e-3f);
    }
    // Rays that miss only compare null with null, so more than a third of the 300 must hit.
    EXPECT_GT(hits, 100) << "the rays must mostly meet something to prove anything";
}

}  // namespace
