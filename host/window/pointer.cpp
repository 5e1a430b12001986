#include "host/window/pointer.h"

#include "host/window/detail/cMessageSystem.h"

#include <algorithm>
#include <mutex>

namespace host {

using detail::messageSystem;

namespace {

bool framesPointer(const std::vector<POINTER_INFO>& frame, std::uint32_t pointerId) {
    return std::any_of(frame.begin(), frame.end(),
                       [pointerId](const POINTER_INFO& pointer) { return pointer.pointerId == pointerId; });
}

}  // namespace

bool getPointerFrameInfo(std::uint32_t pointerId, std::uint32_t* count, POINTER_INFO* info) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto& frame = system.currentQueue()->currentPointerFrame;
    if (frame == nullptr || count == nullptr || !framesPointer(*frame, pointerId))
        return false;
    if (info != nullptr)
        std::copy_n(frame->begin(), std::min<std::size_t>(*count, frame->size()), info);
    *count = static_cast<std::uint32_t>(info != nullptr ? std::min<std::size_t>(*count, frame->size()) : frame->size());
    return true;
}

bool skipPointerFrameMessages(std::uint32_t pointerId) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto queue = system.currentQueue();
    const auto frame = queue->currentPointerFrame;
    if (frame == nullptr || !framesPointer(*frame, pointerId))
        return false;
    std::erase_if(queue->input, [&frame](const detail::sInputMessage& input) { return input.pointerFrame == frame; });
    return true;
}

}  // namespace host
