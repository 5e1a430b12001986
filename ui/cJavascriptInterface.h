#pragma once

#include "host/text/Json.h"
#include "core/text/cString.h"

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

namespace zemUI {

// One function that pages may call through the JavaScript bridge.
struct sJavascriptFunction {
    // Takes the call's arguments and an error text to fill in; answers the
    // result.
    using Function = std::function<json11::Json(const json11::Json& args, zemCore::cString& error)>;

    Function function;
    // The page addresses allowed to call it; what an empty list admits is the
    // bridge's decision.
    std::vector<zemCore::cString> urlPatterns;
    // Only pages whose address has the scheme "https".
    bool secureOnly = false;
};

// The table of functions that an HTML pane's pages may call, by name
// (case-sensitive, ordinal order, each name once). Looking functions up,
// checking the caller's address and calling them is the bridge's work. The
// owners register and remove on the thread that makes and destroys them; no
// lock.
class cJavascriptInterface {
public:
    using FunctionTable = std::map<zemCore::cString, sJavascriptFunction>;

    cJavascriptInterface() = default;
    cJavascriptInterface(const cJavascriptInterface&) = delete;
    cJavascriptInterface& operator=(const cJavascriptInterface&) = delete;
    virtual ~cJavascriptInterface();

    // Registering a name again replaces its entry whole: no error, no merge.
    void registerFunction(const zemCore::cString& name, const sJavascriptFunction::Function& function,
                          const std::vector<zemCore::cString>& urlPatterns, bool secureOnly);
    // The number of entries removed: 0 or 1.
    std::size_t unregisterFunction(const zemCore::cString& name);

    const FunctionTable& getFunctions() const { return mFunctions; }

private:
    FunctionTable mFunctions;
};

}  // namespace zemUI
