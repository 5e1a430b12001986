#pragma once

namespace zemUI {

// The native shell's touch-keyboard services, which the text controls use to
// offer the system's on-screen keyboard where no hardware keyboard is
// attached. Main thread.

// Shows the system touch keyboard when it is not showing already.
void showTouchKeyboard();
// Hides it when it is showing.
void hideTouchKeyboard();
// The number of keyboards the device query reports; 0 means none.
int hasHardwareKeyboard();

}  // namespace zemUI
