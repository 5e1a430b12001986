/*
 * Builds small scene graphs, renders them through a cRecordingRenderer and checks which pass drew
 * what, which state reached which node and which device calls were made. Results come back in two
 * ways: text lines appended to a Log, compared by content and order, and values that preRender or
 * postRender handlers copy out of the RenderState during traversal. Every test makes its own
 * renderer and graph, so nothing carries over between tests. Handlers capture test locals by
 * reference, so those locals have to outlive the render calls.
 */
#include "render/cRenderer.h"

#include "render/tests/RecordingDevice.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cNormals.h"
#include "scene/nodes/cTranslation.h"
#include "scene/nodes/cVertexCoordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace renderTest;
using zemMath::Matrix4;
using zemMath::Vector3;
using zemMath::Vector4;

// A node that stands for a shape: it asks the pass filter the way the
// drawing handlers do and notes in which pass it drew.
struct sProbe {
    std::shared_ptr<cNode> node;
    // Pass indices in the order the draws happened. Nothing clears the list, so a second frame
    // would append to it.
    std::vector<int> passes;
};

// The handler keeps a raw pointer to the probe because the probe owns the node and the node owns
// the handler; a shared pointer there would form a cycle. The caller must therefore hold the
// returned probe for as long as the graph is rendered, even though the parent already keeps the
// node. The log may be null, in which case draws are noted in passes alone.
std::shared_ptr<sProbe> addProbe(cRecordingRenderer& renderer, const std::shared_ptr<cNode>& parent, Log* log,
                                 const std::string& name, int triangles = 0) {
    auto probe = std::make_shared<sProbe>();
    probe->node = cNode::create(NodeType::VertexWeights, name.c_str());
    probe->node->preRender.addHandler([&renderer, log, name, triangles, raw = probe.get()](cNode&, RenderState& state) {
        // Comes before the filter, so it also runs on visits where the shape is then rejected.
        renderer.updateMaterialConstants(state);
        if (!renderer.isDrawnInCurrentPass(state)) return;
        raw->passes.push_back(renderer.passIndex);
        // Added after the filter, so a shape's triangles count in the pass that draws it and not
        // in passes that merely visit it.
        state.triangleCount += triangles;
        if (log) log->push_back("drawn " + name);
    });
    parent->addNode(probe->node);
    return probe;
}

std::shared_ptr<cMaterial> materialWithTransparency(float transparency) {
    auto material = cMaterial::create();
    material->setTransparency(transparency);
    return material;
}

