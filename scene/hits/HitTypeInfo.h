#pragma once

#include "core/math/TransformT.h"
#include "core/math/Vector3.h"

namespace zemGraphics {

// What a hit record's query was, seen from the node that was hit: the
// transform accumulated from the query root down to that node. Made as a
// shared object by the hit traversal and the dataset hit tester and shared by
// every record of the query that reaches the node.
class HitTypeInfo : public zemMath::TransformT<float> {
public:
    explicit HitTypeInfo(const zemMath::TransformT<float>& accumulated) : zemMath::TransformT<float>(accumulated) {}
    ~HitTypeInfo() override;
};

// A ray query: start point and direction vector in the coordinates that the
// accumulated transform leads into.
class HitTypeInfoRay : public HitTypeInfo {
public:
    HitTypeInfoRay(const zemMath::TransformT<float>& accumulated, const zemMath::Vector3<float>& start,
                   const zemMath::Vector3<float>& direction)
        : HitTypeInfo(accumulated), rayStart(start), rayDirection(direction) {}
    ~HitTypeInfoRay() override;

    zemMath::Vector3<float> rayStart;
    zemMath::Vector3<float> rayDirection;
};

// A sphere query; the sphere itself stays with the tester that asked.
class HitTypeInfoSphere : public HitTypeInfo {
public:
    explicit HitTypeInfoSphere(const zemMath::TransformT<float>& accumulated) : HitTypeInfo(accumulated) {}
    ~HitTypeInfoSphere() override;
};

}  // namespace zemGraphics
