/*
 * Shows the selected item of a list and opens a menu below itself to choose another. The menu is a
 * control of its own that the parent container presents as a popup, and the parent's
 * presentedPopup tells whether it is open. Both draw from the same item list and share one text
 * region, so each sets the region up again before drawing. The drop-down handles the keys and
 * moves the menu's highlight, while the menu handles hits and taps on its rows; both ways of
 * choosing end in commitHighlighted. The menu points back to its drop-down with a raw pointer.
 */
#include "ui/overlay/cOverlayControlDropDown.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cTextRegion.h"

#include <algorithm>
#include <cmath>

namespace zemUI {

namespace {

zemMath::Color4<float> withDropDownAlpha(zemMath::Color4<float> colour, float alpha) {
    colour.alpha = alpha;
    return colour;
}

}  // namespace

using cDropDownMenu = cOverlayControlDropDown::cOverlayControlDropDownMenu;

cOverlayControlDropDown::cOverlayControlDropDown(const zemMath::Rectangle<int>& bounds)
    : cOverlayControl(bounds),
      mTitle(std::make_shared<zemGraphics::cTextRegion>(static_cast<zemGraphics::Alignment>(33))) {
    mTitle->setAlignment(static_cast<zemGraphics::Alignment>(17));
    mTitle->setTextColor({1, 1, 1, 1});
    // The menu only stores the address here, so it does not matter that the drop-down is still
    // being constructed.
    mMenu = std::make_shared<cOverlayControlDropDownMenu>(*this);
}

cOverlayControlDropDown::~cOverlayControlDropDown() {
    // The controller may still hold the shown menu; it must not reach back
    // into a drop-down that is gone.
    mMenu->mDropDown = nullptr;
}

// Otherwise the holding container would not pass taps on and would clear the focus instead.
bool cOverlayControlDropDown::handlesTap() { return true; }

void cOverlayControlDropDown::addItem(const zemCore::cString& item) {
    mItems.push_back(item);
    // An index with no item behind it falls back to the first item, without selectionChangedEvent.
    if (mSelected >= mItems.size()) mSelected = 0;
    mMenu->setNeedsLayout();
    invalidate();
}

void cOverlayControlDropDown::setSelectedIndex(std::uint64_t index) {
    // An index out of range is ignored, while choosing the current item again still fires the
    // event.
    if (index >= mItems.size()) return;
    mSelected = index;
    invalidate();
    selectionChangedEvent.fire(index);
}

bool cOverlayControlDropDown::isMenuShown() {
    const std::shared_ptr<cOverlayControlContainer> parent = getParent();
    // The popup controller can close the menu without telling the drop-down, so the state is read
    // from the parent and not kept here.
    return parent && parent->presentedPopup == mMenu;
}

void cOverlayControlDropDown::showMenu() {
    if (isMenuShown()) return;
    const std::shared_ptr<cOverlayControlContainer> parent = getParent();
    if (!parent) return;
    const zemMath::Rectangle<int>& own = getBounds();
    const zemMath::Rectangle<int>& menu = mMenu->getBounds();
    // In the parent's coordinates, since the parent is the popup's owner: a drop-down at (40, 100)
    // with height 30 puts the menu at (40, 130). The size is that of the menu's last layout.
    mMenu->setBounds({own.x, own.y + own.height, menu.width, menu.height});
    mMenu->setHighlightedIndex(kNoItem);
    parent->presentPopupFromHere(mMenu, PopupDismissesOnOutsideTap);
    // The outline colour depends on whether the menu is shown, so opening and closing both need a
    // repaint.
    invalidate();
}

void cOverlayControlDropDown::hideMenu() {
    // Also guarantees the parent used below, as a menu without one never counts as shown.
    if (!isMenuShown()) return;
    getParent()->requestDismissPopup(mMenu);
    invalidate();
}

void cOverlayControlDropDown::draw(cOverlayControlRenderer& renderer) {
    const int w = getBounds().width;
    const int h = getBounds().height;
    const int border = getThemeMetric(0);
    renderer.color = getThemeColor(5);
    renderer.fillRoundedRectangle(0, 0, w, h, 0.0f, false);
    renderer.color = getThemeColor(isMenuShown() ? 11 : 49);
    renderer.drawRoundedRectangle(0, 0, w - 1, h - 1, border, 0.0f, false);

    renderer.color = getThemeColor(49);
    // The arrow is 10 wide and 10 high. With width 200, height 30 and border 1 it runs from x 178
    // to 188 and y 10 to 20, its tip at (183, 20).
    const float y0 = static_cast<float>(h) * 0.5f - 5.0f;
    const auto x0 = static_cast<float>(w - 2 * border - 20);
    renderer.drawLine(x0, y0, x0 + 5.0f, y0 + 10.0f);
    renderer.drawLine(x0 + 10.0f, y0, x0 + 5.0f, y0 + 10.0f);

    if (mSelected < mItems.size()) {
        const int inset = getThemeMetric(2);
        // The extra 30 keeps the text off the arrow: with width 200 and inset 4 it ends at 166.
        mTitle->setBounds(zemMath::Rectangle<float>(static_cast<float>(inset), 0.0f,
                                                    static_cast<float>(w - 2 * inset - 30), static_cast<float>(h)),
                          false);
        mTitle->setTextColor(getThemeColor(0));
        mTitle->setText(mItems[mSelected]);
        renderer.drawText(*mTitle);
    }
}

void cOverlayControlDropDown::focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) {
    // Keys reach the menu only through the focused drop-down, so the menu closes when the focus
    // goes.
    if (!focused) hideMenu();
    cOverlayControl::focusChanged(focused, other);
}

