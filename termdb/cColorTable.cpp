/*
 * Turns a dataset's colour-table JSON into a default colour per object and lays the user's custom
 * colours over the result. Reading the JSON fills separate maps for object, structure and type
 * colours. Where structure or type colours are present, computeDefaultColors has to run after
 * fromJson, as it folds those maps into the defaults through resolveColor with the help of the
 * term database. Lookups return references into the maps or to the shared noColor. Changes of the
 * custom colours save the previous values, store the new ones and only then fire colorsChanged.
 */
#include "termdb/cColorTable.h"

#include "termdb/cMorphidex.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"
#include "termdb/DecimalKey.h"

#include "core/math/MathJson.h"
#include "core/text/cString.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zemMorphidex {
namespace {

// Each element's first member in key order gives an id and its colour; an id
// already read keeps its first colour.
void readColorList(const json11::Json& list, ColorMap& colors) {
    for (const json11::Json& element : list.array_items()) {
        const json11::Json::object& members = element.object_items();
        // json11 gives an empty map for an element that is not an object, so this skips stray
        // numbers and strings too. Without it, begin() of an empty map would be dereferenced.
        if (members.empty())
            continue;
        const auto& [name, value] = *members.begin();
        const auto id = static_cast<std::uint16_t>(readDecimalKey(name));
        colors.try_emplace(id, zemMath::color4FromJSON(value));
    }
}

}  // namespace

// Handed out by reference from the lookups, so it needs static lifetime.
const zemMath::Color4<unsigned char> cColorTable::noColor{0, 0, 0, 0};

cColorTable::cColorTable(const json11::Json& value) {
    fromJson(value);
}

cColorTable::~cColorTable() = default;

void cColorTable::fromJson(const json11::Json& value) {
    // All that came from an earlier table goes, including the index of its relationship type. The
    // custom colours stay and no event fires.
    mDefaultColors.clear();
    mObjectColors.clear();
    mStructureColors.clear();
    mTypeColors.clear();
    mTypeColorRelationship = RelationshipType::None;
    mTypeColorIndex.reset();
    if (value.is_array()) {
        readColorList(value, mObjectColors);
        // A plain list has no structure or type colours to resolve, so the defaults are complete
        // without the term database.
        mDefaultColors = mObjectColors;
        return;
    }
    if (!value.is_object())
        return;
    if (value["colors"].is_array())
        readColorList(value["colors"], mObjectColors);
    if (value["structureColors"].is_array())
        readColorList(value["structureColors"], mStructureColors);
    const json11::Json& typeColors = value["typeColors"];
    if (typeColors.is_object()) {
        mTypeColorRelationship = relationshipTypeFromId(cString(typeColors["type"].string_value()));
        readColorList(typeColors["colors"], mTypeColors);
    } else if (mStructureColors.empty()) {
        // Only object colours were given, so nothing has to wait for computeDefaultColors.
        mDefaultColors = mObjectColors;
    }
}

void cColorTable::computeDefaultColors(const std::shared_ptr<cMorphidex>& database,
                                       const std::map<std::uint16_t, std::uint16_t>& structureToObject) {
    const bool inherits = !mTypeColors.empty() && mTypeColorRelationship != RelationshipType::None;
    // Returning here keeps the defaults that fromJson may already have set.
    if (!inherits && mStructureColors.empty())
        return;
    // The index is asked for with create on, so the first use builds it. When it stays null,
    // resolveColor stops after the structure and object colours.
    mTypeColorIndex = database && mTypeColorRelationship != RelationshipType::None
                          ? database->getRelationshipIndex(mTypeColorRelationship, true)
                          : nullptr;
    // The map runs by ascending structure id and the first result sticks, even noColor, because it
    // is stored as an entry. With {3: 7, 5: 7}, structure 3 decides the colour of object 7 and
    // structure 5 is skipped.
    for (const auto& [structureId, objectId] : structureToObject) {
        if (mDefaultColors.count(objectId) != 0)
            continue;
        const std::shared_ptr<cStructure> structure = database ? database->getStructure(structureId) : nullptr;
        mDefaultColors.emplace(objectId, resolveColor(structure, objectId));
    }
}

