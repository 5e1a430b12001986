/*
 * Creates Direct3D textures, views and samplers from scene texture nodes and checks them by asking
 * the D3D objects for their descriptions or by reading the pixels back. Most tests follow one
 * path: build a node around a patterned image, adjust its settings, call create, then inspect the
 * result. The node is shared state in both directions, since create and update also write to it
 * and readBack overwrites its image. Error tests arm a failing device call and compare the whole
 * message of the exception.
 */
#include "render/dx11/cDXTexture.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cCompressedImage.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "host/gfx/gfxFaults.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "scene/nodes/cTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zemGraphics;
using namespace host;
using zemImaging::cImage;
using zemImaging::PixelFormat;

namespace {

// GoogleTest builds a new fixture for each test, so a setting such as sRGB on the context does not
// carry over to the next one.
class cDXTextureTest : public ::testing::Test {
protected:
    // Armed faults live outside the fixture, so one left over from a test that stopped early would
    // otherwise strike the next test.
    void TearDown() override { clearGfxFaults(); }

    // Because 251 is prime, the pattern does not line up with common row lengths: rows of 1200
    // bytes start at 0, 196, 141 and so on, so a swapped or shifted row shows up.
    static std::shared_ptr<cTexture> textureOf(PixelFormat format, std::int32_t componentType, unsigned width,
                                               unsigned height) {
        auto image = std::make_shared<cImage>(zemMath::Dimension2<unsigned>{width, height}, format, componentType,
                                              nullptr);
        // A pattern that tells every byte apart within 251 bytes.
        for (std::uint32_t i = 0; i < image->bufferSize(); ++i) image->data()[i] = static_cast<std::uint8_t>(i % 251);
        return std::make_shared<cTexture>(image, "texture");
    }

    // The message of what the call throws, or "" when it throws nothing.
    template <class F>
    static std::string messageOf(F&& call) {
        // Only the program's own exception type is turned into text; any other exception escapes
        // and fails the test.
        try {
            call();
        } catch (const zemCore::cExceptionBase& e) {
            return e.message.toStdString();
        }
        return "";
    }

    std::shared_ptr<cNativeContext3DDX> context = std::make_shared<cNativeContext3DDX>();
};

// One row of the format table. The expected format applies to both the texture and its shader
// view, as the context is not in sRGB mode there.
struct sFormatCase {
    PixelFormat format;
    std::int32_t componentType;
    DXGI_FORMAT expected;
};

TEST_F(cDXTextureTest, EveryFormatUploadsAndReadsBackUnchanged) {
    // RGB and BGR expect the same four-channel formats as RGBA and BGRA, because DXGI has no
    // 24-bit colour format.
    const sFormatCase cases[] = {
        {PixelFormat::Grey, zemImaging::componentType8Bit, DXGI_FORMAT_R8_UINT},
        {PixelFormat::Grey, zemImaging::componentType16Bit, DXGI_FORMAT_R16_UINT},
        {PixelFormat::GreyAlpha, zemImaging::componentType8Bit, DXGI_FORMAT_R8G8_UNORM},
        {PixelFormat::GreyAlpha, zemImaging::componentType16Bit, DXGI_FORMAT_R16G16_UNORM},
        {PixelFormat::RGB, zemImaging::componentType8Bit, DXGI_FORMAT_R8G8B8A8_UNORM},
        {PixelFormat::RGBA, zemImaging::componentType8Bit, DXGI_FORMAT_R8G8B8A8_UNORM},
        {PixelFormat::BGR, zemImaging::componentType8Bit, DXGI_FORMAT_B8G8R8A8_UNORM},
        {PixelFormat::BGRA, zemImaging::componentType8Bit, DXGI_FORMAT_B8G8R8A8_UNORM},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.format) * 10 + row.componentType);
        // An odd width shows row pitches that are not multiples of four.
        auto node = textureOf(row.format, row.componentType, 7, 5);
        // A copy is needed because the node's own buffer is wiped before the read back.
        const std::vector<std::uint8_t> original(node->image()->data(),
                                                 node->image()->data() + node->image()->bufferSize());
        auto texture = std::make_shared<cDXTexture>(node);
        texture->create(*context, *node);
        D3D11_TEXTURE2D_DESC desc{};
        texture->texture2D->GetDesc(&desc);
        EXPECT_EQ(desc.Format, row.expected);
        D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
        texture->view->GetDesc(&viewDesc);
        EXPECT_EQ(viewDesc.Format, row.expected);

