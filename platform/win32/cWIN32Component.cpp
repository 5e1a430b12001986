/*
 * Ties a component to a Win32 window in both directions: the component's events create, place,
 * show, enable and destroy the window, and the window's messages come back through
 * windowProcedure, handleMessage and, for what is left over, callDefaultProcedure. The peer is
 * found from a handle through the window's user data or the cPeerWindows table; attachWindow and
 * detachWindow keep both in step with mWindow. The component is held weakly, so it has to be
 * locked for each use and may be gone. Bounds count in units of 1/96 inch and turn into pixels at
 * the window's DPI. A windowless peer has no window and relies on that of an ancestor.
 */
#include "platform/win32/cWIN32Component.h"

#include "platform/win32/WindowCursors.h"
#include "platform/win32/detail/DefaultFont.h"
#include "platform/win32/detail/PopupMenuTracking.h"
#include "platform/win32/detail/cDpiChangeRecords.h"
#include "platform/win32/detail/cNotificationRoute.h"
#include "platform/win32/detail/cPeerWindows.h"
#include "platform/win32/detail/WindowMetrics.h"
#include "platform/win32/detail/ComponentFont.h"
#include "platform/win32/windows/WindowDpi.h"

#include "ui/cContainer.h"
#include "ui/cFocusOwnerHolder.h"
#include "ui/menus/cMenu.h"
#include "ui/input/AppsUseLightTheme.h"

#include "canvas/cFont.h"

#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "core/cExceptionBase.h"

#include "host/window/cursors.h"
#include "host/window/dwm.h"
#include "host/window/focus.h"
#include "host/window/icons.h"
#include "host/window/procedures.h"
#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace zemUI {

namespace {

constexpr char16_t kClassName[] = u"ZEM_cNativeComponent";

}  // namespace

// A null component is accepted: no event is joined, and ensureWindow then makes no window.
cWIN32Component::cWIN32Component(std::shared_ptr<cComponent> component)
    : mComponent(component), mInput(component), mFontFollower([this] { updateFont(); }) {
    if (component) connectToComponent(component);
}

cWIN32Component::~cWIN32Component() {
    // The events go first, so that neither the component nor its font calls into a peer that is
    // being taken apart. The window goes last, and destroyWindow detaches it beforehand, so no
    // message of its destruction is handled by a derived class that has already ended.
    mComponentEvents.disconnectAll();
    mFontFollower.stop();
    destroyWindow();
}

void cWIN32Component::connectToComponent(const std::shared_ptr<cComponent>& component) {
    const auto join = mComponentEvents.joining(component, this);
    join(component->backgroundColorChanged, &cWIN32Component::onBackgroundColorChanged);
    join(component->boundsChanged, &cWIN32Component::onBoundsChanged);
    join(component->displayableWillChange, &cWIN32Component::onDisplayableWillChange);
    join(component->displayableChanged, &cWIN32Component::onDisplayableChanged);
    join(component->displayableChangeRefused, &cWIN32Component::onDisplayableChangeRefused);
    join(component->enabledChanged, &cWIN32Component::onEnabledChanged);
    join(component->effectiveEnabledChanged, &cWIN32Component::onEnabledChanged);
    join(component->effectiveVisibleChanged, &cWIN32Component::onEffectiveVisibleChanged);
    join(component->parentChanged, &cWIN32Component::onParentChanged);
    join(component->visibleWillChange, &cWIN32Component::onVisibleWillChange);
    join(component->visibleChanged, &cWIN32Component::onVisibleChanged);
    join(component->toolTipTextChanged, &cWIN32Component::onToolTipTextChanged);
    join(component->fontChanged, &cWIN32Component::onFontChanged);
    join(component->mouseCursorChanged, &cWIN32Component::onMouseCursorChanged);
    // Takes the present font along the same path as a later change. During construction there is
    // no window yet, so updateFont returns early and afterCreation sets the font instead.
    onFontChanged(component->getFont(), nullptr);
}

void cWIN32Component::onFontChanged(std::shared_ptr<zemGraphics::cFont> font, std::shared_ptr<zemGraphics::cFont>) {
    mFontFollower.follow(font);
    updateFont();
}

void cWIN32Component::onMouseCursorChanged(int) {
    updateCursor();
}

void cWIN32Component::repaintRect(const sRepaintBox& box) {
    if (!mWindow) return;
    const auto dpi = static_cast<std::int32_t>(getWindowDpi());
    const std::int32_t left = host::mulDiv(box.left, dpi, 96);
    const std::int32_t top = host::mulDiv(box.top, dpi, 96);
    // The box includes its right and bottom edges, hence the 1. A box from 10 to 19 is 10 wide; at
    // 144 DPI it becomes left 15 and width 15, and the RECT, whose right edge is exclusive, ends
    // at 30.
    const std::int32_t width = host::mulDiv(box.right - box.left + 1, dpi, 96);
    const std::int32_t height = host::mulDiv(box.bottom - box.top + 1, dpi, 96);
    const host::RECT rect{left, top, left + width, top + height};
    host::invalidateRect(mWindow, &rect, true);
}

