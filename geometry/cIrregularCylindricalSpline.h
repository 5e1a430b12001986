#pragma once

#include "geometry/cCatmullRomSpline.h"
#include "geometry/cCylindricalSpline.h"
#include "geometry/cSplinedGeometricObject.h"

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/cArray.h"

#include <cstdint>

namespace ulkGeometry {

// A tube whose cross-section is a closed outline given per control point
// instead of a circle: a Catmull-Rom spline of centres, each with the same
// number of outline points in the plane of the tube's frame there (x along
// the frame's normal, y along its binormal, counter-clockwise). Between
// control points the outlines blend with the curve's own weights, and each
// outline side is rounded into verticesPerLoop vertices, so a loop has
// verticesPerLoop × crossSectionPointCount vertices. Vertex order and caps
// are those of cCylindricalSpline. Owned by its node; one thread at a time.
class cIrregularCylindricalSpline : public cSplinedGeometricObject, public cCatmullRomSpline<zemMath::Vector3<float>> {
    using Base = cCatmullRomSpline<zemMath::Vector3<float>>;

public:
    using CrossSection = zemCore::cArray<zemMath::Vector2<float>>;

    cIrregularCylindricalSpline() = default;
    cIrregularCylindricalSpline(std::uint32_t identifier, const zemCore::cString& name)
        : cSplinedGeometricObject(identifier, name) {}

    using Base::appendControlPoint;
    using Base::insertControlPoint;
    // The outline first (without an event), then the centre with its events;
    // the one-argument forms leave the outlines as they are.
    void appendControlPoint(const zemMath::Vector3<float>& centre, const CrossSection& crossSection);
    void insertControlPoint(std::uint64_t index, const zemMath::Vector3<float>& centre,
                            const CrossSection& crossSection);
    void removeControlPoint(std::uint64_t index) override;
    void clearControlPoints() override;
    // Throws "Index outside of array bounds" for an index without outline.
    const CrossSection& crossSection(std::uint64_t index) const { return mCrossSections.at(index); }
    void setCrossSection(std::uint64_t index, const CrossSection& crossSection);

    // The outline points of the first control point; 0 without control points.
    std::uint32_t crossSectionPointCount() const;

    // cCylindricalSpline::tubeCounts with verticesPerLoop × the outline points.
    sTubeCounts tubeCounts(std::uint32_t segments, std::uint32_t verticesPerLoop, std::int32_t startCapStyle,
                           std::int32_t endCapStyle) const;
    // As cCylindricalSpline::generateTube. Throws cExceptionBase when a
    // control point's outline has another number of points than the first.
    void generateIrregularTube(std::uint32_t verticesPerLoop, std::uint32_t segmentsPerControlPoint,
                               cCylindricalSpline::Positions& positions, cCylindricalSpline::Normals& normals,
                               cCylindricalSpline::TextureCoordinates* textureCoordinates, float textureRepeatLength,
                               bool seam) const;
    cCylindricalSpline::Triangles tubeTriangles(std::uint32_t segments, std::uint32_t verticesPerLoop,
                                                std::int32_t startCapStyle, std::int32_t endCapStyle,
                                                bool textured) const;

protected:
    // The centres widened by their outlines' farthest point.
    zemMath::cBoundingBox<float> computeBounds() const override;

private:
    zemCore::cArray<CrossSection> mCrossSections;
};

}  // namespace ulkGeometry
