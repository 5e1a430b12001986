/*
 * Checks the generated geometry of the basic shapes, then how the renderer draws them by render
 * mode, pass and node type. The geometry tests read the coordinate and index arrays directly. The
 * renderer tests compare recorded lines that give the topology, the word "indexed" where indices
 * are used, the count and the start; topologies 0 to 3 are points, separate lines, a line strip
 * and triangles. Filled indices come before outline indices in a shape, so the counts in the first
 * test explain the start values in the later ones. Probe nodes and draw handlers capture the
 * model-view matrix where the log does not show it.
 */
#include "render/cRenderer.h"

#include "render/detail/ShapeGeometry.h"
#include "render/tests/RecordingDevice.h"
#include "scene/nodes/cCylinder.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cCameraVisualization.h"
#include "scene/nodes/cCircle.h"
#include "scene/nodes/cCone.h"
#include "scene/nodes/cPyramid.h"
#include "scene/nodes/cCube.h"
#include "scene/nodes/cRotation.h"
#include "scene/nodes/cScale.h"
#include "system/cLog.h"
#include "scene/nodes/cCoordinateAxes.h"
#include "scene/nodes/cTranslation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace renderTest;
using namespace zemGraphics::detail;
using zemMath::Vector3;

// Keeps the draw lines in their order and drops the rest, so tests can compare what was drawn
// without the state changes in between.
std::vector<std::string> draws(const Log& log) {
    std::vector<std::string> result;
    std::copy_if(log.begin(), log.end(), std::back_inserter(result),
                 [](const std::string& line) { return line.rfind("draw ", 0) == 0; });
    return result;
}

// Takes a vertex number, not a position in the index array; callers look the index up first.
Vector3<float> corner(const sShapeGeometry& shape, unsigned index) { return shape.coordinates.at(index); }

TEST(ShapeGeometryTest, CountsFollowTheRingsAndSegmentsOfEachShape) {
    struct sCase {
        ShapeKey key;
        unsigned vertices;
        unsigned indices;
    };
    // 36 x 9 + 36 x 8 = 612 triangles, or 1836 indices. The hemisphere's 2 x 2 x 36 x 9 = 1296
    // line indices follow them, which gives the range "1296 1836" expected from the renderer
    // below.
    const unsigned sphereTriangles = 36 * 9 + 36 * 8;
    const sCase cases[] = {
        {HemisphereShape, 36 * 9 + 2, 3 * sphereTriangles + 2 * 2 * 36 * 9},
        {CircleShape, 30 + 1, 3 * 30 + 31},
        {CylinderShape, 4 * 36 + 2, 3 * (36 + 2 * 36 + 36)},
        {ConeShape, 3 * 36 + 1, 3 * 36 * 2 + 2},
        {SquareShape, 4, 6},
        {TexturedSquareShape, 4, 6},
        {CubeShape, 24, 6 * 6 + 16},
        {PyramidShape, 16, 12 + 6 + 16},
    };
    for (const sCase& test : cases) {
        const sShapeGeometry shape = makeShapeGeometry(test.key);
        EXPECT_EQ(shape.coordinates.count(), test.vertices) << test.key;
        EXPECT_EQ(shape.indices.count(), test.indices) << test.key;
        EXPECT_EQ(shape.textureCoordinates.count(), test.key == TexturedSquareShape ? 4u : 0u) << test.key;
        // Only the circle comes without normals; the other shapes have one per vertex.
        EXPECT_EQ(shape.normals.count(), test.key == CircleShape ? 0u : test.vertices) << test.key;
        // An index at or beyond the vertex count would make a draw read outside the vertex data.
        for (std::uint64_t i = 0; i < shape.indices.count(); ++i) ASSERT_LT(shape.indices.at(i), test.vertices);
    }
}

