#pragma once

#include "host/gdi/gdi.h"
#include "host/window/handles.h"

#include <functional>

// The menu bar of the main and modal frames, painted by the program in the
// overlay theme's colours in every app mode (the system's own is light).
// Main thread only.
namespace zemUI::detail {

// The bar's, an item's, a hot item's and a selected item's brushes, from
// the overlay theme's colours 54, 54, 56 and 57; made by the first frame,
// once for the process and never again.
void createMenuBarBrushes();
struct sMenuBarBrushes {
    host::HBRUSH bar = nullptr;
    host::HBRUSH item = nullptr;
    host::HBRUSH hot = nullptr;
    host::HBRUSH selected = nullptr;
};
[[nodiscard]] const sMenuBarBrushes& menuBarBrushes();

// The messages paintThemedMenuBar takes part in.
[[nodiscard]] bool isMenuBarMessage(host::UINT message);

// What the window does with a message without the bar's painting.
using MenuBarDefaultProcessing = std::function<host::LRESULT(host::UINT, host::WPARAM, host::LPARAM)>;

// Called first by a frame's message handler: true when the message was
// handled, with `result` its answer. Paints the bar's background, its items
// (text 0x606060 when disabled, else white in dark and black in light mode)
// and, after the default processing of the non-client paint and
// activation, the light line the system leaves under the bar.
bool paintThemedMenuBar(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                        host::LRESULT& result, const MenuBarDefaultProcessing& defaultProcessing);

}  // namespace zemUI::detail
