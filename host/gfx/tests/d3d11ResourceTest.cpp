/*
 * Runs a D3D11 and DXGI device through its public calls and checks the stored texels, reference
 * counts and result codes that come back. Texture tests write through CreateTexture2D,
 * UpdateSubresource or GenerateMips and compare what readBack returns; the swap chain test
 * compares what presentedFrame holds after Present. Failure tests arm a fault with failNextGfxCall
 * and then make the call it names, so arming has to come directly before the call under test. An
 * ASSERT guards a result that later lines depend on and ends the test, while an EXPECT lets it
 * carry on.
 */
#include "host/gfx/tests/gfxTestSupport.h"

#include "host/gfx/gfxFaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

using namespace host;
using namespace host::testing;

namespace {

// Adds nothing to cGfxTest; it gives these tests their own suite name.
class d3d11ResourceTest : public cGfxTest {};

// One row of the format table. bytesPerRow counts the bytes that carry data, without padding, and
// name labels the failing format in the trace.
struct sFormatCase {
    DXGI_FORMAT format;
    UINT bytesPerRow;  // of a 8 x 4 texture
    const char* name;
};

// Each format keeps its bytes through upload, storage and read-back; block
// formats by blocks (8 x 4 BC1 pixels are two 8-byte blocks).
TEST_F(d3d11ResourceTest, EveryFormatComesBackAsUploaded) {
    // For plain formats bytesPerRow is 8 pixels times the pixel size, so R16 gives 8 * 2 = 16 and
    // R32G32B32A32 gives 8 * 16 = 128. For BC1 it is one row of blocks, 2 * 8 = 16.
    const sFormatCase cases[] = {
        {DXGI_FORMAT_R8G8B8A8_UNORM, 32, "R8G8B8A8_UNORM"},
        {DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, 32, "R8G8B8A8_UNORM_SRGB"},
        {DXGI_FORMAT_R8G8B8A8_TYPELESS, 32, "R8G8B8A8_TYPELESS"},
        {DXGI_FORMAT_B8G8R8A8_UNORM, 32, "B8G8R8A8_UNORM"},
        {DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, 32, "B8G8R8A8_UNORM_SRGB"},
        {DXGI_FORMAT_B8G8R8A8_TYPELESS, 32, "B8G8R8A8_TYPELESS"},
        {DXGI_FORMAT_R8_UNORM, 8, "R8_UNORM"},
        {DXGI_FORMAT_R8_UINT, 8, "R8_UINT"},
        {DXGI_FORMAT_R16_UNORM, 16, "R16_UNORM"},
        {DXGI_FORMAT_R16_UINT, 16, "R16_UINT"},
        {DXGI_FORMAT_R32_UINT, 32, "R32_UINT"},
        {DXGI_FORMAT_R32_FLOAT, 32, "R32_FLOAT"},
        {DXGI_FORMAT_R32G32_FLOAT, 64, "R32G32_FLOAT"},
        {DXGI_FORMAT_R32G32B32A32_FLOAT, 128, "R32G32B32A32_FLOAT"},
        {DXGI_FORMAT_BC1_UNORM, 16, "BC1_UNORM"},
        {DXGI_FORMAT_BC1_UNORM_SRGB, 16, "BC1_UNORM_SRGB"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const bool block = testCase.format == DXGI_FORMAT_BC1_UNORM || testCase.format == DXGI_FORMAT_BC1_UNORM_SRGB;
        // A BC1 block covers 4 x 4 pixels, so the 4 pixel rows are a single row of blocks. Looping
        // over 4 rows would expect four times the data the texture holds.
        const UINT rows = block ? 1 : 4;
        // Rows are given 3 bytes further apart than they need, to show the
        // pitch is honoured. Float formats get float patterns (no NaNs).
        const UINT pitch = testCase.bytesPerRow + 3;
        // The source is zero-filled, so the 3 padding bytes after each row stay 0. An upload that
        // ignored the pitch would shift row 1 by 3 bytes and pull those zeros into the result.
        std::vector<std::uint8_t> source(std::size_t(pitch) * rows);
        // Collects the same bytes without the padding, since readBack is expected to return
        // tightly packed rows.
        std::vector<std::uint8_t> expected;
        for (UINT row = 0; row < rows; ++row)
            for (UINT i = 0; i < testCase.bytesPerRow; ++i) {
                // The pattern differs between neighbouring bytes and rows, so swapped channels or
                // rows show up. Row 1, byte 2 gives 37 + 22 + 1 = 60; larger sums wrap modulo 256,
                // as at row 0, byte 24, where 265 becomes 9.
                std::uint8_t value = std::uint8_t(row * 37 + i * 11 + 1);
                // Byte 3 of each little-endian float holds the sign and the top seven exponent
                // bits. Setting it to 0x3f keeps the exponent at 126 or 127, far from the 255 that
                // marks NaN and infinity, so no step may change the bits as it could with a NaN.
                if ((testCase.format == DXGI_FORMAT_R32_FLOAT || testCase.format == DXGI_FORMAT_R32G32_FLOAT ||
                     testCase.format == DXGI_FORMAT_R32G32B32A32_FLOAT) &&
                    i % 4 == 3)
                    value = 0x3f;
                source[std::size_t(row) * pitch + i] = value;
                expected.push_back(value);
            }
        // Both usages start from the same initial data. Immutable textures can get their contents
        // in no other way, so this is the one upload path the two share.
        for (D3D11_USAGE usage : {D3D11_USAGE_IMMUTABLE, D3D11_USAGE_DEFAULT}) {
            SCOPED_TRACE(usage == D3D11_USAGE_IMMUTABLE ? "immutable" : "default");
            D3D11_TEXTURE2D_DESC desc{8, 4, 1, 1, testCase.format, {1, 0}, usage, D3D11_BIND_SHADER_RESOURCE, 0, 0};
            // The third value is the slice pitch, which a 2D texture does not use; the row pitch
            // is what places the rows.
            const D3D11_SUBRESOURCE_DATA data{source.data(), pitch, pitch * rows};
            cHeld<ID3D11Texture2D> texture;
            ASSERT_EQ(device->CreateTexture2D(&desc, &data, texture.put()), S_OK);
            EXPECT_EQ(readBack(texture.get()), expected);
        }
    }
}

TEST_F(d3d11ResourceTest, UpdateSubresourceWritesABoxOfALevel) {
    D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_SHADER_RESOURCE, 0, 0};
    cHeld<ID3D11Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    const std::uint8_t white[2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255};
    // The box reads left, top, front, right, bottom, back, and the last three are exclusive. It
    // covers x 1 to 2 on row 2, which is 2 pixels or 8 bytes, exactly the size of white.
    const D3D11_BOX box{1, 2, 0, 3, 3, 1};
    context->UpdateSubresource(texture.get(), 0, &box, white, 8, 8);
    const auto bytes = readBack(texture.get());
    // Checks the red byte of each pixel. Pixel (1, 2) is at (2 * 4 + 1) * 4 = 36 and must be 255,
    // while pixel (3, 2) lies on the exclusive right edge and must still be 0. The texture was
    // made without initial data, so the test also relies on it starting out as zeros.
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 4; ++x)
            EXPECT_EQ(bytes[(y * 4 + x) * 4], (y == 2 && x >= 1 && x < 3) ? 255 : 0) << x << "," << y;
}

