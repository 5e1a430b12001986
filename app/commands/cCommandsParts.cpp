#include "app/commands/cCommandsParts.h"

#include "app/commands/cDevelopment.h"

namespace Lumivor {

std::shared_ptr<cDevelopment> cCommandsParts::makeDevelopment() {
    auto development = std::make_shared<cDevelopment>();
    development->setDevelopmentMode(true);
    return development;
}

}  // namespace Lumivor