        // Wiping the image first proves that the bytes compared below came from the texture and
        // were not simply left in place.
        std::memset(node->image()->data(), 0, node->image()->bufferSize());
        // Passing true leaves the colours as stored. With false they would be divided by alpha,
        // and the pattern would not come back unchanged.
        texture->readBack(*context, true);
        const auto& image = *node->image();
        // Compares only the pixels of each row, since padding up to rowBytes need not survive the
        // trip.
        for (std::uint32_t y = 0; y < image.height(); ++y)
            ASSERT_EQ(0, std::memcmp(image.data() + y * image.rowBytes(), original.data() + y * image.rowBytes(),
                                     image.width() * image.bytesPerPixel()))
                << "row " << y;
    }
}

TEST_F(cDXTextureTest, SRGBContextMakesColourTexturesTypelessWithSRGBViews) {
    context->setSRGB(true);
    // A typeless texture accepts both plain and sRGB views, so the view alone decides. Colours are
    // decoded to linear when sampled, while normals are plain numbers that decoding would distort.
    for (auto usage : {TextureUsage::Color, TextureUsage::Normal}) {
        auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 4, 4);
        node->usage = usage;
        cDXTexture texture(node);
        texture.create(*context, *node);
        D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
        texture.view->GetDesc(&viewDesc);
        EXPECT_EQ(texture.textureDesc.Format, DXGI_FORMAT_R8G8B8A8_TYPELESS);
        EXPECT_EQ(viewDesc.Format,
                  usage == TextureUsage::Color ? DXGI_FORMAT_R8G8B8A8_UNORM_SRGB : DXGI_FORMAT_R8G8B8A8_UNORM);
    }
}

TEST_F(cDXTextureTest, ReadBackUnpremultipliesWithoutOverflow) {
    auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 4, 1);
    // (colour, alpha) -> colour read back: 64 * 255 / 128 = 127; a colour
    // above its alpha saturates instead of wrapping (200 * 255 / 100 = 510).
    const std::uint8_t pixels[16] = {64, 64, 64, 128, 10, 20, 30, 0, 1, 2, 3, 255, 200, 50, 100, 100};
    std::memcpy(node->image()->data(), pixels, sizeof pixels);
    cDXTexture texture(node);
    texture.create(*context, *node);
    texture.readBack(*context, false);
    // Results are cut off, not rounded: 50 * 255 / 100 = 127.5 gives 127. Alpha 0 gives black
    // instead of a division by zero, alpha 255 leaves the colour alone, and alpha itself is kept
    // throughout.
    const std::uint8_t expected[16] = {127, 127, 127, 128, 0, 0, 0, 0, 1, 2, 3, 255, 255, 127, 255, 100};
    EXPECT_EQ(0, std::memcmp(node->image()->data(), expected, sizeof expected));
}

TEST_F(cDXTextureTest, FullMipChainOfA300By200ImageHasNineLevelsAndReadsBack) {
    auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 300, 200);
    // Zero asks for the full chain, here 300, 150, 75, 37, 18, 9, 4, 2 and 1 pixels wide.
    node->mipmapLevels = 0;
    const std::vector<std::uint8_t> original(node->image()->data(), node->image()->data() + 300 * 200 * 4);
    cDXTexture texture(node);
    texture.create(*context, *node);
    D3D11_TEXTURE2D_DESC desc{};
    texture.texture2D->GetDesc(&desc);
    // 1 + floor(log2(300)).
    EXPECT_EQ(desc.MipLevels, 9u);
    EXPECT_EQ(desc.MiscFlags, static_cast<UINT>(D3D11_RESOURCE_MISC_GENERATE_MIPS));
    std::memset(node->image()->data(), 0, 300 * 200 * 4);
    // Only the top level comes back, at the full 300 x 200 size of the image.
    texture.readBack(*context, true);
    EXPECT_EQ(0, std::memcmp(node->image()->data(), original.data(), original.size()));
}

