/*
 * Drives one WebKit view inside a native child window and turns the view's signals into calls on
 * the client's handlers. create() builds the view in an unshown popup on the browser thread and
 * has the child window made on the window thread; attach() then puts one inside the other and
 * starts the first load. Commands are posted to the browser thread, while values read at once from
 * other threads are kept under mLock. To end, close() has the window destroyed, WM_DESTROY moves
 * the popup out of it, and windowDestroyed() ends the view and drops the client.
 */
#include "host/browser/webkit/detail/cWebKitBrowser.h"

#include "host/browser/webkit/detail/browserCallbacks.h"
#include "host/browser/webkit/detail/processMessages.h"
#include "host/browser/webkit/detail/sEngineState.h"

#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <X11/Xlib.h>

#include <atomic>
#include <string_view>
#include <utility>

namespace host::webkit {

namespace {

constexpr char16_t kWindowClass[] = u"LumivorWebKitBrowserWindow";
constexpr std::string_view kCreditsUrl = "about:credits";

// The address the view loads for one the program names, and back.
std::string toViewUrl(const std::string& url) {
    // This one address is mapped and any other passes unchanged. fromViewUrl() is the inverse, so
    // the client reads about:credits again and does not see the layer's own scheme for it.
    return url == kCreditsUrl ? std::string(kOwnScheme) + ":credits" : url;
}
std::string fromViewUrl(const char* uri) {
    // WebKit gives a null address for a view that has loaded nothing; it becomes the empty string,
    // as a std::string must not be built from null.
    if (uri == nullptr)
        return {};
    const std::string url = uri;
    return url == std::string(kOwnScheme) + ":credits" ? std::string(kCreditsUrl) : url;
}


// The browser a signal is for, while it is open.
cWebKitBrowser* open(gpointer data) {
    // Signal handlers must come through here: windowDestroyed() sets mClient to null, and the
    // methods they call use it unchecked. Signals emitted while the view is being destroyed are
    // stopped here too, because the browser counts as closed by then.
    auto* browser = static_cast<cWebKitBrowser*>(data);
    return browser->isClosed() ? nullptr : browser;
}

}  // namespace


// Makes no view and no window yet; that is create()'s part. The main frame gets the number 0 and,
// for browser 7, the identifier main-7. It is handed the engine as a weak pointer, so the frame
// has to lock it before use.
cWebKitBrowser::cWebKitBrowser(cWebKitBrowserEngine& engine, int identifier, CefRefPtr<CefClient> client)
    : mEngine(engine),
      mIdentifier(identifier),
      mRequestContext(engine.state().requestContext),
      mClient(std::move(client)),
      mMainFrame(new cWebKitFrame(engine.weak_from_this(), identifier, 0, true,
                                  CefString("main-" + std::to_string(identifier)), std::string())) {}

cWebKitBrowser::~cWebKitBrowser() = default;

// Answers from the flag that loadingChanged() stored last, because the view itself may be asked on
// the browser thread only and a caller here may be on another one.
bool cWebKitBrowser::CanGoBack() {
    std::lock_guard held(mLock);
    return mCanGoBack;
}

bool cWebKitBrowser::CanGoForward() {
    std::lock_guard held(mLock);
    return mCanGoForward;
}

namespace {

// Posts the work even when already on the browser thread, so it runs after the caller has
// returned. The task holds a reference, which keeps the browser alive until then, and the checks
// are made when it runs, not when it is posted: a browser closed in between, or one without a view
// yet, drops the command silently. The work may therefore use view() without a null check.
void onOpenBrowser(cWebKitBrowser* browser, std::function<void(cWebKitBrowser&)> work) {
    CefPostTask(TID_UI, [self = CefRefPtr<cWebKitBrowser>(browser), work = std::move(work)] {
        if (!self->isClosed() && self->view() != nullptr)
            work(*self);
    });
}

}  // namespace

void cWebKitBrowser::GoBack() {
    onOpenBrowser(this, [](cWebKitBrowser& self) { webkit_web_view_go_back(self.view()); });
}

void cWebKitBrowser::GoForward() {
    onOpenBrowser(this, [](cWebKitBrowser& self) { webkit_web_view_go_forward(self.view()); });
}

void cWebKitBrowser::Reload() {
    onOpenBrowser(this, [](cWebKitBrowser& self) { webkit_web_view_reload(self.view()); });
}

void cWebKitBrowser::ReloadIgnoreCache() {
    onOpenBrowser(this, [](cWebKitBrowser& self) { webkit_web_view_reload_bypass_cache(self.view()); });
}

void cWebKitBrowser::StopLoad() {
    onOpenBrowser(this, [](cWebKitBrowser& self) { webkit_web_view_stop_loading(self.view()); });
}

// Null until attach() has stored the window, and null again once windowDestroyed() has run;
// close() relies on this to tell whether there is a window to destroy.
HWND cWebKitBrowser::GetWindowHandle() {
    std::lock_guard held(mLock);
    return mWindow;
}

// Does not go through onOpenBrowser(), since a browser without a view must be closable too;
// close() makes its own checks for a repeated call.
void cWebKitBrowser::CloseBrowser(bool forceClose) {
    CefPostTask(TID_UI, [self = CefRefPtr<cWebKitBrowser>(this), forceClose] { self->close(forceClose); });
}

// Only taking the focus is carried out; a call with false changes nothing.
void cWebKitBrowser::SetFocus(bool focus) {
    if (focus)
        onOpenBrowser(this, [](cWebKitBrowser& self) { self.focusView(); });
}

std::string cWebKitBrowser::url() const {
    std::lock_guard held(mLock);
    return mUrl;
}

// Runs on the browser thread and finishes in attach(), after a trip to the window thread. Until
// then the browser has a view but no window, and the client has not been told of it. The view
// shares the engine's context and settings.
void cWebKitBrowser::create(const CefWindowInfo& windowInfo, const std::string& url) {
    auto& state = mEngine.state();
    mView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", state.context, "settings",
                                         state.settings, nullptr));
    // A new widget has a floating reference, which the popup would take over. Sinking it here
    // gives the browser its own, so the view outlives the popup's destruction until destroyView()
    // releases it.
    g_object_ref_sink(mView);
    // A popup window is not managed by the window manager, which would otherwise put a frame
    // around it or interfere when attach() moves it into another window.
    mPopup = gtk_window_new(GTK_WINDOW_POPUP);
    // GTK refuses sizes below one, so empty bounds of 0 by 0 give a popup of 1 by 1; resize()
    // keeps the same lower limit.
    gtk_window_resize(GTK_WINDOW(mPopup), std::max(1, windowInfo.bounds.width), std::max(1, windowInfo.bounds.height));
    gtk_container_add(GTK_CONTAINER(mPopup), GTK_WIDGET(mView));

    // Every signal finds the browser through the view, which it outlives:
    // the view is destroyed before the browser's last reference goes.
    gpointer self = this;
    // Connected swapped, the browser comes as the first argument, so the handler can leave out the
    // view and the property description that follow.
    g_signal_connect_swapped(mView, "notify::title", G_CALLBACK(+[](gpointer data) {
                                 if (auto* browser = open(data))
                                     browser->titleChanged();
                             }),
                             self);
    g_signal_connect_swapped(mView, "notify::uri", G_CALLBACK(+[](gpointer data) {
                                 if (auto* browser = open(data))
                                     browser->uriChanged();
                             }),
                             self);
    g_signal_connect_swapped(mView, "notify::is-loading", G_CALLBACK(+[](gpointer data) {
                                 if (auto* browser = open(data))
                                     browser->loadingChanged();
                             }),
                             self);
    g_signal_connect(mView, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         if (auto* browser = open(data))
                             browser->loadChanged(event);
                     }),
                     self);
    // TRUE stops WebKit from loading its own error page; a closed browser answers FALSE, as there
    // is no client left to have replaced the page.
    g_signal_connect(mView, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error, gpointer data) -> gboolean {
                         auto* browser = open(data);
                         return browser != nullptr && browser->loadFailed(event, uri, error) ? TRUE : FALSE;
                     }),
                     self);
    g_signal_connect(mView, "load-failed-with-tls-errors",
                     G_CALLBACK(+[](WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags,
                                    gpointer data) -> gboolean {
                         auto* browser = open(data);
                         return browser != nullptr && browser->tlsFailed(uri) ? TRUE : FALSE;
                     }),
                     self);
    // TRUE tells WebKit that the decision has been made here; with FALSE it applies its default.
    g_signal_connect(mView, "decide-policy",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer data) -> gboolean {
                         auto* browser = open(data);
                         return browser != nullptr && browser->decidePolicy(decision, type) ? TRUE : FALSE;
                     }),
                     self);
    g_signal_connect(mView, "create",
                     G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer data) -> GtkWidget* {
                         if (auto* browser = open(data)) {
                             WebKitURIRequest* request = webkit_navigation_action_get_request(action);
                             browser->popupAsked(fromViewUrl(webkit_uri_request_get_uri(request)), CEF_WOD_NEW_POPUP,
                                                 webkit_navigation_action_is_user_gesture(action) != FALSE);
                         }
                         // The library never opens a window of its own.
                         return nullptr;
                     }),
                     self);
    g_signal_connect(mView, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
                         if (auto* browser = open(data))
                             browser->webProcessTerminated(reason);
                     }),
                     self);
    g_signal_connect(mView, "authenticate",
                     G_CALLBACK(+[](WebKitWebView*, WebKitAuthenticationRequest* request, gpointer data) -> gboolean {
                         auto* browser = open(data);
                         // A closed browser has no client to ask, but the request must still be
                         // answered: it goes on without credentials, and TRUE keeps WebKit from
                         // showing its own dialog.
                         if (browser == nullptr) {
                             webkit_authentication_request_authenticate(request, nullptr);
                             return TRUE;
                         }
                         return browser->authenticate(request) ? TRUE : FALSE;
                     }),
                     self);
    g_signal_connect(mView, "script-dialog",
                     G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) -> gboolean {
                         auto* browser = open(data);
                         // The page's script waits for this dialog, so it is closed rather than
                         // left unanswered; TRUE keeps WebKit from opening one of its own.
                         if (browser == nullptr) {
                             webkit_script_dialog_close(dialog);
                             return TRUE;
                         }
                         return browser->scriptDialog(dialog) ? TRUE : FALSE;
                     }),
                     self);
    g_signal_connect(mView, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                    gpointer data) -> gboolean {
                         auto* browser = open(data);
                         return browser != nullptr && browser->contextMenu(menu, hit) ? TRUE : FALSE;
                     }),
                     self);
    g_signal_connect_swapped(mView, "close", G_CALLBACK(+[](gpointer data) {
                                 if (auto* browser = open(data))
                                     browser->closeRequested();
                             }),
                             self);
    g_signal_connect(mView, "user-message-received",
                     G_CALLBACK(+[](WebKitWebView*, WebKitUserMessage* message, gpointer data) -> gboolean {
                         auto* browser = open(data);
                         return browser != nullptr && browser->messageFromPage(message) ? TRUE : FALSE;
                     }),
                     self);
    // A popup window gets no keyboard focus from a click: it is given then.
    g_signal_connect(mView, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer data) -> gboolean {
                         if (auto* browser = open(data))
                             browser->focusView();
                         // FALSE lets the click go on to the view, which still has to handle it;
                         // the focus is taken in passing.
                         return FALSE;
                     }),
                     self);
    g_signal_connect(mView, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEventFocus*, gpointer data) -> gboolean {
                         if (auto* browser = open(data))
                             browser->focused();
                         return FALSE;
                     }),
                     self);

    // The popup itself is realized but not shown: realizing creates its X window, which the
    // frame-sync call and attach() need, while showing it now would make it appear loose on the
    // screen.
    gtk_widget_show(GTK_WIDGET(mView));
    gtk_widget_realize(mPopup);
    // A compositing window manager would wait for frame-drawn answers that
    // never come for a window inside another: the view would freeze after
    // its first frame.
    gdk_x11_window_set_frame_sync_enabled(gtk_widget_get_window(mPopup), FALSE);

    // The child window belongs to the thread of the parent's windows; its X
    // window comes back with it.
    const CefRefPtr<cWebKitBrowser> browser(this);
    // The work runs later and on another thread, so it takes copies of what it needs. The browser
    // is held by reference count, the engine only weakly: work left in the queue must not prolong
    // the engine's life.
    mEngine.runOnWindowThread([engine = mEngine.weak_from_this(), browser, windowInfo, url] {
        // The class is registered by the first browser's window and then kept for the process; a
        // static's initialisation runs once.
        static const bool registered = registerClass(kWindowClass, &defWindowProc);
        (void)registered;
        const HWND window = createWindowEx(windowInfo.ex_style, kWindowClass, windowInfo.window_name.ToString16(),
                                           windowInfo.style | WS_CHILD, windowInfo.bounds.x, windowInfo.bounds.y,
                                           windowInfo.bounds.width, windowInfo.bounds.height, windowInfo.parent_window,
                                           0, nullptr);
        // Stays zero without a window or a native handle, which tells attach() to leave the popup
        // where it is.
        std::uintptr_t xWindow = 0;
        if (window != nullptr) {
            setNativeChild(window);
            const auto native = nativeWindowHandle(window);
            xWindow = native.window;
            // The window must exist on the server before the browser
            // thread's connection puts the view inside it.
            if (native.display != nullptr)
                XSync(static_cast<Display*>(native.display), False);
            // The window procedure keeps the browser's number instead of a reference. A window
            // would otherwise hold its browser alive; with the number, findBrowser() decides
            // whether it is still there when a message or a posted task arrives.
            const int id = browser->GetIdentifier();
            const WNDPROC previous = getWindowProc(window);
            setWindowProc(window, [engine, id, previous](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                const auto running = engine.lock();
                if (running && message == WM_WINDOWPOSCHANGED) {
                    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
                    // A move without a change of size needs nothing, since the popup sits at 0,0
                    // of the child window and moves along with it. Width and height are copied
                    // into the task because the WINDOWPOS is valid only while the message is
                    // handled.
                    if ((position->flags & SWP_NOSIZE) == 0)
                        running->postTask([engine, id, width = position->cx, height = position->cy] {
                            if (const auto live = engine.lock())
                                if (const auto found = live->findBrowser(id))
                                    found->resize(width, height);
                        });
                }
                // The focus given to the native window is passed on to the view, which lives in a
                // different X window and would get no keys by itself.
                if (running && message == WM_SETFOCUS)
                    running->postTask([engine, id] {
                        if (const auto live = engine.lock())
                            if (const auto found = live->findBrowser(id))
                                found->focusView();
                    });
                // Done at once on this thread, not posted: X destroys a window's children along
                // with it, so the popup has to be out before the child window goes. The rest of
                // the closing touches GTK and follows as a task.
                if (running && message == WM_DESTROY)
                    if (const auto found = running->findBrowser(id))
                        found->leaveWindow();
                if (running && message == WM_DESTROY)
                    running->postTask([engine, id] {
                        if (const auto live = engine.lock())
                            if (const auto found = live->findBrowser(id))
                                found->windowDestroyed();
                    });
                // Messages are watched here, not consumed: the procedure that was set before still
                // gets each one, including those acted on above.
                return callWindowProc(previous, hwnd, message, wParam, lParam);
            });
        }
        // Posted even when no window could be made: attach() then gets null and ends the browser,
        // so the client still hears of its creation and its end.
        if (const auto running = engine.lock())
            running->postTask([browser, window, xWindow, url] { browser->attach(window, xWindow, url); });
    });
}

