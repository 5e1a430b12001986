/*
 * Checks how a text node turns its text region, font and optional icon into the image of its
 * texture. Changes to the region or its font only mark the node through needsUpdate; the next
 * texture() call draws and clears the mark, while updateTexture draws at once. Expected sizes come
 * from measuring the same text on a separate canvas. The last tests cover hits on the icon and the
 * node's listening to a font that it shares with others.
 */
#include "scene/nodes/cText.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cFont.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cMultipleResolutionImage.h"
#include "core/math/TransformT.h"
#include "scene/hits/HitTypeInfo.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cTexture.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

// Fontconfig, below the canvas's text layout, keeps its configuration and
// caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using zemCore::cString;
using zemGraphics::cFont;
using zemGraphics::cText;
using zemGraphics::cTextRegion;
using zemGraphics::cTexture;
using zemImaging::cImage;
using zemImaging::PixelFormat;
using zemMath::Dimension2;
using zemMath::Rectangle;

// Installed with fonts-liberation2 (tools/packages.txt); the tests compare
// with what the canvas measures in the same face, never with fixed pixels.
constexpr const char* pinnedFamily = "Liberation Sans";

// Every call makes a new font object, so two nodes share a font only where a test hands over the
// same pointer.
std::shared_ptr<cFont> pinnedFont(int size) {
    return std::make_shared<cFont>(cString(pinnedFamily), size, false, false);
}

// The node comes back marked but not yet drawn, because setting the region's font and text marks
// it.
std::shared_ptr<cText> textNode(const char16_t* text, int size = -24) {
    auto node = cText::create();
    node->textRegion().setFont(pinnedFont(size));
    node->textRegion().setText(cString(text));
    return node;
}

// The frame the canvas gives a copy of the node's region with open bounds.
Dimension2<int> measured(const cTextRegion& region, const char16_t* text) {
    // Measuring works on a copy because setting text on the node's own region would mark the node
    // and spoil the needsUpdate checks.
    cTextRegion probe(region);
    probe.setText(cString(text));
    probe.setBounds(Rectangle<float>(0, 0, 0, 0), false);
    // The canvas is only used for measuring, so a size of zero is enough.
    auto canvas = zemGraphics::cD2DGraphics2D::create(Dimension2<int>(0, 0), true);
    const Rectangle<int> frame = canvas->textRect(probe, canvas->measureText(probe));
    return {frame.width, frame.height};
}

// The colour arguments follow the byte order of a BGRA pixel, so filled(4, 0, 0, 255) is a red
// square of side 4 and filled(8, 0, 255, 0) a green one of side 8.
std::shared_ptr<cImage> filled(unsigned side, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    auto image = std::make_shared<cImage>(Dimension2<unsigned>(side, side), PixelFormat::BGRA, 0, nullptr);
    const std::uint8_t pixel[4] = {blue, green, red, 255};
    image->fill(pixel);
    return image;
}

// The bounding box of the pixels of one opaque primary colour (channel 0
// blue, 1 green, 2 red of the BGRA image); empty when there are none.
Rectangle<int> boxOf(const cImage& image, int channel) {
    // The first matching pixel replaces all four start values. If none matches, right stays -1,
    // which marks the empty result below.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        for (std::uint32_t x = 0; x < image.width(); ++x) {
            std::uint8_t p[4];
            image.getPixel(x, y, p);
            // One strong channel is not enough: the other two must stay at 60 or below. This keeps
            // white glyphs out of the box, as well as icon edge pixels that are blended or partly
            // transparent.
            bool match = p[3] > 200 && p[channel] > 200;
            for (int other = 0; other < 3; ++other)
                if (other != channel && p[other] > 60) match = false;
            if (!match) continue;
            left = std::min(left, static_cast<int>(x));
            top = std::min(top, static_cast<int>(y));
            right = std::max(right, static_cast<int>(x));
            bottom = std::max(bottom, static_cast<int>(y));
        }
    }
    // The edges are inclusive, hence the added 1: columns 8 to 21 give a width of 14.
    return right < 0 ? Rectangle<int>(0, 0, 0, 0) : Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
}

