#pragma once

#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlContainable.h"
#include "ui/overlay/table/IndexPath.h"

#include "canvas/cTextRegion.h"

#include "core/EventBase.h"
#include "core/math/Color4.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zemGraphics {
class cTextRegion;
}
namespace zemImaging {
class cImage;
}
namespace zemUtilities {
class cTimer;
}

namespace zemUI {

class cImageButtonImageSet;
class cImageSet;
class cImageToggleButtonImageSet;
class cKeyEvent;
class cOverlayControlTableItem;
class cTableColumn;
class cTableDataSource;

// Where a pointer event met a cell: the cell's column and row, the location
// in the pane, the cell's rectangle and its content rectangle (the cell less
// its inset), whether a mouse made the event and whether the source enables
// the cell.
// How a column's cells draw and answer a tap; the values are the column
// types they come from (types 3 and 4 both give Text). None: past the
// columns.
enum class TableCellKind : std::int32_t { None = -1, Button = 0, Check = 1, ThreeState = 2, Text = 3 };

struct sTableCellHit {
    std::size_t column = 0;
    std::int64_t row = -1;
    zemMath::Point2<float> location;
    zemMath::Rectangle<float> cell;
    zemMath::Rectangle<float> content;
    bool isMouse = false;
    bool enabled = true;
};

// The self-drawn scrolling table shown inside graphics views; the list and
// tree panes derive from it and give it its rows and its data source. A row
// is either drawn from cells (the columns) or is a row item, a small
// container that the item factory makes on demand and that is cached under
// the key the data source gives for the row (rows with one key share an
// item). The pane is no container of its items: they link back to it weakly
// and are reached only through the cache.
//
// All geometry is in floats in the pane's own coordinates. The vertical
// offset is 0 at the top and negative once scrolled down; it changes only
// through setOffsetY. Operations that need a data source do nothing, or
// answer that there is nothing, without one. Always held by a shared
// pointer; main thread only, like its scroll timer.
class cOverlayControlTablePane : public cOverlayControl, public cOverlayControlContainable {
public:
    using ItemFactory = std::function<std::shared_ptr<cOverlayControlTableItem>(const zemCore::cString&)>;
    using ItemTypeFunction = std::function<zemCore::cString(const IndexPath&)>;

    // The reason: 2 for the selection operations of the pane itself.
    zemCore::EventBase<unsigned> selectionChanged;

    explicit cOverlayControlTablePane(const zemMath::Rectangle<int>& bounds);
    ~cOverlayControlTablePane() override;

    // The derived pane's source; empty without one.
    virtual std::shared_ptr<cTableDataSource> getDataSource() = 0;
    // Replaces the selection without an event, whatever the mode.
    virtual void setSelection(const std::set<IndexPath>& paths);
    // Fires selectionChanged(2) only when something was selected.
    virtual void clearSelection();
    // An empty factory switches back to cell-based rows.
    virtual void setItemFactory(ItemFactory factory);
    virtual void setItemTypeFunction(ItemTypeFunction function);
    // Brings the row fully into view with the least movement.
    virtual void scrollToRow(std::int64_t row);
    virtual void scrollToIndexPath(const IndexPath& path);
    virtual IndexPath indexPathForRow(std::int64_t row) = 0;
    // The path that input on a row and the index-strip jump act on.
    virtual IndexPath indexPathForTappedRow(std::int64_t row) = 0;
    virtual std::int64_t rowForIndexPath(const IndexPath& path) = 0;
    virtual std::int64_t numberOfRows() = 0;
    // With padToRows, padded so that the last scroll position shows whole
    // rows from the top.
    virtual float contentHeight(bool padToRows);
    // Forgets the items, the captured, hovered and focused items and the
    // selection, and asks the root to refresh.
    virtual void reloadData();
    // Hooks of the pointer handling on the cells. A tap on a button, check or
    // three-state cell uses it; a tap on a text cell of single selection in
    // highlighted rows selects its row alone. A secondary tap starts a drag
    // of the cell's drag object, if any.
    virtual void cellHovered(const sTableCellHit& hit);
    virtual void cellTapped(const sTableCellHit& hit, ModifierFlags modifiers);
    virtual void cellSecondaryTapped(const sTableCellHit& hit, ModifierFlags modifiers);
    virtual void cellDoubleTapped(const sTableCellHit& hit);
    // Hooks of the pointer handling on the scroll indicator and the strip.
    virtual void scrollTrackPressed(zemMath::Point2<float> point, const zemMath::Rectangle<float>& thumb);
    // 0 the up arrow, 1 the down arrow.
    virtual void scrollArrowPressed(int arrow);
    virtual void scrollTrackReleased();
    virtual void scrollArrowReleased();
    virtual void indexStripTapped(int index);
    // Jumps only when the title differs from the highlighted one.
    virtual void indexStripDragged(int index);
    // -1 for a point outside the rows.
    virtual std::int64_t rowAtPoint(zemMath::Point2<float> point);
    // The rectangle of a row inside contentRect(insetFlags), with or without
    // the padding above and below its content.
    virtual zemMath::Rectangle<float> rowRect(std::int64_t row, int insetFlags, bool includePadding);