// Second half of create(), back on the browser thread. The steps are in order: window stored,
// popup moved in, shown, sized, client told, first page loaded. The client thus knows the browser
// before it gets any load callback from that page.
void cWebKitBrowser::attach(HWND window, std::uintptr_t xWindow, const std::string& url) {
    {
        // Only the store is locked. The handlers called further down may ask GetWindowHandle(),
        // which takes the same lock.
        std::lock_guard held(mLock);
        mWindow = window;
    }
    if (mClosed)
        return;
    // From here on focusView() works; before this the popup is not yet mapped and cannot take the
    // focus.
    mAttached = true;
    // The popup is moved before it is shown, so that it first appears inside the child window. The
    // sync makes the server carry out the move before mPopupWindow is published, from which
    // leaveWindow() on the window thread takes the popup back.
    if (xWindow != 0) {
        GdkWindow* own = gtk_widget_get_window(mPopup);
        Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(own));
        XReparentWindow(display, gdk_x11_window_get_xid(own), static_cast<Window>(xWindow), 0, 0);
        XSync(display, False);
        mPopupWindow = gdk_x11_window_get_xid(own);
    }
    gtk_widget_show_all(mPopup);
    if (window != nullptr) {
        // Sized from the real client area, not from the bounds asked for, as a border or an early
        // resize can make them differ. A client area from 0,0 to 800,600 gives a popup of 800 by
        // 600.
        RECT client;
        if (getClientRect(window, client))
            resize(client.right - client.left, client.bottom - client.top);
    }
    if (const auto handler = mClient->GetLifeSpanHandler())
        handler->OnAfterCreated(this);
    // The client's handler has just run and may have ended the browser, so mClosed is tested again
    // here and before the load.
    if (!mClosed && window == nullptr) {
        // No window to live in: the browser ends at once.
        windowDestroyed();
        return;
    }
    // An empty address loads nothing: the browser is created and waits for a later load().
    if (!url.empty() && !mClosed)
        load(url);
}