TEST(ShapeGeometryTest, FilledTrianglesFaceOutOfTheirShape) {
    // The centre each shape's faces point away from; a flat shape faces +z.
    struct sCase {
        ShapeKey key;
        Vector3<float> inside;
    };
    const sCase cases[] = {{HemisphereShape, {0, 0, 0}}, {CylinderShape, {0, 0, 0}}, {ConeShape, {0, 0.5f, 0}},
                           {CubeShape, {0, 0, 0}},       {PyramidShape, {0, 0, -0.6f}}};
    for (const sCase& test : cases) {
        const sShapeGeometry shape = makeShapeGeometry(test.key);
        // Only the filled range holds triangles. Reading the outline indices behind it in threes
        // would give meaningless faces.
        const sShapeRange filled = shapeRange(test.key, 1);
        for (unsigned t = filled.start; t < filled.start + filled.count; t += 3) {
            const Vector3<float> a = corner(shape, shape.indices.at(t));
            const Vector3<float> b = corner(shape, shape.indices.at(t + 1));
            const Vector3<float> c = corner(shape, shape.indices.at(t + 2));
            const Vector3<float> u{b.x - a.x, b.y - a.y, b.z - a.z};
            const Vector3<float> v{c.x - a.x, c.y - a.y, c.z - a.z};
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. For (1,0,0), (1,1,0), (1,0,1) it is (1,0,0); swapping the last
            // two corners turns it round.
            const Vector3<float> n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            // Runs from the inner point to the middle of the triangle. A positive dot product with
            // the normal means that the face looks away from the inside.
            const Vector3<float> out{(a.x + b.x + c.x) / 3 - test.inside.x, (a.y + b.y + c.y) / 3 - test.inside.y,
                                     (a.z + b.z + c.z) / 3 - test.inside.z};
            EXPECT_GT(n.x * out.x + n.y * out.y + n.z * out.z, 0.0f) << "shape " << test.key << " triangle " << t;
        }
    }
    const sShapeGeometry square = makeShapeGeometry(SquareShape);
    const Vector3<float> a = corner(square, 0), b = corner(square, 1), c = corner(square, 2);
    // This is the z part of the same cross product: positive when the square's first three
    // vertices run counter-clockwise seen from +z.
    EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
}

TEST(ShapeGeometryTest, OutlinesRunOverEveryEdgeOfCubeAndPyramid) {
    // Each of the cube's twelve edges joins two corners differing in one axis.
    const sShapeGeometry cube = makeShapeGeometry(CubeShape);
    std::vector<std::pair<unsigned, unsigned>> edges;
    // The outline is a strip in indices 36 to 51, so neighbouring indices form 15 lines. That is
    // more than the 12 edges, so some edges are run over twice.
    for (unsigned i = 36; i + 1 < 52; ++i) {
        const unsigned a = cube.indices.at(i), b = cube.indices.at(i + 1);
        // The outline uses only the first 8 of the 24 vertices, so a corner has one number here
        // and edges can be compared by number.
        ASSERT_LT(a, 8u);
        ASSERT_LT(b, 8u);
        const Vector3<float> p = corner(cube, a), q = corner(cube, b);
        // Each comparison adds 0 or 1; a diagonal would give 2 or 3, a repeated point 0.
        const int differing = (p.x != q.x) + (p.y != q.y) + (p.z != q.z);
        EXPECT_EQ(differing, 1) << a << "-" << b;
        // The smaller number goes first, so that an edge run in both directions counts once.
        edges.emplace_back(std::min(a, b), std::max(a, b));
    }
    // unique removes only neighbouring duplicates, so the edges have to be sorted first.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    EXPECT_EQ(edges.size(), 12u);

    const sShapeGeometry pyramid = makeShapeGeometry(PyramidShape);
    // The pyramid's outline starts after 12 + 6 filled indices and is a list of separate lines,
    // hence the step of 2: 8 lines in 16 indices. None may have zero length.
    for (unsigned i = 18; i < 34; i += 2) {
        const Vector3<float> p = corner(pyramid, pyramid.indices.at(i)), q = corner(pyramid, pyramid.indices.at(i + 1));
        EXPECT_FALSE(p.x == q.x && p.y == q.y && p.z == q.z) << i;
    }
}

