/*
 * Draws small images through the canvas of each test case and compares single surface pixels with
 * expected values. twoColourImage fills a source in the byte order bytesFor gives, drawImage
 * places it, and argb unpacks the word read back. Canvas points are multiplied by the case's scale
 * before reading, so the same coordinates serve at different scales. Tests that call begin draw on
 * the fixture's surface, while the two format loops make a canvas and a surface per round. Pixels
 * are read after endDraw has finished the frame.
 */
#include "canvas/tests/CanvasTestSupport.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cMultipleResolutionImage.h"
#include "core/cExceptionBase.h"

#include <array>

namespace {

using canvasTest::cTestSurface;
using canvasTest::Kind;
using zemImaging::cImage;
using zemImaging::PixelFormat;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// The channels are ints, so the stream operator prints numbers rather than characters; the
// defaulted equality lets EXPECT_EQ compare whole pixels.
struct sArgb {
    int a, r, g, b;
    bool operator==(const sArgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const sArgb& p) {
    return out << "(a " << p.a << ", r " << p.r << ", g " << p.g << ", b " << p.b << ")";
}

// Alpha is the top byte, then red, green and blue: 0x80008000 gives (a 128, r 0, g 128, b 0).
sArgb argb(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// Channel values in the order the format keeps them; RGB(A) and BGR(A) name
// the same colours in their own order.
std::vector<std::uint8_t> bytesFor(PixelFormat format, int r, int g, int b, int a) {
    // The grey formats keep r alone as their brightness, so (0, 255, 0) turns black in them.
    switch (format) {
        case PixelFormat::Grey: return {static_cast<std::uint8_t>(r)};
        case PixelFormat::GreyAlpha: return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(a)};
        case PixelFormat::RGB: return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
        case PixelFormat::RGBA: return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
        case PixelFormat::BGR: return {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r)};
        case PixelFormat::BGRA: return {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), std::uint8_t(a)};
    }
    // A value outside the cases yields an empty vector, whose data() has no bytes to read. Such a
    // format must not go through twoColourImage.
    return {};
}

// 6 x 3: the left three columns one colour, the right three another.
cImage twoColourImage(PixelFormat format, const std::array<int, 4>& left, const std::array<int, 4>& right) {
    cImage image(Dimension2<unsigned>(6, 3), format, 0, nullptr);
    for (unsigned y = 0; y < 3; ++y) {
        for (unsigned x = 0; x < 6; ++x) {
            const auto& c = x < 3 ? left : right;
            // The vector is a temporary; its bytes last until the end of this statement, so the
            // pointer is valid for this call alone.
            image.setPixel(x, y, bytesFor(format, c[0], c[1], c[2], c[3]).data());
        }
    }
    return image;
}

class cCanvasImageTest : public canvasTest::cCanvasCaseTest {
protected:
    void begin(const Dimension2<int>& size = Dimension2<int>(64, 64)) {
        beginCanvas(size);
    }
    // The pixel under canvas point (x, y); images sit on the pixel grid on both canvases.
    sArgb at(double x, double y) const {
        // The cast cuts off the fraction. Sampling at half units stays clear of edges: 9.5 reads
        // pixel 9 at scale 1 and pixel 19 at scale 2.
        return argb(surface.pixel(static_cast<int>(x * scale()), static_cast<int>(y * scale())));
    }
};

