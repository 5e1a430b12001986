/*
 * Signals from the popup and its owner drive two routines here: one computes the popup's logical
 * bounds, the other brings the owner's top-level window in line with whether the popup is up. Both
 * read the current state afresh on each call, so the order in which the popup becomes visible and
 * displayable does not matter. What was changed in the owner is remembered in weak pointers, and
 * these, not the current owner, tell what has to be undone later. Window messages are answered
 * here only where a popup differs from an ordinary window; the rest goes on to the base class.
 */
#include "platform/win32/windows/cWIN32PopupWindow.h"

#include "ui/windows/PopupPlacement.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "ui/cFocusOwnerHolder.h"

#include "host/window/focus.h"
#include "host/window/monitors.h"
#include "host/window/procedures.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/gdi/gdi.h"
#include "host/window/windows.h"

#include <chrono>
#include <utility>

namespace zemUI {

// A null popup leaves the peer without any connection. The owner the popup already has is followed
// at the end, because ownerChanged reports only later changes.
cWIN32PopupWindow::cWIN32PopupWindow(std::shared_ptr<cPopupWindow> popup, bool topmost, bool activatable)
    : cWIN32Window(popup), mTopmost(topmost), mActivatable(activatable) {
    if (!popup)
        return;
    popup->repositionRequested.connect(this, &cWIN32PopupWindow::placeAgainstAnchor);
    popup->displayableChanged.connect(this, &cWIN32PopupWindow::onPopupDisplayableChanged);
    popup->visibleChanged.connect(this, &cWIN32PopupWindow::onPopupVisibleChanged);
    popup->ownerChanged.connect(this, &cWIN32PopupWindow::onOwnerChanged);
    popup->focusOwnerChanged.connect(this, &cWIN32PopupWindow::onPopupFocusOwnerChanged);
    followOwner(popup->getOwner());
}

// Each connection made by the constructor is taken back while the popup can still be reached.
cWIN32PopupWindow::~cWIN32PopupWindow() {
    if (auto popup = getPopup()) {
        popup->repositionRequested.disconnect(this, &cWIN32PopupWindow::placeAgainstAnchor);
        popup->displayableChanged.disconnect(this, &cWIN32PopupWindow::onPopupDisplayableChanged);
        popup->visibleChanged.disconnect(this, &cWIN32PopupWindow::onPopupVisibleChanged);
        popup->ownerChanged.disconnect(this, &cWIN32PopupWindow::onOwnerChanged);
        popup->focusOwnerChanged.disconnect(this, &cWIN32PopupWindow::onPopupFocusOwnerChanged);
    }
    leaveOwner();
    // A peer that goes while its popup is still up must turn the owner's events on again, or the
    // owner would stay without input.
    if (const auto topLevel = mOwnerTopLevel.lock()) topLevel->enableEvents();
    // The owner's window keeps this popup's handle to hold its caption active; it must not keep it
    // beyond the peer.
    if (const auto topLevel = mShownOver.lock())
        if (auto* window = dynamic_cast<cWIN32Window*>(topLevel->getPeer().get())) window->setActivePopup(nullptr);
}

// The old owner is left first, since the connection set and mFollowedOwner serve one owner at a
// time.
void cWIN32PopupWindow::onOwnerChanged(std::shared_ptr<cContainer> owner, std::shared_ptr<cContainer>) {
    leaveOwner();
    followOwner(owner);
}

// A null component is ignored, so the popup losing its focus owner gives nothing back yet; that
// waits until updateOwnerWhileUp finds the popup down.
void cWIN32PopupWindow::onPopupFocusOwnerChanged(std::shared_ptr<cComponent> component) {
    auto popup = getPopup();
    const auto owner = popup ? popup->getOwner() : nullptr;
    if (!component || !owner)
        return;
    // The owner's window acts for the popup's focused component (its menus
    // and commands reach that component).
    const auto topLevel = owner->getTopLevelContainer();
    auto* holder = dynamic_cast<cFocusOwnerHolder*>(topLevel.get());
    if (!holder)
        return;
    // What the owner's window acted for before, unless that is the popup's
    // own: the focus moved within the popup.
    const auto before = holder->getFocusOwner();
    // Say the owner's focus is on A and the popup focuses B, then C. The first call stores A; the
    // second finds B, which lies in the popup, and so keeps A as the one to return to.
    if (!before || before->getTopLevelContainer() != popup) {
        mFocusLentTo = topLevel;
        mOwnersFocusOwner = before;
    }
    holder->setFocusOwner(std::move(component));
}

// Both members are emptied before anything is set, so a repeated call does nothing;
// updateOwnerWhileUp may well call this more than once for one popup going down. If the earlier
// component is gone by now, the owner's focus owner becomes null.
void cWIN32PopupWindow::giveFocusOwnerBack() {
    const auto topLevel = std::exchange(mFocusLentTo, {}).lock();
    const auto before = std::exchange(mOwnersFocusOwner, {}).lock();
    auto* holder = dynamic_cast<cFocusOwnerHolder*>(topLevel.get());
    const auto lent = holder ? holder->getFocusOwner() : nullptr;
    // Only while the owner's window still acts for the popup's component:
    // a focus the owner took since stays.
    if (lent && lent->getTopLevelContainer() == getPopup())
        holder->setFocusOwner(before);
}

void cWIN32PopupWindow::followOwner(const std::shared_ptr<cContainer>& owner) {
    if (!owner) return;
    mFollowedOwner = owner;
    const auto join = mOwnerEvents.joining(owner, this);
    join(owner->boundsChanged, &cWIN32PopupWindow::onOwnerBoundsChanged);
    // Any container can be the owner, but only a window has a window state to follow.
    if (const auto window = std::dynamic_pointer_cast<cWindow>(owner))
        join(window->windowStateChanged, &cWIN32PopupWindow::onOwnerWindowStateChanged);
}

void cWIN32PopupWindow::leaveOwner() {
    mOwnerEvents.disconnectAll();
    mFollowedOwner.reset();
}

void cWIN32PopupWindow::onOwnerBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) {
    // Without a native window there is nothing to move yet; the popup is placed when it becomes
    // displayable.
    if (getNativeWindow()) placeAgainstAnchor();
}

