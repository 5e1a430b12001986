#include "html/cHTMLPane.h"
#include "html/cNativeHTMLPane.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include "testing/MainLoopTestSupport.h"
#include "testing/cClosedPort.h"
#include "host/testing/cScratchFolder.h"
#include "testing/loopback/cLoopbackServer.h"

#include "host/browser/CefApp.h"
#include "host/browser/CefMessageRouter.h"
#include "host/process/process.h"
#include "host/browser/webkit/cWebKitBrowserEngine.h"
#include "host/testing/XvfbServer.h"
#include "host/testing/childProcesses.h"
#include "host/window/windows.h"
#include "host/window/x11/cX11Display.h"
#include "host/window/x11/testing/cX11TestClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Pages take a web process's start and a first paint: generous, as every
// guard here.
constexpr auto kPageGuard = 60s;

// One Xvfb for the executable: GTK opens its display once per process. Its
// root says a window manager is there that draws frames on request, the
// trap a view inside another window must not fall into.
class cXvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        server = std::make_unique<host::testing::cXvfbServer>();
        if (server->displayName().empty())
            return;
        setenv("DISPLAY", server->displayName().c_str(), 1);
        other = std::make_unique<host::testing::cX11TestClient>(server->displayName());
        if (other->isConnected())
            other->announceFrameDrawingWindowManager();
    }
    void TearDown() override {
        other.reset();
        server.reset();
    }

    static inline std::unique_ptr<host::testing::cXvfbServer> server;
    // The connection of the other programs: screenshots and the root's
    // properties.
    static inline std::unique_ptr<host::testing::cX11TestClient> other;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new cXvfbEnvironment());