TEST(cTextTest, NewNodeHoldsAnEmptyClampedTextureAndIsNotMarked) {
    const auto node = cText::create();
    EXPECT_FALSE(node->needsUpdate);
    EXPECT_EQ(node->nodeType(), zemGraphics::NodeType::Text);
    const std::shared_ptr<cTexture> texture = node->texture();
    ASSERT_TRUE(texture && texture->image());
    EXPECT_EQ(texture->image()->width(), 0u);
    EXPECT_EQ(texture->image()->pixelFormat(), PixelFormat::BGRA);
    EXPECT_EQ(texture->wrapS, zemGraphics::TextureWrap::Clamp);
    EXPECT_EQ(texture->wrapT, zemGraphics::TextureWrap::Clamp);
    EXPECT_EQ(texture->mipmapLevels, 0);
    EXPECT_EQ(texture->updateMode, 2);
    // The texture is reached as an attached node of the text, and it is the only one.
    EXPECT_EQ(node->attachedNodes(), (std::vector<std::shared_ptr<zemGraphics::cNode>>{texture}));
    EXPECT_EQ(node->textRegion().alignment(), zemGraphics::Left | zemGraphics::Bottom);

    EXPECT_TRUE(node->describe("", cString("\n")).isEmpty());
    const zemGraphics::NodeProperties properties = node->properties(true);
    ASSERT_EQ(properties.size(), 6u);
    EXPECT_EQ(properties[3].first, cString("text"));
    EXPECT_TRUE(properties[3].second.isEmpty());
    EXPECT_EQ(properties[4], std::make_pair(cString("backfaceVisible"), cString("false")));
    EXPECT_EQ(properties[5], std::make_pair(cString("backfaceText"), cString("false")));
}

TEST(cTextTest, ChangedTextIsDrawnOnceAtTheNextTextureCall) {
    const auto node = textNode(u"Lumivor");
    EXPECT_TRUE(node->needsUpdate);
    // This texture() call does the drawing. The image pointer is kept because later redraws change
    // the same image object, which the listener and the width check below depend on.
    const std::shared_ptr<cImage> image = node->texture()->image();
    EXPECT_FALSE(node->needsUpdate);
    const Dimension2<int> frame = measured(node->textRegion(), u"Lumivor");
    EXPECT_EQ(image->width(), static_cast<unsigned>(frame.width));
    EXPECT_EQ(image->height(), static_cast<unsigned>(frame.height));

    int drawn = 0;
    image->imageChanged.addListener(1, [&](cImage*, unsigned, unsigned) { ++drawn; });
    node->textRegion().setText(cString(u"Lumivor anatomy"));
    EXPECT_TRUE(node->needsUpdate);
    // Setting the text has only marked the node; the image is untouched until texture() is called.
    EXPECT_EQ(drawn, 0);
    node->texture();
    EXPECT_FALSE(node->needsUpdate);
    // One drawing may report more than one change to the image, so the count is remembered instead
    // of being compared with 1.
    const int afterFirst = drawn;
    EXPECT_GT(afterFirst, 0);
    EXPECT_GT(image->width(), static_cast<unsigned>(frame.width));
    // With no change in between, this call must leave the image alone, so the count stays where it
    // was.
    node->texture();
    EXPECT_EQ(drawn, afterFirst);
}

TEST(cTextTest, DrawsTheTextOnATransparentGround) {
    const auto node = textNode(u"Wy");
    // The reference stays valid after the temporary pointers are gone, because the node keeps its
    // texture and the texture keeps the image.
    const cImage& image = *node->texture()->image();
    ASSERT_GT(image.width(), 0u);
    bool seeThrough = false, glyph = false;
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        for (std::uint32_t x = 0; x < image.width(); ++x) {
            std::uint8_t p[4];
            image.getPixel(x, y, p);
            if (p[3] == 0) seeThrough = true;
            // A new region's text colour is white, so a pixel inside a glyph is high in all four
            // channels.
            if (p[3] > 200 && p[0] > 200 && p[1] > 200 && p[2] > 200) glyph = true;
        }
    }
    EXPECT_TRUE(seeThrough);
    EXPECT_TRUE(glyph);
    // Said of the image too: the renderer blends only images that say so.
    EXPECT_TRUE(image.hasTransparency());
}

