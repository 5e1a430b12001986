/*
 * Checks how the touch template appends its views, expands one of them, handles the auxiliary bit
 * and lays out the window. Tests call make() first and then reach views through area(key): 1 is
 * the 3D view, 2 to 4 the axial, coronal and sagittal sections, 5 to 7 their auxiliary twins, 8
 * the prosection. Relayouts and repaints are seen as lines in the peers' log, which is cleared
 * before the step to be measured. The snapshot test paints visible cells as flat colours and
 * probes single pixels.
 */
#include "app/core/cTouchViewTemplate.h"

#include "app/core/tests/UIManagerTestSupport.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"

#include "io/cFileOutputStream.h"

#include "ui/widgets/cBackgroundPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using LumivorTest::cUIManagerFixture;

// Counts whole lines equal to the given one; a line with anything added does not match.
std::size_t countOf(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
}

TEST_F(cUIManagerFixture, AppendsTheNineViewsOnceInTheirOrder) {
    make();
    manager->relayout(false);
    // Were the views appended on each relayout, the names read below would repeat.
    manager->relayout(true);
    std::vector<std::string> names;
    for (const auto& view : manager->getBackgroundPanel()->getComponents())
        names.push_back(dynamic_cast<zemUITest::cTestNamed&>(*view).testName);
    // Sagittal comes before coronal although its area key is higher (4 against 3), and the lesson
    // page, which has no area key, sits fifth.
    EXPECT_EQ(names, (std::vector<std::string>{"axial", "sagittal", "coronal", "dissection", "lesson", "prosection",
                                               "auxAxial", "auxSagittal", "auxCoronal"}));
}

TEST_F(cUIManagerFixture, ExpandsTheMainTwinOfAnAuxiliaryViewOnce) {
    make();
    const auto touch = touchTemplate();
    const auto auxCoronal = std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(area(6)->view);
    std::vector<std::string>& log = peers.log();
    log.clear();
    // Expanding key 6 records its main twin, key 3, as the expanded area, while areaForView still
    // answers 6 for the auxiliary view itself.
    touch->expandView(auxCoronal);
    EXPECT_EQ(cTouchViewTemplate::getExpandedView(), area(3));
    EXPECT_EQ(touch->areaForView(auxCoronal), area(6));
    // One relayout repaints the 3D view once.
    EXPECT_EQ(countOf(log, "dissectionView repaintNow"), 1u);

    // Neither call may change anything: the coronal view is already expanded, and the axial view
    // is not the one expanded. The log is not cleared in between, so another relayout would raise
    // the count to 2.
    touch->expandView(auxCoronal);
    touch->collapseView(std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(area(2)->view));
    EXPECT_EQ(countOf(log, "dissectionView repaintNow"), 1u);
    EXPECT_EQ(cTouchViewTemplate::getExpandedView(), area(3));

    touch->collapseView(std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(area(3)->view));
    EXPECT_FALSE(cTouchViewTemplate::hasExpandedView());
    EXPECT_EQ(countOf(log, "dissectionView repaintNow"), 2u);
    EXPECT_EQ(touch->mainForAux(area(7)), area(4));
    EXPECT_EQ(touch->auxForMain(area(2)), area(5));
    // The 3D view has no twin, and the lookup answers null for it.
    EXPECT_EQ(touch->auxForMain(area(1)), nullptr);
}

TEST_F(cUIManagerFixture, DropsTheAuxiliaryViewsSilentlyForOneColourVolume) {
    make();
    const auto touch = touchTemplate();
    std::vector<TouchViewType> fired;
    // Listening starts before setFlags, so a change announced by a dataset switch would land in
    // the list too.
    touch->flagsChanged.addListener(1, [&](TouchViewType flags) { fired.push_back(flags); });
    touch->setFlags(15);
    activateDataset(2);
    EXPECT_EQ(touch->getFlags(), 15);
    EXPECT_TRUE(touch->isFlagEffective(kTouchAuxiliaryViews));
    // With one colour volume the auxiliary bit, 1, is taken out of 15, which leaves 14. No
    // flagsChanged follows, so a listener that keeps a copy of the flags does not hear of it.
    activateDataset(1);
    EXPECT_EQ(touch->getFlags(), 14);
    EXPECT_EQ(fired, std::vector<TouchViewType>{15});
    EXPECT_EQ(touch->getLayoutMode(), TouchLayout::All);
}

TEST_F(cUIManagerFixture, AuxiliaryBitCountsOnlyWithMoreThanOneColourVolume) {
    make();
    const auto touch = touchTemplate();
    // 9 is the cross-section bit (8) plus the auxiliary bit (1). The test has activated no dataset
    // yet, and the auxiliary bit counts in that state too.
    touch->setFlags(9);
    EXPECT_TRUE(touch->isFlagEffective(kTouchAuxiliaryViews));
    EXPECT_TRUE(touch->isFlagEffective(kTouchCrossSectionViews | kTouchAuxiliaryViews));
    EXPECT_FALSE(touch->isFlagEffective(k3DTouchView));
    // The dataset's change clears the bit; set it again by hand.
    activateDataset(1);
    touch->setFlags(9);
    EXPECT_FALSE(touch->isFlagEffective(kTouchAuxiliaryViews));
    EXPECT_EQ(touch->getLayoutMode(), TouchLayout::CrossSection);
}

