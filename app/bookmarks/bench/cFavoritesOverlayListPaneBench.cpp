// Scrolling the bookmarks list through a folder of 1,000 bookmarks with
// 640 x 360 thumbnails, a page at a time, each step followed by a pass that
// draws the page of rows, beside a list pane of as many text rows (the cell
// rows of the tables' own benchmark: a text, a check and a button column)
// stepped and drawn alike, both 580 x 500 on the offscreen canvas with the
// Windows theme. Every row and thumbnail has been made and read once before
// the timing starts, so the passes draw from the row cache and the favorites
// manager's thumbnails. The counter "rows" is the rows a pass draws,
// "perRow" the time per row drawn; the bookmark rows' should be within
// twice the text rows'.

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cFavoritesOverlayListPane.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableListDataSource.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/math/Color3.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "io/nativePath.h"
#include "state/cState.h"
#include "state/cStateServices.h"
#include "state/testing/cReaderStateServices.h"
#include "system/PreferenceLocations.h"
#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// A namespace of its own: the room's benchmarks share one unity source.
namespace bookmarkListPaneBench {

using Lumivor::cFavoritesManager;
using zemIO::cPath;

constexpr int kWidth = 580;
constexpr int kHeight = 500;
constexpr int kBookmarks = 1000;

std::shared_ptr<zemUI::cOverlayControlTheme> benchTheme() {
    static const auto theme = [] {
        auto made = std::make_shared<zemUI::cOverlayControlWindowsTheme>();
        zemUI::setCurrentTheme(made.get());
        return made;
    }();
    return theme;
}

// One page further down, from the top again past the last one; the rows a
// pass then draws.
std::int64_t stepOnePage(zemUI::cOverlayControlTableListPane& table) {
    const float viewport = table.viewportHeight();
    const float last = viewport - table.contentHeight(false);
    const float next = table.getOffsetY() - viewport;
    table.setOffsetY(next < last ? 0.0f : next, true);
    std::int64_t rows = 0;
    for (std::int64_t row = table.topRow(); row < table.numberOfRows(); ++row, ++rows)
        if (table.rowRect(row, 0, true).y >= viewport) break;
    return rows;
}

struct sCanvas {
    std::shared_ptr<zemGraphics::cGraphics2D> canvas = zemGraphics::cD2DGraphics2D::create({kWidth, kHeight}, true);
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);

    void draw(zemUI::cOverlayControl& control) {
        canvas->beginDraw({0, 0, kWidth, kHeight});
        control.drawInto(*renderer, true, 1.0f, {0, 0});
        canvas->endDraw();
    }
};

