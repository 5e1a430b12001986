/*
 * Turns the structures of a cMorphidexList into table rows: filters them by the search text,
 * formats their names, and reads and writes the toggle flags through the list's state model. A
 * rebuild of the list drops the cached names, filters again and fires reloaded; a state event only
 * fires contentChanged, since flags do not decide which rows exist. Cell methods find their
 * structure through rowStructure, so a path without a row gets a neutral answer. Rows exist only
 * while a list is set, which lets those methods use mList once they have a structure.
 */
#include "app/views/cMorphidexListDataSource.h"

#include "app/core/CoreManagers.h"
#include "app/views/StructureHighlight.h"
#include "app/views/cMorphidexList.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/cPinManager.h"
#include "termdb/RelationshipType.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "ui/overlay/table/IndexPath.h"

#include <utility>

namespace Lumivor {

namespace {

using zemMorphidex::cMorphidexStateModel;
using zemMorphidex::cStructure;
using zemMorphidex::RelationshipType;

constexpr std::uint8_t kVisibleBit = 2;
constexpr std::uint8_t kHighlightedBit = 4;
constexpr std::uint8_t kPinnedBit = 8;

// Columns other than 0 and 1 read the pinned bit, whereas setToggleState changes no flag for a
// column beyond 2.
std::uint8_t listStateBit(std::int32_t column) {
    return column == 0 ? kVisibleBit : column == 1 ? kHighlightedBit : kPinnedBit;
}

bool hasPinBelow(const zemVolumeApp::cMorphidexPinSet& pins, const std::shared_ptr<cStructure>& structure) {
    if (pins.getPinForStructure(structure->getIdentifier())) return true;
    for (const auto& part : structure->getChildren({RelationshipType::PartOf}, nullptr, true))
        if (pins.getPinForStructure(part->getIdentifier())) return true;
    return false;
}

}  // namespace

cMorphidexListDataSource::cMorphidexListDataSource(bool multiLine)
    : mPinsEnabled(cPropertyStore::instance().getBool(KVRProperty::PinsEnabled)),
      mSeparator(multiLine ? zemCore::cString(u"\r\n") : zemCore::cString(u" - ")) {}

cMorphidexListDataSource::~cMorphidexListDataSource() { leaveList(); }

// Must run while mList is still the old list, as setList does before it takes the new one; both
// listeners hold this object, so the destructor needs it too.
void cMorphidexListDataSource::leaveList() {
    if (!mList) return;
    mList->listChanged.disconnect(this, &cMorphidexListDataSource::onListChanged);
    mList->stateChanged.removeListener(reinterpret_cast<std::uintptr_t>(this));
}

void cMorphidexListDataSource::setList(std::shared_ptr<cMorphidexList> list) {
    if (list == mList) return;
    leaveList();
    mList = std::move(list);
    if (mList) {
        mList->listChanged.connect(this, &cMorphidexListDataSource::onListChanged);
        mList->stateChanged.addListener(reinterpret_cast<std::uintptr_t>(this),
                                        [this](const zemMorphidex::cMorphidexStateModelEvent&) { onStateChanged(); });
    }
    onListChanged();
}

// The names are matched to structures by index, so they must go before updateRows: with 3 old
// names and 5 new structures, index 3 would read past the end.
void cMorphidexListDataSource::onListChanged() {
    mSearchNamesValid = false;
    mSearchNames.clear();
    updateRows();
}

void cMorphidexListDataSource::onStateChanged() { contentChanged.fire(); }

void cMorphidexListDataSource::setSearchText(const zemCore::cString& text) {
    if (text == mSearchText) return;
    mSearchText = text;
    updateRows();
}

void cMorphidexListDataSource::setShowIdentifiers(bool show) {
    if (show == mShowIdentifiers) return;
    mShowIdentifiers = show;
    reloaded.fire();
}

// Serves both display and search, so the separator can match a search too; the identifiers that
// getText appends cannot, which is why setShowIdentifiers does not filter again.
zemCore::cString cMorphidexListDataSource::formattedName(const cStructure& structure) const {
    return structure.formatName(mSeparator, zemCore::cString(u" - "));
}

void cMorphidexListDataSource::updateRows() {
    mRows.clear();
    if (mList) {
        const auto& structures = mList->getStructures();
        if (mSearchText.isEmpty()) {
            mRows = structures;
        } else {
            if (!mSearchNamesValid) {
                mSearchNames.reserve(structures.size());
                for (const auto& structure : structures) mSearchNames.push_back(formattedName(*structure));
                mSearchNamesValid = true;
            }
            for (std::size_t i = 0; i < structures.size(); ++i)
                if (mSearchNames[i].indexOfIgnoreCase(mSearchText) >= 0) mRows.push_back(structures[i]);
        }
    }
    reloaded.fire();
}

// An empty path or a row at or past the end gives null: with 3 rows, row 3 has no structure.
std::shared_ptr<cStructure> cMorphidexListDataSource::rowStructure(const zemUI::IndexPath& path) const {
    if (path.getCount() == 0) return nullptr;
    const auto row = static_cast<std::size_t>(path);
    return row < mRows.size() ? mRows[row] : nullptr;
}

zemCore::cString cMorphidexListDataSource::getText(const zemUI::IndexPath& path, std::int32_t) {
    const auto structure = rowStructure(path);
    if (!structure) return {};
    zemCore::cString text = formattedName(*structure);
    if (mShowIdentifiers) {
        const auto& model = mList->getStateModel();
        const unsigned objectId = model ? model->getObjectIdForStructure(structure) : 0;
        text += zemCore::cString::format(" (Structure Id: %u, Mask Id: %u)",
                                         static_cast<unsigned>(structure->getIdentifier()), objectId);
    }
    return text;
}

// Gives 1 when all have the bit, 2 when only some do, 0 when none does. For column 0 with two of
// three parts visible, state.all lacks bit 2 but state.any has it, so the result is 2.
std::int32_t cMorphidexListDataSource::getToggleState(const zemUI::IndexPath& path, std::int32_t column) {
    const auto structure = rowStructure(path);
    if (!structure || !mList->getStateModel()) return 0;
    const std::uint8_t bit = listStateBit(column);
    const auto state = mList->getStateModel()->getAggregateState(structure, RelationshipType::PartOf, nullptr);
    return (state.all & bit) ? 1 : (state.any & bit) ? 2 : 0;
}

// Any nonzero state counts as on, so the mixed value 2 also switches the whole structure on.
void cMorphidexListDataSource::setToggleState(std::int32_t state, const zemUI::IndexPath& path, std::int32_t column) {
    const auto structure = rowStructure(path);
    const auto model = mList ? mList->getStateModel() : nullptr;
    if (!structure || !model) return;
    const bool on = state != 0;
    // One batch, so that a region of many parts is one event and one undo
    // step rather than one per part.
    const auto& objects = model->getObjectStateModel();
    if (objects) objects->beginBatch();
    if (column == 0) {
        model->setVisibleRecursive(structure, on, RelationshipType::PartOf, nullptr);
    } else if (column == 1) {
        // The colour is applied before the highlight flag and inside the same batch; switching off
        // leaves the colours alone.
        if (on) applyHighlightColorToParts(structure);
        model->setHighlightedRecursive(structure, on, RelationshipType::PartOf, nullptr);
    } else if (column == 2) {
        model->changeStateRecursive(structure, kPinnedBit, on, RelationshipType::PartOf, nullptr);
    }
    if (objects) objects->endBatch();
    contentChanged.fire();
}

// Only a pinned cell can be disabled, and only when the pin set is found and holds no pin for the
// structure or its parts; a missing row, manager or set leaves it enabled.
bool cMorphidexListDataSource::isCellEnabled(const zemUI::IndexPath& path, std::int32_t column) {
    if (!mPinsEnabled || column != 2) return true;
    const auto structure = rowStructure(path);
    if (!structure) return true;
    const auto manager = pinManager();
    const auto pins = manager ? std::dynamic_pointer_cast<zemVolumeApp::cMorphidexPinSet>(
                                    manager->getPinSet(zemVolumeApp::PinSetType::Dataset))
                              : nullptr;
    return !pins || hasPinBelow(*pins, structure);
}

}  // namespace Lumivor
