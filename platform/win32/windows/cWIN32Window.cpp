#include "platform/win32/windows/cWIN32Window.h"

#include "platform/win32/windows/WindowDpi.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/menus/cNativeMenu.h"
#include "platform/win32/menus/cNativeMenuBar.h"
#include "platform/win32/menus/cNativeMenuItem.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"
#include "platform/win32/detail/toU16String.h"
#include "platform/win32/nativeRoutines.h"

#include "ui/windows/cMonitorDescriptor.h"
#include "ui/menus/cKeyAccelerator.h"
#include "ui/menus/cMenuBar.h"
#include "ui/toolbar/cNativeToolbarItem.h"
#include "ui/toolbar/cToolbarItem.h"
#include "ui/toolbar/cToolbar.h"

#include "canvas/image/cImage.h"

#include "core/WindowsVersion.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/focus.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace zemUI {

namespace {

// The timer that ends a forwarded wheel sequence half a second after its
// last message.
constexpr host::UINT_PTR kWheelTimer = 5;
constexpr host::UINT kWheelSequenceMs = 500;

}  // namespace

namespace {

constexpr host::DWORD kSizingStyles = host::WS_THICKFRAME | host::WS_MINIMIZEBOX | host::WS_MAXIMIZEBOX;

// A pixel value of a window in logical units; MulDiv's failure keeps the
// pixel value.
int toLogical(int pixels, unsigned dpi) {
    const std::int32_t logical = host::mulDiv(pixels, 96, static_cast<std::int32_t>(dpi));
    return logical == -1 && pixels != -1 ? pixels : logical;
}

}  // namespace

cWIN32Window::cWIN32Window(std::shared_ptr<cWindow> window)
    : cWIN32Container(window) {
    if (window) {
        connectToWindow(window);
        joinToolbar(window->getToolbar());
    }
}

cWIN32Window::~cWIN32Window() {
    leaveToolbar();
    mWindowEvents.disconnectAll();
}

void cWIN32Window::connectToWindow(const std::shared_ptr<cWindow>& window) {
    const auto join = mWindowEvents.joining(window, this);
    join(window->activeChanged, &cWIN32Window::onActiveChanged);
    join(window->closeRequestedChanged, &cWIN32Window::onCloseRequestedChanged);
    join(window->displayableWillChange, &cWIN32Window::onDisplayableWillChange);
    join(window->displayableChanged, &cWIN32Window::onDisplayableChangedAfterWindow);
    join(window->displayableChangeRefused, &cWIN32Window::onDisplayableChangedAfterWindow);
    join(window->fullScreenChanged, &cWIN32Window::onFullScreenChanged);
    join(window->resizableChanged, &cWIN32Window::onResizableChanged);
    join(window->closableChanged, &cWIN32Window::onClosableChanged);
    join(window->titleChanged, &cWIN32Window::onTitleChanged);
    join(window->modifiedChanged, &cWIN32Window::onModifiedChanged);
    join(window->backgroundImageChanged, &cWIN32Window::onBackgroundImageChanged);
    join(window->backgroundPolicyChanged, &cWIN32Window::onBackgroundPolicyChanged);
    join(window->windowStateChanged, &cWIN32Window::onWindowStateChanged);
    join(window->menuBarChanged, &cWIN32Window::onMenuBarChanged);
    join(window->toolbarChanged, &cWIN32Window::onToolbarChanged);
    join(window->contentBoundsChanged, &cWIN32Window::onContentBoundsChanged);
}

std::shared_ptr<cWindow> cWIN32Window::getWindow() const {
    // Made from a cWindow: its component is one.
    return std::static_pointer_cast<cWindow>(getComponent());
}

Point2<int> cWIN32Window::getClientOrigin() const {
    return {mFrameInsets.left, mFrameInsets.top};
}

int cWIN32Window::toTrackingPixels(int logical, unsigned dpi) {
    const std::int32_t pixels = host::mulDiv(logical, static_cast<std::int32_t>(dpi), 96);
    if (pixels == -1 && logical != -1)
        return logical < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return pixels;
}