void cWIN32PopupWindow::onOwnerWindowStateChanged(int) {
    if (getNativeWindow()) placeAgainstAnchor();
}

// Runs before the visibility changes and refuses a show by setting the reference back to false.
// Hidden at 1000 ms, a show at 1300 ms is refused, while one at 1500 ms passes, as the limit
// itself is outside the span.
void cWIN32PopupWindow::onVisibleWillChange(bool& visible) {
    auto popup = getPopup();
    // A request that changes nothing must neither record a hide nor use up the recorded one.
    if (!popup || visible == popup->isVisible()) return;
    const auto now = host::messageClock()->now();
    if (!visible) {
        mHiddenAt = now;
        return;
    }
    // The time is cleared by the first show, refused or not, so a second show right after a
    // refused one goes through.
    const auto hiddenAt = std::exchange(mHiddenAt, std::nullopt);
    if (hiddenAt && now >= *hiddenAt && now - *hiddenAt < std::chrono::milliseconds(500)) visible = false;
}

// Called after every change of visibility or displayability. The popup counts as up only when both
// hold and it has an owner and a native window, so of the two events the later one takes effect on
// the owner.
void cWIN32PopupWindow::updateOwnerWhileUp() {
    auto popup = getPopup();
    auto owner = popup ? popup->getOwner() : nullptr;
    const bool shown = popup && owner && popup->isDisplayable() && popup->isVisible() && getNativeWindow();
    // On the way down the remembered top-level is used, since the popup may have another owner by
    // now, or none.
    const auto topLevel = shown ? owner->getTopLevelContainer() : mShownOver.lock();
    if (auto* window = topLevel ? dynamic_cast<cWIN32Window*>(topLevel->getPeer().get()) : nullptr)
        window->setActivePopup(shown ? getNativeWindow() : nullptr);
    mShownOver = shown ? topLevel : nullptr;
    if (!shown)
        giveFocusOwnerBack();
    // mOwnerTopLevel doubles as the record that events were turned off, which keeps disableEvents
    // and enableEvents paired: a second call while up finds it set and does not disable again.
    const bool up = mActivatable && shown;
    const auto disabled = mOwnerTopLevel.lock();
    if (up && !disabled) {
        const auto topLevel = owner->getTopLevelContainer();
        mOwnerTopLevel = topLevel;
        if (topLevel) topLevel->disableEvents();
    } else if (!up && disabled) {
        // Cleared before the events come back, so that a call arriving here again from
        // enableEvents finds nothing left to undo.
        mOwnerTopLevel.reset();
        disabled->enableEvents();
    }
}

std::shared_ptr<cPopupWindow> cWIN32PopupWindow::getPopup() const {
    // Made from a cPopupWindow: its component is one.
    return std::static_pointer_cast<cPopupWindow>(getComponent());
}

