#pragma once

#include "termdb/RelationshipType.h"

#include "core/EventBase.h"
#include "core/math/Color4.h"
#include "host/text/Json.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemMorphidex {

class cMorphidex;
class cRelationshipIndex;
class cStructure;

using ColorMap = std::map<std::uint16_t, zemMath::Color4<unsigned char>>;

// The colour of each object (mask label) of a dataset: defaults worked out
// from the dataset's colour-table JSON (colours per object, per structure
// and inherited along one relationship type of the term database) and the
// user's custom colours on top. Made and given its defaults on the dataset's
// loading thread; its custom colours are read and changed on the main
// thread only, once the dataset is current. No lock.
class cColorTable {
public:
    // (0, 0, 0, 0): no colour, wherever a colour is asked for.
    static const zemMath::Color4<unsigned char> noColor;

    // Fired after every change of the custom colours with the custom colour
    // each listed object had before (noColor when it had none).
    zemCore::EventBase<const ColorMap&> colorsChanged;

    // Throws cExceptionBase for a colour-list id that is not a number (see
    // fromJson).
    explicit cColorTable(const json11::Json& value);
    virtual ~cColorTable();

    // Reads the table: an array is the object colour list and the defaults
    // at once; an object may hold "colors" (per object), "structureColors"
    // (per structure) and "typeColors" ({"type": relationship type id text,
    // "colors": per structure, inherited down that type}). With structure or
    // type colours the defaults wait for computeDefaultColors. Each list
    // element is an object whose first member (in key order) names the id in
    // decimal and gives the colour; the first element for an id wins. Throws
    // cExceptionBase "invalid stoi argument" or "stoi argument out of range"
    // with the member's name for an id that is not a number.
    void fromJson(const json11::Json& value);
    // Gives each object of the structure-to-object map, in ascending
    // structure id, the colour of the lowest structure mapped to it, unless
    // it has a default already. Nothing without structure or type colours.
    void computeDefaultColors(const std::shared_ptr<cMorphidex>& database,
                              const std::map<std::uint16_t, std::uint16_t>& structureToObject);
    // The structure's own colour, else the object's, else the type colour of
    // the nearest structure up the type's first parents (the structure
    // itself first); noColor without a structure or when nothing matches.
    // A structure met again on the way up ends the walk with noColor.
    const zemMath::Color4<unsigned char>& resolveColor(const std::shared_ptr<cStructure>& structure,
                                                       std::uint16_t objectId) const;

    // The custom colour unless ignoreCustom or there is none, else the
    // default, else noColor.
    const zemMath::Color4<unsigned char>& getColor(std::uint16_t objectId, bool ignoreCustom) const;
    const zemMath::Color4<unsigned char>& getCustomColor(std::uint16_t objectId) const;
    const ColorMap& getCustomColors() const { return mCustomColors; }
    const ColorMap& getDefaultColors() const { return mDefaultColors; }
    // noColor removes the object's custom colour. Fires even when nothing
    // changed.
    void setCustomColor(std::uint16_t objectId, const zemMath::Color4<unsigned char>& color);
    // Replaces all custom colours by the map as given (noColor entries
    // included) and fires once with the previous colour of every object that
    // had or now has one.
    void setCustomColors(const ColorMap& colors);
    // Fires once, also when there were none.
    void clearCustomColors();

    // [red, green, blue, alpha] or {"red", "green", "blue", "alpha"}, as
    // integers.
    static json11::Json colorToJSON(const zemMath::Color4<unsigned char>& color, bool arrayForm);

private:
    ColorMap mDefaultColors;
    ColorMap mCustomColors;
    ColorMap mObjectColors;
    ColorMap mStructureColors;
    ColorMap mTypeColors;
    RelationshipType mTypeColorRelationship = RelationshipType::None;
    // The index of the type colours' relationship, kept by
    // computeDefaultColors for the walks of resolveColor.
    std::shared_ptr<cRelationshipIndex> mTypeColorIndex;
};

}  // namespace zemMorphidex
