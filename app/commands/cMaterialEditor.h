#pragma once

#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"

#include <memory>

namespace zemGraphics {
class cMaterial;
}

namespace Lumivor {

class cLabeledSlider;

// Five labelled sliders that edit one material: the grey levels of its
// ambient, diffuse, specular and emissive colours (each slider sets all
// three components) and its shininess. The sliders exist from the first
// peer on; a material set before only waits for them. Showing a material
// changes nothing in it; only a slider the user moves does. Held by a
// std::shared_ptr; main thread only.
class cMaterialEditor : public zemUI::cPanel {
public:
    // After each change the editor made to the material.
    zemCore::EventBase<> materialChanged;

    [[nodiscard]] static std::shared_ptr<cMaterialEditor> create();

    cMaterialEditor();
    ~cMaterialEditor() override;

    // The base peer, then the sliders, once.
    void ensurePeer() override;
    // The sliders take the material's values when they exist.
    void setMaterial(std::shared_ptr<zemGraphics::cMaterial> material);
    const std::shared_ptr<zemGraphics::cMaterial>& getMaterial() const { return mMaterial; }

    const std::shared_ptr<cLabeledSlider>& getAmbientSlider() const { return mAmbientSlider; }
    const std::shared_ptr<cLabeledSlider>& getDiffuseSlider() const { return mDiffuseSlider; }
    const std::shared_ptr<cLabeledSlider>& getSpecularSlider() const { return mSpecularSlider; }
    const std::shared_ptr<cLabeledSlider>& getEmissiveSlider() const { return mEmissiveSlider; }
    const std::shared_ptr<cLabeledSlider>& getShininessSlider() const { return mShininessSlider; }

private:
    void build();
    void showMaterial();

    std::shared_ptr<zemGraphics::cMaterial> mMaterial;
    std::shared_ptr<cLabeledSlider> mAmbientSlider;
    std::shared_ptr<cLabeledSlider> mDiffuseSlider;
    std::shared_ptr<cLabeledSlider> mSpecularSlider;
    std::shared_ptr<cLabeledSlider> mEmissiveSlider;
    std::shared_ptr<cLabeledSlider> mShininessSlider;
    // While the sliders take the material's own values: a slider sets all
    // three components to its one value, which would grey a coloured
    // material that is only being shown.
    bool mShowingMaterial = false;
};

}  // namespace Lumivor
