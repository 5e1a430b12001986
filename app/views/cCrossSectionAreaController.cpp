/*
 * Builds two text regions in the scene of a view and keeps their text, font, place and visibility
 * current. The constructor makes both labels before it joins the events, since the handlers use
 * them unchecked. A change of the hovered number runs through the dataset's state model into the
 * structure label's text and then into its visibility, which depends on that text. The slice label
 * is worked out from the dataset's plane transform and the voxel size of the view's colour volume.
 */
#include "app/views/cCrossSectionAreaController.h"

#include "app/views/LabelSizePreview.h"
#include "app/views/HoverActive.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cPlaneManager.h"

#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"

#include "scenes/cCrossSectionScene.h"
#include "scenes/cPlane.h"
#include "scenes/PlaneStates.h"
#include "volume/c3DImage.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "core/Number.h"
#include "core/math/Color4.h"
#include "core/math/Vector3.h"
#include "core/text/LocalizedString.h"
#include "core/text/cString.h"

#include <cmath>

namespace Lumivor {

namespace {

// The slice label keeps this size, while the structure label follows the size of the label font.
constexpr int kSliceLabelFontSize = 12;
constexpr int kLabelMargin = 4;
// Planes turned by this much (0.2 degrees) or more have no slice number.
const float kUnturnedCosine = std::cos(0.0034906585f);

float component(const zemMath::Vector3<float>& v, std::int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

cCrossSectionAreaController::cCrossSectionAreaController(std::shared_ptr<cCrossSectionView> view, std::int32_t axis)
    : mView(std::move(view)), mAxis(axis) {
    makeLabels();
    mView->boundsChanged.addListener(identity(), [this](const zemMath::Rectangle<int>& bounds,
                                                        const zemMath::Rectangle<int>&) { layout(bounds); });
    mView->getHoverActiveEvent().addListener(identity(), [this](bool) { updateLabelVisibility(); });
    cPropertyStore::instance().connectMany(
        {KVRProperty::HoveredStructure, KVRProperty::ShowCrossSectionNumbers, KVRProperty::ShowLabels,
         KVRProperty::LabelFont, KVRProperty::LabelsAlwaysShown, KVRProperty::PlaneManager},
        this, [this](KVRProperty property, const std::any& value) { onProperty(property, value); });
}

cCrossSectionAreaController::~cCrossSectionAreaController() {
    // The handlers capture a bare this, and the store, view, number, font and dataset can outlive
    // the controller, so it leaves each event it may have joined.
    cPropertyStore::instance().removeListeners(this);
    mView->boundsChanged.removeListener(identity());
    mView->getHoverActiveEvent().removeListener(identity());
    if (mHovered) mHovered->changed.removeListener(identity());
    if (mFont) mFont->sizeChanged.removeListener(identity());
    if (mDataset) mDataset->planeTransformChanged.removeListener(identity());
}

void cCrossSectionAreaController::makeLabels() {
    cPropertyStore& store = cPropertyStore::instance();
    const auto background = std::any_cast<zemMath::Color4<float>>(store.valueSlot(KVRProperty::LabelBackgroundColor));
    const auto border = std::any_cast<zemMath::Color4<float>>(store.valueSlot(KVRProperty::LabelBorderColor));
    const std::shared_ptr<zemGraphics::cFont> font = store.getFont(KVRProperty::LabelFont);

    mStructureLabel = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::Top));
    // The font object itself, so that a change of the label font shows at once.
    if (font) mStructureLabel->setFont(font);
    mStructureLabel->setBackgroundColor(background);
    mStructureLabel->setBorderColor(border);
    mStructureLabel->setTrimming(zemGraphics::TextTrimming::EllipsisCharacter);

    mSliceLabel = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Bottom));
    // A copy, so that the fixed size below does not resize the shared label font. Without a label
    // font a new one is made.
    auto sliceFont = font ? std::make_shared<zemGraphics::cFont>(*font) : zemGraphics::cFont::create();
    sliceFont->setSize(kSliceLabelFontSize);
    mSliceLabel->setFont(std::move(sliceFont));
    mSliceLabel->setBackgroundColor(background);
    mSliceLabel->setBorderColor(border);

    updateLabelVisibility();
    mView->getScene()->addTextRegion(mStructureLabel);
    mView->getScene()->addTextRegion(mSliceLabel);
}