// Indices in the expected lists: 0 is the opaque pass, 1 the transparent pass and 2 the overlay
// pass.
TEST(cRendererTest, PassesDrawEachShapeOnceInItsOwnPass) {
    Log log;
    cRecordingRenderer renderer(&log);
    auto root = cSeparator::create();
    auto opaque = addProbe(renderer, root, &log, "opaque");

    auto glass = cSeparator::create();
    // Pass mode 1 moves the whole group to the transparent pass; no material in it is transparent,
    // yet inGlass is expected in pass 1.
    glass->setPassMode(1);
    root->addNode(glass);
    auto inGlass = addProbe(renderer, glass, &log, "inGlass");
    // Follows the transparent separator: opaque geometry that must not show
    // up again in the transparent pass.
    auto afterGlass = addProbe(renderer, root, &log, "afterGlass");

    auto halfGroup = cSeparator::create();
    root->addNode(halfGroup);
    halfGroup->addNode(materialWithTransparency(0.5f));
    auto half = addProbe(renderer, halfGroup, &log, "half");

    auto invisibleGroup = cSeparator::create();
    root->addNode(invisibleGroup);
    // Upper boundary of transparency: at 1.0 the shape is drawn in no pass, while 0.999 below
    // still counts as visible and goes to pass 1.
    invisibleGroup->addNode(materialWithTransparency(1.0f));
    auto invisible = addProbe(renderer, invisibleGroup, &log, "invisible");
    auto almostGroup = cSeparator::create();
    root->addNode(almostGroup);
    almostGroup->addNode(materialWithTransparency(0.999f));
    auto almost = addProbe(renderer, almostGroup, &log, "almost");

    auto onTopGroup = cSeparator::create();
    root->addNode(onTopGroup);
    auto always = cRenderOption::create();
    // A depth test that always passes, combined with no depth writing, is what puts this group
    // into pass 2.
    always->depthFunction = DepthFunction::Always;
    always->depthWrite = DepthWrite::NoWrite;
    onTopGroup->addNode(always);
    auto onTop = addProbe(renderer, onTopGroup, &log, "onTop");

    auto opaqueOnly = cSeparator::create();
    // Pass mode 0 keeps the group out of the transparent pass, and its half transparent material
    // keeps it out of the opaque one. The two exclude each other, so the shape is expected in no
    // pass.
    opaqueOnly->setPassMode(0);
    root->addNode(opaqueOnly);
    opaqueOnly->addNode(materialWithTransparency(0.5f));
    auto lost = addProbe(renderer, opaqueOnly, &log, "lost");

    renderer.render(root);

    // Whole lists are compared, so a shape drawn twice, for example {0, 1} in place of {0}, fails
    // just like a missing one.
    const std::map<std::string, std::pair<std::shared_ptr<sProbe>, std::vector<int>>> expected{
        {"opaque", {opaque, {0}}}, {"inGlass", {inGlass, {1}}}, {"afterGlass", {afterGlass, {0}}},
        {"half", {half, {1}}},     {"invisible", {invisible, {}}}, {"almost", {almost, {1}}},
        {"onTop", {onTop, {2}}},   {"lost", {lost, {}}}};
    for (const auto& [name, entry] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(entry.first->passes, entry.second);
    }
    // Blending is off for the opaque pass only.
    std::vector<std::string> blends;
    // rfind with start position 0 can match only at the beginning of the line, which makes it a
    // prefix test.
    std::copy_if(log.begin(), log.end(), std::back_inserter(blends),
                 [](const std::string& line) { return line.rfind("blend", 0) == 0; });
    EXPECT_EQ(blends, (std::vector<std::string>{"blend off", "blend on", "blend on"}));
}

TEST(cRendererTest, TransparentFlagSetByASeparatorStaysInsideIt) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    auto glass = cSeparator::create();
    glass->setPassMode(1);
    root->addNode(glass);
    glass->addNode(cNode::create(NodeType::VertexWeights, "leaf"));
    // Starts as true, the opposite of the expected value, so the check also fails if the handler
    // never runs in the transparent pass.
    bool flagAfter = true;
    auto after = cNode::create(NodeType::VertexWeights, "after");
    after->preRender.addHandler([&](cNode&, RenderState& state) {
        // Restricted to pass 1 because that is where the flag could leak; a visit in another pass
        // must not overwrite the reading.
        if (renderer.passIndex == 1) flagAfter = state.transparentPass;
    });
    root->addNode(after);
    bool flagInside = false;
    glass->child(0)->preRender.addHandler([&](cNode&, RenderState& state) { flagInside = state.transparentPass; });

    renderer.render(root);

    EXPECT_TRUE(renderer.needsTransparentPass);
    EXPECT_TRUE(flagInside);
    EXPECT_FALSE(flagAfter);

    // An empty transparent separator has no group to restore after, and its
    // flag still must not reach the siblings that follow it.
    glass->removeAllNodes();
    // The first frame left this false, so it has to be set again or the second check would pass
    // without a new reading.
    flagAfter = true;
    renderer.render(root);
    EXPECT_FALSE(flagAfter);
}

