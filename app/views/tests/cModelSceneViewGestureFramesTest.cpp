// The model scene view's frames while a camera gesture runs: one sample a
// pixel, and the usual four again for the frame after its end and for every
// picture asked of the view meanwhile.

#include "app/views/tests/ModelSceneInputTestSupport.h"

#include "render/dx11/cComRef.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "canvas/image/cImage.h"
#include "host/gfx/d3d11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using LumivorTest::cModelSceneInputFixture;
using zemUI::EventSource;
using zemUI::ManipulationEventArg;
using zemUI::MouseButton;
using zemUI::ScrollPhase;

class cModelSceneViewGestureFramesTest : public cModelSceneInputFixture {
protected:
    // Samples per pixel of the colour target the view's last frame was
    // drawn into (still bound after it).
    unsigned drawnSamples() const {
        host::ID3D11DeviceContext* immediate = view->getRenderContext()->immediateContext();
        zemGraphics::cComRef<host::ID3D11RenderTargetView> target;
        immediate->OMGetRenderTargets(1, target.put(), nullptr);
        if (!target) return 0;
        zemGraphics::cComRef<host::ID3D11Resource> resource;
        target->GetResource(resource.put());
        zemGraphics::cComRef<host::ID3D11Texture2D> texture;
        if (!resource ||
            resource->QueryInterface(host::IID_ID3D11Texture2D, reinterpret_cast<void**>(texture.put())) != host::S_OK)
            return 0;
        host::D3D11_TEXTURE2D_DESC desc{};
        texture->GetDesc(&desc);
        return desc.SampleDesc.Count;
    }

    bool repaintAsked() {
        return std::count(peers.log().begin(), peers.log().end(), "? repaint") > 0;
    }

    // A step of a gesture that leaves the camera where it is, so that every
    // frame shows the same pose.
    static ManipulationEventArg still(const zemMath::Point2<int>& at, MouseButton button, std::uint8_t fingers,
                                      ScrollPhase phase, EventSource source) {
        ManipulationEventArg event;
        static_cast<zemUI::sGestureInformation&>(event) = zemUI::sGestureInformation(at, button, 0, fingers, source);
        event.phase = phase;
        return event;
    }

    static std::vector<std::uint8_t> pixelsOf(const zemImaging::cImage& image) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.rowBytes()) * image.height());
        std::memcpy(pixels.data(), image.data(), pixels.size());
        return pixels;
    }
};

// Every kind of camera gesture: its frames have one sample; its end asks
// for a frame, which has four and is the frame drawn before the gesture,
// pixel for pixel. A touch's end comes with its fingers lifted (no button,
// no fingers, as a wheel step would).
TEST_F(cModelSceneViewGestureFramesTest, AGesturesFramesHaveOneSampleAndTheFrameAfterItIsTheRestingOne) {
    const auto& restFrame = paint(*view);
    ASSERT_EQ(drawnSamples(), 4u);
    const std::vector<std::uint8_t> rest = restFrame.pixels;

    struct sRow {
        const char* name;
        MouseButton button;
        std::uint8_t fingers;
        std::uint8_t fingersAtEnd;
        EventSource source;
    };
    const sRow rows[] = {
        {"left drag (turn)", MouseButton::Left, 0, 0, EventSource::Mouse},
        {"right drag (pan)", MouseButton::Right, 0, 0, EventSource::Mouse},
        {"wheel burst (zoom)", MouseButton::None, 0, 0, EventSource::Mouse},
        {"one finger", MouseButton::None, 1, 0, EventSource::Gesture},
        {"two fingers", MouseButton::None, 2, 2, EventSource::Gesture},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        view->onManipulation(still(empty, row.button, row.fingers, ScrollPhase::Began, row.source));
        view->onManipulation(still(empty, row.button, row.fingers, ScrollPhase::Changed, row.source));
        const auto& during = paint(*view);
        EXPECT_EQ(drawnSamples(), 1u);
        int differing = 0;
        for (std::size_t i = 0; i < rest.size(); i += 4)
            differing += std::memcmp(&during.pixels[i], &rest[i], 3) != 0;
        EXPECT_GT(differing, 0) << "the cubes' edges unsmoothed";
        EXPECT_LT(differing, 64 * 64 / 10) << "the same picture otherwise";

        peers.log().clear();
        view->onManipulation(still(empty, row.button, row.fingersAtEnd, ScrollPhase::Ended, row.source));
        EXPECT_TRUE(repaintAsked()) << "the frame at rest";
        const auto& after = paint(*view);
        EXPECT_EQ(drawnSamples(), 4u);
        EXPECT_TRUE(after.pixels == rest) << "the frame at rest is the one before the gesture";
    }
}

// A wheel burst and a drag at once: the frames have one sample until both
// have ended.
TEST_F(cModelSceneViewGestureFramesTest, OverlappingGesturesDrawOneSampleUntilTheLastEnds) {
    view->onManipulation(still(empty, MouseButton::None, 0, ScrollPhase::Began, EventSource::Mouse));
    view->onManipulation(still(empty, MouseButton::Left, 0, ScrollPhase::Began, EventSource::Mouse));
    view->onManipulation(still(empty, MouseButton::Left, 0, ScrollPhase::Ended, EventSource::Mouse));
    paint(*view);
    EXPECT_EQ(drawnSamples(), 1u) << "the wheel's burst still runs";
    view->onManipulation(still(empty, MouseButton::None, 0, ScrollPhase::Ended, EventSource::Mouse));
    paint(*view);
    EXPECT_EQ(drawnSamples(), 4u);
}

// What reads the picture at rest asks the view for an image (a saved image
// at the view's size on its background, a bookmark's thumbnail at the
// template's size on transparent black): during a gesture it is the
// picture with the usual samples, the one asked at rest.
TEST_F(cModelSceneViewGestureFramesTest, AnImageAskedDuringAGestureIsTheRestingOne) {
    const zemMath::Color4<float> transparent(0.0f, 0.0f, 0.0f, 0.0f);
    struct sRow {
        const char* name;
        zemMath::Dimension2<int> size;
        const zemMath::Color4<float>* background;
    };
    const sRow rows[] = {{"saved image", {0, 0}, nullptr}, {"thumbnail", {48, 40}, &transparent}};
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto atRest = view->renderImage(row.size, row.background);
        ASSERT_NE(atRest, nullptr);
        view->onManipulation(still(empty, MouseButton::Left, 0, ScrollPhase::Began, EventSource::Mouse));
        paint(*view);
        ASSERT_EQ(drawnSamples(), 1u);
        const auto during = view->renderImage(row.size, row.background);
        ASSERT_NE(during, nullptr);
        EXPECT_EQ(during->width(), atRest->width());
        EXPECT_TRUE(pixelsOf(*during) == pixelsOf(*atRest));
        view->onManipulation(still(empty, MouseButton::Left, 0, ScrollPhase::Ended, EventSource::Mouse));
    }
}

}  // namespace
