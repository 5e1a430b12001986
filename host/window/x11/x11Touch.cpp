/*
 * Groups touch events into frames and classifies pointer input by its source device. add gives
 * each touch a small id and writes its contact into the open frame, closing that frame first when
 * the new phase does not fit; take closes the last one and hands them over. The touch map outlives
 * take, so a touch held across reads keeps its id.
 */
#include "host/window/x11/x11Touch.h"

#include <algorithm>
#include <set>
#include <utility>

namespace host::x11 {

void cTouchFrames::add(std::uint32_t touch, POINT screen, TouchPhase phase, bool emulatesPointer) {
    auto known = mTouches.find(touch);
    if (known == mTouches.end()) {
        if (phase != TouchPhase::Down)
            return;  // began before we listened
        std::set<std::uint32_t> used;
        for (const auto& [serverId, each] : mTouches)
            used.insert(each.id);
        // With ids 0 and 2 held, a new touch gets 1.
        std::uint32_t id = 0;
        while (used.contains(id))
            ++id;
        known = mTouches.emplace(touch, sTouch{id, emulatesPointer}).first;
    }
    const sTouch& state = known->second;
    auto& contacts = mOpen.contacts;
    auto in = std::find_if(contacts.begin(), contacts.end(),
                           [&](const sTouchContact& contact) { return contact.id == state.id; });
    // A frame holds one phase a contact: a move merges into it, a down or
    // an up after a down (or anything after an up) starts the next frame.
    if (in != contacts.end() && (phase != TouchPhase::Move || in->phase == TouchPhase::Up)) {
        // This empties the open frame's contacts, so the iterator found above is no longer valid
        // and must be reset.
        finishFrame();
        in = contacts.end();
    }
    const sTouchContact contact{state.id, screen, phase};
    if (in != contacts.end())
        in->screen = screen;
    else
        contacts.push_back(contact);
    if (state.emulatesPointer) {
        // A move after a down in the same frame stays a Down at the new place, so the press is not
        // lost.
        const TouchPhase kept = mOpen.emulating && phase == TouchPhase::Move ? mOpen.emulating->phase : phase;
        mOpen.emulating = sTouchContact{state.id, screen, kept};
    }
    // Erased last, because `state` refers into this entry. The id is free at once; a new touch
    // that takes it finds it in the open frame and so starts the next one.
    if (phase == TouchPhase::Up)
        mTouches.erase(known);
}

void cTouchFrames::finishFrame() {
    if (!mOpen.contacts.empty())
        mFrames.push_back(std::move(mOpen));
    mOpen = {};
}

std::vector<cTouchFrames::sFrame> cTouchFrames::take() {
    finishFrame();
    return std::exchange(mFrames, {});
}

std::vector<int> penDevicesOf(const std::vector<sInputDevice>& devices) {
    std::vector<int> pens;
    for (const auto& device : devices)
        if (device.type == "STYLUS" || device.type == "ERASER")
            pens.push_back(device.id);
    return pens;
}

// The touch flag is tested first, so it wins even when `source` is listed in `pens`.
LPARAM pointerExtraInfoOf(const std::vector<int>& pens, int source, bool emulatedFromTouch) {
    if (emulatedFromTouch)
        return MI_WP_TOUCH;
    return std::find(pens.begin(), pens.end(), source) != pens.end() ? MI_WP_SIGNATURE : 0;
}

}  // namespace host::x11
