/*
 * Checks that resetDeviceContext clears what is bound on the default adapter's immediate context,
 * and that calling it before a device exists does not create one.
 */
#include "render/dx11/resetDeviceContext.h"

#include "render/dx11/cDXAdapter.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zemGraphics;

namespace {

TEST(resetDeviceContextTest, UnbindsTheSharedContextsState) {
    const auto adapter = cDXAdapter::defaultAdapter();
    host::D3D11_RASTERIZER_DESC description{};
    description.FillMode = host::D3D11_FILL_SOLID;
    description.CullMode = host::D3D11_CULL_NONE;
    cComRef<host::ID3D11RasterizerState> state;
    ASSERT_EQ(adapter->device()->CreateRasterizerState(&description, state.put()), 0);
    adapter->immediateContext()->RSSetState(state.get());

    resetDeviceContext();

    cComRef<host::ID3D11RasterizerState> bound;
    // RSGetState yields null when no state object is bound, so a null result shows that the
    // binding made above is gone.
    adapter->immediateContext()->RSGetState(bound.put());
    EXPECT_EQ(bound.get(), nullptr);
}

// A process of its own, since the other tests leave the device made.
TEST(resetDeviceContextDeathTest, WithoutADeviceDoesNothing) {
    // This style runs the test binary afresh for the child, so it does not inherit a device the
    // parent has made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            resetDeviceContext();
            std::exit(cDXAdapter::createdImmediateContext().get() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