TEST(cRendererShapesTest, EachRenderModeDrawsItsRangeOfTheOneCachedSet) {
    struct sCase {
        float radius;
        RenderMode mode;
        std::vector<std::string> drawn;
    };
    // A sphere is the hemisphere drawn twice, so filled and line modes log two equal draws. Points
    // mode draws a single point, the last of the 326 vertices. The radius must not change the
    // ranges.
    const sCase cases[] = {
        {1.0f, RenderMode::Polygonal, {"draw 3 indexed 1836 0", "draw 3 indexed 1836 0"}},
        {3.0f, RenderMode::Lines, {"draw 1 indexed 1296 1836", "draw 1 indexed 1296 1836"}},
        {2.0f, RenderMode::LinePoints, {"draw 1 indexed 1296 1836", "draw 1 indexed 1296 1836"}},
        {2.0f, RenderMode::Points, {"draw 0 1 325"}},
    };
    Log log;
    // One renderer serves all the cases, so the count of 1 at the end shows that the modes and
    // radii share a single cached set.
    cRecordingRenderer renderer(&log);
    for (const sCase& test : cases) {
        log.clear();
        RenderState state;
        state.material = &renderer.defaultMaterial;
        state.renderOption.renderMode = test.mode;
        renderer.passIndex = cRenderer::Opaque;
        renderer.drawSphere(state, test.radius);
        EXPECT_EQ(draws(log), test.drawn) << test.radius;
        // An entry left behind would mean a matrix pushed for a hemisphere without its pop.
        EXPECT_TRUE(renderer.matrixStack.empty());
    }
    EXPECT_NE(renderer.vertexArrayCache.find(ulkGeometry::cVertexSimplex(HemisphereShape)), nullptr);
    // Neither the second half of the sphere nor another mode may add an entry of its own.
    EXPECT_EQ(renderer.vertexArrayCache.count(), 1u);
}

TEST(cRendererShapesTest, ShapesDrawTheirModeRangesAndCylindersStayFilled) {
    struct sCase {
        const char* name;
        RenderMode mode;
        std::function<void(cRenderer&, RenderState&)> draw;
        std::string drawn;
    };
    // The start values follow from the index counts: circle lines begin after 30 x 3 = 90 filled
    // indices, the cone's line after 72 x 3 = 216. The cylinder keeps its 144 x 3 = 432 filled
    // indices even in Lines mode. The rectangle's strip of 5 indices makes four lines, enough to
    // go round it once.
    const sCase cases[] = {
        {"circle points", RenderMode::Points, [](cRenderer& r, RenderState& s) { r.drawCircle(s, 2); }, "draw 0 1 0"},
        {"circle lines", RenderMode::Lines, [](cRenderer& r, RenderState& s) { r.drawCircle(s, 2); },
         "draw 2 indexed 31 90"},
        {"cylinder lines", RenderMode::Lines, [](cRenderer& r, RenderState& s) { r.drawCylinder(s, 1, 2); },
         "draw 3 indexed 432 0"},
        {"cone lines", RenderMode::Lines, [](cRenderer& r, RenderState& s) { r.drawCone(s, 1, 2); },
         "draw 1 indexed 2 216"},
        {"cone points", RenderMode::Points, [](cRenderer& r, RenderState& s) { r.drawCone(s, 1, 2); },
         "draw 0 indexed 2 216"},
        {"rectangle lines", RenderMode::Lines, [](cRenderer& r, RenderState& s) { r.drawRectangle(s, 1, 1); },
         "draw 2 indexed 5 0"},
        {"cube lines", RenderMode::Lines, [](cRenderer& r, RenderState& s) { r.drawCube(s, {1, 2, 3}); },
         "draw 2 indexed 16 36"},
        {"cube points", RenderMode::Points, [](cRenderer& r, RenderState& s) { r.drawCube(s, {1, 2, 3}); },
         "draw 0 8 0"},
        {"pyramid", RenderMode::Polygonal, [](cRenderer& r, RenderState& s) { r.drawPyramid(s, 2, 4, 3); },
         "draw 3 indexed 18 0"},
        {"pyramid points", RenderMode::Points, [](cRenderer& r, RenderState& s) { r.drawPyramid(s, 2, 4, 3); },
         "draw 0 12 0"},
    };
    for (const sCase& test : cases) {
        Log log;
        // A new renderer for each case starts with an empty log and no sets left over from the
        // case before.
        cRecordingRenderer renderer(&log);
        renderer.passIndex = cRenderer::Opaque;
        RenderState state;
        state.material = &renderer.defaultMaterial;
        state.renderOption.renderMode = test.mode;
        test.draw(renderer, state);
        EXPECT_EQ(draws(log), std::vector<std::string>{test.drawn}) << test.name;
    }
}

