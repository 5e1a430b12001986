#pragma once

#include "volume/c3DImage.h"

#include "canvas/image/cImage.h"
#include "core/EventBase.h"
#include "core/math/Dimension2.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/TransformT.h"
#include "core/math/Vector2.h"
#include "core/text/cString.h"
#include "core/threads/cMutex.h"
#include "core/threads/cPartitionedRunnable.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zemImaging {

// Turns one volume into the image of a plane through it, away from the
// caller's thread: requests run one at a time on the generator's request
// thread, which lives from the first request to the generator's end (a
// thread started per request cost more than an axial slice), named after the
// request it runs. Their rows are split over the resident workers of a
// partitioned runnable, and the image is announced through imageGenerated on
// the request thread. A new request cancels the one in progress.
//
// Mode 0 resamples nearest for ordinary requests and trilinear for refined
// ones, mode 1 always nearest (label masks), mode 2 copies voxels along the
// voxel axes with the plane snapped to the grid.
//
// Requests, stop, setVolume and the queries may come from any thread (views,
// their timers, another generator's run). A run writes only into an image of
// its own; the generator's image is replaced by it when the run publishes.
// A cancelled run never publishes; one that ignores cancellation longer than
// the stop wait limit is left to finish on its own, writing only into what it
// keeps alive itself.
class cSliceImageGenerator {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;

    // One worker's share of a request.
    struct SlicePart {
        const c3DImage* volume = nullptr;  // kept alive by the run
        zemMath::Vector3<float> start;     // modes 0 and 1: sample point of the first pixel
        std::array<std::int32_t, 3> startVoxel{};  // mode 2: relative voxel of the first pixel
        std::uint32_t firstRow = 0;
        std::uint32_t rowCount = 0;
    };

    // What one request needs on its thread: the generator lets go of it when
    // the run is abandoned, the run keeps it.
    struct sRun;

    class cGeneratorRunnable : public zemCore::cPartitionedRunnable {
    public:
        cGeneratorRunnable(cSliceImageGenerator* generator, std::uint8_t workerCount, const zemCore::cString& name);
        ~cGeneratorRunnable() override;

        // On the caller's thread: the steps, the corner and the parts of a
        // request of size pixels for the sampling pose and extent.
        void prepareParts(const zemMath::Dimension2<unsigned>& size, const Transform& pose,
                          const zemMath::Vector2<float>& extent);
        void setCancelled(bool cancelled) override;

        void setRun(std::shared_ptr<sRun> run);
        void setName(const zemCore::cString& name);
        zemCore::cString getName() const;
        std::uint8_t getWorkerCount() const { return workerCount; }
        const std::vector<SlicePart>& getParts() const { return parts; }
        const zemMath::Vector3<float>& getUStep() const { return uStep; }
        const zemMath::Vector3<float>& getVStep() const { return vStep; }

    protected:
        // Shapes and clears the run's image.
        void prepare() override;
        // One for a small slice along the volume's rows, which partition 0
        // samples part by part: waking workers costs it more than it saves.
        std::uint8_t partitionsInUse() const override { return alone ? 1 : workerCount; }
        void runPartition(std::uint8_t index) override;
        void finish() override {}

    private:
        void samplePart(const SlicePart& part);

        cSliceImageGenerator* generator;
        std::uint8_t workerCount;
        zemMath::Vector3<float> uStep;
        zemMath::Vector3<float> vStep;
        std::uint8_t axisU = 0;
        std::uint8_t axisV = 1;
        std::int8_t dirU = 1;
        std::int8_t dirV = 1;
        std::vector<SlicePart> parts;
        bool alone = false;
        std::shared_ptr<sRun> run;
        // Read by the sampler between rows.
        c3DImage::CancelFlag abortFlag{0};
        mutable std::mutex nameLock;
        zemCore::cString name;
    };

    static constexpr std::chrono::milliseconds defaultStopWaitLimit{5000};
    // The images published before the last that the generator keeps for its
    // next runs.
    static constexpr std::size_t spareImageCount = 3;

    // Throws "cPartitionedRunnable must be constructed with at least 1
    // thread." for a worker count of 0.
    cSliceImageGenerator(std::shared_ptr<c3DImage> volume, RowOrder rowOrder, int mode, std::uint8_t workerCount,
                         const zemCore::cString& name);
    cSliceImageGenerator(const cSliceImageGenerator&) = delete;
    cSliceImageGenerator& operator=(const cSliceImageGenerator&) = delete;
    virtual ~cSliceImageGenerator();

