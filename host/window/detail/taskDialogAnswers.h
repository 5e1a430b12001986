#pragma once

#include "host/window/taskDialogs.h"

#include <optional>
#include <vector>

// The answers a display gives task dialogs, oldest first, and the dialogs it
// was shown, in the order shown.
namespace host::detail {

void queueTaskDialogAnswer(sTaskDialogAnswer answer);
std::optional<sTaskDialogAnswer> takeTaskDialogAnswer();
std::vector<sShownTaskDialog> shownTaskDialogs();
// Forgets the answers and the dialogs shown.
void clearTaskDialogs();
// Set by a display that shows task dialogs, for its lifetime.
void setDisplayShowsTaskDialogs(bool shows);

}  // namespace host::detail
