/*
 * Checks which views cTouchViewTemplate shows in a 1000 x 700 panel, and where, for combinations
 * of flags, expanded area, prosection and colour volumes. Each row prepares the dataset and
 * prosection first, then sets the flags and last expands a view. shownViews then reads the visible
 * views back into a map, which is compared whole, so an extra view fails a row just as a misplaced
 * one does. Two further tests cover the error for a layout with no views and the division of a
 * length into parts.
 */
#include "app/core/cTouchViewTemplate.h"

#include "app/core/tests/UIManagerTestSupport.h"

#include "core/cError.h"
#include "core/cErrorProducer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using LumivorTest::cUIManagerFixture;

using Cells = std::map<std::string, std::vector<int>>;

// One arrangement of a 1000 x 700 panel: flags, the expanded main area (0
// for none), and every view shown with its cell (x, y, width, height); the
// views not named are hidden. With a prosection the dataset manager shows
// one, with colourVolumes an active dataset has that many. The cells follow from the gap of 6 and the
// remainder going to the last part: a third of 1000 is 329, 329 and 330, a
// half 497 and 497, a quarter 245, 245, 245 and 247; a third of 700 is 229,
// 229 and 230, a half 347 and 347.
struct sLayoutCase {
    const char* name;
    // A sum of bits: 8 for the cross sections, 4 for the dissection view, 2 for the lesson and 1
    // for the auxiliary views, so 13 is 8 + 4 + 1.
    TouchViewType flags;
    // The main area's number: 2 is axial, 3 coronal and 4 sagittal.
    std::int32_t expanded;
    Cells shown;
    // With a prosection, bit 8 shows the prosection view in place of the three cross sections,
    // unless the auxiliary views are effective; then the cross sections return, paired with their
    // auxiliary views.
    bool prosection = false;
    // At 0 the test activates no dataset. The auxiliary rows use 2, as 1 is not enough.
    int colourVolumes = 0;
};

// Takes the parameter through WithParamInterface because the fixture is already a gtest test
// class; TestWithParam would bring in a second testing::Test base.
class cTouchLayoutTest : public cUIManagerFixture, public testing::WithParamInterface<sLayoutCase> {};

Cells shownViews(const cTouchViewTemplate& touch) {
    Cells shown;
    const auto& views = touch.getViews();
    for (const auto* view : {&views.lesson, &views.dissection, &views.prosection, &views.axial, &views.coronal,
                             &views.sagittal, &views.auxAxial, &views.auxCoronal, &views.auxSagittal}) {
        // A hidden view's bounds are left out, so rows need not say where it was last placed.
        if (!(*view)->isVisible()) continue;
        const auto& bounds = (*view)->getBounds();
        // The cast to a reference throws std::bad_cast for a view that is not a cTestNamed. Names
        // must also differ between views, or one cell would overwrite another.
        shown[dynamic_cast<zemUITest::cTestNamed&>(**view).testName] = {bounds.x, bounds.y, bounds.width, bounds.height};
    }
    return shown;
}

TEST_P(cTouchLayoutTest, PlacesTheViewsOfTheFlags) {
    const sLayoutCase& row = GetParam();
    make();
    window->setBounds({0, 0, 1000, 700});
    const auto touch = touchTemplate();
    ASSERT_TRUE(touch);
    if (row.colourVolumes > 0) activateDataset(row.colourVolumes);
    if (row.prosection) {
        showProsection();
        // What the prosection's arrival does.
        manager->relayout(true);
    }
    touch->setFlags(row.flags);
    // Expansion comes after the flags and takes the view itself, so the area number is first
    // turned into its cross-section view.
    if (row.expanded != 0) touch->expandView(std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(area(row.expanded)->view));
    EXPECT_EQ(shownViews(*touch), row.shown);
}