TEST(cRendererShapesTest, ShapesOutsideThePassOrUnderAFullyTransparentMaterialAreNotDrawn) {
    Log log;
    cRecordingRenderer renderer(&log);
    RenderState state;
    cMaterial clear{zemCore::cString("clear")};
    // Full transparency drops the cube even though the renderer is in the transparent pass.
    clear.setTransparency(1.0f);
    state.material = &clear;
    renderer.passIndex = cRenderer::Transparent;
    renderer.drawCube(state, {1, 1, 1});
    state.material = &renderer.defaultMaterial;
    // Here the material is visible, but the state does not belong to the transparent pass, so the
    // cube is dropped for the other reason.
    state.transparentPass = false;
    renderer.drawCube(state, {1, 1, 1});
    EXPECT_TRUE(draws(log).empty());
}

TEST(cRendererShapesTest, TheTraversalDrawsSphereCylinderAndRectangleNodes) {
    Log log;
    cRecordingRenderer renderer(&log);
    auto root = cSeparator::create();
    auto sphere = cSphere::create("ball");
    sphere->radius = 2.0f;
    root->addNode(sphere);
    root->addNode(cCylinder::create("rod"));
    // The option works on the siblings after it: sphere and cylinder are still drawn filled, and
    // the rectangle becomes a line strip.
    auto lines = std::make_shared<cRenderOption>("wire");
    lines->renderMode = RenderMode::Lines;
    root->addNode(lines);
    root->addNode(cRectangle::create("card"));
    // A node of a type with nothing to draw must add no line and not disturb the traversal.
    root->addNode(cNode::create(NodeType::VertexWeights, "weights"));
    renderer.render(root);
    const std::vector<std::string> expected = {"draw 3 indexed 1836 0", "draw 3 indexed 1836 0",
                                               "draw 3 indexed 432 0", "draw 2 indexed 5 0"};
    EXPECT_EQ(draws(log), expected);
}

}  // namespace

namespace {

// The model-view pairs of the cylinders drawn, as the device saw them.
std::vector<zemMath::Matrix4> drawnModelViews(cRecordingRenderer& renderer, const cCoordinateAxes& axes,
                                              RenderState& state) {
    std::vector<zemMath::Matrix4> seen;
    // The matrix is copied at the moment of the draw, since the renderer changes it again for the
    // next axis. The handler refers to the local list, so the renderer must not draw again after
    // this function returns; the caller makes a new one for each case.
    renderer.geometryDrawn.addHandler([&seen](cRenderer&, RenderState& drawn) { seen.push_back(drawn.modelView[0]); });
    renderer.passIndex = cRenderer::Opaque;
    renderer.drawCoordinateAxes(axes, state);
    return seen;
}

float columnLength(const zemMath::Matrix4& m, int column) {
    // The length of a column is the scale along that local axis. Rotation leaves it unchanged, and
    // the translation sits in another column.
    return std::sqrt(m(0, column) * m(0, column) + m(1, column) * m(1, column) + m(2, column) * m(2, column));
}

TEST(cRendererShapesTest, AxisLengthIsInModelUnitsViewportFractionsOrPixels) {
    struct sCase {
        float length;
        float zoom;
        float expected;
    };
    // An orthographic view of 64x48 pixels, one pixel per unit at zoom 1.
    const sCase cases[] = {{-3.0f, 1.0f, 3.0f}, {-3.0f, 4.0f, 3.0f}, {0.25f, 1.0f, 16.0f},
                           {0.25f, 2.0f, 8.0f}, {40.0f, 1.0f, 40.0f}, {40.0f, 0.5f, 80.0f}};
    for (const sCase& test : cases) {
        cRecordingRenderer renderer;
        RenderState state;
        state.material = &renderer.defaultMaterial;
        // Maps 64 units to the clip-space width of 2, so that one unit covers one pixel at zoom 1.
        state.projection[0](0, 0) = 2.0f / 64.0f;
        state.projection[0](1, 1) = 2.0f / 48.0f;
        state.modelView[0](0, 0) = test.zoom;
        state.modelView[0](1, 1) = test.zoom;
        state.modelView[0](2, 2) = test.zoom;
        cCoordinateAxes axes;
        axes.setEnabled(true);
        axes.length = test.length;
        // Column 1 contains the zoom as well as the axis length, so it is divided by the zoom
        // before the comparison: 0.25 at zoom 2 gives a column length of 16 and so 8 units.
        const auto seen = drawnModelViews(renderer, axes, state);
        ASSERT_EQ(seen.size(), 3u) << test.length;
        // Each cylinder runs along y before its placement turn.
        for (const auto& modelView : seen)
            EXPECT_NEAR(columnLength(modelView, 1) / test.zoom, test.expected, 1e-3f)
                << test.length << " " << test.zoom;
    }
}

TEST(cRendererShapesTest, TranslationDrawsItsAxesOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        Log log;
        cRecordingRenderer renderer(&log);
        auto root = cSeparator::create();
        auto move = cTranslation::create();
        move->setTranslation({1, 2, 3});
        move->axes().setEnabled(enabled);
        // Negative, so the length is 2 model units and needs nothing from the viewport.
        move->axes().length = -2.0f;
        root->addNode(move);
        renderer.render(root);
        EXPECT_EQ(draws(log).size(), enabled ? 3u : 0u);
    }
}

}  // namespace

