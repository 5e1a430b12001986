#pragma once

#include "termdb/RelationshipType.h"
#include "termdb/cRelationshipFilter.h"

#include "ui/overlay/table/cTableTreeDataSource.h"

#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemMorphidex {

class cMorphidex;
class cMorphidexStateModel;
class cMorphidexView;
class cRelationshipIndex;
class cStructure;
struct sMorphidexViewEntry;

// A term database view as the rows of a tree pane. Without roots the top
// rows are the view's entries; with roots they are the roots, each with one
// row per entry below it. Deeper rows are the children of the row's
// structure along its entry's types. Every answer walks the database afresh
// and keeps nothing; the state summaries and changes go through the
// structure state model. Main thread only.
class cMorphidexTableTreeDataSource : public zemUI::cTableTreeDataSource {
public:
    // Refuses children of the filter type that have a parent in the index,
    // and every child without an index: with the regions view a structure
    // reached through a branch is listed under its region instead.
    class cFilter : public cRelationshipFilter {
    public:
        cFilter(RelationshipType filterType, std::shared_ptr<cRelationshipIndex> index,
                std::shared_ptr<cStructure> structure);
        bool accept(const std::shared_ptr<cStructure>& child, RelationshipType type) const override;

    private:
        RelationshipType mFilterType;
    };

    // The separator goes between the interface-language name and the
    // English one.
    explicit cMorphidexTableTreeDataSource(const zemCore::cString& languageSeparator);
    ~cMorphidexTableTreeDataSource() override;

    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
    bool isEmpty() override;
    std::size_t numberOfChildren(const zemUI::IndexPath& path) override;

    virtual void setMorphidex(std::shared_ptr<cMorphidex> morphidex);
    virtual void setView(std::shared_ptr<cMorphidexView> view);
    virtual void setStateModel(std::shared_ptr<cMorphidexStateModel> model);
    // Null for the invisible root and for paths outside the tree; type
    // receives the type of the last step down and is left alone for the top
    // rows and, with roots, the entry rows.
    virtual std::shared_ptr<cStructure> getStructure(const zemUI::IndexPath& path, RelationshipType& type);
    // Switches the mask on or off for the row's whole branch; a root row
    // switches every entry below its root. Opens no batch.
    virtual void changeState(const zemUI::IndexPath& path, std::uint8_t mask, bool on);
    // The summary the icon columns show: any the OR of the branch's states,
    // all the AND of those that are not 0.
    virtual void getState(const zemUI::IndexPath& path, std::uint8_t& all, std::uint8_t& any);

    std::shared_ptr<cStructure> getStructure(const zemUI::IndexPath& path);
    void setShowIdentifiers(bool show);

    const std::shared_ptr<cMorphidex>& getMorphidex() const { return morphidex; }
    const std::shared_ptr<cMorphidexView>& getView() const { return view; }
    const std::shared_ptr<cMorphidexStateModel>& getStateModel() const { return stateModel; }
    bool getShowIdentifiers() const { return showIdentifiers; }
    const zemCore::cString& getLanguageSeparator() const { return languageSeparator; }

protected:
    static bool isRootRow(const zemUI::IndexPath& path);
    bool hasRoots() const;
    // The entry of a row below the top level (below the root rows with
    // roots); null outside the view.
    const sMorphidexViewEntry* entryOf(const zemUI::IndexPath& path) const;
    // Made per call: they hold the row's root or entry structure.
    std::shared_ptr<cRelationshipFilter> makeWalkFilter(const zemUI::IndexPath& path);
    std::shared_ptr<cRelationshipFilter> makeStateFilter(const zemUI::IndexPath& path);

    std::shared_ptr<cMorphidex> morphidex;
    std::shared_ptr<cMorphidexView> view;
    std::shared_ptr<cMorphidexStateModel> stateModel;
    bool showIdentifiers = false;
    zemCore::cString languageSeparator;
    // Rows below the top level have children even when the view shows
    // none there; set while a cache is built.
    bool showAllChildren = false;
};

}  // namespace zemMorphidex
