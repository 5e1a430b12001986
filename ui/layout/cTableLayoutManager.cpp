#include "ui/layout/cTableLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"
#include "ui/layout/detail/LayoutArithmetic.h"

#include <algorithm>
#include <cstdint>

namespace zemUI {

using detail::kUnlimitedSize;

cTableLayoutManager::cTableLayoutManager(int gap) : mGap(gap) {}

cTableLayoutManager::~cTableLayoutManager() = default;

void cTableLayoutManager::setGap(int gap) {
    if (gap == mGap) return;
    mGap = gap;
    gapChanged.fire(gap);
}

void cTableLayoutManager::addColumn(int width) {
    if (width > 0) mColumns.push_back(std::make_shared<cTableLayoutColumn>(width));
}

void cTableLayoutManager::addColumns(int count) {
    for (int i = 0; i < count; ++i) mColumns.push_back(std::make_shared<cTableLayoutColumn>(cTableLayoutColumn::kAutomatic));
}

void cTableLayoutManager::clearColumns() {
    mColumns.clear();
    clearConstraints();
    mRowsDirty = true;
}

void cTableLayoutManager::addComponent(std::shared_ptr<cComponent> child, const cTableLayoutComponentLocator& locator,
                                       size_t index) {
    mLocators.insert_or_assign(child, locator);
    if (auto container = getContainer()) container->insertComponent(child, index);
    layoutContainer();
}

cTableLayoutComponentLocator cTableLayoutManager::getLocator(const std::shared_ptr<cComponent>& child) const {
    const auto it = mLocators.find(child);
    return it == mLocators.end() ? cTableLayoutComponentLocator(-1, -1, 1) : it->second;
}

void cTableLayoutManager::clearConstraints() { mLocators.clear(); }

void cTableLayoutManager::removeConstraint(std::shared_ptr<cComponent> child) { mLocators.erase(child); }

bool cTableLayoutManager::buildRows() {
    if (!mRowsDirty) return !mRows.empty();
    mRowsDirty = false;
    mRows.clear();
    const size_t count = getLayoutComponentCount();
    for (size_t i = 0; i < count; ++i) {
        const auto child = getLayoutComponent(i);
        const cTableLayoutComponentLocator locator = getLocator(child);
        // A child without a place leaves the whole table without one, until
        // the children change again.
        if (locator.row < 0) {
            mRows.clear();
            return false;
        }
        while (mRows.size() < static_cast<size_t>(locator.row) + 1) mRows.push_back(std::make_shared<cTableLayoutRow>());
        if (locator.column < 0) continue;
        auto& components = mRows[static_cast<size_t>(locator.row)]->components;
        const size_t column = static_cast<size_t>(locator.column);
        components.insert(column < components.size() ? components.begin() + static_cast<std::ptrdiff_t>(column)
                                                     : components.end(),
                          child);
    }
    return !mRows.empty();
}

int cTableLayoutManager::automaticBase(size_t column) const {
    int base = 0;
    for (const auto& row : mRows)
        if (column < row->components.size())
            base = std::max(base, row->components[column]->getEffectiveMinimumSize().width);
    return base;
}

std::vector<int> cTableLayoutManager::columnWidths(int contentWidth) const {
    std::vector<int> widths(mColumns.size());
    int automaticCount = 0;
    int used = 0;
    for (size_t j = 0; j < mColumns.size(); ++j) {
        if (mColumns[j]->width == cTableLayoutColumn::kAutomatic) {
            widths[j] = automaticBase(j);
            ++automaticCount;
        } else {
            widths[j] = mColumns[j]->width;
        }
        used += widths[j];
    }
    if (automaticCount == 0) return widths;
    const int extra = (contentWidth - mGap * (static_cast<int>(mColumns.size()) - 1) - used) / automaticCount;
    for (size_t j = 0; j < mColumns.size(); ++j)
        if (mColumns[j]->width == cTableLayoutColumn::kAutomatic) widths[j] += extra;
    return widths;
}

int cTableLayoutManager::rowTop(const cTableLayoutRow& row) {
    int top = 0;
    for (const auto& child : row.components) top = std::max(top, child->getPreferredSize().height);
    return top;
}

int cTableLayoutManager::preferredRowsHeight() const {
    int height = 0;
    for (size_t r = 0; r < mRows.size(); ++r) {
        if (r > 0) height = saturatingSum(height, mGap);
        height = saturatingSum(height, rowTop(*mRows[r]));
    }
    return height;
}

void cTableLayoutManager::layoutContainer() {
    const auto container = getContainer();
    if (!container || !buildRows()) return;
    const Rectangle<int> content = container->getContentBounds();
    beginLayout();
    const std::vector<int> widths = columnWidths(content.width);

    int fixedRows = 0;
    for (const auto& row : mRows) fixedRows += rowTop(*row) > 0 ? 1 : 0;
    const int flexibleRows = static_cast<int>(mRows.size()) - fixedRows;
    const int flexibleHeight = flexibleRows > 0 ? (content.height - preferredRowsHeight()) / flexibleRows : 0;

    int cy = content.y;
    for (const auto& row : mRows) {
        const int top = rowTop(*row);
        const int rowHeight = top > 0 ? top : flexibleHeight;
        int cx = content.x;
        std::int64_t column = 0;
        for (const auto& child : row->components) {
            const std::int64_t end = column + getLocator(child).columnSpan;
            // Spans that reach past the declared columns (or, negative, back
            // before the first) add nothing for columns that do not exist.
            int cellWidth = 0;
            for (std::int64_t j = std::max<std::int64_t>(column, 0);
                 j < std::min<std::int64_t>(end, static_cast<std::int64_t>(widths.size())); ++j)
                cellWidth += widths[static_cast<size_t>(j)];
            column = end;
            placeComponent(child, cx, cy, cellWidth, rowHeight, true);
            cx = cx + cellWidth + mGap;
        }
        cy = cy + rowHeight + mGap;
    }
    endLayout();
}

void cTableLayoutManager::updateMaximumSize() {
    if (!getContainer() || !buildRows()) return;
    int width = 0;
    const bool anyAutomatic = std::any_of(mColumns.begin(), mColumns.end(), [](const auto& column) {
        return column->width == cTableLayoutColumn::kAutomatic;
    });
    if (anyAutomatic) {
        width = kUnlimitedSize;
    } else {
        for (size_t j = 0; j < mColumns.size(); ++j) {
            if (j > 0) width = saturatingSum(width, mGap);
            width = saturatingSum(width, mColumns[j]->width);
        }
    }
    int height = 0;
    for (size_t r = 0; r < mRows.size(); ++r) {
        int rowMaximum = kUnlimitedSize;
        for (const auto& child : mRows[r]->components) rowMaximum = std::min(rowMaximum, child->getEffectiveMaximumSize().height);
        if (r > 0) height = saturatingSum(height, mGap);
        height = saturatingSum(height, rowMaximum);
    }
    setMaximumSize({width, height});
}

void cTableLayoutManager::updateMinimumSize() {
    if (!getContainer() || !buildRows()) return;
    int width = 0;
    for (size_t j = 0; j < mColumns.size(); ++j) {
        if (j > 0) width = saturatingSum(width, mGap);
        width = saturatingSum(width, mColumns[j]->width == cTableLayoutColumn::kAutomatic ? automaticBase(j)
                                                                                          : mColumns[j]->width);
    }
    int height = 0;
    for (size_t r = 0; r < mRows.size(); ++r) {
        int rowMinimum = 0;
        for (const auto& child : mRows[r]->components) rowMinimum = std::max(rowMinimum, child->getEffectiveMinimumSize().height);
        if (r > 0) height = saturatingSum(height, mGap);
        height = saturatingSum(height, rowMinimum);
    }
    setMinimumSize({width, height});
}

void cTableLayoutManager::updatePreferredSize() {
    const auto container = getContainer();
    if (!container || !buildRows()) return;
    int width = 0;
    for (size_t j = 0; j < mColumns.size(); ++j) {
        if (j > 0) width = saturatingSum(width, mGap);
        if (mColumns[j]->width != cTableLayoutColumn::kAutomatic) width = saturatingSum(width, mColumns[j]->width);
    }
    container->setPreferredSize({width, preferredRowsHeight()});
}

void cTableLayoutManager::componentAdded(std::shared_ptr<cComponent> child, size_t index) {
    mRowsDirty = true;
    cLayoutManager::componentAdded(child, index);
}

void cTableLayoutManager::componentRemoved(std::shared_ptr<cComponent> child, size_t index) {
    mRowsDirty = true;
    cLayoutManager::componentRemoved(child, index);
}

void cTableLayoutManager::componentMaximumSizeChanged(const Dimension2<int>& newSize,
                                                      const Dimension2<int>& oldSize) {
    cLayoutManager::componentMaximumSizeChanged(newSize, oldSize);
    layoutContainer();
}

void cTableLayoutManager::componentMinimumSizeChanged(const Dimension2<int>& newSize,
                                                      const Dimension2<int>& oldSize) {
    cLayoutManager::componentMinimumSizeChanged(newSize, oldSize);
    layoutContainer();
}

void cTableLayoutManager::componentPreferredSizeChanged(const Dimension2<int>& newSize,
                                                        const Dimension2<int>& oldSize) {
    if (oldSize.height < newSize.height) {
        updateMinimumSize();
        updateMaximumSize();
    } else {
        updateMaximumSize();
        updateMinimumSize();
    }
    updatePreferredSize();
    layoutContainer();
    layoutContainer();
}

}  // namespace zemUI