    // The rows from topRow down to the last one in view, under a clip of
    // the rows band.
    virtual void drawRows(cOverlayControlRenderer& renderer);
    // One text cell of a cell-based row; the colour (0, 0, 0, 0) stands for
    // the theme's text colour.
    virtual void drawTextCell(cOverlayControlRenderer& renderer, float x, float y, float width, float height,
                              const zemCore::cString& text, const IndexPath& path, std::int64_t row,
                              std::int32_t column, bool enabled, const zemMath::Color4<float>& color) = 0;

    // Measures rows, the header and the index letters when they are unknown,
    // and the column widths every time.
    void layout(cOverlayControlRenderer& renderer) override;
    // Lays out again first when the scroll indicator came or went, since the
    // column widths leave room for it.
    void draw(cOverlayControlRenderer& renderer) override;
    // With row items: whether the control is a cached item or inside one.
    bool containsControl(const std::shared_ptr<cOverlayControl>& control) override;
    bool capturesGesture() override;
    bool handlesTap() override;

    // Input. The pointer, drag and hover state is dropped whenever the pane
    // stops taking input: disabled, hidden, focus lost, manipulation over.
    int getMouseCursor() override;
    void enabledChanged() override;
    void showingChanged() override;
    void notifyShowing() override;
    void focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) override;
    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;
    void manipulationEnded() override;
    void handleHitTest(const HitTestEventArg& event) override;
    void handleTouch(const TouchEventArg& event) override;
    void handleTapBehaviorRequest(TapBehaviorRequestArg& request) override;
    void handleManipulation(const ManipulationEventArg& event) override;

    std::shared_ptr<cOverlayControl> getFocusedControl(bool deep) override;
    std::shared_ptr<cOverlayControl> getControlAtPoint(zemMath::Point2<int> point, bool visibleOnly,
                                                       bool deep) override;
    zemMath::Rectangle<int> getBoundsOfControl(const std::shared_ptr<cOverlayControl>& control) override;

    // Configuration. Those that change what a row holds have it measured
    // again at the next layout.
    void setLinesPerRow(std::int32_t lines);
    std::int32_t getLinesPerRow() const { return linesPerRow; }
    // Negative: no floor.
    void setMinimumRowHeight(std::int32_t height);
    std::vector<std::shared_ptr<cTableColumn>>& getColumns() { return columns; }
    void addColumn(std::shared_ptr<cTableColumn> column);
    void addColumns(const std::vector<std::shared_ptr<cTableColumn>>& added);
    void setShowsColumnHeader(bool shows) { showsColumnHeader = shows; }
    void setEqualColumnWidths(bool equal) { equalColumnWidths = equal; }
    void setShowsBorder(bool shows) { showsBorder = shows; }
    void setShowsRowSeparators(bool shows);
    void setScrollSnapToItem(bool snap) { scrollSnapToItem = snap; }
    // How a text cell's text too wide for it is cut: at its end unless a
    // pane says otherwise (rows that differ only at their ends, as the two
    // sides of a paired structure do, are cut in the middle).
    void setTextCellTrimming(zemGraphics::TextTrimming trimming) { textCellTrimming = trimming; }
    zemGraphics::TextTrimming getTextCellTrimming() const { return textCellTrimming; }
    void setShowsIndexStrip(bool shows);
    // Unit 0 rows, 1 pane heights, anything else pixels.
    void setWheelStep(std::int32_t unit, float amount);
    // 0 none, 1 single, any other value multiple.
    void setSelectionMode(std::int32_t mode);
    // 0 highlighted rows, 1 a check column at the left.
    void setSelectionStyle(std::int32_t style);
    void setCheckImageSet(std::shared_ptr<cImageSet> imageSet);
    void setShowsDragHandle(bool shows);
    void setDragHandleImageSet(std::shared_ptr<cImageSet> imageSet);
    // An item in edit mode takes the pointer: the pane neither scrolls nor
    // pans while one is captured.
    void setCapturedItem(std::shared_ptr<cOverlayControl> item);
    void releaseCapturedItem();

