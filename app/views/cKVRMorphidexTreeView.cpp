/*
 * Shows the structure tree with flag columns beside the names and keeps it on the current dataset.
 * The view listens to the property store and passes the state model and the identifier setting to
 * its data source, while the data source listens for the dataset and the highlight colour itself.
 * Both share one order of column kinds, fixed in the constructor, which turns a column number into
 * a flag bit. Listeners can run before the data source exists, so the view remembers the model and
 * ensurePeer hands it on later.
 */
#include "app/views/cKVRMorphidexTreeView.h"

#include "app/core/cPropertyStore.h"

#include "scenes/pins/cMorphidexPinSet.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableColumn.h"

#include <any>
#include <cassert>
#include <optional>
#include <utility>

namespace Lumivor {

namespace {

using zemMorphidex::cColorTable;

constexpr int kTreeGap = 8;

// An empty value stands for no dataset and gives null; a value of another type makes any_cast
// throw.
std::shared_ptr<cLumivorDataset> datasetOf(const std::any& value) {
    return value.has_value() ? std::any_cast<std::shared_ptr<cLumivorDataset>>(value) : nullptr;
}

}  // namespace

// The tree view

cKVRMorphidexTreeView::cKVRMorphidexTreeView(KVRProperty viewProperty, bool multiLine,
                                             OptionPanelMaker makeOptionPanel)
    : cMorphidexTreeView(multiLine), mViewProperty(viewProperty), mMakeOptionPanel(std::move(makeOptionPanel)) {
    assert(mMakeOptionPanel && "the anatomy view hands in the maker of its option panel");
    cPropertyStore& store = cPropertyStore::instance();
    mColumnKinds = {StructureColumnKind::Visible, StructureColumnKind::Highlighted};
    // Read once, so the columns do not change during the tree's life. With pins the name is column
    // 3, without them it is column 2.
    if (store.getBool(KVRProperty::PinsEnabled)) mColumnKinds.push_back(StructureColumnKind::Pinned);
    mColumnKinds.push_back(StructureColumnKind::Name);

    store.connectMany({KVRProperty::ActiveDataset, mViewProperty}, this,
                      [this](KVRProperty property, const std::any& value) {
                          if (property == KVRProperty::ActiveDataset) {
                              const auto dataset = datasetOf(value);
                              setStateModel(dataset ? dataset->getStateModel() : nullptr);
                          } else {
                              setView(cPropertyStore::instance().getMorphidexView(mViewProperty));
                          }
                      });
    store.connect(KVRProperty::DisplayIds, this, [this](KVRProperty, const std::any& value) {
        // Before the first ensurePeer there is no data source to tell; ensurePeer reads the
        // property again for that case.
        if (dataSource) dataSource->setShowIdentifiers(value.has_value() && std::any_cast<bool>(value));
    });
}

// The listeners capture this, so they must be gone before the object is.
cKVRMorphidexTreeView::~cKVRMorphidexTreeView() { cPropertyStore::instance().removeListeners(this); }

void cKVRMorphidexTreeView::setStateModel(std::shared_ptr<zemMorphidex::cMorphidexStateModel> model) {
    if (model == mStateModel) return;
    // Kept even while there is no data source, so that ensurePeer can pass it on. A null model
    // clears the tree's content as well.
    mStateModel = std::move(model);
    setMorphidex(mStateModel ? mStateModel->getMorphidex() : nullptr);
    if (dataSource) dataSource->setStateModel(mStateModel);
}

std::shared_ptr<zemUI::cTableColumn> cKVRMorphidexTreeView::createColumn(std::size_t index) {
    if (index >= mColumnKinds.size()) return nullptr;
    return makeStructureColumn(mColumnKinds[index]);
}

void cKVRMorphidexTreeView::addTableView(std::shared_ptr<zemUI::cComponent> view) {
    mLayout->addComponent(std::move(view), zemUI::cBorderLayoutManager::kCentre, kAppend);
}

std::shared_ptr<zemMorphidex::cMorphidexTableTreeDataSource> cKVRMorphidexTreeView::createDataSource() {
    // The source gets a copy of the column kinds, so a column number means the same there as in
    // createColumn.
    return std::make_shared<cKVRDataSource>(getLanguageSeparator(), mColumnKinds);
}

void cKVRMorphidexTreeView::ensurePeer() {
    // addTableView uses mLayout without a check, so the layout must stand before the base class
    // builds the table.
    if (!mLayout) {
        mLayout = std::make_shared<zemUI::cBorderLayoutManager>(kTreeGap);
        setLayoutManager(mLayout);
    }
    const bool hadSource = dataSource != nullptr;
    cMorphidexTreeView::ensurePeer();
    // A data source from an earlier call means the rest is done; going on would add a second
    // option panel.
    if (hadSource) return;
    // A tree first shown after a dataset became current shows its flags at
    // once rather than at the next change of dataset.
    if (mStateModel) dataSource->setStateModel(mStateModel);

    // The tree holds the panel and the panel's callback reaches the tree, so a strong pointer here
    // could keep both alive for good. shared_from_this also needs the tree to be owned by a
    // std::shared_ptr already.
    const std::weak_ptr<cKVRMorphidexTreeView> weakSelf =
        std::static_pointer_cast<cKVRMorphidexTreeView>(shared_from_this());
    mOptionPanel = mMakeOptionPanel(false, true, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->collapseToTopRows();
    });
    mLayout->addComponent(mOptionPanel, zemUI::cBorderLayoutManager::kTop, kAppend);

