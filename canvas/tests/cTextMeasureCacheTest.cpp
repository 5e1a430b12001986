/*
 * Compares what the Direct2D and GDI+ canvases measure and draw with slow reference code that
 * builds its own text layouts. One corpus of texts and region settings is turned into text
 * regions, and both canvases answer for it twice, so that a first answer and a repeated one are
 * both checked. A second parameterised test changes a single region step by step and compares a
 * long-lived canvas with a new one after each step. The last test drives the layout cache directly
 * and checks its limits on layout count and text length.
 */
#include "canvas/tests/CanvasTestSupport.h"

#include "canvas/cTextRegion.h"
#include "canvas/detail/TextEngine.h"
#include "canvas/detail/cLayoutCache.h"
#include "host/gdi/fonts.h"

#include <cmath>
#include <functional>
#include <string>

// The measuring calls of both canvases against the way they once measured:
// every prefix laid out alone, every character laid out alone, a fresh layout
// per call. Those slow forms stay here as the reference.

namespace {

using canvasTest::cTestSurface;
using canvasTest::Kind;
using zemCore::cString;
using zemGraphics::Alignment;
using zemGraphics::cFont;
using zemGraphics::cTextRegion;
using zemGraphics::TextTrimming;
using zemGraphics::detail::cTextLayout;
using zemGraphics::detail::Ellipsis;
using zemGraphics::detail::sLayoutKey;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// Absorbs rounding in the Direct2D comparisons, where positions are floats and box positions are
// running sums of single advances. The GDI+ results are whole numbers and are compared exactly.
constexpr float measureTolerance = 1.0f / 1024.0f;

// The Direct2D canvas's layout of a region within (width, height), as it was configured before layouts were shared.
void configureReferenceD2DLayout(cTextLayout& layout, const cTextRegion& region, float width, float height) {
    // Left is tested before Right, and a region with neither flag is centred. The GDI+ reference
    // differs here: without any horizontal flag it stays at 0.
    const int alignment = region.alignment();
    layout.setAlignment(alignment & zemGraphics::Left ? 0 : alignment & zemGraphics::Right ? 2 : 1);
    if (region.wordWrap()) layout.setWrapWidth(width);
    // Path trimming sets no ellipsis here, whereas the GDI+ reference gives it a middle one. The
    // height is passed on only for wrapped text; otherwise it is -1.
    if (region.trimming() == TextTrimming::EllipsisCharacter || region.trimming() == TextTrimming::EllipsisWord)
        layout.setEllipsis(region.trimming() == TextTrimming::EllipsisWord ? Ellipsis::EndAtWord : Ellipsis::End, width,
                           region.wordWrap() ? height : -1.0f);
}

// The bounds count only for wrapped text. The Ellipsis corpus case is 60 wide but unwrapped, so it
// yields 10000 and its ellipsis is set up for that width, not for 60.
float referenceD2DWidth(const cTextRegion& region) {
    return region.wordWrap() && region.bounds().width > 0 ? static_cast<float>(region.bounds().width) : 10000.0f;
}

float referenceD2DHeight(const cTextRegion& region) {
    return region.bounds().height > 0 ? static_cast<float>(region.bounds().height) : 10000.0f;
}

// The text is a separate argument so that a single character can be laid out under the settings of
// the whole region. The region must have a font, as it is dereferenced unchecked.
std::unique_ptr<cTextLayout> referenceD2DLayout(const cTextRegion& region, const cString& text) {
    auto layout = std::make_unique<cTextLayout>(*region.font());
    configureReferenceD2DLayout(*layout, region, referenceD2DWidth(region), referenceD2DHeight(region));
    layout->setText(text);
    return layout;
}

// Gives one offset more than the text has units, because the empty prefix and the full text both
// count: "AVATAR To Wa" has 12 units and yields 13 offsets. An empty text yields one.
std::vector<float> referenceD2DCaretOffsets(const cTextRegion& region) {
    const auto layout = referenceD2DLayout(region, region.text());
    std::vector<float> offsets;
    for (int prefix = 0; prefix <= region.text().length(); ++prefix) {
        // Each prefix is laid out by itself, so kerning or a ligature with the next character does
        // not enter its width.
        layout->setPrefix(prefix);
        offsets.push_back(layout->width());
    }
    return offsets;
}

// Every character is as wide as it is when laid out alone, so the boxes ignore kerning: the V of
// "AVATAR" starts at the lone width of A. Only the line breaks and line heights come from the
// layout of the whole text.
std::vector<Rectangle<float>> referenceD2DCharacterBounds(const cTextRegion& region) {
    auto widthOf = [&](const cString& text) { return referenceD2DLayout(region, text)->width(); };
    // The space is measured between two full stops, as a difference, so that it never stands at
    // the edge of the measured text.
    const float spaceWidth = widthOf(cString(". .")) - widthOf(cString(".."));
    const auto whole = referenceD2DLayout(region, region.text());
    const std::vector<zemGraphics::detail::sLineInfo> lines = whole->lines();
    const cString& text = region.text();
    const char16_t* units = text.wideChars();
    std::vector<Rectangle<float>> boxes;
    float x = 0;
    float y = 0;
    std::size_t line = 0;
    int lineStart = 0;
    for (int i = 0; i < text.length(); ++i) {
        // The second half of a surrogate pair keeps this zero advance, since the first half
        // carries the width of the whole character. There is still one box per UTF-16 unit.
        float advance = 0;
        if (units[i] == u' ') {
            advance = spaceWidth;
        } else if (!whole->map().isTrailingHalf(i)) {
            // Both halves of a pair must go into the layout together, as half a pair is no
            // character. The range test comes first so that the map is not asked about a unit
            // behind the text.
            const int length = i + 1 < text.length() && whole->map().isTrailingHalf(i + 1) ? 2 : 1;
            advance = widthOf(cString(units, i, length));
        }
        // Moves on to the line that holds unit i and restarts x there. If the first line counts 4
        // units, unit 4 fails 4 - 0 < 4 and begins the second line at x 0. It is a loop so that
        // lines without units are stepped over, and the last line is never left, so units beyond
        // its count stay on it.
        while (line < lines.size() && i - lineStart >= lines[line].unitCount && line + 1 < lines.size()) {
            lineStart += lines[line].unitCount;
            y += lines[line].height;
            ++line;
            x = 0;
        }
        // The box takes x before the advance is added, so it starts where the previous one ended.
        // Without any line the height is 0.
        boxes.emplace_back(x, y, advance, line < lines.size() ? lines[line].height : 0.0f);
        x += advance;
    }
    return boxes;
}

// Trailing whitespace is left out of this width, unlike the caret offsets, which use width(). Both
// sizes are rounded up, so 41.2 becomes 42.
Dimension2<int> referenceD2DMeasure(const cTextRegion& region) {
    const auto layout = referenceD2DLayout(region, region.text());
    return {static_cast<int>(std::ceil(layout->widthWithoutTrailingWhitespace())),
            static_cast<int>(std::ceil(layout->height()))};
}

// The GDI+ canvas: every unit's box from a fresh layout, united per prefix.
std::vector<Dimension2<int>> referenceGdiplusExtents(const cTextRegion& region) {
    // A positive width or height counts here whether or not the text wraps, so the unwrapped
    // Ellipsis case is trimmed at 60 on this canvas.
    const Rectangle<int>& bounds = region.bounds();
    const float width = bounds.width > 0 ? static_cast<float>(bounds.width) : 10000.0f;
    const float height = bounds.height > 0 ? static_cast<float>(bounds.height) : 10000.0f;
    host::LOGFONTW face = host::messageFont();
    // Forces an end into the name, so that its conversion to a string stops inside the array even
    // if all places are filled.
    face.lfFaceName[host::LF_FACESIZE - 1] = 0;
    sLayoutKey key = sLayoutKey::ofFont(*region.font(), cString(face.lfFaceName));
    const int alignment = region.alignment();
    // Wrap width and alignment enter the key only for wrapped text; an unwrapped region keeps the
    // key's own defaults, whatever its alignment. Left wins over HCenter, and HCenter over Right.
    if (region.wordWrap()) {
        key.wrapWidth = width;
        if (!(alignment & zemGraphics::Left))
            key.alignment = alignment & zemGraphics::HCenter ? 1 : alignment & zemGraphics::Right ? 2 : 0;
    }
    if (region.trimming() == TextTrimming::EllipsisCharacter || region.trimming() == TextTrimming::EllipsisWord ||
        region.trimming() == TextTrimming::EllipsisPath) {
        key.ellipsis = region.trimming() == TextTrimming::EllipsisPath   ? Ellipsis::Middle
                       : region.trimming() == TextTrimming::EllipsisWord ? Ellipsis::EndAtWord
                                                                         : Ellipsis::End;
        key.ellipsisWidth = width;
        key.ellipsisHeight = region.wordWrap() ? height : -1.0f;
    }
    const cTextLayout layout(key, region.text());
    // The first entry belongs to the empty prefix, so entry n is the extent of the first n units
    // and back() exists even for an empty text.
    std::vector<Dimension2<int>> extents{{0, 0}};
    float left = 0, top = 0, right = 0, bottom = 0;
    for (int unit = 0; unit < region.text().length(); ++unit) {
        const Rectangle<float> box = layout.unitBox(unit);
        // The first box replaces the zeros instead of being united with them. Otherwise a text
        // starting at x 20, as centred text may, would count the 20 empty pixels before it as
        // width.
        if (unit == 0) {
            left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height;
        } else {
            left = std::min(left, box.x), top = std::min(top, box.y);
            right = std::max(right, box.x + box.width), bottom = std::max(bottom, box.y + box.height);
        }
        // A prefix that ends inside a surrogate pair repeats the extent before the pair. For a,
        // high half, low half, b the entries are: nothing, a, a again, a with the pair, then
        // everything. The box of the high half is already in the union but shows only in the
        // following entry.
        if (layout.map().isTrailingHalf(unit + 1))
            extents.push_back(extents.back());
        else
            extents.emplace_back(static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(bottom - top)));
    }
    return extents;
}

