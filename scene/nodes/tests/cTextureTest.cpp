/*
 * Checks how a texture follows the image it holds. The texture listens to the image's change event
 * and collects the changed rows in a dirty range, which starts as the whole image and then only
 * widens until it is reset. The tests reset it by hand, as an upload would, before looking at new
 * changes. The rest covers moving to another image, copying, destruction and the text dumps, with
 * plain and compressed images.
 */
#include "scene/nodes/cTexture.h"

#include "canvas/image/cCompressedImage.h"
#include "canvas/image/cImage.h"
#include "core/text/cString.h"
#include "scene/nodes/tests/AppearanceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using zemCore::cString;
using zemGraphics::cTexture;
using zemGraphics::TextureFilter;
using zemImaging::cImage;
using zemImaging::PixelFormat;

namespace {

std::shared_ptr<cImage> makeImage(unsigned width, unsigned height, PixelFormat format = PixelFormat::RGBA) {
    return std::make_shared<cImage>(zemImaging::RowOrder::TopDown, zemMath::Dimension2<unsigned>(width, height),
                                    format, zemImaging::componentType8Bit);
}

// The dirty range of a texture as one value, so that both ends are compared together. For a wholly
// dirty image last is the row count, not the index of the last row: six rows give 0 and 6.
struct sRows {
    std::uint32_t first, last;
    bool operator==(const sRows&) const = default;
};
sRows dirtyRows(const cTexture& texture) { return {texture.firstDirtyRow, texture.lastDirtyRow}; }

}  // namespace

TEST(cTextureTest, StartsWithoutImageAndWithDefaultSettings) {
    const auto texture = cTexture::create();
    EXPECT_EQ(texture->nodeType(), zemGraphics::NodeType::Texture);
    EXPECT_EQ(texture->image(), nullptr);
    EXPECT_EQ(texture->usage, zemGraphics::TextureUsage::Color);
    EXPECT_EQ(texture->minifyFilter, TextureFilter::Linear);
    EXPECT_EQ(texture->wrapS, zemGraphics::TextureWrap::Repeat);
    EXPECT_EQ(texture->mipmapLevels, 1);
    EXPECT_EQ(texture->sampleCount, 1);
    EXPECT_EQ(texture->updateMode, 0);
    EXPECT_EQ(texture->staticContent, 1);
    EXPECT_FALSE(texture->renderTarget);
    // Without an image there is nothing to upload, and the range is 0 to 0.
    EXPECT_EQ(dirtyRows(*texture), (sRows{0, 0}));
}

TEST(cTextureTest, ANewTextureOverAnImageHasAllRowsDirty) {
    const auto image = makeImage(4, 6);
    cTexture texture(image, cString("t"));
    EXPECT_EQ(texture.image(), image);
    EXPECT_EQ(dirtyRows(texture), (sRows{0, 6}));
    // The texture starts listening when it is constructed, without a separate call.
    EXPECT_TRUE(image->imageChanged.hasListeners());
}

// The range only widens, by unsigned comparison, until the GPU side resets it.
TEST(cTextureTest, ImageChangesWidenTheDirtyRows) {
    const auto image = makeImage(4, 20);
    cTexture texture(image, cString());
    // This is the empty range: the first end can then only go down and the last only up, so a
    // change of rows 5 to 9 gives exactly 5 and 9.
    texture.firstDirtyRow = cTexture::noDirtyRow;  // as after an upload
    texture.lastDirtyRow = 0;
    struct sStep {
        unsigned first, last;
        sRows expected;
    };
    // The steps build on each other. Rows 2 to 4 move only the first end, 7 to 12 only the last,
    // and 6 to 6 lies inside and moves neither. Two separate changes become one range that also
    // covers the rows between them.
    const sStep steps[] = {{5, 9, {5, 9}}, {2, 4, {2, 9}}, {7, 12, {2, 12}}, {6, 6, {2, 12}}};
    for (const sStep& step : steps) {
        image->imageChanged.fire(image.get(), step.first, step.last);
        EXPECT_EQ(dirtyRows(texture), step.expected) << step.first << ".." << step.last;
    }
    // Rows written through the image itself reach the texture too.
    texture.firstDirtyRow = cTexture::noDirtyRow;
    texture.lastDirtyRow = 0;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    image->setPixel(0, 15, pixel);
    // The image announces the written row here, and the texture's range then begins at row 15.
    image->notifyChanged(false);
    EXPECT_EQ(dirtyRows(texture).first, 15u);
}