TEST_F(cUIManagerFixture, RepaintsEveryViewButTheOneGiven) {
    make();
    std::vector<std::string>& log = peers.log();
    log.clear();
    touchTemplate()->repaintViewsExcept(area(4)->view);
    std::vector<std::string> repainted;
    // The log holds more than repaints, so other lines are dropped first. The order is compared as
    // well: it follows the area keys 1, 2, 3 and 8, with key 4 left out.
    std::copy_if(log.begin(), log.end(), std::back_inserter(repainted),
                 [](const std::string& line) { return line.find("repaintNow") != std::string::npos; });
    EXPECT_EQ(repainted, (std::vector<std::string>{"dissectionView repaintNow", "axialView repaintNow",
                                                   "coronalView repaintNow", "prosectionView repaintNow"}));
}

// The main window as its areas lie, each area's cell filled with a colour
// of its own over the window's background; written into the snapshot
// folder (LUMIVOR_SNAPSHOTS) when there is one.
zemImaging::cImage paintLayout(const cUIManager& manager, const zemUI::cFrame& window) {
    // The snapshot test probes red values: 40 belongs to keys 5 and 6, 60 to the main axial view.
    // The lookup by at() throws for a key that has no entry, so a new visible area needs a colour
    // here.
    static const std::map<std::int32_t, std::array<std::uint8_t, 4>> colours{
        {1, {200, 80, 60, 255}},  {2, {60, 120, 220, 255}}, {3, {70, 190, 90, 255}},  {4, {230, 200, 60, 255}},
        {5, {40, 70, 140, 255}},  {6, {40, 110, 60, 255}},  {7, {150, 130, 40, 255}}, {8, {170, 80, 190, 255}}};
    const auto& bounds = window.getBounds();
    zemImaging::cImage image(zemImaging::RowOrder::TopDown,
                             {static_cast<unsigned>(bounds.width), static_cast<unsigned>(bounds.height)},
                             zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
    const auto background = window.getBackgroundColor();
    const std::array<std::uint8_t, 4> fill{background.red, background.green, background.blue, 255};
    image.fill(fill.data());
    const std::array<std::uint8_t, 4> lesson{235, 235, 225, 255};
    for (const auto& [key, area] : manager.getAreas())
        if (area->isVisible()) {
            const auto& cell = area->getBounds();
            image.fillRegion(cell.x, cell.y, cell.width, cell.height, colours.at(key).data());
        }
    // The lesson page is not among the keyed areas, so it is painted apart, and last, over any
    // cell it overlaps.
    if (const auto page = manager.getLessonComponent(); page && page->isVisible()) {
        const auto& cell = page->getBounds();
        image.fillRegion(cell.x, cell.y, cell.width, cell.height, lesson.data());
    }
    return image;
}

void writeSnapshot(const zemImaging::cImage& image, const char* name) {
    const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
    // Without the variable nothing is written, and the pixel checks of the test run all the same.
    if (!folder) return;
    zemIO::cFileOutputStream out(zemCore::cString(std::string(folder) + "/" + name), false);
    zemImaging::cPngStreamIO().writeImage(image, out, 0);
}

TEST_F(cUIManagerFixture, SnapshotsOfTheMainWindow) {
    make();
    window->setBounds({0, 0, 1000, 700});
    const auto touch = touchTemplate();
    touch->setFlags(14);
    const zemImaging::cImage all = paintLayout(*manager, *window);
    writeSnapshot(all, "ui-manager-flags-14.png");
    // The gap between the column of cross-sections and the 3D view shows the
    // window's background.
    const std::uint8_t* gap = all.data() + 100 * all.rowBytes() + 331 * 4;
    // The pointer skips 100 rows by rowBytes and then 331 pixels of 4 bytes, 1324 bytes, to the
    // red of pixel (331, 100). 25 is the red the touch template gives the window.
    EXPECT_EQ(gap[0], 25);

    // Two colour volumes keep the auxiliary bit of 15 in effect; with one it would not count, and
    // there would be no auxiliary cell to probe.
    activateDataset(2);
    showProsection();
    touch->setFlags(15);
    const zemImaging::cImage auxiliary = paintLayout(*manager, *window);
    writeSnapshot(auxiliary, "ui-manager-flags-15.png");
    // The auxiliary axial view at the top left.
    EXPECT_EQ(auxiliary.data()[0], 40);
}

}  // namespace
}  // namespace Lumivor
