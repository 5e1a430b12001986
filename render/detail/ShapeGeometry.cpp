/*
 * Builds the renderer's fixed shapes as vertex arrays with one index list each, and tells which
 * slice of them a render mode draws. makeShapeGeometry picks a builder by key, and shapeRange
 * answers for the same key with literal offsets and counts. The two share no data, so the order in
 * which a builder appends vertices and indices is a contract with the matching case in shapeRange:
 * change one and the other must follow. Triangle indices come first, wound counter-clockwise seen
 * from the side the surface faces; separate line or point indices, where a shape has them, follow.
 */
#include "render/detail/ShapeGeometry.h"

#include "render/cContextVertexArraySet.h"

#include <cmath>
#include <numbers>

namespace zemGraphics::detail {

using zemMath::Vector2;
using zemMath::Vector3;

namespace {

// Multiplying by this turns degrees into radians. Steps of 10 degrees give 36 points a turn, steps
// of 12 give 30.
constexpr float degrees = std::numbers::pi_v<float> / 180.0f;

void addIndices(sShapeGeometry& shape, std::initializer_list<unsigned> indices) {
    for (unsigned index : indices) shape.indices.append(index);
}

// Needs a non-zero vector, since it divides by the length. (-1, 0, 0.5) has length 1.118 and
// becomes (-0.894, 0, 0.447).
Vector3<float> normalized(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    return {x / length, y / length, z / length};
}

// The upper half only: the renderer draws it twice, the second time turned
// half about y, which halves the buffer without changing the winding.
sShapeGeometry makeHemisphere() {
    sShapeGeometry shape;
    // Nine rings at latitudes 0 to 80 degrees. Point j of ring i is vertex 36 * i + j, so the
    // rings fill 0 to 323.
    for (unsigned i = 0; i <= 8; ++i) {
        const float phi = 10.0f * static_cast<float>(i) * degrees;
        for (unsigned j = 0; j < 36; ++j) {
            const float theta = 10.0f * static_cast<float>(j) * degrees;
            shape.coordinates.append({std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi), std::sin(phi)});
        }
    }
    // The pole is vertex 324 and the centre 325. No index refers to the centre; point mode draws
    // it as a vertex range.
    shape.coordinates.append({0.0f, 0.0f, 1.0f});
    shape.coordinates.append({0.0f, 0.0f, 0.0f});
    // On a unit sphere the position is also the normal. The centre gets a zero normal.
    for (std::uint64_t v = 0; v < shape.coordinates.count(); ++v) shape.normals.append(shape.coordinates.at(v));
    constexpr unsigned pole = 324;
    for (unsigned i = 0; i <= 8; ++i) {
        for (unsigned j = 0; j < 36; ++j) {
            // Wraps from point 35 back to 0, which closes the ring without a duplicate vertex.
            const unsigned next = (j + 1) % 36;
            // Eight bands of 36 quads take 1728 indices and the cap around the pole 108, together
            // the 1836 at which the line indices start.
            if (i < 8) {
                addIndices(shape, {36 * i + j, 36 * i + next, 36 * (i + 1) + j});
                addIndices(shape, {36 * (i + 1) + j, 36 * i + next, 36 * (i + 1) + next});
            } else {
                addIndices(shape, {36 * i + j, 36 * i + next, pole});
            }
        }
    }
    for (unsigned i = 0; i <= 8; ++i) {
        for (unsigned j = 0; j < 36; ++j) {
            const unsigned next = (j + 1) % 36;
            // Two segments for each ring point: along the ring to the next point, then from there
            // up to the next ring or the pole. That makes 324 * 4 = 1296 indices.
            addIndices(shape, {36 * i + j, 36 * i + next, 36 * i + next, i < 8 ? 36 * (i + 1) + next : pole});
        }
    }
    return shape;
}

sShapeGeometry makeCircle() {
    sShapeGeometry shape;
    for (unsigned j = 0; j < 30; ++j) {
        const float theta = 12.0f * static_cast<float>(j) * degrees;
        shape.coordinates.append({std::cos(theta), std::sin(theta), 0.0f});
    }
    // The centre is vertex 30, after the rim. Normals stay empty for this shape.
    shape.coordinates.append({0.0f, 0.0f, 0.0f});
    for (unsigned j = 0; j < 30; ++j) addIndices(shape, {30, j, (j + 1) % 30});
    // The outline is a line strip, so the rim's 30 indices are followed by 0 again to close it: 31
    // indices from 90 on.
    for (unsigned j = 0; j < 30; ++j) addIndices(shape, {j});
    addIndices(shape, {0});
    return shape;
}

sShapeGeometry makeCylinder() {
    sShapeGeometry shape;
    // zSign sets the direction the ring runs in, so that both caps can use the same fan order and
    // still face outwards. The side normal has its z negated and therefore fits only a ring with
    // zSign -1.
    const auto ring = [&shape](float y, float zSign, Vector3<float> normal, bool sideNormal) {
        for (unsigned j = 0; j < 36; ++j) {
            const float theta = 10.0f * static_cast<float>(j) * degrees;
            shape.coordinates.append({std::cos(theta), y, zSign * std::sin(theta)});
            shape.normals.append(sideNormal ? Vector3<float>{std::cos(theta), 0.0f, -std::sin(theta)} : normal);
        }
    };
    ring(0.5f, -1.0f, {0.0f, 1.0f, 0.0f}, false);
    shape.coordinates.append({0.0f, 0.5f, 0.0f});
    shape.normals.append({0.0f, 1.0f, 0.0f});
    ring(-0.5f, 1.0f, {0.0f, -1.0f, 0.0f}, false);
    shape.coordinates.append({0.0f, -0.5f, 0.0f});
    shape.normals.append({0.0f, -1.0f, 0.0f});
    // The side repeats both rims because its normals differ from the caps'. Vertices: top cap 0 to
    // 35 with centre 36, bottom cap 37 to 72 with centre 73, lower side ring from 74, upper from
    // 110.
    ring(-0.5f, -1.0f, {}, true);
    ring(0.5f, -1.0f, {}, true);
    for (unsigned j = 0; j < 36; ++j) addIndices(shape, {36, j, (j + 1) % 36});
    for (unsigned k = 0; k < 36; ++k) {
        const unsigned next = (k + 1) % 36;
        addIndices(shape, {74 + k, 74 + next, 110 + next, 110 + next, 110 + k, 74 + k});
    }
    for (unsigned j = 0; j < 36; ++j) addIndices(shape, {73, 37 + j, 37 + (j + 1) % 36});
    return shape;
}

sShapeGeometry makeCone() {
    sShapeGeometry shape;
    for (unsigned j = 0; j < 36; ++j) {
        const float theta = 10.0f * static_cast<float>(j) * degrees;
        shape.coordinates.append({std::cos(theta), 1.0f, -std::sin(theta)});
        shape.normals.append({0.0f, 1.0f, 0.0f});
    }
    // The apex, at the origin, is stored once for each side face, as vertices 36 to 71, because
    // each face needs its own normal there. It is taken from the middle of the face's two rim
    // points.
    for (unsigned j = 0; j < 36; ++j) {
        const Vector3<float> here = shape.coordinates.at(j);
        const Vector3<float> before = shape.coordinates.at((j + 35) % 36);
        const float mx = 0.7071f * 0.5f * (here.x + before.x);
        const float mz = 0.7071f * 0.5f * (here.z + before.z);
        // The constant is the square of the y part, 0.7071, so the length stays above zero.
        const float length = std::sqrt(mx * mx + 0.49999037f + mz * mz);
        shape.coordinates.append({0.0f, 0.0f, 0.0f});
        shape.normals.append(length == 0.0f ? Vector3<float>{0.0f, 0.0f, 0.0f}
                                            : Vector3<float>{mx / length, -0.7071f / length, mz / length});
    }
    for (unsigned j = 0; j < 36; ++j) {
        const float theta = 10.0f * static_cast<float>(j) * degrees;
        shape.coordinates.append(shape.coordinates.at(j));
        // Radius and height are both 1, so the side slopes at 45 degrees and its normal has equal
        // outward and downward parts.
        shape.normals.append({0.7071f * std::cos(theta), -0.7071f, -0.7071f * std::sin(theta)});
    }
    shape.coordinates.append({0.0f, 1.0f, 0.0f});
    shape.normals.append({0.0f, 1.0f, 0.0f});
    for (unsigned j = 0; j < 36; ++j) addIndices(shape, {108, j, (j + 1) % 36});
    // Face k joins rim points k - 1 and k, the same pair its apex normal was made from.
    for (unsigned k = 0; k < 36; ++k) addIndices(shape, {72 + (k + 35) % 36, 36 + k, 72 + k});
    // Base centre and apex, at index 216: line mode draws them as the axis, point mode as its two
    // ends.
    addIndices(shape, {108, 36});
    return shape;
}

sShapeGeometry makeSquare(bool textured) {
    sShapeGeometry shape;
    shape.coordinates.append({-0.5f, -0.5f, 0.0f});
    shape.coordinates.append({0.5f, -0.5f, 0.0f});
    shape.coordinates.append({0.5f, 0.5f, 0.0f});
    shape.coordinates.append({-0.5f, 0.5f, 0.0f});
    for (int i = 0; i < 4; ++i) shape.normals.append({0.0f, 0.0f, 1.0f});
    if (textured) {
        shape.textureCoordinates.append({0.0f, 0.0f});
        shape.textureCoordinates.append({1.0f, 0.0f});
        shape.textureCoordinates.append({1.0f, 1.0f});
        shape.textureCoordinates.append({0.0f, 1.0f});
    }
    // The triangles are 0 1 2 and 3 0 2. Starting the second at 3 makes the first five indices, 0
    // 1 2 3 0, the closed outline too.
    addIndices(shape, {0, 1, 2, 3, 0, 2});
    return shape;
}

sShapeGeometry makeCube() {
    sShapeGeometry shape;
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (float e : {-1.0f, 1.0f}) {
            for (float j : {-1.0f, 1.0f}) {
                for (float k : {-1.0f, 1.0f}) {
                    float corner[3];
                    corner[a] = 0.5f * e;
                    // Multiplying by e mirrors the face on the negative side, so one index pattern
                    // winds outwards on both.
                    corner[b] = 0.5f * k * e;
                    corner[c] = 0.5f * j;
                    float normal[3] = {0.0f, 0.0f, 0.0f};
                    normal[a] = e;
                    shape.coordinates.append({corner[0], corner[1], corner[2]});
                    shape.normals.append({normal[0], normal[1], normal[2]});
                }
            }
        }
    }
    for (unsigned g = 0; g < 24; g += 4) addIndices(shape, {g, g + 1, g + 2, g + 2, g + 1, g + 3});
    // One strip of 15 segments covers the 12 edges, going over three of them twice. It needs only
    // vertices 0 to 7, the two x faces, which hold all eight corners.
    addIndices(shape, {0, 1, 3, 2, 7, 6, 4, 5, 0, 2, 7, 5, 4, 1, 3, 6});
    return shape;
}