TEST_F(d3d11ResourceTest, FullMipChainOf300By200HasNineLevelsDownToTheAverage) {
    // 1 + floor(log2(300)) = 9 levels: 300 x 200 down to 1 x 1.
    D3D11_TEXTURE2D_DESC desc{300, 200, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET, 0,
                              D3D11_RESOURCE_MISC_GENERATE_MIPS};
    // A MipLevels of 0 in the description asks for the full chain. The generate-mips flag needs
    // both bind flags, because the levels are read as shader resources and written as render
    // targets.
    cHeld<ID3D11Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    D3D11_TEXTURE2D_DESC made{};
    // GetDesc has to report the resolved count, not the 0 that was passed in.
    texture->GetDesc(&made);
    EXPECT_EQ(made.MipLevels, 9u);

    // Left half black, right half (200, 100, 40): the smallest level is the
    // average of both halves.
    std::vector<std::uint8_t> pixels(300 * 200 * 4);
    for (UINT y = 0; y < 200; ++y)
        for (UINT x = 0; x < 300; ++x) {
            auto* p = &pixels[(y * 300 + x) * 4];
            // Column 150 is the exact middle of 300, so both halves weigh the same in the average.
            if (x >= 150) {
                p[0] = 200;
                p[1] = 100;
                p[2] = 40;
            }
            p[3] = 255;
        }
    // With no box the whole of level 0 is written, at 1200 bytes a row. Levels 1 to 8 get nothing
    // here, so their contents must come from GenerateMips.
    context->UpdateSubresource(texture.get(), 0, nullptr, pixels.data(), 300 * 4, 0);
    cHeld<ID3D11ShaderResourceView> view;
    // A null description makes a view of all levels. That matters below, since GenerateMips fills
    // just the levels its view covers, starting from the view's most detailed one.
    ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    view->GetDesc(&viewDesc);
    EXPECT_EQ(viewDesc.Texture2D.MipLevels, 9u);
    context->GenerateMips(view.get());

    // Level 8 is 300 >> 8 = 1 wide; 200 >> 8 is 0 and is held at 1, so a single 4-byte pixel comes
    // back.
    const auto smallest = readBack(texture.get(), 8);
    ASSERT_EQ(smallest.size(), 4u);
    // The exact means are 100, 50 and 20. The margin of 6 allows for rounding at each of the eight
    // steps and for odd sizes, such as 75 to 37, where the halves no longer weigh quite the same.
    EXPECT_NEAR(smallest[0], 100, 6);
    EXPECT_NEAR(smallest[1], 50, 6);
    EXPECT_NEAR(smallest[2], 20, 6);
    // Alpha is 255 in both halves, so averaging cannot move it and no margin is needed.
    EXPECT_EQ(smallest[3], 255);
    EXPECT_EQ(readBack(texture.get(), 1).size(), 150u * 100u * 4u);
}

