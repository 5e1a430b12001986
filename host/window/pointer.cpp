/*
 * Reads and skips the pointer frame that the calling thread's queue holds as its current one. Both
 * public readers share readFrame and differ in the record they copy and in whether a frame must be
 * a pen's. Everything runs under the message system's lock, and a call from another thread looks
 * at that thread's own queue instead.
 */
#include "host/window/pointer.h"

#include "host/window/detail/cMessageSystem.h"

#include <algorithm>
#include <mutex>

namespace host {

using detail::messageSystem;

namespace {

bool framesPointer(const std::vector<POINTER_PEN_INFO>& frame, std::uint32_t pointerId) {
    return std::any_of(frame.begin(), frame.end(), [pointerId](const POINTER_PEN_INFO& pointer) {
        return pointer.pointerInfo.pointerId == pointerId;
    });
}

// The records of the calling thread's frame that holds `pointerId`, each as
// `copy` makes it: at most *count of them into `info` (only the count with
// `info` null).
template <typename Record, typename Copy>
bool readFrame(std::uint32_t pointerId, std::uint32_t* count, Record* info, bool pensOnly, Copy copy) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto& frame = system.currentQueue()->currentPointerFrame;
    // `count` is required even when `info` is null. On failure neither is written.
    if (frame == nullptr || count == nullptr || !framesPointer(*frame, pointerId))
        return false;
    // The first record's type stands for the whole frame.
    if (pensOnly && frame->front().pointerInfo.pointerType != PT_PEN)
        return false;
    // For a frame of three contacts, *count 2 with a buffer copies two records and leaves 2; with
    // `info` null it becomes 3, whatever it held before.
    const std::size_t taken = info != nullptr ? std::min<std::size_t>(*count, frame->size()) : frame->size();
    if (info != nullptr)
        std::transform(frame->begin(), frame->begin() + static_cast<std::ptrdiff_t>(taken), info, copy);
    *count = static_cast<std::uint32_t>(taken);
    return true;
}

}  // namespace

bool getPointerFrameInfo(std::uint32_t pointerId, std::uint32_t* count, POINTER_INFO* info) {
    return readFrame(pointerId, count, info, false, [](const POINTER_PEN_INFO& pen) { return pen.pointerInfo; });
}

bool getPointerFramePenInfo(std::uint32_t pointerId, std::uint32_t* count, POINTER_PEN_INFO* info) {
    return readFrame(pointerId, count, info, true, [](const POINTER_PEN_INFO& pen) { return pen; });
}

bool skipPointerFrameMessages(std::uint32_t pointerId) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto queue = system.currentQueue();
    const auto frame = queue->currentPointerFrame;
    if (frame == nullptr || !framesPointer(*frame, pointerId))
        return false;
    // Messages are matched by the frame they point to, not by pointer id: those of the frame's
    // other contacts go too, while later frames of the same contact stay. The current frame itself
    // remains readable.
    std::erase_if(queue->input, [&frame](const detail::sInputMessage& input) { return input.pointerFrame == frame; });
    return true;
}

}  // namespace host
