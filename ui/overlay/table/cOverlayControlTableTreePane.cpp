/*
 * Shows a tree source as table rows by keeping a tree of nodes whose children are made on demand.
 * setDataSource builds the root and joins the source's events; after that, expanding, collapsing,
 * insertion and removal change the nodes and adjust rowCount by the rows gained or lost. rowCount
 * must match the visible nodes at every step, since the table pane gets its number of rows from
 * it. Row numbers become nodes through nodeAtRow and paths become nodes through locateIndexPath.
 * Drawing first refills rowCache, whose plain pointers hold good only while the tree keeps those
 * nodes and the row order stands.
 */
#include "ui/overlay/table/cOverlayControlTableTreePane.h"

#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/table/cTableTreeDataSource.h"
#include "ui/input/cKeyEvent.h"

#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/cExceptionBase.h"

#include <algorithm>
#include <cmath>

namespace zemUI {

namespace {

constexpr KeyType kTreePaneLeftKey = 38;
constexpr KeyType kTreePaneRightKey = 57;
constexpr float kTreePaneIndentPerLevel = 12.0f;
constexpr int kTreePaneDisclosureSide = 13;
constexpr float kTreePaneDisclosureMargin = 16.0f;
// Rows at most this far before or after the cached ones are walked to from
// the cache instead of from the first row.
constexpr std::size_t kTreePaneShortWalk = 64;

// Raised when children are still outstanding after an attempt to make them, which happens when
// realiseChildren has no source to ask.
void treePaneThrowUnrealized() { throw zemCore::cExceptionBase("Node has unrealized children."); }

// The path without its last index; a one-index path's parent is the root.
IndexPath treePaneParentPath(const IndexPath& path) {
    if (path.getCount() <= 1) return IndexPath::rootPath;
    IndexPath parent(path.at(0));
    // Rebuilds the path from the front, since a path grows by appending one index: 2, 5, 1 starts
    // as 2, takes 5 and stops before the 1.
    for (std::uint64_t i = 1; i + 1 < path.getCount(); ++i) parent = IndexPath(parent, path.at(i));
    return parent;
}

// The path with the index at position replaced.
IndexPath treePaneWithIndex(const IndexPath& path, std::uint64_t position, std::uint64_t index) {
    IndexPath changed(position == 0 ? index : path.at(0));
    // Replacing position 1 of 2, 5, 1 with 7 gives 2, 7, 1; the indexes after the position are
    // kept, which lets one call serve descendants too.
    for (std::uint64_t i = 1; i < path.getCount(); ++i) changed = IndexPath(changed, i == position ? index : path.at(i));
    return changed;
}

// Moves the node to another place among its siblings, and its realised
// descendants with it, so that no node keeps a path the source no longer
// uses.
void treePaneRenumber(TreePaneNode& node, std::int64_t delta) {
    const std::uint64_t position = node.indexPath.getCount() - 1;
    // A negative delta wraps in the unsigned cast and the sum wraps back, so index 5 with delta -2
    // gives 3.
    const std::uint64_t index = node.indexPath.back() + static_cast<std::uint64_t>(delta);
    // An explicit stack instead of recursion, so a deep subtree costs heap and not call stack.
    // Each descendant has the same position replaced, the level of the moved node.
    std::vector<TreePaneNode*> pending{&node};
    while (!pending.empty()) {
        TreePaneNode* current = pending.back();
        pending.pop_back();
        current->indexPath = treePaneWithIndex(current->indexPath, position, index);
        // Children still to be made need no new path: realiseChildren builds theirs from this
        // node's path, which is already the new one.
        if (current->unrealizedChildCount != 0) continue;
        for (auto child = current->getFirstChild(); child; child = child->getNextSibling()) pending.push_back(child.get());
    }
}

// Counts children not made yet, so a disclosure box can be drawn without realising anything.
bool treePaneHasChildren(const TreePaneNode& node) {
    return node.unrealizedChildCount > 0 || node.getFirstChild() != nullptr;
}

}  // namespace

// The realiser hands walks over the nodes a way to make children as they reach them, one level at
// a time. It holds this, so it must not outlive the pane.
cOverlayControlTableTreePane::cOverlayControlTableTreePane()
    : cOverlayControlTablePane({0, 0, 10, 10}),
      realiser([this](TreePaneNode* node) { realiseChildren(node, false); }) {}

// Events are left first, so that none arrives while the tree is being taken down. The cache goes
// before the nodes it points into.
cOverlayControlTableTreePane::~cOverlayControlTableTreePane() {
    leaveSource();
    disclosureImageSet.reset();
    rowCache.clear();
    rootNode.reset();
}

// Binding

void cOverlayControlTableTreePane::leaveSource() {
    if (!dataSource) return;
    dataSource->reloaded.disconnect(this, &cOverlayControlTableTreePane::sourceReloaded);
    dataSource->contentChanged.disconnect(this, &cOverlayControlTableTreePane::sourceContentChanged);
    dataSource->rowsWillBeInserted.disconnect(this, &cOverlayControlTableTreePane::sourceRowsWillBeInserted);
    dataSource->rowsInserted.disconnect(this, &cOverlayControlTableTreePane::sourceRowsInserted);
    dataSource->rowsRemoved.disconnect(this, &cOverlayControlTableTreePane::sourceRowsRemoved);
}

void cOverlayControlTableTreePane::setDataSource(std::shared_ptr<cTableTreeDataSource> source) {
    // Has to run while dataSource still names the old source, as the disconnects go through it.
    leaveSource();
    dataSource = std::move(source);
    // The tree is built before the events are joined, so an event handler never meets the tree of
    // the previous source.
    rebuild();
    if (dataSource) {
        dataSource->reloaded.connect(this, &cOverlayControlTableTreePane::sourceReloaded);
        dataSource->contentChanged.connect(this, &cOverlayControlTableTreePane::sourceContentChanged);
        dataSource->rowsWillBeInserted.connect(this, &cOverlayControlTableTreePane::sourceRowsWillBeInserted);
        dataSource->rowsInserted.connect(this, &cOverlayControlTableTreePane::sourceRowsInserted);
        dataSource->rowsRemoved.connect(this, &cOverlayControlTableTreePane::sourceRowsRemoved);
    }
    // The selected paths belonged to the previous source and could name other items in this one.
    clearSelection();
}

void cOverlayControlTableTreePane::rebuild() {
    // The plain pointers into the tree are dropped before the root, whose release may free the
    // nodes. Without a source the pane is left with no root and no rows.
    rowCache.clear();
    hoveredNode = nullptr;
    rootNode.reset();
    rowCount = 0;
    if (!dataSource) return;
    rootNode = std::make_shared<TreePaneNode>(
        IndexPath::rootPath, static_cast<std::int32_t>(dataSource->numberOfChildren(IndexPath::rootPath)));
    // The root starts collapsed, so a shown root is one row whatever lies below it. With 5
    // top-level items the pane has 1 row when the root is shown and 5 when it is hidden.
    rowCount = showsRoot ? 1 : 0;
    rowCacheStale = true;
    const std::size_t made = realiseChildren(rootNode.get(), false);
    // The hidden root's children are all new, so they add a row each.
    if (!showsRoot && made > 0) {
        rootNode->expand();
        rowCount += made;
        invalidate();
    }
}

void cOverlayControlTableTreePane::sourceReloaded() {
    rebuild();
    invalidate();
}

// Nodes and expansions are kept. Setting the same offset again clamps it to the content as it now
// is; the invalidate is still needed, because setOffsetY redraws only when the offset changes.
void cOverlayControlTableTreePane::sourceContentChanged() {
    setOffsetY(offsetY, true);
    invalidate();
}

// Nothing is prepared ahead of an insertion: sourceRowsInserted does the whole update afterwards.
void cOverlayControlTableTreePane::sourceRowsWillBeInserted(const IndexPath&, std::size_t) {}

void cOverlayControlTableTreePane::setShowsRoot(bool shows) {
    if (shows == showsRoot) return;
    showsRoot = shows;
    if (shows) {
        ++rowCount;
    } else {
        // A hidden root can't be opened by the user, so it is expanded before its row goes. A
        // collapsed root with 5 children goes from 1 row to 6 in expand and to 5 by the decrement.
        if (rootNode && !rootNode->expanded) expand(rootNode.get(), false, false);
        if (rowCount > 0) --rowCount;
    }
    // Showing or hiding the root shifts every other row by one, so the cached row numbers no
    // longer fit.
    rowCacheStale = true;
    invalidate();
}

void cOverlayControlTableTreePane::setDisclosureImageSet(std::shared_ptr<cImageToggleButtonImageSet> imageSet) {
    disclosureImageSet = std::move(imageSet);
    invalidate();
}

std::shared_ptr<cTableDataSource> cOverlayControlTableTreePane::getDataSource() { return dataSource; }

// Nodes

std::size_t cOverlayControlTableTreePane::realiseChildren(TreePaneNode* node, bool deep) {
    // A zero count means the children are already made or the node is a leaf, so calling this
    // again is harmless and returns 0. Without a source the count stays, which callers can test
    // for.
    if (!node || node->unrealizedChildCount == 0 || !dataSource) return 0;
    const std::size_t count = dataSource->numberOfChildren(node->indexPath);
    std::size_t made = count;
    for (std::size_t i = 0; i < count; ++i) {
        IndexPath childPath(node->indexPath, static_cast<std::uint64_t>(i));
        // Each child learns how many children it has without their being made, which is enough for
        // its disclosure box and for expanding it later.
        const auto grandchildren = static_cast<std::int32_t>(dataSource->numberOfChildren(childPath));
        auto child = std::make_shared<TreePaneNode>(std::move(childPath), grandchildren);
        node->addChild(child, nullptr);
        // For 3 children of which one has 2 leaves, made is 3 when shallow and 5 when deep.
        if (deep && grandchildren > 0) made += realiseChildren(child.get(), true);
    }
    // The source may answer another count than when the node was made: the
    // children made now are all there are.
    node->unrealizedChildCount = 0;
    return made;
}

// Tries the cache, then a short walk on from its last node, then a walk from the root. The row
// must not be negative; callers test that before the cast.
TreePaneNode* cOverlayControlTableTreePane::nodeAtRow(std::size_t row) {
    if (!rootNode) return nullptr;
    // The cache names rows from where it was filled; after an expansion or
    // collapse its rows are no longer the pane's rows.
    if (!rowCacheStale && row >= rowCacheFirstRow && !rowCache.empty()) {
        const std::size_t offset = row - rowCacheFirstRow;
        if (offset < rowCache.size()) return rowCache[offset];
        // The drawing pass asks one row beyond what a viewport holds.
        if (offset - rowCache.size() < kTreePaneShortWalk) {
            // With 20 nodes cached from row 10, row 30 has offset 20 and is 20 - 20 + 1 = 1 step
            // past the last one. If this walk finds no node, the walk from the root decides.
            const auto next = TreePaneNode::advance(rowCache.back()->shared_from_this(),
                                                    static_cast<std::int64_t>(offset - rowCache.size() + 1), realiser);
            if (next) return next.get();
        }
    }
    // The walk starts on the root. A shown root is row 0 and takes row steps; a hidden one lies
    // just before row 0 and takes one more.
    const auto steps = static_cast<std::int64_t>(showsRoot ? row : row + 1);
    if (const auto node = TreePaneNode::advance(rootNode, steps, realiser)) return node.get();
    realiseChildren(rootNode.get(), false);
    return rootNode->getFirstChild().get();
}

cOverlayControlTableTreePane::sLocatedNode cOverlayControlTableTreePane::locateIndexPath(
    const IndexPath& path, const RevealCallback& callback) {
    if (!rootNode || path.getCount() == 0) return {};
    if (path == IndexPath::rootPath) return {rootNode.get(), showsRoot ? 0 : -1};
    realiseChildren(rootNode.get(), false);
    TreePaneNode* node = rootNode->getFirstChild().get();
    // Counted as if the root were hidden; a shown root adds its one row at the end.
    std::int64_t row = 0;
    for (std::uint64_t level = 0; level < path.getCount(); ++level) {
        for (std::uint64_t i = path.at(level); i > 0 && node; --i) {
            // Each sibling passed adds itself and its visible descendants. For path 2, 1, if items
            // 0 and 1 take 1 and 4 rows, item 2 is at row 5, its first child at 6 and, if that
            // child takes one row, the target at 7, or 8 with the root shown.
            row += node->visibleRowCount();
            node = node->getNextSibling().get();
        }
        if (!node) return {};
        if (level + 1 == path.getCount()) break;
        realiseChildren(node, false);
        ++row;
        // The callback may expand the ancestor without upsetting the row, as only siblings already
        // passed have been added up.
        if (callback) callback(node, row);
        if (node->unrealizedChildCount != 0) treePaneThrowUnrealized();
        node = node->getFirstChild().get();
    }
    return {node, showsRoot ? row + 1 : row};
}

// Expanding and collapsing

void cOverlayControlTableTreePane::expand(TreePaneNode* node, bool scrollToShow, bool recursive) {
    // A leaf or an already expanded node is left alone, so its rows can't be added twice.
    if (!node || node->expanded || !treePaneHasChildren(*node)) return;
    // Children made now are all collapsed: they add a row each, without a
    // walk over them.
    const bool madeNow = node->unrealizedChildCount != 0;
    const std::size_t made = realiseChildren(node, false);
    expandNode(node, recursive);
    // Under a collapsed ancestor the node occupies no row, and its descendants are counted when
    // that ancestor opens. Otherwise the gain is everything visible below it: with 4 children, one
    // of them already open over 3 leaves, it is 7 rows.
    if (node->isVisible()) {
        rowCount += madeNow && !recursive ? made : node->visibleRowCount() - 1;
        rowCacheStale = true;
    }
    // The last child is brought in first and the node second, so when both don't fit the node wins
    // and as many children as possible follow it.
    if (scrollToShow && !recursive) {
        if (const auto last = node->getLastChild()) scrollToNode(last.get());
        rowCache.clear();
        scrollToNode(node);
    }
    if (rowCacheStale) invalidate();
}

// Changes only the nodes; the caller adds the rows to rowCount once the whole expansion is done.
void cOverlayControlTableTreePane::expandNode(TreePaneNode* node, bool recursive) {
    realiseChildren(node, false);
    if (node->expanded) return;
    node->expand();
    if (!recursive) return;
    for (auto child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->unrealizedChildCount != 0) {
            realiseChildren(child.get(), true);
            if (child->unrealizedChildCount != 0) treePaneThrowUnrealized();
        }
        // Leaves are skipped and so never carry the expanded flag.
        if (child->getFirstChild()) expandNode(child.get(), true);
    }
}