// The corpus fills this struct by position, so a new field belongs at the end, with a default;
// inserting one earlier would shift the values of existing cases.
struct sCorpusCase {
    // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
    // accepts there, without spaces or hyphens.
    const char* name;
    const char16_t* text;
    int size = -12;
    bool bold = false;
    bool italic = false;
    bool wordWrap = false;
    // Zero leaves the region's bounds as constructed; a positive width sets bounds of that width
    // and a fixed height of 60.
    float width = 0;
    int alignment = Alignment::Left | Alignment::Top;
    TextTrimming trimming = TextTrimming::None;
};

std::string corpusName(const testing::TestParamInfo<sCorpusCase>& info) { return info.param.name; }

std::unique_ptr<cTextRegion> corpusRegion(const sCorpusCase& entry) {
    auto region = std::make_unique<cTextRegion>(static_cast<Alignment>(entry.alignment));
    region->setFont(std::make_shared<cFont>(cString(canvasTest::pinnedFamily), entry.size, entry.bold, entry.italic));
    region->setText(cString(entry.text));
    region->setWordWrap(entry.wordWrap);
    region->setTrimming(entry.trimming);
    if (entry.width > 0) region->setBounds(Rectangle<float>(0, 0, entry.width, 60), false);
    return region;
}

class cTextMeasureCorpusTest : public testing::TestWithParam<sCorpusCase> {};

