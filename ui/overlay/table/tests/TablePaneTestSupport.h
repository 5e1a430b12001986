#pragma once

// A list source and row items for the table pane tests, and a pane laid out
// on a recording canvas, whose text measures 20 high and 10 wide a letter.

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/testing/RecordingGraphics2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zemUITest {

// Rows named by their texts; each row's key is its index unless a test
// gives rows one key.
class cNamedRowsSource : public zemUI::cTableListDataSource {
public:
    explicit cNamedRowsSource(std::vector<std::string> names) : names(std::move(names)) {}

    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t) override {
        return zemCore::cString(names.at(static_cast<std::size_t>(path.back())));
    }
    std::size_t numberOfRows() override { return names.size(); }
    zemUI::RowIdentity getRowIdentity(const zemUI::IndexPath& path) override {
        const auto row = path.back();
        const auto key = keys.count(row) ? keys.at(row) : row;
        return {key, std::string(names.at(static_cast<std::size_t>(row)))};
    }

    std::vector<std::string> names;
    std::map<std::uint64_t, std::uint64_t> keys;
};

inline std::shared_ptr<cNamedRowsSource> makeNumberedRows(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back("row " + std::to_string(i));
    return std::make_shared<cNamedRowsSource>(names);
}

// A row item of a fixed preferred height, showing its user value.
class cFixedHeightItem : public zemUI::cOverlayControlTableItem {
public:
    explicit cFixedHeightItem(float height) : height(height) {}
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override {
        return std::make_shared<cFixedHeightItem>(height);
    }
    float getPreferredHeight() override { return height; }
    void userDataChanged() override { ++userDataChanges; }

    float height;
    int userDataChanges = 0;
};

// A list pane of the given size whose metrics the test sets: no border,
// padding or separators unless asked, and no scroll indicator.
class cTablePaneFixture {
public:
    explicit cTablePaneFixture(zemMath::Rectangle<int> bounds) {
        pane->setBounds(bounds);
        for (int metric : {0, 2, 7, 8, 11, 20}) pane->setCustomMetric(metric, 0);
    }

    void layout() { pane->layout(*renderer); }

    std::shared_ptr<cRecordingGraphics2D> canvas = std::make_shared<cRecordingGraphics2D>();
    std::unique_ptr<zemUI::cOverlayControlRenderer> renderer = zemUI::cOverlayControlRenderer::create(canvas);
    std::shared_ptr<zemUI::cOverlayControlTableListPane> pane = std::make_shared<zemUI::cOverlayControlTableListPane>();
};

}  // namespace zemUITest
