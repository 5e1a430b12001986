/*
 * Drives a pane on a fake browser engine and checks what its listeners hear, what the engine
 * records and what reaches the desktop. Most tests build a cPaneWindow, script the engine's pages,
 * add a pane and load an address. Browser work goes on after the call that starts it, so each
 * result is read only after settle, await or pumpUntil has let that work run. Pages must be
 * scripted before the first load, and a listener that should miss a load's events is added once
 * that load has settled.
 */
#include "html/cNativeHTMLPane.h"

#include "html/CefHandler.h"
#include "html/tests/HTMLPaneTestSupport.h"

#include "platform/win32/OpenBrowsers.h"

#include "system/cTimer.h"

#include "host/testing/cScratchFolder.h"

#include "host/files/files.h"
#include "host/process/process.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace htmlTesting {
namespace {

// The fourth value of a page is the error its load ends with, the fifth its certificate's error.
// So down.test fails to connect, while cert.test has status 200 and is stopped by its certificate
// alone. lesson.test embeds embed.test, which gives the link tests a frame inside the page.
void scriptPages(host::cFakeBrowserEngine& engine) {
    engine.addPage("https://lesson.test/", host::sFakePage{"Lesson", {"https://embed.test/"}, 200, ERR_NONE,
                                                            ERR_NONE, "<p>lesson</p>"});
    engine.addPage("https://embed.test/", host::sFakePage{"Embed", {}, 200, ERR_NONE, ERR_NONE, ""});
    engine.addPage("https://next.test/", host::sFakePage{"Next", {}, 200, ERR_NONE, ERR_NONE, ""});
    engine.addPage("https://down.test/", host::sFakePage{"", {}, 0, ERR_CONNECTION_REFUSED, ERR_NONE, ""});
    engine.addPage("https://cert.test/", host::sFakePage{"", {}, 200, ERR_NONE, ERR_CERT_DATE_INVALID, ""});
    engine.addPage("https://offline.test/", host::sFakePage{"Offline", {}, 200, ERR_NONE, ERR_NONE, ""});
}

// Every page event of a pane, as rows.
struct sEvents {
    // The listeners capture this object's address, so it must stay where it was built while the
    // pane can still fire. None of them sets an answer: the action and the replacement address
    // keep the values they came with, and recording does not change the navigation.
    explicit sEvents(zemUI::cHTMLPane& pane) {
        pane.linkActionEvent.addListener(1, [this](const zemUI::cHyperlinkEvent& event, int&) {
            rows.push_back("ask " + std::to_string(event.getType()) + " " + event.getURI().toString().toStdString() +
                           (event.getAnchor() ? " -> " + event.getAnchor()->getURI().toString().toStdString() : ""));
        });
        pane.allLinkEvent.addListener(1, [this](const zemUI::cHyperlinkEvent& event) {
            rows.push_back("told " + std::to_string(event.getType()) + " " + event.getURI().toString().toStdString());
        });
        pane.loadErrorEvent.addListener(1, [this](const zemIO::cURI& failed, int type, zemIO::cURI&) {
            rows.push_back("error " + std::to_string(type) + " " + failed.toString().toStdString());
        });
        pane.titleChanged.addListener(1, [this](const zemCore::cString& title) { rows.push_back("title " + title.toStdString()); });
    }
    std::vector<std::string> rows;
};

// The address is given while the pane has no window, so it has to be kept until the browser is
// made. Two pairs of ask rows but a single title and a single finished load show that the first
// load started and was then replaced.
TEST(cNativeHTMLPaneTest, AddressSetBeforeDisplayIsTheFirstAndLoadedOnceMore) {
    cPaneWindow window;
    ASSERT_TRUE(window.started);
    scriptPages(*window.engine);
    auto pane = std::make_shared<zemUI::cHTMLPane>(true);
    sEvents events(*pane);
    // Called before addComponent on purpose: at this point there is no browser that could load the
    // address.
    pane->loadURL(uri("https://lesson.test/"));
    window.layout->addComponent(pane, {10, 10, 200, 120}, static_cast<std::size_t>(-1));
    window.display.runUntilIdle();
    window.settle();
    // The first load is cut short by the load the browser's creation starts.
    // The title is posted and the finished load sent: they may come either way.
    ASSERT_TRUE(window.pumpUntil([&] { return events.rows.size() >= 6; }));
    // Only the last two rows may swap, so the first four keep their order in the comparison. The
    // wait above ensures at least six rows, which keeps begin() + 4 inside the vector. Sorted,
    // "title" comes before "told".
    std::sort(events.rows.begin() + 4, events.rows.end());
    EXPECT_EQ(events.rows, (std::vector<std::string>{
                               "ask 0  -> https://lesson.test/", "ask 2 ", "ask 0  -> https://lesson.test/", "ask 2 ",
                               "title Lesson", "told 1 https://lesson.test/"}));
    EXPECT_EQ(pane->getURL().toString(), zemCore::cString("https://lesson.test/"));
    EXPECT_TRUE(pane->getPeer()->isPageLoaded());
    // No clearing flags were set on this pane, so its loads must leave the credentials alone.
    EXPECT_EQ(window.engine->authCredentialClears(), 0);
}

// Bits 2 and 4 each ask for the credentials to be cleared: flags 0 give 0 & 6 = 0 and no clear, 2
// and 4 give one, and 15 & 6 = 6 also gives one, not two.
TEST(cNativeHTMLPaneTest, CredentialsAreClearedOncePerPaneForTheirFlags) {
    for (int flags : {0, 2, 4, 15}) {
        SCOPED_TRACE(flags);
        // A new window for each round: the expected count is 1 for flags 4 as well as for flags 2
        // before it, which needs a count that starts again.
        cPaneWindow window;
        scriptPages(*window.engine);
        auto pane = window.addPane();
        pane->setUserDataClearingFlags(flags);
        window.settle();
        pane->loadURL(uri("https://lesson.test/"));
        // The second load shows that the clearing belongs to the pane and not to each navigation:
        // the count stays at 1.
        pane->loadURL(uri("https://next.test/"));
        window.settle();
        EXPECT_EQ(window.engine->authCredentialClears(), flags & 6 ? 1 : 0);
    }
}

// The browser window is a child of the pane's window, so its bounds start at 0, 0 although the
// pane itself sits at 10, 10. A change of size must be passed on, but a minimise reports an empty
// client area that the browser must not take over.
TEST(cNativeHTMLPaneTest, BrowserWindowFollowsTheClientAreaButNotAMinimise) {
    cPaneWindow window;
    scriptPages(*window.engine);
    auto pane = window.addPane({10, 10, 200, 120});
    window.settle();
    const host::HWND paneWindow = pane->getPeer()->getNativeWindow();
    const host::HWND browserWindow = pane->getPeer()->getBrowserWindow();
    ASSERT_NE(browserWindow, nullptr);
    EXPECT_EQ(host::getParent(browserWindow), paneWindow);
    const auto moves = window.engine->windowMoves();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().bounds, (CefRect{0, 0, 200, 120}));

