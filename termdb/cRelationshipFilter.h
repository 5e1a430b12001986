#pragma once

#include "termdb/RelationshipType.h"

#include <functional>
#include <memory>

namespace zemMorphidex {

class cRelationshipIndex;
class cStructure;

// Decides which children a walk admits: with an index, only the children
// that have the filter's structure among their parents in that index; with
// none, every child. Made by a tree, list or walk for its own use; called
// through accept only, from any thread that walks.
class cRelationshipFilter {
public:
    cRelationshipFilter(std::shared_ptr<cRelationshipIndex> index, std::shared_ptr<cStructure> structure);
    virtual ~cRelationshipFilter();

    // False for a null child; true without an index; else whether the
    // filter's structure (this very object) is one of the child's parents.
    // The type is not looked at here.
    virtual bool accept(const std::shared_ptr<cStructure>& child, RelationshipType type) const;

    const std::shared_ptr<cRelationshipIndex>& getIndex() const { return mIndex; }
    const std::shared_ptr<cStructure>& getStructure() const { return mStructure; }

private:
    std::shared_ptr<cRelationshipIndex> mIndex;
    std::shared_ptr<cStructure> mStructure;
};

// A filter whose function has the last word: it is given the filter, the
// child, the type and the base filter's verdict, and may keep or overrule it.
class cCustomRelationshipFilter : public cRelationshipFilter {
public:
    using Function =
        std::function<bool(const cRelationshipFilter&, std::shared_ptr<cStructure>, RelationshipType, bool)>;

    cCustomRelationshipFilter(std::shared_ptr<cRelationshipIndex> index, std::shared_ptr<cStructure> structure,
                              Function function);

    // An empty function throws std::bad_function_call.
    bool accept(const std::shared_ptr<cStructure>& child, RelationshipType type) const override;

private:
    Function mFunction;
};

}  // namespace zemMorphidex