// Runs on the window thread while the child window is being destroyed, hence the display's own X
// connection and no GTK calls.
void cWebKitBrowser::leaveWindow() {
    // Takes the popup's number and leaves zero in one atomic step, so a second call finds nothing
    // to move. Zero also means that attach() has not put the popup inside yet.
    const std::uintptr_t popup = mPopupWindow.exchange(0);
    auto* display = static_cast<Display*>(nativeDisplayConnection());
    if (popup == 0 || display == nullptr)
        return;
    // Any client may move any window; the display's connection does it at
    // once, where the browser thread's would come too late.
    XUnmapWindow(display, static_cast<Window>(popup));
    XReparentWindow(display, static_cast<Window>(popup), DefaultRootWindow(display), 0, 0);
    XSync(display, False);
}

void cWebKitBrowser::load(const std::string& url) {
    if (mView != nullptr)
        webkit_web_view_load_uri(mView, toViewUrl(url).c_str());
}

void cWebKitBrowser::resize(int width, int height) {
    if (mPopup != nullptr)
        gtk_window_resize(GTK_WINDOW(mPopup), std::max(1, width), std::max(1, height));
}

// Gives the focus twice over: GTK is told which widget in the popup has it, and the X server that
// the popup's window receives the keys.
void cWebKitBrowser::focusView() {
    if (mPopup == nullptr || !mAttached)
        return;
    gtk_widget_grab_focus(GTK_WIDGET(mView));
    GdkWindow* own = gtk_widget_get_window(mPopup);
    // A popup never gets the focus from a window manager: it is given.
    Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(own));
    // The server refuses the focus for a window that is not viewable, for instance while its
    // parent is hidden. That error arrives asynchronously and would end the program through GDK's
    // handler; the trap discards it.
    gdk_x11_display_error_trap_push(gdk_window_get_display(own));
    XSetInputFocus(display, gdk_x11_window_get_xid(own), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(own));
}

