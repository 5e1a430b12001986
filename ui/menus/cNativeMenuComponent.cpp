/*
 * Holds one shared factory in a slot built empty on first use; the slot keeps the getter's pointer
 * alive only until the next set.
 */
#include "ui/menus/cNativeMenuComponent.h"

namespace zemUI {

namespace {
std::shared_ptr<cNativeMenuFactory>& factorySlot() {
    static std::shared_ptr<cNativeMenuFactory> factory;
    return factory;
}
}  // namespace

void setNativeMenuFactory(std::shared_ptr<cNativeMenuFactory> factory) {
    factorySlot() = std::move(factory);
}

cNativeMenuFactory* getNativeMenuFactory() {
    return factorySlot().get();
}

}  // namespace zemUI
