// GCC 12 warns of uninitialised members inside the standard regex compiler,
// where there are none, once its code is inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "core/SystemFunctions.h"

#include "host/system/console.h"
#include "host/process/process.h"
#include "host/system/sound.h"
#include "host/system/sysinfo.h"
#include "host/system/uuid.h"

#include <chrono>
#include <thread>

namespace zemCore {

cString makeString(const char* utf8) {
    return cString(utf8);
}

cString cString::lineBreak() {
    return cString(u"\r\n");
}

// The window argument is ignored. The result tells only whether openDocument returned something
// other than null.
bool cString::openInBrowser(host::HWND) const {
    return host::openDocument(toStdString(), std::string()) != nullptr;
}

std::uint64_t totalPhysicalMemory() {
    return host::totalPhysicalMemory();
}

cString newUUIDString() {
    return cString(host::newUuidText());
}

void messageBeep(std::int32_t kind) {
    switch (kind) {
    case 0:
        host::playSystemSound(host::SystemSound::Information);
        break;
    case 1:
        host::playSystemSound(host::SystemSound::Warning);
        break;
    case -1:
        host::playSystemSound(host::SystemSound::SimpleBeep);
        break;
    default:
        break;
    }
}

void sleepMilliseconds(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The answer is not kept, so it can change between calls when a debugger attaches or detaches.
bool isDebuggerPresent() {
    return host::console()->isDebuggerAttached();
}

// Matching is case-sensitive and \s* also spans line breaks: "<br>\r\n<br>" matches, while
// "<BR><BR>" and "<br/><br/>" do not. Compiling the expression costs far more than copying a
// pointer, so a caller that loops does better to keep the result.
std::regex doubleBreakPattern() {
    return std::regex("<br>\\s*<br>", std::regex::ECMAScript);
}

}  // namespace zemCore
