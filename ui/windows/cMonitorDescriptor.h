#pragma once

#include "core/math/Rectangle.h"
#include "core/text/cString.h"

#include "host/window/handles.h"
#include "host/window/monitors.h"

#include <vector>

namespace zemUI {

class cComponent;

using zemCore::cString;
using zemMath::Rectangle;

// Which monitor the position constructor picks, by where its rectangle
// starts: Primary at (0, 0), Left x < 0, Above y < 0, Right x > 0, Below
// y > 0, Secondary anywhere but (0, 0). Other values pick none.
enum class MonitorPosition : int { Primary = 0, Left = 1, Above = 2, Right = 3, Below = 4, Secondary = 5 };

// One display monitor as a value: its device name, its rectangle on the
// virtual screen in device pixels and its handle. Copies do not follow later
// changes of the display; a descriptor without a handle is the empty one, the
// answer of a lookup that found nothing.
//
// The descriptors come from one process-wide list, filled by enumerating the
// monitors on first use and rebuilt only by refreshMonitors (the native
// shell calls it when the display configuration changes). Main thread only:
// the list has no lock.
class cMonitorDescriptor {
public:
    cMonitorDescriptor() = default;
    cMonitorDescriptor(const cMonitorDescriptor&) = default;
    cMonitorDescriptor& operator=(const cMonitorDescriptor&) = default;
    // The monitor nearest to the window; empty when that monitor is not in
    // the list.
    explicit cMonitorDescriptor(host::HWND window);
    // The monitor of the component's native window; empty while it has none.
    explicit cMonitorDescriptor(const cComponent& component);
    // The first monitor of the list at the position.
    explicit cMonitorDescriptor(MonitorPosition position);
    virtual ~cMonitorDescriptor() = default;

    // The monitor's effective DPI; 96 when the system gives none.
    [[nodiscard]] unsigned getDpi() const;
    // The rectangle in 1/96 inch at the monitor's DPI, each member on its own.
    [[nodiscard]] Rectangle<int> getLogicalBounds() const;
    [[nodiscard]] bool isEmpty() const { return handle == nullptr; }

    // The list in enumeration order, filled first when it is empty.
    static const std::vector<cMonitorDescriptor>& getMonitors();
    static void refreshMonitors();

    cString name;
    Rectangle<int> bounds;
    host::HMONITOR handle = nullptr;
};

}  // namespace zemUI
