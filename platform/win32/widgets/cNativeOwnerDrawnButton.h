#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/widgets/cButton.h"

#include "canvas/cTextRegion.h"

#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/Rectangle.h"

#include "host/gdi/controls/standardControls.h"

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
// peer (owner drawn). Each paint draws the whole button on a Direct2D-shaped
// canvas bound to the control's DC; a click fires the button's
// actionPerformed while the component's events are enabled.
//
// The base of the other button peers, which draw their own kind and answer
// a click with cToggleButton::performClick instead. Owned by its button,
// which it holds weakly; main thread only.
class cNativeOwnerDrawnButton : public cWIN32Component {
public:
    explicit cNativeOwnerDrawnButton(std::shared_ptr<cButton> button);
    ~cNativeOwnerDrawnButton() override;

    // The default push button of a dialog, drawn with a stronger outline.
    void setDefaultButton(bool isDefault);
    bool isDefaultButton() const { return mDefaultButton; }

protected:
    // What one paint shows.
    struct sButtonState {
        bool pressed = false;  // the mouse or Space holds it down
        bool enabled = true;
        bool focused = false;
        bool selected = false;  // toggle buttons only
    };

    enum class ClickResponse {
        ActionPerformed,  // while the component's events are enabled
        PerformClick,     // the toggle button decides, also about the action
    };

    cNativeOwnerDrawnButton(std::shared_ptr<cButton> button, ClickResponse response);

    std::shared_ptr<cButton> getButton() const { return mButton.lock(); }

    // Draws the whole client area, background included, in logical units:
    // size is the client area in pixels divided by the canvas's scale.
    virtual void paintButton(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size,
                             const sButtonState& state);

    // Fills the area with the peer's background colour, unless the button
    // is transparent (background mode 3).
    void paintBackground(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size);
    // The button's label in its font (the desktop's message font when it
    // has none), single line, in the given box. Nothing for an empty label.
    void drawLabel(zemGraphics::cGraphics2D& canvas, const Rectangle<float>& box, zemGraphics::Alignment alignment,
                   bool enabled);
    // The label's size in logical units, (0, 0) when it is empty.
    Dimension2<int> measureLabel(zemGraphics::cGraphics2D& canvas);
    static Color4<float> labelColor(bool enabled);

    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                            host::LRESULT& result) override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    void draw(const host::DRAWITEMSTRUCT& item);
    void click();
    void prepareLabel();
    void onTextChanged(const cString&);
    void onFontChanged(std::shared_ptr<zemGraphics::cFont>, std::shared_ptr<zemGraphics::cFont>);
    void onSelectedChanged(bool);

    std::weak_ptr<cButton> mButton;
    // Set when the button is a toggle button, whose selection this peer shows.
    std::weak_ptr<cToggleButton> mToggle;
    ClickResponse mResponse;
    bool mDefaultButton = false;
    // Made on the first paint and kept while the peer lives.
    std::shared_ptr<zemGraphics::cWindowsGraphics2D> mCanvas;
    zemGraphics::cTextRegion mLabel;
};

}  // namespace zemUI