    const std::any& ids = cPropertyStore::instance().valueSlot(KVRProperty::DisplayIds);
    if (ids.has_value()) dataSource->setShowIdentifiers(std::any_cast<bool>(ids));
}

void cKVRMorphidexTreeView::collapseToTopRows() {
    if (tablePane) tablePane->collapseIndexPath(zemUI::IndexPath::rootPath, true);
}

// The data source

cKVRMorphidexTreeView::cKVRDataSource::cKVRDataSource(const zemCore::cString& languageSeparator,
                                                      std::vector<StructureColumnKind> columnKinds)
    : cMorphidexCachedTableTreeDataSource(languageSeparator),
      mColumnKinds(std::move(columnKinds)),
      mHighlightColor(cColorTable::noColor) {
    cPropertyStore& store = cPropertyStore::instance();
    store.connect(KVRProperty::HighlightColor, this, [this](KVRProperty, const std::any& value) {
        mHighlightColor = value.has_value() ? std::any_cast<zemMath::Color4<unsigned char>>(value) : cColorTable::noColor;
    });
    store.connect(KVRProperty::ActiveDataset, this,
                  [this](KVRProperty, const std::any& value) { mDataset = datasetOf(value); });
}

cKVRMorphidexTreeView::cKVRDataSource::~cKVRDataSource() { cPropertyStore::instance().removeListeners(this); }

std::optional<StructureColumnKind> cKVRMorphidexTreeView::cKVRDataSource::kindOfColumn(std::int32_t column) const {
    // The sign is tested before the cast, because a negative column would turn into a huge index.
    if (column < 0 || static_cast<std::size_t>(column) >= mColumnKinds.size()) return std::nullopt;
    return mColumnKinds[static_cast<std::size_t>(column)];
}

std::uint8_t cKVRMorphidexTreeView::cKVRDataSource::stateBitOfColumn(std::int32_t column) const {
    // A column out of range is treated like the name column and gets bit 0, which matches no flag,
    // so callers need no range check.
    switch (kindOfColumn(column).value_or(StructureColumnKind::Name)) {
        case StructureColumnKind::Visible: return 2;
        case StructureColumnKind::Highlighted: return 4;
        case StructureColumnKind::Pinned: return 8;
        case StructureColumnKind::Name: return 0;
    }
    return 0;
}

zemCore::cString cKVRMorphidexTreeView::cKVRDataSource::getText(const zemUI::IndexPath& path, std::int32_t column) {
    // An empty optional also differs from Name, so flag columns and columns out of range both give
    // empty text.
    if (kindOfColumn(column) != StructureColumnKind::Name) return {};
    return cMorphidexCachedTableTreeDataSource::getText(path, column);
}

