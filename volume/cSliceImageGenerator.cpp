#include "volume/cSliceImageGenerator.h"

#include "volume/detail/SliceSampler.h"

#include "canvas/image/PixelFormat.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/caughtFailure.h"
#include "core/threads/spinUntil.h"

#include "host/process/threads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemMath::Quaternion;
using zemMath::Vector3;

// One request: its output image and format, the volume it samples, and
// whether it may still publish. Shared by the generator, the runnable and the
// thread's completion listener, so that a run left running keeps all it
// writes to.
struct cSliceImageGenerator::sRun {
    std::shared_ptr<c3DImage> volume;
    std::shared_ptr<cImage> image;
    zemMath::Dimension2<unsigned> size;
    std::uint8_t channels = 3;
    int sixteenBit = 0;
    int mode = 0;
    bool refined = false;
    // The volume's outside value, in a zeroed buffer wider than any pixel.
    std::uint8_t outsidePixel[32] = {};

    std::mutex lock;
    std::condition_variable endedSignal;
    bool cancelled = false;   // under lock: publishes nothing
    bool completing = false;  // under lock: the generator's completion has begun
    bool abandoned = false;   // under lock: left running; the generator may be gone
    bool ended = false;       // under lock: completion and listeners done
    bool endAnnounced = false;  // under lock: its end fires runEnded
    // ended, for a waiter that looks before it takes the lock.
    std::atomic<bool> endedFlag{false};

    // The caller holds lock.
    void setEnded() {
        ended = true;
        endedFlag.store(true, std::memory_order_release);
        endedSignal.notify_all();
    }
    // Whether the end is to be announced, decided with the end itself: an
    // announceRunEnd after it finds the run ended.
    bool markEnded() {
        std::lock_guard held(lock);
        setEnded();
        return endAnnounced;
    }
};

// One run handed to the request thread, with what it needs of the generator.
// The thread is left to finish on its own, and the generator may be gone,
// once the run is abandoned.
struct cSliceImageGenerator::sRequestThread {
    struct sRequest {
        cSliceImageGenerator* generator;
        std::shared_ptr<sRun> run;
        std::shared_ptr<cGeneratorRunnable> runnable;
        std::string threadName;
    };

    std::mutex lock;
    std::condition_variable signal;
    std::optional<sRequest> next;  // under lock
    bool quitting = false;         // under lock: ends once next is run
    // Set with next or quitting, cleared as next is taken: the thread looks
    // at it for a while after a run before it sleeps.
    std::atomic<bool> posted{false};
    std::thread native;

    // The caller holds lock.
    void post() {
        posted.store(true, std::memory_order_release);
        signal.notify_one();
    }
};

