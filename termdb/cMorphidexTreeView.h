#pragma once

#include "ui/widgets/cPanel.h"

#include "core/text/cString.h"

#include <cstddef>
#include <memory>

namespace zemUI {
class cComponent;
class cOverlayControlGraphicsView2D;
class cOverlayControlTableTreePane;
class cTableColumn;
}  // namespace zemUI

namespace zemMorphidex {

class cMorphidex;
class cMorphidexTableTreeDataSource;
class cMorphidexView;

// The anatomy tree panel: a tree pane in an overlay view, fed by a term
// database data source. Until the panel has its peer it only keeps the
// database and the view; the source, the columns and the pane are made with
// the peer and follow every later change. Subclasses choose the source, the
// columns and where the pane goes. Held by a std::shared_ptr; main thread
// only.
class cMorphidexTreeView : public zemUI::cPanel {
public:
    // Multi-line rows put the English name on a line of its own below the
    // interface-language name.
    explicit cMorphidexTreeView(bool multiLine);
    ~cMorphidexTreeView() override;

    // The panel's own peer, then the source and the pane in a view of their
    // own.
    void ensurePeer() override;

    virtual std::size_t getColumnCount();
    // Column 0 is the tree column; there is no other.
    virtual std::shared_ptr<zemUI::cTableColumn> createColumn(std::size_t index);
    virtual void addTableView(std::shared_ptr<zemUI::cComponent> view);
    virtual std::shared_ptr<cMorphidexTableTreeDataSource> createDataSource();

    void setMorphidex(std::shared_ptr<cMorphidex> morphidex);
    // Passed on even when it is the view shown, which reloads the tree.
    void setView(std::shared_ptr<cMorphidexView> view);

    const std::shared_ptr<cMorphidexTableTreeDataSource>& getDataSource() const { return dataSource; }
    const std::shared_ptr<zemUI::cOverlayControlTableTreePane>& getTablePane() const { return tablePane; }
    const std::shared_ptr<zemUI::cOverlayControlGraphicsView2D>& getGraphicsView() const { return graphicsView; }
    const zemCore::cString& getLanguageSeparator() const { return languageSeparator; }

protected:
    std::shared_ptr<cMorphidexTableTreeDataSource> dataSource;
    zemCore::cString languageSeparator;
    std::shared_ptr<cMorphidex> morphidex;
    std::shared_ptr<cMorphidexView> view;
    std::shared_ptr<zemUI::cOverlayControlTableTreePane> tablePane;
    std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> graphicsView;
};

}  // namespace zemMorphidex