void cCrossSectionAreaController::layout(const zemMath::Rectangle<int>& bounds) {
    // The labels split the view into an upper and a lower half, each with a margin of 4. For
    // bounds of 400 by 300, half is 150: both labels are 392 wide and 142 high, one at (4, 4), the
    // other at (4, 154). Only the size of the bounds counts, not their position.
    const int half = bounds.height / 2;
    const auto width = static_cast<float>(bounds.width - 2 * kLabelMargin);
    const auto height = static_cast<float>(half - 2 * kLabelMargin);
    mStructureLabel->setBounds({static_cast<float>(kLabelMargin), static_cast<float>(kLabelMargin), width, height},
                               false);
    mSliceLabel->setBounds({static_cast<float>(kLabelMargin), static_cast<float>(half + kLabelMargin), width, height},
                           false);
}

void cCrossSectionAreaController::onProperty(KVRProperty property, const std::any& value) {
    cPropertyStore& store = cPropertyStore::instance();
    switch (property) {
    case KVRProperty::HoveredStructure: {
        // The listener moves from the old number to the new one, so a number no longer in use
        // cannot change the label. A null number counts as hovering nothing.
        if (mHovered) mHovered->changed.removeListener(identity());
        mHovered = std::any_cast<std::shared_ptr<zemCore::Number<int>>>(value);
        if (mHovered) mHovered->changed.addListener(identity(), [this](int, int) { updateStructureLabel(); });
        break;
    }
    case KVRProperty::ShowCrossSectionNumbers:
    case KVRProperty::ShowLabels:
        updateLabelVisibility();
        break;
    case KVRProperty::LabelFont: {
        if (mFont) mFont->sizeChanged.removeListener(identity());
        mFont = std::any_cast<std::shared_ptr<zemGraphics::cFont>>(value);
        // A null font leaves the label with the one it had.
        if (!mFont) break;
        mStructureLabel->setFont(mFont);
        mFont->sizeChanged.addListener(identity(), [this](int size) { onLabelFontSize(size); });
        break;
    }
    case KVRProperty::LabelsAlwaysShown:
        updateLabelVisibility();
        // The size preview may still stand in the label, so the real text is put back when the
        // setting goes off.
        if (!store.getBool(KVRProperty::LabelsAlwaysShown)) updateLabels();
        mView->repaint();
        break;
    case KVRProperty::PlaneManager: {
        const auto planes = std::any_cast<std::shared_ptr<cPlaneManager>>(value);
        mPlane = planes ? planes->getPlane(mAxis) : nullptr;
        if (mPlane && store.getBool(KVRProperty::PlanesOffAtStart))
            mPlane->setDrawState(zemVolumeApp::PlaneDrawState::Hidden);
        break;
    }
    default:
        break;
    }
}

void cCrossSectionAreaController::onLabelFontSize(int size) {
    // While the labels are always shown, the text is a sample for the new size; otherwise it is
    // rebuilt from the hovered structure.
    if (cPropertyStore::instance().getBool(KVRProperty::LabelsAlwaysShown))
        mStructureLabel->setText(labelSizePreview(size));
    else
        updateLabels();
    mView->repaint();
}

void cCrossSectionAreaController::updateLabels() {
    if (!mDataset) return;
    updateSliceLabel();
    updateStructureLabel();
}

void cCrossSectionAreaController::setDataset(std::shared_ptr<cLumivorDataset> dataset) {
    // Done before the pointer is replaced, as the old dataset would otherwise keep calling this
    // controller.
    if (mDataset) mDataset->planeTransformChanged.removeListener(identity());
    mDataset = std::move(dataset);
    if (!mDataset) return;
    updateSliceLabel();
    mDataset->planeTransformChanged.addListener(
        identity(), [this](const zemVolumeApp::cVolumeAppDataset::Transform&,
                           const zemVolumeApp::cVolumeAppDataset::Transform&) { updateSliceLabel(); });
}

