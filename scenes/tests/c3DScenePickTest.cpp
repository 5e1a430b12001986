/*
 * Picks through a 3D scene that holds two cube models and one slice plane, and checks whether the
 * plane, a cube or nothing is reported. The fixture loads a small dataset, show hands it to the
 * scene and waits until the plane's validator has it, and pickAt turns a world point into the
 * pixel above it. A plane point counts only where the mask has a label; elsewhere the ray goes on
 * to what lies behind. The last test hands hits straight to the validator to check rounding at
 * voxel borders.
 */
#include "scenes/c3DScene.h"

#include "scenes/PlaneHit.h"
#include "scenes/cPlane.h"
#include "scenes/cPlaneHitTestValidator.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "render/dx11/cDXRenderer.h"
#include "volume/c3DImage.h"
#include "volume/cMeshModel.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cSeparator.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using zemMath::Vector3;
using zemVolumeApp::c3DScene;
using zemVolumeApp::cPlane;
using zemVolumeApp::PlaneDrawState;
using zemVolumeApp::PlaneHit;

namespace {

// The viewport, the camera's view size and pickAt all use these two values, so pixels and world
// points stay matched when one is changed.
constexpr int kPickSize = 64;
constexpr float kPickSpan = 16.0f;

class cPickScene : public c3DScene {
public:
    // The default transform, so the world points in the tests are also the dataset's coordinates.
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// The scene test dataset with its transverse plane showing the slice image
// at z = 8, seen from +z by an orthographic camera over the dataset's box
// (4 pixels a unit): the first cube (z 2 to 6) lies behind the plane, the
// second (z 10 to 14) in front of it.
class c3DScenePickTest : public testing::Test {
protected:
    void SetUp() override {
        renderer->setViewportSize({kPickSize, kPickSize});
        // Axis 2 is also the object id that the plane hits are expected to carry.
        plane = std::make_shared<cPlane>(2, zemVolumeApp::planeColorForAxis(2), zemVolumeApp::axisNameForAxis(2),
                                         zemCore::cString());
        scene->addPlane(plane);
        camera->orthographicViewSize = kPickSpan;
        camera->setFarDistance(200.0f);
        camera->setNearDistance(1.0f);
        // With the near and far distances above, the camera sees from z = 99 down to z = -100,
        // which takes in the whole box from 0 to 16.
        camera->setPosition(Vector3<float>(8.0f, 8.0f, 100.0f));
    }

    void show(bool loaded) {
        // The load state and the partitions are in place before setDataset, so the scene meets the
        // dataset as already loaded.
        fixture->dataset->modelsLoaded = loaded;
        for (const auto& model : fixture->dataset->getModels()) model->setVisible(true);
        if (loaded) fixture->dataset->buildModelPartitions();
        scene->setDataset(fixture->dataset);
        // The node takes the fitted rectangle only while the plane shows no image.
        plane->setDrawState(PlaneDrawState::Image);
        // Without loaded models the validator is not expected to get a dataset, so waiting here
        // would fail. A test that loads later calls finishLoad itself.
        if (loaded) finishLoad();
    }

