/*
 * Shows a skin-opacity slider, a column of controls for each available plane and a strip for the
 * cross-section axes, and keeps slider and columns in step with the model. A column turns its
 * check boxes and radio buttons into the draw and clip state of its plane in applyToPlane, and
 * reads them back in updateFromPlane; the shared flag mUpdating keeps one from setting off the
 * other. The popup and its columns each take the state coordinator from the property store and
 * listen for opacity changes, which move the slider and decide whether Flip is enabled. In both
 * classes the peer comes first and the content once after it, guarded by mBuilt.
 */
#include "app/commands/cPlanesPopup.h"

#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"
#include "app/views/ViewsManagers.h"
#include "app/views/cPlaneManager.h"

#include "state/cUndoManager.h"
#include "scenes/c3DScene.h"
#include "scenes/cPlane.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/layout/cRowLayoutManager.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cSeparator.h"
#include "ui/widgets/cSlider.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "core/math/Color4.h"
#include "core/math/Inset.h"
#include "core/text/LocalizedString.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace Lumivor {

namespace {

using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;

constexpr int kPlanesPopupInset = 6;
constexpr int kPlanesPopupGap = 8;
constexpr int kPlanesOpacityGap = 8;
constexpr int kPlanesRowGap = 4;
constexpr int kPlanesAxesGap = 8;
constexpr int kPlanesColumnGap = 2;
constexpr int kPlanesDescriptionFontSize = 9;
constexpr int kPlanesIndentWidth = 13;

constexpr std::int32_t kPlanesSkinOpacityString = 288;
constexpr std::int32_t kPlanesSkinOpacityDescriptionString = 475;
constexpr std::int32_t kPlanesShowAxesString = 717;
constexpr std::int32_t kPlanesResetAxesString = 718;
constexpr std::int32_t kPlanesVisibleString = 670;
constexpr std::int32_t kPlanesAnatomyString = 466;
constexpr std::int32_t kPlanesColorString = 719;
constexpr std::int32_t kPlanesFlipString = 720;
constexpr std::int32_t kPlanesUndoPlaneSettings = 759;
constexpr std::int32_t kPlanesRedoPlaneSettings = 760;

// Transverse, sagittal, coronal.
constexpr std::int32_t kPlanesColumnAxes[] = {2, 0, 1};

const zemMath::Color4<float> kPlanesSeparatorColor{0.5f, 0.5f, 0.5f, 1.0f};
const auto kPlanesNameAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::VCenter);

std::shared_ptr<cApplicationStateCoordinator> planesCoordinator() {
    return stateCoordinator();
}

// Without a coordinator the skin counts as fully transparent, which makes updateFlipEnabled
// disable Flip.
float planesSkinOpacity() {
    const auto states = planesCoordinator();
    return states ? states->getSkinOpacity() : 0.0f;
}

// The separators are one pixel across and run the length of their cell.
std::shared_ptr<zemUI::cSeparator> makePlanesSeparator(int orientation) {
    auto separator = std::make_shared<zemUI::cSeparator>(orientation, 0);
    separator->setColor(kPlanesSeparatorColor);
    constexpr int kLong = std::numeric_limits<int>::max();
    // Orientation 1 lies across, with a height of 1 and a free width; any other value stands
    // upright, with a width of 1 and a free height.
    const bool across = orientation == 1;
    const zemMath::Dimension2<int> thin = across ? zemMath::Dimension2<int>{0, 1} : zemMath::Dimension2<int>{1, 0};
    // The long side has a minimum and preferred length of 0, so a separator never makes the popup
    // larger, while the maximum set below lets it stretch over the whole cell.
    separator->setMinimumSize(thin);
    separator->setPreferredSize(thin);
    separator->setMaximumSize(across ? zemMath::Dimension2<int>{kLong, 1} : zemMath::Dimension2<int>{1, kLong});
    return separator;
}

