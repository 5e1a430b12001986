/*
 * Answers what a page asks of the user: the refresh entry of the context menu, HTTP sign-in and
 * script dialogs. Sign-in and script dialogs do their work in a closure given to mBoundary.send,
 * which locks the weak mPane and leaves its outcome in locals of the calling method. Those locals
 * are captured by reference and read right after send, so the code relies on the closure having
 * finished by then. They start out as a refusal, so a pane that is gone cancels a sign-in and
 * suppresses a script dialog.
 */
#include "html/CefHandler.h"

#include "html/cAuthenticationDialogRunner.h"
#include "html/cHTMLPane.h"
#include "html/cNativeHTMLPane.h"
#include "html/sAuthenticationRequest.h"

#include "platform/win32/input/cConcreteWIN32WindowHandleAccessor.h"

#include "ui/UserOption.h"
#include "ui/cContainer.h"
#include "ui/dialogs/cTextDialog.h"
#include "ui/overlay/OptionPane.h"
#include "ui/widgets/cTextField.h"
#include "ui/windows/cWindow.h"

#include "io/cURI.h"

#include "core/cApplication.h"
#include "core/text/LocalizedString.h"

#include "host/browser/CefApp.h"
#include "host/window/windowPos.h"

#include <cmath>

namespace zemUI {

namespace {

constexpr int kRefreshString = 746;
constexpr int kSignInTitleString = 940;
constexpr int kSignInMessageString = 941;
// How far the sign-in dialog's left edge stands left of the pane's centre.
constexpr int kSignInLeftOfCentre = 200;

constexpr QuestionOptionSet kOKOptions = 4;
constexpr QuestionOptionSet kOKCancelOptions = 5;
constexpr QuestionMessageType kWarningMessage = 3;
constexpr QuestionMessageType kPlainMessage = 0;

zemCore::cString toText(const CefString& value) {
    return zemCore::cString(value.ToString());
}

// The host of an address, without user information and port.
zemCore::cString hostOf(const CefString& address) {
    return zemIO::cURI(toText(address), true).getHost();
}

CefString libraryText(const zemCore::cString& value) {
    return CefString(value.toStdString());
}

// Carries a sign-in question to the browser thread; dropped unrun, it
// takes the question with it, which cancels it.
class cAuthenticationTask final : public CefTask {
public:
    cAuthenticationTask(CefRefPtr<CefHandler> handler, std::unique_ptr<sAuthenticationRequest> request)
        : mHandler(std::move(handler)), mRequest(std::move(request)) {}

    void Execute() override {
        // Moving the request out leaves mRequest null, so the question has one owner and a second
        // run would do nothing.
        if (mRequest)
            mHandler->showAuthenticationDialog(std::move(mRequest));
    }

private:
    // Keeps the handler alive until the task has run or been dropped.
    const CefRefPtr<CefHandler> mHandler;
    std::unique_ptr<sAuthenticationRequest> mRequest;
    IMPLEMENT_REFCOUNTING(cAuthenticationTask);
};

// The whole scheme text must match: "basic" is asked about, while "ntlm" is not and makes
// GetAuthCredentials decline.
bool isAskedScheme(const CefString& scheme) {
    for (const char* asked : {"basic", "digest", "negotiate"})
        if (scheme == CefString(asked))
            return true;
    return false;
}

// The dialog's top-left corner over the pane's window, in logical pixels.
std::optional<zemMath::Point2<int>> signInPosition(const cNativeHTMLPane& pane) {
    const host::HWND window = pane.getNativeWindow();
    host::RECT rect;
    if (window == nullptr || !host::getWindowRect(window, rect))
        return std::nullopt;
    // The rectangle is divided by the pane's scale to get logical pixels. With left 300, right
    // 1500, top 150 and scale 1.5, left becomes 200 and width 800, so x is 200 + 400 - 200 = 400
    // and y is 100.
    const float scale = pane.getScaleFactor();
    const float left = static_cast<float>(rect.left) / scale;
    const float width = static_cast<float>(rect.right - rect.left) / scale;
    const float top = static_cast<float>(rect.top) / scale;
    return zemMath::Point2<int>(static_cast<int>(std::trunc(left + width / 2.0f)) - kSignInLeftOfCentre,
                                static_cast<int>(std::trunc(top)));
}

// Shows the page's prompt, held by the pane while it is up, and answers it
// when it closes.
void showPrompt(cNativeHTMLPane& pane, const std::shared_ptr<cContainer>& owner, const zemCore::cString& title,
                const zemCore::cString& defaultText, CefRefPtr<CefJSDialogCallback> callback) {
    const auto dialog = createTextDialog(title, std::dynamic_pointer_cast<cWindow>(owner));
    dialog->setText(defaultText);
    dialog->getTextField()->setSelectAllOnFocus(true);
    dialog->enableAutoPlacement();
    pane.keepPrompt(dialog);
    // Weak, because the closure is handed to the dialog itself: a strong pointer in it could keep
    // the dialog alive through its own completion.
    const std::weak_ptr<cTextDialog> shown = dialog;
    dialog->showModal([shown, callback](zemCore::ExitStatus status) mutable {
        const auto closed = shown.lock();
        if (!closed || !callback)
            return;
        // Answered once; the completion keeps nothing of the page after it.
        std::exchange(callback, nullptr)->Continue(status == 1, libraryText(closed->getText()));
    });
}

}  // namespace

void CefHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) {
    // The flags are bits that can be combined, so one of the two is enough; a menu with neither is
    // left as it came.
    if ((params->GetTypeFlags() & (CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME)) == 0)
        return;
    // The separator is added only below existing entries, so an empty menu does not begin with
    // one.
    if (model->GetCount() > 0)
        model->AddSeparator();
    // A copy: the shared text's UTF-8 form is written on first use.
    const zemCore::cString label = zemCore::getLocalizedString(kRefreshString);
    // OnContextMenuCommand recognises the entry by this same id.
    model->AddItem(kRefreshCommand, libraryText(label));
}

