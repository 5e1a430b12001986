/*
 * Builds a stack of content pages and a column of tab buttons beside it, where a button's index in
 * mTabs is also the index of its page. ensurePeer makes three pages with their tabs; a fourth pair
 * is added when the dataset manager has prosection series, either at once or on its
 * prosectionSeriesLoaded event. Selecting a tab leads to tabSelected, which shows the matching
 * card and clears the other tabs. Pages and tabs have to be added in the same order, or a tab
 * would show another tab's page.
 */
#include "app/views/cAnatomyView.h"

#include "app/views/cAnatomyOptionPanel.h"
#include "app/views/cIndexView.h"
#include "app/views/cKVRMorphidexTreeView.h"
#include "app/views/cProsectionsView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "scenes/prosections/cProsectionSeries.h"
#include "volume/cDatasetManager.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/overlay/TemplateImageSets.h"
#include "ui/widgets/cImageToggleButton.h"

#include "core/cLocale.h"
#include "core/text/LocalizedString.h"

#include <any>
#include <climits>
#include <cstdint>
#include <functional>

namespace Lumivor {

namespace {

constexpr int kAnatomyBorderGap = 4;
constexpr int kAnatomyMinimumContentSize = 500;
constexpr int kAnatomyTabGap = 10;
constexpr int kAnatomyTabHeight = 90;
// ensurePeer inserts pages 0, 1 and 2 and pushes three tabs, so the next tab lands at index 3 of
// mTabs, the same index as this page. Another page put in before it means raising this number too.
constexpr std::size_t kAnatomyProsectionsPage = 3;
constexpr std::int32_t kAnatomyIndexText = 272;
constexpr std::int32_t kAnatomyRegionsText = 658;
constexpr std::int32_t kAnatomySystemsText = 657;
constexpr std::int32_t kAnatomyProsectionsText = 945;

// Both trees are given this function. It returns the panel as a plain component, so the collapse
// callback is wired here, while the concrete type is still known.
std::shared_ptr<zemUI::cComponent> makeTreeOptionPanel(bool searchEnabled, bool collapseEnabled,
                                                       std::function<void()> collapseRequested) {
    auto panel = std::make_shared<cAnatomyOptionPanel>(searchEnabled, collapseEnabled);
    // The tree owns the panel, so the listener goes with both.
    panel->collapseRequested.addListener(reinterpret_cast<std::uintptr_t>(panel.get()), std::move(collapseRequested));
    return panel;
}

}  // namespace

cAnatomyView::cAnatomyView() = default;

// The listeners hold a raw pointer to this view, so they are removed before it goes. The manager
// is held weakly and may be gone already; a tab can live on through a pointer taken from
// getTabButtons.
cAnatomyView::~cAnatomyView() {
    cPropertyStore::instance().removeListeners(this);
    if (const auto manager = mDatasetManager.lock())
        manager->prosectionSeriesLoaded.disconnect(this, &cAnatomyView::addProsectionsTab);
    for (const auto& tab : mTabs) tab->selectedChanged.removeListener(reinterpret_cast<std::uintptr_t>(this));
}

void cAnatomyView::ensurePeer() {
    cPanel::ensurePeer();
    // mContent doubles as the sign that the parts exist: a second call stops here and makes no
    // second set of pages, tabs or store connections.
    if (mContent) return;
    auto border = std::make_shared<zemUI::cBorderLayoutManager>(kAnatomyBorderGap);
    setLayoutManager(border);

    mContentCards = std::make_shared<zemUI::cCardLayoutManager>();
    mContent = std::make_shared<zemUI::cPanel>();
    mContent->setLayoutManager(mContentCards);
    mContent->setMinimumSize({kAnatomyMinimumContentSize, kAnatomyMinimumContentSize});
    const bool multiLine = zemCore::cLocale::current().getCode() != zemCore::cString(u"en");
    mIndexView = std::make_shared<cIndexView>();
    mContent->insertComponent(mIndexView, kAppend);
    mRegionsTree = std::make_shared<cKVRMorphidexTreeView>(KVRProperty::RegionsView, multiLine, makeTreeOptionPanel);
    mContent->insertComponent(mRegionsTree, kAppend);
    mSystemsTree = std::make_shared<cKVRMorphidexTreeView>(KVRProperty::SystemsView, multiLine, makeTreeOptionPanel);
    mContent->insertComponent(mSystemsTree, kAppend);

    // The tabs stand in the middle of the strip, between two empty panels.
    auto stripLayout = std::make_shared<zemUI::cColumnLayoutManager>(0);
    stripLayout->setDistribution(zemUI::cColumnLayoutManager::kEqualShares);
    auto strip = std::make_shared<zemUI::cPanel>();
    strip->setLayoutManager(stripLayout);
    mTabColumn = std::make_shared<zemUI::cPanel>();
    mTabLayout = std::make_shared<zemUI::cColumnLayoutManager>(kAnatomyTabGap);
    mTabColumn->setLayoutManager(mTabLayout);
    stripLayout->addComponent(std::make_shared<zemUI::cPanel>(), 0.0f, kAppend);
    stripLayout->addComponent(mTabColumn, 0.0f, kAppend);
    stripLayout->addComponent(std::make_shared<zemUI::cPanel>(), 0.0f, kAppend);

    addTab(zemCore::getLocalizedString(kAnatomyIndexText), u"IndexTemplate");
    addTab(zemCore::getLocalizedString(kAnatomyRegionsText), u"RegionsTemplate");
    addTab(zemCore::getLocalizedString(kAnatomySystemsText), u"SystemsTemplate");
    // The first tab is built already selected, before its listener is attached, so no selection
    // event has picked a card yet.
    mContentCards->setSelectedCard(0);

    // The store may hold a manager already and report it during this call, which can lead straight
    // to addProsectionsTab. The three fixed tabs must therefore exist by now, or the Prosections
    // tab would take a lower index than its page.
    cPropertyStore::instance().connect(KVRProperty::DatasetManager, this, [this](KVRProperty, const std::any& value) {
        if (!value.has_value()) return;
        followDatasetManager(std::any_cast<std::shared_ptr<cDatasetManager>>(value));
    });

    border->addComponent(mContent, zemUI::cBorderLayoutManager::kCentre, kAppend);
    border->addComponent(strip, zemUI::cBorderLayoutManager::kLeft, kAppend);
}

void cAnatomyView::followDatasetManager(const std::shared_ptr<cDatasetManager>& manager) {
    if (const auto old = mDatasetManager.lock()) old->prosectionSeriesLoaded.disconnect(this, &cAnatomyView::addProsectionsTab);
    // Stored before the series are looked at, because addProsectionsTab reads them through
    // mDatasetManager.
    mDatasetManager = manager;
    if (!manager) return;
    // With series already present the load event may have fired before this view could listen, so
    // the tab is added directly instead of waiting for it.
    if (manager->getProsectionSeries().empty())
        manager->prosectionSeriesLoaded.connect(this, &cAnatomyView::addProsectionsTab);
    else
        addProsectionsTab();
}

void cAnatomyView::addTab(const zemCore::cString& title, const char16_t* imageName) {
    auto tab = std::make_shared<zemUI::cImageToggleButton>(title, mTabs.empty());
    tab->setImageSet(zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(imageName)));
    tab->setBordered(false);
    tab->setTextLocation(zemUI::TextLocation::Below);
    // A click selects an unselected tab and never deselects the selected one.
    tab->setToggleMode(zemUI::cToggleButton::kClickSelects);
    tab->setMinimumSize({0, kAnatomyTabHeight});
    tab->setMaximumSize({INT_MAX, kAnatomyTabHeight});
    // A raw pointer, because a shared one captured by a listener inside the tab's own event would
    // keep the tab alive for good.
    const zemUI::cImageToggleButton* self = tab.get();
    tab->selectedChanged.addListener(reinterpret_cast<std::uintptr_t>(this), [this, self](bool selected) {
        if (selected) tabSelected(*self);
    });
    mTabLayout->addComponent(tab, 0.0f, kAppend);
    mTabs.push_back(std::move(tab));
}