sShapeGeometry makePyramid() {
    sShapeGeometry shape;
    const Vector3<float> apex{0.0f, 0.0f, 0.0f};
    // The normal passed in points along first x second, so the order of the two corners sets the
    // winding.
    const auto side = [&](Vector3<float> first, Vector3<float> second, Vector3<float> normal) {
        for (const auto& corner : {apex, first, second}) {
            shape.coordinates.append(corner);
            shape.normals.append(normal);
        }
    };
    side({-0.5f, 0.5f, -1.0f}, {-0.5f, -0.5f, -1.0f}, normalized(-1.0f, 0.0f, 0.5f));
    side({-0.5f, -0.5f, -1.0f}, {0.5f, -0.5f, -1.0f}, normalized(0.0f, -1.0f, 0.5f));
    side({0.5f, -0.5f, -1.0f}, {0.5f, 0.5f, -1.0f}, normalized(1.0f, 0.0f, 0.5f));
    side({0.5f, 0.5f, -1.0f}, {-0.5f, 0.5f, -1.0f}, normalized(0.0f, 1.0f, 0.5f));
    for (const Vector3<float>& corner : {Vector3<float>{-0.5f, -0.5f, -1.0f}, Vector3<float>{-0.5f, 0.5f, -1.0f},
                                         Vector3<float>{0.5f, 0.5f, -1.0f}, Vector3<float>{0.5f, -0.5f, -1.0f}}) {
        shape.coordinates.append(corner);
        shape.normals.append({0.0f, 0.0f, -1.0f});
    }
    for (unsigned i = 0; i < 12; ++i) addIndices(shape, {i});
    addIndices(shape, {12, 13, 14, 12, 14, 15});
    // Eight edges as pairs: four from the apex, four around the base. Vertices 1, 2, 7 and 8 are
    // the base corners.
    addIndices(shape, {0, 1, 0, 2, 0, 7, 0, 8, 1, 2, 2, 7, 7, 8, 8, 1});
    return shape;
}

}  // namespace

