#pragma once

#include "ui/input/cKeyEventProducer.h"
#include "ui/input/cMouseEventProducer.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeHandleAccessor.h"

#include "core/cConnectionSet.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include <cstddef>
#include <memory>

namespace zemGraphics {
class cFont;
}

namespace zemUI {

using zemCore::cString;
using zemMath::Color3;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Rectangle;

class cClipboard;
class cContainer;
class cMenu;

// The platform-neutral base of every widget: the state all widgets share
// (bounds, size limits, visibility, enabling, colours, font, tool tip,
// cursor, context menu), each change published as an event, and the
// producer of the widget's mouse and key input. Its native peer is made on
// demand (createPeer) and follows it through those events.
//
// Geometry is in logical units of 1/96 inch, relative to the parent's origin.
// The effective size limits are derived from the explicit ones, the peer's
// native limits and, for containers, the layout; they are never set by
// users. Lives in a std::shared_ptr only; a container holds its children,
// a child its parent weakly. Main thread only.
class cComponent : public cMouseEventProducer,
                   public cKeyEventProducer,
                   public cNativeHandleAccessor,
                   public std::enable_shared_from_this<cComponent> {
public:
    // A root (a window) starts effectively visible without a parent; any
    // other component is effectively invisible until it gets one.
    explicit cComponent(bool isRoot);
    cComponent(const cComponent&) = delete;
    cComponent& operator=(const cComponent&) = delete;

    zemCore::EventBase<const Color4<unsigned char>&> backgroundColorChanged;
    zemCore::EventBase<int> backgroundModeChanged;
    zemCore::EventBase<const Rectangle<int>&, const Rectangle<int>&> boundsChanged;  // new, old
    zemCore::EventBase<const Dimension2<int>&, const Dimension2<int>&> maximumSizeChanged;
    zemCore::EventBase<const Dimension2<int>&, const Dimension2<int>&> minimumSizeChanged;
    zemCore::EventBase<const Dimension2<int>&, const Dimension2<int>&> preferredSizeChanged;
    zemCore::EventBase<std::shared_ptr<cMenu>> contextMenuChanged;
    // Will-change events carry the proposed value: listeners may alter or veto it.
    zemCore::EventBase<bool&> contextMenuShowingWillChange;
    zemCore::EventBase<bool> contextMenuShowingChanged;
    zemCore::EventBase<bool&> displayableWillChange;
    zemCore::EventBase<bool> displayableChanged;
    // A will-change listener kept the value; carries the unchanged value.
    zemCore::EventBase<bool> displayableChangeRefused;
    zemCore::EventBase<bool&> enabledWillChange;
    zemCore::EventBase<bool> enabledChanged;
    // Fired by the window that records its focus owner.
    zemCore::EventBase<bool> focusChanged;
    zemCore::EventBase<std::shared_ptr<zemGraphics::cFont>, std::shared_ptr<zemGraphics::cFont>> fontChanged;
    zemCore::EventBase<bool> effectiveEnabledChanged;
    zemCore::EventBase<bool> effectiveVisibleChanged;
    zemCore::EventBase<int> mouseCursorChanged;
    zemCore::EventBase<std::shared_ptr<cContainer>> parentChanged;
    zemCore::EventBase<const cString&> toolTipTextChanged;
    zemCore::EventBase<const Dimension2<int>&> explicitMinimumSizeChanged;
    zemCore::EventBase<const Dimension2<int>&> explicitMaximumSizeChanged;
    zemCore::EventBase<bool&> visibleWillChange;
    zemCore::EventBase<bool> visibleChanged;

    // The cursor in this component's logical coordinates; (0, 0) while the
    // peer has no window.
    Point2<int> getMousePosition() const override;
    // Tells listeners that the component stops being displayable first.
    ~cComponent() override;
    // Clamps width and height to the effective limits; the position is kept.
    virtual void setBounds(const Rectangle<int>& bounds);
    // The cut, copy and paste interface: the peer when it is one, else this
    // component when it is one, else empty.
    virtual std::shared_ptr<cClipboard> getClipboard();
    virtual void repaint(const sRepaintBox& box);
    virtual void repaint();
    // includeChildren matters to containers only.
    virtual void repaintNow(bool includeChildren);
    virtual void disableEvents();
    virtual void enableEvents();
    // The effective limits as the explicit ones and the peer's make them.
    virtual Dimension2<int> getMaximumSize() const;
    virtual Dimension2<int> getMinimumSize() const;
    virtual void ensurePeer();
    // Each concrete class makes the peer of its own class through the
    // installed cNativePeerFactory, passing itself.
    virtual std::shared_ptr<cNativeComponent> createPeer() = 0;
    virtual void attachPeer(std::shared_ptr<cNativeComponent> peer);

    // Bounds and sizes.
    const Rectangle<int>& getBounds() const { return mBounds; }
    // In pixels of the window's DPI while displayable, else logical.
    Rectangle<int> getBoundsInPixels() const;
    // 1.0 while not displayable.
    float getScaleFactor() const;
    void setPreferredSize(Dimension2<int> size);
    void setMaximumSize(Dimension2<int> size);
    void setMinimumSize(Dimension2<int> size);
    void applyMaximumSize(Dimension2<int> size);
    void applyMinimumSize(Dimension2<int> size);
    const Dimension2<int>& getEffectiveMaximumSize() const { return mMaximumSize; }
    const Dimension2<int>& getEffectiveMinimumSize() const { return mMinimumSize; }
    const Dimension2<int>& getExplicitMaximumSize() const { return mExplicitMaximumSize; }
    const Dimension2<int>& getExplicitMinimumSize() const { return mExplicitMinimumSize; }
    const Dimension2<int>& getPreferredSize() const { return mPreferredSize; }

    // Tree. setParent is for containers only.
    void setParent(std::shared_ptr<cContainer> parent);
    std::shared_ptr<cContainer> getParent() const { return mParent.lock(); }
    std::shared_ptr<cContainer> getTopLevelContainer();
    // ancestor must be an ancestor (or this component).
    Point2<int> getLocationRelativeTo(const std::shared_ptr<cComponent>& ancestor) const;
    bool isRoot() const { return mIsRoot; }

    // Flags.
    bool isDisplayable() const { return mDisplayable; }
    void setDisplayable(bool displayable);
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    bool isEffectivelyEnabled() const { return mEffectiveEnabled; }
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible);
    bool isEffectivelyVisible() const { return mEffectiveVisible; }
    bool isEventsEnabled() const { return mEventsEnabled; }
    void updateEffectiveEnabled();
    void updateEffectiveVisible();

