/*
 * Presents the pin manager's sets as a three-level tree for a table, computing each text and child
 * count from the live sets when asked. A path's first index picks a set row, the second a pin and
 * the third an attribute. Nothing is cached, so listeners on the manager and on its sets need only
 * fire reloaded. Those listeners hold a bare pointer to this object, which is why they are removed
 * when the manager is replaced and in the destructor.
 */
#include "scenes/pins/cPinsTreeDataSource.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"

#include "ui/overlay/table/cTableColumn.h"
#include "termdb/cStructure.h"
#include "core/text/languageFromCode.h"

#include <array>
#include <utility>

namespace zemVolumeApp {
namespace {

constexpr std::int32_t pinsTreeTextColumn = 3;

// Indexed by attribute row, so the order must match the cases of attributeText: title 6, "Color",
// belongs to case 6. Raising AttributeCount without adding a title would leave a null pointer at
// the end.
constexpr std::array<const char*, cPinsTreeDataSource::AttributeCount> pinsTreeAttributeTitles{
    "Pin Type",     "Structure Id", "Structure",     "Text",           "Location",
    "Direction",    "Color",        "Text Normal",   "Normal Space",   "isVisible",
    "isTextVisible", "isStructureText", "isStructureAvailable"};

// The kinds a manager may hold a set of, ascending.
constexpr std::array<PinSetType, 5> pinsTreeKinds{PinSetType::None, PinSetType::Dataset, PinSetType::Prosection,
                                                  PinSetType::User3D, PinSetType::UserProsection};

// Three decimals are kept, so (1, 0.5, 0) reads "(1.000, 0.500, 0.000)".
zemCore::cString pinsTreeVectorText(const zemMath::Vector3<float>& v) {
    return zemCore::cString::format("(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
}

zemCore::cString pinsTreeBoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

cPinsTreeDataSource::cPinsTreeDataSource(std::shared_ptr<cPinManager> pinManager) {
    setPinManager(std::move(pinManager));
}

cPinsTreeDataSource::~cPinsTreeDataSource() {
    leavePinManager();
}

// There is no default case; None and any value outside the enumerators both end at the final
// return.
zemCore::cString cPinsTreeDataSource::pinSetTypeName(PinSetType type) {
    switch (type) {
    case PinSetType::Dataset: return "Dataset";
    case PinSetType::Prosection: return "Prosection";
    case PinSetType::User3D: return "User3D";
    case PinSetType::UserProsection: return "UserProsection";
    case PinSetType::None: break;
    }
    return "None";
}

std::vector<std::shared_ptr<zemUI::cTableColumn>> cPinsTreeDataSource::makeColumns() {
    return {std::make_shared<zemUI::cTableColumn>(pinsTreeTextColumn, ""),
            std::make_shared<zemUI::cTableColumn>(pinsTreeTextColumn, "Value", 300.0f)};
}

// One address-based key is used on the manager's events and on every set's event, so a set must
// not be followed twice without being left in between.
std::uint64_t cPinsTreeDataSource::listenerId() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

// The old manager is left while mPinManager still points to it, since leaving walks its sets. The
// reload fires for an empty manager too, so that the table drops its old rows.
void cPinsTreeDataSource::setPinManager(std::shared_ptr<cPinManager> pinManager) {
    leavePinManager();
    mPinManager = std::move(pinManager);
    if (mPinManager) {
        const std::uint64_t id = listenerId();
        mPinManager->pinSetAdded.addListener(id, [this](const std::shared_ptr<cPinSet>& pinSet, PinSetType) {
            followPinSet(*pinSet);
            reloaded.fire();
        });
        mPinManager->pinSetRemoved.addListener(id, [this](const std::shared_ptr<cPinSet>& pinSet, PinSetType) {
            // leavePinManager visits only the sets the manager still holds. A set that goes must
            // therefore be left here, or its event would keep a listener pointing to this object.
            pinSet->pinsDidChange.removeListener(listenerId());
            reloaded.fire();
        });
        // The sets held already change too, not only those announced later.
        for (const auto& entry : pinSets()) followPinSet(*entry.second);
    }
    reloaded.fire();
}

void cPinsTreeDataSource::leavePinManager() {
    if (!mPinManager) return;
    const std::uint64_t id = listenerId();
    for (const auto& entry : pinSets()) entry.second->pinsDidChange.removeListener(id);
    mPinManager->pinSetAdded.removeListener(id);
    mPinManager->pinSetRemoved.removeListener(id);
}

// The kind of change and the pin are ignored: any list change reloads the whole tree.
void cPinsTreeDataSource::followPinSet(cPinSet& pinSet) {
    pinSet.pinsDidChange.addListener(
        listenerId(), [this](zemCore::ListChangeType, const std::shared_ptr<cPin>&) { reloaded.fire(); });
}

// Kinds without a set are skipped, so a set's row is not its enum value. With only a Dataset and a
// User3D set, row 0 is Dataset and row 1 is User3D. The returned shared pointers also keep the
// sets alive while the caller reads them.
std::vector<std::pair<PinSetType, std::shared_ptr<cPinSet>>> cPinsTreeDataSource::pinSets() const {
    std::vector<std::pair<PinSetType, std::shared_ptr<cPinSet>>> sets;
    if (!mPinManager) return sets;
    for (const PinSetType kind : pinsTreeKinds)
        if (auto pinSet = mPinManager->getPinSet(kind)) sets.emplace_back(kind, std::move(pinSet));
    return sets;
}

// Walks the entire list even after a match, because forEachPin is given no way to stop. An index
// past the end gives null.
std::shared_ptr<cPin> cPinsTreeDataSource::pinAt(const cPinSet& pinSet, std::uint64_t index) {
    std::shared_ptr<cPin> found;
    std::uint64_t position = 0;
    pinSet.forEachPin([&](const std::shared_ptr<cPin>& pin) {
        if (position++ == index) found = pin;
    });
    return found;
}

std::size_t cPinsTreeDataSource::pinCount(const cPinSet& pinSet) {
    std::size_t count = 0;
    pinSet.forEachPin([&count](const std::shared_ptr<cPin>&) { ++count; });
    return count;
}

// Gives the value for one attribute row; the case numbers are the positions in
// pinsTreeAttributeTitles. An unknown attribute yields an empty text.
zemCore::cString cPinsTreeDataSource::attributeText(const cPin& pin, std::uint64_t attribute) {
    switch (attribute) {
    case 0: return pinSetTypeName(pin.getPinSetType());
    case 1: return zemCore::cString::format("%i", static_cast<int>(pin.getStructureId()));
    case 2: {
        const auto& structure = pin.getStructure();
        // A pin may have no structure. Otherwise the text is the English name followed by the
        // identifier, as in "Name (12)".
        if (!structure) return "NULL";
        return structure->getName(zemCore::languageEnglish) +
               zemCore::cString::format(" (%i)", static_cast<int>(structure->getIdentifier()));
    }
    case 3: return pin.getLabel();
    case 4: return pinsTreeVectorText(pin.getPosition());
    case 5: return pinsTreeVectorText(pin.getDirection());
    case 6: {
        const auto& color = pin.getColor();
        return zemCore::cString::format("(%.6f, %.6f, %.6f)", color.red, color.green, color.blue);
    }
    case 7: return pinsTreeVectorText(pin.getTextNormal());
    case 8: {
        const auto& up = pin.getNormalSpaceUp();
        const auto& x = pin.getNormalSpaceX();
        return zemCore::cString::format("Up: (%.3f, %.3f, %.3f)  X: (%.3f, %.3f, %.3f)", up.x, up.y, up.z, x.x, x.y,
                                        x.z);
    }
    case 9: return pinsTreeBoolText(pin.isVisible());
    case 10: return pinsTreeBoolText(pin.isTextVisible());
    case 11: {
        // This state has more than two values, so anything other than the two named ones is shown
        // as "indeterminate" and not forced into true or false.
        const std::int32_t state = pin.getStructureTextState();
        if (state == cPin::StructureText) return "true";
        if (state == cPin::FreeText) return "false";
        return "indeterminate";
    }
    case 12: return pinsTreeBoolText(pin.isStructureAvailable());
    default: return {};
    }
}

// The depth of the path decides what is read: (1) is the second set's name, (1, 0) its first pin's
// identifier, and (1, 0, 6) that pin's "Color" title in column 0 or its value in column 1. A set
// row that no longer exists throws std::out_of_range from at().
zemCore::cString cPinsTreeDataSource::getText(const zemUI::IndexPath& path, std::int32_t column) {
    if (column > 1) return {};
    if (path == zemUI::IndexPath::rootPath) return column == 0 ? zemCore::cString("Pins") : zemCore::cString();
    // Only attribute rows have a value, so set and pin rows stay blank in column 1.
    if (column == 1 && path.getCount() != 3) return {};
    // The bindings below refer into this vector, so it has to be a named local that lasts until
    // the return.
    const auto sets = pinSets();
    const auto& [kind, pinSet] = sets.at(path.at(0));
    if (path.getCount() == 1) return pinSetTypeName(kind);
    const std::shared_ptr<cPin> pin = pinAt(*pinSet, path.at(1));
    // The pin may have left the set since the table counted its rows; the cell is then blank.
    if (!pin) return {};
    if (path.getCount() == 2) return pin->getPinId();
    const std::uint64_t attribute = path.at(2);
    // The title array is indexed unchecked, hence the bound test in this branch; attributeText
    // handles an excess index itself.
    if (column == 0)
        return attribute < AttributeCount ? zemCore::cString(pinsTreeAttributeTitles[attribute]) : zemCore::cString();
    return attributeText(*pin, attribute);
}

bool cPinsTreeDataSource::isEmpty() {
    return pinSets().empty();
}

// Without any set the answer is 0 for every path, before an index is read. A pin row reports
// AttributeCount without checking that the pin exists, and attribute rows have no children.
std::size_t cPinsTreeDataSource::numberOfChildren(const zemUI::IndexPath& path) {
    const auto sets = pinSets();
    if (sets.empty()) return 0;
    if (path == zemUI::IndexPath::rootPath) return sets.size();
    const cPinSet& pinSet = *sets.at(path.at(0)).second;
    switch (path.getCount()) {
    case 1: return pinCount(pinSet);
    case 2: return AttributeCount;
    default: return 0;
    }
}

}  // namespace zemVolumeApp
