#pragma once

#include "app/core/KVRProperty.h"

#include "core/math/Rectangle.h"

#include <any>
#include <cstdint>
#include <memory>

namespace zemCore {
template <typename T>
class Number;
}
namespace zemGraphics {
class cFont;
class cTextRegion;
}
namespace zemVolumeApp {
class cPlane;
}

namespace Lumivor {

class cCrossSectionView;
class cLumivorDataset;

// The two labels a cross-section area draws over its view: the name of the
// structure under the pointer, centred at the top, and the plane's name with
// the slice number at the bottom left. They follow the hovered object
// (KVRProperty::HoveredStructure), the label font and colours
// (KVRProperty::LabelFont to LabelBorderColor), the show-labels and label-size
// settings (KVRProperty::ShowLabels, LabelsAlwaysShown), the slice numbers
// setting (KVRProperty::ShowCrossSectionNumbers), the plane of the plane
// manager and the current dataset's planes.
//
// Made by its area; main thread only. Its property listeners are bound to
// it and removed when it goes.
class cCrossSectionAreaController {
public:
    // Throws std::bad_any_cast when KVRProperty::LabelBackgroundColor or
    // KVRProperty::LabelBorderColor holds no colour.
    cCrossSectionAreaController(std::shared_ptr<cCrossSectionView> view, std::int32_t axis);
    cCrossSectionAreaController(const cCrossSectionAreaController&) = delete;
    cCrossSectionAreaController& operator=(const cCrossSectionAreaController&) = delete;
    virtual ~cCrossSectionAreaController();

    // Follows the dataset's planes with the slice label; empty for none.
    void setDataset(std::shared_ptr<cLumivorDataset> dataset);
    // "<plane>: n", n the slice under the planes' crossing counted in voxels
    // of the view's colour volume (0 before the first); "<plane>: ---" once
    // the planes are turned by 0.2 degrees or more. Nothing without a
    // dataset; an empty text without the view's colour volume.
    void updateSliceLabel();
    // The hovered structure's full name, with its identifiers while
    // KVRProperty::DisplayIds is true.
    void updateStructureLabel();
    // The structure label shows while labels are shown
    // (KVRProperty::ShowLabels) and the view is hover-active, or a Move or
    // Rotate hold runs, and always while the label size is previewed
    // (KVRProperty::LabelsAlwaysShown); never with an empty text. The slice label shows
    // by KVRProperty::ShowCrossSectionNumbers.
    void updateLabelVisibility();

    const std::shared_ptr<zemGraphics::cTextRegion>& getStructureLabel() const { return mStructureLabel; }
    const std::shared_ptr<zemGraphics::cTextRegion>& getSliceLabel() const { return mSliceLabel; }

private:
    void makeLabels();
    void layout(const zemMath::Rectangle<int>& bounds);
    void onProperty(KVRProperty property, const std::any& value);
    void onLabelFontSize(int size);
    void updateLabels();
    std::uint64_t identity() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cLumivorDataset> mDataset;
    std::shared_ptr<cCrossSectionView> mView;
    std::shared_ptr<zemVolumeApp::cPlane> mPlane;
    std::shared_ptr<zemGraphics::cTextRegion> mStructureLabel;
    std::shared_ptr<zemGraphics::cTextRegion> mSliceLabel;
    const std::int32_t mAxis;
    // The hovered number and the label font whose events this joined.
    std::shared_ptr<zemCore::Number<int>> mHovered;
    std::shared_ptr<zemGraphics::cFont> mFont;
};

}  // namespace Lumivor
