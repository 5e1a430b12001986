#include "host/window/x11/tests/smoke/X11TestSupport.h"

#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/windows.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <string>
#include <vector>

using namespace host;
using host::x11test::cX11Test;

namespace {

struct sSeen {
    RECT rect;
    UINT dpi;
};

std::vector<sSeen> monitorsSeen() {
    std::vector<sSeen> seen;
    enumDisplayMonitors([&](HMONITOR monitor, const RECT& rect) {
        seen.push_back({rect, getDpiForMonitor(monitor)});
        return true;
    });
    return seen;
}

class cX11MonitorsTest : public cX11Test {};

TEST_F(cX11MonitorsTest, RandrMonitorsAndTheResourceDpiReachTheWindowSystem) {
    // A window of ours hears WM_DISPLAYCHANGE.
    (void)make(0, WS_POPUP | WS_VISIBLE, RECT{10, 10, 74, 74});
    idle();
    auto seen = monitorsSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rect, (RECT{0, 0, 1280, 1024})) << "Xvfb's one screen";
    EXPECT_EQ(seen[0].dpi, 96u);

    // A second monitor beside the first, as a user's configuration tool adds it.
    log.clear();
    XRRMonitorInfo* monitor = XRRAllocateMonitor(other, 0);
    monitor->name = XInternAtom(other, "LUMIVOR-TEST", False);
    monitor->x = 640;
    monitor->y = 0;
    monitor->width = 640;
    monitor->height = 512;
    monitor->mwidth = 160;
    monitor->mheight = 128;
    XRRSetMonitor(other, DefaultRootWindow(other), monitor);
    XRRFreeMonitors(monitor);
    // The server tells of a monitor set by hand with the next screen
    // change, which the tool's applying of its layout makes.
    const int screen = DefaultScreen(other);
    XRRSetScreenSize(other, DefaultRootWindow(other), DisplayWidth(other, screen), DisplayHeight(other, screen),
                     DisplayWidthMM(other, screen), DisplayHeightMM(other, screen));
    idle();
    seen = monitorsSeen();
    ASSERT_EQ(seen.size(), 2u);
    // Xvfb names no primary monitor, so the server's order stands.
    EXPECT_TRUE(seen[0].rect == (RECT{640, 0, 1280, 512}) || seen[1].rect == (RECT{640, 0, 1280, 512}));
    EXPECT_FALSE(take(WM_DISPLAYCHANGE).empty());
    XRRDeleteMonitor(other, DefaultRootWindow(other), XInternAtom(other, "LUMIVOR-TEST", False));

    const std::string resources = "Xcursor.size:\t24\nXft.dpi:\t144\n";
    XChangeProperty(other, DefaultRootWindow(other), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    idle();
    for (const auto& each : monitorsSeen())
        EXPECT_EQ(each.dpi, 144u) << "one DPI for all";
    XDeleteProperty(other, DefaultRootWindow(other), XA_RESOURCE_MANAGER);
    idle();
}

}  // namespace
