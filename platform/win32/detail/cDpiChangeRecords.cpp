#include "platform/win32/detail/cDpiChangeRecords.h"

#include "ui/cNativeComponent.h"

#include <set>

namespace zemUI::detail {

namespace {

std::set<host::HWND>& windowsBeingRescaled() {
    static std::set<host::HWND> windows;
    return windows;
}

}  // namespace

bool cDpiChangeRecords::enter(host::HWND window) {
    setDpiChangeInProgress(true);
    return windowsBeingRescaled().insert(window).second;
}

void cDpiChangeRecords::leave(host::HWND window) {
    auto& windows = windowsBeingRescaled();
    windows.erase(window);
    setDpiChangeInProgress(!windows.empty());
}

bool cDpiChangeRecords::isBeingRescaled(host::HWND window) {
    return windowsBeingRescaled().contains(window);
}

}  // namespace zemUI::detail