TEST_F(d3d11ResourceTest, StateObjectsGiveBackTheirDescriptionsAndNullMeansDefaults) {
    cHeld<ID3D11RasterizerState> none;
    // This has to run before the test binds any state. A null result is how the context says that
    // the default state applies.
    context->RSGetState(none.put());
    EXPECT_FALSE(none);
    const auto defaults = defaultRasterizerDesc();
    EXPECT_EQ(defaults.CullMode, D3D11_CULL_BACK);
    EXPECT_EQ(defaults.FrontCounterClockwise, FALSE);
    EXPECT_EQ(defaultDepthStencilDesc().DepthFunc, D3D11_COMPARISON_LESS);
    // 0x0f has the write bits of red, green, blue and alpha set.
    EXPECT_EQ(defaultBlendDesc().RenderTarget[0].RenderTargetWriteMask, 0x0f);

    D3D11_RASTERIZER_DESC desc = defaults;
    // Both changed fields differ from the defaults, so a state that ignored its description and
    // kept the defaults would be caught below.
    desc.FillMode = D3D11_FILL_WIREFRAME;
    desc.FrontCounterClockwise = TRUE;
    cHeld<ID3D11RasterizerState> state;
    ASSERT_EQ(device->CreateRasterizerState(&desc, state.put()), S_OK);
    context->RSSetState(state.get());
    cHeld<ID3D11RasterizerState> bound;
    context->RSGetState(bound.put());
    // The getter must return the very object that was set, not an equal copy.
    ASSERT_EQ(bound.get(), state.get());
    D3D11_RASTERIZER_DESC read{};
    bound->GetDesc(&read);
    EXPECT_EQ(read.FillMode, D3D11_FILL_WIREFRAME);
    EXPECT_EQ(read.FrontCounterClockwise, TRUE);

    D3D11_DEPTH_STENCIL_DESC depthDesc = defaultDepthStencilDesc();
    depthDesc.DepthFunc = D3D11_COMPARISON_ALWAYS;
    depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    cHeld<ID3D11DepthStencilState> depthState;
    ASSERT_EQ(device->CreateDepthStencilState(&depthDesc, depthState.put()), S_OK);
    // The stencil reference is context state, not part of the object. It is set to 1 so that it
    // can be told from the 0 that reference starts with.
    context->OMSetDepthStencilState(depthState.get(), 1);
    cHeld<ID3D11DepthStencilState> boundDepth;
    UINT reference = 0;
    context->OMGetDepthStencilState(boundDepth.put(), &reference);
    ASSERT_EQ(boundDepth.get(), depthState.get());
    EXPECT_EQ(reference, 1u);
    D3D11_DEPTH_STENCIL_DESC readDepth{};
    boundDepth->GetDesc(&readDepth);
    EXPECT_EQ(readDepth.DepthFunc, D3D11_COMPARISON_ALWAYS);
    EXPECT_EQ(readDepth.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
}

TEST_F(d3d11ResourceTest, ViewsAndBindingsHoldWhatTheyUse) {
    D3D11_TEXTURE2D_DESC desc{8, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // Raw pointers are used here so that each reference is taken and released in plain sight; a
    // holder would release at a time the counts below do not show.
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
    EXPECT_EQ(referenceCount(texture), 1u);
    ID3D11RenderTargetView* view = nullptr;
    ASSERT_EQ(device->CreateRenderTargetView(texture, nullptr, &view), S_OK);
    // The view takes its own reference on the texture, which makes two with ours.
    EXPECT_EQ(referenceCount(texture), 2u);
    EXPECT_EQ(referenceCount(view), 1u);

    // Binding adds a reference to the view and leaves the texture's count alone.
    // OMGetRenderTargets adds another for the caller, which is why got must be released.
    context->OMSetRenderTargets(1, &view, nullptr);
    EXPECT_EQ(referenceCount(view), 2u);
    ID3D11RenderTargetView* got = nullptr;
    context->OMGetRenderTargets(1, &got, nullptr);
    EXPECT_EQ(got, view);
    EXPECT_EQ(referenceCount(view), 3u);
    got->Release();

    ID3D11Resource* resource = nullptr;
    // GetResource and QueryInterface each hand out a reference on the same texture, so its count
    // is 4: ours, the view's, resource and asTexture.
    view->GetResource(&resource);
    ID3D11Texture2D* asTexture = nullptr;
    ASSERT_EQ(resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(&asTexture)), S_OK);
    EXPECT_EQ(asTexture, texture);
    EXPECT_EQ(referenceCount(texture), 4u);
    asTexture->Release();
    resource->Release();

    // Our own references gone, the binding keeps the view and the view the
    // texture; unbinding lets both go.
    EXPECT_EQ(texture->Release(), 1u);
    // Before this the view had two references, ours and the binding's. From here on the local
    // pointers own nothing and must not be released again.
    EXPECT_EQ(view->Release(), 1u);
    context->OMSetRenderTargets(0, nullptr, nullptr);

    // The device and its context count apart; the context outlives the
    // device while someone holds it.
    ID3D11Device* otherDevice = nullptr;
    ID3D11DeviceContext* otherContext = nullptr;
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                &otherDevice, nullptr, &otherContext),
              S_OK);
    EXPECT_EQ(referenceCount(otherDevice), 1u);
    EXPECT_EQ(referenceCount(otherContext), 1u);
    // Fetching the immediate context adds a reference to the one already held, so the count goes
    // from 1 to 2 and the Release below returns 1.
    ID3D11DeviceContext* again = nullptr;
    otherDevice->GetImmediateContext(&again);
    EXPECT_EQ(again, otherContext);
    EXPECT_EQ(again->Release(), 1u);
    // Returns 0 although otherContext is still held, so the context must not keep a counted
    // reference on its device.
    EXPECT_EQ(otherDevice->Release(), 0u);
    // Starts out non-null so that the check can tell a null written by GetDevice from a pointer
    // left untouched.
    ID3D11Device* gone = reinterpret_cast<ID3D11Device*>(1);
    otherContext->GetDevice(&gone);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(otherContext->Release(), 0u);
}