KeyEventAction cOverlayControlDropDown::handleKeyEvent(const cKeyEvent& event) {
    if (event.action() != KeyEventKind::Pressed) return KeyNotConsumed;
    const KeyType key = event.keyType();
    if (isMenuShown()) {
        if (key == kDownKey)
            mMenu->moveHighlight(1);
        else if (key == kUpKey)
            mMenu->moveHighlight(-1);
        else if (key == kEnterKey)
            mMenu->commitHighlighted();
        else if (key == kEscapeKey)
            hideMenu();
        else
            return KeyNotConsumed;
        return KeyConsumed;
    }
    // The key that opens the menu does nothing more: the first Down shows it and the second moves
    // the highlight.
    if (key != kDownKey && key != kUpKey && key != kEnterKey) return KeyNotConsumed;
    showMenu();
    return KeyConsumed;
}

void cOverlayControlDropDown::handleTouch(const TouchEventArg& event) {
    if (event.action != TouchAction::Tapped) return;
    if (isMenuShown())
        hideMenu();
    else
        showMenu();
}

// The menu.

cDropDownMenu::cOverlayControlDropDownMenu(cOverlayControlDropDown& dropDown)
    : cOverlayControl(zemMath::Rectangle<int>(0, 0, 10, 10)), mDropDown(&dropDown), mHighlighted(kNoItem) {}

cDropDownMenu::~cOverlayControlDropDownMenu() = default;

void cDropDownMenu::setHighlightedIndex(std::uint64_t index) {
    // Pointer moves within one row cause no repaint.
    if (index == mHighlighted) return;
    mHighlighted = index;
    invalidate();
}

// Zero once the drop-down is gone, so a count above zero also proves that mDropDown may be used.
// The methods below check it before they follow the pointer.
std::size_t cDropDownMenu::itemCount() const { return mDropDown ? mDropDown->mItems.size() : 0; }

void cDropDownMenu::layout(cOverlayControlRenderer& renderer) {
    if (itemCount() > 0) {
        const std::vector<zemCore::cString>& items = mDropDown->mItems;
        const auto spacing = static_cast<float>(getThemeMetric(7) + getThemeMetric(8));
        const auto c = static_cast<float>(getThemeMetric(8));
        zemGraphics::cTextRegion& region = *mDropDown->mTitle;
        float rowHeight = 0.0f;
        float sum = 0.0f;
        for (const zemCore::cString& item : items) {
            region.setText(item);
            rowHeight = std::max(rowHeight, renderer.measureText(region).height + c);
            sum += 2.0f * spacing;
        }
        mRowHeight = rowHeight;
        const float dropDownWidth = static_cast<float>(mDropDown->getBounds().width);
        const auto width = static_cast<int>(std::ceil(std::max(dropDownWidth, rowHeight)));
        // Must agree with the row pitch in draw and rowAtPoint. With metrics 7 and 8 at 4 and 2
        // and a tallest text of 16, rowHeight is 18 and each row adds 12 of spacing, so three
        // items make 36 + 54 = 90. Rounding up keeps the last row whole.
        const auto height = static_cast<int>(std::ceil(sum + static_cast<float>(items.size()) * rowHeight));
        const zemMath::Rectangle<int>& bounds = getBounds();
        setBounds({bounds.x, bounds.y, width, height});
    }
    cOverlayControl::layout(renderer);
}

