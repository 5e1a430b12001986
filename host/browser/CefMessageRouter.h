#pragma once

#include "host/browser/CefClient.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

// The library wrapper's message router, on both sides: a page calls
// window.cefQuery({request, onSuccess, onFailure}) (the names are the
// configuration's), the render side carries the request to the browser
// process, the browser side offers it to its handlers in order, and the
// taker's callback carries one answer back to the page.

struct CefMessageRouterConfig {
    CefString js_query_function = "cefQuery";
    CefString js_cancel_function = "cefQueryCancel";
};

// The browser process's half. Browser thread only, but for the callbacks,
// which answer from any thread.
class CefMessageRouterBrowserSide final : public virtual CefBaseRefCounted {
public:
    // The answer of one query; the first answer counts, later ones and
    // answers to cancelled queries are dropped. Any thread.
    class Callback : public virtual CefBaseRefCounted {
    public:
        virtual void Success(const CefString& response) = 0;
        virtual void Failure(int errorCode, const CefString& errorMessage) = 0;
    };

    // Offered each query until one takes it (answers true). Browser thread.
    class Handler {
    public:
        virtual bool OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, std::int64_t queryId,
                             const CefString& request, bool persistent, CefRefPtr<Callback> callback) {
            return false;
        }
        virtual bool OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, std::int64_t queryId,
                             CefRefPtr<const CefBinaryBuffer> request, bool persistent,
                             CefRefPtr<Callback> callback) {
            return false;
        }
        // A query this handler took will not be answered: its frame navigated,
        // its render process or browser ended, or the handler was removed.
        virtual void OnQueryCanceled(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                     std::int64_t queryId) {}
        virtual ~Handler() = default;
    };

    // The answer of a query no handler takes.
    static constexpr int kCanceledCode = -1;
    static constexpr const char* kCanceledMessage = "The query has been canceled";

    static CefRefPtr<CefMessageRouterBrowserSide> Create(const CefMessageRouterConfig& config);

    // The router does not own the handler. `first` puts it before the others;
    // false when it is registered already.
    bool AddHandler(Handler* handler, bool first);
    // Its pending queries are cancelled (OnQueryCanceled; the page hears -1).
    bool RemoveHandler(Handler* handler);

    // The navigating frame's pending queries are cancelled.
    void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame);
    // The browser's pending queries are cancelled.
    void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser);
    void OnBeforeClose(CefRefPtr<CefBrowser> browser);
    // True for the router's own messages.
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message);

    // Browser thread: the answer of a callback.
    void answer(std::int64_t queryId, bool success, const CefString& response, int errorCode,
                const CefString& errorMessage);

private:
    struct sPending {
        CefRefPtr<CefBrowser> browser;
        CefRefPtr<CefFrame> frame;
        int contextId = 0;
        int requestId = 0;
        bool persistent = false;
        Handler* handler = nullptr;
    };

    explicit CefMessageRouterBrowserSide(const CefMessageRouterConfig& config);

    void handleQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int contextId, int requestId,
                     const CefString& request, bool persistent);
    void handleCancel(CefRefPtr<CefBrowser> browser, int contextId, int requestId);
    // Takes the matching entries out first, then tells their handlers, so
    // that a handler may call the router back.
    template <typename Predicate>
    void cancelWhere(Predicate matches, bool tellPage);
    static void sendAnswer(const CefRefPtr<CefFrame>& frame, const CefString& messageName, int contextId,
                           int requestId, bool success, const CefString& response, int errorCode,
                           const CefString& errorMessage);

    const CefMessageRouterConfig mConfig;
    const CefString mQueryMessage;
    const CefString mCancelMessage;
    std::vector<Handler*> mHandlers;
    std::int64_t mLastQueryId = 0;
    std::map<std::int64_t, sPending> mPending;

    IMPLEMENT_REFCOUNTING(CefMessageRouterBrowserSide);
};

// The render process's half: installs the query functions in every script
// context and delivers the answers to the page. Renderer thread; the lock
// covers the page's calls arriving while an answer is delivered.
class CefMessageRouterRendererSide final : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefMessageRouterRendererSide> Create(const CefMessageRouterConfig& config);

    void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefV8Context> context);
    // The context's pending queries are dropped unanswered and cancelled in
    // the browser process.
    void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Context> context);
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message);

private:
    explicit CefMessageRouterRendererSide(const CefMessageRouterConfig& config);

    int sendQuery(const CefRefPtr<CefFrame>& frame, int contextId, const CefV8Context::sQuery& query);
    void sendCancel(const CefRefPtr<CefFrame>& frame, int contextId, int requestId);

    const CefMessageRouterConfig mConfig;
    const CefString mQueryMessage;
    const CefString mCancelMessage;
    std::mutex mLock;
    int mLastRequestId = 0;
    // By context id and request id.
    std::map<std::pair<int, int>, CefV8Context::sQuery> mPending;

    IMPLEMENT_REFCOUNTING(CefMessageRouterRendererSide);
};
