// A transverse section plane moved by 1 mm on the full sample dataset, timed
// until prepareRender shows the colour slice of the generator's refined run
// (the colour texture's image announced changed), with the view at 362 x 362
// logical pixels at scale 1, so 512 x 512 slices. Beside it, in the same run:
// a generator made as the scene makes its colour generator, for the same
// volume, transform, pose and size, driven directly from a refined request
// to its finished image taken.
//
// The generators' 100 ms delay before the refined run is a wait the
// interface chooses, not work: the message clock is a manual one that the
// benchmark moves past it, so both figures count only computing and the
// hand-overs.

#include "scenes/cCrossSectionScene.h"

#include "volume/c3DImage.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cVolumeAppDataset.h"
#include "render/cSliceVisualization.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "scene/nodes/cTexture.h"
#include "system/testing/BenchProcess.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"
#include "termdb/cMorphidex.h"
#include "core/cNativeApplication.h"
#include "host/text/Json.h"
#include "testing/SampleDataPaths.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Transform = zemMath::RigidBodyTransformT<float>;

constexpr std::int32_t kSectionBenchAxis = 2;
// Logical pixels: the diagonal, ceil(362 * sqrt 2), is 512.
constexpr unsigned kSectionBenchView = 362;
constexpr float kSectionBenchStepMm = 1.0f;
constexpr std::uint64_t kSectionBenchListener = 86;

class cSectionBenchDataset : public zemVolumeApp::cVolumeAppDataset {
public:
    using cVolumeAppDataset::cVolumeAppDataset;
    bool isLoaded() const override { return true; }
};

// The process entry's start-up, once, on the thread that runs the
// benchmarks; the timers of the main thread tick on the manual clock.
struct sSectionBenchProcess {
    zemCore::cNativeApplication* native = nullptr;
    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
};

sSectionBenchProcess& sectionBenchProcess() {
    static sSectionBenchProcess process = [] {
        sSectionBenchProcess made;
        made.native = &zemTest::startBenchProcess(true, made.clock);
        return made;
    }();
    return process;
}

// The full sample dataset's volumes, loaded as the application loads them.
std::shared_ptr<cSectionBenchDataset> sectionBenchDataset() {
    static const std::shared_ptr<cSectionBenchDataset> dataset = [] {
        const auto folder =
            zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", zemTest::SampleSet::Full);
        std::ifstream in(folder / "lumivor-dataset.json");
        std::string error;
        auto made = std::make_shared<cSectionBenchDataset>(
            json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error),
            std::make_shared<zemIO::cFileInputStreamProducer>(zemIO::cUNCPath(zemCore::cString(folder.string() + "/"))));
        std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
        made->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
        made->loadVolumes(nullptr);
        // A dataset without a view state has its planes at the world's
        // origin, outside the volume: the slices are cut through its centre.
        made->setPlaneTransform(
            Transform(made->getColorVolume(0)->getCenter(), made->getPlaneTransform().getRotation()));
        return made;
    }();
    return dataset;
}

