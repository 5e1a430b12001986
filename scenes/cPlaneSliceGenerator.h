#pragma once

#include "core/math/Dimension2.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/TransformT.h"
#include "core/text/cString.h"

#include <functional>
#include <memory>

namespace zemImaging {
class c3DImage;
class cImage;
}  // namespace zemImaging

namespace zemVolumeApp {

// What a section plane's image set asks of its slice generator: the slice
// to sample and the image's size, and the hand-over of finished images to
// the main thread. The scene's planes use the coordinated generator of the
// volume library (makeCoordinatedPlaneSliceGenerator); tests drive a fake
// one step by step.
//
// Main thread, except the result handler, which the generator calls on its
// worker once an image is finished.
class cPlaneSliceGenerator {
public:
    using ResultHandler = std::function<void()>;

    virtual ~cPlaneSliceGenerator() = default;

    // Called once per finished image, on the generator's worker; set before
    // the first request and not changed while the generator lives.
    virtual void setResultHandler(ResultHandler handler) = 0;
    // Called on the generator's worker once a run that announceRunEnd found
    // busy has ended; set like the result handler.
    virtual void setRunEndHandler(ResultHandler handler) = 0;

    virtual bool isEnabled() const = 0;
    // Changes of the slice ask for images only while enabled.
    virtual void setEnabled(bool enabled) = 0;
    virtual void requestImage() = 0;
    // The volume's own placement about its centre.
    virtual void setVolumeTransform(const zemMath::RigidBodyTransformT<float>& transform) = 0;
    // World units per pixel along both sides; nearly equal sizes are ignored.
    virtual void setPixelSize(float size) = 0;
    // The slice asked for: translation and rotation, and the sides in world
    // units as the scale factor's x and y.
    virtual zemMath::TransformT<float> getSlice() const = 0;
    // Asks for an image when enabled and sized; a slice within 0.01 of the
    // current one is ignored.
    virtual void setSlice(const zemMath::RigidBodyTransformT<float>& slice) = 0;
    virtual zemMath::Dimension2<unsigned> getImageSize() const = 0;
    // One 16-bit channel (grey) or four 8-bit ones. The sides become the
    // size times the pixel size. Asks for no image; a width of 0 or a height
    // below 10 is ignored.
    virtual void setImageSize(const zemMath::Dimension2<unsigned>& size, bool grey) = 0;

    virtual bool hasNewImage() const = 0;
    virtual bool isRunning() const = 0;
    // As isRunning, and when a run is in progress its end calls the run-end
    // handler, however late it comes.
    virtual bool announceRunEnd() = 0;
    // True when no run is in progress or it ends within the time.
    virtual bool waitUntilFinished(int milliseconds) = 0;
    // Copies the last finished image into target, keeping target's format,
    // and its slice (pose and sides) into transform.
    virtual void takeImage(zemImaging::cImage& target, zemMath::TransformT<float>& transform) = 0;
    // Lets a request held back while an image waited or a run was in
    // flight go.
    virtual void startPendingRequest() = 0;
};

// The coordinated generator of the volume over the volume, with four
// workers and its delay timer on a thread of its own, named as given.
std::unique_ptr<cPlaneSliceGenerator> makeCoordinatedPlaneSliceGenerator(std::shared_ptr<zemImaging::c3DImage> volume,
                                                                         const zemCore::cString& name);

}  // namespace zemVolumeApp