// The reference is built anew in each round while the canvas lives through both, so a wrong answer
// from a kept layout shows up in round 1 of the trace.
TEST_P(cTextMeasureCorpusTest, D2DMeasuresAsItsPrefixAndCharacterLayoutsDo) {
    const auto region = corpusRegion(GetParam());
    auto canvas = zemGraphics::cD2DGraphics2D::create(Dimension2<int>(64, 64), false);
    // Twice: the second answers come from the kept layout.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::vector<float> expected = referenceD2DCaretOffsets(*region);
        const std::vector<float> offsets = canvas->caretOffsets(*region);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // size of one.
        ASSERT_EQ(offsets.size(), expected.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], expected[i], measureTolerance) << "caret offset " << i;

        const std::vector<Rectangle<float>> expectedBoxes = referenceD2DCharacterBounds(*region);
        const std::vector<Rectangle<float>> boxes = canvas->characterBounds(*region);
        ASSERT_EQ(boxes.size(), expectedBoxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i].x, expectedBoxes[i].x, measureTolerance) << "box " << i;
            EXPECT_NEAR(boxes[i].y, expectedBoxes[i].y, measureTolerance) << "box " << i;
            EXPECT_NEAR(boxes[i].width, expectedBoxes[i].width, measureTolerance) << "box " << i;
            EXPECT_NEAR(boxes[i].height, expectedBoxes[i].height, measureTolerance) << "box " << i;
        }
        const Dimension2<int> measured = canvas->measureText(*region);
        // Compared without tolerance, as both sides have already been rounded up to whole pixels.
        const Dimension2<int> expectedSize = referenceD2DMeasure(*region);
        EXPECT_EQ(measured.width, expectedSize.width);
        EXPECT_EQ(measured.height, expectedSize.height);
    }
}

