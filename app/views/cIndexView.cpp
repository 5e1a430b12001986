/*
 * Fills the page on the first ensurePeer, with the option panel on top and the list in the centre,
 * and hands the panel's search field to the list, so that searching needs no further code here.
 */
#include "app/views/cIndexView.h"

#include "app/views/cAnatomyOptionPanel.h"
#include "app/views/cMorphidexListView.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/widgets/cSearchField.h"

#include "core/text/LocalizedString.h"

#include <cstdint>

namespace Lumivor {

namespace {

constexpr int kIndexGap = 8;
constexpr std::int32_t kAllStructuresText = 274;

}  // namespace

cIndexView::cIndexView() = default;

cIndexView::~cIndexView() = default;

void cIndexView::ensurePeer() {
    cPanel::ensurePeer();
    // The list also serves as the mark that the page is built, so a later call adds no second set
    // of parts.
    if (mListView) return;
    auto layout = std::make_shared<zemUI::cBorderLayoutManager>(kIndexGap);
    setLayoutManager(layout);
    mListView = std::make_shared<cMorphidexListView>();
    mListView->setTitle(zemCore::getLocalizedString(kAllStructuresText));
    mOptionPanel = std::make_shared<cAnatomyOptionPanel>(true, false);
    // Added while this page has its peer, the panel builds its parts, the
    // search field among them, at once.
    layout->addComponent(mOptionPanel, zemUI::cBorderLayoutManager::kTop, kAppend);
    mListView->setSearchField(mOptionPanel->getSearchField());
    auto centre = std::make_shared<zemUI::cPanel>();
    centre->insertComponent(mListView, kAppend);
    layout->addComponent(centre, zemUI::cBorderLayoutManager::kCentre, kAppend);
}

}  // namespace Lumivor
