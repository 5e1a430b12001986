/*
 * Keeps the one application interface that the datasets reach through free functions, and defines
 * the default members of the two interface classes. The pointer has no lock, so installing must
 * not overlap with reads on other threads.
 */
#include "volume/cApplicationInterface.h"

#include "core/cExceptionBase.h"
#include "volume/cStateInterface.h"

#include <utility>

namespace Lumivor {

namespace {
// Installed once at start-up, before any dataset opens; read afterwards.
std::shared_ptr<cApplicationInterface>& installedApplicationInterface() {
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static std::shared_ptr<cApplicationInterface> application;
    return application;
}
}  // namespace

cStateInterface::~cStateInterface() = default;
bool cStateInterface::placesCamera() const { return true; }
cApplicationInterface::~cApplicationInterface() = default;

void installApplicationInterface(std::shared_ptr<cApplicationInterface> application) {
    installedApplicationInterface() = std::move(application);
}

cApplicationInterface& getApplicationInterface() {
    auto& application = installedApplicationInterface();
    if (!application) throw zemCore::cExceptionBase(u"No application interface installed");
    // The reference shares no ownership; installedApplication returns a pointer that does.
    return *application;
}

std::shared_ptr<cApplicationInterface> installedApplication() {
    return installedApplicationInterface();
}

}  // namespace Lumivor
