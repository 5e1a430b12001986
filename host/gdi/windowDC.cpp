#include "host/gdi/windowDC.h"

#include "host/gdi/menuDrawing.h"

#include "host/gdi/detail/cBackBuffers.h"

#include "host/gdi/gdi.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <map>
#include <memory>
#include <optional>
#include <mutex>

namespace host {

namespace {

bool isChildWindow(HWND hwnd) {
    return (static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & WS_CHILD) != 0;
}

// Where a DC of the window lies on its top-level's back buffer and what of
// it may be drawn on, in the DC's own coordinates.
struct sPlacement {
    HWND topLevel = nullptr;
    POINT origin;
    RECT visible;
};

enum class Area { Client, Window };

std::optional<sPlacement> placementOf(HWND hwnd, Area area) {
    RECT windowRect;
    RECT clientRect;
    if (!getWindowRect(hwnd, windowRect) || !getClientRect(hwnd, clientRect))
        return std::nullopt;
    sPlacement placement;
    placement.topLevel = getAncestor(hwnd, GA_ROOT);
    RECT topRect;
    if (!getWindowRect(placement.topLevel, topRect))
        return std::nullopt;
    POINT corner{windowRect.left, windowRect.top};
    RECT own{0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
    if (area == Area::Client) {
        corner = POINT{};
        clientToScreen(hwnd, corner);
        own = clientRect;
    }
    placement.origin = POINT{corner.x - topRect.left, corner.y - topRect.top};
    placement.visible = own;
    for (HWND child = hwnd; isChildWindow(child);) {
        const HWND parent = getAncestor(child, GA_PARENT);
        RECT parentClient;
        POINT parentCorner{};
        if (!getClientRect(parent, parentClient) || !clientToScreen(parent, parentCorner))
            break;
        placement.visible = intersectRect(
            placement.visible, offsetRect(parentClient, parentCorner.x - corner.x, parentCorner.y - corner.y));
        child = parent;
    }
    return placement;
}

// The DCs handed out by getDC, getWindowDC and beginPaint, with their
// windows, so that only those are given back, and the pixels each draws on,
// kept while it lives.
struct sHandedOut {
    HWND hwnd = nullptr;
    std::shared_ptr<const void> pixels;
};
std::mutex handedOutLock;
std::map<HDC, sHandedOut> handedOut;

void fillClassBackground(HWND hwnd, HDC dc) {
    const std::uintptr_t background = getClassLongPtr(hwnd, GCLP_HBRBACKGROUND);
    RECT client;
    if (background == 0 || !getClientRect(hwnd, client))
        return;
    fillRect(dc, client, reinterpret_cast<HBRUSH>(background));
}

HDC handOut(HWND hwnd, HWND topLevel, POINT origin, const RECT& clip) {
    static std::once_flag eraserInstalled;
    std::call_once(eraserInstalled, [] {
        setBackgroundEraser(fillClassBackground);
        installMenuDrawing();
    });
    auto held = detail::cBackBuffers::instance().surfaceOf(topLevel);
    if (held.surface.pixels == nullptr)
        return nullptr;
    const HDC dc = createSurfaceDC(held.surface, origin, clip);
    if (dc == nullptr)
        return nullptr;
    std::lock_guard lock(handedOutLock);
    handedOut.insert_or_assign(dc, sHandedOut{hwnd, std::move(held.pixels)});
    return dc;
}

bool giveBack(HWND hwnd, HDC dc) {
    std::shared_ptr<const void> pixels;  // let go only after the DC
    {
        std::lock_guard held(handedOutLock);
        const auto found = handedOut.find(dc);
        if (found == handedOut.end() || found->second.hwnd != hwnd)
            return false;
        pixels = std::move(found->second.pixels);
        handedOut.erase(found);
    }
    return deleteDC(dc);
}

// A window with WS_CLIPCHILDREN draws around its shown children (but the
// transparent ones), as on Windows: its paint must not cover what they
// painted, since they are not painted again after it. corner: where the
// DC's (0, 0) lies on the screen.
void excludeChildren(HWND hwnd, HDC dc, POINT corner) {
    if ((static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & WS_CLIPCHILDREN) == 0)
        return;
    for (HWND child = getWindow(hwnd, GW_CHILD); child != nullptr; child = getWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        // A transparent child lets its parent paint beneath it.
        if ((static_cast<DWORD>(getWindowLongPtr(child, GWL_STYLE)) & WS_VISIBLE) == 0 ||
            (static_cast<DWORD>(getWindowLongPtr(child, GWL_EXSTYLE)) & WS_EX_TRANSPARENT) != 0 ||
            !getWindowRect(child, rect))
            continue;
        excludeClipRect(dc, rect.left - corner.x, rect.top - corner.y, rect.right - corner.x, rect.bottom - corner.y);
    }
}

// A child with WS_CLIPSIBLINGS draws around the shown siblings above it (the
// ones before it in the Z order), as on Windows: a window painted after the
// control lying on it must not cover the control. corner as above.
void excludeSiblingsAbove(HWND hwnd, HDC dc, POINT corner) {
    const auto style = static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE));
    if ((style & WS_CHILD) == 0 || (style & WS_CLIPSIBLINGS) == 0)
        return;
    for (HWND sibling = getWindow(hwnd, GW_HWNDFIRST); sibling != nullptr && sibling != hwnd;
         sibling = getWindow(sibling, GW_HWNDNEXT)) {
        RECT rect;
        if ((static_cast<DWORD>(getWindowLongPtr(sibling, GWL_STYLE)) & WS_VISIBLE) == 0 ||
            (static_cast<DWORD>(getWindowLongPtr(sibling, GWL_EXSTYLE)) & WS_EX_TRANSPARENT) != 0 ||
            !getWindowRect(sibling, rect))
            continue;
        excludeClipRect(dc, rect.left - corner.x, rect.top - corner.y, rect.right - corner.x, rect.bottom - corner.y);
    }
}

HDC dcOf(HWND hwnd, Area area) {
    const auto placement = placementOf(hwnd, area);
    if (!placement)
        return nullptr;
    const HDC dc = handOut(hwnd, placement->topLevel, placement->origin, placement->visible);
    RECT topRect;
    if (dc != nullptr && getWindowRect(placement->topLevel, topRect)) {
        const POINT corner{topRect.left + placement->origin.x, topRect.top + placement->origin.y};
        excludeChildren(hwnd, dc, corner);
        excludeSiblingsAbove(hwnd, dc, corner);
    }
    return dc;
}

}  // namespace

