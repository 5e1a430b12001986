#pragma once

#include "platform/win32/toolbar/cWIN32ToolbarItem.h"

#include "core/cConnectionSet.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {

class cBackgroundPanel;
class cImageButton;
class cImageButtonImageSet;
class cImageSet;
class cLabel;
class cToolbarButton;

// The native item of a toolbar button: a transparent panel holding an image
// button (a toggle button for toggle-kind buttons) that shows the button's
// pictures only, sized to them, and below it the title, unless the display
// mode is 3. Display mode 1 takes the "Small" variants of the pictures. A
// click fires the toolbar button's actionPerformed and then flips an
// enabled toggle-kind button's selection. Follows the button's title,
// pictures, selection and enabled state.
//
// Held by its toolbar button; main thread only.
class cNativeToolbarButton : public cWIN32ToolbarItem {
public:
    explicit cNativeToolbarButton(std::shared_ptr<cToolbarButton> button);
    ~cNativeToolbarButton() override;

    // The image button of the current component; empty without one.
    std::shared_ptr<cImageButton> getImageButton() const { return mImageButton; }
    // The title label; empty without a component or in display mode 3.
    std::shared_ptr<cLabel> getTitleLabel() const { return mTitleLabel; }

protected:
    std::shared_ptr<cComponent> createComponent() override;
    void componentReleased() override;

private:
    std::shared_ptr<cToolbarButton> getButton() const;
    // The model's set, or its "Small" variant in display mode 1.
    std::shared_ptr<cImageSet> imageSetForDisplayMode() const;
    // Shows the model's selection on a toggle button without a click.
    void showSelection();

    void onButtonAction();
    void onToolTipChanged(const zemCore::cString& text);
    void onTitleChanged(const zemCore::cString& title, std::shared_ptr<cToolbarButton>);
    void onImageSetChanged(std::shared_ptr<cImageButtonImageSet>);
    void onSelectedChanged(bool);
    void onEnabledChanged(bool enabled, std::shared_ptr<cToolbarItem>);

    std::weak_ptr<cToolbarButton> mButton;
    std::shared_ptr<cBackgroundPanel> mPanel;
    std::shared_ptr<cImageButton> mImageButton;
    std::shared_ptr<cLabel> mTitleLabel;

    zemCore::cConnectionSet mButtonEvents;
};

}  // namespace zemUI
