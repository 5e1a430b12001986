/*
 * Registers a URL scheme in two places, the registry's class keys and a desktop entry, and checks
 * whether both name a given executable. Registration writes the registry first, then the entry,
 * and last asks xdg-mime to make the entry the default; when the command key or the entry cannot
 * be made it stops and leaves what was written before. The check reads both back and undoes the
 * entry's two layers of escaping in reverse order. Both test the scheme name before it becomes
 * part of a key or a file name.
 */
#include "platform/win32/UrlScheme.h"

#include "platform/win32/detail/shellRegistry.h"

#include "system/Registry.h"

#include "core/cApplication.h"
#include "core/splitCommandLine.h"

#include "host/files/files.h"
#include "host/files/folders.h"
#include "host/process/process.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

namespace zemUI {
namespace {

using zemCore::cString;

// How long the desktop's default-handler tool may take.
constexpr auto kXdgMimeTime = std::chrono::seconds(10);

// Keeps slashes and backslashes out of text that ends up in a registry key and a file name:
// "my-app" passes, "my/app" and "1app" do not. The casts are needed because the character tests
// are undefined for negative char values.
bool isSchemeName(const cString& scheme) {
    const std::string text = scheme.toStdString();
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

std::string entryFileName(const cString& scheme) {
    return "lumivor-" + scheme.toStdString() + ".desktop";
}

// Empty when the data folder is unknown; registerURLScheme then writes no entry, and readEntryExec
// finds none to read.
std::string entryPath(const cString& scheme) {
    const std::string data = host::knownFolder(host::KnownFolder::ProgramData);
    return data.empty() ? std::string() : data + "/applications/" + entryFileName(scheme);
}

// A string value's escapes of the Desktop Entry format.
std::string escapeValue(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else if (c == '\t') escaped += "\\t";
        else if (c == '\r') escaped += "\\r";
        else escaped.push_back(c);
    }
    return escaped;
}

// Reverses escapeValue and also reads "\s" as a space. Any other escaped character stands for
// itself, and a lone backslash at the end is kept.
std::string unescapeValue(const std::string& text) {
    std::string plain;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '\\' || index + 1 == text.size()) {
            plain.push_back(text[index]);
            continue;
        }
        const char next = text[++index];
        plain.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next == 's' ? ' ' : next);
    }
    return plain;
}

// One Exec argument in double quotes; '%' doubled, as field codes are.
std::string quoteExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
        if (c == '%') quoted.push_back('%');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

std::string readEntryExec(const cString& scheme) {
    std::ifstream in(entryPath(scheme));
    bool inEntry = false;
    for (std::string line; std::getline(in, line);) {
        // Only the [Desktop Entry] group counts, so an Exec line in another group is passed over;
        // the first one found in it wins.
        if (!line.empty() && line.front() == '[') inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.starts_with("Exec=")) return unescapeValue(line.substr(5));
    }
    return {};
}

cString commandKey(const cString& scheme) {
    return scheme + cString("\\shell\\open\\command");
}

}  // namespace

std::string desktopEntryText(const cString& scheme, const cString& name, const std::string& executable) {
    if (executable.find_first_of("\n\r") != std::string::npos) return {};
    // The order of the two layers matters: Exec quoting first, then the value escapes over its
    // result. The path /opt/a$b becomes "/opt/a\$b" and stands in the file as "/opt/a\\$b". The %u
    // stays outside the quoting, so its '%' is not doubled and it remains a field code.
    return "[Desktop Entry]\nType=Application\nName=" + escapeValue(name.toStdString()) +
           "\nExec=" + escapeValue(quoteExecArgument(executable) + " -url %u") + "\nMimeType=x-scheme-handler/" +
           scheme.toStdString() + ";\nNoDisplay=true\n";
}

