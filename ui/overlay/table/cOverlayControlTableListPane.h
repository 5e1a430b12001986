#pragma once

#include "ui/overlay/table/cOverlayControlTablePane.h"

#include <memory>
#include <vector>

namespace zemUI {

class cTableListDataSource;

// The table pane of a flat list, whose rows are the paths [0] to [n-1] of a
// list source. With row items it measures every row's item, so that items
// may differ in height; the item rows follow that layout.
class cOverlayControlTableListPane : public cOverlayControlTablePane {
public:
    // An item's preferred height and the sum of the heights before it (the
    // per-row extra not included).
    struct sItemLayout {
        float height;
        float top;
    };

    cOverlayControlTableListPane();
    ~cOverlayControlTableListPane() override;

    // Leaves the old source's events, joins the new one's, clears the
    // selection and measures. Neither the cached items nor the offset change.
    void setDataSource(std::shared_ptr<cTableListDataSource> source);
    // Makes every row's item and records its height; stops at the first row
    // without an item.
    void measureItems();
    const std::vector<sItemLayout>& getItemLayout() const { return itemLayout; }

    std::shared_ptr<cTableDataSource> getDataSource() override;
    void setItemFactory(ItemFactory factory) override;
    void setItemTypeFunction(ItemTypeFunction function) override;
    IndexPath indexPathForRow(std::int64_t row) override;
    IndexPath indexPathForTappedRow(std::int64_t row) override;
    std::int64_t rowForIndexPath(const IndexPath& path) override;
    std::int64_t numberOfRows() override;
    float contentHeight(bool padToRows) override;
    void reloadData() override;
    // In the column's alignment (left for a pane without columns).
    void drawTextCell(cOverlayControlRenderer& renderer, float x, float y, float width, float height,
                      const zemCore::cString& text, const IndexPath& path, std::int64_t row, std::int32_t column,
                      bool enabled, const zemMath::Color4<float>& color) override;
    std::int64_t rowAtPoint(zemMath::Point2<float> point) override;
    zemMath::Rectangle<float> rowRect(std::int64_t row, int insetFlags, bool includePadding) override;

private:
    bool usesItemRows() const { return hasItemFactory() && !itemLayout.empty(); }
    void leaveSource();
    void sourceReloaded();
    void sourceContentChanged();
    void rowsWillBeRemoved(const IndexPath& first, std::size_t count);
    void rowsRemoved(const IndexPath& first, std::size_t count);
    void rowsWillMove(const IndexPath& from, const IndexPath& to, std::size_t count);
    void rowsMoved(const IndexPath& from, const IndexPath& to, std::size_t count);
    void discardRows(const IndexPath& first, std::size_t count);

    std::shared_ptr<cTableListDataSource> dataSource;
    std::vector<sItemLayout> itemLayout;
};

}  // namespace zemUI
