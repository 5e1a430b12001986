/*
 * Runs pictures through the file, URI and resource loaders and checks what lands on disk or comes
 * back. The file tests work in a scratch folder and compare either whole file bytes, where an old
 * picture must survive a failed save, or upright RGBA pixels, where a round trip must lose
 * nothing. The resource tests rely on pictures whose widths and pixel values differ between
 * variants, so one number tells which variant was loaded.
 */
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImageStreamIO.h"
#include "canvas/image/createImageStreamIO.h"
#include "io/cAtomicFileOutputStream.h"

#include "ImageTestSupport.h"
#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "io/cFile.h"
#include "io/cOutputStreamException.h"
#include "io/cURI.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zemImaging {
namespace {

using namespace zemImaging::testing;
using zemCore::cString;

class ImageLoadingFileTest : public cScratchFolderTest {};

// The picture has 4 x 3 x 4 = 48 bytes running from 0 to 235 in steps of 5. No value repeats, so a
// flipped row order or exchanged channels would show in the comparison.
cImage sample() {
    cImage image(RowOrder::TopDown, {4, 3}, PixelFormat::BGRA, 0);
    for (std::uint32_t i = 0; i < image.bufferSize(); ++i) image.data()[i] = static_cast<std::uint8_t>(i * 5);
    return image;
}

// None of the folders exist beforehand, so the save itself has to create them. The upper-case
// extension must still select a codec.
TEST_F(ImageLoadingFileTest, SavesIntoNewFoldersAndReadsBack) {
    const std::string path = at("made/on/demand/picture.PNG");
    writeImageToPath(sample(), cString(path), 0);
    const auto back = readImageFromFile(zemIO::cFile(zemIO::cUNCPath(cString(path))), 0);
    EXPECT_TRUE(samePixels(toRGBA(*back), toRGBA(sample())));
    const auto viaURI = readImageFromURI(zemIO::cURI(cString("file://") + cString(path), false));
    EXPECT_TRUE(samePixels(toRGBA(*viaURI), toRGBA(sample())));
}

TEST_F(ImageLoadingFileTest, AFailedSaveLeavesTheOldPictureAndNoLeftovers) {
    const std::string path = at("keep.png");
    writeImageToPath(sample(), cString(path), 0);
    const auto before = readBytes(path);
    // 8 is not one of the pixel formats, so the failure comes from the picture and not from the
    // path, which has just been written to successfully.
    cImage unsupported(RowOrder::TopDown, {2, 2}, static_cast<PixelFormat>(8), 0);
    EXPECT_THROW(writeImageToPath(unsupported, cString(path), 0), zemCore::cExceptionBase);
    EXPECT_EQ(readBytes(path), before);
    // The folder may hold keep.png alone; a temporary file left by the failed save would raise the
    // count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mRoot), std::filesystem::directory_iterator()), 1);
}

TEST_F(ImageLoadingFileTest, APictureWrittenInPartLeavesTheOldOne) {
    cImage whole(RowOrder::TopDown, {4, 3}, PixelFormat::BGR, 0);
    for (std::uint32_t i = 0; i < whole.bufferSize(); ++i) whole.data()[i] = static_cast<std::uint8_t>(i * 7);
    const cImage firstRow(RowOrder::TopDown, {4, 1}, PixelFormat::BGR, 0);
    for (const char* name : {"part.png", "part.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = at(name);
        writeImageToPath(whole, cString(path), 0);
        const auto before = readBytes(path);
        {
            // The codec takes ownership of the stream, so leaving this block destroys both, and
            // the bytes are compared only after all clean-up has run.
            auto codec = createImageStreamIO(cString(name));
            codec->openOutput(std::make_unique<zemIO::cAtomicFileOutputStream>(zemIO::cUNCPath(cString(path))),
                              whole.size(), PixelFormat::BGR, 0);
            // One row of the three announced goes out, so close has to refuse; had it succeeded,
            // the atomic stream could have replaced the old picture with a fragment.
            codec->writeRows(firstRow);
            EXPECT_THROW(codec->close(), zemCore::cExceptionBase);
        }
        EXPECT_EQ(readBytes(path), before);
    }
}

TEST_F(ImageLoadingFileTest, ReportsFilesThatCannotBeWrittenOrRead) {
    std::filesystem::create_directory(at("folder.png"));
    try {
        writeImageToPath(sample(), cString(at("folder.png")), 0);
        ADD_FAILURE() << "a folder was written over";
    } catch (const zemIO::cOutputStreamException& e) {
        // Only the start is compared, as the scratch folder's path differs from run to run.
        EXPECT_TRUE(e.message.startsWith("Can not open file for write: ")) << e.message.utf8();
    }
    EXPECT_THROW(readImageFromFile(zemIO::cFile(zemIO::cUNCPath(cString(at("missing.png")))), 0),
                 zemCore::cExceptionBase);
    try {
        readImageFromURI(zemIO::cURI("ftp://example.org/a.png", false));
        ADD_FAILURE();
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, "Unable to construct cInputStreamProducer from 'ftp://example.org/a.png.'");
    }
}

TEST(ImageLoadingTest, MakesAnEmptyPictureInTheRowOrderAsked) {
    const auto image = newEmptyImage(RowOrder::BottomUp);
    EXPECT_EQ(image->size(), (zemMath::Dimension2<unsigned>{0, 0}));
    EXPECT_EQ(image->pixelFormat(), PixelFormat::BGR);
    EXPECT_EQ(image->rowOrder(), RowOrder::BottomUp);
}

}  // namespace
}  // namespace zemImaging

