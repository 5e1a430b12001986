#pragma once

#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"
#include "core/math/Color3.h"

#include <memory>
#include <vector>

namespace zemUI {
class cCircularColorButton;
class cColorPalette;
class cTableLayoutManager;
class cToggleButtonGroup;
}  // namespace zemUI

namespace Lumivor {

// The colours of one palette as a grid of round colour buttons, at most one
// selected, reporting the colour the user picks. Its owner gives it the
// palette, the column count, the gap and the button size; the buttons come
// with the peer and with every change after it. Held by a std::shared_ptr;
// main thread only.
class cColorSelectionPanel : public zemUI::cPanel {
public:
    zemCore::EventBase<const zemMath::Color3<unsigned char>&> colorSelected;

    explicit cColorSelectionPanel(int buttonSize);
    ~cColorSelectionPanel() override;

    // The base peer, then the table layout and the buttons.
    void ensurePeer() override;

    void setPalette(std::shared_ptr<zemUI::cColorPalette> palette);
    const std::shared_ptr<zemUI::cColorPalette>& getPalette() const { return mPalette; }
    // Both rebuild the grid, only on a change.
    void setColumnCount(int count);
    void setSpacing(int spacing);
    // Stores the colour; reports it when the palette holds it opaque; selects
    // its first button, or none.
    void setSelectedColor(const zemMath::Color3<unsigned char>& color);
    const zemMath::Color3<unsigned char>& getSelectedColor() const { return mSelectedColor; }
    // The owner's own buttons may join the group.
    const std::shared_ptr<zemUI::cToggleButtonGroup>& getToggleGroup() const { return mToggleGroup; }
    const std::vector<std::shared_ptr<zemUI::cCircularColorButton>>& getButtons() const { return mButtons; }

private:
    void rebuild();
    void syncSelection();
    void onVisibleChanged(bool visible);
    void leaveButtons();

    std::shared_ptr<zemUI::cColorPalette> mPalette;
    zemMath::Color3<unsigned char> mSelectedColor{0, 0, 0};
    int mButtonSize;
    int mSpacing = 0;
    int mColumnCount = 0;
    std::vector<std::shared_ptr<zemUI::cCircularColorButton>> mButtons;
    std::shared_ptr<zemUI::cTableLayoutManager> mTableLayout;
    std::shared_ptr<zemUI::cToggleButtonGroup> mToggleGroup;
    bool mUpdating = false;
};

}  // namespace Lumivor