bool cWIN32Window::isTopLevel() const {
    return true;
}

host::HWND cWIN32Window::parentWindow() const {
    return ownerWindow();
}

host::HWND cWIN32Window::ownerWindow() const {
    auto window = getWindow();
    auto owner = window ? window->getWindowOwner() : nullptr;
    const host::HWND handle = owner ? owner->getNativeHandle() : nullptr;
    return handle ? host::getAncestor(handle, host::GA_ROOT) : nullptr;
}

int cWIN32Window::getShowCommand() const {
    return host::SW_SHOW;
}

host::RECT cWIN32Window::initialWindowRect(const Rectangle<int>& bounds, host::HWND) const {
    // The window takes the DPI of the monitor it will lie on: the one whose
    // logical rectangle holds the window's centre, else the primary one.
    const std::int64_t centreX = std::int64_t{bounds.x} + bounds.width / 2;
    const std::int64_t centreY = std::int64_t{bounds.y} + bounds.height / 2;
    unsigned dpi = host::getDpiForMonitor(host::monitorFromPoint({0, 0}, host::MONITOR_DEFAULTTOPRIMARY));
    for (const auto& monitor : cMonitorDescriptor::getMonitors()) {
        const Rectangle<int> area = monitor.getLogicalBounds();
        if (centreX >= area.x && centreX < std::int64_t{area.x} + area.width && centreY >= area.y &&
            centreY < std::int64_t{area.y} + area.height) {
            dpi = monitor.getDpi();
            break;
        }
    }
    return pixelRect(bounds, dpi == 0 ? 96 : dpi);
}

void cWIN32Window::showAsComponent() {
    auto window = getWindow();
    const host::HWND handle = getNativeWindow();
    if (!window || !handle)
        return;
    host::showWindow(handle, window->isVisible() ? getShowCommand() : host::SW_HIDE);
}

void cWIN32Window::updateFrameInsets() {
    auto window = getWindow();
    const host::HWND handle = getNativeWindow();
    if (!window || !handle)
        return;
    if (window->isFullScreen()) {
        mFrameInsets = {0, 0, 0, 0};
        applyInsets();
        return;
    }
    // A minimised window has no client area to measure the frame by.
    if (host::isIconic(handle))
        return;
    const unsigned dpi = getWindowDpi();
    // The window's own frame, as its window procedure computes the client
    // area from a window rectangle: with the menu bar's band, and the frame
    // a window manager draws around it, which no style tells.
    constexpr std::int32_t kProbe = 1 << 15;
    host::RECT client{0, 0, kProbe, kProbe};
    host::sendMessage(handle, host::WM_NCCALCSIZE, 0, reinterpret_cast<host::LPARAM>(&client));
    mFrameInsets = {toLogical(client.left, dpi), toLogical(client.top, dpi), toLogical(kProbe - client.right, dpi),
                    toLogical(kProbe - client.bottom, dpi)};
    applyInsets();
}

Rectangle<int> cWIN32Window::logicalWindowRect() const {
    host::RECT rect{};
    static_cast<void>(host::getWindowRect(getNativeWindow(), rect));  // callers hold a window
    const unsigned dpi = getWindowDpi();
    return {toLogical(rect.left, dpi), toLogical(rect.top, dpi), toLogical(rect.right - rect.left, dpi),
            toLogical(rect.bottom - rect.top, dpi)};
}