namespace {

// Keeps the written lines in memory, where the test can count and compare them.
class cLinesLog : public zemUtilities::cLog {
public:
    void write(const zemCore::cString& line) override { lines.push_back(line); }
    bool isEmpty() override { return lines.empty(); }
    std::vector<zemCore::cString> lines;
};

TEST(cRendererShapesTest, ACatmullRomSurfaceIsSkippedWithALogLineAndTheFrameGoesOn) {
    Log log;
    cRecordingRenderer renderer(&log);
    auto lines = std::make_shared<cLinesLog>();
    // The test keeps its own pointer to read the lines after the frame.
    renderer.log = lines;
    auto root = cSeparator::create();
    root->addNode(cNode::create(NodeType::CatmullRomSurface, "patch"));
    root->addNode(cSphere::create("after"));
    EXPECT_NO_THROW(renderer.render(root));
    // The two halves of the sphere prove that the traversal went on past the skipped node.
    EXPECT_EQ(draws(log).size(), 2u);
    // Fatal, because the next check reads the first line; it also makes sure that the skip is
    // reported once in the frame.
    ASSERT_EQ(lines->lines.size(), 1u);
    EXPECT_EQ(lines->lines[0], zemCore::cString("Skipped CatmullRomSurface node \"patch\": surfaces are not drawn"));
}

}  // namespace