TEST(cTextureTest, SetImageMovesTheListeningToTheNewImage) {
    const auto first = makeImage(2, 3);
    const auto second = makeImage(2, 8);
    cTexture texture(first, cString());
    // The range is emptied first, so the 0 to 8 below can come only from taking the new image with
    // its eight rows.
    texture.firstDirtyRow = cTexture::noDirtyRow;
    texture.lastDirtyRow = 0;
    texture.setImage(second);
    EXPECT_FALSE(first->imageChanged.hasListeners());
    EXPECT_TRUE(second->imageChanged.hasListeners());
    EXPECT_EQ(dirtyRows(texture), (sRows{0, 8}));

    // An empty image only lets go of the old one; the range stays.
    texture.setImage(nullptr);
    EXPECT_FALSE(second->imageChanged.hasListeners());
    EXPECT_EQ(texture.image(), nullptr);
    EXPECT_EQ(dirtyRows(texture), (sRows{0, 8}));
    // The old image still exists and announces a change, but the texture no longer listens, so the
    // range does not move.
    second->notifyChanged(true);
    EXPECT_EQ(dirtyRows(texture), (sRows{0, 8}));
}

TEST(cTextureTest, DestroyedTextureLeavesItsImage) {
    const auto image = makeImage(2, 2);
    {
        // The texture lives only in this block, while the image is held outside and outlives it.
        cTexture texture(image, cString());
    }
    EXPECT_FALSE(image->imageChanged.hasListeners());
    image->notifyChanged(true);  // reaches no destroyed texture
}

TEST(cTextureTest, CopyHasAnImageOfItsOwnAndDefaultGpuSettings) {
    const auto image = makeImage(3, 2);
    const std::uint8_t pixel[4] = {10, 20, 30, 40};
    image->setPixel(2, 1, pixel);
    cTexture texture(image, cString("tex"));
    // The settings from here to the last one differ from their defaults, so the checks can tell a
    // copied value from a reset one.
    texture.filename = cString("skin.png");
    texture.usage = zemGraphics::TextureUsage::Normal;
    texture.magnifyFilter = TextureFilter::Nearest;
    texture.wrapT = zemGraphics::TextureWrap::Clamp;
    texture.setUpdateMode(2);
    texture.mipmapLevels = 0;
    texture.renderTarget = true;

    // The copy keeps name, filename, usage, filter and wrap mode, but update mode, mipmap levels
    // and render target go back to their defaults.
    const cTexture copy(texture);
    EXPECT_EQ(copy.name().toStdString(), "tex");
    EXPECT_EQ(copy.filename.toStdString(), "skin.png");
    EXPECT_EQ(copy.usage, zemGraphics::TextureUsage::Normal);
    EXPECT_EQ(copy.magnifyFilter, TextureFilter::Nearest);
    EXPECT_EQ(copy.wrapT, zemGraphics::TextureWrap::Clamp);
    EXPECT_EQ(copy.updateMode, 0);
    EXPECT_EQ(copy.mipmapLevels, 1);
    EXPECT_FALSE(copy.renderTarget);
    ASSERT_NE(copy.image(), nullptr);
    // The image is another object with equal bytes, so later changes to one picture do not show in
    // the other.
    EXPECT_NE(copy.image(), image);
    // Equal sizes must be established first, because the comparison below reads that many bytes
    // from both buffers.
    ASSERT_EQ(copy.image()->bufferSize(), image->bufferSize());
    EXPECT_EQ(std::memcmp(copy.image()->data(), image->data(), image->bufferSize()), 0);
    EXPECT_TRUE(copy.image()->imageChanged.hasListeners());
    // The copy's image counts as not yet uploaded, so both of its rows are dirty from the start.
    EXPECT_EQ(dirtyRows(copy), (sRows{0, 2}));
}

