/*
 * Edits a material through sliders whose label functions do the writing. A moved slider calls its
 * function, which sets the material's value, fires materialChanged and returns the label text.
 * mShowingMaterial cuts out the first two while values flow the other way, in build and
 * showMaterial, so the text still follows but the material stays as it is.
 */
#include "app/commands/cMaterialEditor.h"

#include "app/commands/cLabeledSlider.h"

#include "scene/nodes/cMaterial.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cColumnLayoutManager.h"
#include "ui/widgets/cSlider.h"
#include "core/math/Color3.h"

#include <utility>

namespace Lumivor {

namespace {

constexpr int kMaterialEditorGap = 8;
// Each label above its slider, so that the tracks of a group line up
// whatever the labels' widths.
constexpr int kMaterialEditorLabelPlacement = zemUI::cBorderLayoutManager::kTop;
constexpr int kMaterialEditorLabelGap = 4;

using MaterialEditorSetter = void (zemGraphics::cMaterial::*)(const zemMath::Color3<float>&);

}  // namespace

std::shared_ptr<cMaterialEditor> cMaterialEditor::create() { return std::make_shared<cMaterialEditor>(); }

cMaterialEditor::cMaterialEditor() = default;

cMaterialEditor::~cMaterialEditor() = default;

void cMaterialEditor::ensurePeer() {
    cPanel::ensurePeer();
    // The first slider doubles as the mark that build has run; later calls stop here.
    if (mAmbientSlider) return;
    build();
}

void cMaterialEditor::build() {
    auto column = std::make_shared<zemUI::cColumnLayoutManager>(kMaterialEditorGap);
    setLayoutManager(column);
    const auto add = [this, &column](std::shared_ptr<cLabeledSlider>& slider, float value,
                                     cLabeledSlider::LabelFunction function) {
        slider = cLabeledSlider::create(kMaterialEditorLabelPlacement, kMaterialEditorLabelGap);
        // The value goes in before the function does, so the function first runs inside
        // setLabelFunction, with the material's value; the flag keeps that call from writing it
        // back. Without a material the slider keeps its starting value.
        mShowingMaterial = true;
        if (mMaterial) slider->getSlider()->setValue(value);
        slider->setLabelFunction(std::move(function));
        mShowingMaterial = false;
        column->addComponent(slider, 0.0f, kAppend);
    };
    const auto colour = [this](const char16_t* prefix, MaterialEditorSetter setter) {
        // The closure keeps the prefix as a bare pointer, so the text must live as long as the
        // slider, as the literals below do.
        return [this, prefix, setter](float value) {
            if (mMaterial && !mShowingMaterial) {
                ((*mMaterial).*setter)(zemMath::Color3<float>(value, value, value));
                materialChanged.fire();
            }
            return sliderValueLabel(prefix, value);
        };
    };
    const bool known = mMaterial != nullptr;
    // Red stands for the whole colour: (0.8, 0.2, 0.1) shows as 0.80, and moving the slider to 0.5
    // writes (0.5, 0.5, 0.5).
    add(mAmbientSlider, known ? mMaterial->ambientColor().red : 0.0f,
        colour(u"Ambient: ", &zemGraphics::cMaterial::setAmbientColor));
    add(mDiffuseSlider, known ? mMaterial->diffuseColor().red : 0.0f,
        colour(u"Diffuse: ", &zemGraphics::cMaterial::setDiffuseColor));
    add(mSpecularSlider, known ? mMaterial->specularColor().red : 0.0f,
        colour(u"Specular: ", &zemGraphics::cMaterial::setSpecularColor));
    add(mEmissiveSlider, known ? mMaterial->emissiveColor().red : 0.0f,
        colour(u"Emissive: ", &zemGraphics::cMaterial::setEmissiveColor));
    add(mShininessSlider, known ? mMaterial->shininess() : 0.0f, [this](float value) {
        if (mMaterial && !mShowingMaterial) {
            mMaterial->setShininess(value);
            materialChanged.fire();
        }
        return sliderValueLabel(u"Shininess: ", value);
    });
}

void cMaterialEditor::setMaterial(std::shared_ptr<zemGraphics::cMaterial> material) {
    mMaterial = std::move(material);
    // Before build there are no sliders to set, and build reads mMaterial itself. With null the
    // sliders stay where they are, and moving them changes only their labels.
    if (mMaterial && mAmbientSlider) showMaterial();
}

void cMaterialEditor::showMaterial() {
    mShowingMaterial = true;
    mAmbientSlider->getSlider()->setValue(mMaterial->ambientColor().red);
    mDiffuseSlider->getSlider()->setValue(mMaterial->diffuseColor().red);
    mSpecularSlider->getSlider()->setValue(mMaterial->specularColor().red);
    mEmissiveSlider->getSlider()->setValue(mMaterial->emissiveColor().red);
    mShininessSlider->getSlider()->setValue(mMaterial->shininess());
    mShowingMaterial = false;
}

}  // namespace Lumivor
