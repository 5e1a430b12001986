#pragma once

#include "termdb/cMorphidexTableTreeDataSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zemMorphidex {

struct cMorphidexStateModelEvent;

// One row of the cached tree. The root node has no structure and no parent.
struct cCacheNode {
    // In creation order within one rebuild; indexes the stale set.
    std::int32_t number = 0;
    std::shared_ptr<cStructure> structure;
    std::uint8_t all = 0;
    std::uint8_t any = 0;
    zemUI::IndexPath path;
    std::weak_ptr<cCacheNode> parent;
    RelationshipType relationshipType = RelationshipType::None;
    std::vector<std::shared_ptr<cCacheNode>> children;
};

// The tree data source with the whole tree in memory: a new database or view
// walks the view once, to every depth, and the pane's questions are answered
// by following one child index per level. State events only mark the nodes
// of the changed structures and their ancestors stale; a stale summary is
// recomputed when the pane asks for it, so only rows on screen pay. Main
// thread only, like the state events it listens to.
class cMorphidexCachedTableTreeDataSource : public cMorphidexTableTreeDataSource {
public:
    explicit cMorphidexCachedTableTreeDataSource(const zemCore::cString& languageSeparator);
    // Leaves the state model's event.
    ~cMorphidexCachedTableTreeDataSource() override;

    bool isEmpty() override;
    std::size_t numberOfChildren(const zemUI::IndexPath& path) override;
    // A new database or view rebuilds the cache and fires reloaded once.
    void setMorphidex(std::shared_ptr<cMorphidex> morphidex) override;
    void setView(std::shared_ptr<cMorphidexView> view) override;
    // Follows the new model's events; recomputes every summary, or rebuilds
    // when the model's database is another one.
    void setStateModel(std::shared_ptr<cMorphidexStateModel> model) override;
    std::shared_ptr<cStructure> getStructure(const zemUI::IndexPath& path, RelationshipType& type) override;
    // The whole cached branch in one batch, so listeners get one record. The
    // invisible root changes nothing.
    void changeState(const zemUI::IndexPath& path, std::uint8_t mask, bool on) override;
    void getState(const zemUI::IndexPath& path, std::uint8_t& all, std::uint8_t& any) override;
    // How applyToBranch changes one structure; subclasses change states
    // their own way.
    virtual void changeStructureState(const std::shared_ptr<cStructure>& structure, std::uint8_t mask, bool on);

    using cMorphidexTableTreeDataSource::getStructure;

    // While set, state events are ignored: subclasses set it around changes
    // whose summaries they keep themselves.
    void setSuspendStateEvents(bool suspend) { suspendStateEvents = suspend; }
    bool getSuspendStateEvents() const { return suspendStateEvents; }
    const std::shared_ptr<cCacheNode>& getRoot() const { return root; }
    std::shared_ptr<cCacheNode> findNode(const zemUI::IndexPath& path) const;
    bool isStale(const cCacheNode& node) const;

protected:
    void rebuild();
    std::shared_ptr<cCacheNode> buildNode(const zemUI::IndexPath& path, const std::shared_ptr<cCacheNode>& parent);
    // Recomputes the node when it has no structure, is stale or force is
    // set, with its children first; upward goes on with the ancestors.
    void updateNode(const std::shared_ptr<cCacheNode>& node, bool upward, bool force);
    void markStale(std::shared_ptr<cCacheNode> node);
    void applyToBranch(const std::shared_ptr<cCacheNode>& node, std::uint8_t mask, bool on);
    void onStateChanged(const cMorphidexStateModelEvent& event);

    std::shared_ptr<cCacheNode> root;
    bool rebuilding = false;
    // Every node of a structure (by identity), once per place in the tree.
    std::multimap<const cStructure*, std::pair<std::shared_ptr<cStructure>, std::shared_ptr<cCacheNode>>>
        nodesByStructure;
    // One bit per node of the tree, however many places a structure has.
    std::vector<bool> staleNodes;
    bool suspendStateEvents = false;

private:
    std::shared_ptr<cCacheNode> buildNodeOf(const zemUI::IndexPath& path, const std::shared_ptr<cCacheNode>& parent,
                                            std::shared_ptr<cStructure> structure, RelationshipType type);
    std::uint64_t listenerIdentity() const;
    void leaveStateModel();
};

}  // namespace zemMorphidex