std::optional<std::string> desktopExecProgram(const std::string& exec) {
    std::size_t index = exec.find_first_not_of(' ');
    if (index == std::string::npos) return std::nullopt;
    std::string program;
    // An unquoted program ends at the first space or at the end of the text, and nothing in it is
    // unescaped.
    if (exec[index] != '"') {
        const std::size_t end = exec.find(' ', index);
        program = exec.substr(index, end == std::string::npos ? std::string::npos : end - index);
        return program;
    }
    // Undoes quoteExecArgument up to the closing quote: "/opt/100%%/a\$b" gives /opt/100%/a$b.
    // What follows that quote, such as the -url switch, is ignored.
    for (++index; index < exec.size(); ++index) {
        const char c = exec[index];
        if (c == '"') return program;
        if (c == '\\' && index + 1 < exec.size()) {
            program.push_back(exec[++index]);
        } else if (c == '%' && index + 1 < exec.size() && exec[index + 1] == '%') {
            program.push_back('%');
            ++index;
        } else {
            program.push_back(c);
        }
    }
    return std::nullopt;  // the quote never closes
}

bool isURLSchemeRegisteredHere(const cString& scheme, const std::string& executable) {
    if (!isSchemeName(scheme)) return false;
    if (!zemUtilities::openRegistryKey(zemUtilities::HKEY_CLASSES_ROOT, commandKey(scheme), zemUtilities::KEY_READ))
        return false;
    const cString command = zemUtilities::readRegistryString(zemUtilities::HKEY_CLASSES_ROOT, commandKey(scheme), cString());
    if (command.isEmpty()) return false;
    const std::vector<cString> arguments = zemCore::splitCommandLine(command);
    if (arguments.empty() || arguments.front().toStdString() != executable) return false;
    // A missing entry gives an empty Exec value, from which no program can be read, so the answer
    // is false.
    const auto program = desktopExecProgram(readEntryExec(scheme));
    return program && *program == executable;
}

void registerURLScheme(const cString& scheme, const cString& description, const std::string& executable) {
    if (!isSchemeName(scheme)) return;
    const cString base = cString("SOFTWARE\\Classes\\") + scheme;
    if (!zemUtilities::createRegistryKeyPath(base + cString("\\shell\\open\\command"))) return;
    writeShellString(base, cString(), description);
    writeShellString(base, cString("URL Protocol"), cString());
    const cString path(executable.c_str());
    // The icon value takes the file name alone: /opt/app/run gives "run",1. A path without a slash
    // is used whole.
    const std::size_t slash = executable.rfind('/');
    const cString fileName(executable.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    if (zemUtilities::createRegistryKey(base + cString("\\DefaultIcon")))
        writeShellString(base + cString("\\DefaultIcon"), cString(), cString("\"") + fileName + cString(",1\""));
    writeShellString(base + cString("\\shell\\open\\command"), cString(),
                     cString("\"") + path + cString("\" -url \"%1\""));

    const auto* application = zemCore::cApplication::instance();
    const std::string entry =
        desktopEntryText(scheme, application != nullptr ? application->name() : cString(), executable);
    const std::string file = entryPath(scheme);
    if (entry.empty() || file.empty()) return;
    // entryPath puts "/applications/" into every path it makes, so a slash is found here.
    if (!host::createDirectories(file.substr(0, file.rfind('/')), 0700)) return;
    if (!host::writeFileAtomically(file, std::span(reinterpret_cast<const unsigned char*>(entry.data()), entry.size())))
        return;
    const std::string xdgMime = host::findProgramOnPath("xdg-mime");
    if (xdgMime.empty()) return;
    const auto process =
        host::startProcess({xdgMime, {"default", entryFileName(scheme), "x-scheme-handler/" + scheme.toStdString()}, {}});
    // The wait is bounded because it holds up the caller: a tool still running after 10 s is
    // terminated. Its exit code is not looked at, and the entry stays either way.
    if (process && !process->waitFor(kXdgMimeTime)) process->terminate();
}

}  // namespace zemUI