TEST_F(d3d11ResourceTest, DeviceHasNoDebugInterfaceAndReachesLevel11) {
    // A non-null start value shows that a refused QueryInterface really clears its output.
    void* debug = reinterpret_cast<void*>(1);
    EXPECT_EQ(device->QueryInterface(IID_ID3D11Debug, &debug), E_NOINTERFACE);
    EXPECT_EQ(debug, nullptr);
    EXPECT_EQ(device->GetFeatureLevel(), D3D_FEATURE_LEVEL_11_0);

    // A list starting above 11_0 reaches the first level it allows.
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_0};
    D3D_FEATURE_LEVEL reached{};
    // Neither a device nor a context pointer is passed, so the call just reports the level it
    // could reach. Success in that form is S_FALSE, not S_OK.
    EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, levels, 3, D3D11_SDK_VERSION, nullptr,
                                &reached, nullptr),
              S_FALSE);
    EXPECT_EQ(reached, D3D_FEATURE_LEVEL_11_0);
    // Starts at 7 so that the 0 must have been written by the call. An unsupported sample count is
    // reported as zero quality levels with S_OK, not as an error.
    UINT quality = 7;
    EXPECT_EQ(device->CheckMultisampleQualityLevels(DXGI_FORMAT_D24_UNORM_S8_UINT, 16, &quality), S_OK);
    EXPECT_EQ(quality, 0u);
}

