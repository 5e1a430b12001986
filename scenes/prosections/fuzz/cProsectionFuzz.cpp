// Reads any bytes as a prosection file in a folder that holds nothing else:
// its texts, models, pins and thumbnail names, and its load. Refusals are
// cExceptionBase; every crash and sanitizer report is a finding.

#include "scenes/prosections/cProsection.h"

#include "core/cExceptionBase.h"
#include "host/text/Json.h"
#include "io/cUNCPath.h"

#include <cstddef>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string error;
    const json11::Json document = json11::Json::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty()) return 0;
    try {
        auto prosection = std::make_shared<zemVolumeApp::cProsection>(
            document, zemIO::cUNCPath("/nonexistent/lumivor-fuzz-prosection/"));
        (void)prosection->getThumbnailURI();
        (void)prosection->load(nullptr, true);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
