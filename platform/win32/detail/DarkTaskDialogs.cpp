#include "platform/win32/detail/DarkTaskDialogs.h"

#include "platform/win32/detail/DarkThemeHooks.h"
#include "platform/win32/nativeRoutines.h"

#include "host/gdi/gdi.h"
#include "host/gdi/uxtheme.h"
#include "host/window/dwm.h"
#include "host/window/interception.h"
#include "host/window/messages.h"
#include "host/window/subclass.h"
#include "host/window/taskDialogs.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <string>

namespace zemUI::detail {

namespace {

// The SysLink control's item message and what it sets.
constexpr host::UINT LM_SETITEM = host::WM_USER + 0x302;
constexpr host::UINT LIF_ITEMINDEX = 0x1;
constexpr host::UINT LIF_STATE = 0x2;
constexpr host::UINT LIS_DEFAULTCOLORS = 0x10;
struct LITEM {
    host::UINT mask = 0;
    int iLink = 0;
    host::UINT state = 0;
    host::UINT stateMask = 0;
};

constexpr host::UINT WM_CTLCOLORDLG = 0x0136;

// The caller's callback of one dialog (and its current page).
struct sCallbackRecord {
    host::PFTASKDIALOGCALLBACK callback = nullptr;
    host::LONG_PTR data = 0;
};

bool dialogHookInstalled = false;
host::sTaskDialogFunctions savedDialogFunctions = host::originalTaskDialogFunctions();

host::HRESULT taskDialogCallbackWrapper(host::HWND window, host::UINT notification, host::WPARAM wParam,
                                        host::LPARAM lParam, host::LONG_PTR data);
host::LRESULT darkSubclassProc(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                               host::UINT_PTR id, host::DWORD_PTR data);

host::TASKDIALOGCONFIG wrappedConfig(const host::TASKDIALOGCONFIG& page, sCallbackRecord& record) {
    host::TASKDIALOGCONFIG copy = page;
    copy.pfCallback = &taskDialogCallbackWrapper;
    copy.lpCallbackData = reinterpret_cast<host::LONG_PTR>(&record);
    return copy;
}

void setDarkTitleBar(host::HWND window) {
    const host::BOOL dark = lightThemeActive() ? 0 : 1;
    host::dwmSetWindowAttribute(window, host::DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark));
}

bool applyDarkThemeToChildren(host::HWND window, host::LPARAM lParam);

void applyToDescendants(host::HWND window, host::LPARAM lParam) {
    host::enumChildWindows(window, [lParam](host::HWND child) { return applyDarkThemeToChildren(child, lParam); });
}

bool applyDarkThemeToChildren(host::HWND window, host::LPARAM lParam) {
    applyToDescendants(window, lParam);
    const std::u16string className = getWindowClassName(window);
    const bool light = lightThemeActive();
    if (className == u"SysLink") {
        for (int link = 0;; ++link) {
            LITEM item{LIF_ITEMINDEX | LIF_STATE, link, light ? 0u : LIS_DEFAULTCOLORS, LIS_DEFAULTCOLORS};
            if (host::sendMessage(window, LM_SETITEM, 0, reinterpret_cast<host::LPARAM>(&item)) == 0) break;
        }
    }
    if (light) {
        host::removeWindowSubclass(window, &darkSubclassProc, reinterpret_cast<host::UINT_PTR>(window));
    } else {
        if (host::getWindowSubclass(window, &darkSubclassProc, reinterpret_cast<host::UINT_PTR>(window), nullptr))
            return true;
        host::setWindowSubclass(window, &darkSubclassProc, reinterpret_cast<host::UINT_PTR>(window), 0);
    }
    const char16_t* theme = light ? nullptr : u"DarkMode_Explorer";
    if (className == u"Button" || className == u"ScrollBar") host::setWindowTheme(window, theme, nullptr);
    if (className == u"DirectUIHWND" && !(light && lParam == 1)) {
        // The theme change resizes the dialog otherwise.
        const host::HWND parent = host::getParent(window);
        host::WINDOWPLACEMENT placement;
        const bool placed = host::getWindowPlacement(parent, placement);
        host::setWindowTheme(window, theme, nullptr);
        if (placed) host::setWindowPlacement(parent, placement);
    }
    return true;
}

host::HRESULT taskDialogCallbackWrapper(host::HWND window, host::UINT notification, host::WPARAM wParam,
                                        host::LPARAM lParam, host::LONG_PTR data) {
    auto* record = reinterpret_cast<sCallbackRecord*>(data);
    switch (notification) {
        case host::TDN_DIALOG_CONSTRUCTED:
            setDarkTitleBar(window);
            applyToDescendants(window, 1);
            break;
        case host::TDN_CREATED:
            darkTaskDialogs().insert(window);
            host::setWindowSubclass(window, &darkSubclassProc, reinterpret_cast<host::UINT_PTR>(window),
                                    reinterpret_cast<host::DWORD_PTR>(record));
            break;
        case host::TDN_DESTROYED: darkTaskDialogs().erase(window); break;
        default: break;
    }
    if (record == nullptr || record->callback == nullptr) return 0;
    return record->callback(window, notification, wParam, lParam, record->data);
}

host::HWND hookedCreateWindowExW(host::DWORD exStyle, std::u16string_view className, std::u16string_view windowName,
                                 host::DWORD style, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, host::HWND parent, host::LONG_PTR childId, void* param) {
    const host::HWND window =
        savedDialogFunctions.createWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, childId, param);
    if (window != nullptr && className == u"SysLink")
        host::setWindowSubclass(window, &darkSubclassProc, reinterpret_cast<host::UINT_PTR>(window), 0);
    return window;
}