TEST_F(d3d11ResourceTest, EveryCreationFailsWithTheHookedResult) {
    const HRESULT hooked = E_OUTOFMEMORY;
    // The one texture carries all three bind flags because the shader resource, render target and
    // unordered access entries below each make a view of it.
    D3D11_TEXTURE2D_DESC textureDesc{8, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                     D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE |
                                         D3D11_BIND_UNORDERED_ACCESS,
                                     0, 0};
    cHeld<ID3D11Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&textureDesc, nullptr, texture.put()), S_OK);
    // The shaders are passed as source text with an explicit size. kShader also serves as the
    // shader that CreateInputLayout checks its element against.
    constexpr std::string_view kShader = "#version 450\nvoid main() { gl_Position = vec4(0.0); }\n";
    constexpr std::string_view kPixel = "#version 450\nvoid main() {}\n";
    const D3D11_INPUT_ELEMENT_DESC element{
        "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
    // 16 bytes is the smallest valid constant buffer, as their sizes go in steps of 16.
    const D3D11_BUFFER_DESC bufferDesc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    const auto rasterizer = defaultRasterizerDesc();
    const auto depthStencil = defaultDepthStencilDesc();
    const auto blend = defaultBlendDesc();
    const D3D11_SAMPLER_DESC sampler{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP,
                                     D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP, 0.0f, 1,
                                     D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0.0f, 1000.0f};
    D3D11_UNORDERED_ACCESS_VIEW_DESC uavDesc{};
    uavDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    uavDesc.ViewDimension = D3D11_UAV_DIMENSION_TEXTURE2D;
    cHeld<IDXGIFactory2> factory;
    ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory2, reinterpret_cast<void**>(factory.put())), S_OK);
    const DXGI_SWAP_CHAIN_DESC1 swapDesc{8,
                                         8,
                                         DXGI_FORMAT_R8G8B8A8_UNORM,
                                         FALSE,
                                         {1, 0},
                                         DXGI_USAGE_RENDER_TARGET_OUTPUT,
                                         2,
                                         DXGI_SCALING_STRETCH,
                                         DXGI_SWAP_EFFECT_FLIP_DISCARD,
                                         DXGI_ALPHA_MODE_UNSPECIFIED,
                                         0};
    auto* window = reinterpret_cast<HWND>(0x10);

    // Each call, with arguments it would succeed with, and whether it left
    // its output null.
    struct sCall {
        const char* name;
        // Returns the result and whether the output stayed null. Entries with no output pointer to
        // check return true for the second part.
        std::function<std::pair<HRESULT, bool>()> call;
    };
    // Releases whatever was made, so an entry can run several times without piling up objects.
    // After the release the pointer is compared with null but not used.
    auto output = [](HRESULT result, IUnknown* made) {
        if (made)
            made->Release();
        return std::pair{result, made == nullptr};
    };
    const sCall calls[] = {
        {"D3D11CreateDevice",
         [&] {
             ID3D11Device* made = nullptr;
             const HRESULT result = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                                      D3D11_SDK_VERSION, &made, nullptr, nullptr);
             return output(result, made);
         }},
        {"CreateBuffer",
         [&] {
             ID3D11Buffer* made = nullptr;
             const HRESULT result = device->CreateBuffer(&bufferDesc, nullptr, &made);
             return output(result, made);
         }},
        {"CreateTexture2D",
         [&] {
             ID3D11Texture2D* made = nullptr;
             const HRESULT result = device->CreateTexture2D(&textureDesc, nullptr, &made);
             return output(result, made);
         }},
        {"CreateShaderResourceView",
         [&] {
             ID3D11ShaderResourceView* made = nullptr;
             const HRESULT result = device->CreateShaderResourceView(texture.get(), nullptr, &made);
             return output(result, made);
         }},
        {"CreateRenderTargetView",
         [&] {
             ID3D11RenderTargetView* made = nullptr;
             const HRESULT result = device->CreateRenderTargetView(texture.get(), nullptr, &made);
             return output(result, made);
         }},
        {"CreateDepthStencilView",
         [&] {
             D3D11_TEXTURE2D_DESC depthDesc = textureDesc;
             depthDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
             depthDesc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
             cHeld<ID3D11Texture2D> depthTexture;
             // The depth texture is set-up for the entry, not its subject. A fault armed for
             // CreateDepthStencilView has to pass this call by, which also shows that faults go by
             // name.
             EXPECT_EQ(device->CreateTexture2D(&depthDesc, nullptr, depthTexture.put()), S_OK);
             ID3D11DepthStencilView* made = nullptr;
             const HRESULT result = device->CreateDepthStencilView(depthTexture.get(), nullptr, &made);
             return output(result, made);
         }},
        {"CreateUnorderedAccessView",
         [&] {
             ID3D11UnorderedAccessView* made = nullptr;
             const HRESULT result = device->CreateUnorderedAccessView(texture.get(), &uavDesc, &made);
             return output(result, made);
         }},
        {"CreateSamplerState",
         [&] {
             ID3D11SamplerState* made = nullptr;
             const HRESULT result = device->CreateSamplerState(&sampler, &made);
             return output(result, made);
         }},
        {"CreateRasterizerState",
         [&] {
             ID3D11RasterizerState* made = nullptr;
             const HRESULT result = device->CreateRasterizerState(&rasterizer, &made);
             return output(result, made);
         }},
        {"CreateDepthStencilState",
         [&] {
             ID3D11DepthStencilState* made = nullptr;
             const HRESULT result = device->CreateDepthStencilState(&depthStencil, &made);
             return output(result, made);
         }},
        {"CreateBlendState",
         [&] {
             ID3D11BlendState* made = nullptr;
             const HRESULT result = device->CreateBlendState(&blend, &made);
             return output(result, made);
         }},
        {"CreateVertexShader",
         [&] {
             ID3D11VertexShader* made = nullptr;
             const HRESULT result = device->CreateVertexShader(kShader.data(), kShader.size(), nullptr, &made);
             return output(result, made);
         }},
        {"CreatePixelShader",
         [&] {
             ID3D11PixelShader* made = nullptr;
             const HRESULT result = device->CreatePixelShader(kPixel.data(), kPixel.size(), nullptr, &made);
             return output(result, made);
         }},
        {"CreateInputLayout",
         [&] {
             ID3D11InputLayout* made = nullptr;
             const HRESULT result = device->CreateInputLayout(&element, 1, kShader.data(), kShader.size(), &made);
             return output(result, made);
         }},
        {"CheckMultisampleQualityLevels",
         [&] {
             UINT levels = 0;
             return std::pair{device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 4, &levels),
                              true};
         }},
        {"Map",
         [&] {
             D3D11_TEXTURE2D_DESC stagingDesc = textureDesc;
             stagingDesc.Usage = D3D11_USAGE_STAGING;
             stagingDesc.BindFlags = 0;
             stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
             cHeld<ID3D11Texture2D> staging;
             EXPECT_EQ(device->CreateTexture2D(&stagingDesc, nullptr, staging.put()), S_OK);
             D3D11_MAPPED_SUBRESOURCE mapped{};
             // mapped starts out zeroed, so a failed Map must leave pData null.
             const HRESULT result = context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped);
             return std::pair{result, mapped.pData == nullptr};
         }},
        {"CreateDXGIFactory1",
         [&] {
             IDXGIFactory1* made = nullptr;
             const HRESULT result = CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(&made));
             return output(result, made);
         }},
        {"CreateSwapChainForHwnd",
         [&] {
             IDXGISwapChain1* made = nullptr;
             const HRESULT result =
                 factory->CreateSwapChainForHwnd(device.get(), window, &swapDesc, nullptr, nullptr, &made);
             return output(result, made);
         }},
        {"GetBuffer",
         [&] {
             // Each run makes its own swap chain, and the buffer is released by output before the
             // chain goes.
             cHeld<IDXGISwapChain1> swapChain;
             EXPECT_EQ(factory->CreateSwapChainForHwnd(device.get(), window, &swapDesc, nullptr, nullptr,
                                                       swapChain.put()),
                       S_OK);
             ID3D11Texture2D* made = nullptr;
             const HRESULT result = swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&made));
             return output(result, made);
         }},
        {"ResizeBuffers",
         [&] {
             cHeld<IDXGISwapChain1> swapChain;
             EXPECT_EQ(factory->CreateSwapChainForHwnd(device.get(), window, &swapDesc, nullptr, nullptr,
                                                       swapChain.put()),
                       S_OK);
             // No back buffer is held at this point, as ResizeBuffers would refuse to run
             // otherwise. DXGI_FORMAT_UNKNOWN keeps the present format.
             return std::pair{swapChain->ResizeBuffers(2, 16, 16, DXGI_FORMAT_UNKNOWN, 0), true};
         }},
    };
    // Each entry runs three times: plain, with the fault armed, and plain again. The first run
    // proves the arguments are valid, so the failure in the second can be put down to the fault.
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        const auto [succeeded, unused] = call();
        EXPECT_TRUE(SUCCEEDED(succeeded));
        // Armed after the plain run, which would otherwise use the fault up. The name has to match
        // the one the hooked call goes by, so the strings in the table are more than labels.
        failNextGfxCall(name, hooked);
        const auto [failed, leftNull] = call();
        EXPECT_EQ(failed, hooked);
        EXPECT_TRUE(leftNull);
        // The fault strikes once.
        EXPECT_TRUE(SUCCEEDED(call().first));
    }

    // Unnamed, the fault strikes the next hooked call, whichever it is.
    failNextGfxCall({}, E_FAIL);
    // Nothing hooked may come between arming and CreateSamplerState, or that call would take the
    // fault instead.
    cHeld<ID3D11SamplerState> unlucky;
    EXPECT_EQ(device->CreateSamplerState(&sampler, unlucky.put()), E_FAIL);
    EXPECT_EQ(device->CreateSamplerState(&sampler, unlucky.put()), S_OK);

    // A fault may wait for calls to pass first.
    failNextGfxCall("CreateBlendState", DXGI_ERROR_DEVICE_REMOVED, 1);
    // The last argument, 1, lets one matching call through: the first blend state is made and the
    // second gets the error.
    cHeld<ID3D11BlendState> first;
    EXPECT_EQ(device->CreateBlendState(&blend, first.put()), S_OK);
    cHeld<ID3D11BlendState> second;
    EXPECT_EQ(device->CreateBlendState(&blend, second.put()), DXGI_ERROR_DEVICE_REMOVED);
}