namespace {

TEST(cRendererShapesTest, TheTraversalDrawsShapeNodesByTypeAndRotationsTurnAndShowTheirAxes) {
    struct sCase {
        const char* name;
        std::shared_ptr<cNode> node;
        std::vector<std::string> drawn;
    };
    auto rotation = cRotation::create("turn");
    // A quarter turn about z: the sine and cosine of 45 degrees, with the scalar part last.
    rotation->rotation = zemMath::Quaternion(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    rotation->axes().setEnabled(true);
    auto frustum = cCameraVisualization::create("view");
    // Without a camera the node draws nothing, as the case "frustum without camera" expects; with
    // one it draws the pyramid's 18 filled indices.
    frustum->camera = cCamera::create(ProjectionType::Perspective);
    const sCase cases[] = {
        {"circle", cCircle::create("ring"), {"draw 3 indexed 90 0"}},
        {"cube", cCube::create("box"), {"draw 3 indexed 36 0"}},
        {"rotation", rotation, std::vector<std::string>(3, "draw 3 indexed 432 0")},
        {"cone", cCone::create("tip"), {"draw 3 indexed 216 0"}},
        {"pyramid", cPyramid::create("roof"), {"draw 3 indexed 18 0"}},
        {"frustum without camera", cCameraVisualization::create("none"), {}},
        {"frustum", frustum, {"draw 3 indexed 18 0"}},
        {"weights", cNode::create(NodeType::VertexWeights, "w"), {}},
        {"outside the types", cNode::create(static_cast<NodeType>(40), "odd"), {}},
    };
    for (const sCase& test : cases) {
        Log log;
        cRecordingRenderer renderer(&log);
        auto root = cSeparator::create();
        root->addNode(test.node);
        zemMath::Matrix4 after;
        auto probe = cNode::create(NodeType::VertexWeights, "probe");
        // The probe draws nothing. Its handler runs when the traversal reaches it and copies the
        // model-view matrix that the tested node left for its following siblings.
        probe->preRender.addHandler([&after](cNode&, RenderState& state) { after = state.modelView[0]; });
        root->addNode(probe);
        renderer.render(root);
        EXPECT_EQ(draws(log), test.drawn) << test.name;
        // Only the rotation turns what follows it: x goes to y.
        EXPECT_NEAR(after(1, 0), test.node == rotation ? 1.0f : 0.0f, 1e-5f) << test.name;
    }
}

}  // namespace

namespace {

TEST(cRendererShapesTest, AScaleNodeScalesWhatFollowsAndDrawsNothing) {
    Log log;
    cRecordingRenderer renderer(&log);
    auto root = cSeparator::create();
    auto scale = cScale::create("stretch");
    scale->factors = {2.0f, 3.0f, 4.0f};
    root->addNode(scale);
    zemMath::Matrix4 after;
    auto probe = cNode::create(NodeType::VertexWeights, "probe");
    probe->preRender.addHandler([&after](cNode&, RenderState& state) { after = state.modelView[0]; });
    root->addNode(probe);
    renderer.render(root);
    EXPECT_TRUE(draws(log).empty());
    // Compared exactly, because products with the ones and zeros of an identity matrix are not
    // rounded.
    EXPECT_EQ(after(0, 0), 2.0f);
    EXPECT_EQ(after(1, 1), 3.0f);
    EXPECT_EQ(after(2, 2), 4.0f);
}

}  // namespace

namespace {

TEST(cRendererShapesTest, TextDrawsOneQuadOrTwoWhenItReadsFromBehind) {
    struct sCase {
        bool backfaceVisible;
        bool backfaceText;
        std::size_t quads;
        std::string culling;
    };
    // A one-sided quad and a single quad seen from both sides need different cull settings. With
    // text for the back there are two quads, and the one-sided setting is used again.
    const sCase cases[] = {{false, false, 1, "rasterizer cull 1 "},
                           {true, false, 1, "rasterizer cull 2 "},
                           {true, true, 2, "rasterizer cull 1 "}};
    for (const sCase& test : cases) {
        Log log;
        cRecordingRenderer renderer(&log);
        auto text = std::make_shared<cText>("label");
        text->backfaceVisible = test.backfaceVisible;
        text->backfaceText = test.backfaceText;
        // 4 x 2 pixels of four bytes each. The content does not matter; the text only needs an
        // image with a size.
        const std::uint8_t pixels[4 * 2 * 4] = {};
        ASSERT_TRUE(text->texture());
        text->texture()->setImage(std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(4, 2),
                                                                        zemImaging::PixelFormat::RGBA,
                                                                        zemImaging::componentType8Bit, pixels));
        auto root = cSeparator::create();
        root->addNode(text);
        renderer.render(root);
        const auto drawn = draws(log);
        EXPECT_EQ(drawn.size(), test.quads);
        // The only rasterizer change of the frame after its start is the text's.
        const auto drawsAt = std::find_if(log.begin(), log.end(),
                                          [](const std::string& line) { return line.rfind("draw ", 0) == 0; });
        // The reverse iterator starts just before the first draw and runs backwards, so it finds
        // the rasterizer line in force at that draw and not an earlier one from the start of the
        // frame.
        const auto culling = std::find_if(std::make_reverse_iterator(drawsAt), log.rend(), [](const std::string& line) {
            return line.rfind("rasterizer ", 0) == 0;
        });
        // Fatal, since the next line reads through the iterator.
        ASSERT_NE(culling, log.rend());
        // The space at the end of the expected text keeps "cull 1" from also matching a longer
        // number.
        EXPECT_EQ(culling->rfind(test.culling, 0), 0u) << *culling;
        EXPECT_TRUE(renderer.matrixStack.empty());
    }
}

}  // namespace