TEST(cTextTest, IconTakesASquareOfTheTextsHeightRightOfTheText) {
    const auto node = textNode(u"Lumivor");
    node->icon = filled(4, 0, 0, 255);
    // The icon is set after the text, and the test draws explicitly instead of relying on the icon
    // to mark the node.
    node->updateTexture();

    const Dimension2<int> frame = measured(node->textRegion(), u"Lumivor");
    ASSERT_GT(frame.height, 16) << "the pinned font leaves room for an icon";
    // The icon has a margin of 8 pixels on each side within a square as high as the text. A frame
    // 30 high gives an icon of 14.
    EXPECT_EQ(node->iconSize, frame.height - 16);
    const cImage& image = *node->texture()->image();
    // The square is added to the right of the text: text 100 wide and 30 high gives an image 130
    // wide and 30 high.
    ASSERT_EQ(image.width(), static_cast<unsigned>(frame.width + frame.height));
    ASSERT_EQ(image.height(), static_cast<unsigned>(frame.height));

    // Red where the icon lies: its right edge and top 8 pixels in.
    const Rectangle<int> icon = boxOf(image, 2);
    // In that example the icon starts at 130 - 14 - 8 = 108. The comparisons allow a pixel or two
    // because the 4 x 4 picture is scaled and its edges may blend.
    const int expectedLeft = static_cast<int>(image.width()) - node->iconSize - 8;
    EXPECT_NEAR(icon.x, expectedLeft, 1);
    EXPECT_NEAR(icon.y, 8, 1);
    EXPECT_NEAR(icon.width, node->iconSize, 2);
    EXPECT_NEAR(icon.height, node->iconSize, 2);
}

TEST(cTextTest, IconAloneTakesTheSquareOfALineOfText) {
    const auto node = textNode(u"");
    node->icon = filled(4, 0, 0, 255);
    node->updateTexture();

    // The node's text is empty, so the height of a line is taken from other text in the same font.
    const int line = measured(node->textRegion(), u"Wy").height;
    EXPECT_EQ(node->iconSize, line - 16);
    const cImage& image = *node->texture()->image();
    EXPECT_EQ(image.width(), static_cast<unsigned>(line));
    EXPECT_EQ(image.height(), static_cast<unsigned>(line));
    // Finding the line height must leave no text behind in the region, and drawing the icon alone
    // must clear the mark as drawing text does.
    EXPECT_TRUE(node->textRegion().text().isEmpty());
    EXPECT_FALSE(node->needsUpdate);
    // Without text the square starts at the left edge of the image, so only the margin lies before
    // the icon.
    EXPECT_NEAR(boxOf(image, 2).x, 8, 1);
}

TEST(cTextTest, MultipleResolutionIconDrawsItsFirstVariant) {
    const auto node = textNode(u"Lumivor");
    // The base picture is red and the added variant green, so the colour found in the image tells
    // which of the two was drawn.
    auto icon = std::make_shared<zemImaging::cMultipleResolutionImage>(*filled(4, 0, 0, 255));
    icon->addResolution(0, filled(8, 0, 255, 0));
    node->icon = icon;
    node->updateTexture();
    const cImage& image = *node->texture()->image();
    EXPECT_GT(boxOf(image, 1).width, 0);  // green: the variant
    EXPECT_EQ(boxOf(image, 2).width, 0);  // no red: not the base picture
}

TEST(cTextTest, EmptyTextWithoutIconIsMeasuredOnlyOnceUntilItChanges) {
    const auto node = textNode(u"Lumivor");
    // The node is drawn with text first, so the zero size below shows that an old picture is
    // dropped and not merely that none was made.
    ASSERT_GT(node->texture()->image()->width(), 0u);

    node->textRegion().setText(cString());
    EXPECT_TRUE(node->needsUpdate);
    const cImage& image = *node->texture()->image();
    EXPECT_EQ(image.width(), 0u);
    EXPECT_EQ(image.height(), 0u);
    // Nothing to draw: later texture calls need not measure again.
    EXPECT_FALSE(node->needsUpdate);

    // The empty state is not final: new text marks the node again and brings the image back.
    node->textRegion().setText(cString(u"Lumivor"));
    EXPECT_TRUE(node->needsUpdate);
    EXPECT_GT(node->texture()->image()->width(), 0u);
}

TEST(cTextTest, SetTextRegionCopiesValuesAndSharesTheFont) {
    const auto node = cText::create();
    // The alignment differs from the Left and Bottom of a new node, so the later check shows that
    // it was copied.
    cTextRegion source(zemGraphics::HCenter);
    source.setText(cString(u"Pin 1"));
    source.setTextColor({1, 0, 0, 1});
    source.setFont(pinnedFont(-14));

    node->setTextRegion(source);
    EXPECT_TRUE(node->needsUpdate);
    EXPECT_EQ(node->textRegion().text(), cString(u"Pin 1"));
    EXPECT_EQ(node->textRegion().alignment(), zemGraphics::HCenter);
    EXPECT_EQ(node->textRegion().textColor().green, 0.0f);
    // Pointers are compared here: the node's region holds the same font object, while text, colour
    // and alignment are values of its own.
    EXPECT_EQ(node->textRegion().font(), source.font());

    // Drawing clears the mark, so the next check sees only what the change to the source region
    // does.
    node->texture();
    source.setText(cString(u"Pin 2"));
    EXPECT_FALSE(node->needsUpdate);
    EXPECT_EQ(node->textRegion().text(), cString(u"Pin 1"));

    // The shared font is the node's font too.
    source.font()->setSize(-18);
    EXPECT_TRUE(node->needsUpdate);

    // The mark is still set from the font change and has to be cleared before word wrap can be
    // seen to set it.
    node->texture();
    node->textRegion().setWordWrap(true);
    EXPECT_TRUE(node->needsUpdate);
}

