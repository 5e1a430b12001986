/*
 * Checks how text is measured, split into caret offsets and character boxes, trimmed and painted,
 * first on a Direct2D and a GDI+ canvas by the same tests, then on one canvas kind or directly on
 * the text engine. Regions come from one builder, so a test states just what it varies.
 * Expectations mostly compare one measurement with another instead of fixed pixel values, since
 * the two canvases round and treat white space differently. Drawing tests bracket their calls
 * between beginDraw and endDraw on a surface, then read back its pixels, often reduced to the box
 * of the ink.
 */
#include "canvas/tests/CanvasTestSupport.h"

#include "canvas/cTextRegion.h"
#include "canvas/detail/TextEngine.h"
#include "core/cExceptionBase.h"

#include <algorithm>

namespace {

using canvasTest::cTestSurface;
using canvasTest::Kind;
using zemCore::cString;
using zemGraphics::Alignment;
using zemGraphics::cFont;
using zemGraphics::cTextRegion;
using zemGraphics::TextTrimming;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// Builds a new region and a new font on every call, so a test may change one without disturbing
// another it compares with. Top left alignment and the pinned family keep two regions comparable
// when just their text differs. The size goes to the font unchecked: the error test relies on
// passing 0 through here.
std::unique_ptr<cTextRegion> pinnedRegion(const char16_t* text, int size = -12) {
    auto region = std::make_unique<cTextRegion>(static_cast<Alignment>(Alignment::Left | Alignment::Top));
    region->setFont(std::make_shared<cFont>(cString(canvasTest::pinnedFamily), size, false, false));
    region->setText(cString(text));
    return region;
}

// The fixture's parameter is the canvas kind, so a TEST_P body runs once for Direct2D and once for
// GDI+. Bodies branch on gdiplus() where the two are expected to differ, which keeps such
// differences written down next to the shared expectations.
class cCanvasTextTest : public testing::TestWithParam<Kind> {
protected:
    // GoogleTest builds a new fixture per test, so no scale or drawing state carries over from one
    // test to the next.
    void SetUp() override { canvas = canvasTest::makeCanvas(GetParam(), Dimension2<int>(64, 64), false); }
    bool gdiplus() const { return GetParam() == Kind::GDIPlus; }

    std::shared_ptr<zemGraphics::cWindowsGraphics2D> canvas;
};

TEST_P(cCanvasTextTest, LongerTextIsWiderAndWrappedTextIsTaller) {
    const auto shortText = pinnedRegion(u"Lumivor");
    const auto longText = pinnedRegion(u"Lumivor anatomy");
    const Dimension2<int> shortSize = canvas->measureText(*shortText);
    const Dimension2<int> longSize = canvas->measureText(*longText);
    EXPECT_GT(shortSize.width, 0);
    EXPECT_GT(longSize.width, shortSize.width);
    EXPECT_EQ(longSize.height, shortSize.height);

    auto wrapped = pinnedRegion(u"Lumivor anatomy");
    wrapped->setWordWrap(true);
    // The box is wide enough for the first word and 4 units more, but not for both words, so the
    // wrap has to come at the space. The height of 0 must not cut the measured result down to one
    // line.
    wrapped->setBounds(Rectangle<float>(0, 0, static_cast<float>(shortSize.width + 4), 0), false);
    const Dimension2<int> wrappedSize = canvas->measureText(*wrapped);
    EXPECT_GE(wrappedSize.height, 2 * shortSize.height - 1) << "two lines";
    EXPECT_LE(wrappedSize.width, shortSize.width + 4) << "fits its bounds";
}

TEST_P(cCanvasTextTest, CaretOffsetsGrowToTheWidthWithTrailingSpaces) {
    const auto region = pinnedRegion(u"Lumi vor  ");
    const std::vector<float> offsets = canvas->caretOffsets(*region);
    // The text has ten code units, two of them trailing spaces, and a caret position exists before
    // the first, between neighbours and after the last, hence eleven.
    ASSERT_EQ(offsets.size(), 11u);
    EXPECT_EQ(offsets.front(), 0.0f);
    // Strictly greater, not merely sorted: a space must move the caret too, including the two at
    // the end.
    for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_GT(offsets[i], offsets[i - 1]) << i;
    const Dimension2<int> measured = canvas->measureText(*region);
    if (gdiplus()) {
        // Both measure the whole range, trailing spaces included.
        EXPECT_EQ(offsets.back(), static_cast<float>(measured.width));
    } else {
        // The measured width leaves trailing white space out, the caret does not.
        EXPECT_GT(offsets.back(), static_cast<float>(measured.width));
        // offsets[8] is the caret after the "r", before the two trailing spaces, so it is where
        // the measured width should end. The tolerance covers the measured width being a whole
        // number.
        EXPECT_NEAR(offsets[8], static_cast<float>(measured.width), 1.0f);
    }
}

TEST_P(cCanvasTextTest, CharacterBoxesFollowEachOtherAndBreakAtLines) {
    const auto region = pinnedRegion(u"ab\r\ncd");
    const auto boxes = canvas->characterBounds(*region);
    // The line break takes part in the indexing: a and b are 0 and 1, CR and LF are 2 and 3, c and
    // d are 4 and 5. Leaving out boxes for the break would shift the indices used below.
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[0].x, 0.0f);
    EXPECT_NEAR(boxes[1].x, boxes[0].x + boxes[0].width, 0.01f);
    EXPECT_GT(boxes[4].y, boxes[0].y) << "c starts the second line";
    EXPECT_NEAR(boxes[4].x, 0.0f, 0.01f);
    // Box positions start again at 0 on a new line, so d lies one width of c from the left edge,
    // not after "ab".
    EXPECT_NEAR(boxes[5].x, boxes[4].width, 0.01f);