// HTML panes in a top-level window of the X11 display, with the browser
// layer on WebKit. The gtest thread is the main thread; waits pump it.
class cWebKitPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cXvfbEnvironment::server || !cXvfbEnvironment::server->installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(cXvfbEnvironment::other && cXvfbEnvironment::other->isConnected())
            << cXvfbEnvironment::server->failure();
        ASSERT_TRUE(zemTest::cLoopbackServer::instance().isRunning());
        auto opening = host::openX11Display(cXvfbEnvironment::server->displayName());
        ASSERT_TRUE(opening.display) << opening.failure;
        display = opening.display;
        zemUI::installNativePeers();
        static const bool registered = host::registerClass(u"cWebKitPaneHost", &host::defWindowProc);
        ASSERT_TRUE(registered);
        top = host::createWindowEx(0, u"cWebKitPaneHost", u"Panes", host::WS_POPUP | host::WS_VISIBLE, 0, 0, 200,
                                   100, nullptr, 0, nullptr);
        root->ensurePeerIfMissing();
        dynamic_cast<zemUI::cWIN32Component&>(*root->getPeer()).setHostWindow(top);
        root->setBounds({0, 0, 200, 100});
        root->setLayoutManager(layout);
        root->setDisplayable(true);
        display->runUntilIdle();
        engine = std::make_shared<host::cWebKitBrowserEngine>(LUMIVOR_WEB_PROCESS_MODULE_DIR);
        CefSettings settings;
        settings.engine = engine;
        char program[] = "lumivor";
        char* arguments[] = {program, nullptr};
        ASSERT_TRUE(CefInitialize(CefMainArgs(1, arguments), settings, nullptr, nullptr));
        started = true;
    }

    void TearDown() override {
        if (started) {
            root->setDisplayable(false);
            CefShutdown();
        }
        if (top != nullptr)
            host::destroyWindow(top);
        if (display)
            display->runUntilIdle();
        zemUI::installNativePeerFactory(nullptr);
        display.reset();
    }

    std::shared_ptr<zemUI::cHTMLPane> addPane(const zemMath::Rectangle<int>& bounds) {
        auto pane = std::make_shared<zemUI::cHTMLPane>(true);
        layout->addComponent(pane, bounds, static_cast<std::size_t>(-1));
        display->runUntilIdle();
        return pane;
    }

    static bool pumpUntil(const std::function<bool()>& done) { return lumivorTesting::pumpUntil(done, kPageGuard); }

    static zemIO::cURI uri(const std::string& text) { return zemIO::cURI(zemCore::cString(text), true); }

    static std::string page(const std::string& name, const std::string& html) {
        auto& server = zemTest::cLoopbackServer::instance();
        server.writeFile(name, std::span(reinterpret_cast<const unsigned char*>(html.data()), html.size()));
        return server.url("/pages/" + name);
    }

    // The pane's browser window as the screen shows it.
    host::testing::sWindowShot grab(const std::shared_ptr<zemUI::cHTMLPane>& pane) const {
        const host::HWND browser = pane->getPeer()->getBrowserWindow();
        return cXvfbEnvironment::other->grab(browser != nullptr ? display->xWindowOf(browser) : 0);
    }

    static std::uint32_t rgbAt(const host::testing::sWindowShot& shot, int x, int y) {
        const std::uint8_t* pixel = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
        return (std::uint32_t{pixel[2]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[0];
    }

    static bool writeScreenshot(const host::testing::sWindowShot& shot, const std::string& name) {
        return host::testing::writePng(shot, std::string(LUMIVOR_SCREENSHOT_DIR) + "/" + name);
    }

    std::shared_ptr<host::cX11Display> display;
    std::shared_ptr<host::cWebKitBrowserEngine> engine;
    host::HWND top = nullptr;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
    std::shared_ptr<zemUI::cCustomLayoutManager> layout = std::make_shared<zemUI::cCustomLayoutManager>();
    bool started = false;
};

// A lesson page shows in its pane with the title its script set; when the
// script recolours the block the view paints again, though the root says a
// window manager that wants frame-drawn answers is there.
TEST_F(cWebKitPaneTest, LessonPageShowsAndRepaintsInItsPane) {
    const std::string url = page("lesson.html", R"html(<!DOCTYPE html><html><head><style>
        html, body { margin: 0; height: 100%; background: #ffffff; overflow: hidden; }
        #block { position: absolute; left: 8px; top: 8px; width: 48px; height: 48px; background: rgb(0, 128, 255); }
        </style></head><body><div id="block"></div><script>
        document.title = "Lesson ready";
        window.addEventListener("hashchange", function() {
            document.getElementById("block").style.background = "rgb(255, 64, 0)";
            requestAnimationFrame(function() { requestAnimationFrame(function() { document.title = "Recoloured"; }); });
        });
        </script></body></html>)html");
    // An error of the display's own connection is the display's to log,
    // not GDK's, whose handler took over when the browser thread started.
    {
        lumivorTesting::cScopedEventLog log;
        host::testing::cX11TestClient::causeErrorOn(*display);
        const auto entries = log.entries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [](const host::sEventLogEntry& entry) { return entry.text.find("X error") == 0; }));
    }

    auto pane = addPane({20, 20, 64, 64});
    std::vector<std::string> titles;
    pane->titleChanged.addListener(1, [&](const zemCore::cString& title) { titles.push_back(title.toStdString()); });
    pane->loadURL(uri(url));
    ASSERT_TRUE(pumpUntil([&] { return !titles.empty() && titles.back() == "Lesson ready"; }));

    host::testing::sWindowShot shot;
    // The first paint follows the title by a frame or two.
    ASSERT_TRUE(pumpUntil([&] {
        shot = grab(pane);
        return !shot.pixels.empty() && rgbAt(shot, 32, 32) == 0x0080FF;
    })) << "the block never showed";
    EXPECT_TRUE(writeScreenshot(shot, "webkit-lesson.png"));
    EXPECT_EQ(shot.width, 64);
    EXPECT_EQ(shot.height, 64);
    EXPECT_EQ(rgbAt(shot, 2, 2), 0xFFFFFFu);

    pane->loadURL(uri(url + "#recolour"));
    ASSERT_TRUE(pumpUntil([&] { return titles.back() == "Recoloured"; }));
    ASSERT_TRUE(pumpUntil([&] {
        shot = grab(pane);
        return !shot.pixels.empty() && rgbAt(shot, 32, 32) == 0xFF4000;
    })) << "the view froze after its first frame";
    EXPECT_TRUE(writeScreenshot(shot, "webkit-lesson-recoloured.png"));
}

