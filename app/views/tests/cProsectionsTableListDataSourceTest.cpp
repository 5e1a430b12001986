/*
 * Checks which rows the prosection list's data source yields for a path and a search text, and how
 * the row items for series and prosections lay out, read their value and answer a tap. The first
 * fixture hands one source the two test series and counts its signals; its tests change path,
 * search or list and compare the rows as text, in order. The second fixture builds on it with a
 * theme, a canvas and a renderer, so that rows can be measured offscreen. Its rows take the same
 * std::any payloads the source hands out, and bounds are read after createContents, setUserData
 * and layout, in that order.
 */
#include "app/views/cProsectionTableItem.h"
#include "app/views/cProsectionsTableListDataSource.h"

#include "app/core/testing/cViewsTestDataset.h"
#include "app/views/tests/ProsectionsTestSupport.h"

#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cGraphics2D.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::cProsectionsTableListDataSource;
using Source = cProsectionsTableListDataSource;

// What a row shows, as text: "S<index>" for a series, the path of a
// directory, the identifier of a prosection.
std::string rowText(const std::any& value) {
    // The pointer form of any_cast answers null on another type instead of throwing, so the
    // payload can be tried against one type after the other. The first series of the fixture reads
    // "S0:Thorax".
    if (const auto* series = std::any_cast<Source::SeriesRow>(&value))
        return "S" + std::to_string(series->second) + ":" + series->first->getName().toStdString();
    if (const auto* path = std::any_cast<zemIO::cPath>(&value)) return path->toString().toStdString();
    if (const auto* prosection = std::any_cast<Source::ProsectionRow>(&value))
        return prosection->second->getIdentifier().toStdString();
    // A payload of an unexpected type becomes a text that no expected list contains, so the
    // comparison fails and shows the row.
    return "?";
}

// Reads the rows through their identity payloads in list order, so comparing the result checks the
// order as well as the content.
std::vector<std::string> rows(Source& source) {
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < source.numberOfRows(); ++row)
        texts.push_back(rowText(source.getRowIdentity(zemUI::IndexPath(row)).payload));
    return texts;
}

// Holds one source over the two series for the length of a test. The listeners are added after the
// series are set, so what that first list raises is counted in neither reloads nor changes.
class cProsectionsTableListDataSourceTest : public testing::Test {
protected:
    void SetUp() override {
        source.setProsectionSeries(fixture.series);
        source.reloaded.addListener(1, [this] { ++reloads; });
        source.directoryChanged.addListener(1, [this](const zemIO::cPath& path) {
            changes.push_back(path.toString().toStdString());
        });
    }

    // The order of these members matters: fixture is built from the application's dataset manager,
    // so the application has to be constructed before it and destroyed after it.
    LumivorTest::cViewsTestApplication application;
    LumivorTest::cProsectionSeriesFixture fixture{*application.datasetManager};
    Source source;
    int reloads = 0;
    std::vector<std::string> changes;
};

using Rows = std::vector<std::string>;

