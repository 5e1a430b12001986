#include "ui/toolbar/cToolbarItem.h"

#include "ui/toolbar/cNativeToolbarItem.h"

namespace zemUI {

cToolbarItem::cToolbarItem() = default;

cToolbarItem::cToolbarItem(const cString& identifier) : mIdentifier(identifier) {}

cToolbarItem::~cToolbarItem() = default;

host::HWND cToolbarItem::getNativeHandle() const { return mNativeItem ? mNativeItem->getNativeHandle() : nullptr; }

void cToolbarItem::setEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    auto self = shared_from_this();
    mEnabled = enabled;
    enabledChanged.fire(enabled, self);
}

void cToolbarItem::setToolTipText(const cString& text) {
    if (text == mToolTipText) return;
    mToolTipText = text;
    toolTipChanged.fire(mToolTipText);
}

void cToolbarItem::setLabel(const cString& label) {
    if (label == mLabel) return;
    mLabel = label;
    labelChanged.fire(mLabel);
}

void cToolbarItem::setSize(const Dimension2<int>& size) {
    if (size == mSize) return;
    mSize = size;
    sizeChanged.fire(mSize);
}

void cToolbarItem::setFixedSize(const Dimension2<int>& size) {
    if (size == mFixedSize) return;
    mFixedSize = size;
    fixedSizeChanged.fire(mFixedSize);
}

void cToolbarItem::showPopupMenu(std::shared_ptr<cMenu> menu) {
    if (mNativeItem) mNativeItem->showPopupMenu(std::move(menu));
}

}  // namespace zemUI
