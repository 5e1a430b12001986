#pragma once

#include "host/window/fileDialogs.h"

// The answers a display gives file dialogs and folder browsers, oldest
// first; a folder browser takes the first file of its answer as the folder.
namespace host::detail {

void queueFileDialogAnswer(sFileDialogAnswer answer);
void clearFileDialogAnswers();
std::optional<sFileDialogAnswer> takeFileDialogAnswer();
// Set by a display that answers the dialogs, for its lifetime.
void setDisplayAnswersFileDialogs(bool answers);

}  // namespace host::detail
