#pragma once

#include "host/window/handles.h"
#include "host/window/menus.h"

// The shown menus of menuDisplay.h, for menus.cpp and defWindowProc.
namespace host::detail {

// trackPopupMenu when no scripted answer waits: the menu shows in a window
// of its own and the user chooses (see menus.h for the answer).
int trackPopupMenuShown(HMENU menu, UINT flags, POINT at, HWND owner);

// The window's menu bar is to be painted again.
void invalidateMenuBar(HWND hwnd);

// defWindowProc's handling of the messages that concern menus: the bar's
// painting (WM_NCPAINT, WM_NCACTIVATE and the bar's drawing messages), a
// click on the bar, Alt, F10 and Alt with a letter, WM_SYSCOMMAND's menu
// commands. False when `message` is none of them.
bool menuDefaultProcessing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace host::detail