// One source runs through the whole table, so a case also shows that nothing of the path or search
// before it is left over.
TEST_F(cProsectionsTableListDataSourceTest, ListsSeriesDirectoriesAndProsectionsByPathAndSearch) {
    struct sCase {
        const char* path;
        const char* search;
        Rows expected;
    };
    const sCase cases[] = {
        {"/", "", {"S0:Thorax", "S1:Limbs"}},
        // Every series, directories first; a directory by its own name only
        // (Vessels lies in Heart), a prosection by name, else description.
        {"/", "heart", {"/0/Heart/", "heart", "valves", "palm"}},
        {"/", "HeArT", {"/0/Heart/", "heart", "valves", "palm"}},
        {"/", "vessel", {"/0/Heart/Vessels/"}},
        {"/", "zebra", {}},
        // Direct children, directories first.
        {"/0/", "", {"/0/Heart/", "/0/Lungs/", "overview"}},
        {"/0/Heart/", "", {"/0/Heart/Vessels/", "heart", "valves"}},
        {"/1/", "", {"arm", "palm"}},
        // Recursive below the directory.
        {"/0/Heart/", "e", {"/0/Heart/Vessels/", "heart", "valves", "aorta"}},
        // A first component that is no number names the first series.
        {"/abc/", "", {"/0/Heart/", "/0/Lungs/", "overview"}},
        // No series at that index: no rows, and nothing outside the list.
        {"/2/", "", {}},
        {"/-1/", "", {}},
        {"/0/Nowhere/", "", {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " '" + c.search + "'");
        // Between these two calls the source holds the new path with the search of the case
        // before; the rows are compared once both are set.
        source.setPath(zemIO::cPath(zemCore::cString(c.path)));
        source.setSearchText(zemCore::cString(c.search));
        EXPECT_EQ(rows(source), c.expected);
    }
}

// The first component of the path decides alone: "/1/Heart/" gives series 1 although that series
// lists no Heart directory, "/x/" falls back to series 0, and "/2/" is past the end of a list of
// two.
TEST_F(cProsectionsTableListDataSourceTest, NamesTheSeriesOfAPathOnlyInsideTheList) {
    struct sCase {
        const char* path;
        int series;  // -1: none
    };
    for (const sCase& c : {sCase{"/", -1}, sCase{"/0/", 0}, sCase{"/1/Heart/", 1}, sCase{"/x/", 0},
                           sCase{"/2/", -1}, sCase{"/-1/", -1}}) {
        SCOPED_TRACE(c.path);
        const auto found = source.getSeriesForPath(zemIO::cPath(zemCore::cString(c.path)));
        EXPECT_EQ(found, c.series < 0 ? nullptr : fixture.series[static_cast<std::size_t>(c.series)]);
    }
    // Here the index 0 is past the end as well, since a new source has no list; the answer is
    // null, not an access to a first element.
    EXPECT_EQ(Source().getSeriesForPath(zemIO::cPath(zemCore::cString("/0/"))), nullptr) << "no series at all";
}

// Setting the value that is already there raises nothing. Counted through: the first "/0/" makes
// one reload and one change, the second none, the first "lung" a second reload without a change,
// the second again none.
TEST_F(cProsectionsTableListDataSourceTest, APathSetTwiceRebuildsAndAnnouncesOnceASearchNever) {
    reloads = 0;
    source.setPath(zemIO::cPath(zemCore::cString("/0/")));
    source.setPath(zemIO::cPath(zemCore::cString("/0/")));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(changes, Rows{"/0/"});
    source.setSearchText(zemCore::cString("lung"));
    source.setSearchText(zemCore::cString("lung"));
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(changes.size(), 1u) << "a search is no directory change";
    // The source gives no cell text here; the row items take what they show from the payload.
    EXPECT_EQ(source.getText(zemUI::IndexPath(0), 0), zemCore::cString());
}

// Path and search belong to the source and not to the list, so they outlast a new list and are
// applied to it at once.
TEST_F(cProsectionsTableListDataSourceTest, AReplacedListKeepsPathAndSearchAndEmptyListsShowNothing) {
    source.setPath(zemIO::cPath(zemCore::cString("/1/")));
    source.setSearchText(zemCore::cString("pal"));
    EXPECT_EQ(rows(source), (Rows{"palm"}));
    // The path names its series by position. After the swap "/1/" means Thorax, which has no match
    // for "pal", so the palm row found in Limbs is gone while path and search stand unchanged.
    source.setProsectionSeries({fixture.series[1], fixture.series[0]});
    EXPECT_EQ(source.getPath().toString(), zemCore::cString("/1/"));
    EXPECT_EQ(source.getSearchText(), zemCore::cString("pal"));
    EXPECT_EQ(rows(source), (Rows{}));
    // A shorter list: index 1 names nothing now.
    source.setProsectionSeries({fixture.series[0]});
    EXPECT_EQ(rows(source), (Rows{}));
    EXPECT_EQ(source.getSeriesForPath(source.getPath()), nullptr);

    source.setProsectionSeries({});
    // An empty search lists the series themselves and a non-empty one looks inside them, so both
    // ways are tried on a list without series.
    for (const char* search : {"", "heart"}) {
        source.setPath(zemIO::cPath(zemCore::cString("/")));
        source.setSearchText(zemCore::cString(search));
        EXPECT_EQ(source.numberOfRows(), 0u) << search;
    }
}

// A row's key has to name the same row after the list is set again, and no two rows may share one.
// The root covers series rows; "/0/" covers directories and a prosection.
TEST_F(cProsectionsTableListDataSourceTest, IdentityKeysStayAcrossRebuilds) {
    for (const char* path : {"/", "/0/"}) {
        SCOPED_TRACE(path);
        source.setPath(zemIO::cPath(zemCore::cString(path)));
        std::vector<std::uint64_t> keys;
        for (std::size_t row = 0; row < source.numberOfRows(); ++row)
            keys.push_back(source.getRowIdentity(zemUI::IndexPath(row)).key);
        source.setProsectionSeries(fixture.series);
        for (std::size_t row = 0; row < source.numberOfRows(); ++row)
            EXPECT_EQ(source.getRowIdentity(zemUI::IndexPath(row)).key, keys[row]);
        // Sorting puts equal keys side by side, where adjacent_find meets them. It has to follow
        // the comparison above, which needs the keys in row order.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "one key per row";
    }
}

// The rows over the same series, laid out at 640 x 114 with the renderer of
// an offscreen canvas in the Windows theme.
class cProsectionRowTest : public cProsectionsTableListDataSourceTest {
protected:
    // The base set-up runs first because it fills the source. The theme that was current is kept,
    // since the setting is global and would otherwise reach other tests.
    void SetUp() override {
        cProsectionsTableListDataSourceTest::SetUp();
        mSavedTheme = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(&mTheme);
    }
    // Runs before the members are destroyed, so the global theme pointer never outlives mTheme.
    void TearDown() override { zemUI::setCurrentTheme(mSavedTheme); }

    // The bounds go first because layout places the row's controls within them; the renderer is
    // passed along for measuring text.
    void layout(zemUI::cOverlayControlTableItem& row) {
        row.setBounds({0, 0, 640, 114});
        row.layout(*renderer);
    }
    static zemMath::Rectangle<int> bounds(const zemUI::cOverlayControl& control) { return control.getBounds(); }

    // The renderer is created from the canvas, so the canvas has to be declared first.
    std::shared_ptr<zemGraphics::cGraphics2D> canvas = zemGraphics::cD2DGraphics2D::create({640, 114}, true);
    std::shared_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);
    zemUI::cOverlayControlWindowsTheme mTheme;
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
};

