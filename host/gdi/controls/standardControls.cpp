#include "host/gdi/controls/standardControls.h"

#include "host/gdi/controls/detail/controlProcs.h"
#include "host/gdi/menuDrawing.h"
#include "host/gdi/gdi.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <mutex>

namespace host {

bool registerStandardControls() {
    static std::once_flag registered;
    static bool allRegistered = false;
    std::call_once(registered, [] {
        // The popup menus these controls' owners track are drawn too.
        installMenuDrawing();
        const auto add = [](const char16_t* name, WNDPROC proc, std::uintptr_t background) {
            WNDCLASSEXW windowClass;
            windowClass.lpszClassName = name;
            windowClass.lpfnWndProc = std::move(proc);
            windowClass.hbrBackground = background;
            return registerClassEx(windowClass) != 0;
        };
        allRegistered = add(WC_BUTTON, detail::buttonProc, COLOR_BTNFACE + 1) &&
                        add(WC_EDIT, detail::editProc, COLOR_WINDOW + 1) &&
                        add(TRACKBAR_CLASS, detail::trackbarProc, COLOR_BTNFACE + 1) &&
                        add(PROGRESS_CLASS, detail::progressProc, COLOR_BTNFACE + 1) &&
                        add(TOOLTIPS_CLASS, detail::tooltipProc, COLOR_INFOBK + 1);
        // The task dialogs register the class for their content when they
        // come first; either registration serves.
        static_cast<void>(add(WC_LINK, &defWindowProc, 0));
    });
    return allRegistered;
}

namespace detail {

RECT clientRect(HWND hwnd) {
    RECT rect;
    if (!getClientRect(hwnd, rect))
        return RECT{};
    return rect;
}

void notifyParent(HWND control, std::uint16_t code) {
    const HWND parent = getParent(control);
    if (parent == nullptr)
        return;
    const auto id = static_cast<std::uint16_t>(getWindowLongPtr(control, GWLP_ID));
    sendMessage(parent, WM_COMMAND, makeWParam(id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace detail
}  // namespace host