// A page that cannot be reached (a refused connection) gives way to the
// page that a load error listener puts in its place; another failure, left
// to the pane, shows WebKit's own error page.
TEST_F(cWebKitPaneTest, AFailedLoadShowsThePageAListenerPutsInItsPlace) {
    const std::string local = page("local.html", "<!DOCTYPE html><title>Local lesson</title>");
    const zemTest::cClosedPort closed;
    const std::string unreachable = closed.url("/lessons/");
    auto pane = addPane({20, 20, 64, 64});
    std::vector<std::string> failed;
    pane->loadErrorEvent.addListener(
        1, [&](const zemIO::cURI& address, zemUI::HyperlinkErrorType, zemIO::cURI& replacement) {
            failed.push_back(address.toString().toStdString());
            if (failed.back() == unreachable) replacement = uri(local);
        });
    std::string title;
    pane->titleChanged.addListener(1, [&](const zemCore::cString& text) { title = text.toStdString(); });
    pane->loadURL(uri(unreachable));
    ASSERT_TRUE(pumpUntil([&] { return title == "Local lesson"; })) << "the title is \"" << title << "\"";
    EXPECT_EQ(failed, std::vector<std::string>{unreachable});

    const zemTest::cClosedPort other;
    pane->loadURL(uri(other.url("/other/")));
    ASSERT_TRUE(pumpUntil([&] { return failed.size() == 2 && title != "Local lesson"; }))
        << "the title is \"" << title << "\"";
}

// What a page's script wrote into its title once its bridge calls settled.
constexpr const char* kSettle =
    "function settle(promise) { return promise.then(function(value) { return String(value); },"
    " function(code) { return 'E' + code; }); }";

// The pane's functions answer pages by the calling frame's own address: the
// allowed host's page and not its frame from another host, nor the other
// host's page; null and errors reach the page; a function of a local folder
// answers a file page inside it and refuses one beside it.
TEST_F(cWebKitPaneTest, BridgeAnswersByTheCallingFramesOwnAddress) {
    auto& server = zemTest::cLoopbackServer::instance();
    const std::string localhost = "http://localhost:" + server.url("/").substr(std::string("http://127.0.0.1:").size());
    page("frame.html", std::string("<script>") + kSettle +
                           "settle(zemAPI.createPromise('getProductName')).then(function(answer) {"
                           " parent.postMessage(answer, '*'); });</script>");
    const std::string bridge = page(
        "bridge.html",
        std::string("<html><body><script>") + kSettle +
            "var fromFrame = new Promise(function(resolve) {"
            " window.addEventListener('message', function(event) { resolve(event.data); }); });"
            // After the frame's answer: its navigation counts as the main
            // frame's, which cancels the main frame's pending queries.
            "fromFrame.then(function(frameAnswer) { return Promise.all([settle(zemAPI.createPromise('getProductName')),"
            " settle(zemAPI.createPromise('nothing')), settle(zemAPI.createPromise('fails', {reason: 1})),"
            " frameAnswer]); }).then(function(all) { document.title = all.join('|'); });</script>"
            "<iframe src=\"" + localhost + "pages/frame.html\"></iframe></body></html>");
    const std::string plain = std::string("<html><body><script>") + kSettle +
                              "Promise.all([settle(zemAPI.createPromise('getProductName')),"
                              " settle(zemAPI.createPromise('readNotes'))]).then(function(all) {"
                              " document.title = all.join('|'); });</script></body></html>";
    page("plain.html", plain);
    lumivorTesting::cScratchFolder scratch;
    const std::filesystem::path notes = std::filesystem::path(scratch.path()) / "notes";
    std::filesystem::create_directories(notes);
    std::ofstream(notes / "inside.html") << plain;
    std::ofstream(std::filesystem::path(scratch.path()) / "beside.html") << plain;

    auto pane = addPane({0, 0, 64, 64});
    const std::vector<zemCore::cString> loopbackOnly{zemCore::cString("127.0.0.1")};
    pane->registerFunction(
        "getProductName", [](const json11::Json&, zemCore::cString&) { return json11::Json("Quillmere"); },
        loopbackOnly, false);
    pane->registerFunction(
        "nothing", [](const json11::Json&, zemCore::cString&) { return json11::Json(); }, loopbackOnly, false);
    pane->registerFunction(
        "fails",
        [](const json11::Json&, zemCore::cString& error) {
            error = zemCore::cString("no such lesson");
            return json11::Json();
        },
        loopbackOnly, false);
    pane->registerUserDataFunction(
        "readNotes", [](const json11::Json&, zemCore::cString&) { return json11::Json("notes"); },
        zemCore::cString(notes.string()), {});
    std::string title;
    pane->titleChanged.addListener(1, [&](const zemCore::cString& text) { title = text.toStdString(); });

    struct sCase {
        std::string url;
        const char* title;
    };
    const sCase cases[] = {
        {bridge, "Quillmere|null|E0|E-1"},
        {localhost + "pages/plain.html", "E-1|E-1"},
        {"file://" + (notes / "inside.html").string(), "E-1|notes"},
        {"file://" + (std::filesystem::path(scratch.path()) / "beside.html").string(), "E-1|E-1"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.url);
        title.clear();
        pane->loadURL(uri(testCase.url));
        ASSERT_TRUE(pumpUntil([&] { return title.find("|") != std::string::npos; }));
        EXPECT_EQ(title, testCase.title);
    }
}

