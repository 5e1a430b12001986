#pragma once

#include "ui/windows/cPopupWindow.h"

#include "core/math/Color4.h"

#include <memory>
#include <vector>

namespace zemUI {
class cCircularColorButton;
class cColorPalette;
class cImageButton;
class cMenu;
class cPanel;
}  // namespace zemUI

namespace Lumivor {

class cColorSelectionPanel;

// The popup that chooses the Highlight tool's colour
// (KVRProperty::HighlightColor): the current palette's colours, the structure's
// own default colour, a reset of the current dataset's custom colours and, with
// two palettes or more, a menu to change palettes (KVRProperty::ColorPalettes
// and KVRProperty::ColorPalette). Writes KVRProperty::HighlightColor only when
// a colour is chosen; follows it while it lives. Held by a std::shared_ptr;
// main thread only.
class cHighlightColorPopup : public zemUI::cPopupWindow {
public:
    // A popup without owner, closed when it loses the activation, built at
    // once.
    [[nodiscard]] static std::shared_ptr<cHighlightColorPopup> create();

    cHighlightColorPopup();
    // Leaves the property store.
    ~cHighlightColorPopup() override;

    // The base peer, then the content, once.
    void ensurePeer() override;

    // Writes KVRProperty::HighlightColor when the colour differs, then selects
    // the colour's button.
    void setHighlightColor(const zemMath::Color4<unsigned char>& color);
    void selectPalette(const std::shared_ptr<zemUI::cColorPalette>& palette);
    void rebuildPalettes();
    // Selects the button of KVRProperty::HighlightColor's colour: a palette
    // colour's, the default button for no colour, else none.
    void refreshFromProperty();

    const std::shared_ptr<cColorSelectionPanel>& getColorPanel() const { return mColorPanel; }
    const std::shared_ptr<zemUI::cCircularColorButton>& getDefaultButton() const { return mDefaultButton; }
    const std::shared_ptr<zemUI::cImageButton>& getResetButton() const { return mResetButton; }
    const std::shared_ptr<zemUI::cImageButton>& getMoreButton() const { return mMoreButton; }
    const std::shared_ptr<zemUI::cMenu>& getPaletteMenu() const { return mPaletteMenu; }
    const std::shared_ptr<zemUI::cColorPalette>& getCurrentPalette() const { return mCurrentPalette; }

private:
    void build();
    void onVisibleChanged(bool visible);
    void onColorSelected(const zemMath::Color3<unsigned char>& color);
    void onDefaultSelected(bool selected);
    void resetCustomColors();
    void fitToContent();

    std::vector<std::shared_ptr<zemUI::cColorPalette>> mPalettes;
    std::shared_ptr<zemUI::cColorPalette> mCurrentPalette;
    std::shared_ptr<zemUI::cPanel> mContent;
    std::shared_ptr<zemUI::cCircularColorButton> mDefaultButton;
    std::shared_ptr<zemUI::cImageButton> mResetButton;
    std::shared_ptr<cColorSelectionPanel> mColorPanel;
    std::shared_ptr<zemUI::cImageButton> mMoreButton;
    std::shared_ptr<zemUI::cMenu> mPaletteMenu;
    bool mBuilt = false;
    // While the popup selects the button of KVRProperty::HighlightColor's
    // colour itself.
    bool mRefreshing = false;
};

}  // namespace Lumivor