    // Appearance.
    Color4<unsigned char> getBackgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(Color4<unsigned char> color);
    void setBackgroundColor(Color3<unsigned char> color);  // opaque
    // 0 the parent's background, 1 the theme's, 2 backgroundColor, 3 transparent.
    static constexpr int kTransparentBackground = 3;
    int getBackgroundMode() const { return mBackgroundMode; }
    void setBackgroundMode(int mode);
    std::shared_ptr<zemGraphics::cFont> getFont() const { return mFont; }
    void setFont(std::shared_ptr<zemGraphics::cFont> font);
    int getMouseCursor() const { return mMouseCursor; }
    void setMouseCursor(int cursor);
    bool isHideCursorOnTouch() const { return mHideCursorOnTouch; }
    void setHideCursorOnTouch(bool hide);
    const cString& getToolTipText() const { return mToolTipText; }
    void setToolTipText(const cString& text);

    // Menus and focus.
    std::shared_ptr<cMenu> getContextMenu() const { return mContextMenu; }
    void setContextMenu(std::shared_ptr<cMenu> menu);
    bool isContextMenuShowing() const { return mContextMenuShowing; }
    // Called by the peer around the context menu it shows.
    void setContextMenuShowing(bool showing);
    // Through the peer; nothing without a peer or a menu.
    void showPopupMenu(std::shared_ptr<cMenu> menu, Point2<int> at);
    void requestFocus();

    // Peer.
    void ensurePeerIfMissing();
    std::shared_ptr<cNativeComponent> getPeer() const { return mPeer; }
    host::HWND getNativeHandle() const override;

protected:
    sKeyEventParent getKeyEventParent(const std::shared_ptr<cComponent>& source) const override;

private:
    void onParentEnabledChanged(bool);
    void onParentVisibleChanged(bool);
    void onNativeMaximumSizeChanged(const Dimension2<int>&);
    void onNativeMinimumSizeChanged(const Dimension2<int>&);
    void setEffectiveEnabled(bool effective);
    void setEffectiveVisible(bool effective);

    Color4<unsigned char> mBackgroundColor{0, 0, 0, 0};
    int mBackgroundMode = 0;
    Rectangle<int> mBounds;
    Dimension2<int> mMaximumSize;
    Dimension2<int> mMinimumSize;
    Dimension2<int> mPreferredSize;
    std::shared_ptr<cMenu> mContextMenu;
    bool mContextMenuShowing = false;
    bool mDisplayable = false;
    bool mEnabled = true;
    bool mEffectiveEnabled = true;
    std::shared_ptr<zemGraphics::cFont> mFont;
    int mMouseCursor = 1;
    bool mHideCursorOnTouch = false;
    std::shared_ptr<cNativeComponent> mPeer;
    std::weak_ptr<cContainer> mParent;
    zemCore::cConnectionSet mPeerEvents;
    zemCore::cConnectionSet mParentEvents;
    cString mToolTipText;
    Dimension2<int> mExplicitMaximumSize;
    Dimension2<int> mExplicitMinimumSize;
    bool mVisible = true;
    bool mEffectiveVisible;
    const bool mIsRoot;
    bool mEventsEnabled = true;
};

}  // namespace zemUI