void cOverlayControlTableTreePane::collapse(TreePaneNode* node, bool recursive) {
    if (!node) return;
    if (node == rootNode.get() && !showsRoot) {
        for (auto child = node->getFirstChild(); child; child = child->getNextSibling()) {
            // Has to be read before the flag is cleared, since the count follows the flag.
            // Top-level items taking 1, 4 and 2 rows lose 0, 3 and 1, which leaves 3 rows of 7.
            const std::uint32_t hidden = child->visibleRowCount() - 1;
            if (hidden == 0) continue;
            rowCount -= hidden;
            rowCacheStale = true;
            clearExpanded(child.get(), recursive);
        }
    } else {
        if (!node->expanded) return;
        if (node->isVisible()) {
            // The node keeps its own row and only what lies below it goes. As above, the count is
            // taken while the node is still expanded.
            rowCount -= node->visibleRowCount() - 1;
            rowCacheStale = true;
        }
        clearExpanded(node, recursive);
    }
    if (rowCacheStale) invalidate();
    // Fewer rows may leave the offset beyond the new end; setting it again pulls it back, so this
    // comes after rowCount has dropped.
    setOffsetY(offsetY, true);
}

// Sets flags only and leaves rowCount to the caller, which must have counted the rows beforehand.
void cOverlayControlTableTreePane::clearExpanded(TreePaneNode* node, bool recursive) {
    node->expanded = false;
    if (!recursive) return;
    for (auto child = node->getFirstChild(); child; child = child->getNextSibling())
        if (child->expanded) clearExpanded(child.get(), true);
}

