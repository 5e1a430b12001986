/*
 * Presents a view of the term database as rows of a tree, each addressed by an index path. When
 * the view has a root relationship, the first index picks a root, the second an entry and the rest
 * children; otherwise the first index picks the entry. Queries resolve their path afresh from the
 * view, and the entry's relationships then steer both the walk to child rows and the reading or
 * changing of state through the state model. Replacing the database, view or state model fires
 * events that tell listeners to ask again.
 */
#include "termdb/cMorphidexTableTreeDataSource.h"

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"

#include <utility>

namespace zemMorphidex {

using zemUI::IndexPath;

cMorphidexTableTreeDataSource::cFilter::cFilter(RelationshipType filterType, std::shared_ptr<cRelationshipIndex> index,
                                                std::shared_ptr<cStructure> structure)
    : cRelationshipFilter(std::move(index), std::move(structure)), mFilterType(filterType) {}

// Only children reached along the filter type are tested: they pass when the index lists no parent
// for them. Children reached along another type pass untested, but without an index every child is
// refused.
bool cMorphidexTableTreeDataSource::cFilter::accept(const std::shared_ptr<cStructure>& child,
                                                    RelationshipType type) const {
    if (!child || !getIndex()) return false;
    return type != mFilterType || getIndex()->countParents(child) == 0;
}

cMorphidexTableTreeDataSource::cMorphidexTableTreeDataSource(const zemCore::cString& languageSeparator)
    : languageSeparator(languageSeparator) {}

cMorphidexTableTreeDataSource::~cMorphidexTableTreeDataSource() = default;

bool cMorphidexTableTreeDataSource::isRootRow(const IndexPath& path) {
    return path.getCount() == 0 || path == IndexPath::rootPath;
}

// True implies a view, so callers dereference it after this check without testing it again.
bool cMorphidexTableTreeDataSource::hasRoots() const {
    return view && view->getRootRelationship() != RelationshipType::None;
}

// Rows below an entry resolve to that same entry: with roots, {1, 0} and {1, 0, 4} both give entry
// 0, while {1} gives null. The pointer refers into the view's list, so it must not be kept across
// a change of view.
const sMorphidexViewEntry* cMorphidexTableTreeDataSource::entryOf(const IndexPath& path) const {
    if (!view || isRootRow(path)) return nullptr;
    const std::size_t level = hasRoots() ? 1 : 0;
    if (path.getCount() <= level) return nullptr;
    const auto& entries = view->getEntries();
    const std::uint64_t index = path.at(level);
    return index < entries.size() ? &entries[index] : nullptr;
}

// Decides which children become rows. Counting and fetching children must both use this filter, or
// a child index would name a different structure than the one counted.
std::shared_ptr<cRelationshipFilter> cMorphidexTableTreeDataSource::makeWalkFilter(const IndexPath& path) {
    if (!view || !morphidex || isRootRow(path)) return nullptr;
    if (hasRoots()) {
        const auto& roots = view->getRoots();
        if (path.at(0) >= roots.size()) return nullptr;
        return std::make_shared<cRelationshipFilter>(
            morphidex->getRelationshipIndex(view->getFilterRelationship(), false), roots[path.at(0)]);
    }
    const RelationshipType filterType = view->getFilterRelationship();
    const RelationshipType requireType = view->getRequireRelationship();
    const sMorphidexViewEntry* entry = entryOf(path);
    // Without roots, filtering needs both relationships: one selects the children to test, the
    // other supplies the index they are tested against.
    if (filterType == RelationshipType::None || requireType == RelationshipType::None || !entry) return nullptr;
    return std::make_shared<cFilter>(filterType, morphidex->getRelationshipIndex(requireType, false),
                                     entry->structure);
}

// Differs from the walk filter in using the root relationship's index, so state operations below a
// root row are limited by that root and not by which rows are shown. Null for views without roots.
std::shared_ptr<cRelationshipFilter> cMorphidexTableTreeDataSource::makeStateFilter(const IndexPath& path) {
    if (!hasRoots() || !morphidex || isRootRow(path)) return nullptr;
    const auto& roots = view->getRoots();
    if (path.at(0) >= roots.size()) return nullptr;
    return std::make_shared<cRelationshipFilter>(
        morphidex->getRelationshipIndex(view->getRootRelationship(), false), roots[path.at(0)]);
}

zemCore::cString cMorphidexTableTreeDataSource::getText(const IndexPath& path, std::int32_t) {
    const std::shared_ptr<cStructure> structure = getStructure(path);
    if (!structure) return {};
    const bool showObjectId = showIdentifiers && stateModel;
    // The object id is looked up only when it will be shown; 0 is just a placeholder otherwise.
    const std::uint16_t objectId = showObjectId ? stateModel->getObjectIdForStructure(structure) : 0;
    return structure->formatName(showIdentifiers, showObjectId, objectId, languageSeparator,
                                 zemCore::cString(u" - "));
}

bool cMorphidexTableTreeDataSource::isEmpty() {
    if (!morphidex || !view) return true;
    return hasRoots() ? view->getRoots().empty() : view->getEntries().empty();
}

std::size_t cMorphidexTableTreeDataSource::numberOfChildren(const IndexPath& path) {
    if (!view) return 0;
    if (isRootRow(path)) return hasRoots() ? view->getRoots().size() : view->getEntries().size();
    // Tested after the top row, so the first level is counted even when children are switched off.
    if (!showAllChildren && !view->getDisplayChildren()) return 0;
    const std::shared_ptr<cStructure> structure = getStructure(path);
    if (!structure) return 0;
    // Every root has the same children, the view's entries; the lookup above has already rejected
    // a root index out of range.
    if (hasRoots() && path.getCount() == 1) return view->getEntries().size();
    const sMorphidexViewEntry* entry = entryOf(path);
    return entry ? structure->countChildren(entry->relationships, makeWalkFilter(path)) : 0;
}

// The type is written only by a step to a child, so for a root or entry row it keeps the caller's
// value.
std::shared_ptr<cStructure> cMorphidexTableTreeDataSource::getStructure(const IndexPath& path,
                                                                        RelationshipType& type) {
    if (!view || isRootRow(path)) return nullptr;
    std::shared_ptr<cStructure> structure;
    // Position of the first index that steps to a child. With roots, {1, 0, 4} checks root 1,
    // takes entry 0 and then asks for its child 4; without roots, {0, 4} does the same.
    std::uint64_t next = 1;
    if (hasRoots()) {
        const auto& roots = view->getRoots();
        if (path.at(0) >= roots.size()) return nullptr;
        structure = roots[path.at(0)];
        if (path.getCount() == 1) return structure;
        next = 2;
    }
    const sMorphidexViewEntry* entry = entryOf(path);
    if (!entry) return nullptr;
    structure = entry->structure;
    if (path.getCount() <= next) return structure;
    const std::shared_ptr<cRelationshipFilter> filter = makeWalkFilter(path);
    // A step that finds no child ends the loop, and the null is returned.
    for (std::uint64_t i = next; i < path.getCount() && structure; ++i)
        structure = structure->getChildAt(path.at(i), entry->relationships, filter, type);
    return structure;
}

std::shared_ptr<cStructure> cMorphidexTableTreeDataSource::getStructure(const IndexPath& path) {
    RelationshipType scratch = RelationshipType::None;
    return getStructure(path, scratch);
}

void cMorphidexTableTreeDataSource::changeState(const IndexPath& path, std::uint8_t mask, bool on) {
    if (!stateModel) return;
    if (hasRoots() && path.getCount() == 1 && !isRootRow(path)) {
        if (!getStructure(path)) return;
        // In a change this filter only spares the refused structures themselves and the walk goes
        // on below them, whereas in getState a refused child cuts off its whole subtree.
        const std::shared_ptr<cRelationshipFilter> filter = makeStateFilter(path);
        for (const sMorphidexViewEntry& entry : view->getEntries())
            stateModel->changeStateRecursive(entry.structure, mask, on, entry.relationships, filter);
        return;
    }
    const std::shared_ptr<cStructure> structure = getStructure(path);
    const sMorphidexViewEntry* entry = entryOf(path);
    if (!structure || !entry) return;
    stateModel->changeStateRecursive(structure, mask, on, entry->relationships, makeStateFilter(path));
}

void cMorphidexTableTreeDataSource::getState(const IndexPath& path, std::uint8_t& all, std::uint8_t& any) {
    all = 0;
    any = 0;
    if (!stateModel) return;
    const std::shared_ptr<cStructure> structure = getStructure(path);
    if (!structure) return;
    if (hasRoots() && path.getCount() == 1) {
        const auto& entries = view->getEntries();
        if (entries.empty()) return;
        const std::shared_ptr<cRelationshipFilter> filter = makeStateFilter(path);
        // Starts with the low four bits set so that each entry can only clear some: summaries of 3
        // and 1 give 15 & 3 & 1 = 1. An entry whose summary is 0 is left out, as it would clear
        // everything.
        all = 15;
        for (const sMorphidexViewEntry& entry : entries) {
            const sAggregateState state = stateModel->getAggregateState(entry.structure, entry.relationships, filter);
            if (state.all != 0) all &= state.all;
            any |= state.any;
        }
        return;
    }
    const sMorphidexViewEntry* entry = entryOf(path);
    if (!entry) return;
    const sAggregateState state = stateModel->getAggregateState(structure, entry->relationships, makeStateFilter(path));
    all = state.all;
    any = state.any;
}

void cMorphidexTableTreeDataSource::setMorphidex(std::shared_ptr<cMorphidex> value) {
    if (value == morphidex) return;
    morphidex = std::move(value);
    if (view) reloaded.fire();
}

// Unlike the other setters this does not compare first, so setting the same view again also
// reloads.
void cMorphidexTableTreeDataSource::setView(std::shared_ptr<cMorphidexView> value) {
    view = std::move(value);
    if (morphidex) reloaded.fire();
}

void cMorphidexTableTreeDataSource::setStateModel(std::shared_ptr<cMorphidexStateModel> model) {
    if (model == stateModel) return;
    stateModel = std::move(model);
    // The database follows the model, so a reload may fire before contentChanged; the new model is
    // already stored by then, and listeners see both together. A null model leaves the database in
    // place.
    if (stateModel) setMorphidex(stateModel->getMorphidex());
    contentChanged.fire();
}

void cMorphidexTableTreeDataSource::setShowIdentifiers(bool show) {
    if (show == showIdentifiers) return;
    showIdentifiers = show;
    reloaded.fire();
}

}  // namespace zemMorphidex