std::int32_t cKVRMorphidexTreeView::cKVRDataSource::getToggleState(const zemUI::IndexPath& path,
                                                                   std::int32_t column) {
    const std::uint8_t bit = stateBitOfColumn(column);
    std::uint8_t all = 0;
    std::uint8_t any = 0;
    getState(path, all, any);
    // Gives 1 when the whole row has the flag, 2 when part of it does, else 0. For bit 4, all = 2
    // and any = 6 gives 2, while all = 6 gives 1. The name column's bit 0 gives 0.
    return (all & bit) ? 1 : (any & bit) ? 2 : 0;
}

void cKVRMorphidexTreeView::cKVRDataSource::setToggleState(std::int32_t state, const zemUI::IndexPath& path,
                                                           std::int32_t column) {
    // Any state but 0 switches the flag on, the mixed state 2 included. A column without a flag
    // changes nothing, though contentChanged still fires.
    if (const std::uint8_t bit = stateBitOfColumn(column)) changeState(path, bit, state != 0);
    contentChanged.fire();
}

bool cKVRMorphidexTreeView::cKVRDataSource::canSelectRow(const zemUI::IndexPath& path) {
    std::uint8_t all = 0;
    std::uint8_t any = 0;
    getState(path, all, any);
    // One flag of whatever kind, anywhere in the row's part of the tree, is enough; a row with
    // none cannot be selected.
    return any != 0;
}

bool cKVRMorphidexTreeView::cKVRDataSource::hasDatasetPinBelow(const zemMorphidex::cCacheNode& node) const {
    // Uses mDataset unchecked, so the caller tests it first, as isCellEnabled does.
    const auto pins = std::dynamic_pointer_cast<zemVolumeApp::cMorphidexPinSet>(mDataset->getDatasetPins());
    if (!pins) return false;
    // Depth first without recursion: a deep region must not run the stack
    // out.
    std::vector<const zemMorphidex::cCacheNode*> pending{&node};
    while (!pending.empty()) {
        const zemMorphidex::cCacheNode* each = pending.back();
        pending.pop_back();
        // A node without a structure is passed over, but its children are still searched. The
        // first pin found ends the search.
        if (each->structure && pins->getPinForStructure(each->structure->getIdentifier())) return true;
        // Pushed in reverse so that the first child is popped first: for children A and B, B goes
        // in, then A, and A is visited next.
        for (auto child = each->children.rbegin(); child != each->children.rend(); ++child)
            pending.push_back(child->get());
    }
    return false;
}

bool cKVRMorphidexTreeView::cKVRDataSource::isCellEnabled(const zemUI::IndexPath& path, std::int32_t column) {
    if (kindOfColumn(column) != StructureColumnKind::Pinned) return true;
    // A pin cell needs a dataset with pins, and a pin on the row's own structure or on one below
    // it; cells of the other kinds stay enabled.
    if (!mDataset || !mDataset->getDatasetPins()) return false;
    const auto node = findNode(path);
    return node && hasDatasetPinBelow(*node);
}

void cKVRMorphidexTreeView::cKVRDataSource::changeStructureState(
    const std::shared_ptr<zemMorphidex::cStructure>& structure, std::uint8_t mask, bool on) {
    // Mask bit 4 is the highlight flag. Without a dataset, state model or colour table the colour
    // step is skipped and the flag change still goes through.
    if ((mask & 4) && mDataset && mDataset->getStateModel() && mDataset->getColorTable()) {
        const std::uint16_t object = mDataset->getStateModel()->getObjectIdForStructure(structure);
        // Object 0 means the structure has no object of its own here, so there is no entry to
        // colour.
        if (object != 0) {
            cColorTable& table = *mDataset->getColorTable();
            // With noColor chosen the structure gets the colour the table returns for it;
            // otherwise it gets the chosen highlight colour.
            const zemMath::Color4<unsigned char> color =
                mHighlightColor == cColorTable::noColor ? table.getColor(object, true) : mHighlightColor;
            table.setCustomColor(object, color);
        }
    }
    // Called after the colour is stored, so code that reacts to the flag change finds the new
    // colour in the table.
    cMorphidexCachedTableTreeDataSource::changeStructureState(structure, mask, on);
}

}  // namespace Lumivor