    // The row's item, made on first need; empty without a factory, a type
    // function or a source.
    std::shared_ptr<cOverlayControlTableItem> itemForIndexPath(const IndexPath& path);
    void discardItem(const IndexPath& path);
    void setFocusedItem(const std::shared_ptr<cOverlayControlTableItem>& item);

    // Selects only the path, or nothing for IndexPath::rootPath; fires
    // selectionChanged(2) even when nothing changed.
    void selectOnly(const IndexPath& path);
    // The arrow and page keys of single selection; wraps past either end.
    void moveSelection(int delta, bool byPage);
    // Only for a row that the source enables and lets be selected; fires
    // selectionChanged(reason) even when nothing changed.
    void setIndexPathSelected(const IndexPath& path, bool selected, unsigned reason);
    bool isSelected(const IndexPath& path) const { return selectedPaths.count(path) > 0; }
    const std::set<IndexPath>& getSelectedPaths() const { return selectedPaths; }

    // Geometry. contentRect takes the bits 0x01 check column, 0x02 drag
    // handle, 0x04 index strip, 0x08 scroll indicator, 0x10 cell inset and
    // 0x20 header, each leaving its part out of the rectangle.
    zemMath::Rectangle<float> contentRect(int insetFlags);
    float viewportHeight();
    float rowExtra();
    float cellInset();
    zemMath::Rectangle<float> columnRect(std::size_t column, int insetFlags);
    std::int64_t topRow();
    // The rows one viewport holds, rounded up; at least 1.
    std::int64_t getTableItemCapacity();
    // One drawing kind per column; a single text kind without columns,
    // nothing without rows.
    std::vector<TableCellKind> columnKinds();

    // The scroll indicator, at the right of contentRect(0).
    bool isScrollIndicatorShown();
    float thumbLength();
    float thumbCentre();
    zemMath::Rectangle<float> thumbRect();
    zemMath::Rectangle<float> arrowButtonRect(int arrow);
    // The alphabetic index strip, left of the indicator.
    zemMath::Rectangle<float> indexStripRect();
    // The gap between the strip's letters and how many titles are skipped
    // after each one shown, starting from skip. A pane too low for even one
    // letter shows a single title with a negative gap.
    float indexLetterSpacing(int& skip);
    // The shown title at or above the point's share of the strip's height.
    int indexTitleAtPoint(zemMath::Point2<float> point);
    zemMath::Rectangle<float> dragHandleRect();
    // The column under the point in the rows area; 0 elsewhere.
    std::size_t columnAtPoint(zemMath::Point2<float> point);
    zemMath::Rectangle<float> cellRect(std::size_t column, std::int64_t row);
    zemMath::Rectangle<float> cellContentRect(const zemMath::Rectangle<float>& cell);
    const std::vector<float>& getColumnWidths() const { return columnWidths; }

    // Cell painters. Images are state 0 normal, 1 pressed, 2 disabled, 3
    // under the pointer for buttons; for toggles 0 on, 1 off, 2 mixed and 3
    // to 5 the same disabled. Without an image set they are drawn as plain
    // shapes in the theme's colours.
    void paintButtonCell(cOverlayControlRenderer& renderer, float x, float y, float width, float height,
                         bool enabled, bool hover, bool pressed, const zemCore::cString& title,
                         const std::shared_ptr<cImageButtonImageSet>& imageSet);
    // Value 0 off, 1 on, 2 mixed.
    void paintCheckCell(cOverlayControlRenderer& renderer, float x, float y, float width, float height,
                        std::int32_t value, bool enabled, const std::shared_ptr<cImageToggleButtonImageSet>& imageSet);
    // Trimmed with an ellipsis while drawn.
    void paintTextCell(cOverlayControlRenderer& renderer, float x, float y, float width, float height,
                       const zemCore::cString& text, std::int32_t alignment, bool enabled,
                       const zemMath::Color4<float>& color);
    // The image centred in the box, shrunk to fit (less the inset) only when
    // it is larger than the box.
    void fitImage(cOverlayControlRenderer& renderer, float x, float y, float width, float height,
                  const std::shared_ptr<zemImaging::cImage>& image, float inset);
    float checkColumnWidth();
    float dragHandleColumnWidth();

