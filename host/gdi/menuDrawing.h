#pragma once

// The window system's menus drawn: the menu bar in a window's frame (through
// the messages of menuBarDrawing.h, which a window may take over) and the
// popup menus' windows, in a flat light look of our own; texts measured in
// the menu font (the message font at the menu's DPI). Installed as the
// window system's menu painter (host/window/menuDisplay.h) by the first DC
// made and by registerStandardControls; calling it again does nothing.
namespace host {

void installMenuDrawing();

}  // namespace host
