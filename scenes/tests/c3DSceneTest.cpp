/*
 * Drives the 3D scene without a renderer and checks what it keeps: its node tree, the shown
 * dataset's node, clip planes, slice generators and event listeners. Most tests build a small
 * dataset, give it to a scene and then call updateClipPlanes(0), which stands for the start of a
 * frame and is the moment when waiting models enter the collection. Loader events are fired on a
 * worker thread, and the completion of a load takes effect on the main thread once pending
 * messages are handled. The checks therefore depend on the order of delivering, handling messages
 * and updating.
 */
#include "scenes/c3DScene.h"

#include "scenes/cDatasetHitTester.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "volume/c3DImage.h"
#include "volume/cMeshModel.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cStateInvariantMeshCollection.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cTransform.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using zemMath::Quaternion;
using zemMath::Vector3;
using zemVolumeApp::c3DScene;
using zemVolumeApp::cPlane;
using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;
using zemVolumeAppTest::cSceneTestDataset;

namespace {

// The application's scene without a head-mounted display.
class cScene3DUnderTest : public c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// The models exist in either case; loaded merely sets the flag the scene reads in setDataset. With
// true it takes the models over itself, with false it listens for the loader's events, which
// scene3DDeliver can fire.
std::unique_ptr<cSceneTestDataset> scene3DDataset(const std::string& identifier, bool loaded, bool skin = false) {
    auto fixture = std::make_unique<cSceneTestDataset>(
        std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
        zemVolumeApp::cVolumeAppDataset::Transform(Vector3<float>(8, 8, 8), zemMath::IdentityRotation), identifier,
        skin);
    fixture->dataset->modelsLoaded = loaded;
    return fixture;
}

// Direct children in order, without going deeper.
std::vector<std::string> scene3DChildNames(const zemGraphics::cNode& node) {
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < node.childCount(); ++i) names.push_back(node.child(i)->name().toStdString());
    return names;
}

// The mesh nodes the shown dataset node's collection holds, as object ids.
std::vector<std::int64_t> scene3DCollected(const c3DScene& scene) {
    // Stays empty when no dataset is shown, since the switch then has no current child.
    std::vector<std::int64_t> ids;
    const auto node = scene.getDatasetSwitch()->whichChild();
    if (!node) return ids;
    // The cast is unchecked and relies on the collection being the dataset node's first child; a
    // skin, if there is one, comes second.
    const auto& meshes =
        std::static_pointer_cast<zemGraphics::cStateInvariantMeshCollection>(node->child(0))->meshes();
    for (std::uint64_t i = 0; i < meshes.count(); ++i) {
        // Checked on each read, because hit results are told apart by this group together with the
        // object id.
        EXPECT_EQ(meshes.at(i)->hitGroupId, c3DScene::ModelHitGroup);
        ids.push_back(meshes.at(i)->hitObjectId);
    }
    return ids;
}

// Fires the dataset's model events as its loader does, on a worker thread.
void scene3DDeliver(zemVolumeApp::cVolumeAppDataset& dataset, std::vector<std::shared_ptr<zemVolumeApp::cMeshModel>> models,
                    bool complete) {
    // The thread is joined before returning, so the handlers have run off the main thread by then
    // and the dataset reference stays valid throughout. Leaving complete false keeps the load open
    // for a later delivery.
    std::thread([&dataset, models, complete] {
        for (const auto& model : models) dataset.modelLoaded.fire(model);
        if (complete) dataset.loaded.fire(dataset);
    }).join();
}

}  // namespace

