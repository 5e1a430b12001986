#pragma once

#include "system/cFileLog.h"
#include "system/cWin32Console.h"

#include "io/cUNCPath.h"

#include "core/cError.h"

#include <memory>

// The outputs of the program's log besides the system event log: the
// debugger's output, the log file of the option "debug-log" and the console
// of the option "console". The application core installs them at start-up
// on the main thread and passes every error it reports to writeLogEntry,
// which takes the entries of every thread one at a time; the installers
// run on the main thread before any entry.
namespace zemUtilities {

// Makes the process-wide file log for the location (a folder with a trailing
// separator, or the file itself), replacing any earlier one. The file is
// opened by the first entry.
void installFileLog(const zemIO::cUNCPath& location);
// The process-wide file log; null until installed.
std::shared_ptr<cFileLog> getFileLog();

// Opens (enable) or closes the console; a repeated request changes nothing.
// While a debugger is attached the console stays closed unless
// debuggerOverride is set: the debugger shows the entries already.
void setConsoleEnabled(bool enable, bool debuggerOverride);
// The open console; null while closed.
std::shared_ptr<cWin32Console> getConsole();

// Writes the error's message, without level or code, to every output
// present: the debugger output (while a debugger is attached, with "\r\n"),
// the file log, and the console (severities 2 and 3 to the error stream,
// others to the output stream, each with a line feed). A null error writes
// nothing.
void writeLogEntry(const std::shared_ptr<zemCore::cError>& error);

}  // namespace zemUtilities
