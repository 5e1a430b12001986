#include "geometry/detail/TubeBuilder.h"

#include "geometry/cSplinedGeometricObject.h"

#include <algorithm>
#include <cmath>

namespace ulkGeometry::detail {

using zemMath::Vector2;
using zemMath::Vector3;

namespace {

Vector3<float> anyPerpendicular(const Vector3<float>& v) {
    const Vector3<float> axis = std::abs(v.x) < 0.9f ? Vector3<float>(1, 0, 0) : Vector3<float>(0, 1, 0);
    return cross(v, axis).normalized();
}

struct sEndShape {
    float radiusScale = 1.0f;
    float lean = 0.0f;  // the tangent's share in the normal
};

// A smooth end narrows over the span like a half sphere: radius sin φ and a
// normal leaning cos φ out of the end, φ running from 0 at the end to π/2
// one span in.
sEndShape endShape(std::uint32_t loop, std::uint32_t loops, std::uint32_t span, std::int32_t startCapStyle,
                   std::int32_t endCapStyle) {
    sEndShape shape;
    if (span == 0) return shape;
    const auto narrow = [&](std::uint32_t fromEnd, float sign) {
        if (fromEnd >= span) return;
        const float c = 1.0f - static_cast<float>(fromEnd) / static_cast<float>(span);
        shape.radiusScale *= std::sqrt(std::max(0.0f, 1.0f - c * c));
        shape.lean += sign * c;
    };
    if (startCapStyle == cSplinedGeometricObject::SmoothEnd) narrow(loop, -1.0f);
    if (endCapStyle == cSplinedGeometricObject::SmoothEnd) narrow(loops - 1 - loop, 1.0f);
    shape.lean = std::clamp(shape.lean, -1.0f, 1.0f);
    return shape;
}

Vector2<float> discCoordinate(float around) {
    const float angle = 2.0f * 3.14159265358979f * around;
    return {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)};
}

}  // namespace

std::vector<sTubeFrame> rotationMinimisingFrames(const std::vector<Vector3<float>>& centres,
                                                 const std::vector<Vector3<float>>& tangents) {
    std::vector<sTubeFrame> frames(centres.size());
    Vector3<float> tangent(0, 0, 1);
    Vector3<float> normal;
    for (std::size_t k = 0; k < centres.size(); ++k) {
        sTubeFrame& frame = frames[k];
        frame.centre = centres[k];
        const Vector3<float> t = tangents[k].normalized();
        if (t != Vector3<float>()) tangent = t;
        if (k == 0) {
            normal = anyPerpendicular(tangent);
        } else {
            frame.distance = frames[k - 1].distance + length(centres[k] - centres[k - 1]);
            const Vector3<float> projected = (normal - dot(normal, tangent) * tangent).normalized();
            normal = projected != Vector3<float>() ? projected : anyPerpendicular(tangent);
        }
        frame.tangent = tangent;
        frame.normal = normal;
        frame.binormal = cross(tangent, normal);
    }
    return frames;
}

void emitTube(const std::vector<sTubeFrame>& frames, const std::vector<std::vector<sRingPoint>>& rings,
              std::uint32_t ringSize, const Vector3<float>& single, std::uint32_t span, std::int32_t startCapStyle,
              std::int32_t endCapStyle, float textureRepeatLength, bool seam, const sTubeOutput& output) {
    auto* uv = output.textureCoordinates;
    const bool doubledSeam = uv && seam;
    output.positions.resize(0, false);
    output.normals.resize(0, false);
    if (uv) uv->resize(0, false);
    const float repeat = textureRepeatLength > 0.0f ? textureRepeatLength : 1.0f;

    const std::uint64_t loops = frames.size();
    // Where each loop's ring starts, for the caps.
    std::uint64_t firstLoopStart = 0, lastLoopStart = 0;
    if (loops == 0) {
        output.positions.append(single);
        output.normals.append({0, 0, 1});
        if (uv) uv->append({0, 0});
    }
    for (std::uint64_t k = 0; k < loops; ++k) {
        const sTubeFrame& f = frames[k];
        const sEndShape shape = endShape(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(loops), span,
                                         startCapStyle, endCapStyle);
        const float side = std::sqrt(std::max(0.0f, 1.0f - shape.lean * shape.lean));
        if (k == loops - 1) lastLoopStart = output.positions.count();
        const std::vector<sRingPoint>& ring = rings[k];
        for (std::uint32_t j = 0; j < ringSize + (doubledSeam && ringSize ? 1u : 0u); ++j) {
            const sRingPoint& p = ring[j % ringSize];
            const Vector3<float> position =
                f.centre + shape.radiusScale * (p.offset.x * f.normal + p.offset.y * f.binormal);
            const Vector3<float> outward = (p.normal.x * f.normal + p.normal.y * f.binormal).normalized();
            output.positions.append(position);
            output.normals.append((side * outward + shape.lean * f.tangent).normalized());
            if (uv) uv->append({j == ringSize ? 1.0f : p.around, f.distance / repeat});
        }
    }

    const auto cap = [&](std::int32_t style, std::uint64_t ringStart, bool atStart) {
        if (style != cSplinedGeometricObject::FlatCap) return;
        const Vector3<float> centre = loops ? (atStart ? frames.front() : frames.back()).centre : single;
        const Vector3<float> normal =
            loops ? (atStart ? -frames.front().tangent : frames.back().tangent) : Vector3<float>(0, 0, atStart ? -1 : 1);
        output.positions.append(centre);
        output.normals.append(normal);
        if (uv) uv->append({0.5f, 0.5f});
        for (std::uint32_t j = 0; j < ringSize; ++j) {
            output.positions.append(loops ? output.positions.at(ringStart + j) : single);
            output.normals.append(normal);
            if (uv) uv->append(discCoordinate(loops ? rings[atStart ? 0 : loops - 1][j].around
                                                    : static_cast<float>(j) / static_cast<float>(ringSize)));
        }
    };
    cap(startCapStyle, firstLoopStart, true);
    cap(endCapStyle, lastLoopStart, false);
}

void appendTubeTriangles(zemCore::cArray<cTriangleSimplex>& triangles, std::uint32_t segments,
                         std::uint32_t ringSize, bool seam, std::int32_t startCapStyle, std::int32_t endCapStyle) {
    const std::uint32_t stride = ringSize + (seam && ringSize ? 1u : 0u);
    for (std::uint32_t k = 0; k < segments; ++k) {
        const std::uint32_t here = k * stride, next = (k + 1) * stride;
        for (std::uint32_t j = 0; j < ringSize; ++j) {
            const std::uint32_t j1 = seam ? j + 1 : (j + 1) % ringSize;
            triangles.append({here + j, here + j1, next + j});
            triangles.append({here + j1, next + j1, next + j});
        }
    }
    std::uint32_t capStart = segments == 0 ? 1u : stride * (segments + 1);
    const auto fan = [&](bool atStart) {
        const std::uint32_t centre = capStart;
        for (std::uint32_t j = 0; j < ringSize; ++j) {
            const std::uint32_t a = centre + 1 + j, b = centre + 1 + (j + 1) % ringSize;
            triangles.append(atStart ? cTriangleSimplex(centre, b, a) : cTriangleSimplex(centre, a, b));
        }
        capStart += ringSize + 1;
    };
    if (startCapStyle == cSplinedGeometricObject::FlatCap) fan(true);
    if (endCapStyle == cSplinedGeometricObject::FlatCap) fan(false);
}

}  // namespace ulkGeometry::detail
