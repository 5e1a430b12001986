#pragma once

#include "host/window/handles.h"
#include "host/window/windows.h"

#include <functional>
#include <string_view>

namespace zemUI {
class cWIN32Component;
}

namespace zemUI::detail {

// Which peer made and keeps each window, and which of the peers' own window
// classes are registered: each once per process. Main thread only.
class cPeerWindows {
public:
    static void attach(host::HWND window, cWIN32Component* peer);
    static void detach(host::HWND window);
    // The peer of a window that a peer made and still keeps; null otherwise.
    static cWIN32Component* find(host::HWND window);

    // Registers the class that describe gives, unless one of the name was
    // registered before; whether the class is there to make windows of.
    static bool registerClassOnce(std::u16string_view name, const std::function<host::WNDCLASSEXW()>& describe);
};

}  // namespace zemUI::detail