// A browser's client that reads the bridge's queries itself: what the
// page's script sends, as the router carries it. Browser thread, read under
// the lock.
class cQueryReadingClient final : public CefClient, public CefLifeSpanHandler, public CefDisplayHandler,
                                  public CefMessageRouterBrowserSide::Handler {
public:
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId source,
                                  CefRefPtr<CefProcessMessage> message) override {
        return mRouter->OnProcessMessageReceived(browser, frame, source, message);
    }
    void OnAfterCreated(CefRefPtr<CefBrowser> created) override {
        mRouter->AddHandler(this, false);
        std::lock_guard held(lock);
        browser = created;
    }
    void OnBeforeClose(CefRefPtr<CefBrowser> closing) override {
        mRouter->RemoveHandler(this);
        mRouter->OnBeforeClose(closing);
        std::lock_guard held(lock);
        browser = nullptr;
        closed = true;
    }
    void OnTitleChange(CefRefPtr<CefBrowser>, const CefString& text) override {
        std::lock_guard held(lock);
        title = text.ToString();
    }
    bool OnQuery(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, std::int64_t, const CefString& request, bool,
                 CefRefPtr<CefMessageRouterBrowserSide::Callback> callback) override {
        {
            std::lock_guard held(lock);
            requests.push_back(request.ToString());
        }
        callback->Success("\"Quillmere\"");
        return true;
    }

    std::mutex lock;
    CefRefPtr<CefBrowser> browser;
    bool closed = false;
    std::string title;
    std::vector<std::string> requests;

private:
    const CefRefPtr<CefMessageRouterBrowserSide> mRouter =
        CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
    IMPLEMENT_REFCOUNTING(cQueryReadingClient);
};

