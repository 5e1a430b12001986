#pragma once

// The program's entry in a web process, as its main is in its own process:
// given the render process's command line (with "--type=renderer" and what
// the program's OnBeforeChildProcessLaunch added), it calls
// CefExecuteProcess with its render process's application and answers the
// exit code. Each web-process module defines it once, in the source that
// lumivor_web_process_module gives it.
int webProcessMain(int argc, char** argv);