    // The number of moves is compared and not the last bounds, so that even a move to the same
    // rectangle would be noticed.
    const std::size_t before = window.engine->windowMoves().size();
    host::sendMessage(paneWindow, host::WM_SIZE, host::SIZE_MINIMIZED, 0);
    window.settle(2);
    EXPECT_EQ(window.engine->windowMoves().size(), before);

    // A real resize after the minimise shows that the browser still follows the pane.
    pane->setBounds({10, 10, 150, 90});
    window.settle(2);
    EXPECT_EQ(window.engine->windowMoves().back().bounds, (CefRect{0, 0, 150, 90}));
    // The browser covers the pane: nothing is erased under it.
    EXPECT_EQ(host::sendMessage(paneWindow, host::WM_ERASEBKGND, 0, 0), 1);
}

// Pop-ups open no window of their own; only a web address that a click or
// key in the page asked for reaches the desktop, and what is refused is
// logged.
TEST(cNativeHTMLPaneTest, PopupsOpenNoWindowAndOnlyWebAddressesReachTheDesktop) {
    // A small shell script stands in for the desktop's opener and appends each address it is given
    // to a log, so the test can read what would have been opened.
    lumivorTesting::cScratchFolder scratch;
    const std::string log = scratch.path() + "/opened";
    const std::string opener = scratch.path() + "/opener";
    {
        // The inner block closes the stream, so the script is completely written, and no longer
        // open for writing, before it is run.
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The opener in use is kept and put back at the end, so that later tests do not run a script
    // from a scratch folder that is gone.
    const std::string previous = host::setDocumentOpener(opener);

    cPaneWindow window;
    scriptPages(*window.engine);
    auto pane = window.addPane();
    window.settle();
    std::vector<std::string> asked;
    // The listener only notes the address and leaves its bool argument alone, so the pane's own
    // rules decide what happens to the pop-up.
    pane->newWindowRequested.addListener(1, [&](const zemIO::cURI& target, bool&) {
        asked.push_back(target.toString().toStdString());
    });
    const int browser = window.onlyBrowser();
    // Started after the pane has settled, so that the entries compared below come from the pop-ups
    // alone.
    const lumivorTesting::cScopedEventLog events;
    EXPECT_TRUE(window.await(window.engine->requestPopup(browser, "file:///etc/passwd", CEF_WOD_NEW_POPUP, true)));
    // A script's own window.open, without a click or key in the page.
    EXPECT_TRUE(window.await(window.engine->requestPopup(browser, "https://script.test/", CEF_WOD_NEW_POPUP, false)));
    EXPECT_TRUE(
        window.await(window.engine->requestPopup(browser, "https://next.test/", CEF_WOD_NEW_FOREGROUND_TAB, true)));
    EXPECT_TRUE(window.engine->popupsOpened().empty());
    // The owner is asked about every pop-up, including the two that are then refused.
    EXPECT_EQ(asked, (std::vector<std::string>{"file:///etc/passwd", "https://script.test/", "https://next.test/"}));
    std::vector<std::string> logged;
    for (const auto& entry : events.entries()) logged.push_back(entry.text);
    // Two entries for three requests: the file address is refused although a click asked for it,
    // the script's web address because no click did. next.test passes both checks and is not
    // logged.
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "A page's new window was not opened: file:///etc/passwd",
                          "A page's new window was not opened: https://script.test/ (no click or key in the page "
                          "asked for it)"}));
    // The opener runs on its own: wait for what it wrote.
    std::string opened;
    EXPECT_TRUE(lumivorTesting::waitUntil([&] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        opened = text.str();
        return !opened.empty();
    }));
    EXPECT_EQ(opened, "https://next.test/\n");
    host::setDocumentOpener(previous);
}