void cOverlayControlTableTreePane::collapseIndexPath(const IndexPath& path, bool recursive) {
    collapse(locateIndexPath(path).node, recursive);
}

// Items inserted and removed by the source

void cOverlayControlTableTreePane::sourceRowsInserted(const IndexPath& first, std::size_t count) {
    if (!rootNode || count == 0 || first.getCount() == 0) return;
    // The parent comes before the insertion point in every path, so the insertion has not changed
    // its path and the tree still finds it.
    TreePaneNode* parent = locateIndexPath(treePaneParentPath(first)).node;
    if (!parent) return;
    // Children not made yet are counted when they are made; only the count
    // of the ones still to come grows.
    if (parent->unrealizedChildCount > 0) {
        parent->unrealizedChildCount += static_cast<std::int32_t>(count);
        return;
    }
    // The node now holding the first new path is the one the new items go before. If there is
    // none, insertBefore stays null and they go to the end.
    std::shared_ptr<TreePaneNode> insertBefore;
    for (auto child = parent->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->indexPath == first) {
            insertBefore = child;
            break;
        }
    }
    // Renumbered before the new nodes join, or two siblings would share a path. Inserting 3 items
    // at index 2 among 0 to 4 turns 2, 3 and 4 into 5, 6 and 7 and leaves 2 to 4 for the new ones.
    for (auto sibling = insertBefore; sibling; sibling = sibling->getNextSibling())
        treePaneRenumber(*sibling, static_cast<std::int64_t>(count));
    const std::shared_ptr<TreePaneNode> parentNode = parent->shared_from_this();
    const std::uint64_t firstIndex = first.back();
    for (std::size_t i = 0; i < count; ++i) {
        const IndexPath path = treePaneWithIndex(first, first.getCount() - 1, firstIndex + i);
        parentNode->addChild(std::make_shared<TreePaneNode>(path, 0), insertBefore);
    }
    // Each new node takes one row, but only where the parent's children are on show. The emptied
    // cache makes nodeAtRow walk from the root until the next drawing pass fills it.
    if (parent->expanded && parent->isVisible()) {
        rowCount += count;
        rowCache.clear();
        invalidate();
    }
}

