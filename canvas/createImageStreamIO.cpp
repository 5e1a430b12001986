#include "canvas/createImageStreamIO.h"

#include "canvas/cJpegStreamIO.h"
#include "canvas/cPngStreamIO.h"
#include "core/cExceptionBase.h"

namespace zemImaging {

std::unique_ptr<cImageStreamIO> createImageStreamIO(const zemCore::cString& name) {
    if (name.endsWithIgnoreCase(".png")) return std::make_unique<cPngStreamIO>();
    if (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".jpeg")) return std::make_unique<cJpegStreamIO>(100);
    throw zemCore::cExceptionBase(zemCore::cString::format("No image codec for '%s'.", name.utf8()));
}

}  // namespace zemImaging