TEST_F(cDXTextureTest, BC1ImagesRoundUpToBlocksWithOneLevel) {
    auto image = std::make_shared<zemImaging::cCompressedImage>(zemImaging::cCompressedImage::BC1);
    image->reshape({5, 7}, PixelFormat::RGBA, zemImaging::componentType8Bit, false);
    auto node = std::make_shared<cTexture>(image, "bc1");
    // A full chain is requested, but Direct3D cannot generate mips for block-compressed formats,
    // so create settles for one level and writes that count back to the node.
    node->mipmapLevels = 0;
    cDXTexture texture(node);
    texture.create(*context, *node);
    // BC1 stores blocks of 4 x 4 pixels, so a width of 5 and a height of 7 both round up to 8.
    EXPECT_EQ(texture.textureDesc.Width, 8u);
    EXPECT_EQ(texture.textureDesc.Height, 8u);
    EXPECT_EQ(texture.textureDesc.MipLevels, 1u);
    EXPECT_EQ(node->mipmapLevels, 1);
}

TEST_F(cDXTextureTest, UpdateUploadsOnlyChangedImagesAndRemakesOnNewSize) {
    auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 4, 4);
    node->updateMode = 2;
    cDXTexture texture(node);
    texture.create(*context, *node);
    const auto* first = texture.texture();
    // No row has been marked dirty since create, so the same texture object must still be there.
    texture.update(*context, *node);
    EXPECT_EQ(texture.texture(), first);

    node->image()->reshape({8, 4}, PixelFormat::RGBA, zemImaging::componentType8Bit, false);
    // Both ends are inclusive: rows 0 to 3 are all four rows of the reshaped image.
    node->firstDirtyRow = 0;
    node->lastDirtyRow = 3;
    // A D3D11 texture cannot change its size, so the wider image forces a new one. The dirty range
    // is reset afterwards, which keeps the next update from uploading the same rows again.
    texture.update(*context, *node);
    EXPECT_EQ(texture.textureDesc.Width, 8u);
    EXPECT_EQ(node->firstDirtyRow, cTexture::noDirtyRow);
}

TEST_F(cDXTextureTest, MultisampledTexturesGetAMultisampledView) {
    auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 8, 8);
    node->sampleCount = 4;
    node->renderTarget = true;
    cDXTexture texture(node);
    texture.create(*context, *node);
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    texture.view->GetDesc(&viewDesc);
    // Direct3D refuses a plain TEXTURE2D view of a multisampled texture, so the view has to follow
    // the sample count.
    EXPECT_EQ(viewDesc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2DMS);
    node->sampleCount = 3;
    EXPECT_EQ(messageOf([&] { texture.create(*context, *node); }), "Multisample count 3 not supported.");
}

TEST_F(cDXTextureTest, SamplerFollowsFiltersAndWraps) {
    auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 2, 2);
    // Only the minifying filter is changed; the magnifying and mip filters keep their linear
    // default, which gives the mixed filter expected below. In the same way the untouched third
    // axis stays at clamp.
    node->minifyFilter = TextureFilter::Nearest;
    node->wrapS = TextureWrap::Border;
    node->wrapT = TextureWrap::Mirror;
    cDXTexture texture(node);
    texture.createSampler(*context, *node);
    D3D11_SAMPLER_DESC desc{};
    texture.sampler->GetDesc(&desc);
    EXPECT_EQ(desc.Filter, D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR);
    EXPECT_EQ(desc.AddressU, D3D11_TEXTURE_ADDRESS_BORDER);
    EXPECT_EQ(desc.AddressV, D3D11_TEXTURE_ADDRESS_MIRROR);
    EXPECT_EQ(desc.AddressW, D3D11_TEXTURE_ADDRESS_CLAMP);
}