// Links are followed from the page and from its embedded frame, and neither may reach the owner.
// The mixed case of "JavaScript:" checks that the scheme is recognised whatever its case.
TEST(cNativeHTMLPaneTest, ScriptLinksFramesAndAbortedLoadsRaiseNothing) {
    cPaneWindow window;
    scriptPages(*window.engine);
    auto pane = window.addPane();
    pane->loadURL(uri("https://lesson.test/"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    window.settle();
    // Added only after the page has loaded and settled, otherwise the rows of that first load
    // would break the comparison with an empty list.
    sEvents events(*pane);
    const int browser = window.onlyBrowser();
    EXPECT_TRUE(window.await(window.engine->followLink(browser, "https://lesson.test/", "JavaScript:void(0)")));
    EXPECT_TRUE(window.await(window.engine->followLink(browser, "https://embed.test/", "https://next.test/")));
    window.settle();
    EXPECT_EQ(events.rows, std::vector<std::string>{});
    // A newer load aborts the one in progress (-3): no load error for it.
    pane->loadURL(uri("https://next.test/"));
    // Nothing is pumped between the two loads, so next.test is still in progress when this one
    // replaces it. The only error left is the refused connection of down.test.
    pane->loadURL(uri("https://down.test/"));
    window.settle();
    std::vector<std::string> errors;
    // The loads also produce other rows, such as ask and title, so only the errors are picked out.
    for (const auto& row : events.rows)
        if (row.starts_with("error"))
            errors.push_back(row);
    EXPECT_EQ(errors, (std::vector<std::string>{"error 0 https://down.test/"}));
}

TEST(cNativeHTMLPaneTest, LinkTakenOverByTheOwnerDoesNotNavigate) {
    cPaneWindow window;
    scriptPages(*window.engine);
    auto pane = window.addPane();
    pane->loadURL(uri("https://lesson.test/"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    // Setting action to 1 takes the link over. The type is checked first because getAnchor() is
    // used without a null check, and events of other types can come without an anchor.
    pane->linkActionEvent.addListener(2, [](const zemUI::cHyperlinkEvent& event, int& action) {
        if (event.getType() == 0 && event.getAnchor()->getURI().getHost() == zemCore::cString("next.test"))
            action = 1;
    });
    EXPECT_TRUE(window.await(window.engine->followLink(window.onlyBrowser(), "https://lesson.test/",
                                                       "https://next.test/")));
    // Gives a wrongly started navigation time to show itself before the address is checked.
    window.settle();
    EXPECT_EQ(pane->getURL().toString(), zemCore::cString("https://lesson.test/"));
    EXPECT_TRUE(pane->getPeer()->isPageLoaded());
}

// One pane is taken through history, editing commands and failed loads in turn. Each part waits
// for the state it needs, because the next call depends on where the previous one left the
// browser.
TEST(cNativeHTMLPaneTest, HistoryEditingAndFailedLoadsReachThePane) {
    cPaneWindow window;
    scriptPages(*window.engine);
    auto pane = window.addPane();
    pane->loadURL(uri("https://lesson.test/"));
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getPeer()->isPageLoaded(); }));
    pane->loadURL(uri("https://next.test/"));
    const auto navigation = pane->getNavigationHandler();
    // The history state arrives from the browser after the load, so going back must wait until it
    // is known to be possible.
    ASSERT_TRUE(window.pumpUntil([&] { return navigation->canGoBack(); }));
    EXPECT_FALSE(navigation->canGoForward());
    navigation->goBack();
    ASSERT_TRUE(window.pumpUntil([&] { return navigation->canGoForward(); }));
    // canGoForward() alone does not prove that the address has arrived too, and the reload
    // recorded below must be that of lesson.test.
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getURL().toString() == zemCore::cString("https://lesson.test/"); }));
    pane->reload();
    window.settle();
    EXPECT_EQ(window.engine->reloads(), (std::vector<host::sFakeReload>{{"https://lesson.test/", false}}));

    auto peer = pane->getPeer();
    peer->cut();
    peer->copy();
    peer->paste();
    peer->selectAll();
    peer->deleteSelection();
    window.settle(2);
    EXPECT_EQ(window.engine->frameCommands(),
              (std::vector<std::string>{"cut", "copy", "paste", "selectAll", "delete"}));

    // A failed load takes the listener's replacement; a certificate error is
    // refused whatever a listener answers, and the refused load then fails.
    std::vector<std::string> errors;
    // Each error gets the same replacement, which lets the test tell a followed answer from an
    // ignored one by the type of the error.
    pane->loadErrorEvent.addListener(1, [&](const zemIO::cURI& failed, int type, zemIO::cURI& replacement) {
        errors.push_back(std::to_string(type) + " " + failed.toString().toStdString());
        replacement = uri("https://offline.test/");
    });
    pane->loadURL(uri("https://down.test/"));
    // The replacement must be in place before the next load, or the events of the two failures
    // could mix.
    ASSERT_TRUE(window.pumpUntil([&] { return pane->getURL().toString() == zemCore::cString("https://offline.test/"); }));
    pane->loadURL(uri("https://cert.test/"));
    // Three errors in all: one for down.test, then two for cert.test, first type 1 for the
    // certificate and then type 0 for the load that fails because of it.
    ASSERT_TRUE(window.pumpUntil([&] { return errors.size() == 3; }));
    window.settle();
    EXPECT_EQ(errors,
              (std::vector<std::string>{"0 https://down.test/", "1 https://cert.test/", "0 https://cert.test/"}));
    EXPECT_EQ(pane->getURL().toString(), zemCore::cString("https://offline.test/"));
}