TEST_F(cProsectionRowTest, LaysOutThumbnailTitleAndDescriptionByTheTable) {
    const auto seriesRow = std::make_shared<Lumivor::cProsectionSeriesTableItem>(zemMath::Dimension2<int>{640, 360});
    const auto prosectionRow = Lumivor::makeProsectionTableItem({640, 360}, 3);
    // With 3 as the second argument the prosection row is as high as a series row; a 4 adds 26,
    // from 114 to 140.
    EXPECT_EQ(seriesRow->getPreferredHeight(), 114.0f);
    EXPECT_EQ(prosectionRow->getPreferredHeight(), 114.0f);
    EXPECT_EQ(Lumivor::makeProsectionTableItem({640, 360}, 4)->getPreferredHeight(), 140.0f);
    seriesRow->createContents();
    prosectionRow->createContents();

    // The series' 640 x 360 thumbnail and the default picture both show at
    // a quarter: 160 x 90.
    struct sCase {
        zemUI::cOverlayControlTableItem* row;
        std::any value;
        // Offsets that combine with the measured line height l. With l = 20 a series title spans 6
        // to 26 and its subtitle 30 to 110 (height 114 - 14 - 20 = 80); a prosection title spans 4
        // to 24 and its subtitle 26 to 112. The subtitle's lower edge does not depend on l.
        int titleTop, subtitleGap, subtitleRoom;
    };
    const sCase cases[] = {
        {seriesRow.get(), Source::SeriesRow(fixture.series[0], 0), 6, 10, 14},
        {prosectionRow.get(), Source::ProsectionRow(fixture.series[0], fixture.prosection(0, "valves")), 4, 6, 8},
    };
    for (const sCase& c : cases) {
        c.row->setUserData(c.value);
        layout(*c.row);
        // The case holds its row by the common base type, so comparing the pointer tells which
        // concrete row to ask for its controls.
        const auto& image = c.row == seriesRow.get() ? seriesRow->getImageControl() : prosectionRow->getImageControl();
        const auto& title = c.row == seriesRow.get() ? seriesRow->getTitleControl() : prosectionRow->getTitleControl();
        const auto& subtitle =
            c.row == seriesRow.get() ? seriesRow->getSubtitleControl() : prosectionRow->getSubtitleControl();
        const float line = c.row == seriesRow.get() ? seriesRow->getTitleLineHeight() : prosectionRow->getTitleLineHeight();
        ASSERT_GT(line, 0.0f);
        // The line height is a float while bounds are whole numbers, so the expectations use it
        // with the fraction cut off.
        const int l = static_cast<int>(line);
        ASSERT_TRUE(image->getImage());
        // The picture is centred in the height, (114 - 90) / 2 = 12. The texts begin 8 after it,
        // at 8 + 160 + 8 = 176, and end at 176 + 448 = 624, which leaves 16 at the right.
        EXPECT_EQ(bounds(*image), (zemMath::Rectangle<int>{8, 12, 160, 90}));
        EXPECT_EQ(bounds(*title), (zemMath::Rectangle<int>{176, c.titleTop, 448, l}));
        EXPECT_EQ(bounds(*subtitle), (zemMath::Rectangle<int>{176, c.subtitleGap + l, 448, 114 - c.subtitleRoom - l}));
    }
    EXPECT_EQ(prosectionRow->getImageControl()->getImage()->dimensions().width, 640) << "the default picture";

    // A thumbnail of its own, 320 x 180, shows at 80 x 45, centred.
    prosectionRow->setUserData(Source::ProsectionRow(fixture.series[0], fixture.prosection(0, "heart")));
    layout(*prosectionRow);
    // The centre falls on a half, (114 - 45) / 2 = 34.5, and is cut to 34. The title follows the
    // narrower picture: 8 + 80 + 8 = 96.
    EXPECT_EQ(bounds(*prosectionRow->getImageControl()), (zemMath::Rectangle<int>{8, 34, 80, 45}));
    EXPECT_EQ(bounds(*prosectionRow->getTitleControl()).x, 96);

    // A thumbnail that does not load: the default picture, not a failure.
    prosectionRow->setUserData(Source::ProsectionRow(fixture.series[0], fixture.prosection(0, "aorta")));
    ASSERT_TRUE(prosectionRow->getImageControl()->getImage());
    // The width tells the pictures apart: the default one is 640 wide.
    EXPECT_EQ(prosectionRow->getImageControl()->getImage()->dimensions().width, 640);

    // A series without a thumbnail shows none; its texts keep their place.
    seriesRow->setUserData(Source::SeriesRow(fixture.series[1], 1));
    layout(*seriesRow);
    EXPECT_FALSE(seriesRow->getImageControl()->getImage());
    EXPECT_EQ(bounds(*seriesRow->getTitleControl()).x, 176);
    // The row builds its path from the index in its value, so index 1 gives "/1/".
    EXPECT_EQ(seriesRow->getPath().toString(), zemCore::cString("/1/"));
}

