/*
 * Drives the UI manager through its own calls and the value store and checks what reaches the
 * templates, scenes, cameras and structures. Tests build the manager with make(), or with
 * makeHooked() where the layout hooks matter, and read results back from the store, the scenes,
 * the current template or the recording parts object. Listeners are added before the calls they
 * record, so their lists and counts also show which calls stay silent. Several expectations are
 * running totals over a whole test, so the order of the steps matters.
 */
#include "app/core/cUIManager.h"

#include "app/core/cViewTemplate.h"
#include "app/core/tests/UIManagerTestSupport.h"

#include "state/cViewState.h"

#include "scenes/c3DScene.h"

#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "render/RenderState.h"
#include "render/dx11/cDXRenderer.h"

#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cTransform.h"

#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using zemMath::Vector2;
using zemMath::Vector3;

// A UI manager that counts its layout hooks.
class cHookedUIManager : public cUIManager {
public:
    using cUIManager::cUIManager;
    // Neither hook calls the base; both append to one list, so a test can see which came first and
    // which last.
    void beginLayoutChange() override { hooks.push_back("begin"); }
    void endLayoutChange() override { hooks.push_back("end"); }
    std::vector<std::string> hooks;
};

// The 3D scene of the coordination tests, without a world of its own.
class cTestScene3D : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// Adds to the UI manager fixture a way to build the hook-counting manager and a log of template
// events. Both helpers work on the fixture's manager, so recordTemplateEvents needs one to exist
// already.
class cCoordinationTest : public LumivorTest::cUIManagerFixture {
protected:
    // Used in place of make(). It fills the fixture's manager as well, and returns the derived
    // pointer because the hooks cannot be reached through the base type.
    std::shared_ptr<cHookedUIManager> makeHooked() {
        // There is no second window, and the callback drops whatever call it is given, so work the
        // manager postpones does not run in a test built this way.
        auto hooked = std::make_shared<cHookedUIManager>(window, nullptr, [](std::function<void()>) {});
        manager = hooked;
        // A std::any gives its value back only under the exact type stored, so the fixture's own
        // pointer goes in and not the one to the derived class.
        store().setValue(KVRProperty::UIManager, manager);
        return hooked;
    }

    // The template events, each as "will <kind>" or "changed <kind> <index>".
    void recordTemplateEvents() {
        // A missing template becomes "none" and is not dereferenced. The listeners copy this
        // lambda, since they outlive the function that declares it.
        const auto kindOf = [](const std::shared_ptr<cViewTemplate>& t) { return t ? std::to_string(t->getKind()) : "none"; };
        manager->viewTemplateWillChange.addListener(1, [this, kindOf](std::shared_ptr<cViewTemplate> old) {
            events.push_back("will " + kindOf(old));
        });
        manager->viewTemplateChanged.addListener(1, [this, kindOf](std::shared_ptr<cViewTemplate> now, std::uint64_t index) {
            events.push_back("changed " + kindOf(now) + " " + std::to_string(index));
        });
    }

    // Grows over the whole test, so each expectation names the full sequence so far.
    std::vector<std::string> events;
};

TEST_F(cCoordinationTest, SwitchesTemplatesByIndexAndByTemplate) {
    make();
    const auto touch = manager->getCurrentViewTemplate();
    // Kind 3 is the classic kind. Added second, this template gets index 1, behind the touch
    // template of kind 6 at index 0.
    const auto classic = std::make_shared<cViewTemplate>(window, manager->getBackgroundPanel(), 3);
    manager->addViewTemplate(classic);
    recordTemplateEvents();

    // The same index: deactivated and activated again, both events.
    manager->setViewTemplateIndex(0);
    EXPECT_EQ(events, (std::vector<std::string>{"will 6", "changed 6 0"}));
    // Four requests that must pass without an event: an index beyond the two templates, the
    // template already current, null, and a template that was not added. Selecting the current
    // template by pointer does nothing, while choosing its index, as above, restarts it.
    manager->setViewTemplateIndex(2);
    manager->selectViewTemplate(touch);
    manager->selectViewTemplate(nullptr);
    manager->selectViewTemplate(std::make_shared<cViewTemplate>(window, manager->getBackgroundPanel(), 3));
    EXPECT_EQ(events.size(), 2u);

    manager->selectViewTemplate(classic);
    EXPECT_EQ(manager->getCurrentViewTemplate(), classic);
    EXPECT_TRUE(classic->isPrepared());
    EXPECT_EQ(events, (std::vector<std::string>{"will 6", "changed 6 0", "will 6", "changed 3 1"}));
    // The touch template keeps its views in the panel when it steps down.
    EXPECT_EQ(manager->getBackgroundPanel()->getComponents().size(), 9u);
}

