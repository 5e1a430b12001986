#pragma once

#include <cstdint>

namespace zemUI {

// What a tracked contact is doing now.
enum ContactState : std::int32_t { ContactNone = 0, ContactDown = 1, ContactMoving = 2, ContactUp = 3 };
// What made a contact.
enum ContactSource : std::int32_t { SourceOther = 0, SourceTouch = 1, SourcePen = 2, SourceMouse = 3 };

// One contact the native gesture producer tracks, from its first message to
// its up. It counts as confirmed from 5 samples (messages that carried it).
struct TouchInfo {
    float x = 0;  // client device pixels
    float y = 0;
    std::int32_t id = 0;  // the touch input's or pointer's id
    std::uint32_t time = 0;  // the input's time stamp, message clock milliseconds
    std::int32_t state = ContactNone;
    std::int32_t samples = 0;
    std::int32_t source = SourceOther;
};

}  // namespace zemUI