TEST(c3DSceneTest, BuildsItsNodeTree) {
    auto scene = std::make_shared<cScene3DUnderTest>();
    const auto& root = *scene->getRootNode();
    EXPECT_EQ(root.name().toStdString(), "3DScene");
    ASSERT_EQ(scene3DChildNames(root), std::vector<std::string>{"Body Space"});
    const auto bodySpace = root.child(0);
    // Other tests reach these nodes by index, for example the pins as child 2, so their order
    // counts as well as their names.
    EXPECT_EQ(scene3DChildNames(*bodySpace), (std::vector<std::string>{"Planes Node", "Models Root", "Pins"}));
    EXPECT_EQ(bodySpace->child(0)->exportFlags, 1u);
    const auto modelsRoot = bodySpace->child(1);
    ASSERT_EQ(modelsRoot->childCount(), 3u);
    // The clipping program and the material stand ahead of the switch, so they are in effect when
    // the models under it are drawn.
    EXPECT_EQ(modelsRoot->child(0), scene->getClippingProgram());
    EXPECT_EQ(modelsRoot->child(0)->name().toStdString(), "planeClipping");
    EXPECT_EQ(modelsRoot->child(1), scene->getModelMaterial());
    EXPECT_EQ(modelsRoot->child(2), scene->getDatasetSwitch());
    EXPECT_EQ(scene->getModelMaterial()->diffuseColor().red, 0.4f);
    EXPECT_EQ(scene->getModelMaterial()->specularColor().green, 0.15f);
    EXPECT_EQ(scene->getModelMaterial()->shininess(), 0.7f);
    // Neither a child of the root nor of the body space, as the lists above show; it is reached
    // through its own getter.
    EXPECT_EQ(scene->getProsectionSpaceNode()->name().toStdString(), "Prosection Space");
    EXPECT_EQ(scene->getDatasetSwitch()->childCount(), 0u);
    EXPECT_EQ(scene->getSceneKind(), 1);
    EXPECT_TRUE(scene->followsModels());
}

TEST(c3DSceneTest, SwitchesDatasetsKeepingOneNode) {
    const auto a = scene3DDataset("A", true);
    const auto b = scene3DDataset("B", true);
    // Partitions are built for A and not for B, which is what the hit tester's source is checked
    // against after each switch.
    a->dataset->buildModelPartitions();
    auto scene = std::make_shared<cScene3DUnderTest>();
    for (int axis = 0; axis < 3; ++axis)
        scene->addPlane(std::make_shared<cPlane>(axis, zemVolumeApp::planeColorForAxis(axis),
                                                 zemVolumeApp::axisNameForAxis(axis), zemCore::cString()));
    const auto& switchNode = *scene->getDatasetSwitch();

    scene->setDataset(a->dataset);
    ASSERT_EQ(scene3DChildNames(switchNode), std::vector<std::string>{"A"});
    const auto firstA = switchNode.whichChild();
    // One set for each plane added, made once a dataset is shown and gone again when it is taken
    // away.
    EXPECT_EQ(scene->getImageGeneratorSetCount(), 3u);
    // Ray queries on the models go through A's partition.
    EXPECT_EQ(firstA->child(0)->hitTester(), scene->getDatasetHitTester());
    EXPECT_EQ(scene->getDatasetHitTester()->source(), a->dataset);
    // Loaded models wait for the next frame, then join in model order.
    EXPECT_TRUE(scene3DCollected(*scene).empty());
    // Until this call the collection is empty, although the models were loaded before the scene
    // saw them.
    scene->updateClipPlanes(0);
    EXPECT_EQ(scene3DCollected(*scene), (std::vector<std::int64_t>{1, 2}));

    // Setting the dataset already shown keeps its node instead of building another.
    scene->setDataset(a->dataset);
    EXPECT_EQ(switchNode.whichChild(), firstA);

    scene->setDataset(b->dataset);
    EXPECT_EQ(scene3DChildNames(switchNode), std::vector<std::string>{"B"});
    // The scene must let go of the dataset it leaves, or A's later plane moves would still reach
    // it.
    EXPECT_FALSE(a->dataset->planeTransformChanged.hasListeners());
    // B has no partitions, so the tester is left without a source rather than with A's.
    EXPECT_EQ(scene->getDatasetHitTester()->source(), nullptr);

    scene->setDataset(a->dataset);
    EXPECT_EQ(scene3DChildNames(switchNode), std::vector<std::string>{"A"});
    // The node of a dataset that was left is not kept for reuse: coming back builds a new one,
    // which collects the models afresh.
    EXPECT_NE(switchNode.whichChild(), firstA);
    scene->updateClipPlanes(0);
    EXPECT_EQ(scene3DCollected(*scene), (std::vector<std::int64_t>{1, 2}));

    // A null dataset clears the node, the generator sets and the dataset pointer.
    scene->setDataset(nullptr);
    EXPECT_EQ(switchNode.childCount(), 0u);
    EXPECT_EQ(scene->getImageGeneratorSetCount(), 0u);
    EXPECT_EQ(scene->getDataset(), nullptr);
}

