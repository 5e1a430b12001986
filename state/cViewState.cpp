/*
 * Converts a view state to and from JSON in two forms: an array of named areas for touch mode, and
 * text such as "classic:coronal" for the other modes. Mode, layout and view names come from tables
 * searched in both directions, so one row serves writing and reading. A touch layout is split into
 * its three areas for writing and found again from them when read. Reading also accepts touch mode
 * as text, and an unknown name becomes None instead of an error.
 */
#include "state/cViewState.h"

#include <array>
#include <string>
#include <utility>

namespace Lumivor {

namespace {

// Count must equal the number of rows given: a larger one compiles, but leaves rows with a null
// name for the searches to run into.
template <typename Value, std::size_t Count>
using NameTable = std::array<std::pair<Value, const char*>, Count>;

constexpr NameTable<ViewMode, 6> kModeNames{{{ViewMode::Full, "full"},
                                             {ViewMode::Atlas, "atlas"},
                                             {ViewMode::Classic, "classic"},
                                             {ViewMode::CrossSection, "crossSection"},
                                             {ViewMode::ThreeD, "3d"},
                                             {ViewMode::Touch, "touch"}}};
// The name "3d" is also a mode name. This does not clash, because each lookup searches one table.
constexpr NameTable<TouchLayout, 7> kLayoutNames{{{TouchLayout::All, "all"},
                                                  {TouchLayout::CrossSection3D, "mpr_3d"},
                                                  {TouchLayout::ThreeDLesson, "3d_lesson"},
                                                  {TouchLayout::CrossSectionLesson, "mpr_lesson"},
                                                  {TouchLayout::ThreeD, "3d"},
                                                  {TouchLayout::CrossSection, "mpr"},
                                                  {TouchLayout::Lesson, "lesson"}}};
constexpr NameTable<ViewKind, 8> kViewNames{{{ViewKind::Dissection, "dissection"},
                                             {ViewKind::Transverse, "transverse"},
                                             {ViewKind::Coronal, "coronal"},
                                             {ViewKind::Sagittal, "sagittal"},
                                             {ViewKind::AuxTransverse, "aux-transverse"},
                                             {ViewKind::AuxCoronal, "aux-coronal"},
                                             {ViewKind::AuxSagittal, "aux-sagittal"},
                                             {ViewKind::Prosection, "prosection"}}};

// None has no row in the tables, so it gives an empty string, as does any other value without a
// row.
template <typename Value, std::size_t Count>
zemCore::cString nameOf(const NameTable<Value, Count>& table, Value value) {
    for (const auto& [entry, name] : table)
        if (entry == value) return zemCore::cString(name);
    return {};
}

// The reverse search. It needs an enumerator None in the type, which stands for a name that no row
// has.
template <typename Value, std::size_t Count>
Value valueOf(const NameTable<Value, Count>& table, const zemCore::cString& name) {
    for (const auto& [entry, text] : table)
        if (name == text) return entry;
    return Value::None;
}

// The areas of each layout: 3D, cross section, lesson.
struct sLayoutAreas {
    TouchLayout layout;
    bool threeD, crossSection, lesson;
};
// Three areas give 2 * 2 * 2 = 8 combinations. Each of the 7 with at least one area has one row,
// so layoutOf finds a single answer; the empty one is TouchLayout::None.
constexpr std::array<sLayoutAreas, 7> kLayoutAreas{{{TouchLayout::All, true, true, true},
                                                    {TouchLayout::CrossSection3D, true, true, false},
                                                    {TouchLayout::ThreeDLesson, true, false, true},
                                                    {TouchLayout::CrossSectionLesson, false, true, true},
                                                    {TouchLayout::ThreeD, true, false, false},
                                                    {TouchLayout::CrossSection, false, true, false},
                                                    {TouchLayout::Lesson, false, false, true}}};

sLayoutAreas areasOf(TouchLayout layout) {
    for (const sLayoutAreas& areas : kLayoutAreas)
        if (areas.layout == layout) return areas;
    return {TouchLayout::None, false, false, false};
}

// For example, 3D and lesson without cross section give ThreeDLesson. With all three false no row
// matches and the result is None.
TouchLayout layoutOf(bool threeD, bool crossSection, bool lesson) {
    for (const sLayoutAreas& areas : kLayoutAreas)
        if (areas.threeD == threeD && areas.crossSection == crossSection && areas.lesson == lesson)
            return areas.layout;
    return TouchLayout::None;
}

// An entry is made only for a shown area, so "visible" is constantly true; a hidden area is left
// out of the array. "expanded" is left out when no view is expanded.
json11::Json areaEntry(const char* name, ViewKind expanded = ViewKind::None) {
    json11::Json::object entry{{"name", name}, {"visible", true}};
    if (expanded != ViewKind::None) entry["expanded"] = viewKindName(expanded).toStdString();
    return entry;
}

}  // namespace

zemCore::cString viewModeName(ViewMode mode) { return nameOf(kModeNames, mode); }
ViewMode viewModeFromName(const zemCore::cString& name) { return valueOf(kModeNames, name); }
zemCore::cString touchLayoutName(TouchLayout layout) { return nameOf(kLayoutNames, layout); }
TouchLayout touchLayoutFromName(const zemCore::cString& name) { return valueOf(kLayoutNames, name); }
zemCore::cString viewKindName(ViewKind kind) { return nameOf(kViewNames, kind); }
ViewKind viewKindFromName(const zemCore::cString& name) {
    // Older documents name the transverse view "axial".
    return name == "axial" ? ViewKind::Transverse : valueOf(kViewNames, name);
}

cViewState::cViewState(ViewMode mode) : mMode(mode) {}

// The mode and the other fields come from readJson alone, which leaves the members at their
// initial values when the JSON is neither an array nor a string.
cViewState::cViewState(const json11::Json& value) { readJson(value); }

cViewState::~cViewState() = default;

// Compares fields that the current mode may not write, such as mMainView in touch mode. Two states
// can therefore differ and still give the same JSON.
bool cViewState::operator==(const cViewState& other) const {
    return mMode == other.mMode && mMainView == other.mMainView && mLayout == other.mLayout &&
           mExpandedView == other.mExpandedView && mProsectionShown == other.mProsectionShown &&
           mAuxMPRShown == other.mAuxMPRShown;
}

json11::Json cViewState::toJson() const {
    if (mMode == ViewMode::Touch) {
        // For example, layout CrossSection3D with the auxiliary area shown and no prosection gives
        // the entries "3d", "mpr" and "auxMPR". The expanded view travels in the cross-section or
        // prosection entry.
        const sLayoutAreas areas = areasOf(mLayout);
        json11::Json::array entries;
        if (areas.threeD) entries.push_back(areaEntry("3d"));
        // The prosection takes the cross-section area whatever the layout.
        if (mProsectionShown)
            entries.push_back(areaEntry("prosection", mExpandedView));
        else if (areas.crossSection)
            entries.push_back(areaEntry("mpr", mExpandedView));
        if (areas.lesson) entries.push_back(areaEntry("lesson"));
        if (mAuxMPRShown) entries.push_back(areaEntry("auxMPR"));
        return entries;
    }
    // The main view takes precedence over the layout, and the expanded view is written only after
    // a layout, so its place in the text is fixed.
    zemCore::cString text = viewModeName(mMode);
    if (mMainView != ViewKind::None) {
        text += ":";
        text += viewKindName(mMainView);
    } else if (mLayout != TouchLayout::None) {
        text += ":";
        text += touchLayoutName(mLayout);
        if (mExpandedView != ViewKind::None) {
            text += ":";
            text += viewKindName(mExpandedView);
        }
    }
    return text.toStdString();
}

// Any other kind of JSON, null included, changes nothing.
void cViewState::readJson(const json11::Json& value) {
    if (value.is_array())
        readArray(value.array_items());
    else if (value.is_string())
        readText(zemCore::cString(value.string_value()));
}

void cViewState::readArray(const json11::Json::array& areas) {
    // The array carries no mode; its form alone means touch.
    mMode = ViewMode::Touch;
    // The areas start as hidden, so one that the array does not mention ends up hidden.
    bool threeD = false, crossSection = false, lesson = false, aux = false;
    mProsectionShown = false;
    mExpandedView = ViewKind::None;
    for (const json11::Json& area : areas) {
        // json11 gives a null value for a missing key, and that counts as visible. A value that is
        // present but not a boolean reads as false.
        const json11::Json& visibleValue = area["visible"];
        const bool visible = visibleValue.is_null() ? true : visibleValue.bool_value();
        const std::string& name = area["name"].string_value();
        if (name == "3d") {
            threeD = visible;
        } else if (name == "lesson") {
            lesson = visible;
        } else if (name == "mpr" || name == "prosection") {
            // Both names stand for the same area. If the array holds several such entries, the
            // last decides, except that an entry without "expanded" keeps the view read before.
            crossSection = visible;
            const json11::Json& expanded = area["expanded"];
            if (expanded.is_string()) mExpandedView = viewKindFromName(zemCore::cString(expanded.string_value()));
            mProsectionShown = name == "prosection";
        } else if (name == "auxMPR") {
            aux = visible;
        }
    }
    // For example, visible entries "3d" and "mpr" give true, true, false and so CrossSection3D.
    // The auxiliary area is not part of a layout and is kept apart.
    mLayout = layoutOf(threeD, crossSection, lesson);
    mAuxMPRShown = aux;
}

// Parts that the text does not have leave their fields as they were.
void cViewState::readText(const zemCore::cString& text) {
    const std::int32_t colon = text.indexOf(u':');
    if (colon < 0) {
        mMode = viewModeFromName(text);
        return;
    }
    // The code counts on substring taking the index of the last character to keep: in
    // "classic:coronal" the colon is at 7, and 0 to 6 is the mode.
    mMode = viewModeFromName(text.substring(0, colon - 1));
    const zemCore::cString rest = text.substring(colon + 1);
    // Outside touch mode the whole rest is one view name. A second colon is not split off, so such
    // a rest matches no row and gives None.
    if (mMode != ViewMode::Touch) {
        mMainView = viewKindFromName(rest);
        return;
    }
    // In "touch:mpr_3d:coronal" the rest is "mpr_3d:coronal" with its colon at 6, so 0 to 5 is the
    // layout and what follows the colon is the expanded view.
    const std::int32_t next = rest.indexOf(u':');
    if (next < 0) {
        mLayout = touchLayoutFromName(rest);
    } else {
        mLayout = touchLayoutFromName(rest.substring(0, next - 1));
        mExpandedView = viewKindFromName(rest.substring(next + 1));
    }
}

// One bit per area, so the sum is unique for each combination: CrossSection3D gives 8 + 4 = 12,
// and All with the auxiliary area gives 15. Outside touch mode the result is 0, whatever layout is
// stored.
std::int32_t cViewState::visibleAreas() const {
    if (mMode != ViewMode::Touch) return 0;
    const sLayoutAreas areas = areasOf(mLayout);
    return (areas.crossSection ? 8 : 0) + (areas.threeD ? 4 : 0) + (areas.lesson ? 2 : 0) + (mAuxMPRShown ? 1 : 0);
}

}  // namespace Lumivor
