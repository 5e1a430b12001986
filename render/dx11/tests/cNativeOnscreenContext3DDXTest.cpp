/*
 * Drives a window context through whole frames and compares the pixels that present delivers to
 * the host's frame record. Setting a size changes no buffer by itself: setViewport makes or
 * remakes the colour and depth views and throws when that fails. setEye then binds them, clear and
 * the renderer fill them, and present hands the result over. There is no fixture here, so a test
 * that arms a fault clears it itself.
 */
#include "render/dx11/cNativeOnscreenContext3DDX.h"

#include "core/cExceptionBase.h"
#include "host/gfx/gfxFaults.h"
#include "render/dx11/cDXAdapter.h"
#include "render/dx11/cComRef.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace zemGraphics;
using namespace host;

namespace {

using PresentedRgba = std::array<int, 4>;

// A made-up handle that is not null; no real window stands behind it.
HWND window() { return reinterpret_cast<HWND>(0x10); }

// A window context of the size, its swap chain made and its eye bound.
std::shared_ptr<cNativeOnscreenContext3DDX> windowContext(int samples, bool sRGB, int size = 16) {
    // The order matters: the sRGB choice and the size are in place before setViewport makes the
    // views, and the views exist before setEye binds them.
    auto context = cNativeOnscreenContext3DDX::makeOnscreenContext(samples, nullptr);
    context->setSRGB(sRGB);
    context->createSwapChain(window());
    context->setViewportSize({size, size});
    context->setViewport();
    context->setEye(cOnscreenContext3D::BothEyes);
    return context;
}

// Reads four bytes from tightly packed rows, so x and y must lie inside the frame. In a frame 16
// wide, pixel (8, 8) starts at byte (8 * 16 + 8) * 4 = 544.
PresentedRgba presentedPixel(cNativeOnscreenContext3DDX& context, UINT x, UINT y) {
    const sPresentedFrame& frame = presentedFrame(*context.swapChain.get());
    const std::uint8_t* p = frame.pixels.data() + (y * frame.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(cNativeOnscreenContext3DDXTest, PresentPutsTheClearedBufferIntoTheFrame) {
    // With one sample the clear goes straight to the back buffer; with four it goes to a
    // multisampled buffer that has to be resolved before the frame shows it.
    for (int samples : {1, 4}) {
        auto context = windowContext(samples, false);
        EXPECT_EQ(context->msaaRenderTargetView.get() != nullptr, samples == 4);
        context->clearColor = {1.0f, 0.0f, 0.0f, 1.0f};
        context->clear(1.0f);
        int presented = 0;
        context->presented.addHandler([&presented] { ++presented; });
        context->present();
        EXPECT_EQ(presented, 1);
        const sPresentedFrame& frame = presentedFrame(*context->swapChain.get());
        EXPECT_EQ(frame.width, 16u);
        EXPECT_EQ(frame.height, 16u);
        EXPECT_EQ(presentedPixel(*context, 8, 8), (PresentedRgba{255, 0, 0, 255})) << samples;
    }
}

// The single-sample sRGB window draws through a one-slice array view of the
// back buffer beside a plain depth buffer: draws must land there as clears do.
TEST(cNativeOnscreenContext3DDXTest, DrawsLandInEveryKindOfWindowBuffer) {
    auto root = cSeparator::create();
    auto ball = cSphere::create(zemCore::cString("ball"));
    ball->radius = 1.0f;
    root->addNode(ball);
    auto camera = cCamera::create(ProjectionType::Perspective);
    camera->setPosition({0.0f, 0.0f, 5.0f});
    camera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    for (int samples : {1, 4}) {
        for (bool sRGB : {false, true}) {
            SCOPED_TRACE(std::to_string(samples) + (sRGB ? " sRGB" : " linear"));
            auto context = windowContext(samples, sRGB);
            context->clear(1.0f);
            auto renderer = cDXRenderer::create();
            renderer->setHeadlightEnabled(true);
            renderer->setContext(context);
            renderer->setViewportSize({16, 16});
            renderer->beginView(*camera);
            renderer->render(root);
            context->present();
            const PresentedRgba centre = presentedPixel(*context, 8, 8);
            // The ball sits at the point the camera looks at, so some light must reach the middle
            // pixel. The corner below must keep the clear colour, here left at its default of
            // opaque black, which shows that the draw did not flood the window.
            EXPECT_GT(centre[0] + centre[1] + centre[2], 0);
            EXPECT_EQ(presentedPixel(*context, 0, 0), (PresentedRgba{0, 0, 0, 255}));
        }
    }
}

// A multisampled window's single-sample frames go into the back buffer; its
// multisampled buffers stay as they were, and the frame drawn through them
// again is the one they drew before, pixel for pixel.
TEST(cNativeOnscreenContext3DDXTest, SingleSampleFramesGoIntoTheBackBufferBesideTheKeptMultisampledOnes) {
    auto root = cSeparator::create();
    auto ball = cSphere::create(zemCore::cString("ball"));
    ball->radius = 1.0f;
    root->addNode(ball);
    auto camera = cCamera::create(ProjectionType::Perspective);
    camera->setPosition({0.0f, 0.0f, 5.0f});
    camera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    auto context = windowContext(4, true);
    auto renderer = cDXRenderer::create();
    renderer->setHeadlightEnabled(true);
    renderer->setContext(context);
    // Plain pointers kept to compare identity later; they hold no reference, and the context goes
    // on owning the views.
    ID3D11RenderTargetView* const multisampled = context->msaaRenderTargetView.get();
    ID3D11DepthStencilView* const multisampledDepth = context->msaaDepthStencilView.get();
    ASSERT_NE(multisampled, nullptr);
    // The frame's pixels and the colour view it was drawn into.
    const auto frame = [&](ID3D11RenderTargetView*& drawnInto) {
        context->setViewport();
        context->setEye(cOnscreenContext3D::BothEyes);
        context->clear(1.0f);
        renderer->setViewportSize({16, 16});
        renderer->beginView(*camera);
        renderer->render(root);
        cComRef<ID3D11RenderTargetView> bound;
        // Asked before present, while the frame's target is still bound. The call adds a
        // reference, which bound gives back when the lambda ends; drawnInto is good for comparing
        // addresses alone.
        context->immediateContext()->OMGetRenderTargets(1, bound.put(), nullptr);
        drawnInto = bound.get();
        context->present();
        // The lambda returns by value, so this is a copy that later frames cannot overwrite.
        return presentedFrame(*context->swapChain.get()).pixels;
    };

    ID3D11RenderTargetView* drawnInto = nullptr;
    const std::vector<std::uint8_t> smoothed = frame(drawnInto);
    EXPECT_EQ(drawnInto, multisampled);
    context->setSingleSampleFrames(true);
    const std::vector<std::uint8_t> single = frame(drawnInto);
    EXPECT_EQ(drawnInto, context->renderTargetView.get());
    EXPECT_NE(single, smoothed) << "the ball's rim unsmoothed";
    // Switching to single-sample frames must neither remake nor drop the multisampled views, and
    // the context still reports four samples.
    EXPECT_EQ(context->msaaRenderTargetView.get(), multisampled);
    EXPECT_EQ(context->msaaDepthStencilView.get(), multisampledDepth);
    EXPECT_EQ(context->multisampleCount, 4);
    context->setSingleSampleFrames(false);
    // Equality of all bytes holds because the scene, camera and views are the same as for the
    // first frame.
    EXPECT_EQ(frame(drawnInto), smoothed);
    EXPECT_EQ(drawnInto, multisampled);
}

TEST(cNativeOnscreenContext3DDXTest, AnswersAsAWindowContextOfDirect3D) {
    // Held through the base class, so the answers come by way of the general window interface.
    const std::shared_ptr<cOnscreenContext3D> context = windowContext(1, false);
    EXPECT_TRUE(context->isOnscreen());
    EXPECT_EQ(context->drawingInterface(), cOnscreenContext3D::Direct3D11);
}

TEST(cNativeOnscreenContext3DDXTest, AnSRGBClearOfAHalfIsAboutPointTwoOneFourInLinear) {
    auto context = windowContext(4, true);
    context->clearColor = {0.5f, 0.5f, 0.5f, 1.0f};
    context->clear(1.0f);
    context->present();
    // The sRGB view stores the linear value encoded again: the byte is the
    // colour asked for, which decodes to about 0.214 in linear.
    const PresentedRgba stored = presentedPixel(*context, 3, 3);
    for (int i = 0; i < 3; ++i) {
        // 0.5 * 255 is 127.5, so 127 and 128 are both fair roundings. Had the clear colour been
        // taken as linear, the view would have encoded it to about 188.
        EXPECT_NEAR(stored[i], 128, 1) << i;
        const float encoded = static_cast<float>(stored[i]) / 255.0f;
        // The power branch of the sRGB curve is enough here, as a value near 0.5 is far above the
        // short linear part near black. Byte 128 decodes to about 0.216.
        EXPECT_NEAR(std::pow((encoded + 0.055f) / 1.055f, 2.4f), 0.214f, 0.005f) << i;
    }
    // Alpha is not sRGB encoded and stays at full.
    EXPECT_EQ(stored[3], 255);
}

TEST(cNativeOnscreenContext3DDXTest, TheSameViewportSizeRemakesNothing) {
    auto context = windowContext(1, false);
    ID3D11RenderTargetView* view = context->renderTargetView.get();
    context->setViewport();
    // An unchanged size must keep the very same view.
    EXPECT_EQ(context->renderTargetView.get(), view);
    context->setViewportSize({8, 8});
    context->setViewport();
    // Compared with null and not with the old view, because a new view may be given the freed
    // one's address. The frame's width of 8 below proves the resize.
    EXPECT_NE(context->renderTargetView.get(), nullptr);
    context->clear(1.0f);
    context->present();
    EXPECT_EQ(presentedFrame(*context->swapChain.get()).width, 8u);

    context->releaseBuffers();
    context->setViewportSize({4, 4});
    context->setViewport();
    // After releaseBuffers a viewport call makes no views, not even for a new size.
    EXPECT_EQ(context->renderTargetView.get(), nullptr);
}

TEST(cNativeOnscreenContext3DDXTest, ASampleCountTheDeviceLacksFailsTheFirstViewport) {
    // The count is accepted here and tested against the device when setViewport makes the buffers,
    // so that call alone stands in the try block.
    auto context = cNativeOnscreenContext3DDX::makeOnscreenContext(64, nullptr);
    context->createSwapChain(window());
    context->setViewportSize({16, 16});
    std::string message;
    try {
        context->setViewport();
    } catch (const zemCore::cExceptionBase& e) {
        message = e.message.toStdString();
    }
    // If nothing was thrown the message is still empty and this fails.
    EXPECT_EQ(message, "Multisample count 64 not supported.");
}

TEST(cNativeOnscreenContext3DDXTest, BufferFailuresNameTheCallAndLeaveTheNextViewportToTryAgain) {
    auto context = cNativeOnscreenContext3DDX::makeOnscreenContext(4, nullptr);
    context->createSwapChain(window());
    context->setViewportSize({16, 16});
    failNextGfxCall("CheckMultisampleQualityLevels", E_FAIL);
    std::string message;
    try {
        context->setViewport();
    } catch (const zemCore::cExceptionBase& e) {
        message = e.message.toStdString();
    }
    // Cleared before the second attempt below, which has to meet a working device.
    clearGfxFaults();
    EXPECT_EQ(message, "CheckMultisampleQualityLevels 80004005");
    // The failed attempt leaves no multisampled view behind. Its absence is what makes the next
    // call try again although the size has not changed.
    EXPECT_EQ(context->msaaRenderTargetView.get(), nullptr);

    // The same size again: the missing multisampled views are made now.
    context->setViewport();
    EXPECT_NE(context->msaaRenderTargetView.get(), nullptr);
}

// The right eye's view is checked as the left's is.
TEST(cNativeOnscreenContext3DDXTest, AFailedRightEyeViewFailsTheViewport) {
    auto context = cNativeOnscreenContext3DDX::makeOnscreenContext(1, nullptr);
    context->createSwapChain(window());
    // Stereo is switched on before the first viewport, since that is where the view for each eye
    // is made.
    context->stereoSupported = true;
    context->setInstancedStereo(true);
    context->setViewportSize({16, 16});
    // One CreateRenderTargetView passes, the left eye's, and the next one, the right eye's, runs
    // out of memory.
    failNextGfxCall("CreateRenderTargetView", E_OUTOFMEMORY, 1);
    std::string message;
    try {
        context->setViewport();
    } catch (const zemCore::cExceptionBase& e) {
        message = e.message.toStdString();
    }
    clearGfxFaults();
    EXPECT_EQ(message, "CreateRenderTargetView-Right 8007000E");
}

}  // namespace
