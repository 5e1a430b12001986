#pragma once

#include "platform/win32/detail/cFontFollower.h"
#include "platform/win32/detail/cPeerBackground.h"
#include "platform/win32/detail/cPeerInput.h"
#include "platform/win32/detail/cPeerToolTip.h"
#include "platform/win32/input/cNativeKeyEventProducer.h"
#include "platform/win32/input/cNativeMouseEventProducer.h"

#include "ui/cComponent.h"
#include "ui/cNativeComponent.h"

#include "core/EventBase.h"
#include "core/cConnectionSet.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Inset.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include "host/gdi/fonts.h"
#include "host/window/handles.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zemUI {

class cContainer;

// The window system's peer of a component: a child window that mirrors the
// component's bounds (in pixels of the window's DPI), visibility, enabling
// and parent, paints its background by the component's background mode and
// tells the top-level container where the keyboard focus went. While the
// latest input came from touch, a component that asks for it shows no cursor.
//
// The window exists while the component is displayable; it is made on
// demand under the parent component's window (made first when missing), or
// under a host window for a component without a parent. Every window of a
// peer runs one shared procedure that finds its peer in the window's user
// data. Owned by its component, which it holds weakly; main thread only.
//
// The peer composes what it hands off: its input (detail/cPeerInput), its
// background brush (detail/cPeerBackground), its tool tip
// (detail/cPeerToolTip), the font it follows (detail/cFontFollower); which
// peer keeps which window (detail/cPeerWindows), the windows being rescaled
// (detail/cDpiChangeRecords) and where a child's notification goes
// (detail/cNotificationRoute) are shared by all peers.
class cWIN32Component : public virtual cNativeComponent {
public:
    explicit cWIN32Component(std::shared_ptr<cComponent> component);
    ~cWIN32Component() override;

    void repaintRect(const sRepaintBox& box) override;
    void repaint() override;
    void repaintNow() override;
    void requestFocus() override;
    // Throws cExceptionBase "Can't access monitor scale until window is
    // displayable" without a window.
    float getScaleFactor() const override;
    host::HWND getNativeWindow() const override { return mWindow; }
    unsigned getWindowDpi() const override;
    // Tracks the menu for the scripted or user's answer and dispatches the
    // chosen command to the menu with the top-level container's focus
    // owner, with the component's context-menu flag set meanwhile.
    void showPopupMenu(std::shared_ptr<cMenu> menu, const Point2<int>& at) override;

    // Makes the window when it is missing and it can have a parent window
    // (a top-level window needs none); null otherwise.
    host::HWND ensureWindow();
    // The window under which the window of a component without a parent
    // lives (a host's top-level); null for none.
    void setHostWindow(host::HWND window);

    // Fired after each creation of the peer's window, with the window.
    zemCore::EventBase<host::HWND> windowCreated;
    // The component whose peer made and keeps the window; null otherwise.
    static std::shared_ptr<cComponent> componentOfWindow(host::HWND window);

    // Turn the window's painting off (WM_SETREDRAW) while many changes are
    // made, and on again with one repaint of the whole window.
    virtual void beginUpdates();
    virtual void endUpdates();

    // 1 while touch input is in progress over the window (WM_TOUCH), 0 once
    // a mouse message comes; a component that hides its cursor during touch
    // gets its cursor again at each change.
    void setTouchActive(int active);
    // Shows the component's cursor (windowCursorFor), none during touch
    // where the component asks for that.
    void updateCursor();
    // Hands the window the component's font at the window's DPI, the
    // default font without one (WM_SETFONT, no redraw), and repaints a
    // showing window.
    virtual void updateFont();
    // DEFAULT_GUI_FONT at the window's DPI, one font per DPI for the process.
    host::HFONT getDefaultFont() const;
    // The text's extent in the window's font, in logical units; (0, 0)
    // without a window or a font; a negative size counts as INT_MAX.
    Dimension2<int> measureText(const cString& text) const;
    // The window's frame around its client area, in logical units.
    zemMath::Inset<int> getFrameInsets() const;
    // The window of the nearest ancestor peer that has one; null for none.
    host::HWND getAncestorWindow() const;
    // Replace the live window's style, or clear bits of it (repainted
    // without erase); a window made again starts with the peer's own style
    // all the same.
    void setStyle(unsigned style);
    void removeStyle(unsigned mask);

    // Offered every key event of this peer's window before its component.
    void setKeyHook(cNativeKeyEventProducer::KeyHook hook);
    // Whether the window may take the keyboard focus: unless this peer or
    // one of its ancestors' refuses (a completion list must never take it
    // from its field). requestFocus does nothing where it may not.
    bool takesFocus() const;
    void setTakesFocus(bool takesFocus) { mTakesFocus = takesFocus; }
    // A top-level peer's window has no parent window (only, perhaps, an
    // owner), sits on the screen, keeps its place when its component gets a
    // parent and shows or hides by its own component alone.
    virtual bool isTopLevel() const;
    // Whether the component and every ancestor up to its top-level are
    // visible: only then does its window show.
    bool isShowing() const;
    // Shows or hides the window as isShowing says; a container's peer also
    // its children's.
    virtual void updateVisible();

