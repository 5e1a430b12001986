#include "ui/cNativePeerFactory.h"

#include "core/cExceptionBase.h"

namespace zemUI {

namespace {
std::shared_ptr<cNativePeerFactory>& installedFactory() {
    static std::shared_ptr<cNativePeerFactory> factory;
    return factory;
}
}  // namespace

cNativePeerFactory::~cNativePeerFactory() = default;

void installNativePeerFactory(std::shared_ptr<cNativePeerFactory> factory) {
    installedFactory() = std::move(factory);
}

cNativePeerFactory& getNativePeerFactory() {
    auto& factory = installedFactory();
    if (!factory) throw zemCore::cExceptionBase(u"No native peer factory installed");
    return *factory;
}

}  // namespace zemUI
