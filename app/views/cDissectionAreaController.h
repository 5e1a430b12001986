#pragma once

#include "core/cErrorProducer.h"

#include <any>
#include <cstdint>
#include <memory>

namespace zemCore {
template <typename T>
class Number;
class cString;
}  // namespace zemCore
namespace zemGraphics {
class cFont;
class cRenderer;
class cTextRegion;
}  // namespace zemGraphics

namespace Lumivor {

class cLumivorDataset;
class cModelSceneView;
enum class KVRProperty : int;

// Makes the model scene view (dataset and user pins) and keeps it on the
// current dataset, with two labels over it: the name of the structure under the
// pointer, centred at the top (or the label size while the label-size preview
// of KVRProperty::LabelsAlwaysShown is on), and at the bottom left, while
// KVRProperty::XRLiteSupport asks for it, whether the last frame's triangles
// fit the budgets of two XR headsets.
//
// Main thread only.
class cDissectionAreaController : public zemCore::cErrorProducer {
public:
    // Throws std::bad_any_cast when KVRProperty::LabelBackgroundColor or
    // KVRProperty::LabelBorderColor holds no colour.
    cDissectionAreaController();
    ~cDissectionAreaController() override;

    const std::shared_ptr<cModelSceneView>& getModelSceneView() const { return mView; }
    const std::shared_ptr<zemGraphics::cTextRegion>& getStructureLabel() const { return mStructureLabel; }
    const std::shared_ptr<zemGraphics::cTextRegion>& getXRNoteLabel() const { return mXRNoteLabel; }

    void onDatasetChanged(std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset> previous);
    void updateStructureLabel();
    void updateLabelVisibility();
    // From the renderer's last frame.
    void updateXRNote();
    // The note for a frame of that many triangles.
    static zemCore::cString xrNoteText(int triangles);

private:
    void onLabelProperty(KVRProperty property, std::any value);
    void onXRNoteProperty(KVRProperty property, std::any value);
    void followHovered(std::shared_ptr<zemCore::Number<int>> hovered);
    void followFontSize(bool follow);
    std::uint64_t listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cLumivorDataset> mDataset;
    std::shared_ptr<cModelSceneView> mView;
    std::shared_ptr<zemGraphics::cTextRegion> mStructureLabel;
    std::shared_ptr<zemGraphics::cTextRegion> mXRNoteLabel;
    std::shared_ptr<zemCore::Number<int>> mHovered;
    // The label font whose size the preview follows, while it does.
    std::shared_ptr<zemGraphics::cFont> mFollowedFont;
    bool mFollowingFrames = false;
};

}  // namespace Lumivor
