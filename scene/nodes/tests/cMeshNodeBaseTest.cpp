/*
 * Tests what a mesh node adds to a plain node, using a triangle mesh node as the concrete type.
 * The node holds a transform, material, face render option and two textures outside its child
 * list. Type lookups consult these before the children, and context object queries and releases
 * take in the textures as well. The last test follows a hit from the node's ids and the call's
 * arguments into the hit object.
 */
#include "scene/nodes/cMeshNodeBase.h"

#include "scene/hits/HitTypeInfo.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scene/nodes/tests/NodeTestSupport.h"

#include "geometry/cTriangleMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sceneTest::cRecordingContextObject;
using zemCore::cString;
using zemGraphics::cMeshNodeBase;
using zemGraphics::cNode;
using zemGraphics::cTexture;
using zemGraphics::cTriangleMeshNode;
using zemGraphics::NodeType;
using zemMath::Vector3;

// Each call makes a new mesh and node, so tests share nothing. A default-constructed mesh is
// enough, as no test here looks at geometry.
std::shared_ptr<cTriangleMeshNode> meshNode() {
    return cTriangleMeshNode::create(std::make_shared<ulkGeometry::cTriangleMesh>(), cString("model"));
}

TEST(cMeshNodeBaseTest, OwnNodesStartDisabledOutsideTheChildren) {
    const auto node = meshNode();
    EXPECT_EQ(node->childCount(), 0u);
    ASSERT_NE(node->ownTransform(), nullptr);
    ASSERT_NE(node->ownMaterial(), nullptr);
    ASSERT_NE(node->ownFaceRenderOption(), nullptr);
    EXPECT_FALSE(node->ownTransform()->isEnabled());
    EXPECT_FALSE(node->ownMaterial()->isEnabled());
    EXPECT_FALSE(node->ownFaceRenderOption()->isEnabled());
    EXPECT_TRUE(node->ownMaterial()->name().isEmpty());
    // The node's own option culls CW, unlike one from cFaceRenderOption::create(), which starts
    // with None.
    EXPECT_EQ(node->ownFaceRenderOption()->faceCulling, zemGraphics::FaceCulling::CW);
    EXPECT_EQ(node->ownFaceRenderOption()->faceLighting, zemGraphics::FaceLighting::Front);
    EXPECT_EQ(node->ownTransform()->getTranslation(), Vector3<float>());
}

TEST(cMeshNodeBaseTest, FindsItsOwnNodesWithoutSearching) {
    const auto node = meshNode();
    // These children are rivals of the same types as the own nodes, so a lookup that searched the
    // children first would return the wrong one. The order matters later: the transform sits at
    // index 1.
    node->addNode(zemGraphics::cMaterial::create());
    node->addNode(zemGraphics::cTransform::create(cString("child transform")));
    node->addNode(zemGraphics::cFaceRenderOption::create());
    const auto childTexture = node->addNode(cTexture::create());

    // (type, expected) for each own node: the own one wins over a child, enabled or not.
    const std::pair<NodeType, std::shared_ptr<cNode>> own[] = {
        {NodeType::Material, node->ownMaterial()},
        {NodeType::Transform, node->ownTransform()},
        {NodeType::FaceRenderOption, node->ownFaceRenderOption()},
        {NodeType::Texture, node->texture()},
    };
    for (const auto& [type, expected] : own) {
        SCOPED_TRACE(cNode::nodeTypeName(type).toStdString());
        EXPECT_EQ(node->findNodeByType(type, false), expected);
        EXPECT_EQ(node->findNodeByType(type, true), expected);
    }

    // Removing the textures one at a time exposes the lookup order: texture(), then
    // normalTexture(), then the children.
    node->setTexture(nullptr);
    EXPECT_EQ(node->findNodeByType(NodeType::Texture, false), node->normalTexture());
    node->setNormalTexture(nullptr);
    EXPECT_EQ(node->findNodeByType(NodeType::Texture, false), childTexture) << "without textures: the children";
    EXPECT_EQ(node->findNodeByType(NodeType::Sphere, true), nullptr);
    // Names match regardless of case: "CHILD TRANSFORM" finds the child named "child transform".
    EXPECT_EQ(node->findNodeByName(cString("CHILD TRANSFORM"), false), node->child(1));
}

TEST(cMeshNodeBaseTest, ContextObjectsOfTheTexturesCount) {
    // The recording objects write into this vector, so it is declared before the node and outlives
    // it.
    std::vector<std::string> log;
    const auto node = meshNode();
    EXPECT_FALSE(node->hasContextObjects());

    node->normalTexture()->setContextObject(std::make_shared<cRecordingContextObject>("normal", log));
    EXPECT_TRUE(node->hasContextObjects()) << "the normal texture's mirror alone";

    node->texture()->setContextObject(std::make_shared<cRecordingContextObject>("color", log));
    const auto child = node->addNode(cNode::create(NodeType::Separator, cString()));
    child->setContextObject(std::make_shared<cRecordingContextObject>("child", log));
    node->setContextObject(std::make_shared<cRecordingContextObject>("node", log));
    // The listener writes to the same log as the context objects, which makes the order between
    // releases and the event visible.
    node->contextReleased.addListener(1, [&](cNode&) { log.push_back("released"); });

    node->releaseContextObjects(4);
    // The argument 4 reaches every object. The textures go first, then the node's own object, then
    // the child's, and the event comes last, so a listener runs when all of them have been
    // released.
    EXPECT_EQ(log, (std::vector<std::string>{"color:4", "normal:4", "node:4", "child:4", "released"}));
    EXPECT_FALSE(node->hasContextObjects());
}

TEST(cMeshNodeBaseTest, CreateHitRecordsTheMeshHit) {
    const auto node = meshNode();
    // The ids are set before createHit because the hit is checked against them below: 1234 comes
    // back from object(), and the pair 1 and 0 satisfies matches.
    node->hitObjectId = 1234;
    node->hitGroupId = 1;
    node->hitElementId = 0;
    const auto query = std::make_shared<zemGraphics::HitTypeInfoRay>(zemMath::TransformT<float>(), Vector3<float>(),
                                                                     Vector3<float>(0, 0, 1));
    // The numbers fit together: 2.5 along (0, 0, 1) from the zero vector is (0, 0, 2.5), and the
    // normal points back against that direction.
    const auto hit = node->createHit(2.5f, Vector3<float>(0, 0, 2.5f), Vector3<float>(0, 0, -1), -1, 7, query);
    EXPECT_EQ(hit->node(), node);
    EXPECT_EQ(hit->distance(), 2.5f);
    EXPECT_EQ(hit->location(), Vector3<float>(0, 0, 2.5f));
    EXPECT_EQ(hit->normal(), Vector3<float>(0, 0, -1));
    // The mesh index of -1 is kept as passed, not rejected or clamped.
    EXPECT_EQ(hit->meshIndex, -1);
    EXPECT_EQ(hit->primitiveIndex, 7);
    // Compares pointers, so the hit must share the query object, not hold a copy.
    EXPECT_EQ(hit->hitTypeInfo(), query);
    EXPECT_EQ(hit->object(), 1234);
    EXPECT_TRUE(hit->matches(1, 0));
}

}  // namespace
