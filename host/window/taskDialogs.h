#pragma once

#include "host/window/handles.h"
#include "host/window/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Task dialogs (TaskDialogIndirect). Nothing is drawn here: a display that
// shows task dialogs answers them (the headless one with the answers its
// test scripted, oldest first, recording each dialog it is shown). Where no
// display shows the next one (displayShowsTaskDialogs false) the program
// shows a window of its own. For the owner window's thread.
namespace host {

using HRESULT = std::int32_t;
using BOOL = std::int32_t;
using DWORD = std::uint32_t;
using LONG_PTR = std::intptr_t;

// The buttons' ids, as the dialog reports the one pressed.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr DWORD TDF_VERIFICATION_FLAG_CHECKED = 0x0100;
inline constexpr DWORD TDF_SIZE_TO_CONTENT = 0x01000000;

// Common buttons.
inline constexpr DWORD TDCBF_OK_BUTTON = 0x0001;
inline constexpr DWORD TDCBF_YES_BUTTON = 0x0002;
inline constexpr DWORD TDCBF_NO_BUTTON = 0x0004;
inline constexpr DWORD TDCBF_CANCEL_BUTTON = 0x0008;
inline constexpr DWORD TDCBF_RETRY_BUTTON = 0x0010;

// Main icons, as resource values.
inline constexpr std::uint16_t TD_WARNING_ICON = 0xFFFF;
inline constexpr std::uint16_t TD_ERROR_ICON = 0xFFFE;
inline constexpr std::uint16_t TD_INFORMATION_ICON = 0xFFFD;
inline constexpr std::uint16_t IDI_QUESTION = 32514;

// Notifications to the callback, and messages to the dialog's window.
inline constexpr UINT TDN_CREATED = 0;
inline constexpr UINT TDN_NAVIGATED = 1;
inline constexpr UINT TDN_DESTROYED = 5;
inline constexpr UINT TDN_DIALOG_CONSTRUCTED = 7;
// lParam: the new page's configuration (const TASKDIALOGCONFIG*).
inline constexpr UINT TDM_NAVIGATE_PAGE = WM_USER + 101;
inline constexpr UINT TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE = WM_USER + 115;

struct TASKDIALOG_BUTTON {
    int nButtonID = 0;
    std::u16string pszButtonText;
};

// The callback's answer is ignored for every notification known here.
using PFTASKDIALOGCALLBACK = HRESULT (*)(HWND window, UINT notification, WPARAM wParam, LPARAM lParam,
                                         LONG_PTR data);

struct TASKDIALOGCONFIG {
    HWND hwndParent = nullptr;  // the owner; none: the desktop
    DWORD dwFlags = 0;
    DWORD dwCommonButtons = 0;
    std::u16string pszWindowTitle;
    std::uint16_t pszMainIcon = 0;  // a resource value; 0: no icon
    std::u16string pszContent;
    std::vector<TASKDIALOG_BUTTON> pButtons;  // shown before the common buttons
    int nDefaultButton = 0;                   // 0: the dialog's first button
    std::u16string pszVerificationText;       // empty: no check box
    PFTASKDIALOGCALLBACK pfCallback = nullptr;
    LONG_PTR lpCallbackData = 0;
};

// True when a display shows the next task dialog itself (the headless
// display while a scripted answer waits).
[[nodiscard]] bool displayShowsTaskDialogs();

// Shows the dialog modally: a window with a child window of class "Button"
// for each button and one of class "SysLink" for the content; the callback
// hears TDN_DIALOG_CONSTRUCTED once the windows exist, TDN_CREATED, and
// TDN_DESTROYED before the window goes. TDM_NAVIGATE_PAGE puts the new
// page's windows in place of the old ones (TDN_DIALOG_CONSTRUCTED and
// TDN_NAVIGATED to the new page's callback). The id of the button that
// closed the dialog and the final state of its check box are written where
// given. Where no display shows it, the program's own dialog (below) runs
// in its place. A negative result when the dialog could not be shown (the
// pointers then untouched), also when neither a display nor the program
// shows it.
HRESULT taskDialogIndirect(const TASKDIALOGCONFIG& config, int* button, int* radioButton, BOOL* verificationChecked);

// The program's own task dialog, which the system's entry runs for a dialog
// no display shows: it behaves as the display's dialog towards the
// configuration's callback. Null: such dialogs fail.
using PFTASKDIALOGINDIRECT = HRESULT (*)(const TASKDIALOGCONFIG& config, int* button, int* radioButton,
                                         BOOL* verificationChecked);
void setProgramTaskDialog(PFTASKDIALOGINDIRECT dialog);

// The entries through which task dialogs are shown (taskDialogIndirect
// above) and make their windows (createWindowEx of windows.h); a program
// may replace them with the transactions of interception.h.
struct sTaskDialogFunctions {
    PFTASKDIALOGINDIRECT taskDialogIndirect;
    HWND (*createWindowEx)(DWORD exStyle, std::u16string_view className, std::u16string_view windowName, DWORD style,
                           std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HWND parent,
                           LONG_PTR childId, void* param);
};
[[nodiscard]] sTaskDialogFunctions& taskDialogFunctions();
[[nodiscard]] const sTaskDialogFunctions& originalTaskDialogFunctions();

// What a display answers a task dialog: the id of the button pressed, the
// check box's final state (none: as the dialog began) and the dialog's
// result (negative: it could not be shown).
struct sTaskDialogAnswer {
    sTaskDialogAnswer(int pressed, std::optional<bool> checked = std::nullopt, HRESULT outcome = 0)
        : button(pressed), verificationChecked(checked), result(outcome) {}

    int button;
    std::optional<bool> verificationChecked;
    HRESULT result;
};

// One button as a display shows it.
struct sShownTaskDialogButton {
    int id = 0;
    std::u16string text;
    friend bool operator==(const sShownTaskDialogButton&, const sShownTaskDialogButton&) = default;
};

// A dialog as a display showed it: the custom buttons first, in their
// order, then the common ones (Yes, No, OK, Retry, Cancel, with the
// system's English texts); the default as configured; the button that the
// callback marked as needing elevation (0: none).
struct sShownTaskDialog {
    HWND owner = nullptr;
    std::u16string title;
    std::u16string content;
    std::uint16_t icon = 0;
    std::vector<sShownTaskDialogButton> buttons;
    int defaultButton = 0;
    std::u16string verificationText;
    bool verificationChecked = false;
    int shieldButton = 0;
};

}  // namespace host