    // The colour this peer erases with: by the background mode, the
    // parent's, the theme's or the component's own. Opaque.
    Color4<unsigned char> getBackgroundColor() const;

    // Where background mode 1 and the top of mode 0 take their colour: the
    // current overlay theme's background, opaque; the stored colour while
    // no overlay theme is current.
    static void setThemeBackgroundColor(Color4<unsigned char> color);
    static Color4<unsigned char> getThemeBackgroundColor();

    // Where this peer's client area starts in its component, in logical
    // units: children's windows are placed relative to it. (0, 0) but in
    // windows with a frame.
    virtual Point2<int> getClientOrigin() const;

    // A windowless peer makes no window: its children's windows live in the
    // window of its nearest ancestor that has one, offset by its position,
    // which they follow when it moves; it takes the scale of that window and
    // hands the focus to its parent.
    virtual bool isWindowless() const;
    // Moves the window under the window its component now lives in (hidden
    // on the desktop without one); a container's children follow.
    virtual void parentWindowChanged();
    // updateFont, for a container also down the tree: after a DPI change.
    virtual void updateFonts();
    // Whether ancestors painting their background must leave this peer's
    // window alone (a pane whose content another process draws); false
    // here.
    virtual bool excludesFromParentPaint() const;
    // While `painter` paints its background on dc: takes the window of a
    // visible peer that excludesFromParentPaint out of dc's clip, in the
    // painter's window's client pixels (the nearest ancestor's window for a
    // windowless painter); a container also its visible children's.
    virtual void excludeFromClip(host::HDC dc, const cWIN32Component& painter);
    // Places the window at the bounds (in the parent component) with only
    // what changed: SWP_NOSIZE for a move, SWP_NOMOVE for a resize. During a
    // DPI change every window gets its full rectangle again, but the one
    // being rescaled, which its handler places.
    void updatePosition(const Rectangle<int>& bounds);
    // Places the children's windows again after a windowless container
    // moved; nothing in a peer without children.
    virtual void repositionChildren();


    // What turns the window's mouse messages into the component's events;
    // the top-level window hands it the wheel it forwards.
    cNativeMouseEventProducer& mouseProducer() { return mInput.mouse(); }

protected:
    // The class of the peer's window: one of our own, run by the shared
    // procedure (registered on first use, with the class style, window bytes
    // and background brush given here), or a standard control, which the
    // peer subclasses so that what the peer leaves goes to the control.
    struct sWindowClass {
        const char16_t* name;
        bool standardControl = false;
        unsigned style = host::CS_DBLCLKS;
        int windowBytes = 0;
        // A brush handle or a system colour index plus 1; 0 for none.
        std::uintptr_t background = 0;
        // The executable's icons shown as the window's icon and small icon
        // (host::loadIcon); 0 for none.
        std::uint16_t icon = 0;
        std::uint16_t smallIcon = 0;
    };
    // The program's icon among the executable's icons.
    static constexpr std::uint16_t kProgramIcon = 101;

