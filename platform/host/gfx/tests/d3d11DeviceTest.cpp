/*
 * Checks that a hardware device can be created without naming feature levels, comes back at level
 * 11.0, and is released together with its context.
 */
#include "platform/host/gfx/d3d11.h"

#include <gtest/gtest.h>

using namespace host;

TEST(d3d11DeviceTest, Creates) {
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    D3D_FEATURE_LEVEL level{};
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                &device, &level, &context),
              S_OK);
    EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_0);
    context->Release();
    device->Release();
}
