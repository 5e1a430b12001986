// The full sample dataset's 3D view and its three cross-section views in one
// window on the headless display, each asking for a frame again as soon as
// it has drawn one: frames painted through the window system's paint
// messages and the paint scheduler's turn-taking, beside the same four
// views' frames drawn one after another directly through their `paint`, in
// the same run. What the first adds is the messages and the scheduler.
//
// The message clock is the steady clock, so that the scheduler's waits are
// real ones; the cross-section views show their refined slices before the
// timing starts.

#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "scenes/c3DScene.h"
#include "scenes/testing/SampleDataset.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"

#include "volume/c3DImage.h"
#include "volume/cCoordinatedSliceImageGenerator.h"

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"

#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"

#include "core/cNativeApplication.h"

#include "system/testing/BenchProcess.h"

#include "host/time/clock.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Each view's logical size: a 1280 x 720 window's four quarters.
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 360;
constexpr int kSettleRounds = 400;

class cPaintBenchScene3D : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};


const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& paintBenchDataset() {
    static const std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset =
        zemVolumeAppTest::loadSampleDataset(zemTest::SampleSet::Full);
    return dataset;
}

// The 3D view: every model and the opaque skin seen from the front.
class cPaintBench3DView : public zemUI::cGraphicsView3D {
public:
    explicit cPaintBench3DView(const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& dataset)
        : cGraphicsView3D(4) {
        mScene->setDataset(dataset);
        std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
        renderer->setHeadlightEnabled(true);
        setRenderer(renderer);
        setBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});
        setCamera(zemGraphics::cCamera::create(zemGraphics::ProjectionType::Perspective));
        const auto volume = dataset->getColorVolume(0);
        const auto bounds = volume->getBounds();
        const zemMath::Vector3<float> size = bounds.maximum - bounds.minimum;
        camera()->setPosition(volume->getCenter() + zemMath::Vector3<float>(0.0f, -2.6f * size.y, 0.0f));
        camera()->lookAt(volume->getCenter(), {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
        mScene->updateCameraClipping(*camera());
        mScene->updateClipPlanes(0);
        getSceneRoot()->addNode(mScene->getRootNode());
    }

private:
    std::shared_ptr<cPaintBenchScene3D> mScene = std::make_shared<cPaintBenchScene3D>();
};

// The window with the four views, shown on a display of its own.
class cPaintBenchWindow {
public:
    cPaintBenchWindow() : mNative(zemTest::startBenchProcess()) {
        host::setMessageClock(std::make_shared<host::cSteadyClock>());
        zemUI::installNativePeers();
        zemUI::cMonitorDescriptor::refreshMonitors();
        mWindow = zemUI::cFrame::create(zemCore::cString(u"views"));
        const auto& dataset = paintBenchDataset();
        dataset->setPlaneTransform(
            zemVolumeApp::cVolumeAppDataset::Transform(dataset->getColorVolume(0)->getCenter(), zemMath::Quaternion()));
        views.push_back(std::make_shared<cPaintBench3DView>(dataset));
        for (std::int32_t axis = 0; axis < 3; ++axis) {
            auto view = std::make_shared<zemVolumeApp::cCrossSectionView>(axis, 0, nullptr, zemCore::cString());
            view->setDataset(dataset);
            mCrossSections.push_back(view);
            views.push_back(view);
        }
        auto layout = std::make_shared<zemUI::cCustomLayoutManager>();
        mWindow->setLayoutManager(layout);
        const zemUI::Inset<int> insets = mWindow->getEffectiveInsets();
        for (std::size_t i = 0; i < views.size(); ++i) {
            views[i]->willRender.addHandler([this, i] { ++paints[i]; });
            const int column = static_cast<int>(i % 2);
            const int row = static_cast<int>(i / 2);
            layout->addComponent(views[i],
                                 {insets.left + column * kViewWidth, insets.top + row * kViewHeight, kViewWidth,
                                  kViewHeight},
                                 i);
        }
        mWindow->setBounds({0, 0, 2 * kViewWidth + insets.left + insets.right,
                            2 * kViewHeight + insets.top + insets.bottom});
        mWindow->setDisplayable(true);
    }
    ~cPaintBenchWindow() {
        for (const auto& view : mCrossSections) view->setDataset(nullptr);
        mWindow->setDisplayable(false);
        pumpMessages();
        zemUI::installNativePeerFactory(nullptr);
        zemUI::cMonitorDescriptor::refreshMonitors();
    }
    cPaintBenchWindow(const cPaintBenchWindow&) = delete;
    cPaintBenchWindow& operator=(const cPaintBenchWindow&) = delete;

    // Runs the messages and the generators until each cross-section view
    // has shown its refined slice and every view has a swap chain; false
    // when that takes longer than any view needs.
    bool prepare() {
        for (int round = 0; round < kSettleRounds; ++round) {
            pumpMessages();
            bool refined = true;
            for (const auto& view : mCrossSections) {
                const auto& images = view->getScene()->getSliceImages();
                images.getColorGenerator()->waitUntilFinished(-1);
                refined = refined && images.getColorGenerator()->isRefined();
            }
            pumpMessages();
            bool ready = refined;
            for (const auto& view : views) ready = ready && view->getRenderContext()->swapChain.get() != nullptr;
            if (ready) return true;
            // The generators' refined run starts after a delay of the
            // message clock, now a real one.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Each view asks for a frame; the messages run until every one has
    // drawn one more; false if a paint message never came.
    bool paintThroughMessages() {
        const std::array<long, 4> before = paints;
        for (const auto& view : views) view->repaint();
        for (int round = 0; round < kSettleRounds; ++round) {
            pumpMessages();
            bool all = true;
            for (std::size_t i = 0; i < views.size(); ++i) all = all && paints[i] > before[i];
            if (all) return true;
        }
        return false;
    }

    void pumpMessages() {
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) mNative.handleMessage(message);
    }

    std::vector<std::shared_ptr<zemUI::cGraphicsView3D>> views;
    std::array<long, 4> paints{};

private:
    zemCore::cNativeApplication& mNative;
    host::cHeadlessDisplay mDisplay{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    std::vector<std::shared_ptr<zemVolumeApp::cCrossSectionView>> mCrossSections;
    // Made once the peers are installed: a frame makes its peer at once.
    std::shared_ptr<zemUI::cFrame> mWindow;
};

void fourViewsPaintedDirectly(benchmark::State& state) {
    if (!paintBenchDataset()) {
        state.SkipWithError("the sample dataset cannot be read");
        return;
    }
    cPaintBenchWindow window;
    if (!window.prepare()) {
        state.SkipWithError("the cross-section views show no refined slice");
        return;
    }
    for (auto _ : state)
        for (const auto& view : window.views) view->paint();
    state.counters["frames"] = benchmark::Counter(static_cast<double>(4 * state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void fourViewsPaintedThroughTheScheduler(benchmark::State& state) {
    if (!paintBenchDataset()) {
        state.SkipWithError("the sample dataset cannot be read");
        return;
    }
    cPaintBenchWindow window;
    if (!window.prepare()) {
        state.SkipWithError("the cross-section views show no refined slice");
        return;
    }
    long frames = 0;
    for (auto _ : state) {
        const std::array<long, 4> before = window.paints;
        if (!window.paintThroughMessages()) {
            state.SkipWithError("a view was never painted");
            return;
        }
        for (std::size_t i = 0; i < before.size(); ++i) frames += window.paints[i] - before[i];
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(fourViewsPaintedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fourViewsPaintedThroughTheScheduler)->Unit(benchmark::kMillisecond)->UseRealTime();
