#include "ui/overlay/OptionPane.h"

#include "ui/cComponent.h"

#include "system/cFutureAction.h"

#include "system/LogOutputs.h"

#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/threads/MainThread.h"
#include "core/threads/cThreadBoundary.h"

#include <utility>

namespace zemUI {

namespace {

// Installed once at start-up, read on the main thread only.
tTaskDialog& installedTaskDialog() {
    static tTaskDialog dialog;
    return dialog;
}

// Message types whose pane tells of a failure: error 1, warning 3.
constexpr QuestionMessageType kErrorMessage = 1;
constexpr QuestionMessageType kWarningMessage = 3;

// What a user is told went wrong is in the log outputs too (the file of
// "debug-log"), where a report of it can be read later.
void logFailureShown(const cOptionPaneOptions& options) {
    const QuestionMessageType type = options.getMessageType();
    if (type != kErrorMessage && type != kWarningMessage) return;
    zemUtilities::writeLogEntry(std::make_shared<zemCore::cError>(
        type == kErrorMessage ? 2 : 1, options.getTitle() + cString(u": ") + options.getMessage()));
}

UserOption showWithTaskDialog(const std::shared_ptr<cOptionPaneOptions>& options) {
    logFailureShown(*options);
    if (const tTaskDialog& dialog = installedTaskDialog()) return dialog(options);
    // As from a dialog that failed: a handler still hears, so that whoever
    // waits for it is not left waiting.
    if (auto handler = options->getCompletionHandler())
        zemUtilities::performLater([handler = std::move(handler)] { handler(kUserOptionNone); });
    return kUserOptionNone;
}

}  // namespace

void installTaskDialog(tTaskDialog dialog) {
    installedTaskDialog() = std::move(dialog);
}

UserOption showOptionPaneOnMainThread(std::shared_ptr<cOptionPaneOptions> options) {
    if (!options) return kUserOptionNone;
    if (zemCore::isMainThread()) return showWithTaskDialog(options);
    UserOption answer = kUserOptionNone;
    {
        // Its end removes its listener from the application.
        zemCore::cThreadBoundary boundary;
        boundary.send([&answer, &options] { answer = showWithTaskDialog(options); });
    }
    return answer;
}

UserOption showOptionPane(std::shared_ptr<cOptionPaneOptions> options) {
    return showOptionPaneOnMainThread(std::move(options));
}

UserOption showOptionPane(std::shared_ptr<cComponent> owner, const cString& message, const cString& title,
                          QuestionOptionSet optionSet, QuestionMessageType messageType) {
    return showOptionPaneOnMainThread(
        std::make_shared<cOptionPaneOptions>(std::move(owner), message, title, optionSet, messageType));
}

UserOption showOptionPane(cOptionPaneOptions& options) {
    if (options.getCompletionHandler())
        throw zemCore::cExceptionBase(
            cString("Passing cOptionPaneOptions as a reference is not supported when using a completion handler."));
    auto shown = std::make_shared<cOptionPaneOptions>(options);
    const UserOption answer = showOptionPaneOnMainThread(shown);
    options.setVerificationChecked(shown->isVerificationChecked());
    return answer;
}

void showOptionPane(std::shared_ptr<cComponent> owner, const cString& message, const cString& title,
                    QuestionOptionSet optionSet, QuestionMessageType messageType,
                    tOptionPaneCompletion completionHandler) {
    static_cast<void>(showOptionPaneOnMainThread(std::make_shared<cOptionPaneOptions>(
        std::move(owner), message, title, optionSet, messageType, std::move(completionHandler))));
}

}  // namespace zemUI