void cCrossSectionAreaController::updateSliceLabel() {
    if (!mDataset) return;
    const std::size_t volumeIndex = mView->getScene()->getColorVolumeIndex();
    const std::shared_ptr<zemImaging::c3DImage> volume = mDataset->getColorVolume(volumeIndex);
    if (!volume) {
        mSliceLabel->setText(zemCore::cString());
        return;
    }
    const zemCore::cString prefix = mPlane ? mPlane->getName() : zemCore::cString();
    const zemVolumeApp::cVolumeAppDataset::Transform& planes = mDataset->getPlaneTransform();
    // The component of a turned unit axis along its old direction is the cosine of its turn.
    // Testing x and y is enough, as z follows from them. A turn of 1 degree about z gives x.x =
    // 0.99985, below the limit of about 0.999994, so the label shows dashes; 0.1 degrees gives
    // 0.9999985 and keeps the number.
    const zemMath::Vector3<float> x = planes.getRotation().rotate({1.0f, 0.0f, 0.0f});
    const zemMath::Vector3<float> y = planes.getRotation().rotate({0.0f, 1.0f, 0.0f});
    // Written as a negated test so that a NaN also ends here.
    if (!(x.x > kUnturnedCosine && y.y > kUnturnedCosine)) {
        mSliceLabel->setText(prefix + zemCore::cString(": ---"));
        return;
    }
    // The voxel size goes through the volume's transform to be measured along the same axes as the
    // plane translation. A transform can flip an axis, hence the absolute value below.
    const zemMath::Vector3<float> voxel =
        mDataset->getColorVolumeTransform(volumeIndex).transformVector(volume->getVoxelSize());
    // Rounds to the nearest voxel count: a translation of 12.3 with voxels of 0.5 is 24.6, plus
    // 0.5 and rounded down 25. A translation of -3 gives -6 and shows as 0.
    const float slice = std::floor(component(planes.getTranslation(), mAxis) / std::abs(component(voxel, mAxis)) + 0.5f);
    const int number = slice < 1.0f ? 0 : static_cast<int>(slice);
    mSliceLabel->setText(prefix + zemCore::cString::format(": %d", number));
}

void cCrossSectionAreaController::updateStructureLabel() {
    const int value = mHovered ? mHovered->getValue() : 0;
    const auto& states = mDataset ? mDataset->getStateModel() : nullptr;
    const std::shared_ptr<zemMorphidex::cStructure> structure =
        states && value != 0 ? states->getStructureForObject(static_cast<std::uint16_t>(value)) : nullptr;
    zemCore::cString text =
        structure ? structure->formatName(zemCore::cString("\r\n"), zemCore::cString(" - ")) : zemCore::cString();
    // The mask id shows even when no structure is known for it: a value of 12 without a structure
    // gives "(Structure Id: 0, Mask Id: 12)" alone, and this text is enough to let the label show.
    if (cPropertyStore::instance().getBool(KVRProperty::DisplayIds) && value != 0)
        text += zemCore::cString::format(" (Structure Id: %d, Mask Id: %d)", structure ? int(structure->getIdentifier()) : 0,
                                         value);
    mStructureLabel->setText(text);
    updateLabelVisibility();
}

void cCrossSectionAreaController::updateLabelVisibility() {
    cPropertyStore& store = cPropertyStore::instance();
    const bool holdTool = isCurrentTool(*mView, ToolType::Move) || isCurrentTool(*mView, ToolType::Rotate);
    const bool show =
        (isHoverActive(*mView) || (holdTool && mView->isPressAndHold())) && store.getBool(KVRProperty::ShowLabels);
    mStructureLabel->setVisible((show || store.getBool(KVRProperty::LabelsAlwaysShown)) &&
                                !mStructureLabel->text().isEmpty());
    mSliceLabel->setVisible(store.getBool(KVRProperty::ShowCrossSectionNumbers));
}

}  // namespace Lumivor
