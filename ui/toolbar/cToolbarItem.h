#pragma once

#include "ui/cNativeHandleAccessor.h"

#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {

using zemCore::cString;
using zemMath::Dimension2;

class cMenu;
class cNativeToolbarItem;

// One entry of a toolbar: its enabled state, identifier, label and the size
// its native item needs (which the toolbar layout reads). The native item is
// made when the item is inserted into a toolbar, which then owns the item.
//
// Lives in a std::shared_ptr: the operations that hand the item to its
// listeners or native item need its own pointer. Main thread only.
class cToolbarItem : public std::enable_shared_from_this<cToolbarItem>, public cNativeHandleAccessor {
public:
    cToolbarItem();
    explicit cToolbarItem(const cString& identifier);
    ~cToolbarItem() override;

    zemCore::EventBase<bool, std::shared_ptr<cToolbarItem>> enabledChanged;
    zemCore::EventBase<const cString&> labelChanged;
    zemCore::EventBase<const cString&> toolTipChanged;
    zemCore::EventBase<const Dimension2<int>&> sizeChanged;
    zemCore::EventBase<const Dimension2<int>&> fixedSizeChanged;

    // Null while the item has no native item or that has no window.
    host::HWND getNativeHandle() const override;
    // Throws std::bad_weak_ptr, keeping the old value, for an item that no
    // std::shared_ptr owns: a value that nobody was told about must not stay.
    virtual void setEnabled(bool enabled);
    // Makes the native item of the item's own class (std::bad_weak_ptr for
    // an item that no std::shared_ptr owns).
    virtual std::shared_ptr<cNativeToolbarItem> createNativeItem() = 0;

    bool isEnabled() const { return mEnabled; }
    const cString& getIdentifier() const { return mIdentifier; }
    const cString& getLabel() const { return mLabel; }
    void setLabel(const cString& label);
    // Shown over the item's button; its native item follows a change.
    const cString& getToolTipText() const { return mToolTipText; }
    void setToolTipText(const cString& text);
    const Dimension2<int>& getSize() const { return mSize; }
    void setSize(const Dimension2<int>& size);
    const Dimension2<int>& getFixedSize() const { return mFixedSize; }
    void setFixedSize(const Dimension2<int>& size);
    // Below the item's component when it has a native item; else nothing.
    void showPopupMenu(std::shared_ptr<cMenu> menu);

    std::shared_ptr<cNativeToolbarItem> getNativeItem() const { return mNativeItem; }
    // For the toolbar, when it inserts the item.
    void setNativeItem(std::shared_ptr<cNativeToolbarItem> nativeItem) { mNativeItem = std::move(nativeItem); }

private:
    bool mEnabled = true;
    cString mIdentifier;
    cString mLabel;
    cString mToolTipText;
    // (-1, -1) until the native item has measured its component.
    Dimension2<int> mSize{-1, -1};
    Dimension2<int> mFixedSize{-1, -1};
    std::shared_ptr<cNativeToolbarItem> mNativeItem;
};

}  // namespace zemUI