// The reference is computed once, since the region does not change between rounds. Offset n must
// equal the width of extent n, and the measured size the last extent, which is 0 by 0 for an empty
// text.
TEST_P(cTextMeasureCorpusTest, GdiplusMeasuresAsItsCharacterRangesDo) {
    const auto region = corpusRegion(GetParam());
    zemGraphics::cGDIPlusGraphics2D canvas(Dimension2<int>(64, 64), false);
    const std::vector<Dimension2<int>> expected = referenceGdiplusExtents(*region);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::vector<float> offsets = canvas.caretOffsets(*region);
        ASSERT_EQ(offsets.size(), expected.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_EQ(offsets[i], static_cast<float>(expected[i].width)) << "caret offset " << i;
        const Dimension2<int> measured = canvas.measureText(*region);
        EXPECT_EQ(measured.width, expected.back().width);
        EXPECT_EQ(measured.height, expected.back().height);
    }
}

// Each case runs in both corpus tests. Many are texts where units, characters and glyphs do not
// match one to one, such as ligatures, combining marks, surrogate pairs and line ends, or where
// reading direction, wrapping or trimming moves the boxes.
INSTANTIATE_TEST_SUITE_P(
    Corpus, cTextMeasureCorpusTest,
    testing::Values(sCorpusCase{"KerningPairs", u"AVATAR To Wa"}, sCorpusCase{"Ligatures", u"office affluent"},
                    sCorpusCase{"CombiningMarks", u"e\u0301te\u0301 n\u0303a\u0308\u0304 A\u030A"},
                    sCorpusCase{"SurrogatePairs", u"a\U0001F600b\U0001F44D\U0001F3FDc \U0001D11E"},
                    sCorpusCase{"CrLfLines", u"ab\r\ncd\r\n\r\nefg"}, sCorpusCase{"EndsWithCrLf", u"To\r\n"},
                    sCorpusCase{"Tabs", u"a\tbc\t\tWAV\td"}, sCorpusCase{"TrailingSpaces", u"Lumivor   "},
                    sCorpusCase{"Empty", u""}, sCorpusCase{"Hebrew", u"שלום עולם 123"},
                    sCorpusCase{"Arabic", u"مرحبا بالعالم، كيف الحال"},
                    sCorpusCase{"MixedDirections", u"Lumivor אנטומיה (3D) مرحبا."},
                    sCorpusCase{"Wrapped", u"AVATAR office anatomy explorer for Wa students", -12, false, false, true,
                                80.0f},
                    sCorpusCase{"WrappedCentred", u"Lumivor anatomy explorer", -12, false, false, true, 70.0f,
                                Alignment::HCenter | Alignment::Top},
                    sCorpusCase{"Ellipsis", u"Lumivor anatomy explorer", -12, false, false, false, 60.0f,
                                Alignment::Left | Alignment::Top, TextTrimming::EllipsisCharacter},
                    sCorpusCase{"Bold", u"AVATAR office To", -12, true},
                    sCorpusCase{"Italic", u"AVATAR office To", -12, false, true},
                    sCorpusCase{"ScaledUp", u"AVATAR office To", -37},
                    sCorpusCase{"CellHeight", u"AVATAR office To", 19}),
    corpusName);

// Draws the region on the canvas and returns the picture.
std::vector<std::uint32_t> drawnPixels(zemGraphics::cWindowsGraphics2D& canvas, const cTextRegion& region) {
    // A new surface for each call keeps earlier drawing out of the picture. The pixels are listed
    // row by row, so two results can be compared as plain vectors.
    cTestSurface surface;
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
    canvas.drawTextRegion(region);
    canvas.endDraw();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) pixels.push_back(surface.pixel(x, y));
    return pixels;
}

class cTextLayoutReuseTest : public testing::TestWithParam<Kind> {};

