#pragma once

#include "platform/win32/cWIN32Component.h"

#include "core/math/Rectangle.h"

#include <memory>

namespace zemUI {

class cGraphicsView3D;
class cNativeGestureEventProducer;

// The window of a 3D view: the child window its onscreen context presents
// into. Touch and pointer input go to its gesture producer. The swap chain is bound to the window while the view is displayable,
// the context keeps the view's size in device pixels, and a WM_PAINT draws
// one frame of the view when the paint scheduler gives the view its turn
// (cWIN32PaintScheduler); the background is never erased, since every frame
// covers the whole window.
//
// Made by the view's createPeer; owned by the view, which it holds weakly.
// Main thread only.
class cNativeGraphicsView3D : public cWIN32Component {
public:
    explicit cNativeGraphicsView3D(std::shared_ptr<cGraphicsView3D> view);
    ~cNativeGraphicsView3D() override;

    // Empty once the view is gone.
    std::shared_ptr<cGraphicsView3D> getView() const { return mView.lock(); }

    // Recorded with the paint scheduler first: the views paint in turns.
    void repaint() override;
    void repaintRect(const sRepaintBox& box) override;

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    void onViewDisplayableChanged(bool displayable);
    void onViewBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old);
    void sizeContextToView(cGraphicsView3D& view);
    // Mouse messages Windows made from pen or touch input are dropped (the
    // gesture producer has them already), and while contacts are down real
    // ones too when mouse gestures are ignored; each is traced to the view's
    // gesture trace logger. True when the message goes no further.
    bool filtersMouseMessage(host::UINT message);

    std::weak_ptr<cGraphicsView3D> mView;
    std::unique_ptr<cNativeGestureEventProducer> mGestures;
};

// While set, the 3D views' windows drop mouse messages that arrive while
// touch contacts are down (the application's option "ignore-mouse-gesture").
// Process-wide, false at start; main thread only.
void setIgnoreMouseGesture(bool ignore);
[[nodiscard]] bool isIgnoreMouseGesture();

}  // namespace zemUI