    void finishLoad() {
        // The validator gets its dataset through work run on the main loop, so the loop has to be
        // pumped before any pick that expects a plane hit.
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return scene->getPlaneHitValidator()->dataset() != nullptr; }));
        scene->updateClipPlanes(0);
    }

    // Reloads the mask with the octants' labels given (x fastest), 0 for
    // none. Before show.
    void relabel(const std::vector<std::uint16_t>& labels) {
        using namespace zemImagingTest;
        // Same header as the fixture's own mask, so only the labels differ after the reload.
        sHeaderFields mask;
        mask.version = 2;
        mask.size[0] = mask.size[1] = mask.size[2] = 16;
        Bytes file = typedHeader(mask);
        // Each label fills one octant of 8^3 voxels, so the list must have eight entries to cover
        // the volume.
        for (std::uint16_t label : labels) appendWords(file, {0, label}, true);
        writeFixtureFile(fixture->mFolder / "labels.vol", file);
        ASSERT_TRUE(fixture->dataset->loadVolumes(nullptr));
    }

    std::uint16_t maskLabel(int x, int y, int z) const {
        std::uint8_t bytes[2] = {0, 0};
        EXPECT_TRUE(fixture->dataset->getMaskVolume()->getVoxel(static_cast<std::uint32_t>(x),
                                                                static_cast<std::uint32_t>(y),
                                                                static_cast<std::uint32_t>(z), bytes));
        // The low byte comes first: bytes 5 and 0 make label 5.
        return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    }

    // The pick at the pixel over the world point (x, y).
    std::shared_ptr<zemGraphics::NodeHit> pickAt(float x, float y) {
        // Pixel rows count down from the top, so y is flipped. The point (4.1, 4.1) gives 16.4 and
        // 47.6, cut to pixel (16, 47). The extra 0.1 keeps the points off pixel borders. The pick
        // also fills origin and end with its ray.
        return scene->pick(*renderer, *camera, static_cast<int>(x * kPickSize / kPickSpan),
                           static_cast<int>((kPickSpan - y) * kPickSize / kPickSpan), {kPickSize, kPickSize}, origin,
                           end);
    }

    std::int64_t modelId(std::size_t index) const { return fixture->dataset->getModels().at(index)->getIdentifier(); }

    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<zemGraphics::cCamera> camera =
        zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);
    // The transform puts the planes through (8, 8, 8), which is why the transverse plane cuts at z
    // = 8.
    std::unique_ptr<zemVolumeAppTest::cSceneTestDataset> fixture = std::make_unique<zemVolumeAppTest::cSceneTestDataset>(
        std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
        zemVolumeApp::cVolumeAppDataset::Transform(Vector3<float>(8, 8, 8), zemMath::IdentityRotation), "pick");
    std::shared_ptr<cPickScene> scene = std::make_shared<cPickScene>();
    std::shared_ptr<cPlane> plane;
    Vector3<float> origin;
    Vector3<float> end;
};

TEST_F(c3DScenePickTest, PlaneInsideAStructureGivesItsLabelAndAxis) {
    show(true);
    const auto hit = pickAt(4.1f, 4.1f);
    const auto* planeHit = dynamic_cast<const PlaneHit*>(hit.get());
    ASSERT_NE(planeHit, nullptr);
    // Guards the next check, which would also pass if both labels were 0. The voxel (4, 4, 8) is
    // in the fifth octant, labelled 5.
    EXPECT_NE(maskLabel(4, 4, 8), 0);
    EXPECT_EQ(planeHit->getMaskLabel(), maskLabel(4, 4, 8));
    EXPECT_EQ(planeHit->object(), 2);
    EXPECT_EQ(planeHit->group(), c3DScene::PlaneHitGroup);
    EXPECT_NEAR(planeHit->location().z, 8.0f, 1e-3f);
}

TEST_F(c3DScenePickTest, WhatLiesBehindOrInFrontOfThePlane) {
    // No structure in the octants above z = 8 where x < 8.
    relabel({1, 2, 3, 4, 0, 6, 0, 8});
    show(true);
    struct sCase {
        // model is an index into the dataset's models, while the hit carries the model's
        // identifier, which modelId looks up.
        float x, y;
        // -1: no hit.
        std::int64_t model;
    };
    const std::vector<sCase> cases = {
        {4.1f, 4.1f, 0},    // unlabelled plane point, the first cube behind it
        {4.1f, 12.1f, -1},  // unlabelled plane point, nothing behind it
        {12.1f, 12.1f, 1},  // the second cube, in front of a labelled plane point
    };
    for (const sCase& c : cases) {
        const auto hit = pickAt(c.x, c.y);
        // Finding nothing still gives a hit object, one that is not valid, and not a null pointer.
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(dynamic_cast<const PlaneHit*>(hit.get()), nullptr) << c.x << ", " << c.y;
        if (c.model < 0) {
            EXPECT_FALSE(hit->isValid()) << c.x << ", " << c.y;
            continue;
        }
        ASSERT_TRUE(hit->isValid()) << c.x << ", " << c.y;
        EXPECT_EQ(hit->group(), c3DScene::ModelHitGroup);
        EXPECT_EQ(hit->object(), modelId(static_cast<std::size_t>(c.model)));
        EXPECT_EQ(hit->node(), fixture->dataset->getModels()[static_cast<std::size_t>(c.model)]->getMeshNode());
    }
}

