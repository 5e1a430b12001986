/*
 * Renders the term tree into an offscreen canvas and checks the resulting pixels. One draw loads
 * the database and the regions view for a language, attaches a tree to a parent with a peer, opens
 * the top rows, lays the pane out and copies the canvas into an image. The test draws English and
 * Japanese at the same small size and compares the bytes, then offers both languages to the
 * optional export, which draws again at its own size.
 */
#include "termdb/cMorphidexTreeView.h"

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexTableTreeDataSource.h"
#include "termdb/cMorphidexView.h"
#include "termdb/loadMorphidex.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/table/TreePaneNode.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/testing/RecordingPeers.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

// The rows' text is laid out through fontconfig, whose process-wide caches
// are never freed; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The built-in regions view with its regions open, as the anatomy panel shows
// it. With LUMIVOR_SNAPSHOTS set to a folder the pane is also drawn at panel
// size into "anatomy-tree-<language>.png" there for a person to look at.
namespace {

constexpr int kTreeSnapshotSize = 64;

class cMorphidexTreeViewSnapshotTest : public zemTest::cLocaleFixture {
protected:
    // The language must be set before the load, because the names come out of the database in the
    // language current at that time. Database and view are handed to the tree before it gets its
    // peer, and the pane is asked for after that, since the peer is what makes it.
    zemImaging::cImage draw(const char16_t* code, int width, int height) {
        setCurrentCode(code);
        const auto database = zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument);
        std::shared_ptr<zemMorphidex::cMorphidexView> view = zemMorphidex::cMorphidex::loadView(
            database, zemMorphidex::readBuiltInMorphidexDocument(zemCore::cString(u"regions.json")));
        auto parent = std::make_shared<zemUITest::cTestContainer>("parent", true);
        parent->ensurePeerIfMissing();
        auto tree = std::make_shared<zemMorphidex::cMorphidexTreeView>(true);
        tree->setMorphidex(database);
        tree->setView(view);
        parent->insertComponent(tree, zemUI::cContainer::kAppend);
        const auto pane = tree->getTablePane();
        pane->setBounds({0, 0, width, height});
        pane->setCustomTheme(std::make_shared<zemUI::cOverlayControlWindowsTheme>());
        // Expanding moves the later regions down: open them from the last.
        const std::int64_t regions = pane->numberOfRows();
        // Expanding row 2 pushes rows 3 and up further down but leaves 0 and 1 in place, so
        // counting down keeps each remaining index valid.
        for (std::int64_t row = regions - 1; row >= 0; --row) pane->expand(pane->nodeAtRow(row), false, false);
        EXPECT_GT(pane->numberOfRows(), regions);

        auto canvas = zemGraphics::cD2DGraphics2D::create({width, height}, true);
        auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
        // Layout has to follow the expansion, which changes the number of rows to place.
        pane->layout(*renderer);
        canvas->beginDraw({0, 0, width, height});
        pane->drawInto(*renderer, true, 1.0f, {0, 0});
        canvas->endDraw();
        zemImaging::cImage image(zemImaging::RowOrder::TopDown,
                                 {static_cast<unsigned>(width), static_cast<unsigned>(height)},
                                 zemImaging::PixelFormat::BGRA, 0);
        canvas->copyOffscreenOutputToImage(image);
        return image;
    }
    void keep(const char16_t* code) {
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        // Without the variable nothing is drawn here, so an ordinary run pays for the two small
        // images alone.
        if (!folder) return;
        const auto image = draw(code, 320, 480);
        const std::filesystem::path path =
            std::filesystem::path(folder) / ("anatomy-tree-" + zemCore::cString(code).toStdString() + ".png");
        zemImaging::writeImageToPath(image, zemCore::cString(path.string().c_str()), 0);
    }

    zemUITest::cRecordingPeerScope scope;
};

TEST_F(cMorphidexTreeViewSnapshotTest, DrawsTheRegionsInTheInterfaceLanguage) {
    const auto english = draw(u"en", kTreeSnapshotSize, kTreeSnapshotSize);
    const auto japanese = draw(u"ja", kTreeSnapshotSize, kTreeSnapshotSize);
    const std::size_t bytes = english.rowBytes() * kTreeSnapshotSize;
    std::size_t inked = 0;
    // Counts pixels that differ from the top left one, taken as background. Three of the four BGRA
    // bytes are compared, so a difference in alpha does not count; the walk starts at 4 because
    // pixel 0 is the reference.
    for (std::size_t i = 4; i < bytes; i += 4) inked += std::memcmp(english.data(), english.data() + i, 3) != 0;
    EXPECT_GT(inked, 50u) << "rows drawn";
    EXPECT_NE(std::memcmp(english.data(), japanese.data(), bytes), 0) << "the names differ";
    keep(u"en");
    keep(u"ja");
}

}  // namespace