bool cWIN32Window::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                 host::LRESULT& result) {
    // A second start of the program looks for a top-level window of this
    // instance to hand its command line to.
    if (answerInstanceMessage(message, result))
        return true;
    auto window = getWindow();
    if (!window)
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    // A modal frame hosted in this window disables and enables it through
    // its component, so that the tree's enabled state follows the window's.
    static const host::UINT enableMessage = host::registerWindowMessage(u"ZEM_EnableWindow");
    static const host::UINT disableMessage = host::registerWindowMessage(u"ZEM_DisableWindow");
    if (message == enableMessage || message == disableMessage) {
        window->setEnabled(message == enableMessage);
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    }
    switch (message) {
    case host::WM_ACTIVATE:
        window->setActive(host::loWord(wParam) != host::WA_INACTIVE);
        result = 0;
        return true;
    case host::WM_MOUSEACTIVATE: {
        // The window's veto holds: a refused activation eats the click.
        window->activeChanged.disconnect(this, &cWIN32Window::onActiveChanged);
        window->setActive(true);
        const bool active = window->isActive();
        window->activeChanged.connect(this, &cWIN32Window::onActiveChanged);
        result = active ? host::MA_ACTIVATE : host::MA_NOACTIVATEANDEAT;
        return true;
    }
    case host::WM_CLOSE: {
        bool handled = false;
        onClose(result, handled);
        return handled;
    }
    case host::WM_DESTROY:
        // The system is destroying the window: the tree stops being displayable.
        releaseWindow();
        window->setDisplayable(false);
        result = 0;
        return true;
    case host::WM_SIZE:
        if (!mCreating)
            onSize(wParam);
        result = 0;
        return true;
    case host::WM_MOVE:
        if (!mCreating)
            onMove();
        result = 0;
        return true;
    case host::WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<host::MINMAXINFO*>(lParam);
        const unsigned dpi = getWindowDpi();
        const Dimension2<int>& minimum = window->getEffectiveMinimumSize();
        const Dimension2<int>& maximum = window->getEffectiveMaximumSize();
        info->ptMinTrackSize = {toTrackingPixels(minimum.width, dpi), toTrackingPixels(minimum.height, dpi)};
        info->ptMaxTrackSize = {toTrackingPixels(maximum.width, dpi), toTrackingPixels(maximum.height, dpi)};
        result = 0;
        return true;
    }
    case host::WM_SETCURSOR:
        // Over the frame itself the system's own cursors (the sizing arrows)
        // show; the children's windows show their components'.
        if (reinterpret_cast<host::HWND>(wParam) == getNativeWindow()) {
            result = callDefaultProcedure(message, wParam, lParam);
            return true;
        }
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    case host::WM_NCACTIVATE:
        // A popup of this window shows: the caption stays active beside it.
        if (mActivePopup && wParam == 0) {
            result = callDefaultProcedure(message, 1, 0);
            return true;
        }
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    case host::WM_PAINT:
        paintBackground(*window);
        result = 0;
        return true;
    case host::WM_MOUSEWHEEL:
        onMouseWheel(wParam, lParam);
        result = 0;
        return true;
    case host::WM_TIMER:
        if (wParam == kWheelTimer) {
            host::killTimer(getNativeWindow(), kWheelTimer);
            endWheel();
        }
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    case host::WM_WINDOWPOSCHANGED:
        // A menu bar that came or went changed the frame.
        if ((reinterpret_cast<const host::WINDOWPOS*>(lParam)->flags & host::SWP_FRAMECHANGED) != 0)
            updateFrameInsets();
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    case host::WM_DISPLAYCHANGE:
        cMonitorDescriptor::refreshMonitors();
        result = 0;
        return true;
    case host::WM_DPICHANGED:
        onDpiChanged(host::hiWord(wParam), *reinterpret_cast<const host::RECT*>(lParam));
        result = 0;
        return true;
    case host::WM_COMMAND:
    case host::WM_MENUCOMMAND:
    case host::WM_INITMENUPOPUP:
    case host::WM_MENUSELECT:
        if (handleMenuMessage(*window, message, wParam, lParam) ||
            (message == host::WM_COMMAND && triggerAccelerator(wParam, lParam))) {
            result = 0;
            return true;
        }
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    default:
        return cWIN32Container::handleMessage(message, wParam, lParam, result);
    }
}