sShapeGeometry makeShapeGeometry(ShapeKey key) {
    switch (key) {
        case HemisphereShape: return makeHemisphere();
        case CircleShape: return makeCircle();
        case CylinderShape: return makeCylinder();
        case ConeShape: return makeCone();
        case SquareShape: return makeSquare(false);
        case TexturedSquareShape: return makeSquare(true);
        case CubeShape: return makeCube();
        case PyramidShape: return makePyramid();
    }
    // A value outside the enum gives an empty shape, and shapeRange a count of 0 to match.
    return {};
}

sShapeRange shapeRange(ShapeKey key, int renderMode) {
    using Set = cContextVertexArraySet;
    // 2 Lines and 4 LinePoints draw alike; 3 is Points; anything else polygons.
    const bool lines = renderMode == 2 || renderMode == 4;
    const bool points = renderMode == 3;
    switch (key) {
        case HemisphereShape:
            if (lines) return {Set::LineList, true, 1836, 1296};
            if (points) return {Set::PointList, false, 325, 1};
            return {Set::TriangleList, true, 0, 1836};
        case CircleShape:
            if (lines) return {Set::LineStrip, true, 90, 31};
            if (points) return {Set::PointList, false, 0, 1};
            return {Set::TriangleList, true, 0, 90};
        case CylinderShape:
            // The same range for every mode: 108 indices for each cap and 216 for the side.
            return {Set::TriangleList, true, 0, 432};
        case ConeShape:
            if (lines) return {Set::LineList, true, 216, 2};
            if (points) return {Set::PointList, true, 216, 2};
            return {Set::TriangleList, true, 0, 216};
        case SquareShape:
        case TexturedSquareShape:
            if (lines) return {Set::LineStrip, true, 0, 5};
            if (points) return {Set::PointList, true, 0, 4};
            return {Set::TriangleList, true, 0, 6};
        case CubeShape:
            if (lines) return {Set::LineStrip, true, 36, 16};
            if (points) return {Set::PointList, false, 0, 8};
            return {Set::TriangleList, true, 0, 36};
        case PyramidShape:
            if (lines) return {Set::LineList, true, 18, 16};
            // The 12 side vertices repeat the apex four times and each base corner twice, so
            // points overlap.
            if (points) return {Set::PointList, false, 0, 12};
            return {Set::TriangleList, true, 0, 18};
    }
    return {};
}

}  // namespace zemGraphics::detail
