#pragma once

#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {
class cBorderLayoutManager;
class cOverlayControlGraphicsView2D;
class cOverlayControlTableListPane;
class cSearchField;
}  // namespace zemUI

namespace Lumivor {

class cMorphidexList;
class cMorphidexListDataSource;

// The index tab's flat list of the active dataset's structures: the toggle
// columns (visible, highlighted and, while structure pins are available,
// pinned) and the names, filtered by a search field. Rows show two lines,
// the English name below, in every interface language but exactly "en".
// Owns its list and data source from construction; the pane comes with the
// peer. Held by a std::shared_ptr; main thread only.
class cMorphidexListView : public zemUI::cPanel {
public:
    zemCore::EventBase<const zemCore::cString&> titleChanged;

    // Follows KVRProperty::DisplayIds (the structure and mask identifiers).
    cMorphidexListView();
    // Leaves the store and the search field.
    ~cMorphidexListView() override;

    // The base peer, then the layout, the columns and the pane.
    void ensurePeer() override;

    // An equal title fires nothing.
    void setTitle(const zemCore::cString& title);
    const zemCore::cString& getTitle() const { return mTitle; }
    // Filters by the field's text from now on; an empty pointer clears the
    // filter.
    void setSearchField(std::shared_ptr<zemUI::cSearchField> field);

    bool isMultiLine() const { return mMultiLine; }
    const std::shared_ptr<cMorphidexList>& getList() const { return mList; }
    const std::shared_ptr<cMorphidexListDataSource>& getDataSource() const { return mDataSource; }
    const std::shared_ptr<zemUI::cOverlayControlTableListPane>& getPane() const { return mPane; }
    const std::shared_ptr<zemUI::cOverlayControlGraphicsView2D>& getGraphicsView() const { return mGraphicsView; }

private:
    void onSearchTextChanged(const zemCore::cString& text);
    void leaveSearchField();

    bool mMultiLine;
    std::shared_ptr<cMorphidexList> mList;
    std::shared_ptr<cMorphidexListDataSource> mDataSource;
    zemCore::cString mTitle;
    std::shared_ptr<zemUI::cSearchField> mSearchField;
    std::shared_ptr<zemUI::cOverlayControlTableListPane> mPane;
    std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> mGraphicsView;
};

}  // namespace Lumivor
