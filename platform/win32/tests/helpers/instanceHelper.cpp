// Started by SingleInstanceProcessTest: the program's entry in a process of
// its own, on the headless display, for an application that allows one
// instance. The first start shows a minimised top-level window that answers
// the instance messages; later starts hand their arguments over to it. Its
// arguments are all the program's; the test speaks to it through the
// environment:
//   LUMIVOR_INSTANCE_FIFO  where each line of what happened goes ("ready",
//                          "activated", "restored", "event a|b|c", and at
//                          the end the event log's "log N text")
//   LUMIVOR_INSTANCE_MODE  "subkey": the instance makes a key under the
//                          company's before it reads the arguments;
//                          "hang": the instance stops taking messages once
//                          it is ready
#include "platform/win32/ProcessEntry.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/cBrowserRuntime.h"
#include "platform/win32/installNativePeers.h"

#include "ui/cUIApplication.h"

#include "system/Registry.h"

#include "host/process/commandLine.h"
#include "host/system/eventlog.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <string>

namespace {

using zemCore::cString;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void note(const std::string& line) {
    std::ofstream(environment("LUMIVOR_INSTANCE_FIFO"), std::ios::app) << line << '\n';
}

bool ready = false;
bool minimised = false;

host::LRESULT instanceWindowProc(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    if (message == zemUI::instanceOpenedNotice() && environment("LUMIVOR_INSTANCE_MODE") == "subkey")
        static_cast<void>(zemUtilities::createRegistryKey(cString("Software\\Korvane\\Settings")));
    host::LRESULT answer = 0;
    if (zemUI::answerInstanceMessage(message, answer)) return answer;
    if (ready && message == host::WM_ACTIVATE && wParam != 0) note("activated");
    if (ready && minimised && message == host::WM_SIZE && wParam == host::SIZE_RESTORED) note("restored");
    return host::defWindowProc(window, message, wParam, lParam);
}

// Says when a process starts the browser: a second start must not.
class cHelperRuntime final : public zemUI::cBrowserRuntime {
public:
    std::int32_t executeProcess(const std::vector<cString>&, std::shared_ptr<zemUI::cBrowserApplication>) override {
        return -1;
    }
    bool initialize(const std::vector<cString>&, const zemUI::sBrowserSettings&,
                    std::shared_ptr<zemUI::cBrowserApplication>) override {
        note("browser started");
        return true;
    }
    void shutdown() override {}
};

class cHelperApplication final : public zemUI::cUIApplication {
public:
    cHelperApplication() {
        setName("Instance Helper");
        setCompany("Korvane");
    }

    bool allowsMultipleInstances() const override { return false; }
    std::int32_t exitStatus() const override { return 1; }

    std::int32_t start() override {
        host::WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = instanceWindowProc;
        windowClass.lpszClassName = u"InstanceHelperWindow";
        static_cast<void>(host::registerClassEx(windowClass));
        windowClass.lpfnWndProc = host::defWindowProc;
        windowClass.lpszClassName = u"InstanceHelperOther";
        static_cast<void>(host::registerClassEx(windowClass));
        const host::HWND window = host::createWindowEx(0, u"InstanceHelperWindow", u"Instance", host::WS_OVERLAPPEDWINDOW,
                                                       20, 20, 200, 120, nullptr, 0, nullptr);
        host::showWindow(window, host::SW_SHOWMINNOACTIVE);
        minimised = host::isIconic(window);
        // Another window is in front, so that bringing the instance's forward shows.
        mOther = host::createWindowEx(0, u"InstanceHelperOther", u"Other", host::WS_OVERLAPPEDWINDOW, 240, 20, 200, 120,
                                      nullptr, 0, nullptr);
        host::showWindow(mOther, host::SW_SHOW);
        ready = true;
        note("ready");
        // A process whose loop no longer runs; the test ends it.
        if (environment("LUMIVOR_INSTANCE_MODE") == "hang") std::promise<void>().get_future().wait();
        return 1;
    }

    void handleApplicationEvent(const zemUI::cApplicationEvent& event) override {
        std::string line = "event " + std::to_string(event.type);
        for (const auto& argument : event.arguments) line += "|" + argument.toStdString();
        note(line);
    }

private:
    host::HWND mOther = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    host::setProcessArguments(argc, argv);
    host::cHeadlessDisplay display;
    host::setMessageClock(nullptr);
    const auto log = std::make_shared<host::cMemoryEventLog>();
    host::setEventLog(log);
    zemUI::installNativePeers();
    zemCore::cApplication::setFactory([] { return std::make_unique<cHelperApplication>(); });
    zemUI::installBrowserRuntime(std::make_shared<cHelperRuntime>());

    const int code = zemUI::WinMain();

    for (const auto& entry : log->entries())
        note("log " + std::to_string(static_cast<int>(entry.level)) + " " + entry.text);
    return code;
}
