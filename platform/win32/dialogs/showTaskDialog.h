#pragma once

#include "ui/overlay/cOptionPaneOptions.h"

#include "host/window/taskDialogs.h"

#include <memory>

namespace zemUI {

// Shows a question as a task dialog and answers the button pressed: OK 4,
// Cancel 3, Retry 5, Yes and "Save" 1, No and "Don't Save" 2, "Have Disk..."
// 6, "Ignore" 7, "Delete" 10, "Don't Delete" 11, "Keep Both" 12, "Stop" 13,
// "Replace" 14; 0 for anything else and when the dialog cannot be shown.
// Where the display shows no task dialog the program's own window
// (cTaskDialogWindow) runs instead. The check box's final state goes back
// into the record, also after a Cancel (not when the dialog failed). With a
// completion handler in the record the dialog runs later on the main
// thread (performLater), the handler hears its answer, and the call answers
// 0 at once; the record is kept until then. A null record answers 0.
// Installed by installNativePeers as the option panes' task dialog. Main
// thread only.
UserOption showTaskDialog(std::shared_ptr<cOptionPaneOptions> options);

// The dialog a question is shown as: owned by the window of its owner or of
// the owner's nearest ancestor that has one (none: the desktop), its title,
// message, icon by message type, buttons and default button by option set
// (custom texts from the string tables), the check box, and the callback
// that puts the shield on the elevated answer's button when the user is no
// administrator.
[[nodiscard]] host::TASKDIALOGCONFIG makeTaskDialogConfig(const cOptionPaneOptions& options);

}  // namespace zemUI
