/*
 * Stores the native insets first, then announces them, so listeners read the new value.
 */
#include "ui/cNativeContainer.h"

namespace zemUI {

cNativeContainer::~cNativeContainer() = default;

void cNativeContainer::setNativeInsets(const Inset<int>& insets) {
    if (insets == mNativeInsets) return;
    mNativeInsets = insets;
    nativeInsetsChanged.fire(mNativeInsets);
}

}  // namespace zemUI
