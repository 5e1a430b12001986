#pragma once

#include <cstdint>

namespace zemCore {

// Plays an alert sound: kind 0 the information sound, 1 the warning sound,
// -1 the simple beep; any other kind plays nothing.
void messageBeep(std::int32_t kind);

}  // namespace zemCore
