#pragma once

#include "platform/win32/widgets/cNativeButton.h"

#include "canvas/cTextRegion.h"

#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Rectangle.h"

#include "host/gdi/controls/standardControls.h"
#include "host/gdi/themes.h"

#include <functional>
#include <memory>

namespace zemGraphics {
class cFont;
class cGraphics2D;
class cWindowsGraphics2D;
}  // namespace zemGraphics

namespace zemUI {

class cToggleButton;

// The window system's peer of a push button (and of a toggle button without
// a peer class of its own): a "button" control that leaves its look to this
// peer (owner drawn). Each paint goes through a memory bitmap filled with
// the peer's background; the control asks for the drawing, which this peer
// does on a Direct2D-shaped canvas bound to the DC: in the visual style
// (the "Button" theme, shared by every owner-drawn peer) unless the peer
// draws only its own way or no style is active. The mouse over a button that
// accepts events makes it hot until the mouse leaves or the button hides.
//
// The base of the other button peers, which replace the drawing. Owned by
// its button, which it holds weakly; main thread only.
class cNativeOwnerDrawnButton : public cNativeButton {
public:
    explicit cNativeOwnerDrawnButton(std::shared_ptr<cButton> button);
    ~cNativeOwnerDrawnButton() override;

    bool isHot() const { return mHot; }

    // What one WM_DRAWITEM asks for.
    struct sButtonDrawState {
        bool pressed = false;    // accepting events, held down
        bool focused = false;    // accepting events, with the focus
        bool disabled = false;
        bool showFocus = false;  // the focus cues are on
        bool hot = false;
        int themeState = 0;      // the push button's theme state; 0 drawn classic
    };

protected:
    // What the drawing of the peers that paint their own way reads.
    struct sButtonState {
        bool pressed = false;
        bool enabled = true;
        bool focused = false;
        bool selected = false;  // toggle buttons only
        bool hot = false;
    };

    cNativeOwnerDrawnButton(std::shared_ptr<cButton> button, ClickResponse response);

    // The push button in the visual style, in device pixels: a rounded face
    // by state, an outline on all but the default button, the label centred.
    virtual void drawThemed(host::HWND window, host::HTHEME theme, const host::DRAWITEMSTRUCT& item,
                            const sButtonDrawState& state);
    // Without visual styles the push button shows only the background the
    // paint laid down.
    virtual void drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state);

    // False in peers that never use the visual style.
    void setUseThemedDrawing(bool use) { mUseThemedDrawing = use; }

    // Runs paint on the canvas, bound to the DC of the drawing in progress
    // and scaled to the window. What the DC gets besides (frames, focus
    // rectangles, GDI text) goes between two of these, never inside one:
    // the canvas's frame writes its pixels back over the DC when it ends.
    void paintCanvas(const std::function<void(zemGraphics::cGraphics2D& canvas)>& paint);
    // The item's size in logical units of the canvas.
    Dimension2<float> logicalSize(const host::DRAWITEMSTRUCT& item) const;
    sButtonState paintState(const sButtonDrawState& state) const;

    // The colour the parent's peer erases with, opaque; the peer's own
    // without a parent peer.
    Color4<float> parentBackgroundColor() const;
    // Fills the area with the peer's background colour, unless the button
    // is transparent (background mode 3).
    void paintBackground(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size);
    // The button's label in its font (the desktop's message font when it
    // has none), single line, in the given box. Nothing for an empty label.
    void drawLabel(zemGraphics::cGraphics2D& canvas, const Rectangle<float>& box, zemGraphics::Alignment alignment,
                   bool enabled);
    void drawLabel(zemGraphics::cGraphics2D& canvas, const Rectangle<float>& box, zemGraphics::Alignment alignment,
                   const Color4<float>& colour);
    // The label's size in logical units, (0, 0) when it is empty.
    Dimension2<int> measureLabel(zemGraphics::cGraphics2D& canvas);

    unsigned getWindowStyle() const override;
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                            host::LRESULT& result) override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
    void onEffectiveVisibleChanged(bool visible) override;

private:
    void draw(const host::DRAWITEMSTRUCT& item);
    void paintBuffered();
    void paintThemedFace(zemGraphics::cGraphics2D& canvas, const host::DRAWITEMSTRUCT& item,
                         const sButtonDrawState& state, host::HTHEME theme);
    void prepareLabel();
    void showHot(bool hot);
    void onFontChanged(std::shared_ptr<zemGraphics::cFont>, std::shared_ptr<zemGraphics::cFont>);
    void onSelectedChanged(bool);
    void onWindowCreated(host::HWND window);

    // Set when the button is a toggle button, whose selection this peer shows.
    std::weak_ptr<cToggleButton> mToggle;
    bool mHot = false;
    bool mTrackingLeave = false;  // a leave request is outstanding
    bool mUseThemedDrawing = true;
    bool mCountsTheme = false;    // this peer holds a use of the shared theme
    // The item of the WM_DRAWITEM in progress; null outside one.
    const host::DRAWITEMSTRUCT* mItem = nullptr;
    // Made on the first paint and kept while the peer lives.
    std::shared_ptr<zemGraphics::cWindowsGraphics2D> mCanvas;
    zemGraphics::cTextRegion mLabel;
    zemCore::cConnectionSet mEvents;
};

}  // namespace zemUI
