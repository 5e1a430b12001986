#include "system/LogOutputs.h"

#include "host/system/console.h"

#include <mutex>
#include <string>

namespace zemUtilities {
namespace {

struct sLogOutputs {
    std::shared_ptr<cFileLog> fileLog;
    std::shared_ptr<cWin32Console> console;
    bool consoleRequested = false;
};

sLogOutputs& outputs() {
    static sLogOutputs made;
    return made;
}

}  // namespace

void installFileLog(const zemIO::cUNCPath& location) {
    outputs().fileLog = std::make_shared<cFileLog>(location);
}

std::shared_ptr<cFileLog> getFileLog() {
    return outputs().fileLog;
}

void setConsoleEnabled(bool enable, bool debuggerOverride) {
    auto& state = outputs();
    if (enable == state.consoleRequested)
        return;
    state.consoleRequested = enable;
    if (enable && host::console()->isDebuggerAttached() && !debuggerOverride)
        enable = false;
    if (!enable) {
        state.console.reset();
        return;
    }
    auto console = std::make_shared<cWin32Console>();
    console->detach();
    console->attachToParentConsole();
    state.console = std::move(console);
}

std::shared_ptr<cWin32Console> getConsole() {
    return outputs().console;
}

void writeLogEntry(const std::shared_ptr<zemCore::cError>& error) {
    if (!error)
        return;
    // Errors are reported on any thread; the outputs take one at a time.
    static std::mutex lock;
    std::lock_guard held(lock);
    const zemCore::cString message = error->message();
    const auto console = host::console();
    if (console->isDebuggerAttached())
        console->writeDebuggerOutput((message + "\r\n").toStdString());
    auto& state = outputs();
    if (state.fileLog)
        state.fileLog->write(message);
    if (state.console) {
        const bool isError = error->severity() == 2 || error->severity() == 3;
        console->write(isError ? host::ConsoleStream::Error : host::ConsoleStream::Output, message.toStdString() + "\n");
    }
}

}  // namespace zemUtilities
