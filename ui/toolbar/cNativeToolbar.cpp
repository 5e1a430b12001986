/*
 * Keeps the installed factory in a function-local static, which is created on first use, whatever
 * the order of static initialisation.
 */
#include "ui/toolbar/cNativeToolbar.h"

#include "core/cExceptionBase.h"

namespace zemUI {

namespace {

std::shared_ptr<cNativeToolbarFactory>& installedToolbarFactory() {
    static std::shared_ptr<cNativeToolbarFactory> factory;
    return factory;
}

}  // namespace

void installNativeToolbarFactory(std::shared_ptr<cNativeToolbarFactory> factory) {
    installedToolbarFactory() = std::move(factory);
}

// The reference does not keep the factory alive past a later install.
cNativeToolbarFactory& getNativeToolbarFactory() {
    auto& factory = installedToolbarFactory();
    if (!factory) throw zemCore::cExceptionBase(u"No native toolbar factory installed");
    return *factory;
}

}  // namespace zemUI
