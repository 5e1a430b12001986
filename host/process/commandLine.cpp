/*
 * Joins arguments into one escaped text and keeps the process's own under a lock. Main's arguments
 * are converted to UTF-16, joined and stored; readers get a copy, so no reference outlives the
 * lock.
 */
#include "host/process/commandLine.h"

#include "host/text/utf.h"

#include <mutex>

namespace host {
namespace {

struct sArguments {
    std::mutex lock;
    std::u16string commandLine;
};

sArguments& processArguments() {
    // Never deleted, so the text can still be read while other static objects are destroyed at
    // exit.
    static auto* made = new sArguments;
    return *made;
}

bool isQuote(char16_t unit) {
    return unit == u'"' || unit == u'\'';
}

void appendEscaped(std::u16string& out, std::u16string_view text) {
    for (const char16_t unit : text) {
        if (unit == u'\\')
            out += u"\\\\";
        else if (unit == u'"')
            out += u"\\\"";
        else
            out += unit;
    }
}

void appendArgument(std::u16string& out, const std::u16string& argument) {
    // The two ends need not be the same kind of quote. 'a' becomes "'a'" here and \"'a'\" once
    // escaped.
    std::u16string text = argument;
    // The splitter's caller strips a quote at each end; these are the ones it takes.
    if (text.size() >= 1 && isQuote(text.front()) && isQuote(text.back()))
        text = u'"' + text + u'"';
    if (text.find(u' ') == std::u16string::npos) {
        appendEscaped(out, text);
        return;
    }
    const std::size_t kept = text.find_last_not_of(u'\\') + 1;
    out += u'"';
    appendEscaped(out, std::u16string_view(text).substr(0, kept));
    out += u'"';
    appendEscaped(out, std::u16string_view(text).substr(kept));
}

}  // namespace

void setProcessArguments(int argc, const char* const* argv) {
    std::vector<std::u16string> arguments;
    for (int index = 0; index < argc; ++index)
        arguments.push_back(utf8ToUtf16(argv[index]));
    auto& process = processArguments();
    std::lock_guard held(process.lock);
    process.commandLine = joinCommandLine(arguments);
}

std::u16string getCommandLine() {
    auto& process = processArguments();
    std::lock_guard held(process.lock);
    return process.commandLine;
}

std::u16string joinCommandLine(std::span<const std::u16string> arguments) {
    std::u16string out;
    for (const auto& argument : arguments) {
        // An empty argument adds no text of its own: a, empty, b gives two blanks between a and b.
        if (!out.empty())
            out += u' ';
        appendArgument(out, argument);
    }
    return out;
}

}  // namespace host
