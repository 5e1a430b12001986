/*
 * Plays the render process's side of the library on top of WebKit's web process API. attach
 * connects two signals: a created page becomes a cPageBrowser, and a cleared window object gives
 * its frame a new script context, the native query functions and the registered scripts. Messages
 * from the program are decoded and handed to the render process handler, while frames send theirs
 * back through the page. Pages own their frames, which point back without owning, so teardown runs
 * from the finalizing of the WebKit objects. runSubProcess must come before the pages, since each
 * page copies the handler when it is made.
 */
#include "host/browser/webkit/extension/cWebProcessEngine.h"

#include "host/browser/CefMessageRouter.h"
#include "host/browser/webkit/detail/processMessages.h"

#include <webkit2/webkit-web-extension.h>

#include <deque>
#include <mutex>

namespace host::webkit {

namespace {

void unrefValue(JSCValue* value) {
    if (value != nullptr)
        g_object_unref(value);
}
using ValueRef = std::shared_ptr<JSCValue>;
// Takes over the caller's reference, as the JSC getters return one. Shared ownership lets a
// std::function, which must be copyable, hold the value.
ValueRef keep(JSCValue* value) {
    return ValueRef(value, unrefValue);
}

// Does not convert: a missing property or a number such as 5 gives an empty string, not "5".
std::string stringProperty(JSCValue* object, const char* name) {
    const ValueRef value = keep(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get()))
        return {};
    char* text = jsc_value_to_string(value.get());
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

// Runs a script in the frame's page world, for the few frame calls a render
// process makes of its own (loads, editing); answers its value as text.
std::string runScript(WebKitFrame* frame, const std::string& code) {
    // The frame is null once WebKit has finalized it, so late calls on a cPageFrame end here.
    if (frame == nullptr)
        return {};
    JSCContext* context = webkit_frame_get_js_context(frame);
    const ValueRef value = keep(jsc_context_evaluate(context, code.c_str(), static_cast<gssize>(code.size())));
    std::string result;
    // A result that is not a string is dropped and answers empty.
    if (value && jsc_value_is_string(value.get())) {
        char* text = jsc_value_to_string(value.get());
        result = text != nullptr ? text : "";
        g_free(text);
    }
    g_object_unref(context);
    return result;
}

// A text as a script's string literal.
std::string literal(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // The unsigned cast below matters: where char is signed, UTF-8 bytes from 0x80 up are
            // negative and would be taken for control characters, breaking the text.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char digits[] = "0123456789abcdef";
            quoted += "\\u00";
            quoted += digits[(c >> 4) & 0xF];
            quoted += digits[c & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

class cPageFrame;

// A page of the web process as the library's browser.
class cPageBrowser final : public CefBrowser {
public:
    cPageBrowser(WebKitWebPage* page, CefRefPtr<CefRenderProcessHandler> handler)
        : mPage(page), mIdentifier(static_cast<int>(webkit_web_page_get_id(page))), mHandler(std::move(handler)) {}

    CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
    int GetIdentifier() override { return mIdentifier; }
    CefRefPtr<CefFrame> GetMainFrame() override;
    // The history is the program's; a render process reads none of it.
    bool CanGoBack() override { return false; }
    bool CanGoForward() override { return false; }
    // Navigation runs as script in the main frame, so it does nothing while mainScript finds no
    // such frame.
    void GoBack() override { mainScript("history.back()"); }
    void GoForward() override { mainScript("history.forward()"); }
    void Reload() override { mainScript("location.reload()"); }
    void ReloadIgnoreCache() override { mainScript("location.reload()"); }
    void StopLoad() override { mainScript("window.stop()"); }

    WebKitWebPage* page() const { return mPage; }
    // Makes the frame's object on first sight, whereas findFrame only looks up and may answer
    // null.
    CefRefPtr<cPageFrame> frameFor(WebKitFrame* frame);
    CefRefPtr<cPageFrame> findFrame(std::uint64_t frameId);
    // The frame went: its script context ends with it.
    void forgetFrame(std::uint64_t frameId);
    // The page went: its frames' contexts end and the frames answer nothing
    // from now on.
    void detach();

private:
    void mainScript(const char* code);

    void releaseContext(const CefRefPtr<cPageFrame>& frame);

    // Not owned; null after detach, which a frame's SendProcessMessage checks for.
    WebKitWebPage* mPage;
    const int mIdentifier;
    // Null when the program gave no render process handler; the contexts are then kept without
    // telling anyone.
    const CefRefPtr<CefRenderProcessHandler> mHandler;
    // By WebKit's frame id. These references keep the frames alive, while each frame holds a plain
    // pointer back, so no cycle forms.
    std::map<std::uint64_t, CefRefPtr<cPageFrame>> mFrames;

    IMPLEMENT_REFCOUNTING(cPageBrowser);
};

// A frame of a page. The address is the web process's own, which the
// page's script cannot set: it is what the program's allow-lists judge.
class cPageFrame final : public CefFrame {
public:
    cPageFrame(cPageBrowser* browser, WebKitFrame* frame)
        : mBrowser(browser), mFrame(frame), mId(webkit_frame_get_id(frame)), mIsMain(webkit_frame_is_main_frame(frame)) {
        // The callback gets a bare this, so the destructor has to take the weak reference back
        // while the WebKit frame still lives. Without that, the frame's end would call into a
        // deleted object.
        g_object_weak_ref(G_OBJECT(frame), &cPageFrame::frameFinalized, this);
    }
    ~cPageFrame() override {
        // After frameFinalized the pointer is null and the weak reference is already spent.
        if (mFrame != nullptr)
            g_object_weak_unref(G_OBJECT(mFrame), &cPageFrame::frameFinalized, this);
    }

    bool IsMain() override { return mIsMain; }
    CefString GetIdentifier() override { return CefString(std::to_string(mId)); }
    CefString GetURL() override { return CefString(url()); }
    CefRefPtr<CefBrowser> GetBrowser() override { return mBrowser; }
    void LoadURL(const CefString& url) override { runScript(mFrame, "location.href = " + literal(url.ToString())); }
    void GetSource(CefRefPtr<CefStringVisitor> visitor) override {
        visitor->Visit(CefString(runScript(mFrame, "document.documentElement.outerHTML")));
    }
    void Cut() override { command("cut"); }
    void Copy() override { command("copy"); }
    void Paste() override { command("paste"); }
    void SelectAll() override { command("selectAll"); }
    void Delete() override { command("delete"); }
    void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override {
        // Dropped unless it is meant for the program and both the WebKit frame and the page are
        // still there.
        if (target != PID_BROWSER || mFrame == nullptr || mBrowser == nullptr || mBrowser->page() == nullptr)
            return;
        // The address is read from WebKit at sending time, so it is that of the document the frame
        // shows now.
        GVariant* parameters = encodeFromPage(mId, url(), mIsMain, message);
        webkit_web_page_send_message_to_view(mBrowser->page(), webkit_user_message_new(kProcessMessageName, parameters),
                                             nullptr, nullptr, nullptr);
    }

    std::string url() const {
        const char* uri = mFrame != nullptr ? webkit_frame_get_uri(mFrame) : nullptr;
        return uri != nullptr ? uri : "";
    }
    WebKitFrame* frame() const { return mFrame; }
    // Clears only the way back: GetBrowser answers null and SendProcessMessage drops its message
    // from here on.
    void detach() { mBrowser = nullptr; }

    // The frame's script context of the page world; a new document gets a
    // new one. It holds the frame: released when the frame or page goes.
    CefRefPtr<CefV8Context> context;

private:
    static void frameFinalized(gpointer data, GObject*) {
        auto* self = static_cast<cPageFrame*>(data);
        // Cleared first, so that neither a handler called from forgetFrame nor the destructor
        // touches the dying WebKit frame. forgetFrame may drop the last reference to self, so
        // nothing may use self after it.
        self->mFrame = nullptr;
        // The browser's reference goes last.
        if (self->mBrowser != nullptr)
            self->mBrowser->forgetFrame(self->mId);
    }
    void command(const char* name) { runScript(mFrame, std::string("document.execCommand(") + literal(name) + ")"); }

    cPageBrowser* mBrowser;
    WebKitFrame* mFrame;
    const std::uint64_t mId;
    const bool mIsMain;

    IMPLEMENT_REFCOUNTING(cPageFrame);
};

CefRefPtr<CefFrame> cPageBrowser::GetMainFrame() {
    return findFrame(0);
}

CefRefPtr<cPageFrame> cPageBrowser::frameFor(WebKitFrame* frame) {
    const std::uint64_t id = webkit_frame_get_id(frame);
    // The index operator inserts an empty entry for a new id, filled just below. For a known id
    // the existing object is returned.
    auto& entry = mFrames[id];
    if (!entry)
        entry = new cPageFrame(this, frame);
    return entry;
}

CefRefPtr<cPageFrame> cPageBrowser::findFrame(std::uint64_t frameId) {
    // The main frame is the one its first document showed as such.
    if (frameId == 0) {
        for (const auto& [id, frame] : mFrames)
            if (frame->IsMain())
                return frame;
        return nullptr;
    }
    // Only frames that have had a window object cleared are found, as frameFor is called from
    // there alone.
    const auto found = mFrames.find(frameId);
    return found != mFrames.end() ? found->second : nullptr;
}

void cPageBrowser::releaseContext(const CefRefPtr<cPageFrame>& frame) {
    // Taken out of the frame before the handler is called, so a nested release finds null and the
    // handler hears of each context once. The local reference keeps the context alive during the
    // call.
    const auto context = std::move(frame->context);
    frame->context = nullptr;
    if (context && mHandler)
        mHandler->OnContextReleased(this, frame, context);
}

void cPageBrowser::forgetFrame(std::uint64_t frameId) {
    const auto found = mFrames.find(frameId);
    if (found == mFrames.end())
        return;
    // The local reference keeps the frame alive after its entry is erased. Erasing comes before
    // the handler's call, so a handler that looks the frame up no longer finds it, and changes to
    // the map cannot upset found.
    const CefRefPtr<cPageFrame> frame = std::move(found->second);
    mFrames.erase(found);
    releaseContext(frame);
}

void cPageBrowser::detach() {
    // Walking a local map keeps the loop valid whatever the handler's calls do to mFrames.
    const auto frames = std::move(mFrames);
    mFrames.clear();
    for (const auto& [id, frame] : frames) {
        // Before the frame's detach, so that the handler can still reach the browser through the
        // frame.
        releaseContext(frame);
        frame->detach();
    }
    mPage = nullptr;
}

void cPageBrowser::mainScript(const char* code) {
    if (const auto main = findFrame(0))
        runScript(main->frame(), code);
}

namespace {

// What the page's native query functions of one script context hold.
struct sContextLink {
    CefRefPtr<CefV8Context> context;
    CefRefPtr<cPageFrame> frame;
};

// Runs when a native function is destroyed. Each function has its own link, so each is deleted
// once.
void deleteLink(gpointer data) {
    delete static_cast<sContextLink*>(data);
}

// window.cefQuery({request, persistent, onSuccess, onFailure}): the request
// id, which cefQueryCancel takes; 0 when nothing was sent.
gint nativeQuery(JSCValue* argument, gpointer data) {
    const auto& link = *static_cast<sContextLink*>(data);
    // Called with something other than an object, such as a bare string, the query is not sent and
    // the page gets 0.
    if (argument == nullptr || !jsc_value_is_object(argument))
        return 0;
    const ValueRef onSuccess = keep(jsc_value_object_get_property(argument, "onSuccess"));
    const ValueRef onFailure = keep(jsc_value_object_get_property(argument, "onFailure"));
    const ValueRef persistent = keep(jsc_value_object_get_property(argument, "persistent"));
    CefV8Context::sQuery query;
    query.request = CefString(stringProperty(argument, "request"));
    // Follows script truthiness: persistent: 1 counts as true, and a missing property, being
    // undefined, as false.
    query.persistent = persistent && jsc_value_to_boolean(persistent.get());
    // The lambda shares ownership of the script function, which therefore stays callable until the
    // query's copies are gone. A property that is no function leaves the callback unset.
    if (onSuccess && jsc_value_is_function(onSuccess.get()))
        query.onSuccess = [onSuccess](const CefString& response) {
            unrefValue(jsc_value_function_call(onSuccess.get(), G_TYPE_STRING, response.ToString().c_str(), G_TYPE_NONE));
        };
    if (onFailure && jsc_value_is_function(onFailure.get()))
        query.onFailure = [onFailure](int code, const CefString& message) {
            // The arguments are pairs of type and value, ended by G_TYPE_NONE; the call's own
            // result is released unread.
            unrefValue(jsc_value_function_call(onFailure.get(), G_TYPE_INT, code, G_TYPE_STRING,
                                               message.ToString().c_str(), G_TYPE_NONE));
        };
    // A frame without an address cannot be judged by any allow-list: its
    // query is refused here, as the router refuses one nobody takes.
    if (link.frame->url().empty()) {
        // The page's onFailure runs before cefQuery itself returns.
        if (query.onFailure)
            query.onFailure(CefMessageRouterBrowserSide::kCanceledCode,
                            CefMessageRouterBrowserSide::kCanceledMessage);
        return 0;
    }
    // Looked up at every call, so the context may be given its query function after the native one
    // is installed. Without one, the page gets 0.
    const auto function = link.context->GetQueryFunction(CefMessageRouterConfig().js_query_function);
    return function ? function(query) : 0;
}

void nativeCancel(gint requestId, gpointer data) {
    const auto& link = *static_cast<sContextLink*>(data);
    if (const auto function = link.context->GetCancelFunction(CefMessageRouterConfig().js_cancel_function))
        function(requestId);
}

// Data for a page's callbacks. The weak pointer lets them outlive the engine without keeping it
// alive, and the id is stored because a page being finalized can no longer be asked for it.
struct sPageLink {
    std::weak_ptr<cWebProcessEngine> engine;
    std::uint64_t pageId = 0;
};

}  // namespace

// The constructing thread becomes the one isBrowserThread recognizes, so the engine has to be made
// on the main thread.
cWebProcessEngine::cWebProcessEngine(WebKitWebExtension* extension)
    : mExtension(extension), mThread(std::this_thread::get_id()) {}

// Defined here, where cPageBrowser is complete: the header only declares it, and destroying mPages
// needs the whole type.
cWebProcessEngine::~cWebProcessEngine() = default;

void cWebProcessEngine::attach() {
    // Needs an engine already owned by a shared_ptr. Called from the constructor, it would give an
    // empty pointer and both signals would do nothing.
    const std::weak_ptr<cWebProcessEngine> weak = weak_from_this();
    // Each connection gets its own heap copy of the weak pointer, deleted by GLib when the
    // connection's closure goes.
    g_signal_connect_data(mExtension, "page-created",
                          G_CALLBACK(+[](WebKitWebExtension*, WebKitWebPage* page, gpointer data) {
                              if (const auto engine = static_cast<std::weak_ptr<cWebProcessEngine>*>(data)->lock())
                                  engine->pageCreated(page);
                          }),
                          new std::weak_ptr<cWebProcessEngine>(weak),
                          +[](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<cWebProcessEngine>*>(data); },
                          GConnectFlags(0));
    // Comes for each new document of a frame, not just once per frame.
    g_signal_connect_data(webkit_script_world_get_default(), "window-object-cleared",
                          G_CALLBACK(+[](WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer data) {
                              if (const auto engine = static_cast<std::weak_ptr<cWebProcessEngine>*>(data)->lock())
                                  engine->windowObjectCleared(world, page, frame);
                          }),
                          new std::weak_ptr<cWebProcessEngine>(weak),
                          +[](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<cWebProcessEngine>*>(data); },
                          GConnectFlags(0));
}

bool cWebProcessEngine::start(const CefSettings&, CefRefPtr<CefApp>, CefRefPtr<CefCommandLine>) {
    return true;
}

bool cWebProcessEngine::postTask(std::function<void()> task) {
    // GLib carries one plain pointer, so the task moves to the heap. It runs once, as
    // G_SOURCE_REMOVE ends the source, and the destroy callback then deletes it.
    auto* held = new std::function<void()>(std::move(task));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        held, +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    // True means queued, not run. Even a call from the main thread returns before its task starts.
    return true;
}

bool cWebProcessEngine::isBrowserThread() const {
    return std::this_thread::get_id() == mThread;
}

int cWebProcessEngine::runSubProcess(CefRefPtr<CefCommandLine> commandLine, CefRefPtr<CefApp> application) {
    // Other process types are ignored, and so is a second call once a handler is set, which keeps
    // OnWebKitInitialized from running twice for it.
    if (commandLine->GetSwitchValue("type") != CefString("renderer") || mHandler)
        return 0;
    mHandler = application ? application->GetRenderProcessHandler() : nullptr;
    // registerExtension accepts scripts only while this is set, that is, from within
    // OnWebKitInitialized.
    mInitializing = true;
    if (mHandler)
        mHandler->OnWebKitInitialized();
    mInitializing = false;
    // Returns at once instead of staying for the life of the process: the main loop belongs to
    // WebKit.
    return 0;
}

bool cWebProcessEngine::registerExtension(const CefString& name, const CefString& code) {
    if (!mInitializing)
        return false;
    // Kept in order of registration, the order in which they run in each new script context, so a
    // later script may build on an earlier one.
    mScripts.emplace_back(name.ToString(), code.ToString());
    return true;
}

void cWebProcessEngine::pageCreated(WebKitWebPage* page) {
    const std::uint64_t pageId = webkit_web_page_get_id(page);
    // Takes the handler as it is now; one set later would not reach this page.
    mPages[pageId] = new cPageBrowser(page, mHandler);
    auto* link = new sPageLink{weak_from_this(), pageId};
    g_signal_connect_data(page, "user-message-received",
                          G_CALLBACK(+[](WebKitWebPage* page, WebKitUserMessage* message, gpointer data) -> gboolean {
                              const auto engine = static_cast<sPageLink*>(data)->engine.lock();
                              // TRUE tells WebKit the message is handled. With the engine gone it
                              // is FALSE.
                              return engine && engine->messageFromProgram(page, message) ? TRUE : FALSE;
                          }),
                          link, +[](gpointer data, GClosure*) { delete static_cast<sPageLink*>(data); },
                          GConnectFlags(0));
    // Finalizing the page is the signal to let its browser go. The callback ignores the object
    // pointer, since the page is no longer usable then.
    g_object_weak_ref(
        G_OBJECT(page),
        +[](gpointer data, GObject*) {
            const auto* link = static_cast<sPageLink*>(data);
            if (const auto engine = link->engine.lock())
                engine->pageDestroyed(link->pageId);
        },
        new sPageLink{weak_from_this(), pageId});
}

void cWebProcessEngine::pageDestroyed(std::uint64_t pageId) {
    const auto found = mPages.find(pageId);
    if (found == mPages.end())
        return;
    // Held locally and out of the map before detach, so handlers called from there run on a live
    // browser that the engine no longer finds.
    const CefRefPtr<cPageBrowser> browser = std::move(found->second);
    mPages.erase(found);
    browser->detach();
}

void cWebProcessEngine::windowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame) {
    // A page that pageCreated never recorded gets no context and no query functions.
    const auto found = mPages.find(webkit_web_page_get_id(page));
    if (found == mPages.end())
        return;
    const CefRefPtr<cPageBrowser> browser = found->second;
    const CefRefPtr<cPageFrame> pageFrame = browser->frameFor(frame);
    // The frame's earlier document and its context are gone.
    if (const auto old = std::move(pageFrame->context); old && mHandler)
        mHandler->OnContextReleased(browser, pageFrame, old);
    // The old context is reported released before the new one exists, so the handler never has two
    // live contexts for one frame.
    pageFrame->context = CefV8Context::Create(browser, pageFrame);
    if (mHandler)
        mHandler->OnContextCreated(browser, pageFrame, pageFrame->context);

    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* global = jsc_context_get_global_object(context);
    const CefMessageRouterConfig names;
    // Installed whether or not there is a handler: nativeQuery asks the context for its function
    // when called. The function takes one argument of any script type and returns an int.
    JSCValue* query = jsc_value_new_function(context, names.js_query_function.ToString().c_str(),
                                             G_CALLBACK(nativeQuery), new sContextLink{pageFrame->context, pageFrame},
                                             deleteLink, G_TYPE_INT, 1, JSC_TYPE_VALUE);
    jsc_value_object_set_property(global, names.js_query_function.ToString().c_str(), query);
    // The global object holds its own reference to the function, so ours can go.
    g_object_unref(query);
    // Takes an int and returns nothing. The link is a second one, because the two functions are
    // destroyed separately.
    JSCValue* cancel = jsc_value_new_function(context, names.js_cancel_function.ToString().c_str(),
                                              G_CALLBACK(nativeCancel), new sContextLink{pageFrame->context, pageFrame},
                                              deleteLink, G_TYPE_NONE, 1, G_TYPE_INT);
    jsc_value_object_set_property(global, names.js_cancel_function.ToString().c_str(), cancel);
    g_object_unref(cancel);
    g_object_unref(global);
    // Before the page's own scripts: the signal comes before any of them runs.
    for (const auto& [name, code] : mScripts)
        unrefValue(jsc_context_evaluate_with_source_uri(context, code.c_str(), static_cast<gssize>(code.size()),
                                                        name.c_str(), 1));
    // The getter returned a reference of its own; it is released last, since the scripts above
    // still run in this context.
    g_object_unref(context);
}

bool cWebProcessEngine::messageFromProgram(WebKitWebPage* page, WebKitUserMessage* message) {
    // False leaves messages of other names to whoever else listens on the page.
    if (g_strcmp0(webkit_user_message_get_name(message), kProcessMessageName) != 0)
        return false;
    const sPageMessage decoded = decodeToPage(webkit_user_message_get_parameters(message));
    const auto found = mPages.find(webkit_web_page_get_id(page));
    // The name was ours, so the message counts as handled even when it cannot be decoded or
    // delivered.
    if (!decoded.message || found == mPages.end() || !mHandler)
        return true;
    const CefRefPtr<cPageBrowser> browser = found->second;
    // Id 0 reaches the main frame. A frame that has gone since the program sent the message is not
    // found, and the message is dropped.
    if (const auto frame = browser->findFrame(decoded.frameId))
        mHandler->OnProcessMessageReceived(browser, frame, PID_BROWSER, decoded.message);
    return true;
}

}  // namespace host::webkit