void cOverlayControlTableTreePane::sourceRowsRemoved(const IndexPath& first, std::size_t count) {
    if (!rootNode || count == 0) return;
    // The tree still has the numbering from before the removal, so the first path finds the first
    // item to go.
    TreePaneNode* node = locateIndexPath(first).node;
    if (!node || node == rootNode.get()) return;
    // Shared ownership keeps the nodes alive until the end, while node and the row counts are
    // still in use. The list may be shorter than count if the siblings run out, and the
    // renumbering uses its real size.
    std::vector<std::shared_ptr<TreePaneNode>> removed;
    for (auto current = node->shared_from_this(); current && removed.size() < count;
         current = current->getNextSibling())
        removed.push_back(current);
    // Only the siblings after the removed run move up: taking 2 items from index 1 turns 3, 4 and
    // 5 into 1, 2 and 3.
    for (auto sibling = removed.back()->getNextSibling(); sibling; sibling = sibling->getNextSibling())
        treePaneRenumber(*sibling, -static_cast<std::int64_t>(removed.size()));
    // Counted before the nodes are detached. Each takes its visible descendants along, so items
    // occupying 1 and 4 rows remove 5.
    if (node->isVisible()) {
        for (const auto& gone : removed) rowCount -= gone->visibleRowCount();
        rowCache.clear();
        invalidate();
    }
    // The hovered node may be one of those removed or lie below one, so the pointer is dropped
    // without looking.
    hoveredNode = nullptr;
    const std::shared_ptr<TreePaneNode> parent = node->getParent()->shared_from_this();
    for (const auto& gone : removed) parent->removeChild(gone);
}

