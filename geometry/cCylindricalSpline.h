#pragma once

#include "geometry/cCatmullRomSpline.h"
#include "geometry/cSplinedGeometricObject.h"
#include "geometry/cTriangleSimplex.h"
#include "geometry/sCylinderControlPoint.h"

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/cArray.h"

#include <cstdint>

namespace ulkGeometry {

// The vertex and triangle counts of a generated tube.
struct sTubeCounts {
    std::uint64_t vertexCount = 0;
    std::uint64_t triangleCount = 0;
};

// A tube along a Catmull-Rom spline of cylinder control points (centre and
// radius), appended in order; the tube runs between the second and the
// second-to-last point. Made and owned by a spline node; one thread at a
// time.
//
// Generated vertices come in this order: the loops, from the start of the
// tube to its end, each going counter-clockwise around the curve's
// direction (with a doubled seam vertex last when textured); then the start
// cap and the end cap when flat, each its centre followed by its ring. Loops
// follow the curve with rotation-minimising frames, so the tube does not
// twist. A tube without segments is the single vertex at the first centre.
class cCylindricalSpline : public cSplinedGeometricObject, public cCatmullRomSpline<sCylinderControlPoint> {
public:
    using Positions = zemCore::cArray<zemMath::Vector3<float>>;
    using Normals = zemCore::cArray<zemMath::Vector3<float>>;
    using TextureCoordinates = zemCore::cArray<zemMath::Vector2<float>>;
    using Triangles = zemCore::cArray<cTriangleSimplex>;

    cCylindricalSpline() = default;
    cCylindricalSpline(std::uint32_t identifier, const zemCore::cString& name)
        : cSplinedGeometricObject(identifier, name) {}

    // Vertices: verticesPerLoop × (segments + 1), or 1 without segments;
    // triangles: 2 × segments × verticesPerLoop; each flat cap adds
    // verticesPerLoop + 1 vertices and verticesPerLoop triangles. The counts
    // of an untextured tube; a textured one has one vertex more per loop.
    static sTubeCounts tubeCounts(std::uint32_t segments, std::uint32_t verticesPerLoop, std::int32_t startCapStyle,
                                  std::int32_t endCapStyle);

    // Fills the arrays (replacing what they held) with the tube of
    // segmentCount() × segmentsPerControlPoint segments in this spline's cap
    // styles: one position and one normal per vertex, and a texture
    // coordinate per vertex when asked (u around the tube from 0 to 1, v the
    // length along it divided by textureRepeatLength, or the length itself
    // when that is not above 0). With texture coordinates and the seam flag
    // each loop repeats its first vertex at u = 1.
    void generateTube(std::uint32_t verticesPerLoop, std::uint32_t segmentsPerControlPoint, Positions& positions,
                      Normals& normals, TextureCoordinates* textureCoordinates, float textureRepeatLength,
                      bool seam) const;

    // The triangles over the vertices that generateTube makes for the same
    // counts, facing outwards; textured means generated with texture
    // coordinates and the seam flag.
    static Triangles tubeTriangles(std::uint32_t segments, std::uint32_t verticesPerLoop, std::int32_t startCapStyle,
                                   std::int32_t endCapStyle, bool textured);

protected:
    // The centres widened by their radii.
    zemMath::cBoundingBox<float> computeBounds() const override;
};

}  // namespace ulkGeometry