// One-way: no reply callback is given, so neither a failure nor an answer comes back. The message
// carries the name that messageFromPage() tests for on the way in, and the frame's number is
// encoded with it for the page's side.
void cWebKitBrowser::sendToPage(std::uint64_t pageFrameId, const CefRefPtr<CefProcessMessage>& message) {
    webkit_web_view_send_message_to_page(mView, webkit_user_message_new(kProcessMessageName,
                                                                        encodeToPage(pageFrameId, message)),
                                         nullptr, nullptr, nullptr);
}

void cWebKitBrowser::titleChanged() {
    const char* title = webkit_web_view_get_title(mView);
    // A null title sends no call to the client, while an empty one is replaced by the page's
    // address, so the client is given a text to show whenever the address is known.
    if (title == nullptr)
        return;
    const std::string text = *title != '\0' ? std::string(title) : url();
    if (const auto handler = mClient->GetDisplayHandler())
        handler->OnTitleChange(this, CefString(text));
}

// Keeps a copy of the address in the program's form, for url() to read from any thread.
void cWebKitBrowser::uriChanged() {
    std::lock_guard held(mLock);
    mUrl = fromViewUrl(webkit_web_view_get_uri(mView));
}

void cWebKitBrowser::loadingChanged() {
    const bool loading = webkit_web_view_is_loading(mView) != FALSE;
    bool back = false;
    bool forward = false;
    {
        // The flags are stored and also copied to locals, and the lock ends before the client is
        // called: its handler may well ask CanGoBack(), which takes the lock again.
        std::lock_guard held(mLock);
        mCanGoBack = back = webkit_web_view_can_go_back(mView) != FALSE;
        mCanGoForward = forward = webkit_web_view_can_go_forward(mView) != FALSE;
    }
    if (const auto handler = mClient->GetLoadHandler())
        handler->OnLoadingStateChange(this, loading, back, forward);
}

