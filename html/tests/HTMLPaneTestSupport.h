#pragma once

#include "html/cHTMLPane.h"
#include "html/cNativeHTMLPane.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include "testing/MainLoopTestSupport.h"

#include "host/browser/CefApp.h"
#include "host/browser/cFakeBrowserEngine.h"
#include "host/testing/MessagePump.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace htmlTesting {

// HTML panes in a host top-level on the headless display, with the browser
// layer started on the scripted back end. The gtest thread is the main
// thread; waits pump its messages, since the browser thread sends to it.
class cPaneWindow {
public:
    // Without `start` the test starts the library itself, on `engine`.
    explicit cPaneWindow(CefRefPtr<CefApp> application = nullptr, bool start = true)
        : engine(std::make_shared<host::cFakeBrowserEngine>()) {
        zemUI::installNativePeers();
        static const bool registered = host::registerClass(u"cPaneWindowHost", &host::defWindowProc);
        EXPECT_TRUE(registered);
        top = host::createWindowEx(0, u"cPaneWindowHost", u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0, 320, 240,
                                   nullptr, 0, nullptr);
        root->ensurePeerIfMissing();
        dynamic_cast<zemUI::cWIN32Component&>(*root->getPeer()).setHostWindow(top);
        root->setBounds({0, 0, 320, 240});
        root->setLayoutManager(layout);
        root->setDisplayable(true);
        display.runUntilIdle();
        if (!start)
            return;
        CefSettings settings;
        settings.engine = engine;
        std::vector<std::string> argv{"lumivor"};
        std::vector<char*> arguments{argv[0].data()};
        started = CefInitialize(CefMainArgs(1, arguments.data()), settings, application, nullptr);
    }

    // The browsers close first, while the main thread still takes what the
    // browser thread sends it.
    ~cPaneWindow() {
        root->setDisplayable(false);
        pumpUntil([&] { return engine->openBrowsers().empty(); });
        CefShutdown();
        host::destroyWindow(top);
        display.runUntilIdle();
        zemUI::installNativePeerFactory(nullptr);
    }

    cPaneWindow(const cPaneWindow&) = delete;
    cPaneWindow& operator=(const cPaneWindow&) = delete;

    std::shared_ptr<zemUI::cHTMLPane> addPane(const zemMath::Rectangle<int>& bounds = {10, 10, 200, 120}) {
        auto pane = std::make_shared<zemUI::cHTMLPane>(true);
        layout->addComponent(pane, bounds, static_cast<std::size_t>(-1));
        display.runUntilIdle();
        return pane;
    }

    bool pumpUntil(const std::function<bool()>& done) { return lumivorTesting::pumpUntil(done); }

    // Lets the browser thread run what is queued, a step per round (a load
    // with a frame takes about six).
    void settle(int rounds = 24) {
        for (int round = 0; round < rounds; ++round) {
            auto synced = engine->sync();
            EXPECT_TRUE(
                pumpUntil([&] { return synced.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        }
        display.runUntilIdle();
    }

    // At the guard the test ends there.
    template <typename T>
    T await(std::future<T> future) {
        return hostTesting::awaitFuture(future, "the browser thread's answer to a step of the driver",
                                          [this](const std::function<bool()>& done) { return pumpUntil(done); });
    }

    int onlyBrowser() const {
        const auto open = engine->openBrowsers();
        EXPECT_EQ(open.size(), 1u);
        return open.empty() ? 0 : open.front();
    }

    host::cHeadlessDisplay display;
    std::shared_ptr<host::cFakeBrowserEngine> engine;
    host::HWND top = nullptr;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
    std::shared_ptr<zemUI::cCustomLayoutManager> layout = std::make_shared<zemUI::cCustomLayoutManager>();
    bool started = false;
};

inline zemIO::cURI uri(const std::string& text) {
    return zemIO::cURI(zemCore::cString(text), true);
}

}  // namespace htmlTesting
