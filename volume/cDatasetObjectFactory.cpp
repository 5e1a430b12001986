/*
 * Keeps one factory for the whole process in a function-local static, which installing replaces
 * and each lookup reads afresh.
 */
#include "volume/cDatasetObjectFactory.h"

#include "core/cExceptionBase.h"

#include <utility>

namespace zemVolumeApp {

namespace {
// Installed once at start-up, before any dataset loads; read afterwards.
std::shared_ptr<cDatasetObjectFactory>& installedDatasetObjectFactory() {
    // Constructed on the first call, so it exists however early in start-up a factory is
    // installed.
    static std::shared_ptr<cDatasetObjectFactory> factory;
    return factory;
}
}  // namespace

cMorphidexPinSetInterface::~cMorphidexPinSetInterface() = default;
cProsectionInterface::~cProsectionInterface() = default;
cProsectionSeriesInterface::~cProsectionSeriesInterface() = default;
cDatasetObjectFactory::~cDatasetObjectFactory() = default;

void installDatasetObjectFactory(std::shared_ptr<cDatasetObjectFactory> factory) {
    installedDatasetObjectFactory() = std::move(factory);
}

cDatasetObjectFactory& getDatasetObjectFactory() {
    auto& factory = installedDatasetObjectFactory();
    if (!factory) throw zemCore::cExceptionBase(u"No dataset object factory installed");
    // The caller gets no share in ownership: a later install can destroy the factory, so look it
    // up again instead of keeping the reference.
    return *factory;
}

}  // namespace zemVolumeApp
