#pragma once

#include "host/window/handles.h"

#include <string>

namespace zemUI::detail {

// The tooltip control that the tools of one top-level window share
// (TTF_IDISHWND | TTF_SUBCLASS, at most 400 pixels wide, topmost): the first
// tool makes it, the last one removed destroys it. The top-level owns it, so
// a top-level that goes first takes it along and leaves no handle behind.
// Main thread only.

// Makes the window a tool of its top-level's control with the text, or
// updates the text where it is a tool of that top-level already
// (registeredWith; a window moved under another top-level moves to that
// one's control). Answers the top-level it is now a tool of; null when no
// control could be made.
host::HWND setSharedToolTip(host::HWND tool, host::HWND registeredWith, const std::u16string& text);
// Removes the window as a tool of that top-level's control.
void removeSharedToolTip(host::HWND tool, host::HWND registeredWith);

}  // namespace zemUI::detail
