// The bookmark thumbnail of the full sample dataset in the touch layout with
// the 3D view, the three cross-sections and the lesson (flags 14), beside
// the same four views rendered directly to images of their slots' sizes, in
// the same run: what the thumbnail adds is reading its template, copying the
// frame, hiding and showing the axes and copying each view into the frame.
//
// The views are the core's test views over the recording parts: the 3D view
// draws the dataset's models and skin with the Direct3D renderer, the
// cross-section views are the real ones, whose slice generators run until
// each shows its refined slice before the timing starts. The generators'
// 100 ms delay before the refined run is a wait the interface chooses: the
// message clock is a manual one that the benchmark moves past it.

#include "app/core/KVRProperty.h"
#include "app/core/LayoutThumbnail.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cScopedPropertyStore.h"
#include "app/core/testing/cTestAreas.h"

#include "scenes/c3DScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/testing/SampleDataset.h"

#include "volume/c3DImage.h"
#include "volume/cApplicationInterface.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cDatasetManager.h"
#include "volume/cVolumeAppDataset.h"

#include "termdb/cColorTable.h"

#include "render/dx11/cDXRenderer.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/windows/cFrame.h"

#include "canvas/image/cImage.h"

#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"

#include "system/testing/BenchProcess.h"

#include "io/cInputStream.h"
#include "io/cResourceInputStreamProducer.h"

#include "core/Number.h"
#include "core/cLocale.h"
#include "core/cNativeApplication.h"
#include "core/math/Color4.h"

#include "host/text/Json.h"
#include "host/time/clock.h"
#include "host/window/messages.h"


#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Lumivor::TouchViewType kThumbnailBenchFlags = 14;
// The slots of the layout's template, in the order of its views' area keys.
constexpr std::array<const char*, 4> kThumbnailBenchSlots{"dissection", "axial", "coronal", "sagittal"};
constexpr int kThumbnailBenchSettleRounds = 200;

class cThumbnailBenchScene3D : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// The process entry's start-up, once, on the thread that runs the
// benchmarks; the timers of the main thread tick on the manual clock.
struct sThumbnailBenchProcess {
    zemCore::cNativeApplication* native = nullptr;
    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
};

sThumbnailBenchProcess& thumbnailBenchProcess() {
    static sThumbnailBenchProcess process = [] {
        sThumbnailBenchProcess made;
        made.native = &zemTest::startBenchProcess(true, made.clock);
        return made;
    }();
    return process;
}

// The full sample dataset with its volumes and models, loaded as the
// application loads them, every model shown.
std::shared_ptr<zemVolumeApp::cVolumeAppDataset> thumbnailBenchDataset() {
    static const std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset = [] {
        std::shared_ptr<zemVolumeApp::cVolumeAppDataset> made =
            zemVolumeAppTest::loadSampleDataset(zemTest::SampleSet::Full);
        // The planes through the colour volume's centre, as the dataset
        // manager places them when it makes a dataset current.
        if (made)
            made->setPlaneTransform(zemVolumeApp::cVolumeAppDataset::Transform(made->getColorVolume(0)->getCenter(),
                                                                               zemMath::Quaternion()));
        return made;
    }();
    return dataset;
}

// The layout's template description, as the thumbnail reads it.
json11::Json thumbnailBenchDescription(const zemCore::cString& name) {
    const std::shared_ptr<zemIO::cInputStream> stream =
        zemIO::openResourceStream(name + zemCore::cString(u".json"), zemCore::cLocale());
    if (!stream) return {};
    std::string text;
    std::array<unsigned char, 4096> buffer{};
    for (std::size_t read; (read = stream->read(buffer.data(), buffer.size())) > 0;)
        text.append(reinterpret_cast<const char*>(buffer.data()), read);
    std::string error;
    return json11::Json::parse(text, error);
}

