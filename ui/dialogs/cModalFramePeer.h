#pragma once

#include <optional>

namespace zemUI {

// What a modal frame asks of its native peer beyond a window's: the nested
// message loop of runModal. The peer ends the loop when its window is
// destroyed, with the code of the frame's result.
class cModalFramePeer {
public:
    virtual ~cModalFramePeer() = default;
    // Runs the application's message loop nested until the frame's window is
    // destroyed and answers the loop's end code; empty, without a loop, when
    // a loop for this frame is already running.
    [[nodiscard]] virtual std::optional<int> runModalLoop() = 0;
};

}  // namespace zemUI