TEST(cTextTest, FollowsTheFontThatTheRegionHoldsNow) {
    const auto node = textNode(u"Lumivor");
    // The test keeps its own pointer to the old font, so that font outlives its replacement and
    // can still be changed.
    const std::shared_ptr<cFont> old = node->textRegion().font();
    const std::shared_ptr<cFont> replacement = pinnedFont(-12);
    node->textRegion().setFont(replacement);
    EXPECT_TRUE(node->needsUpdate);
    node->texture();

    // The region no longer holds this font, so the node must have stopped listening to it when the
    // new one was set.
    old->setBold(true);
    EXPECT_FALSE(node->needsUpdate);
    // Each change gives the replacement a value it does not have yet: it starts neither bold nor
    // italic, at size -12.
    const struct {
        const char* what;
        void (*change)(cFont&);
    } changes[] = {
        {"bold", [](cFont& font) { font.setBold(true); }},
        {"italic", [](cFont& font) { font.setItalic(true); }},
        {"family", [](cFont& font) { font.setFamily(cString("DejaVu Sans")); }},
        {"size", [](cFont& font) { font.setSize(-20); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // The mark left by the previous row must be cleared, or every row after the first would
        // pass without its change being noticed.
        node->texture();
        c.change(*replacement);
        EXPECT_TRUE(node->needsUpdate);
    }
}

TEST(cTextTest, HitIsOnTheIconOnlyInsideTheIconsSquare) {
    // An image drawn 130 wide with a 14-pixel icon: the square of icon and
    // margins starts at pixel 100.
    struct sCase {
        bool icon;
        std::int32_t iconSize;
        float u;
        bool onIcon;
    };
    // The square is 14 + 2 * 8 = 30 wide and starts at 130 - 30 = 100. A u of 0.77 falls at 100.1
    // and hits; 0.76 falls at 98.8 and misses. In the last row the margins alone would span 114 to
    // 130 and 0.99 falls at 128.7, yet an icon of size 0 is never hit.
    const sCase cases[] = {
        {true, 14, 0.95f, true},  {true, 14, 0.5f, false},  {true, 14, 0.77f, true},  // pixel 100
        {true, 14, 0.76f, false},                                                     // pixel 98
        {false, 14, 0.95f, false}, {true, 0, 0.99f, false},
    };
    const auto node = cText::create();
    node->hitObjectId = 42;
    node->hitGroupId = 1;
    const auto query = std::make_shared<zemGraphics::HitTypeInfo>(zemMath::TransformT<float>());
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u << ", icon " << c.icon << ", size " << c.iconSize);
        // Bounds and icon size are set by hand in place of a drawing, so the numbers do not depend
        // on the font.
        node->textRegion().setBounds(Rectangle<float>(0, 0, 130, 30), true);
        node->icon = c.icon ? filled(4, 0, 0, 255) : nullptr;
        node->iconSize = c.iconSize;
        const std::unique_ptr<zemGraphics::TextHit> hit =
            node->createTextHit(3.0f, zemMath::Vector3<float>(1, 2, 3), zemMath::Vector2<float>(c.u, 0.5f), query);
        EXPECT_EQ(hit->onIcon, c.onIcon);
        // Apart from onIcon, the hit carries the distance, query and texture coordinate it was
        // given and the ids set on the node.
        EXPECT_EQ(hit->node(), node);
        EXPECT_EQ(hit->hitTypeInfo(), query);
        EXPECT_EQ(hit->distance(), 3.0f);
        EXPECT_EQ(hit->textureCoordinate.x, c.u);
        EXPECT_EQ(hit->object(), 42);
        EXPECT_EQ(hit->group(), 1);
    }
}

TEST(cTextTest, DestroyedNodeLeavesTheSharedFont) {
    const std::shared_ptr<cFont> font = pinnedFont(-12);
    {
        // The node lives only in this block, while the font is also held outside and survives it.
        const auto node = cText::create();
        node->textRegion().setFont(font);
    }
    font->setSize(-13);  // no listener of the dead node may run
    EXPECT_EQ(font->size(), -13);
}

}  // namespace
