#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace host {

enum class ConsoleStream { Output, Error };

// The console and the debugger's output window. Any thread may write; each
// write reaches its stream whole and flushed.
class cConsole {
public:
    virtual ~cConsole() = default;
    // UTF-8 bytes, written as they are and flushed.
    virtual void write(ConsoleStream stream, std::string_view utf8) = 0;
    // Asked anew on every call: a debugger may come and go while we run.
    virtual bool isDebuggerAttached() = 0;
    // Text for the debugger; nothing happens while no debugger is attached.
    virtual void writeDebuggerOutput(std::string_view utf8) = 0;
};

// The process's own standard output and error streams stand for the console
// it was started from. A debugger is whatever traces the process (the
// "TracerPid" of the status file); the debugger's output goes to standard
// error, where the debugger's terminal shows it.
class cProcessConsole final : public cConsole {
public:
    explicit cProcessConsole(std::string statusFile = "/proc/self/status");

    void write(ConsoleStream stream, std::string_view utf8) override;
    bool isDebuggerAttached() override;
    void writeDebuggerOutput(std::string_view utf8) override;

private:
    const std::string mStatusFile;
};

// Keeps what is written, for tests; a debugger is attached when the test says.
class cCapturingConsole final : public cConsole {
public:
    void write(ConsoleStream stream, std::string_view utf8) override;
    bool isDebuggerAttached() override;
    void writeDebuggerOutput(std::string_view utf8) override;

    void setDebuggerAttached(bool attached);
    std::string output() const;
    std::string errorOutput() const;
    std::string debuggerOutput() const;

private:
    mutable std::mutex mMutex;
    bool mDebuggerAttached = false;
    std::string mOutput;
    std::string mErrorOutput;
    std::string mDebuggerOutput;
};

// The process-wide console, the process's own streams until replaced.
std::shared_ptr<cConsole> console();
// Replaces the process-wide console and returns the previous one; an empty
// pointer brings back the process's own streams.
std::shared_ptr<cConsole> setConsole(std::shared_ptr<cConsole> replacement);

}  // namespace host
