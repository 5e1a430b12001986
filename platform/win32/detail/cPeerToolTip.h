#pragma once

#include "core/text/cString.h"

#include "host/window/handles.h"

namespace zemUI::detail {

// A peer's window as a tool of the tooltip control its top-level's tools
// share (SharedToolTips): which top-level's control holds it, if any. Main
// thread only.
class cPeerToolTip {
public:
    // Makes the window a tool with the text, or updates the text; an empty
    // text removes the tool.
    void show(host::HWND window, const zemCore::cString& text);
    // Removes the window as a tool; nothing while it is none.
    void remove(host::HWND window);

private:
    // The top-level whose control has the window as a tool; null while it
    // is none.
    host::HWND mOwner = nullptr;
};

}  // namespace zemUI::detail
