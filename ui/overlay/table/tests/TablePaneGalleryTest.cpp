/*
 * Draws list and tree panes into offscreen canvases and compares the pictures pixel by pixel. The
 * two drawing helpers each make a new canvas, renderer and pane, set the pane up, lay it out, draw
 * it and copy the pixels out. The tests draw a baseline first and then count the pixels that
 * differ from it inside the area where a look belongs. For lists that area comes from the pane's
 * own geometry after drawing; for trees it is given in fixed numbers. The list helper also swaps
 * the current theme, which is shared state, and puts the old one back at the end.
 */
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/overlay/table/tests/TablePaneTestSupport.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// List panes in their looks, in both Windows themes, one 64 x 64 picture
// each; the index strip needs 60 pixels of margin plus its letters, so its
// pictures are taller. With LUMIVOR_SNAPSHOTS set to a folder the pictures
// are written there as "<theme>-<entry>.png" for a person to look at; the
// tests probe that each look changes the picture where it belongs.
namespace {

using zemMath::Rectangle;
using zemUI::IndexPath;

constexpr int kListGallerySize = 64;
// Room for every letter of the strip.
constexpr int kIndexGalleryWidth = 120;
// Shared among 26 letters this comes to about 15 pixels each.
constexpr int kIndexGalleryHeight = 400;

// A source whose answers follow from the row number, so neighbouring rows show different states:
// row 0 is unchecked and off, row 1 checked and on, row 2 unchecked and mixed.
class cListGallerySource : public zemUI::cTableListDataSource {
public:
    // The text in column 0 is the same for all rows, which suits a button; in a later column row 3
    // reads "Rib 3".
    zemCore::cString getText(const IndexPath& path, std::int32_t column) override {
        return zemCore::cString(column == 0 ? "Go" : "Rib " + std::to_string(path.back()));
    }
    // Twelve rows would fit into 64 pixels only at about 5 pixels each, so the list is longer than
    // the pane and the indicator cases have a thumb to look at.
    std::size_t numberOfRows() override { return 12; }
    bool isChecked(const IndexPath& path, std::int32_t) override { return path.back() % 2 == 1; }
    std::int32_t getToggleState(const IndexPath& path, std::int32_t) override {
        return static_cast<std::int32_t>(path.back() % 3);
    }
};

// The pointer and drag state the pointer handling would set.
class cListGalleryPane : public zemUI::cOverlayControlTableListPane {
public:
    // This and the setters below write the pane's fields and do nothing else, so they have to be
    // called before the pane is drawn.
    void pointAtThumb() { pointerOverThumb = true; }
    void pressThumb() { thumbPressed = true; }
    // The title is a number counted from 0, so 2 means the third title of the strip.
    void pointAtIndexTitle(std::int32_t title) {
        pointerOverIndexStrip = true;
        highlightedIndexTitle = title;
    }
    // The second number is the row that the dragged one would go in front of: (0, 2) drops row 0
    // between rows 1 and 2.
    void dragRow(std::int64_t row, std::int64_t before) {
        dragging = true;
        dragSourceRow = row;
        insertBeforeRow = before;
    }
};

using ListGalleryEntry = std::function<void(cListGalleryPane& pane)>;

// A picture with its pixels in a known layout, BGRA with the top row first, so that y counts
// downwards as it does in the pane.
struct sListGalleryPicture {
    explicit sListGalleryPicture(int w = kListGallerySize, int h = kListGallerySize)
        : width(w), height(h), image(zemImaging::RowOrder::TopDown,
                                     {static_cast<unsigned>(w), static_cast<unsigned>(h)},
                                     zemImaging::PixelFormat::BGRA, 0) {}

    int width;
    int height;
    zemImaging::cImage image;

