#pragma once

#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cToggleButton.h"

namespace zemUI {

// A two-state image button (toolbar toggles and segments): one label, one
// action event. Held by a std::shared_ptr; main thread only.
class cImageToggleButton : public cImageButton, public cToggleButton {
public:
    // The title and the selection go through their setters, so a selected
    // button has announced its selection once before anyone could listen.
    cImageToggleButton(const cString& title, bool selected);
    ~cImageToggleButton() override;

    std::shared_ptr<cNativeComponent> createPeer() override;
};

}  // namespace zemUI
