#pragma once

#include "host/window/handles.h"

#include <cstdint>

// Window subclassing (SetWindowSubclass, GetWindowSubclass,
// RemoveWindowSubclass, DefSubclassProc): procedures put in front of a
// window's procedure, each under a (procedure, id) pair with reference data;
// the last installed hears a message first and hands it on with
// defSubclassProc, the window's procedure last. The chain goes with the
// window. For the window's own thread.
namespace host {

using DWORD_PTR = std::uintptr_t;
using SUBCLASSPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR refData);

// Installing a pair again only changes its reference data. False for a
// handle that is no window or a null procedure.
bool setWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData);
// Whether the pair is installed, its reference data written where given.
bool getWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData);
bool removeWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
// Hands the message to the next procedure of the chain (from inside a
// subclass procedure of the window), or to the window's procedure.
LRESULT defSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace host
