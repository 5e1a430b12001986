/*
 * Shows developer sliders that write straight to the headlight, the shared model material, the
 * axes style and the plane opacity. Each slider's label function does both jobs: it applies the
 * value to the target and returns the text to show. In the other direction, refreshValues copies
 * the targets' values into the sliders when the UI manager or plane manager property changes.
 * mRenderer and mModelSceneView stay empty until followUIManager finds a 3D view, so code that
 * uses them checks first.
 */
#include "app/commands/cDevelopPopup.h"

#include "app/commands/cLabeledSlider.h"
#include "app/commands/cMaterialEditor.h"
#include "app/core/CoreManagers.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"
#include "app/views/ViewsManagers.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cPlaneManager.h"

#include "scenes/cKVR3DScene.h"
#include "render/cRenderer.h"
#include "scene/nodes/cDirectionalLight.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/widgets/cGroupPanel.h"
#include "ui/widgets/cSlider.h"
#include "core/math/Inset.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Lumivor {

namespace {

constexpr int kDevelopPopupInset = 4;
constexpr int kDevelopPopupGap = 4;
constexpr int kDevelopGroupGap = 8;
// Each label above its slider, so that the tracks of a group line up
// whatever the labels' widths.
constexpr int kDevelopLabelPlacement = zemUI::cBorderLayoutManager::kTop;
constexpr int kDevelopLabelGap = 4;
constexpr int kDevelopPopupMinimumWidth = 400;
// Start of both axis sliders; unlike the others they don't read their value from the target.
constexpr float kDevelopAxisStart = 0.7f;

std::shared_ptr<zemUI::cGroupPanel> makeDevelopGroup(const char16_t* title) {
    auto group = std::make_shared<zemUI::cGroupPanel>(zemCore::cString(title));
    group->setLayoutManager(std::make_shared<zemUI::cColumnLayoutManager>(kDevelopGroupGap));
    return group;
}

// Only for groups from makeDevelopGroup: the unchecked cast relies on the column layout set there.
void addToDevelopGroup(zemUI::cContainer& group, std::shared_ptr<zemUI::cComponent> component) {
    std::static_pointer_cast<zemUI::cColumnLayoutManager>(group.getLayoutManager())
        ->addComponent(std::move(component), 0.0f, zemUI::cContainer::kAppend);
}

// A slider of the popup: the value first, so that the function's first call
// applies what the target already has.
std::shared_ptr<cLabeledSlider> makeDevelopSlider(std::optional<float> value, cLabeledSlider::LabelFunction function) {
    auto slider = cLabeledSlider::create(kDevelopLabelPlacement, kDevelopLabelGap);
    // Without a value, because the target isn't there yet, the slider keeps the value it was
    // created with until refreshValues sets it.
    if (value) slider->getSlider()->setValue(*value);
    slider->setLabelFunction(std::move(function));
    return slider;
}

std::shared_ptr<cPlaneManager> developPlaneManager() {
    return planeManager();
}

// Folds a missing renderer into a null light, so callers have a single pointer to test.
std::shared_ptr<zemGraphics::cDirectionalLight> developHeadlight(const std::shared_ptr<zemGraphics::cRenderer>& renderer) {
    return renderer ? renderer->headlight() : nullptr;
}

}  // namespace

std::shared_ptr<cDevelopPopup> cDevelopPopup::create() {
    auto popup = std::make_shared<cDevelopPopup>();
    // Called after make_shared has returned, so the popup already has its shared owner while its
    // peer and content are made.
    popup->ensurePeer();
    return popup;
}

// Joins the store before any slider exists. A notice that arrives ahead of build still records the
// view and renderer, and the null checks in followUIManager and refreshValues skip the widgets.
cDevelopPopup::cDevelopPopup() : cPopupWindow(nullptr, true, false, true) {
    // Bound to the popup, so that the store never calls a popup that went.
    cPropertyStore::instance().connectMany({KVRProperty::UIManager, KVRProperty::PlaneManager}, this,
                                           [this](KVRProperty property, const std::any&) {
                                               if (property == KVRProperty::UIManager)
                                                   followUIManager();
                                               else
                                                   refreshValues();
                                           });
}

cDevelopPopup::~cDevelopPopup() { cPropertyStore::instance().removeListeners(this); }

void cDevelopPopup::ensurePeer() {
    cPopupWindow::ensurePeer();
    // The diffuse slider is the first widget build assigns, so it serves as the mark that the
    // content exists. Further calls reach only the base class.
    if (mDiffuseSlider) return;
    build();
}

