/*
 * Checks that the default adapter and its device are shared between calls, and that handing out
 * the device adds one reference for a new holder and none for a repeated call.
 */
#include "render/dx11/cDXAdapter.h"

#include <gtest/gtest.h>

using namespace zemGraphics;

namespace {

TEST(cDXAdapterTest, DefaultAdapterIsTheFirstListedAndMadeOnce) {
    const auto first = cDXAdapter::defaultAdapter();
    const auto again = cDXAdapter::defaultAdapter();
    EXPECT_EQ(first.get(), again.get());
    ASSERT_GE(cDXAdapter::adapters().count(), 1u);
    EXPECT_EQ(cDXAdapter::adapters().at(0).get(), first.get());
    EXPECT_EQ(first->device(), again->device());
    EXPECT_EQ(first->featureLevel, host::D3D_FEATURE_LEVEL_11_0);
    // llvmpipe is listed as hardware: flags 0.
    EXPECT_EQ(first->description.Flags, 0u);
}

TEST(cDXAdapterTest, GetDeviceAndContextAddsOneReferenceEach) {
    const auto adapter = cDXAdapter::defaultAdapter();
    cComRef<host::ID3D11Device> device;
    cComRef<host::ID3D11DeviceContext> context;
    // Release returns the count that remains, so an AddRef and Release pair reads the count and
    // leaves it as it was.
    const auto count = [](host::IUnknown* object) {
        object->AddRef();
        return object->Release();
    };
    // Taken while both holders are still empty, as the base for the comparisons below.
    const auto before = count(adapter->device());
    adapter->getDeviceAndContext(device, context);
    EXPECT_EQ(device.get(), adapter->device());
    EXPECT_EQ(context.get(), adapter->immediateContext());
    EXPECT_EQ(count(adapter->device()), before + 1);
    // Holders that already hold the pointers keep their counts.
    adapter->getDeviceAndContext(device, context);
    EXPECT_EQ(count(adapter->device()), before + 1);
}

}  // namespace