// The render process's zemAPI, there before the page's own script, sends
// {"name"} for a call without arguments and {"name", "args"} with them, and
// resolves with the parsed answer.
TEST_F(cWebKitPaneTest, PagesScriptSendsTheNameAndOnlyGivenArguments) {
    static const bool registered = host::registerClass(u"cWebKitQueryParent", &host::defWindowProc);
    ASSERT_TRUE(registered);
    const host::HWND parent = host::createWindowEx(0, u"cWebKitQueryParent", u"", host::WS_CHILD | host::WS_VISIBLE,
                                                   0, 0, 64, 64, top, 0, nullptr);
    CefRefPtr<cQueryReadingClient> client(new cQueryReadingClient());
    CefWindowInfo info;
    info.parent_window = parent;
    info.bounds = CefRect{0, 0, 64, 64};
    info.style = host::WS_CHILD | host::WS_VISIBLE;
    const std::string url = page("query.html",
                                 "<script>Promise.all([zemAPI.createPromise('getProductName'),"
                                 " zemAPI.createPromise('getProductName', {lesson: 1})]).then(function(all) {"
                                 " document.title = all.join('|'); });</script>");
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client, url, CefBrowserSettings(), nullptr, nullptr));
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard held(client->lock);
        return client->title.find('|') != std::string::npos;
    }));
    CefRefPtr<CefBrowser> browser;
    {
        std::lock_guard held(client->lock);
        EXPECT_EQ(client->title, "Quillmere|Quillmere");
        EXPECT_EQ(client->requests, (std::vector<std::string>{R"({"name":"getProductName"})",
                                                              R"({"name":"getProductName","args":{"lesson":1}})"}));
        browser = client->browser;
    }
    ASSERT_TRUE(browser);
    browser->GetHost()->CloseBrowser(true);
    browser = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard held(client->lock);
        return client->closed;
    }));
    host::destroyWindow(parent);
}

// A browser's client of the layer's own, for what the panes' client leaves
// to the program: sign-in answers and script dialogs. Browser thread, read
// under the lock.
class cLayerClient final : public CefClient, public CefLifeSpanHandler, public CefLoadHandler,
                           public CefRequestHandler, public CefDisplayHandler, public CefJSDialogHandler {
public:
    struct sChallenge {
        std::string scheme, host, realm;
        int port = 0;
        friend bool operator==(const sChallenge&, const sChallenge&) = default;
    };

    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
    CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
    CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }

    // Answered at once: a prompt with its default text and a suffix, a
    // confirm with yes; an alert is left unanswered, which answers it.
    bool OnJSDialog(CefRefPtr<CefBrowser>, const CefString&, JSDialogType type, const CefString& message,
                    const CefString& defaultPromptText, CefRefPtr<CefJSDialogCallback> callback, bool&) override {
        std::lock_guard held(lock);
        dialogs.push_back(std::to_string(type) + " " + message.ToString());
        if (type == JSDIALOGTYPE_ALERT)
            return false;
        callback->Continue(true, defaultPromptText.ToString() + " Lovelace");
        return true;
    }

    void OnAfterCreated(CefRefPtr<CefBrowser> created) override {
        std::lock_guard held(lock);
        browser = created;
    }
    void OnBeforeClose(CefRefPtr<CefBrowser>) override {
        std::lock_guard held(lock);
        browser = nullptr;
        closed = true;
    }
    bool GetAuthCredentials(CefRefPtr<CefBrowser>, const CefString&, bool, const CefString& host, int port,
                            const CefString& realm, const CefString& scheme,
                            CefRefPtr<CefAuthCallback> callback) override {
        std::lock_guard held(lock);
        challenges.push_back({scheme.ToString(), host.ToString(), realm.ToString(), port});
        // Answered later, as the program's dialog would.
        pending = callback;
        return true;
    }
    void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int httpStatusCode) override {
        std::lock_guard held(lock);
        statuses.push_back(httpStatusCode);
    }
    void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, ErrorCode errorCode, const CefString&,
                     const CefString&) override {
        std::lock_guard held(lock);
        statuses.push_back(errorCode);
    }
    void OnTitleChange(CefRefPtr<CefBrowser>, const CefString& text) override {
        std::lock_guard held(lock);
        title = text.ToString();
    }

    std::mutex lock;
    CefRefPtr<CefBrowser> browser;
    bool closed = false;
    std::vector<sChallenge> challenges;
    CefRefPtr<CefAuthCallback> pending;
    // Load ends by HTTP status, load errors by their (negative) code.
    std::vector<int> statuses;
    std::string title;
    std::vector<std::string> dialogs;  // type and message

