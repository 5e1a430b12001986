#pragma once

#include "host/browser/CefBrowser.h"
#include "host/browser/webkit/cWebKitBrowserEngine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace host::webkit {

class cWebKitBrowser;

// A frame of a browser as the program sees it. The main frame of the
// browser reads the view's address; a frame that sent a process message
// carries the address its web process gave with it. Any thread; the work
// goes to the browser thread, where the browser is looked up by id.
class cWebKitFrame final : public CefFrame {
public:
    cWebKitFrame(std::weak_ptr<cWebKitBrowserEngine> engine, int browserId, std::uint64_t pageFrameId, bool isMain,
                 CefString identifier, std::string url);

    bool IsMain() override { return mIsMain; }
    CefString GetIdentifier() override { return mIdentifier; }
    CefString GetURL() override;
    CefRefPtr<CefBrowser> GetBrowser() override;
    void LoadURL(const CefString& url) override;
    void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
    void Cut() override { editingCommand("Cut"); }
    void Copy() override { editingCommand("Copy"); }
    void Paste() override { editingCommand("Paste"); }
    void SelectAll() override { editingCommand("SelectAll"); }
    void Delete() override { editingCommand("Delete"); }
    void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override;

private:
    void editingCommand(const char* command);
    void onBrowser(std::function<void(cWebKitBrowser& browser)> work);

    const std::weak_ptr<cWebKitBrowserEngine> mEngine;
    const int mBrowserId;
    const std::uint64_t mPageFrameId;  // 0: the page's main frame
    const bool mIsMain;
    const CefString mIdentifier;
    const std::string mUrl;  // empty: the view's

    IMPLEMENT_REFCOUNTING(cWebKitFrame);
};

}  // namespace host::webkit