TEST(cRendererTest, GroupRestoresStateAndResendsOnlyWhatChanged) {
    Log log;
    cRecordingRenderer renderer(&log);
    auto root = cSeparator::create();
    auto group = cSeparator::create();
    root->addNode(group);
    auto material = cMaterial::create();
    group->addNode(material);
    auto option = cRenderOption::create();
    option->depthFunction = DepthFunction::Greater;
    option->depthWrite = DepthWrite::NoWrite;
    group->addNode(option);
    auto face = cFaceRenderOption::create();
    face->faceCulling = FaceCulling::CCW;
    group->addNode(face);
    auto move = cTranslation::create();
    move->setTranslation({1, 2, 3});
    group->addNode(move);

    // Serves only as proof that the handler ran. It is compared with null and not dereferenced
    // after the frame.
    const RenderState* inside = nullptr;
    cMaterial* materialInside = nullptr;
    float xInside = 0;
    // postRender sees the state after the group's children have changed it and before it is
    // restored, so the group's own material and translation are still in place.
    group->postRender.addHandler([&](cNode&, RenderState& state) {
        inside = &state;
        materialInside = state.material;
        // Row 0, column 3 holds the x part of the translation: 1 inside the group after the move
        // by {1, 2, 3}, and 0 again for the sibling after it.
        xInside = state.modelView[0](0, 3);
    });
    // A leaf's changes stay for its following siblings.
    auto leafMaterial = cMaterial::create();
    root->addNode(leafMaterial);
    cMaterial* materialAfterGroup = nullptr;
    cMaterial* materialAfterLeaf = nullptr;
    // Never and -1 are values the test does not expect, so an unvisited handler cannot look like a
    // correct restore.
    DepthFunction depthAfter = DepthFunction::Never;
    float xAfter = -1;
    auto afterGroup = cNode::create(NodeType::VertexWeights, "");
    // Index 1 places the node between the group and leafMaterial. Appended at the end, it would
    // see the leaf's material instead of the restored default.
    root->insertNode(afterGroup, 1);
    afterGroup->preRender.addHandler([&](cNode&, RenderState& state) {
        materialAfterGroup = state.material;
        depthAfter = state.renderOption.depthFunction;
        xAfter = state.modelView[0](0, 3);
    });
    auto afterLeaf = cNode::create(NodeType::VertexWeights, "");
    root->addNode(afterLeaf);
    afterLeaf->preRender.addHandler([&](cNode&, RenderState& state) { materialAfterLeaf = state.material; });

    renderer.render(root);

    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(materialInside, material.get());
    EXPECT_EQ(xInside, 1.0f);
    EXPECT_EQ(materialAfterGroup, &renderer.defaultMaterial);
    EXPECT_EQ(depthAfter, DepthFunction::Less);
    EXPECT_EQ(xAfter, 0.0f);
    EXPECT_EQ(materialAfterLeaf, leafMaterial.get());

    // The group's pop: the translation changed the model-view, so the
    // transforms go again; the lights did not change, so they do not. The
    // rasterizer and depth state are always put back.
    const auto pop = std::find(log.begin(), log.end(), "depth 4 2");
    ASSERT_NE(pop, log.end());
    // Takes the six lines after the group's depth change, so at least six must follow it. The
    // first two still come from inside the group, from the face option and the translation; the
    // restore begins with the second "transforms". Since the sequence is compared exactly, a
    // resend of the lights in between would fail the test.
    const std::vector<std::string> tail(pop + 1, pop + 7);
    // Render mode 0: the base renderer's default option keeps the device's mode.
    EXPECT_EQ(tail, (std::vector<std::string>{"rasterizer cull 1 mode 0", "transforms", "transforms",
                                              "rasterizer cull 0 mode 0", "depth 1 1", "rasterizer cull 0 mode 0"}));
}

TEST(cRendererTest, LeafChangesOfASwitchChildStayAndHiddenChildrenAreReleased) {
    Log log;
    cRecordingRenderer renderer(&log);
    // The key reappears in the fake texture's log line, which shows that the release was made for
    // this renderer's context.
    renderer.setContextKey(7);
    auto root = cSeparator::create();
    auto choice = cSwitch::create();
    root->addNode(choice);
    auto hidden = cTexture::create();
    hidden->setImage(std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(1, 1),
                                                          zemImaging::PixelFormat::RGBA, 0, nullptr));
    hidden->releaseWhenHidden = true;
    hidden->setContextObject(std::make_shared<cFakeTexture>(hidden, &log));
    choice->addNode(hidden);
    auto chosen = cMaterial::create();
    choice->addNode(chosen);
    // Selects the second child, so the texture at index 0 is the hidden one.
    choice->setWhich(1);
    cMaterial* after = nullptr;
    auto probe = cNode::create(NodeType::VertexWeights, "");
    probe->preRender.addHandler([&](cNode&, RenderState& state) { after = state.material; });
    root->addNode(probe);

    renderer.render(root);

    // Unlike a separator, the switch does not restore state afterwards: the chosen material still
    // applies to the switch's next sibling.
    EXPECT_EQ(after, chosen.get());
    EXPECT_EQ(std::count(log.begin(), log.end(), "texture release 7"), 1);
    EXPECT_FALSE(hidden->hasContextObjects());
}

