#pragma once

#include "core/EventBase.h"
#include "core/math/Color3.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zemUI {

class cNativeToolbar;
class cToolbarItem;
class cWindow;

// The toolbar a window shows along its top (position 0) or bottom edge: its
// items in display order, which it owns, and how they present themselves
// (display mode 1: titles and the "Small" pictures; 3: pictures only; others:
// titles and the pictures as they are). Each item gets its native item when
// inserted; the toolbar gets a new native toolbar whenever its window changes.
//
// Lives in a std::shared_ptr; a window holds at most one. Main thread only.
class cToolbar : public std::enable_shared_from_this<cToolbar> {
public:
    cToolbar();
    virtual ~cToolbar();

    zemCore::EventBase<unsigned> displayModeChanged;
    zemCore::EventBase<bool> displayableChanged;
    zemCore::EventBase<std::shared_ptr<cToolbarItem>, std::size_t> itemInserted;
    zemCore::EventBase<std::shared_ptr<cWindow>> windowChanged;

    unsigned getDisplayMode() const { return mDisplayMode; }
    void setDisplayMode(unsigned mode);
    int getPosition() const { return mPosition; }
    void setPosition(int position) { mPosition = position; }
    bool isDisplayable() const { return mDisplayable; }
    // Set by the window that holds the toolbar to its own state.
    void setDisplayable(bool displayable);

    // Index size_t(-1) or the item count appends (so does any larger index).
    // Throws cExceptionBase for an item already here, changing nothing.
    void insertItem(std::shared_ptr<cToolbarItem> item, std::size_t index);
    const std::vector<std::shared_ptr<cToolbarItem>>& getItems() const { return mItems; }

    std::shared_ptr<cWindow> getWindow() const { return mWindow.lock(); }
    // Called by the window's setToolbar. A different window (an empty one
    // too) replaces the native toolbar.
    void setWindow(std::shared_ptr<cWindow> window);
    std::shared_ptr<cNativeToolbar> getNativeToolbar() const { return mNativeToolbar; }

    // The panel's own colours: with them a left-to-right gradient from start
    // to end (a solid fill where they are equal), without them the standard
    // grey. Read when the toolbar's panel is built.
    void setCustomColors(const zemMath::Color3<unsigned char>& start, const zemMath::Color3<unsigned char>& end);
    void clearCustomColors() { mCustomColors = false; }
    bool hasCustomColors() const { return mCustomColors; }
    const zemMath::Color3<unsigned char>& getStartColor() const { return mStartColor; }
    const zemMath::Color3<unsigned char>& getEndColor() const { return mEndColor; }

private:
    unsigned mDisplayMode = 1;
    int mPosition = 0;
    bool mDisplayable = false;
    bool mCustomColors = false;
    zemMath::Color3<unsigned char> mStartColor;
    zemMath::Color3<unsigned char> mEndColor;
    std::vector<std::shared_ptr<cToolbarItem>> mItems;
    std::weak_ptr<cWindow> mWindow;
    std::shared_ptr<cNativeToolbar> mNativeToolbar;
};

}  // namespace zemUI
