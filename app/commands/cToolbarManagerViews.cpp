/*
 * Carries the toolbar's choice of panes to the current touch template and back, and turns camera
 * options into calls on the 3D or the prosection view. A change of a segment first passes the
 * will-change listener, which may veto it; then applyViewSegment writes the selected segments to
 * the template as flags. A new template or new flags run the other way, through updateViewSegment.
 * Both directions share mUpdatingViews, so that neither sets off the other. The current template
 * is looked up at each use, while joined templates are remembered weakly so that they can be left
 * again.
 */
#include "app/commands/cToolbarManager.h"

#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"
#include "app/core/cViewTemplate.h"

#include "scene/manipulation/cSceneManipulator3D.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarSegmentedButton.h"
#include "ui/views/cGraphicsView3D.h"
#include "ui/overlay/TemplateImageSets.h"
#include "core/math/Vector3.h"
#include "core/text/LocalizedString.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Lumivor {

namespace {

constexpr std::int32_t kToolbarViewString = 472;
constexpr std::int32_t kToolbarCTString = 723;
constexpr std::int32_t kToolbarCrossSectionsViewString = 630;
constexpr std::int32_t kToolbar3DString = 646;
constexpr std::int32_t kToolbarLessonsString = 273;
// A segmented button that holds the CT segment as well has four or more.
constexpr std::size_t kToolbarSegmentsWithCT = 4;

// The preset views of options 0 to 5.
constexpr std::array<std::int32_t, 6> kToolbarPresetViews{2, 3, 0, 1, 4, 5};
// Counted in whole turns: 0.5 goes with CameraOption::Rotate180.
constexpr float kToolbarHalfTurn = 0.5f;

std::shared_ptr<zemUI::cToolbarButtonSegment> makeToolbarViewSegment(std::int32_t title, const char16_t* picture) {
    return std::make_shared<zemUI::cToolbarButtonSegment>(
        zemUI::makeTemplateToggleButtonImageSet(zemCore::cString(picture)), zemCore::getLocalizedString(title));
}

// Null without a UI manager or while the current template is of another kind; updateViewSegment
// and applyViewSegment then change nothing.
std::shared_ptr<cTouchViewTemplate> toolbarTouchTemplate() {
    const auto ui = uiManager();
    return ui ? std::dynamic_pointer_cast<cTouchViewTemplate>(ui->getCurrentViewTemplate()) : nullptr;
}

}  // namespace

void cToolbarManager::buildViewSegment() {
    // The segments are made and joined once, but the UI manager is followed at each call, so a
    // later call picks up one published since. mToolbar must exist before the first call.
    if (!mViewSegment) {
        mViewSegment = std::make_shared<zemUI::cToolbarSegmentedButton>(zemCore::getLocalizedString(kToolbarViewString));
        mViewSegment->setSelectionMode(1);
        mCTSegment = makeToolbarViewSegment(kToolbarCTString, u"LeftViewTemplate");
        mCrossSectionsSegment = makeToolbarViewSegment(kToolbarCrossSectionsViewString, u"LeftViewTemplate");
        m3DSegment = makeToolbarViewSegment(kToolbar3DString, u"CenterViewTemplate");
        mLessonsSegment = makeToolbarViewSegment(kToolbarLessonsString, u"RightViewTemplate");
        // The order of this list is the order of the panes. The CT segment is left out, so the
        // button starts with three segments.
        for (const auto& segment : {mCrossSectionsSegment, m3DSegment, mLessonsSegment})
            mViewSegment->insertSegment(segment, static_cast<std::size_t>(-1));
        mViewSegment->segmentSelectionWillChange.addListener(
            owner(), [this](std::shared_ptr<zemUI::cToolbarButtonSegment> segment, bool selected, bool& veto) {
                onViewSegmentWillChange(segment, selected, veto);
            });
        // The arguments are ignored because applyViewSegment reads the state of all segments
        // afresh.
        mViewSegment->segmentSelectionChanged.addListener(
            owner(), [this](std::shared_ptr<zemUI::cToolbarButtonSegment>, bool) { applyViewSegment(); });
        mToolbar->insertItem(mViewSegment, static_cast<std::size_t>(-1));
    }
    if (const auto ui = uiManager()) followUIManager(ui);
}

void cToolbarManager::followUIManager(const std::shared_ptr<cUIManager>& ui) {
    // A manager published again is joined again, not twice.
    if (const auto previous = mUIManager.lock()) {
        previous->viewTemplateWillChange.removeListener(owner());
        previous->viewTemplateChanged.removeListener(owner());
    }
    mUIManager = ui;
    ui->viewTemplateWillChange.addListener(
        owner(), [this](std::shared_ptr<cViewTemplate> outgoing) { onViewTemplateRemoved(outgoing); });
    // The template already in place is joined here, since the event below reports later changes
    // only.
    followTouchTemplate(ui->getCurrentViewTemplate());
    ui->viewTemplateChanged.addListener(owner(), [this](std::shared_ptr<cViewTemplate> current, std::uint64_t) {
        updateViewSegment();
        followTouchTemplate(current);
    });
    updateViewSegment();
}

