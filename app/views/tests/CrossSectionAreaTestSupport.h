#pragma once

#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionAreaController.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/cPlaneManager.h"
#include "app/views/tests/ViewsWorldFixture.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "app/core/DefaultProperties.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/pins/cPin.h"
#include "termdb/cMorphidexStateModel.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "render/cRenderer.h"
#include "render/cSliceVisualization.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/nodes/cCamera.h"
#include "canvas/cFont.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"
#include "ui/testing/RecordingPeers.h"
#include "system/cTimer.h"
#include "core/Number.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/cNativeApplication.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/threads/MainThread.h"

#include "host/gfx/dxgi.h"
#include "host/time/clock.h"
#include "host/window/messages.h"
#include "termdb/cMorphidexStateModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <memory>
#include <vector>

namespace LumivorTest {

// A transverse cross-section area of 64 x 64 pixels on recording peers over
// the views' test dataset (eight labelled octants; the slice at z = 4
// through octants 1 to 4, the planes crossing at the volume's centre; a view
// 40 mm wide, the volume with space around it), with what the area finds in
// the program's property store: label font and colours, the background
// colour and palette, a tool manager (Highlight), a plane manager, a
// recording undo manager and the product pin manager. Timers run on a
// manual clock; the first frame is painted.
class cCrossSectionAreaFixture : public cViewsWorldFixture {
protected:
    static constexpr int kSide = 64;
    // The whole volume and space around it in view.
    static constexpr float kViewWidthMM = 40.0f;
    static constexpr float kSliceZ = 4.0f;