bool cWIN32Window::triggerAccelerator(host::WPARAM wParam, host::LPARAM lParam) {
    // Only a translated accelerator (high word 1, no control) names a command of the table.
    if (lParam != 0 || host::hiWord(wParam) != 1) return false;
    const auto accelerator = cWIN32AcceleratorTable::instance().findAccelerator(host::loWord(wParam));
    if (!accelerator) return false;
    accelerator->triggered.fire(accelerator);
    return true;
}

cNativeMenuItem* cWIN32Window::menuItemPeerAt(host::HMENU menu, host::UINT position) {
    host::MENUITEMINFOW entry;
    entry.fMask = host::MIIM_DATA | host::MIIM_SUBMENU | host::MIIM_ID;
    if (!host::getMenuItemInfo(menu, position, true, entry) || entry.hSubMenu || entry.dwItemData == 0)
        return nullptr;
    return cNativeMenuItem::fromEntry(entry.dwItemData, entry.wID);
}

bool cWIN32Window::handleMenuMessage(cWindow& window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    // The menu that WM_MENUSELECT named last, for WM_MENUCOMMAND of systems
    // that leave it out.
    static host::HMENU lastMenuSelectMenu = nullptr;
    switch (message) {
    case host::WM_MENUSELECT:
        if (lParam != 0) lastMenuSelectMenu = reinterpret_cast<host::HMENU>(lParam);
        return false;
    case host::WM_INITMENUPOPUP: {
        // Not the window menu: every item of the menu opening shows its
        // state for the focus owner; the count is read again after each,
        // as an item may change the menu.
        if (host::hiWord(static_cast<host::WPARAM>(lParam)) != 0) return false;
        const auto menu = reinterpret_cast<host::HMENU>(wParam);
        for (int position = 0; position < host::getMenuItemCount(menu); ++position)
            if (auto* item = menuItemPeerAt(menu, static_cast<host::UINT>(position)))
                item->showUpdatedState(window.getFocusOwner());
        return false;
    }
    case host::WM_MENUCOMMAND: {
        // Menus notify by position; systems before XP give the position in
        // the high word and no menu.
        const bool current = zemCore::getWindowsVersion() >= 5;
        const auto menu = current ? reinterpret_cast<host::HMENU>(lParam) : lastMenuSelectMenu;
        const auto position = static_cast<host::UINT>(current ? wParam : host::hiWord(wParam));
        auto* item = menuItemPeerAt(menu, position);
        if (!item) return false;
        item->perform(window.getFocusOwner());
        return true;
    }
    case host::WM_COMMAND: {
        // A chosen entry (high word 0) or a translated accelerator (1); a
        // control's notification names the control and is not a command.
        const auto& bar = window.getMenuBar();
        auto* peer = bar ? dynamic_cast<cNativeMenuBar*>(nativeMenuPeerOf(*bar)) : nullptr;
        if (!peer || lParam != 0) return false;
        return peer->dispatchCommand(host::loWord(wParam));
    }
    default:
        return false;
    }
}

void cWIN32Window::onMenuBarChanged(std::shared_ptr<cMenuBar> menuBar, std::shared_ptr<cMenuBar>) {
    const host::HWND window = getNativeWindow();
    if (!window) return;
    auto* peer = menuBar ? nativeMenuPeerOf(*menuBar) : nullptr;
    host::setMenu(window, peer ? peer->getNativeMenu() : nullptr);
    host::drawMenuBar(window);
}

namespace {

// The descendant for a wheel at `point` (the coordinates of the
// container's children): a leaf whose window is the one under the pointer,
// searched into containers; else the last leaf whose bounds hold the point.
std::shared_ptr<cComponent> findWheelTarget(const cContainer& container, Point2<int> point, host::HWND under,
                                            std::shared_ptr<cComponent>& fallback) {
    for (const auto& child : container.getComponents()) {
        auto* peer = dynamic_cast<cWIN32Component*>(child->getPeer().get());
        const Rectangle<int>& bounds = child->getBounds();
        if (!peer || point.x < bounds.x || point.x >= bounds.x + bounds.width || point.y < bounds.y ||
            point.y >= bounds.y + bounds.height)
            continue;
        if (const auto* inner = dynamic_cast<const cContainer*>(child.get())) {
            if (auto hit = findWheelTarget(*inner, {point.x - bounds.x, point.y - bounds.y}, under, fallback))
                return hit;
            continue;
        }
        if (peer->getNativeWindow() == under) return child;
        fallback = child;
    }
    return nullptr;
}

}  // namespace