TEST(cTextureTest, DumpsItsImageOrItsLackOfOne) {
    // The braces matter: with round brackets this line would declare a function instead of a
    // texture.
    cTexture empty{cString()};
    empty.filename = cString("none.png");
    EXPECT_EQ(empty.describe(">", cString("\n")).toStdString(),
              ">  filename: none.png\n>  NO IMAGE\n>  minifyFilter: Linear\n>  magnifyFilter: Linear");
    // As a property, the missing image is a key with an empty value, which is why the joined text
    // ends in an equals sign.
    EXPECT_EQ(sceneTest::ownProperties(empty),
              (std::vector<std::string>{"filename=none.png", "NO IMAGE=", "minifyFilter=Linear",
                                        "magnifyFilter=Linear"}));

    cTexture texture(makeImage(64, 32, PixelFormat::RGB), cString());
    texture.magnifyFilter = static_cast<TextureFilter>(7);  // any value but Linear is Nearest
    EXPECT_EQ(texture.describe(">", cString("\n")).toStdString(),
              ">  filename: \n>  dimensions: 64 X 32, 3 components\n>  minifyFilter: Linear\n"
              ">  magnifyFilter: Nearest");
    // The properties split what the description puts on one line: dimensions and components are
    // separate pairs, and the compression type appears only here.
    EXPECT_EQ(sceneTest::ownProperties(texture),
              (std::vector<std::string>{"filename=", "dimensions=(64, 32)", "components=3", "compressionType=None",
                                        "minifyFilter=Linear", "magnifyFilter=Nearest"}));
}

TEST(cTextureTest, NamesTheCompressionOfItsImage) {
    const struct {
        std::int32_t kind;
        const char* name;
    } cases[] = {{zemImaging::cCompressedImage::BC1, "compressionType=BC1"},
                 {zemImaging::cCompressedImage::ASTC8x8, "compressionType=ASTC8x8"}};
    for (const auto& c : cases) {
        cTexture texture(std::make_shared<zemImaging::cCompressedImage>(c.kind), cString());
        const std::vector<std::string> pairs = sceneTest::ownProperties(texture);
        // The pair is looked up anywhere in the list, so this test does not depend on the order of
        // the properties.
        EXPECT_NE(std::find(pairs.begin(), pairs.end(), c.name), pairs.end()) << c.name;
    }
}

TEST(cTextureTest, CopyOfACompressedImageStaysCompressed) {
    auto blocks = std::make_shared<zemImaging::cCompressedImage>(zemImaging::cCompressedImage::BC1);
    // The shape has to be set first, because the buffer size read on the next line follows from
    // it.
    blocks->reshape({8, 8}, PixelFormat::BGR, zemImaging::componentType8Bit, false);
    std::vector<std::uint8_t> data(blocks->bufferSize());
    // The bytes vary along the buffer, so blocks that were moved or left out in the copy would
    // show up.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    blocks->setPixels(data.data());
    const cTexture texture(blocks, cString());
    const cTexture copy(texture);
    ASSERT_NE(copy.image(), nullptr);
    // The copy must hold the same compressed blocks and not a decoded picture, hence the checks of
    // type, size and bytes.
    EXPECT_EQ(copy.image()->compressionType(), zemImaging::cCompressedImage::BC1);
    ASSERT_EQ(copy.image()->bufferSize(), data.size());
    EXPECT_EQ(std::memcmp(copy.image()->data(), data.data(), data.size()), 0);
    EXPECT_EQ(copy.image()->width(), 8u);
}
