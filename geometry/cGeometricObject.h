#pragma once

#include "core/EventBase.h"
#include "core/math/cBoundingBox.h"
#include "core/text/cString.h"

#include <cstdint>

namespace ulkGeometry {

// The base of everything the geometry library describes in space: an
// identifier and a name chosen by the owner, a visible flag that queries over
// many objects honour, and axis-aligned bounds kept until the owner asks for
// them afresh. Held by shared pointers; the owner serialises use (the flag
// may be read by a query on another thread only while nobody changes it).
class cGeometricObject {
public:
    cGeometricObject() = default;
    cGeometricObject(std::uint32_t identifier, const zemCore::cString& name);
    // Copies take the identifier, name, flag and bounds, not the listeners.
    cGeometricObject(const cGeometricObject& other);
    cGeometricObject& operator=(const cGeometricObject& other);
    virtual ~cGeometricObject() = default;

    std::uint32_t getIdentifier() const { return mIdentifier; }

    bool isVisible() const { return mVisible; }
    // Fires visibilityChanged only when the flag changes.
    void setVisible(bool visible);

    // The box of the object's own coordinates, computed on the first request
    // and when recompute is true; kept otherwise, so an owner that moved
    // vertices asks with true once. An object with nothing in it has both
    // corners at the origin.
    zemMath::cBoundingBox<float> bounds(bool recompute);

    zemCore::cString name;

    // (object, new flag), after the change.
    zemCore::EventBase<cGeometricObject&, bool> visibilityChanged;

protected:
    virtual zemMath::cBoundingBox<float> computeBounds() const = 0;

private:
    std::uint32_t mIdentifier = 0;
    bool mVisible = true;
    bool mBoundsValid = false;
    zemMath::cBoundingBox<float> mBounds;
};

}  // namespace ulkGeometry
