#include "system/cProcessStarter.h"

#include "io/nativePath.h"

#include "core/cNativeApplicationBase.h"

#include "host/process/process.h"

#include <optional>
#include <string>
#include <vector>

namespace zemIO {
namespace {

using zemCore::cString;

// Without a native application there is nobody to ask: the empty location.
cUNCPath currentDirectory() {
    cString text;
    if (const auto* native = zemCore::cNativeApplicationBase::getInstance())
        native->getCurrentDirectory(text);
    return text.isEmpty() ? cUNCPath() : locationFromNativePath(text.toStdString(), true);
}

// Empty text for no working directory; none when the given one names nothing
// here (a drive or network location), which no start can use.
std::optional<std::string> workingDirectoryText(const cProcessInfo& info) {
    if (info.getWorkingDirectory().isEmpty())
        return std::string();
    return nativePath(info.getWorkingDirectory());
}

void startProgram(cProcessInfo& info) {
    const auto program = nativePath(info.getExecutable());
    const auto directory = workingDirectoryText(info);
    if (!program || !directory) {
        info.setStatus(processFailed);
        return;
    }
    host::sProcessLaunch launch{*program, {}, *directory};
    for (const cString& argument : info.getArguments())
        launch.arguments.push_back(argument.toStdString());
    auto process = host::startProcess(launch);
    if (!process) {
        info.setStatus(processFailed);
        return;
    }
    info.setHandle(std::make_shared<cProcessHandle>(std::move(process)));
    info.setStatus(processSucceeded);
    if (directory->empty())
        info.setWorkingDirectory(currentDirectory());
}

// The opener is a program of its own; the arguments are not its business, as
// the Windows shell ignores them for a document.
void openDocument(cProcessInfo& info) {
    const auto document = nativePath(info.getExecutable());
    const auto directory = workingDirectoryText(info);
    if (directory && directory->empty())
        info.setWorkingDirectory(currentDirectory());
    if (!document || !directory) {
        info.setStatus(processFailed);
        return;
    }
    auto opener = host::openDocument(*document, *directory);
    if (!opener) {
        info.setStatus(processFailed);
        return;
    }
    info.setHandle(std::make_shared<cProcessHandle>(std::move(opener)));
    info.setStatus(processSucceeded);
}

}  // namespace

void launchProcess(cProcessInfo& info) {
    const cUNCPath& executable = info.getExecutable();
    if (executable.isEmpty())
        return;
    const auto program = nativePath(executable);
    if (executable.toString().endsWithIgnoreCase(".exe") || (program && host::isExecutableProgram(*program)))
        startProgram(info);
    else
        openDocument(info);
}

void waitForProcessExit(cProcessInfo& info) {
    const auto& handle = info.getHandle();
    if (!handle || !handle->process())
        return;
    const host::sProcessExit end = handle->process()->wait();
    if (end.exited)
        info.setStatus(end.code == 0 ? processSucceeded : end.code == 2 ? processFailedWithCode2 : processFailed);
    else if (end.signal != 0)
        info.setStatus(processFailed);
}

void cProcessStarter::run() {
    if (!processInfo)
        return;
    launchProcess(*processInfo);
    if (waitForExit && processInfo->getStatus() == processSucceeded)
        wait();
}

void cProcessStarter::wait() {
    if (!processInfo)
        return;
    if (processInfo->getStatus() == processSucceeded)
        waitForProcessExit(*processInfo);
    setExitStatus(processInfo->getStatus());
}

}  // namespace zemIO
