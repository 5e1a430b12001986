#pragma once

#include "core/math/Dimension2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zemVolumeApp {

// Where one of the two other planes' lines runs in a cross-section view: its
// two handles just inside the view edge and its two segments from the
// handles to a gap around the crossing. Along line 0 the positions are x
// values (y 0), along line 1 y values (x 0), in millimetres from the planes'
// common point.
struct sPlaneLineLayout {
    // False when the line does not cross the view: it is hidden and not hit.
    bool visible = false;
    // Handle centres: the lower end first.
    std::array<float, 2> handles{};
    // Segment 0 runs from the lower handle to the gap, segment 1 from the
    // gap to the upper handle. Half lengths are never negative.
    std::array<float, 2> segmentHalfLengths{};
    std::array<float, 2> segmentCentres{};
};

// A bar of the coloured frame, in pixels.
struct sFrameBar {
    zemMath::Vector2<float> halfExtents;
    zemMath::Point2<float> centre;
};

// The actions a pointer position offers in a cross-section view.
enum class CrossSectionAction : std::int32_t {
    HandleDrag = 0,
    LineDrag = 1,
    Rotation = 2,
    Pan = 3,
    None = 4,
};

// What a position is over: a line (0 or 1, 2 none) and how it is taken
// (HandleDrag, LineDrag or None).
struct sPlaneLineHit {
    std::int32_t line = 2;
    CrossSectionAction kind = CrossSectionAction::None;
};

// The view geometry of one cross-section: viewport in logical pixels, pixel
// scale, the shared view width, the in-plane rotation and centre of the
// view, and the camera's axis-flip mode; and the arithmetic the scene and
// its view do with it: plane positions under the pointer, the plane lines
// and their hit areas, the frame, the edge zone, zoom and rotation steps.
//
// A plain value owned by its scene; main thread only.
class cCrossSectionGeometry {
public:
    // Zoom limits of the view width, millimetres.
    static constexpr float minViewWidth = 20.0f;
    static constexpr float maxViewWidth = 1000.0f;
    // Rotation smaller than this is gathered until it adds up to more.
    static constexpr float rotationStep = 0.0005f;
    // A line body is not taken this close (pixels) to the crossing.
    static constexpr float crossingClearance = 50.0f;
    static constexpr float minLineTolerance = 5.0f;

    zemMath::Dimension2<unsigned> viewport{0, 0};
    float pixelScale = 1.0f;
    float viewWidthMM = 300.0f;
    // Radians.
    float rotation = 0.0f;
    // Millimetres: the planes' common point lies this far from the view
    // centre.
    zemMath::Point2<float> centre{0.0f, 0.0f};
    // The camera's mirror mode as a number (zemGraphics::MirrorMode). Pixel
    // rows grow downwards while the section's v axis points up, so the
    // unmirrored camera (0) turns the vertical round, 1 both axes, 2 none
    // and 3 the horizontal.
    std::int32_t axisFlipMode = 0;
    bool handlesEnabled = true;
    // Pixels.
    std::int32_t lineThickness = 2;
    std::int32_t thickLineThickness = 10;
    std::int32_t handleLength = 30;
    std::int32_t handleTolerance = 1;
    std::int32_t frameThickness = 4;
    // Half-width fraction of the central area; outside it rotation is offered.
    float edgeZone = 0.45f;

    // View width over viewport width; 1 while the viewport is 0 wide.
    float mmPerPixel() const;
    float mmPerDevicePixel() const { return mmPerPixel() / pixelScale; }
    // Square, the diagonal in device pixels rounded up, so that the slice
    // images cover the view at any rotation.
    zemMath::Dimension2<unsigned> getDiagonalPixels() const;

    // Logical pixels (x right, y as the pointer's) to millimetres in the
    // section, measured from the planes' common point.
    zemMath::Point2<float> toPlanePosition(float x, float y) const;

    // Half extents (millimetres) of the handle of line 0 (long along x) and
    // of line 1 (long along y): thick while handles are enabled.
    zemMath::Vector2<float> handleHalfExtents(std::int32_t line) const;
    // line 0 runs along x through the common point, line 1 along y.
    sPlaneLineLayout layoutPlaneLine(std::int32_t line) const;
    // Half the thin line thickness, millimetres.
    float lineHalfThickness() const;
    // A handle first (the hit area is the handle itself, widened by the
    // handle tolerance), then a line body within max(tolerance, 5) pixels
    // but not within 50 pixels of the crossing.
    sPlaneLineHit hitTestPlaneLines(const zemMath::Point2<float>& position, bool lineDraggingEnabled) const;
    // Outside the central area the rotation action is offered.
    bool isInEdgeZone(float x, float y) const;
    // Left, right, bottom, top.
    std::array<sFrameBar, 4> frameBars() const;

    // A translation in logical pixels as millimetres along the section's
    // axes, mirrored as the camera mirrors.
    zemMath::Vector2<float> dragOffset(float dx, float dy) const;
    // The move of the planes' common point that pans the image by the drag.
    zemMath::Vector2<float> panOffset(float dx, float dy) const;
    // A rotation as the planes turn: mirrored by a camera that mirrors one
    // axis.
    float orientedRotation(float delta) const;

    // The view width that shows a region of the size (millimetres along the
    // view's x and y) whole in the viewport, with a margin of 5 % for the
    // frame over the view's edges; 0 while the viewport is empty.
    float widthShowing(float width, float height) const;

    // The view width after zooming by scale, within the limits.
    static float zoomedViewWidth(float current, float scale);
    // A wheel turn's zoom: at most 20 % per event.
    static float wheelZoomScale(float amount);
    // The centre turned by angle about the view centre.
    static zemMath::Point2<float> rotatedCentre(const zemMath::Point2<float>& centre, float angle);
};

// Gathers small rotation steps: the sum is let out once its size exceeds
// cCrossSectionGeometry::rotationStep, and starts again.
class cRotationStepSum {
public:
    [[nodiscard]] std::optional<float> add(float delta);
    void clear() { mSum = 0.0f; }
    float get() const { return mSum; }

private:
    float mSum = 0.0f;
};

}  // namespace zemVolumeApp
