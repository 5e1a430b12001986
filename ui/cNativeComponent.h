#pragma once

#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Point2.h"

#include "host/window/handles.h"

#include <limits>
#include <memory>

namespace zemUI {

using zemMath::Dimension2;
using zemMath::Point2;

class cMenu;

// An area to repaint in logical units, inclusive on all four edges.
struct sRepaintBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The platform side of one component: a native window that mirrors the
// component's state. The peer holds its component weakly and follows it
// through the component's change events, which it joins when it is made;
// the component calls it directly only for what is listed here. The window
// system's peers implement it (platform/win32), the tests record it.
// Main thread only; owned by its component.
class cNativeComponent {
public:
    cNativeComponent() = default;
    cNativeComponent(const cNativeComponent&) = delete;
    cNativeComponent& operator=(const cNativeComponent&) = delete;
    virtual ~cNativeComponent();

    // Invalidates the box scaled to the window's DPI, with background erase.
    virtual void repaintRect(const sRepaintBox& box) = 0;
    // Invalidates the whole window with erase.
    virtual void repaint() = 0;
    // Invalidates without erase and paints at once.
    virtual void repaintNow() = 0;
    // Gives the native window the keyboard focus when it exists.
    virtual void requestFocus() = 0;
    // The window's DPI / 96; throws cExceptionBase when there is no window.
    virtual float getScaleFactor() const = 0;
    // Null until the native window exists.
    virtual host::HWND getNativeWindow() const = 0;
    // The DPI of the native window; 96 while there is none.
    virtual unsigned getWindowDpi() const = 0;
    // Shows the menu as a popup menu at the point (pixels of the
    // component's window) and performs the item chosen, with the focus
    // owner of the component's window; returns once the menu has closed.
    virtual void showPopupMenu(std::shared_ptr<cMenu> menu, const Point2<int>& at) = 0;

    // What the native window allows, in logical units; the component folds
    // them into its effective limits.
    const Dimension2<int>& getNativeMaximumSize() const { return mNativeMaximumSize; }
    const Dimension2<int>& getNativeMinimumSize() const { return mNativeMinimumSize; }
    zemCore::EventBase<const Dimension2<int>&> nativeMaximumSizeChanged;
    zemCore::EventBase<const Dimension2<int>&> nativeMinimumSizeChanged;

protected:
    // Fire their event only on a real change.
    void setNativeMaximumSize(const Dimension2<int>& size);
    void setNativeMinimumSize(const Dimension2<int>& size);

private:
    Dimension2<int> mNativeMaximumSize{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    Dimension2<int> mNativeMinimumSize{0, 0};
};

// Set by the native window procedure while it handles a window's DPI change:
// components then announce unchanged bounds again so that every pixel
// geometry is recomputed. Main thread only.
[[nodiscard]] bool dpiChangeInProgress();
void setDpiChangeInProgress(bool inProgress);

}  // namespace zemUI
