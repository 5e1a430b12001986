#pragma once

#include "app/views/cApplicationSceneServices.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cPlaneManager.h"
#include "app/core/testing/cViewsTestDataset.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "scenes/cSceneServices.h"
#include "volume/cMeshModel.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"
#include "canvas/cFont.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "ui/testing/RecordingPeers.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "host/gfx/dxgi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace LumivorTest {

using Rgb = std::array<int, 3>;

// The model scene views of a test: the views' property store with the
// label colours and font, a plane manager and the application's scene
// services; views shown in a root container of recording peers, each with
// the swap chain its window would give it, painted by the test.
class cModelSceneViewFixture : public testing::Test {
protected:
    cModelSceneViewFixture() {
        store().setValue(Lumivor::KVRProperty::LabelBackgroundColor, zemMath::Color4<float>{0.4f, 0.4f, 0.4f, 0.8f});
        store().setValue(Lumivor::KVRProperty::LabelBorderColor, zemMath::Color4<float>{0.1f, 0.1f, 0.1f, 0.8f});
        store().setValue(Lumivor::KVRProperty::LabelFont,
                         std::make_shared<zemGraphics::cFont>(zemCore::cString(u"DejaVu Sans"), 12, false, false));
        store().setValue(Lumivor::KVRProperty::ShowLabels, true);
        Lumivor::installSceneServices(std::make_shared<Lumivor::cApplicationSceneServices>());
        store().setValue(Lumivor::KVRProperty::PlaneManager, std::make_shared<Lumivor::cPlaneManager>());
        // Lighting needs normals, which the cubes' files do not give.
        // The models show without a model manager.
        for (const auto& model : data.dataset->getModels()) {
            model->getTriangleMeshNode()->mesh()->computeVertexNormals();
            model->setVisible(true);
        }
    }
    ~cModelSceneViewFixture() override {
        root->setDisplayable(false);
        Lumivor::installSceneServices(nullptr);
    }

    Lumivor::cPropertyStore& store() { return application.store(); }

    // Alone in the root (or another one) at the size, displayable, with its
    // swap chain.
    template <typename View>
    void show(const std::shared_ptr<View>& view, int width = 64, int height = 64,
              std::shared_ptr<zemUITest::cTestContainer> window = nullptr) {
        if (!window) window = root;
        window->insertComponent(view, zemUI::cContainer::kAppend);
        view->setBounds({0, 0, width, height});
        window->setDisplayable(true);
        dynamic_cast<zemUITest::cRecordingPeer&>(*view->getPeer()).giveWindow(96);
        auto& context = *view->getRenderContext();
        context.createSwapChain(reinterpret_cast<host::HWND>(window.get()));
        context.setViewportSize({width, height});
    }

    static const host::sPresentedFrame& paint(zemUI::cGraphicsView3D& view) {
        view.paint();
        return host::presentedFrame(*view.getRenderContext()->swapChain.get());
    }

    // (-1, -1, -1) outside the frame.
    static Rgb pixel(const host::sPresentedFrame& frame, int x, int y) {
        if (x < 0 || y < 0 || x >= static_cast<int>(frame.width) || y >= static_cast<int>(frame.height))
            return {-1, -1, -1};
        const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static int brightness(const Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

    // With LUMIVOR_SNAPSHOTS set to a folder, the frame as a PNG there.
    static void keep(const host::sPresentedFrame& frame, const std::string& name) {
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        if (!folder) return;
        zemImaging::cImage image(zemImaging::RowOrder::TopDown, {frame.width, frame.height},
                                 zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
        for (unsigned y = 0; y < frame.height; ++y)
            std::memcpy(image.data() + y * image.rowBytes(), frame.pixels.data() + y * frame.width * 4, frame.width * 4);
        zemImaging::writeImageToPath(image, zemCore::cString((std::filesystem::path(folder) / name).string().c_str()), 0);
    }

    cViewsTestApplication application;
    cViewsTestDataset data;
    zemUITest::cRecordingPeerScope peers;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
};

}  // namespace LumivorTest
