#pragma once

#include "host/window/handles.h"

namespace zemUI::detail {

// The top-level windows whose DPI change is being handled, one record a
// window, while the process's DPI-change flag is set: a change of another
// window nested in one (its handler moved a second window to another
// monitor) keeps the outer record and the flag. Main thread only.
class cDpiChangeRecords {
public:
    // Sets the flag; true when this call made the window's record: only
    // that handler takes it away again.
    static bool enter(host::HWND window);
    // Takes the window's record away; the flag stays while any is left.
    static void leave(host::HWND window);
    static bool isBeingRescaled(host::HWND window);
};

}  // namespace zemUI::detail
