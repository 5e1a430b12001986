#pragma once

// A list source and row items for the table pane tests, and a pane laid out
// on a recording canvas, whose text measures 20 high and 10 wide a letter.

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableListDataSource.h"
#include "ui/overlay/table/cTableTreeDataSource.h"
#include "ui/testing/RecordingGraphics2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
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

// One item of a cNamedTreeSource and the items under it.
struct sTreeItem {
    std::string name;
    std::vector<sTreeItem> children;
};

inline sTreeItem treeItem(std::string name, std::vector<sTreeItem> children = {}) {
    return {std::move(name), std::move(children)};
}

// A tree of named items that a test may change (and then fire the change
// events itself); counts the child questions the pane asks.
class cNamedTreeSource : public zemUI::cTableTreeDataSource {
public:
    explicit cNamedTreeSource(std::vector<sTreeItem> topLevel) { root.children = std::move(topLevel); }

    // The item at the path; empty past the tree.
    sTreeItem* find(const zemUI::IndexPath& path) {
        if (path == zemUI::IndexPath::rootPath) return &root;
        sTreeItem* item = &root;
        for (std::uint64_t i = 0; i < path.getCount(); ++i) {
            if (path.at(i) >= item->children.size()) return nullptr;
            item = &item->children[static_cast<std::size_t>(path.at(i))];
        }
        return item;
    }

    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t) override {
        const sTreeItem* item = find(path);
        return zemCore::cString(item ? item->name : std::string());
    }
    bool isCellEnabled(const zemUI::IndexPath& path, std::int32_t) override {
        const sTreeItem* item = find(path);
        return !item || disabled.count(item->name) == 0;
    }
    bool isEmpty() override { return root.children.empty(); }
    std::size_t numberOfChildren(const zemUI::IndexPath& path) override {
        ++childQuestions;
        const sTreeItem* item = find(path);
        return item ? item->children.size() : 0;
    }

    sTreeItem root;
    std::set<std::string> disabled;
    int childQuestions = 0;
};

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