void cWIN32Window::onMouseWheel(host::WPARAM wParam, host::LPARAM lParam) {
    const host::HWND handle = getNativeWindow();
    auto window = getWindow();
    host::POINT screen{host::xOfLParam(lParam), host::yOfLParam(lParam)};
    const host::HWND under = host::windowFromPoint(screen);
    // Over the window itself, while something holds the mouse, or over no
    // window of this program the wheel goes nowhere.
    if (!window || !handle || under == handle || under == nullptr || host::getCapture() != nullptr) return;
    host::POINT client = screen;
    if (!host::screenToClient(handle, client)) return;
    const float scale = getScaleFactor();
    const Point2<int> origin = getClientOrigin();
    const Point2<int> point{static_cast<int>(static_cast<float>(client.x) / scale + 0.5f) + origin.x,
                            static_cast<int>(static_cast<float>(client.y) / scale + 0.5f) + origin.y};
    std::shared_ptr<cComponent> fallback;
    std::shared_ptr<cComponent> found = findWheelTarget(*window, point, under, fallback);
    if (!found) found = fallback;
    const auto peer = found ? found->getPeer() : nullptr;
    auto* target = dynamic_cast<cWIN32Component*>(peer.get());
    if (!target) return;
    auto previous = mWheelTarget.lock();
    if (previous && previous != peer)
        if (auto* old = dynamic_cast<cWIN32Component*>(previous.get())) old->mouseProducer().endWheel();
    mWheelTarget = peer;
    host::POINT inTarget = screen;
    host::screenToClient(target->getNativeWindow(), inTarget);
    target->mouseProducer().mouseWheel(handle, wParam, {inTarget.x, inTarget.y});
    host::setTimer(handle, kWheelTimer, kWheelSequenceMs, nullptr);
}

void cWIN32Window::endWheel() {
    if (auto* target = dynamic_cast<cWIN32Component*>(mWheelTarget.lock().get())) target->mouseProducer().endWheel();
}

void cWIN32Window::beginDeferral() {
    if (getNativeWindow()) ++mDeferralDepth;
}

void cWIN32Window::setWindowPosDeferred(host::HWND hwnd, host::HWND insertAfter, int x, int y, int cx, int cy,
                                        host::UINT flags) {
    if (mDeferralDepth < 1) {
        host::setWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
        return;
    }
    const auto key = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd));
    mPendingMoves.insert_or_assign(key, sDeferredMove{hwnd, insertAfter, x, y, cx, cy, flags});
}

void cWIN32Window::endDeferral() {
    if (!getNativeWindow() || mDeferralDepth < 1 || --mDeferralDepth > 0) return;
    auto moves = std::exchange(mPendingMoves, {});
    host::HDWP batch = host::beginDeferWindowPos(static_cast<int>(moves.size()));
    if (batch) {
        for (const auto& [key, move] : moves)
            batch = host::deferWindowPos(batch, move.hwnd, move.insertAfter, move.x, move.y, move.cx, move.cy,
                                         move.flags);
        host::endDeferWindowPos(batch);
        return;
    }
    for (const auto& [key, move] : moves)
        host::setWindowPos(move.hwnd, move.insertAfter, move.x, move.y, move.cx, move.cy, move.flags);
}

void cWIN32Window::deferPositioning(bool begin) {
    if (begin)
        beginDeferral();
    else
        endDeferral();
    cWIN32Container::deferPositioning(begin);
}

void cWIN32Window::endUpdates() {
    const host::HWND handle = getNativeWindow();
    if (!handle) return;
    host::sendMessage(handle, host::WM_SETREDRAW, 1, 0);
    if (auto window = getWindow()) window->repaintNow(true);
}