    // Scrolling. The offset is kept between the lowest offset that still
    // fills the viewport and 0; with scrollSnapToItem a cell-row offset is
    // rounded to whole rows toward the first (towardStart) or the last row.
    void setOffsetY(float offset, bool towardStart);
    float getOffsetY() const { return offsetY; }
    void scrollLineUp();
    void scrollLineDown();
    void scrollPageUp();
    void scrollPageDown();
    // Brings the first row whose text sorts at or after the strip's title
    // to the top, or the last row.
    void jumpToIndexTitle(int index);
    // A mouse-wheel manipulation of that many units; positive moves toward
    // the first row, by at most the pane's height.
    void scrollByWheel(float amount);
    // A drag on the rows by that vertical delta; what the bounds swallow is
    // carried into the next step.
    void panByDragging(float delta);
    // A drag of the thumb by its net vertical translation since the press.
    void dragThumb(float translation);
    // Pointer state the pointer handling sets; the scroll tick reads it.
    void setPointerState(zemMath::Point2<float> position, bool overTrack, bool overUpArrow, bool overDownArrow);
    void setThumbGrabCentre(float centre) { thumbGrabCentre = centre; }
    void setAutoScrollSpeed(float speed) { autoScrollSpeed = speed; }
    const std::shared_ptr<zemUtilities::cTimer>& getScrollTimer() const { return scrollTimer; }
    float getAutoScrollSpeed() const { return autoScrollSpeed; }

    // Re-ordering rows by their drag handles. The source is asked each
    // question at most once per row and drag, and told only at the drop.
    void updateDropTarget(zemMath::Point2<float> location);
    bool canDropAt(std::int64_t row, bool onto);
    // A cancelled drag drops nothing and resets the pointer state; a drop
    // keeps the dragged row until the reset that ends the manipulation.
    void endDrag(bool cancelled);
    // Clears the pointer, hover and drag state but the highlighted index
    // title and the auto-scroll speed, and stops the scroll timer.
    void resetPointerState();
    std::int64_t getDropOntoRow() const { return dropOntoRow; }
    std::int64_t getInsertBeforeRow() const { return insertBeforeRow; }
    std::int64_t getHighlightedButtonColumn() const { return highlightedButtonColumn; }
    std::int64_t getHighlightedButtonRow() const { return highlightedButtonRow; }

    float getRowTextHeight() const { return rowTextHeight; }
    float getItemRowHeight() const { return itemRowHeight; }
    float getHeaderHeight() const { return headerHeight; }
    const std::vector<std::string>& getIndexTitles() const { return indexTitles; }
    const std::vector<float>& getIndexLetterWidths() const { return indexLetterWidths; }
    float getIndexLetterHeight() const { return indexLetterHeight; }
    const std::shared_ptr<cTableColumn>& getCheckColumn() const { return checkColumn; }
    const std::shared_ptr<cTableColumn>& getDragHandleColumn() const { return dragHandleColumn; }
    const std::shared_ptr<cOverlayControlTableItem>& getFocusedItem() const { return focusedItem; }
    const std::shared_ptr<cOverlayControl>& getCapturedItem() const { return capturedItem; }
    std::size_t getCachedItemCount() const { return itemCache.size(); }

protected:
    bool hasItemFactory() const { return static_cast<bool>(itemFactory); }
    float padContentHeight(float height, float pitch);

