/*
 * Draws meshes, indexed sets, splines and mesh collections through a recording renderer and judges
 * them by the lines in its log and by the counters in the render state. The fixture ties one log,
 * renderer, state and material together; a test picks the pass, calls a render method and reads
 * the log. Material set-ups go into the same log as the draws. Several tests also check that the
 * model-view matrix, render mode or material is put back after drawing.
 */
#include "render/cRenderer.h"

#include "core/math/cHermiteSpline.h"
#include "geometry/cTriangleMesh.h"
#include "render/tests/RecordingDevice.h"
#include "scene/nodes/cIndexedTriangleSet.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cStateInvariantMeshCollection.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scene/nodes/cVertexSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace renderTest;
using namespace zemGraphics;
using zemMath::Vector3;

// Records the material values each draw is set up with.
class cMaterialRecorder : public cRecordingRenderer {
public:
    // The log is kept as a plain pointer here, in the base class and in the sets made by the
    // factory, so it must outlive the renderer.
    explicit cMaterialRecorder(Log* log) : cRecordingRenderer(log), mLog(log) {
        meshSetFactory = [log](int keep) {
            auto set = std::make_unique<cFakeVertexSet>(zemCore::cArray<Vector3<float>>(), false, 0, log);
            set->keepSourceData = keep;
            return set;
        };
    }
    void updateMaterialConstants(RenderState& state) override {
        // The base class does its own set-up first; the override only adds a line, and adds none
        // without a material.
        cRecordingRenderer::updateMaterialConstants(state);
        if (!state.material) return;
        const auto& d = state.material->diffuseColor();
        const auto& e = state.material->emissiveColor();
        // Only the red channels are logged, so tests have to vary red. std::to_string prints six
        // decimals: 0.25 becomes 0.250000.
        mLog->push_back("diffuse " + std::to_string(d.red) + " emissive " + std::to_string(e.red));
    }

private:
    Log* mLog;
};

// A strip of count triangles, each its own three corners.
std::shared_ptr<cTriangleMeshNode> strip(unsigned count) {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    for (unsigned i = 0; i < count; ++i) {
        const float x = static_cast<float>(i);
        mesh->vertices().append({x, 0, 0});
        mesh->vertices().append({x + 1, 0, 0});
        mesh->vertices().append({x, 1, 0});
        // Triangle 1 uses vertices 3, 4 and 5. No corner is shared, so count triangles give 3 x
        // count indices, and the bounds run from the origin to (count, 1, 0).
        mesh->triangles().append({3 * i, 3 * i + 1, 3 * i + 2});
    }
    return std::make_shared<cTriangleMeshNode>(mesh, cTexture::create(), cTexture::create(), "strip");
}

int drawCount(const Log& log) {
    // rfind from position 0 can match only at the start of the line, so this is a prefix test.
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("draw ", 0) == 0; }));
}

// The log is declared before the renderer that takes its address. The state holds only a raw
// material pointer, which the shared pointer beside it keeps valid.
struct sRendererFixture {
    Log log;
    cMaterialRecorder renderer{&log};
    RenderState state;
    std::shared_ptr<cMaterial> material = std::make_shared<cMaterial>("m");
    sRendererFixture() {
        renderer.passIndex = cRenderer::Opaque;
        state.material = material.get();
    }
};

TEST(cRendererMeshTest, TheBudgetSkipsOnlyTheMeshThatWouldPassIt) {
    sRendererFixture f;
    f.state.triangleLimit = 1000;
    // With a limit of 1000, 800 is drawn, 800 + 300 = 1100 is skipped and raises the flag, and 800
    // + 100 = 900 still fits. The flag stays set after that last draw.
    const unsigned sizes[] = {800, 300, 100};
    const int expectedDraws[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        f.renderer.renderTriangleMesh(strip(sizes[i]), f.state);
        EXPECT_EQ(drawCount(f.log), expectedDraws[i]) << sizes[i];
        EXPECT_EQ(f.renderer.triangleLimitReached, i >= 1) << sizes[i];
    }
    // The skipped 300 triangles are not charged.
    EXPECT_EQ(f.state.triangleCount, 900);
}

