/*
 * Writes PNG pictures of both canvas kinds for viewing; what is asserted is that each file could
 * be saved. Each picture starts on an offscreen canvas, is copied into a cImage after endDraw, and
 * is turned by surfaceOf into a cairo surface that the caller must destroy. drawScene puts the
 * drawing operations into one 64 x 64 scene per kind. The text test draws one canvas per tile and
 * pastes the tiles into a single sheet per kind.
 */
#include "canvas/tests/CanvasTestSupport.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"

#include <filesystem>

namespace {

using canvasTest::Kind;
using zemCore::cString;
using zemGraphics::Alignment;
using zemGraphics::cTextRegion;
using zemGraphics::TextTrimming;
using zemImaging::cImage;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// Pictures for a person to look at (written to the build tree, not compared):
// every operation of each canvas, and every text placement.

std::string sampleFolder() {
    // Creating a folder that already exists is no error, so this can run before every file is
    // written.
    std::filesystem::create_directories(LUMIVOR_CANVAS_SAMPLES);
    return LUMIVOR_CANVAS_SAMPLES;
}

// An offscreen read-back (blue first; straight alpha from GDI+) as a surface.
cairo_surface_t* surfaceOf(const cImage& image, bool premultiplied) {
    const int width = static_cast<int>(image.width());
    const int height = static_cast<int>(image.height());
    // The caller owns the returned surface and releases it with cairo_surface_destroy.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards;
    // without the latter it may go on using cached contents.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    // Cairo chooses its own row length, which need not equal the image's rowBytes, so source and
    // target rows advance separately.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel are assumed, as in the BGRA output of
            // copyOffscreenOutputToImage; an image of another layout would be misread.
            const std::uint8_t* in = image.data() + y * image.rowBytes() + x * 4;
            const unsigned a = in[3];
            // ARGB32 holds premultiplied colours. Straight values are scaled here: 200 at alpha
            // 128 becomes 200 x 128 / 255 = 100. Scaling premultiplied values again would darken
            // them.
            auto c = [&](unsigned v) { return premultiplied ? v : v * a / 255; };
            // ARGB32 is a native 32-bit word, so building it with shifts works on either byte
            // order.
            reinterpret_cast<std::uint32_t*>(out + y * stride)[x] = (a << 24) | (c(in[2]) << 16) | (c(in[1]) << 8) | c(in[0]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

cImage checkerImage() {
    cImage image(Dimension2<unsigned>(8, 8), zemImaging::PixelFormat::RGBA, 0, nullptr);
    for (unsigned y = 0; y < 8; ++y) {
        for (unsigned x = 0; x < 8; ++x) {
            // Integer halving makes squares of 2 x 2 pixels: (0, 0) sums to 0 and is dark, (2, 0)
            // to 1 and is light, (2, 2) to 2 and is dark again.
            const bool dark = ((x / 2) + (y / 2)) % 2 == 0;
            const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(dark ? 200 : 255), static_cast<std::uint8_t>(dark ? 40 : 220), 40, 255};
            image.setPixel(x, y, pixel);
        }
    }
    return image;
}

// Expects a canvas made for offscreen output, since it begins its frame without a context, and
// lays out its shapes for 64 x 64 units.
void drawScene(zemGraphics::cWindowsGraphics2D& canvas) {
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0));
    canvas.setAntialiasing(true);
    canvas.setColor(Color4<float>(0.15f, 0.17f, 0.2f, 1));
    canvas.clear();
    canvas.setColor(Color4<float>(0.3f, 0.6f, 0.9f, 1));
    canvas.fillRectangle(2, 2, 14, 10);
    canvas.setColor(Color4<float>(1, 1, 1, 1));
    canvas.drawRectangle(18, 2, 14, 10, 1);
    canvas.setColor(Color4<float>(0.9f, 0.5f, 0.2f, 1));
    canvas.fillEllipse(34, 2, 12, 10);
    canvas.drawEllipse(48, 2, 14, 10, 2);
    canvas.setColor(Color4<float>(0.4f, 0.8f, 0.4f, 1));
    canvas.fillRoundedRectangle(2, 14, 20, 12, 4);
    canvas.drawRoundedRectangle(24, 14, 18, 12, 2, 4);
    // The four radii 0, 5, 0, 5 mix sharp and rounded corners in one outline; the final false
    // means they are lengths, not fractions of the height.
    canvas.drawRoundedRectangle(44.0f, 14.0f, 18.0f, 12.0f, 2.0f, 0.0f, 5.0f, 0.0f, 5.0f, false);
    canvas.setColor(Color4<float>(1, 0.9f, 0.3f, 1));
    // With five arguments the line width comes first: 2 wide, from (2, 30) to (22, 30). The next
    // call gives the two ends alone.
    canvas.drawLine(2, 2, 30, 22, 30);
    canvas.drawLine(24, 30, 40, 36);
    const int ring = canvas.addRectangleGeometry(44, 28, 18, 14, 0);
    const int hole = canvas.addRectangleGeometry(49, 32, 8, 6, 0);
    // Changes ring itself, so the later fill and clip both use the shape with the hole. The hole
    // leaves a band 5 wide at the sides and 4 high at top and bottom.
    canvas.subtractGeometry(ring, hole);
    canvas.setColor(Color4<float>(0.8f, 0.3f, 0.8f, 1));
    canvas.fillGeometry(ring);
    const cImage image = checkerImage();
    canvas.drawImage(image, 2, 34);
    canvas.drawImage(image, 12, 34, 1.5f, 0.6f);
    // The image drawn next has the same bounds as the ring, so the clip shows it on the band and
    // leaves the hole as it was.
    canvas.pushGeometryClip(ring);
    canvas.drawImage(image, 44, 28, 18, 14, 0.8f);
    canvas.popClip();
    // Comes after the clip is popped, when the ring's number is no longer needed.
    canvas.clearGeometries();
    cTextRegion label(static_cast<Alignment>(Alignment::HCenter | Alignment::VCenter));
    label.setFont(std::make_shared<zemGraphics::cFont>(cString(canvasTest::pinnedFamily), -9, true, false));
    label.setText(cString("Lumivor"));
    label.setBackgroundColor(Color4<float>(0.2f, 0.3f, 0.5f, 1));
    label.setBorderColor(Color4<float>(1, 1, 1, 1));
    label.setBounds(Rectangle<float>(2, 46, 60, 16), false);
    // The label spans y 46 to 62, inside this clip of 44 to 64, so the clip does not cut it.
    canvas.pushClip(0, 44, 64, 20);
    canvas.drawTextRegion(label);
    canvas.popClip();
    canvas.endDraw();
}