// An expanded axial view beside the dissection view spans two of three columns, 329 + 6 + 329 =
// 664, which leaves 330 from x = 670; an expanded coronal view gets half, 497. With auxiliary
// views, an expanded axial pair is stacked, the second starting at 347 + 6 = 353, while coronal
// and sagittal pairs stand side by side. In AuxiliaryAll the four columns start at 0, 251, 502 and
// 753, and 753 + 247 fills the 1000.
INSTANTIATE_TEST_SUITE_P(
    Layouts, cTouchLayoutTest,
    testing::Values(
        sLayoutCase{"CrossSections", 8, 0,
                    {{"axial", {0, 0, 329, 700}}, {"sagittal", {335, 0, 329, 700}}, {"coronal", {670, 0, 330, 700}}}},
        sLayoutCase{"CrossSectionsExpanded", 8, 4, {{"sagittal", {0, 0, 1000, 700}}}},
        sLayoutCase{"CrossSectionsAnd3D", 12, 0,
                    {{"axial", {0, 0, 329, 229}},
                     {"sagittal", {0, 235, 329, 229}},
                     {"coronal", {0, 470, 329, 230}},
                     {"dissection", {335, 0, 665, 700}}}},
        sLayoutCase{"CoronalExpandedAnd3D", 12, 3, {{"coronal", {0, 0, 497, 700}}, {"dissection", {503, 0, 497, 700}}}},
        sLayoutCase{"AxialExpandedAnd3D", 12, 2, {{"axial", {0, 0, 664, 700}}, {"dissection", {670, 0, 330, 700}}}},
        sLayoutCase{"All", 14, 0,
                    {{"axial", {0, 0, 329, 229}},
                     {"sagittal", {0, 235, 329, 229}},
                     {"coronal", {0, 470, 329, 230}},
                     {"dissection", {335, 0, 329, 700}},
                     {"lesson", {670, 0, 330, 700}}}},
        sLayoutCase{"AllSagittalExpanded", 14, 4,
                    {{"sagittal", {0, 0, 329, 700}}, {"dissection", {335, 0, 329, 700}}, {"lesson", {670, 0, 330, 700}}}},
        sLayoutCase{"CrossSectionsAndLesson", 10, 0,
                    {{"axial", {0, 0, 329, 229}},
                     {"sagittal", {0, 235, 329, 229}},
                     {"coronal", {0, 470, 329, 230}},
                     {"lesson", {335, 0, 665, 700}}}},
        sLayoutCase{"3DAndLesson", 6, 0, {{"dissection", {0, 0, 497, 700}}, {"lesson", {503, 0, 497, 700}}}},
        sLayoutCase{"3DAlone", 4, 0, {{"dissection", {0, 0, 1000, 700}}}},
        sLayoutCase{"LessonAlone", 2, 0, {{"lesson", {0, 0, 1000, 700}}}},
        // Without a prosection the auxiliary bit does not count.
        sLayoutCase{"AuxiliaryWithoutProsection", 9, 0,
                    {{"axial", {0, 0, 329, 700}}, {"sagittal", {335, 0, 329, 700}}, {"coronal", {670, 0, 330, 700}}},
                    false, 2},
        sLayoutCase{"ProsectionAlone", 8, 0, {{"prosection", {0, 0, 1000, 700}}}, true},
        sLayoutCase{"ProsectionAnd3D", 12, 0, {{"prosection", {0, 0, 497, 700}}, {"dissection", {503, 0, 497, 700}}},
                    true},
        sLayoutCase{"ProsectionIn3DAndLesson", 14, 0,
                    {{"prosection", {0, 0, 329, 700}}, {"dissection", {335, 0, 329, 700}}, {"lesson", {670, 0, 330, 700}}},
                    true},
        // One colour volume: the auxiliary views are not effective.
        sLayoutCase{"ProsectionWithOneColourVolume", 13, 0,
                    {{"prosection", {0, 0, 497, 700}}, {"dissection", {503, 0, 497, 700}}}, true, 1},
        sLayoutCase{"Auxiliary", 9, 0,
                    {{"auxAxial", {0, 0, 497, 229}},
                     {"auxSagittal", {0, 235, 497, 229}},
                     {"auxCoronal", {0, 470, 497, 230}},
                     {"axial", {503, 0, 497, 229}},
                     {"sagittal", {503, 235, 497, 229}},
                     {"coronal", {503, 470, 497, 230}}},
                    true, 2},
        sLayoutCase{"AuxiliaryAxialExpanded", 9, 2, {{"auxAxial", {0, 0, 1000, 347}}, {"axial", {0, 353, 1000, 347}}},
                    true, 2},
        sLayoutCase{"AuxiliaryCoronalExpanded", 9, 3,
                    {{"auxCoronal", {0, 0, 497, 700}}, {"coronal", {503, 0, 497, 700}}}, true, 2},
        sLayoutCase{"AuxiliaryAnd3D", 13, 0,
                    {{"auxAxial", {0, 0, 329, 229}},
                     {"auxSagittal", {0, 235, 329, 229}},
                     {"auxCoronal", {0, 470, 329, 230}},
                     {"axial", {335, 0, 329, 229}},
                     {"sagittal", {335, 235, 329, 229}},
                     {"coronal", {335, 470, 329, 230}},
                     {"dissection", {670, 0, 330, 700}}},
                    true, 2},
        sLayoutCase{"AuxiliaryAxialExpandedAnd3D", 13, 2,
                    {{"auxAxial", {0, 0, 497, 347}}, {"axial", {0, 353, 497, 347}}, {"dissection", {503, 0, 497, 700}}},
                    true, 2},
        sLayoutCase{"AuxiliaryAll", 15, 0,
                    {{"auxAxial", {0, 0, 245, 229}},
                     {"auxSagittal", {0, 235, 245, 229}},
                     {"auxCoronal", {0, 470, 245, 230}},
                     {"axial", {251, 0, 245, 229}},
                     {"sagittal", {251, 235, 245, 229}},
                     {"coronal", {251, 470, 245, 230}},
                     {"dissection", {502, 0, 245, 700}},
                     {"lesson", {753, 0, 247, 700}}},
                    true, 2},
        sLayoutCase{"AuxiliaryAllSagittalExpanded", 15, 4,
                    {{"auxSagittal", {0, 0, 245, 700}},
                     {"sagittal", {251, 0, 245, 700}},
                     {"dissection", {502, 0, 245, 700}},
                     {"lesson", {753, 0, 247, 700}}},
                    true, 2}),
    [](const testing::TestParamInfo<sLayoutCase>& info) { return std::string(info.param.name); });