    // Packs a pixel as 0xRRGGBB: the bytes 10, 20, 30 (hex) in memory become 0x302010. Alpha is
    // left out, so pixels that differ in nothing else count as equal. Rows are stepped by
    // rowBytes, which may be more than width times 4. The caller keeps x and y inside the picture.
    std::uint32_t at(int x, int y) const {
        const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    // Pixels inside the area that differ from the other picture.
    int differingIn(const sListGalleryPicture& other, const Rectangle<int>& area) const {
        int count = 0;
        // The area is cut to this picture: in a height of 64, an area from 44 with a height of 22
        // ends at 64 and not 66. The other picture must be at least as large, since its size is
        // not looked at. An area wholly outside gives 0, which fails a test that expects a
        // difference.
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height); ++y)
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, width); ++x)
                count += at(x, y) != other.at(x, y) ? 1 : 0;
        return count;
    }
};

// A borderless text column of rows.
void plainListPane(cListGalleryPane& pane) {
    // The baseline and most looks start from this pane, so what an entry adds afterwards is what
    // makes its picture differ. The column has the automatic width and takes the room left over.
    pane.setShowsColumnHeader(false);
    pane.addColumn(std::make_shared<zemUI::cTableColumn>(3, "Name"));
}

// Draws one look and returns its picture. With kept given, the caller also gets the pane, already
// laid out, to ask where things are.
sListGalleryPicture drawListGalleryEntry(const std::string& themeName,
                                         const std::shared_ptr<zemUI::cOverlayControlTheme>& theme,
                                         const std::string& name, const ListGalleryEntry& entry,
                                         std::shared_ptr<cListGalleryPane>* kept = nullptr,
                                         int width = kListGallerySize, int height = kListGallerySize) {
    // Template pictures (the drag handle) take their tint from the current
    // theme.
    zemUI::cOverlayControlTheme* savedTheme = zemUI::getCurrentTheme();
    // The pointer handed over is a plain one; the caller's shared pointer keeps the theme alive
    // until the saved theme is put back.
    zemUI::setCurrentTheme(theme.get());
    auto canvas = zemGraphics::cD2DGraphics2D::create({width, height}, true);
    auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
    auto pane = std::make_shared<cListGalleryPane>();
    pane->setBounds({0, 0, width, height});
    pane->setCustomTheme(theme);
    // The source goes in before the entry runs, so that an entry which selects or drags rows works
    // on rows that exist.
    pane->setDataSource(std::make_shared<cListGallerySource>());
    entry(*pane);
    // Layout waits for the entry, because the columns, header and styles it sets decide where
    // things go.
    pane->layout(*renderer);
    canvas->beginDraw({0, 0, width, height});
    pane->drawInto(*renderer, true, 1.0f, {0, 0});
    canvas->endDraw();
    sListGalleryPicture picture(width, height);
    // Direct2D may hold drawing back until the end of the draw, so the pixels are copied after
    // endDraw.
    canvas->copyOffscreenOutputToImage(picture.image);
    // The file is written before the caller compares anything, so the picture of a failing look
    // can be viewed too. The selection look in the light theme becomes "light-list-selection.png".
    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
        const std::filesystem::path path = std::filesystem::path(folder) / (themeName + "-list-" + name + ".png");
        zemImaging::writeImageToPath(picture.image, zemCore::cString(path.string().c_str()), 0);
    }
    zemUI::setCurrentTheme(savedTheme);
    // The pane outlives the canvas and renderer made here, so callers use it for its geometry and
    // do not draw with it again.
    if (kept) *kept = pane;
    return picture;
}