// Rows

std::int64_t cOverlayControlTableTreePane::numberOfRows() { return static_cast<std::int64_t>(rowCount); }

IndexPath cOverlayControlTableTreePane::indexPathForRow(std::int64_t row) {
    // Turned away before the cast, which would make -1 a huge row number. A row past the end isn't
    // empty: it gets the path nodeAtRow falls back to.
    if (row < 0) return {};
    const TreePaneNode* node = nodeAtRow(static_cast<std::size_t>(row));
    return node ? node->indexPath : IndexPath();
}

IndexPath cOverlayControlTableTreePane::indexPathForTappedRow(std::int64_t row) { return indexPathForRow(row); }

// Gives -1 for a path the tree doesn't hold and for a hidden root. Under a collapsed ancestor it
// is the row the item would have if its ancestors were open.
std::int64_t cOverlayControlTableTreePane::rowForIndexPath(const IndexPath& path) {
    return locateIndexPath(path).row;
}

void cOverlayControlTableTreePane::scrollToNode(TreePaneNode* node) {
    if (node) scrollToIndexPath(IndexPath(node->indexPath));
}

void cOverlayControlTableTreePane::scrollToIndexPath(const IndexPath& path) {
    // Ancestors are met from the top down, so one further up is already open when the next is
    // tested for visibility. Each adds only the rows its own opening reveals, and the row found is
    // then the real one.
    const sLocatedNode located = locateIndexPath(path, [this](TreePaneNode* ancestor, std::int64_t) {
        if (ancestor->expanded) return;
        ancestor->expand();
        if (ancestor->isVisible()) {
            rowCount += ancestor->visibleRowCount() - 1;
            rowCacheStale = true;
        }
    });
    // A hidden root is found but has row -1, so there is nothing to scroll to.
    if (located.node && located.row >= 0) scrollToRow(located.row);
}

