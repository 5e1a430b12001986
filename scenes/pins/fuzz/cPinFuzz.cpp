// Reads any bytes as a pins file: each object of its "pins" array becomes a
// pin of a dataset and of a prosection set, as the readers of both make
// them. Refusals are cExceptionBase; every crash and sanitizer report is a
// finding.

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"

#include "core/cExceptionBase.h"
#include "host/text/Json.h"

#include <cstddef>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string error;
    const json11::Json document = json11::Json::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!error.empty() || !document["pins"].is_array()) return 0;
    for (const auto kind : {zemVolumeApp::PinSetType::Dataset, zemVolumeApp::PinSetType::Prosection}) {
        auto set = std::make_shared<zemVolumeApp::cPinSet>("FuzzPins", kind,
                                                           std::make_shared<zemVolumeApp::cPinStateApplier>(false),
                                                           nullptr);
        for (const json11::Json& element : document["pins"].array_items()) {
            if (!element.is_object()) continue;
            try {
                set->addPin(zemVolumeApp::cPin::constructFromJson(kind, element));
            } catch (const zemCore::cExceptionBase&) {
            }
        }
    }
    return 0;
}
