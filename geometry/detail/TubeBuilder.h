#pragma once

#include "geometry/cTriangleSimplex.h"

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/cArray.h"

#include <cstdint>
#include <vector>

namespace ulkGeometry::detail {

// One cross-section of a tube: where it is, which way the curve runs there
// and the frame around it.
struct sTubeFrame {
    zemMath::Vector3<float> centre;
    zemMath::Vector3<float> tangent;   // unit
    zemMath::Vector3<float> normal;    // unit, perpendicular to the tangent
    zemMath::Vector3<float> binormal;  // tangent × normal
    float distance = 0.0f;             // along the centres from the first frame
};

// Frames that follow the centres without twisting: each normal is the one
// before it projected onto the next cross-section's plane. A tangent of zero
// length takes the one before it (+z for the first).
std::vector<sTubeFrame> rotationMinimisingFrames(const std::vector<zemMath::Vector3<float>>& centres,
                                                 const std::vector<zemMath::Vector3<float>>& tangents);

// A vertex of a loop in its frame: offset and outward normal in (normal,
// binormal) coordinates, and its share of the way around (0 to 1).
struct sRingPoint {
    zemMath::Vector2<float> offset;
    zemMath::Vector2<float> normal;
    float around = 0.0f;
};

// What the generators fill.
struct sTubeOutput {
    zemCore::cArray<zemMath::Vector3<float>>& positions;
    zemCore::cArray<zemMath::Vector3<float>>& normals;
    zemCore::cArray<zemMath::Vector2<float>>* textureCoordinates;
};

// Emits the loops of the frames (one ring per frame, all rings of the same
// size), then the flat caps, in the vertex order of the tubes. `span` is the
// number of segments per control point, over which a smooth end narrows to
// a point like a half sphere. Without frames the tube is one vertex at
// `single`, and flat caps are rings collapsed onto it.
void emitTube(const std::vector<sTubeFrame>& frames, const std::vector<std::vector<sRingPoint>>& rings,
              std::uint32_t ringSize, const zemMath::Vector3<float>& single, std::uint32_t span,
              std::int32_t startCapStyle, std::int32_t endCapStyle, float textureRepeatLength, bool seam,
              const sTubeOutput& output);

// The triangles over what emitTube made: `segments` bands between loops of
// ringSize vertices around (plus the seam vertex when seam), then the fans of
// the flat caps.
void appendTubeTriangles(zemCore::cArray<cTriangleSimplex>& triangles, std::uint32_t segments,
                         std::uint32_t ringSize, bool seam, std::int32_t startCapStyle, std::int32_t endCapStyle);

}  // namespace ulkGeometry::detail
