/*
 * Turns the process entry's arguments, settings and application object into the browser library's
 * types and passes them on to its execute, initialize and shutdown calls. The library gets bare
 * pointers to the arguments, so each call keeps a local cMainArguments that owns the texts until
 * the library returns.
 */
#include "html/cHTMLBrowserRuntime.h"

#include "html/cHTMLBrowserApplicationMaker.h"

#include "host/browser/CefApp.h"
#include "host/browser/cBrowserEngine.h"

#include <string>

namespace zemUI {

namespace {

// The arguments as the library reads a process's: UTF-8, with the array of
// pointers alive as long as this object.
class cMainArguments {
public:
    explicit cMainArguments(const std::vector<zemCore::cString>& arguments) {
        for (const auto& argument : arguments)
            mTexts.push_back(argument.toStdString());
        // Pointers are taken in a second loop, once all texts are in place: a growing vector moves
        // its strings, and a short string keeps its characters inside the moved object.
        for (auto& text : mTexts)
            mPointers.push_back(text.data());
        // The array ends with a null pointer as argv does, but the count leaves it out: two
        // arguments give three pointers and a count of 2.
        mPointers.push_back(nullptr);
    }

    CefMainArgs args() { return CefMainArgs(static_cast<int>(mTexts.size()), mPointers.data()); }

private:
    std::vector<std::string> mTexts;
    std::vector<char*> mPointers;
};

CefRefPtr<CefApp> libraryApplication(const std::shared_ptr<cBrowserApplication>& application) {
    // The cast gives null both for a null application and for one of another class.
    const auto* ours = dynamic_cast<const cHTMLBrowserApplication*>(application.get());
    return ours != nullptr ? ours->getApplication() : nullptr;
}

}  // namespace

std::int32_t cHTMLBrowserRuntime::executeProcess(const std::vector<zemCore::cString>& arguments,
                                                 std::shared_ptr<cBrowserApplication> application) {
    cMainArguments mainArguments(arguments);
    // The library runs a child process to its end here and returns its exit code; in the browser
    // process it returns -1 at once.
    return CefExecuteProcess(mainArguments.args(), libraryApplication(application), nullptr);
}

bool cHTMLBrowserRuntime::initialize(const std::vector<zemCore::cString>& arguments,
                                     const sBrowserSettings& settings,
                                     std::shared_ptr<cBrowserApplication> application) {
    CefSettings librarySettings;
    librarySettings.no_sandbox = settings.noSandbox;
    librarySettings.multi_threaded_message_loop = settings.multiThreadedMessageLoop;
    librarySettings.windowless_rendering_enabled = settings.windowlessRenderingEnabled;
    librarySettings.command_line_args_disabled = settings.commandLineArgumentsDisabled;
    librarySettings.locale = CefString(settings.locale.toStdString());
    librarySettings.accept_language_list = CefString(settings.acceptLanguageList.toStdString());
    librarySettings.cache_path = CefString(settings.cachePath.toStdString());
    librarySettings.root_cache_path = CefString(settings.rootCachePath.toStdString());
    librarySettings.log_severity = settings.logSeverity;
    librarySettings.engine = mEngine;
    cMainArguments mainArguments(arguments);
    return CefInitialize(mainArguments.args(), librarySettings, libraryApplication(application), nullptr);
}

void cHTMLBrowserRuntime::shutdown() {
    CefShutdown();
}

}  // namespace zemUI
