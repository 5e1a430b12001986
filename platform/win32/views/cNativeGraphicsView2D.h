#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/views/cGraphicsView2D.h"

#include "core/math/Rectangle.h"

#include <memory>

namespace zemGraphics {
class cWindowsGraphics2D;
}

namespace zemUI {

class cNativeGestureEventProducer;

// The window of a 2D view ("ZEM_cGraphicsView2D") and the Direct2D canvas
// the view draws on. Each WM_PAINT sizes the canvas to the window's pixels,
// scales it by the window's display scale (so the view draws in logical
// units), draws the view on the paint's device context and ends the frame.
// The background is never erased: the view paints every pixel it wants. A
// change of the view's size repaints the whole window, since what a view
// shows (a fitted image) may depend on its size. Touch and pointer input go
// to its gesture producer; mouse input made from them is dropped, as in the
// 3D view's window.
//
// Made by the view's createPeer; owned by the view, which it holds weakly.
// The canvas lives as long as its last holder. Main thread only.
class cNativeGraphicsView2D : public cWIN32Component, public cGraphicsView2DPeer {
public:
    explicit cNativeGraphicsView2D(std::shared_ptr<cGraphicsView2D> view);
    ~cNativeGraphicsView2D() override;

    [[nodiscard]] std::shared_ptr<zemGraphics::cGraphics2D> getGraphics() const override;
    // Empty once the view is gone.
    std::shared_ptr<cGraphicsView2D> getView() const { return mView.lock(); }

    // One frame of the view on dc, a device context of this window, clipped
    // to dirty (window pixels). Throws cExceptionBase "dpiAwareBounds valid
    // only after component has been created." while the window does not
    // exist.
    void paint(host::HDC dc, const Rectangle<int>& dirty);

protected:
    sWindowClass getWindowClass() const override;
    unsigned getExtendedWindowStyle() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    void onViewBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old);
    void onViewDisplayableWillChange(bool& displayable);
    void onViewDisplayableChanged(bool displayable);

    std::weak_ptr<cGraphicsView2D> mView;
    std::shared_ptr<zemGraphics::cWindowsGraphics2D> mCanvas;
    std::unique_ptr<cNativeGestureEventProducer> mGestures;
};

}  // namespace zemUI
