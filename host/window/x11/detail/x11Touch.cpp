#include "host/window/x11/detail/sX11State.h"

#include "host/window/focus.h"
#include "host/window/input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

#include <cmath>

namespace host::x11 {

namespace {

// The XInput device list names each device's type (a tablet's stylus and
// eraser); XInput 2 does not.
void readPenDevices(sX11State& state) {
    int count = 0;
    XDeviceInfo* listed = XListInputDevices(state.display, &count);
    std::vector<sInputDevice> devices;
    for (int i = 0; i < count; ++i) {
        sInputDevice device{static_cast<int>(listed[i].id), {}};
        if (listed[i].type != None) {
            char* name = XGetAtomName(state.display, listed[i].type);
            if (name != nullptr) {
                device.type = name;
                XFree(name);
            }
        }
        devices.push_back(std::move(device));
    }
    if (listed != nullptr)
        XFreeDeviceList(listed);
    state.penDevices = penDevicesOf(devices);
}

}  // namespace

void openXInput(sX11State& state) {
    int event = 0;
    int error = 0;
    int opcode = 0;
    if (!XQueryExtension(state.display, "XInputExtension", &opcode, &event, &error))
        return;
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(state.display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
        return;
    state.xiOpcode = opcode;
    // Devices plugged in or out; the raw pointer events once, of the master
    // pointer (the slaves send them too), each naming the device it came from.
    unsigned char hierarchy[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(hierarchy, XI_HierarchyChanged);
    unsigned char raw[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(raw, XI_RawButtonPress);
    XISetMask(raw, XI_RawButtonRelease);
    XISetMask(raw, XI_RawMotion);
    XIEventMask masks[] = {{XIAllDevices, static_cast<int>(sizeof hierarchy), hierarchy},
                           {XIAllMasterDevices, static_cast<int>(sizeof raw), raw}};
    XISelectEvents(state.display, state.root, masks, 2);
    readPenDevices(state);
}

bool isRawMotion(const sX11State& state, const XEvent& event) {
    return state.xiOpcode >= 0 && event.type == GenericEvent && event.xcookie.extension == state.xiOpcode &&
           event.xcookie.evtype == XI_RawMotion;
}

void selectTouch(sX11State& state, XId window) {
    if (state.xiOpcode < 0)
        return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_TouchBegin);
    XISetMask(bits, XI_TouchUpdate);
    XISetMask(bits, XI_TouchEnd);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(state.display, window, &mask, 1);
}

bool takeXInputEvent(sX11State& state, XEvent& event) {
    if (state.xiOpcode < 0 || event.type != GenericEvent || event.xcookie.extension != state.xiOpcode)
        return false;
    if (!XGetEventData(state.display, &event.xcookie))
        return true;
    switch (event.xcookie.evtype) {
    case XI_HierarchyChanged:
        readPenDevices(state);
        XFreeEventData(state.display, &event.xcookie);
        return true;
    case XI_RawButtonPress:
    case XI_RawButtonRelease:
    case XI_RawMotion: {
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        state.pointerExtraInfo =
            pointerExtraInfoOf(state.penDevices, raw->sourceid, (raw->flags & XIPointerEmulated) != 0);
        XFreeEventData(state.display, &event.xcookie);
        return true;
    }
    default:
        break;
    }
    const auto* device = static_cast<const XIDeviceEvent*>(event.xcookie.data);
    const TouchPhase phase = device->evtype == XI_TouchBegin ? TouchPhase::Down
                             : device->evtype == XI_TouchEnd ? TouchPhase::Up
                                                             : TouchPhase::Move;
    if (device->evtype == XI_TouchBegin || device->evtype == XI_TouchUpdate || device->evtype == XI_TouchEnd) {
        state.lastUserTime = device->time;
        state.touchFrames.add(static_cast<std::uint32_t>(device->detail),
                              POINT{static_cast<std::int32_t>(std::lround(device->root_x)),
                                    static_cast<std::int32_t>(std::lround(device->root_y))},
                              phase, (device->flags & XITouchEmulatingPointer) != 0);
    }
    XFreeEventData(state.display, &event.xcookie);
    return true;
}

void deliverTouchFrames(sX11State& state) {
    for (const auto& frame : state.touchFrames.take()) {
        // Selecting touch on our windows means the server emulates no
        // pointer for us: a window that takes no WM_TOUCH gets the pointer
        // messages and then the emulating touch as the left button, marked
        // as made from touch.
        if (routeTouchFrame(frame.contacts) || !frame.emulating)
            continue;
        const auto& touch = *frame.emulating;
        routeMouseMove(touch.screen, MI_WP_TOUCH);
        if (touch.phase != TouchPhase::Move)
            routeMouseButton(VK_LBUTTON, touch.screen, touch.phase == TouchPhase::Down, MI_WP_TOUCH);
    }
}

}  // namespace host::x11