private:
    IMPLEMENT_REFCOUNTING(cLayerClient);
};

// A Basic challenge reaches the client, whose later answer signs the page
// in; an NTLM-only one reaches nobody and the page stays refused; the
// credits page is the layer's own.
TEST_F(cWebKitPaneTest, SignInAsksTheClientOnlyForKnownSchemes) {
    auto& server = zemTest::cLoopbackServer::instance();
    static const bool registered = host::registerClass(u"cWebKitSignInParent", &host::defWindowProc);
    ASSERT_TRUE(registered);
    const host::HWND parent = host::createWindowEx(0, u"cWebKitSignInParent", u"", host::WS_CHILD | host::WS_VISIBLE,
                                                   0, 0, 64, 64, top, 0, nullptr);
    CefRefPtr<cLayerClient> client(new cLayerClient());
    CefWindowInfo info;
    info.parent_window = parent;
    info.bounds = CefRect{0, 0, 64, 64};
    info.style = host::WS_CHILD | host::WS_VISIBLE;
    const std::string signInUrl = server.url("/auth/basic?user=ada&password=lovelace");
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client, signInUrl, CefBrowserSettings(), nullptr, nullptr));
    const auto locked = [&](const std::function<bool()>& check) {
        return pumpUntil([&] {
            std::lock_guard held(client->lock);
            return check();
        });
    };
    const int port = std::stoi(server.url("").substr(std::string("http://127.0.0.1:").size()));
    // Every challenge is answered as the program's dialog would answer it.
    // Now and then (about one run in two hundred on a loaded machine) WebKit
    // cancels a challenge itself before the answer comes, and the load ends
    // aborted: the page is asked for again, as a user would.
    int reloads = 0;
    const bool signedIn = locked([&] {
        if (client->pending)
            std::exchange(client->pending, nullptr)->Continue("ada", "lovelace");
        if (!client->statuses.empty() && client->statuses.back() == ERR_ABORTED && client->browser && reloads < 3) {
            client->statuses.clear();
            ++reloads;
            client->browser->GetMainFrame()->LoadURL(signInUrl);
        }
        // The title comes before the load's end, which must not count as
        // the next page's.
        return client->title == "Signed in" &&
               std::find(client->statuses.begin(), client->statuses.end(), 200) != client->statuses.end();
    });
    std::size_t asked = 0;
    {
        std::lock_guard held(client->lock);
        ASSERT_TRUE(signedIn) << client->challenges.size() << " challenges, title \"" << client->title
                              << "\", loads ended with " << testing::PrintToString(client->statuses);
        asked = client->challenges.size();
        ASSERT_GE(asked, 1u);
        for (const auto& challenge : client->challenges)
            EXPECT_EQ(challenge, (cLayerClient::sChallenge{"basic", "127.0.0.1", "Lumivor", port}));
    }

    CefRefPtr<CefBrowser> browser;
    {
        std::lock_guard held(client->lock);
        browser = client->browser;
        client->statuses.clear();
    }
    browser->GetMainFrame()->LoadURL(server.url("/auth/ntlm"));
    ASSERT_TRUE(locked([&] { return !client->statuses.empty(); }));
    {
        std::lock_guard held(client->lock);
        EXPECT_EQ(client->statuses, std::vector<int>{401});
        EXPECT_EQ(client->challenges.size(), asked);
    }
    // The layer's own page, under the address the program knows.
    browser->GetMainFrame()->LoadURL("about:credits");
    ASSERT_TRUE(locked([&] { return client->title == "Credits"; }));
    EXPECT_EQ(browser->GetMainFrame()->GetURL(), CefString("about:credits"));

    browser->GetHost()->CloseBrowser(false);
    browser = nullptr;
    ASSERT_TRUE(locked([&] { return client->closed; }));
    host::destroyWindow(parent);
}

