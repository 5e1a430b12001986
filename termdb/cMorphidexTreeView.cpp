/*
 * Builds the anatomy tree panel in two stages. Before the peer exists, the setters only store the
 * database and the view; ensurePeer then makes the data source, hands it both, makes the columns
 * and puts the pane into a graphics view. From then on the setters also forward what they store,
 * and a non-null dataSource tells the two stages apart. The source, the columns and the insertion
 * go through virtual methods, so a subclass can replace each one while the order of steps stays
 * fixed.
 */
#include "termdb/cMorphidexTreeView.h"

#include "termdb/cMorphidexTableTreeDataSource.h"

#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"

#include <utility>
#include <vector>

namespace zemMorphidex {

cMorphidexTreeView::cMorphidexTreeView(bool multiLine)
    : languageSeparator(multiLine ? zemCore::cString(u"\r\n") : zemCore::cString(u" - ")) {}

cMorphidexTreeView::~cMorphidexTreeView() = default;

void cMorphidexTreeView::ensurePeer() {
    cPanel::ensurePeer();
    // A container asks again only through a direct call; the source and the
    // pane exist once.
    if (dataSource) return;
    // Whatever the setters stored earlier reaches the new source here, null included if they were
    // not called.
    dataSource = createDataSource();
    dataSource->setMorphidex(morphidex);
    dataSource->setView(view);

    std::vector<std::shared_ptr<zemUI::cTableColumn>> columns;
    // A subclass that raises the count must also override createColumn, which returns null for
    // every index but 0.
    const std::size_t count = getColumnCount();
    for (std::size_t i = 0; i < count; ++i) columns.push_back(createColumn(i));

    tablePane = std::make_shared<zemUI::cOverlayControlTableTreePane>();
    tablePane->setBounds({0, 0, 10, 10});
    tablePane->addColumns(columns);
    tablePane->setUniformColumnWidths(true);
    tablePane->setShowsIndexStrip(false);
    tablePane->setShowsScrollIndicator(true);
    tablePane->setScrollSnapToItem(true);
    tablePane->setShowsRoot(false);
    tablePane->setShowsRowSeparators(true);
    tablePane->setDataSource(dataSource);
    tablePane->setMinimumRowHeight(24);

    graphicsView = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(tablePane);
    addTableView(graphicsView);
}

std::size_t cMorphidexTreeView::getColumnCount() { return 1; }

std::shared_ptr<zemUI::cTableColumn> cMorphidexTreeView::createColumn(std::size_t index) {
    if (index != 0) return nullptr;
    return std::make_shared<zemUI::cTableColumn>(3, "Anatomy");
}

void cMorphidexTreeView::addTableView(std::shared_ptr<zemUI::cComponent> component) {
    insertComponent(std::move(component), kAppend);
}

std::shared_ptr<cMorphidexTableTreeDataSource> cMorphidexTreeView::createDataSource() {
    return std::make_shared<cMorphidexTableTreeDataSource>(languageSeparator);
}

void cMorphidexTreeView::setMorphidex(std::shared_ptr<cMorphidex> value) {
    // Setting the same database again does nothing, whereas setView has no such check and forwards
    // each call.
    if (value == morphidex) return;
    morphidex = std::move(value);
    if (dataSource) dataSource->setMorphidex(morphidex);
}

void cMorphidexTreeView::setView(std::shared_ptr<cMorphidexView> value) {
    view = std::move(value);
    if (dataSource) dataSource->setView(view);
}

}  // namespace zemMorphidex
