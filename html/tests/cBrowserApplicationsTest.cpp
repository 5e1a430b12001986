#include "html/cHTMLBrowserApplicationMaker.h"
#include "html/cHTMLBrowserRuntime.h"
#include "html/cHTMLPaneCEFApp.h"
#include "html/cHTMLPaneCEFRendererApp.h"
#include "html/tests/HTMLPaneTestSupport.h"

#include "platform/win32/ProcessEntry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace htmlTesting {
namespace {

using State = host::cFakePageQuery::State;
using zemCore::cString;

// What every page has been given, character for character.
constexpr const char* kPageScript =
    "var zemAPI;if( !zemAPI )zemAPI = {};(function() {zemAPI.createPromise = function( name, args ) {return new Promise( function( resolve, reject ) {if( window.cefQuery != undefined ) {window.cefQuery( {request: JSON.stringify( { name: name, args : args } ),onSuccess : function( result ) { resolve( JSON.parse( result ) ); },onFailure : reject} );}} );};})();";

bool holds(const std::vector<std::string>& commandLine, const std::string& argument) {
    return std::find(commandLine.begin(), commandLine.end(), argument) != commandLine.end();
}

CefRefPtr<CefApp> libraryApplication(const std::shared_ptr<zemUI::cBrowserApplication>& application) {
    const auto* ours = dynamic_cast<const zemUI::cHTMLBrowserApplication*>(application.get());
    return ours != nullptr ? ours->getApplication() : nullptr;
}

// The program as the process entry runs it, on the fake: the maker's
// objects through the runtime, a render process given the renderer
// application by its "type"; a page then calls the pane's function.
TEST(cBrowserApplicationsTest, TheEntrysObjectsRunTheLibraryAndGivePagesTheBridge) {
    cPaneWindow window(nullptr, false);
    window.engine->addPage("https://lesson.test/", host::sFakePage{"Lesson", {}, 200, ERR_NONE, ERR_NONE, ""});
    zemUI::cHTMLBrowserApplicationMaker maker;
    zemUI::cHTMLBrowserRuntime runtime(window.engine);
    std::vector<std::string> childApplications;
    window.engine->setRendererEntry([&](const std::vector<std::string>& argv) {
        std::vector<cString> arguments;
        for (const auto& argument : argv)
            arguments.emplace_back(argument);
        const auto application = zemUI::browserProcessType(arguments).equals(cString("renderer"))
                                     ? maker.makeRenderProcessApplication()
                                     : nullptr;
        const auto libraryApp = libraryApplication(application);
        childApplications.push_back(libraryApp && libraryApp->GetRenderProcessHandler() ? "renderer" : "none");
        return runtime.executeProcess(arguments, application);
    });

    // The program itself is no sub-process.
    EXPECT_LT(runtime.executeProcess({cString("lumivor")}, nullptr), 0);
    zemUI::sBrowserSettings settings;
    settings.locale = cString("de");
    settings.acceptLanguageList = cString("de,en");
    settings.cachePath = cString("/cache/cef_cache_Quillmere");
    settings.rootCachePath = settings.cachePath;
    const auto browserApplication = maker.makeBrowserProcessApplication();
    ASSERT_TRUE(runtime.initialize({cString("lumivor"), cString("-locale"), cString("de")}, settings,
                                   browserApplication));
    const CefSettings recorded = window.engine->startSettings();
    EXPECT_FALSE(recorded.no_sandbox);
    EXPECT_TRUE(recorded.multi_threaded_message_loop);
    EXPECT_FALSE(recorded.windowless_rendering_enabled);
    EXPECT_TRUE(recorded.command_line_args_disabled);
    EXPECT_EQ(recorded.locale, CefString("de"));
    EXPECT_EQ(recorded.accept_language_list, CefString("de,en"));
    EXPECT_EQ(recorded.cache_path, CefString("/cache/cef_cache_Quillmere"));
    EXPECT_EQ(recorded.root_cache_path, CefString("/cache/cef_cache_Quillmere"));
    EXPECT_EQ(recorded.log_severity, 99);
    EXPECT_TRUE(holds(window.engine->browserCommandLine(), "--enable-system-flash"));

    auto pane = window.addPane();
    pane->registerFunction(
        "getProductName", [](const json11::Json&, cString&) { return json11::Json("Quillmere"); }, {}, false);
    pane->loadURL(uri("https://lesson.test/"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    window.settle();

    const auto children = window.engine->childCommandLines();
    ASSERT_FALSE(children.empty());
    for (const auto& child : children)
        EXPECT_TRUE(holds(child, "--enable-system-flash") && holds(child, "--type=renderer"));
    EXPECT_EQ(childApplications, std::vector<std::string>(children.size(), "renderer"));
    const auto extensions = window.engine->extensions();
    ASSERT_EQ(extensions.size(), children.size());
    EXPECT_EQ(extensions.front(), (std::pair<std::string, std::string>{"v8/zemAPI", kPageScript}));
    EXPECT_EQ(extensions.front().second.size(), 356u);

    // What the script sends for zemAPI.createPromise("getProductName").
    const auto query = window.engine->query(window.onlyBrowser(), "https://lesson.test/", R"({"name":"getProductName"})");
    ASSERT_TRUE(window.pumpUntil([&] { return query->state() != State::Pending; }));
    EXPECT_EQ(query->state(), State::Succeeded);
    EXPECT_EQ(query->text(), R"("Quillmere")");

    window.root->setDisplayable(false);
    ASSERT_TRUE(window.pumpUntil([&] { return window.engine->openBrowsers().empty(); }));
    runtime.shutdown();
    EXPECT_FALSE(CefPostTask(TID_UI, [] {}));
}

// A frame that keeps what the page side sends the browser process.
class cMessageFrame final : public CefFrame {
public:
    bool IsMain() override { return true; }
    CefString GetIdentifier() override { return "frame"; }
    CefString GetURL() override { return "https://lesson.test/"; }
    CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
    void LoadURL(const CefString&) override {}
    void GetSource(CefRefPtr<CefStringVisitor>) override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void SelectAll() override {}
    void Delete() override {}
    void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override {
        if (target == PID_BROWSER)
            ++sent;
    }

    int sent = 0;

private:
    IMPLEMENT_REFCOUNTING(cMessageFrame);
};

// The two objects answer the library as their process needs; the renderer
// application's router sees each context come and go.
TEST(cBrowserApplicationsTest, EachObjectAnswersForItsOwnProcess) {
    zemUI::cHTMLBrowserApplicationMaker maker;
    const auto browserApp = libraryApplication(maker.makeBrowserProcessApplication());
    const auto rendererApp = libraryApplication(maker.makeRenderProcessApplication());
    ASSERT_TRUE(browserApp && rendererApp);
    const auto browserHandler = browserApp->GetBrowserProcessHandler();
    ASSERT_TRUE(browserHandler);
    EXPECT_FALSE(browserApp->GetRenderProcessHandler());
    EXPECT_FALSE(browserApp->GetResourceBundleHandler());
    EXPECT_FALSE(browserHandler->GetDefaultClient());
    auto relaunch = CefCommandLine::CreateCommandLine();
    relaunch->InitFromArgv(std::vector<std::string>{"lumivor", "--url=x-kvr://open"});
    EXPECT_TRUE(browserHandler->OnAlreadyRunningAppRelaunch(relaunch, "/home"));
    EXPECT_TRUE(browserHandler->OnAlreadyRunningAppRelaunch(CefCommandLine::CreateCommandLine(), CefString()));
    // Whatever the process type.
    auto gpu = CefCommandLine::CreateCommandLine();
    gpu->InitFromArgv(std::vector<std::string>{"lumivor", "--type=gpu-process"});
    browserApp->OnBeforeCommandLineProcessing("gpu-process", gpu);
    EXPECT_TRUE(gpu->HasSwitch("enable-system-flash"));

    const auto renderHandler = rendererApp->GetRenderProcessHandler();
    ASSERT_TRUE(renderHandler);
    EXPECT_FALSE(rendererApp->GetBrowserProcessHandler());
    auto renderer = CefCommandLine::CreateCommandLine();
    renderer->InitFromArgv(std::vector<std::string>{"lumivor", "--type=renderer"});
    rendererApp->OnBeforeCommandLineProcessing("renderer", renderer);
    EXPECT_EQ(renderer->GetArgv(), (std::vector<std::string>{"lumivor", "--type=renderer"}));

    // Outside a render process the extension is refused; the router is made.
    renderHandler->OnWebKitInitialized();
    CefRefPtr<cMessageFrame> frame(new cMessageFrame());
    const auto context = CefV8Context::Create(nullptr, frame);
    renderHandler->OnContextCreated(nullptr, frame, context);
    const auto query = context->GetQueryFunction("cefQuery");
    ASSERT_TRUE(query);
    EXPECT_TRUE(context->GetCancelFunction("cefQueryCancel"));
    query(CefV8Context::sQuery{R"({"name":"getProductName"})", false, nullptr, nullptr});
    EXPECT_EQ(frame->sent, 1);
    // The released context's pending query is cancelled in the browser process.
    renderHandler->OnContextReleased(nullptr, frame, context);
    EXPECT_EQ(frame->sent, 2);
    EXPECT_FALSE(renderHandler->OnProcessMessageReceived(nullptr, frame, PID_BROWSER,
                                                         CefProcessMessage::Create("somebodyElses")));
}

}  // namespace
}  // namespace htmlTesting
