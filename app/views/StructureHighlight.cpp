/*
 * Recolours a structure and its parts in the active dataset's colour table. The highlight colour
 * is read once from the property store, then one lambda maps each structure to its object id and
 * writes the colour, first for the structure itself and then for its parts.
 */
#include "app/views/StructureHighlight.h"

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "volume/cLumivorDataset.h"
#include "termdb/RelationshipType.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"

#include "core/math/Color4.h"

#include <any>
#include <cstdint>

namespace Lumivor {

using zemMorphidex::cColorTable;

namespace {

// KVRProperty::HighlightColor, or the no-colour value while it is unset.
zemMath::Color4<unsigned char> currentHighlightColor() {
    const std::any& value = cPropertyStore::instance().valueSlot(KVRProperty::HighlightColor);
    // The slot must hold exactly this colour type; std::any_cast throws std::bad_any_cast for any
    // other.
    return value.has_value() ? std::any_cast<zemMath::Color4<unsigned char>>(value) : cColorTable::noColor;
}

}  // namespace

void applyHighlightColorToParts(const std::shared_ptr<zemMorphidex::cStructure>& structure) {
    const auto dataset = activeDataset();
    // Both the id mapping and the table are needed, so a dataset lacking either changes nothing.
    if (!dataset || !dataset->getStateModel() || !dataset->getColorTable()) return;
    const auto& model = *dataset->getStateModel();
    cColorTable& table = *dataset->getColorTable();
    const auto color = currentHighlightColor();
    const auto apply = [&](const std::shared_ptr<zemMorphidex::cStructure>& each) {
        const std::uint16_t object = model.getObjectIdForStructure(each);
        // Skips only this structure; the parts after it are still coloured.
        if (object == 0) return;
        // Copied: setCustomColor may replace the entry the reference names.
        const zemMath::Color4<unsigned char> shown =
            color == cColorTable::noColor ? table.getColor(object, false) : color;
        table.setCustomColor(object, shown);
    };
    apply(structure);
    for (const auto& part : structure->getChildren({zemMorphidex::RelationshipType::PartOf}, nullptr, true))
        apply(part);
}

}  // namespace Lumivor
