/*
 * Builds the developer popup over a property store and checks its sliders in both directions: the
 * values they take from the 3D view, the material and the plane manager, and the values they write
 * back. The fixture installs recording application parts that hand out a real dissection area, so
 * the UI manager made by makeUI() leads to a real view, renderer and scene. Each test creates the
 * popup itself, because what the store holds at that moment decides the start values. Repaints are
 * counted from the text lines in the peers' log.
 */
#include "app/commands/cDevelopPopup.h"
#include "app/commands/cLabeledSlider.h"
#include "app/commands/cMaterialEditor.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cPlaneManager.h"
#include "app/views/tests/ModelSceneViewTestSupport.h"

#include "scenes/cKVR3DScene.h"
#include "render/cRenderer.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cMaterial.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cSlider.h"
#include "ui/windows/cFrame.h"
#include "core/threads/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Lumivor::KVRProperty;

// The label holds caption and value in one string, so a single comparison such as "Color: 0.70"
// checks both.
std::string developLabelOf(const Lumivor::cLabeledSlider& slider) { return slider.getLabel()->getText().utf8(); }

// The parts that make a real dissection area, over the recording double.
class cDevelopParts : public LumivorTest::cRecordingApplicationParts {
public:
    // Keeps a share of the area in made, so the fixture reaches the same object that the UI
    // manager was given. A second call replaces it.
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override {
        made = Lumivor::cDissectionArea::create();
        return made;
    }
    // Compares addresses, so only the area made last matches; before the first call made is null
    // and no component matches.
    bool isDissectionArea(const zemUI::cComponent& area) override { return &area == made.get(); }
    std::shared_ptr<Lumivor::cDissectionArea> made;
};

// The popup over the views' store, its plane manager
// (KVRProperty::PlaneManager) and, once a test makes it, a UI manager
// (KVRProperty::UIManager) whose dissection area is real, shown in the root so
// that a repaint of its view reaches the peers' log.
class cDevelopPopupTest : public LumivorTest::cModelSceneViewFixture {
protected:
    // Member initializers run before this body, so parts already holds the object that is
    // installed here.
    cDevelopPopupTest() {
        zemCore::recordMainThread();
        Lumivor::installApplicationParts(parts);
        store().setValue(KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
    }
    ~cDevelopPopupTest() override {
        // The popup goes first, while the UI manager and the store are still there. The store's
        // entry is removed before the fixture drops its own pointer, and the parts are uninstalled
        // last, after the objects that use them. Without makeUI() there is no entry to remove.
        popup.reset();
        if (ui) store().remove(KVRProperty::UIManager);
        ui.reset();
        Lumivor::installApplicationParts(nullptr);
    }

    Lumivor::cModelSceneView& makeUI() {
        // Constructing the manager has to run makeDissectionArea(), since the lines below
        // dereference parts->made. A popup that already exists hears of the manager at the
        // setValue() call; one created later finds it in the store. The returned view is borrowed
        // from the area, not owned by the caller.
        ui = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(zemCore::cString(u"main")), nullptr,
                                                   [](std::function<void()>) {});
        store().setValue(KVRProperty::UIManager, ui);
        root->insertComponent(parts->made, zemUI::cContainer::kAppend);
        parts->made->setBounds({0, 0, 64, 64});
        root->setDisplayable(true);
        return *parts->made->getController()->getModelSceneView();
    }

    int repaints() {
        // Counts both kinds of repaint line since the log was last cleared; no line can end both
        // ways, so none counts twice.
        return static_cast<int>(std::count_if(peers.log().begin(), peers.log().end(), [](const std::string& line) {
            return line.ends_with(" repaint") || line.ends_with(" repaintNow");
        }));
    }

    std::shared_ptr<Lumivor::cPlaneManager> planes() { return store().getPlaneManager(KVRProperty::PlaneManager); }

    std::shared_ptr<cDevelopParts> parts = std::make_shared<cDevelopParts>();
    std::shared_ptr<Lumivor::cUIManager> ui;
    std::shared_ptr<Lumivor::cDevelopPopup> popup;
};

TEST_F(cDevelopPopupTest, AFreshPopupShowsItsStartValuesWithTwoDecimals) {
    popup = Lumivor::cDevelopPopup::create();
    EXPECT_EQ(developLabelOf(*popup->getAxisColorSlider()), "Color: 0.70");
    EXPECT_EQ(developLabelOf(*popup->getAxisAlphaSlider()), "Alpha: 0.70");
    EXPECT_EQ(developLabelOf(*popup->getPlaneOpacitySlider()), "Plane Opacity: 0.35");
    EXPECT_EQ(developLabelOf(*popup->getDiffuseSlider()), "Diffuse: 0.00") << "no 3D view yet";
    EXPECT_EQ(developLabelOf(*popup->getMaterialEditor()->getShininessSlider()), "Shininess: 0.00");
    EXPECT_GE(popup->getMinimumSize().width, 400);
}