TEST(cCanvasSampleTest, EveryOperationOnBothCanvases) {
    for (Kind kind : {Kind::D2D, Kind::GDIPlus}) {
        auto canvas = canvasTest::makeCanvas(kind, Dimension2<int>(64, 64), true);
        drawScene(*canvas);
        cImage image(Dimension2<unsigned>(1, 1), zemImaging::PixelFormat::RGB, 0, nullptr);
        canvas->copyOffscreenOutputToImage(image);
        // The flag has to follow the kind: Direct2D copies are premultiplied already, GDI+ copies
        // are straight.
        cairo_surface_t* surface = surfaceOf(image, kind == Kind::D2D);
        const std::string path = sampleFolder() + "/scene-" + canvasTest::kindName(kind) + ".png";
        // A failed write is recorded without leaving the loop, so the surface is still released
        // below.
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
}

TEST(cCanvasSampleTest, EveryAlignmentWrapAndTrimming) {
    struct sTile {
        // An int, because combining two enumerators with | gives one; it is cast back when the
        // region is made.
        int alignment;
        bool wrap;
        TextTrimming trimming;
    };
    std::vector<sTile> tiles;
    for (int vertical : {Alignment::Top, Alignment::VCenter, Alignment::Bottom})
        for (int horizontal : {Alignment::Left, Alignment::HCenter, Alignment::Right})
            tiles.push_back({vertical | horizontal, false, TextTrimming::None});
    // Runs over the numeric values 0 to 5, each without and with wrapping. These 12 tiles follow
    // the 9 alignments, 21 in all; a trimming value above 5 would need a higher bound.
    for (int trimming = 0; trimming <= 5; ++trimming) {
        tiles.push_back({Alignment::Left | Alignment::Top, false, static_cast<TextTrimming>(trimming)});
        tiles.push_back({Alignment::Left | Alignment::Top, true, static_cast<TextTrimming>(trimming)});
    }
    for (Kind kind : {Kind::D2D, Kind::GDIPlus}) {
        const int columns = 6;
        // Rounds up so that a part-filled last row has space: (21 + 5) / 6 gives 4 rows, and a
        // sheet of 396 x 264 pixels.
        const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * 66, rows * 66);
        cairo_t* cr = cairo_create(sheet);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const sTile& tile = tiles[i];
            auto canvas = canvasTest::makeCanvas(kind, Dimension2<int>(64, 64), true);
            canvas->beginDraw(Rectangle<int>(0, 0, 0, 0));
            canvas->setColor(Color4<float>(1, 1, 1, 1));
            canvas->clear();
            canvas->setColor(Color4<float>(0.8f, 0.8f, 0.9f, 1));
            canvas->drawRectangle(2, 2, 60, 60, 1);
            cTextRegion region(static_cast<Alignment>(tile.alignment));
            region.setFont(std::make_shared<zemGraphics::cFont>(cString(canvasTest::pinnedFamily), -10, false, false));
            // Path trimming gets text with separators to shorten at, other wrapped or trimmed
            // tiles a sentence too long for one line, and the plain alignment tiles a short word
            // whose position is easy to see.
            region.setText(cString(tile.trimming == TextTrimming::EllipsisPath ? "C:/anatomy/lumivor/samples/text.txt"
                                   : tile.wrap || tile.trimming != TextTrimming::None ? "Anatomy explorer text that does not fit"
                                                                                      : "Lumivor"));
            region.setTextColor(Color4<float>(0.1f, 0.1f, 0.2f, 1));
            region.setWordWrap(tile.wrap);
            region.setTrimming(tile.trimming);
            // The same box as the frame drawn above, so the text's placement can be judged against
            // it.
            region.setBounds(Rectangle<float>(2, 2, 60, 60), false);
            canvas->drawTextRegion(region);
            canvas->endDraw();
            cImage image(Dimension2<unsigned>(1, 1), zemImaging::PixelFormat::RGB, 0, nullptr);
            canvas->copyOffscreenOutputToImage(image);
            cairo_surface_t* tileSurface = surfaceOf(image, kind == Kind::D2D);
            // A step of 66 leaves a one-pixel margin around each 64-pixel tile. Tile 7 is in
            // column 1 of row 1, so it starts at (67, 67).
            cairo_set_source_surface(cr, tileSurface, static_cast<double>((i % columns) * 66 + 1),
                                     static_cast<double>((i / columns) * 66 + 1));
            cairo_paint(cr);
            // Drops this function's own reference; cr holds another for as long as the tile is its
            // source.
            cairo_surface_destroy(tileSurface);
        }
        cairo_destroy(cr);
        const std::string path = sampleFolder() + "/text-" + canvasTest::kindName(kind) + ".png";
        EXPECT_EQ(cairo_surface_write_to_png(sheet, path.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(sheet);
    }
}

}  // namespace
