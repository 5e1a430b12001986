#include "scenes/cSceneServices.h"

#include "core/cExceptionBase.h"

#include <utility>

namespace Lumivor {

namespace {
// Installed once at start-up, before the first scene is made; read afterwards.
std::shared_ptr<cSceneServices>& installedSceneServices() {
    static std::shared_ptr<cSceneServices> services;
    return services;
}
}  // namespace

cSceneServices::~cSceneServices() = default;

void installSceneServices(std::shared_ptr<cSceneServices> services) {
    installedSceneServices() = std::move(services);
}

std::shared_ptr<cSceneServices> getSceneServices() {
    auto services = installedSceneServices();
    if (!services) throw zemCore::cExceptionBase(u"No scene services installed");
    return services;
}

}  // namespace Lumivor