cWIN32Component::sWindowClass cWIN32PopupWindow::getWindowClass() const {
    return {.name = u"ZEM_cPopupWindow",
            .style = 0,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_3DFACE + 1)};
}

unsigned cWIN32PopupWindow::getWindowStyle() const {
    return host::WS_POPUP | host::WS_CLIPSIBLINGS | host::WS_BORDER;
}

unsigned cWIN32PopupWindow::getExtendedWindowStyle() const {
    unsigned style = host::WS_EX_TOOLWINDOW | host::WS_EX_CONTROLPARENT | host::WS_EX_NOPARENTNOTIFY;
    if (mTopmost)
        style |= host::WS_EX_TOPMOST;
    // One of three places that keep such a popup inactive: this style, the show command SW_SHOWNA
    // and the MA_NOACTIVATE answer to a mouse click.
    if (!mActivatable)
        style |= host::WS_EX_NOACTIVATE;
    return style;
}

host::HWND cWIN32PopupWindow::ownerWindow() const {
    auto popup = getPopup();
    auto owner = popup ? popup->getOwner() : nullptr;
    const host::HWND handle = owner ? owner->getNativeHandle() : nullptr;
    // The owner may be a component deep inside a window, but only a top-level window can own
    // another, hence the root of its handle.
    return handle ? host::getAncestor(handle, host::GA_ROOT) : nullptr;
}

int cWIN32PopupWindow::getShowCommand() const {
    return mActivatable ? host::SW_SHOW : host::SW_SHOWNA;
}

// Works in logical units throughout and ends in setBounds with the popup's own size, so only the
// position changes. If the anchor's window rectangle cannot be read, the popup stays where it is.
void cWIN32PopupWindow::placeAgainstAnchor() {
    auto popup = getPopup();
    if (!popup)
        return;
    auto anchor = popup->getAnchor();
    if (!anchor) {
        centreOnOwnersMonitor(*popup);
        return;
    }
    // The anchor on the screen in logical units of the popup's window, and
    // the monitor it lies on; an anchor without a window of its own counts
    // from its ancestors' origins on the popup's monitor.
    Rectangle<int> area;
    cMonitorDescriptor monitor;
    if (const host::HWND anchorWindow = anchor->getNativeHandle()) {
        host::RECT rect{};
        if (!host::getWindowRect(anchorWindow, rect))
            return;
        const auto dpi = static_cast<std::int32_t>(getWindowDpi());
        // The size is converted from the pixel size, not from converted edges: at 144 DPI a
        // rectangle from 300 to 450 becomes position 200 and width 100.
        area = {host::mulDiv(rect.left, 96, dpi), host::mulDiv(rect.top, 96, dpi),
                host::mulDiv(rect.right - rect.left, 96, dpi), host::mulDiv(rect.bottom - rect.top, 96, dpi)};
        monitor = cMonitorDescriptor(anchorWindow);
    } else {
        area = anchor->getBounds();
        // Each parent's bounds count from its own parent: an anchor at x 10 in a panel at 20 in a
        // window at 100 lies at 130.
        for (auto parent = anchor->getParent(); parent; parent = parent->getParent()) {
            area.x += parent->getBounds().x;
            area.y += parent->getBounds().y;
        }
        monitor = cMonitorDescriptor(static_cast<const cComponent&>(*popup));
    }
    // A part of the anchor, relative to its corner, can stand in for the whole; all zeros means
    // the whole. With the anchor at (200, 100), a part {5, 10, 40, 20} gives {205, 110, 40, 20}.
    const Rectangle<int>& within = popup->getAnchorRect();
    if (within != Rectangle<int>{0, 0, 0, 0})
        area = {area.x + within.x, area.y + within.y, within.width, within.height};
    if (monitor.isEmpty())
        monitor = cMonitorDescriptor(MonitorPosition::Primary);
    const Rectangle<int>& bounds = popup->getBounds();
    const Point2<int> place = placePopup(area, popup->getPreferredSide(), {bounds.width, bounds.height},
                                         monitor.getLogicalBounds());
    popup->setBounds({place.x, place.y, bounds.width, bounds.height});
}