void cOverlayControlTableTreePane::refreshRowCache() {
    if (!rootNode) return;
    // One row more than the capacity, for the extra row the drawing pass asks for.
    const auto wanted = static_cast<std::size_t>(getTableItemCapacity()) + 1;
    const auto first = static_cast<std::size_t>(std::max<std::int64_t>(topRow(), 0));
    if (!rowCacheStale && first == rowCacheFirstRow && rowCache.size() >= wanted) return;
    std::shared_ptr<TreePaneNode> start;
    // Picks the nearest known start. With 20 rows cached from row 10, a top row of 13 starts at
    // entry 3, a top row of 5 walks back 5 steps, and a top row of 200 walks from the first row.
    if (!rowCacheStale && first > rowCacheFirstRow && first - rowCacheFirstRow < rowCache.size()) {
        start = rowCache[first - rowCacheFirstRow]->shared_from_this();
    } else if (!rowCacheStale && !rowCache.empty() && first < rowCacheFirstRow &&
               rowCacheFirstRow - first <= kTreePaneShortWalk) {
        start = TreePaneNode::advance(rowCache.front()->shared_from_this(),
                                      -static_cast<std::int64_t>(rowCacheFirstRow - first), realiser);
    } else {
        realiseChildren(rootNode.get(), false);
        // This walk starts on row 0 itself, so it needs no extra step for a hidden root, unlike
        // the one in nodeAtRow.
        const std::shared_ptr<TreePaneNode> firstRow = showsRoot ? rootNode : rootNode->getFirstChild();
        if (firstRow) start = TreePaneNode::advance(firstRow, static_cast<std::int64_t>(first), realiser);
    }
    if (!start) return;
    // Cleared only now, because the start may have been taken from the old entries.
    rowCache.clear();
    for (TreePaneNode* node = start.get(); node; node = node->nextVisible(realiser).get()) {
        rowCache.push_back(node);
        if (rowCache.size() == wanted) break;
    }
    rowCacheFirstRow = first;
    rowCacheStale = false;
}

