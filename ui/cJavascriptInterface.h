#pragma once

#include "io/cURI.h"

#include "core/text/cString.h"

#include "host/text/Json.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zemUI {

// One function that pages may call through the JavaScript bridge.
struct sJavascriptFunction {
    // Takes the call's arguments and an error text to fill in; answers the
    // result.
    using Function = std::function<json11::Json(const json11::Json& args, zemCore::cString& error)>;

    Function function;
    // Host patterns of the pages allowed to call it (zemIO::cURI::
    // matchesHostPattern); an empty list admits every page.
    std::vector<zemCore::cString> urlPatterns;
    // Only pages whose address has the scheme "https".
    bool secureOnly = false;
    // Set for a function that reads or changes the user's data: file pages
    // inside this folder (native path; empty: none) may call it, and
    // otherwise only https pages of the origins its patterns name (host
    // pattern and port, 443 when the pattern writes none:
    // zemIO::cURI::matchesOriginPattern), none with no patterns.
    std::optional<zemCore::cString> userDataFolder;
};

// The table of functions that an HTML pane's pages may call, by name
// (case-sensitive, ordinal order, each name once), and the test of the
// calling page's address. The owners register and remove on the main
// thread, where the bridge also looks functions up and calls them; no lock.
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
    // For a function that reads or changes the user's data (see
    // sJavascriptFunction::userDataFolder); replaces an entry of the name too.
    void registerUserDataFunction(const zemCore::cString& name, const sJavascriptFunction::Function& function,
                                  const zemCore::cString& localFolder,
                                  const std::vector<zemCore::cString>& hostPatterns);
    // The number of entries removed: 0 or 1.
    std::size_t unregisterFunction(const zemCore::cString& name);

    // Whether the table holds the name and the page at uri may call it.
    bool canCall(const zemCore::cString& name, const zemIO::cURI& uri) const;
    // The function's result, or the number 0 with the error text untouched
    // when canCall answers false.
    json11::Json callFunction(const zemCore::cString& name, const json11::Json& args, const zemIO::cURI& uri,
                              zemCore::cString& errorText) const;
    // The address of the page whose call runs now, for a function whose
    // answer depends on who asks; empty outside a call.
    const zemIO::cURI& getCallingPage() const { return mCallingPage; }
    // The secure-only rule (the scheme "https", ignoring case), then the
    // patterns in order; for a user-data function the folder rule first.
    static bool isAllowed(const zemIO::cURI& uri, const sJavascriptFunction& entry);

    const FunctionTable& getFunctions() const { return mFunctions; }

private:
    FunctionTable mFunctions;
    mutable zemIO::cURI mCallingPage;
};

}  // namespace zemUI