void cWebKitBrowser::loadChanged(int event) {
    const auto handler = mClient->GetLoadHandler();
    switch (event) {
        // A new load clears the mark of the last failure, which would otherwise suppress its
        // OnLoadEnd.
        case WEBKIT_LOAD_STARTED: mLoadFailed = false; break;
        case WEBKIT_LOAD_COMMITTED:
            if (handler)
                handler->OnLoadStart(this, mMainFrame, TT_EXPLICIT);
            break;
        case WEBKIT_LOAD_FINISHED: {
            // WebKit reports a load as finished after a failure too. The client has had
            // OnLoadError for it, so OnLoadEnd is left out.
            if (mLoadFailed || !handler)
                break;
            // The server's own status is passed on when there is one: 404 stays 404, while 0 or a
            // missing response counts as 200.
            int status = 200;
            if (WebKitWebResource* resource = webkit_web_view_get_main_resource(mView))
                if (WebKitURIResponse* response = webkit_web_resource_get_response(resource))
                    // Pages not served over HTTP (files, the layer's own) have
                    // no status: they loaded.
                    if (const int code = static_cast<int>(webkit_uri_response_get_status_code(response)); code != 0)
                        status = code;
            handler->OnLoadEnd(this, mMainFrame, status);
            break;
        }
        default: break;
    }
}

