#pragma once

#include "ui/widgets/cLabel.h"

#include <memory>

namespace zemUI {

// The message of the program's own task dialog: a wrapped label whose
// window is of the class of a task dialog's content ("SysLink"), so that
// what reaches a task dialog's windows by their class (the dark theme's
// link colours and subclassing) reaches it too. It shows no links: it
// answers the link messages as a link window without any. Held by a
// std::shared_ptr; main thread only.
class cTaskDialogMessage : public cLabel {
public:
    explicit cTaskDialogMessage(const cString& text);
    ~cTaskDialogMessage() override;

    std::shared_ptr<cNativeComponent> createPeer() override;
};

}  // namespace zemUI
