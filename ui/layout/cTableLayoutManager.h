#pragma once

#include "ui/layout/cLayoutManager.h"

#include "core/EventBase.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace zemUI {

class cComponent;

// Where a child of a table goes: its column (which only orders it in its
// row), its row and how many columns its cell spans.
class cTableLayoutComponentLocator {
public:
    cTableLayoutComponentLocator(int column, int row, int columnSpan)
        : column(column), row(row), columnSpan(columnSpan) {}
    virtual ~cTableLayoutComponentLocator() = default;

    bool operator==(const cTableLayoutComponentLocator&) const = default;

    int column;
    int row;
    int columnSpan;
};

// A declared column: a fixed width, or kAutomatic.
class cTableLayoutColumn {
public:
    static constexpr int kAutomatic = -1;

    explicit cTableLayoutColumn(int width) : width(width) {}
    virtual ~cTableLayoutColumn() = default;

    int width;
};

// A row built from the locators: its children in the order in which they
// take the columns.
class cTableLayoutRow {
public:
    virtual ~cTableLayoutRow() = default;

    std::vector<std::shared_ptr<cComponent>> components;
};

// Arranges the children in a grid. Columns are declared up front, fixed or
// automatic; rows come from the children's locators. Automatic columns start
// from the widest minimum in them and share the rest of the width equally;
// a row takes the tallest preferred height of its children, and rows whose
// children prefer no height share the rest of the height. A child without a
// locator, or with a negative row, empties the table until children are
// added or removed again. Owned by its container; main thread only.
class cTableLayoutManager : public cLayoutManager {
public:
    explicit cTableLayoutManager(int gap);
    ~cTableLayoutManager() override;

    int getGap() const { return mGap; }
    // Does not lay out: the next trigger uses the new gap.
    void setGap(int gap);

    // A width of 0 or less adds nothing.
    void addColumn(int width);
    void addColumns(int count);
    // Forgets the columns and every locator; does not lay out.
    void clearColumns();
    const std::vector<std::shared_ptr<cTableLayoutColumn>>& getColumns() const { return mColumns; }

    // Replaces an earlier locator; with a container linked, inserts the child
    // at index (past the end appends).
    void addComponent(std::shared_ptr<cComponent> child, const cTableLayoutComponentLocator& locator,
                      size_t index);
    // The stored locator, or (-1, -1, 1).
    cTableLayoutComponentLocator getLocator(const std::shared_ptr<cComponent>& child) const;

    void clearConstraints() override;
    void removeConstraint(std::shared_ptr<cComponent> child) override;
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentAdded(std::shared_ptr<cComponent> child, size_t index) override;
    void componentRemoved(std::shared_ptr<cComponent> child, size_t index) override;
    void componentMaximumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;
    void componentMinimumSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;
    void componentPreferredSizeChanged(const Dimension2<int>& newSize, const Dimension2<int>& oldSize) override;

    zemCore::EventBase<int> gapChanged;

private:
    // Builds the rows when they are dirty; false when there are none to use.
    bool buildRows();
    // The widest minimum among the index-th children of the rows.
    int automaticBase(size_t column) const;
    std::vector<int> columnWidths(int contentWidth) const;
    // The tallest preferred height of the row's children.
    static int rowTop(const cTableLayoutRow& row);
    // The saturating sum of the rows' tallest preferred heights, gaps between.
    int preferredRowsHeight() const;

    int mGap = 0;
    std::map<std::shared_ptr<cComponent>, cTableLayoutComponentLocator> mLocators;
    std::vector<std::shared_ptr<cTableLayoutColumn>> mColumns;
    std::vector<std::shared_ptr<cTableLayoutRow>> mRows;
    bool mRowsDirty = true;
};

}  // namespace zemUI
