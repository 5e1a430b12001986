#include "app/core/cAboutWindow.h"
#include "app/core/tests/DesktopTestSupport.h"

#include "platform/win32/installNativePeers.h"

#include "ui/windows/cFrame.h"

#include "system/cThreadedProgress.h"

#include "canvas/cTextRegion.h"

#include "core/cProgress.h"

#include "host/gdi/snapshots.h"
#include "host/time/datetime.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace Lumivor {
namespace {

using namespace LumivorDesktopTest;

// For a person to look at when LUMIVOR_SNAPSHOTS is set: the picture in
// the current folder; otherwise only whether the window can be pictured.
bool snapshot(host::HWND window, const char* name) {
    if (std::getenv("LUMIVOR_SNAPSHOTS") == nullptr) return host::takeSnapshot(window).has_value();
    return host::writeSnapshotPng(window, std::string(name) + ".png");
}

// The start-up window shows a worker's progress on the main thread; the
// worker that reports it complete waits half a second of the message clock
// before it goes on. The notice carries the year of the computer's clock.
TEST(cAboutWindowTest, ShowsAWorkersProgressAndPausesItAtTheEnd) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        host::cHeadlessDisplay display;
        zemUI::installNativePeers();
        // 2031-06-15 noon.
        host::setWallClock(std::make_shared<host::cFixedWallClock>(std::chrono::system_clock::time_point(
            std::chrono::seconds(1944561600))));
        auto& application = world.application();
        application.startInitializer(nullptr);
        const auto window = application.getStartupWindow();
        std::ostringstream failures;
        if (window->getNoticeText()->text().toStdString().find("2031") == std::string::npos)
            failures << "notice " << window->getNoticeText()->text().toStdString() << "; ";

        auto source = std::make_shared<zemCore::cProgress>();
        application.setStartupProgress(source);
        application.showStartupWindow();
        std::atomic<int> step{0};
        std::thread worker([&] {
            source->setText(cString(u"Initializing User Interface..."));
            source->setProgress(0.35f);
            step = 1;
            source->setProgress(1.0f);
            step = 2;
        });
        const auto& shown = window->getThreadedProgress();
        if (!shown || !LumivorDesktopTest::pumpUntil([&] { return shown->progress() == 1.0f; })) {
            worker.join();
            return failures.str() + "the progress did not reach the main thread";
        }
        if (shown->text() != cString(u"Initializing User Interface...")) failures << "text; ";
        // Readable on a screen of 96 dots per inch: 7 points (9 pixels) was not.
        if (const auto font = window->getNoticeText()->font(); !font || font->size() < 9)
            failures << "the notice's font is too small to read; ";
        display.advance(std::chrono::milliseconds(499));
        if (step != 1) failures << "the worker went on before the pause ended; ";
        display.advance(std::chrono::milliseconds(1));
        if (!LumivorDesktopTest::pumpUntil([&] { return step == 2; })) failures << "the worker never went on; ";
        worker.join();

        // At 0.35, with its text, for the eye.
        source->setProgress(0.35f);
        display.runUntilIdle();
        if (!snapshot(window->getNativeHandle(), "startupWindow")) failures << "no picture; ";
        return failures.str();
    });
}

// The About box hides when another window is activated; the start-up window,
// the same window, stays while start-up runs.
TEST(cAboutWindowTest, TheAboutBoxClosesOnDeactivationAndTheStartupWindowDoesNot) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        host::cHeadlessDisplay display;
        zemUI::installNativePeers();
        auto& application = world.application();
        application.startInitializer(nullptr);
        const auto window = application.getStartupWindow();
        auto other = zemUI::cFrame::create(cString(u"other"));
        other->setBounds({1200, 100, 200, 150});
        other->setDisplayable(true);
        std::ostringstream failures;

        application.showStartupWindow();
        display.runUntilIdle();
        host::setActiveWindow(window->getNativeHandle());
        host::setActiveWindow(other->getNativeHandle());
        display.runUntilIdle();
        if (!window->isVisible()) failures << "the start-up window closed; ";

        application.hideStartupWindow();
        application.showAboutWindow();
        display.runUntilIdle();
        if (!window->isVisible()) failures << "the About box not shown; ";
        if (window->getThreadedProgress()) failures << "the About box shows a progress; ";
        if (!window->getBuildText()->isVisible()) failures << "no build number; ";
        if (!snapshot(window->getNativeHandle(), "aboutBox")) failures << "no picture; ";
        host::setActiveWindow(window->getNativeHandle());
        host::setActiveWindow(other->getNativeHandle());
        display.runUntilIdle();
        if (window->isVisible()) failures << "the About box stayed; ";
        other->setDisplayable(false);
        return failures.str();
    });
}

}  // namespace
}  // namespace Lumivor
