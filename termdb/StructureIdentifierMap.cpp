#include "termdb/StructureIdentifierMap.h"

#include "termdb/DecimalKey.h"
#include "termdb/loadMorphidex.h"

namespace zemMorphidex {

StructureIdentifierMap structureIdentifierMapFromJson(const json11::Json& document) {
    StructureIdentifierMap map;
    for (const auto& [name, values] : document.object_items()) {
        const auto key = static_cast<std::uint16_t>(readDecimalKey(name));
        // A multimap inserts behind the entries of an equal key, so the
        // file's order stays.
        for (const json11::Json& value : values.array_items())
            map.emplace(key, static_cast<std::uint16_t>(value.int_value()));
    }
    return map;
}

StructureIdentifierMap readStructureIdentifierMap() {
    return structureIdentifierMapFromJson(
        readBuiltInMorphidexDocument(cString(u"v5-structure-to-v6-structure-map.json")));
}

}  // namespace zemMorphidex
