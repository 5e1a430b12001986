#include "host/browser/CefMessageRouter.h"

#include "host/browser/CefApp.h"

#include <algorithm>
#include <utility>

namespace {

// The messages' argument layout. Query: context, request, text, persistent.
// Cancel: context, request (-1: all of the context). Answer: context,
// request, success, response, error code, error text.
enum : std::size_t { kContext = 0, kRequest = 1, kText = 2, kPersistent = 3, kSuccess = 2, kResponse = 3, kCode = 4,
                     kMessage = 5 };

// Answers from any thread, once, through the browser thread.
class cQueryCallback final : public CefMessageRouterBrowserSide::Callback {
public:
    cQueryCallback(CefRefPtr<CefMessageRouterBrowserSide> router, std::int64_t queryId)
        : mRouter(std::move(router)), mQueryId(queryId) {}

    void Success(const CefString& response) override { deliver(true, response, 0, CefString()); }
    void Failure(int errorCode, const CefString& errorMessage) override {
        deliver(false, CefString(), errorCode, errorMessage);
    }

private:
    void deliver(bool success, const CefString& response, int errorCode, const CefString& errorMessage) {
        auto task = [router = mRouter, queryId = mQueryId, success, response, errorCode, errorMessage] {
            router->answer(queryId, success, response, errorCode, errorMessage);
        };
        if (CefCurrentlyOn(TID_UI))
            task();
        else
            CefPostTask(TID_UI, std::move(task));
    }

    const CefRefPtr<CefMessageRouterBrowserSide> mRouter;
    const std::int64_t mQueryId;

    IMPLEMENT_REFCOUNTING(cQueryCallback);
};

}  // namespace

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(const CefMessageRouterConfig& config) {
    return CefRefPtr<CefMessageRouterBrowserSide>(new CefMessageRouterBrowserSide(config));
}

CefMessageRouterBrowserSide::CefMessageRouterBrowserSide(const CefMessageRouterConfig& config)
    : mConfig(config),
      mQueryMessage(config.js_query_function.ToString() + "Msg"),
      mCancelMessage(config.js_cancel_function.ToString() + "Msg") {}

bool CefMessageRouterBrowserSide::AddHandler(Handler* handler, bool first) {
    if (handler == nullptr || std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
        return false;
    mHandlers.insert(first ? mHandlers.begin() : mHandlers.end(), handler);
    return true;
}

bool CefMessageRouterBrowserSide::RemoveHandler(Handler* handler) {
    const auto found = std::find(mHandlers.begin(), mHandlers.end(), handler);
    if (found == mHandlers.end())
        return false;
    mHandlers.erase(found);
    cancelWhere([handler](const sPending& pending) { return pending.handler == handler; }, true);
    return true;
}

void CefMessageRouterBrowserSide::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
    const CefString frameId = frame->GetIdentifier();
    cancelWhere([&](const sPending& pending) { return pending.frame->GetIdentifier() == frameId; }, false);
}

void CefMessageRouterBrowserSide::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) {
    const int browserId = browser->GetIdentifier();
    cancelWhere([&](const sPending& pending) { return pending.browser->GetIdentifier() == browserId; }, false);
}

void CefMessageRouterBrowserSide::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
    OnRenderProcessTerminated(browser);
}

bool CefMessageRouterBrowserSide::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                           CefProcessId sourceProcess,
                                                           CefRefPtr<CefProcessMessage> message) {
    const CefString name = message->GetName();
    const auto arguments = message->GetArgumentList();
    if (name == mQueryMessage) {
        handleQuery(browser, frame, arguments->GetInt(kContext), arguments->GetInt(kRequest),
                    arguments->GetString(kText), arguments->GetBool(kPersistent));
        return true;
    }
    if (name == mCancelMessage) {
        handleCancel(browser, arguments->GetInt(kContext), arguments->GetInt(kRequest));
        return true;
    }
    return false;
}

void CefMessageRouterBrowserSide::handleQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int contextId,
                                              int requestId, const CefString& request, bool persistent) {
    const std::int64_t queryId = ++mLastQueryId;
    mPending[queryId] = sPending{browser, frame, contextId, requestId, persistent, nullptr};
    // A handler may add or remove handlers while it is asked.
    const std::vector<Handler*> handlers = mHandlers;
    for (Handler* handler : handlers) {
        if (std::find(mHandlers.begin(), mHandlers.end(), handler) == mHandlers.end())
            continue;
        mPending[queryId].handler = handler;
        CefRefPtr<Callback> callback(new cQueryCallback(CefRefPtr<CefMessageRouterBrowserSide>(this), queryId));
        if (handler->OnQuery(browser, frame, queryId, request, persistent, callback))
            return;
        // A handler that did not take the query answered nothing.
        if (const auto pending = mPending.find(queryId); pending != mPending.end())
            pending->second.handler = nullptr;
        else
            return;
    }
    mPending.erase(queryId);
    sendAnswer(frame, mQueryMessage, contextId, requestId, false, CefString(), kCanceledCode, kCanceledMessage);
}

void CefMessageRouterBrowserSide::handleCancel(CefRefPtr<CefBrowser> browser, int contextId, int requestId) {
    const int browserId = browser->GetIdentifier();
    cancelWhere(
        [&](const sPending& pending) {
            return pending.browser->GetIdentifier() == browserId && pending.contextId == contextId &&
                   (requestId == -1 || pending.requestId == requestId);
        },
        false);
}

void CefMessageRouterBrowserSide::answer(std::int64_t queryId, bool success, const CefString& response, int errorCode,
                                         const CefString& errorMessage) {
    const auto found = mPending.find(queryId);
    // Answered, cancelled, or not taken (a refusing handler's callback).
    if (found == mPending.end() || found->second.handler == nullptr)
        return;
    const sPending pending = found->second;
    if (!success || !pending.persistent)
        mPending.erase(found);
    sendAnswer(pending.frame, mQueryMessage, pending.contextId, pending.requestId, success, response, errorCode,
               errorMessage);
}

