#include "ui/toolbar/cToolbarSpacer.h"

#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cNativeToolbarItem.h"

namespace zemUI {

cToolbarSpacer::cToolbarSpacer(int kind) : mKind(kind) {}

cToolbarSpacer::~cToolbarSpacer() = default;

std::shared_ptr<cNativeToolbarItem> cToolbarSpacer::createNativeItem() {
    return getNativeToolbarFactory().createSpacerItem(std::static_pointer_cast<cToolbarSpacer>(shared_from_this()));
}

}  // namespace zemUI
