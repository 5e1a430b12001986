/*
 * Chooses from the panel's background mode whether the panel needs a window of its own, and
 * carries repaints down to the children's peers. The mode is read from the panel on each query, so
 * no copy here can go stale.
 */
#include "platform/win32/widgets/cNativePanel.h"

#include "ui/cContainer.h"

namespace zemUI {

cNativePanel::cNativePanel(std::shared_ptr<cPanel> panel) : cWIN32Container(panel) {
    if (panel) mPanelEvents.connect(panel, panel->backgroundModeChanged, this, &cNativePanel::onBackgroundModeChanged);
}

cNativePanel::~cNativePanel() = default;

bool cNativePanel::isWindowless() const {
    return !paintsItself();
}

bool cNativePanel::paintsItself() const {
    const auto panel = getComponent();
    // A panel that is already gone counts as mode 0 and so asks for no window.
    const int mode = panel ? panel->getBackgroundMode() : 0;
    return mode == 1 || mode == 2;
}

void cNativePanel::onBackgroundModeChanged(int) {
    windowlessChanged();
}

void cNativePanel::repaint() {
    cWIN32Container::repaint();
    auto panel = std::dynamic_pointer_cast<cContainer>(getComponent());
    if (!panel) return;
    // Null children and children without a peer are passed over.
    for (const auto& child : panel->getComponents())
        if (auto peer = child ? child->getPeer() : nullptr) peer->repaint();
}

void cNativePanel::repaintNow() {
    cWIN32Container::repaintNow();
    auto panel = std::dynamic_pointer_cast<cContainer>(getComponent());
    if (!panel) return;
    for (const auto& child : panel->getComponents())
        if (auto peer = child ? child->getPeer() : nullptr) peer->repaintNow();
}

}  // namespace zemUI