    const auto spaced = canvas->characterBounds(*pinnedRegion(u"a b"));
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_GT(spaced[1].width, 0.0f);
    EXPECT_NEAR(spaced[2].x, spaced[1].x + spaced[1].width, 0.01f);
}

struct sTrickyCase {
    const char* name;
    // Held as UTF-16 so that size() counts the same units as the offsets and boxes: the emoji
    // between a and b makes four units, not three characters.
    std::u16string text;
};

TEST_P(cCanvasTextTest, TrickyStringsMeasureWithOneCaretPerUnitBoundary) {
    const sTrickyCase cases[] = {
        {"empty", u""},
        {"spaces only", u"   "},
        {"CR LF lines", u"one\r\ntwo"},
        {"surrogate pair", u"a\U0001F600b"},
        {"combining marks", u"e\u0301e\u0301"},
        {"right to left", u"\u05E9\u05DC\u05D5\u05DD"},
        {"word longer than the box", u"Pneumonoultramicroscopic"},
    };
    for (const sTrickyCase& test : cases) {
        SCOPED_TRACE(test.name);
        // c_str() stops at a NUL, which is fine while no case contains one; otherwise the region
        // would hold less than text.size() units.
        auto region = pinnedRegion(test.text.c_str());
        region->setWordWrap(true);
        // A 30 unit box with wrapping on makes the long word meet a line it cannot fit. The number
        // of offsets and boxes must not depend on where lines break.
        region->setBounds(Rectangle<float>(0, 0, 30, 0), false);
        const std::vector<float> offsets = canvas->caretOffsets(*region);
        const auto boxes = canvas->characterBounds(*region);
        const Dimension2<int> size = canvas->measureText(*region);
        // Fatal on failure because front() and back() below need an element. An empty text still
        // has one caret position, at 0.
        ASSERT_EQ(offsets.size(), test.text.size() + 1);
        EXPECT_EQ(boxes.size(), test.text.size());
        // Equal neighbours are allowed here, since the second half of a surrogate pair does not
        // advance the caret. Offsets must not fall back at a line break either: they run on
        // through the text, unlike box positions, which restart at the left edge.
        EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
        if (test.text.empty()) {
            EXPECT_EQ(offsets.front(), 0.0f);
            EXPECT_EQ(size.width, 0);
            // A layout has a line even without text; an empty character range has no box.
            EXPECT_EQ(size.height > 0, !gdiplus());
        } else {
            EXPECT_GT(size.height, 0);
            EXPECT_GT(offsets.back(), 0.0f);
        }
    }
}