namespace zemImaging {
namespace {

TEST(ImageLoadingResourceTest, AppendsPngOnlyWhereTheNameLacksIt) {
    EXPECT_TRUE(resourceImageExists("OpenHand", zemCore::cLocale()));
    EXPECT_TRUE(resourceImageExists("OpenHand.PNG", zemCore::cLocale()));
    EXPECT_FALSE(resourceImageExists("OpenHand.png-2x", zemCore::cLocale())) << "looks for OpenHand.png-2x.png";
    EXPECT_FALSE(resourceImageExists("Nothing"));
    // The plain OpenHand is 2 pixels wide and its double-resolution variant 4, so the width proves
    // that loadResource took the plain one.
    EXPECT_EQ(cImage::loadResource("OpenHand", zemCore::cLocale())->width(), 2u);
    EXPECT_THROW(cImage::loadResource("Nothing", zemCore::cLocale()), zemCore::cExceptionBase);
    EXPECT_THROW(cImage::loadResource("Nothing", zemCore::cLocale("ja")), zemCore::cExceptionBase);
}

TEST(ImageLoadingResourceTest, ReadsTheLanguageAsked) {
    std::uint8_t pixel[3];
    cImage::loadResource("Flag", zemCore::cLocale("ja"))->getPixel(0, 0, pixel);
    EXPECT_EQ(pixel[0], 0);
    cImage::loadResource("Flag", zemCore::cLocale("en"))->getPixel(0, 0, pixel);
    EXPECT_EQ(pixel[0], 255);
}

TEST(ImageLoadingResourceTest, PrefersTheDoubleResolutionVariant) {
    // The flag is reused on purpose: it must go from false to true, and then back to false for
    // Shape, so the loader has to set it on both outcomes.
    bool is2x = false;
    EXPECT_EQ(loadResourceImagePreferring2x("OpenHand", is2x)->width(), 4u);
    EXPECT_TRUE(is2x);
    EXPECT_EQ(loadResourceImagePreferring2x("Shape", is2x)->width(), 3u) << "only \"-2x\" counts here";
    EXPECT_FALSE(is2x);
    EXPECT_EQ(loadResourceImagePreferring2x("OpenHand", is2x, zemCore::cLocale("ja"))->width(), 4u);
    EXPECT_TRUE(is2x);
}

}  // namespace
}  // namespace zemImaging
