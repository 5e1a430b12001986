#include "app/bookmarks/cLessonNavigationPanel.h"
#include "app/bookmarks/cLessonView.h"
#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "html/cHTMLPane.h"
#include "html/cNativeHTMLPane.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include "io/cFile.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"

#include "core/cNativeApplication.h"
#include "core/threads/MainThread.h"
#include "core/testing/MessagePump.h"

#include "host/browser/CefApp.h"
#include "host/browser/webkit/cWebKitBrowserEngine.h"
#include "host/testing/XvfbServer.h"
#include "host/window/messages.h"
#include "host/window/windows.h"
#include "host/window/x11/cX11Display.h"
#include "host/window/x11/testing/cX11TestClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <memory>
#include <string>

namespace LumivorTest {
namespace {

using zemCore::cString;

// The favorites fixture made inside the test's child process.
class cWebKitLessonSetup : public cFavoritesFixture {
public:
    void TestBody() override {}
    using cFavoritesFixture::manager;
    using cFavoritesFixture::SetUp;
    using cFavoritesFixture::store;
    using cFavoritesFixture::TearDown;
};

// The main thread's messages until `done`; false when the guard passed
// first (a page takes a web process's start and a first paint).
bool pumpLessonUntil(const std::function<bool()>& done) {
    return zemCoreTest::pumpMessagesUntil(done, std::chrono::seconds(60));
}

std::uint32_t lessonPixel(const host::testing::sWindowShot& shot, int x, int y) {
    const std::uint8_t* pixel = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
    return (std::uint32_t{pixel[2]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[0];
}

// The top left of the first button face below `top` and right of `left` in
// the shot: a light grey block of at least 40 x 8 pixels on the white page.
std::optional<std::pair<int, int>> findButtonFace(const host::testing::sWindowShot& shot, int top, int left) {
    const auto face = [&](int x, int y) {
        const std::uint32_t rgb = lessonPixel(shot, x, y);
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return r >= 200 && r <= 250 && g >= 200 && g <= 250 && b >= 200 && b <= 250;
    };
    for (int y = top; y + 8 < shot.height; ++y)
        for (int x = left; x + 40 < shot.width; ++x) {
            bool block = true;
            for (int dy = 0; dy < 8 && block; ++dy)
                for (int dx = 0; dx < 40 && block; ++dx) block = face(x + dx, y + dy);
            if (block) return std::make_pair(x, y);
        }
    return std::nullopt;
}

// The sample lesson in the lesson view on WebKit, in a top-level window of
// an Xvfb of its own, with the default pack imported: its bookmark list is
// filled through "getFavorites", and a click on one of the list's buttons
// applies that bookmark. GTK opens one display a process, and the browser
// layer starts once: the check runs in a child of its own.
TEST(cLessonViewWebKitTest, TheSampleLessonListsAndAppliesTheDefaultPack) {
    bool installed = false;
    {
        const host::testing::cXvfbServer probe;
        installed = probe.installed();
    }
    if (!installed) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    const auto run = [](const std::string& displayName) -> std::string {
        if (displayName.empty()) return "no Xvfb\n";
        setenv("DISPLAY", displayName.c_str(), 1);
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(
            std::make_unique<zemCore::cNativeApplication>(std::vector<cString>{cString("lumivor_tests")}));
        cWebKitLessonSetup setup;
        setup.SetUp();
        setup.store().setValue(Lumivor::KVRProperty::FavoritesManager, setup.manager);
        setup.store().setValue(Lumivor::KVRProperty::StateSharing, true);
        bool imported = false;
        setup.manager->importPackFile(zemIO::cPath("/"),
                                      zemIO::cFile(cString(LUMIVOR_SAMPLE_DATA_SMALL "/DefaultBookmarks.kbm")), {},
                                      nullptr, [&](auto) { imported = true; });
        if (!pumpLessonUntil([&] { return imported; }) || setup.manager->getAllFavorites().size() != 5)
            return "the default pack was not imported\n";
        std::vector<std::string> applied;
        setup.manager->favoriteApplied.addListener(7, [&](const auto& state) {
            if (state) applied.push_back(state->getName().utf8());
        });

        host::testing::cX11TestClient other(displayName);
        auto opening = host::openX11Display(displayName);
        if (!opening.display || !other.isConnected()) return "no display: " + opening.failure + "\n";
        const auto display = opening.display;
        zemUI::installNativePeers();
        if (!host::registerClass(u"cLessonWebKitHost", &host::defWindowProc)) return "no window class\n";
        const host::HWND top = host::createWindowEx(0, u"cLessonWebKitHost", u"Lesson", host::WS_POPUP | host::WS_VISIBLE,
                                                    0, 0, 640, 480, nullptr, 0, nullptr);
        auto root = std::make_shared<zemUITest::cTestContainer>("root", true);
        auto layout = std::make_shared<zemUI::cCustomLayoutManager>();
        root->ensurePeerIfMissing();
        dynamic_cast<zemUI::cWIN32Component&>(*root->getPeer()).setHostWindow(top);
        root->setBounds({0, 0, 640, 480});
        root->setLayoutManager(layout);
        root->setDisplayable(true);
        display->runUntilIdle();
        CefSettings settings;
        settings.engine = std::make_shared<host::cWebKitBrowserEngine>(LUMIVOR_WEB_PROCESS_MODULE_DIR);
        char program[] = "lumivor";
        char* arguments[] = {program, nullptr};
        if (!CefInitialize(CefMainArgs(1, arguments), settings, nullptr, nullptr)) return "no browser layer\n";

        // The bar's pictures take their tints from the theme current when
        // they are made, as in the program.
        const auto theme = std::make_shared<zemUI::cOverlayControlWindowsTheme>();
        zemUI::setCurrentTheme(theme.get());
        std::string failures;
        const zemIO::cURI lesson =
            zemIO::cUNCPath(cString(LUMIVOR_SAMPLE_DATA_SMALL "/lessons/index.html")).toURI();
        // A home page whose name does not resolve gives way to the local
        // lesson, as an unreachable web site does offline.
        auto view = std::make_shared<Lumivor::cLessonView>(zemIO::cURI(cString("https://lessons.invalid/"), true),
                                                           lesson);
        layout->addComponent(view, {0, 0, 640, 480}, static_cast<std::size_t>(-1));
        display->runUntilIdle();
        std::string title;
        view->getHTMLPane()->titleChanged.addListener(7, [&](const cString& text) { title = text.utf8(); });
        if (!pumpLessonUntil([&] { return title == "Brain regions of the sample (5 bookmarks)"; }))
            failures += "the bookmark list was not filled: " + title + "\n";

        // The list at the top of the page, then its first button clicked.
        view->openURL(zemIO::cURI(lesson.toString() + "#your-bookmarks", true));
        const auto shoot = [&] { return other.grab(display->xWindowOf(top)); };
        host::testing::sWindowShot shot;
        std::optional<std::pair<int, int>> button;
        if (!pumpLessonUntil([&] {
                shot = shoot();
                // Below the bar and the list's heading, right of the thumbnails.
                button = shot.pixels.empty() ? std::nullopt : findButtonFace(shot, 80, 120);
                return button.has_value();
            }))
            failures += "no button of the list showed\n";
        if (!host::testing::writePng(shot, std::string(LUMIVOR_SCREENSHOT_DIR) + "/lesson-view-webkit.png"))
            failures += "the screenshot was not written\n";
        if (button && !other.click(button->first + 10, button->second + 4)) failures += "no XTest\n";
        if (button && !pumpLessonUntil([&] { return !applied.empty(); }))
            failures += "the click applied no bookmark\n";
        if (!applied.empty() && applied.front() != setup.manager->getAllFavorites().front()->getName().utf8())
            failures += "another bookmark was applied: " + applied.front() + "\n";

        root->setDisplayable(false);
        CefShutdown();
        zemUI::setCurrentTheme(nullptr);
        host::destroyWindow(top);
        display->runUntilIdle();
        zemUI::installNativePeerFactory(nullptr);
        return failures;
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The server goes before the child ends: what it leaves running
            // would keep the death test's pipe open.
            std::string failures;
            {
                const host::testing::cXvfbServer server;
                failures = run(server.displayName()) + server.failure();
            }
            std::fputs(failures.c_str(), stderr);
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace LumivorTest