TEST_F(d3d11ResourceTest, InvalidDescriptionsAreRefused) {
    D3D11_TEXTURE2D_DESC immutableWithoutData{8, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0},
                                              D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE, 0, 0};
    cHeld<ID3D11Texture2D> texture;
    // An immutable texture cannot be written later, so making one without initial data is refused.
    EXPECT_EQ(device->CreateTexture2D(&immutableWithoutData, nullptr, texture.put()), E_INVALIDARG);
    D3D11_TEXTURE2D_DESC sixteenSamples = immutableWithoutData;
    // Switches to default usage so that the missing data is no longer a reason to refuse, which
    // leaves the 16 samples as the cause.
    sixteenSamples.Usage = D3D11_USAGE_DEFAULT;
    sixteenSamples.SampleDesc.Count = 16;
    EXPECT_EQ(device->CreateTexture2D(&sixteenSamples, nullptr, texture.put()), E_INVALIDARG);
    // 20 is not a multiple of 16, which a constant buffer's size must be.
    const D3D11_BUFFER_DESC oddConstants{20, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    cHeld<ID3D11Buffer> buffer;
    EXPECT_EQ(device->CreateBuffer(&oddConstants, nullptr, buffer.put()), E_INVALIDARG);
    constexpr std::string_view kBroken = "#version 450\nvoid main() { undeclared = 1; }\n";
    cHeld<ID3D11PixelShader> shader;
    // The source uses an undeclared name, so it does not compile, and the caller sees that as
    // E_INVALIDARG.
    EXPECT_EQ(device->CreatePixelShader(kBroken.data(), kBroken.size(), nullptr, shader.put()), E_INVALIDARG);
    // A typeless texture needs a view that names its format.
    D3D11_TEXTURE2D_DESC typeless = immutableWithoutData;
    typeless.Usage = D3D11_USAGE_DEFAULT;
    typeless.Format = DXGI_FORMAT_R8G8B8A8_TYPELESS;
    ASSERT_EQ(device->CreateTexture2D(&typeless, nullptr, texture.put()), S_OK);
    cHeld<ID3D11ShaderResourceView> view;
    EXPECT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), E_INVALIDARG);
}