void cDevelopPopup::build() {
    setInsets({kDevelopPopupInset, kDevelopPopupInset, kDevelopPopupInset, kDevelopPopupInset});
    auto column = std::make_shared<zemUI::cColumnLayoutManager>(kDevelopPopupGap);
    column->setDistribution(zemUI::cColumnLayoutManager::kPreferredHeights);
    setLayoutManager(column);

    // Used for the starting values only. The label functions below ask for the headlight again at
    // each call, since followUIManager can replace mRenderer while the popup lives.
    const auto light = developHeadlight(mRenderer);
    auto lighting = makeDevelopGroup(u"Lighting");
    mDiffuseSlider = makeDevelopSlider(light ? std::optional(light->diffuseIntensity()) : std::nullopt, [this](float v) {
        if (const auto headlight = developHeadlight(mRenderer)) {
            headlight->setDiffuseIntensity(v);
            repaintView();
        }
        return sliderValueLabel(u"Diffuse: ", v);
    });
    mSpecularSlider = makeDevelopSlider(light ? std::optional(light->specularIntensity()) : std::nullopt, [this](float v) {
        if (const auto headlight = developHeadlight(mRenderer)) {
            headlight->setSpecularIntensity(v);
            repaintView();
        }
        return sliderValueLabel(u"Specular: ", v);
    });
    addToDevelopGroup(*lighting, mDiffuseSlider);
    addToDevelopGroup(*lighting, mSpecularSlider);
    column->addComponent(lighting, 0.0f, kAppend);

    auto material = makeDevelopGroup(u"Anatomy Material");
    mMaterialEditor = cMaterialEditor::create();
    // When the view came before the content, the material is taken here; when it comes later,
    // followUIManager passes it on.
    if (mModelSceneView && mModelSceneView->getScene())
        mMaterialEditor->setMaterial(mModelSceneView->getScene()->getModelMaterial());
    // Joined after the first setMaterial, so that filling the editor asks for no repaint through
    // this listener.
    mMaterialEditor->materialChanged.addListener(reinterpret_cast<std::uintptr_t>(this), [this] { repaintView(); });
    addToDevelopGroup(*material, mMaterialEditor);
    column->addComponent(material, 0.0f, kAppend);

    auto axis = makeDevelopGroup(u"Axis Color");
    mAxisColorSlider = makeDevelopSlider(kDevelopAxisStart, [this](float v) {
        const auto ui = uiManager();
        // The axes style takes grey and alpha together, so each slider reads the other's value.
        // While this one is being made the alpha slider is still null and nothing is applied; once
        // both exist, a move of the colour to 0.5 sends 0.5 with the alpha of 0.7.
        if (ui && mAxisAlphaSlider) ui->setAxesStyle(v, mAxisAlphaSlider->getSlider()->getValue());
        return sliderValueLabel(u"Color: ", v);
    });
    mAxisAlphaSlider = makeDevelopSlider(kDevelopAxisStart, [this](float v) {
        const auto ui = uiManager();
        if (ui && mAxisColorSlider) ui->setAxesStyle(mAxisColorSlider->getSlider()->getValue(), v);
        return sliderValueLabel(u"Alpha: ", v);
    });
    addToDevelopGroup(*axis, mAxisColorSlider);
    addToDevelopGroup(*axis, mAxisAlphaSlider);
    column->addComponent(axis, 0.0f, kAppend);

    auto opacity = makeDevelopGroup(u"Opacity");
    const auto planes = developPlaneManager();
    mPlaneOpacitySlider =
        makeDevelopSlider(planes ? std::optional(planes->getPlaneOpacity()) : std::nullopt, [](float v) {
            // Asks for the manager at each call and captures nothing, so the slider follows a
            // replaced plane manager and does nothing without one.
            if (const auto manager = developPlaneManager()) manager->setPlaneOpacity(v);
            return sliderValueLabel(u"Plane Opacity: ", v);
        });
    addToDevelopGroup(*opacity, mPlaneOpacitySlider);
    column->addComponent(opacity, 0.0f, kAppend);

    // Only the width has a lower bound; a height of 0 leaves that to the content.
    setMinimumSize({kDevelopPopupMinimumWidth, 0});
}

void cDevelopPopup::followUIManager() {
    const auto ui = uiManager();
    // A dissection area of another type counts as none. If any link down to the view is missing,
    // the method returns and the last view and renderer stay in use.
    const auto area = ui ? std::dynamic_pointer_cast<cDissectionArea>(ui->getDissectionArea()) : nullptr;
    const auto controller = area ? area->getController() : nullptr;
    const auto view = controller ? controller->getModelSceneView() : nullptr;
    if (!view) return;
    mModelSceneView = view;
    // Must come before refreshValues, which reaches the headlight through mRenderer.
    mRenderer = view->getRenderer();
    refreshValues();
    if (mMaterialEditor && view->getScene()) mMaterialEditor->setMaterial(view->getScene()->getModelMaterial());
}

void cDevelopPopup::refreshValues() {
    // The test of the diffuse slider covers the specular one too, as build makes the two in
    // succession with no refresh between them.
    if (const auto light = developHeadlight(mRenderer); light && mDiffuseSlider) {
        mDiffuseSlider->getSlider()->setValue(light->diffuseIntensity());
        mSpecularSlider->getSlider()->setValue(light->specularIntensity());
    }
    if (const auto planes = developPlaneManager(); planes && mPlaneOpacitySlider)
        mPlaneOpacitySlider->getSlider()->setValue(planes->getPlaneOpacity());
}

void cDevelopPopup::repaintView() {
    // Before a view is found there is nothing to redraw, and the call does nothing.
    if (mModelSceneView) mModelSceneView->repaint();
}

}  // namespace Lumivor