// The five offsets stand before a, after a, inside the pair, after the pair and after b. Index 2
// falls inside the pair, where a prefix would end in half a character, so it has to repeat the
// offset after a; the pair's full advance appears at index 3.
TEST_P(cCanvasTextTest, APrefixEndingInsideASurrogatePairStopsBeforeIt) {
    const auto region = pinnedRegion(u"a\U0001F600b");
    const std::vector<float> offsets = canvas->caretOffsets(*region);
    ASSERT_EQ(offsets.size(), 5u);
    EXPECT_EQ(offsets[2], offsets[1]);
    EXPECT_GT(offsets[3], offsets[1]);
    const auto boxes = canvas->characterBounds(*region);
    EXPECT_EQ(boxes[2].width, 0.0f) << "the second half adds nothing";
}

TEST_P(cCanvasTextTest, CRLFBreaksTheLine) {
    const Dimension2<int> one = canvas->measureText(*pinnedRegion(u"one"));
    const Dimension2<int> two = canvas->measureText(*pinnedRegion(u"one\r\ntwo"));
    EXPECT_GE(two.height, 2 * one.height - 1);
    // Two spaces stand in for CR and LF, so both strings have eight units. The broken text must be
    // narrower than the unbroken one, which shows that the width is that of the longest line and
    // not the sum of both.
    EXPECT_LT(two.width, canvas->measureText(*pinnedRegion(u"one  two")).width);
}

// Text and size are the same on both sides and just the family differs, so equal sizes mean that a
// request for Arial takes up the same room as the pinned face. A fallback to a face with other
// widths would show up here.
TEST_P(cCanvasTextTest, ArialResolvesToTheMetricCompatibleFace) {
    auto arial = pinnedRegion(u"Lumivor anatomy explorer");
    arial->setFont(std::make_shared<cFont>(cString("Arial"), -12, false, false));
    EXPECT_EQ(canvas->measureText(*arial), canvas->measureText(*pinnedRegion(u"Lumivor anatomy explorer")));
}

TEST_P(cCanvasTextTest, ASizeOfZeroIsAnErrorTheCallerSees) {
    const auto region = pinnedRegion(u"text", 0);
    EXPECT_THROW(canvas->measureText(*region), zemCore::cExceptionBase);
    EXPECT_THROW(canvas->caretOffsets(*region), zemCore::cExceptionBase);
    // EXPECT_THROW above already insists on the exception, so this further call serves to read its
    // message. The exact text is expected of the Direct2D canvas alone; for GDI+ it is enough that
    // a cExceptionBase arrives.
    if (!gdiplus()) {
        try {
            canvas->measureText(*region);
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_EQ(error.message.toStdString(), "HRESULT = 80070057");
        }
    }
}

// The pixels that glyphs painted, as a box; empty when nothing was painted.
Rectangle<int> inkBox(const cTestSurface& surface) {
    // The box starts inside out, so the first painted pixel sets all four edges. right stays at -1
    // if no pixel qualifies, which the return statement uses as its sign for empty.
    int left = surface.width(), top = surface.height(), right = -1, bottom = -1;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            // Pixels below about a quarter of full alpha are ignored, so that the faint fringe of
            // antialiased glyphs does not widen the box.
            if (surface.alpha(x, y) < 64) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right and bottom are the last painted column and row, so the size needs one more: ink in
    // column 5 alone has a width of 1, not 0.
    return right < 0 ? Rectangle<int>(0, 0, 0, 0) : Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
}

struct sPlacementCase {
    const char* name;
    // An int because combining two Alignment values with | gives one; the test casts it back for
    // setAlignment.
    int alignment;
    float scale;
};

