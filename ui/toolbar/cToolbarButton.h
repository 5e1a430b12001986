#pragma once

#include "ui/toolbar/cToolbarItem.h"

#include <memory>

namespace zemUI {

class cImageButtonImageSet;
class cPopupWindow;

// A toolbar button with a title and an image set: a push button (kind 0),
// or a toggle button (kind 1) whose presses flip `selected`. Its native item
// fires actionPerformed for each press. Main thread only.
class cToolbarButton : public cToolbarItem {
public:
    static constexpr int kindPush = 0;
    static constexpr int kindToggle = 1;

    // The title is also the item's identifier.
    explicit cToolbarButton(const cString& title);
    ~cToolbarButton() override;

    zemCore::EventBase<> actionPerformed;
    zemCore::EventBase<std::shared_ptr<cImageButtonImageSet>> imageSetChanged;
    zemCore::EventBase<const cString&, std::shared_ptr<cToolbarButton>> titleChanged;
    zemCore::EventBase<bool> selectedChanged;
    // A listener may turn the proposed value back to veto the change.
    zemCore::EventBase<bool&> selectedWillChange;

    std::shared_ptr<cNativeToolbarItem> createNativeItem() override;

    int getKind() const { return mKind; }
    // Read by the native item when it builds its button.
    void setKind(int kind) { mKind = kind; }
    cString getTitle() const { return mTitle; }
    // Throws std::bad_weak_ptr, keeping the old title, for a button that no
    // std::shared_ptr owns.
    void setTitle(const cString& title);
    bool isSelected() const { return mSelected; }
    // Asks selectedWillChange, stores what is left and fires selectedChanged
    // on a change.
    void setSelected(bool selected);
    std::shared_ptr<cImageButtonImageSet> getImageSet() const { return mImageSet; }
    bool showsFocusRect() const { return mShowsFocusRect; }
    void setImageSet(std::shared_ptr<cImageButtonImageSet> imageSet, bool showsFocusRect);

private:
    int mKind = kindPush;
    cString mTitle;
    bool mSelected = false;
    std::shared_ptr<cImageButtonImageSet> mImageSet;
    bool mShowsFocusRect = true;
};

// A toolbar button that opens its popup window against itself, below the
// button for a toolbar at the top of the main window, above it otherwise.
class cToolbarPopupWindowButton : public cToolbarButton {
public:
    cToolbarPopupWindowButton();
    explicit cToolbarPopupWindowButton(const cString& title);
    ~cToolbarPopupWindowButton() override;

    std::shared_ptr<cPopupWindow> getPopupWindow() const { return mPopupWindow; }
    void setPopupWindow(std::shared_ptr<cPopupWindow> popup) { mPopupWindow = std::move(popup); }

private:
    void onActionPerformed();

    std::shared_ptr<cPopupWindow> mPopupWindow;
};

}  // namespace zemUI