TEST(c3DSceneTest, ModelsFromLoaderThreadsJoinAtTheNextFrame) {
    const auto a = scene3DDataset("A", false);
    const auto models = a->dataset->getModels();
    auto scene = std::make_shared<cScene3DUnderTest>();
    int changes = 0;
    // Kept so that the handler can check where it runs: the events come from a worker, but
    // sceneChanged must be raised on the main thread.
    const std::thread::id mainThread = std::this_thread::get_id();
    scene->sceneChanged.addHandler([&](bool) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++changes;
    });
    scene->setDataset(a->dataset);
    // setDataset may announce changes of its own, so counting starts after it.
    changes = 0;

    // Delivered as 2, then 1, and collected in that order below: models join as they arrive, not
    // sorted by id.
    scene3DDeliver(*a->dataset, {models[1], models[0]}, true);
    // The delivering thread has finished, yet nothing is announced until the main thread handles
    // its messages.
    EXPECT_EQ(changes, 0);
    lumivorTesting::handlePendingMessages();
    // How many announcements the deliveries are merged into is left open; at least one must come.
    EXPECT_GE(changes, 1);
    scene->updateClipPlanes(0);
    EXPECT_EQ(scene3DCollected(*scene), (std::vector<std::int64_t>{2, 1}));
    // The completion left the loader's event and follows the models.
    EXPECT_FALSE(a->dataset->modelLoaded.hasListeners());
    // Once the load is complete the scene listens to each model's visibility instead of the
    // loader.
    EXPECT_TRUE(models[0]->visibilityChanged.hasListeners());
}

// A dataset left while its models load: what its loader delivers late stays
// out of the dataset shown instead, and showing it again before the load
// ends does not join its loader twice.
TEST(c3DSceneTest, LateLoadOfADatasetLeftNeverReachesTheCurrentNode) {
    const auto a = scene3DDataset("A", false);
    const auto b = scene3DDataset("B", true, true);
    const auto modelsOfA = a->dataset->getModels();
    auto scene = std::make_shared<cScene3DUnderTest>();
    scene->setDataset(a->dataset);
    scene->setDataset(b->dataset);
    // B's models are there at once: its collection and its skin.
    EXPECT_EQ(scene->getDatasetSwitch()->whichChild()->childCount(), 2u);

    // A's load is still open, and its first model comes while B is shown.
    scene3DDeliver(*a->dataset, {modelsOfA[0]}, false);
    lumivorTesting::handlePendingMessages();
    scene->updateClipPlanes(0);
    // These are B's own two models, as both datasets number theirs 1 and 2; a stray model of A
    // would make a third entry.
    EXPECT_EQ(scene3DCollected(*scene), (std::vector<std::int64_t>{1, 2}));

    // A's loader may still know the scene from the first visit, so a second subscription has to be
    // avoided here.
    EXPECT_NO_THROW(scene->setDataset(a->dataset));
    // No messages are handled before the update: a single model reaches the collection through the
    // frame update alone, while the end of the load needs the message loop.
    scene3DDeliver(*a->dataset, {modelsOfA[1]}, false);
    scene->updateClipPlanes(0);
    // Model 1 was delivered while B was shown and is not made up for at this point, so model 2
    // stands alone.
    EXPECT_EQ(scene3DCollected(*scene), std::vector<std::int64_t>{2});

    // Both of A's requests complete: only the current one does anything.
    scene3DDeliver(*a->dataset, {}, true);
    lumivorTesting::handlePendingMessages();
    // A was made without a skin, so its completed node holds just the collection.
    EXPECT_EQ(scene->getDatasetSwitch()->whichChild()->childCount(), 1u);
    EXPECT_EQ(scene->getSkinModel(), nullptr);
    EXPECT_FALSE(a->dataset->modelLoaded.hasListeners());
}

