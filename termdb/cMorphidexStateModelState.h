#pragma once

#include "termdb/StructureIdentifierMap.h"

#include "core/cErrorProducer.h"
#include "core/math/RigidBodyTransformT.h"
#include "host/text/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zemMorphidex {

class cMorphidex;
class cMorphidexStateModel;

// The structure part of a saved view (a bookmark, a share, a classroom
// update): which structures are shown, hidden, highlighted and pinned, the
// identified dataset pins and the moved structure models. Captured in
// compact form: down the part-of tree a structure is written only where its
// state differs from the parent that covers it, and a uniform subtree once at
// its top. Copyable; main thread only.
class cMorphidexStateModelState : public zemCore::cErrorProducer {
public:
    using Transforms = std::map<std::uint16_t, zemMath::RigidBodyTransformT<float>>;

    cMorphidexStateModelState();
    cMorphidexStateModelState(const cMorphidexStateModelState& other) = default;
    cMorphidexStateModelState& operator=(const cMorphidexStateModelState& other) = default;
    ~cMorphidexStateModelState() override;

    // Refills the four structure lists from the model; pins and transforms
    // stay. Nothing for a null model.
    void capture(const std::shared_ptr<cMorphidexStateModel>& model);
    // Sets the model's states from the four lists inside one batch, so that
    // listeners get one record: everything present is hidden first, then
    // each saved state passes down the part-of tree to the structures below
    // it that the lists do not name. A saved id of 15,000 or more is skipped
    // with a suppressed error. Nothing for a null model or one without an
    // object model.
    void apply(const std::shared_ptr<cMorphidexStateModel>& model);

    // The "anatomy" object of the current state format: each non-empty list
    // and the transforms ({"<structure id>": {"rotation", "translation"}}).
    json11::Json toJson() const;
    // Replaces everything from such an object; missing members give empty
    // lists, malformed numbers 0.
    void fromJson(const json11::Json& json);
    // Replaces everything from the "anatomy" object of the oldest format:
    // "visible", "highlighted" and "hidden" each with "left", "right" and
    // "unilateral" arrays of version-5 ids, translated through the map and
    // kept by side. A translated id the database lacks is reported as a
    // suppressed error; an id the map lacks is dropped silently.
    void fromJsonVersion1(const json11::Json& json, const std::shared_ptr<cMorphidex>& database,
                          const StructureIdentifierMap& structureMap);

    std::vector<std::uint16_t>& getIdentifiedPins() { return mIdentifiedPins; }
    const std::vector<std::uint16_t>& getIdentifiedPins() const { return mIdentifiedPins; }
    Transforms& getTransforms() { return mTransforms; }
    const Transforms& getTransforms() const { return mTransforms; }

private:
    void clear();

    std::vector<std::uint16_t> mVisible;
    std::vector<std::uint16_t> mHighlighted;
    std::vector<std::uint16_t> mHidden;
    std::vector<std::uint16_t> mPinned;
    std::vector<std::uint16_t> mIdentifiedPins;
    Transforms mTransforms;
};

}  // namespace zemMorphidex
