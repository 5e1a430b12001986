#pragma once

#include <memory>

namespace zemUI {

// One of the embedded browser's application objects, which the browser
// runtime calls back while it runs: the browser process's, or a render
// process's. Made by the installed cBrowserApplicationMaker; what it does is
// the browser side's (html/).
class cBrowserApplication {
public:
    virtual ~cBrowserApplication() = default;
};

// Makes the browser's application objects that the process entry hands to
// the runtime. The program's main installs the browser side's maker before
// it calls WinMain; without one the entry hands none over. Main thread.
class cBrowserApplicationMaker {
public:
    virtual ~cBrowserApplicationMaker() = default;

    // The application of the browser process: the program itself.
    virtual std::shared_ptr<cBrowserApplication> makeBrowserProcessApplication() = 0;
    // The application of a render sub-process.
    virtual std::shared_ptr<cBrowserApplication> makeRenderProcessApplication() = 0;
};

// Null removes it.
void installBrowserApplicationMaker(std::shared_ptr<cBrowserApplicationMaker> maker);
std::shared_ptr<cBrowserApplicationMaker> getBrowserApplicationMaker();

}  // namespace zemUI
