#include "host/browser/CefCommandLine.h"

#include <algorithm>

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
    return CefRefPtr<CefCommandLine>(new CefCommandLine());
}

void CefCommandLine::InitFromArgv(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int index = 0; index < argc; ++index)
        arguments.emplace_back(argv[index] != nullptr ? argv[index] : "");
    InitFromArgv(arguments);
}

void CefCommandLine::InitFromArgv(const std::vector<std::string>& argv) {
    std::lock_guard held(mLock);
    mProgram = argv.empty() ? std::string() : argv.front();
    mSwitches.clear();
    mArguments.clear();
    bool switchesEnded = false;
    for (std::size_t index = 1; index < argv.size(); ++index) {
        const std::string& argument = argv[index];
        if (!switchesEnded && argument == "--") {
            switchesEnded = true;
            continue;
        }
        const std::size_t dashes = argument.starts_with("--") ? 2 : argument.starts_with("-") ? 1 : 0;
        if (switchesEnded || dashes == 0 || argument.size() == dashes) {
            mArguments.push_back(argument);
            continue;
        }
        const std::string body = argument.substr(dashes);
        const std::size_t equals = body.find('=');
        if (equals == std::string::npos)
            mSwitches.emplace_back(body, std::string());
        else
            mSwitches.emplace_back(body.substr(0, equals), body.substr(equals + 1));
    }
}

CefString CefCommandLine::GetProgram() const {
    std::lock_guard held(mLock);
    return CefString(mProgram);
}

bool CefCommandLine::HasSwitch(const CefString& name) const {
    const std::string wanted = name.ToString();
    std::lock_guard held(mLock);
    return std::any_of(mSwitches.begin(), mSwitches.end(), [&](const auto& entry) { return entry.first == wanted; });
}

CefString CefCommandLine::GetSwitchValue(const CefString& name) const {
    const std::string wanted = name.ToString();
    std::lock_guard held(mLock);
    // The last occurrence wins, as a repeated switch overrides an earlier one.
    for (auto entry = mSwitches.rbegin(); entry != mSwitches.rend(); ++entry)
        if (entry->first == wanted)
            return CefString(entry->second);
    return CefString();
}

void CefCommandLine::AppendSwitch(const CefString& name) {
    AppendSwitchWithValue(name, CefString());
}

void CefCommandLine::AppendSwitchWithValue(const CefString& name, const CefString& value) {
    std::lock_guard held(mLock);
    mSwitches.emplace_back(name.ToString(), value.ToString());
}

std::vector<std::string> CefCommandLine::GetArgv() const {
    std::lock_guard held(mLock);
    std::vector<std::string> argv{mProgram};
    for (const auto& [name, value] : mSwitches)
        argv.push_back(value.empty() ? "--" + name : "--" + name + "=" + value);
    if (!mArguments.empty()) {
        argv.emplace_back("--");
        argv.insert(argv.end(), mArguments.begin(), mArguments.end());
    }
    return argv;
}
