/*
 * Builds a cKVR3DScene against a cFakeSceneServices and checks its node graph, label colours,
 * dataset placement, camera clipping, and remote pointers. The fixture installs the services
 * before a test body runs, and the scene reads label colours and the plane manager from them while
 * it is constructed, so a test fills them in before calling makeScene. Later changes reach the
 * scene through published managers, setCurrentDataset or direct calls. Work that the scene puts
 * off to the next frame is driven by updateClipPlanes(0), and work posted from another thread by
 * handlePendingMessages.
 */
#include "scenes/cKVR3DScene.h"

#include "scenes/cXRTransformsNode.h"
#include "scenes/testing/cFakeSceneServices.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "render/dx11/cDXRenderer.h"
#include "volume/c3DImage.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTransform.h"
#include "canvas/cTextRegion.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lumivor::cKVR3DScene;
using Lumivor::VRControlPointer;
using LumivorTest::cFakeSceneServices;
using LumivorTest::sFakePlaneManager;
using zemCore::cString;
using zemMath::Vector3;
using sKVRHighlight = cFakeSceneServices::sHighlight;

// Keeps child order, so comparing the result with a list checks count, names and order in one go.
std::vector<std::string> kvrChildNames(const zemGraphics::cNode& node) {
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < node.childCount(); ++i) names.push_back(node.child(i)->name().toStdString());
    return names;
}