    std::shared_ptr<cOverlayControl> hoveredItem;
    std::shared_ptr<cOverlayControlTableItem> focusedItem;
    std::shared_ptr<cOverlayControl> capturedItem;
    ItemFactory itemFactory;
    ItemTypeFunction itemTypeFunction;
    std::map<std::uint64_t, std::shared_ptr<cOverlayControlTableItem>> itemCache;
    std::int32_t linesPerRow = 1;
    std::int32_t minimumRowHeight = -1;
    std::vector<std::shared_ptr<cTableColumn>> columns;
    std::vector<float> columnWidths;
    bool showsColumnHeader = true;
    bool equalColumnWidths = false;
    float headerHeight = 0.0f;
    bool showsBorder = true;
    bool showsRowSeparators = true;
    bool allowsScrollIndicator = true;
    bool scrollSnapToItem = false;
    bool pansByDragging = true;
    std::int32_t wheelStepUnit = 0;
    float wheelStepAmount = 2.6f;
    bool showsIndexStrip = false;
    std::vector<std::string> indexTitles;
    std::vector<float> indexLetterWidths;
    float indexLetterHeight = 0.0f;
    std::int32_t selectionMode = 0;
    std::int32_t selectionStyle = 0;
    std::set<IndexPath> selectedPaths;
    std::shared_ptr<cTableColumn> checkColumn;
    std::shared_ptr<cImageSet> checkImageSet;
    bool showsDragHandle = false;
    std::shared_ptr<cTableColumn> dragHandleColumn;
    std::shared_ptr<cImageSet> dragHandleImageSet;
    float autoScrollSpeed = 0.0f;
    std::shared_ptr<zemGraphics::cTextRegion> textRegion;
    zemGraphics::TextTrimming textCellTrimming = zemGraphics::TextTrimming::EllipsisCharacter;
    float offsetY = 0.0f;
    float rowTextHeight = 0.0f;
    float rowPadding = 0.0f;
    float itemRowHeight = 0.0f;
    zemMath::Point2<float> pointerPosition;
    bool pointerOverTrack = false;
    bool pointerOverUpArrow = false;
    bool pointerOverDownArrow = false;
    float thumbGrabCentre = 0.0f;
    float panCarry = 0.0f;
    // The direction of the last press on the track.
    bool trackPressUp = false;
    // Pointer and drag state that the pointer handling keeps and the drawing
    // shows.
    bool pointerDown = false;
    bool pointerOverThumb = false;
    bool thumbPressed = false;
    bool upArrowPressed = false;
    bool downArrowPressed = false;
    bool pointerOverIndexStrip = false;
    bool indexStripPressed = false;
    std::int32_t highlightedIndexTitle = -1;
    bool pointerOverDragHandle = false;
    std::int64_t dragSourceRow = -1;
    bool dragging = false;
    std::int64_t dropOntoRow = -1;
    std::int64_t insertBeforeRow = -1;
    // Per row, the source's answers for the running drag: [0] may insert
    // before the row, [1] may drop onto it; 0 no, 1 yes, 2 not asked yet.
    std::map<std::uint64_t, std::array<std::uint8_t, 2>> dropAnswers;
    std::int64_t hoveredCellColumn = -1;
    std::int64_t hoveredCellRow = -1;
    std::int64_t highlightedButtonColumn = -1;
    std::int64_t highlightedButtonRow = -1;
    bool lastIndicatorShown = false;
    std::shared_ptr<zemUtilities::cTimer> scrollTimer;

private:
    void rebuildIndexTitles();
    void rebuildCheckColumn();
    void rebuildDragHandleColumn();
    void measureRows(cOverlayControlRenderer& renderer);
    void measureIndexLetters(cOverlayControlRenderer& renderer);
    void measureColumnWidths(cOverlayControlRenderer& renderer);
    void drawColumnHeader(cOverlayControlRenderer& renderer);
    void drawScrollIndicator(cOverlayControlRenderer& renderer);
    void drawIndexStrip(cOverlayControlRenderer& renderer);
    void drawCells(cOverlayControlRenderer& renderer, const std::vector<TableCellKind>& kinds, const IndexPath& path,
                   std::int64_t row, const zemMath::Rectangle<float>& cellBox);
    // The row is the one the path was made from: asking the derived pane
    // for it again may cost a walk of its rows.
    void drawItemRow(cOverlayControlRenderer& renderer, const IndexPath& path, std::int64_t row, bool selectable,
                     const zemMath::Rectangle<float>& cellBox);
    float rowStep();
    void scrollTick(zemUtilities::cTimer& timer);
    void startScrollTimer();
    void stopScrollTimer();
    void itemRedrawNeeded(cOverlayControl& item);
    void focusedItemControlChanged(std::shared_ptr<cOverlayControl> control);
    void bringRowToTop(std::int64_t row);
    bool usesCheckColumn() const { return selectionMode != 0 && selectionStyle == 1; }
    bool usesCellRows() const { return !itemFactory || !columns.empty(); }
    sTableCellHit cellHitAt(zemMath::Point2<float> location, bool isMouse);
    bool hoverScrollIndicator(zemMath::Point2<float> location);
    bool hoverDragHandle(zemMath::Point2<float> location);
    void hoverItems(const HitTestEventArg& event);
    void touchContact(const TouchEventArg& event);
    void touchReleased(const TouchEventArg& event);
    void touchTapped(const TouchEventArg& event);
    void forwardTouch(const TouchEventArg& event);
    void forwardManipulation(const ManipulationEventArg& event);
    void dragRow(zemMath::Point2<float> location);
    zemMath::Point2<int> relativeToRow(zemMath::Point2<int> location, std::int64_t row);
    TableCellKind cellKind(std::size_t column);
};

}  // namespace zemUI
