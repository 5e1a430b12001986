/*
 * Turns XInput 2 events into touch frames and keeps track of which device is behind the pointer
 * input. openXInput selects the raw pointer events, and takeXInputEvent keeps what they tell in
 * state.pointerExtraInfo and state.pen, where the handlers of core button and motion events read
 * it; a raw event must therefore be taken before the core event it belongs to. Touch events only
 * collect in state.touchFrames until deliverTouchFrames routes them, once the event queue has been
 * read. A negative state.xiOpcode turns all of this off.
 */
#include "host/window/x11/detail/sX11State.h"

#include "host/window/focus.h"
#include "host/window/input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

#include <cmath>
#include <span>

namespace host::x11 {

namespace {

// The valuators of an XInput 2 device, with their labels' names.
std::vector<sValuatorAxis> valuatorAxesOf(sX11State& state, int device) {
    std::vector<sValuatorAxis> axes;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(state.display, device, &count);
    if (info == nullptr)
        return axes;
    for (int i = 0; i < info->num_classes; ++i) {
        // The classes of a device are of mixed kinds behind a common header, so the cast below
        // holds only after this check.
        if (info->classes[i]->type != XIValuatorClass)
            continue;
        const auto* valuator = reinterpret_cast<const XIValuatorClassInfo*>(info->classes[i]);
        sValuatorAxis axis{valuator->number, {}, valuator->min, valuator->max};
        if (valuator->label != None) {
            if (char* name = XGetAtomName(state.display, valuator->label)) {
                axis.label = name;
                XFree(name);
            }
        }
        axes.push_back(std::move(axis));
    }
    XIFreeDeviceInfo(info);
    return axes;
}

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
    // Both the pens and their axes are built anew on each call, since the server may give a
    // removed device's id to another one. A pen without a pressure axis gets no entry, which
    // readPenPressure takes as no pressure.
    state.penDevices = penDevicesOf(devices);
    state.penPressureAxes.clear();
    for (const int pen : state.penDevices)
        if (const auto axis = pressureAxisOf(valuatorAxesOf(state, pen)))
            state.penPressureAxes.emplace(pen, *axis);
}

// Pen input's raw event tells the pen's pressure when its device has the
// axis and the value changed; without the axis the pen tells none.
void readPenPressure(sX11State& state, const XIRawEvent& raw) {
    const auto axis = state.penPressureAxes.find(raw.sourceid);
    if (axis == state.penPressureAxes.end()) {
        state.pen.setPressure(std::nullopt);
        return;
    }
    const std::span<const unsigned char> mask(raw.valuators.mask, static_cast<std::size_t>(raw.valuators.mask_len));
    // A raw event carries values only for the axes set in its mask, packed together: with bits 0
    // and 2 set, raw_values has two entries, for axes 0 and 2. When the pressure axis is not among
    // them, the pen keeps the pressure set before.
    if (const auto value = valuatorValueOf(mask, raw.raw_values, axis->second.number))
        state.pen.setPressure(penPressureOf(axis->second, *value));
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
    // The call takes the version wanted and gives back the one the server supports. Touch events
    // need 2.2; below that the opcode stays unset and the other functions here do nothing.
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
    // The server accepts hierarchy events only for XIAllDevices, hence two masks. They point into
    // the arrays above, which must live until XISelectEvents returns.
    XIEventMask masks[] = {{XIAllDevices, static_cast<int>(sizeof hierarchy), hierarchy},
                           {XIAllMasterDevices, static_cast<int>(sizeof raw), raw}};
    XISelectEvents(state.display, state.root, masks, 2);
    readPenDevices(state);
}

// Looks only at the cookie's header, which is filled in without XGetEventData, so it also works on
// an event that was peeked at and is still in the queue.
bool isRawMotion(const sX11State& state, const XEvent& event) {
    return state.xiOpcode >= 0 && event.type == GenericEvent && event.xcookie.extension == state.xiOpcode &&
           event.xcookie.evtype == XI_RawMotion;
}

void selectTouch(sX11State& state, XId window) {
    if (state.xiOpcode < 0)
        return;
    // The server refuses a selection with only some of the three touch events, so they are set
    // together.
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
    // Without its data the event is still XInput's, so it counts as taken, and there is nothing to
    // free. After this point each path must call XFreeEventData once, and only when it has
    // finished with the data.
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
        // Stays in force until the next raw event, so the core events that follow are marked with
        // this device.
        state.pointerExtraInfo =
            pointerExtraInfoOf(state.penDevices, raw->sourceid, (raw->flags & XIPointerEmulated) != 0);
        // raw points into the event's data, so the pressure is read before that is freed.
        if (state.pointerExtraInfo == MI_WP_SIGNATURE)
            readPenPressure(state, *raw);
        XFreeEventData(state.display, &event.xcookie);
        return true;
    }
    default:
        break;
    }
    // The fields up to evtype are laid out alike in XInput 2 events, so evtype can be read before
    // the kind is known. The others are read only for the three touch events.
    const auto* device = static_cast<const XIDeviceEvent*>(event.xcookie.data);
    const TouchPhase phase = device->evtype == XI_TouchBegin ? TouchPhase::Down
                             : device->evtype == XI_TouchEnd ? TouchPhase::Up
                                                             : TouchPhase::Move;
    if (device->evtype == XI_TouchBegin || device->evtype == XI_TouchUpdate || device->evtype == XI_TouchEnd) {
        state.lastUserTime = device->time;
        // detail is the touch's id, the same from its begin to its end, which ties the contacts of
        // successive frames together. Root coordinates come with fractions and are rounded to the
        // nearest pixel: 10.6 becomes 11.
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
        // The move goes first, so that the button changes where the pointer already is: a touch
        // that begins at 40, 50 gives a move to 40, 50 and then a left press there. A touch that
        // only moves gives the move alone.
        routeMouseMove(touch.screen, MI_WP_TOUCH);
        if (touch.phase != TouchPhase::Move)
            routeMouseButton(VK_LBUTTON, touch.screen, touch.phase == TouchPhase::Down, MI_WP_TOUCH);
    }
}

}  // namespace host::x11