void cWIN32Component::repaint() {
    if (mWindow) host::invalidateRect(mWindow, nullptr, true);
}

void cWIN32Component::repaintNow() {
    if (!mWindow) return;
    // Marks the window without asking for an erase, then has WM_PAINT sent before the call
    // returns. repaint, in contrast, asks for the erase and leaves the painting to the message
    // loop.
    host::invalidateRect(mWindow, nullptr, false);
    host::updateWindow(mWindow);
}

void cWIN32Component::requestFocus() {
    if (isWindowless()) {
        // The window it lies in takes the focus in its place.
        const auto component = mComponent.lock();
        const auto parent = component ? component->getParent() : nullptr;
        if (parent && parent->getPeer()) parent->getPeer()->requestFocus();
        return;
    }
    if (mWindow && takesFocus()) host::setFocus(mWindow);
}

// The answer needs the consent of the whole chain: a field whose own flag is set still refuses the
// focus when a panel above it refuses. The climb ends with consent at the first parent that is
// missing or has no peer of this class.
bool cWIN32Component::takesFocus() const {
    if (!mTakesFocus) return false;
    const auto component = mComponent.lock();
    const auto parent = component ? component->getParent() : nullptr;
    const auto* parentPeer = parent ? dynamic_cast<const cWIN32Component*>(parent->getPeer().get()) : nullptr;
    return parentPeer == nullptr || parentPeer->takesFocus();
}

float cWIN32Component::getScaleFactor() const {
    // A windowless container shows at the scale of the window it lies in.
    const host::HWND window = isWindowless() ? getAncestorWindow() : mWindow;
    // There is no neutral value to fall back on here, so callers must wait until a window exists.
    // With one, 144 DPI gives 1.5.
    if (!window) throw zemCore::cExceptionBase(u"Can't access monitor scale until window is displayable");
    return static_cast<float>(zemUI::getWindowDpi(window)) / 96.0f;
}

unsigned cWIN32Component::getWindowDpi() const {
    return zemUI::getWindowDpi(isWindowless() ? getAncestorWindow() : mWindow);
}

bool cWIN32Component::excludesFromParentPaint() const {
    return false;
}

