#include "host/window/taskDialogs.h"

#include "host/window/detail/taskDialogAnswers.h"
#include "host/window/windows.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace host {

namespace {

std::mutex taskDialogLock;
std::deque<sTaskDialogAnswer> taskDialogAnswers;
std::vector<sShownTaskDialog> shownDialogs;
std::atomic<bool> taskDialogsShownByDisplay{false};
std::atomic<PFTASKDIALOGINDIRECT> programTaskDialog{nullptr};

// E_FAIL: what a dialog that no display shows reports.
constexpr HRESULT kTaskDialogNotShown = static_cast<HRESULT>(0x80004005u);
constexpr char16_t kTaskDialogClass[] = u"HostTaskDialog";

// The common buttons in the order a dialog shows them, with the texts the
// system gives them.
struct sTaskDialogCommonButton {
    DWORD flag;
    int id;
    const char16_t* text;
};
constexpr sTaskDialogCommonButton kTaskDialogCommonButtons[] = {
    {TDCBF_YES_BUTTON, IDYES, u"Yes"},       {TDCBF_NO_BUTTON, IDNO, u"No"},
    {TDCBF_OK_BUTTON, IDOK, u"OK"},          {TDCBF_RETRY_BUTTON, IDRETRY, u"Retry"},
    {TDCBF_CANCEL_BUTTON, IDCANCEL, u"Cancel"},
};

bool registerTaskDialogClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = kTaskDialogClass;
        windowClass.lpfnWndProc = &defWindowProc;
        return registerClassEx(windowClass) != 0;
    }();
    return registered;
}

sShownTaskDialog describeTaskDialog(const TASKDIALOGCONFIG& config) {
    sShownTaskDialog shown;
    shown.owner = config.hwndParent;
    shown.title = config.pszWindowTitle;
    shown.content = config.pszContent;
    shown.icon = config.pszMainIcon;
    for (const auto& button : config.pButtons)
        shown.buttons.push_back({button.nButtonID, button.pszButtonText});
    for (const auto& common : kTaskDialogCommonButtons)
        if ((config.dwCommonButtons & common.flag) != 0)
            shown.buttons.push_back({common.id, common.text});
    shown.defaultButton = config.nDefaultButton;
    shown.verificationText = config.pszVerificationText;
    shown.verificationChecked = (config.dwFlags & TDF_VERIFICATION_FLAG_CHECKED) != 0;
    return shown;
}

}  // namespace

namespace detail {

void queueTaskDialogAnswer(sTaskDialogAnswer answer) {
    std::lock_guard held(taskDialogLock);
    taskDialogAnswers.push_back(answer);
}

std::optional<sTaskDialogAnswer> takeTaskDialogAnswer() {
    std::lock_guard held(taskDialogLock);
    if (taskDialogAnswers.empty())
        return std::nullopt;
    const sTaskDialogAnswer answer = taskDialogAnswers.front();
    taskDialogAnswers.pop_front();
    return answer;
}

std::vector<sShownTaskDialog> shownTaskDialogs() {
    std::lock_guard held(taskDialogLock);
    return shownDialogs;
}

void clearTaskDialogs() {
    std::lock_guard held(taskDialogLock);
    taskDialogAnswers.clear();
    shownDialogs.clear();
}

void setDisplayShowsTaskDialogs(bool shows) {
    taskDialogsShownByDisplay = shows;
}

}  // namespace detail

bool displayShowsTaskDialogs() {
    if (!taskDialogsShownByDisplay)
        return false;
    std::lock_guard held(taskDialogLock);
    return !taskDialogAnswers.empty();
}