// The reference points into one of the maps that fromJson clears, so a caller that keeps the
// colour longer must copy it, as computeDefaultColors does by storing it.
const zemMath::Color4<unsigned char>& cColorTable::resolveColor(const std::shared_ptr<cStructure>& structure,
                                                                std::uint16_t objectId) const {
    if (!structure)
        return noColor;
    if (const auto own = mStructureColors.find(structure->getIdentifier()); own != mStructureColors.end())
        return own->second;
    if (const auto object = mObjectColors.find(objectId); object != mObjectColors.end())
        return object->second;
    if (!mTypeColorIndex)
        return noColor;
    // The way up is a chain, so a structure met again means a cycle.
    std::vector<const cStructure*> walked;
    std::shared_ptr<cStructure> current = structure;
    while (current) {
        // With parents 8 to 4 to 8 and no type colour for either, the third step finds 8 again and
        // ends; without this test the loop would not finish.
        if (std::find(walked.begin(), walked.end(), current.get()) != walked.end())
            return noColor;
        walked.push_back(current.get());
        // Testing before climbing lets the nearest colour win. If 8 has parent 4, 4 has parent 2,
        // and only 2 has a type colour, then 8 and 4 miss and the colour of 2 is returned.
        if (const auto inherited = mTypeColors.find(current->getIdentifier()); inherited != mTypeColors.end())
            return inherited->second;
        current = mTypeColorIndex->getParent(current, 0);
    }
    return noColor;
}

const zemMath::Color4<unsigned char>& cColorTable::getColor(std::uint16_t objectId, bool ignoreCustom) const {
    if (!ignoreCustom) {
        // An entry that holds noColor, which setCustomColors can store, counts as found and hides
        // the default.
        if (const auto custom = mCustomColors.find(objectId); custom != mCustomColors.end())
            return custom->second;
    }
    const auto found = mDefaultColors.find(objectId);
    return found == mDefaultColors.end() ? noColor : found->second;
}

const zemMath::Color4<unsigned char>& cColorTable::getCustomColor(std::uint16_t objectId) const {
    const auto found = mCustomColors.find(objectId);
    return found == mCustomColors.end() ? noColor : found->second;
}

void cColorTable::setCustomColor(std::uint16_t objectId, const zemMath::Color4<unsigned char>& color) {
    // Copied before the change, because getCustomColor may refer to the very entry that is
    // overwritten or erased below.
    ColorMap previous{{objectId, getCustomColor(objectId)}};
    if (color != noColor)
        mCustomColors[objectId] = color;
    else
        mCustomColors.erase(objectId);
    colorsChanged.fire(previous);
}

void cColorTable::setCustomColors(const ColorMap& colors) {
    ColorMap previous = mCustomColors;
    mCustomColors = colors;
    // try_emplace adds only objects that had no custom colour. Going from {1: red} to {2: blue}
    // fires {1: red, 2: noColor}, so listeners learn of both objects.
    for (const auto& [objectId, color] : colors) previous.try_emplace(objectId, noColor);
    colorsChanged.fire(previous);
}

void cColorTable::clearCustomColors() {
    ColorMap previous = std::move(mCustomColors);
    // A moved-from map has no guaranteed content, so it is emptied explicitly before listeners can
    // look at it.
    mCustomColors.clear();
    colorsChanged.fire(previous);
}

json11::Json cColorTable::colorToJSON(const zemMath::Color4<unsigned char>& color, bool arrayForm) {
    if (arrayForm)
        return json11::Json::array{int{color.red}, int{color.green}, int{color.blue}, int{color.alpha}};
    // json11 objects are sorted maps, so the text lists alpha, blue, green, red whatever the order
    // here.
    return json11::Json::object{
        {"red", int{color.red}}, {"green", int{color.green}}, {"blue", int{color.blue}}, {"alpha", int{color.alpha}}};
}

}  // namespace zemMorphidex
