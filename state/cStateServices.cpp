/*
 * Holds the one services pointer through which saved views reach the application; installing
 * replaces it, and fetching returns a shared copy or throws when it is empty.
 */
#include "state/cStateServices.h"

#include "core/cExceptionBase.h"

#include <utility>

namespace Lumivor {

namespace {
std::shared_ptr<cStateServices>& installedStateServices() {
    // Created on first call, so it does not depend on the initialisation order of other statics.
    static std::shared_ptr<cStateServices> services;
    return services;
}
}  // namespace

cStateServices::~cStateServices() = default;
cDissectionAreaInterface::~cDissectionAreaInterface() = default;
cCrossSectionAreaInterface::~cCrossSectionAreaInterface() = default;

void installStateServices(std::shared_ptr<cStateServices> services) {
    installedStateServices() = std::move(services);
}

std::shared_ptr<cStateServices> getStateServices() {
    auto services = installedStateServices();
    if (!services) throw zemCore::cExceptionBase(u"No state services installed");
    return services;
}

}  // namespace Lumivor
