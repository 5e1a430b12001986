#pragma once

#include "ui/widgets/cButton.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

class cToggleButtonGroup;

// The two-state part of check boxes, radio buttons, image toggle buttons and
// colour swatches. Its peers call performClick for every user click and
// never set the state themselves. A member holds its group strongly, the
// group its members weakly. Held by a std::shared_ptr; main thread only.
class cToggleButton : public virtual cButton {
public:
    // toggleMode bits.
    static constexpr int kClickSelects = 1;
    static constexpr int kClickDeselects = 2;

    ~cToggleButton() override;

    zemCore::EventBase<bool> selectedChanged;
    // Listeners may change the proposed value: setting it back to the
    // current one vetoes the change.
    zemCore::EventBase<bool&> selectedWillChange;
    zemCore::EventBase<int> toggleModeChanged;

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);
    int getToggleMode() const { return mToggleMode; }
    void setToggleMode(int mode);
    // Toggles as the mode allows; fires actionPerformed unless a listener
    // vetoed the toggle.
    void performClick();
    std::shared_ptr<cToggleButtonGroup> getGroup() const { return mGroup; }
    // Leaving a group throws std::bad_weak_ptr when the button is not held
    // by a std::shared_ptr.
    void setGroup(std::shared_ptr<cToggleButtonGroup> group);

protected:
    // selected is stored without events.
    explicit cToggleButton(bool selected);

private:
    bool mSelected;
    int mToggleMode = kClickSelects | kClickDeselects;
    std::shared_ptr<cToggleButtonGroup> mGroup;
};

}  // namespace zemUI