// The page's alert, confirm and prompt reach the client, whose answers the
// page gets.
TEST_F(cWebKitPaneTest, ScriptDialogsAreTheClientsToAnswer) {
    static const bool registered = host::registerClass(u"cWebKitDialogParent", &host::defWindowProc);
    ASSERT_TRUE(registered);
    const host::HWND parent = host::createWindowEx(0, u"cWebKitDialogParent", u"", host::WS_CHILD | host::WS_VISIBLE,
                                                   0, 0, 64, 64, top, 0, nullptr);
    CefRefPtr<cLayerClient> client(new cLayerClient());
    CefWindowInfo info;
    info.parent_window = parent;
    info.bounds = CefRect{0, 0, 64, 64};
    info.style = host::WS_CHILD | host::WS_VISIBLE;
    const std::string url = page("dialogs.html", "<script>alert('Hello'); var sure = confirm('Sure?');"
                                                 " document.title = sure + '|' + prompt('Name?', 'Ada');</script>");
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client, url, CefBrowserSettings(), nullptr, nullptr));
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard held(client->lock);
        return client->title.find('|') != std::string::npos;
    }));
    CefRefPtr<CefBrowser> browser;
    {
        std::lock_guard held(client->lock);
        EXPECT_EQ(client->title, "true|Ada Lovelace");
        EXPECT_EQ(client->dialogs, (std::vector<std::string>{"0 Hello", "1 Sure?", "2 Name?"}));
        browser = client->browser;
    }
    ASSERT_TRUE(browser);
    browser->GetHost()->CloseBrowser(true);
    browser = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard held(client->lock);
        return client->closed;
    }));
    host::destroyWindow(parent);
}

// A page's window.open goes to the desktop's opener only when a click in
// the page asked for it, and only for a web address: the script's own calls
// open nothing. Once both panes are closed and the layer ends, no process of
// WebKit is left.
TEST_F(cWebKitPaneTest, PopupsGoToTheOpenerAndNoWebProcessOutlivesTheLayer) {
    const lumivorTesting::cScratchFolder scratch;
    const std::string log = scratch / "opened.txt";
    const std::string opener = scratch / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string previous = host::setDocumentOpener(opener);

    const std::string next = page("next.html", "<title>Next</title>");
    const std::string clicked = page("clicked.html", "<title>Clicked</title>");
    const std::string url = page(
        "opens.html", "<body style='margin:0'><div style='width:64px;height:64px'></div><script>"
                      "window.open('file:///etc/hostname'); window.open('" + next + "');"
                      " document.onclick = function() { window.open('" + clicked + "'); };"
                      " document.title = 'Opened';</script></body>");
    auto first = addPane({0, 0, 64, 64});
    auto second = addPane({100, 0, 64, 64});
    std::string title;
    first->titleChanged.addListener(1, [&](const zemCore::cString& text) { title = text.toStdString(); });
    first->loadURL(uri(url));
    second->loadURL(uri(next));
    ASSERT_TRUE(pumpUntil([&] { return title == "Opened"; }));
    std::string opened;
    const auto readOpened = [&] {
        std::ifstream in(log);
        opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !opened.empty();
    };
    // The page is shown before it is clicked: the click must land on it.
    ASSERT_TRUE(pumpUntil([&] { return !grab(first).pixels.empty(); }));
    ASSERT_TRUE(cXvfbEnvironment::other->click(32, 32)) << "no XTest";
    ASSERT_TRUE(pumpUntil(readOpened)) << "the click opened nothing";
    EXPECT_EQ(opened, clicked + "\n");
    host::setDocumentOpener(previous);

    root->setDisplayable(false);
    ASSERT_TRUE(pumpUntil([&] { return !first->getPeer() || first->getPeer()->getBrowserWindow() == nullptr; }));
    CefShutdown();
    started = false;
    ASSERT_TRUE(pumpUntil([&] {
        const auto children = host::testing::childProcesses();
        return std::none_of(children.begin(), children.end(),
                            [](const std::string& name) { return name.rfind("WebKit", 0) == 0; });
    })) << "a WebKit process outlived the layer";
}

}  // namespace