// Reports the failure with the address in the program's form; the return value tells WebKit
// whether to leave out its error page.
bool cWebKitBrowser::loadFailed(int event, const char* uri, const void* failure) {
    mLoadFailed = true;
    const auto* error = static_cast<const GError*>(failure);
    ErrorCode code = ERR_FAILED;
    // A load that was stopped, or broken off by a policy decision, is reported as aborted, so the
    // client can tell it from a page that could not be reached. Other errors all become
    // ERR_FAILED, with WebKit's message as the text.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        code = ERR_ABORTED;
    const unsigned asked = mLoadsAsked;
    if (const auto handler = mClient->GetLoadHandler())
        handler->OnLoadError(this, mMainFrame, code, CefString(error != nullptr ? error->message : ""),
                             CefString(fromViewUrl(uri)));
    // A handler that put another page in the failed one's place (a local
    // page for an unreachable site) handles the failure: WebKit's own error
    // page, loaded after it, would take the place of the page it asked for.
    return mLoadsAsked != asked;
}

bool cWebKitBrowser::decidePolicy(void* decision, int type) {
    auto* policy = static_cast<WebKitPolicyDecision*>(decision);
    // A link or script that asks for a new window: the client is told of the address, and the
    // navigation is then dropped whatever it answers.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(policy));
        popupAsked(fromViewUrl(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))),
                   CEF_WOD_NEW_FOREGROUND_TAB, webkit_navigation_action_is_user_gesture(action) != FALSE);
        webkit_policy_decision_ignore(policy);
        return true;
    }
    // What remains are decisions about responses, which are left to WebKit's default.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return false;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(policy));
    const char* requested = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = fromViewUrl(requested);
    // WebKit does not say which frame navigates: every navigation is the
    // main frame's to the client.
    const auto handler = mClient->GetRequestHandler();
    // True from the client cancels the navigation. It is given the address as the program names
    // it, so it compares against about:credits and not the internal form.
    if (handler && handler->OnBeforeBrowse(this, mMainFrame, makeRequest(target),
                                           webkit_navigation_action_is_user_gesture(action) != FALSE,
                                           webkit_navigation_action_is_redirect(action) != FALSE)) {
        webkit_policy_decision_ignore(policy);
        return true;
    }
    // The raw address is tested, not the translated one. load() turns about:credits into the
    // layer's own scheme, and that navigation comes through here again; translated back it would
    // match once more and be redirected without end.
    if (requested != nullptr && requested == kCreditsUrl) {
        // WebKit knows no such page: the layer's own scheme serves it.
        webkit_policy_decision_ignore(policy);
        load(target);
        return true;
    }
    return false;
}

// Tells the client that a page wants a window. The structures it may fill in are locals that are
// not read afterwards, and its answer is not used: no window comes from here either way.
void cWebKitBrowser::popupAsked(const std::string& target, WindowOpenDisposition disposition, bool userGesture) {
    const auto handler = mClient->GetLifeSpanHandler();
    if (!handler)
        return;
    CefWindowInfo windowInfo;
    CefRefPtr<CefClient> client = mClient;
    CefBrowserSettings settings;
    CefRefPtr<CefDictionaryValue> extraInfo;
    bool noJavascriptAccess = false;
    // Counted across all browsers, starting at 1, so two popups in the process do not share a
    // number.
    static std::atomic<int> lastPopup{0};
    handler->OnBeforePopup(this, mMainFrame, ++lastPopup, CefString(target), CefString(), disposition, userGesture,
                           CefPopupFeatures(), windowInfo, client, settings, extraInfo, &noJavascriptAccess);
}

// Tells the client and nothing more. The code is the same for every kind of certificate error, and
// no certificate details are passed (null).
bool cWebKitBrowser::tlsFailed(const char* uri) {
    if (const auto handler = mClient->GetRequestHandler())
        handler->OnCertificateError(this, ERR_CERT_AUTHORITY_INVALID, CefString(fromViewUrl(uri)), nullptr,
                                    makeRefusedCertificate());
    // Unhandled: the load fails (load-failed follows).
    return false;
}

void cWebKitBrowser::webProcessTerminated(int reason) {
    // A reason not listed below is reported as an abnormal termination, so a reason this code does
    // not know still reaches the client.
    TerminationStatus status = TS_ABNORMAL_TERMINATION;
    if (reason == WEBKIT_WEB_PROCESS_CRASHED)
        status = TS_PROCESS_CRASHED;
    else if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
        status = TS_PROCESS_OOM;
    else if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        status = TS_PROCESS_WAS_KILLED;
    if (const auto handler = mClient->GetRequestHandler())
        handler->OnRenderProcessTerminated(this, status, -1, CefString());
}

