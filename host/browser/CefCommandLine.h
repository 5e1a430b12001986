#pragma once

#include "host/browser/CefBase.h"

#include <map>
#include <mutex>
#include <vector>

// A process's command line as the library reads it: the program, switches
// ("--name" or "--name=value", also with one dash) and the other arguments in
// order. Switch names compare as written. Any thread; one lock guards it,
// since the library hands the same line to handlers on several threads.
class CefCommandLine final : public virtual CefBaseRefCounted {
public:
    static CefRefPtr<CefCommandLine> CreateCommandLine();

    // Replaces the content with the arguments; argv[0] is the program. A lone
    // "--" ends the switches: everything after it is an argument.
    void InitFromArgv(int argc, const char* const* argv);
    void InitFromArgv(const std::vector<std::string>& argv);

    CefString GetProgram() const;
    bool HasSwitch(const CefString& name) const;
    // Empty when the switch is absent or has no value.
    CefString GetSwitchValue(const CefString& name) const;
    void AppendSwitch(const CefString& name);
    void AppendSwitchWithValue(const CefString& name, const CefString& value);
    // The program, then the switches in the order given, then the arguments.
    std::vector<std::string> GetArgv() const;

private:
    CefCommandLine() = default;

    mutable std::mutex mLock;
    std::string mProgram;
    std::vector<std::pair<std::string, std::string>> mSwitches;  // UTF-8 name and value
    std::vector<std::string> mArguments;

    IMPLEMENT_REFCOUNTING(CefCommandLine);
};