// The new page's windows are made with the link hook in front of window
// creation, taken away again once they exist.
host::LRESULT navigate(host::HWND window, host::LPARAM lParam, sCallbackRecord& record) {
    const auto* page = reinterpret_cast<const host::TASKDIALOGCONFIG*>(lParam);
    record = page != nullptr ? sCallbackRecord{page->pfCallback, page->lpCallbackData} : sCallbackRecord{};
    const host::TASKDIALOGCONFIG copy = wrappedConfig(page != nullptr ? *page : host::TASKDIALOGCONFIG{}, record);
    const bool hookCreation = !lightThemeActive();
    auto& table = host::taskDialogFunctions();
    const auto creation = table.createWindowEx;
    if (hookCreation && host::detourTransactionBegin() == host::NO_ERROR) {
        savedDialogFunctions.createWindowEx = creation;
        host::detourAttach(&table.createWindowEx, &hookedCreateWindowExW);
        host::detourTransactionCommit();
    }
    const host::LRESULT result =
        host::defSubclassProc(window, host::TDM_NAVIGATE_PAGE, 0, reinterpret_cast<host::LPARAM>(&copy));
    if (hookCreation && host::detourTransactionBegin() == host::NO_ERROR) {
        host::detourDetach(&table.createWindowEx, &hookedCreateWindowExW, creation);
        host::detourTransactionCommit();
    }
    return result;
}

host::LRESULT darkSubclassProc(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                               host::UINT_PTR, host::DWORD_PTR data) {
    auto* record = reinterpret_cast<sCallbackRecord*>(data);
    if (message == host::TDM_NAVIGATE_PAGE && record != nullptr) return navigate(window, lParam, *record);
    if (lightThemeActive()) return host::defSubclassProc(window, message, wParam, lParam);
    if (message == host::WM_ERASEBKGND) {
        const auto dc = reinterpret_cast<host::HDC>(wParam);
        host::setTextColor(dc, 0xFFFFFF);
        if (darkPaintDepth() == 0) {
            host::RECT client;
            if (host::getClientRect(window, client)) host::fillRect(dc, client, darkPanelBrush());
            return 1;
        }
        if (getWindowClassName(window) == u"SysLink") return 1;
    }
    if (message == WM_CTLCOLORDLG) return reinterpret_cast<host::LRESULT>(darkBackgroundBrush());
    const cDarkPaintScope painting;
    return host::defSubclassProc(window, message, wParam, lParam);
}

host::HRESULT hookedTaskDialogIndirect(const host::TASKDIALOGCONFIG& config, int* button, int* radioButton,
                                       host::BOOL* verificationChecked) {
    setThemeHooks(true);
    sCallbackRecord record{config.pfCallback, config.lpCallbackData};
    const host::TASKDIALOGCONFIG copy = wrappedConfig(config, record);
    const host::HRESULT result = savedDialogFunctions.taskDialogIndirect(copy, button, radioButton, verificationChecked);
    setThemeHooks(false);
    return result;
}

}  // namespace

void hookTaskDialogIndirect() {
    if (dialogHookInstalled) return;
    auto& table = host::taskDialogFunctions();
    if (host::detourTransactionBegin() != host::NO_ERROR) return;
    savedDialogFunctions.taskDialogIndirect = table.taskDialogIndirect;
    host::detourAttach(&table.taskDialogIndirect, &hookedTaskDialogIndirect);
    dialogHookInstalled = host::detourTransactionCommit() == host::NO_ERROR;
}

bool taskDialogHookInstalled() {
    return dialogHookInstalled;
}

bool isDarkSubclassed(host::HWND window) {
    return host::getWindowSubclass(window, &darkSubclassProc, reinterpret_cast<host::UINT_PTR>(window), nullptr);
}

void refreshDarkTaskDialogs() {
    for (const host::HWND dialog : darkTaskDialogs()) {
        setDarkTitleBar(dialog);
        applyToDescendants(dialog, 0);
    }
}

}  // namespace zemUI::detail
