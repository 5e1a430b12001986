/*
 * Turns pins into one JSON text and sends it to a stream, or through an atomic stream to a path;
 * each function builds on the one before it.
 */
#include "scenes/pins/writePinFile.h"

#include "scenes/pins/cPin.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cOutputStream.h"
#include "io/cUNCPath.h"
#include "core/text/JsonText.h"

#include <string>

namespace zemVolumeApp {

json11::Json makePinFileJson(const std::vector<std::shared_ptr<cPin>>& pins) {
    json11::Json::array objects;
    objects.reserve(pins.size());
    for (const std::shared_ptr<cPin>& pin : pins) objects.push_back(pin->toJson(true));
    return json11::Json::object{{"version", "1.0"}, {"pins", std::move(objects)}};
}

void writePinFile(zemIO::cOutputStream& out, const std::vector<std::shared_ptr<cPin>>& pins) {
    // Built whole before the first write, so a failure while converting the pins sends nothing to
    // the stream.
    const std::string text = zemCore::dumpJSONPretty(makePinFileJson(pins));
    out.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    out.close();
}

void savePinFile(const zemIO::cUNCPath& location, const std::vector<std::shared_ptr<cPin>>& pins) {
    zemIO::cAtomicFileOutputStream out(location);
    writePinFile(out, pins);
}

}  // namespace zemVolumeApp