void cWIN32Window::applyComponentBounds() {
    const host::HWND handle = getNativeWindow();
    auto window = getWindow();
    if (!handle || !window) return;
    const auto dpi = static_cast<int>(getWindowDpi());
    const Rectangle<int>& bounds = window->getBounds();
    const int x = host::mulDiv(bounds.x, dpi, 96);
    const int y = host::mulDiv(bounds.y, dpi, 96);
    const int right = host::mulDiv(bounds.x + bounds.width, dpi, 96);
    const int bottom = host::mulDiv(bounds.y + bounds.height, dpi, 96);
    host::RECT client;
    if (host::getClientRect(handle, client) && client.left == x && client.top == y && client.right == right - x &&
        client.bottom == bottom - y)
        return;
    host::setWindowPos(handle, nullptr, x, y, right - x, bottom - y, host::SWP_NOACTIVATE | host::SWP_NOZORDER);
}

void cWIN32Window::onClose(host::LRESULT& result, bool& handled) {
    auto window = getWindow();
    // The close request must not send this message again.
    window->closeRequestedChanged.disconnect(this, &cWIN32Window::onCloseRequestedChanged);
    window->requestClose();
    // Joins again for a vetoed close and for the next time a closed window
    // is shown.
    window->closeRequestedChanged.connect(this, &cWIN32Window::onCloseRequestedChanged);
    // A request that stood goes on to the default handling, which destroys
    // the window.
    handled = !window->isCloseRequested();
    result = 0;
}

void cWIN32Window::onSize(host::WPARAM kind) {
    auto window = getWindow();
    if (kind == host::SIZE_MINIMIZED) {
        window->setWindowState(windowStateMinimised);
        return;
    }
    if (kind == host::SIZE_MAXIMIZED)
        window->setWindowState(windowStateMaximised);
    Rectangle<int> rect = logicalWindowRect();
    const auto style = static_cast<host::DWORD>(host::getWindowLongPtr(getNativeWindow(), host::GWL_STYLE));
    if (kind == host::SIZE_MAXIMIZED && (style & (host::WS_CAPTION | host::WS_SYSMENU)) == 0) {
        const cMonitorDescriptor monitor(getNativeWindow());
        if (!monitor.isEmpty())
            rect = monitor.getLogicalBounds();
    }
    const Rectangle<int>& bounds = window->getBounds();
    if (rect.width != bounds.width || rect.height != bounds.height || dpiChangeInProgress())
        window->setBounds(rect);
    if (kind == host::SIZE_RESTORED)
        window->setWindowState(windowStateNormal);
}

void cWIN32Window::onMove() {
    const host::HWND handle = getNativeWindow();
    if (host::isIconic(handle))
        return;
    auto window = getWindow();
    const Rectangle<int> rect = logicalWindowRect();
    const Rectangle<int>& bounds = window->getBounds();
    // A unit of rounding between pixels and logical units is no move.
    if (std::abs(rect.x - bounds.x) > 1 || std::abs(rect.y - bounds.y) > 1)
        window->setBounds(rect);
}

void cWIN32Window::onDpiChanged(unsigned newDpi, const host::RECT& suggested) {
    auto window = getWindow();
    const host::HWND handle = getNativeWindow();
    const bool recorded = enterDpiChange(handle);
    updateFrameInsets();
    // A window that covers its monitor (within 2 units) covers it at the new
    // DPI too; any other takes the suggested rectangle.
    const cMonitorDescriptor monitor(getNativeWindow());
    const Rectangle<int> screen = monitor.isEmpty() ? Rectangle<int>{} : monitor.getLogicalBounds();
    const int width = suggested.right - suggested.left;
    const int height = suggested.bottom - suggested.top;
    const auto dpi = static_cast<int>(newDpi);
    const bool covers = !monitor.isEmpty() && std::abs(host::mulDiv(width, 96, dpi) - screen.width) <= 2 &&
                        std::abs(host::mulDiv(height, 96, dpi) - screen.height) <= 2;
    if (covers)
        window->setBounds(screen);
    else
        host::setWindowPos(getNativeWindow(), nullptr, suggested.left, suggested.top, width, height,
                           host::SWP_NOZORDER | host::SWP_NOACTIVATE);
    window->scaleFactorChanged.fire(getScaleFactor());
    if (recorded) leaveDpiChange(handle);
    // Only the top-level hears of the new DPI: the fonts down the tree follow.
    updateFonts();
}

