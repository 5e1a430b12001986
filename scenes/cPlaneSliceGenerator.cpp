/*
 * Adapts the volume library's coordinated slice generator to the plane's generator interface.
 * Requests, sizes and poses pass straight through to mGenerator, which holds all state except the
 * two handlers. In the other direction its events arrive on a worker and are passed on as bare
 * calls without the image; the main thread then fetches image and slice together with takeImage.
 * The handlers have to be in place before the first request.
 */
#include "scenes/cPlaneSliceGenerator.h"

#include "volume/cCoordinatedSliceImageGenerator.h"

#include "canvas/image/cImage.h"

namespace zemVolumeApp {

namespace {

class cCoordinatedPlaneSlices : public cPlaneSliceGenerator {
public:
    cCoordinatedPlaneSlices(std::shared_ptr<zemImaging::c3DImage> volume, const zemCore::cString& name)
        : mGenerator(std::move(volume), zemImaging::RowOrder::BottomUp, 0,
                     zemImaging::cSliceImageGenerator::machineWorkerCount(), false, name) {
        // Connected here, ahead of any request a caller can make, so the first finished image
        // already reaches onImageGenerated.
        mGenerator.imageGenerated.connect(this, &cCoordinatedPlaneSlices::onImageGenerated);
        mGenerator.runEnded.connect(this, &cCoordinatedPlaneSlices::onRunEnded);
    }

    // The worker reads mHandler without a lock, so replacing it during a run would be a data race.
    // The same goes for mRunEndHandler.
    void setResultHandler(ResultHandler handler) override { mHandler = std::move(handler); }
    void setRunEndHandler(ResultHandler handler) override { mRunEndHandler = std::move(handler); }
    // Read from the generator itself, so there is no second flag to keep in step.
    bool isEnabled() const override { return mGenerator.enabled; }
    void setEnabled(bool enabled) override { mGenerator.enabled = enabled; }
    void requestImage() override { mGenerator.requestGeneration(false); }
    void setVolumeTransform(const zemMath::RigidBodyTransformT<float>& transform) override {
        mGenerator.volumeTransform.setTranslation(transform.getTranslation());
        mGenerator.volumeTransform.setRotation(transform.getRotation());
    }
    void setPixelSize(float size) override { mGenerator.setPixelSize(size); }
    // The slice last asked for. While a run is in flight it can be ahead of the slice that
    // takeImage hands out with the finished image.
    zemMath::TransformT<float> getSlice() const override { return mGenerator.getRequestedPlane(); }
    void setSlice(const zemMath::RigidBodyTransformT<float>& slice) override { mGenerator.setPlaneTransform(slice); }
    zemMath::Dimension2<unsigned> getImageSize() const override { return mGenerator.getRequestedSize(); }
    void setImageSize(const zemMath::Dimension2<unsigned>& size, bool grey) override {
        // Grey passes 1 and 1, colour passes 4 and 0: one 16-bit channel against four 8-bit ones.
        mGenerator.setImageSize(size, grey ? 1 : 4, grey ? 1 : 0, false);
    }
    bool hasNewImage() const override { return mGenerator.hasNewImage(); }
    bool isRunning() const override { return mGenerator.isGenerating(); }
    bool announceRunEnd() override { return mGenerator.announceRunEnd(); }
    bool waitUntilFinished(int milliseconds) override { return mGenerator.waitUntilFinished(milliseconds); }
    void takeImage(zemImaging::cImage& target, zemMath::TransformT<float>& transform) override {
        mGenerator.takeLastImage(target, transform);
    }
    void startPendingRequest() override { mGenerator.refine(); }

private:
    void onImageGenerated(zemImaging::cSliceImageGenerator*, const zemImaging::cImage&,
                          const zemMath::TransformT<float>&, bool) {
        // Still on the worker. The arguments are dropped because the image stays with the
        // generator until takeImage; without a handler nobody is told.
        if (mHandler) mHandler();
    }
    void onRunEnded(zemImaging::cSliceImageGenerator*) {
        if (mRunEndHandler) mRunEndHandler();
    }

    ResultHandler mHandler;
    // Called from the worker through onRunEnded, so it too must stay declared above mGenerator and
    // outlive it.
    ResultHandler mRunEndHandler;
    // After the handler: its destruction stops the run that would call it.
    zemImaging::cCoordinatedSliceImageGenerator mGenerator;
};

}  // namespace

std::unique_ptr<cPlaneSliceGenerator> makeCoordinatedPlaneSliceGenerator(std::shared_ptr<zemImaging::c3DImage> volume,
                                                                         const zemCore::cString& name) {
    return std::make_unique<cCoordinatedPlaneSlices>(std::move(volume), name);
}

}  // namespace zemVolumeApp