// True on every path: the request is answered here or by the callback, which may come long after
// this method has returned.
bool cWebKitBrowser::authenticate(void* authentication) {
    auto* request = static_cast<WebKitAuthenticationRequest*>(authentication);
    const char* scheme = nullptr;
    switch (webkit_authentication_request_get_scheme(request)) {
        case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC: scheme = "basic"; break;
        case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST: scheme = "digest"; break;
        case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE: scheme = "negotiate"; break;
        default: break;
    }
    const auto handler = mClient->GetRequestHandler();
    // Any other scheme, or nobody to ask: no credentials, and never WebKit's
    // own dialog.
    if (scheme == nullptr || !handler) {
        webkit_authentication_request_authenticate(request, nullptr);
        return true;
    }
    // The callback holds the request open. If the client answers true, it may keep the callback
    // and continue or cancel later from any thread; if it lets go of it, the request continues
    // without credentials.
    const CefRefPtr<CefAuthCallback> callback = makeAuthCallback(request);
    const bool taken = handler->GetAuthCredentials(
        this, CefString(url()), webkit_authentication_request_is_for_proxy(request) != FALSE,
        CefString(webkit_authentication_request_get_host(request)),
        static_cast<int>(webkit_authentication_request_get_port(request)),
        CefString(webkit_authentication_request_get_realm(request)), CefString(scheme), callback);
    // Cancelled explicitly, as a client that answers false might still hold a reference, and the
    // request would then wait for it.
    if (!taken)
        callback->Cancel();
    return true;
}

// Always claims the dialog, so WebKit shows none of its own. The page's script stays blocked until
// the callback is answered or its last reference goes.
bool cWebKitBrowser::scriptDialog(void* scriptDialog) {
    auto* dialog = static_cast<WebKitScriptDialog*>(scriptDialog);
    // An alert is also the fallback for dialog types not named below; the question before leaving
    // a page is shown as a confirm.
    JSDialogType type = JSDIALOGTYPE_ALERT;
    std::string defaultText;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: type = JSDIALOGTYPE_CONFIRM; break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            type = JSDIALOGTYPE_PROMPT;
            if (const char* text = webkit_script_dialog_prompt_get_default_text(dialog))
                defaultText = text;
            break;
        default: break;
    }
    const auto handler = mClient->GetJSDialogHandler();
    // Not taken, or no client dialog: the callback, dropped unanswered,
    // answers the page as cancelled, rather than a GTK dialog of WebKit's.
    const CefRefPtr<CefJSDialogCallback> callback = makeDialogCallback(dialog);
    bool suppress = false;
    if (handler)
        handler->OnJSDialog(this, CefString(url()), type, CefString(webkit_script_dialog_get_message(dialog)),
                            CefString(defaultText), callback, suppress);
    return true;
}

// Lets the client add entries to WebKit's menu. False at the end lets WebKit show the menu, now
// with those entries; without a handler it appears unchanged.
bool cWebKitBrowser::contextMenu(void* webMenu, void* hitTest) {
    auto* menu = static_cast<WebKitContextMenu*>(webMenu);
    const auto handler = mClient->GetContextMenuHandler();
    if (!handler)
        return false;
    const CefRefPtr<CefContextMenuParams> params = makeMenuParams(static_cast<WebKitHitTestResult*>(hitTest));
    // The model starts from the number of WebKit's items: with 5 there, and a separator and one
    // command added, GetCount() gives 7, while items holds just the 2 to append.
    const CefRefPtr<cMenuModel> model(new cMenuModel(webkit_context_menu_get_n_items(menu)));
    handler->OnBeforeContextMenu(this, mMainFrame, params, model);
    for (const auto& [commandId, label] : model->items) {
        // A separator is marked by -1, so a command with a negative number would show as a
        // separator too and could not be chosen.
        if (commandId < 0) {
            webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
            continue;
        }
        GSimpleAction* action = g_simple_action_new(("command-" + std::to_string(commandId)).c_str(), nullptr);
        // What a chosen entry needs later. The menu is still open after this method has returned,
        // so browser and parameters are held by reference here, not borrowed from the stack.
        struct sCommand {
            CefRefPtr<cWebKitBrowser> browser;
            CefRefPtr<CefContextMenuParams> params;
            int commandId;
        };
        // The connection owns the sCommand: the last function deletes it when the closure goes,
        // whether or not the entry was chosen.
        g_signal_connect_data(action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
                                  const auto& command = *static_cast<sCommand*>(data);
                                  // The browser may have closed while the menu was open. The
                                  // reference keeps the object valid, but its client is gone.
                                  if (command.browser->isClosed())
                                      return;
                                  if (const auto client = command.browser->mClient)
                                      if (const auto menuHandler = client->GetContextMenuHandler())
                                          menuHandler->OnContextMenuCommand(command.browser, command.browser->mMainFrame,
                                                                            command.params, command.commandId,
                                                                            EVENTFLAG_NONE);
                              }),
                              new sCommand{this, params, commandId},
                              +[](gpointer data, GClosure*) { delete static_cast<sCommand*>(data); }, GConnectFlags(0));
        webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(action), label.c_str(),
                                                                                   nullptr));
        // Gives up the reference from creation; the menu item holds the action from here on, and
        // the command's data goes with it.
        g_object_unref(action);
    }
    return false;
}