// Leaves the bounds alone when the owner has no window or its monitor cannot be read.
void cWIN32PopupWindow::centreOnOwnersMonitor(cPopupWindow& popup) {
    const host::HWND owner = ownerWindow();
    const host::HMONITOR monitor = owner ? host::monitorFromWindow(owner, host::MONITOR_DEFAULTTONEAREST) : nullptr;
    host::MONITORINFO info;
    if (!monitor || !host::getMonitorInfo(monitor, info))
        return;
    // The monitor's own DPI, as Shcore reports it; 96 without the function.
    host::UINT dpi = 96;
    host::UINT dpiY = 96;
    if (const auto dpiForMonitor =
            reinterpret_cast<host::GetDpiForMonitorProc>(host::lookUpProc("Shcore.dll", "GetDpiForMonitor")))
        if (dpiForMonitor(monitor, 0, &dpi, &dpiY) != 0)
            dpi = 96;
    const auto scale = static_cast<std::int32_t>(dpi);
    // The whole monitor counts, taskbar included, not its work area.
    const host::RECT& rect = info.rcMonitor;
    const std::int32_t x = host::mulDiv(rect.left, 96, scale);
    const std::int32_t y = host::mulDiv(rect.top, 96, scale);
    const std::int32_t width = host::mulDiv(rect.right - rect.left, 96, scale);
    const std::int32_t height = host::mulDiv(rect.bottom - rect.top, 96, scale);
    const Rectangle<int>& bounds = popup.getBounds();
    // For a monitor 2560 pixels wide from x 0 at 144 DPI the logical width is 1707, so a popup 300
    // wide starts at 853 - 150 = 703.
    popup.setBounds({x + width / 2 - bounds.width / 2, y + height / 2 - bounds.height / 2, bounds.width, bounds.height});
}

bool cWIN32PopupWindow::keepsPopup(host::HWND activated) const {
    const host::HWND own = getNativeWindow();
    // For a popup window getParent yields its owner, so the walk also accepts windows opened from
    // this popup, such as a nested popup. A null handle matches nothing, and the popup closes.
    for (host::HWND window = activated; window != nullptr; window = host::getParent(window))
        if (window == own)
            return true;
    auto popup = getPopup();
    auto anchor = popup ? popup->getAnchor() : nullptr;
    return anchor && activated != nullptr && anchor->getNativeHandle() == activated;
}

bool cWIN32PopupWindow::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                      host::LRESULT& result) {
    switch (message) {
    case host::WM_MOUSEACTIVATE:
        if (!mActivatable) {
            result = host::MA_NOACTIVATE;
            return true;
        }
        break;
    case host::WM_ACTIVATE:
        if (auto popup = getPopup(); popup && host::loWord(wParam) == host::WA_INACTIVE && popup->isCloseOnDeactivate() &&
            !keepsPopup(reinterpret_cast<host::HWND>(lParam))) {
            // The base class runs first, so the popup is already marked inactive when the close is
            // handled.
            cWIN32Window::handleMessage(message, wParam, lParam, result);
            // The click that took the activation away reaches the owner
            // before the posted close: its events are back at once.
            if (const auto disabled = std::exchange(mOwnerTopLevel, {}).lock()) disabled->enableEvents();
            // Posted rather than sent: the activation change still in progress finishes before the
            // window can be destroyed.
            host::postMessage(getNativeWindow(), host::WM_CLOSE, 0, 0);
            result = 0;
            return true;
        }
        break;
    case host::WM_ACTIVATEAPP:
        if (wParam == 0) {
            // Another program took the activation: the owner is drawn inactive.
            if (const host::HWND owner = ownerWindow())
                host::sendMessage(owner, host::WM_NCACTIVATE, 0, 0);
            result = 0;
            return true;
        }
        break;
    case host::WM_SHOWWINDOW:
        if (wParam != 0)
            if (auto popup = getPopup())
                popup->setWindowState(windowStateNormal);
        break;
    case host::WM_COMMAND:
        // An accelerator is the owner's: its menu bar and table know it.
        if (host::hiWord(wParam) == 1 && lParam == 0)
            if (const host::HWND owner = ownerWindow()) {
                // The owner's answer becomes this window's result. Without an owner window the
                // message falls through to the base class, which looks the accelerator up itself.
                result = host::sendMessage(owner, message, wParam, lParam);
                return true;
            }
        break;
    default:
        break;
    }
    return cWIN32Window::handleMessage(message, wParam, lParam, result);
}

// The base class creates the native window before the popup becomes displayable, so both calls
// find it here.
void cWIN32PopupWindow::onPopupDisplayableChanged(bool displayable) {
    if (displayable)
        placeAgainstAnchor();
    updateOwnerWhileUp();
}

void cWIN32PopupWindow::onPopupVisibleChanged(bool visible) {
    if (visible)
        placeAgainstAnchor();
    updateOwnerWhileUp();
}

}  // namespace zemUI
