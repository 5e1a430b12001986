#pragma once

#include "ui/widgets/cPanel.h"

#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemUI {
class cCardLayoutManager;
class cColumnLayoutManager;
class cImageToggleButton;
}  // namespace zemUI

namespace Lumivor {

class cDatasetManager;
class cIndexView;
class cKVRMorphidexTreeView;
class cProsectionsView;

// The anatomy panel of the main window: one of its pages (Index, Regions,
// Systems and, once the dataset manager knows its prosection series,
// Prosections) beside a column of 90-high tab buttons on its left. A tab
// selects its page and stays selected when clicked again. The trees are
// multi-line unless the interface language is exactly "en". The parts come
// with the peer, once. Held by a std::shared_ptr; main thread only.
class cAnatomyView : public zemUI::cPanel {
public:
    cAnatomyView();
    // Leaves the property store and the dataset manager.
    ~cAnatomyView() override;

    // The base peer, then the pages and the tabs.
    void ensurePeer() override;
    // Page 3 and its tab, with the dataset manager's series; once.
    void addProsectionsTab();

    const std::vector<std::shared_ptr<zemUI::cImageToggleButton>>& getTabButtons() const { return mTabs; }
    const std::shared_ptr<zemUI::cCardLayoutManager>& getContentCards() const { return mContentCards; }
    const std::shared_ptr<cIndexView>& getIndexView() const { return mIndexView; }
    const std::shared_ptr<cKVRMorphidexTreeView>& getRegionsTree() const { return mRegionsTree; }
    const std::shared_ptr<cKVRMorphidexTreeView>& getSystemsTree() const { return mSystemsTree; }
    const std::shared_ptr<cProsectionsView>& getProsectionsView() const { return mProsectionsView; }

private:
    void addTab(const zemCore::cString& title, const char16_t* imageName);
    void tabSelected(const zemUI::cImageToggleButton& tab);
    void followDatasetManager(const std::shared_ptr<cDatasetManager>& manager);

    std::vector<std::shared_ptr<zemUI::cImageToggleButton>> mTabs;
    std::shared_ptr<cIndexView> mIndexView;
    std::shared_ptr<cKVRMorphidexTreeView> mRegionsTree;
    std::shared_ptr<cKVRMorphidexTreeView> mSystemsTree;
    std::shared_ptr<cProsectionsView> mProsectionsView;
    std::shared_ptr<zemUI::cPanel> mContent;
    std::shared_ptr<zemUI::cCardLayoutManager> mContentCards;
    std::shared_ptr<zemUI::cPanel> mTabColumn;
    std::shared_ptr<zemUI::cColumnLayoutManager> mTabLayout;
    std::weak_ptr<cDatasetManager> mDatasetManager;
};

}  // namespace Lumivor