// A UI manager over the recording parts in a 1000 x 700 main window at
// flags 14, its 3D view drawing the dataset's models and skin, its
// cross-section views showing their refined slices.
class cThumbnailBenchLayout {
public:
    cThumbnailBenchLayout() : mProcess(thumbnailBenchProcess()), mDataset(thumbnailBenchDataset()) {
        Lumivor::installApplicationParts(mParts);
        store().setValue(Lumivor::KVRProperty::HoveredStructure, std::make_shared<zemCore::Number<int>>(0));
        store().setValue(Lumivor::KVRProperty::HighlightColor, zemMorphidex::cColorTable::noColor);
        Lumivor::installApplicationInterface(std::make_shared<LumivorTest::cQuietApplicationInterface>());
        store().setValue(Lumivor::KVRProperty::DatasetManager, std::make_shared<Lumivor::cDatasetManager>());
        store().setValue(Lumivor::KVRProperty::LessonIndex,
                         zemCore::cString(u"https://lessons.example/start.html"));
        store().setValue(Lumivor::KVRProperty::TableLayout, true);
        store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, true);
        manager = std::make_shared<Lumivor::cUIManager>(
            mWindow, nullptr, [this](std::function<void()> action) { mLater.push_back(std::move(action)); });
        store().setValue(Lumivor::KVRProperty::UIManager, manager);
        touchTemplate()->setFlags(kThumbnailBenchFlags);
        // The dataset first, as the program opens one: the views' sizes
        // reach generators that exist.
        for (std::int32_t key = 2; key <= 4; ++key) crossSectionView(key)->setDataset(mDataset);
        show3D();
        mWindow->setBounds({0, 0, 1000, 700});
    }
    ~cThumbnailBenchLayout() {
        for (std::int32_t key = 2; key <= 4; ++key) crossSectionView(key)->setDataset(nullptr);
        store().remove(Lumivor::KVRProperty::UIManager);
        manager.reset();
        Lumivor::installApplicationParts(nullptr);
        Lumivor::installApplicationInterface(nullptr);
    }
    cThumbnailBenchLayout(const cThumbnailBenchLayout&) = delete;
    cThumbnailBenchLayout& operator=(const cThumbnailBenchLayout&) = delete;

    // The view of an area key: 1 the 3D view, 2 to 4 axial, coronal, sagittal.
    std::shared_ptr<zemUI::cGraphicsView3D> view(std::int32_t key) const {
        return std::dynamic_pointer_cast<LumivorTest::cTestArea>(manager->getAreas().at(key))->view;
    }

    // Shows each cross-section view's refined slice, then draws one
    // thumbnail, so that the renderers have made their shaders and buffers
    // before the timing; false if either fails.
    bool prepare() { return showRefinedSlices() && Lumivor::makeLayoutThumbnail() != nullptr; }

    std::shared_ptr<Lumivor::cUIManager> manager;

