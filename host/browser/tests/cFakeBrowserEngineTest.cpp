/*
 * Checks the fake browser engine against the callback order, window handling and shutdown
 * behaviour that the other browser tests build on. Tests script pages into the engine, open a
 * browser through the public calls and compare the rows that a recording client wrote on the way.
 * Engine calls that play the user or the page, such as following a link or raising a prompt,
 * return futures that the test awaits. Since callbacks arrive on the browser thread, a test
 * settles the library before it reads the rows.
 */
#include "host/browser/cFakeBrowserEngine.h"

#include "host/browser/tests/BrowserTestSupport.h"
#include "host/testing/BrowserApplications.h"
#include "host/window/windowPos.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>


namespace browserTesting {
namespace {

using Rows = std::vector<std::string>;

// Sets up the pages the tests navigate between. The two error fields act at different points:
// "down" fails after the load has started, "cert" before it starts, so its rows hold no "start".
// Only b has a sub-frame, and "next" is reached by a link inside that frame.
void scriptPages(host::cFakeBrowserEngine& engine) {
    engine.addPage("https://a.test/", host::sFakePage{"A", {}, 200, ERR_NONE, ERR_NONE, "<p>a</p>"});
    engine.addPage("https://b.test/", host::sFakePage{"B", {"https://frame.test/"}, 200, ERR_NONE, ERR_NONE, ""});
    engine.addPage("https://frame.test/", host::sFakePage{"F", {}, 200, ERR_NONE, ERR_NONE, ""});
    engine.addPage("https://frame.test/next", host::sFakePage{"G", {}, 200, ERR_NONE, ERR_NONE, ""});
    engine.addPage("https://down.test/", host::sFakePage{"", {}, 0, ERR_CONNECTION_REFUSED, ERR_NONE, ""});
    engine.addPage("https://cert.test/", host::sFakePage{"", {}, 200, ERR_NONE, ERR_CERT_AUTHORITY_INVALID, ""});
}

// Each scenario starts from a browser that has shown a, then b (with its
// frame), and records the callbacks of one action.
TEST(cFakeBrowserEngineTest, CallbacksComeInTheLibrarysOrder) {
    struct sScenario {
        const char* name;
        std::function<void(const CefRefPtr<CefBrowser>&, cRecordingClient&, cScopedBrowserLibrary&)> action;
        Rows rows;
    };
    // The digits after "loading" are the flags is loading, can go back, can go forward. From b
    // with a behind it, a new load gives 110 and ends with 010. Going back gives 110 and ends with
    // 001, since b now lies ahead; going forward gives 101 and ends with 010 again.
    const std::vector<sScenario> scenarios{
        {"main-frame navigation",
         [](const auto& browser, auto&, auto&) { browser->GetMainFrame()->LoadURL("https://a.test/"); },
         {"browse main https://a.test/", "loading 110", "start main https://a.test/", "end main https://a.test/ 200",
          "title A", "loading 010"}},
        {"sub-frame link",
         [](const auto& browser, auto&, auto& library) {
             // A navigation inside a sub-frame brings neither "loading" nor "title" rows; those
             // belong to the main frame's load.
             EXPECT_TRUE(await(library.engine->followLink(browser->GetIdentifier(), "https://frame.test/",
                                                 "https://frame.test/next")));
         },
         {"browse sub https://frame.test/next", "start sub https://frame.test/next",
          "end sub https://frame.test/next 200"}},
        {"navigation refused in OnBeforeBrowse",
         [](const auto& browser, auto& client, auto&) {
             // The client records the question before it refuses, so the "browse" row stands alone
             // and no load begins.
             client.refuse("https://a.test/");
             browser->GetMainFrame()->LoadURL("https://a.test/");
         },
         {"browse main https://a.test/"}},
        {"back, then forward",
         [](const auto& browser, auto&, auto& library) {
             browser->GoBack();
             // Lets the way back finish first; otherwise going forward would abort it and the rows
             // would differ.
             library.settle();
             browser->GoForward();
         },
         {"browse main https://a.test/", "loading 110", "start main https://a.test/", "end main https://a.test/ 200",
          "title A", "loading 001", "browse main https://b.test/", "loading 101", "start main https://b.test/",
          "end main https://b.test/ 200", "title B", "browse sub https://frame.test/", "start sub https://frame.test/",
          "end sub https://frame.test/ 200", "loading 010"}},
        {"a newer load aborts the one in progress",
         [](const auto& browser, auto&, auto&) {
             // Both asked in one task, so that the second comes before the
             // first's next step.
             CefPostTask(TID_UI, [browser] {
                 browser->GetMainFrame()->LoadURL("https://a.test/");
                 // This aborts the load of a before its "start" row: a ends with -3 (ERR_ABORTED),
                 // "loading 110" comes a second time, and down.test then fails with -102
                 // (ERR_CONNECTION_REFUSED).
                 browser->GetMainFrame()->LoadURL("https://down.test/");
             });
         },
         {"browse main https://a.test/", "loading 110", "browse main https://down.test/",
          "error main https://a.test/ -3", "loading 110", "start main https://down.test/",
          "error main https://down.test/ -102", "loading 010"}},
        {"error page",
         [](const auto& browser, auto&, auto&) { browser->GetMainFrame()->LoadURL("https://down.test/"); },
         {"browse main https://down.test/", "loading 110", "start main https://down.test/",
          "error main https://down.test/ -102", "loading 010"}},
        {"certificate refused",
         [](const auto& browser, auto&, auto&) { browser->GetMainFrame()->LoadURL("https://cert.test/"); },
         {"browse main https://cert.test/", "loading 110", "error main https://cert.test/ -202", "loading 010"}},
        {"close with a load in progress",
         [](const auto& browser, auto&, auto&) {
             CefPostTask(TID_UI, [browser] {
                 // Loading and closing in one task puts the close ahead of the load's next step.
                 // Unlike a newer load, the close brings no -3 row for the abandoned page, only
                 // the two closing callbacks.
                 browser->GetMainFrame()->LoadURL("https://a.test/");
                 browser->GetHost()->CloseBrowser(false);
             });
         },
         {"browse main https://a.test/", "loading 110", "doClose", "beforeClose"}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A new library for each scenario keeps history and rows of one from reaching the next.
        cScopedBrowserLibrary library;
        scriptPages(*library.engine);
        CefRefPtr<cRecordingClient> client(new cRecordingClient());
        const auto browser = openBrowser(library, client, "https://a.test/");
        ASSERT_TRUE(browser);
        browser->GetMainFrame()->LoadURL("https://b.test/");
        // Must come before the rows are cleared, or late callbacks of b would be counted as the
        // action's.
        library.settle();
        client->clearRows();
        scenario.action(browser, *client, library);
        // Waits for the action's remaining callbacks; most actions only ask for a load and return
        // at once.
        library.settle();
        EXPECT_EQ(client->rows(), scenario.rows);
    }
}

TEST(cFakeBrowserEngineTest, FirstLoadFollowsCreation) {
    cScopedBrowserLibrary library;
    scriptPages(*library.engine);
    CefRefPtr<cRecordingClient> client(new cRecordingClient());
    const auto browser = openBrowser(library, client, "https://b.test/");
    // The very first load has no history, so both "loading" rows end in 00. The sub-frame loads
    // after the main frame's title, and the closing "loading 000" waits for it.
    EXPECT_EQ(client->rows(),
              (Rows{"created", "browse main https://b.test/", "loading 100", "start main https://b.test/",
                    "end main https://b.test/ 200", "title B", "browse sub https://frame.test/",
                    "start sub https://frame.test/", "end sub https://frame.test/ 200", "loading 000"}));
    // The browser's window is a child of the given parent at the given place.
    const host::HWND window = browser->GetHost()->GetWindowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host::getParent(window), library.parent);
    host::RECT rect;
    ASSERT_TRUE(host::getClientRect(window, rect));
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 100);
    // Its moves are recorded.
    host::setWindowPos(window, nullptr, 5, 6, 70, 80, host::SWP_NOZORDER | host::SWP_NOACTIVATE);
    library.settle(1);
    const auto moves = library.engine->windowMoves();
    ASSERT_FALSE(moves.empty());
    // The last two numbers are width and height, as given to setWindowPos, not the right and
    // bottom edges. Only the latest move is compared, whatever was recorded before it.
    EXPECT_EQ(moves.back(), (host::sFakeWindowMove{browser->GetIdentifier(), CefRect{5, 6, 70, 80}}));
    // Reloads are recorded with their cache choice.
    browser->Reload();
    // Keeps the two reloads apart, so that the second does not abort the first.
    library.settle();
    browser->ReloadIgnoreCache();
    library.settle();
    EXPECT_EQ(library.engine->reloads(),
              (std::vector<host::sFakeReload>{{"https://b.test/", false}, {"https://b.test/", true}}));
}

TEST(cFakeBrowserEngineTest, RenderProcessRunsTheRendererApplication) {
    CefRefPtr<CefApp> application(new cTestBrowserApp());
    cScopedBrowserLibrary library(application);
    scriptPages(*library.engine);
    // Set before the browser is opened, because the render process that opening it starts is to
    // run this entry.
    library.engine->setRendererEntry(runRendererEntry);
    CefRefPtr<cRecordingClient> client(new cRecordingClient());
    openBrowser(library, client, "https://a.test/");

    // The application's switch appears on both command lines, but the child does not inherit
    // "--lang=en": its line holds the program name, its type and what the application adds.
    EXPECT_EQ(library.engine->browserCommandLine(),
              (std::vector<std::string>{"lumivor", "--lang=en", "--test-switch"}));
    // Stops the test here if there is no child, since front() on an empty list is undefined.
    ASSERT_EQ(library.engine->childCommandLines().size(), 1u);
    EXPECT_EQ(library.engine->childCommandLines().front(),
              (std::vector<std::string>{"lumivor", "--type=renderer", "--test-switch"}));
    // Registered by the renderer application, which shows that the entry really ran.
    EXPECT_EQ(library.engine->extensions(),
              (std::vector<std::pair<std::string, std::string>>{{"v8/test", "var test = {};"}}));
    // Outside a render process nothing registers.
    EXPECT_FALSE(CefRegisterExtension("v8/late", "", nullptr));
}

TEST(cFakeBrowserEngineTest, ShutdownClosesWhatIsOpenAndEndsTheThread) {
    // Client and engine are declared outside the block, so that both can still be examined after
    // the library has gone.
    CefRefPtr<cRecordingClient> client(new cRecordingClient());
    std::shared_ptr<host::cFakeBrowserEngine> engine;
    {
        cScopedBrowserLibrary library;
        scriptPages(*library.engine);
        // A second owner keeps the engine alive past the library, for the questions about open
        // browsers below.
        engine = library.engine;
        openBrowser(library, client, "https://a.test/");
        ASSERT_EQ(engine->openBrowsers().size(), 1u);
        client->clearRows();
        // A load still going when the library ends.
        client->browser()->GetMainFrame()->LoadURL("https://b.test/");
    }
    // The library's scope has ended by now. The unfinished load of b may have left rows of its
    // own, but none may follow "beforeClose".
    const Rows rows = client->rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "beforeClose");
    EXPECT_TRUE(engine->openBrowsers().empty());
    EXPECT_FALSE(CefPostTask(TID_UI, [] {}));
    EXPECT_TRUE(client->HasOneRef()) << "the library kept a reference to the client";
}

