/*
 * Reads a page's JSON query on the browser thread and posts the call to the main thread, where the
 * pane admits or refuses it and runs the function. The return value of OnQuery says only whether
 * the query was taken. After true the outcome travels through the callback, which is answered by
 * refuse, by failed, or with the function's error or result.
 */
#include "html/cCEFMessageHandler.h"

#include "html/cHTMLPane.h"
#include "html/cNativeHTMLPane.h"

#include "io/cURI.h"

#include "core/cApplication.h"
#include "core/text/cString.h"

#include "host/text/Json.h"

#include <exception>
#include <string>

namespace zemUI {

namespace {

void refuse(const CefRefPtr<CefMessageRouterBrowserSide::Callback>& callback) {
    callback->Failure(CefMessageRouterBrowserSide::kCanceledCode, CefMessageRouterBrowserSide::kCanceledMessage);
}

// The call is answered with an error and the log names the function and
// the page.
void failed(const CefRefPtr<CefMessageRouterBrowserSide::Callback>& callback, const zemCore::cString& name,
            const zemIO::cURI& page, const std::string& what) {
    const zemCore::cString text = zemCore::cString("The page function \"") + name + "\" called by " +
                                  page.toString() + " failed: " + zemCore::cString(what);
    if (auto* application = zemCore::cApplication::instance())
        application->log(2, text);
    callback->Failure(0, CefString(text.toStdString()));
}

}  // namespace

bool cCEFMessageHandler::OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, std::int64_t queryId,
                                 const CefString& request, bool persistent,
                                 CefRefPtr<CefMessageRouterBrowserSide::Callback> callback) {
    const auto pane = mPane.lock();
    if (!pane || request.empty())
        return false;
    std::string parseError;
    const json11::Json parsed = json11::Json::parse(request.ToString(), parseError);
    if (!parseError.empty())
        return false;
    // json11 yields a null value for a missing key, so a query without a textual "name" goes on
    // with an empty name and canCall decides.
    const json11::Json& nameValue = parsed["name"];
    const zemCore::cString name(nameValue.is_string() ? nameValue.string_value() : std::string());
    const json11::Json args = parsed["args"];
    const zemIO::cURI uri(zemCore::cString(frame->GetURL().ToString()), true);

    // Captures copies, because parsed and the frame's address end with this call. The pane is held
    // weakly and locked again inside, as it may go before the closure runs.
    const bool handedOver = pane->getBoundary().post([weakPane = mPane, name, args, uri, callback] {
        const auto nativePane = weakPane.lock();
        const auto htmlPane = nativePane ? nativePane->getHTMLPane() : nullptr;
        if (!htmlPane || !htmlPane->canCall(name, uri)) {
            refuse(callback);
            return;
        }
        zemCore::cString error;
        json11::Json result;
        // A page decides when a function runs and with what: a function
        // that throws fails its call, never the main loop.
        try {
            result = htmlPane->callFunction(name, args, uri, error);
        } catch (const std::exception& exception) {
            failed(callback, name, uri, exception.what());
            return;
        } catch (...) {
            failed(callback, name, uri, "an exception that is no std::exception");
            return;
        }
        // An error text wins: when the function sets one, its result is dropped.
        if (!error.isEmpty())
            callback->Failure(0, CefString(error.toStdString()));
        else
            callback->Success(CefString(result.dump()));
    });
    // Without an application nothing reaches the main thread.
    if (!handedOver)
        refuse(callback);
    return true;
}

}  // namespace zemUI
