/*
 * Tests how the node turns a dataset into a chain of transforms: the content is scaled, turned and
 * centred, then lifted to a height picked from the volume's size. Dataset files are written to a
 * scratch folder and loaded, so the bounds come from a loaded volume. A dataset reaches the node
 * either by a direct datasetChanged call or through the fake scene services that the fixture
 * installs. Several tests run one dataset after another on the same node, because what it keeps
 * between changes is part of what they check.
 */
#include "scenes/cXRTransformsNode.h"

#include "scenes/testing/cFakeSceneServices.h"

#include "volume/cVolumeAppDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/nodes/cTransform.h"
#include "core/math/Vector3.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Lumivor::cXRTransformsNode;
using LumivorTest::cFakeSceneServices;
using zemGraphics::cTransform;
using zemMath::Vector3;
using zemVolumeApp::cVolumeAppDataset;

// Bounds come through the volume's float rotation: millimetres within 1e-3.
void expectXRVectorNear(const Vector3<float>& actual, const Vector3<float>& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The content as every dataset change first leaves it: millimetres to
// metres, the dataset's z turned up.
void expectXRContentReset(const cTransform& content, const Vector3<float>& translation) {
    expectXRVectorNear(content.getScaleFactor(), {0.001f, 0.001f, 0.001f});
    EXPECT_FALSE(content.getRotation() != zemMath::Quaternion::fromAxisAngle(1.5707964f, {1.0f, 0.0f, 0.0f}));
    expectXRVectorNear(content.getTranslation(), translation);
}

// A dataset whose one colour volume is a single voxel of the given size,
// so that its world bounds run from 0 to the size on each axis; without a
// size the dataset has no colour volume.
class cXRTestDataset {
public:
    // A null voxelSize writes no files and loads nothing. The identifier is pasted into the JSON
    // unescaped, so it must hold no quotes or backslashes.
    explicit cXRTestDataset(const std::string& identifier, const Vector3<float>* voxelSize) {
        using namespace zemImagingTest;
        std::string description = R"({"identifier": ")" + identifier + R"(")";
        if (voxelSize) {
            sHeaderFields header;
            header.type = "UncompressedVolume";
            header.voxelSize[0] = voxelSize->x;
            header.voxelSize[1] = voxelSize->y;
            header.voxelSize[2] = voxelSize->z;
            Bytes file = typedHeader(header);
            put32(file, 1);
            put16(file, 7);
            writeFixtureFile(mFolder / "color.vol", file);
            writeFixtureFile(mFolder / "labels.vol", oneLabelMaskFile(1));
            description += R"(, "colorVolumes": ["color.vol"], "maskVolume": "labels.vol")";
        }
        dataset = std::make_shared<cVolumeAppDataset>(parseFixtureJson(description + "}"),
                                                      folderProducer(mFolder.path()));
        if (voxelSize) EXPECT_TRUE(dataset->loadVolumes(nullptr));
    }

    // Declared before the dataset, so the folder outlives this object's reference to the dataset
    // built on it.
    lumivorTesting::cScratchFolder mFolder;
    std::shared_ptr<cVolumeAppDataset> dataset;
};

class cXRTransformsNodeTest : public testing::Test {
protected:
    // The node member already exists when the services are installed. A test that needs a current
    // dataset from the start sets it before setUpNode(), where the node picks it up.
    void SetUp() override { Lumivor::installSceneServices(services); }
    void TearDown() override { Lumivor::installSceneServices(nullptr); }

    void setUpNode() { node->setUp(renderer, content); }

    std::shared_ptr<cFakeSceneServices> services = std::make_shared<cFakeSceneServices>();
    std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<cTransform> content = cTransform::create(u"VR_KVR");
    std::shared_ptr<cXRTransformsNode> node = std::make_shared<cXRTransformsNode>();
};

TEST_F(cXRTransformsNodeTest, SetUpAddsTheChainThenTheContent) {
    EXPECT_EQ(node->name().toStdString(), "XRTransforms");
    EXPECT_EQ(node->childCount(), 0u);
    setUpNode();
    const char* names[] = {"UserTranslation", "UserHeight", "UserRotation", "DatasetHeight", "Pose", "UserScale",
                           "VR_KVR"};
    ASSERT_EQ(node->childCount(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(node->child(i)->name().toStdString(), names[i]);
        EXPECT_EQ(node->child(i)->nodeType(), zemGraphics::NodeType::Transform);
    }
    EXPECT_EQ(node->child(6), content);
    EXPECT_EQ(node->child(3), node->getDatasetHeight());
}

TEST_F(cXRTransformsNodeTest, PlacesTheColourVolumeCentreAtItsHeight) {
    struct sCase {
        const char* name;
        Vector3<float> size;
        Vector3<float> contentTranslation;
        float height;
    };
    // The content translation is the volume's centre in metres, after the quarter turn, negated.
    // For the full body the centre (200, 150, 900) scales to (0.2, 0.15, 0.9), turns to (0.2,
    // -0.9, 0.15) and negates to (-0.2, 0.9, -0.15). Its height is half of 1.8 m; exactly 1500
    // still takes the fixed 1.22.
    const sCase cases[] = {
        // A full body (more than 1500 tall) stands on the floor from z 0.
        {"full body", {400.0f, 300.0f, 1800.0f}, {-0.2f, 0.9f, -0.15f}, 0.9f},
        // Not more than 1500: a specimen, centred at 1.22 whatever its size.
        {"1500 tall", {100.0f, 100.0f, 1500.0f}, {-0.05f, 0.75f, -0.05f}, 1.22f},
        {"small specimen", {200.0f, 60.0f, 80.0f}, {-0.1f, 0.04f, -0.03f}, 1.22f},
    };
    setUpNode();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cXRTestDataset data(c.name, &c.size);
        node->datasetChanged(data.dataset);
        expectXRContentReset(*content, c.contentTranslation);
        expectXRVectorNear(node->getDatasetHeight()->getTranslation(), {0.0f, c.height, 0.0f});
        expectXRVectorNear(node->getDatasetBounds().maximum, c.size, 1e-3f);
        EXPECT_EQ(node->getDataset(), data.dataset);
    }
}

// An empty dataset, and one without a colour volume (which has no bounds to
// place), reset the content and keep the height the last volume gave.
TEST_F(cXRTransformsNodeTest, DatasetWithoutVolumeOnlyResetsTheContent) {
    setUpNode();
    const Vector3<float> body{400.0f, 300.0f, 1800.0f};
    cXRTestDataset tall("tall", &body);
    cXRTestDataset noVolume("no volume", nullptr);
    for (const auto& dataset : {std::shared_ptr<cVolumeAppDataset>(), noVolume.dataset}) {
        SCOPED_TRACE(dataset ? "without colour volume" : "empty");
        // Going back to the tall dataset in each round gives both cases the same height and bounds
        // to keep.
        node->datasetChanged(tall.dataset);
        // Neither dataset here leads to this translation, so the zeros expected below show that a
        // reset took place.
        content->setTranslation(5.0f, 5.0f, 5.0f);
        node->datasetChanged(dataset);
        expectXRContentReset(*content, {0.0f, 0.0f, 0.0f});
        expectXRVectorNear(node->getDatasetHeight()->getTranslation(), {0.0f, 0.9f, 0.0f});
        expectXRVectorNear(node->getDatasetBounds().maximum, body, 1e-3f);
        EXPECT_EQ(node->getDataset(), dataset);
    }
}

TEST_F(cXRTransformsNodeTest, TheDatasetItHoldsChangesNothing) {
    setUpNode();
    const Vector3<float> body{400.0f, 300.0f, 1800.0f};
    cXRTestDataset tall("tall", &body);
    node->datasetChanged(tall.dataset);
    // Inverting makes the content plainly different from a reset one: scale 0.001 becomes 1000. A
    // second reset would bring 0.001 back and fail below.
    content->invert();
    const Vector3<float> inverted = content->getTranslation();
    node->datasetChanged(tall.dataset);
    expectXRVectorNear(content->getTranslation(), inverted);
    expectXRVectorNear(content->getScaleFactor(), {1000.0f, 1000.0f, 1000.0f}, 1e-3f);
}

TEST_F(cXRTransformsNodeTest, FollowsTheApplicationsCurrentDataset) {
    const Vector3<float> body{400.0f, 300.0f, 1800.0f};
    cXRTestDataset tall("tall", &body);
    services->setCurrentDataset(tall.dataset);
    setUpNode();
    EXPECT_EQ(node->getDataset(), tall.dataset);

    services->setCurrentDataset(nullptr);
    EXPECT_EQ(node->getDataset(), nullptr);

    // Dropping the node must also remove it from the services' followers, or a later dataset
    // change would still try to reach it.
    node.reset();
    EXPECT_EQ(services->followerCount(), 0u);
}

TEST_F(cXRTransformsNodeTest, WorldTransformIsKeptUntilTheDatasetChanges) {
    setUpNode();
    const Vector3<float> body{400.0f, 300.0f, 1800.0f};
    cXRTestDataset tall("tall", &body);
    node->datasetChanged(tall.dataset);

    // The chain down to the content, the content's own transform included.
    const Vector3<float> first = node->getWorldTransform().getTranslation();
    // The heights add up: 0.9 from DatasetHeight plus 0.9 from the content's own translation gives
    // 1.8.
    expectXRVectorNear(first, {-0.2f, 1.8f, -0.15f});
    node->getUserTranslation()->setTranslation(1.0f, 0.0f, 0.0f);
    expectXRVectorNear(node->getWorldTransform().getTranslation(), first);

    node->datasetChanged(nullptr);
    // The new result takes in the user's 1.0 in x and the kept height 0.9, while the content's
    // share is back to zero.
    expectXRVectorNear(node->getWorldTransform().getTranslation(), {1.0f, 0.9f, 0.0f});
}

TEST(cXRTransformsNodeAloneTest, WorldTransformNeedsASharedNode) {
    cXRTransformsNode node;
    // A node on the stack has no shared owner, and getWorldTransform needs a shared pointer to the
    // node itself; asking for one then throws.
    EXPECT_THROW(node.getWorldTransform(), std::bad_weak_ptr);
}

}  // namespace