// Leaves the skin-opacity event of the scene joined before and joins the one
// of the published coordinator's 3D scene, if there is one.
void followPlanesSkinOpacity(std::weak_ptr<zemVolumeApp::c3DScene>& joined, std::uint64_t owner,
                             const std::any& value, const std::function<void(float)>& listener) {
    if (const auto previous = joined.lock()) previous->skinOpacityChanged.removeListener(owner);
    // Emptied before the new value is looked at, so that both early returns below leave no earlier
    // scene recorded.
    joined.reset();
    if (!value.has_value()) return;
    // A value of another type would throw std::bad_any_cast. A null coordinator of the right type
    // passes and is caught by the next test.
    const auto states = std::any_cast<std::shared_ptr<cApplicationStateCoordinator>>(value);
    // Before the views exist the coordinator has no scene to follow yet.
    const auto scene = states ? states->get3DScene() : nullptr;
    if (!scene) return;
    states->getSceneEvent().addListener(owner, listener);
    // Held weakly: the popup and its columns do not keep a scene alive.
    joined = scene;
}

// Both destructors call this. A scene that has already been destroyed gives null from lock and is
// passed over.
void leavePlanesSkinOpacity(const std::weak_ptr<zemVolumeApp::c3DScene>& joined, std::uint64_t owner) {
    if (const auto scene = joined.lock()) scene->skinOpacityChanged.removeListener(owner);
}

}  // namespace

// --- cPlanesPopupOptions ---

cPlanesPopup::cPlanesPopupOptions::cPlanesPopupOptions(std::shared_ptr<zemVolumeApp::cPlane> plane)
    : mPlane(std::move(plane)) {
    cPropertyStore::instance().connect(KVRProperty::StateCoordinator, this, [this](KVRProperty, const std::any& value) {
        // The reported opacity is ignored because updateFlipEnabled, reached through
        // updateFromPlane, asks the coordinator itself. The connection is made before any control
        // exists; until ensurePeer has set mBuilt, updateFromPlane returns at once.
        followPlanesSkinOpacity(mScene, owner(), value, [this](float) { updateFromPlane(); });
    });
}

cPlanesPopup::cPlanesPopupOptions::~cPlanesPopupOptions() {
    cPropertyStore::instance().removeListeners(this);
    leavePlanesSkinOpacity(mScene, owner());
    // The column shares ownership of the plane, so it still exists here, and it may live on, so
    // the listeners that capture this must go. The pointer is used without a null test throughout,
    // which means that a column has to be made with a plane; buildPlanesPanel passes no null ones.
    mPlane->drawStateChanged.removeListener(owner());
    mPlane->clipStateChanged.removeListener(owner());
}

void cPlanesPopup::cPlanesPopupOptions::ensurePeer() {
    cPanel::ensurePeer();
    if (mBuilt) return;
    // Must be set before build, which ends with updateFromPlane: with the flag still false that
    // call would return at once and the controls would not show the state of the plane.
    mBuilt = true;
    build();
}