void cWebKitBrowser::closeRequested() {
    close(false);
}

// False leaves messages under another name to WebKit. One under the layer's name counts as handled
// even if it cannot be decoded, and is then dropped without reaching the client.
bool cWebKitBrowser::messageFromPage(WebKitUserMessage* message) {
    if (g_strcmp0(webkit_user_message_get_name(message), kProcessMessageName) != 0)
        return false;
    const sPageMessage decoded = decodeFromPage(webkit_user_message_get_parameters(message));
    if (!decoded.message)
        return true;
    // The frame as the page's own process named it: its address is the one
    // the allow-lists judge, never the main document's.
    CefRefPtr<CefFrame> frame(new cWebKitFrame(
        mEngine.weak_from_this(), mIdentifier, decoded.isMain ? 0 : decoded.frameId, decoded.isMain,
        decoded.isMain ? mMainFrame->GetIdentifier() : CefString("page-frame-" + std::to_string(decoded.frameId)),
        decoded.frameUrl));
    // The frame is a new object for each message, so a client must compare identifiers, not
    // pointers. Frame 12 of a page is called page-frame-12, while the main frame gets number 0 and
    // the identifier mMainFrame has.
    mClient->OnProcessMessageReceived(this, frame, PID_RENDERER, decoded.message);
    return true;
}

void cWebKitBrowser::focused() {
    if (const auto handler = mClient->GetFocusHandler())
        handler->OnGotFocus(this);
}

// Asks the client, then has the window destroyed. The browser's own end follows from that window's
// WM_DESTROY, the same way as when the program destroys the window or its parent itself.
void cWebKitBrowser::close(bool force) {
    if (mClosing || mClosed)
        return;
    // Set before the client is asked, so a close that its DoClose sets off does not ask a second
    // time.
    mClosing = true;
    // Forced or not, the client is asked; only the page's unload handlers
    // would differ, and WebKit runs none for a view destroyed.
    if (const auto handler = mClient->GetLifeSpanHandler(); handler && handler->DoClose(this))
        return;
    const HWND window = GetWindowHandle();
    // No child window, so no WM_DESTROY will come to finish the closing: it is done here directly.
    if (window == nullptr) {
        windowDestroyed();
        return;
    }
    // The window belongs to the thread that made it and is destroyed there; the handle is copied,
    // so the work needs nothing of the browser.
    mEngine.runOnWindowThread([window] { destroyWindow(window); });
}

// The single end of a browser, reached from WM_DESTROY, from attach() without a window and from
// close(). The first test lets just one of them through, so OnBeforeClose comes once.
void cWebKitBrowser::windowDestroyed() {
    if (mClosed)
        return;
    // forgetBrowser() drops the engine's reference, which may be the last one; this one keeps the
    // object valid until the method returns.
    const CefRefPtr<cWebKitBrowser> self(this);
    {
        std::lock_guard held(mLock);
        mWindow = nullptr;
    }
    // Set before the view goes, so that signals from its destruction find the browser closed and
    // do not call the client.
    mClosed = true;
    destroyView();
    if (const auto handler = mClient->GetLifeSpanHandler())
        handler->OnBeforeClose(this);
    // Released after the last callback. Client and browser often hold each other, and neither
    // would be freed while this reference stayed.
    mClient = nullptr;
    mEngine.forgetBrowser(mIdentifier);
}

void cWebKitBrowser::destroyView() {
    // The popup goes first and takes the view out of the widget tree; the browser's own reference
    // from create() is then given up. Both pointers become null, which load(), resize() and
    // focusView() test for, so a late call does nothing.
    if (mPopup != nullptr)
        gtk_widget_destroy(mPopup);
    mPopup = nullptr;
    if (mView != nullptr)
        g_object_unref(mView);
    mView = nullptr;
}

}  // namespace host::webkit
