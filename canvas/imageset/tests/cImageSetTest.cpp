/*
 * Builds small one-row pictures from literal bytes, so the expected result of a tint can be
 * written out byte by byte. The tint tests call the static tintImage and compare whole buffers,
 * while the set tests store pictures with addImage or setTintedImage and read them back through
 * image, find and size. Each test makes its own pictures, sets and cache, so their order does not
 * matter. The last test reads the built-in resources and needs the three names in its table to
 * exist there.
 */
#include "canvas/imageset/cImageSet.h"

#include "canvas/image/cMultipleResolutionImage.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace zemUI {
namespace {

using zemImaging::cImage;
using zemImaging::cMultipleResolutionImage;
using zemImaging::PixelFormat;
using zemImaging::RowOrder;
using Bytes3 = zemMath::Color3<unsigned char>;

// The bytes are copied without a length check, so the list must fit the buffer: two BGRA pixels
// take 2 x 4 = 8 bytes. The BGR case below also passes eight bytes for two three-byte pixels, so
// it counts on a buffer two bytes longer than its pixels.
std::shared_ptr<cImage> picture(PixelFormat format, std::vector<std::uint8_t> bytes, unsigned width = 2) {
    auto image = std::make_shared<cImage>(RowOrder::TopDown, zemMath::Dimension2<unsigned>{width, 1}, format, 0);
    std::copy(bytes.begin(), bytes.end(), image->data());
    return image;
}

// Takes the whole buffer, including bytes that belong to no pixel, so a comparison also notices
// stray writes there.
std::vector<std::uint8_t> bytesOf(const cImage& image) { return {image.data(), image.data() + image.bufferSize()}; }

TEST(cImageSetTest, KeepsTheFirstPicturePerStateByItsLowByte) {
    cImageSet set;
    auto a = picture(PixelFormat::BGRA, {}), b = picture(PixelFormat::BGRA, {});
    set.addImage(1, a);
    set.addImage(1, b);
    // An empty picture creates no entry, so image(2) below meets an unknown id and must return
    // empty instead of failing.
    set.addImage(2, nullptr);
    EXPECT_EQ(set.image(1), a);
    EXPECT_EQ(set.image(257), a) << "ids count by their lowest 8 bits";
    EXPECT_EQ(set.image(2), nullptr);
    EXPECT_EQ(set.find(3), nullptr);
    // The size comes from the first entry, here a with its 2 x 1 pixels.
    EXPECT_EQ(set.size(), (zemMath::Dimension2<int>{2, 1}));
    EXPECT_EQ(cImageSet().size(), (zemMath::Dimension2<int>{0, 0}));
}

TEST(cImageSetTest, TintsTemplatesInTheirChannelOrderKeepingAlpha) {
    struct sCase {
        PixelFormat format;
        std::vector<std::uint8_t> in, out;
    };
    // Red (255, 0, 0) over an opaque, a half-transparent and a clear pixel.
    const sCase cases[] = {
        {PixelFormat::BGRA, {9, 9, 9, 255, 1, 2, 3, 128}, {0, 0, 255, 255, 0, 0, 255, 128}},
        {PixelFormat::RGBA, {9, 9, 9, 255, 1, 2, 3, 0}, {255, 0, 0, 255, 1, 2, 3, 0}},
        {PixelFormat::BGR, {9, 9, 9, 1, 2, 3, 0, 0}, {9, 9, 9, 1, 2, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const auto source = picture(c.format, c.in);
        // With red as tint, the BGRA pixel 1, 2, 3, 128 becomes 0, 0, 255, 128, because blue is
        // stored first. The RGBA pixel with alpha 0 keeps its 1, 2, 3.
        const auto tinted = cImageSet::tintImage(source, Bytes3(255, 0, 0), nullptr, nullptr, nullptr);
        ASSERT_NE(tinted, nullptr);
        // Even the BGR picture, whose bytes do not change, must come back as a new object, so that
        // a caller who edits the result leaves the source alone.
        EXPECT_NE(tinted, source);
        EXPECT_EQ(bytesOf(*tinted), c.out);
        EXPECT_EQ(bytesOf(*source), c.in);
    }
    // A grey picture gives an empty result, not an untinted copy, so callers must be ready for
    // null.
    EXPECT_EQ(cImageSet::tintImage(picture(PixelFormat::Grey, {1, 2}), Bytes3(1, 2, 3), nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(cImageSet::tintImage(nullptr, Bytes3(1, 2, 3), nullptr, nullptr, nullptr), nullptr);
}

TEST(cImageSetTest, TintsOnlyOrAllButOneColour) {
    const auto source = picture(PixelFormat::BGRA, {10, 20, 30, 255, 40, 50, 60, 255});
    const auto only = std::make_shared<Bytes3>(10, 20, 30);
    const auto exclude = std::make_shared<Bytes3>(10, 20, 30);
    // The filter colour is matched against the bytes in memory order, while the tint is written in
    // channel order. Bytes3(10, 20, 30) therefore picks the BGRA bytes 10, 20, 30, and the tint
    // (1, 2, 3) lands there as 3, 2, 1.
    EXPECT_EQ(bytesOf(*cImageSet::tintImage(source, Bytes3(1, 2, 3), nullptr, nullptr, only)),
              (std::vector<std::uint8_t>{3, 2, 1, 255, 40, 50, 60, 255}));
    EXPECT_EQ(bytesOf(*cImageSet::tintImage(source, Bytes3(1, 2, 3), nullptr, exclude, nullptr)),
              (std::vector<std::uint8_t>{10, 20, 30, 255, 3, 2, 1, 255}));
}

TEST(cImageSetTest, SharesTintedPicturesThroughTheCache) {
    TintCache cache;
    const auto source = picture(PixelFormat::BGRA, {1, 1, 1, 255, 1, 1, 1, 255});
    // 0.5 x 255 = 127.5 is cut to 127 and the alpha 0.25 is dropped, so this call stores its
    // result under (255, 127, 0), the key the next call asks for.
    const auto first = cImageSet::tintImage(source, zemMath::Color4<float>(1, 0.5f, 0, 0.25f), &cache, nullptr, nullptr);
    const auto second = cImageSet::tintImage(source, Bytes3(255, 127, 0), &cache, nullptr, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.size(), 1u);
    // One step in blue is already another key. The source picture is not part of the key, which is
    // why a cache may serve one template only.
    EXPECT_NE(cImageSet::tintImage(source, Bytes3(255, 127, 1), &cache, nullptr, nullptr), first);
    // The cache answers before the picture is looked at.
    EXPECT_EQ(cImageSet::tintImage(nullptr, Bytes3(255, 127, 0), &cache, nullptr, nullptr), first);
}

TEST(cImageSetTest, TintsTheDoubleResolutionVariantAlong) {
    auto multiple = std::make_shared<cMultipleResolutionImage>(*picture(PixelFormat::BGRA, {1, 1, 1, 255}, 1));
    // The variant is twice as wide as the base and has a clear second pixel, so the test can tell
    // that it was tinted by itself and under the same alpha rule.
    multiple->addResolution(0, picture(PixelFormat::BGRA, {2, 2, 2, 255, 2, 2, 2, 0}));
    const auto tinted = cImageSet::tintImage(multiple, Bytes3(0, 0, 9), nullptr, nullptr, nullptr);
    const auto* result = dynamic_cast<const cMultipleResolutionImage*>(tinted.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(bytesOf(*result), (std::vector<std::uint8_t>{9, 0, 0, 255}));
    EXPECT_EQ(bytesOf(*result->imageForResolution(0)), (std::vector<std::uint8_t>{9, 0, 0, 255, 2, 2, 2, 0}));
}

TEST(cImageSetTest, SetTintedImageKeepsAPictureButTakesTheName) {
    cImageSet set;
    const auto existing = picture(PixelFormat::BGRA, {});
    set.addImage(4, existing);
    // The picture passed here is dropped because id 4 already has one, but the name still replaces
    // the empty one that addImage left.
    set.setTintedImage(4, picture(PixelFormat::BGRA, {}), "Tinted", {1, 1, 1, 1}, nullptr, nullptr, nullptr);
    EXPECT_EQ(set.image(4), existing);
    EXPECT_EQ(set.find(4)->name, "Tinted");
    set.setTintedImage(5, nullptr, "Nothing", {1, 1, 1, 1}, nullptr, nullptr, nullptr);
    EXPECT_EQ(set.find(5), nullptr);
}

TEST(cImageSetTest, LoadsNamedPicturesWithTheirDoubleResolutionVariants) {
    struct sCase {
        const char* name;
        bool multiple;
        // doubledWidth is read only when multiple is true, so the 0 for Flag is never compared.
        unsigned width, doubledWidth;
    };
    // The test resources: OpenHand with "-2x", Shape with "@2x", Flag alone.
    const sCase cases[] = {{"OpenHand", true, 2, 4}, {"Shape", true, 3, 6}, {"Flag", false, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = cImageSet::loadImage(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), c.width);
        const auto* multiple = dynamic_cast<const cMultipleResolutionImage*>(image.get());
        EXPECT_EQ(multiple != nullptr, c.multiple);
        if (multiple) {
            EXPECT_EQ(multiple->imageForResolution(0)->width(), c.doubledWidth);
        }
    }
    EXPECT_EQ(cImageSet::loadImage(""), nullptr);

    cImageSet named;
    named.addImage(1, picture(PixelFormat::BGRA, {}));
    cImageSet base;
    // addImage cannot give a name, so setTintedImage is used to get a named entry for the suffix
    // constructor to work on.
    base.setTintedImage(7, picture(PixelFormat::BGRA, {}), "Open", {0, 0, 0, 1}, nullptr, nullptr, nullptr);
    const cImageSet hands(base, "Hand");
    EXPECT_EQ(hands.find(7)->name, "OpenHand");
    // Reading the field through find does not load anything, whereas image(7) would.
    EXPECT_EQ(hands.find(7)->image, nullptr);
    EXPECT_EQ(cImageSet(named, "x").find(1), nullptr) << "entries without a name are left out";
    cImageSet lazy(hands, "");
    // The copied entry has no picture yet, so size() has to load it first. The width 2 is that of
    // OpenHand in the table above.
    EXPECT_EQ(lazy.size(), (zemMath::Dimension2<int>{2, 2}));
}

}  // namespace
}  // namespace zemUI