bool CefHandler::OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      CefRefPtr<CefContextMenuParams> params, int commandId,
                                      EventFlags eventFlags) {
    // False leaves other commands to the library's own handling.
    if (commandId != kRefreshCommand)
        return false;
    // Fetches the page anew past the cache, unlike cHTMLPane::reload, which keeps it.
    browser->ReloadIgnoreCache();
    return true;
}

bool CefHandler::GetAuthCredentials(CefRefPtr<CefBrowser> browser, const CefString& originUrl, bool isProxy,
                                    const CefString& host, int port, const CefString& realm,
                                    const CefString& scheme, CefRefPtr<CefAuthCallback> callback) {
    if (!isAskedScheme(scheme))
        return false;
    // The request carries the callback along, since the answer may come long after this method has
    // returned.
    auto request = std::make_unique<sAuthenticationRequest>(browser, isProxy, host, port, realm, scheme, callback);
    // Already on the browser's UI thread, the dialog is shown before this method returns; from
    // another thread the request moves into a task and the method returns at once.
    if (CefCurrentlyOn(TID_UI))
        showAuthenticationDialog(std::move(request));
    else
        CefPostTask(TID_UI, CefRefPtr<CefTask>(new cAuthenticationTask(this, std::move(request))));
    // True promises an answer through the callback later, which is why the request must end in
    // answer or cancel.
    return true;
}

void CefHandler::showAuthenticationDialog(std::unique_ptr<sAuthenticationRequest> request) {
    // accepted starts as false, so each early return in the closure below leads to
    // request->cancel().
    sAuthenticationAnswer answer;
    const zemCore::cString site = toText(request->host);
    mBoundary.send([&] {
        const auto pane = mPane.lock();
        if (!pane)
            return;
        // This shared pointer keeps the runner alive through the modal run, even if another one is
        // installed meanwhile.
        const auto runner = getAuthenticationDialogRunner();
        if (!runner) {
            if (auto* application = zemCore::cApplication::instance())
                application->log(1, zemCore::cString("No sign-in dialog: the page's sign-in was cancelled."));
            return;
        }
        sAuthenticationQuestion question;
        question.parent = std::make_shared<cConcreteWIN32WindowHandleAccessor>(pane->getNativeWindow());
        question.title = zemCore::getLocalizedString(kSignInTitleString);
        // The host takes the place of <SITE> in the localized message.
        question.message = zemCore::formatLocalizedString(kSignInMessageString, zemCore::cString("<SITE>"), site);
        question.position = signInPosition(*pane);
        answer = runner->run(question);
    });
    // The request is answered outside the closure, on the thread that entered this method; only
    // the plain answer crosses over.
    if (answer.accepted)
        request->answer(libraryText(answer.username), libraryText(answer.password));
    else
        request->cancel();
}

bool CefHandler::OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& originUrl, JSDialogType dialogType,
                            const CefString& messageText, const CefString& defaultPromptText,
                            CefRefPtr<CefJSDialogCallback> callback, bool& suppressMessage) {
    // Titled with the host of the frame that asks, so that an embedded page
    // cannot speak in the lesson's name; the main frame's for an origin
    // without one.
    zemCore::cString title = hostOf(originUrl);
    if (title.isEmpty())
        title = hostOf(browser->GetMainFrame()->GetURL());
    // The texts are converted before the closure, which then works on the program's own strings.
    const zemCore::cString message = toText(messageText);
    const zemCore::cString defaultText = toText(defaultPromptText);
    bool shown = false;
    mBoundary.send([&] {
        const auto pane = mPane.lock();
        // Null passes down this chain, so a missing pane, HTML pane or top-level container all end
        // at the one check on owner.
        const auto htmlPane = pane ? pane->getHTMLPane() : nullptr;
        const auto owner = htmlPane ? htmlPane->getTopLevelContainer() : nullptr;
        if (!owner)
            return;
        // A dialog type not listed here leaves shown false and is suppressed like one without an
        // owner.
        switch (dialogType) {
            case JSDIALOGTYPE_ALERT:
                showOptionPane(owner, message, title, kOKOptions, kWarningMessage);
                // An alert has nothing to choose, so the page is told true however the pane was
                // closed.
                callback->Continue(true, CefString());
                shown = true;
                break;
            case JSDIALOGTYPE_CONFIRM: {
                const UserOption chosen = showOptionPane(owner, message, title, kOKCancelOptions, kPlainMessage);
                callback->Continue(isAffirmativeUserOption(chosen), CefString());
                shown = true;
                break;
            }
            case JSDIALOGTYPE_PROMPT:
                // Here shown means only that the prompt has been taken on; its completion calls
                // the callback, not this method.
                showPrompt(*pane, owner, title, defaultText, callback);
                shown = true;
                break;
        }
    });
    // False alone would let the library show its own dialog; with suppressMessage set it shows
    // none.
    if (!shown)
        suppressMessage = true;
    return shown;
}

}  // namespace zemUI
