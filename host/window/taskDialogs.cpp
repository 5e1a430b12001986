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

HRESULT taskDialogIndirect(const TASKDIALOGCONFIG& config, int* button, int*, BOOL* verificationChecked) {
    const auto answer = taskDialogsShownByDisplay ? detail::takeTaskDialogAnswer() : std::nullopt;
    if (!answer)
        return kTaskDialogNotShown;
    if (answer->result < 0)
        return answer->result;
    // The callback talks to the dialog through its window, which a display
    // that draws nothing keeps hidden.
    if (!registerTaskDialogClass())
        return kTaskDialogNotShown;
    const HWND window = createWindowEx(0, kTaskDialogClass, config.pszWindowTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                       0, 0, 0, 0, config.hwndParent, 0, nullptr);
    if (window == nullptr)
        return kTaskDialogNotShown;
    sShownTaskDialog shown = describeTaskDialog(config);
    setWindowProc(window, [&shown](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE)
            return defWindowProc(hwnd, message, wParam, lParam);
        const int id = static_cast<int>(wParam);
        if (lParam != 0)
            shown.shieldButton = id;
        else if (shown.shieldButton == id)
            shown.shieldButton = 0;
        return 0;
    });
    if (config.pfCallback != nullptr)
        config.pfCallback(window, TDN_CREATED, 0, 0, config.lpCallbackData);
    destroyWindow(window);
    const bool checked = answer->verificationChecked.value_or(shown.verificationChecked);
    {
        std::lock_guard held(taskDialogLock);
        shownDialogs.push_back(std::move(shown));
    }
    if (button != nullptr)
        *button = answer->button;
    if (verificationChecked != nullptr)
        *verificationChecked = checked ? 1 : 0;
    return 0;
}

}  // namespace host
