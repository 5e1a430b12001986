// Reads any bytes as a dataset's colour table and asks it for the colours of
// the first object ids. Refusals are cExceptionBase; every crash and
// sanitizer report is a finding.

#include "termdb/cColorTable.h"

#include "core/cExceptionBase.h"
#include "host/text/Json.h"

#include <cstddef>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string error;
    const json11::Json value = json11::Json::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty()) return 0;
    try {
        const zemMorphidex::cColorTable table(value);
        for (std::uint16_t id = 0; id < 64; ++id) (void)table.getColor(id, false);
        (void)table.resolveColor(nullptr, 1);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