TEST(cRendererTest, DisabledRootDrawsNothingAndReleasesItsSubtreeWhenAsked) {
    Log log;
    cRecordingRenderer renderer(&log);
    renderer.setContextKey(3);
    auto root = cSeparator::create();
    auto texture = cTexture::create();
    texture->setImage(std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(1, 1),
                                                           zemImaging::PixelFormat::RGBA, 0, nullptr));
    texture->setContextObject(std::make_shared<cFakeTexture>(texture, &log));
    root->addNode(texture);
    auto probe = addProbe(renderer, root, &log, "probe");
    root->setEnabled(false);

    renderer.render(root);
    EXPECT_TRUE(probe->passes.empty());
    EXPECT_TRUE(texture->hasContextObjects());  // not asked to

    // The flag is set on the root alone, not on the texture, so the release has to travel down the
    // disabled subtree.
    root->releaseWhenHidden = true;
    renderer.render(root);
    EXPECT_EQ(std::count(log.begin(), log.end(), "texture release 3"), 1);
    EXPECT_FALSE(texture->hasContextObjects());
}

TEST(cRendererTest, StatisticsFollowTheInjectedClockAndCountTrianglesPerPass) {
    cRecordingRenderer renderer;
    double now = 100.0;
    // With one second per reading, the difference between two readings equals the number of steps
    // between them: 101 to 102 gives 1.0, 101 to 105 gives 4.0. Such small whole numbers are exact
    // in float, which is why the times can be compared with EXPECT_EQ.
    renderer.clock = [&now] { return now += 1.0; };  // each reading one second later
    auto root = cSeparator::create();
    const auto a = addProbe(renderer, root, nullptr, "a", 10);
    auto glass = cSeparator::create();
    glass->setPassMode(1);
    root->addNode(glass);
    const auto b = addProbe(renderer, glass, nullptr, "b", 5);

    renderer.render(root);

    EXPECT_EQ(renderer.stageTriangleCount(cRenderer::OpaquePass), 10);
    EXPECT_EQ(renderer.stageTriangleCount(cRenderer::TransparentPass), 5);
    EXPECT_EQ(renderer.stageTriangleCount(cRenderer::OverlayPass), 0);
    // The sum over the passes, 10 + 5 + 0.
    EXPECT_EQ(renderer.stageTriangleCount(cRenderer::WholeFrame), 15);
    EXPECT_EQ(renderer.stageTime(cRenderer::FrameSetUp), 1.0f);
    EXPECT_EQ(renderer.stageTime(cRenderer::OpaquePass), 1.0f);
    EXPECT_EQ(renderer.stageTime(cRenderer::OverlayPass), 0.0f);
    // Start, set-up, three marks (opaque, transparent) and the end: five seconds.
    EXPECT_EQ(renderer.stageTime(cRenderer::WholeFrame), 4.0f);

    // The frame leaves baseState reset for the next camera.
    EXPECT_EQ(renderer.baseState.triangleCount, 0);
    EXPECT_EQ(renderer.baseState.material, nullptr);
    EXPECT_TRUE(renderer.baseState.modelView[0] == Matrix4());
}