TEST_F(cCoordinationTest, AppliesViewStatesByKind) {
    const auto hooked = makeHooked();
    const auto touch = touchTemplate();
    const auto classic = std::make_shared<cViewTemplate>(window, manager->getBackgroundPanel(), 3);
    manager->addViewTemplate(classic);

    cViewState layout(ViewMode::Touch);
    layout.setLayout(TouchLayout::CrossSection3D);
    layout.setExpandedView(ViewKind::Coronal);
    // Hooks called while the manager was built must not count towards the checks below.
    hooked->hooks.clear();
    manager->applyViewState(layout);
    // The layout is turned into flags: cross-sections (8) and the 3D view (4) make 12, without the
    // auxiliary bit (1).
    EXPECT_EQ(touch->getFlags(), 12);
    EXPECT_EQ(cTouchViewTemplate::getExpandedView(), area(3));
    EXPECT_EQ(hooked->hooks.front(), "begin");
    EXPECT_EQ(hooked->hooks.back(), "end");

    cViewState captured;
    manager->captureViewState(captured);
    EXPECT_EQ(captured.getMode(), ViewMode::Touch);
    EXPECT_EQ(captured.getLayout(), TouchLayout::CrossSection3D);
    EXPECT_EQ(captured.getExpandedView(), ViewKind::Coronal);
    EXPECT_FALSE(captured.isAuxMPRShown() || captured.isProsectionShown());

    // None expanded in the state collapses the view.
    layout.setExpandedView(ViewKind::None);
    manager->applyViewState(layout);
    EXPECT_FALSE(cTouchViewTemplate::hasExpandedView());

    // The mode of a state picks the template by its kind: Classic finds the one of kind 3.
    manager->applyViewState(cViewState(ViewMode::Classic));
    EXPECT_EQ(manager->getCurrentViewTemplate(), classic);
    // A touch state on another template only calls the hooks.
    hooked->hooks.clear();
    // Applied to the touch template, the Lesson layout would replace its flags; they stay at 12
    // because that template is not current.
    layout.setLayout(TouchLayout::Lesson);
    manager->applyViewState(layout);
    EXPECT_EQ(hooked->hooks, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(touch->getFlags(), 12);

    manager->captureViewState(captured);
    EXPECT_EQ(captured.getMode(), ViewMode::Classic);
    EXPECT_EQ(captured.getMainView(), ViewKind::Transverse);
}

TEST_F(cCoordinationTest, CapturesTheProsectionAndNoKindWithoutATemplate) {
    // Has to come before make(), where this setting decides whether a template is built.
    store().setValue(KVRProperty::TableLayout, false);
    make();
    showProsection();
    // The state starts with a mode and layout other than those expected, which shows that
    // capturing resets old values to None and does not just leave them.
    cViewState captured(ViewMode::Touch);
    captured.setLayout(TouchLayout::All);
    manager->captureViewState(captured);
    EXPECT_EQ(captured.getMode(), ViewMode::None);
    EXPECT_EQ(captured.getLayout(), TouchLayout::None);
    // The prosection is reported even though there is no template to show it.
    EXPECT_TRUE(captured.isProsectionShown());
}

// An axis value is a view width (a bookmark's planes hold 180 under the key
// "rotation"): it sets the width the sections share and centres the view,
// and never turns it.
TEST_F(cCoordinationTest, AnAxisValueSetsTheViewWidthAndCentresTheViewsAndTheirTwinsWithoutTurning) {
    make();
    // Set on the main coronal view only; the coupling of the twins carries the rotation and centre
    // over to key 6.
    scene(3)->setViewState(0.5f, {4.0f, 4.0f});
    // Axis 1 is the coronal pair, keys 3 and 6.
    manager->setAxisValue(1, 250.0f);
    for (const std::int32_t key : {3, 6}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(scene(key)->getRotation(), 0.5f) << "the view's own rotation stays";
        EXPECT_EQ(scene(key)->getCentre(), zemMath::Point2<float>(0.0f, 0.0f));
    }
    EXPECT_EQ(std::any_cast<float>(store().valueSlot(KVRProperty::SliceWidth)), 250.0f);
    EXPECT_EQ(manager->getAxisValue(1), 250.0f);
    manager->setPerAxisValues({180.0f, 180.0f, 180.0f});
    EXPECT_EQ(manager->getPerAxisValues(), Vector3<float>(180.0f, 180.0f, 180.0f));
    // These are the pairs of axis 0 (keys 4 and 7) and axis 2 (keys 2 and 5). Nothing has turned
    // them, so a 180 taken for an angle would show here.
    for (const std::int32_t key : {2, 4, 5, 7}) EXPECT_EQ(scene(key)->getRotation(), 0.0f) << key;
    // No view is that narrow: an older state's rotation leaves the width.
    manager->setPerAxisValues({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(manager->getAxisValue(0), 180.0f);
    EXPECT_EQ(scene(4)->getRotation(), 0.0f);
}

TEST_F(cCoordinationTest, ResetsTheCrossSectionsAndStoresThePoseEvenWhenUnturned) {
    make();
    using Transform = zemMath::RigidBodyTransformT<float>;
    int stored = 0;
    // Counts each store of the pose. The handler is added first, so the test's own setValue brings
    // the count to 1 and the reset to 2, although the rotation was the identity already.
    store().getEvent(KVRProperty::ModelTransform).addHandler([&](KVRProperty, std::any) { ++stored; });
    store().setValue(KVRProperty::ModelTransform, Transform({1.0f, 2.0f, 3.0f}, zemMath::IdentityRotation));
    // Turns and shifts the axial view and, through the coupling, its twin at key 5, so that the
    // reset has something to undo in both.
    scene(2)->setViewState(0.5f, {1.0f, 1.0f});
    manager->resetCrossSectionViews();
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(scene(2)->getRotation(), 0.0f);
    EXPECT_EQ(scene(5)->getRotation(), 0.0f);

    store().setValue(KVRProperty::ModelTransform,
                     Transform({1.0f, 2.0f, 3.0f}, zemMath::Quaternion::fromAxisAngle(0.5f, {0.0f, 0.0f, 1.0f})));
    manager->resetCrossSectionViews();
    const auto pose = std::any_cast<Transform>(store().valueSlot(KVRProperty::ModelTransform));
    // The reset takes out only the rotation, 0.5 radians about z; the translation stays as it was.
    EXPECT_FALSE(pose.getRotation() != zemMath::IdentityRotation);
    EXPECT_EQ(pose.getTranslation(), Vector3<float>(1.0f, 2.0f, 3.0f));

    // An int in the slot of the pose makes the cast inside the reset throw, and the exception
    // reaches the caller.
    store().setValue(KVRProperty::ModelTransform, 3);
    EXPECT_THROW(manager->resetCrossSectionViews(), std::bad_any_cast);
}

TEST_F(cCoordinationTest, ShowsAndHidesTheAxesOfAllSixViews) {
    make();
    std::vector<bool> stored;
    // The expected list has two entries, so the value is stored once for each call and not once
    // for each of the six views.
    store().getEvent(KVRProperty::CrossSectionAxesShown).addHandler([&](KVRProperty, std::any value) {
        stored.push_back(std::any_cast<bool>(value));
    });
    manager->setAxesVisible(false);
    for (std::int32_t key = 2; key <= 7; ++key) EXPECT_FALSE(scene(key)->isAxesShown()) << key;
    EXPECT_FALSE(manager->areAxesVisible());
    manager->setAxesVisible(true);
    EXPECT_TRUE(manager->areAxesVisible());
    EXPECT_EQ(stored, (std::vector<bool>{false, true}));
}

// The developer panel's "Axis Color": the plane lines of the first
// volume's three sections take the grey level (squared) and the alpha.
TEST_F(cCoordinationTest, TheAxisColourRecoloursThePlaneLinesOfTheFirstVolume) {
    make();
    // Grey 0.5 squared gives 0.25, and the alpha is 0.25 as passed, so the two equal figures below
    // come from different arguments.
    manager->setAxesStyle(0.5f, 0.25f);
    for (std::int32_t key = 2; key <= 7; ++key) {
        SCOPED_TRACE(key);
        const auto& material = *scene(key)->getLineMaterial(0);
        const zemMath::Color3<float> colour = material.diffuseColor();
        // The auxiliary sections, keys 5 to 7, keep their own style: a largest channel of 0.49 and
        // a transparency of 0.7.
        EXPECT_FLOAT_EQ(std::max({colour.red, colour.green, colour.blue}), key <= 4 ? 0.25f : 0.49f);
        EXPECT_FLOAT_EQ(material.transparency(), key <= 4 ? 0.25f : 0.7f);
    }
}

TEST_F(cCoordinationTest, PlacesTheSceneWithTheScaleClamped) {
    make();
    const auto scene3D = std::make_shared<cTestScene3D>();
    parts->scene3D = scene3D;
    // The placement is split over two nodes: translation and rotation go to this one, the scale to
    // the other.
    parts->placementNode = zemGraphics::cTransform::create();
    parts->scaleNode = zemGraphics::cTransform::create();
    int changes = 0;
    scene3D->sceneChanged.addListener(1, [&](bool) { ++changes; });

    struct sScale {
        float asked, stored;
    };
    // The scale is held between 1 and 3: 0.5 rises to 1, 7 falls to 3, and 2.5 passes unchanged.
    for (const sScale row : {sScale{0.5f, 1.0f}, sScale{7.0f, 3.0f}, sScale{2.5f, 2.5f}}) {
        SCOPED_TRACE(row.asked);
        manager->setScenePlacement({1.0f, 2.0f, 3.0f}, zemMath::IdentityRotation, row.asked);
        Vector3<float> translation;
        zemMath::Quaternion rotation;
        float scale = 0.0f;
        manager->getScenePlacement(translation, rotation, scale);
        EXPECT_EQ(scale, row.stored);
        EXPECT_EQ(translation, Vector3<float>(1.0f, 2.0f, 3.0f));
    }

    // Puts the scene back to its home pose, a quarter turn about x (-1.5707964 radians) at scale
    // 1, in place of the 2.5 left by the last row.
    manager->resetViews(true);
    EXPECT_EQ(parts->placementNode->getTranslation(), Vector3<float>(1000.0f, 0.0f, 750.0f));
    EXPECT_FALSE(parts->placementNode->getRotation() !=
                 zemMath::Quaternion::fromAxisAngle(-1.5707964f, {1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(parts->scaleNode->getScaleFactor(), Vector3<float>(1.0f, 1.0f, 1.0f));
    // One change in all: the three placements fired nothing, the reset fired once.
    EXPECT_EQ(changes, 1);
    const auto prosectionCamera = area(8)->view->camera();
    // The prosection camera ends at 1000 on the y axis and looks down at the origin. Its up vector
    // is -z, since y would be parallel to the line of sight.
    EXPECT_EQ(prosectionCamera->position(), Vector3<float>(0.0f, 1000.0f, 0.0f));
    const Vector3<float> focal = prosectionCamera->focalPoint();
    EXPECT_NEAR(focal.x, 0.0f, 1e-3f);
    EXPECT_NEAR(focal.y, 0.0f, 1e-3f);
    EXPECT_NEAR(focal.z, 0.0f, 1e-3f);
    const Vector3<float> up = prosectionCamera->upVector();
    EXPECT_NEAR(up.z, -1.0f, 1e-5f);

    manager->resetViews(false);
    // With false the reset does not announce a scene change, so the count stays at 1.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->get3DScene(), scene3D);
    manager->setSkinOpacity(0.25f);
    EXPECT_EQ(manager->getSkinOpacity(), 0.25f);
    // The addresses are compared: the manager hands out the event of the scene itself, so a
    // listener added through it hangs on that scene.
    EXPECT_EQ(&manager->getSceneEvent(), &scene3D->skinOpacityChanged);
}

TEST_F(cCoordinationTest, AnswersTheViewExtentOfTheCamera) {
    make();
    const auto view = area(1)->view;
    view->setBounds({0, 0, 200, 100});
    const auto camera = view->camera();
    camera->setPerspectiveViewAngle(1.5707964f);
    camera->focalDistance = 10.0f;
    // At z = 10 with a focal distance of 10, looking along -z, the focal point falls on the
    // origin.
    camera->setPosition({0.0f, 0.0f, 10.0f});
    Vector3<float> position, focal, up;
    Vector2<float> extent;
    manager->get3DCameraParameters(position, focal, up, extent);
    // 2 tan(45 degrees) 10 wide; the angle scaled by 100 / 200 for the height.
    EXPECT_NEAR(extent.x, 20.0f, 1e-4f);
    // The angle is halved, not the length: 45 degrees give 2 tan(22.5 degrees) 10, about 8.28,
    // where half the width would be 10.
    EXPECT_NEAR(extent.y, 2.0f * std::tan(1.5707964f * 0.5f / 2.0f) * 10.0f, 1e-4f);
    EXPECT_EQ(position, Vector3<float>(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(focal, Vector3<float>(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(up, Vector3<float>(0.0f, 1.0f, 0.0f));
}

TEST_F(cCoordinationTest, IgnoresADegenerateCameraAndClampsStandardViews) {
    make();
    struct sCamera {
        Vector3<float> position, target, up;
        bool placed;
    };
    // In the first row position and target coincide, so there is no line of sight; in the second
    // the up vector is zero. Neither defines an orientation, and the request is dropped for both
    // cameras.
    for (const sCamera& row : {sCamera{{1, 2, 3}, {1, 2, 3}, {0, 1, 0}, false}, sCamera{{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, false},
                               sCamera{{1, 2, 3}, {0, 0, 0}, {0, 1, 0}, true}}) {
        // Cleared for each row, so that 2 stands for one placement by each of the two calls below.
        parts->calls.clear();
        manager->set3DCamera(row.position, row.target, row.up, {10.0f, 10.0f});
        manager->setProsectionCamera(row.position, row.target, row.up, {10.0f, 10.0f});
        EXPECT_EQ(std::count(parts->calls.begin(), parts->calls.end(), "setCamera"), row.placed ? 2 : 0);
    }
    struct sDirection {
        int asked, dissection, prosection;
    };
    // Directions out of range, here 6 and -1, fall back to 0 and not to the nearest accepted one.
    for (const sDirection row : {sDirection{3, 3, 3}, sDirection{0, 0, 0}, sDirection{6, 0, 0}, sDirection{-1, 0, 0}}) {
        SCOPED_TRACE(row.asked);
        manager->showStandardView(row.asked);
        // Both calls leave their result in the same field, so it is read after each of them.
        EXPECT_EQ(parts->standardView, row.dissection);
        manager->showProsectionStandardView(row.asked);
        EXPECT_EQ(parts->standardView, row.prosection);
    }
}

TEST_F(cCoordinationTest, CullsTheBackFacesOfThe3DViewOnRequest) {
    make();
    const auto view = area(1)->view;
    // Called before the test attaches a renderer; the manager has to cope with that.
    manager->setBackfaceCulling(true);
    std::shared_ptr<zemGraphics::cRenderer> renderer = zemGraphics::cDXRenderer::create();
    view->setRenderer(renderer);
    // Asked again for the renderer now attached, because the culling is kept in the renderer's own
    // base state.
    manager->setBackfaceCulling(true);
    EXPECT_EQ(renderer->baseState.faceOption.faceCulling, zemGraphics::FaceCulling::CW);
    manager->setBackfaceCulling(false);
    EXPECT_EQ(renderer->baseState.faceOption.faceCulling, zemGraphics::FaceCulling::None);
}

TEST_F(cCoordinationTest, ChangesTheStructuresOfTheActiveDatasetOnly) {
    make();
    std::vector<bool> notified;
    manager->structureStateChanged.addListener(1, [&](bool value) { notified.push_back(value); });
    // No dataset has been activated, so there is nothing to hide and, despite the true, no event
    // is fired.
    manager->hideAllStructures(true);
    EXPECT_TRUE(notified.empty());

    LumivorTest::cViewsTestDataset fixture;
    store().setValue(KVRProperty::ActiveDataset, fixture.dataset);
    const auto objects = fixture.dataset->getObjectStateModel();
    using zemMorphidex::ObjectStateBit::Added;
    using zemMorphidex::ObjectStateBit::Highlighted;
    using zemMorphidex::ObjectStateBit::Visible;
    // A state holds several bits at once, so the checks below mask out the one they mean.
    objects->setState(1, Added | Visible);
    // False changes the structures without firing structureStateChanged.
    manager->hideAllStructures(false);
    EXPECT_EQ(objects->getState(1) & Visible, 0);
    EXPECT_TRUE(notified.empty());
    manager->showAllStructures(true);
    EXPECT_NE(objects->getState(1) & Visible, 0);
    manager->setAllStructureBits(Highlighted, true, true);
    EXPECT_NE(objects->getState(1) & Highlighted, 0);
    manager->resetModelTransforms(true);
    // One entry each from showing, setting bits and resetting the transforms; the silent hide adds
    // none.
    EXPECT_EQ(notified, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace Lumivor
