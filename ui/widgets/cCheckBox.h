#pragma once

#include "ui/widgets/cToggleButton.h"

namespace zemUI {

// A check box. Held by a std::shared_ptr; main thread only.
class cCheckBox : public cToggleButton {
public:
    // selected is stored without events.
    cCheckBox(const cString& text, bool selected);
    ~cCheckBox() override;

    std::shared_ptr<cNativeComponent> createPeer() override;
};

}  // namespace zemUI
