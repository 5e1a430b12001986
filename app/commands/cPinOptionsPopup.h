#pragma once

#include "ui/windows/cPopupWindow.h"

#include <cstdint>
#include <memory>

namespace zemUI {
class cImageButton;
class cImageToggleButton;
class cPanel;
}  // namespace zemUI
namespace zemVolumeApp {
class cPinManager;
}

namespace Lumivor {

class cColorSelectionPanel;

// The popup of the Pins tool: the pin manager's three commands (clear the pins,
// hide and show their labels), how new pins are labelled (by anatomy name or by
// number) and the colour of new pins. It holds no pin state of its own: it
// follows the pin manager of KVRProperty::PinManager and writes to it.
//
// Made with create, which builds the content at once; the toolbar keeps it.
// Main thread only.
class cPinOptionsPopup : public zemUI::cPopupWindow {
public:
    // Without owner, closed when it loses the activation, built at once.
    [[nodiscard]] static std::shared_ptr<cPinOptionsPopup> create();

    cPinOptionsPopup();
    // Leaves the property store and the pin manager.
    ~cPinOptionsPopup() override;

    // The base peer, then the content, once.
    void ensurePeer() override;
    // After the base, when it becomes displayable: the size its content
    // asks, now that the native controls have measured their texts.
    void onDisplayableChanged(bool displayable) override;

    const std::shared_ptr<cColorSelectionPanel>& getColorPanel() const { return mColorPanel; }
    const std::shared_ptr<zemUI::cImageButton>& getClearPinsButton() const { return mClearPinsButton; }
    const std::shared_ptr<zemUI::cImageButton>& getHideLabelsButton() const { return mHideLabelsButton; }
    const std::shared_ptr<zemUI::cImageButton>& getShowLabelsButton() const { return mShowLabelsButton; }
    const std::shared_ptr<zemUI::cImageToggleButton>& getAnatomyToggle() const { return mAnatomyToggle; }
    const std::shared_ptr<zemUI::cImageToggleButton>& getNumberToggle() const { return mNumberToggle; }

private:
    void build();
    std::shared_ptr<zemUI::cPanel> buildCommands();
    void followPinManager(const std::shared_ptr<zemVolumeApp::cPinManager>& pins);
    void showNameMethod(bool numbered);
    void fitToContent();
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cColorSelectionPanel> mColorPanel;
    std::shared_ptr<zemUI::cPanel> mContent;
    std::shared_ptr<zemUI::cImageButton> mClearPinsButton;
    std::shared_ptr<zemUI::cImageButton> mHideLabelsButton;
    std::shared_ptr<zemUI::cImageButton> mShowLabelsButton;
    std::shared_ptr<zemUI::cImageToggleButton> mAnatomyToggle;
    std::shared_ptr<zemUI::cImageToggleButton> mNumberToggle;
    // The manager whose name-method event the popup joined.
    std::weak_ptr<zemVolumeApp::cPinManager> mPinManager;
    bool mBuilt = false;
};

}  // namespace Lumivor