TEST_P(cCanvasImageTest, EveryPixelFormatShowsItsColoursPremultiplied) {
    struct sFormatCase {
        PixelFormat format;
        sArgb left;   // of (200, 100, 50) opaque
        sArgb right;  // of (0, 255, 0) at alpha 128, or opaque where the format has no alpha
    };
    const sFormatCase cases[] = {
        {PixelFormat::Grey, {255, 200, 200, 200}, {255, 0, 0, 0}},
        {PixelFormat::GreyAlpha, {255, 200, 200, 200}, {128, 0, 0, 0}},
        {PixelFormat::RGB, {255, 200, 100, 50}, {255, 0, 255, 0}},
        {PixelFormat::RGBA, {255, 200, 100, 50}, {128, 0, 128, 0}},
        {PixelFormat::BGR, {255, 200, 100, 50}, {255, 0, 255, 0}},
        {PixelFormat::BGRA, {255, 200, 100, 50}, {128, 0, 128, 0}},
    };
    for (const sFormatCase& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.format));
        // A fresh surface per format is needed because the half-transparent colour would otherwise
        // blend over the opaque pixels of the round before.
        cTestSurface own;
        canvas = canvasTest::makeCanvas(kind(), Dimension2<int>(64, 64), false);
        canvas->setScale(scale());
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), own.context());
        const cImage image = twoColourImage(test.format, {200, 100, 50, 255}, {0, 255, 0, 128});
        // Six columns from x = 8 end at 14 and change colour at 11, so 9.5 and 12.5 hit one half
        // each, and 7.5 and 14.5 lie just outside.
        canvas->drawImage(image, 8, 8);
        canvas->endDraw();
        auto pixelAt = [&](double x, double y) {
            return argb(own.pixel(static_cast<int>(x * scale()), static_cast<int>(y * scale())));
        };
        // The green of a half-transparent pixel is 255 x 128 / 255 = 128 once multiplied.
        EXPECT_EQ(pixelAt(9.5, 9.5), test.left);
        EXPECT_EQ(pixelAt(12.5, 9.5), test.right);
        EXPECT_EQ(pixelAt(7.5, 9.5), (sArgb{0, 0, 0, 0}));
        EXPECT_EQ(pixelAt(14.5, 9.5), (sArgb{0, 0, 0, 0}));
    }
}

TEST_P(cCanvasImageTest, PremultipliedImagesAreTakenAsTheyAre) {
    for (PixelFormat format : {PixelFormat::RGBA, PixelFormat::BGRA}) {
        SCOPED_TRACE(static_cast<int>(format));
        cTestSurface own;
        canvas = canvasTest::makeCanvas(kind(), Dimension2<int>(64, 64), false);
        canvas->setScale(scale());
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), own.context());
        cImage image = twoColourImage(format, {200, 100, 50, 255}, {0, 128, 0, 128});
        // The stored green is already 128. Multiplying it by alpha again would give 128 x 128 /
        // 255 = 64, so the expected 128 shows that the flag was obeyed.
        image.setPremultipliedAlpha(true);
        canvas->drawImage(image, 8, 8);
        canvas->endDraw();
        EXPECT_EQ(argb(own.pixel(static_cast<int>(12.5 * scale()), static_cast<int>(9.5 * scale()))),
                  (sArgb{128, 0, 128, 0}));
    }
}

TEST_P(cCanvasImageTest, SixteenBitComponentsDrawByTheirHighByte) {
    begin();
    cImage image(Dimension2<unsigned>(4, 4), PixelFormat::BGRA, 2, nullptr);
    // Each channel takes two bytes, low byte first: 0x00, 0x10 is 0x1000, drawn as 0x10. The full
    // alpha keeps premultiplication from changing the colours.
    const std::uint8_t pixel[8] = {0x00, 0x10, 0x00, 0x20, 0x00, 0x30, 0xFF, 0xFF};  // blue, green, red, alpha
    image.fill(pixel);
    canvas->drawImage(image, 8, 8);
    canvas->endDraw();
    EXPECT_EQ(at(9.5, 9.5), (sArgb{255, 0x30, 0x20, 0x10}));
}

