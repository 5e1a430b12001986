/*
 * Draws the index list and the Regions tree into off-screen BGRA pictures and checks them without
 * a reference image: enough pixels must differ from the background, and two languages must give
 * different bytes. Each test calls start first, which sets the language and makes the store and
 * dataset, then builds a view, puts it in the shared parent container and hands its pane to
 * drawPane. The resulting picture goes to inkedPixels for the checks and to keep for looking at.
 * The fixture holds the theme and the parent that the views need while they exist.
 */
#include "app/views/cKVRMorphidexTreeView.h"
#include "app/views/cMorphidexList.h"
#include "app/views/cMorphidexListDataSource.h"
#include "app/views/cMorphidexListView.h"

#include "app/views/tests/StructureListTestSupport.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cOverlayControlTablePane.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/testing/RecordingPeers.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

// The index list of the small sample dataset (the built-in database with the
// sample's structure map, every object visible, the first row highlighted
// and the fourth hidden) and the Regions tree of the test database, drawn as a person sees
// them: at 64 x 64 for the checks; with LUMIVOR_SNAPSHOTS set to a folder,
// also the list at 500 x 800 on the left of a 1280 x 800 frame
// ("structure-list-<language>.png") and the tree expanded two levels
// ("structure-tree.png").
namespace {

// Used as pane width, picture width and picture height in the checks, so the pane fills the whole
// picture and no bare canvas beside it enters the count.
constexpr int kListSnapshotSize = 64;

// The pane takes the full height but only paneWidth of the width: with 500, 1280 and 800 it covers
// x 0 to 499 and leaves the rest of the canvas undrawn.
zemImaging::cImage drawPane(zemUI::cOverlayControlTablePane& pane, int paneWidth, int width, int height) {
    pane.setBounds({0, 0, paneWidth, height});
    auto canvas = zemGraphics::cD2DGraphics2D::create({width, height}, true);
    auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
    // Layout follows setBounds and uses the renderer that also draws, so the rows are measured for
    // this size before they are painted.
    pane.layout(*renderer);
    canvas->beginDraw({0, 0, width, height});
    pane.drawInto(*renderer, true, 1.0f, {0, 0});
    canvas->endDraw();
    zemImaging::cImage image(zemImaging::RowOrder::TopDown,
                             {static_cast<unsigned>(width), static_cast<unsigned>(height)},
                             zemImaging::PixelFormat::BGRA, 0);
    // Copied only after endDraw, because Direct2D batches its drawing commands and the output is
    // complete only once the batch has ended.
    canvas->copyOffscreenOutputToImage(image);
    return image;
}

// Does nothing unless LUMIVOR_SNAPSHOTS is set, so callers need no check of their own for a
// picture they have already drawn.
void keep(const zemImaging::cImage& image, const std::string& name) {
    const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
    if (!folder) return;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    zemImaging::writeImageToPath(image, zemCore::cString(path.string().c_str()), 0);
}

// Counts the pixels whose three colour bytes differ from those of the first pixel, which serves as
// the background; the fourth byte is ignored. The loop starts at byte 4 because pixel 0 is the
// reference. With 256 bytes a row and height 64 it looks at 16384 bytes, so at most 4095 pixels
// count, and a picture of one colour gives 0.
std::size_t inkedPixels(const zemImaging::cImage& image, int height) {
    const std::size_t bytes = image.rowBytes() * static_cast<std::size_t>(height);
    std::size_t inked = 0;
    for (std::size_t i = 4; i < bytes; i += 4) inked += std::memcmp(image.data(), image.data() + i, 3) != 0;
    return inked;
}

class cStructureListSnapshotTest : public LumivorTest::cStructureListTest {
protected:
    void SetUp() override {
        cStructureListTest::SetUp();
        mSavedTheme = zemUI::getCurrentTheme();
        // The theme is installed as a plain pointer to a member of this fixture, so TearDown has
        // to put the saved one back before the fixture is destroyed.
        zemUI::setCurrentTheme(&mTheme);
        parent->ensurePeerIfMissing();
    }
    void TearDown() override {
        // The parent goes first, and with it a view still inside: the tree test leaves its tree
        // there, and the tree has to leave while the theme and the store exist.
        parent.reset();
        zemUI::setCurrentTheme(mSavedTheme);
        cStructureListTest::TearDown();
    }

    // The built-in database in the interface language with the sample's
    // structure map: every mapped object added and visible.
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> sampleStateModel() {
        std::ifstream file(std::string(LUMIVOR_SAMPLE_DATA_SMALL) +
                           "/datasets/org.lumivor.sample.colin27/structure-map.json");
        std::ostringstream text;
        text << file.rdbuf();
        std::map<std::uint16_t, std::uint16_t> map;
        const json11::Json document = zemImagingTest::parseFixtureJson(text.str());
        // JSON keys are strings, so the structure number passes through std::stoi, which throws on
        // a key that does not start with a number. An entry "237": 37 becomes 237 -> 37.
        for (const auto& [structure, object] : document.object_items())
            map.emplace(static_cast<std::uint16_t>(std::stoi(structure)), static_cast<std::uint16_t>(object.int_value()));
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_FALSE(map.empty());
        auto model = std::make_shared<zemMorphidex::cMorphidexStateModel>();
        model->setMorphidex(zemMorphidex::loadMorphidex(zemMorphidex::readBuiltInMorphidexDocument));
        auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
        model->setObjectStateModel(objects);
        model->setStructureIdMap(map);
        objects->beginBatch();
        for (const auto& [structure, object] : map) objects->setAdded(object, true);
        objects->endBatch();
        objects->setAllVisible(true);
        return model;
    }

