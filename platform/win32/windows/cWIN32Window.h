#pragma once

#include "platform/win32/cWIN32Container.h"

#include "ui/windows/cWindow.h"

#include "host/window/menus.h"

#include "core/cConnectionSet.h"
#include "core/math/Inset.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemUI {

class cNativeMenuItem;
class cWIN32Toolbar;
class cToolbar;

// The window system's peer of a top-level window: a window on the screen
// (owned by the owner's window when there is one) whose frame is the
// window's native insets. It mirrors the title, activation, close request,
// resizability, full-screen mode and window state of its cWindow, and turns
// the window's messages back into the window's state: activation, size
// state and bounds (logical units of the window's DPI), moves, the tracking
// limits, closing (with the window's veto), display changes and DPI changes.
//
// A toolbar's panel lies across the top (position 0) or the bottom of the
// client area, as wide as it; the native insets are the frame plus the
// toolbar's content offset on that side (the panel's height, 29 before it
// has one), so the window's content stays clear of it.
//
// The concrete top-level peers (frame, popup, about window) give the styles.
// Owned by its window; main thread only.
class cWIN32Window : public cWIN32Container {
public:
    explicit cWIN32Window(std::shared_ptr<cWindow> window);
    ~cWIN32Window() override;

    // The frame's left and top edges.
    Point2<int> getClientOrigin() const override;

    // The pixel value of a logical size limit at a DPI: MulDiv, saturating
    // at the 32-bit limit where MulDiv overflows.
    static int toTrackingPixels(int logical, unsigned dpi);

    // The window of a popup of this window while it shows (null: none):
    // meanwhile the caption stays drawn active.
    void setActivePopup(host::HWND popup) { mActivePopup = popup; }

    // Shows the window first of the ordinary (not topmost) windows and makes
    // it the foreground and active window with the focus; nothing without a
    // window.
    void bringToFront();

    // Moves of windows batched while a deferral is open: the outermost end
    // makes the queued moves in one deferred-positioning batch (one move
    // at a time when the batch cannot begin), the latest move of a window
    // replacing its earlier one. Without a window a deferral does not open
    // and a move is made at once.
    void beginDeferral();
    void setWindowPosDeferred(host::HWND hwnd, host::HWND insertAfter, int x, int y, int cx, int cy,
                              host::UINT flags);
    void endDeferral();
    // A layout pass of the tree opens a deferral while it runs.
    void deferPositioning(bool begin) override;

    // A top-level window painted again at once, children included.
    void endUpdates() override;

    // Puts the window where the component's bounds say (pixels of the
    // window's DPI), unless the client rectangle is already there.
    void applyComponentBounds();

protected:
    std::shared_ptr<cWindow> getWindow() const;
    bool isTopLevel() const override;
    host::HWND parentWindow() const override;
    host::RECT initialWindowRect(const Rectangle<int>& bounds, host::HWND owner) const override;
    void showAsComponent() override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

    // The window the new window belongs to: the owner's top-level window.
    virtual host::HWND ownerWindow() const;
    // How the window shows: SW_SHOW, or SW_SHOWNA for one that never takes
    // the activation.
    virtual int getShowCommand() const;
    // The window's frame in logical units; none in full-screen mode.
    void updateFrameInsets();

private:
    // The native insets: the frame and the toolbar's strip; then the
    // panel's place.
    void applyInsets();
    void placeToolbarPanel();
    std::shared_ptr<cContainer> getToolbarPanel() const;
    void joinToolbar(const std::shared_ptr<cToolbar>& toolbar);
    void leaveToolbar();
    void onToolbarChanged(std::shared_ptr<cToolbar> toolbar, std::shared_ptr<cToolbar> old);
    void onToolbarPanelChanged(std::shared_ptr<cContainer>);
    void onToolbarOffsetChanged(const Point2<int>&);
    void onContentBoundsChanged(const Rectangle<int>&, const Rectangle<int>&);

    void connectToWindow(const std::shared_ptr<cWindow>& window);
    void onClose(host::LRESULT& result, bool& handled);
    void onSize(host::WPARAM kind);
    void onMove();
    void onDpiChanged(unsigned newDpi, const host::RECT& suggested);
    Rectangle<int> logicalWindowRect() const;

    void onActiveChanged(bool active);
    void onCloseRequestedChanged(bool closing);
    void onDisplayableWillChange(bool& displayable);
    void onDisplayableChangedAfterWindow(bool displayable);
    void onFullScreenChanged(bool fullScreen);
    void onResizableChanged(bool resizable);
    void onClosableChanged(bool closable);
    // Greys the system menu's Close while the window is not closable.
    void updateCloseMenuItem();
    // The window text: the title, and " *" while the window is modified.
    void onTitleChanged(const cString& title);
    void onModifiedChanged(bool modified);
    // Paints the background colour around the windows that paint on their
    // own, and over it the background image, if any.
    void paintBackground(const cWindow& window);
    // The image at the size the policy gives it in the client area,
    // smoothly stretched.
    void drawBackgroundImage(host::HDC dc, const zemImaging::cImage& image, ResizePolicy policy);
    void onBackgroundImageChanged(std::shared_ptr<zemImaging::cImage> image);
    void onBackgroundPolicyChanged(ResizePolicy policy);
    void onWindowStateChanged(int state);
    void onMenuBarChanged(std::shared_ptr<cMenuBar> menuBar, std::shared_ptr<cMenuBar> old);
    // Chosen entries, accelerators and menus about to open reach the menu
    // bar's peer; false when the bar has nothing to do with the message.
    bool handleMenuMessage(cWindow& window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam);
    // The peer of a menu's entry by position (its item data); null for a
    // submenu or an entry without one.
    static cNativeMenuItem* menuItemPeerAt(host::HMENU menu, host::UINT position);
    // A translated accelerator that the menu bar left: fires the table's
    // accelerator of the command, when it has one.
    static bool triggerAccelerator(host::WPARAM wParam, host::LPARAM lParam);

    // Set while the window is being made: the sizes of its creation are not
    // the component's.
    // Forwards a wheel message over the window to the descendant under the
    // pointer, whose wheel sequence the window's timer ends.
    void onMouseWheel(host::WPARAM wParam, host::LPARAM lParam);
    void endWheel();

    bool mCreating = false;
    // The descendant that the wheel goes to while a sequence runs.
    std::weak_ptr<cNativeComponent> mWheelTarget;
    struct sDeferredMove {
        host::HWND hwnd = nullptr;
        host::HWND insertAfter = nullptr;
        int x = 0;
        int y = 0;
        int cx = 0;
        int cy = 0;
        host::UINT flags = 0;
    };
    int mDeferralDepth = 0;
    // By the low 32 bits of the window's handle, applied in that order.
    std::map<std::uint32_t, sDeferredMove> mPendingMoves;
    host::HWND mActivePopup = nullptr;
    // Logical units; none without a window.
    Inset<int> mFrameInsets{0, 0, 0, 0};
    // The native toolbar whose panel this window places. Weak: the toolbar
    // replaces it when it leaves the window, before the window hears of it.
    std::weak_ptr<cWIN32Toolbar> mJoinedToolbar;
    zemCore::cConnectionSet mWindowEvents;
};

}  // namespace zemUI