void cToolbarManager::followTouchTemplate(const std::shared_ptr<cViewTemplate>& viewTemplate) {
    const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(viewTemplate);
    if (!touch) return;
    touch->flagsChanged.addListener(owner(), [this](TouchViewType) { updateViewSegment(); }, true);
    // Following the same template again adds no second entry. An expired entry locks to null and
    // so never equals the template.
    const bool known = std::any_of(mTouchTemplates.begin(), mTouchTemplates.end(),
                                   [&touch](const auto& weak) { return weak.lock() == touch; });
    if (!known) mTouchTemplates.push_back(touch);
}

void cToolbarManager::onViewTemplateRemoved(const std::shared_ptr<cViewTemplate>& viewTemplate) {
    const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(viewTemplate);
    if (!touch) return;
    touch->flagsChanged.removeListener(owner());
    // Entries whose template has died in the meantime go as well, so the list does not grow with
    // dead ones.
    std::erase_if(mTouchTemplates, [&touch](const auto& weak) { return weak.expired() || weak.lock() == touch; });
}

// Refuses to deselect the last selected segment. With only 3D selected the count is 1 and
// deselecting 3D is vetoed; with 3D and lessons selected the count is 2 and either may go.
// Otherwise veto is left untouched, so one set by another listener stands.
void cToolbarManager::onViewSegmentWillChange(const std::shared_ptr<zemUI::cToolbarButtonSegment>& segment,
                                              bool selected, bool& veto) {
    // At least one pane stays shown.
    if (!selected && mViewSegment->selectedSegmentCount() == 1 && mViewSegment->isSegmentSelected(segment))
        veto = true;
}

void cToolbarManager::updateViewSegment() {
    if (mUpdatingViews) return;
    // Each setSegmentSelected below can raise segmentSelectionChanged. Without this guard
    // applyViewSegment would write a half-updated selection back to the template.
    mUpdatingViews = true;
    if (const auto touch = toolbarTouchTemplate()) {
        const TouchViewType flags = touch->getFlags();
        const std::array<std::pair<const std::shared_ptr<zemUI::cToolbarButtonSegment>*, TouchViewType>, 4> bits{{
            {&mCTSegment, kTouchAuxiliaryViews},
            {&mCrossSectionsSegment, kTouchCrossSectionViews},
            {&m3DSegment, k3DTouchView},
            {&mLessonsSegment, kTouchLessonView},
        }};
        // The template's state as it is, without the user's veto: the
        // template may show fewer panes in between.
        for (const auto& [segment, bit] : bits)
            mViewSegment->setSegmentSelected(*segment, (flags & bit) != 0, false);
    }
    mUpdatingViews = false;
}

void cToolbarManager::applyViewSegment() {
    if (mUpdatingViews) return;
    mUpdatingViews = true;
    if (const auto touch = toolbarTouchTemplate()) {
        // Built from zero and not from the template's present flags, so a bit that none of these
        // segments stands for is not carried over.
        TouchViewType flags = 0;
        // With the three segments of buildViewSegment the size test is 3 >= 4, so the auxiliary
        // bit stays out whatever the CT segment's state.
        if (mViewSegment->isSegmentSelected(mCTSegment) && mViewSegment->getSegments().size() >= kToolbarSegmentsWithCT)
            flags |= kTouchAuxiliaryViews;
        if (mViewSegment->isSegmentSelected(mCrossSectionsSegment)) flags |= kTouchCrossSectionViews;
        if (mViewSegment->isSegmentSelected(m3DSegment)) flags |= k3DTouchView;
        if (mViewSegment->isSegmentSelected(mLessonsSegment)) flags |= kTouchLessonView;
        // The flagsChanged event this can raise reaches updateViewSegment while the guard is set,
        // and returns there at once.
        touch->setFlags(flags);
    }
    mUpdatingViews = false;
}

// --- Camera options ---

void cToolbarManager::onCameraOption(CameraOption option, bool prosection) {
    const auto ui = uiManager();
    if (!ui) return;
    const auto value = static_cast<std::int32_t>(option);
    // Both ends are checked before the value becomes an index. Option 0 gives preset 2, option 2
    // gives preset 0, and options 4 and 5 keep their number.
    if (value >= 0 && value < static_cast<std::int32_t>(kToolbarPresetViews.size())) {
        const std::int32_t preset = kToolbarPresetViews[static_cast<std::size_t>(value)];
        prosection ? ui->showProsectionStandardView(preset) : ui->showStandardView(preset);
        return;
    }
    if (option == CameraOption::Rotate180) {
        const zemMath::Vector3<float> axis(0.0f, 1.0f, 0.0f);
        prosection ? ui->rotateProsectionView(axis, kToolbarHalfTurn) : ui->rotate3DView(axis, kToolbarHalfTurn);
        return;
    }
    // The rotation options must be consecutive, as the offset from FreeRotation is the mode:
    // FreeRotation itself gives 0, the next option 1. ManipulatorRotationMode has to keep the same
    // order.
    if (option < CameraOption::FreeRotation || option > CameraOption::VerticalRotation) return;
    const auto area = prosection ? ui->getProsectionArea() : ui->getDissectionArea();
    if (!area) return;
    cApplicationParts& parts = getApplicationParts();
    const auto view = prosection ? parts.getProsectionSceneView(*area) : parts.getModelSceneView(*area);
    if (view)
        view->setRotationMode(static_cast<zemGraphics::ManipulatorRotationMode>(
            value - static_cast<std::int32_t>(CameraOption::FreeRotation)));
}

}  // namespace Lumivor