TEST_F(c3DScenePickTest, NoPlaneHitBeforeTheModelsLoad) {
    show(false);
    // The plane point here is labelled and no cube lies under it, so only the missing load can
    // make this pick fail. The same point gives a plane hit at the end.
    EXPECT_FALSE(pickAt(4.1f, 12.1f)->isValid());

    std::vector<std::shared_ptr<zemVolumeApp::cMeshModel>> models;
    for (const auto& model : fixture->dataset->getModels())
        models.push_back(std::static_pointer_cast<zemVolumeApp::cMeshModel>(model));
    auto& dataset = *fixture->dataset;
    dataset.modelsLoaded = true;
    // The load is announced from another thread, so the scene has to carry it over to the main
    // loop. The join makes sure all events have been fired before finishLoad starts pumping, and
    // keeps the captured reference valid.
    std::thread([&dataset, models] {
        for (const auto& model : models) dataset.modelLoaded.fire(model);
        dataset.buildModelPartitions();
    }).join();
    finishLoad();
    EXPECT_NE(dynamic_cast<const PlaneHit*>(pickAt(4.1f, 12.1f).get()), nullptr);
}

TEST_F(c3DScenePickTest, EmptySpaceGivesAnInvalidHitWithTheRay) {
    show(true);
    // Moves the view far off the box. Pixel (32, 32) is the middle of the viewport, so its ray
    // starts near (100, 100), within the quarter unit that one pixel covers.
    camera->setPosition(Vector3<float>(100.0f, 100.0f, 100.0f));
    const auto hit = pickAt(8.0f, 8.0f);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit->isValid());
    EXPECT_EQ(hit->node(), nullptr);
    EXPECT_EQ(hit->distance(), FLT_MAX);
    EXPECT_NEAR(origin.x, 100.0f, 0.25f);
    EXPECT_NEAR(origin.y, 100.0f, 0.25f);
    // An orthographic ray runs straight down -z, so x and y stay and only z falls.
    EXPECT_NEAR(end.x, origin.x, 1e-4f);
    EXPECT_NEAR(end.y, origin.y, 1e-4f);
    EXPECT_LT(end.z, origin.z - 100.0f);
}

// Voxel coordinates round half up: a hit half a voxel before the volume
// still reads its first voxel; a hair further it reads none.
TEST_F(c3DScenePickTest, LabelsAtVoxelBorders) {
    show(true);
    // The node of the plane's image, which the hits made below name as what they struck.
    const std::shared_ptr<zemGraphics::cNode> image = plane->branches[1];
    struct sCase {
        float x;
        int voxel;  // -1: outside the volume
    };
    // The voxel is floor(x + 0.5): 7.49 gives 7 and 7.5 gives 8. -0.5 gives 0, but -0.51 gives -1;
    // plain truncation would turn that into voxel 0. 15.5 gives 16, one past the last voxel.
    const std::vector<sCase> cases = {{7.49f, 7}, {7.5f, 8}, {-0.5f, 0}, {-0.51f, -1}, {15.49f, 15}, {15.5f, -1}};
    for (const sCase& c : cases) {
        // Built by hand because a pick can only aim in steps of a quarter unit, too coarse for
        // these borders.
        auto hit = std::make_unique<zemGraphics::GeometryHit>(image, 1.0f, Vector3<float>(c.x, 4.0f, 8.0f),
                                                              Vector3<float>(0.0f, 0.0f, 1.0f));
        hit->setObject(2, c3DScene::PlaneHitGroup, 0);
        const auto kept = scene->getPlaneHitValidator()->filterHit(std::move(hit), *renderer, scene->getRootNode());
        if (c.voxel < 0) {
            // Outside the volume there is no label to read, and the validator drops the hit.
            EXPECT_EQ(kept, nullptr) << c.x;
            continue;
        }
        const auto* planeHit = dynamic_cast<const PlaneHit*>(kept.get());
        ASSERT_NE(planeHit, nullptr) << c.x;
        EXPECT_EQ(planeHit->getMaskLabel(), maskLabel(c.voxel, 4, 8)) << c.x;
        EXPECT_EQ(planeHit->object(), 2);
    }
    // Voxels 7 and 8 must differ in label, or the first two cases could not tell which one was
    // read.
    EXPECT_NE(maskLabel(7, 4, 8), maskLabel(8, 4, 8));
}

}  // namespace
