// Started by ProcessEntryProcessTest: the program's entry in a process of its
// own, on the headless display, with an application and a browser runtime
// that its arguments choose ("key=value", every other argument is the
// program's). It appends what it saw, one line each, to the file of
// "out=PATH" and ends with WinMain's code.
//   start=N     the application's start answers N
//   exit=N      start shows the main window and asks for the exit, with
//               exit status N
//   browser     with exit: a browser is open, and closes when asked
//   close       with exit: the main window is closed, as its close button
//               does, instead of the exit being asked for
//   version     the application asks for its version while it is made,
//               which makes the native application first
//   throw       start throws
//   fail-loop   start shows the main window and leaves a failure for the loop
//   runtime=R   ok: sub-processes end with 9, the browser starts;
//               init-fails: the browser cannot start
#include "platform/win32/OpenBrowsers.h"
#include "platform/win32/ProcessEntry.h"
#include "platform/win32/cBrowserApplicationMaker.h"
#include "platform/win32/cBrowserRuntime.h"
#include "platform/win32/installNativePeers.h"

#include "ui/cUIApplication.h"
#include "ui/overlay/OptionPane.h"
#include "ui/windows/cFrame.h"

#include "system/cFutureAction.h"

#include "core/cExceptionBase.h"
#include "core/threads/cRunnable.h"

#include "host/process/commandLine.h"
#include "host/system/eventlog.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using zemCore::cString;

std::map<std::string, std::string> options;
host::HWND mainWindow = nullptr;
std::shared_ptr<zemUI::cFrame> mainFrame;

void note(const std::string& line) {
    std::ofstream(options["out"], std::ios::app) << line << '\n';
}

class cHelperBrowser final : public zemUI::cBrowserHandler {
public:
    void close(bool force) override {
        note(std::string("close ") + (force ? "forced" : "asked"));
        // Closes on a later turn of the loop, as a browser does.
        zemUtilities::performAfter(20, [this] { zemUI::unregisterOpenBrowser(self.lock()); });
    }
    std::weak_ptr<cHelperBrowser> self;
};

class cHelperApplication final : public zemUI::cUIApplication {
public:
    cHelperApplication() {
        setName("Entry Helper");
        if (options.contains("version")) static_cast<void>(version());
    }

    std::int32_t exitStatus() const override { return mExitStatus; }

    std::int32_t start() override {
        note("started");
        if (options.contains("start")) return std::stoi(options["start"]);
        if (options.contains("throw")) throw zemCore::cExceptionBase(cString("The start failed."));
        showMainWindow();
        if (options.contains("fail-loop")) {
            postWorkerRecord(zemCore::CompletionEvent{}, 0, zemCore::cExceptionBase(cString("The loop failed.")));
            return 1;
        }
        mExitStatus = std::stoi(options["exit"]);
        if (options.contains("browser")) {
            auto browser = std::make_shared<cHelperBrowser>();
            browser->self = browser;
            zemUI::registerOpenBrowser(browser);
        }
        if (options.contains("close")) {
            host::postMessage(mainWindow, host::WM_CLOSE, 0, 0);
            return 1;
        }
        zemUtilities::performLater([this] { note(std::string("exit ") + (requestExit() ? "requested" : "refused")); });
        return 1;
    }

private:
    void showMainWindow() {
        mainFrame = zemUI::cFrame::create(u"Main");
        mainFrame->setBounds({0, 0, 200, 120});
        mainFrame->setVisible(true);
        mainFrame->setDisplayable(true);
        setMainWindow(mainFrame);
        mainWindow = mainFrame->getNativeHandle();
    }

    std::int32_t mExitStatus = 1;
};

class cHelperRuntime final : public zemUI::cBrowserRuntime {
public:
    std::int32_t executeProcess(const std::vector<cString>& arguments,
                                std::shared_ptr<zemUI::cBrowserApplication> application) override {
        if (zemUI::browserProcessType(arguments).isEmpty()) return -1;
        note(std::string("sub-process ") + (application ? "with application" : "without application"));
        return 9;
    }
    bool initialize(const std::vector<cString>&, const zemUI::sBrowserSettings& settings,
                    std::shared_ptr<zemUI::cBrowserApplication>) override {
        note("initialize " + settings.locale.toStdString());
        return options["runtime"] != "init-fails";
    }
    void shutdown() override { note("shutdown"); }
};

class cHelperMaker final : public zemUI::cBrowserApplicationMaker {
public:
    std::shared_ptr<zemUI::cBrowserApplication> makeBrowserProcessApplication() override {
        return std::make_shared<zemUI::cBrowserApplication>();
    }
    std::shared_ptr<zemUI::cBrowserApplication> makeRenderProcessApplication() override {
        return std::make_shared<zemUI::cBrowserApplication>();
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const auto equals = argument.find('=');
        if (argument.starts_with("-")) continue;
        options[argument.substr(0, equals)] = equals == std::string::npos ? "" : argument.substr(equals + 1);
    }
    host::setProcessArguments(argc, argv);
    host::cHeadlessDisplay display;
    // A program's time runs: its timers come due without a test moving them.
    host::setMessageClock(nullptr);
    const auto log = std::make_shared<host::cMemoryEventLog>();
    host::setEventLog(log);
    zemUI::installNativePeers();
    zemUI::installTaskDialog([](std::shared_ptr<zemUI::cOptionPaneOptions> pane) {
        note("shown " + pane->getTitle().toStdString() + "|" + pane->getMessage().toStdString() + "|" +
             std::to_string(pane->getOptionSet()) + "|" + std::to_string(pane->getMessageType()) +
             (mainWindow ? std::string("|main window ") + (host::isWindowVisible(mainWindow) ? "shown" : "hidden")
                         : std::string()));
        return zemUI::UserOption{1};
    });
    zemCore::cApplication::setFactory([] { return std::make_unique<cHelperApplication>(); });
    if (options.contains("runtime")) {
        zemUI::installBrowserRuntime(std::make_shared<cHelperRuntime>());
        zemUI::installBrowserApplicationMaker(std::make_shared<cHelperMaker>());
    }

    const int code = zemUI::WinMain();

    for (const auto& entry : log->entries())
        note("log " + std::to_string(static_cast<int>(entry.level)) + " " + entry.text);
    if (mainWindow) note(std::string("main window ") + (host::isWindow(mainWindow) ? "kept" : "destroyed"));
    // Before the display goes.
    mainFrame.reset();
    return code;
}
