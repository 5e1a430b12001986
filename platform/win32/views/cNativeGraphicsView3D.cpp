#include "platform/win32/views/cNativeGraphicsView3D.h"

#include "platform/win32/nativeRoutines.h"
#include "platform/win32/input/cNativeGestureEventProducer.h"
#include "platform/win32/input/cNativeMouseEventProducer.h"
#include "platform/win32/views/cWIN32PaintScheduler.h"

#include "ui/views/cGraphicsView3D.h"

#include "render/dx11/cNativeOnscreenContext3DDX.h"

#include "host/gdi/windowDC.h"
#include "host/window/focus.h"
#include "host/window/input.h"
#include "host/window/messages.h"
#include "host/window/pointer.h"

#include <cstdio>
#include <string>

namespace zemUI {

namespace {

bool ignoreMouseGesture = false;

}  // namespace

cNativeGraphicsView3D::cNativeGraphicsView3D(std::shared_ptr<cGraphicsView3D> view)
    : cWIN32Component(view), mView(view), mGestures(std::make_unique<cNativeGestureEventProducer>(view)) {
    view->displayableChanged.connect(this, &cNativeGraphicsView3D::onViewDisplayableChanged);
    view->boundsChanged.connect(this, &cNativeGraphicsView3D::onViewBoundsChanged);
    sizeContextToView(*view);
    cWIN32PaintScheduler::registerPeer(*this);
}

cNativeGraphicsView3D::~cNativeGraphicsView3D() {
    cWIN32PaintScheduler::unregisterPeer(*this);
    if (auto view = mView.lock()) {
        view->displayableChanged.disconnect(this, &cNativeGraphicsView3D::onViewDisplayableChanged);
        view->boundsChanged.disconnect(this, &cNativeGraphicsView3D::onViewBoundsChanged);
    }
}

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
    switch (message) {
        case host::WM_MOUSEMOVE:
        case host::WM_LBUTTONDOWN:
        case host::WM_LBUTTONUP:
        case host::WM_LBUTTONDBLCLK:
        case host::WM_RBUTTONDOWN:
        case host::WM_RBUTTONUP:
        case host::WM_RBUTTONDBLCLK:
            if (filtersMouseMessage(message)) {
                result = 0;
                return true;
            }
            break;
        case host::WM_TOUCH:
            setTouchActive(1);
            if (host::getFocus() != getNativeWindow() && takesFocus()) host::setFocus(getNativeWindow());
            if (mGestures->handleTouchMessage(getNativeWindow(), wParam, lParam)) {
                result = 0;
                return true;
            }
            break;
        case host::WM_POINTERUPDATE:
        case host::WM_POINTERDOWN:
        case host::WM_POINTERUP:
        case host::WM_POINTERCAPTURECHANGED:
            mGestures->handlePointerMessage(getNativeWindow(), message, wParam, lParam);
            break;
        default:
            break;
    }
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

bool cNativeGraphicsView3D::filtersMouseMessage(host::UINT message) {
    const auto extra = static_cast<std::uint64_t>(host::getMessageExtraInfo());
    const bool synthesised = (extra & 0xFFFFFF00u) == static_cast<std::uint64_t>(host::MI_WP_SIGNATURE);
    const bool duringGesture = !synthesised && mGestures->contacts().count() != 0;
    const bool dropped = synthesised || (duringGesture && ignoreMouseGesture);
    auto view = mView.lock();
    if (auto* logger = view ? view->traceLogger() : nullptr) {
        // Only with a sink is the line built at all.
        std::string line = mouseMessageName(message).toStdString();
        if (synthesised)
            line += " (" + pointerKindName((extra & 0x80) != 0 ? 1 : 0).toStdString() + " Filtered) ";
        else if (duringGesture)
            line += ignoreMouseGesture ? " (Ignored) " : " (Not Ignored) ";
        else
            line += " ";
        char hex[24];
        std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(extra));
        logger->writeLine(line + hex);
    }
    return dropped;
}

void cNativeGraphicsView3D::onViewDisplayableChanged(bool displayable) {
    auto view = mView.lock();
    if (!view) return;
    // The window exists by now: the base made it as displayability was
    // about to change, and destroys it only after this when it goes.
    if (displayable) {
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