TEST(c3DSceneTest, SkinOpacityEventsFollowRealChanges) {
    auto scene = std::make_shared<cScene3DUnderTest>();
    std::vector<float> announced;
    int changes = 0;
    scene->skinOpacityChanged.addHandler([&](float value) { announced.push_back(value); });
    scene->sceneChanged.addHandler([&](bool) { ++changes; });
    struct sStep {
        float value;
        bool announces;
    };
    // 0 is announced every time: the views hide the skin on it.
    const sStep steps[] = {{0.5f, true}, {0.5f, false}, {0.5005f, false}, {0.502f, true}, {0.0f, true}, {0.0f, true}};
    // Counts the announcements due so far: 1, 1, 1, 2, 3, 4 over the six steps. 0.5005 differs
    // from 0.5 by 0.0005 and is ignored, 0.502 differs by 0.002 and counts.
    std::size_t expected = 0;
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.value);
        scene->setSkinOpacity(step.value);
        if (step.announces) ++expected;
        ASSERT_EQ(announced.size(), expected);
        // sceneChanged goes hand in hand with the opacity event, so a step that is ignored asks
        // for no redraw either.
        EXPECT_EQ(changes, static_cast<int>(expected));
        if (step.announces) EXPECT_EQ(announced.back(), step.value);
    }
    EXPECT_EQ(scene->getSkinOpacity(), 0.0f);
}

TEST(c3DSceneTest, SkinCullsBackFacesOnlyWhenNearlyOpaque) {
    const auto withSkin = scene3DDataset("S", true, true);
    auto scene = std::make_shared<cScene3DUnderTest>();
    // Set before the dataset on purpose, to show below that the value does not carry over to a
    // skin that is already loaded.
    scene->setSkinOpacity(0.5f);
    scene->setDataset(withSkin->dataset);
    const auto skin = scene->getSkinModel();
    ASSERT_NE(skin, nullptr);
    // Models there before the scene: the kept opacity is not applied.
    EXPECT_EQ(scene->getSkinOpacity(), 0.0f);
    EXPECT_EQ(scene->getDatasetSwitch()->whichChild()->child(1), skin);
    // Ray queries pass the skin by, so it does not stand in the way of the models inside.
    EXPECT_FALSE(skin->hitTestingEnabled);
    const auto found = skin->findNodeByType(zemGraphics::NodeType::FaceRenderOption, true);
    ASSERT_NE(found, nullptr);
    const auto option = std::static_pointer_cast<zemGraphics::cFaceRenderOption>(found);
    // 0.9 itself still draws both sides; culling starts above it. The cases alternate so that the
    // option is switched on and off again, not just set once.
    const std::pair<float, zemGraphics::FaceCulling> cases[] = {{0.95f, zemGraphics::FaceCulling::CW},
                                                                {0.9f, zemGraphics::FaceCulling::None},
                                                                {1.0f, zemGraphics::FaceCulling::CW},
                                                                {0.2f, zemGraphics::FaceCulling::None}};
    for (const auto& [opacity, culling] : cases) {
        SCOPED_TRACE(opacity);
        scene->setSkinOpacity(opacity);
        EXPECT_EQ(option->faceCulling, culling);
        EXPECT_EQ(scene->getSkinOpacity(), opacity);
    }
}