namespace {

// A dialog's window while it is shown: its page and the windows of the
// page's buttons and content.
struct sOpenTaskDialog {
    TASKDIALOGCONFIG page;
    sShownTaskDialog shown;
    std::vector<HWND> children;
};

bool registerTaskDialogChildClasses() {
    static const bool registered = [] {
        // A display's own controls of these classes are kept where they exist.
        for (const char16_t* name : {u"Button", u"SysLink"}) {
            WNDCLASSEXW windowClass;
            windowClass.lpszClassName = name;
            windowClass.lpfnWndProc = &defWindowProc;
            static_cast<void>(registerClassEx(windowClass));
        }
        return true;
    }();
    return registered;
}

void notify(const TASKDIALOGCONFIG& page, HWND window, UINT notification) {
    if (page.pfCallback != nullptr) page.pfCallback(window, notification, 0, 0, page.lpCallbackData);
}

// The page's windows, made through the table's entry.
void buildPage(HWND window, sOpenTaskDialog& dialog) {
    for (const HWND child : dialog.children) destroyWindow(child);
    dialog.children.clear();
    const auto create = taskDialogFunctions().createWindowEx;
    for (const auto& button : dialog.shown.buttons)
        if (const HWND child = create(0, u"Button", button.text, WS_CHILD, 0, 0, 0, 0, window, button.id, nullptr))
            dialog.children.push_back(child);
    if (const HWND content = create(0, u"SysLink", dialog.page.pszContent, WS_CHILD, 0, 0, 0, 0, window, 0, nullptr))
        dialog.children.push_back(content);
}

HRESULT systemTaskDialogIndirect(const TASKDIALOGCONFIG& config, int* button, int* radioButton,
                                 BOOL* verificationChecked) {
    const auto answer = taskDialogsShownByDisplay ? detail::takeTaskDialogAnswer() : std::nullopt;
    if (!answer) {
        const PFTASKDIALOGINDIRECT program = programTaskDialog;
        return program != nullptr ? program(config, button, radioButton, verificationChecked) : kTaskDialogNotShown;
    }
    if (answer->result < 0)
        return answer->result;
    // The callback talks to the dialog through its window, which a display
    // that draws nothing keeps hidden.
    if (!registerTaskDialogClass() || !registerTaskDialogChildClasses())
        return kTaskDialogNotShown;
    const HWND window = taskDialogFunctions().createWindowEx(0, kTaskDialogClass, config.pszWindowTitle,
                                                             WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0,
                                                             config.hwndParent, 0, nullptr);
    if (window == nullptr)
        return kTaskDialogNotShown;
    sOpenTaskDialog dialog{config, describeTaskDialog(config), {}};
    setWindowProc(window, [&dialog](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == TDM_NAVIGATE_PAGE && lParam != 0) {
            dialog.page = *reinterpret_cast<const TASKDIALOGCONFIG*>(lParam);
            const int shield = dialog.shown.shieldButton;
            dialog.shown = describeTaskDialog(dialog.page);
            dialog.shown.shieldButton = shield;
            buildPage(hwnd, dialog);
            notify(dialog.page, hwnd, TDN_DIALOG_CONSTRUCTED);
            notify(dialog.page, hwnd, TDN_NAVIGATED);
            return 0;
        }
        if (message != TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE)
            return defWindowProc(hwnd, message, wParam, lParam);
        const int id = static_cast<int>(wParam);
        if (lParam != 0)
            dialog.shown.shieldButton = id;
        else if (dialog.shown.shieldButton == id)
            dialog.shown.shieldButton = 0;
        return 0;
    });
    buildPage(window, dialog);
    notify(dialog.page, window, TDN_DIALOG_CONSTRUCTED);
    notify(dialog.page, window, TDN_CREATED);
    notify(dialog.page, window, TDN_DESTROYED);
    destroyWindow(window);
    const bool checked = answer->verificationChecked.value_or(dialog.shown.verificationChecked);
    {
        std::lock_guard held(taskDialogLock);
        shownDialogs.push_back(std::move(dialog.shown));
    }
    if (button != nullptr)
        *button = answer->button;
    if (verificationChecked != nullptr)
        *verificationChecked = checked ? 1 : 0;
    return 0;
}

constexpr sTaskDialogFunctions kSystemTaskDialogFunctions = {&systemTaskDialogIndirect, &createWindowEx};

}  // namespace

HRESULT taskDialogIndirect(const TASKDIALOGCONFIG& config, int* button, int* radioButton, BOOL* verificationChecked) {
    return taskDialogFunctions().taskDialogIndirect(config, button, radioButton, verificationChecked);
}

void setProgramTaskDialog(PFTASKDIALOGINDIRECT dialog) {
    programTaskDialog = dialog;
}

sTaskDialogFunctions& taskDialogFunctions() {
    static sTaskDialogFunctions table = kSystemTaskDialogFunctions;
    return table;
}

const sTaskDialogFunctions& originalTaskDialogFunctions() {
    return kSystemTaskDialogFunctions;
}

}  // namespace host
