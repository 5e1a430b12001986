/*
 * Works in two passes: backslash pairs are halved into a new string, then a single walk collects
 * the current argument and hands it over at each blank outside quotes and at the end.
 */
#include "core/splitCommandLine.h"

#include <string>

namespace zemCore {
namespace {

std::u16string halvedBackslashPairs(const cString& commandLine) {
    const char16_t* units = commandLine.wideChars();
    const std::int32_t count = commandLine.length();
    std::u16string text;
    text.reserve(static_cast<std::size_t>(count));
    // Three backslashes in a row become two: the first two form a pair and the third has no
    // partner.
    for (std::int32_t index = 0; index < count; ++index) {
        text += units[index];
        if (units[index] == u'\\' && index + 1 < count && units[index + 1] == u'\\')
            ++index;
    }
    return text;
}

void finishArgument(std::u16string& argument, std::vector<cString>& arguments) {
    // Leading blanks can come only from quoted text here. An argument that is empty or all blanks
    // adds nothing.
    const std::size_t first = argument.find_first_not_of(u' ');
    if (first != std::u16string::npos)
        arguments.emplace_back(argument.c_str() + first, 0, static_cast<std::int32_t>(argument.size() - first));
    argument.clear();
}

}  // namespace

std::vector<cString> splitCommandLine(const cString& commandLine) {
    const std::u16string text = halvedBackslashPairs(commandLine);
    std::vector<cString> arguments;
    std::u16string argument;
    bool insideQuotes = false;
    char16_t previous = 0;
    for (const char16_t unit : text) {
        if (unit == u'"' && previous == u'\\') {
            if (!argument.empty())
                argument.pop_back();
            // An escaped quote leaves insideQuotes as it is.
            argument += u'"';
        } else if (unit == u'"') {
            insideQuotes = !insideQuotes;
        } else if (unit == u' ' && !insideQuotes) {
            finishArgument(argument, arguments);
        } else {
            argument += unit;
        }
        previous = unit;
    }
    // No blank follows the last argument, and an unclosed quote ends here too.
    finishArgument(argument, arguments);
    return arguments;
}

}  // namespace zemCore
