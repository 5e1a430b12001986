#pragma once

#include "ui/overlay/cOptionPaneOptions.h"

#include <functional>
#include <memory>

namespace zemUI {

class cComponent;

// What shows a question as the window system's task dialog, on the main
// thread, and answers the button pressed (0 when the dialog cannot be
// shown). With a completion handler in the record it shows the dialog
// later on the main thread, hands the answer to the handler and answers 0
// at once. installNativePeers installs it; tests install their own.
using tTaskDialog = std::function<UserOption(std::shared_ptr<cOptionPaneOptions>)>;
void installTaskDialog(tTaskDialog dialog);

// The option panes. Each ends in the installed task dialog on the main
// thread: called on another thread it is carried there through a thread
// boundary and its caller waits for the answer (without an application
// nothing carries it, and the answer is 0). Without a task dialog installed
// no question can be shown: the answer is 0, and a completion handler
// receives 0 later on the main thread.

// A question of its own, without a completion handler.
UserOption showOptionPane(std::shared_ptr<cComponent> owner, const cString& message, const cString& title,
                          QuestionOptionSet optionSet, QuestionMessageType messageType);
// The record itself is shown: its check box's state is the user's choice
// afterwards. A null record answers 0.
UserOption showOptionPane(std::shared_ptr<cOptionPaneOptions> options);
UserOption showOptionPaneOnMainThread(std::shared_ptr<cOptionPaneOptions> options);
// A copy is shown, and its check box's state copied back into the caller's
// record. A record with a completion handler is refused with cExceptionBase
// and nothing is shown.
UserOption showOptionPane(cOptionPaneOptions& options);
// Returns once the question is on its way; the answer goes to the handler
// (an empty handler: the question is shown at once and its answer dropped).
void showOptionPane(std::shared_ptr<cComponent> owner, const cString& message, const cString& title,
                    QuestionOptionSet optionSet, QuestionMessageType messageType,
                    tOptionPaneCompletion completionHandler);

}  // namespace zemUI
