#include "platform/win32/views/cNativeGraphicsView3D.h"

#include "platform/win32/input/cNativeGestureEventProducer.h"
#include "platform/win32/views/cWIN32PaintScheduler.h"
#include "platform/win32/views/detail/ViewInput.h"

#include "ui/views/cGraphicsView3D.h"

#include "render/dx11/cNativeOnscreenContext3DDX.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windows.h"

namespace zemUI {

namespace {

bool ignoreMouseGesture = false;

}  // namespace

cNativeGraphicsView3D::cNativeGraphicsView3D(std::shared_ptr<cGraphicsView3D> view)
    : cWIN32Component(view), mView(view), mGestures(std::make_unique<cNativeGestureEventProducer>(view)) {
    view->displayableWillChange.connect(this, &cNativeGraphicsView3D::onViewDisplayableWillChange);
    view->displayableChanged.connect(this, &cNativeGraphicsView3D::onViewDisplayableChanged);
    view->boundsChanged.connect(this, &cNativeGraphicsView3D::onViewBoundsChanged);
    sizeContextToView(*view);
    cWIN32PaintScheduler::registerPeer(*this);
}

cNativeGraphicsView3D::~cNativeGraphicsView3D() {
    cWIN32PaintScheduler::unregisterPeer(*this);
    if (auto view = mView.lock()) {
        view->displayableWillChange.disconnect(this, &cNativeGraphicsView3D::onViewDisplayableWillChange);
        view->displayableChanged.disconnect(this, &cNativeGraphicsView3D::onViewDisplayableChanged);
        view->boundsChanged.disconnect(this, &cNativeGraphicsView3D::onViewBoundsChanged);
    }
}

cWIN32Component::sWindowClass cNativeGraphicsView3D::getWindowClass() const {
    return {.name = u"ZEM_cGraphicsView3D",
            .style = host::CS_OWNDC | host::CS_DBLCLKS | host::CS_HREDRAW | host::CS_VREDRAW,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_BTNFACE + 1)};
}

unsigned cNativeGraphicsView3D::getExtendedWindowStyle() const { return host::WS_EX_NOPARENTNOTIFY; }

void cNativeGraphicsView3D::repaint() {
    cWIN32PaintScheduler::requestRepaint(*this, nullptr);
    cWIN32Component::repaint();
}

void cNativeGraphicsView3D::repaintRect(const sRepaintBox& box) {
    cWIN32PaintScheduler::requestRepaint(*this, &box);
    cWIN32Component::repaintRect(box);
}

bool cNativeGraphicsView3D::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                          host::LRESULT& result) {
    cWIN32PaintScheduler::handleMessage(*this, getNativeWindow(), message, wParam);
    // Before the pen and touch filter: a press Windows made from a pen or a
    // tap focuses the view as a mouse press does, though it goes no further.
    if ((message == host::WM_LBUTTONDOWN || message == host::WM_RBUTTONDOWN) &&
        host::getFocus() != getNativeWindow() && takesFocus())
        host::setFocus(getNativeWindow());
    if (auto view = mView.lock(); detail::handleViewInput(*this, *mGestures, view.get(), message, wParam, lParam, result))
        return true;
    return handleOwnPaint(message, result,
                          [this] {
                              // A refused paint still validates: the view's
                              // turn comes when another hands it on.
                              host::PAINTSTRUCT paint;
                              host::beginPaint(getNativeWindow(), paint);
                              if (cWIN32PaintScheduler::mayPaintNow(*this))
                                  if (auto view = mView.lock()) view->paint();
                              host::endPaint(getNativeWindow(), paint);
                          }) ||
           cWIN32Component::handleMessage(message, wParam, lParam, result);
}

void cNativeGraphicsView3D::onViewDisplayableWillChange(bool& displayable) {
    // Before the base destroys the window as the view leaves the screen.
    if (!displayable) detail::unregisterViewForTouch(*mGestures, getNativeWindow());
}

void cNativeGraphicsView3D::onViewDisplayableChanged(bool displayable) {
    auto view = mView.lock();
    if (!view) return;
    if (displayable) detail::registerViewForTouch(*mGestures, getNativeWindow());
    // The window exists by now: the base made it as displayability was
    // about to change, and destroys it only after this when it goes.
    if (displayable) {
        // A window of its own on the screen's display, so that the swap
        // chain presents through a window surface there instead of being
        // read back into the top-level's frame.
        host::setNativeChild(getNativeWindow());
        // The window's DPI is known only now.
        sizeContextToView(*view);
        view->getRenderContext()->createSwapChain(getNativeWindow());
    } else {
        view->getRenderContext()->releaseBuffers();
    }
}

void cNativeGraphicsView3D::onViewBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) {
    if (auto view = mView.lock()) sizeContextToView(*view);
}

void cNativeGraphicsView3D::sizeContextToView(cGraphicsView3D& view) {
    const Rectangle<int> pixels = view.getBoundsInPixels();
    view.getRenderContext()->setViewportSize({pixels.width, pixels.height});
}

void setIgnoreMouseGesture(bool ignore) {
    ignoreMouseGesture = ignore;
}

bool isIgnoreMouseGesture() {
    return ignoreMouseGesture;
}

}  // namespace zemUI
