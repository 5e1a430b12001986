/*
 * Turns a question record into a task dialog and the pressed button back into an answer. The
 * configuration is built first, from the record's option set, message type and texts. The dialog
 * then runs either at once or, with a completion handler in the record, as an action queued for
 * later. Both ways meet in one function, which brings the dark-dialog state up to date, shows the
 * dialog and writes the check box's state back into the record. The button ids 1234 to 1242 tie
 * the parts together: the option sets hand them out, and both translations between buttons and
 * answers must know them.
 */
#include "platform/win32/dialogs/showTaskDialog.h"

#include "platform/win32/detail/DarkTaskDialogs.h"
#include "platform/win32/detail/DarkThemeHooks.h"
#include "platform/win32/detail/toU16String.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/input/AppsUseLightTheme.h"

#include "system/cFutureAction.h"

#include "core/text/LocalizedString.h"

#include "host/system/sysinfo.h"
#include "host/window/messages.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zemUI {

namespace {

// A button with the program's own text; textId is its number in the string tables. An id added
// here also needs a case in answerForButton, or pressing the button answers kUserOptionNone.
struct sOptionSetCustomButton {
    int id;
    std::int32_t textId;
};

struct sOptionSetButtons {
    host::DWORD common = 0;
    int defaultButton = 0;  // 0: none given, the dialog's first
    std::vector<sOptionSetCustomButton> custom;
};

// Each row gives the common buttons, the default button's id and the custom buttons in display
// order. Set 10, for example, offers 1236, 1237 and Cancel, with 1236 as the default. Set 14 has
// no common button and names no default, so its first custom button, 1240, becomes it. An unknown
// set yields no buttons at all, which the dialog answers with a single OK.
sOptionSetButtons buttonsForOptionSet(QuestionOptionSet optionSet) {
    using namespace host;
    switch (optionSet) {
        case 1: return {TDCBF_YES_BUTTON, IDYES, {}};
        case 2: return {TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, IDYES, {}};
        case 3: return {TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON, IDYES, {}};
        case 4: return {TDCBF_OK_BUTTON, IDOK, {}};
        case 5: return {TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, IDOK, {}};
        case 6: return {TDCBF_RETRY_BUTTON | TDCBF_CANCEL_BUTTON, IDRETRY, {}};
        case 7: return {TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, IDOK, {{1234, 485}}};
        case 8: return {TDCBF_RETRY_BUTTON | TDCBF_CANCEL_BUTTON, IDRETRY, {{1234, 485}}};
        case 9: return {TDCBF_OK_BUTTON, IDOK, {{1235, 679}}};
        case 10: return {TDCBF_CANCEL_BUTTON, 1236, {{1236, 440}, {1237, 696}}};
        case 11: return {TDCBF_CANCEL_BUTTON, 1236, {{1236, 697}, {1237, 696}}};
        case 12: return {TDCBF_CANCEL_BUTTON, 1238, {{1238, 748}, {1239, 749}}};
        case 13: return {TDCBF_CANCEL_BUTTON, 1238, {{1238, 748}}};
        case 14: return {0, 0, {{1240, 845}, {1241, 846}, {1242, 847}}};
        case 15: return {TDCBF_CANCEL_BUTTON, 1240, {{1240, 845}, {1242, 847}}};
        default: return {};
    }
}

// Type 4 takes the ordinary question icon, because task dialogs have no question icon among their
// own. 0 means a dialog without a main icon.
std::uint16_t mainIconForMessageType(QuestionMessageType messageType) {
    switch (messageType) {
        case 1: return host::TD_ERROR_ICON;
        case 2: return host::TD_INFORMATION_ICON;
        case 3: return host::TD_WARNING_ICON;
        case 4: return host::IDI_QUESTION;
        default: return 0;
    }
}

// Common and custom buttons with the same meaning share an answer, so callers cannot tell IDYES
// from 1236 or IDNO from 1237. An id outside the list, such as the 0 of a dialog closed by no
// button, becomes kUserOptionNone.
UserOption answerForButton(int buttonId) {
    switch (buttonId) {
        case host::IDOK: return kUserOptionOK;
        case host::IDCANCEL: return kUserOptionCancel;
        case host::IDRETRY: return kUserOptionRetry;
        case host::IDYES:
        case 1236: return kUserOptionYes;
        case host::IDNO:
        case 1237: return kUserOptionNo;
        case 1234: return kUserOptionHaveDisk;
        case 1235: return kUserOptionIgnore;
        case 1238: return kUserOptionDelete;
        case 1239: return kUserOptionDontDelete;
        case 1240: return kUserOptionKeepBoth;
        case 1241: return kUserOptionStop;
        case 1242: return kUserOptionReplace;
        default: return kUserOptionNone;
    }
}

// The button of an answer; 0 for an answer no button gives.
int buttonForElevatedAnswer(host::LONG_PTR answer) {
    switch (answer) {
        case kUserOptionYes: return host::IDYES;
        case kUserOptionNo: return host::IDNO;
        case kUserOptionCancel: return host::IDCANCEL;
        case kUserOptionOK: return host::IDOK;
        case kUserOptionRetry: return host::IDRETRY;
        case kUserOptionHaveDisk: return 1234;
        case kUserOptionIgnore: return 1235;
        case kUserOptionDelete: return 1238;
        case kUserOptionDontDelete: return 1239;
        case kUserOptionKeepBoth: return 1240;
        case kUserOptionStop: return 1241;
        case kUserOptionReplace: return 1242;
        default: return 0;
    }
}

// The callback data is the answer whose button needs elevation, 0 none.
host::HRESULT shieldButtonCallback(host::HWND window, host::UINT notification, host::WPARAM, host::LPARAM,
                                   host::LONG_PTR data) {
    // The shield can only be set once the dialog has its window and buttons, hence the wait for
    // TDN_CREATED.
    if (notification == host::TDN_CREATED && data != 0)
        host::sendMessage(window, host::TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE,
                          static_cast<host::WPARAM>(buttonForElevatedAnswer(data)), 1);
    return 0;
}

// Walks up from the component to the first one with a native window. The walk ends with null both
// for a null component and for a chain whose topmost parent has no window either.
host::HWND findOwnerWindow(std::shared_ptr<cComponent> component) {
    while (component && !component->getNativeHandle()) {
        auto parent = component->getParent();
        if (!parent) break;
        component = std::move(parent);
    }
    return component ? component->getNativeHandle() : nullptr;
}

// The dark task-dialog machinery follows the app mode of the moment a
// dialog is shown; dialogs already open take a change along.
void followAppMode() {
    const bool dark = appsUseLightTheme();
    // Comes before the early return, so it is called for every dialog shown, also when the mode
    // has not changed.
    detail::hookTaskDialogIndirect();
    if (!dark == detail::lightThemeActive()) return;
    detail::setLightThemeActive(!dark);
    detail::setThemeHooks(false);
    detail::refreshDarkTaskDialogs();
}

// The mode is looked up here and not when the configuration is made, so a dialog that was queued
// follows the mode of the moment it opens. A negative result leaves the record's check box state
// as it was.
UserOption runTaskDialog(cOptionPaneOptions& options, const host::TASKDIALOGCONFIG& config) {
    followAppMode();
    int button = 0;
    int radioButton = 0;
    host::BOOL verification = 0;
    if (host::taskDialogIndirect(config, &button, &radioButton, &verification) < 0) return kUserOptionNone;
    options.setVerificationChecked(verification != 0);
    return answerForButton(button);
}

}  // namespace