// One canvas is kept through all changes and must draw, pixel for pixel, what a canvas created
// after the change draws. A layout reused although something it depends on has changed would show
// as a difference.
TEST_P(cTextLayoutReuseTest, EveryChangeBetweenDrawsDrawsAsAFreshCanvas) {
    auto region = std::make_unique<cTextRegion>(static_cast<Alignment>(Alignment::Left | Alignment::Top));
    region->setFont(std::make_shared<cFont>(cString(canvasTest::pinnedFamily), -12, false, false));
    region->setTextColor(Color4<float>(0, 0, 0, 1));
    region->setBackgroundColor(Color4<float>(1, 1, 0, 1));
    region->setText(cString("Lumivor anatomy"));
    region->setWordWrap(true);
    region->setBounds(Rectangle<float>(2, 2, 60, 60), false);

    struct sChange {
        const char* what;
        std::function<void(cTextRegion&)> apply;
    };
    // The changes add up, as all are applied to the same region, so their order matters. "text
    // again" restores the first text, but by then the font is 14 and bold, alignment is right and
    // bottom, and wrapping is off: a lookup by text alone would bring back the layout of the first
    // step.
    const sChange changes[] = {
        {"unchanged", [](cTextRegion&) {}},
        {"text", [](cTextRegion& r) { r.setText(cString("Lumivor anatomies")); }},
        {"size", [](cTextRegion& r) { r.setFont(std::make_shared<cFont>(cString(canvasTest::pinnedFamily), -14, false, false)); }},
        {"bold", [](cTextRegion& r) { r.setFont(std::make_shared<cFont>(cString(canvasTest::pinnedFamily), -14, true, false)); }},
        {"width", [](cTextRegion& r) { r.setBounds(Rectangle<float>(2, 2, 44, 60), false); }},
        {"alignment", [](cTextRegion& r) { r.setAlignment(static_cast<Alignment>(Alignment::Right | Alignment::Bottom)); }},
        {"trimming", [](cTextRegion& r) { r.setTrimming(TextTrimming::EllipsisCharacter); }},
        {"no wrapping", [](cTextRegion& r) { r.setWordWrap(false); }},
        {"text again", [](cTextRegion& r) { r.setText(cString("Lumivor anatomy")); }},
    };
    const auto kept = canvasTest::makeCanvas(GetParam(), Dimension2<int>(64, 64), false);
    for (const sChange& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(*region);
        // Measuring first fills the kept canvas's layouts, as a text field does.
        kept->caretOffsets(*region);
        kept->characterBounds(*region);
        const auto fresh = canvasTest::makeCanvas(GetParam(), Dimension2<int>(64, 64), false);
        // The fresh canvas draws before it measures anything, so its picture cannot depend on an
        // earlier measurement.
        const std::vector<std::uint32_t> expected = drawnPixels(*fresh, *region);
        EXPECT_EQ(drawnPixels(*kept, *region), expected);
        EXPECT_EQ(kept->measureText(*region).width, fresh->measureText(*region).width);
    }
}

INSTANTIATE_TEST_SUITE_P(Canvases, cTextLayoutReuseTest, testing::Values(Kind::D2D, Kind::GDIPlus),
                         [](const testing::TestParamInfo<Kind>& info) { return canvasTest::kindName(info.param); });

// Uses small limits, 4 layouts and 100 text units, so that each limit can be reached separately.
TEST(cLayoutCacheTest, KeepsFewLayoutsOfBoundedLengthAndReturnsTheSameForTheSameKey) {
    using zemGraphics::detail::cLayoutCache;
    constexpr std::size_t layouts = 4;
    constexpr std::size_t units = 100;
    cLayoutCache cache(layouts, units);
    const cFont font(cString(canvasTest::pinnedFamily), -12, false, false);
    const sLayoutKey key = sLayoutKey::ofFont(font);
    const auto first = cache.layout(key, cString("first"));
    EXPECT_EQ(cache.layout(key, cString("first")), first);
    sLayoutKey wrapped = key;
    wrapped.wrapWidth = 40;
    EXPECT_NE(cache.layout(wrapped, cString("first")), first) << "another key is another layout";

    // Twenty different texts exceed the limit of 4 layouts, while four of them have at most 28
    // units together, so only the layout count forces older ones out.
    for (int i = 0; i < 20; ++i) cache.layout(key, cString::format("text %d", i));
    EXPECT_EQ(cache.layoutCount(), layouts);
    // Asking for this text also marks it as just used, which is why it outlives the 60-unit text
    // added next.
    const auto recent = cache.layout(key, cString("text 19"));
    cache.layout(key, cString(std::string(60, 'x')));
    EXPECT_EQ(cache.layout(key, cString("text 19")), recent) << "the most recently used stays";
    // The two long texts alone would come to 120 units, over the limit of 100, so they cannot both
    // stay.
    cache.layout(key, cString(std::string(60, 'y')));
    EXPECT_LE(cache.unitCount(), units) << "the first long text made room";

    const std::size_t before = cache.unitCount();
    // With 101 units the text exceeds the whole limit. The unchanged count shows that it is not
    // stored and that nothing else was dropped to make room for it.
    cache.layout(key, cString(std::string(units + 1, 'z')));
    EXPECT_EQ(cache.unitCount(), before) << "a text longer than the limit is not kept";
    EXPECT_LE(cache.layoutCount(), layouts);
}

}  // namespace
