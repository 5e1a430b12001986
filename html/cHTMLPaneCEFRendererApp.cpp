/*
 * Sets up the page side of the query bridge in a render process and forwards context and message
 * callbacks to it. OnWebKitInitialized has to run first, because it makes the router the other
 * callbacks use; until then they do nothing or report the message as not handled.
 */
#include "html/cHTMLPaneCEFRendererApp.h"

namespace zemUI {

namespace {

// One line of 356 characters, as pages have always been given it.
constexpr const char* kScript =
    "var zemAPI;if( !zemAPI )zemAPI = {};"
    "(function() {zemAPI.createPromise = function( name, args ) {"
    "return new Promise( function( resolve, reject ) {"
    "if( window.cefQuery != undefined ) {"
    "window.cefQuery( {request: JSON.stringify( { name: name, args : args } ),"
    "onSuccess : function( result ) { resolve( JSON.parse( result ) ); },"
    "onFailure : reject} );}} );};})();";

}  // namespace

cHTMLPaneCEFRendererApp::~cHTMLPaneCEFRendererApp() = default;

void cHTMLPaneCEFRendererApp::OnWebKitInitialized() {
    // The default config names the page function cefQuery, the name kScript looks up on window;
    // under another name the script's promises would never settle.
    mRouter = CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
    CefRegisterExtension("v8/zemAPI", kScript, nullptr);
}

void cHTMLPaneCEFRendererApp::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                               CefRefPtr<CefV8Context> context) {
    if (mRouter)
        mRouter->OnContextCreated(browser, frame, context);
}

void cHTMLPaneCEFRendererApp::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                CefRefPtr<CefV8Context> context) {
    if (mRouter)
        mRouter->OnContextReleased(browser, frame, context);
}

bool cHTMLPaneCEFRendererApp::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                       CefProcessId sourceProcess,
                                                       CefRefPtr<CefProcessMessage> message) {
    // False tells the library that the message was not handled here.
    return mRouter && mRouter->OnProcessMessageReceived(browser, frame, sourceProcess, message);
}

}  // namespace zemUI
