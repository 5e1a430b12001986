/*
 * Shows a group panel as the system's own group box and keeps its caption in step with the panel's
 * title. A title change goes to showTitle at once if there is a window; otherwise
 * onDisplayableChanged sets the caption when the window appears, after it has dropped the visual
 * style. The colours are handed over in handleNotification, when the control asks for them.
 */
#include "platform/win32/widgets/cNativeGroupPanel.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/escapeAmpersands.h"

#include "ui/overlay/cOverlayControlTheme.h"

#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/themes.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace zemUI {

cNativeGroupPanel::cNativeGroupPanel(std::shared_ptr<cGroupPanel> panel) : cNativePanel(panel) {
    // Needs a panel that is not null. Both connections are undone in the destructor, so the panel
    // cannot call a peer that is gone.
    panel->titleChanged.connect(this, &cNativeGroupPanel::onTitleChanged);
    panel->displayableChanged.connect(this, &cNativeGroupPanel::onDisplayableChanged);
    // Keeps the children clear of the frame: a panel of 200 by 100 leaves them 192 by 80, starting
    // at (4, 14).
    setNativeInsets({kInsetLeft, kInsetTop, kInsetRight, kInsetBottom});
}

cNativeGroupPanel::~cNativeGroupPanel() {
    if (auto panel = std::dynamic_pointer_cast<cGroupPanel>(getComponent())) {
        panel->titleChanged.disconnect(this, &cNativeGroupPanel::onTitleChanged);
        panel->displayableChanged.disconnect(this, &cNativeGroupPanel::onDisplayableChanged);
    }
}

bool cNativeGroupPanel::keepsZOrderPlace() const {
    return false;
}

cWIN32Component::sWindowClass cNativeGroupPanel::getWindowClass() const {
    return {host::WC_BUTTON, true};
}

unsigned cNativeGroupPanel::getWindowStyle() const {
    // This style turns the button class into a frame with a caption instead of a push button.
    return cNativePanel::getWindowStyle() | host::BS_GROUPBOX;
}

bool cNativeGroupPanel::handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM, host::LRESULT& result) {
    if (message != host::WM_CTLCOLORSTATIC) return false;
    const auto dc = reinterpret_cast<host::HDC>(wParam);
    host::setBkMode(dc, host::TRANSPARENT);
    // The title in the native control theme's text colour, as the other
    // controls' labels.
    const Color4<float> text = currentOverlayTheme()->getColor(0);
    // Clamping comes before the conversion, since a channel above 1 would otherwise wrap round in
    // the byte: 1.2 gives 255, and 0.5 gives 128.
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); };
    host::setTextColor(dc, host::rgb(byte(text.red), byte(text.green), byte(text.blue)));
    // The box is filled with its own background colour (the parent's unless
    // it has one).
    result = static_cast<host::LRESULT>(backgroundBrush());
    return true;
}

void cNativeGroupPanel::onTitleChanged(const cString&) {
    showTitle();
}

void cNativeGroupPanel::onDisplayableChanged(bool displayable) {
    if (!displayable || !getNativeWindow()) return;
    // Classic: the box keeps the colours this peer chooses for it.
    host::setWindowTheme(getNativeWindow(), u" ", u" ");
    // The window is made with an empty text.
    showTitle();
}

void cNativeGroupPanel::showTitle() {
    auto panel = std::dynamic_pointer_cast<cGroupPanel>(getComponent());
    // A button caption takes a lone ampersand as the mark of an access key, so the title is
    // escaped to show it as a character.
    if (panel && getNativeWindow()) host::setWindowText(getNativeWindow(), std::u16string(escapeAmpersands(panel->getTitle()).wideChars()));
}

}  // namespace zemUI