// A client with the prompts: credentials for "basic" only, answered later
// (by the test's thread); alerts suppressed, prompts answered; a "Refresh" item
// on page menus; pop-ups left to the library.
class cPromptingClient final : public cRecordingClient,
                               public CefContextMenuHandler,
                               public CefJSDialogHandler {
public:
    // The client is its own handler: the returned reference counts on this same object, so it
    // lives as long as the library uses it in either role.
    CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
    CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }

    // Returning true with the callback kept promises an answer later; returning false declines at
    // once, and the driver gets no credentials.
    bool GetAuthCredentials(CefRefPtr<CefBrowser>, const CefString&, bool, const CefString& host, int,
                            const CefString&, const CefString& scheme, CefRefPtr<CefAuthCallback> callback) override {
        if (scheme != CefString("basic"))
            return false;
        std::lock_guard held(lock);
        keptAuthentication = callback;
        return true;
    }
    bool OnJSDialog(CefRefPtr<CefBrowser>, const CefString&, JSDialogType type, const CefString&,
                    const CefString& defaultText, CefRefPtr<CefJSDialogCallback> callback,
                    bool& suppressMessage) override {
        // Alerts and confirmations are left unhandled but suppressed, so the page goes on without
        // a dialog being shown.
        if (type != JSDIALOGTYPE_PROMPT) {
            suppressMessage = true;
            return false;
        }
        // Answers within the call itself, before returning true: the default "Ada" comes back as
        // "Ada edited".
        callback->Continue(true, defaultText.ToString() + " edited");
        return true;
    }
    void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams> params,
                             CefRefPtr<CefMenuModel> model) override {
        // The flags are a set of bits, so only the page bit is tested. A menu without it, such as
        // that of a selection, keeps just the library's items.
        if ((params->GetTypeFlags() & CM_TYPEFLAG_PAGE) == 0)
            return;
        model->AddSeparator();
        model->AddItem(7, "Refresh");
    }
    bool OnContextMenuCommand(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                              int commandId, EventFlags) override {
        // True claims the command as done by the client. For other commands, such as copy, false
        // leaves the work to the library.
        return commandId == 7;
    }

    // The question taken, for the test to answer from its own thread.
    CefRefPtr<CefAuthCallback> takenAuthentication() {
        std::lock_guard held(lock);
        return keptAuthentication;
    }

    // Guards keptAuthentication, which the browser thread writes and the test's thread reads.
    std::mutex lock;
    CefRefPtr<CefAuthCallback> keptAuthentication;