HDC beginPaint(HWND hwnd, PAINTSTRUCT& paint) {
    paint = PAINTSTRUCT{};
    const auto area = takePaintArea(hwnd);
    if (!area)
        return nullptr;
    const HDC dc = handOut(hwnd, area->topLevel, area->clientOrigin, intersectRect(area->visible, area->update));
    if (dc == nullptr)
        return nullptr;
    POINT clientCorner{};
    if (clientToScreen(hwnd, clientCorner)) {
        excludeChildren(hwnd, dc, clientCorner);
        excludeSiblingsAbove(hwnd, dc, clientCorner);
    }
    paint.hdc = dc;
    paint.rcPaint = area->update;
    if (area->erase) {
        setErasingArea(hwnd, &area->update);
        paint.fErase = sendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
        setErasingArea(hwnd, nullptr);
    }
    return dc;
}

bool endPaint(HWND hwnd, const PAINTSTRUCT& paint) {
    return giveBack(hwnd, paint.hdc);
}

HDC getDC(HWND hwnd) {
    return dcOf(hwnd, Area::Client);
}

HDC getWindowDC(HWND hwnd) {
    return dcOf(hwnd, Area::Window);
}

int releaseDC(HWND hwnd, HDC dc) {
    return giveBack(hwnd, dc) ? 1 : 0;
}

}  // namespace host