    std::shared_ptr<cComponent> getComponent() const { return mComponent.lock(); }
    virtual sWindowClass getWindowClass() const;
    // Offered the notifications that this peer's standard control sends its
    // parent (WM_COMMAND, WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM and the
    // control-colour messages) before the parent's peer handles them; false
    // leaves them to the parent.
    virtual bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                    host::LRESULT& result);
    bool isStandardControl() const { return static_cast<bool>(mControlProcedure); }
    // What a message gets when the peer does not handle it: the control's
    // own procedure for a standard control, the default procedure otherwise.
    host::LRESULT callDefaultProcedure(host::UINT message, host::WPARAM wParam, host::LPARAM lParam);
    // A text field's peer answers true; asked once, when the first key comes.
    virtual bool isTextInput() const;
    // Whether a new window stays where it was made in its siblings' order
    // (containers, below the controls) instead of going to the top.
    virtual bool keepsZOrderPlace() const;
    // Styles of the child window; containers clip their children.
    virtual unsigned getWindowStyle() const;
    virtual unsigned getExtendedWindowStyle() const;
    // The window the new window is made under: the parent component's, or
    // the host window; a top-level peer's owner.
    virtual host::HWND parentWindow() const;
    // The new window's rectangle in pixels of the parent's coordinates.
    virtual host::RECT initialWindowRect(const Rectangle<int>& bounds, host::HWND parent) const;
    // Shows or hides this peer's own window as isShowing says.
    virtual void showAsComponent();
    // For a visible transparent component: invalidates the parent's window
    // beneath this one, and with reshow hides and shows this window again
    // around it, so that the parent paints what shows through. False, doing
    // nothing, otherwise.
    bool revealParentBackground(bool reshow);
    // WM_THEMECHANGED: true when the peer took the new theme (the message
    // then answers 0); WM_SYSCOLORCHANGE: the system colours changed.
    virtual bool themeChanged();
    virtual void systemColorsChanged();
    // Forgets the window without destroying it: for a window that the
    // system is destroying already.
    void releaseWindow();
    // Destroys the window the peer made (its tool removed first); nothing
    // without one.
    void destroyWindow();
    host::RECT pixelRect(const Rectangle<int>& bounds, unsigned dpi) const;
    // The peer's own handling of a message; false hands it to the default.
    virtual bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result);

    // The brush of getBackgroundColor, kept by this peer (no caller deletes
    // it), made on first use and made again when the colour has changed.
    std::uintptr_t backgroundBrush();

    // Fills the window's client area on dc with getBackgroundColor.
    void eraseBackground(host::HDC dc);

    // For a peer that paints its whole window itself (or, transparent,
    // leaves it): WM_ERASEBKGND erases nothing and WM_PAINT runs paint.
    // False, leaving result alone, for any other message.
    static bool handleOwnPaint(host::UINT message, host::LRESULT& result, const std::function<void()>& paint);

    // Makes the menu's native menu, tracks it at screen (pixels of the
    // screen) for the display's answer and dispatches the chosen command to
    // the menu with the top-level container's focus owner. A menu without a
    // native menu is not shown. A context menu sets the component's
    // context-menu flag from before the menu is made until the tracking ends.
    enum class MenuKind { Plain, Context };
    void trackPopupMenu(cMenu& menu, const Point2<int>& screen, MenuKind kind);

    // The top-level windows whose DPI change is being handled, one record a
    // window, while the DPI-change flag is set: a change of another window
    // nested in one (its handler moved a second window to another monitor)
    // keeps the outer record and the flag. True when this call made the
    // window's record: only that handler takes it away again.
    static bool enterDpiChange(host::HWND window);
    static void leaveDpiChange(host::HWND window);
    static bool isBeingRescaled(host::HWND window);

    // Whether a drag in the window captures the mouse (on by default).
    void setCaptureOnDrag(bool capture) { mInput.mouse().setCaptureOnDrag(capture); }

    // Empty in this peer; peers with more to do override them.
    virtual void onVisibleWillChange(bool& visible);
    virtual void onEffectiveVisibleChanged(bool visible);

private:
    static host::LRESULT windowProcedure(host::HWND window, host::UINT message, host::WPARAM wParam,
                                         host::LPARAM lParam);
    // Our own classes share one procedure; each is registered once per
    // process.
    static bool registerOwnClass(const sWindowClass& windowClass);
    // The peer of a window that a peer made and still keeps; null otherwise.
    static cWIN32Component* peerOfWindow(host::HWND window);
    // Binds the window to this peer (user data, mWindow, the map) and back.
    void attachWindow(host::HWND window);
    void detachWindow();
    // Hands a notification from a child control to that control's peer.
    bool reflectNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result);
    void connectToComponent(const std::shared_ptr<cComponent>& component);
    void onFocusReceived();
    // While touch is active and the component asks for it, no cursor shows
    // over the window.
    bool hidesCursor() const;
    void afterCreation();
    bool handleEraseBackground(host::HDC dc, host::LRESULT& result);
    // A right-button release that completed a click shows the component's
    // context menu, unless a listener refuses its showing flag.
    void showContextMenuAfterClick(host::LPARAM lParam);
    void onFontChanged(std::shared_ptr<zemGraphics::cFont> font, std::shared_ptr<zemGraphics::cFont>);
    void onMouseCursorChanged(int);

    void raiseOverSiblings();
    void onBackgroundColorChanged(const Color4<unsigned char>&);
    void onBoundsChanged(const Rectangle<int>&, const Rectangle<int>&);
    void onDisplayableWillChange(bool&);
    void onDisplayableChanged(bool displayable);
    void onDisplayableChangeRefused(bool displayable);
    void onEnabledChanged(bool);
    void onParentChanged(std::shared_ptr<cContainer> parent);
    void onVisibleChanged(bool);
    void onToolTipTextChanged(const cString&);
    // Makes the window a tool of its top-level's shared tooltip control (the
    // first tool makes the control), or updates its text; an empty text
    // removes the tool.
    void updateToolTip();

    std::weak_ptr<cComponent> mComponent;
    // A replaced peer leaves a living component; a component that is going
    // takes its events with it.
    zemCore::cConnectionSet mComponentEvents;
    host::HWND mWindow = nullptr;
    host::HWND mHostWindow = nullptr;
    bool mTakesFocus = true;
    // The standard control's own procedure; null for our own classes.
    host::WNDPROC mControlProcedure;
    detail::cPeerInput mInput;
    // The first erase after each creation of a transparent component's
    // window lets the parent paint beneath it.
    detail::cPeerBackground mBackground;
    // The component's font, rewired when the font changes.
    detail::cFontFollower mFontFollower;
    detail::cPeerToolTip mToolTip;
};

}  // namespace zemUI
