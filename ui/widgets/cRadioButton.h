#pragma once

#include "ui/widgets/cToggleButton.h"

namespace zemUI {

// A radio button, exclusive only inside a cToggleButtonGroup. Held by a std::shared_ptr; main thread only.
class cRadioButton : public cToggleButton {
public:
    // selected is stored without events.
    cRadioButton(const cString& text, bool selected);
    ~cRadioButton() override;

    std::shared_ptr<cNativeComponent> createPeer() override;
};

}  // namespace zemUI
