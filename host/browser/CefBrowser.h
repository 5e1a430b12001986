#pragma once

#include "host/browser/CefBase.h"
#include "host/browser/CefTypes.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

// The library's browser, its host, frames, requests and the small callback
// objects they take, under the library's names. The back end implements the
// abstract ones; the calls are safe from any thread (work that needs the
// browser thread is posted there, the answer reads what is known now).

class CefBrowser;
class CefClient;
class CefFrame;

// A script dialog's, an authentication's or a certificate's answer.
class CefCallback : public virtual CefBaseRefCounted {
public:
    virtual void Continue() = 0;
    virtual void Cancel() = 0;
};

// Called back when an asynchronous operation of the library has finished.
class CefCompletionCallback : public virtual CefBaseRefCounted {
public:
    virtual void OnComplete() = 0;
};

// Receives a frame's source text, on the browser thread.
class CefStringVisitor : public virtual CefBaseRefCounted {
public:
    virtual void Visit(const CefString& string) = 0;
};

// Data a caller may attach to a new browser; no field is read here.
class CefDictionaryValue : public virtual CefBaseRefCounted {};

// A certificate's details; the layer passes none.
class CefSSLInfo : public virtual CefBaseRefCounted {};

// A request's bytes, for binary bridge queries.
class CefBinaryBuffer : public virtual CefBaseRefCounted {
public:
    virtual const void* GetData() const = 0;
    virtual std::size_t GetSize() const = 0;
};

// What a list holds at an index.
enum cef_value_type_t {
    VTYPE_INVALID = 0,
    VTYPE_NULL = 1,
    VTYPE_BOOL = 2,
    VTYPE_INT = 3,
    VTYPE_STRING = 5,
};
using CefValueType = cef_value_type_t;

// A list of plain values carried by a process message.
class CefListValue final : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefListValue> Create() { return CefRefPtr<CefListValue>(new CefListValue()); }

    std::size_t GetSize() const;
    // VTYPE_NULL for an index never set, VTYPE_INVALID past the end.
    CefValueType GetType(std::size_t index) const;
    // A wrong type or index reads as 0, false or an empty text.
    int GetInt(std::size_t index) const;
    bool GetBool(std::size_t index) const;
    CefString GetString(std::size_t index) const;
    void SetInt(std::size_t index, int value) { set(index, value); }
    void SetBool(std::size_t index, bool value) { set(index, value); }
    void SetString(std::size_t index, const CefString& value) { set(index, value); }

private:
    using Value = std::variant<std::monostate, int, bool, CefString>;

    CefListValue() = default;
    void set(std::size_t index, Value value);

    mutable std::mutex mLock;
    std::vector<Value> mValues;

    IMPLEMENT_REFCOUNTING(CefListValue);
};

// A named message between the browser and a render process.
class CefProcessMessage final : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefProcessMessage> Create(const CefString& name) {
        return CefRefPtr<CefProcessMessage>(new CefProcessMessage(name));
    }

    CefString GetName() const { return mName; }
    CefRefPtr<CefListValue> GetArgumentList() const { return mArguments; }

private:
    explicit CefProcessMessage(CefString name) : mName(std::move(name)), mArguments(CefListValue::Create()) {}

    const CefString mName;
    const CefRefPtr<CefListValue> mArguments;

    IMPLEMENT_REFCOUNTING(CefProcessMessage);
};

// A navigation request as OnBeforeBrowse sees it.
class CefRequest : public virtual CefBaseRefCounted {
public:
    virtual CefString GetURL() = 0;
};

// The storage of a set of browsers: cookies, caches, credentials.
class CefRequestContext : public virtual CefBaseRefCounted {
public:
    // Forgets the HTTP authentication credentials of the session; the
    // callback (may be null) runs on the browser thread when done.
    virtual void ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback> callback) = 0;
};

// A frame of a browser's page: the main document or an embedded one.
class CefFrame : public virtual CefBaseRefCounted {
public:
    virtual bool IsMain() = 0;
    // Unique among the frames of the process.
    virtual CefString GetIdentifier() = 0;
    // The address of the document the frame shows now.
    virtual CefString GetURL() = 0;
    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
    virtual void LoadURL(const CefString& url) = 0;
    // The source text arrives at the visitor on the browser thread.
    virtual void GetSource(CefRefPtr<CefStringVisitor> visitor) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void SelectAll() = 0;
    virtual void Delete() = 0;
    virtual void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) = 0;
};

class CefBrowserHost : public virtual CefBaseRefCounted {
public:
    // Asks for a browser showing `url` in a new child window of
    // windowInfo.parent_window; returns at once. The client hears of it in
    // OnAfterCreated on the browser thread. False when the library is not
    // initialised.
    static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                              const CefBrowserSettings& settings, CefRefPtr<CefDictionaryValue> extraInfo,
                              CefRefPtr<CefRequestContext> requestContext);

    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
    // The browser's own window; null once it is closed.
    virtual host::HWND GetWindowHandle() = 0;
    // The client's DoClose is asked first; force skips the page's unload
    // handlers.
    virtual void CloseBrowser(bool forceClose) = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual CefRefPtr<CefRequestContext> GetRequestContext() = 0;
};

class CefBrowser : public virtual CefBaseRefCounted {
public:
    virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
    virtual int GetIdentifier() = 0;
    virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
    virtual bool CanGoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Reload() = 0;
    virtual void ReloadIgnoreCache() = 0;
    virtual void StopLoad() = 0;
};

// One script context of a frame in a render process: the page's global
// object as far as the bridge uses it, functions installed by name.
class CefV8Context final : public virtual CefBaseRefCounted {
public:
    // The page's call of an installed query function: the request text and
    // the page's two answers.
    struct sQuery {
        CefString request;
        bool persistent = false;
        std::function<void(const CefString& response)> onSuccess;
        std::function<void(int code, const CefString& message)> onFailure;
    };
    // Answers the request id the page may cancel with.
    using QueryFunction = std::function<int(const sQuery& query)>;
    using CancelFunction = std::function<void(int requestId)>;

    static CefRefPtr<CefV8Context> Create(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame);

    CefRefPtr<CefBrowser> GetBrowser() const { return mBrowser; }
    CefRefPtr<CefFrame> GetFrame() const { return mFrame; }
    // Unique among the contexts of the process.
    int GetIdentifier() const { return mIdentifier; }

    void SetQueryFunction(const CefString& name, QueryFunction function);
    void SetCancelFunction(const CefString& name, CancelFunction function);
    // What the page finds under the name; empty when nothing is installed.
    QueryFunction GetQueryFunction(const CefString& name) const;
    CancelFunction GetCancelFunction(const CefString& name) const;

private:
    CefV8Context(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int identifier);

    const CefRefPtr<CefBrowser> mBrowser;
    const CefRefPtr<CefFrame> mFrame;
    const int mIdentifier;
    mutable std::mutex mLock;
    std::vector<std::pair<CefString, QueryFunction>> mQueryFunctions;
    std::vector<std::pair<CefString, CancelFunction>> mCancelFunctions;

    IMPLEMENT_REFCOUNTING(CefV8Context);
};