void cWIN32Window::bringToFront() {
    const host::HWND handle = getNativeWindow();
    if (!handle)
        return;
    // Topmost and back: the window ends first of the ordinary windows, shown.
    host::setWindowPos(handle, host::HWND_TOPMOST, 0, 0, 0, 0, host::SWP_NOMOVE | host::SWP_NOSIZE);
    host::setWindowPos(handle, host::HWND_NOTOPMOST, 0, 0, 0, 0,
                       host::SWP_SHOWWINDOW | host::SWP_NOMOVE | host::SWP_NOSIZE);
    host::setForegroundWindow(handle);
    host::setFocus(handle);
    host::setActiveWindow(handle);
}

void cWIN32Window::onActiveChanged(bool active) {
    if (active && getNativeWindow())
        host::setActiveWindow(getNativeWindow());
}

void cWIN32Window::onCloseRequestedChanged(bool closing) {
    if (closing && getNativeWindow())
        host::sendMessage(getNativeWindow(), host::WM_CLOSE, 0, 0);
}

void cWIN32Window::onDisplayableWillChange(bool& displayable) {
    // Made hidden before the window becomes displayable, so that its
    // placement finds the monitor; shown once it is.
    if (!displayable)
        return;
    mCreating = true;
    ensureWindow();
}

void cWIN32Window::onDisplayableChangedAfterWindow(bool displayable) {
    mCreating = false;
    auto window = getWindow();
    if (!displayable || !window || !getNativeWindow())
        return;
    onTitleChanged(window->getTitle());
    if (!window->isResizable())
        onResizableChanged(false);
    updateFrameInsets();
    onWindowStateChanged(window->getWindowState());
    updateCloseMenuItem();
}

void cWIN32Window::onClosableChanged(bool) {
    updateCloseMenuItem();
}

void cWIN32Window::updateCloseMenuItem() {
    auto window = getWindow();
    const host::HWND handle = getNativeWindow();
    if (!window || !handle) return;
    // A greyed Close also makes the display ignore the close button.
    if (const host::HMENU menu = host::getSystemMenu(handle, false))
        host::enableMenuItem(menu, host::SC_CLOSE,
                             host::MF_BYCOMMAND | (window->isClosable() ? host::MF_ENABLED : host::MF_GRAYED));
}

void cWIN32Window::onFullScreenChanged(bool) {
    updateFrameInsets();
}

void cWIN32Window::onResizableChanged(bool resizable) {
    auto window = getWindow();
    const host::HWND handle = getNativeWindow();
    if (!window || !handle || window->isFullScreen())
        return;
    auto style = static_cast<host::DWORD>(host::getWindowLongPtr(handle, host::GWL_STYLE));
    if ((style & host::WS_CAPTION) != host::WS_CAPTION)
        return;  // the sizing boxes belong to captioned windows
    style = resizable ? style | kSizingStyles : style & ~kSizingStyles;
    host::setWindowLongPtr(handle, host::GWL_STYLE, static_cast<host::LONG_PTR>(style));
    host::setWindowPos(handle, nullptr, 0, 0, 0, 0,
                       host::SWP_NOMOVE | host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE |
                           host::SWP_FRAMECHANGED);
    updateFrameInsets();
}

void cWIN32Window::onTitleChanged(const cString& title) {
    auto window = getWindow();
    if (!window || !getNativeWindow())
        return;
    std::u16string text = detail::toU16String(title);
    if (window->isModified())
        text += u" *";
    host::setWindowText(getNativeWindow(), text);
}