TEST_F(cDevelopPopupTest, BuildingOverTheViewChangesNeitherTheHeadlightNorTheMaterial) {
    auto& view = makeUI();
    const auto headlight = view.getRenderer()->headlight();
    // The values differ from each other and from the 0.00 of a popup without a view, so a popup
    // that pushed its own start values into the view would be noticed.
    headlight->setDiffuseIntensity(0.55f);
    headlight->setSpecularIntensity(0.25f);
    const auto material = view.getScene()->getModelMaterial();
    material->setDiffuseColor({0.3f, 0.4f, 0.5f});
    material->setShininess(0.45f);

    popup = Lumivor::cDevelopPopup::create();
    EXPECT_EQ(headlight->diffuseIntensity(), 0.55f);
    EXPECT_EQ(headlight->specularIntensity(), 0.25f);
    EXPECT_EQ(material->diffuseColor(), (zemMath::Color3<float>{0.3f, 0.4f, 0.5f}));
    EXPECT_EQ(material->shininess(), 0.45f);
    EXPECT_EQ(developLabelOf(*popup->getDiffuseSlider()), "Diffuse: 0.55");
    EXPECT_EQ(developLabelOf(*popup->getSpecularSlider()), "Specular: 0.25");
    // The colour has three components but the slider only one number: {0.3, 0.4, 0.5} shows as
    // 0.30, the first component, not the mean of 0.40.
    EXPECT_EQ(developLabelOf(*popup->getMaterialEditor()->getDiffuseSlider()), "Diffuse: 0.30");
    EXPECT_EQ(developLabelOf(*popup->getMaterialEditor()->getShininessSlider()), "Shininess: 0.45");

    // Building the popup only reads the headlight; moving the slider afterwards is what writes to
    // it.
    popup->getDiffuseSlider()->getSlider()->setValue(0.9f);
    EXPECT_EQ(headlight->diffuseIntensity(), 0.9f);
}

TEST_F(cDevelopPopupTest, TheMaterialSlidersSetTheAnatomyMaterialAndRepaintTheView) {
    auto& view = makeUI();
    popup = Lumivor::cDevelopPopup::create();
    const auto material = view.getScene()->getModelMaterial();
    const auto& editor = *popup->getMaterialEditor();

    // Drops the lines logged during construction, so the count below belongs to the shininess
    // change alone.
    peers.log().clear();
    editor.getShininessSlider()->getSlider()->setValue(1.0f);
    EXPECT_EQ(material->shininess(), 1.0f);
    EXPECT_EQ(developLabelOf(*editor.getShininessSlider()), "Shininess: 1.00");
    EXPECT_GT(repaints(), 0) << "the 3D view repaints";

    // Pairs each colour slider with the material colour it must set. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    const struct {
        const std::shared_ptr<Lumivor::cLabeledSlider>& slider;
        zemMath::Color3<float> (*colour)(const zemGraphics::cMaterial&);
    } rows[] = {
        {editor.getAmbientSlider(), [](const zemGraphics::cMaterial& m) { return m.ambientColor(); }},
        {editor.getDiffuseSlider(), [](const zemGraphics::cMaterial& m) { return m.diffuseColor(); }},
        {editor.getSpecularSlider(), [](const zemGraphics::cMaterial& m) { return m.specularColor(); }},
        {editor.getEmissiveSlider(), [](const zemGraphics::cMaterial& m) { return m.emissiveColor(); }},
    };
    for (const auto& row : rows) {
        // The label is read before the slider moves, so a failure names its row by caption and old
        // value.
        SCOPED_TRACE(developLabelOf(*row.slider));
        row.slider->getSlider()->setValue(0.25f);
        // One slider value fills all three channels, so 0.25 gives the grey {0.25, 0.25, 0.25}.
        EXPECT_EQ(row.colour(*material), (zemMath::Color3<float>{0.25f, 0.25f, 0.25f}));
    }
}

TEST_F(cDevelopPopupTest, ThePlaneOpacitySliderTakesTheManagersValueOnlyWhenAManagerIsPublished) {
    popup = Lumivor::cDevelopPopup::create();
    const auto& slider = *popup->getPlaneOpacitySlider()->getSlider();
    // A change made directly on the manager does not reach the slider, which stays at 0.35 while
    // the manager has 0.6.
    planes()->setPlaneOpacity(0.6f);
    EXPECT_FLOAT_EQ(slider.getValue(), 0.35f) << "changed elsewhere";
    // The store gets the same manager it already holds, yet the popup is told and the slider moves
    // to 0.6.
    store().setValue(KVRProperty::PlaneManager, planes());
    EXPECT_FLOAT_EQ(slider.getValue(), 0.6f);
    // Again the slider does not follow at once; it takes 0.2 when makeUI() publishes the UI
    // manager.
    planes()->setPlaneOpacity(0.2f);
    makeUI();
    EXPECT_FLOAT_EQ(slider.getValue(), 0.2f) << "the UI manager published";

    popup->getPlaneOpacitySlider()->getSlider()->setValue(0.8f);
    EXPECT_FLOAT_EQ(planes()->getPlaneOpacity(), 0.8f);
}

// Catches its fault only under AddressSanitizer (tools/test.sh's build): a
// store that still called the gone popup's listener would use freed memory,
// which an unsanitized build passes without a sign.
TEST_F(cDevelopPopupTest, AGonePopupIsNotCalledByTheStore) {
    popup = Lumivor::cDevelopPopup::create();
    popup.reset();
    // These two publications are the ones that move the opacity slider of a living popup, so both
    // of its listeners are tried.
    store().setValue(KVRProperty::PlaneManager, planes());
    makeUI();
}

}  // namespace
