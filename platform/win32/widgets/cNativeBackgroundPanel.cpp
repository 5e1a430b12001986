#include "platform/win32/widgets/cNativeBackgroundPanel.h"

#include "canvas/image/cWIN32Gdiplus.h"

#include "host/gdi/gdi.h"
#include "host/gdi/gdiplus.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

namespace {

host::COLORREF colorRef(const Color4<unsigned char>& colour) {
    return host::rgb(colour.red, colour.green, colour.blue);
}

// Both ends of the gradient are opaque whatever their alpha.
host::ARGB opaqueArgb(const Color4<unsigned char>& colour) {
    return host::makeARGB(255, colour.red, colour.green, colour.blue);
}

}  // namespace

cNativeBackgroundPanel::cNativeBackgroundPanel(std::shared_ptr<cBackgroundPanel> panel) : cNativePanel(panel) {
    panel->borderColorChanged.connect(this, &cNativeBackgroundPanel::onBorderColorChanged);
}

cNativeBackgroundPanel::~cNativeBackgroundPanel() {
    if (auto panel = std::dynamic_pointer_cast<cBackgroundPanel>(getComponent()))
        panel->borderColorChanged.disconnect(this, &cNativeBackgroundPanel::onBorderColorChanged);
}

cWIN32Component::sWindowClass cNativeBackgroundPanel::getWindowClass() const {
    return {u"ZEM_cBackgroundPanel"};
}

unsigned cNativeBackgroundPanel::getWindowStyle() const {
    return cNativePanel::getWindowStyle() | host::WS_TABSTOP;
}

unsigned cNativeBackgroundPanel::getExtendedWindowStyle() const {
    auto panel = getComponent();
    return host::WS_EX_NOPARENTNOTIFY | (panel && panel->getBackgroundMode() == 3 ? host::WS_EX_TRANSPARENT : 0u);
}

void cNativeBackgroundPanel::repaint() {
    if (const host::HWND window = getNativeWindow())
        host::setWindowLongPtr(window, host::GWL_EXSTYLE, static_cast<host::LONG_PTR>(getExtendedWindowStyle()));
    cNativePanel::repaint();
}

bool cNativeBackgroundPanel::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                           host::LRESULT& result) {
    // WM_PAINT covers the whole area; with nothing to fill the parent shows.
    return handleOwnPaint(message, result, [this] { paint(); }) ||
           cNativePanel::handleMessage(message, wParam, lParam, result);
}

void cNativeBackgroundPanel::onBorderColorChanged(const Color4<unsigned char>&) {
    repaint();
}

void cNativeBackgroundPanel::paint() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paintStruct;
    const host::HDC dc = host::beginPaint(window, paintStruct);
    auto panel = std::dynamic_pointer_cast<cBackgroundPanel>(getComponent());
    host::RECT client;
    if (dc && panel && host::getClientRect(window, client)) {
        const sBackgroundFill fill = panel->getFill();
        switch (fill.kind) {
            case sBackgroundFill::Kind::None:
                break;
            case sBackgroundFill::Kind::Solid:
                // By the background mode, as the base erases: the parent's
                // colour in mode 0, the theme's in mode 1, its own in mode 2.
                eraseBackground(dc);
                break;
            case sBackgroundFill::Kind::Gradient:
                if (!mGdiplus) mGdiplus = std::make_unique<zemImaging::cWIN32Gdiplus>();
                // A failed fill leaves the area unpainted for this paint.
                (void)host::fillRectangleWithHorizontalGradient(dc, client, opaqueArgb(fill.start),
                                                                 opaqueArgb(fill.end));
                break;
        }
        if (fill.outline) {
            const host::HBRUSH brush = host::createSolidBrush(colorRef(fill.outlineColor));
            host::frameRect(dc, client, brush);
            host::deleteObject(brush);
        }
    }
    if (dc) host::endPaint(window, paintStruct);
}

}  // namespace zemUI
