#include "ui/toolbar/cNativeToolbar.h"

#include "core/cExceptionBase.h"

namespace zemUI {

namespace {

std::shared_ptr<cNativeToolbarFactory>& installedFactory() {
    static std::shared_ptr<cNativeToolbarFactory> factory;
    return factory;
}

}  // namespace

void installNativeToolbarFactory(std::shared_ptr<cNativeToolbarFactory> factory) {
    installedFactory() = std::move(factory);
}

cNativeToolbarFactory& getNativeToolbarFactory() {
    auto& factory = installedFactory();
    if (!factory) throw zemCore::cExceptionBase(u"No native toolbar factory installed");
    return *factory;
}

}  // namespace zemUI