    // The language is set before the model and the view are made, so both are built afresh in it
    // on each call.
    zemImaging::cImage drawList(const char16_t* code, int paneWidth, int width, int height) {
        start(code, true);
        auto view = std::make_shared<Lumivor::cMorphidexListView>();
        const auto model = sampleStateModel();
        view->getList()->setStateModel(model);
        parent->insertComponent(view, zemUI::cContainer::kAppend);
        EXPECT_GT(view->getPane()->numberOfRows(), 100);
        // On screen: the first row highlighted, the fourth hidden.
        const auto& rows = view->getDataSource()->getRows();
        model->changeStructureState(rows[0], 4, true);
        model->changeStructureState(rows[3], 2, false);
        auto image = drawPane(*view->getPane(), paneWidth, width, height);
        // The parent is shared by the calls within a test, so the view is taken out again and the
        // next call starts with an empty parent.
        parent->removeComponent(view);
        return image;
    }

    // Declared before parent, so the recording scope is in force when the container is constructed
    // and outlasts it on destruction.
    zemUITest::cRecordingPeerScope scope;
    std::shared_ptr<zemUITest::cTestContainer> parent = std::make_shared<zemUITest::cTestContainer>("parent", true);
    zemUI::cOverlayControlWindowsTheme mTheme;
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
};

TEST_F(cStructureListSnapshotTest, DrawsTheIndexListInTheInterfaceLanguage) {
    const auto english = drawList(u"en", kListSnapshotSize, kListSnapshotSize, kListSnapshotSize);
    const auto japanese = drawList(u"ja", kListSnapshotSize, kListSnapshotSize, kListSnapshotSize);
    EXPECT_GT(inkedPixels(english, kListSnapshotSize), 50u) << "rows drawn";
    const std::size_t bytes = english.rowBytes() * kListSnapshotSize;
    // Size, rows and states are the same in both calls, so the language is what should make the
    // bytes differ.
    EXPECT_NE(std::memcmp(english.data(), japanese.data(), bytes), 0) << "the rows differ";
    if (std::getenv("LUMIVOR_SNAPSHOTS")) {
        keep(drawList(u"en", 500, 1280, 800), "structure-list-en.png");
        keep(drawList(u"ja", 500, 1280, 800), "structure-list-ja.png");
    }
}

TEST_F(cStructureListSnapshotTest, DrawsTheRegionsTreeExpandedTwoLevels) {
    start(u"en", true);
    std::shared_ptr<zemMorphidex::cMorphidexView> regions(zemMorphidex::cMorphidex::loadView(
        data->stateModel()->getMorphidex(),
        zemImagingTest::parseFixtureJson(R"({"name": "regions", "view": [{"structure": 1, "relationships":
            ["part-of"]}, {"structure": 80, "relationships": ["part-of"]}]})")));
    // The tree is given only the property's key, so the view is stored under it before the tree is
    // constructed.
    store().setValue(Lumivor::KVRProperty::RegionsView, regions);
    activate();
    data->objects().setAllVisible(true);
    data->objects().setHighlighted(5, true);
    data->objects().setVisible(9, false);
    auto tree = std::make_shared<Lumivor::cKVRMorphidexTreeView>(
        Lumivor::KVRProperty::RegionsView, false, [](bool, bool, std::function<void()>) {
            return std::make_shared<zemUITest::cTestComponent>("option panel");
        });
    parent->insertComponent(tree, zemUI::cContainer::kAppend);
    const auto& pane = tree->getTablePane();
    // Two levels: the top rows, then each of their children, last first so
    // that the rows above stay where they are.
    for (std::int64_t row = pane->numberOfRows() - 1; row >= 0; --row) pane->expand(pane->nodeAtRow(row), false, false);
    // numberOfRows is read again, so this pass also reaches the children opened by the first. If 2
    // top rows had 3 children each, the first pass would visit rows 1 and 0, and this one rows 7
    // down to 0.
    for (std::int64_t row = pane->numberOfRows() - 1; row >= 0; --row) pane->expand(pane->nodeAtRow(row), false, false);
    EXPECT_GT(pane->numberOfRows(), 6);
    const auto small = drawPane(*pane, kListSnapshotSize, kListSnapshotSize, kListSnapshotSize);
    EXPECT_GT(inkedPixels(small, kListSnapshotSize), 50u) << "rows drawn";
    if (std::getenv("LUMIVOR_SNAPSHOTS")) keep(drawPane(*pane, 500, 500, 400), "structure-tree.png");
}

}  // namespace
