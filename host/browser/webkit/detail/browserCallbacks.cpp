#include "host/browser/webkit/detail/browserCallbacks.h"

#include "host/browser/CefApp.h"

#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <optional>

namespace host::webkit {

namespace {

class cWebKitRequest final : public CefRequest {
public:
    explicit cWebKitRequest(std::string url) : mUrl(std::move(url)) {}
    CefString GetURL() override { return mUrl; }

private:
    const CefString mUrl;
    IMPLEMENT_REFCOUNTING(cWebKitRequest);
};

// The answer to a certificate error: the layer refuses every one, whatever
// the client answers, so the answer changes nothing.
class cRefusedCertificate final : public CefCallback {
public:
    void Continue() override {}
    void Cancel() override {}

private:
    IMPLEMENT_REFCOUNTING(cRefusedCertificate);
};

// Holds a GObject of WebKit for a callback that may be answered, or
// dropped, on any thread: the object is used and released on the browser
// thread.
template <typename Object>
class cKeptObject {
public:
    explicit cKeptObject(Object* object) : mObject(static_cast<Object*>(g_object_ref(object))) {}
    ~cKeptObject() {
        if (CefCurrentlyOn(TID_UI) || !CefPostTask(TID_UI, [object = mObject] { g_object_unref(object); }))
            g_object_unref(mObject);
    }
    cKeptObject(const cKeptObject&) = delete;
    cKeptObject& operator=(const cKeptObject&) = delete;
    Object* get() const { return mObject; }

private:
    Object* mObject;
};

// The request stays with WebKit's network side until it is answered: with
// the credentials for the session, or with none (also when the client drops
// the callback unanswered), so that the server's refusal is what loads.
class cAuthCallback final : public CefAuthCallback {
public:
    explicit cAuthCallback(WebKitAuthenticationRequest* request)
        : mRequest(std::make_shared<cKeptObject<WebKitAuthenticationRequest>>(request)) {}
    ~cAuthCallback() override { answer(std::nullopt); }

    void Continue(const CefString& username, const CefString& password) override {
        answer(std::make_pair(username.ToString(), password.ToString()));
    }
    void Cancel() override { answer(std::nullopt); }

private:
    void answer(std::optional<std::pair<std::string, std::string>> credentials) {
        if (mAnswered.exchange(true))
            return;
        auto work = [request = mRequest, credentials = std::move(credentials)] {
            if (!credentials) {
                webkit_authentication_request_authenticate(request->get(), nullptr);
                return;
            }
            WebKitCredential* credential = webkit_credential_new(
                credentials->first.c_str(), credentials->second.c_str(), WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
            webkit_authentication_request_authenticate(request->get(), credential);
            webkit_credential_free(credential);
        };
        if (CefCurrentlyOn(TID_UI))
            work();
        else
            CefPostTask(TID_UI, std::move(work));
    }

    std::atomic<bool> mAnswered{false};
    std::shared_ptr<cKeptObject<WebKitAuthenticationRequest>> mRequest;
    IMPLEMENT_REFCOUNTING(cAuthCallback);
};

// The page waits for its alert, confirm or prompt until the dialog closes.
// The callback's reference goes with its answer to the browser thread.
class cDialogCallback final : public CefJSDialogCallback {
public:
    explicit cDialogCallback(WebKitScriptDialog* dialog) : mDialog(webkit_script_dialog_ref(dialog)) {}
    ~cDialogCallback() override { answer(false, CefString()); }

    void Continue(bool success, const CefString& userInput) override { answer(success, userInput); }

private:
    static void close(WebKitScriptDialog* dialog, bool success, const std::string& input) {
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
            case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
                webkit_script_dialog_confirm_set_confirmed(dialog, success ? TRUE : FALSE);
                break;
            case WEBKIT_SCRIPT_DIALOG_PROMPT:
                // Without text set the page's prompt answers null, as for a
                // cancel.
                if (success)
                    webkit_script_dialog_prompt_set_text(dialog, input.c_str());
                break;
            default: break;
        }
        webkit_script_dialog_close(dialog);
    }

    void answer(bool success, const CefString& userInput) {
        if (mAnswered.exchange(true))
            return;
        WebKitScriptDialog* const dialog = mDialog;
        // Always later, also on the browser thread: a dialog closed inside
        // the signal that asked is completed by WebKit and then freed twice.
        if (!CefPostTask(TID_UI, [dialog, success, input = userInput.ToString()] {
                close(dialog, success, input);
                webkit_script_dialog_unref(dialog);
            }))
            webkit_script_dialog_unref(dialog);  // the layer has ended, and the view with it
    }

    std::atomic<bool> mAnswered{false};
    WebKitScriptDialog* const mDialog;
    IMPLEMENT_REFCOUNTING(cDialogCallback);
};

class cMenuParams final : public CefContextMenuParams {
public:
    explicit cMenuParams(int typeFlags) : mTypeFlags(typeFlags) {}
    int GetTypeFlags() override { return mTypeFlags; }

private:
    const int mTypeFlags;
    IMPLEMENT_REFCOUNTING(cMenuParams);
};

int menuTypeFlags(WebKitHitTestResult* hit) {
    int flags = 0;
    if (webkit_hit_test_result_context_is_link(hit))
        flags |= CM_TYPEFLAG_LINK;
    if (webkit_hit_test_result_context_is_image(hit) || webkit_hit_test_result_context_is_media(hit))
        flags |= CM_TYPEFLAG_MEDIA;
    if (webkit_hit_test_result_context_is_selection(hit))
        flags |= CM_TYPEFLAG_SELECTION;
    if (webkit_hit_test_result_context_is_editable(hit))
        flags |= CM_TYPEFLAG_EDITABLE;
    if (flags == 0)
        flags = CM_TYPEFLAG_PAGE;
    return flags;
}

}  // namespace

CefRefPtr<CefRequest> makeRequest(std::string url) {
    return new cWebKitRequest(std::move(url));
}

CefRefPtr<CefCallback> makeRefusedCertificate() {
    return new cRefusedCertificate();
}

CefRefPtr<CefAuthCallback> makeAuthCallback(WebKitAuthenticationRequest* request) {
    return new cAuthCallback(request);
}

CefRefPtr<CefJSDialogCallback> makeDialogCallback(WebKitScriptDialog* dialog) {
    return new cDialogCallback(dialog);
}

CefRefPtr<CefContextMenuParams> makeMenuParams(WebKitHitTestResult* hit) {
    return new cMenuParams(menuTypeFlags(hit));
}

}  // namespace host::webkit
