/*
 * Builds a radio menu of sizes and keeps it in step with one font through the font's two events.
 * An item's handler only sets the font's size; the marks are set in onSizeChanged, and
 * onSizeChanging may first put the old size back. setFont calls leave and follow around a change
 * of font.
 */
#include "app/commands/cFontMenu.h"

#include "canvas/cFont.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"

#include <algorithm>

namespace Lumivor {

namespace {
// A label font outside the listed range is set to this size.
constexpr int fontMenuFallbackSize = 22;
constexpr int fontMenuSmallestSize = 12;
constexpr int fontMenuLargestSize = 48;
}  // namespace

cFontMenu::cFontMenu(std::shared_ptr<zemUI::cMenu> menu)
    : mFont(std::make_shared<zemGraphics::cFont>()), mMenu(std::move(menu)) {
    follow();
    fillMenu();
}

cFontMenu::~cFontMenu() {
    leave();
    // The menu is shared and can outlive this object, so its items must drop their connections to
    // it.
    for (const auto& child : mMenu->getMenuComponents())
        if (auto* item = dynamic_cast<zemUI::cMenuItem*>(child.get())) item->triggered.disconnect(this, &cFontMenu::onItemSelected);
}

void cFontMenu::follow() {
    mFont->sizeChanged.connect(this, &cFontMenu::onSizeChanged);
    mFont->sizeChanging.connect(this, &cFontMenu::onSizeChanging);
}

void cFontMenu::leave() {
    mFont->sizeChanged.disconnect(this, &cFontMenu::onSizeChanged);
    mFont->sizeChanging.disconnect(this, &cFontMenu::onSizeChanging);
}

void cFontMenu::fillMenu() {
    for (const int size : mSizes) {
        auto item = std::make_shared<zemUI::cMenuItem>(zemCore::cString(static_cast<std::int32_t>(size)),
                                                       zemUI::MenuItemKind::Radio);
        item->triggered.connect(this, &cFontMenu::onItemSelected);
        item->setChecked(mFont->size() == size);
        mMenu->insertMenuComponent(item, zemUI::cMenuContainer::kAppend);
    }
    onSizeChanged(mFont->size());
}

void cFontMenu::onItemSelected(const zemUI::cMenuItem& item) {
    // The label is the item's record of its size: "18" is parsed back to 18.
    mFont->setSize(item.getText().parseInt(false));
}

void cFontMenu::onSizeChanged(int size) {
    for (const auto& child : mMenu->getMenuComponents())
        if (auto* item = dynamic_cast<zemUI::cMenuItem*>(child.get())) item->setChecked(item->getText().parseInt(false) == size);
}

void cFontMenu::onSizeChanging(int& newSize, int oldSize) {
    // With the old size 20, a request for 21 becomes 20, while 0 passes.
    if (newSize != 0 && std::find(mSizes.begin(), mSizes.end(), newSize) == mSizes.end()) newSize = oldSize;
}

void cFontMenu::setFont(std::shared_ptr<zemGraphics::cFont> font) {
    if (!font) return;
    // Left before the correction below, so neither handler runs for it; the marks are therefore
    // set by hand in both branches. A font of size 30 keeps it with no item marked; one of size 50
    // gets 22.
    leave();
    mFont = std::move(font);
    const int size = mFont->size();
    if (size >= fontMenuSmallestSize && size <= fontMenuLargestSize) {
        onSizeChanged(size);
    } else {
        mFont->setSize(fontMenuFallbackSize);
        onSizeChanged(fontMenuFallbackSize);
    }
    follow();
}

}  // namespace Lumivor
