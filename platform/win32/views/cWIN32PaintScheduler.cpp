/*
 * Keeps one record per registered peer in a process-wide table and decides from request and paint
 * times who may paint. Requests and window messages stamp the request time; mayPaintNow, asked
 * during a WM_PAINT, either stamps the paint time or refuses and asks the peer in front to
 * repaint. A window's messages must pass through handleMessage before mayPaintNow is asked, so
 * that an unrequested paint is already on record.
 */
#include "platform/win32/views/cWIN32PaintScheduler.h"

#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <optional>

namespace zemUI {

namespace {

// Inside out, so the first box joined to it comes out unchanged: min(INT_MAX, 10) is 10 and
// max(INT_MIN, 50) is 50. Until a box is joined, left exceeds right, which askToRepaint takes as
// the whole view.
constexpr sRepaintBox kWholeView{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
// A request that waited longer holds the others back no more.
constexpr double kStaleRequestSeconds = 1.0;

struct sPaintState {
    double requestTime = 0;
    double paintTime = 0;
    sRepaintBox dirty = kWholeView;
    // Not owned: the peer must unregister before it dies, as the 3D view's window does in its
    // destructor.
    cNativeComponent* peer = nullptr;

    // Strict, so a fresh record (0 and 0) is not waiting, nor is one whose request time setRedraw
    // put back to 0.
    bool pending() const { return paintTime < requestTime; }
};

struct sTable {
    std::recursive_mutex lock;
    std::vector<sPaintState> states;
};

sTable& table() {
    static sTable instance;
    return instance;
}

double now() {
    return std::chrono::duration<double>(host::messageClock()->now().time_since_epoch()).count();
}

sPaintState* find(std::vector<sPaintState>& states, const cNativeComponent& peer) {
    const auto found = std::ranges::find(states, &peer, &sPaintState::peer);
    return found == states.end() ? nullptr : &*found;
}

bool showing(const cNativeComponent& peer) {
    const host::HWND window = peer.getNativeWindow();
    return window && host::isWindowVisible(window);
}

void askToRepaint(const sPaintState& state) {
    if (state.dirty.left > state.dirty.right || state.dirty.top > state.dirty.bottom)
        state.peer->repaint();
    else
        state.peer->repaintRect(state.dirty);
}

}  // namespace

void cWIN32PaintScheduler::registerPeer(cNativeComponent& peer) {
    auto& shared = table();
    std::lock_guard held(shared.lock);
    if (!find(shared.states, peer)) shared.states.push_back({0, 0, kWholeView, &peer});
}

void cWIN32PaintScheduler::unregisterPeer(cNativeComponent& peer) {
    auto& shared = table();
    std::lock_guard held(shared.lock);
    std::erase_if(shared.states, [&peer](const sPaintState& state) { return state.peer == &peer; });
}

std::size_t cWIN32PaintScheduler::indexOf(const cNativeComponent& peer) {
    auto& shared = table();
    std::lock_guard held(shared.lock);
    const auto found = std::ranges::find(shared.states, &peer, &sPaintState::peer);
    return static_cast<std::size_t>(found - shared.states.begin());
}

void cWIN32PaintScheduler::requestRepaint(cNativeComponent& peer, const sRepaintBox* box) {
    if (!showing(peer)) return;
    auto& shared = table();
    std::lock_guard held(shared.lock);
    sPaintState* state = find(shared.states, peer);
    if (!state) return;
    state->requestTime = now();
    if (!box) return;
    state->dirty = {std::min(state->dirty.left, box->left), std::min(state->dirty.top, box->top),
                    std::max(state->dirty.right, box->right), std::max(state->dirty.bottom, box->bottom)};
}

void cWIN32PaintScheduler::markUncovered(cNativeComponent& peer) {
    if (!showing(peer)) return;
    auto& shared = table();
    std::lock_guard held(shared.lock);
    sPaintState* state = find(shared.states, peer);
    if (!state || state->pending()) return;
    state->requestTime = now();
    state->dirty = kWholeView;
}

void cWIN32PaintScheduler::setRedraw(cNativeComponent& peer, bool on) {
    auto& shared = table();
    std::lock_guard held(shared.lock);
    sPaintState* state = find(shared.states, peer);
    if (!state) return;
    // No showing test here: WM_SHOWWINDOW arrives before the window becomes visible.
    if (on) {
        state->requestTime = now();
        state->dirty = kWholeView;
    } else {
        state->requestTime = 0;
    }
}

void cWIN32PaintScheduler::handleMessage(cNativeComponent& peer, host::HWND window, host::UINT message,
                                         host::WPARAM wParam) {
    if (window != peer.getNativeWindow()) return;
    switch (message) {
        case host::WM_SIZE:
            requestRepaint(peer, nullptr);
            break;
        case host::WM_SETREDRAW:
        case host::WM_SHOWWINDOW:
            setRedraw(peer, wParam != 0);
            break;
        case host::WM_PAINT:
            markUncovered(peer);
            break;
        default:
            break;
    }
}

bool cWIN32PaintScheduler::mayPaintNow(cNativeComponent& peer) {
    auto& shared = table();
    std::lock_guard held(shared.lock);
    const double at = now();
    if (!find(shared.states, peer)) return true;
    // The waiting views that show, least recently painted first.
    std::vector<sPaintState> waiting;
    // Copies, since askToRepaint below can come back into requestRepaint and alter the records.
    // upper_bound keeps equal paint times in table order, so views that have not painted yet go by
    // registration.
    for (const sPaintState& state : shared.states)
        if (state.pending() && showing(*state.peer))
            waiting.insert(std::ranges::upper_bound(waiting, state.paintTime, {}, &sPaintState::paintTime), state);
    // With A painted at 5.0 and B at 3.0, both asking at 6.0, A's WM_PAINT at 6.1 finds B in front
    // and is refused. At 7.5 B's request is 1.5 seconds old, so A paints and B is asked again
    // below.
    if (!waiting.empty() && waiting.front().peer != &peer && at - waiting.front().requestTime <= kStaleRequestSeconds) {
        // Its turn: this view stays pending until one hands the turn back.
        askToRepaint(waiting.front());
        return false;
    }
    if (!waiting.empty()) {
        const std::size_t next = waiting.front().peer == &peer ? 1 : 0;
        if (next < waiting.size()) askToRepaint(waiting[next]);
    }
    // Found again: a repaint asked for above may have changed the table.
    if (sPaintState* own = find(shared.states, peer)) {
        // The time read before the asking above, so a request that came in for this peer meanwhile
        // can be later and still count as pending.
        own->paintTime = at;
        own->dirty = kWholeView;
    }
    return true;
}

}  // namespace zemUI
