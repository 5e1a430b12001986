#pragma once

#include "host/window/handles.h"

// Task dialogs in the dark app mode: every task dialog is shown through a
// replacement of the task-dialog entry that turns the theme hooks
// (DarkThemeHooks.h) on for it, gives the dialog's window the dark title
// bar, subclasses it and its children and themes its buttons, scroll bars
// and links dark; in light mode the same path gives them their default
// theme and its subclass only passes messages on. Main thread only.
namespace zemUI::detail {

// Puts the replacement in front of the task-dialog entry, once for the
// process.
void hookTaskDialogIndirect();
[[nodiscard]] bool taskDialogHookInstalled();

// Whether the window carries the task dialogs' subclass.
[[nodiscard]] bool isDarkSubclassed(host::HWND window);

// Applies the current theme (lightThemeActive) again to the open task
// dialogs.
void refreshDarkTaskDialogs();

}  // namespace zemUI::detail