TEST_F(d3d11ResourceTest, SwapChainPresentsItsBackBufferIntoTheFrame) {
    cHeld<IDXGIFactory2> factory;
    ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory2, reinterpret_cast<void**>(factory.put())), S_OK);
    EXPECT_EQ(factory->IsWindowedStereoEnabled(), FALSE);
    cHeld<IDXGIAdapter1> adapter;
    ASSERT_EQ(factory->EnumAdapters1(0, adapter.put()), S_OK);
    DXGI_ADAPTER_DESC1 adapterDesc{};
    ASSERT_EQ(adapter->GetDesc1(&adapterDesc), S_OK);
    // Flags of 0 means the adapter is marked neither as software nor as remote.
    EXPECT_EQ(adapterDesc.Flags, 0u);
    EXPECT_NE(adapterDesc.Description[0], u'\0');
    cHeld<IDXGIAdapter1> none;
    // Index 1 is already past the end, so exactly one adapter is listed. DXGI_ERROR_NOT_FOUND is
    // how callers know to stop enumerating.
    EXPECT_EQ(factory->EnumAdapters1(1, none.put()), DXGI_ERROR_NOT_FOUND);

    const DXGI_SWAP_CHAIN_DESC1 desc{8,
                                     8,
                                     DXGI_FORMAT_R8G8B8A8_UNORM,
                                     FALSE,
                                     {1, 0},
                                     DXGI_USAGE_RENDER_TARGET_OUTPUT,
                                     2,
                                     DXGI_SCALING_STRETCH,
                                     DXGI_SWAP_EFFECT_FLIP_DISCARD,
                                     DXGI_ALPHA_MODE_UNSPECIFIED,
                                     0};
    cHeld<IDXGISwapChain1> swapChain;
    ASSERT_EQ(factory->CreateSwapChainForHwnd(device.get(), reinterpret_cast<HWND>(0x10), &desc, nullptr, nullptr,
                                              swapChain.put()),
              S_OK);
    // Nothing has been presented yet, so the frame must have no pixels.
    EXPECT_TRUE(presentedFrame(*swapChain.get()).pixels.empty());
    {
        // The inner scope drops this reference before the second ResizeBuffers, which succeeds
        // with the same arguments.
        cHeld<ID3D11Texture2D> backBuffer;
        ASSERT_EQ(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(backBuffer.put())), S_OK);
        // Held by us: the buffers cannot be remade.
        EXPECT_EQ(swapChain->ResizeBuffers(2, 16, 12, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
    }
    ASSERT_EQ(swapChain->ResizeBuffers(2, 16, 12, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    // Fetched again after the resize, since the buffers have been remade at 16 x 12.
    cHeld<ID3D11Texture2D> backBuffer;
    ASSERT_EQ(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(backBuffer.put())), S_OK);
    D3D11_TEXTURE2D_DESC bufferDesc{};
    backBuffer->GetDesc(&bufferDesc);
    EXPECT_EQ(bufferDesc.Width, 16u);
    EXPECT_EQ(bufferDesc.Height, 12u);
    D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
    // The swap chain itself is plain UNORM; the sRGB format belongs to the view alone, so encoding
    // happens on writing and the stored bytes are presented as they are.
    viewDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    viewDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    // Mip 0, first slice 0, and UINT(-1) for all remaining slices, which for a back buffer is one.
    viewDesc.Texture2DArray = {0, 0, UINT(-1)};
    cHeld<ID3D11RenderTargetView> view;
    ASSERT_EQ(device->CreateRenderTargetView(backBuffer.get(), &viewDesc, view.put()), S_OK);
    // Linear 0.214 through the sRGB view is stored as code 0.5 (byte 128).
    const float colour[4] = {0.214f, 0.0f, 1.0f, 1.0f};
    context->ClearRenderTargetView(view.get(), colour);
    ASSERT_EQ(swapChain->Present(1, 0), S_OK);
    const auto& frame = presentedFrame(*swapChain.get());
    EXPECT_EQ(frame.width, 16u);
    EXPECT_EQ(frame.height, 12u);
    // An ASSERT, because the lines below index into the pixels and call back(), which need them to
    // be there.
    ASSERT_EQ(frame.pixels.size(), 16u * 12u * 4u);
    // Without the sRGB encoding, 0.214 would be stored as about 55. The margin of 1 covers
    // rounding, as the encoded value lies close to 127.5.
    EXPECT_NEAR(frame.pixels[0], 128, 1);
    // Linear 0 and 1 encode to themselves, so green and blue can be checked exactly.
    EXPECT_EQ(frame.pixels[1], 0);
    EXPECT_EQ(frame.pixels[2], 255);
    // The last byte is the alpha of the bottom right pixel, which shows that the clear reached the
    // far corner of the resized buffer.
    EXPECT_EQ(frame.pixels.back(), 255);
}

}  // namespace
