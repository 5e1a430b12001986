/*
 * Gives the program a handle on one frame that owns no browser, just a weak engine pointer and a
 * browser id. The address is answered at once by looking the browser up. Loads, editing commands,
 * source reads and messages go through onBrowser, which posts to the browser thread and looks the
 * browser up again there. Work whose browser has gone by then is dropped silently.
 */
#include "host/browser/webkit/detail/cWebKitFrame.h"

#include "host/browser/webkit/detail/cWebKitBrowser.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

namespace host::webkit {

cWebKitFrame::cWebKitFrame(std::weak_ptr<cWebKitBrowserEngine> engine, int browserId, std::uint64_t pageFrameId,
                           bool isMain, CefString identifier, std::string url)
    : mEngine(std::move(engine)),
      mBrowserId(browserId),
      mPageFrameId(pageFrameId),
      mIsMain(isMain),
      mIdentifier(std::move(identifier)),
      mUrl(std::move(url)) {}

// A stored address wins. Without one, an embedded frame answers empty, while the main frame asks
// the browser for its current address and answers empty only if the browser is gone or has none.
CefString cWebKitFrame::GetURL() {
    if (!mUrl.empty() || !mIsMain)
        return CefString(mUrl);
    const auto browser = GetBrowser();
    return browser ? CefString(static_cast<cWebKitBrowser*>(browser.get())->url()) : CefString();
}

CefRefPtr<CefBrowser> cWebKitFrame::GetBrowser() {
    const auto engine = mEngine.lock();
    return engine ? CefRefPtr<CefBrowser>(engine->findBrowser(mBrowserId).get()) : nullptr;
}

void cWebKitFrame::onBrowser(std::function<void(cWebKitBrowser& browser)> work) {
    // The task copies the weak engine and the id instead of capturing this, so the frame may be
    // released before it runs.
    CefPostTask(TID_UI, [engine = mEngine, id = mBrowserId, work = std::move(work)] {
        const auto running = engine.lock();
        const auto browser = running ? running->findBrowser(id) : nullptr;
        if (browser && !browser->isClosed() && browser->view() != nullptr)
            work(*browser);
    });
}

void cWebKitFrame::LoadURL(const CefString& url) {
    // WebKit loads into the view; an embedded frame's load is the page's.
    if (const auto browser = GetBrowser())
        static_cast<cWebKitBrowser*>(browser.get())->loadAsked();
    onBrowser([url = url.ToString()](cWebKitBrowser& browser) { browser.load(url); });
}

void cWebKitFrame::GetSource(CefRefPtr<CefStringVisitor> visitor) {
    onBrowser([visitor](cWebKitBrowser& browser) {
        WebKitWebResource* resource = webkit_web_view_get_main_resource(browser.view());
        if (resource == nullptr) {
            visitor->Visit(CefString());
            return;
        }
        // The data arrives after this lambda has returned, so a heap copy of the reference keeps
        // the visitor alive until the callback, which takes it over and deletes it.
        auto* kept = new CefRefPtr<CefStringVisitor>(visitor);
        webkit_web_resource_get_data(
            resource, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                const std::unique_ptr<CefRefPtr<CefStringVisitor>> visitor(
                    static_cast<CefRefPtr<CefStringVisitor>*>(data));
                gsize length = 0;
                // Null on failure, which becomes an empty text. The length bounds the bytes, as
                // they need not end in a zero.
                guchar* bytes =
                    webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, nullptr);
                (*visitor)->Visit(CefString(std::string_view(reinterpret_cast<const char*>(bytes), bytes ? length : 0)));
                g_free(bytes);
            },
            kept);
    });
}

void cWebKitFrame::editingCommand(const char* command) {
    // Only the pointer is captured, so command must outlive the posted task, as the string
    // literals of Cut, Copy and the others do.
    onBrowser([command](cWebKitBrowser& browser) { webkit_web_view_execute_editing_command(browser.view(), command); });
}

void cWebKitFrame::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) {
    if (target != PID_RENDERER)
        return;
    onBrowser([frameId = mPageFrameId, message](cWebKitBrowser& browser) { browser.sendToPage(frameId, message); });
}

}  // namespace host::webkit
