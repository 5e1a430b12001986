/*
 * Defines the destructors of the query descriptions outside their header.
 */
#include "scene/hits/HitTypeInfo.h"

namespace zemGraphics {

HitTypeInfo::~HitTypeInfo() = default;
HitTypeInfoRay::~HitTypeInfoRay() = default;
HitTypeInfoSphere::~HitTypeInfoSphere() = default;

}  // namespace zemGraphics