// Each look is compared with the plain pane of the same theme, and at least one pixel must differ
// in the area the case names.
TEST(TablePaneGalleryTest, ShowsEachLookWhereItBelongs) {
    struct sListGalleryCase {
        const char* name;
        ListGalleryEntry entry;
        // The area of the picture that must differ from the plain pane, in
        // the pane's terms once it is drawn.
        std::function<Rectangle<float>(cListGalleryPane&)> area;
    };
    const auto rowArea = [](std::int64_t row) {
        // The row is captured by value, because the returned function runs after rowArea itself
        // has returned.
        return [row](cListGalleryPane& pane) { return pane.rowRect(row, 0, true); };
    };
    const std::vector<sListGalleryCase> cases = {
        {"cells",
         [](cListGalleryPane& pane) {
             // The three fixed widths add up to 44 and are minimums, so the text column gets at
             // most 20 of the 64 pixels. Unlike the other entries, this one leaves the column
             // header on, and the header band is what the case probes; the plain pane has rows
             // there.
             pane.addColumn(std::make_shared<zemUI::cTableColumn>(0, "B", 16.0f));
             pane.addColumn(std::make_shared<zemUI::cTableColumn>(1, "C", 14.0f));
             pane.addColumn(std::make_shared<zemUI::cTableColumn>(2, "T", 14.0f));
             pane.addColumn(std::make_shared<zemUI::cTableColumn>(3, "Name"));
         },
         [](cListGalleryPane& pane) { return Rectangle<float>(0, 0, 64, pane.getHeaderHeight()); }},
        {"selection",
         [](cListGalleryPane& pane) {
             plainListPane(pane);
             pane.setSelectionMode(1);
             pane.setSelection({IndexPath(1)});
         },
         rowArea(1)},
        {"check-style",
         [](cListGalleryPane& pane) {
             plainListPane(pane);
             pane.setSelectionMode(2);
             pane.setSelectionStyle(1);
             pane.setSelection({IndexPath(0)});
         },
         [](cListGalleryPane& pane) { return Rectangle<float>(0, 0, pane.checkColumnWidth(), 64); }},
        {"indicator-hover",
         [](cListGalleryPane& pane) {
             plainListPane(pane);
             // The rows are those of the plain pane, so the thumb has the same place in both
             // pictures and the difference has to come from its look.
             pane.pointAtThumb();
         },
         [](cListGalleryPane& pane) { return pane.thumbRect(); }},
        {"indicator-pressed",
         [](cListGalleryPane& pane) {
             plainListPane(pane);
             pane.pressThumb();
         },
         [](cListGalleryPane& pane) { return pane.thumbRect(); }},
        {"drag",
         [](cListGalleryPane& pane) {
             plainListPane(pane);
             pane.setShowsDragHandle(true);
             // Row 0 is held over the gap before row 2, which puts the insertion mark at the top
             // edge of row 2.
             pane.dragRow(0, 2);
         },
         [](cListGalleryPane& pane) {
             // A band of three pixel rows around that edge: with row 2 starting at 44 it covers
             // 43, 44 and 45.
             const Rectangle<float> row = pane.rowRect(2, 0, true);
             return Rectangle<float>(0, row.y - 1, 64, 3);
         }},
    };
    const std::vector<std::pair<std::string, std::shared_ptr<zemUI::cOverlayControlTheme>>> themes = {
        {"light", std::make_shared<zemUI::cOverlayControlWindowsTheme>()},
        {"dark", std::make_shared<zemUI::cOverlayControlWindowsDarkTheme>()},
    };
    for (const auto& [themeName, theme] : themes) {
        // Each theme needs a baseline of its own, since against the other theme's colours nearly
        // the whole picture would differ.
        const sListGalleryPicture plain = drawListGalleryEntry(themeName, theme, "plain", plainListPane);
        for (const auto& c : cases) {
            SCOPED_TRACE(themeName + " " + c.name);
            std::shared_ptr<cListGalleryPane> pane;
            const sListGalleryPicture picture = drawListGalleryEntry(themeName, theme, c.name, c.entry, &pane);
            // The area is asked for after drawing, when the pane has been laid out. The casts
            // below cut fractions off, so a width of 7.5 is probed as 7.
            const Rectangle<float> area = c.area(*pane);
            EXPECT_GT(picture.differingIn(plain, {static_cast<int>(area.x), static_cast<int>(area.y),
                                                  static_cast<int>(area.width), static_cast<int>(area.height)}),
                      0);
        }
    }
}

