#pragma once

#include <span>
#include <string>
#include <vector>

// The process's command line as one text, the way the program's entry reads
// it: the executable's main hands its arguments over, and the text joins
// them so that splitting it (backslash pairs halved first, double quotes
// grouping, a backslash before a double quote making it literal, blanks
// ending arguments, an argument that begins and ends with a quote losing
// both) gives them back. Every argument comes back except an empty one and
// the leading blanks of one. Any thread; the arguments are set once, first
// thing, before other threads exist.
namespace host {

// UTF-8 arguments, the program path first; ill-formed bytes become U+FFFD.
void setProcessArguments(int argc, const char* const* argv);

// The joined text of the arguments set; empty before.
[[nodiscard]] std::u16string getCommandLine();

// The joined text of any argument list: each backslash doubled and each
// double quote after a backslash; an argument that begins and ends with a
// quote wrapped in one more pair of literal double quotes; an argument with
// a blank in double quotes that close before its trailing backslashes (so
// that none of them escapes the closing quote).
[[nodiscard]] std::u16string joinCommandLine(std::span<const std::u16string> arguments);

}  // namespace host
