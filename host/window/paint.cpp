/*
 * Keeps each window's pending paint as one bounding rectangle and an erase flag, and turns them
 * into messages. Invalidating and validating both go through redrawWindow, which walks the tree,
 * wakes the owning thread and, when asked, paints at once through updateWindow. Code that begins
 * painting calls takePaintArea, which hands out the rectangle and clears it. Window state is
 * touched only under the message system's lock, while messages are sent with it released, so a
 * window has to be looked up again by its handle after a send.
 */
#include "host/window/paint.h"

#include "host/window/cMessageWaiter.h"
#include "host/window/detail/cMessageSystem.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <memory>
#include <mutex>
#include <utility>

namespace host {

using detail::messageSystem;

namespace {

// Set once by the drawing library, read by every defWindowProc; its own lock,
// never held while the eraser runs.
std::mutex eraserLock;
std::shared_ptr<const BackgroundEraser> installedEraser;

RECT clientBox(const detail::sWindow& window) {
    return RECT{0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
}

// RDW_ALLCHILDREN is tested first, so it wins over RDW_NOCHILDREN when both are given.
bool reachesChildren(const detail::sWindow& window, UINT flags) {
    if ((flags & RDW_ALLCHILDREN) != 0)
        return true;
    return (flags & RDW_NOCHILDREN) == 0 && (window.style & WS_CLIPCHILDREN) == 0;
}

// `area` in the window's client coordinates, null for all of it. Needs the lock.
void invalidate(detail::cMessageSystem& system, HWND hwnd, const RECT* area, bool erase, UINT flags) {
    auto* window = system.findWindow(hwnd);
    // Returning here also ends the walk: the children of a skipped window collect nothing through
    // it.
    if (window == nullptr || !window->redraw || !system.isVisibleWindow(hwnd))
        return;
    const RECT part = area != nullptr ? intersectRect(*area, clientBox(*window)) : clientBox(*window);
    if (isRectEmpty(part))
        return;
    // The union is a bounding box: {0,0,10,10} and {90,90,100,100} become {0,0,100,100}, and what
    // lies between is painted too.
    window->update = unionRect(window->update.value_or(RECT{}), part);
    // An earlier request to erase survives a later invalidation without one.
    window->erase = window->erase || erase;
    const bool reaches = reachesChildren(*window, flags);
    for (const HWND child : window->children) {
        const auto* childWindow = system.findWindow(child);
        // A transparent child is not clipped out of its parent's paint, so
        // it paints again after it.
        if (!reaches && ((childWindow->exStyle & WS_EX_TRANSPARENT) == 0 || (flags & RDW_NOCHILDREN) != 0))
            continue;
        // From the parent's client coordinates to the child's: with rect.left 30 and client.left
        // 2, a part starting at 50 starts at 18 in the child. The nested call clips it to the
        // child's client box and stops when nothing is left.
        const RECT inChild = offsetRect(part, -(childWindow->rect.left + childWindow->client.left),
                                            -(childWindow->rect.top + childWindow->client.top));
        invalidate(system, child, &inChild, erase, flags);
    }
}

void validate(detail::cMessageSystem& system, HWND hwnd, const RECT* area, UINT flags) {
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return;
    if (window->update) {
        // The update area is one rectangle: it goes only when all of it is covered.
        const RECT covered = area != nullptr ? intersectRect(*area, *window->update) : *window->update;
        // With an update of {0,0,100,100}, validating {0,0,100,50} changes nothing, while
        // {-10,-10,200,200} clears it, since only the overlap is compared.
        if (covered == *window->update) {
            window->update.reset();
            window->erase = false;
        }
    }
    // Drops the erase flag even when the update rectangle stays.
    if ((flags & RDW_NOERASE) != 0)
        window->erase = false;
    if ((flags & RDW_ALLCHILDREN) == 0)
        return;
    for (const HWND child : window->children) {
        const auto* childWindow = system.findWindow(child);
        // Null is passed on as null, so each child is validated whole and not just where it
        // overlaps this window.
        if (area == nullptr) {
            validate(system, child, nullptr, flags);
            continue;
        }
        const RECT inChild = offsetRect(*area, -(childWindow->rect.left + childWindow->client.left),
                                            -(childWindow->rect.top + childWindow->client.top));
        validate(system, child, &inChild, flags);
    }
}

}  // namespace

bool invalidateRect(HWND hwnd, const RECT* rect, bool erase) {
    return redrawWindow(hwnd, rect, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

bool validateRect(HWND hwnd, const RECT* rect) {
    return redrawWindow(hwnd, rect, RDW_VALIDATE);
}

bool getUpdateRect(HWND hwnd, RECT* rect, bool erase) {
    auto& system = messageSystem();
    bool sendErase = false;
    bool hasUpdate = false;
    {
        std::lock_guard held(system.lock);
        auto* window = system.findWindow(hwnd);
        if (window == nullptr)
            return false;
        // During an erase takePaintArea has already emptied `update`, so the rectangle set by
        // setErasingArea answers instead. This is a reference into the window's record and is
        // valid only under the lock.
        const std::optional<RECT>& update = window->update ? window->update : window->erasing;
        hasUpdate = update.has_value();
        if (rect != nullptr)
            *rect = update.value_or(RECT{});
        if (erase && window->erase) {
            // Cleared before the message goes out, so a handler that calls getUpdateRect again
            // does not cause a second WM_ERASEBKGND.
            window->erase = false;
            sendErase = true;
        }
    }
    if (sendErase)
        detail::send(hwnd, WM_ERASEBKGND, 0, 0);
    return hasUpdate;
}

bool updateWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::vector<HWND> tree;
    {
        std::lock_guard held(system.lock);
        if (system.findWindow(hwnd) == nullptr)
            return false;
        // Only handles are kept: handlers run between the steps below and may destroy or hide
        // windows, so each member is looked up afresh and skipped when it is gone.
        system.collectSubtree(hwnd, tree);
    }
    for (const HWND member : tree) {
        bool due = false;
        bool frameDue = false;
        {
            std::lock_guard held(system.lock);
            auto* window = system.findWindow(member);
            const bool shows = window != nullptr && window->redraw && system.isVisibleWindow(member);
            due = shows && window->update;
            frameDue = shows && window->frameDirty;
            // Cleared before sending, so a frame made dirty again by the handler stays marked.
            if (frameDue)
                window->frameDirty = false;
        }
        if (frameDue)
            detail::send(member, WM_NCPAINT, 1, 0);
        // The update rectangle is left in place; it is up to the handler to take or validate it.
        if (due)
            detail::send(member, WM_PAINT, 0, 0);
    }
    return true;
}

bool redrawWindow(HWND hwnd, const RECT* rect, UINT flags) {
    auto& system = messageSystem();
    {
        std::lock_guard held(system.lock);
        if (system.findWindow(hwnd) == nullptr)
            return false;
        if ((flags & RDW_INVALIDATE) != 0)
            invalidate(system, hwnd, rect, (flags & RDW_ERASE) != 0, flags);
        if ((flags & RDW_VALIDATE) != 0)
            validate(system, hwnd, rect, flags);
        // A thread waiting for input now has a WM_PAINT to take.
        system.findWindow(hwnd)->owner->waiter->wake();
    }
    // Done after the lock is released, since updateWindow takes it again and sends messages.
    if ((flags & RDW_UPDATENOW) != 0)
        updateWindow(hwnd);
    return true;
}

std::optional<sPaintArea> takePaintArea(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return std::nullopt;
    sPaintArea area;
    area.topLevel = system.rootOf(hwnd);
    // With nothing pending the caller still gets an area, with an empty update; only an unknown
    // handle gives none.
    area.update = window->update.value_or(RECT{});
    area.erase = window->erase;
    const POINT origin = system.clientOrigin(hwnd);
    const RECT top = system.screenRect(area.topLevel);
    // A client origin at screen (110,130) in a top-level window at (100,100) gives (10,30).
    area.clientOrigin = POINT{origin.x - top.left, origin.y - top.top};
    RECT visible = clientBox(*window);
    // Each ancestor's client box is moved into this window's client coordinates and cut from the
    // result. With this origin at (50,50) and a 100 × 100 ancestor at (20,20), that box is
    // {-30,-30,70,70}, so a 200 × 200 window shows {0,0,70,70}. Overlapping siblings are not taken
    // off.
    for (auto* ancestor = system.findWindow(window->parent); ancestor != nullptr;
         ancestor = system.findWindow(ancestor->parent)) {
        const POINT ancestorOrigin = system.clientOrigin(ancestor->handle);
        visible = intersectRect(
            visible, offsetRect(clientBox(*ancestor), ancestorOrigin.x - origin.x, ancestorOrigin.y - origin.y));
    }
    area.visible = visible;
    // Runs under the lock. The test looks at the unclipped update, so one that ancestors hide
    // entirely is reported too.
    if (system.paintListener && !isRectEmpty(area.update))
        system.paintListener(area.topLevel, offsetRect(intersectRect(area.update, visible), area.clientOrigin.x,
                                                       area.clientOrigin.y));
    window->update.reset();
    window->erase = false;
    return area;
}

// Belongs after takePaintArea, and needs the call with null once erasing is over: otherwise
// getUpdateRect goes on reporting a rectangle that is no longer due.
void setErasingArea(HWND hwnd, const RECT* update) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    if (auto* window = system.findWindow(hwnd)) {
        if (update != nullptr)
            window->erasing = *update;
        else
            window->erasing.reset();
    }
}

void setBackgroundEraser(BackgroundEraser eraser) {
    auto installed = eraser ? std::make_shared<const BackgroundEraser>(std::move(eraser)) : nullptr;
    std::lock_guard held(eraserLock);
    installedEraser = std::move(installed);
}

void eraseBackground(HWND hwnd, HDC dc) {
    std::shared_ptr<const BackgroundEraser> eraser;
    {
        std::lock_guard held(eraserLock);
        // The copied pointer keeps the eraser alive should it be replaced while it runs.
        eraser = installedEraser;
    }
    if (eraser != nullptr && dc != nullptr)
        (*eraser)(hwnd, dc);
}

}  // namespace host