void cOverlayControlTableTreePane::drawRows(cOverlayControlRenderer& renderer) {
    // Comes first so that the lookups drawTextCell makes for each row are answered from the cache
    // and not by a walk.
    refreshRowCache();
    cOverlayControlTablePane::drawRows(renderer);
}

// Cells

std::size_t cOverlayControlTableTreePane::treeColumn() const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i]->type == 3 || columns[i]->type == 4) return i;
    // Buttons and toggles only: every column keeps the table pane's cells.
    return columns.empty() ? 0 : noTreeColumn;
}

void cOverlayControlTableTreePane::drawTextCell(cOverlayControlRenderer& renderer, float x, float y, float width,
                                                float height, const zemCore::cString& text, const IndexPath&,
                                                std::int64_t row, std::int32_t column, bool enabled,
                                                const zemMath::Color4<float>& color) {
    if (!dataSource) return;
    const auto index = static_cast<std::size_t>(column);
    const std::int32_t alignment = column >= 0 && index < columns.size() ? columns[index]->alignment : 1;
    // Only the tree column needs the node; any other cell is painted plainly across its full
    // width.
    const TreePaneNode* node = row >= 0 && index == treeColumn() ? nodeAtRow(static_cast<std::size_t>(row)) : nullptr;
    if (!node) {
        paintTextCell(renderer, x, y, width, height, text, alignment, enabled, color);
        return;
    }
    int depth = 0;
    for (const TreePaneNode* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent()) ++depth;
    // A hidden root counts as an ancestor but must not indent, hence the 1 taken off. An item two
    // levels below the root has depth 2 and is indented 24 with the root shown, 12 with it hidden.
    const float indent = static_cast<float>(depth - (showsRoot ? 0 : 1)) * kTreePaneIndentPerLevel;
    float disclosureWidth = kTreePaneDisclosureSide;
    if (disclosureImageSet) {
        if (const auto image = disclosureImageSet->image(node->expanded ? 0 : 1))
            disclosureWidth = static_cast<float>(image->width());
    }
    const float boxWidth = disclosureWidth + kTreePaneDisclosureMargin;
    const bool disclosed = showsDisclosure && treePaneHasChildren(*node);
    // Room is kept only where a box is drawn before the text. With the built-in box that is 13 +
    // 16 = 29, so under an indent of 12 the text starts at 41, while a leaf's text starts at 12.
    const float reserve = disclosed && !disclosureAtTrailingEdge ? boxWidth : 0.0f;
    paintTextCell(renderer, x + indent + reserve, y, width - indent - reserve, height, text, alignment, enabled, color);
    if (!disclosed) return;
    const float boxX = disclosureAtTrailingEdge ? x + width - boxWidth : x + indent;
    drawDisclosure(renderer, *node, {boxX, y, boxWidth, height}, disclosureFollowsEnabled ? enabled : true, color);
}

