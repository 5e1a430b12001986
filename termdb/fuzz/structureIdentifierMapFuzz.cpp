// Reads any bytes as a map of old structure identifiers to new ones.
// Refusals (a key that is no number) are cExceptionBase; every crash and
// sanitizer report is a finding.

#include "termdb/StructureIdentifierMap.h"

#include "core/cExceptionBase.h"
#include "host/text/Json.h"

#include <cstddef>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string error;
    const json11::Json document = json11::Json::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty()) return 0;
    try {
        (void)zemMorphidex::structureIdentifierMapFromJson(document);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