TEST_P(cCanvasTextTest, RegionsPlaceTheirTextByAlignment) {
    const sPlacementCase cases[] = {
        {"left top", Alignment::Left | Alignment::Top, 1.0f},
        {"centre", Alignment::HCenter | Alignment::VCenter, 1.0f},
        {"right bottom", Alignment::Right | Alignment::Bottom, 1.0f},
        {"centre at scale 2", Alignment::HCenter | Alignment::VCenter, 2.0f},
    };
    for (const sPlacementCase& test : cases) {
        SCOPED_TRACE(test.name);
        cTestSurface surface;
        auto region = pinnedRegion(u"Ab");
        region->setAlignment(static_cast<Alignment>(test.alignment));
        region->setTextColor(Color4<float>(0, 0, 0, 1));
        // The box runs from 2 to 30 on both axes in unscaled units. The scale is applied by the
        // canvas, so at scale 2 the same box covers pixels 4 to 60.
        region->setBounds(Rectangle<float>(2, 2, 28, 28), false);
        canvas->setScale(test.scale);
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
        canvas->drawTextRegion(*region);
        canvas->endDraw();
        const Rectangle<int> ink = inkBox(surface);
        ASSERT_GT(ink.width, 0) << "the text was drawn";
        const int s = static_cast<int>(test.scale);
        // The four values are the free space between ink and box edge, in pixels. At scale 1, ink
        // from x = 3 with a width of 14 leaves 1 on the left and 30 - 17 = 13 on the right, which
        // reads as left aligned.
        const int left = ink.x - 2 * s;
        const int right = 30 * s - (ink.x + ink.width);
        const int top = ink.y - 2 * s;
        const int bottom = 30 * s - (ink.y + ink.height);
        // Left is what remains when neither of these two bits is set, so it needs no test of its
        // own; Top is treated likewise below.
        const int h = test.alignment & (Alignment::HCenter | Alignment::Right);
        if (h == Alignment::HCenter) {
            // Centring applies to the laid out text, not to its ink, and glyphs have uneven
            // margins. The tolerance therefore grows with the scale.
            EXPECT_NEAR(left, right, 3 * s);
        } else if (h == Alignment::Right) {
            EXPECT_LT(right, left);
        } else {
            EXPECT_LT(left, right);
        }
        if (test.alignment & Alignment::VCenter) {
            EXPECT_NEAR(top, bottom, 4 * s);
        } else if (test.alignment & Alignment::Bottom) {
            EXPECT_LT(bottom, top);
        } else {
            EXPECT_LT(top, bottom);
        }
    }
    canvas->setScale(1.0f);
}

TEST_P(cCanvasTextTest, EmptyInvisibleAndNegativeSizedRegionsDrawAsTheCanvasSays) {
    // Both regions share one surface, and their opaque red backgrounds would be easy to count. The
    // GDI+ run thus expects no paint from either the hidden region or the empty one.
    cTestSurface surface;
    auto empty = pinnedRegion(u"");
    empty->setBackgroundColor(Color4<float>(1, 0, 0, 1));
    auto hidden = pinnedRegion(u"hidden");
    hidden->setBackgroundColor(Color4<float>(1, 0, 0, 1));
    hidden->setVisible(false);
    canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
    canvas->drawTextRegion(*hidden);
    canvas->drawTextRegion(*empty);
    canvas->endDraw();
    // Only the Direct2D body frames an empty text.
    EXPECT_EQ(surface.paintedCount() > 0, !gdiplus());

    // A second surface, so that a frame painted above cannot be mistaken for glyphs.
    cTestSurface negative;
    auto text = pinnedRegion(u"Ab", -14);  // system fonts carry negative sizes
    text->setTextColor(Color4<float>(0, 0, 0, 1));
    canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), negative.context());
    canvas->drawTextRegion(*text);
    canvas->endDraw();
    EXPECT_GT(negative.paintedCount(), 0);
}

// A case pairs a region trimmed at a word with a region that should paint the very same pixels, so
// the cut is checked without asking the engine where it made it.
struct sWordTrimCase {
    const char* name;
    bool wrap;
    const char16_t* fitting;   // what the box is as wide as
    const char16_t* expected;  // drawn untrimmed, or trimmed at a character when no word fits
    TextTrimming expectedTrimming;
};

