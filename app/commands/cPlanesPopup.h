#pragma once

#include "ui/widgets/cPanel.h"
#include "ui/windows/cPopupWindow.h"

#include <cstdint>
#include <memory>

namespace zemUI {
class cButton;
class cCheckBox;
class cLabel;
class cRadioButton;
class cSlider;
}  // namespace zemUI
namespace zemVolumeApp {
class c3DScene;
class cPlane;
}  // namespace zemVolumeApp

namespace Lumivor {

// The popup of the toolbar's "Cross-Sections" button: the skin opacity of the
// 3D view with its slider, one column per section plane (shown or not, as
// anatomy or in its colour, which side it clips) and the axes of the
// cross-section views. It follows the skin opacity of the state coordinator
// (KVRProperty::StateCoordinator) and the planes of the plane manager
// (KVRProperty::PlaneManager); a column's change is one undo step.
//
// Made with create, which builds the content at once; the toolbar keeps it.
// Main thread only.
class cPlanesPopup : public zemUI::cPopupWindow {
public:
    // The options of one plane, bound to it for its life: the column
    // follows the plane's states and the skin opacity and writes both
    // states from its controls.
    class cPlanesPopupOptions : public zemUI::cPanel {
    public:
        explicit cPlanesPopupOptions(std::shared_ptr<zemVolumeApp::cPlane> plane);
        // Leaves the property store, the plane and the 3D scene.
        ~cPlanesPopupOptions() override;

        // The base peer, then the content, once.
        void ensurePeer() override;

        // The controls from the plane's states and the skin opacity.
        void updateFromPlane();
        // The plane's states from the controls, in one undo step.
        void applyToPlane();

        const std::shared_ptr<zemVolumeApp::cPlane>& getPlane() const { return mPlane; }
        const std::shared_ptr<zemUI::cLabel>& getNameLabel() const { return mNameLabel; }
        const std::shared_ptr<zemUI::cCheckBox>& getVisibleCheckBox() const { return mVisibleCheckBox; }
        const std::shared_ptr<zemUI::cRadioButton>& getAnatomyRadioButton() const { return mAnatomyRadioButton; }
        const std::shared_ptr<zemUI::cRadioButton>& getColorRadioButton() const { return mColorRadioButton; }
        const std::shared_ptr<zemUI::cCheckBox>& getFlipCheckBox() const { return mFlipCheckBox; }

    private:
        void build();
        void onVisibleChanged(bool visible);
        void onAnatomyChanged(bool selected);
        void onColorChanged(bool selected);
        void updateFlipEnabled();
        std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

        std::shared_ptr<zemVolumeApp::cPlane> mPlane;
        std::shared_ptr<zemUI::cLabel> mNameLabel;
        std::shared_ptr<zemUI::cCheckBox> mVisibleCheckBox;
        std::shared_ptr<zemUI::cRadioButton> mAnatomyRadioButton;
        std::shared_ptr<zemUI::cRadioButton> mColorRadioButton;
        std::shared_ptr<zemUI::cCheckBox> mFlipCheckBox;
        // The scene whose skin-opacity event the column joined.
        std::weak_ptr<zemVolumeApp::c3DScene> mScene;
        bool mUpdating = false;
        bool mBuilt = false;
    };

    // Without owner, closed when it loses the activation, built at once.
    [[nodiscard]] static std::shared_ptr<cPlanesPopup> create();

    cPlanesPopup();
    // Leaves the property store and the 3D scene.
    ~cPlanesPopup() override;

    // The base peer, then the content, once.
    void ensurePeer() override;
    // After the base, when it becomes displayable: the insets again at the
    // new scale, and the size its content asks.
    void onDisplayableChanged(bool displayable) override;

    // "Skin Opacity: N%" for the slider's value.
    void updateOpacityLabel();

    const std::shared_ptr<zemUI::cPanel>& getOpacityPanel() const { return mOpacityPanel; }
    const std::shared_ptr<zemUI::cLabel>& getOpacityLabel() const { return mOpacityLabel; }
    const std::shared_ptr<zemUI::cSlider>& getOpacitySlider() const { return mOpacitySlider; }
    const std::shared_ptr<zemUI::cPanel>& getPlanesPanel() const { return mPlanesPanel; }
    const std::shared_ptr<zemUI::cCheckBox>& getShowAxesCheckBox() const { return mShowAxesCheckBox; }
    const std::shared_ptr<zemUI::cButton>& getResetAxesButton() const { return mResetAxesButton; }

private:
    void build();
    std::shared_ptr<zemUI::cPanel> buildOpacityPanel();
    std::shared_ptr<zemUI::cPanel> buildPlanesPanel();
    std::shared_ptr<zemUI::cPanel> buildAxesPanel();
    void applyScaledInsets();
    void fitToContent();
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemUI::cPanel> mOpacityPanel;
    std::shared_ptr<zemUI::cLabel> mOpacityLabel;
    std::shared_ptr<zemUI::cSlider> mOpacitySlider;
    std::shared_ptr<zemUI::cPanel> mPlanesPanel;
    std::shared_ptr<zemUI::cCheckBox> mShowAxesCheckBox;
    std::shared_ptr<zemUI::cButton> mResetAxesButton;
    std::weak_ptr<zemVolumeApp::c3DScene> mScene;
    bool mBuilt = false;
};

}  // namespace Lumivor
