#include "app/views/cMorphidexListView.h"

#include "app/views/StructureColumns.h"
#include "app/views/cMorphidexList.h"
#include "app/views/cMorphidexListDataSource.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/widgets/cSearchField.h"

#include "core/cLocale.h"

#include <any>
#include <utility>
#include <vector>

namespace Lumivor {

namespace {

constexpr int kListGap = 8;
constexpr std::int32_t kMinimumRowHeight = 24;
// Unit 0 is rows: a wheel step moves four rows.
constexpr std::int32_t kWheelStepUnit = 0;
constexpr float kWheelStepRows = 4.0f;

}  // namespace

cMorphidexListView::cMorphidexListView()
    : mMultiLine(zemCore::cLocale::current().getCode() != zemCore::cString(u"en")),
      mList(std::make_shared<cMorphidexList>()),
      mDataSource(std::make_shared<cMorphidexListDataSource>(mMultiLine)) {
    mDataSource->setList(mList);
    cPropertyStore::instance().connect(KVRProperty::DisplayIds, this, [this](KVRProperty, const std::any& value) {
        mDataSource->setShowIdentifiers(value.has_value() && std::any_cast<bool>(value));
    });
}

cMorphidexListView::~cMorphidexListView() {
    cPropertyStore::instance().removeListeners(this);
    leaveSearchField();
}

void cMorphidexListView::ensurePeer() {
    cPanel::ensurePeer();
    // A container asks again only through a direct call; the pane exists
    // once.
    if (mPane) return;
    auto layout = std::make_shared<zemUI::cBorderLayoutManager>(kListGap);
    setLayoutManager(layout);

    std::vector<std::shared_ptr<zemUI::cTableColumn>> columns{makeStructureColumn(StructureColumnKind::Visible),
                                                              makeStructureColumn(StructureColumnKind::Highlighted)};
    if (cPropertyStore::instance().getBool(KVRProperty::PinsEnabled))
        columns.push_back(makeStructureColumn(StructureColumnKind::Pinned));
    columns.push_back(makeStructureColumn(StructureColumnKind::Name));

    mPane = std::make_shared<zemUI::cOverlayControlTableListPane>();
    mPane->addColumns(columns);
    mPane->setLinesPerRow(mMultiLine ? 2 : 1);
    // The toggle columns keep to their own widths, which this pane sizes
    // from their titles and pictures: widened to the widest of them, they
    // would cut names short that fit.
    mPane->setEqualColumnWidths(false);
    // The two sides of a paired structure differ only at the end of their
    // names ("... - Left", "... - Right"): cut at the end, both rows of a
    // narrow list would read the same.
    mPane->setTextCellTrimming(zemGraphics::TextTrimming::EllipsisPath);
    // The pane's index strip is its letter index, A to Z.
    mPane->setShowsIndexStrip(true);
    mPane->setShowsScrollIndicator(true);
    mPane->setScrollSnapToItem(true);
    mPane->setShowsRowSeparators(false);
    mPane->setDataSource(mDataSource);
    mPane->setMinimumRowHeight(kMinimumRowHeight);
    mPane->setWheelStep(kWheelStepUnit, kWheelStepRows);

    mGraphicsView = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(mPane);
    layout->addComponent(mGraphicsView, zemUI::cBorderLayoutManager::kCentre, kAppend);
}

void cMorphidexListView::setTitle(const zemCore::cString& title) {
    if (title == mTitle) return;
    mTitle = title;
    titleChanged.fire(mTitle);
}

void cMorphidexListView::leaveSearchField() {
    if (mSearchField) mSearchField->textChanged.disconnect(this, &cMorphidexListView::onSearchTextChanged);
}

void cMorphidexListView::setSearchField(std::shared_ptr<zemUI::cSearchField> field) {
    leaveSearchField();
    mSearchField = std::move(field);
    if (!mSearchField) {
        mDataSource->setSearchText({});
        return;
    }
    mDataSource->setSearchText(mSearchField->getText());
    mSearchField->textChanged.connect(this, &cMorphidexListView::onSearchTextChanged);
}

void cMorphidexListView::onSearchTextChanged(const zemCore::cString& text) { mDataSource->setSearchText(text); }

}  // namespace Lumivor
