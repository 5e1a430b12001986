#include "canvas/createImageStreamIO.h"

#include "canvas/cPngStreamIO.h"
#include "core/cExceptionBase.h"

namespace zemImaging {

std::unique_ptr<cImageStreamIO> createImageStreamIO(const zemCore::cString& name) {
    if (name.endsWithIgnoreCase(".png")) return std::make_unique<cPngStreamIO>();
    throw zemCore::cExceptionBase(zemCore::cString::format("No image codec for '%s'.", name.utf8()));
}

}  // namespace zemImaging