void cOverlayControlTableTreePane::drawDisclosure(cOverlayControlRenderer& renderer, const TreePaneNode& node,
                                                  const zemMath::Rectangle<float>& box, bool enabled,
                                                  const zemMath::Color4<float>& color) {
    if (disclosureImageSet) {
        // Hovering is told by comparing addresses, so hoveredNode needn't be valid to follow. If
        // the set has no image for the state, nothing is drawn.
        const auto image = toggleImageForState(*disclosureImageSet, node.expanded, enabled, &node == hoveredNode, false);
        if (!image) return;
        renderer.color.alpha = 1.0f;
        const auto w = static_cast<float>(image->width());
        const auto h = static_cast<float>(image->height());
        renderer.drawImage(*image, static_cast<int>(std::floor(box.x + box.width / 2 - w / 2)),
                           static_cast<int>(std::floor(box.y + box.height / 2 - h / 2)), static_cast<int>(w),
                           static_cast<int>(h));
        return;
    }
    if (!enabled)
        renderer.color = getThemeColor(3);
    else
        renderer.color = color == zemMath::Color4<float>(0, 0, 0, 0) ? getThemeColor(0) : color;
    // Centres the box and drops fractions: in an area 29 wide and 20 high it starts 8 across and 3
    // down.
    const auto x0 = static_cast<int>((box.width - kTreePaneDisclosureSide) * 0.5f + box.x);
    const auto y0 = static_cast<int>((box.height - kTreePaneDisclosureSide) * 0.5f + box.y);
    renderer.drawRoundedRectangle(x0, y0, kTreePaneDisclosureSide, kTreePaneDisclosureSide, 1, 0.0f, false);
    renderer.drawLine(x0 + 3, y0 + 7, x0 + 11, y0 + 7);
    // The horizontal stroke is always there; this one turns the minus of an expanded node into the
    // plus of a collapsed one.
    if (!node.expanded) renderer.drawLine(x0 + 7, y0 + 3, x0 + 7, y0 + 11);
}

// Input

void cOverlayControlTableTreePane::cellHovered(const sTableCellHit& hit) {
    const TreePaneNode* hovered = nullptr;
    const bool inTree = hit.column == treeColumn();
    // Stays null outside the tree column and on cells whose disclosure is disabled, so moving
    // there takes the highlight off the old node.
    if (inTree && !(disclosureFollowsEnabled && !hit.enabled) && hit.row >= 0)
        hovered = nodeAtRow(static_cast<std::size_t>(hit.row));
    if (hovered != hoveredNode) {
        hoveredNode = hovered;
        invalidate();
    }
    if (!inTree) cOverlayControlTablePane::cellHovered(hit);
}

void cOverlayControlTableTreePane::cellTapped(const sTableCellHit& hit, ModifierFlags modifiers) {
    // Cells outside the tree column, or with a disabled disclosure, are tapped as in a plain
    // table.
    if (hit.column != treeColumn() || (disclosureFollowsEnabled && !hit.enabled) || hit.row < 0) {
        cOverlayControlTablePane::cellTapped(hit, modifiers);
        return;
    }
    TreePaneNode* node = nodeAtRow(static_cast<std::size_t>(hit.row));
    if (!node) return;
    // Control acts on the subtree and doesn't scroll; a plain tap that expands follows
    // scrollsOnExpand. Tapping a leaf does nothing, as expand returns at once.
    if ((modifiers & ControlModifier) != 0) {
        if (node->expanded)
            collapse(node, true);
        else
            expand(node, false, true);
    } else if (node->expanded) {
        collapse(node, false);
    } else {
        expand(node, scrollsOnExpand, false);
    }
}

KeyEventAction cOverlayControlTableTreePane::handleKeyEvent(const cKeyEvent& event) {
    const KeyType key = event.keyType();
    // Only for selectionMode 1, and only the first selected path is used. The key is consumed just
    // when it changes something; on an already collapsed node, for instance, the left key goes on
    // to the table pane.
    if (event.action() == KeyEventKind::Pressed && selectionMode == 1 && !selectedPaths.empty() &&
        (key == kTreePaneLeftKey || key == kTreePaneRightKey)) {
        TreePaneNode* node = locateIndexPath(*selectedPaths.begin()).node;
        if (node && key == kTreePaneLeftKey && node->expanded) {
            collapse(node, false);
            return KeyConsumed;
        }
        if (node && key == kTreePaneRightKey && !node->expanded && treePaneHasChildren(*node)) {
            expand(node, true, false);
            return KeyConsumed;
        }
    }
    return cOverlayControlTablePane::handleKeyEvent(event);
}

}  // namespace zemUI