    // Cancels any run and hands one for the plane's pose and extent (world
    // units) to the request thread; returns once it is handed over.
    // channels 1 to 4, 16-bit components when sixteenBit is not 0. Throws
    // std::system_error when the request thread cannot be made.
    void generate(const zemMath::Dimension2<unsigned>& size, std::uint8_t channels, const Transform& plane,
                  const zemMath::Vector2<float>& extent, bool refined, int sixteenBit);
    // Cancels and forgets the run in progress; it publishes nothing.
    virtual void stop();
    // Announces the image of the finished run, on its thread.
    virtual void publishImage();
    // A run has started and has not ended; it ends after its imageGenerated
    // listeners have returned.
    bool isGenerating() const;
    // As isGenerating, and when a run is in progress its end fires runEnded:
    // whoever finds a run still busy hears when it no longer is, however
    // late that comes.
    bool announceRunEnd();
    // True when no run is in progress or it ends within the time (-1: none).
    bool waitUntilFinished(int timeoutMs);
    // Waits for the run in progress to end (it may publish), then samples
    // the new volume with the workers given (4 unless told).
    void setVolume(std::shared_ptr<c3DImage> volume, std::uint8_t workerCount = 4);
    // The workers the views' colour generators use: half the machine's
    // hardware threads, from 1 to 8. On a shared 15-core machine 8 workers
    // cut sagittal and oblique slices by a sixth to two fifths against 4,
    // and 15 did worse than 8 (each worker looks for its next part for
    // 100 us before it sleeps, and the other builds hold cores).
    static std::uint8_t machineWorkerCount();

    // The last published image (empty before the first).
    const cImage& getImage() const { return *image; }
    const Transform& getPlanePose() const { return planePose; }
    const zemMath::Vector2<float>& getExtent() const { return extent; }
    bool isRefined() const { return refined; }
    int getMode() const { return mode; }
    std::shared_ptr<c3DImage> getVolume() const;
    std::shared_ptr<cGeneratorRunnable> getRunnable() const;
    // The name of the last request's thread.
    zemCore::cString getThreadName() const;
    // True while stop waits for a cancelled run.
    bool isStopping() const { return stopping.load(); }
    // How long stop waits for a cancelled run before leaving it running.
    void setStopWaitLimit(std::chrono::milliseconds limit) { stopWaitLimit = limit; }

    // A further placement of the volume about its centre; users set it
    // through its setters before requesting.
    Transform volumeTransform;
    // (generator, plane pose as requested, refined as requested).
    zemCore::EventBase<cSliceImageGenerator*, const zemMath::TransformT<float>&, bool> generationStarted;
    // (generator, image, plane pose, refined), on the run's thread.
    zemCore::EventBase<cSliceImageGenerator*, const cImage&, const zemMath::TransformT<float>&, bool> imageGenerated;
    // (generator), on the run's thread once a run announceRunEnd found busy
    // has ended (isGenerating no longer counts it); never for a run left
    // running, whose generator may be gone.
    zemCore::EventBase<cSliceImageGenerator*> runEnded;

protected:
    // The last published image. A run renders only into an image nobody
    // else holds, so this one stays as it is while the caller keeps it.
    std::shared_ptr<const cImage> getPublishedImage() const;

    const int mode;

private:
    // The request thread: one run at a time, handed over through next.
    struct sRequestThread;
    static void requestLoop(std::shared_ptr<sRequestThread> requests);
    void endRequestThread();

    void onRunFinished(const std::shared_ptr<sRun>& run, const zemCore::cExceptionBase& exception);
    // Marks the run ended and fires runEnded when its end was asked for.
    void endRun(sRun& run);
    std::shared_ptr<cGeneratorRunnable> makeRunnable(std::uint8_t workers) const;
    zemCore::cString runnableName() const;

    std::shared_ptr<c3DImage> volume;
    std::uint8_t channels = 3;
    int sixteenBit = 0;
    zemMath::Dimension2<unsigned> size;
    // The published image; a run renders into one of the images published
    // before it that nobody else holds any more (a view keeps the last one it
    // took while it shows it), else into a new one.
    std::shared_ptr<cImage> image;
    std::vector<std::shared_ptr<cImage>> spareImages;
    RowOrder rowOrder;
    Transform planePose;
    zemMath::Vector2<float> extent;
    bool refined = false;
    zemCore::cString name;
    zemCore::cString threadName;
    std::shared_ptr<cGeneratorRunnable> runnable;
    // The runnable failed or was left running: the next request makes a new one.
    std::atomic<bool> runnableSpoilt{false};
    std::shared_ptr<sRequestThread> requests;
    // The runnable of the run in progress, which stop cancels.
    std::shared_ptr<cGeneratorRunnable> runningRunnable;
    std::shared_ptr<sRun> activeRun;
    // Guards requests, runningRunnable, runnable, volume and the start, stop
    // and wait operations.
    mutable zemCore::cMutex mutex;
    // Guards activeRun, image and spareImages; never held while waiting.
    mutable std::mutex runLock;
    std::atomic<bool> stopping{false};
    std::chrono::milliseconds stopWaitLimit = defaultStopWaitLimit;
};

}  // namespace zemImaging
