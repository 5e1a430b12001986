/*
 * Holds the touch template's state, which is its flags and the one expanded cross-section area,
 * and turns each change into a new layout. setFlags, applyViewState, expandView and collapseView
 * store the new value first and then call the UI manager's relayout, which comes back through
 * deactivate and activate to cTouchLayoutManager. prepare must have filled mViews before the first
 * activation inserts the views into the panel. Auxiliary areas are translated to their main twins
 * before they are compared or stored as the expansion.
 */
#include "app/core/cTouchViewTemplate.h"

#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cUIManager.h"

#include "scenes/cCrossSectionView.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"

#include "ui/cContainer.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/windows/cFrame.h"

#include <utility>

namespace Lumivor {

namespace {

constexpr std::int32_t kTouchKind = 6;
constexpr int kTouchGap = 6;

// The one expanded view of the process: a main cross-section area or none.
std::shared_ptr<zemUI::cComponent>& expandedView() {
    // Shared by every instance through the returned reference, which setExpandedView assigns to.
    // The pointer keeps the area alive until the expansion is cleared.
    static std::shared_ptr<zemUI::cComponent> view;
    return view;
}

void repaintUnless(const std::shared_ptr<zemUI::cComponent>& view, const std::shared_ptr<zemUI::cComponent>& except) {
    if (view && view != except) view->repaintNow(false);
}

}  // namespace

cTouchViewTemplate::cTouchViewTemplate(std::shared_ptr<zemUI::cFrame> mainWindow,
                                       std::shared_ptr<zemUI::cContainer> panel)
    : cViewTemplate(std::move(mainWindow), std::move(panel), kTouchKind) {}

cTouchViewTemplate::~cTouchViewTemplate() = default;

bool cTouchViewTemplate::activate(cUIManager& manager, bool keep) {
    if (!cViewTemplate::activate(manager, keep)) return false;
    getMainWindow()->setBackgroundColor(zemMath::Color4<unsigned char>(25, 25, 25, 255));
    const std::shared_ptr<zemUI::cContainer>& panel = getPanel();
    // The layout manager found on the panel is the sign that the views were inserted earlier, so
    // only the first activation inserts them; deactivate leaves both in place for this.
    auto layout = std::dynamic_pointer_cast<cTouchLayoutManager>(panel->getLayoutManager());
    if (!layout) {
        layout = std::make_shared<cTouchLayoutManager>(*this, kTouchGap);
        panel->setLayoutManager(layout);
        for (const auto* view : {&mViews.axial, &mViews.sagittal, &mViews.coronal, &mViews.dissection, &mViews.lesson,
                                 &mViews.prosection, &mViews.auxAxial, &mViews.auxSagittal, &mViews.auxCoronal})
            panel->insertComponent(*view, zemUI::cContainer::kAppend);
    }
    layout->updateMaximumSize();
    layout->updateMinimumSize();
    layout->updatePreferredSize();
    // A relayout of the UI manager reaches the new flags, expansion or prosection through this
    // call.
    layout->layoutContainer();
    return true;
}

bool cTouchViewTemplate::deactivate(cUIManager&, bool) { return true; }

void cTouchViewTemplate::repaintViewsExcept(const std::shared_ptr<zemUI::cComponent>& except) {
    cApplicationParts& parts = getApplicationParts();
    if (mViews.dissection) repaintUnless(parts.getModelSceneView(*mViews.dissection), except);
    for (const auto* area : {&mViews.axial, &mViews.sagittal, &mViews.coronal})
        if (*area) repaintUnless(parts.getCrossSectionView(**area), except);
    if (mViews.prosection) repaintUnless(parts.getProsectionSceneView(*mViews.prosection), except);
}

// Flags 15 become 14 with one colour volume, and a later dataset with two does not bring the bit
// back. The caller lays out afterwards, as cUIManager does with relayout(true).
void cTouchViewTemplate::datasetChanged() {
    const std::shared_ptr<cLumivorDataset> dataset = activeDataset();
    if (dataset && dataset->getColorVolumeCount() < 2 && (mFlags & kTouchAuxiliaryViews) != 0)
        mFlags &= ~kTouchAuxiliaryViews;
}

// Works on the manager passed in, because the first activation runs inside the UI manager's
// constructor. The keys 5, 6 and 7 are those cUIManager::makeAreas gives the auxiliary areas.
bool cTouchViewTemplate::prepare(cUIManager& manager) {
    if (isPrepared()) return true;
    setPrepared();
    mViews.lesson = manager.getLessonComponent();
    mViews.dissection = manager.getDissectionArea();
    mViews.axial = manager.getAxialArea();
    mViews.coronal = manager.getCoronalArea();
    mViews.sagittal = manager.getSagittalArea();
    mViews.prosection = manager.getProsectionArea();
    mViews.auxAxial = manager.getCrossSectionArea(5);
    mViews.auxCoronal = manager.getCrossSectionArea(6);
    mViews.auxSagittal = manager.getCrossSectionArea(7);
    return true;
}

void cTouchViewTemplate::setFlags(TouchViewType flags) {
    if (flags == mFlags) return;
    mFlags = flags;
    relayoutThroughManager(false);
    flagsChanged.fire(flags);
}

// With flags 15 the auxiliary bit counts without a dataset and with two colour volumes, but not
// with one.
bool cTouchViewTemplate::isFlagEffective(TouchViewType bit) const {
    if ((mFlags & bit) != bit) return false;
    if ((bit & kTouchAuxiliaryViews) == 0) return true;
    const std::shared_ptr<cLumivorDataset> dataset = activeDataset();
    return !dataset || dataset->getColorVolumeCount() > 1;
}

// Larger combinations come first, since a test of a single bit would also match them: 12 gives
// CrossSection3D, 14 gives All.
TouchLayout cTouchViewTemplate::getLayoutMode() const {
    const bool crossSections = (mFlags & kTouchCrossSectionViews) != 0;
    const bool threeD = (mFlags & k3DTouchView) != 0;
    const bool lesson = (mFlags & kTouchLessonView) != 0;
    if (crossSections && threeD && lesson) return TouchLayout::All;
    if (crossSections && threeD) return TouchLayout::CrossSection3D;
    if (threeD && lesson) return TouchLayout::ThreeDLesson;
    if (crossSections && lesson) return TouchLayout::CrossSectionLesson;
    if (threeD) return TouchLayout::ThreeD;
    if (crossSections) return TouchLayout::CrossSection;
    if (lesson) return TouchLayout::Lesson;
    return TouchLayout::None;
}

void cTouchViewTemplate::applyViewState(const cViewState& state) {
    const TouchViewType flags = state.getMode() == ViewMode::Touch ? state.visibleAreas() : 0;
    if (flags != mFlags) {
        mFlags = flags;
        relayoutThroughManager(false);
        flagsChanged.fire(flags);
    }
    const auto expanded = static_cast<std::int32_t>(state.getExpandedView());
    if (expanded != 0) {
        const std::shared_ptr<cUIManager> manager = uiManager();
        if (!manager) return;
        // The expanded view's number doubles as an area key of the UI manager. 5 names the
        // auxiliary axial area, which expandView turns into the main one; a key of no
        // cross-section area leaves the expansion as it is.
        if (const auto area = manager->getCrossSectionArea(expanded))
            expandView(getApplicationParts().getCrossSectionView(*area));
    } else if (hasExpandedView()) {
        collapseView(nullptr);
    }
}

bool cTouchViewTemplate::hasExpandedView() { return expandedView() != nullptr; }

std::shared_ptr<zemUI::cComponent> cTouchViewTemplate::getExpandedView() { return expandedView(); }

void cTouchViewTemplate::expandView(const std::shared_ptr<zemVolumeApp::cCrossSectionView>& view) {
    std::shared_ptr<zemUI::cComponent> area = mainForAux(areaForView(view));
    if (area == expandedView()) return;
    setExpandedView(std::move(area));
}

void cTouchViewTemplate::collapseView(const std::shared_ptr<zemVolumeApp::cCrossSectionView>& view) {
    // A different view leaves the expansion alone. With nothing expanded, a call without a view
    // still relays out, which applyViewState avoids by asking hasExpandedView first.
    if (view && mainForAux(areaForView(view)) != expandedView()) return;
    setExpandedView(nullptr);
}

std::shared_ptr<zemUI::cComponent> cTouchViewTemplate::areaForView(
    const std::shared_ptr<zemVolumeApp::cCrossSectionView>& view) const {
    // An area that has no view would otherwise match an empty argument.
    if (!view) return nullptr;
    cApplicationParts& parts = getApplicationParts();
    for (const auto* area :
         {&mViews.axial, &mViews.coronal, &mViews.sagittal, &mViews.auxAxial, &mViews.auxCoronal, &mViews.auxSagittal})
        if (*area && parts.getCrossSectionView(**area) == view) return *area;
    return nullptr;
}

std::shared_ptr<zemUI::cComponent> cTouchViewTemplate::mainForAux(const std::shared_ptr<zemUI::cComponent>& area) const {
    // The test for an empty area matters when a twin is missing: both pointers would be equal and
    // no area would turn into a main one.
    if (area && area == mViews.auxAxial) return mViews.axial;
    if (area && area == mViews.auxCoronal) return mViews.coronal;
    if (area && area == mViews.auxSagittal) return mViews.sagittal;
    return area;
}

std::shared_ptr<zemUI::cComponent> cTouchViewTemplate::auxForMain(const std::shared_ptr<zemUI::cComponent>& area) const {
    if (!area) return nullptr;
    if (area == mViews.axial) return mViews.auxAxial;
    if (area == mViews.coronal) return mViews.auxCoronal;
    if (area == mViews.sagittal) return mViews.auxSagittal;
    return nullptr;
}

void cTouchViewTemplate::relayoutThroughManager(bool keep) {
    // Without a UI manager the change stays stored and shows at the next layout.
    if (const auto manager = uiManager()) manager->relayout(keep);
}

void cTouchViewTemplate::setExpandedView(std::shared_ptr<zemUI::cComponent> area) {
    expandedView() = std::move(area);
    relayoutThroughManager(true);
}

}  // namespace Lumivor