TEST(c3DSceneTest, CameraDistancesHoldTheVolume) {
    const auto a = scene3DDataset("A", true);
    auto scene = std::make_shared<cScene3DUnderTest>();
    scene->setDataset(a->dataset);
    const auto volume = a->dataset->getColorVolume(0);
    const Vector3<float> voxel = volume->getVoxelSize();
    const Vector3<float> extent(16 * voxel.x, 16 * voxel.y, 16 * voxel.z);
    // Half the diagonal of the 16-voxel box plus a margin of 1000. With voxels of size 1 this is
    // 13.86 + 1000, so a camera 3000 away gets about 1986 and 4014.
    const float r = std::sqrt(dot(extent, extent)) / 2 + 1000;
    // oldFar is the far distance the camera has on entry; the perspective cases depend on it, the
    // orthographic ones do not.
    struct sCase {
        zemGraphics::ProjectionType projection;
        float distance, oldFar, near, far;
    };
    const sCase cases[] = {
        {zemGraphics::ProjectionType::Orthographic, 3000, 1e7f, 3000 - r, 3000 + r},
        {zemGraphics::ProjectionType::Perspective, 3000, 4200, 3000 - r, 3000 + r},
        // A far plane a thousand times the near one's distance keeps the depth usable.
        {zemGraphics::ProjectionType::Perspective, 3000, 1e7f, 1e4f, 3000 + r},
        {zemGraphics::ProjectionType::Orthographic, 500, 1e7f, 1, 500 + r},
        {zemGraphics::ProjectionType::Orthographic, -2000, 1e7f, 1, 1000},
    };
    // At distance 500 the near value 500 - r would be negative and is held at 1. At -2000 the
    // volume lies behind the camera, so the far value would be negative too and is held at 1000.
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " old far " << c.oldFar);
        auto camera = zemGraphics::cCamera::create(c.projection);
        // Set before the update, which reads it.
        camera->setFarDistance(c.oldFar);
        camera->setPosition(volume->getCenter() + Vector3<float>(0, 0, c.distance));
        scene->updateCameraClipping(*camera);
        EXPECT_NEAR(camera->nearDistance(), c.near, 0.01f);
        EXPECT_NEAR(camera->farDistance(), c.far, 0.01f);
    }
}

TEST(c3DSceneTest, ClipPlanesComeFromTheFirstFivePlanesThatClip) {
    const auto a = scene3DDataset("A", true);
    auto scene = std::make_shared<cScene3DUnderTest>();
    std::vector<std::shared_ptr<cPlane>> planes;
    // Two planes for each axis: 0 and 3 sagittal, 1 and 4 coronal, 2 and 5 transverse.
    for (int i = 0; i < 6; ++i) {
        planes.push_back(std::make_shared<cPlane>(i % 3, zemVolumeApp::planeColorForAxis(i % 3),
                                                  zemCore::cString("plane"), zemCore::cString()));
        scene->addPlane(planes.back());
        planes.back()->transform->setTranslation(Vector3<float>(float(i), 2, 3));
    }
    scene->updateClipPlanes(0);
    // No plane has been told to clip yet, so none counts.
    EXPECT_EQ(scene->getClipPlaneCount(), 0);

    scene->setDataset(a->dataset);
    // A turned frame makes sure the normals follow the dataset's rotation and are not just the
    // fixed axes.
    a->dataset->setPlaneTransform({Vector3<float>(8, 8, 8), Quaternion::fromAxisAngle(0.5f, {0, 0, 1})});
    for (const auto& plane : planes) {
        plane->setDrawState(PlaneDrawState::Image);
        plane->setClipState(PlaneClipState::Enabled);
    }
    scene->updateClipPlanes(0);
    // All six clip, but five is the limit.
    EXPECT_EQ(scene->getClipPlaneCount(), 5);

    // With plane 2 off, planes 0, 1, 3 and 4 remain. Its place does not pass to plane 5, so the
    // count drops to 4.
    planes[1]->setClipState(PlaneClipState::Inverted);
    planes[2]->setClipState(PlaneClipState::Disabled);
    scene->updateClipPlanes(0);
    // The sixth plane is never one of them.
    ASSERT_EQ(scene->getClipPlaneCount(), 4);
    // The axes turned half a turn about x, then by the planes' rotation.
    const Quaternion turn = Quaternion::fromAxisAngle(0.5f, {0, 0, 1});
    // Normals point to the side that is kept: +x for the sagittal plane, -y for the coronal one,
    // both before the turn.
    const Vector3<float> x = turn.rotate({1, 0, 0}), y = turn.rotate({0, -1, 0});
    // Plane 1 is inverted and has its normal reversed; plane 4, on the same axis, keeps the plain
    // one.
    const Vector3<float> expectedNormals[] = {x, -y, x, y};
    const std::size_t expectedPlane[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vector3<float>& n = scene->getClipPlaneNormals()[i];
        EXPECT_NEAR(n.x, expectedNormals[i].x, 1e-6f);
        EXPECT_NEAR(n.y, expectedNormals[i].y, 1e-6f);
        EXPECT_NEAR(n.z, expectedNormals[i].z, 1e-6f);
        EXPECT_EQ(scene->getClipPlanePositions()[i], planes[expectedPlane[i]]->transform->getTranslation());
    }
}