TEST_P(cCanvasTextTest, TrimmingAtAWordCutsAfterTheLastWholeWordThatFits) {
    const sWordTrimCase cases[] = {
        {"one line", false, u"an ox a\u2026", u"an ox\u2026", TextTrimming::None},
        {"the last wrapped line", true, u"an ox a\u2026", u"an ox\u2026", TextTrimming::None},
        {"not even the first word fits", false, u"a\u2026", u"an ox ambled", TextTrimming::EllipsisCharacter},
    };
    const auto draw = [&](cTextRegion& region, cTestSurface& surface) {
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
        canvas->drawTextRegion(region);
        canvas->endDraw();
    };
    for (const sWordTrimCase& test : cases) {
        SCOPED_TRACE(test.name);
        const Dimension2<int> box = canvas->measureText(*pinnedRegion(test.fitting));
        auto trimmed = pinnedRegion(u"an ox ambled");
        trimmed->setTrimming(TextTrimming::EllipsisWord);
        trimmed->setWordWrap(test.wrap);
        auto expected = pinnedRegion(test.expected);
        expected->setTrimming(test.expectedTrimming);
        // Colour and box are set in one loop for both regions, which leaves trimming, wrapping and
        // text as the possible causes of a differing pixel.
        for (cTextRegion* region : {trimmed.get(), expected.get()}) {
            region->setTextColor(Color4<float>(0, 0, 0, 1));
            region->setBounds(Rectangle<float>(2, 2, static_cast<float>(box.width), static_cast<float>(box.height)),
                              false);
        }
        cTestSurface trimmedSurface;
        cTestSurface expectedSurface;
        draw(*trimmed, trimmedSurface);
        draw(*expected, expectedSurface);
        // Two blank surfaces would match perfectly, so the expected drawing must have ink before
        // the comparison means anything.
        ASSERT_GT(inkBox(expectedSurface).width, 0);
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) differing += trimmedSurface.pixel(x, y) != expectedSurface.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// The kind's name becomes part of the test name, so a failure tells which canvas it came from.
INSTANTIATE_TEST_SUITE_P(Canvases, cCanvasTextTest, testing::Values(Kind::D2D, Kind::GDIPlus),
                         [](const testing::TestParamInfo<Kind>& info) { return canvasTest::kindName(info.param); });

TEST(cD2DTextTest, NoAlignmentBitsCentreTheTextInTheBoxBothWays) {
    cTestSurface surface;
    zemGraphics::cD2DGraphics2D canvas(Dimension2<int>(64, 64), false);
    auto region = pinnedRegion(u"Ab");
    region->setAlignment(static_cast<Alignment>(0));
    region->setTextColor(Color4<float>(0, 0, 0, 1));
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
    // drawText takes the box from its arguments rather than from the region's bounds, so the text
    // is placed between 4 and 60 on both axes.
    canvas.drawText(*region, zemMath::Point2<float>(4, 4), Dimension2<float>(56, 56));
    canvas.endDraw();
    const Rectangle<int> ink = inkBox(surface);
    ASSERT_GT(ink.width, 0);
    EXPECT_NEAR(ink.x - 4, 60 - (ink.x + ink.width), 3);
    // The free space above and below may differ by 4, because neither "A" nor "b" reaches below
    // the baseline and the ink sits off the middle of its line.
    EXPECT_NEAR(ink.y - 4, 60 - (ink.y + ink.height), 4);
}

TEST(cD2DTextTest, ASpaceIsAsWideAsTheSpaceBetweenTwoDots) {
    zemGraphics::cD2DGraphics2D canvas(Dimension2<int>(64, 64), false);
    const auto boxes = canvas.characterBounds(*pinnedRegion(u"a b"));
    ASSERT_EQ(boxes.size(), 3u);
    // The width of a space is found by subtraction: if ".." ends at 6 and ". ." at 9, the space is
    // 3. It must match the box of a space between letters, so the box cannot be just a gap left
    // over from neighbouring ink.
    const float dots = static_cast<float>(canvas.caretOffsets(*pinnedRegion(u"..")).back());
    const float spaced = static_cast<float>(canvas.caretOffsets(*pinnedRegion(u". .")).back());
    EXPECT_FLOAT_EQ(boxes[1].width, spaced - dots);
    EXPECT_FLOAT_EQ(boxes[2].x, boxes[0].width + boxes[1].width);
}

TEST(cTextEngineTest, UnitsMapToBytesWithoutSplittingPairs) {
    // The units mix one, two and four byte characters with a high surrogate that has no partner,
    // since "z" follows it. Such a unit still needs bytes of its own, or later positions would
    // slip.
    const char16_t text[] = {u'a', 0x00E9, 0xD83D, 0xDE00, 0xD800, u'z'};
    const zemGraphics::detail::cUtf16Map map(std::u16string_view(text, 6));
    // a (1 byte), é (2), the pair (4), a lone surrogate as U+FFFD (3), z (1).
    EXPECT_EQ(map.unitCount(), 6);
    EXPECT_EQ(map.utf8().size(), 11u);
    // Unit 3 is the second half of the pair and maps to byte 3 like the first half, so a cut there
    // drops the pair whole. Unit 4 then starts at 3 + 4 = 7, and unit 6 is the end, equal to the
    // byte count.
    const int expected[] = {0, 1, 3, 3, 7, 10, 11};
    for (int unit = 0; unit <= 6; ++unit) EXPECT_EQ(map.byteOfUnit(unit), expected[unit]) << unit;
    EXPECT_TRUE(map.isTrailingHalf(3));
    EXPECT_FALSE(map.isTrailingHalf(2));
    // The pair occupies bytes 3 to 6, so byte 5 goes back to unit 2, while byte 7 already belongs
    // to the lone surrogate.
    EXPECT_EQ(map.unitOfByte(5), 2) << "inside the pair: its first half";
    EXPECT_EQ(map.unitOfByte(7), 4);
}

TEST(cTextEngineTest, EllipsesAppearOnlyWhenTextDoesNotFit) {
    const cFont font(cString(canvasTest::pinnedFamily), -12, false, false);
    zemGraphics::detail::cTextLayout layout(font);
    layout.setText(cString("Lumivor anatomy explorer"));
    // Read before an ellipsis is set, because width() afterwards gives the shortened width.
    const float full = layout.width();
    layout.setEllipsis(zemGraphics::detail::Ellipsis::End, full / 2, -1);
    EXPECT_TRUE(layout.isEllipsized());
    EXPECT_LE(layout.width(), full / 2);
    // The same layout is used again with more room than it needs: a new limit must be judged
    // against the whole text, not against what the earlier trimming left.
    layout.setEllipsis(zemGraphics::detail::Ellipsis::End, full + 10, -1);
    EXPECT_FALSE(layout.isEllipsized());
}

TEST(cTextEngineTest, TrimmedRegionsStayInsideTheirBox) {
    for (TextTrimming trimming : {TextTrimming::EllipsisCharacter, TextTrimming::EllipsisWord, TextTrimming::EllipsisPath}) {
        SCOPED_TRACE(static_cast<int>(trimming));
        cTestSurface surface;
        auto region = pinnedRegion(u"Lumivor anatomy explorer");
        region->setTrimming(trimming);
        region->setTextColor(Color4<float>(0, 0, 0, 1));
        // The box spans x = 4 to 44. The ink may end at 45, one pixel beyond for antialiasing, and
        // must be wider than 20, half the box, so that an ellipsis alone would not pass.
        region->setBounds(Rectangle<float>(4, 4, 40, 20), false);
        zemGraphics::cGDIPlusGraphics2D canvas(Dimension2<int>(64, 64), false);
        canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
        canvas.drawTextRegion(*region);
        canvas.endDraw();
        const Rectangle<int> ink = inkBox(surface);
        EXPECT_GT(ink.width, 20);
        EXPECT_LE(ink.x + ink.width, 45);
    }
}

}  // namespace