private:
    // Runs the generators and the main thread's messages until each
    // cross-section view shows its refined colour slice; false if that
    // takes more rounds than any view needs.
    bool showRefinedSlices() {
        std::array<bool, 3> refinedShown{};
        for (int round = 0; round < kThumbnailBenchSettleRounds; ++round) {
            // Past the delay: the timers serve pending requests and start
            // the refined runs; the runs' announcements follow their ends.
            mProcess.clock->advance(
                std::chrono::milliseconds(zemImaging::cCoordinatedSliceImageGenerator::delayMilliseconds));
            pumpMessages();
            for (std::int32_t key = 2; key <= 4; ++key) {
                const auto& images = crossSectionView(key)->getScene()->getSliceImages();
                images.getColorGenerator()->waitUntilFinished(-1);
                if (auto* mask = images.getMaskGenerator()) mask->waitUntilFinished(-1);
            }
            pumpMessages();
            bool shown = true;
            for (std::int32_t key = 2; key <= 4; ++key) {
                const auto& scene = crossSectionView(key)->getScene();
                const zemImaging::cCoordinatedSliceImageGenerator& colour =
                    *scene->getSliceImages().getColorGenerator();
                bool& refined = refinedShown[static_cast<std::size_t>(key - 2)];
                refined = refined || (colour.isRefined() && colour.hasNewImage());
                scene->prepareRender();
                shown = shown && refined;
            }
            if (shown) return true;
        }
        return false;
    }

    Lumivor::cPropertyStore& store() { return mStore.store(); }

    std::shared_ptr<Lumivor::cTouchViewTemplate> touchTemplate() const {
        return std::dynamic_pointer_cast<Lumivor::cTouchViewTemplate>(manager->getCurrentViewTemplate());
    }

    std::shared_ptr<zemVolumeApp::cCrossSectionView> crossSectionView(std::int32_t key) const {
        return std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(view(key));
    }

    // The models and the 40 % skin seen from the front, as the sample
    // thumbnails of the tests show them.
    void show3D() {
        auto scene = std::make_shared<cThumbnailBenchScene3D>();
        scene->setDataset(mDataset);
        scene->setSkinOpacity(0.4f);
        mParts->scene3D = scene;
        const auto dissection = view(1);
        std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
        renderer->setHeadlightEnabled(true);
        dissection->setRenderer(renderer);
        dissection->setBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});
        const auto volume = mDataset->getColorVolume(0);
        const auto bounds = volume->getBounds();
        const zemMath::Vector3<float> size = bounds.maximum - bounds.minimum;
        const auto camera = dissection->camera();
        camera->setPosition(volume->getCenter() + zemMath::Vector3<float>(0.0f, -2.6f * size.y, 0.0f));
        camera->lookAt(volume->getCenter(), {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
        scene->updateCameraClipping(*camera);
        scene->updateClipPlanes(0);
        dissection->getSceneRoot()->addNode(scene->getRootNode());
    }

    void pumpMessages() {
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) mProcess.native->handleMessage(message);
    }

    sThumbnailBenchProcess& mProcess;
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
    zemUITest::cRecordingPeerScope mPeers;
    LumivorTest::cScopedPropertyStore mStore;
    std::shared_ptr<LumivorTest::cRecordingApplicationParts> mParts =
        std::make_shared<LumivorTest::cRecordingApplicationParts>();
    std::shared_ptr<zemUI::cFrame> mWindow = std::make_shared<zemUI::cFrame>(zemCore::cString(u"main"));
    // The manager's deferred calls, which the thumbnail does not need run.
    std::vector<std::function<void()>> mLater;
};

void layoutThumbnail(benchmark::State& state) {
    cThumbnailBenchLayout layout;
    if (!layout.prepare()) {
        state.SkipWithError("the cross-section views show no refined slice or no thumbnail is drawn");
        return;
    }
    for (auto _ : state) {
        const std::shared_ptr<zemImaging::cImage> thumbnail = Lumivor::makeLayoutThumbnail();
        if (!thumbnail) {
            state.SkipWithError("no thumbnail");
            return;
        }
        benchmark::DoNotOptimize(thumbnail->data());
    }
}

void layoutViewsRenderedDirectly(benchmark::State& state) {
    cThumbnailBenchLayout layout;
    if (!layout.prepare()) {
        state.SkipWithError("the cross-section views show no refined slice or no thumbnail is drawn");
        return;
    }
    const json11::Json description = thumbnailBenchDescription(layout.manager->getThumbnailTemplateName());
    std::vector<std::pair<std::shared_ptr<zemUI::cGraphicsView3D>, zemMath::Dimension2<int>>> views;
    for (std::size_t i = 0; i < kThumbnailBenchSlots.size(); ++i) {
        const json11::Json& slot = description[kThumbnailBenchSlots[i]];
        views.emplace_back(layout.view(static_cast<std::int32_t>(i) + 1),
                           zemMath::Dimension2<int>{slot["width"].int_value(), slot["height"].int_value()});
        if (views.back().second.width <= 0 || views.back().second.height <= 0) {
            state.SkipWithError("the template has no slot for a view");
            return;
        }
    }
    const zemMath::Color4<float> transparent(0.0f, 0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        for (const auto& [view, size] : views) {
            const std::unique_ptr<zemImaging::cImage> image = view->renderImage(size, &transparent);
            if (!image) {
                state.SkipWithError("a view renders nothing");
                return;
            }
            benchmark::DoNotOptimize(image->data());
        }
    }
}

}  // namespace

BENCHMARK(layoutViewsRenderedDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(layoutThumbnail)->Unit(benchmark::kMillisecond);