// Runs the main thread's messages as the main loop does until done,
// sleeping until the next message arrives as the main loop sleeps: polling
// with yields hands the core to other processes on a busy machine for whole
// time slices.
template <typename Done>
void sectionBenchPump(zemCore::cNativeApplication& native, Done done) {
    host::MSG message;
    while (!done()) {
        if (host::peekMessage(message, host::PM_REMOVE))
            native.handleMessage(message);
        else
            host::waitMessage(std::chrono::milliseconds(100));
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plane's two poses, 1 mm apart along the section's normal.
std::vector<Transform> sectionBenchPoses(zemVolumeApp::cVolumeAppDataset& dataset) {
    const Transform start = dataset.getPlaneTransform();
    const zemMath::Vector3<float> normal =
        zemVolumeApp::cCrossSectionSliceImages::sectionTransform(dataset, kSectionBenchAxis)
            .getRotation()
            .rotate(zemMath::Vector3<float>(0.0f, 0.0f, 1.0f));
    return {start, Transform(start.getTranslation() + normal * kSectionBenchStepMm, start.getRotation())};
}

void planeMoveToRefinedSlice(benchmark::State& state) {
    sSectionBenchProcess& process = sectionBenchProcess();
    const auto dataset = sectionBenchDataset();
    const std::vector<Transform> poses = sectionBenchPoses(*dataset);
    auto scene = std::make_shared<zemVolumeApp::cCrossSectionScene>(kSectionBenchAxis, 0, zemCore::cString());
    scene->setDataset(dataset);
    scene->resize({kSectionBenchView, kSectionBenchView}, 1.0f);
    zemImaging::cCoordinatedSliceImageGenerator& colour = *scene->getSliceImages().getColorGenerator();
    zemImaging::cCoordinatedSliceImageGenerator* mask = scene->getSliceImages().getMaskGenerator();
    bool announced = false;
    scene->sceneChanged.addListener(kSectionBenchListener, [&](bool) { announced = true; });
    zemImaging::cImage& shown = *scene->getSliceVisualization()->colorTexture->image();
    bool colourChanged = false;
    shown.imageChanged.addListener(kSectionBenchListener,
                                   [&](zemImaging::cImage*, unsigned, unsigned) { colourChanged = true; });

    // Renders on every announcement, past each delay at once, until the
    // refined colour slice is shown; the first slice shown after start is
    // the moving (nearest) one.
    double firstSliceSeconds = 0.0;
    const auto showRefinedSlice = [&](std::chrono::steady_clock::time_point start) {
        bool firstShown = false;
        for (;;) {
            announced = false;
            colourChanged = false;
            process.clock->advance(
                std::chrono::milliseconds(zemImaging::cCoordinatedSliceImageGenerator::delayMilliseconds));
            sectionBenchPump(*process.native, [&] { return announced; });
            scene->prepareRender();
            if (colourChanged && !firstShown) {
                firstShown = true;
                firstSliceSeconds += secondsSince(start);
            }
            if (colourChanged && colour.isRefined()) return;
        }
    };
    // Neither generator still at work from the iteration before.
    const auto settle = [&] {
        colour.waitUntilFinished(-1);
        if (mask) mask->waitUntilFinished(-1);
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) process.native->handleMessage(message);
        scene->prepareRender();
    };

    scene->setGeneratorsEnabled(true);
    showRefinedSlice(std::chrono::steady_clock::now());
    settle();
    firstSliceSeconds = 0.0;
    std::size_t next = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dataset->setPlaneTransform(poses[next]);
        showRefinedSlice(start);
        state.SetIterationTime(secondsSince(start));
        settle();
        next = 1 - next;
    }
    state.counters["first_slice_ms"] = 1000.0 * firstSliceSeconds / double(state.iterations());
    state.counters["width"] = shown.width();
    state.counters["height"] = shown.height();
    scene->sceneChanged.removeListener(kSectionBenchListener);
    shown.imageChanged.removeListener(kSectionBenchListener);
    scene->setGeneratorsEnabled(false);
    scene->setDataset(nullptr);
    dataset->setPlaneTransform(poses[0]);
}

void bareRefinedSlice(benchmark::State& state) {
    sectionBenchProcess();
    const auto dataset = sectionBenchDataset();
    // The request the scene's colour generator makes for the same view.
    auto scene = std::make_shared<zemVolumeApp::cCrossSectionScene>(kSectionBenchAxis, 0, zemCore::cString());
    scene->setDataset(dataset);
    scene->resize({kSectionBenchView, kSectionBenchView}, 1.0f);
    const zemImaging::cCoordinatedSliceImageGenerator& sceneColour = *scene->getSliceImages().getColorGenerator();
    const std::shared_ptr<zemImaging::c3DImage> volume = sceneColour.getVolume();
    const zemMath::TransformT<float> plane = sceneColour.getRequestedPlane();
    const zemMath::Dimension2<unsigned> size = sceneColour.getRequestedSize();
    const auto& placement = sceneColour.volumeTransform;
    const zemMath::Vector3<float> volumeTranslation = placement.getTranslation();
    const zemMath::Quaternion volumeRotation = placement.getRotation();
    const bool grey = scene->getSliceImages().getGreySampleImage() != nullptr;
    scene->setDataset(nullptr);

    zemImaging::cCoordinatedSliceImageGenerator generator(volume, zemImaging::RowOrder::BottomUp, 0, 4, true,
                                                          zemCore::cString("Bench"));
    generator.volumeTransform.setTranslation(volumeTranslation);
    generator.volumeTransform.setRotation(volumeRotation);
    if (grey)
        generator.setImageSize(size, 1, zemImaging::componentType16Bit, false);
    else
        generator.setImageSize(size, 4, zemImaging::componentType8Bit, false);
    generator.setPixelSize(plane.getScaleFactor().x / float(size.width));
    generator.setPlaneTransform(Transform(plane.getTranslation(), plane.getRotation()));
    if (!generator.getRequestedPlane().isEqual(plane, 1e-4f) || generator.getRequestedSize() != size) {
        state.SkipWithError("the generator's request differs from the scene's");
        return;
    }
    zemImaging::cImage result(zemImaging::RowOrder::BottomUp, {0, 0},
                              grey ? zemImaging::PixelFormat::Grey : zemImaging::PixelFormat::BGRA,
                              grey ? zemImaging::componentType16Bit : zemImaging::componentType8Bit);
    zemMath::TransformT<float> pose;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        generator.requestGeneration(true);
        generator.waitUntilFinished(-1);
        generator.takeLastImage(result, pose);
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["width"] = result.width();
    state.counters["height"] = result.height();
}

}  // namespace

BENCHMARK(bareRefinedSlice)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(planeMoveToRefinedSlice)->Unit(benchmark::kMillisecond)->UseManualTime();
