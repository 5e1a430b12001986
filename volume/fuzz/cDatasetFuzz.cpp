// Reads any bytes as a dataset description ("lumivor-dataset.json") of a
// dataset whose folder holds nothing, and asks it for its files. Refusals are
// cExceptionBase; every crash and sanitizer report is a finding.

#include "volume/cDataset.h"

#include "core/cExceptionBase.h"
#include "host/text/Json.h"
#include "io/cFileInputStreamProducer.h"

#include <cstddef>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string error;
    const json11::Json description =
        json11::Json::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty()) return 0;
    try {
        zemImaging::cDataset dataset(description, zemIO::makeFileInputStreamProducer(
                                                      zemIO::cUNCPath("/nonexistent/lumivor-fuzz-dataset/")));
        (void)dataset.getAllFiles();
        (void)dataset.getThumbnail();
        (void)dataset.filesPresent();
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