// The quit waits for every browser; the last to close posts it 100 ms later
// on the message clock. In a child process: the quit flags are the process's.
TEST(cNativeHTMLPaneDeathTest, QuitWaitsForTheLastBrowser) {
    // This style starts the test program afresh for the child process instead of only forking,
    // which matters because other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The program's timers tick on the main thread, on the message clock.
            zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
            int quitCode = 1000;
            {
                cPaneWindow window;
                scriptPages(*window.engine);
                auto first = window.addPane({0, 0, 100, 100});
                auto second = window.addPane({100, 0, 100, 100});
                window.settle();
                const bool waiting = zemUI::closeOpenBrowsers();
                // The second pane goes before its browser has closed.
                window.root->removeComponent(second);
                second.reset();
                window.pumpUntil([&] { return window.engine->openBrowsers().empty(); });
                // Everything due now runs; the quit is not due yet.
                bool early = false;
                const auto drain = [&] {
                    // Messages are taken by hand so that the quit can be seen and its code kept.
                    // It is drained at 0, 99 and 100 ms: a quit in the first two counts as early
                    // and exits with 3. If none ever comes, quitCode stays 1000 and the exit
                    // status is 2.
                    host::MSG message;
                    while (host::peekMessage(message, host::PM_REMOVE)) {
                        if (message.message == host::WM_QUIT) {
                            quitCode = static_cast<int>(message.wParam);
                            return true;
                        }
                        // Other messages still go to the application, since the timer that posts
                        // the quit depends on them being handled.
                        lumivorTesting::testNativeApplication().handleMessage(message);
                    }
                    return false;
                };
                early = drain();
                window.display.clock().advance(std::chrono::milliseconds(99));
                early = drain() || early;
                window.display.clock().advance(std::chrono::milliseconds(1));
                drain();
                if (!waiting || early)
                    std::_Exit(3);
            }
            // The test application's exit status 0 maps to -1.
            std::_Exit(quitCode == -1 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace htmlTesting

namespace htmlTesting {
namespace {

// A close asked for while the browser is still being made closes it as
// soon as it exists, instead of leaving it open for good.
TEST(CefHandlerTest, CloseBeforeTheBrowserExistsClosesItOnceMade) {
    // The pane is never put into the window, so the browser created by hand below is the one the
    // checks are about.
    cPaneWindow window;
    auto pane = std::make_shared<zemUI::cHTMLPane>(true);
    pane->ensurePeer();
    CefRefPtr<zemUI::CefHandler> handler(new zemUI::CefHandler(pane->getPeer()));
    // Shared because a promise cannot be copied, while the task that captures it may be.
    auto closed = std::make_shared<std::promise<void>>();
    CefPostTask(TID_UI, [handler, closed] {
        handler->closeBrowser(false);
        closed->set_value();
    });
    // The close must have run before CreateBrowser is called, otherwise the test would cover an
    // ordinary close.
    window.await(closed->get_future());
    CefWindowInfo info;
    info.parent_window = window.top;
    info.bounds = CefRect{0, 0, 50, 50};
    // A true result only means that the request was accepted; the browser is made, and then
    // closed, while the window settles.
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, handler, CefString(), CefBrowserSettings(), nullptr, nullptr));
    window.settle();
    EXPECT_TRUE(window.engine->openBrowsers().empty());
    EXPECT_FALSE(zemUI::hasOpenBrowsers());
    // The handler must also let go of its browser, not just close it.
    EXPECT_FALSE(handler->getBrowser());
}

}  // namespace
}  // namespace htmlTesting