TEST(cRendererMeshTest, TheTraversalHandsMeshNodesToTheirDrawing) {
    sRendererFixture f;
    f.renderer.applyNode(strip(2), f.state);
    EXPECT_EQ(drawCount(f.log), 1);
    EXPECT_EQ(f.state.triangleCount, 2);

    auto collection = cStateInvariantMeshCollection::create();
    collection->meshes().append(strip(3));
    f.renderer.applyNode(collection, f.state);
    EXPECT_EQ(drawCount(f.log), 2);
    // The collection charges its member's 3 triangles on top of the 2 drawn before.
    EXPECT_EQ(f.state.triangleCount, 5);
}

TEST(cRendererMeshTest, ABoundingBoxIsALineCubeAroundTheMeshAndLeavesTheStateAsItWas) {
    sRendererFixture f;
    auto boxed = strip(2);  // bounds (0, 0, 0) to (2, 1, 0)
    boxed->showBoundingBox = true;
    const zemMath::Matrix4 modelView = f.state.modelView[0];

    f.renderer.applyNode(boxed, f.state);
    std::vector<std::string> drawn;
    std::copy_if(f.log.begin(), f.log.end(), std::back_inserter(drawn),
                 [](const std::string& line) { return line.rfind("draw ", 0) == 0; });
    // The cube's line strip first, then the mesh.
    ASSERT_EQ(drawn.size(), 2u);
    // Topology 2 is a line strip: 16 indices that start after the cube's 36 filled ones.
    EXPECT_EQ(drawn[0], "draw 2 indexed 16 36");
    // Two triangles give 6 indices. Only the start of the line is compared, which leaves the start
    // index open.
    EXPECT_EQ(drawn[1].rfind("draw 3 indexed 6", 0), 0u) << drawn[1];
    EXPECT_EQ(f.state.modelView[0], modelView);
    // The box is drawn as lines, so the render mode has to be put back as well as the matrix.
    EXPECT_EQ(f.state.renderOption.renderMode, RenderMode::Polygonal);

    // A boxed collection member draws its box after itself, and the
    // collection puts the model-view back.
    f.log.clear();
    auto collection = cStateInvariantMeshCollection::create();
    collection->meshes().append(boxed);
    f.renderer.applyNode(collection, f.state);
    EXPECT_EQ(drawCount(f.log), 2);
    EXPECT_EQ(f.state.modelView[0], modelView);
    EXPECT_EQ(f.state.renderOption.renderMode, RenderMode::Polygonal);
}

TEST(cRendererMeshTest, IndexedSetsDrawOnceAndChargeOnlyThePassThatDrawsThem) {
    sRendererFixture f;
    zemCore::cArray<Vector3<float>> corners;
    // Only draw counts and indices are checked here, so the positions need not form a proper
    // triangle.
    for (float x : {0.f, 1.f, 0.f}) corners.append({x, x == 0.f ? 0.f : 1.f, 0});
    auto first = cIndexedTriangleSet::create("first");
    first->coordIndex.append({0, 1, 2});
    auto second = cIndexedTriangleSet::create("second");
    second->coordIndex.append({0, 1, 2});

    // Waiting for the transparent pass: no draw and nothing charged now.
    f.state.coordinates = &corners;
    // The state is marked for the transparent pass while the renderer is in the opaque one. The
    // set must be put off, and the coordinates kept for the later pass.
    f.state.transparentPass = true;
    f.renderer.renderIndexedTriangleSet(first, f.state);
    EXPECT_EQ(drawCount(f.log), 0);
    EXPECT_EQ(f.state.triangleCount, 0);
    EXPECT_TRUE(f.renderer.needsTransparentPass);
    EXPECT_EQ(f.state.coordinates, &corners);

    f.renderer.passIndex = cRenderer::Transparent;
    f.renderer.renderIndexedTriangleSet(first, f.state);
    // Drawing the first set uses up the coordinates and clears the pointer, so the second has
    // nothing to draw and charges nothing.
    f.renderer.renderIndexedTriangleSet(second, f.state);
    EXPECT_EQ(drawCount(f.log), 1);
    // The draw is also the last line, so the second call logged nothing after it.
    EXPECT_EQ(f.log.back(), "draw 3 indexed 3 0");
    EXPECT_EQ(f.state.triangleCount, 1);
    EXPECT_EQ(f.state.coordinates, nullptr);
}

