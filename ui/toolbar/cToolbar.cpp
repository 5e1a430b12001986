/*
 * Holds the toolbar's items, display state and window. Setters that fire return early on an equal
 * value and store a new one before firing, so listeners hear of real changes and can read them
 * back.
 */
#include "ui/toolbar/cToolbar.h"

#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cToolbarItem.h"
#include "ui/windows/cWindow.h"

#include "core/cExceptionBase.h"

#include <algorithm>

namespace zemUI {

cToolbar::cToolbar() = default;

cToolbar::~cToolbar() = default;

void cToolbar::setDisplayMode(unsigned mode) {
    if (mode == mDisplayMode) return;
    mDisplayMode = mode;
    displayModeChanged.fire(mode);
}

void cToolbar::setDisplayable(bool displayable) {
    if (displayable == mDisplayable) return;
    mDisplayable = displayable;
    displayableChanged.fire(displayable);
}

void cToolbar::insertItem(std::shared_ptr<cToolbarItem> item, std::size_t index) {
    if (!item) return;
    if (std::find(mItems.begin(), mItems.end(), item) != mItems.end())
        throw zemCore::cExceptionBase(u"ToolbarItem added twice to Toolbar");
    // With two items, index 2 and size_t(-1) both append, and listeners are told the real place,
    // 2.
    if (index >= mItems.size()) {
        mItems.push_back(item);
        index = mItems.size() - 1;
    } else {
        mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    // Made before itemInserted fires, so listeners find the native item in place.
    item->setNativeItem(item->createNativeItem());
    itemInserted.fire(item, index);
}

void cToolbar::setWindow(std::shared_ptr<cWindow> window) {
    if (window == mWindow.lock()) return;
    // Before anything changes: a toolbar nobody owns must not keep a window
    // its native toolbar never heard of.
    auto self = shared_from_this();
    mWindow = window;
    // Listeners already see the new window, but getNativeToolbar still returns the previous native
    // toolbar until the next line.
    windowChanged.fire(window);
    mNativeToolbar = getNativeToolbarFactory().createToolbarPeer(std::move(self));
}

void cToolbar::setCustomColors(const zemMath::Color3<unsigned char>& start, const zemMath::Color3<unsigned char>& end) {
    mCustomColors = true;
    mStartColor = start;
    mEndColor = end;
}

}  // namespace zemUI
