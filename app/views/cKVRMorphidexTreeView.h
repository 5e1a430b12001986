#pragma once

#include "app/views/StructureColumns.h"

#include "app/core/KVRProperty.h"

#include "termdb/cMorphidexCachedTableTreeDataSource.h"
#include "termdb/cMorphidexTreeView.h"

#include "core/math/Color4.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zemMorphidex {
class cMorphidexStateModel;
}
namespace zemUI {
class cBorderLayoutManager;
class cComponent;
}  // namespace zemUI

namespace Lumivor {

class cLumivorDataset;

// The Regions or Systems tree of the anatomy view: the term database's tree
// panel with the visible, highlighted and (while structure pins are available
// at construction) pinned toggles before the names, following the current
// dataset (KVRProperty::ActiveDataset), its arrangement (the view property,
// KVRProperty::RegionsView or SystemsView) and the identifiers option
// (KVRProperty::DisplayIds), with the anatomy option panel above
// it. Held by a std::shared_ptr; main thread only.
class cKVRMorphidexTreeView : public zemMorphidex::cMorphidexTreeView {
public:
    // Makes the option panel the tree puts above itself, with search and
    // collapse as asked; the panel calls collapseRequested when its collapse
    // button is pressed. The anatomy view's side hands it in.
    using OptionPanelMaker = std::function<std::shared_ptr<zemUI::cComponent>(
        bool searchEnabled, bool collapseEnabled, std::function<void()> collapseRequested)>;

    // The tree's data source: the state columns by kind over each row's branch,
    // one batch per click, the highlight colour as custom colour on and off,
    // and pinned cells enabled only over dataset pins. Follows
    // KVRProperty::HighlightColor and KVRProperty::ActiveDataset under its own
    // identity from its creation on.
    class cKVRDataSource : public zemMorphidex::cMorphidexCachedTableTreeDataSource {
    public:
        cKVRDataSource(const zemCore::cString& languageSeparator, std::vector<StructureColumnKind> columnKinds);
        // Leaves the store.
        ~cKVRDataSource() override;

        zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
        std::int32_t getToggleState(const zemUI::IndexPath& path, std::int32_t column) override;
        void setToggleState(std::int32_t state, const zemUI::IndexPath& path, std::int32_t column) override;
        bool canSelectRow(const zemUI::IndexPath& path) override;
        bool isCellEnabled(const zemUI::IndexPath& path, std::int32_t column) override;
        // Highlighting on or off sets the highlight colour (or, under the
        // no-colour value, the object's default colour) as custom colour
        // first.
        void changeStructureState(const std::shared_ptr<zemMorphidex::cStructure>& structure, std::uint8_t mask,
                                  bool on) override;

    private:
        // Empty past the columns.
        std::optional<StructureColumnKind> kindOfColumn(std::int32_t column) const;
        // The kind's state bit; 0 for the names and past the columns.
        std::uint8_t stateBitOfColumn(std::int32_t column) const;
        bool hasDatasetPinBelow(const zemMorphidex::cCacheNode& node) const;

        // Copied from the view, which may go before the pane lets go of
        // this source.
        std::vector<StructureColumnKind> mColumnKinds;
        zemMath::Color4<unsigned char> mHighlightColor;
        std::shared_ptr<cLumivorDataset> mDataset;
    };

    cKVRMorphidexTreeView(KVRProperty viewProperty, bool multiLine, OptionPanelMaker makeOptionPanel);
    // Leaves the store.
    ~cKVRMorphidexTreeView() override;

    // The border layout, the base set-up (which hands the source the stored
    // state model too), then the option panel above the tree.
    void ensurePeer() override;

    std::size_t getColumnCount() override { return mColumnKinds.size(); }
    std::shared_ptr<zemUI::cTableColumn> createColumn(std::size_t index) override;
    void addTableView(std::shared_ptr<zemUI::cComponent> view) override;
    std::shared_ptr<zemMorphidex::cMorphidexTableTreeDataSource> createDataSource() override;

    // The model and its database; nothing for the model it has.
    void setStateModel(std::shared_ptr<zemMorphidex::cMorphidexStateModel> model);
    const std::shared_ptr<zemMorphidex::cMorphidexStateModel>& getStateModel() const { return mStateModel; }
    const std::vector<StructureColumnKind>& getColumnKinds() const { return mColumnKinds; }
    const std::shared_ptr<zemUI::cComponent>& getOptionPanel() const { return mOptionPanel; }

private:
    void collapseToTopRows();

    KVRProperty mViewProperty;
    OptionPanelMaker mMakeOptionPanel;
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> mStateModel;
    std::vector<StructureColumnKind> mColumnKinds;
    std::shared_ptr<zemUI::cBorderLayoutManager> mLayout;
    std::shared_ptr<zemUI::cComponent> mOptionPanel;
};

}  // namespace Lumivor