TEST(cRendererMeshTest, VertexSplinesDrawAsLinesInTheirOwnPassOnly) {
    sRendererFixture f;
    auto spline = std::make_shared<zemMath::cHermiteSpline<Vector3<float>>>();
    spline->appendControlPoint({0, 0, 0}, {1, 0, 0});
    spline->appendControlPoint({1, 0, 0}, {1, 0, 0});
    auto node = cVertexSpline::create(spline, "curve");
    f.state.transparentPass = true;

    f.renderer.renderVertexSpline(node, f.state);
    EXPECT_EQ(drawCount(f.log), 0);

    f.renderer.passIndex = cRenderer::Transparent;
    f.renderer.renderVertexSpline(node, f.state);
    EXPECT_EQ(drawCount(f.log), 1);
    const auto drawn = std::find_if(f.log.begin(), f.log.end(),
                                    [](const std::string& line) { return line.rfind("draw ", 0) == 0; });
    // Topology 2 again means a line strip; the number of points is left open.
    EXPECT_EQ(drawn->rfind("draw 2 ", 0), 0u) << *drawn;
    EXPECT_EQ(f.state.renderOption.renderMode, RenderMode::Polygonal);
}

TEST(cRendererMeshTest, CollectionsLayMaskedPropertiesOverTheMaterialAndPutItBackSilently) {
    sRendererFixture f;
    f.material->setDiffuseColor({0.25f, 0, 0});
    int changes = 0;
    // Counts change notifications, to show that the overlay and its removal do not raise them.
    f.material->propertyChanged.addHandler([&changes](cMaterial*, unsigned) { ++changes; });

    auto collection = cStateInvariantMeshCollection::create();
    auto tinted = strip(1);
    tinted->ownMaterial()->setDiffuseColor({0.75f, 0, 0});
    tinted->ownMaterial()->setSpecularColor({1, 1, 1});
    // Set although mask 6 leaves it out: the log must still show emissive 0 for this mesh.
    tinted->ownMaterial()->setEmissiveColor({0.5f, 0, 0});
    tinted->ownMaterial()->setPropertyMask(6);
    auto glowing = strip(1);
    glowing->ownMaterial()->setEmissiveColor({0.5f, 0, 0});
    glowing->ownMaterial()->setPropertyMask(1 << cMaterial::EmissiveColor);
    auto plain = strip(1);
    plain->ownMaterial()->setPropertyMask(0);
    collection->meshes().append(tinted);
    // Follows the tinted mesh, so its diffuse value of 0.25 proves that the earlier overlay was
    // taken off first.
    collection->meshes().append(glowing);
    collection->meshes().append(plain);

    f.renderer.renderMeshCollection(collection, f.state);

    Log materials;
    for (const auto& line : f.log)
        if (line.rfind("diffuse", 0) == 0) materials.push_back(line);
    const Log expected = {
        "diffuse 0.250000 emissive 0.000000",  // the collection's own set-up
        "diffuse 0.750000 emissive 0.000000",  // mask 6: diffuse and specular only
        "diffuse 0.250000 emissive 0.500000",  // mask 8: the emissive colour
        "diffuse 0.250000 emissive 0.000000",  // mask 0: the collection's material
        "diffuse 0.250000 emissive 0.000000",  // put back at the end
    };
    EXPECT_EQ(materials, expected);
    EXPECT_EQ(drawCount(f.log), 3);
    EXPECT_EQ(f.material->diffuseColor().red, 0.25f);
    // The log lines do not include the specular colour, so its return is checked only here.
    EXPECT_EQ(f.material->specularColor().red, 0.0f);
    EXPECT_EQ(f.material->emissiveColor().red, 0.0f);
    EXPECT_EQ(changes, 0);
    f.material->setDiffuseColor({0.5f, 0, 0});
    // An ordinary change still notifies, so the silence above does not come from a lost handler.
    EXPECT_EQ(changes, 1);
}

TEST(cRendererMeshTest, ACollectionUnderAFullyTransparentMaterialDrawsNothing) {
    sRendererFixture f;
    f.material->setTransparency(1.0f);
    auto collection = cStateInvariantMeshCollection::create();
    collection->meshes().append(strip(1));
    // Both passes are tried, because a mesh missing from one might only have been put off to the
    // other.
    for (int pass : {cRenderer::Opaque, cRenderer::Transparent}) {
        f.renderer.passIndex = pass;
        f.renderer.renderMeshCollection(collection, f.state);
    }
    EXPECT_EQ(drawCount(f.log), 0);
}

}  // namespace
