/*
 * Gives a cGraphicsView2D a native window and draws the view into it through one canvas that is
 * kept between paints. A message goes to the view's input handling first, then to the painting and
 * last to the base class. The view is held weakly, so each use locks it and copes with its being
 * gone. Its signals keep the window's contents and the touch registration in step with the view.
 */
#include "platform/win32/views/cNativeGraphicsView2D.h"

#include "platform/win32/detail/drawOnDC.h"
#include "platform/win32/input/cNativeGestureEventProducer.h"
#include "platform/win32/views/detail/ViewInput.h"

#include "canvas/cD2DGraphics2D.h"
#include "core/cExceptionBase.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

namespace zemUI {

cNativeGraphicsView2D::cNativeGraphicsView2D(std::shared_ptr<cGraphicsView2D> view)
    : cWIN32Component(view), mView(view), mGestures(std::make_unique<cNativeGestureEventProducer>(view)) {
    const Rectangle<int>& bounds = view->getBounds();
    // The cast is not checked at run time, so create has to return a cWindowsGraphics2D here.
    mCanvas = std::static_pointer_cast<zemGraphics::cWindowsGraphics2D>(
        zemGraphics::cD2DGraphics2D::create({bounds.width, bounds.height}, true));
    mCanvas->setAntialiasing(true);
    view->boundsChanged.connect(this, &cNativeGraphicsView2D::onViewBoundsChanged);
    view->displayableWillChange.connect(this, &cNativeGraphicsView2D::onViewDisplayableWillChange);
    view->displayableChanged.connect(this, &cNativeGraphicsView2D::onViewDisplayableChanged);
}

cNativeGraphicsView2D::~cNativeGraphicsView2D() {
    // When the view is already gone, its signals went with it and nothing is left to disconnect.
    if (auto view = mView.lock()) {
        view->boundsChanged.disconnect(this, &cNativeGraphicsView2D::onViewBoundsChanged);
        view->displayableWillChange.disconnect(this, &cNativeGraphicsView2D::onViewDisplayableWillChange);
        view->displayableChanged.disconnect(this, &cNativeGraphicsView2D::onViewDisplayableChanged);
    }
}

std::shared_ptr<zemGraphics::cGraphics2D> cNativeGraphicsView2D::getGraphics() const { return mCanvas; }

cWIN32Component::sWindowClass cNativeGraphicsView2D::getWindowClass() const {
    // The two redraw styles invalidate the whole client area when its size changes, and CS_DBLCLKS
    // is needed for the window to get double-click messages. A system colour is given as a class
    // background by its index plus one, so that index 0 is not taken for no brush.
    return {.name = u"ZEM_cGraphicsView2D",
            .style = host::CS_VREDRAW | host::CS_HREDRAW | host::CS_DBLCLKS | host::CS_OWNDC,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_BTNFACE + 1)};
}

// Keeps the window from sending WM_PARENTNOTIFY to its parent when it is created or destroyed.
unsigned cNativeGraphicsView2D::getExtendedWindowStyle() const { return host::WS_EX_NOPARENTNOTIFY; }

void cNativeGraphicsView2D::paint(host::HDC dc, const Rectangle<int>& dirty) {
    const host::HWND window = getNativeWindow();
    // Painting without a window is an error of the caller and throws, while a view that is gone or
    // a failed size query just leaves the area undrawn.
    if (!window) throw zemCore::cExceptionBase(u"dpiAwareBounds valid only after component has been created.");
    auto view = mView.lock();
    if (!view) return;
    host::RECT client;
    if (!host::getClientRect(window, client)) return;
    // The canvas gets the size of the whole client area, not of the dirty part. Size and scale are
    // set on each paint, so a resize or a new scale needs no step of its own for the canvas.
    mCanvas->setSize({client.right - client.left, client.bottom - client.top});
    mCanvas->setScale(getScaleFactor());
    // Nothing to draw on when the paint's clip leaves no pixel.
    (void)detail::drawOnDC(
        dc, dirty, [this](const Dimension2<int>&) -> zemGraphics::cWindowsGraphics2D& { return *mCanvas; },
        [&view](zemGraphics::cWindowsGraphics2D& canvas) { view->paint(canvas); });
}

bool cNativeGraphicsView2D::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                          host::LRESULT& result) {
    // The locked pointer lives until the end of the if statement, so the view cannot be destroyed
    // while its input is handled. It may be null.
    if (auto view = mView.lock(); detail::handleViewInput(*this, *mGestures, view.get(), message, wParam, lParam, result))
        return true;
    return handleOwnPaint(message, result,
                          [this] {
                              host::PAINTSTRUCT paintInfo;
                              const host::HDC dc = host::beginPaint(getNativeWindow(), paintInfo);
                              const host::RECT& area = paintInfo.rcPaint;
                              try {
                                  if (dc)
                                      paint(dc, {area.left, area.top, area.right - area.left, area.bottom - area.top});
                              } catch (...) {
                                  // Each beginPaint needs its endPaint, which also marks the area
                                  // as painted; without it, the window would go on getting paint
                                  // messages after an exception.
                                  host::endPaint(getNativeWindow(), paintInfo);
                                  throw;
                              }
                              host::endPaint(getNativeWindow(), paintInfo);
                          }) ||
           cWIN32Component::handleMessage(message, wParam, lParam, result);
}

void cNativeGraphicsView2D::onViewBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old) {
    // A move alone needs no repaint: from 100 by 50 at (0, 0) to 100 by 50 at (10, 10), nothing is
    // done.
    if (bounds.width != old.width || bounds.height != old.height) repaint();
}

void cNativeGraphicsView2D::onViewDisplayableWillChange(bool& displayable) {
    // Before the base destroys the window as the view leaves the screen.
    if (!displayable) detail::unregisterViewForTouch(*mGestures, getNativeWindow());
}

void cNativeGraphicsView2D::onViewDisplayableChanged(bool displayable) {
    // The base made the window first.
    if (displayable) detail::registerViewForTouch(*mGestures, getNativeWindow());
}

}  // namespace zemUI
