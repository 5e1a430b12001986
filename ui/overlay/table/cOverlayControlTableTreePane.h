#pragma once

#include "ui/overlay/table/cOverlayControlTablePane.h"
#include "ui/overlay/table/TreePaneNode.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemUI {

class cImageToggleButtonImageSet;
class cTableTreeDataSource;

// The table pane of a tree source: each item a row, indented by its depth,
// with a disclosure box before every item that has children. The pane keeps
// a tree of TreePaneNode that mirrors the source, realised only where a walk,
// a lookup or an expansion reaches, and answers the row questions of the
// table pane from it; everything else (cells, selection, scrolling, items)
// is the table pane's.
//
// Rows follow display order; with the root shown it is row 0, hidden it is
// always expanded and its children start at row 0. The row count is kept
// by adding and taking away what subtrees occupy, and the nodes of the rows
// on screen are cached between drawing passes. Rebuilding the tree (on
// binding and on the source's reload) forgets every expansion. Main thread
// only; the source's events are handled as they fire.
class cOverlayControlTableTreePane : public cOverlayControlTablePane {
public:
    using RevealCallback = std::function<void(TreePaneNode*, std::int64_t)>;

    // A node and its row; the row counts collapsed ancestors as if they
    // were expanded, so it is the node's row only when the node is visible.
    struct sLocatedNode {
        TreePaneNode* node = nullptr;
        std::int64_t row = -1;
    };

    cOverlayControlTableTreePane();
    ~cOverlayControlTableTreePane() override;

    // Leaves the old source's events, rebuilds the tree from the new one
    // (none without a source), joins its events and clears the selection.
    void setDataSource(std::shared_ptr<cTableTreeDataSource> source);
    void setShowsRoot(bool shows);
    // Every column without a flexible width takes the width of the widest
    // of them, so icon columns line up however wide their titles are.
    void setUniformColumnWidths(bool uniform) { setEqualColumnWidths(uniform); }
    bool getShowsRoot() const { return showsRoot; }
    std::shared_ptr<cImageToggleButtonImageSet> getDisclosureImageSet() const { return disclosureImageSet; }
    // State 0 (on) is drawn for an expanded node, 1 (off) for a collapsed
    // one; without a set a plus or minus box is drawn.
    void setDisclosureImageSet(std::shared_ptr<cImageToggleButtonImageSet> imageSet);

    // Shows the node's children; recursive expands the whole subtree below.
    // scrollToShow (not recursive) brings as many new rows into view as fit
    // with the node itself.
    void expand(TreePaneNode* node, bool scrollToShow, bool recursive);
    // The hidden root is never collapsed itself: its children are.
    // recursive also collapses descendants, which otherwise keep their
    // state for the next expansion.
    void collapse(TreePaneNode* node, bool recursive);
    void collapseIndexPath(const IndexPath& path, bool recursive);
    // Empty without a source; past the last row, the first top-level node.
    TreePaneNode* nodeAtRow(std::size_t row);
    // The callback, when given, is called with each ancestor on the way
    // and its row. The root path gives the root (row -1 while hidden); the
    // empty path and a path the tree does not hold give no node.
    sLocatedNode locateIndexPath(const IndexPath& path, const RevealCallback& callback = {});
    // Makes the node's children as the source counts them now; deep makes
    // the whole subtree. Returns how many nodes were made.
    std::size_t realiseChildren(TreePaneNode* node, bool deep);
    // Reveals the node's row and brings it into view.
    virtual void scrollToNode(TreePaneNode* node);

    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;
    std::shared_ptr<cTableDataSource> getDataSource() override;
    // Expands every ancestor of the path first.
    void scrollToIndexPath(const IndexPath& path) override;
    IndexPath indexPathForRow(std::int64_t row) override;
    IndexPath indexPathForTappedRow(std::int64_t row) override;
    std::int64_t rowForIndexPath(const IndexPath& path) override;
    std::int64_t numberOfRows() override;
    void drawRows(cOverlayControlRenderer& renderer) override;
    // In the tree column the text follows the indentation and the
    // disclosure; other columns draw as a list pane's.
    void drawTextCell(cOverlayControlRenderer& renderer, float x, float y, float width, float height,
                      const zemCore::cString& text, const IndexPath& path, std::int64_t row, std::int32_t column,
                      bool enabled, const zemMath::Color4<float>& color) override;
    // In the tree column a tap expands or collapses (with Control, the
    // whole subtree) and selects nothing.
    void cellHovered(const sTableCellHit& hit) override;
    void cellTapped(const sTableCellHit& hit, ModifierFlags modifiers) override;

    const TreePaneNode* getRootNode() const { return rootNode.get(); }
    const std::vector<TreePaneNode*>& getRowCache() const { return rowCache; }
    std::size_t getRowCacheFirstRow() const { return rowCacheFirstRow; }

private:
    void leaveSource();
    void rebuild();
    void sourceReloaded();
    void sourceContentChanged();
    void sourceRowsWillBeInserted(const IndexPath& first, std::size_t count);
    void sourceRowsInserted(const IndexPath& first, std::size_t count);
    void sourceRowsRemoved(const IndexPath& first, std::size_t count);
    void expandNode(TreePaneNode* node, bool recursive);
    void clearExpanded(TreePaneNode* node, bool recursive);
    void refreshRowCache();
    // The first text column (type 3 or 4); column 0 with no columns at all;
    // noTreeColumn when there are columns but none of text.
    std::size_t treeColumn() const;
    static constexpr std::size_t noTreeColumn = static_cast<std::size_t>(-1);
    void drawDisclosure(cOverlayControlRenderer& renderer, const TreePaneNode& node, const zemMath::Rectangle<float>& box,
                        bool enabled, const zemMath::Color4<float>& color);

    std::shared_ptr<cTableTreeDataSource> dataSource;
    std::shared_ptr<TreePaneNode> rootNode;
    // The nodes of consecutive rows from rowCacheFirstRow; plain pointers
    // into the tree, emptied whenever nodes may go.
    std::vector<TreePaneNode*> rowCache;
    std::size_t rowCacheFirstRow = 0;
    bool rowCacheStale = false;
    bool showsRoot = true;
    bool showsDisclosure = true;
    bool disclosureFollowsEnabled = true;
    bool disclosureAtTrailingEdge = false;
    std::shared_ptr<cImageToggleButtonImageSet> disclosureImageSet;
    // Only compared, never followed.
    const TreePaneNode* hoveredNode = nullptr;
    bool scrollsOnExpand = true;
    std::uint64_t rowCount = 0;
    TreePaneNode::Realiser realiser;
};

}  // namespace zemUI