    void SetUp() override {
        startWorld();
        data = std::make_unique<cViewsTestDataset>();
        data->dataset->setViewWidthMM(kViewWidthMM);
        // Every voxel value v = x + 16 y + 256 z on grey v * 255 / 4096.
        data->dataset->getWindowCenter().setValue(2048);
        data->dataset->getWindowWidth().setValue(4096);
        using Lumivor::KVRProperty;
        store().setValue(KVRProperty::TermDatabase, data->dataset->getStateModel()->getMorphidex());
        store().setValue(KVRProperty::LabelBackgroundColor, zemMath::Color4<float>(0.0f, 0.0f, 0.0f, 0.5f));
        store().setValue(KVRProperty::LabelBorderColor, zemMath::Color4<float>(1.0f, 1.0f, 1.0f, 0.5f));
        store().setValue(KVRProperty::LabelFont, std::make_shared<zemGraphics::cFont>(zemCore::cString("Sans"), 14,
                                                                                     false, false));
        store().setValue(KVRProperty::ShowLabels, true);
        store().setValue(KVRProperty::ShowCrossSectionNumbers, true);
        store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.0f, 0.0f, 0.0f));
        store().setValue(KVRProperty::BackgroundColorChoices, Lumivor::makeBackgroundColorChoices());
        tools = std::make_shared<Lumivor::cToolManager>();
        tools->setTool(Lumivor::ToolType::Highlight);
        store().setValue(KVRProperty::ToolManager, tools);
        undo = std::make_shared<Lumivor::cUndoManager>();
        undo->resumeRecording();
        store().setValue(KVRProperty::UndoManager, undo);
        store().setValue(KVRProperty::PlaneManager, std::make_shared<Lumivor::cPlaneManager>());
        pins = std::make_shared<Lumivor::cKVRPinManager>();
        store().setValue(KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));

        area = makeArea(2, 0);
        view = area->getCrossSectionView();
        application->activate(data->dataset);
        application->datasetManager->datasetReady.fire(data->dataset, nullptr);
        pins->setDataset(data->dataset);
        // The switch gave the dataset the application's planes; the slice
        // runs through the labels of the coloured objects 1 and 2.
        data->dataset->setPlaneTransform(zemVolumeApp::cVolumeAppDataset::Transform({8.0f, 8.0f, kSliceZ}, {}));
        showView(*view);
        paint();
        view->setMouseInside(true);
    }

    void TearDown() override {
        root->setDisplayable(false);
        view.reset();
        area.reset();
        endWorld();
    }

    // An area of the axis and colour volume in the root, 64 x 64.
    std::shared_ptr<Lumivor::cCrossSectionArea> makeArea(std::int32_t axis, std::size_t volume,
                                                         const zemMath::Rectangle<int>& bounds = {0, 0, kSide,
                                                                                                  kSide}) {
        auto made = std::make_shared<Lumivor::cCrossSectionArea>(axis, volume);
        root->insertComponent(made, zemUI::cContainer::kAppend);
        root->setDisplayable(true);
        made->setBounds(bounds);
        return made;
    }

    // Frames drawn until the slice generators have nothing more to hand
    // over (each frame takes their images and asks for finer ones).
    const host::sPresentedFrame& paint() { return paintView(*view); }
    static const host::sPresentedFrame& paintView(Lumivor::cCrossSectionView& shown) {
        auto& images = shown.getScene()->getSliceImages();
        for (int frame = 0; frame < 8; ++frame) {
            EXPECT_TRUE(images.getColorGenerator()->waitUntilFinished(kWaitMs));
            EXPECT_TRUE(images.getMaskGenerator()->waitUntilFinished(kWaitMs));
            // The images' announcement reaches the main thread.
            handlePendingMessages();
            shown.paint();
            // A move the scene held back while a generator was busy is
            // asked for at the next frame: not done yet.
            if (!images.getColorGenerator()->isGenerating() && !images.getMaskGenerator()->isGenerating() &&
                !images.getColorGenerator()->hasNewImage() && !images.getMaskGenerator()->hasNewImage() &&
                !images.hasHeldBackMove())
                break;
        }
        return host::presentedFrame(*shown.getRenderContext()->swapChain.get());
    }
    // Frames drawn until the slices rest: while a generator's delay timer is
    // set (a request that came while a run was busy, then the refined run of
    // the resting plane) the manual clock passes the delay and the frames
    // take what it brings. Which of the two is due after a change depends on
    // when the runs end against the frames, so a picture judged earlier is
    // the nearest slice on one machine and the refined one on another.
    const host::sPresentedFrame& paintSettled() {
        auto& images = view->getScene()->getSliceImages();
        const auto waiting = [&] {
            return images.getColorGenerator()->getDelayTimer().isRunning() ||
                   images.getMaskGenerator()->getDelayTimer().isRunning();
        };
        paint();
        // A pending request, then the refined run: two delays at most.
        for (int delay = 0; delay < 4 && waiting(); ++delay) {
            advance(std::chrono::milliseconds(zemImaging::cCoordinatedSliceImageGenerator::delayMilliseconds));
            paint();
        }
        EXPECT_FALSE(waiting()) << "the slices rest";
        return host::presentedFrame(*view->getRenderContext()->swapChain.get());
    }
    // Gives the view a window and an onscreen target of its size.
    static void showView(Lumivor::cCrossSectionView& shown) {
        dynamic_cast<zemUITest::cRecordingPeer&>(*shown.getPeer()).giveWindow(96);
        auto& context = *shown.getRenderContext();
        // A window surface of its own for each view.
        static std::uintptr_t nextWindow = 0x20;
        context.createSwapChain(reinterpret_cast<host::HWND>(nextWindow++));
        context.setViewportSize({shown.getBounds().width, shown.getBounds().height});
    }

    // Written to LUMIVOR_SNAPSHOTS when it names a folder.
    static void keep(const zemImaging::cImage& image, const char* name) {
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        if (!folder) return;
        zemImaging::writeImageToPath(image, zemCore::cString((std::string(folder) + "/" + name).c_str()), 0);
    }
    // A pixel whose slice the mask labels with the label, as the slice
    // itself reads it under the pixel's ray; (-1, -1) when there is none.
    zemMath::Point2<int> pixelOfLabel(std::uint16_t label) const {
        const auto& slice = *view->getScene()->getSliceVisualization();
        for (int y = 2; y < kSide - 2; y += 3)
            for (int x = 2; x < kSide - 2; x += 3) {
                zemMath::Vector3<float> origin;
                const zemMath::Vector3<float> ray =
                    view->getRenderer()->pixelRay(*view->getScene()->getCamera(), x, y, {kSide, kSide}, origin);
                float t = 0.0f;
                zemMath::Point2<std::int32_t> pixel;
                if (slice.pickPixel(origin, origin + ray, t, pixel) && slice.maskValueAt(pixel) == label &&
                    !view->getScene()->isOverPlaneLine(float(x), float(y)))
                    return {x, y};
            }
        return {-1, -1};
    }

    void hover(const zemMath::Point2<int>& point, zemUI::EventSource source = zemUI::EventSource::Mouse) {
        zemUI::HitTestEventArg event;
        event.location = point;
        event.inside = true;
        event.sourceEventType = source;
        view->onHitTest(event);
    }

    void touch(zemUI::TouchAction action, const zemMath::Point2<int>& point,
               zemUI::EventSource source = zemUI::EventSource::Mouse, zemUI::ModifierFlags modifiers = 0,
               zemUI::MouseButton button = zemUI::MouseButton::Left) {
        const std::uint8_t fingers = source == zemUI::EventSource::Gesture ? 1 : 0;
        view->onTouch(zemUI::TouchEventArg(
            zemUI::sGestureInformation(point, source == zemUI::EventSource::Gesture ? zemUI::MouseButton::None : button,
                                       modifiers, fingers, source),
            action, 0.1f));
    }

    int hovered() const { return application->hovered->getValue(); }


    static constexpr int kWaitMs = 20000;

    // Handles every message the main thread's queue holds now, as the main
    // loop would, without waiting for more.

    std::shared_ptr<Lumivor::cCrossSectionArea> area;
    std::shared_ptr<Lumivor::cCrossSectionView> view;
};

}  // namespace LumivorTest