void cPlanesPopup::cPlanesPopupOptions::build() {
    auto border = std::make_shared<zemUI::cBorderLayoutManager>(kPlanesColumnGap);
    border->setIncludeInvisible(false);
    setLayoutManager(border);

    mNameLabel = zemUI::makeLabel(mPlane->getName(), kPlanesNameAlignment, nullptr);
    border->addComponent(mNameLabel, zemUI::cBorderLayoutManager::kTop, kAppend);

    auto controls = std::make_shared<zemUI::cPanel>();
    auto column = std::make_shared<zemUI::cColumnLayoutManager>(kPlanesColumnGap);
    column->setDistribution(zemUI::cColumnLayoutManager::kPreferredHeights);
    controls->setLayoutManager(column);
    mVisibleCheckBox = std::make_shared<zemUI::cCheckBox>(zemCore::getLocalizedString(kPlanesVisibleString), false);
    mVisibleCheckBox->selectedChanged.addListener(owner(), [this](bool visible) { onVisibleChanged(visible); });
    // Selected from the start, so that ticking Visible on a hidden plane brings up its image and
    // not the plain colour.
    mAnatomyRadioButton =
        std::make_shared<zemUI::cRadioButton>(zemCore::getLocalizedString(kPlanesAnatomyString), true);
    // Set on both radio buttons because no group stands behind them: if a second click could clear
    // the chosen one, neither would be selected.
    mAnatomyRadioButton->setToggleMode(zemUI::cToggleButton::kClickSelects);
    mAnatomyRadioButton->setEnabled(false);
    mAnatomyRadioButton->selectedChanged.addListener(owner(), [this](bool selected) { onAnatomyChanged(selected); });
    mColorRadioButton = std::make_shared<zemUI::cRadioButton>(zemCore::getLocalizedString(kPlanesColorString), false);
    mColorRadioButton->setToggleMode(zemUI::cToggleButton::kClickSelects);
    mColorRadioButton->setEnabled(false);
    mColorRadioButton->selectedChanged.addListener(owner(), [this](bool selected) { onColorChanged(selected); });
    mFlipCheckBox = std::make_shared<zemUI::cCheckBox>(zemCore::getLocalizedString(kPlanesFlipString), false);
    mFlipCheckBox->setEnabled(false);
    // The new value is not needed, since applyToPlane reads all the controls itself.
    mFlipCheckBox->selectedChanged.addListener(owner(), [this](bool) { applyToPlane(); });
    for (const std::shared_ptr<zemUI::cComponent>& control : std::initializer_list<std::shared_ptr<zemUI::cComponent>>{
             mVisibleCheckBox, mAnatomyRadioButton, mColorRadioButton, mFlipCheckBox})
        column->addComponent(control, 0.0f, kAppend);
    border->addComponent(controls, zemUI::cBorderLayoutManager::kCentre, kAppend);

    // An empty panel as the left strip, which sets the controls in from the name above them.
    auto indent = std::make_shared<zemUI::cPanel>();
    indent->setMinimumSize({kPlanesIndentWidth, 0});
    indent->setPreferredSize({kPlanesIndentWidth, 0});
    border->addComponent(indent, zemUI::cBorderLayoutManager::kLeft, kAppend);

    // The listeners of the controls are already joined here, so this first fill depends on
    // mUpdating to keep it from writing back to the plane. The states passed to the two listeners
    // below are ignored for the same routine, which reads the plane afresh.
    updateFromPlane();
    mPlane->drawStateChanged.addListener(owner(), [this](zemVolumeApp::cPlane&, PlaneDrawState, PlaneDrawState) {
        updateFromPlane();
    });
    mPlane->clipStateChanged.addListener(owner(), [this](zemVolumeApp::cPlane&, PlaneClipState, PlaneClipState) {
        updateFromPlane();
    });
}

// The radio buttons form no group: these handlers keep them exclusive.
void cPlanesPopup::cPlanesPopupOptions::onVisibleChanged(bool visible) {
    // If updateFromPlane caused the change, only the enabling below takes effect, as applyToPlane
    // returns while mUpdating is set.
    mAnatomyRadioButton->setEnabled(visible);
    mColorRadioButton->setEnabled(visible);
    updateFlipEnabled();
    applyToPlane();
}

void cPlanesPopup::cPlanesPopupOptions::onAnatomyChanged(bool selected) {
    // The false reported when the other button clears this one is passed over; otherwise one click
    // would be applied twice.
    if (!selected) return;
    mColorRadioButton->setSelected(false);
    updateFlipEnabled();
    applyToPlane();
}

void cPlanesPopup::cPlanesPopupOptions::onColorChanged(bool selected) {
    if (!selected) return;
    // Has to happen before applyToPlane, which looks at Anatomy and not at Color: with Anatomy
    // still selected it would write Image instead of Filled.
    mAnatomyRadioButton->setSelected(false);
    // The same result as updateFlipEnabled would give, now that Anatomy is no longer selected.
    mFlipCheckBox->setEnabled(false);
    applyToPlane();
}

// Only a visible anatomy plane clips, and flipping it means nothing while no
// skin shows.
void cPlanesPopup::cPlanesPopupOptions::updateFlipEnabled() {
    // Only the enabling changes, the tick stays. A flipped plane that is hidden and shown again
    // with Visible comes back Inverted, unless updateFromPlane ran in between and cleared the
    // tick.
    mFlipCheckBox->setEnabled(mVisibleCheckBox->isSelected() && mAnatomyRadioButton->isSelected() &&
                              planesSkinOpacity() > 0.0f);
}

