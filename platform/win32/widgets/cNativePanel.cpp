#include "platform/win32/widgets/cNativePanel.h"

#include "ui/cContainer.h"

#include <utility>

namespace zemUI {

cNativePanel::cNativePanel(std::shared_ptr<cPanel> panel) : cWIN32Container(std::move(panel)) {}

cNativePanel::~cNativePanel() = default;

void cNativePanel::repaint() {
    cWIN32Container::repaint();
    auto panel = std::dynamic_pointer_cast<cContainer>(getComponent());
    if (!panel) return;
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
