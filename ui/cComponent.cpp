#include "ui/cComponent.h"

#include "ui/cContainer.h"
#include "ui/menus/cClipboard.h"
#include "ui/menus/cMenu.h"

#include "host/window/focus.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <limits>

namespace zemUI {

namespace {

constexpr int kUnlimited = std::numeric_limits<int>::max();

Dimension2<int> perDimensionMin(const Dimension2<int>& a, const Dimension2<int>& b) {
    return {std::min(a.width, b.width), std::min(a.height, b.height)};
}

Dimension2<int> perDimensionMax(const Dimension2<int>& a, const Dimension2<int>& b) {
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

}  // namespace

cComponent::cComponent(bool isRoot)
    : mMaximumSize(kUnlimited, kUnlimited),
      mExplicitMaximumSize(kUnlimited, kUnlimited),
      mEffectiveVisible(isRoot),
      mIsRoot(isRoot) {}

cComponent::~cComponent() {
    // Listeners (the peer above all) must drop their native windows; nobody
    // can take shared ownership of the component any more. setDisplayable
    // only fires events and dispatches to nothing virtual, so it is safe
    // here, after the derived parts are gone.
    setDisplayable(false);
    mPeerEvents.disconnectAll();
    mParentEvents.disconnectAll();
}

Point2<int> cComponent::getMousePosition() const {
    const host::HWND window = mPeer ? mPeer->getNativeWindow() : nullptr;
    if (!window) return {0, 0};
    host::POINT point;
    if (!host::getCursorPos(point) || !host::screenToClient(window, point)) return {0, 0};
    const auto dpi = static_cast<std::int32_t>(mPeer->getWindowDpi());
    return {host::mulDiv(point.x, 96, dpi), host::mulDiv(point.y, 96, dpi)};
}

void cComponent::setBounds(const Rectangle<int>& requested) {
    const int width = std::min(std::max(requested.width, mMinimumSize.width), mMaximumSize.width);
    const int height = std::min(std::max(requested.height, mMinimumSize.height), mMaximumSize.height);
    const Rectangle<int> clamped(requested.x, requested.y, width, height);
    if (clamped == mBounds) {
        // A DPI change keeps every logical rectangle but moves every pixel:
        // announce the same rectangle so the peers and layouts recompute.
        if (dpiChangeInProgress() && mDisplayable) {
            if (mPeer && mPeer->getNativeWindow()) {
                const Rectangle<int> same = mBounds;
                boundsChanged.fire(same, same);
            } else if (auto* container = dynamic_cast<cContainer*>(this)) {
                container->contentBoundsChanged.fire(requested, requested);
            }
        }
        return;
    }
    const Rectangle<int> old = mBounds;
    mBounds = clamped;
    boundsChanged.fire(mBounds, old);
}

void cComponent::repaint(const sRepaintBox& box) {
    if (mPeer) mPeer->repaintRect(box);
}

void cComponent::repaint() {
    if (mPeer) mPeer->repaint();
}

void cComponent::repaintNow(bool) {
    if (mPeer) mPeer->repaintNow();
}

void cComponent::disableEvents() {
    mEventsEnabled = false;
    setMouseEnabled(false);
    mouseEnabledChanged.fire(false);
    setKeyEnabled(false);
}

void cComponent::enableEvents() {
    mEventsEnabled = true;
    setMouseEnabled(true);
    mouseEnabledChanged.fire(true);
    setKeyEnabled(true);
}

Dimension2<int> cComponent::getMaximumSize() const {
    if (!mPeer) return mExplicitMaximumSize;
    // (0, 0) is how a class says it sets no maximum of its own.
    if (mExplicitMaximumSize == Dimension2<int>(0, 0)) return mPeer->getNativeMaximumSize();
    return perDimensionMin(mExplicitMaximumSize, mPeer->getNativeMaximumSize());
}

Dimension2<int> cComponent::getMinimumSize() const {
    if (!mPeer) return mExplicitMinimumSize;
    return perDimensionMax(mExplicitMinimumSize, mPeer->getNativeMinimumSize());
}

void cComponent::ensurePeer() {
    if (!mPeer) attachPeer(createPeer());
}

void cComponent::attachPeer(std::shared_ptr<cNativeComponent> peer) {
    if (peer == mPeer) return;
    mPeerEvents.disconnectAll();
    mPeer = std::move(peer);
    if (mPeer) {
        const auto join = mPeerEvents.joining(mPeer, this);
        join(mPeer->nativeMaximumSizeChanged, &cComponent::onNativeMaximumSizeChanged);
        join(mPeer->nativeMinimumSizeChanged, &cComponent::onNativeMinimumSizeChanged);
    }
    applyMaximumSize(getMaximumSize());
    applyMinimumSize(getMinimumSize());
}

Rectangle<int> cComponent::getBoundsInPixels() const {
    if (!mDisplayable || !mPeer) return mBounds;
    const auto dpi = static_cast<std::int32_t>(mPeer->getWindowDpi());
    auto scale = [dpi](int value) { return host::mulDiv(value, dpi, 96); };
    Rectangle<int> pixels(scale(mBounds.x), scale(mBounds.y), scale(mBounds.width), scale(mBounds.height));
    // An unlimited size overflows; it stays as it is rather than becoming -1.
    if (pixels.width == -1) pixels.width = mBounds.width;
    if (pixels.height == -1) pixels.height = mBounds.height;
    return pixels;
}

float cComponent::getScaleFactor() const {
    if (!mDisplayable || !mPeer) return 1.0f;
    return mPeer->getScaleFactor();
}

void cComponent::setPreferredSize(Dimension2<int> size) {
    Dimension2<int> clamped = perDimensionMax(size, mMinimumSize);
    clamped = perDimensionMin(clamped, mMaximumSize);
    if (clamped == mPreferredSize) return;
    const Dimension2<int> old = mPreferredSize;
    mPreferredSize = clamped;
    preferredSizeChanged.fire(mPreferredSize, old);
}

void cComponent::setMaximumSize(Dimension2<int> size) {
    if (size == mExplicitMaximumSize) return;
    mExplicitMaximumSize = size;
    explicitMaximumSizeChanged.fire(mExplicitMaximumSize);
    applyMaximumSize(getMaximumSize());
}

void cComponent::setMinimumSize(Dimension2<int> size) {
    if (size == mExplicitMinimumSize) return;
    mExplicitMinimumSize = size;
    explicitMinimumSizeChanged.fire(mExplicitMinimumSize);
    applyMinimumSize(getMinimumSize());
}

void cComponent::applyMaximumSize(Dimension2<int> size) {
    if (size == mMaximumSize) return;
    if (size.width < mMinimumSize.width || size.height < mMinimumSize.height)
        applyMinimumSize(perDimensionMin(mMinimumSize, size));
    const Dimension2<int> old = mMaximumSize;
    mMaximumSize = size;
    maximumSizeChanged.fire(mMaximumSize, old);
    setPreferredSize(mPreferredSize);
    setBounds(mBounds);
}

void cComponent::applyMinimumSize(Dimension2<int> size) {
    if (size == mMinimumSize) return;
    if (size.width > mMaximumSize.width || size.height > mMaximumSize.height)
        applyMaximumSize(perDimensionMax(mMaximumSize, size));
    const Dimension2<int> old = mMinimumSize;
    mMinimumSize = size;
    minimumSizeChanged.fire(mMinimumSize, old);
    setPreferredSize(mPreferredSize);
    setBounds(mBounds);
}

void cComponent::setParent(std::shared_ptr<cContainer> parent) {
    ensurePeerIfMissing();
    auto old = mParent.lock();
    if (parent == old) return;
    mParentEvents.disconnectAll();
    mParent = parent;
    if (!parent) {
        setEffectiveEnabled(false);
        setEffectiveVisible(false);
    } else {
        const auto join = mParentEvents.joining(parent, this);
        join(parent->effectiveEnabledChanged, &cComponent::onParentEnabledChanged);
        join(parent->enabledChanged, &cComponent::onParentEnabledChanged);
        join(parent->effectiveVisibleChanged, &cComponent::onParentVisibleChanged);
        join(parent->visibleChanged, &cComponent::onParentVisibleChanged);
        updateEffectiveEnabled();
        updateEffectiveVisible();
    }
    parentChanged.fire(parent);
}

std::shared_ptr<cContainer> cComponent::getTopLevelContainer() {
    if (auto parent = mParent.lock()) return parent->getTopLevelContainer();
    return std::dynamic_pointer_cast<cContainer>(shared_from_this());
}

Point2<int> cComponent::getLocationRelativeTo(const std::shared_ptr<cComponent>& ancestor) const {
    if (ancestor.get() == this) return {0, 0};
    auto parent = mParent.lock();
    if (!parent) return {0, 0};
    if (std::static_pointer_cast<cComponent>(parent) == ancestor) return {mBounds.x, mBounds.y};
    const Point2<int> above = parent->getLocationRelativeTo(ancestor);
    return {above.x + mBounds.x, above.y + mBounds.y};
}

void cComponent::setDisplayable(bool displayable) {
    if (displayable == mDisplayable) return;
    bool proposed = displayable;
    displayableWillChange.fire(proposed);
    if (proposed != mDisplayable) {
        mDisplayable = proposed;
        displayableChanged.fire(mDisplayable);
    } else {
        displayableChangeRefused.fire(mDisplayable);
    }
}

void cComponent::setEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    enabledWillChange.fire(enabled);
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    updateEffectiveEnabled();
    enabledChanged.fire(enabled);
}

void cComponent::setVisible(bool visible) {
    if (visible == mVisible) return;
    visibleWillChange.fire(visible);
    if (visible == mVisible) return;
    mVisible = visible;
    updateEffectiveVisible();
    visibleChanged.fire(visible);
}

void cComponent::updateEffectiveEnabled() {
    if (auto parent = mParent.lock())
        setEffectiveEnabled(mEnabled && parent->isEffectivelyEnabled());
    else
        setEffectiveEnabled(mIsRoot && mEnabled);
}

void cComponent::updateEffectiveVisible() {
    if (auto parent = mParent.lock())
        setEffectiveVisible(mVisible && parent->isEffectivelyVisible());
    else
        setEffectiveVisible(mIsRoot && mVisible);
}

void cComponent::setEffectiveEnabled(bool effective) {
    if (effective == mEffectiveEnabled) return;
    mEffectiveEnabled = effective;
    effectiveEnabledChanged.fire(effective);
}

void cComponent::setEffectiveVisible(bool effective) {
    if (effective == mEffectiveVisible) return;
    mEffectiveVisible = effective;
    effectiveVisibleChanged.fire(effective);
}

void cComponent::setBackgroundColor(Color4<unsigned char> color) {
    if (color == mBackgroundColor) return;
    mBackgroundColor = color;
    backgroundColorChanged.fire(mBackgroundColor);
}

void cComponent::setBackgroundColor(Color3<unsigned char> color) {
    setBackgroundColor(Color4<unsigned char>(color.red, color.green, color.blue, 255));
}

void cComponent::setBackgroundMode(int mode) {
    if (mode == mBackgroundMode) return;
    mBackgroundMode = mode;
    repaint();
    backgroundModeChanged.fire(mBackgroundMode);
}

void cComponent::setFont(std::shared_ptr<zemGraphics::cFont> font) {
    if (font == mFont) return;
    auto old = std::move(mFont);
    mFont = std::move(font);
    fontChanged.fire(mFont, old);
}

void cComponent::setMouseCursor(int cursor) {
    if (cursor == mMouseCursor) return;
    mMouseCursor = cursor;
    mouseCursorChanged.fire(cursor);
}

void cComponent::setHideCursorOnTouch(bool hide) {
    mHideCursorOnTouch = hide;
}

void cComponent::setToolTipText(const cString& text) {
    if (text == mToolTipText) return;
    mToolTipText = text;
    toolTipTextChanged.fire(mToolTipText);
}

void cComponent::setContextMenu(std::shared_ptr<cMenu> menu) {
    if (menu == mContextMenu) return;
    mContextMenu = std::move(menu);
    contextMenuChanged.fire(mContextMenu);
    // Its native menu must exist before the peer shows it.
    if (mContextMenu) mContextMenu->ensurePeer();
}

void cComponent::setContextMenuShowing(bool showing) {
    if (showing == mContextMenuShowing) return;
    contextMenuShowingWillChange.fire(showing);
    if (showing == mContextMenuShowing) return;
    mContextMenuShowing = showing;
    contextMenuShowingChanged.fire(showing);
}

void cComponent::showPopupMenu(std::shared_ptr<cMenu> menu, Point2<int> at) {
    if (menu && mPeer) mPeer->showPopupMenu(std::move(menu), at);
}

std::shared_ptr<cClipboard> cComponent::getClipboard() {
    if (auto clipboard = std::dynamic_pointer_cast<cClipboard>(mPeer)) return clipboard;
    return std::dynamic_pointer_cast<cClipboard>(shared_from_this());
}

void cComponent::requestFocus() {
    if (mPeer) mPeer->requestFocus();
}

void cComponent::ensurePeerIfMissing() {
    if (!mPeer) ensurePeer();
}

host::HWND cComponent::getNativeHandle() const {
    return mPeer ? mPeer->getNativeWindow() : nullptr;
}

cKeyEventProducer::sKeyEventParent cComponent::getKeyEventParent(const std::shared_ptr<cComponent>& source) const {
    auto parent = source ? source->getParent() : nullptr;
    if (!parent) return {};
    return {parent, parent.get()};
}

void cComponent::onParentEnabledChanged(bool) {
    updateEffectiveEnabled();
}

void cComponent::onParentVisibleChanged(bool) {
    updateEffectiveVisible();
}

void cComponent::onNativeMaximumSizeChanged(const Dimension2<int>&) {
    applyMaximumSize(getMaximumSize());
}

void cComponent::onNativeMinimumSizeChanged(const Dimension2<int>&) {
    applyMinimumSize(getMinimumSize());
}

}  // namespace zemUI