private:
    IMPLEMENT_REFCOUNTING(cPromptingClient);
};

TEST(cFakeBrowserEngineTest, DriverPromptsReachTheClientAndItsAnswersComeBack) {
    cScopedBrowserLibrary library;
    scriptPages(*library.engine);
    CefRefPtr<cPromptingClient> client(new cPromptingClient());
    // Only the number is kept; the engine's prompt calls below name the browser by it, and the
    // temporary reference is dropped at once.
    const int id = openBrowser(library, client, "https://a.test/")->GetIdentifier();
    auto& engine = *library.engine;

    auto answer = engine.challengeAuthentication(id, {"basic", "a.test", 443, "lessons", false});
    // Lets the question reach the client, so that the callback is there to be taken.
    library.settle(1);
    ASSERT_TRUE(client->takenAuthentication());
    // A wait of zero seconds only looks at the future: it must still be open although the client
    // already holds the question.
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "answered before the user";
    client->takenAuthentication()->Continue("user@a.test", "secret");
    const auto basic = await(answer);
    EXPECT_TRUE(basic.given);
    EXPECT_EQ(basic.username, "user@a.test");
    // The client declines "ntlm" without keeping a callback, so this can be awaited directly, with
    // nobody having to answer.
    EXPECT_FALSE(await(engine.challengeAuthentication(id, {"ntlm", "a.test", 443, "lessons", false})).given);

    const auto alert = await(engine.showScriptDialog(id, JSDIALOGTYPE_ALERT, "hello", ""));
    EXPECT_FALSE(alert.byClient);
    EXPECT_TRUE(alert.suppressed);
    const auto prompt = await(engine.showScriptDialog(id, JSDIALOGTYPE_PROMPT, "name?", "Ada"));
    EXPECT_TRUE(prompt.byClient);
    EXPECT_TRUE(prompt.success);
    EXPECT_EQ(prompt.userInput, "Ada edited");

    // The last argument is the command picked from the menu, here the client's own 7. The
    // library's three items come first; {-1, ""} is the separator the client added.
    const auto page = await(engine.showContextMenu(id, CM_TYPEFLAG_PAGE, 7));
    EXPECT_EQ(page.items, (std::vector<host::sFakeMenuItem>{{MENU_ID_BACK, "Back"}, {MENU_ID_FORWARD, "Forward"},
                                                             {MENU_ID_RELOAD, "Reload"}, {-1, ""}, {7, "Refresh"}}));
    EXPECT_TRUE(page.handledByClient);
    // The library performs its own commands; a selection's menu is left alone.
    const auto selection = await(engine.showContextMenu(id, CM_TYPEFLAG_SELECTION, MENU_ID_COPY));
    EXPECT_EQ(selection.items, (std::vector<host::sFakeMenuItem>{{MENU_ID_COPY, "Copy"}}));
    EXPECT_FALSE(selection.handledByClient);
    // The copy is carried out by the library after the menu has answered, so it is waited for
    // before the record is read.
    library.settle();
    EXPECT_EQ(engine.frameCommands(), (std::vector<std::string>{"copy"}));

    // A pop-up the client lets through is a window the library opens.
    EXPECT_FALSE(await(engine.requestPopup(id, "https://b.test/", CEF_WOD_NEW_POPUP, true)));
    EXPECT_EQ(engine.popupsOpened(), (std::vector<std::string>{"https://b.test/"}));
    // A browser that is not open answers with the fallbacks.
    EXPECT_FALSE(await(engine.challengeAuthentication(id + 100, {"basic", "a.test", 443, "", false})).given);
    const auto query = engine.query(id + 100, "https://a.test/", "{}");
    // A query to an unknown browser settles as NotSent instead of staying pending, so a caller
    // that waits for it is released.
    ASSERT_TRUE(query->waitSettled(kGuard));
    EXPECT_EQ(query->state(), host::cFakePageQuery::State::NotSent);
}

TEST(cFakeBrowserEngineTest, AboutCreditsIsBuiltIn) {
    // No pages are scripted in this test, so the credits page can come only from the engine
    // itself.
    cScopedBrowserLibrary library;
    CefRefPtr<cRecordingClient> client(new cRecordingClient());
    openBrowser(library, client, "about:credits");
    const Rows rows = client->rows();
    // Looks for single rows rather than the whole list, which leaves the order of callbacks to the
    // tests above.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "end main about:credits 200"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "title Credits"), rows.end());
}

}  // namespace
}  // namespace browserTesting