void cPlanesPopup::cPlanesPopupOptions::updateFromPlane() {
    // Returns during applyToPlane as well, so a change the column makes itself is not read back
    // halfway.
    if (mUpdating || !mBuilt) return;
    mUpdating = true;
    const PlaneDrawState draw = mPlane->getDrawState();
    const bool visible = draw != PlaneDrawState::Hidden;
    mVisibleCheckBox->setSelected(visible);
    // A hidden plane is shown as Anatomy, selected but disabled. Image gives Visible and Anatomy,
    // Filled gives Visible and Color.
    mAnatomyRadioButton->setSelected(draw != PlaneDrawState::Filled);
    mAnatomyRadioButton->setEnabled(visible);
    mColorRadioButton->setSelected(draw == PlaneDrawState::Filled);
    mColorRadioButton->setEnabled(visible);
    mFlipCheckBox->setSelected(mPlane->getClipState() == PlaneClipState::Inverted);
    // Comes after the other controls are set, because it reads Visible and Anatomy from them and
    // not from the plane.
    updateFlipEnabled();
    mUpdating = false;
}

void cPlanesPopup::cPlanesPopupOptions::applyToPlane() {
    if (mUpdating || !mBuilt) return;
    // The draw state is written before the clip state. Without the flag, an event raised between
    // the two would let updateFromPlane set Flip from the old clip state.
    mUpdating = true;
    {
        // Joins both writes into one undo step under the two given names. The inner block ends the
        // group before mUpdating is cleared.
        cUndoGroup group(kPlanesUndoPlaneSettings, kPlanesRedoPlaneSettings);
        // These start values are the result for an unticked Visible. Visible, Anatomy and Flip
        // together give Image and Inverted; Visible with Color gives Filled and leaves the clip
        // state Disabled.
        PlaneDrawState draw = PlaneDrawState::Hidden;
        PlaneClipState clip = PlaneClipState::Disabled;
        if (mVisibleCheckBox->isSelected() && mAnatomyRadioButton->isSelected()) {
            draw = PlaneDrawState::Image;
            // Asks for the tick and not whether Flip is enabled, so a ticked Flip still gives
            // Inverted while the skin is transparent.
            clip = mFlipCheckBox->isSelected() ? PlaneClipState::Inverted : PlaneClipState::Enabled;
        } else if (mVisibleCheckBox->isSelected()) {
            draw = PlaneDrawState::Filled;
        }
        // The plane clips only while it shows its image: the draw state goes
        // first.
        mPlane->setDrawState(draw);
        mPlane->setClipState(clip);
    }
    mUpdating = false;
}

// --- cPlanesPopup ---

std::shared_ptr<cPlanesPopup> cPlanesPopup::create() {
    auto popup = std::make_shared<cPlanesPopup>();
    popup->ensurePeer();
    return popup;
}

cPlanesPopup::cPlanesPopup() : cPopupWindow(nullptr, true, false, true) {}

cPlanesPopup::~cPlanesPopup() {
    // Covers the popup's own connection only; each plane column drops its own in its destructor.
    cPropertyStore::instance().removeListeners(this);
    leavePlanesSkinOpacity(mScene, owner());
}

void cPlanesPopup::ensurePeer() {
    cPopupWindow::ensurePeer();
    if (mBuilt) return;
    mBuilt = true;
    build();
}

void cPlanesPopup::onDisplayableChanged(bool displayable) {
    cPopupWindow::onDisplayableChanged(displayable);
    // Before build there is no content to measure, and build sizes the popup itself.
    if (!displayable || !mBuilt) return;
    // The monitor, and with it the scale, may have changed; the native
    // controls have measured their texts by now.
    applyScaledInsets();
    fitToContent();
}