TEST_F(cDXTextureTest, EveryDeviceFailureIsReportedWithItsResult) {
    struct sFault {
        const char* call;
        // How many calls of that name succeed before one fails.
        unsigned skip;
        // Chooses the creation path, which the message names: 1 leads to Texture2 and 0, the full
        // chain, to Texture1. A sampleCount of 4 leads to TextureMSAA instead.
        int mipmapLevels;
        int sampleCount;
        bool readBack;
        const char* message;
    };
    // For the Texture3 row, a skip of 1 lets the texture made by create succeed, so the failure
    // falls on the second texture, which readBack makes for its copy.
    const sFault faults[] = {
        {"CreateTexture2D", 0, 1, 1, false,
         "CreateTexture2D-Texture2 8007000E  \r\nS:1, BF:8, CF:0, FMT:1c, Dims: 4 x 4, L:1, MF:0, C/Q:1/0, U:1"},
        {"CreateTexture2D", 0, 0, 1, false, "CreateTexture2D-Texture1 8007000E  "},
        {"CheckMultisampleQualityLevels", 0, 1, 4, false, "CheckMultisampleQualityLevels-TextureMSAA 8007000E  "},
        {"CreateTexture2D", 0, 1, 4, false, "CreateTexture2D-TextureMSAA 8007000E  "},
        {"CreateShaderResourceView", 0, 1, 1, false, "CreateShaderResourceView-Texture-Bind 8007000E  "},
        {"CreateSamplerState", 0, 1, 1, false, "CreateSamplerState-Texture 8007000E  "},
        {"CreateTexture2D", 1, 1, 1, true, "CreateTexture2D-Texture3 8007000E  "},
        {"Map", 0, 1, 1, true, "Map-Texture 8007000E  "},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.message);
        auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 4, 4);
        node->mipmapLevels = static_cast<std::uint8_t>(fault.mipmapLevels);
        node->sampleCount = static_cast<std::uint8_t>(fault.sampleCount);
        cDXTexture texture(node);
        // Armed after the node and texture object are built, so the count of skipped calls starts
        // with createSampler and create.
        failNextGfxCall(fault.call, E_OUTOFMEMORY, fault.skip);
        EXPECT_EQ(messageOf([&] {
                      texture.createSampler(*context, *node);
                      texture.create(*context, *node);
                      if (fault.readBack) texture.readBack(*context, false);
                  }),
                  fault.message);
        // Clears a fault that was never reached, so it cannot hit the next row.
        clearGfxFaults();
    }
}

TEST_F(cDXTextureTest, FormatChoiceRefusesOtherCompressionsAndChannelCounts) {
    zemImaging::cCompressedImage astc(zemImaging::cCompressedImage::ASTC8x8);
    EXPECT_EQ(messageOf([&] { cDXTexture::dxgiFormatForImage(astc, *context, 0, false); }),
              "Compression method not supported.");
    // The value 9 is cast in from outside the named formats, and its channel count comes out as 0,
    // the number quoted in the message.
    cImage none(zemMath::Dimension2<unsigned>{1, 1}, static_cast<PixelFormat>(9), zemImaging::componentType8Bit,
                nullptr);
    EXPECT_EQ(messageOf([&] { cDXTexture::dxgiFormatForImage(none, *context, 0, false); }),
              "Unsupported value for ChannelCount (0)");
}

TEST_F(cDXTextureTest, BindWithNoUnitBindsNothing) {
    auto node = textureOf(PixelFormat::RGBA, zemImaging::componentType8Bit, 2, 2);
    cDXTexture texture(node);
    texture.createSampler(*context, *node);
    texture.create(*context, *node);
    texture.bind(*context, cContextTexture::NoUnit);
    texture.bind(*context, 3);
    // The immediate context holds the bound view.
    ID3D11ShaderResourceView* view = texture.view.get();
    // COM offers no way to ask for a reference count, but Release returns the new one, so an
    // AddRef and Release pair reads it without changing it.
    view->AddRef();
    const auto bound = view->Release();
    cDXTexture::unbind(*context, 3);
    view->AddRef();
    // Exactly one reference fewer means that unbind made the context let go of the view, while the
    // texture still holds its own.
    EXPECT_EQ(view->Release(), bound - 1);
}

}  // namespace
