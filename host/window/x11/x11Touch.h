#pragma once

#include "host/window/input.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host::x11 {

// Gathers the touch events of one read of the connection into frames for
// the window system: the server's touch ids (large, ever growing) become the
// smallest ids free, a touch's moves within a frame become its latest place,
// and a touch that begins and ends within one read takes two frames. The
// touch the server emulates the pointer with is told apart, so that a window
// that takes no touch input gets it as the mouse. The display's thread only.
class cTouchFrames {
public:
    struct sFrame {
        std::vector<sTouchContact> contacts;
        // The pointer-emulating touch's contact in this frame, if any.
        std::optional<sTouchContact> emulating;
    };

    void add(std::uint32_t touch, POINT screen, TouchPhase phase, bool emulatesPointer);
    // The frames gathered since the last take, oldest first.
    [[nodiscard]] std::vector<sFrame> take();

private:
    struct sTouch {
        std::uint32_t id;
        bool emulatesPointer;
    };
    void finishFrame();

    std::map<std::uint32_t, sTouch> mTouches;  // by the server's id, while down
    std::vector<sFrame> mFrames;
    sFrame mOpen;
};

// An input device as the server lists it: its id and the name of its type
// ("MOUSE", "STYLUS", "ERASER", ...; empty when it has none).
struct sInputDevice {
    int id = 0;
    std::string type;
};
// The ids of the devices whose pointer input is pen input: the tablet
// styluses and erasers.
[[nodiscard]] std::vector<int> penDevicesOf(const std::vector<sInputDevice>& devices);
// The extra information of mouse input from the device `source`:
// MI_WP_TOUCH for pointer input the server emulates from a touch,
// MI_WP_SIGNATURE for a pen's, else 0.
[[nodiscard]] LPARAM pointerExtraInfoOf(const std::vector<int>& pens, int source, bool emulatedFromTouch);

}  // namespace host::x11
