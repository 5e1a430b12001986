/*
 * Turns a toolbar spacer into an empty panel and sizes the item from a constant instead of the
 * panel's preferred size.
 */
#include "platform/win32/toolbar/cNativeToolbarSpacer.h"

#include "ui/toolbar/cToolbarSpacer.h"
#include "ui/widgets/cPanel.h"

namespace zemUI {

// Without a spacer the kind is -1, for which createComponent returns null and the item shows
// nothing.
cNativeToolbarSpacer::cNativeToolbarSpacer(std::shared_ptr<cToolbarSpacer> spacer)
    : cWIN32ToolbarItem(spacer), mKind(spacer ? spacer->getKind() : -1) {}

cNativeToolbarSpacer::~cNativeToolbarSpacer() = default;

std::shared_ptr<cComponent> cNativeToolbarSpacer::createComponent() {
    if (mKind != cToolbarSpacer::kindFixed && mKind != cToolbarSpacer::kindFlexible) return nullptr;
    auto panel = std::make_shared<cPanel>();
    panel->setMinimumSize({width, 0});
    if (mKind == cToolbarSpacer::kindFixed) panel->setMaximumSize({width, 0});
    return panel;
}

// Runs after each build and again whenever the panel's preferred size changes, with the same
// result each time.
void cNativeToolbarSpacer::updateItemSize() {
    auto item = getItem();
    if (!item) return;
    item->setSize({width, 0});
    if (mKind == cToolbarSpacer::kindFixed) item->setFixedSize({width, 0});
}

}  // namespace zemUI