TEST_F(cUIManagerFixture, AllViewsOffHidesEveryViewAndReportsOncePerEntry) {
    make();
    window->setBounds({0, 0, 1000, 700});
    const auto touch = touchTemplate();
    const auto layout = std::dynamic_pointer_cast<cTouchViewTemplate::cTouchLayoutManager>(
        manager->getBackgroundPanel()->getLayoutManager());
    // Stops the test here if the panel has another kind of layout manager, since layout is
    // dereferenced next.
    ASSERT_TRUE(layout);
    std::vector<std::string> reported;
    layout->errorEvent.addListener(1, [&](std::shared_ptr<zemCore::cError> error) {
        reported.push_back(error->message().utf8());
    });

    touch->setFlags(0);
    // Lays out again with the flags still 0: the error must not be repeated while the state lasts,
    // so exactly one message is expected.
    manager->relayout(true);
    EXPECT_EQ(reported, std::vector<std::string>{"Invalid state: All views hidden"});
    EXPECT_TRUE(shownViews(*touch).empty());
    EXPECT_EQ(touch->getFlags(), 0);

    // Showing the dissection view leaves the state without views, so going back to 0 is a new
    // entry and brings the count to 2.
    touch->setFlags(4);
    touch->setFlags(0);
    EXPECT_EQ(reported.size(), 2u);
}

TEST(cTouchLayoutSplitTest, GivesTheRemainderToTheLastPart) {
    using Layout = cTouchViewTemplate::cTouchLayoutManager;
    // The two gaps come off first: 1000 - 12 = 988, and 988 / 3 is 329 with 1 left over, which
    // makes the last part 330.
    EXPECT_EQ(Layout::split(1000, 3, 6), (std::vector<int>{329, 329, 330}));
    // Three gaps leave 982, or 245 each with 2 over, and the last part takes both.
    EXPECT_EQ(Layout::split(1000, 4, 6), (std::vector<int>{245, 245, 245, 247}));
    // One gap leaves 694, which halves evenly, so the parts are equal.
    EXPECT_EQ(Layout::split(700, 2, 6), (std::vector<int>{347, 347}));
}

}  // namespace
}  // namespace Lumivor
