#pragma once

#include "app/bookmarks/cLessonNavigationPanel.h"
#include "app/bookmarks/cLessonView.h"
#include "app/bookmarks/cSharedStateManager.h"
#include "app/bookmarks/testing/FolderRowTestSupport.h"
#include "core/testing/MessagePump.h"

#include "html/cHTMLPane.h"
#include "html/cNativeHTMLPane.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include "system/cFutureAction.h"
#include "system/cTimer.h"

#include "io/cUNCPath.h"

#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "core/threads/MainThread.h"

#include "host/browser/CefApp.h"
#include "host/browser/cFakeBrowserEngine.h"
#include "host/testing/BrowserApplications.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {

// Keeps the share links it was asked to open, with their masks.
class cRecordingSharedStates : public Lumivor::cSharedStateManager {
public:
    bool shareCurrentView() override { return false; }
    void openSharedState(const zemIO::cURI& link, unsigned applyMask, OpenCompletion completion) override {
        opened.push_back(std::string(link.toString().utf8()) + " " + std::to_string(applyMask) + (completion ? " with completion" : ""));
    }
    bool shareState(std::shared_ptr<Lumivor::cState>) override { return false; }
    bool shareStates(std::vector<std::shared_ptr<Lumivor::cState>>) override { return false; }
    bool hasService() const override { return false; }
    void promptForSharedState(PromptCompletion, bool) override {}

    std::vector<std::string> opened;
};

// A lesson view in a top-level window of the headless display, its pane on the
// browser layer's scripted back end, over the favorites fixture's stores with a
// recording shared-state manager (KVRProperty::SharedStateManager) and state
// sharing on (KVRProperty::StateSharing). The home page is on the lesson
// index's host, the local index in the scratch folder's "program/lessons/". The
// gtest thread is the main thread; waits handle its messages within a guard,
// since the browser thread and the run-later actions send to it.
class cLessonViewFixture : public cFolderRowFixture {
protected:
    static constexpr const char* kHome = "https://index.korvane.example/lessons/";
    static constexpr const char* kShareLink = "https://www.korvane.example/share/Ab12Cd";

    void SetUp() override {
        cFolderRowFixture::SetUp();
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
        ASSERT_NE(zemCore::cApplication::instance(), nullptr);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        store().setValue(Lumivor::KVRProperty::StateSharing, true);
        store().setValue(Lumivor::KVRProperty::SharedStateManager,
                         std::static_pointer_cast<Lumivor::cSharedStateManager>(sharing));

        std::filesystem::create_directories(lessons);
        writeFile(lessons / "index.html", "<html><body>Index</body></html>\n");
        fallback = zemIO::cUNCPath(zemCore::cString((lessons / "index.html").c_str())).toURI();
        // The pages' side of the bridge runs as in a program's render process.
        engine->setRendererEntry(browserTesting::runRendererEntry);
        engine->addPage(kHome, host::sFakePage{"Home", {}, 200, ERR_NONE, ERR_NONE, ""});
        engine->addPage(fallback.toString().utf8(), host::sFakePage{"Index", {}, 200, ERR_NONE, ERR_NONE, ""});

        zemUI::installNativePeers();
        static const bool registered = host::registerClass(u"cLessonViewHost", &host::defWindowProc);
        ASSERT_TRUE(registered);
        top = host::createWindowEx(0, u"cLessonViewHost", u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0, 480, 320,
                                   nullptr, 0, nullptr);
        root->ensurePeerIfMissing();
        dynamic_cast<zemUI::cWIN32Component&>(*root->getPeer()).setHostWindow(top);
        root->setBounds({0, 0, 480, 320});
        root->setLayoutManager(layout);
        root->setDisplayable(true);
        display.runUntilIdle();
        CefSettings settings;
        settings.engine = engine;
        std::vector<std::string> argv{"lumivor"};
        std::vector<char*> arguments{argv[0].data()};
        ASSERT_TRUE(CefInitialize(CefMainArgs(1, arguments.data()), settings, nullptr, nullptr));
        started = true;
    }

    // The browsers close first, while the main thread still takes what the
    // browser thread sends it.
    void TearDown() override {
        root->setDisplayable(false);
        if (started) {
            pumpUntil([&] { return engine->openBrowsers().empty(); });
            CefShutdown();
        }
        if (top != nullptr) host::destroyWindow(top);
        display.runUntilIdle();
        view.reset();
        zemUI::installNativePeerFactory(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
        cFolderRowFixture::TearDown();
    }

    // The view in the window, its home page shown.
    void makeView(const std::string& home = kHome) {
        view = std::make_shared<Lumivor::cLessonView>(uri(home), fallback);
        layout->addComponent(view, {0, 0, 480, 320}, static_cast<std::size_t>(-1));
        display.runUntilIdle();
        ASSERT_NE(pane(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return pane()->getPeer() && pane()->getPeer()->isPageLoaded(); }));
        settle();
    }

    const std::shared_ptr<zemUI::cHTMLPane>& pane() const { return view->getHTMLPane(); }
    Lumivor::cLessonNavigationPanel& bar() const { return *view->getNavigationPanel(); }
    std::string shown() const { return pane()->getURL().toString().utf8(); }

    void addPage(const std::string& url, const std::vector<std::string>& frames = {}) {
        engine->addPage(url, host::sFakePage{url, frames, 200, ERR_NONE, ERR_NONE, ""});
    }

    static zemIO::cURI uri(const std::string& text) { return zemIO::cURI(zemCore::cString(text), true); }

    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    bool pumpUntil(const std::function<bool()>& done) {
        return zemCoreTest::pumpMessagesUntil(done, std::chrono::seconds(20));
    }

    // Lets the browser thread run what is queued, a step per round (a load
    // with a frame takes about six), and the main thread what it was sent.
    void settle(int rounds = 24) {
        for (int round = 0; round < rounds; ++round) {
            auto synced = engine->sync();
            EXPECT_TRUE(
                pumpUntil([&] { return synced.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        }
        // Actions run later on the main thread run in the order they were
        // asked for: this one runs after those before it.
        // The display's clock moves only when told, and the main thread's
        // timers with it.
        bool ran = false;
        zemUtilities::performLater([&ran] { ran = true; });
        for (int step = 0; step < 100 && !ran; ++step) display.advance(std::chrono::milliseconds(20));
        EXPECT_TRUE(ran);
    }

    // Waits for a step of the driver while the main thread takes what the
    // browser thread sends it; at the deadline the test ends there.
    template <typename T>
    T await(std::future<T> future) {
        return zemCoreTest::awaitFuture(future, "the browser thread's answer to a step of the driver",
                                        std::chrono::seconds(20));
    }

    int browser() const {
        const auto open = engine->openBrowsers();
        return open.empty() ? 0 : open.front();
    }

    host::cHeadlessDisplay display;
    std::shared_ptr<host::cFakeBrowserEngine> engine = std::make_shared<host::cFakeBrowserEngine>();
    std::shared_ptr<cRecordingSharedStates> sharing = std::make_shared<cRecordingSharedStates>();
    std::filesystem::path lessons = std::filesystem::path(mScratch / "program") / "lessons";
    zemIO::cURI fallback;
    host::HWND top = nullptr;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
    std::shared_ptr<zemUI::cCustomLayoutManager> layout = std::make_shared<zemUI::cCustomLayoutManager>();
    std::shared_ptr<Lumivor::cLessonView> view;
    bool started = false;
};

}  // namespace LumivorTest