void cPlanesPopup::applyScaledInsets() {
    // Rounded to the nearest whole number, halves upwards: a scale of 1.5 gives 9, and 1.25 gives
    // 7.5 and so 8.
    const int inset = static_cast<int>(std::lround(kPlanesPopupInset * getScaleFactor()));
    setInsets({inset, inset, inset, inset});
}

void cPlanesPopup::build() {
    // The insets come first because fitToContent, called at the end, adds them to the preferred
    // size.
    applyScaledInsets();
    auto border = std::make_shared<zemUI::cBorderLayoutManager>(kPlanesPopupGap);
    border->setIncludeInvisible(false);
    setLayoutManager(border);
    border->addComponent(buildOpacityPanel(), zemUI::cBorderLayoutManager::kTop, kAppend);
    border->addComponent(buildPlanesPanel(), zemUI::cBorderLayoutManager::kCentre, kAppend);
    border->addComponent(buildAxesPanel(), zemUI::cBorderLayoutManager::kBottom, kAppend);
    fitToContent();
}

std::shared_ptr<zemUI::cPanel> cPlanesPopup::buildOpacityPanel() {
    mOpacityPanel = std::make_shared<zemUI::cPanel>();
    auto column = std::make_shared<zemUI::cColumnLayoutManager>(kPlanesOpacityGap);
    column->setDistribution(zemUI::cColumnLayoutManager::kPreferredHeights);
    mOpacityPanel->setLayoutManager(column);

    mOpacityLabel =
        zemUI::makeLabel(zemCore::getLocalizedString(kPlanesSkinOpacityString), kPlanesNameAlignment, nullptr);
    column->addComponent(mOpacityLabel, 0.0f, kAppend);
    auto description = zemUI::makeLabel(
        zemCore::getLocalizedString(kPlanesSkinOpacityDescriptionString), kPlanesNameAlignment,
        std::make_shared<zemGraphics::cFont>(zemCore::cString(), kPlanesDescriptionFontSize, false, false));
    column->addComponent(description, 0.0f, kAppend);

    mOpacitySlider = std::make_shared<zemUI::cSlider>();
    mOpacitySlider->setOrientation(zemUI::Orientation::Horizontal);
    mOpacitySlider->valueChanged.addListener(owner(), [this](float value) {
        updateOpacityLabel();
        if (const auto states = planesCoordinator()) states->setSkinOpacity(value);
    });
    // The scene follows the thumb while it is dragged, and once more where
    // it is let go.
    mOpacitySlider->trackingChanged.addListener(owner(), [this](bool) {
        // The bool is not looked at: whichever way tracking changed, the present value of the
        // slider is written.
        if (const auto states = planesCoordinator()) states->setSkinOpacity(mOpacitySlider->getValue());
        updateOpacityLabel();
    });
    column->addComponent(mOpacitySlider, 0.0f, kAppend);
    column->addComponent(makePlanesSeparator(1), 0.0f, kAppend);

    // Connected only after the slider is made, since the listener uses it without a null test.
    cPropertyStore::instance().connect(KVRProperty::StateCoordinator, this, [this](KVRProperty, const std::any& value) {
        followPlanesSkinOpacity(mScene, owner(), value, [this](float opacity) {
            // The thumb the user holds stays where the hand puts it.
            if (!mOpacitySlider->isTracking()) mOpacitySlider->setValue(opacity);
        });
    });
    // The label was made with the bare title; this adds the percentage even if no opacity has been
    // reported yet.
    updateOpacityLabel();
    return mOpacityPanel;
}

