#pragma once

#include "platform/win32/cBrowserRuntime.h"

#include <memory>

namespace host {
class cBrowserEngine;
}

namespace zemUI {

// The process entry's browser runtime over the browser layer: the entry's
// arguments become the library's (the program first), its settings the
// library's, and the application objects those of
// cHTMLBrowserApplicationMaker (any other counts as none). The back end that
// does the browsing is the program's choice, given here. Main thread.
class cHTMLBrowserRuntime final : public cBrowserRuntime {
public:
    explicit cHTMLBrowserRuntime(std::shared_ptr<host::cBrowserEngine> engine) : mEngine(std::move(engine)) {}

    // CefExecuteProcess.
    std::int32_t executeProcess(const std::vector<zemCore::cString>& arguments,
                                std::shared_ptr<cBrowserApplication> application) override;
    // CefInitialize with the settings and the engine.
    bool initialize(const std::vector<zemCore::cString>& arguments, const sBrowserSettings& settings,
                    std::shared_ptr<cBrowserApplication> application) override;
    // CefShutdown.
    void shutdown() override;

private:
    const std::shared_ptr<host::cBrowserEngine> mEngine;
};

}  // namespace zemUI
