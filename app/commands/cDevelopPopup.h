#pragma once

#include "ui/windows/cPopupWindow.h"

#include <memory>

namespace zemGraphics {
class cRenderer;
}

namespace Lumivor {

class cLabeledSlider;
class cMaterialEditor;
class cModelSceneView;

// The developer's popup of sliders: the 3D view's headlight ("Lighting"), the
// material the anatomy models share ("Anatomy Material"), the grey level and
// alpha of the cross-section views' axes ("Axis Color") and the opacity of the
// section planes in the 3D view ("Opacity"). Setting it up changes none of
// them: each slider starts at its target's value. It finds the 3D view through
// the UI manager (KVRProperty::UIManager) and follows it and the plane manager
// (KVRProperty::PlaneManager) while it lives. Held by a std::shared_ptr; main
// thread only.
class cDevelopPopup : public zemUI::cPopupWindow {
public:
    // Without owner, closed when it loses the activation, built at once.
    [[nodiscard]] static std::shared_ptr<cDevelopPopup> create();

    cDevelopPopup();
    // Leaves the property store.
    ~cDevelopPopup() override;

    // The base peer, then the content, once.
    void ensurePeer() override;
    // The lighting sliders from the headlight, the plane opacity slider from
    // the plane manager.
    void refreshValues();

    const std::shared_ptr<cLabeledSlider>& getDiffuseSlider() const { return mDiffuseSlider; }
    const std::shared_ptr<cLabeledSlider>& getSpecularSlider() const { return mSpecularSlider; }
    const std::shared_ptr<cMaterialEditor>& getMaterialEditor() const { return mMaterialEditor; }
    const std::shared_ptr<cLabeledSlider>& getAxisColorSlider() const { return mAxisColorSlider; }
    const std::shared_ptr<cLabeledSlider>& getAxisAlphaSlider() const { return mAxisAlphaSlider; }
    const std::shared_ptr<cLabeledSlider>& getPlaneOpacitySlider() const { return mPlaneOpacitySlider; }

private:
    void build();
    void followUIManager();
    void repaintView();

    std::shared_ptr<zemGraphics::cRenderer> mRenderer;
    std::shared_ptr<cModelSceneView> mModelSceneView;
    std::shared_ptr<cLabeledSlider> mDiffuseSlider;
    std::shared_ptr<cLabeledSlider> mSpecularSlider;
    std::shared_ptr<cMaterialEditor> mMaterialEditor;
    std::shared_ptr<cLabeledSlider> mAxisColorSlider;
    std::shared_ptr<cLabeledSlider> mAxisAlphaSlider;
    std::shared_ptr<cLabeledSlider> mPlaneOpacitySlider;
};

}  // namespace Lumivor