// Small moves keep the slice images; a turn asks for new ones.
TEST(c3DSceneTest, PlanesFollowTheirTransformGeneratorsOnlyBeyondThresholds) {
    const auto a = scene3DDataset("A", true);
    auto scene = std::make_shared<cScene3DUnderTest>();
    std::vector<std::shared_ptr<cPlane>> planes;
    // None of the planes shows an image, yet each has a generator whose slice must follow the
    // dataset's plane transform.
    const PlaneDrawState states[] = {PlaneDrawState::Outlined, PlaneDrawState::Filled, PlaneDrawState::Hidden};
    for (int axis = 0; axis < 3; ++axis) {
        planes.push_back(std::make_shared<cPlane>(axis, zemVolumeApp::planeColorForAxis(axis),
                                                  zemVolumeApp::axisNameForAxis(axis), zemCore::cString()));
        planes.back()->setDrawState(states[axis]);
        scene->addPlane(planes.back());
    }
    const Vector3<float> origin = a->dataset->getPlaneTransform().getTranslation();
    scene->setDataset(a->dataset);
    // Returns copies, so before keeps its values while the generators move on.
    const auto slices = [&] {
        std::vector<zemMath::TransformT<float>> result;
        for (std::size_t i = 0; i < 3; ++i) result.push_back(scene->getImageGeneratorSet(i)->colorGenerator->getSlice());
        return result;
    };
    const auto before = slices();
    // The transverse plane through the volume's middle covers its box; its
    // image has whole pixels of unit size.
    const auto bounds = a->dataset->getColorVolume(0)->getBounds();
    const float width = bounds.maximum.x - bounds.minimum.x, height = bounds.maximum.y - bounds.minimum.y;
    // The generator's slice is rounded down to whole units and the plane is not: a width of 16.7
    // would give 16 for the slice and 16.7 for the plane.
    EXPECT_EQ(before[2].getScaleFactor().x, std::floor(width));
    EXPECT_EQ(before[2].getScaleFactor().y, std::floor(height));
    EXPECT_NEAR(planes[2]->transform->getScaleFactor().x, width, 1e-4f);
    EXPECT_NEAR(planes[2]->transform->getScaleFactor().y, height, 1e-4f);

    a->dataset->setPlaneTransform({origin + Vector3<float>(0, 0, 0.3f), zemMath::IdentityRotation});
    EXPECT_NEAR(planes[2]->transform->getTranslation().z, origin.z + 0.3f, 1e-5f);
    const auto moved = slices();
    // The plane itself moved by 0.3 but the slices must be identical, hence the tolerance of 0: a
    // shift this small asks for no new image.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(moved[i].isEqual(before[i], 0.0f));
    }

    // Starts from the original position again, so the slices can differ through the turn alone. An
    // angle of 0.01 is already enough for new ones.
    a->dataset->setPlaneTransform({origin, Quaternion::fromAxisAngle(0.01f, {1, 0, 0})});
    // Turning about x leaves the sagittal plane (normal x, up from y) as it was.
    const auto turned = slices();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // True is expected for the sagittal plane and false for the other two, so a generator that
        // fails to turn is caught as well.
        EXPECT_EQ(Quaternion::isEquivalent(turned[i].getRotation(), before[i].getRotation()), i == 0);
    }
}

