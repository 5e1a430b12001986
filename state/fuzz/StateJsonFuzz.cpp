// Reads any bytes as a state document, then writes and reads the state three
// times. Refusals are cExceptionBase. A state written and read again must
// give the same text: the first, second and third writings are equal but
// for the cross-section rotation, which is compared by number (its angle and
// axis lose the quaternion's length), and but for the first of a state that
// holds a thumbnail in the thumbnails folder (one read from version 1.0,
// which settles a writing later). Anything else escaping, every crash, leak
// or sanitizer report is a finding.

#include "state/cState.h"
#include "state/cStateServices.h"
#include "state/cViewState.h"
#include "state/readStateText.h"
#include "state/testing/cReaderStateServices.h"

#include "core/cExceptionBase.h"
#include "host/text/Json.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool near(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a)); }

// The rotation by what it turns: its angle, and its axis when it turns.
void checkSameRotation(const json11::Json& a, const json11::Json& b) {
    const double angle = a["angle"].number_value();
    check(near(angle, b["angle"].number_value()));
    if (std::abs(angle) < 1e-3) return;
    const auto unit = [](const json11::Json& axis, const char* member) {
        const double x = axis["x"].number_value(), y = axis["y"].number_value(), z = axis["z"].number_value();
        const double length = std::sqrt(x * x + y * y + z * z);
        return length > 0.0 ? axis[member].number_value() / length : 0.0;
    };
    for (const char* member : {"x", "y", "z"}) check(near(unit(a["axis"], member), unit(b["axis"], member)));
}

bool holdsNull(const json11::Json& value) {
    if (value.is_null()) return true;
    for (const auto& item : value.array_items())
        if (holdsNull(item)) return true;
    for (const auto& [key, item] : value.object_items())
        if (holdsNull(item)) return true;
    return false;
}

void checkSameTree(const json11::Json& a, const json11::Json& b) {
    check(a.type() == b.type());
    if (a.is_array()) {
        check(a.array_items().size() == b.array_items().size());
        for (std::size_t at = 0; at < a.array_items().size(); ++at)
            checkSameTree(a.array_items()[at], b.array_items()[at]);
    } else if (a.is_object()) {
        for (const auto& [key, item] : b.object_items()) check(a.object_items().count(key) != 0);
        for (const auto& [key, item] : a.object_items()) checkSameTree(item, b[key]);
    } else {
        check(a == b);
    }
}

json11::Json withoutRotation(json11::Json document) {
    json11::Json::object top = document.object_items();
    json11::Json::object content = top["state"].object_items();
    json11::Json::object mpr = content["mpr"].object_items();
    json11::Json::object transform = mpr["transform"].object_items();
    transform.erase("rotation");
    if (!mpr.empty()) mpr["transform"] = transform;
    if (!content.empty() && content.count("mpr")) content["mpr"] = mpr;
    if (top.count("state")) top["state"] = content;
    return top;
}

void checkSettled(const json11::Json& a, const json11::Json& b) {
    const json11::Json& rotation = a["state"]["mpr"]["transform"]["rotation"];
    if (!holdsNull(rotation)) checkSameRotation(rotation, b["state"]["mpr"]["transform"]["rotation"]);
    checkSameTree(withoutRotation(a), withoutRotation(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const bool installed = [] {
        Lumivor::installStateServices(std::make_shared<LumivorStateTesting::cReaderStateServices>());
        return true;
    }();
    (void)installed;
    const zemCore::cString origin(u"fuzz");
    std::shared_ptr<Lumivor::cState> state;
    try {
        state = Lumivor::readStateText(std::string_view(reinterpret_cast<const char*>(data), size), origin);
    } catch (const zemCore::cExceptionBase&) {
        return 0;
    }
    // The texts written, as read back: a number kept from another version's
    // document that no text can hold is compared as the null written.
    const auto written = [](const Lumivor::cState& from) {
        std::string error;
        return json11::Json::parse(from.toJson(Lumivor::StateType::All).dump(), error);
    };
    const json11::Json first = written(*state);
    const json11::Json second = written(*Lumivor::readStateText(first.dump(), origin));
    const json11::Json third = written(*Lumivor::readStateText(second.dump(), origin));
    checkSettled(second, third);
    // A state read from version 1.0 holds a thumbnail in the thumbnails
    // folder and lacks parts the current reader always makes: it settles at
    // its second writing.
    if (first["thumbnail"].string_value().rfind("thumbnails/", 0) != 0) checkSettled(first, second);
    return 0;
}