void cDropDownMenu::draw(cOverlayControlRenderer& renderer) {
    if (itemCount() == 0) return;
    const std::vector<zemCore::cString>& items = mDropDown->mItems;
    const int w = getBounds().width;
    const int h = getBounds().height;
    const int border = getThemeMetric(0);
    const auto a = static_cast<float>(getThemeMetric(2));
    const auto s = static_cast<float>(getThemeMetric(7) + getThemeMetric(8));
    renderer.color = withDropDownAlpha(getThemeColor(5), 0.85f);
    renderer.fillRoundedRectangle(0, 0, w, h, 0.0f, false);
    renderer.color = getThemeColor(11);
    renderer.drawRoundedRectangle(0, 0, w - 1, h - 1, border, 0.0f, false);

    zemGraphics::cTextRegion& region = *mDropDown->mTitle;
    const float rowPitch = 2.0f * s + mRowHeight;
    float top = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i, top += rowPitch) {
        if (i == mHighlighted) {
            renderer.color = withDropDownAlpha(getThemeColor(9), 0.6f);
            // The highlight is inset by half of metric 2 on each side: at 4, a row pitch of 30
            // gives a bar 26 high, starting 2 below the row's top.
            renderer.fillRoundedRectangle(static_cast<float>(border) + a / 2, top + a / 2,
                                          static_cast<float>(w - 2 * border) - a, rowPitch - a,
                                          static_cast<float>(getThemeMetric(16)), false);
        }
        region.setBounds(zemMath::Rectangle<float>(a, top + s, static_cast<float>(w) - 2 * a, mRowHeight), false);
        region.setTextColor(getThemeColor(0));
        region.setText(items[i]);
        renderer.drawText(region);
    }
}

std::uint64_t cDropDownMenu::rowAtPoint(zemMath::Point2<float> point) {
    // The same pitch as in draw, or a tap would choose another row than the one seen. A row
    // includes its top edge but not its bottom: at pitch 30, y 30 is in the second row.
    const auto d = static_cast<float>(2 * (getThemeMetric(8) + getThemeMetric(7)));
    float top = 0.0f;
    for (std::size_t i = 0; i < itemCount(); ++i) {
        if (top <= point.y && point.y < top + mRowHeight + d) return i;
        top += mRowHeight + d;
    }
    return kNoItem;
}

void cDropDownMenu::moveHighlight(int step) {
    const auto count = static_cast<std::int32_t>(itemCount());
    if (count == 0) return;
    const std::int32_t next = static_cast<std::int32_t>(mHighlighted) + step;
    // Wraps at both ends: with four items, 3 + 1 goes to 0 and 0 - 1 goes to 3.
    if (next < 0)
        setHighlightedIndex(static_cast<std::uint64_t>(count - 1));
    else if (next >= count)
        setHighlightedIndex(0);
    else
        setHighlightedIndex(static_cast<std::uint64_t>(next));
}

void cDropDownMenu::commitHighlighted() {
    // Without a highlighted row nothing is chosen and the menu stays open.
    if (mHighlighted >= itemCount()) return;
    mDropDown->mSelected = mHighlighted;
    mDropDown->invalidate();
    // Listeners run with the new selection in place and the menu still shown, as it is dismissed
    // only afterwards.
    mDropDown->selectionChangedEvent.fire(mHighlighted);
    mDropDown->hideMenu();
}

void cDropDownMenu::handleHitTest(const HitTestEventArg& event) {
    // The container also reports a point that has left the menu. Left of it the highlight is
    // cleared here; above or below the rows, rowAtPoint finds none.
    if (event.location.x >= 0)
        setHighlightedIndex(rowAtPoint({static_cast<float>(event.location.x), static_cast<float>(event.location.y)}));
    else
        setHighlightedIndex(kNoItem);
}

void cDropDownMenu::handleTouch(const TouchEventArg& event) {
    if (event.action != TouchAction::Tapped) return;
    const std::uint64_t row =
        rowAtPoint({static_cast<float>(event.location.x), static_cast<float>(event.location.y)});
    if (row >= itemCount()) return;
    // The row comes from the tap itself and not from an earlier hit test, and commitHighlighted
    // reads it from the highlight.
    setHighlightedIndex(row);
    commitHighlighted();
}

}  // namespace zemUI