// The index strip at the pane's side, plain and with the pointer over a
// letter, in a picture tall enough for every letter.
TEST(TablePaneGalleryTest, ShowsTheIndexStripAndItsHighlightedLetter) {
    const std::vector<std::pair<std::string, std::shared_ptr<zemUI::cOverlayControlTheme>>> themes = {
        {"light", std::make_shared<zemUI::cOverlayControlWindowsTheme>()},
        {"dark", std::make_shared<zemUI::cOverlayControlWindowsDarkTheme>()},
    };
    for (const auto& themed : themes) {
        // Plain references instead of structured bindings, which a C++17 lambda such as draw below
        // cannot capture.
        const std::string& themeName = themed.first;
        const std::shared_ptr<zemUI::cOverlayControlTheme>& theme = themed.second;
        SCOPED_TRACE(themeName);
        // Gives the three pictures one theme and one size, which differingIn relies on.
        const auto draw = [&](const char* name, const ListGalleryEntry& entry,
                              std::shared_ptr<cListGalleryPane>* kept = nullptr) {
            return drawListGalleryEntry(themeName, theme, name, entry, kept, kIndexGalleryWidth,
                                        kIndexGalleryHeight);
        };
        const sListGalleryPicture plain = draw("index-plain", plainListPane);
        // Filled from the strip picture alone. The highlighted picture has a pane of its own with
        // the same setup and size, so this pane's geometry serves for both.
        std::shared_ptr<cListGalleryPane> pane;
        const sListGalleryPicture strip = draw(
            "index-strip",
            [](cListGalleryPane& p) {
                plainListPane(p);
                p.setShowsIndexStrip(true);
            },
            &pane);
        const sListGalleryPicture highlighted = draw("index-strip-highlighted", [](cListGalleryPane& p) {
            plainListPane(p);
            p.setShowsIndexStrip(true);
            p.pointAtIndexTitle(2);
        });
        // A wrong count ends the test at once, as the letter spacing below means little without
        // the 26 titles.
        ASSERT_EQ(pane->getIndexTitles().size(), 26u);
        int skip = 0;
        // The call also fills skip, which stays 0 as long as no letter has to be left out for lack
        // of height.
        EXPECT_GE(pane->indexLetterSpacing(skip), 0.0f);
        EXPECT_EQ(skip, 0) << "every letter fits";
        const Rectangle<float> s = pane->indexStripRect();
        const Rectangle<int> area{static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.width),
                                  static_cast<int>(s.height)};
        // First the strip must appear, then the highlight must change it. The last comparison
        // covers what lies left of the strip and allows no differing pixel; it works because the
        // two panes differ in nothing but the pointer state.
        EXPECT_GT(strip.differingIn(plain, area), 0);
        EXPECT_GT(highlighted.differingIn(strip, area), 0);
        EXPECT_EQ(highlighted.differingIn(strip, {0, 0, area.x, kIndexGalleryHeight}), 0)
            << "the highlight stays in the strip";
    }
}

// A disclosure set of plain shapes: a bar for expanded, a square for
// collapsed, in the theme's text colour.
std::shared_ptr<zemUI::cImageToggleButtonImageSet> makeGalleryDisclosureSet(const zemMath::Color4<float>& color) {
    // The images are numbered in groups of three, of which the first two are filled: 0, 3, 6 and 9
    // get the bar, 1, 4, 7 and 10 the square, and 2, 5, 8 and 11 stay without an image.
    const auto shape = [&](unsigned width, unsigned height) {
        auto image = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                          zemMath::Dimension2<unsigned>(width, height),
                                                          zemImaging::PixelFormat::BGRA, 0);
        // The bytes follow the BGRA order of the image. Components are expected between 0 and 1
        // and are cut rather than rounded, so 0.5 gives 127. The colour's own alpha is ignored and
        // the shape is opaque.
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(color.blue * 255),
                                       static_cast<std::uint8_t>(color.green * 255),
                                       static_cast<std::uint8_t>(color.red * 255), 255};
        image->fill(pixel);
        return image;
    };
    auto set = std::make_shared<zemUI::cImageToggleButtonImageSet>();
    for (int state = 0; state < 12; state += 3) {
        set->addImage(state, shape(9, 3));
        set->addImage(state + 1, shape(9, 9));
    }
    return set;
}

