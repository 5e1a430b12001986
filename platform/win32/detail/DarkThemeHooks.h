#pragma once

#include "host/gdi/gdi.h"
#include "host/window/handles.h"

#include <set>

// The dark look of task dialogs: while one is open in dark mode, five theme
// drawing functions are replaced (through the host's theme table) by ones
// that draw dark panels, light text and dark buttons, but only inside the
// default processing of a task dialog's own windows (the dark paint depth),
// so that no other drawing changes. Process-wide, main thread only.
namespace zemUI::detail {

// The theme the dark task-dialog machinery follows; false (dark) at start.
[[nodiscard]] bool lightThemeActive();
void setLightThemeActive(bool light);

// While above 0 the replacements act; otherwise they pass every call on.
[[nodiscard]] int darkPaintDepth();
class cDarkPaintScope {
public:
    cDarkPaintScope();
    ~cDarkPaintScope();
    cDarkPaintScope(const cDarkPaintScope&) = delete;
    cDarkPaintScope& operator=(const cDarkPaintScope&) = delete;
};

// The open task dialogs' windows.
[[nodiscard]] std::set<host::HWND>& darkTaskDialogs();

// Attaches the replacements when the dark theme is active and either
// `force` or a task dialog is open; detaches them otherwise. GDI+ runs while
// they are attached. A transaction that fails leaves them as they were.
void setThemeHooks(bool force);
[[nodiscard]] bool themeHooksAttached();

// 0x242424 and 0x333333, made once.
[[nodiscard]] host::HBRUSH darkBackgroundBrush();
[[nodiscard]] host::HBRUSH darkPanelBrush();

}  // namespace zemUI::detail
