#include "canvas/cDeviceContextSurface.h"
#include "canvas/cGDIPlusGraphics2D.h"

#include "platform/host/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using zemGraphics::cDeviceContextSurface;

// A 64 × 64 opaque blue surface and a DC on it whose (0, 0) lies at (4, 4)
// and which draws only inside its own (0, 0)-(40, 40), as a child window's.
class cDeviceContextSurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 255;
            pixels[i + 3] = 255;
        }
        dc = host::createSurfaceDC(surface, {4, 4}, host::RECT{0, 0, 40, 40});
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override { host::deleteDC(dc); }

    // Blue, green, red, alpha at a point of the surface.
    std::vector<int> at(int x, int y) const {
        const std::uint8_t* pixel = &pixels[static_cast<std::size_t>(y * 64 + x) * 4];
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(64 * 64 * 4, 0);
    host::sPixelSurface surface{pixels.data(), 64, 64, 64 * 4};
    host::HDC dc = nullptr;
};

TEST_F(cDeviceContextSurfaceTest, ACanvasBlendsOntoTheRectangleWithinTheClip) {
    {
        // Reaching past the DC's clip at its x = 40.
        cDeviceContextSurface target(dc, host::RECT{10, 10, 50, 30});
        ASSERT_NE(target.context(), nullptr);
        EXPECT_EQ(target.context()->width, 40);
        EXPECT_EQ(target.context()->height, 20);
        zemGraphics::cGDIPlusGraphics2D canvas({40, 20}, false);
        canvas.beginDraw({0, 0, 40, 20}, target.context());
        canvas.setColor({1.0f, 0.0f, 0.0f, 0.5f});
        canvas.fillRectangle(0, 0, 40, 20);
        canvas.endDraw();
        // Nothing reaches the DC before the surface goes.
        EXPECT_EQ(at(4 + 15, 4 + 15), (std::vector<int>{255, 0, 0, 255}));
    }
    // Half red over the blue that was there.
    const auto blended = at(4 + 15, 4 + 15);
    EXPECT_NEAR(blended[0], 128, 2);
    EXPECT_NEAR(blended[2], 128, 2);
    EXPECT_EQ(blended[3], 255);
    // Outside the rectangle, and past the clip, the surface is as it was.
    EXPECT_EQ(at(4 + 5, 4 + 15), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(4 + 45, 4 + 15), (std::vector<int>{255, 0, 0, 255}));
}

TEST_F(cDeviceContextSurfaceTest, AnEmptyRectangleOrNoDCGivesNoContext) {
    EXPECT_EQ(cDeviceContextSurface(dc, host::RECT{10, 10, 10, 30}).context(), nullptr);
    EXPECT_EQ(cDeviceContextSurface(nullptr, host::RECT{0, 0, 10, 10}).context(), nullptr);
}

}  // namespace