template <typename Predicate>
void CefMessageRouterBrowserSide::cancelWhere(Predicate matches, bool tellPage) {
    std::vector<std::pair<std::int64_t, sPending>> cancelled;
    for (auto entry = mPending.begin(); entry != mPending.end();) {
        if (matches(entry->second)) {
            cancelled.emplace_back(entry->first, std::move(entry->second));
            entry = mPending.erase(entry);
        } else {
            ++entry;
        }
    }
    for (const auto& [queryId, pending] : cancelled) {
        if (pending.handler != nullptr)
            pending.handler->OnQueryCanceled(pending.browser, pending.frame, queryId);
        if (tellPage)
            sendAnswer(pending.frame, mQueryMessage, pending.contextId, pending.requestId, false, CefString(),
                       kCanceledCode, kCanceledMessage);
    }
}

void CefMessageRouterBrowserSide::sendAnswer(const CefRefPtr<CefFrame>& frame, const CefString& messageName,
                                             int contextId, int requestId, bool success, const CefString& response,
                                             int errorCode, const CefString& errorMessage) {
    auto message = CefProcessMessage::Create(messageName);
    auto arguments = message->GetArgumentList();
    arguments->SetInt(kContext, contextId);
    arguments->SetInt(kRequest, requestId);
    arguments->SetBool(kSuccess, success);
    arguments->SetString(kResponse, response);
    arguments->SetInt(kCode, errorCode);
    arguments->SetString(kMessage, errorMessage);
    frame->SendProcessMessage(PID_RENDERER, message);
}

CefRefPtr<CefMessageRouterRendererSide> CefMessageRouterRendererSide::Create(const CefMessageRouterConfig& config) {
    return CefRefPtr<CefMessageRouterRendererSide>(new CefMessageRouterRendererSide(config));
}

CefMessageRouterRendererSide::CefMessageRouterRendererSide(const CefMessageRouterConfig& config)
    : mConfig(config),
      mQueryMessage(config.js_query_function.ToString() + "Msg"),
      mCancelMessage(config.js_cancel_function.ToString() + "Msg") {}

void CefMessageRouterRendererSide::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                    CefRefPtr<CefV8Context> context) {
    const CefRefPtr<CefMessageRouterRendererSide> self(this);
    const int contextId = context->GetIdentifier();
    context->SetQueryFunction(mConfig.js_query_function, [self, frame, contextId](const CefV8Context::sQuery& query) {
        return self->sendQuery(frame, contextId, query);
    });
    context->SetCancelFunction(mConfig.js_cancel_function, [self, frame, contextId](int requestId) {
        self->sendCancel(frame, contextId, requestId);
    });
}

void CefMessageRouterRendererSide::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                     CefRefPtr<CefV8Context> context) {
    const int contextId = context->GetIdentifier();
    bool hadPending = false;
    {
        std::lock_guard held(mLock);
        for (auto entry = mPending.begin(); entry != mPending.end();) {
            if (entry->first.first == contextId) {
                hadPending = true;
                entry = mPending.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    if (hadPending) {
        auto message = CefProcessMessage::Create(mCancelMessage);
        message->GetArgumentList()->SetInt(kContext, contextId);
        message->GetArgumentList()->SetInt(kRequest, -1);
        frame->SendProcessMessage(PID_BROWSER, message);
    }
}

bool CefMessageRouterRendererSide::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                            CefProcessId sourceProcess,
                                                            CefRefPtr<CefProcessMessage> message) {
    if (message->GetName() != mQueryMessage)
        return false;
    const auto arguments = message->GetArgumentList();
    const std::pair key(arguments->GetInt(kContext), arguments->GetInt(kRequest));
    const bool success = arguments->GetBool(kSuccess);
    CefV8Context::sQuery query;
    {
        std::lock_guard held(mLock);
        const auto found = mPending.find(key);
        // The context went, or the page cancelled the query.
        if (found == mPending.end())
            return true;
        query = found->second;
        if (!success || !query.persistent)
            mPending.erase(found);
    }
    if (success) {
        if (query.onSuccess)
            query.onSuccess(arguments->GetString(kResponse));
    } else if (query.onFailure) {
        query.onFailure(arguments->GetInt(kCode), arguments->GetString(kMessage));
    }
    return true;
}

int CefMessageRouterRendererSide::sendQuery(const CefRefPtr<CefFrame>& frame, int contextId,
                                            const CefV8Context::sQuery& query) {
    int requestId = 0;
    {
        std::lock_guard held(mLock);
        requestId = ++mLastRequestId;
        mPending[{contextId, requestId}] = query;
    }
    auto message = CefProcessMessage::Create(mQueryMessage);
    auto arguments = message->GetArgumentList();
    arguments->SetInt(kContext, contextId);
    arguments->SetInt(kRequest, requestId);
    arguments->SetString(kText, query.request);
    arguments->SetBool(kPersistent, query.persistent);
    frame->SendProcessMessage(PID_BROWSER, message);
    return requestId;
}

void CefMessageRouterRendererSide::sendCancel(const CefRefPtr<CefFrame>& frame, int contextId, int requestId) {
    {
        std::lock_guard held(mLock);
        if (mPending.erase({contextId, requestId}) == 0)
            return;
    }
    auto message = CefProcessMessage::Create(mCancelMessage);
    message->GetArgumentList()->SetInt(kContext, contextId);
    message->GetArgumentList()->SetInt(kRequest, requestId);
    frame->SendProcessMessage(PID_BROWSER, message);
}