// Clearing another tab fires its selectedChanged with false, which the listener from addTab
// ignores, so the loop does not start itself again. If tab 1 is picked while tab 0 is selected,
// the loop clears tab 0, shows card 1 and leaves the later tabs unselected.
void cAnatomyView::tabSelected(const zemUI::cImageToggleButton& tab) {
    for (std::size_t i = 0; i < mTabs.size(); ++i) {
        if (mTabs[i].get() == &tab)
            mContentCards->setSelectedCard(i);
        else
            mTabs[i]->setSelected(false);
    }
}

void cAnatomyView::addProsectionsTab() {
    // An existing view stops a second page when the event comes again, and without mContent there
    // is nowhere to insert one.
    if (mProsectionsView || !mContent) return;
    mProsectionsView = std::make_shared<cProsectionsView>();
    mContent->insertComponent(mProsectionsView, kAnatomyProsectionsPage);
    addTab(zemCore::getLocalizedString(kAnatomyProsectionsText), u"ProsectionsTemplate");
    std::vector<std::shared_ptr<zemVolumeApp::cProsectionSeries>> series;
    // Entries that are not of the wanted series type fail the cast and are left out. With no
    // manager or no matching entry, the view is handed an empty list.
    if (const auto manager = mDatasetManager.lock())
        for (const auto& each : manager->getProsectionSeries())
            if (auto built = std::dynamic_pointer_cast<zemVolumeApp::cProsectionSeries>(each))
                series.push_back(std::move(built));
    mProsectionsView->setProsectionSeries(series);
}

}  // namespace Lumivor
