/*
 * Implements the process's real console, a capturing one for tests, and the shared pointer through
 * which the program reaches whichever is in force. The real one writes to the standard streams and
 * looks for a tracer before it writes debugger text. The capturing one guards its texts and its
 * debugger flag with one mutex; a separate mutex guards the shared pointer.
 */
#include "host/system/console.h"

#include <charconv>
#include <cstdio>
#include <fstream>

namespace host {
namespace {

std::mutex gConsoleMutex;
std::shared_ptr<cConsole> gConsole;

void writeFlushed(std::FILE* stream, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

}  // namespace

cProcessConsole::cProcessConsole(std::string statusFile) : mStatusFile(std::move(statusFile)) {}

void cProcessConsole::write(ConsoleStream stream, std::string_view utf8) {
    writeFlushed(stream == ConsoleStream::Output ? stdout : stderr, utf8);
}

bool cProcessConsole::isDebuggerAttached() {
    std::ifstream status(mStatusFile);
    std::string line;
    // "TracerPid:\t1234" is parsed from the first character behind the tab and gives true;
    // "TracerPid:\t0" means that nobody traces us. A missing file, line or number counts as no
    // debugger.
    while (std::getline(status, line)) {
        constexpr std::string_view kTracer = "TracerPid:";
        if (line.compare(0, kTracer.size(), kTracer) != 0)
            continue;
        const auto start = line.find_first_not_of(" \t", kTracer.size());
        if (start == std::string::npos)
            return false;
        long tracer = 0;
        const auto [end, error] = std::from_chars(line.data() + start, line.data() + line.size(), tracer);
        return error == std::errc() && tracer != 0;
    }
    return false;
}

void cProcessConsole::writeDebuggerOutput(std::string_view utf8) {
    if (isDebuggerAttached())
        writeFlushed(stderr, utf8);
}

// The two streams are collected apart, so the order between output and error text is not kept.
void cCapturingConsole::write(ConsoleStream stream, std::string_view utf8) {
    std::lock_guard lock(mMutex);
    (stream == ConsoleStream::Output ? mOutput : mErrorOutput).append(utf8);
}

bool cCapturingConsole::isDebuggerAttached() {
    std::lock_guard lock(mMutex);
    return mDebuggerAttached;
}

void cCapturingConsole::writeDebuggerOutput(std::string_view utf8) {
    std::lock_guard lock(mMutex);
    if (mDebuggerAttached)
        mDebuggerOutput.append(utf8);
}

void cCapturingConsole::setDebuggerAttached(bool attached) {
    std::lock_guard lock(mMutex);
    mDebuggerAttached = attached;
}

std::string cCapturingConsole::output() const {
    std::lock_guard lock(mMutex);
    return mOutput;
}

std::string cCapturingConsole::errorOutput() const {
    std::lock_guard lock(mMutex);
    return mErrorOutput;
}

std::string cCapturingConsole::debuggerOutput() const {
    std::lock_guard lock(mMutex);
    return mDebuggerOutput;
}

// The caller receives shared ownership, so a console replaced meanwhile lives on until its last
// user lets go.
std::shared_ptr<cConsole> console() {
    std::lock_guard lock(gConsoleMutex);
    if (!gConsole)
        gConsole = std::make_shared<cProcessConsole>();
    return gConsole;
}

std::shared_ptr<cConsole> setConsole(std::shared_ptr<cConsole> replacement) {
    std::lock_guard lock(gConsoleMutex);
    // After the swap the parameter holds the previous console. That is null if none was made or
    // set yet, and handing it back later restores that state too.
    std::swap(gConsole, replacement);
    return replacement;
}

}  // namespace host
