#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/cArray.h"

namespace zemGraphics::detail {

// Keys of the renderer's shape cache.
enum ShapeKey : unsigned {
    HemisphereShape = 0,
    CircleShape = 1,
    CylinderShape = 2,
    ConeShape = 3,
    SquareShape = 4,
    TexturedSquareShape = 5,
    CubeShape = 6,
    PyramidShape = 7
};

// One unit-sized shape as the cache uploads it; attributes absent from a
// shape stay empty.
struct sShapeGeometry {
    zemCore::cArray<zemMath::Vector3<float>> coordinates;
    zemCore::cArray<zemMath::Vector3<float>> normals;
    zemCore::cArray<zemMath::Vector2<float>> textureCoordinates;
    zemCore::cArray<unsigned> indices;
};

// What one render mode draws of a shape: an index range, or (not indexed)
// a vertex range.
struct sShapeRange {
    int primitive = 0;
    bool indexed = true;
    unsigned start = 0;
    unsigned count = 0;
};

sShapeGeometry makeShapeGeometry(ShapeKey key);
// renderMode is the integer of RenderMode; 0 draws as Polygonal.
sShapeRange shapeRange(ShapeKey key, int renderMode);

}  // namespace zemGraphics::detail