// Cuts this window's rectangle out of the painter's drawing area, so the painter does not draw
// over it. It acts only for peers that ask for this through excludesFromParentPaint and whose
// component is visible.
void cWIN32Component::excludeFromClip(host::HDC dc, const cWIN32Component& painter) {
    if (!dc || !mWindow || !excludesFromParentPaint()) return;
    const auto component = mComponent.lock();
    if (!component || !component->isVisible()) return;
    // A windowless painter draws into its ancestor's window, so the rectangle has to be expressed
    // in that window's coordinates.
    const host::HWND painterWindow = painter.mWindow ? painter.mWindow : painter.getAncestorWindow();
    host::RECT rect;
    if (!painterWindow || !host::getWindowRect(mWindow, rect) || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // Only the corner is converted; the size is added afterwards. A window of 80 by 20 at screen
    // position 300, 200, with the painter's client area starting at 100, 150, excludes 200, 50 to
    // 280, 70.
    host::POINT origin{rect.left, rect.top};
    if (!host::screenToClient(painterWindow, origin)) return;
    host::excludeClipRect(dc, origin.x, origin.y, origin.x + (rect.right - rect.left),
                          origin.y + (rect.bottom - rect.top));
}

bool cWIN32Component::registerOwnClass(const sWindowClass& ownClass) {
    return detail::cPeerWindows::registerClassOnce(ownClass.name, [&ownClass] {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = ownClass.name;
        windowClass.style = ownClass.style;
        windowClass.lpfnWndProc = &cWIN32Component::windowProcedure;
        windowClass.cbWndExtra = ownClass.windowBytes;
        windowClass.hbrBackground = ownClass.background;
        // Id 0 stands for no icon and gives a null handle without asking loadIcon.
        const auto iconHandle = [](std::uint16_t id) {
            return id == 0 ? std::uintptr_t{0} : reinterpret_cast<std::uintptr_t>(host::loadIcon(id));
        };
        windowClass.hIcon = iconHandle(ownClass.icon);
        windowClass.hIconSm = iconHandle(ownClass.smallIcon);
        // What the system shows where no component's cursor does: over a
        // top-level's own frame.
        windowClass.hCursor = host::IDC_ARROW;
        return windowClass;
    });
}

// Gives the existing window or makes one, so it can be called repeatedly. Null comes back for a
// windowless peer, a component that is gone, a child without a parent window, and a failed
// registration or creation; callers have to expect it.
host::HWND cWIN32Component::ensureWindow() {
    if (mWindow || isWindowless()) return mWindow;
    auto component = mComponent.lock();
    if (!component) return nullptr;
    // This can create windows too: parentWindow calls ensureWindow on the ancestor it finds, so
    // the chain above a deeply nested child is made from the top down.
    const host::HWND parent = parentWindow();
    if (!parent && !isTopLevel()) return nullptr;
    const sWindowClass windowClass = getWindowClass();
    if (!windowClass.standardControl && !registerOwnClass(windowClass)) return nullptr;
    const host::RECT rect = initialWindowRect(component->getBounds(), parent);
    // From the peer's style each time: a window made again starts without
    // the bits its predecessor picked up (setStyle, removeStyle).
    host::DWORD style = getWindowStyle();
    // A child may appear with its creation. A top-level window is left hidden here and is shown by
    // updateVisible, once afterCreation has set its font and colours.
    if (component->isVisible() && !isTopLevel()) style |= host::WS_VISIBLE;
    if (!component->isEffectivelyEnabled()) style |= host::WS_DISABLED;
    if (!windowClass.standardControl) {
        // The procedure keeps the window from WM_NCCREATE on.
        if (!host::createWindowEx(getExtendedWindowStyle(), windowClass.name, u"", style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, 0,
                                  static_cast<cWIN32Component*>(this)))
            return nullptr;
        afterCreation();
        return mWindow;
    }
    if (!host::registerStandardControls()) return nullptr;
    const host::HWND window =
        host::createWindowEx(getExtendedWindowStyle(), windowClass.name, u"", style, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent, 0, nullptr);
    if (!window) return nullptr;
    // The system's own procedure has handled the creation messages of a standard control. The peer
    // must be attached before the procedure is swapped, because windowProcedure finds it through
    // the user data and would pass messages to the general default instead of the control without
    // it.
    attachWindow(window);
    mControlProcedure = host::setWindowProc(window, &cWIN32Component::windowProcedure);
    afterCreation();
    return mWindow;
}

void cWIN32Component::afterCreation() {
    // The results of both attribute calls are dropped: a system that does not know an attribute
    // only leaves the frame looking different.
    const std::uint32_t ncRendering = host::DWMNCRP_ENABLED;
    (void)host::dwmSetWindowAttribute(mWindow, host::DWMWA_NCRENDERING_POLICY, &ncRendering, sizeof ncRendering);
    // The name misleads: true means the user's apps are dark.
    const std::uint32_t dark = appsUseLightTheme() ? 1 : 0;
    (void)host::dwmSetWindowAttribute(mWindow, host::DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof dark);
    // Armed once for each window made; handleEraseBackground uses it up at the first erase of a
    // transparent one.
    mBackground.armFirstErase();
    updateFont();
    raiseOverSiblings();
    // Fired last, so listeners get a window that already has its font and its place among its
    // siblings.
    windowCreated.fire(mWindow);
}

void cWIN32Component::raiseOverSiblings() {
    // A new child window goes below its siblings: a control made after the
    // panel it lies on would vanish beneath it.
    if (mWindow && !keepsZOrderPlace())
        host::setWindowPos(mWindow, host::HWND_TOP, 0, 0, 0, 0,
                           host::SWP_NOSIZE | host::SWP_NOMOVE | host::SWP_NOACTIVATE);
}

bool cWIN32Component::keepsZOrderPlace() const {
    return false;
}

host::RECT cWIN32Component::initialWindowRect(const Rectangle<int>& bounds, host::HWND parent) const {
    // The window itself does not exist yet, so the DPI has to come from its parent.
    return pixelRect(bounds, zemUI::getWindowDpi(parent));
}

Point2<int> cWIN32Component::getClientOrigin() const {
    return {0, 0};
}

unsigned cWIN32Component::getExtendedWindowStyle() const {
    // A clipping parent's paint then reaches beneath a transparent window.
    const auto component = mComponent.lock();
    return component && component->getBackgroundMode() == 3 ? host::WS_EX_TRANSPARENT : 0u;
}

bool cWIN32Component::isTopLevel() const {
    return false;
}

void cWIN32Component::releaseWindow() {
    detachWindow();
}

// User data, mWindow and the table entry have to change together: windowProcedure uses the first,
// the methods here the second and peerOfWindow the third.
void cWIN32Component::attachWindow(host::HWND window) {
    host::setWindowLongPtr(window, host::GWLP_USERDATA, reinterpret_cast<host::LONG_PTR>(this));
    mWindow = window;
    detail::cPeerWindows::attach(window, this);
}

// Forgets the window without destroying it. A second call does nothing, which matters because both
// destroyWindow and WM_NCDESTROY lead here.
void cWIN32Component::detachWindow() {
    if (!mWindow) return;
    host::setWindowLongPtr(mWindow, host::GWLP_USERDATA, 0);
    detail::cPeerWindows::detach(mWindow);
    mWindow = nullptr;
}

void cWIN32Component::setHostWindow(host::HWND window) {
    // Used as the parent window of a component that has no parent. It is read when a window is
    // made or the parent changes, so setting it does not move an existing window.
    mHostWindow = window;
}

Color4<unsigned char> cWIN32Component::getBackgroundColor() const {
    auto component = mComponent.lock();
    if (!component) return getThemeBackgroundColor();
    switch (component->getBackgroundMode()) {
        case 1:
            return getThemeBackgroundColor();
        case 2: {
            const Color4<unsigned char> own = component->getBackgroundColor();
            // The component's own alpha is replaced by 255, because the colour goes into a brush
            // that fills opaquely.
            return {own.red, own.green, own.blue, 255};
        }
        default:
            // 0, and 3 where a colour is still needed: the parent's.
            if (auto parent = component->getParent())
                if (auto* parentPeer = dynamic_cast<cWIN32Component*>(parent->getPeer().get()))
                    return parentPeer->getBackgroundColor();
            return getThemeBackgroundColor();
    }
}

void cWIN32Component::setThemeBackgroundColor(Color4<unsigned char> color) {
    detail::cPeerBackground::setThemeColor(color);
}

Color4<unsigned char> cWIN32Component::getThemeBackgroundColor() {
    return detail::cPeerBackground::themeColor();
}

void cWIN32Component::setKeyHook(cNativeKeyEventProducer::KeyHook hook) {
    mInput.setKeyHook(std::move(hook));
}

bool cWIN32Component::isTextInput() const {
    return false;
}

unsigned cWIN32Component::getWindowStyle() const {
    return host::WS_CHILD | host::WS_CLIPSIBLINGS;
}

// Input is tried first, then notifications from child controls, then the messages below. True
// means that result is the final answer; with false, result is ignored and windowProcedure calls
// the default. Input that is left to the default returns at once and does not reach the later
// stages.
bool cWIN32Component::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                    host::LRESULT& result) {
    if (auto component = mComponent.lock()) {
        const detail::cPeerInput::sPeerCalls calls{
            .mouseCame = [this] { setTouchActive(0); },
            .rightClicked = [this](host::LPARAM at) { showContextMenuAfterClick(at); },
            .isTextInput = [this] { return isTextInput(); },
            .standardControl = isStandardControl(),
        };
        switch (mInput.handle(mWindow, component, message, wParam, lParam, calls)) {
            case detail::cPeerInput::eHandling::Handled:
                result = 0;
                return true;
            case detail::cPeerInput::eHandling::LeftToDefault:
                return false;
            case detail::cPeerInput::eHandling::NotInput:
                break;
        }
    }
    if (reflectNotification(message, wParam, lParam, result)) return true;
    switch (message) {
        case host::WM_SETFOCUS:
            // Only notes the focus; returning false lets a standard control's own procedure see
            // the message as well.
            onFocusReceived();
            return false;
        case host::WM_TOUCH:
            setTouchActive(1);
            // The default gives the touch frame back.
            return false;
        case host::WM_SETCURSOR: {
            // The cursor stays as it is while the component takes no events.
            auto component = mComponent.lock();
            if (component && component->isEventsEnabled()) updateCursor();
            // Answered even when the cursor was left alone, since the default would otherwise put
            // the class's arrow in its place.
            result = 1;
            return true;
        }
        case host::WM_ERASEBKGND:
            if (isStandardControl()) return false;
            return handleEraseBackground(reinterpret_cast<host::HDC>(wParam), result);
        case host::WM_SYSCOLORCHANGE:
            systemColorsChanged();
            return false;
        case host::WM_THEMECHANGED:
            if (!themeChanged()) return false;
            result = 0;
            return true;
        case host::WM_DPICHANGED:
            updateFont();
            return false;
        case host::WM_CTLCOLOREDIT:
        case host::WM_CTLCOLORBTN:
        case host::WM_CTLCOLORSTATIC:
            // Native controls take this peer's colour; a transparent one's is
            // its parent's.
            result = static_cast<host::LRESULT>(backgroundBrush());
            return true;
        // The pair has to run although nothing is drawn between its calls: it validates the update
        // region, and a region left invalid brings WM_PAINT again and again.
        case host::WM_PAINT: {
            if (isStandardControl()) return false;
            // Beginning the paint erases when the update asked for it.
            host::PAINTSTRUCT paint;
            host::beginPaint(mWindow, paint);
            host::endPaint(mWindow, paint);
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

bool cWIN32Component::handleEraseBackground(host::HDC dc, host::LRESULT& result) {
    auto component = mComponent.lock();
    if (component && component->getBackgroundMode() == 3) {
        // Transparent: whatever lies below stays, but after a new window
        // the parent has not painted beneath it yet.
        if (mBackground.takeFirstErase()) revealParentBackground(true);
        result = 1;
        return true;
    }
    host::RECT update;
    // Only the rectangle around the pending update is filled. Without a device context or a
    // pending update the message goes on to the default.
    if (!dc || !host::getUpdateRect(mWindow, &update, false)) return false;
    host::fillRect(dc, update, reinterpret_cast<host::HBRUSH>(backgroundBrush()));
    result = 1;
    return true;
}

// Has the parent repaint the area under a transparent window. False means there was nothing to do:
// no window, a component that is gone or hidden, or another background mode.
bool cWIN32Component::revealParentBackground(bool reshow) {
    auto component = mComponent.lock();
    if (!mWindow || !component || !component->isVisible() || component->getBackgroundMode() != 3) return false;
    host::RECT beneath;
    if (!detail::windowRectInParent(mWindow, beneath)) return false;
    // With reshow the window is out of the way while the parent's area is marked. It comes back
    // under the same activation rule as in showAsComponent, so a peer that refuses the focus does
    // not gain it here.
    if (reshow) host::showWindow(mWindow, host::SW_HIDE);
    host::invalidateRect(host::getParent(mWindow), &beneath, true);
    if (reshow) host::showWindow(mWindow, takesFocus() ? host::SW_SHOW : host::SW_SHOWNOACTIVATE);
    return true;
}

bool cWIN32Component::themeChanged() {
    return false;
}

void cWIN32Component::systemColorsChanged() {}

void cWIN32Component::showContextMenuAfterClick(host::LPARAM lParam) {
    auto component = mComponent.lock();
    const auto menu = component ? component->getContextMenu() : nullptr;
    if (!menu) return;
    // The two halves are signed 16-bit values. A position 5 pixels left of the client area arrives
    // as 65531 and becomes -5 only through the cast.
    host::POINT screen{static_cast<std::int16_t>(host::loWord(static_cast<host::WPARAM>(lParam))),
                       static_cast<std::int16_t>(host::hiWord(static_cast<host::WPARAM>(lParam)))};
    host::clientToScreen(mWindow, screen);
    trackPopupMenu(*menu, {screen.x, screen.y}, MenuKind::Context);
}

void cWIN32Component::beginUpdates() {
    // The switch is not counted, so pairs do not nest: the first endUpdates turns drawing on again
    // even if beginUpdates ran twice.
    if (mWindow) host::sendMessage(mWindow, host::WM_SETREDRAW, 0, 0);
}

void cWIN32Component::endUpdates() {
    if (!mWindow) return;
    host::sendMessage(mWindow, host::WM_SETREDRAW, 1, 0);
    // Changes made while drawing was off left nothing on the screen, so the whole window is
    // marked.
    repaint();
}

void cWIN32Component::setTouchActive(int active) {
    // When mInput answers false the cursor is left alone. WM_TOUCH passes 1 here and mouse input
    // passes 0, which brings a hidden cursor back.
    if (!mInput.setTouchActive(active)) return;
    auto component = mComponent.lock();
    if (component && component->isHideCursorOnTouch()) updateCursor();
}

void cWIN32Component::updateCursor() {
    auto component = mComponent.lock();
    if (!component || !mWindow) return;
    // A null cursor makes the pointer vanish, as the system defines it.
    host::setCursor(hidesCursor() ? 0 : windowCursorFor(component->getMouseCursor()));
}

void cWIN32Component::updateFont() {
    auto component = mComponent.lock();
    if (!component || !mWindow) return;
    // The handle depends on the DPI, so this has to run again when the DPI changes and not just
    // when the font does.
    const unsigned dpi = getWindowDpi();
    host::HFONT font = component->getFont() ? componentFontHandle(*component, dpi) : nullptr;
    if (!font) font = getDefaultFont();
    // The last argument tells the window not to redraw on its own; the repaint below does that,
    // and only while the component is showing.
    host::sendMessage(mWindow, host::WM_SETFONT, reinterpret_cast<host::WPARAM>(font), 0);
    if (isShowing()) repaint();
}

host::HFONT cWIN32Component::getDefaultFont() const {
    return detail::defaultFont(getWindowDpi());
}

Dimension2<int> cWIN32Component::measureText(const cString& text) const {
    if (!mWindow) return {0, 0};
    return detail::textExtentInWindow(
        mWindow, std::u16string_view(text.wideChars(), static_cast<std::size_t>(text.length())), getWindowDpi());
}

zemMath::Inset<int> cWIN32Component::getFrameInsets() const {
    return mWindow ? detail::frameInsetsOfWindow(mWindow, getWindowDpi()) : zemMath::Inset<int>{};
}

// Only looks: unlike parentWindow it creates nothing, and it passes over ancestors whose window
// does not exist yet.
host::HWND cWIN32Component::getAncestorWindow() const {
    auto component = mComponent.lock();
    for (auto parent = component ? component->getParent() : nullptr; parent; parent = parent->getParent())
        if (auto* peer = dynamic_cast<const cWIN32Component*>(parent->getPeer().get()))
            if (peer->mWindow) return peer->mWindow;
    return nullptr;
}

// Replaces the whole style, so bits that should stay have to be in the argument. removeStyle
// therefore reads the current style first: bits 1110 with mask 0110 leave 1000.
void cWIN32Component::setStyle(unsigned style) {
    if (!mWindow) return;
    host::setWindowLongPtr(mWindow, host::GWL_STYLE, static_cast<host::LONG_PTR>(style));
    host::invalidateRect(mWindow, nullptr, false);
}

void cWIN32Component::removeStyle(unsigned mask) {
    if (!mWindow) return;
    const auto style = static_cast<unsigned>(host::getWindowLongPtr(mWindow, host::GWL_STYLE));
    setStyle(style & ~mask);
}

void cWIN32Component::onVisibleWillChange(bool&) {}

void cWIN32Component::onEffectiveVisibleChanged(bool) {}

host::LRESULT cWIN32Component::windowProcedure(host::HWND window, host::UINT message, host::WPARAM wParam,
                                               host::LPARAM lParam) {
    // Still null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO for a
    // top-level window; the default handles those.
    auto* peer = reinterpret_cast<cWIN32Component*>(host::getWindowLongPtr(window, host::GWLP_USERDATA));
    if (message == host::WM_NCCREATE) {
        const auto* create = reinterpret_cast<const host::CREATESTRUCTW*>(lParam);
        // The pointer travelled as a void pointer, so it must have been exactly a cWIN32Component
        // pointer when it was passed; ensureWindow casts it for that reason. A derived pointer
        // could have another address.
        peer = static_cast<cWIN32Component*>(create->lpCreateParams);
        peer->attachWindow(window);
        // Top-level windows get their caption, borders and menu bar scaled
        // per monitor, where the system has the function.
        if ((create->style & host::WS_CHILD) == 0)
            if (const auto enable = reinterpret_cast<host::EnableNonClientDpiScalingProc>(
                    getUser32Proc("EnableNonClientDpiScaling")))
                enable(window);
    }
    if (!peer) return host::defWindowProc(window, message, wParam, lParam);
    if (message == host::WM_NCDESTROY) {
        // The last message a window gets, also when the system destroys it along with its parent.
        // After this mWindow is null, so a later destroyWindow does nothing and ensureWindow can
        // make a new window.
        peer->detachWindow();
        // The shared control outlives this tool: it must forget it.
        peer->mToolTip.remove(window);
        // A control frees its own state here.
        const host::WNDPROC control = std::move(peer->mControlProcedure);
        peer->mControlProcedure = nullptr;
        return control ? host::callWindowProc(control, window, message, wParam, lParam)
                       : host::defWindowProc(window, message, wParam, lParam);
    }
    try {
        host::LRESULT result = 0;
        if (peer->handleMessage(message, wParam, lParam, result)) return result;
        return peer->callDefaultProcedure(message, wParam, lParam);
    } catch (const zemCore::cExceptionBase& failure) {
        // Never through the window system: the main loop ends with it (the
        // first one stored wins).
        zemCore::cApplication::setLastException(failure);
        if (auto* native = zemCore::cNativeApplicationBase::getInstance())
            native->postMainThreadMessage(zemCore::lastExceptionMessage);
        return 0;
    }
}

host::LRESULT cWIN32Component::callDefaultProcedure(host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    if (mControlProcedure) return host::callWindowProc(mControlProcedure, mWindow, message, wParam, lParam);
    return host::defWindowProc(mWindow, message, wParam, lParam);
}

cWIN32Component::sWindowClass cWIN32Component::getWindowClass() const {
    // Just the name; the other fields keep their defaults. A peer for a system control sets
    // standardControl as well, which makes ensureWindow skip the registration and hook the
    // control's procedure instead.
    return {kClassName};
}

bool cWIN32Component::handleNotification(host::UINT, host::WPARAM, host::LPARAM, host::LRESULT&) {
    return false;
}

std::shared_ptr<cComponent> cWIN32Component::componentOfWindow(host::HWND window) {
    const cWIN32Component* peer = peerOfWindow(window);
    return peer != nullptr ? peer->getComponent() : nullptr;
}

cWIN32Component* cWIN32Component::peerOfWindow(host::HWND window) {
    return detail::cPeerWindows::find(window);
}

// Controls notify their parent window, not themselves. This finds the peer of the control a
// notification came from and lets it answer, so that each control's handling can live in its own
// peer.
bool cWIN32Component::reflectNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                          host::LRESULT& result) {
    const auto route = detail::cNotificationRoute::of(message, lParam, mWindow);
    switch (route.kind) {
        case detail::cNotificationRoute::eKind::None:
            return false;
        case detail::cNotificationRoute::eKind::Own:
            result = route.answer;
            return true;
        case detail::cNotificationRoute::eKind::Control:
            break;
    }
    cWIN32Component* peer = peerOfWindow(route.control);
    // Under handledOnlyByZero a handler that returns true with result 5 still counts as not having
    // handled the message, and the default gets it; with result 0 it counts as handled.
    return peer && peer->handleNotification(message, wParam, lParam, result) &&
           (!route.handledOnlyByZero || result == 0);
}

void cWIN32Component::destroyWindow() {
    if (!mWindow) return;
    // Has to happen here, while the handle is valid: after the detach below, the WM_NCDESTROY
    // branch that would remove the tool no longer finds the peer.
    mToolTip.remove(mWindow);
    // Kept aside because detachWindow clears mWindow.
    const host::HWND window = mWindow;
    detachWindow();
    // The control's own procedure frees its state as the window goes.
    if (mControlProcedure) host::setWindowProc(window, std::exchange(mControlProcedure, nullptr));
    host::destroyWindow(window);
}

host::HWND cWIN32Component::parentWindow() const {
    auto component = mComponent.lock();
    if (!component) return nullptr;
    if (!component->getParent()) return mHostWindow;
    // The window of the nearest ancestor that has one: a windowless
    // container's children live in the window it lies in.
    for (auto parent = component->getParent(); parent; parent = parent->getParent()) {
        auto* parentPeer = dynamic_cast<cWIN32Component*>(parent->getPeer().get());
        if (!parentPeer) return nullptr;
        if (!parentPeer->isWindowless()) return parentPeer->ensureWindow();
    }
    return nullptr;
}

bool cWIN32Component::isWindowless() const {
    return false;
}

void cWIN32Component::repositionChildren() {}

void cWIN32Component::updateFonts() {
    updateFont();
}

// Turns component bounds into pixels of the parent window's client area. Take a child at 10, 20 in
// a windowless container at 100, 50, inside a window whose client origin is 4, 24. The origin
// becomes -100, -50 and then -96, -26, so the child lies at 106, 46, which at 144 DPI is 159, 69.
host::RECT cWIN32Component::pixelRect(const Rectangle<int>& bounds, unsigned dpi) const {
    // A child's window lies in its parent's client area, which a frame moves
    // away from the parent component's origin; windowless containers on the
    // way add their own positions.
    Point2<int> origin{0, 0};
    if (!isTopLevel())
        if (auto component = mComponent.lock())
            for (auto parent = component->getParent(); parent; parent = parent->getParent()) {
                auto* parentPeer = dynamic_cast<cWIN32Component*>(parent->getPeer().get());
                if (!parentPeer) break;
                if (!parentPeer->isWindowless()) {
                    const Point2<int> client = parentPeer->getClientOrigin();
                    origin = {origin.x + client.x, origin.y + client.y};
                    break;
                }
                origin = {origin.x - parent->getBounds().x, origin.y - parent->getBounds().y};
            }
    const auto scale = static_cast<std::int32_t>(dpi);
    const std::int32_t x = host::mulDiv(bounds.x - origin.x, scale, 96);
    const std::int32_t y = host::mulDiv(bounds.y - origin.y, scale, 96);
    // Scaled as a size and not as the distance between scaled edges, so equal widths stay equal at
    // any position. At 120 DPI a width of 10 gives 13 pixels at x 2 too, where the rounded edges 3
    // and 15 would give 12.
    const std::int32_t width = host::mulDiv(bounds.width, scale, 96);
    const std::int32_t height = host::mulDiv(bounds.height, scale, 96);
    return {x, y, x + width, y + height};
}

void cWIN32Component::showAsComponent() {
    if (!mComponent.lock() || !mWindow) return;
    // A window that must not take the focus must not be activated either.
    host::showWindow(mWindow, !isShowing() ? host::SW_HIDE : takesFocus() ? host::SW_SHOW : host::SW_SHOWNOACTIVATE);
}

void cWIN32Component::updateVisible() {
    showAsComponent();
}

// True when the component and its ancestors up to the nearest top-level are visible. The
// top-level's own flag is still asked; what lies above it is not. A component that is gone counts
// as not showing.
bool cWIN32Component::isShowing() const {
    auto component = mComponent.lock();
    for (const cComponent* at = component.get(); at; at = at->getParent().get()) {
        if (!at->isVisible()) return false;
        // A top-level's window hides what lies inside it on its own.
        const auto* peer = dynamic_cast<const cWIN32Component*>(at->getPeer().get());
        if (peer && peer->isTopLevel()) break;
    }
    return component != nullptr;
}

void cWIN32Component::eraseBackground(host::HDC dc) {
    if (!dc || !mWindow) return;
    host::RECT client;
    if (!host::getClientRect(mWindow, client)) return;
    // Fills the whole client area, whereas handleEraseBackground stops at the pending update.
    host::fillRect(dc, client, reinterpret_cast<host::HBRUSH>(backgroundBrush()));
}

// For peers that draw their entire surface. The erase is reported as done without filling
// anything, which avoids flicker but means that paint must cover the background. It must also
// validate the window, as beginPaint does, or WM_PAINT keeps coming.
bool cWIN32Component::handleOwnPaint(host::UINT message, host::LRESULT& result, const std::function<void()>& paint) {
    switch (message) {
        case host::WM_ERASEBKGND:
            result = 1;
            return true;
        case host::WM_PAINT:
            paint();
            result = 0;
            return true;
        default:
            return false;
    }
}

bool cWIN32Component::hidesCursor() const {
    auto component = mComponent.lock();
    return mInput.touchActive() == 1 && component && component->isHideCursorOnTouch();
}

void cWIN32Component::showPopupMenu(std::shared_ptr<cMenu> menu, const Point2<int>& at) {
    if (!mComponent.lock() || !menu) return;
    host::POINT screen{at.x, at.y};
    // The position is relative to the client area when there is a window; without one it is taken
    // as a screen position.
    if (mWindow) host::clientToScreen(mWindow, screen);
    trackPopupMenu(*menu, {screen.x, screen.y}, MenuKind::Context);
}

void cWIN32Component::trackPopupMenu(cMenu& menu, const Point2<int>& screen, MenuKind kind) {
    auto component = mComponent.lock();
    if (kind == MenuKind::Context)
        detail::trackContextMenu(menu, screen, mWindow, component);
    else
        detail::trackAndPerformMenu(menu, screen, mWindow, component, [] {});
}

void cWIN32Component::onFocusReceived() {
    auto component = mComponent.lock();
    if (!component) return;
    auto topLevel = component->getTopLevelContainer();
    // A top-level that keeps no focus owner, or a component outside any, fails the cast and
    // nothing is recorded.
    if (auto* holder = dynamic_cast<cFocusOwnerHolder*>(topLevel.get())) holder->setFocusOwner(component);
}

void cWIN32Component::onBackgroundColorChanged(const Color4<unsigned char>&) {
    // The old brush goes before the repaint, so that the coming erase asks for one in the new
    // colour.
    mBackground.drop();
    repaint();
}

void cWIN32Component::onBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old) {
    updatePosition(bounds);
    // The children of a windowless container are placed by its position.
    if (isWindowless() && (bounds.x != old.x || bounds.y != old.y)) repositionChildren();
}

bool cWIN32Component::isBeingRescaled(host::HWND window) {
    return detail::cDpiChangeRecords::isBeingRescaled(window);
}

bool cWIN32Component::enterDpiChange(host::HWND window) {
    return detail::cDpiChangeRecords::enter(window);
}

void cWIN32Component::leaveDpiChange(host::HWND window) {
    detail::cDpiChangeRecords::leave(window);
}

void cWIN32Component::updatePosition(const Rectangle<int>& bounds) {
    if (mWindow) detail::placeWindow(mWindow, pixelRect(bounds, getWindowDpi()));
}

void cWIN32Component::onDisplayableWillChange(bool&) {}

void cWIN32Component::onDisplayableChanged(bool displayable) {
    if (!displayable) {
        destroyWindow();
        return;
    }
    // Visibility and tool tip both need the window, so it is made first. If that fails, the two
    // calls after it find no window and do nothing.
    ensureWindow();
    updateVisible();
    updateToolTip();
}

void cWIN32Component::onDisplayableChangeRefused(bool displayable) {
    if (!displayable) destroyWindow();
}

void cWIN32Component::onEnabledChanged(bool) {
    auto component = mComponent.lock();
    // Serves the component's own enabled event and the effective one. The flag passed in is
    // ignored, because a component enabled inside a disabled parent must stay disabled.
    if (component && mWindow) host::enableWindow(mWindow, component->isEffectivelyEnabled());
}

void cWIN32Component::onParentChanged(std::shared_ptr<cContainer>) {
    parentWindowChanged();
}

// Moves the existing window to its new parent instead of making another, so the handle and the
// state of a control survive the change.
void cWIN32Component::parentWindowChanged() {
    if (!mWindow || isTopLevel()) return;
    const host::HWND target = parentWindow();
    if (host::getParent(mWindow) == target) return;
    // Without a parent window to live in the window stays hidden, on the
    // desktop, until the component gets one.
    if (!target) host::showWindow(mWindow, host::SW_HIDE);
    host::setParent(mWindow, target);
    // Moves and resizes nothing; it makes the system work out the frame again after the change of
    // parent.
    host::setWindowPos(mWindow, nullptr, 0, 0, 0, 0,
                       host::SWP_FRAMECHANGED | host::SWP_NOACTIVATE | host::SWP_NOZORDER | host::SWP_NOMOVE |
                           host::SWP_NOSIZE);
    // Brings the display of focus marks and keyboard cues in line with the new surroundings, which
    // setParent does not do.
    host::sendMessage(mWindow, host::WM_CHANGEUISTATE, host::UIS_INITIALIZE, 0);
    if (!target) return;
    // The same bounds can mean other pixels under another parent, so the position is worked out
    // again. The component is alive here, since parentWindow gives no window without it.
    onBoundsChanged(getComponent()->getBounds(), {});
    updateVisible();
}

void cWIN32Component::onVisibleChanged(bool) {
    updateVisible();
}

void cWIN32Component::onToolTipTextChanged(const cString&) {
    updateToolTip();
}

void cWIN32Component::updateToolTip() {
    auto component = mComponent.lock();
    if (!mWindow) return;
    if (!component) {
        mToolTip.remove(mWindow);
        return;
    }
    mToolTip.show(mWindow, component->getToolTipText());
}

// The colour is worked out at each call, through the parents where the mode asks for it. Callers
// only use the handle and must not delete it.
std::uintptr_t cWIN32Component::backgroundBrush() {
    return mBackground.brush(getBackgroundColor());
}

}  // namespace zemUI