TEST(c3DSceneTest, PinSetGraphsHangByKind) {
    auto scene = std::make_shared<cScene3DUnderTest>();
    // The third child of the body space, the node named "Pins".
    const auto pinsNode = scene->getRootNode()->child(0)->child(2);
    auto user = std::make_shared<zemVolumeApp::cPinSet>("User3DPins", zemVolumeApp::PinSetType::User3D, nullptr,
                                                        nullptr);
    auto prosection = std::make_shared<zemVolumeApp::cPinSet>(
        "UserProsectionPins", zemVolumeApp::PinSetType::UserProsection, nullptr, nullptr);
    // Each set is told about the scene before its graph is hung; the type of the set then decides
    // which node it goes under.
    for (const auto& set : {user, prosection}) {
        set->addToScene(scene);
        scene->addPinSetGraph(set);
    }
    EXPECT_EQ(scene3DChildNames(*pinsNode), std::vector<std::string>{"User3DPins"});
    EXPECT_EQ(scene3DChildNames(*scene->getProsectionSpaceNode()), std::vector<std::string>{"UserProsectionPins"});

    // The scene refreshes its pins when the set's visible pins change.
    EXPECT_TRUE(user->visiblePinsChanged.hasListeners());

    // Taking a graph out drops its node and the scene's listener together, and leaves the other
    // set where it is.
    scene->removePinSetGraph(user);
    EXPECT_EQ(pinsNode->childCount(), 0u);
    EXPECT_FALSE(user->visiblePinsChanged.hasListeners());
    EXPECT_EQ(scene->getProsectionSpaceNode()->childCount(), 1u);
}

// The 3D view takes the pin sets out of its scene and lets the scene go
// while the dataset, the planes and the pin manager with a shown pin live
// on: the scene takes its dataset down as it goes, without laying out again
// the pins of a scene that is no longer shared.
TEST(c3DSceneTest, GoesWhileItsDatasetPlanesAndPinManagerLiveOn) {
    const auto a = scene3DDataset("A", true);
    const auto pins = std::make_shared<zemVolumeApp::cPinManager>();
    const auto user = std::make_shared<zemVolumeApp::cPinSet>("User3DPins", zemVolumeApp::PinSetType::User3D, nullptr,
                                                              nullptr);
    pins->registerPinSet(user, zemVolumeApp::PinSetType::User3D);
    const auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
    // A visible pin gives the scene something to lay out, which is the case the teardown has to
    // cope with.
    pin->setVisible(true);
    user->addPin(pin);
    const auto plane = std::make_shared<cPlane>(0, zemVolumeApp::planeColorForAxis(0), zemVolumeApp::axisNameForAxis(0),
                                                zemCore::cString());
    plane->setDrawState(PlaneDrawState::Image);

    auto scene = std::make_shared<cScene3DUnderTest>();
    scene->addPlane(plane);
    // The scene works with the manager's sets of the listed types, here just the user's 3D pins.
    scene->setPinManager(pins, {zemVolumeApp::PinSetType::User3D});
    scene->setDataset(a->dataset);
    // The graph comes out first and the set leaves the scene after it, the reverse of how they are
    // put in.
    scene->removePinSetGraph(user);
    user->removeFromScene(scene);
    // A weak pointer does not keep the scene alive, so after the reset it shows whether the
    // dataset, plane, pin set or manager, all still in scope, hold on to it.
    const std::weak_ptr<c3DScene> gone = scene;
    scene.reset();
    EXPECT_TRUE(gone.expired());
}