// Draws a tree of three top-level items and returns the picture. Without children the items keep
// their names but have nothing to disclose, which makes the baseline. The theme is set on the pane
// alone, and the current theme stays as it is.
sListGalleryPicture drawTreeGalleryEntry(const std::string& themeName,
                                         const std::shared_ptr<zemUI::cOverlayControlTheme>& theme,
                                         const std::string& name, bool withChildren, bool images) {
    using zemUITest::treeItem;
    auto canvas = zemGraphics::cD2DGraphics2D::create({kListGallerySize, kListGallerySize}, true);
    auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
    auto pane = std::make_shared<zemUI::cOverlayControlTableTreePane>();
    pane->setBounds({0, 0, kListGallerySize, kListGallerySize});
    pane->setCustomTheme(theme);
    // With the root hidden, "Arm" is the first row and starts at the top of the picture.
    pane->setShowsRoot(false);
    const auto children = [&](std::vector<zemUITest::sTreeItem> items) {
        return withChildren ? items : std::vector<zemUITest::sTreeItem>{};
    };
    pane->setDataSource(std::make_shared<zemUITest::cNamedTreeSource>(std::vector<zemUITest::sTreeItem>{
        treeItem("Arm", children({treeItem("Ulna")})), treeItem("Leg", children({treeItem("Tibia")})),
        treeItem("Head")}));
    // The rows need the whole width.
    pane->setShowsScrollIndicator(false);
    // This has to follow setCustomTheme, because the shapes take their colour from the theme the
    // pane has at this moment.
    if (images) pane->setDisclosureImageSet(makeGalleryDisclosureSet(pane->getThemeColor(0)));
    // Path [0] is "Arm". Expanding it puts "Ulna" in the second row and moves the collapsed "Leg"
    // down to the third. The node is looked up in the pane, so the source has to be set first.
    if (withChildren) pane->expand(pane->locateIndexPath(IndexPath(0)).node, false, false);
    // Layout follows the expansion, so that it counts the row of the child as well.
    pane->layout(*renderer);
    canvas->beginDraw({0, 0, kListGallerySize, kListGallerySize});
    pane->drawInto(*renderer, true, 1.0f, {0, 0});
    canvas->endDraw();
    sListGalleryPicture picture;
    canvas->copyOffscreenOutputToImage(picture.image);
    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
        // The "tree" in the name keeps these files apart from the list pictures, as in
        // "dark-tree-images.png".
        const std::filesystem::path path = std::filesystem::path(folder) / (themeName + "-tree-" + name + ".png");
        zemImaging::writeImageToPath(picture.image, zemCore::cString(path.string().c_str()), 0);
    }
    return picture;
}

// Tree panes with an expanded and a collapsed item, their disclosures drawn
// as plus and minus or from images; the leaves alone show none.
TEST(TablePaneGalleryTest, ShowsTreeDisclosuresOfBothKinds) {
    const std::vector<std::pair<std::string, std::shared_ptr<zemUI::cOverlayControlTheme>>> themes = {
        {"light", std::make_shared<zemUI::cOverlayControlWindowsTheme>()},
        {"dark", std::make_shared<zemUI::cOverlayControlWindowsDarkTheme>()},
    };
    for (const auto& [themeName, theme] : themes) {
        SCOPED_TRACE(themeName);
        const sListGalleryPicture leaves = drawTreeGalleryEntry(themeName, theme, "leaves", false, false);
        const sListGalleryPicture drawn = drawTreeGalleryEntry(themeName, theme, "plus-minus", true, false);
        const sListGalleryPicture pictured = drawTreeGalleryEntry(themeName, theme, "images", true, true);
        // The disclosure boxes (13 + 16 wide) of the expanded first row and
        // of the collapsed row below its child.
        for (const Rectangle<int>& box : {Rectangle<int>{0, 0, 29, 20}, Rectangle<int>{0, 44, 29, 20}}) {
            // The second box starts at 44, two rows of 22 down, and its height of 20 keeps it
            // inside the third row. The first two checks show that a disclosure is drawn at all.
            // The third tells the kinds apart: if the image set were ignored, plus and minus would
            // still pass the first two.
            EXPECT_GT(drawn.differingIn(leaves, box), 0);
            EXPECT_GT(pictured.differingIn(leaves, box), 0);
            EXPECT_GT(pictured.differingIn(drawn, box), 0);
        }
    }
}

}  // namespace