// The user's preferences, so the bookmarks and thumbnails, in a scratch
// folder; one folder of bookmarks with one thumbnail file each.
struct sBookmarkList {
    lumivorTesting::cScratchFolder scratch;
    cScopedEnvironment environment;
    std::shared_ptr<cFavoritesManager> manager;
    std::shared_ptr<zemUI::cOverlayControlContainer> root =
        std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, kWidth, kHeight));
    std::shared_ptr<Lumivor::cFavoritesOverlayListPane> pane;
    sCanvas canvas;

    sBookmarkList() {
        benchTheme();
        environment.set("XDG_CONFIG_HOME", (scratch / "config").c_str());
        zemUtilities::setPreferencesFileName("favorites-pane-bench.json");
        Lumivor::installStateServices(std::make_shared<LumivorStateTesting::cReaderStateServices>());
        auto& properties = Lumivor::cPropertyStore::instance();
        properties.setValue(Lumivor::KVRProperty::BackgroundColor, zemMath::Color3<float>(0.1f, 0.2f, 0.3f));
        manager = std::make_shared<cFavoritesManager>();
        const cPath folder("/Lobes/");
        // One save for all: saves wait while a bookmark is pending.
        manager->beginNewFavorite(cPath("/"));
        manager->addDirectory(cPath("/"), "Lobes");
        zemImaging::cImage thumbnail(zemMath::Dimension2<unsigned>(640, 360), zemImaging::PixelFormat::BGRA, 0,
                                     nullptr);
        for (unsigned y = 0; y < 360; ++y)
            for (unsigned x = 0; x < 640; ++x) {
                std::uint8_t* pixel = thumbnail.data() + y * thumbnail.rowBytes() + x * 4;
                pixel[0] = static_cast<std::uint8_t>(x * 255 / 640);
                pixel[1] = static_cast<std::uint8_t>(y * 255 / 360);
                pixel[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
                pixel[3] = 255;
            }
        std::filesystem::path written;
        for (int index = 0; index < kBookmarks; ++index) {
            auto state = std::make_shared<Lumivor::cState>();
            state->setStatus(Lumivor::StateStatus::Content);
            state->setName(zemCore::cString("Bookmark ") + zemCore::cString(std::int32_t(index)));
            state->setDescription("The gyri of the lobe seen from behind; the sagittal plane runs through it.");
            manager->addFavorite(state, folder, cFavoritesManager::npos);
            // One encoded picture, copied under every bookmark's name.
            if (written.empty()) {
                manager->writeThumbnail(state, thumbnail);
                written = *zemIO::nativePath(manager->getThumbnailFile(state).getPath());
            } else {
                const std::string name = std::string(state->getIdentifier().utf8()) + ".png";
                std::filesystem::copy_file(written, written.parent_path() / name);
                state->setThumbnail(zemIO::cURI(zemCore::cString(name), true));
            }
        }
        manager->cancelNewItem();
        manager->checkConfiguredPacks();
        manager->completeStartup();
        properties.setValue(Lumivor::KVRProperty::FavoritesManager, manager);
        pane = std::make_shared<Lumivor::cFavoritesOverlayListPane>();
        pane->setBounds({0, 0, kWidth, kHeight});
        root->insertControl(pane, zemUI::cOverlayControlContainer::kAppend);
        pane->showDirectory(folder);
        root->layout(*canvas.renderer);
        // Every row made and every thumbnail read once.
        do {
            canvas.draw(*root);
            stepOnePage(*pane->getTablePane());
        } while (pane->getTablePane()->getOffsetY() != 0.0f);
    }

    ~sBookmarkList() {
        root.reset();
        pane.reset();
        Lumivor::cPropertyStore::instance().remove(Lumivor::KVRProperty::FavoritesManager);
        manager.reset();
        Lumivor::installStateServices(nullptr);
    }
};

class cTextRowsSource : public zemUI::cTableListDataSource {
public:
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override {
        return zemCore::cString(column == 0 ? "Structure " + std::to_string(path.back()) : std::string("Show"));
    }
    std::size_t numberOfRows() override { return kBookmarks; }
    bool isChecked(const zemUI::IndexPath& path, std::int32_t) override { return path.back() % 2 == 0; }
};

void reportRows(benchmark::State& state, std::int64_t rows) {
    const double perPass = static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["rows"] = perPass;
    state.counters["perRow"] = benchmark::Counter(
        perPass, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void scrollBookmarkRowsAPage(benchmark::State& state) {
    sBookmarkList list;
    const auto table = list.pane->getTablePane();
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows += stepOnePage(*table);
        list.canvas.draw(*list.root);
    }
    reportRows(state, rows);
}
BENCHMARK(scrollBookmarkRowsAPage)->Unit(benchmark::kMicrosecond);

void scrollTextRowsAPage(benchmark::State& state) {
    sCanvas canvas;
    auto pane = std::make_shared<zemUI::cOverlayControlTableListPane>();
    pane->setBounds({0, 0, kWidth, kHeight});
    pane->setCustomTheme(benchTheme());
    pane->addColumn(std::make_shared<zemUI::cTableColumn>(3, "Name"));
    pane->addColumn(std::make_shared<zemUI::cTableColumn>(1, "Shown", 40.0f));
    pane->addColumn(std::make_shared<zemUI::cTableColumn>(0, "Action", 60.0f));
    pane->setDataSource(std::make_shared<cTextRowsSource>());
    pane->layout(*canvas.renderer);
    canvas.draw(*pane);
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows += stepOnePage(*pane);
        canvas.draw(*pane);
    }
    reportRows(state, rows);
}
BENCHMARK(scrollTextRowsAPage)->Unit(benchmark::kMicrosecond);

}  // namespace bookmarkListPaneBench
