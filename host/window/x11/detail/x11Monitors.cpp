/*
 * Reads the monitor layout, work area and DPI from the X server and hands them to the window
 * system. readMonitors gathers everything afresh and calls setMonitors only when the result
 * differs from state.monitors, so a needless call costs only the queries. openRandr stores the
 * RandR event base that the rest depends on: while it is negative, readMonitors reports the whole
 * screen as one monitor and handleExtensionEvent ignores RandR events.
 */
#include "host/window/x11/detail/sX11State.h"
#include "host/window/x11/x11Resources.h"

#include "host/window/monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace host::x11 {

namespace {

// Asks the server each time, because XResourceManagerString keeps the text from when the display
// was opened and would miss a later DPI change. Gives an empty string when the property is not
// set.
std::string readResourceManager(sX11State& state) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(state.display, state.root, XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return text;
}

// The first desktop's work area; empty without a window manager that says.
RECT readWorkArea(sX11State& state) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    RECT work;
    if (XGetWindowProperty(state.display, state.root, state.atoms.netWorkarea, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands over format 32 data as an array of long, even where long has 64 bits. The
        // values are x, y, width and height: 0, 27, 1920, 1053 becomes the rectangle 0, 27, 1920,
        // 1080.
        if (format == 32 && count == 4) {
            const auto* values = reinterpret_cast<const long*>(data);
            work = RECT{static_cast<std::int32_t>(values[0]), static_cast<std::int32_t>(values[1]),
                        static_cast<std::int32_t>(values[0] + values[2]),
                        static_cast<std::int32_t>(values[1] + values[3])};
        }
        XFree(data);
    }
    return work;
}

}  // namespace

void readMonitors(sX11State& state) {
    const UINT dpi = dpiOfResources(readResourceManager(state));
    const RECT work = readWorkArea(state);
    std::vector<sMonitorSetup> monitors;
    int count = 0;
    XRRMonitorInfo* infos =
        state.randrEventBase >= 0 ? XRRGetMonitors(state.display, state.root, True, &count) : nullptr;
    for (int i = 0; i < count; ++i) {
        const auto& info = infos[i];
        const RECT rect{info.x, info.y, info.x + info.width, info.y + info.height};
        // The work area spans all monitors, so each takes its share: with a work area of 0, 0,
        // 3840, 1040, a right monitor at 1920, 0, 3840, 1080 gets 1920, 0, 3840, 1040. One that
        // shares nothing with it keeps its full rectangle.
        const RECT shared = intersectRect(rect, work);
        const sMonitorSetup setup{rect, isRectEmpty(shared) ? rect : shared, dpi};
        if (info.primary)
            monitors.insert(monitors.begin(), setup);
        else
            monitors.push_back(setup);
    }
    if (infos != nullptr)
        XRRFreeMonitors(infos);
    // Without RandR, or when it lists no monitor, setMonitors still gets one entry.
    if (monitors.empty()) {
        const RECT rect{0, 0, DisplayWidth(state.display, state.screen), DisplayHeight(state.display, state.screen)};
        const RECT shared = intersectRect(rect, work);
        monitors.push_back(sMonitorSetup{rect, isRectEmpty(shared) ? rect : shared, dpi});
    }
    const auto same = [](const sMonitorSetup& a, const sMonitorSetup& b) {
        return a.rect == b.rect && a.work == b.work && a.dpi == b.dpi;
    };
    if (std::ranges::equal(monitors, state.monitors, same))
        return;
    state.monitors = monitors;
    setMonitors(monitors);
}

void openRandr(sX11State& state) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(state.display, &eventBase, &errorBase) ||
        !XRRQueryVersion(state.display, &major, &minor) || (major == 1 && minor < 5))
        return;
    state.randrEventBase = eventBase;
    XRRSelectInput(state.display, state.root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask |
                       RRResourceChangeNotifyMask);
}

void handleExtensionEvent(sX11State& state, XEvent& event) {
    if (takeXInputEvent(state, event) || state.randrEventBase < 0)
        return;
    if (event.type == state.randrEventBase + RRScreenChangeNotify || event.type == state.randrEventBase + RRNotify) {
        // Refreshes the screen size Xlib keeps, which DisplayWidth and DisplayHeight return, so it
        // comes before readMonitors.
        XRRUpdateConfiguration(&event);
        readMonitors(state);
    }
}

}  // namespace host::x11