TEST(cRendererTest, ProgramNodeGetsDefaultTextsOnceAndIsRestoredAfterItsGroup) {
    Log log;
    cRecordingRenderer renderer(&log);
    auto root = cSeparator::create();
    auto group = cSeparator::create();
    root->addNode(group);
    auto program = std::make_shared<cShaderProgram>("custom");
    // Only the pixel text is set. The missing vertex text is expected to be filled from the
    // defaults, while the node's own text is left alone.
    program->setPixelShaderText("own ps");
    group->addNode(program);
    int changing = 0;
    int changed = 0;
    renderer.programChanging.addHandler([&](cRenderer&, RenderState&) { ++changing; });
    renderer.programChanged.addHandler([&](cRenderer&, RenderState&) { ++changed; });
    cShaderProgram* after = nullptr;
    auto probe = cNode::create(NodeType::VertexWeights, "");
    probe->preRender.addHandler([&](cNode&, RenderState& state) { after = state.shaderProgram; });
    root->addNode(probe);

    renderer.render(root);
    // The second frame shows that programs are not created again: the creation count checked below
    // stays at 2. Both event counters add up over the two frames.
    renderer.render(root);

    EXPECT_EQ(program->vertexShaderText().utf8(), std::string("default vs"));
    EXPECT_EQ(program->pixelShaderText().utf8(), std::string("own ps"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "create program"), 2);  // the default's and the node's, once each
    auto* contextProgram = dynamic_cast<cFakeProgram*>(program->contextObject().get());
    ASSERT_NE(contextProgram, nullptr);
    // Compares addresses: the node's program must be linked to the very context object of the
    // default program, not to an equal one.
    EXPECT_EQ(contextProgram->partner, renderer.defaultProgram->contextObject().get());
    EXPECT_EQ(after, renderer.defaultProgram.get());
    // Per frame: the program node and the restore change the program, and
    // the pass start announces its program too.
    EXPECT_EQ(changing, 4);
    EXPECT_EQ(changed, 6);
}

TEST(cRendererTest, TransparencyRendererTakesThePassesAndResolvesOnce) {
    Log log;
    cRecordingRenderer renderer(&log);
    renderer.setTransparencyEnabled(true);
    const auto first = renderer.transparencyRenderer;
    // Enabling twice must keep the existing object, which the address comparison below confirms.
    renderer.setTransparencyEnabled(true);
    EXPECT_EQ(renderer.transparencyRenderer, first);
    auto root = cSeparator::create();
    auto glass = cSeparator::create();
    // The group has no children, yet pass 1 is still expected in the log.
    glass->setPassMode(1);
    root->addNode(glass);

    renderer.render(root);

    std::vector<std::string> oit;
    std::copy_if(log.begin(), log.end(), std::back_inserter(oit),
                 [](const std::string& line) { return line.rfind("oit", 0) == 0; });
    // The exact list fixes the order as well: the size comes before the passes, and a single
    // resolve follows the last of them.
    EXPECT_EQ(oit, (std::vector<std::string>{"oit size 64x48", "oit pass 0", "oit pass 1", "oit resolve"}));
    renderer.setTransparencyEnabled(false);
    EXPECT_EQ(renderer.transparencyRenderer, nullptr);
    // Disabling again with no transparency renderer left must be harmless and leave the pointer
    // null.
    renderer.setTransparencyEnabled(false);
    EXPECT_EQ(renderer.transparencyRenderer, nullptr);
}

TEST(cRendererTest, VertexAttributeNodesFeedTheStateWithinTheirGroup) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    auto group = cSeparator::create();
    root->addNode(group);
    auto coordinates = cVertexCoordinates::create("c");
    coordinates->coordinates.append({1, 2, 3});
    group->addNode(coordinates);
    auto normals = cNormals::create("n");
    group->addNode(normals);
    // Untyped pointers are enough because addresses are compared: the state must refer to the
    // nodes' own arrays, not to copies.
    const void* seenCoordinates = nullptr;
    const void* seenTangents = nullptr;
    const void* seenNormals = nullptr;
    auto inside = cNode::create(NodeType::VertexWeights, "");
    inside->preRender.addHandler([&](cNode&, RenderState& state) {
        seenCoordinates = state.coordinates;
        // Tangents come from the coordinates node too. None were added, so the state is expected
        // to point at the array even when it is empty.
        seenTangents = state.tangents;
        seenNormals = state.normals;
    });
    group->addNode(inside);
    // Starts at an arbitrary non-null address, so the final null proves that the handler ran and
    // that the coordinates were withdrawn when the group ended.
    const void* after = &renderer;
    auto outside = cNode::create(NodeType::VertexWeights, "");
    outside->preRender.addHandler([&](cNode&, RenderState& state) { after = state.coordinates; });
    root->addNode(outside);

    renderer.render(root);

    EXPECT_EQ(seenCoordinates, &coordinates->coordinates);
    EXPECT_EQ(seenTangents, &coordinates->tangents);
    EXPECT_EQ(seenNormals, &normals->normals);
    EXPECT_EQ(after, nullptr);
}

}  // namespace