void cWIN32Window::paintBackground(const cWindow& window) {
    const host::HWND handle = getNativeWindow();
    host::PAINTSTRUCT paint;
    const host::HDC dc = host::beginPaint(handle, paint);
    if (!dc) return;
    // The windows that paint on their own (a browser's) keep their pixels:
    // the fill goes around them, of the children and of the toolbar's items.
    for (const auto& child : window.getComponents())
        if (auto* peer = dynamic_cast<cWIN32Component*>(child->getPeer().get())) peer->excludeFromClip(dc, *this);
    if (const auto& toolbar = window.getToolbar())
        for (const auto& item : toolbar->getItems()) {
            const auto native = item->getNativeItem();
            const auto component = native ? native->getComponent() : nullptr;
            if (auto* peer = component ? dynamic_cast<cWIN32Component*>(component->getPeer().get()) : nullptr)
                peer->excludeFromClip(dc, *this);
        }
    host::fillRect(dc, paint.rcPaint, reinterpret_cast<host::HBRUSH>(backgroundBrush()));
    if (const auto& image = window.getBackgroundImage()) drawBackgroundImage(dc, *image, window.getBackgroundPolicy());
    host::endPaint(handle, paint);
}

void cWIN32Window::drawBackgroundImage(host::HDC dc, const zemImaging::cImage& image, ResizePolicy policy) {
    host::BITMAPINFO info;
    info.bmiHeader.biWidth = static_cast<std::int32_t>(image.width());
    const auto height = static_cast<std::int32_t>(image.height());
    info.bmiHeader.biHeight = image.rowOrder() == zemImaging::RowOrder::TopDown ? -height : height;
    info.bmiHeader.biBitCount = static_cast<std::uint16_t>(8 * image.bytesPerPixel());
    info.bmiHeader.biSizeImage = image.bufferSize();
    host::RECT client{};
    static_cast<void>(host::getClientRect(getNativeWindow(), client));
    const Dimension2<int> drawn =
        fitSize(static_cast<int>(policy), {static_cast<int>(image.width()), static_cast<int>(image.height())},
                {client.right - client.left, client.bottom - client.top});
    // Without the smooth stretch mode only the background shows.
    if (const int previous = host::setStretchBltMode(dc, host::HALFTONE); previous != 0) {
        host::setBrushOrgEx(dc, 0, 0, nullptr);
        host::stretchDIBits(dc, 0, 0, drawn.width, drawn.height, 0, 0, static_cast<int>(image.width()), height,
                            image.data(), info, host::DIB_RGB_COLORS, host::SRCCOPY);
        host::setStretchBltMode(dc, previous);
    }
}

void cWIN32Window::onBackgroundImageChanged(std::shared_ptr<zemImaging::cImage>) {
    const host::HWND handle = getNativeWindow();
    if (handle && host::isWindowVisible(handle))
        host::invalidateRect(handle, nullptr, true);
}

void cWIN32Window::onBackgroundPolicyChanged(ResizePolicy) {
    repaint();
}

void cWIN32Window::onModifiedChanged(bool) {
    if (auto window = getWindow())
        onTitleChanged(window->getTitle());
}

void cWIN32Window::onWindowStateChanged(int state) {
    const host::HWND handle = getNativeWindow();
    auto window = getWindow();
    if (!handle || !window || !window->isVisible())
        return;
    const int command = state == windowStateMinimised   ? host::SW_MINIMIZE
                        : state == windowStateMaximised ? host::SW_MAXIMIZE
                                                        : host::SW_RESTORE;
    // Normal undoes only a maximised window: a minimised one stays where the
    // user put it.
    const bool already = state == windowStateMinimised   ? host::isIconic(handle)
                         : state == windowStateMaximised ? host::isZoomed(handle)
                                                         : !host::isZoomed(handle);
    if (!already)
        host::showWindow(handle, command);
}

}  // namespace zemUI
