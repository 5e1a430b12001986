#pragma once

#include <memory>

namespace zemUI {
class cJavascriptInterface;
}

namespace Lumivor {

// The application's own functions on an HTML pane's function table, for
// lesson pages: "getProduct" (an object of "identifier", "name" and
// "version"), "getProductIdentifier", "getProductName" (string 418 in the
// interface language), "getProductVersion", and the actions
// "showCEFCredits" (the lesson view opens "about:credits"), "indexLoaded"
// (the lesson view's index-loaded operation) and "checkForUpdates" (the
// updater's check with its own questions, when it is enabled), which answer
// null. Any page of the pane may call them: none reads or changes the
// user's data. They ignore their arguments and set no error.
//
// The lesson view makes one for its pane and keeps it as long as the pane.
// Main thread, where the bridge calls the functions too.
class cJavascriptAPI {
public:
    // Registers the seven functions.
    explicit cJavascriptAPI(std::shared_ptr<zemUI::cJavascriptInterface> table);
    // Removes all but "showCEFCredits" and "indexLoaded", which keep
    // working without this object.
    virtual ~cJavascriptAPI();
    cJavascriptAPI(const cJavascriptAPI&) = delete;
    cJavascriptAPI& operator=(const cJavascriptAPI&) = delete;

private:
    std::shared_ptr<zemUI::cJavascriptInterface> mTable;
};

}  // namespace Lumivor
