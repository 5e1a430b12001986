/*
 * Keeps the rows of a term tree as linked nodes, each with a structure, the relationship type that
 * led to it and a summary of states. rebuild takes the upper rows from the base class and walks
 * the structures for the rest, after which counts, structures and states are answered from the
 * nodes. A state event reaches onStateChanged, which marks rows stale, and getState later
 * recomputes them through updateNode. Node numbers, staleNodes and nodesByStructure belong to one
 * build and are refilled together.
 */
#include "termdb/cMorphidexCachedTableTreeDataSource.h"

#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cStructure.h"
#include "termdb/detail/StructureWalk.h"

#include <cstdint>
#include <utility>

namespace zemMorphidex {

using zemUI::IndexPath;

cMorphidexCachedTableTreeDataSource::cMorphidexCachedTableTreeDataSource(const zemCore::cString& languageSeparator)
    : cMorphidexTableTreeDataSource(languageSeparator) {
    showAllChildren = true;
}

// The listener captures this object, and the shared state model can outlive it, so the listener
// has to go first.
cMorphidexCachedTableTreeDataSource::~cMorphidexCachedTableTreeDataSource() { leaveStateModel(); }

std::uint64_t cMorphidexCachedTableTreeDataSource::listenerIdentity() const {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
}

void cMorphidexCachedTableTreeDataSource::leaveStateModel() {
    if (stateModel) stateModel->stateChanged.removeListener(listenerIdentity());
}

// A number past the end counts as not stale, which can happen to a node kept from a larger earlier
// tree: with 10 nodes now, number 12 gives false.
bool cMorphidexCachedTableTreeDataSource::isStale(const cCacheNode& node) const {
    const auto number = static_cast<std::size_t>(node.number);
    return number < staleNodes.size() && staleNodes[number];
}

// Expects the caller to have reset root: without a database or view, or with an empty base, root
// is left as it is, and old rows would no longer match the cleared staleNodes.
void cMorphidexCachedTableTreeDataSource::rebuild() {
    nodesByStructure.clear();
    staleNodes.clear();
    if (!morphidex || !view) return;
    rebuilding = true;
    // The node being built holds the base's answers; the flag keeps the
    // queries off the cache it replaces.
    struct sRebuildingGuard {
        bool& flag;
        ~sRebuildingGuard() { flag = false; }
    } guard{rebuilding};
    if (!cMorphidexTableTreeDataSource::isEmpty()) root = buildNode(IndexPath::rootPath, nullptr);
}

std::shared_ptr<cCacheNode> cMorphidexCachedTableTreeDataSource::buildNode(const IndexPath& path,
                                                                           const std::shared_ptr<cCacheNode>& parent) {
    RelationshipType type = RelationshipType::None;
    std::shared_ptr<cStructure> structure = cMorphidexTableTreeDataSource::getStructure(path, type);
    return buildNodeOf(path, parent, std::move(structure), type);
}

std::shared_ptr<cCacheNode> cMorphidexCachedTableTreeDataSource::buildNodeOf(const IndexPath& path,
                                                                             const std::shared_ptr<cCacheNode>& parent,
                                                                             std::shared_ptr<cStructure> structure,
                                                                             RelationshipType type) {
    auto node = std::make_shared<cCacheNode>();
    // The number is the slot that the push_back below adds, so both must happen before a child is
    // built. Numbering runs depth first: the root is 0, its first child 1, that child's first
    // child 2.
    node->number = static_cast<std::int32_t>(staleNodes.size());
    node->structure = std::move(structure);
    node->relationshipType = type;
    node->path = path;
    node->parent = parent;
    // Stale from the start: the summary is made when the pane first asks.
    staleNodes.push_back(true);
    // Holding the structure beside the node keeps the address used as key from being reused while
    // it is in the map. A structure shown in three places has three entries.
    if (node->structure) nodesByStructure.emplace(node->structure.get(), std::make_pair(node->structure, node));

    // From an entry row down, one walk of the level gives every child with
    // its type: asking for each child by position would step over its
    // siblings again, and walk down from the top, for every node.
    const std::uint64_t entryDepth = hasRoots() ? 2 : 1;
    // Entry rows lie at depth 2 when hasRoots is true, otherwise at depth 1. With roots, path 3
    // has one index and goes through the base below, while path 3, 0 has two and can be walked.
    const sMorphidexViewEntry* entry =
        !isRootRow(path) && path.getCount() >= entryDepth && node->structure ? entryOf(path) : nullptr;
    if (entry) {
        // The level is collected in full before a child is built, so its size is known for reserve
        // and this walk is over when the recursion starts its own. The visited set is new for each
        // row, so one row's walk does not affect another's.
        std::vector<std::pair<std::shared_ptr<cStructure>, RelationshipType>> found;
        detail::cVisitedStructures visited;
        detail::walkStructureLevel(*node->structure, entry->relationships, makeWalkFilter(path), visited,
                                   [&found](const std::shared_ptr<cStructure>& child, RelationshipType childType) {
                                       found.emplace_back(child, childType);
                                       return true;
                                   });
        node->children.reserve(found.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            node->children.push_back(buildNodeOf(IndexPath(path, i), node, found[i].first, found[i].second));
        return node;
    }
    const bool showAll = showAllChildren;
    showAllChildren = true;
    const std::size_t count = cMorphidexTableTreeDataSource::numberOfChildren(path);
    node->children.reserve(count);
    for (std::size_t i = 0; i < count; ++i) node->children.push_back(buildNode(IndexPath(path, i), node));
    showAllChildren = showAll;
    return node;
}

// Path 2, 0 leads to root->children[2]->children[0]. An index past the end gives null and ends the
// loop, and so does a missing root.
std::shared_ptr<cCacheNode> cMorphidexCachedTableTreeDataSource::findNode(const IndexPath& path) const {
    if (isRootRow(path)) return root;
    std::shared_ptr<cCacheNode> node = root;
    for (std::uint64_t k = 0; k < path.getCount() && node; ++k) {
        const std::uint64_t index = path.at(k);
        node = index < node->children.size() ? node->children[index] : nullptr;
    }
    return node;
}

bool cMorphidexCachedTableTreeDataSource::isEmpty() {
    if (rebuilding) return cMorphidexTableTreeDataSource::isEmpty();
    return !root;
}

std::size_t cMorphidexCachedTableTreeDataSource::numberOfChildren(const IndexPath& path) {
    if (rebuilding) return cMorphidexTableTreeDataSource::numberOfChildren(path);
    // The view's flag is read at each question and hides rows from the count only: cached nodes
    // below a row still take part in getState and changeState.
    if (!isRootRow(path) && (!view || !view->getDisplayChildren())) return 0;
    const std::shared_ptr<cCacheNode> node = findNode(path);
    return node ? node->children.size() : 0;
}

std::shared_ptr<cStructure> cMorphidexCachedTableTreeDataSource::getStructure(const IndexPath& path,
                                                                              RelationshipType& type) {
    if (rebuilding) return cMorphidexTableTreeDataSource::getStructure(path, type);
    const std::shared_ptr<cCacheNode> node = findNode(path);
    if (!node) {
        type = RelationshipType::None;
        return nullptr;
    }
    type = node->relationshipType;
    return node->structure;
}

void cMorphidexCachedTableTreeDataSource::getState(const IndexPath& path, std::uint8_t& all, std::uint8_t& any) {
    const std::shared_ptr<cCacheNode> node = findNode(path);
    if (!node) {
        all = 0;
        any = 0;
        return;
    }
    // Ancestors are not refreshed along with the row; they stay stale until they are asked for
    // themselves.
    if (node->structure && isStale(*node)) updateNode(node, false, false);
    all = node->all;
    any = node->any;
}

// A fresh row has no stale row beneath it, because markStale marks every ancestor and a flag is
// cleared only after the children are done. The recursion can therefore stop at a fresh child and
// use its stored summary.
void cMorphidexCachedTableTreeDataSource::updateNode(const std::shared_ptr<cCacheNode>& node, bool upward,
                                                     bool force) {
    if (!node) return;
    if (!node->structure || force || isStale(*node)) {
        const std::uint8_t own = node->structure && stateModel ? stateModel->getStructureState(node->structure) : 0;
        std::uint8_t childrenAll = 15;
        std::uint8_t childrenAny = 0;
        bool joined = false;
        for (const std::shared_ptr<cCacheNode>& child : node->children) {
            updateNode(child, false, force);
            // Children outside the dataset would make every AND 0.
            if ((child->all & ObjectStateBit::Added) != 0) {
                childrenAll &= child->all;
                joined = true;
            }
            childrenAny |= child->any;
        }
        // An own state of 0 must not wipe out the children's AND: own 0 with one joined child at
        // 15 gives all 15. With own 15 and one child at 0, the child is not joined, so all and any
        // are both 15.
        if (!joined)
            node->all = own;
        else
            node->all = own != 0 ? static_cast<std::uint8_t>(own & childrenAll) : childrenAll;
        node->any = static_cast<std::uint8_t>(own | childrenAny);
        if (node->structure) staleNodes[static_cast<std::size_t>(node->number)] = false;
    }
    if (upward) updateNode(node->parent.lock(), true, force);
}

// Goes up to the root because each ancestor's summary includes this row. The number is used
// unchecked, so the node has to belong to the present tree, as those in nodesByStructure do.
void cMorphidexCachedTableTreeDataSource::markStale(std::shared_ptr<cCacheNode> node) {
    for (; node; node = node->parent.lock()) staleNodes[static_cast<std::size_t>(node->number)] = true;
}

// No row is marked here: the changes come back from the state model through onStateChanged. The
// batch spans the whole branch, so contentChanged does not fire for each row.
void cMorphidexCachedTableTreeDataSource::changeState(const IndexPath& path, std::uint8_t mask, bool on) {
    if (!stateModel) return;
    const std::shared_ptr<cIdentifiableObjectStateModel> objects = stateModel->getObjectStateModel();
    if (objects) objects->beginBatch();
    applyToBranch(findNode(path), mask, on);
    if (objects) objects->endBatch();
}

// A structure placed twice in the branch is changed twice with the same mask and value, which an
// override of changeStructureState has to allow for.
void cMorphidexCachedTableTreeDataSource::applyToBranch(const std::shared_ptr<cCacheNode>& node, std::uint8_t mask,
                                                        bool on) {
    if (!node || !node->structure) return;
    changeStructureState(node->structure, mask, on);
    for (const std::shared_ptr<cCacheNode>& child : node->children) applyToBranch(child, mask, on);
}

void cMorphidexCachedTableTreeDataSource::changeStructureState(const std::shared_ptr<cStructure>& structure,
                                                               std::uint8_t mask, bool on) {
    stateModel->changeStructureState(structure, mask, on);
}

// While suspended, rows are neither marked nor announced. Otherwise contentChanged fires once per
// event, even when no changed structure has a row here.
void cMorphidexCachedTableTreeDataSource::onStateChanged(const cMorphidexStateModelEvent& event) {
    if (suspendStateEvents) return;
    for (const auto& [structure, change] : event.changes) {
        const auto [first, last] = nodesByStructure.equal_range(structure.get());
        for (auto it = first; it != last; ++it) markStale(it->second.second);
    }
    contentChanged.fire();
}

// The new database is stored before rebuild because the base answers from it, and reloaded fires
// last so that listeners asking at once meet the finished tree.
void cMorphidexCachedTableTreeDataSource::setMorphidex(std::shared_ptr<cMorphidex> value) {
    if (value == morphidex) return;
    root.reset();
    morphidex = std::move(value);
    rebuild();
    reloaded.fire();
}

void cMorphidexCachedTableTreeDataSource::setView(std::shared_ptr<cMorphidexView> value) {
    if (value == view) return;
    root.reset();
    view = std::move(value);
    rebuild();
    reloaded.fire();
}

void cMorphidexCachedTableTreeDataSource::setStateModel(std::shared_ptr<cMorphidexStateModel> model) {
    if (model == stateModel) return;
    leaveStateModel();
    stateModel = std::move(model);
    if (stateModel) {
        stateModel->stateChanged.addListener(
            listenerIdentity(), [this](const cMorphidexStateModelEvent& event) { onStateChanged(event); });
        // With another database the rows themselves must change. setMorphidex makes new ones, all
        // stale, and fires reloaded, so the forced update and contentChanged are not needed.
        if (stateModel->getMorphidex() != morphidex) {
            setMorphidex(stateModel->getMorphidex());
            return;
        }
    }
    // The stale flags say nothing about a change of model, so without force a fresh row would keep
    // the old model's summary. A null model gives every row 0.
    updateNode(root, false, true);
    contentChanged.fire();
}

}  // namespace zemMorphidex
