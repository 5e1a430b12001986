#pragma once

#include <cstdint>

namespace zemUI {

// How a shown popup treats input outside it, as a bit set. Without
// PopupPassesInputOn the popup is modal for hit tests, tap-behaviour
// requests and manipulations.
using OverlayControlPopupBehavior = std::int32_t;
// A tap outside may dismiss the popup.
inline constexpr OverlayControlPopupBehavior PopupDismissesOnOutsideTap = 1;
// Input outside passes on to what lies below.
inline constexpr OverlayControlPopupBehavior PopupPassesInputOn = 2;

}  // namespace zemUI
