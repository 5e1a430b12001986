#include "app/core/cJavascriptAPI.h"

#include "app/core/ApplicationIdentity.h"
#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cLumivor.h"
#include "app/core/cUIManager.h"

#include "ui/cJavascriptInterface.h"
#include "ui/cUIApplication.h"

#include "io/cURI.h"

#include "core/text/cString.h"

namespace Lumivor {

namespace {

using Arguments = const json11::Json&;
using zemCore::cString;

// The functions that this object removes again.
constexpr const char* kOwnFunctions[] = {"getProduct", "getProductIdentifier", "getProductName", "getProductVersion",
                                         "checkForUpdates"};

json11::Json text(const cString& value) {
    return json11::Json(value.toStdString());
}

json11::Json productIdentifier() {
    return text(getApplicationIdentifier());
}

// Empty without the product's application.
json11::Json productName() {
    const auto* application = cLumivor::getInstance();
    return text(application != nullptr ? application->getProductDisplayName() : cString());
}

json11::Json productVersion() {
    return text(getApplicationVersion().toString(1));
}

std::shared_ptr<cLessonView> lessonView() {
    const auto manager = uiManager();
    return manager ? manager->getLessonView() : nullptr;
}

void registerAction(zemUI::cJavascriptInterface& table, const char* name, void (*action)()) {
    table.registerFunction(
        cString(name),
        [action](Arguments, cString&) {
            action();
            return json11::Json();
        },
        {}, false);
}

}  // namespace

cJavascriptAPI::cJavascriptAPI(std::shared_ptr<zemUI::cJavascriptInterface> table) : mTable(std::move(table)) {
    zemUI::cJavascriptInterface& functions = *mTable;
    functions.registerFunction(
        cString("getProduct"),
        [](Arguments, cString&) {
            return json11::Json(json11::Json::object{
                {"version", productVersion()}, {"name", productName()}, {"identifier", productIdentifier()}});
        },
        {}, false);
    functions.registerFunction(cString("getProductIdentifier"), [](Arguments, cString&) { return productIdentifier(); },
                               {}, false);
    functions.registerFunction(cString("getProductName"), [](Arguments, cString&) { return productName(); }, {},
                               false);
    functions.registerFunction(cString("getProductVersion"), [](Arguments, cString&) { return productVersion(); },
                               {}, false);
    registerAction(functions, "showCEFCredits", [] {
        if (const auto lesson = lessonView())
            getApplicationParts().openURL(*lesson, zemIO::cURI(cString("about:credits"), true));
    });
    registerAction(functions, "indexLoaded", [] {
        if (const auto lesson = lessonView())
            getApplicationParts().indexLoaded(*lesson);
    });
    registerAction(functions, "checkForUpdates", [] {
        if (auto* application = zemUI::getUIApplication())
            application->checkForUpdatesWithUI();
    });
}

cJavascriptAPI::~cJavascriptAPI() {
    for (const char* name : kOwnFunctions)
        mTable->unregisterFunction(cString(name));
}

}  // namespace Lumivor
