#pragma once

#include "host/window/handles.h"

#include <optional>

// The answers a display gives tracked popup menus, oldest first: a command
// to choose, or none (the menu is dismissed). With no answer waiting a popup
// menu is dismissed.
namespace host::detail {

void queuePopupMenuAnswer(std::optional<UINT> command);
void clearPopupMenuAnswers();
std::optional<UINT> takePopupMenuAnswer();

}  // namespace host::detail
