#pragma once

namespace zemGraphics {

// Clears the state of the immediate context that every 3D context shares
// and flushes it, so that nothing still bound keeps the resources of a
// dataset being released. Nothing to do before any 3D view made the device.
void resetDeviceContext();

}  // namespace zemGraphics