void expectKVRVectorNear(const Vector3<float>& actual, const Vector3<float>& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Google Test makes a new fixture object for each test, so the services and the renderer start
// fresh every time. A test that replaces the services member must install the new object itself,
// because SetUp has already run.
class cKVR3DSceneTest : public testing::Test {
protected:
    void SetUp() override { Lumivor::installSceneServices(services); }
    // The installation outlives the fixture object, so it is undone here; otherwise the next user
    // of the services would still find this test's ones.
    void TearDown() override { Lumivor::installSceneServices(nullptr); }

    // Throws whatever the scene's constructor throws, which the missing colour test relies on.
    std::shared_ptr<cKVR3DScene> makeScene() { return std::make_shared<cKVR3DScene>(renderer); }

    // The planes meet at (8, 8, 8) without a turn. The caller keeps the returned fixture alive for
    // as long as it uses the dataset through it.
    std::unique_ptr<zemVolumeAppTest::cSceneTestDataset> makeDataset(const std::string& identifier) {
        auto fixture = std::make_unique<zemVolumeAppTest::cSceneTestDataset>(
            std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
            zemVolumeApp::cVolumeAppDataset::Transform(Vector3<float>(8, 8, 8), zemMath::IdentityRotation),
            identifier);
        fixture->dataset->modelsLoaded = true;
        return fixture;
    }

    std::shared_ptr<cFakeSceneServices> services = std::make_shared<cFakeSceneServices>();
    std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
};

// Child positions are part of what is checked here, since the later tests and the scene's
// accessors are compared by index.
TEST_F(cKVR3DSceneTest, PutsVRKVRFirstWithPointersAndTextsBelowIt) {
    const auto scene = makeScene();
    EXPECT_EQ(scene->getSceneKind(), 0);
    const auto& root = *scene->getRootNode();
    ASSERT_GE(root.childCount(), 2u);
    // Compares pointers, so it must be the very same node and not an equal one.
    EXPECT_EQ(root.child(0), scene->getVRTransform());
    EXPECT_EQ(root.child(1)->name().toStdString(), "Body Space");

    const auto& vr = *scene->getVRTransform();
    EXPECT_EQ(vr.name().toStdString(), "VR_KVR");
    EXPECT_EQ(kvrChildNames(vr),
              (std::vector<std::string>{"VRControlPointer", "userPointers", "sepObjectText", "sepTextNodes"}));
    EXPECT_EQ(vr.child(0), scene->getLocalPointer().getRootNode());
    // The local pointer's root is in the graph from the start but disabled; remote pointers, by
    // contrast, come up enabled.
    EXPECT_FALSE(scene->getLocalPointer().getRootNode()->isEnabled());
    EXPECT_EQ(vr.child(1), scene->getUserPointersNode());

    const auto objectText = vr.child(2);
    const auto textNodes = vr.child(3);
    EXPECT_EQ(objectText->exportFlags, zemGraphics::ExportCollapsed);
    EXPECT_EQ(textNodes->exportFlags, zemGraphics::ExportCollapsed);
    ASSERT_EQ(objectText->childCount(), 2u);
    ASSERT_EQ(textNodes->childCount(), 1u);
    EXPECT_EQ(objectText->child(1), scene->getObjectTextNode());
    EXPECT_FALSE(scene->getObjectTextNode()->isEnabled());
    // One material instance hangs below both separators, so a change to its colour or transparency
    // shows in both places.
    EXPECT_EQ(textNodes->child(0), objectText->child(0));
    const auto material = std::dynamic_pointer_cast<zemGraphics::cMaterial>(objectText->child(0));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->diffuseColor(), zemMath::Color3<float>(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(material->ambientColor(), zemMath::Color3<float>(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(material->transparency(), 0.05f);

    // The XR chain ends in the same node; it is not in the scene's tree.
    const auto& xr = *scene->getXRTransformsNode();
    // The node has two parents in effect: the root's tree and the XR chain. Moving it through
    // either path moves it for both.
    EXPECT_EQ(xr.child(xr.childCount() - 1), scene->getVRTransform());
    EXPECT_EQ(root.findNodeByName(cString("XRTransforms"), true), nullptr);
}

// The two colours differ in every channel, so a swap of background and outline could not pass. The
// text colour is white although the services are given no value for it.
TEST_F(cKVR3DSceneTest, LabelsTakeTheTwoColourProperties) {
    services->labelBackground = zemMath::Color4<float>(0.1f, 0.2f, 0.3f, 0.4f);
    services->labelOutline = zemMath::Color4<float>(0.9f, 0.8f, 0.7f, 1.0f);
    const auto scene = makeScene();
    const auto& region = scene->getObjectTextNode()->textRegion();
    EXPECT_EQ(region.textColor(), zemMath::Color4<float>(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(region.backgroundColor(), *services->labelBackground);
    EXPECT_EQ(region.borderColor(), *services->labelOutline);
}

TEST_F(cKVR3DSceneTest, MissingLabelColourFailsTheConstruction) {
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "background" : "outline");
        // A new object per round, because the previous round has emptied one of its colours.
        // Without it the second round would lack both and prove nothing about the outline alone.
        services = std::make_shared<cFakeSceneServices>();
        Lumivor::installSceneServices(services);
        (background ? services->labelBackground : services->labelOutline).reset();
        EXPECT_THROW(makeScene(), std::bad_any_cast);
    }
}

// Covers a manager published before the scene exists, one published afterwards, and the release of
// both kinds of listener when the scene goes.
TEST_F(cKVR3DSceneTest, PlaneManagerEventsRedrawTheScene) {
    auto early = std::make_shared<sFakePlaneManager>();
    services->publishPlaneManager(early);
    auto scene = makeScene();
    std::vector<bool> heard;
    scene->sceneChanged.addHandler([&heard](bool value) { heard.push_back(value); });
    early->opacityChanged.fire(0.5f);
    early->planesDrawnChanged.fire(true);
    // The events carry 0.5 and true, yet both arrive as false: the scene does not pass the
    // manager's value on.
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));

    // A manager published later replaces the one followed.
    auto later = std::make_shared<sFakePlaneManager>();
    services->publishPlaneManager(later);
    heard.clear();
    early->opacityChanged.fire(0.2f);
    later->planesDrawnChanged.fire(false);
    // Two events were fired but one entry is expected. An entry from the early manager would make
    // it two.
    EXPECT_EQ(heard, (std::vector<bool>{false}));

    // This is the test's only reference, so the scene is destroyed here. Anything that still held
    // it would leave the listeners in place and fail the checks below.
    scene.reset();
    EXPECT_FALSE(later->opacityChanged.hasListeners());
    EXPECT_FALSE(later->planesDrawnChanged.hasListeners());
    EXPECT_EQ(services->followerCount(), 0u);
}

TEST_F(cKVR3DSceneTest, WorldTransformIsTheXRNodes) {
    const auto scene = makeScene();
    scene->getXRTransformsNode()->getDatasetHeight()->setTranslation(0.0f, 1.5f, 0.0f);
    // The height set above must survive a change to no dataset and show up as the translation of
    // the world transform, next to the scale of 0.001.
    scene->getXRTransformsNode()->datasetChanged(nullptr);
    expectKVRVectorNear(scene->getWorldTransform().getTranslation(), {0.0f, 1.5f, 0.0f}, 1e-6f);
    expectKVRVectorNear(scene->getWorldTransform().getScaleFactor(), {0.001f, 0.001f, 0.001f}, 1e-7f);
}

// Whichever of the scene's switch and the application's announcement comes
// first, "VR_KVR" ends as the inverse of the dataset's placement.
TEST_F(cKVR3DSceneTest, DatasetOrderDoesNotDecideTheVRTransform) {
    // Shared by both rounds, while the services and the scene are made anew in each, so neither
    // order can profit from the other's result.
    const auto data = makeDataset("order");
    // The 16 mm cube: centre (8, 8, 8), a specimen at 1.22.
    zemMath::TransformT<float> placement;
    placement.setScaleFactor(Vector3<float>(0.001f, 0.001f, 0.001f));
    placement.setRotation(1.5707964f, Vector3<float>(1.0f, 0.0f, 0.0f));
    // Brings the cube's centre to the origin. Scaled by 0.001, (8, 8, 8) becomes (0.008, 0.008,
    // 0.008); the quarter turn about x makes it (0.008, -0.008, 0.008), and this translation
    // cancels it. The inverse therefore has a scale of 1000 and a translation near (8, 8, 8).
    placement.setTranslation(-0.008f, 0.008f, -0.008f);
    const zemMath::TransformT<float> inverse = placement.inverse();

    for (const bool sceneFirst : {true, false}) {
        SCOPED_TRACE(sceneFirst ? "scene first" : "application first");
        services = std::make_shared<cFakeSceneServices>();
        Lumivor::installSceneServices(services);
        const auto scene = makeScene();
        if (sceneFirst) {
            scene->setDataset(data->dataset);
            services->setCurrentDataset(data->dataset);
        } else {
            services->setCurrentDataset(data->dataset);
            scene->setDataset(data->dataset);
        }
        const auto& vr = *scene->getVRTransform();
        // The tolerance looks wide, but at a scale of 1000 it is one part in 100,000, which leaves
        // room for float rounding in the inverse.
        expectKVRVectorNear(vr.getScaleFactor(), inverse.getScaleFactor(), 1e-2f);
        expectKVRVectorNear(vr.getTranslation(), inverse.getTranslation(), 1e-3f);
        EXPECT_FALSE(vr.getRotation() != inverse.getRotation());
        expectKVRVectorNear(scene->getXRTransformsNode()->getDatasetHeight()->getTranslation(), {0.0f, 1.22f, 0.0f},
                            1e-6f);

        // The dataset shown already, and no dataset, leave it as it is.
        scene->setDataset(data->dataset);
        scene->setDataset(nullptr);
        expectKVRVectorNear(vr.getTranslation(), inverse.getTranslation(), 1e-3f);
        expectKVRVectorNear(vr.getScaleFactor(), inverse.getScaleFactor(), 1e-2f);
    }
}

// The views draw "Body Space" as it is, whatever the headset's room: the
// camera distances hold the volume in the scene's own space.
TEST_F(cKVR3DSceneTest, CameraDistancesHoldTheVolumeWhereTheViewsDrawIt) {
    const auto data = makeDataset("clipping");
    const auto scene = makeScene();
    scene->setDataset(data->dataset);
    services->setCurrentDataset(data->dataset);
    // Guards the test's own premise: with a scale of 0.001 the difference has a length of about
    // 1.73. If the world transform did not scale, distances computed in the wrong space could pass
    // unnoticed.
    ASSERT_GT(zemMath::length(scene->getWorldTransform().getScaleFactor() - Vector3<float>(1.0f, 1.0f, 1.0f)), 0.5f)
        << "the room's world transform scales";
    const auto volume = data->dataset->getColorVolume(0);
    const Vector3<float> voxel = volume->getVoxelSize();
    const Vector3<float> extent(16 * voxel.x, 16 * voxel.y, 16 * voxel.z);
    // Half the diagonal of the volume plus a margin of 1000. With 1 mm voxels the diagonal is
    // 27.71, so r is about 1013.86 and the expected distances are 1986.14 and 4013.86.
    const float r = std::sqrt(dot(extent, extent)) / 2 + 1000;
    auto camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective);
    // Differs from the expected far distance, so a call that left the camera untouched would fail.
    camera->setFarDistance(4200.0f);
    camera->setPosition(volume->getCenter() + Vector3<float>(0, 0, 3000));
    scene->updateCameraClipping(*camera);
    EXPECT_NEAR(camera->nearDistance(), 3000 - r, 0.01f);
    EXPECT_NEAR(camera->farDistance(), 3000 + r, 0.01f);
}

TEST_F(cKVR3DSceneTest, CopiedVRTransformSharesItsChildren) {
    const auto scene = makeScene();
    scene->getVRTransform()->setTranslation(1.0f, 2.0f, 3.0f);
    // The copy is a value with its own transform but the same child nodes, so moving the original
    // afterwards leaves the copy's translation alone, while a change inside a child is seen
    // through both.
    const zemGraphics::cTransform copy = scene->copyVRTransform();
    EXPECT_EQ(copy.name().toStdString(), "VR_KVR");
    EXPECT_EQ(copy.getTranslation(), Vector3<float>(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(copy.childCount(), 4u);
    EXPECT_EQ(copy.child(1), scene->getUserPointersNode());
    scene->getVRTransform()->setTranslation(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(copy.getTranslation(), Vector3<float>(1.0f, 2.0f, 3.0f));
}

TEST_F(cKVR3DSceneTest, RemotePointersAreBlueNamedAndShownOnce) {
    const auto scene = makeScene();
    int changes = 0;
    scene->sceneChanged.addHandler([&changes](bool) { ++changes; });

    const auto anna = scene->addUserPointer(cString("anna"));
    EXPECT_TRUE(anna->getRootNode()->isEnabled());
    EXPECT_EQ(anna->getRootNode()->name().toStdString(), "anna");
    EXPECT_EQ(anna->getColor(), zemMath::Color3<float>(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(anna->getTipColor(), zemMath::Color4<float>(0.0f, 0.0f, 1.0f, 1.0f));
    scene->addUserPointer(cString("ben"));
    EXPECT_EQ(kvrChildNames(*scene->getUserPointersNode()), (std::vector<std::string>{"anna", "ben"}));

    // Adding a user the map holds: the same pointer, shown, and no second root.
    anna->setVisible(false);
    EXPECT_EQ(scene->addUserPointer(cString("anna")), anna);
    EXPECT_TRUE(anna->getRootNode()->isEnabled());
    EXPECT_EQ(scene->getUserPointersNode()->childCount(), 2u);

    scene->removeUserPointer(cString("anna"));
    EXPECT_FALSE(anna->getRootNode()->isEnabled());
    // The count of one also shows that the adds and the setVisible call before it fired nothing.
    EXPECT_EQ(changes, 1);
    scene->removeUserPointer(cString("nobody"));
    // Removing a name that the map does not hold still fires the event.
    EXPECT_EQ(changes, 2);
    const auto left = scene->copyUserPointers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->first.toStdString(), "ben");
    // A removed pointer leaves the map at once, but its disabled root stays under the node.
    EXPECT_EQ(kvrChildNames(*scene->getUserPointersNode()), (std::vector<std::string>{"anna", "ben"}));

    // Cleared roots stay until the next frame drops them.
    scene->clearUserPointers();
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(scene->copyUserPointers().empty());
    EXPECT_EQ(scene->getUserPointersNode()->childCount(), 2u);
    // Added between the clear and the frame, to show that the frame drops the old roots only and
    // not one that joined since.
    const auto carla = scene->addUserPointer(cString("carla"));
    scene->updateClipPlanes(0);
    EXPECT_EQ(kvrChildNames(*scene->getUserPointersNode()), (std::vector<std::string>{"carla"}));
    EXPECT_EQ(scene->copyUserPointers().at(cString("carla")), carla);
}

// Each step sets what the remote pointers point at, then runs a frame.
TEST_F(cKVR3DSceneTest, PointedObjectsAreHighlightedOncePerObject) {
    // The steps share one scene and build on each other: the expected requests are the difference
    // from the frame before, not the full state.
    const auto scene = makeScene();
    const auto anna = scene->addUserPointer(cString("anna"));
    const auto ben = scene->addUserPointer(cString("ben"));
    struct sStep {
        const char* name;
        // Object numbers the two pointers are set to; 0 stands for pointing at nothing.
        std::uint16_t anna, ben;
        bool benShown;
        std::vector<sKVRHighlight> requests;
        std::vector<std::uint16_t> pointed;
    };
    // New objects are switched on before old ones are switched off, as in the third step, where 40
    // comes before 12. In the second step anna leaves 12 while ben is still on it, so no request
    // goes out. In the fourth ben keeps 40 but is hidden, which counts as leaving it.
    const sStep steps[] = {
        {"both on one object", 12, 12, true, {{12, true}}, {12}},
        {"one moves away", 0, 12, true, {}, {12}},
        {"the other moves to another", 0, 40, true, {{40, true}, {12, false}}, {40}},
        {"a hidden pointer points at nothing", 7, 40, false, {{7, true}, {40, false}}, {7}},
        {"both away", 0, 40, false, {{7, false}}, {}},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.name);
        // Drops the requests of earlier steps, so the comparison sees this frame's alone.
        services->highlights.clear();
        anna->setPointedObject(step.anna);
        ben->setPointedObject(step.ben);
        ben->setVisible(step.benShown);
        scene->updateClipPlanes(0);
        EXPECT_EQ(services->highlights, step.requests);
        EXPECT_EQ(scene->getPointedObjects(), step.pointed);
    }
}

// The classroom synchronisation adds and removes pointers on its own thread
// while the main thread draws frames: the roots join the graph only when the
// main thread runs its messages.
TEST_F(cKVR3DSceneTest, PointersFromAnotherThreadJoinOnTheMainThread) {
    const auto scene = makeScene();
    // Atomic because one thread writes it and the other polls it. It is set after the last add or
    // remove, so once the loop ends no further messages are posted.
    std::atomic<bool> done{false};
    std::thread classroom([&scene, &done] {
        for (int i = 0; i < 40; ++i) {
            const cString user(std::string("user") + std::to_string(i));
            scene->addUserPointer(user);
            // Taken out right after being added, often before its root has joined the graph, so
            // the late join must respect that the user is already gone.
            if (i % 2 == 0) scene->removeUserPointer(user);
        }
        done = true;
    });
    while (!done) {
        scene->updateClipPlanes(0);
        lumivorTesting::handlePendingMessages();
    }
    classroom.join();
    // The last messages may have been posted after the loop's final pass, so the queue is run once
    // more after the join.
    lumivorTesting::handlePendingMessages();
    scene->updateClipPlanes(0);

    // Of 40 users the 20 with even numbers were removed again.
    EXPECT_EQ(scene->copyUserPointers().size(), 20u);
    const auto& node = *scene->getUserPointersNode();
    ASSERT_EQ(node.childCount(), 40u);
    for (std::uint64_t i = 0; i < node.childCount(); ++i) {
        SCOPED_TRACE(i);
        // A single thread added the users, so the roots must join in the order of the calls: child
        // 7 is user7. All 40 are there, with the even ones disabled.
        EXPECT_EQ(node.child(i)->name().toStdString(), "user" + std::to_string(i));
        EXPECT_EQ(node.child(i)->isEnabled(), i % 2 == 1);
    }
}

}  // namespace
