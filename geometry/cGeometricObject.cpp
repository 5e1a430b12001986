#include "geometry/cGeometricObject.h"

namespace ulkGeometry {

cGeometricObject::cGeometricObject(std::uint32_t identifier, const zemCore::cString& name)
    : name(name), mIdentifier(identifier) {}

cGeometricObject::cGeometricObject(const cGeometricObject& other)
    : name(other.name),
      mIdentifier(other.mIdentifier),
      mVisible(other.mVisible),
      mBoundsValid(other.mBoundsValid),
      mBounds(other.mBounds) {}

cGeometricObject& cGeometricObject::operator=(const cGeometricObject& other) {
    if (&other == this) return *this;
    name = other.name;
    mIdentifier = other.mIdentifier;
    mVisible = other.mVisible;
    mBoundsValid = other.mBoundsValid;
    mBounds = other.mBounds;
    return *this;
}

void cGeometricObject::setVisible(bool visible) {
    if (visible == mVisible) return;
    mVisible = visible;
    visibilityChanged.fire(*this, visible);
}

zemMath::cBoundingBox<float> cGeometricObject::bounds(bool recompute) {
    if (recompute || !mBoundsValid) {
        mBounds = computeBounds();
        mBoundsValid = true;
    }
    return mBounds;
}

}  // namespace ulkGeometry
