#pragma once

#include "host/gdi/windowDC.h"
#include "host/window/handles.h"
#include "host/window/messages.h"

#include <map>
#include <mutex>

// The window procedures of the standard controls and what they share.
namespace host::detail {

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT trackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT progressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT tooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The client area; empty once the window is gone.
RECT clientRect(HWND hwnd);

// Answers WM_PAINT: paint(dc) between beginPaint and endPaint, the update
// area validated even when there is no DC to draw with.
template <typename Paint>
LRESULT paintControl(HWND hwnd, Paint&& paint) {
    PAINTSTRUCT paintStruct;
    if (const HDC dc = beginPaint(hwnd, paintStruct))
        paint(dc);
    endPaint(hwnd, paintStruct);
    return 0;
}

// WM_COMMAND with `code` from a control to its parent.
void notifyParent(HWND control, std::uint16_t code);

// The state of each live control of one class, made on first use and dropped
// at WM_NCDESTROY. The lock guards only the table: a control's state is used
// on its window's thread.
template <typename State>
class cControlStates {
public:
    State& get(HWND hwnd) {
        std::lock_guard held(mLock);
        return mStates[hwnd];
    }
    void drop(HWND hwnd) {
        std::lock_guard held(mLock);
        mStates.erase(hwnd);
    }

private:
    std::mutex mLock;
    std::map<HWND, State> mStates;  // std::map: references stay valid while others are added
};

// The one table of the controls whose state is State, made on first use.
template <typename State>
cControlStates<State>& statesOf() {
    static cControlStates<State> table;
    return table;
}

}  // namespace host::detail