// The row is first filled and laid out, then emptied, so that anything it still wrote or moved
// afterwards would differ from a known state.
TEST_F(cProsectionRowTest, WithoutAValueARowWritesAndShowsNothing) {
    const auto row = Lumivor::makeProsectionTableItem({640, 360}, 3);
    row->createContents();
    row->setUserData(Source::ProsectionRow(fixture.series[0], fixture.prosection(0, "aorta")));
    layout(*row);
    const auto region = row->getTitleControl()->getTextRegion();
    row->setUserData(std::any());
    EXPECT_FALSE(row->getImageControl()->getImage());
    EXPECT_EQ(row->getProsection(), nullptr);
    EXPECT_EQ(row->getSeries(), nullptr);
    // A marker put straight into the title's region; a row that wrote its texts during layout or
    // drawing would replace it.
    region->setText(zemCore::cString("kept"));
    const auto before = bounds(*row->getTitleControl());
    // The row shrinks from 640 to 300, so a layout that still placed the title would have to
    // change its width of 448.
    row->setBounds({0, 0, 300, 114});
    row->layout(*renderer);
    canvas->beginDraw({0, 0, 640, 114});
    row->draw(*renderer);
    canvas->endDraw();
    EXPECT_EQ(region->text(), zemCore::cString("kept")) << "no texts written";
    EXPECT_EQ(bounds(*row->getTitleControl()), before) << "only the base layout";

    const auto seriesRow = std::make_shared<Lumivor::cProsectionSeriesTableItem>(zemMath::Dimension2<int>{640, 360});
    EXPECT_EQ(seriesRow->getSeries(), nullptr);
    EXPECT_TRUE(seriesRow->getPath().isEmpty());
    seriesRow->setUserData(zemIO::cPath(zemCore::cString("/0/")));
    // No value and a wrong value are different cases: without one the getters answer null or an
    // empty path, while a value of another type throws. A path is a payload of directory rows, not
    // of series rows.
    EXPECT_THROW(seriesRow->getSeries(), std::bad_any_cast);
    const auto bare = Lumivor::makeProsectionTableItem({640, 360}, 3);
    bare->setUserData(7);
    EXPECT_THROW(bare->getProsection(), std::bad_any_cast);
    // getSeries is milder than getProsection: for a value that is not a series and prosection pair
    // it answers null instead of throwing.
    EXPECT_EQ(bare->getSeries(), nullptr);
}

