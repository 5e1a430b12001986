#pragma once

#include "host/text/Json.h"

#include <cstdint>
#include <map>

namespace zemMorphidex {

// Version-5 structure id to the version-6 ids that replace it (most paired
// structures became a left and a right one); the ids of one key keep the
// file's order. Old saved states are translated through it.
using StructureIdentifierMap = std::multimap<std::uint16_t, std::uint16_t>;

// Reads {"<v5 id>": [v6 ids…], …}: keys and values cut to 16 bits, a value
// that is no array adds nothing, an element that is no number reads as 0,
// and anything but an object gives an empty map. Throws cExceptionBase
// "invalid stoi argument" or "stoi argument out of range" with the key for
// a key that is not a number.
StructureIdentifierMap structureIdentifierMapFromJson(const json11::Json& document);

// The built-in "v5-structure-to-v6-structure-map.json" (else the file of that
// name in the application folder); empty when neither exists. Throws as
// structureIdentifierMapFromJson.
StructureIdentifierMap readStructureIdentifierMap();

}  // namespace zemMorphidex