namespace {


// How long the request thread looks for the next request after a run, and a
// waiter for the run's end, before sleeping: back-to-back requests (a plane
// dragged over small slices) then cross without wake-ups, while a thread
// whose wait is longer spins only this once.
constexpr std::chrono::microseconds handOverSpin{100};

// The axis of the largest absolute component: x when |x| beats both, z when
// |x| beats |y| but not |z|, else y when |y| beats |z|, else z.
int dominantAxis(const Vector3<float>& v) {
    const float ax = std::abs(v.x);
    const float ay = std::abs(v.y);
    const float az = std::abs(v.z);
    if (ax > ay) return ax > az ? 0 : 2;
    return ay > az ? 1 : 2;
}

float component(const Vector3<float>& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void setComponent(Vector3<float>& v, int axis, float value) {
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

Vector3<float> divided(const Vector3<float>& a, const Vector3<float>& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

zemMath::TransformT<float> unitScaled(const zemMath::RigidBodyTransformT<float>& pose) {
    return zemMath::TransformT<float>(pose);
}

void logFromGenerator(std::int32_t level, const cString& text) {
    if (auto* application = zemCore::cApplication::instance()) application->log(level, text);
}

}  // namespace

cSliceImageGenerator::cGeneratorRunnable::cGeneratorRunnable(cSliceImageGenerator* generator,
                                                             std::uint8_t workerCount, const cString& name)
    : cPartitionedRunnable(workerCount, name), generator(generator), workerCount(workerCount), name(name) {}

cSliceImageGenerator::cGeneratorRunnable::~cGeneratorRunnable() = default;

void cSliceImageGenerator::cGeneratorRunnable::setCancelled(bool cancelled) {
    abortFlag.store(cancelled ? 1 : 0);
    cPartitionedRunnable::setCancelled(cancelled);
}

void cSliceImageGenerator::cGeneratorRunnable::setRun(std::shared_ptr<sRun> next) { run = std::move(next); }

void cSliceImageGenerator::cGeneratorRunnable::setName(const cString& text) {
    std::lock_guard held(nameLock);
    name = text;
}

cString cSliceImageGenerator::cGeneratorRunnable::getName() const {
    std::lock_guard held(nameLock);
    return name;
}

void cSliceImageGenerator::cGeneratorRunnable::prepareParts(const zemMath::Dimension2<unsigned>& size,
                                                            const Transform& pose,
                                                            const zemMath::Vector2<float>& extent) {
    const c3DImage& volume = *generator->volume;
    Quaternion relative = volume.getTransform().getRotation();
    relative.invert();
    relative = relative * pose.getRotation();
    const Vector3<float>& voxelSize = volume.getVoxelSize();
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);

    Vector3<float> corner;
    std::array<std::int32_t, 3> centreVoxel{};
    if (generator->mode != 2) {
        uStep = divided(relative.rotate({1.0f, 0.0f, 0.0f}) * (extent.x / width), voxelSize);
        vStep = divided(relative.rotate({0.0f, 1.0f, 0.0f}) * (extent.y / height), voxelSize);
        corner = volume.worldToVoxel(pose.transformPoint({-extent.x / 2.0f, -extent.y / 2.0f, -0.0f}));
    } else {
        const auto snapped = [](const Vector3<float>& v) {
            return Vector3<float>(std::floor(v.x + 0.01f), std::floor(v.y + 0.01f), std::floor(v.z + 0.01f));
        };
        uStep = snapped(relative.rotate({1.0f, 0.0f, 0.0f}));
        vStep = snapped(relative.rotate({0.0f, 1.0f, 0.0f}));
        axisU = static_cast<std::uint8_t>(dominantAxis(uStep));
        axisV = static_cast<std::uint8_t>(dominantAxis(vStep));
        dirU = component(uStep, axisU) > 0.0f ? 1 : -1;
        dirV = component(vStep, axisV) > 0.0f ? 1 : -1;
        // copyAxisSlice counts from the first voxel, worldToVoxel from the
        // grid's origin: the offset comes off.
        const Vector3<float> centre = volume.worldToVoxel(pose.getTranslation());
        const auto& offset = volume.getOriginOffset();
        // A centre that is no number or lies far beyond int's range is held
        // at 2^30 voxels out, where everything copied is outside, instead of
        // being converted (the half spans below still fit).
        const auto nearestVoxel = [](float coordinate, std::int32_t first) {
            constexpr std::int64_t farOut = std::int64_t(1) << 30;
            return static_cast<std::int32_t>(
                std::clamp<std::int64_t>(sliceSampling::floorIndex(coordinate + 0.5f) - first, -farOut, farOut));
        };
        centreVoxel = {nearestVoxel(centre.x, offset.x), nearestVoxel(centre.y, offset.y),
                       nearestVoxel(centre.z, offset.z)};
        const auto halfSpan = [](int direction, unsigned extentPixels) {
            std::int64_t back = static_cast<std::int64_t>(direction) * extentPixels / 2;
            if (direction == -1) back += 1;
            return static_cast<std::int32_t>(back);
        };
        centreVoxel[axisU] -= halfSpan(dirU, size.width);
        centreVoxel[axisV] -= halfSpan(dirV, size.height);
    }

    // An axis-aligned slice whose rows run along the volume's x axis is
    // copied in runs of voxels: a 512 x 512 one takes 20 to 40 us on one
    // thread, less than waking three workers and hearing back from them.
    const auto counts = [](float part, const Vector3<float>& step) {
        return std::abs(part) > 1e-4f * (std::abs(step.x) + std::abs(step.y) + std::abs(step.z));
    };
    const auto alongOneAxis = [&](const Vector3<float>& step) {
        return counts(step.x, step) + counts(step.y, step) + counts(step.z, step) == 1;
    };
    constexpr std::uint64_t largestAlonePixels = 512 * 512;
    const bool rowsAlongX = generator->mode == 2 ? axisU == 0 : alongOneAxis(uStep) && counts(uStep.x, uStep);
    alone = rowsAlongX && (generator->mode == 2 || alongOneAxis(vStep)) &&
            static_cast<std::uint64_t>(size.width) * size.height <= largestAlonePixels;

    parts.clear();
    const unsigned count = workerCount;
    const unsigned rows = size.height / count;
    for (unsigned k = 0; k < count; ++k) {
        SlicePart part;
        part.volume = &volume;
        part.firstRow = k * rows;
        part.rowCount = k + 1 == count ? size.height - part.firstRow : rows;
        part.start = corner + static_cast<float>(part.firstRow) * vStep;
        const float vSteps[3] = {vStep.x, vStep.y, vStep.z};
        for (int axis = 0; axis < 3; ++axis)
            part.startVoxel[axis] =
                centreVoxel[axis] + static_cast<std::int32_t>(std::trunc(vSteps[axis])) * static_cast<std::int32_t>(part.firstRow);
        parts.push_back(part);
    }
}

void cSliceImageGenerator::cGeneratorRunnable::prepare() {
    sRun& current = *run;
    // Throws "Number of channels must be between 1 and 4" before anything changes.
    const PixelFormat format = pixelFormatForChannels(current.channels);
    const std::int32_t componentType = current.sixteenBit != 0 ? componentType16Bit : componentType8Bit;
    cImage& image = *current.image;
    if (image.width() != current.size.width || image.height() != current.size.height ||
        image.pixelFormat() != format || image.componentType() != componentType)
        image.reshape(current.size, format, componentType, false);
    // Each worker clears its own rows to this before sampling them.
    current.volume->getOutsideValue(current.outsidePixel);
}

void cSliceImageGenerator::cGeneratorRunnable::runPartition(std::uint8_t index) {
    if (index >= parts.size()) return;
    if (!alone) {
        samplePart(parts[index]);
        return;
    }
    for (const SlicePart& part : parts) samplePart(part);
}

void cSliceImageGenerator::cGeneratorRunnable::samplePart(const SlicePart& part) {
    sRun& current = *run;
    cImage& image = *current.image;
    const unsigned pixelBytes = image.bytesPerPixel();
    // Pixels the sampler leaves alone, outside the volume, keep the outside value.
    if (part.rowCount > 0 && current.size.width > 0) {
        const std::size_t rowBytes = static_cast<std::size_t>(current.size.width) * pixelBytes;
        std::uint8_t* first = image.data() + part.firstRow * rowBytes;
        for (std::size_t offset = 0; offset < rowBytes; offset += pixelBytes)
            std::memcpy(first + offset, current.outsidePixel, pixelBytes);
        for (std::uint32_t row = 1; row < part.rowCount; ++row) std::memcpy(first + row * rowBytes, first, rowBytes);
    }
    if (current.mode == 2) {
        part.volume->copyAxisSlice(image.data(), pixelBytes, current.size, {axisU, axisV}, {dirU, dirV},
                                   part.firstRow, part.rowCount, part.startVoxel);
        return;
    }
    part.volume->sampleSlice(image.data(), pixelBytes, part.start, uStep, vStep, current.size.width, part.firstRow,
                             part.rowCount, current.refined ? c3DImage::Trilinear : c3DImage::Nearest, &abortFlag);
}

cSliceImageGenerator::cSliceImageGenerator(std::shared_ptr<c3DImage> volume, RowOrder rowOrder, int mode,
                                           std::uint8_t workerCount, const cString& name)
    : mode(mode),
      volume(std::move(volume)),
      image(std::make_shared<cImage>(rowOrder, zemMath::Dimension2<unsigned>(0, 0), PixelFormat::BGR,
                                     componentType8Bit)),
      rowOrder(rowOrder),
      name(name) {
    runnable = makeRunnable(workerCount);
}

cSliceImageGenerator::~cSliceImageGenerator() {
    cSliceImageGenerator::stop();
    endRequestThread();
}

void cSliceImageGenerator::endRequestThread() {
    if (!requests) return;
    {
        std::lock_guard held(requests->lock);
        requests->quitting = true;
        requests->post();
    }
    // A listener of the last run may end its generator; its thread cannot wait for itself.
    if (requests->native.get_id() == std::this_thread::get_id())
        requests->native.detach();
    else
        requests->native.join();
    requests.reset();
}

void cSliceImageGenerator::requestLoop(std::shared_ptr<sRequestThread> requests) {
    std::string currentName;
    for (;;) {
        std::optional<sRequestThread::sRequest> request;
        zemCore::spinUntil([&] { return requests->posted.load(std::memory_order_acquire); }, handOverSpin);
        {
            std::unique_lock held(requests->lock);
            requests->signal.wait(held, [&] { return requests->next || requests->quitting; });
            if (!requests->next) return;
            request = std::move(requests->next);
            requests->next.reset();
            requests->posted.store(requests->quitting, std::memory_order_relaxed);
        }
        if (request->threadName != currentName) {
            host::setCurrentThreadName(request->threadName);
            currentName = request->threadName;
        }
        sRun& run = *request->run;
        std::optional<cExceptionBase> failure;
        try {
            // Through the base: the runnable's own run member hides it.
            static_cast<zemCore::cRunnable&>(*request->runnable).run();
        } catch (...) {
            failure = zemCore::caughtFailure();
            // An empty message means "ended normally"; a failure must never read so.
            if (failure->message.isEmpty())
                failure->message = cString::format("A slice image run of \"%s\" failed without a message.",
                                                   currentName.c_str());
        }
        {
            // A run left running must not touch the generator, which may be gone.
            std::lock_guard held(run.lock);
            if (run.abandoned) {
                run.setEnded();
                continue;
            }
            run.completing = true;
        }
        try {
            request->generator->onRunFinished(request->run, failure ? *failure : cExceptionBase(cString()));
        } catch (...) {
            logFromGenerator(2, cString::format("A listener of slice image run \"%s\" failed: ", currentName.c_str()) +
                                    zemCore::caughtFailure().message);
        }
    }
}

cString cSliceImageGenerator::runnableName() const {
    if (!name.isEmpty()) return name;
    return cString::format("cSliceImageGenerator(%d,%d,%d: %d)", static_cast<int>(volume->getWidth()),
                           static_cast<int>(volume->getHeight()), static_cast<int>(volume->getDepth()),
                           static_cast<int>(volume->getBytesPerVoxel()));
}

std::shared_ptr<cSliceImageGenerator::cGeneratorRunnable> cSliceImageGenerator::makeRunnable(
    std::uint8_t workers) const {
    return std::make_shared<cGeneratorRunnable>(const_cast<cSliceImageGenerator*>(this), workers, runnableName());
}

void cSliceImageGenerator::generate(const zemMath::Dimension2<unsigned>& requestedSize, std::uint8_t requestedChannels,
                                    const Transform& plane, const zemMath::Vector2<float>& requestedExtent,
                                    bool refinedRequest, int requestedSixteenBit) {
    const cString text = !name.isEmpty()
                             ? name
                             : cString::format("cSliceImageGenerator(%d, %d: %d)",
                                               static_cast<int>(requestedSize.width),
                                               static_cast<int>(requestedSize.height),
                                               static_cast<int>(requestedChannels));
    // Stopping the old run and starting the new one are one critical section
    // (the lock is recursive): a second requester in between would rewrite
    // the runnable's parts while the first one's workers sample with them.
    zemCore::lockMutex(mutex);
    struct sUnlock {
        zemCore::cMutex& mutex;
        ~sUnlock() { zemCore::unlockMutex(mutex); }
    } unlock{mutex};
    stop();

    if (runnableSpoilt) {
        runnable = makeRunnable(runnable->getWorkerCount());
        runnableSpoilt = false;
    }
    runnable->setName(text);
    threadName = text;

    size = requestedSize;
    channels = requestedChannels;
    sixteenBit = requestedSixteenBit;
    refined = mode == 0 && refinedRequest;

    planePose = Transform(plane.getTranslation(), plane.getRotation());
    if (mode == 2) {
        const int axis = dominantAxis(plane.getRotation().rotate({0.0f, 0.0f, 1.0f}));
        const Vector3<float> voxel = volume->worldToVoxel(plane.getTranslation());
        const Vector3<float> snapped = volume->voxelToWorld(
            {std::floor(voxel.x + 0.5f), std::floor(voxel.y + 0.5f), std::floor(voxel.z + 0.5f)});
        Vector3<float> translation = plane.getTranslation();
        setComponent(translation, axis, component(snapped, axis));
        planePose = Transform(translation, plane.getRotation());
    }
    extent = requestedExtent;

    const Vector3<float> centre = volume->getCenter();
    const Transform toCentre(centre, zemMath::IdentityRotation);
    const Transform fromCentre(-centre, zemMath::IdentityRotation);
    const Transform placement(volumeTransform.getTranslation(), volumeTransform.getRotation());
    const Transform samplingPose = toCentre.multiply(placement).multiply(fromCentre).multiply(plane);
    runnable->prepareParts(size, samplingPose, extent);

    auto run = std::make_shared<sRun>();
    run->volume = volume;
    run->size = size;
    run->channels = channels;
    run->sixteenBit = sixteenBit;
    run->mode = mode;
    run->refined = refined;
    {
        std::lock_guard held(runLock);
        // An image still held elsewhere (a view shows it) is not written.
        const auto free = std::find_if(spareImages.begin(), spareImages.end(),
                                       [](const std::shared_ptr<cImage>& spare) { return spare.use_count() == 1; });
        if (free != spareImages.end()) {
            run->image = std::move(*free);
            spareImages.erase(free);
        } else {
            run->image = std::make_shared<cImage>(rowOrder, zemMath::Dimension2<unsigned>(0, 0), PixelFormat::BGR,
                                                  componentType8Bit);
        }
    }
    runnable->setRun(run);

    generationStarted.fire(this, unitScaled(Transform(plane.getTranslation(), plane.getRotation())), refinedRequest);

    if (!requests) {
        auto made = std::make_shared<sRequestThread>();
        made->native = std::thread(requestLoop, made);
        requests = std::move(made);
    }
    runningRunnable = runnable;
    // A request starts uncancelled whatever the runnable's last run was.
    runnable->setCancelled(false);
    {
        std::lock_guard held(runLock);
        activeRun = run;
    }
    {
        std::lock_guard held(requests->lock);
        requests->next = sRequestThread::sRequest{this, run, runnable, text.toStdString()};
        requests->post();
    }
}

void cSliceImageGenerator::stop() {
    zemCore::lockMutex(mutex);
    struct sUnlock {
        zemCore::cMutex& mutex;
        ~sUnlock() { zemCore::unlockMutex(mutex); }
    } unlock{mutex};

    std::shared_ptr<sRun> run;
    {
        std::lock_guard held(runLock);
        run = std::move(activeRun);
        activeRun.reset();
    }
    if (run) {
        std::unique_lock held(run->lock);
        if (!run->ended) {
            run->cancelled = true;
            stopping = true;
            held.unlock();
            if (runningRunnable) runningRunnable->setCancelled(true);
            held.lock();
            bool ended = run->endedSignal.wait_for(held, stopWaitLimit, [&] { return run->ended; });
            if (!ended && run->completing) {
                // Its listeners run: they return by themselves.
                run->endedSignal.wait(held, [&] { return run->ended; });
                ended = true;
            }
            if (!ended) run->abandoned = true;
            held.unlock();
            stopping = false;
            if (!ended) {
                // Nothing can end a thread safely: the run finishes on its own
                // into the buffers it holds, its request thread ends after it,
                // and a new runnable and request thread serve the next request.
                logFromGenerator(1, cString::format("A slice image run of \"%s\" did not stop within %lld ms of being "
                                                    "cancelled; it was left to finish on its own.",
                                                    threadName.utf8(), static_cast<long long>(stopWaitLimit.count())));
                runnableSpoilt = true;
                {
                    std::lock_guard quit(requests->lock);
                    requests->quitting = true;
                    requests->post();
                }
                requests->native.detach();
                requests.reset();
            }
        }
    }
    runningRunnable.reset();
}

void cSliceImageGenerator::onRunFinished(const std::shared_ptr<sRun>& run, const cExceptionBase& exception) {
    const bool failed = !exception.message.isEmpty();
    bool publish;
    {
        std::lock_guard held(run->lock);
        publish = !run->cancelled && !failed;
    }
    if (failed) {
        // The partitioned runnable keeps its first failure for good: the next
        // request needs a new one.
        logFromGenerator(2, cString("Slice image generation failed: ") + exception.message);
        runnableSpoilt = true;
    }
    if (publish) {
        {
            std::lock_guard held(runLock);
            spareImages.push_back(std::move(image));
            // The oldest goes first; whoever still holds it keeps it.
            if (spareImages.size() > spareImageCount) spareImages.erase(spareImages.begin());
            image = run->image;
        }
        try {
            publishImage();
        } catch (...) {
            endRun(*run);
            throw;
        }
    }
    endRun(*run);
}

void cSliceImageGenerator::endRun(sRun& run) {
    if (run.markEnded()) runEnded.fire(this);
}

std::shared_ptr<const cImage> cSliceImageGenerator::getPublishedImage() const {
    std::lock_guard held(runLock);
    return image;
}

void cSliceImageGenerator::publishImage() {
    imageGenerated.fire(this, *image, unitScaled(planePose), refined);
}

bool cSliceImageGenerator::isGenerating() const {
    std::shared_ptr<sRun> run;
    {
        std::lock_guard held(runLock);
        run = activeRun;
    }
    if (!run) return false;
    std::lock_guard held(run->lock);
    return !run->ended;
}

bool cSliceImageGenerator::announceRunEnd() {
    std::shared_ptr<sRun> run;
    {
        std::lock_guard held(runLock);
        run = activeRun;
    }
    if (!run) return false;
    std::lock_guard held(run->lock);
    if (run->ended) return false;
    run->endAnnounced = true;
    return true;
}

bool cSliceImageGenerator::waitUntilFinished(int timeoutMs) {
    std::shared_ptr<sRun> run;
    {
        std::lock_guard held(runLock);
        run = activeRun;
    }
    if (!run) return true;
    if (timeoutMs != 0 &&
        zemCore::spinUntil([&] { return run->endedFlag.load(std::memory_order_acquire); }, handOverSpin))
        return true;
    std::unique_lock held(run->lock);
    if (timeoutMs < 0) {
        run->endedSignal.wait(held, [&] { return run->ended; });
        return true;
    }
    return run->endedSignal.wait_for(held, std::chrono::milliseconds(timeoutMs), [&] { return run->ended; });
}

void cSliceImageGenerator::setVolume(std::shared_ptr<c3DImage> next, std::uint8_t workerCount) {
    waitUntilFinished(-1);
    zemCore::lockMutex(mutex);
    volume = std::move(next);
    runnable = makeRunnable(workerCount);
    runnableSpoilt = false;
    zemCore::unlockMutex(mutex);
}

std::uint8_t cSliceImageGenerator::machineWorkerCount() {
    return static_cast<std::uint8_t>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
}

std::shared_ptr<c3DImage> cSliceImageGenerator::getVolume() const {
    zemCore::lockMutex(mutex);
    auto result = volume;
    zemCore::unlockMutex(mutex);
    return result;
}

std::shared_ptr<cSliceImageGenerator::cGeneratorRunnable> cSliceImageGenerator::getRunnable() const {
    zemCore::lockMutex(mutex);
    auto result = runnable;
    zemCore::unlockMutex(mutex);
    return result;
}

cString cSliceImageGenerator::getThreadName() const {
    zemCore::lockMutex(mutex);
    cString result = threadName;
    zemCore::unlockMutex(mutex);
    return result;
}

}  // namespace zemImaging