// The title's line height is measured at the first layout and then kept. A clone starts at 0 and
// measures for itself.
TEST_F(cProsectionRowTest, MeasuresTheTitleLineOnceAndAgainAfterCloning) {
    const auto prototype = Lumivor::makeProsectionTableItem({640, 360}, 3);
    prototype->createContents();
    prototype->setUserData(Source::ProsectionRow(fixture.series[0], fixture.prosection(0, "lung")));
    layout(*prototype);
    const float measured = prototype->getTitleLineHeight();
    ASSERT_GT(measured, 0.0f);
    const auto font = prototype->getTitleControl()->getTextRegion()->font();
    const int size = font->size();
    // Three times the size would give a clearly greater height if the second layout measured
    // again, so an equal value proves that the first one was kept.
    font->setSize(size * 3);
    layout(*prototype);
    EXPECT_EQ(prototype->getTitleLineHeight(), measured) << "measured once";

    const auto clone = std::dynamic_pointer_cast<Lumivor::cProsectionTableItem>(prototype->makeItem());
    ASSERT_TRUE(clone);
    // A clone takes over the form of the row, its preferred height and its contents, but neither
    // its value nor its measured height.
    EXPECT_FALSE(clone->getUserData().has_value());
    EXPECT_EQ(clone->getTitleLineHeight(), 0.0f);
    EXPECT_EQ(clone->getPreferredHeight(), 114.0f);
    ASSERT_TRUE(clone->getImageControl()) << "contents made";
    clone->setUserData(Source::ProsectionRow(fixture.series[0], fixture.prosection(0, "lung")));
    layout(*clone);
    EXPECT_GT(clone->getTitleLineHeight(), measured) << "measured again, in the larger font";
    // The clone's greater height shows that it uses this same font object, so the size is put back
    // for whatever else holds it.
    font->setSize(size);
}

// The handler is set on the prototype before makeItem, and the clone has to carry it, since the
// clone is the row that gets tapped.
TEST_F(cProsectionRowTest, ATapCallsTheHandlerOfItsCloneAndTheHeaderDoesNothing) {
    std::vector<std::string> taps;
    const auto prototype = Lumivor::makeProsectionTableItem({640, 360}, 3);
    prototype->setActionHandler([&](std::shared_ptr<zemVolumeApp::cProsectionSeries> series,
                                    std::shared_ptr<zemVolumeApp::cProsection> prosection) {
        taps.push_back((series ? series->getName().toStdString() : "-") + "/" +
                       (prosection ? prosection->getIdentifier().toStdString() : "-"));
    });
    const auto row = prototype->makeItem();
    row->setUserData(Source::ProsectionRow(fixture.series[1], fixture.prosection(1, "arm")));
    // This call is what stands for a tap on a row item; it runs the action handler with the row's
    // current value.
    row->clearKeyboardFocus();
    EXPECT_EQ(taps, std::vector<std::string>{"Limbs/arm"});

    // The card's header: the prosection alone, no handler.
    const auto header = Lumivor::makeProsectionTableItem({640, 360}, 3);
    header->setUserData(fixture.prosection(0, "heart"));
    EXPECT_EQ(header->getProsection(), fixture.prosection(0, "heart"));
    EXPECT_EQ(header->getSeries(), nullptr);
    header->clearKeyboardFocus();
    EXPECT_EQ(taps.size(), 1u);

    std::vector<std::string> paths;
    auto series = std::make_shared<Lumivor::cProsectionSeriesTableItem>(zemMath::Dimension2<int>{640, 360});
    // A series row hands its handler the tapped row itself, not its value, so the handler reads
    // the path from the clone and not from the prototype.
    series->setActionHandler([&](std::shared_ptr<Lumivor::cProsectionSeriesTableItem> tapped) {
        paths.push_back(tapped->getPath().toString().toStdString());
    });
    const auto seriesRow = series->makeItem();
    seriesRow->setUserData(Source::SeriesRow(fixture.series[1], 1));
    seriesRow->clearKeyboardFocus();
    EXPECT_EQ(paths, std::vector<std::string>{"/1/"});
}

}  // namespace