// Copies the texts out of the record, so a later change to the record no longer reaches a dialog
// that is waiting to be shown.
host::TASKDIALOGCONFIG makeTaskDialogConfig(const cOptionPaneOptions& options) {
    host::TASKDIALOGCONFIG config;
    config.hwndParent = findOwnerWindow(options.getOwner());
    const bool hasCheckBox = !options.getVerificationText().isEmpty();
    // The checked flag is given only together with a verification text; a record marked checked
    // but without that text gets neither.
    config.dwFlags = host::TDF_SIZE_TO_CONTENT |
                     (hasCheckBox && options.isVerificationChecked() ? host::TDF_VERIFICATION_FLAG_CHECKED : 0u);
    const sOptionSetButtons buttons = buttonsForOptionSet(options.getOptionSet());
    config.dwCommonButtons = buttons.common;
    config.nDefaultButton = buttons.defaultButton;
    for (const auto& custom : buttons.custom)
        config.pButtons.push_back({custom.id, detail::toU16String(zemCore::getLocalizedString(custom.textId))});
    config.pszWindowTitle = detail::toU16String(options.getTitle());
    config.pszMainIcon = mainIconForMessageType(options.getMessageType());
    config.pszContent = detail::toU16String(options.getMessage());
    if (hasCheckBox) config.pszVerificationText = detail::toU16String(options.getVerificationText());
    config.pfCallback = &shieldButtonCallback;
    const UserOption elevated = options.getElevatedButton();
    // An administrator needs no shield, so the data stays 0 and the callback does nothing. The
    // rights are asked for only when the record names an elevated answer.
    config.lpCallbackData = elevated != kUserOptionNone && !host::isUserAnAdmin() ? elevated : 0;
    return config;
}

UserOption showTaskDialog(std::shared_ptr<cOptionPaneOptions> options) {
    if (!options) return kUserOptionNone;
    host::TASKDIALOGCONFIG config = makeTaskDialogConfig(*options);
    if (!options->getCompletionHandler()) return runTaskDialog(*options, config);
    // The lambda owns the configuration and a share of the record, since the caller may have let
    // go of both by the time it runs. It is mutable because it gives up its share at the end.
    zemUtilities::performLater([options, config = std::move(config)]() mutable {
        const UserOption answer = runTaskDialog(*options, config);
        // The handler is read from the record again after the dialog has closed, so one removed in
        // the meantime is not called. A dialog that could not be shown reports kUserOptionNone
        // here too.
        if (const auto handler = options->getCompletionHandler()) handler(answer);
        // The action itself is kept a while longer; the record need not be.
        options.reset();
    });
    // Here the value only says that the answer is still to come.
    return kUserOptionNone;
}

}  // namespace zemUI