TEST_P(cCanvasImageTest, OpacityAndScaledFormsPlaceTheImage) {
    begin();
    const cImage image = twoColourImage(PixelFormat::BGRA, {255, 0, 0, 255}, {255, 0, 0, 255});
    canvas->drawImage(image, 2, 2, 12, 6, 0.5f);         // rectangle form: stretched to 12 x 6
    canvas->drawImage(image, 16, 2, 2.0f, 1.0f);         // scale form: 12 x 6
    canvas->drawImage(image, 2, 12, 6, 3, 3, 0, 3, 3, 1.0f);  // source-rectangle form: right half
    canvas->endDraw();
    // The stretched image ends at x = 2 + 12 = 14. Half of 255 is 127.5, which may round either
    // way, hence the tolerance of 1.
    EXPECT_NEAR(at(13.5, 7.5).a, 128, 1);
    EXPECT_EQ(at(14.5, 7.5).a, 0);
    // One scale factor serves both axes, and the 1.0f after it is the opacity: the right edge is
    // 16 + 6 x 2 = 28.
    EXPECT_EQ(at(27.5, 7.5).a, 255);
    EXPECT_EQ(at(28.5, 7.5).a, 0);
    EXPECT_EQ(at(7.5, 14.5).a, 255);
    EXPECT_EQ(at(8.5, 14.5).a, 0);
}

TEST_P(cCanvasImageTest, TheDoubleResolutionVariantIsDrawnAboveScaleOne) {
    begin();
    const cImage base = twoColourImage(PixelFormat::BGRA, {255, 0, 0, 255}, {255, 0, 0, 255});
    zemImaging::cMultipleResolutionImage image(base);
    auto variant = std::make_shared<cImage>(Dimension2<unsigned>(12, 6), PixelFormat::BGRA, 0, nullptr);
    // Green against the red base tells which of the two images was drawn.
    const std::uint8_t green[4] = {0, 255, 0, 255};
    variant->fill(green);
    image.addResolution(0, variant);
    // The source rectangle is given in the base image's 6 x 3 size, even where the 12 x 6 variant
    // is expected.
    canvas->drawImage(image, 8, 8, 6, 3, 0, 0, 6, 3, 1.0f);
    canvas->endDraw();
    // The whole variant fills the same destination.
    const sArgb expected = scale() > 1.0f ? sArgb{255, 0, 255, 0} : sArgb{255, 255, 0, 0};
    EXPECT_EQ(at(8.5, 8.5), expected);
    EXPECT_EQ(at(13.5, 10.5), expected);
}

TEST_P(cCanvasImageTest, ThePlacementFormDrawsOnBothCanvases) {
    // GDI+ cuts the image at the canvas's right edge (24 here, narrower than
    // its surface), in whole source pixels.
    begin(kind() == Kind::GDIPlus ? Dimension2<int>(24, 64) : Dimension2<int>(64, 64));
    const cImage image = twoColourImage(PixelFormat::BGRA, {255, 0, 0, 255}, {255, 0, 0, 255});
    canvas->drawImage(image, zemGraphics::sImagePlacement{14, 4, 2.0f, 1.0f});
    canvas->endDraw();
    EXPECT_EQ(at(14.5, 5.5).a, 255);
    if (kind() == Kind::GDIPlus) {
        // Source width min(6, (int)((24 - 14) / 2)) = 5, drawn 10 wide.
        EXPECT_EQ(at(23.5, 5.5).a, 255);
        EXPECT_EQ(at(24.5, 5.5).a, 0);
    } else {
        // Direct2D does not cut the image: it ends at 14 + 6 x 2 = 26.
        EXPECT_EQ(at(25.5, 5.5).a, 255);
        EXPECT_EQ(at(26.5, 5.5).a, 0);
    }
}

TEST_P(cCanvasImageTest, AnUnknownPixelFormatIsRefused) {
    begin();
    // Built outside the try block, so the refusal has to come from drawImage and not from the
    // constructor.
    const cImage image(Dimension2<unsigned>(2, 2), static_cast<PixelFormat>(7), 0, nullptr);
    try {
        canvas->drawImage(image, 0, 0);
        // Reached when nothing was thrown; FAIL also returns from the test, skipping the endDraw
        // below.
        FAIL() << "format 7 must be refused";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(error.message.toStdString(), "Image format not supported: 7");
    }
    // The refused image leaves the frame open, so it is still ended here.
    canvas->endDraw();
}

// The TEST_P bodies run once for each case supplied here; without this they would have no
// parameters to run with.
INSTANTIATE_TEST_SUITE_P(Canvases, cCanvasImageTest,
                         canvasTest::everyCanvasCase(), canvasTest::caseName);

}  // namespace