std::shared_ptr<zemUI::cPanel> cPlanesPopup::buildPlanesPanel() {
    mPlanesPanel = std::make_shared<zemUI::cPanel>();
    auto row = std::make_shared<zemUI::cRowLayoutManager>(kPlanesRowGap);
    mPlanesPanel->setLayoutManager(row);
    const auto planes = planeManager();
    // Gathered before any column is made, because the weight of each depends on how many there
    // are. Without a plane manager the list stays empty and so does the panel.
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> shown;
    for (const std::int32_t axis : kPlanesColumnAxes)
        // A plane the manager lacks leaves its column out.
        if (auto plane = planes ? planes->getPlane(axis) : nullptr) shown.push_back(std::move(plane));
    // The columns hold every weight and share the width equally; the
    // separators, weightless, keep to their one pixel. With the weights
    // shared among all children instead, a column held by its minimum would
    // be placed again at the last free child's larger share and run the row
    // past the popup's edge.
    const float weight = shown.empty() ? 0.0f : 1.0f / static_cast<float>(shown.size());
    for (const auto& plane : shown) {
        // The panel is empty only before the first column, so separators stand between columns and
        // not at the edges: three planes get two.
        if (!mPlanesPanel->getComponents().empty()) row->addComponent(makePlanesSeparator(0), 0.0f, kAppend);
        // Three planes weigh a third each, two weigh a half each. The column builds its controls
        // later, when its own ensurePeer runs.
        row->addComponent(std::make_shared<cPlanesPopupOptions>(plane), weight, kAppend);
    }
    return mPlanesPanel;
}

std::shared_ptr<zemUI::cPanel> cPlanesPopup::buildAxesPanel() {
    // A row of preferred widths is no wider than they are, and as the
    // popup's bottom strip it would hold the popup to that width, narrower
    // than the columns: the row keeps to the left of a strip that can grow.
    auto panel = std::make_shared<zemUI::cPanel>();
    auto strip = std::make_shared<zemUI::cBorderLayoutManager>(0);
    panel->setLayoutManager(strip);
    auto rowPanel = std::make_shared<zemUI::cPanel>();
    auto row = std::make_shared<zemUI::cRowLayoutManager>(kPlanesAxesGap);
    row->setUsePreferredWidths(true);
    rowPanel->setLayoutManager(row);
    strip->addComponent(rowPanel, zemUI::cBorderLayoutManager::kLeft, kAppend);
    mShowAxesCheckBox = std::make_shared<zemUI::cCheckBox>(zemCore::getLocalizedString(kPlanesShowAxesString), true);
    // This listener and the one of the button look up the UI manager when they run and do nothing
    // while there is none.
    mShowAxesCheckBox->selectedChanged.addListener(owner(), [](bool visible) {
        if (const auto ui = uiManager())
            ui->setAxesVisible(visible);
    });
    mResetAxesButton = std::make_shared<zemUI::cButton>(zemCore::getLocalizedString(kPlanesResetAxesString));
    mResetAxesButton->actionPerformed.addListener(owner(), [] {
        if (const auto ui = uiManager())
            ui->resetCrossSectionViews();
    });
    row->addComponent(mShowAxesCheckBox, 0.0f, kAppend);
    row->addComponent(mResetAxesButton, 0.0f, kAppend);
    return panel;
}

void cPlanesPopup::updateOpacityLabel() {
    // Cut off, not rounded: 0.499 shows as 49%, and 100% appears only when the slider is at its
    // very end. The doubled percent sign in the format prints a single one.
    const int percent = static_cast<int>(mOpacitySlider->getValue() * 100.0f);
    mOpacityLabel->setText(zemCore::getLocalizedString(kPlanesSkinOpacityString) +
                           zemCore::cString::format(": %d%%", percent));
}

// The popup is as large as its content asks; the border layout counts
// neither its insets nor a strip wider than the middle into the preferred
// size, the minimum counts both.
void cPlanesPopup::fitToContent() {
    const zemMath::Dimension2<int> preferred = getPreferredSize();
    const zemMath::Dimension2<int> minimum = getMinimumSize();
    const zemMath::Inset<int>& insets = getEffectiveInsets();
    // With insets of 6 on each side, a preferred width of 300 becomes 312; a minimum of 330 then
    // wins, and is taken as it is because it already includes the insets.
    const zemMath::Dimension2<int> wanted(std::max(preferred.width + insets.left + insets.right, minimum.width),
                                          std::max(preferred.height + insets.top + insets.bottom, minimum.height));
    const zemMath::Rectangle<int>& bounds = getBounds();
    // Only the size changes; the popup stays where it was placed.
    setBounds({bounds.x, bounds.y, wanted.width, wanted.height});
}

}  // namespace Lumivor
