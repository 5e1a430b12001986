/*
 * Checks the scene services and the seam that hands out this room's objects, both against real
 * managers and a real property store. In the first tests a value goes into the store, and the
 * services read it back typed or pass it to a follower registered under an owner number. In the
 * later ones a parts object is installed, and calls through the installed interface must reach the
 * real planes, models and views. The services and the parts are both installed globally, so a test
 * that installs them relies on the fixture's teardown to clear them.
 */
#include "app/views/cApplicationSceneServices.h"

#include "app/views/cModelManager.h"
#include "app/views/cPlaneManager.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "app/views/cViewsParts.h"
#include "app/core/testing/cViewsTestDataset.h"
#include "app/core/cApplicationParts.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "scenes/cPlane.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "volume/cMeshModel.h"
#include "core/cExceptionBase.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Lumivor::cApplicationSceneServices;
using Lumivor::KVRProperty;
using Lumivor::sPlaneManagerEvents;

// The program's seam as far as the rooms built so far go: this room's share
// over the recording double of the core's tests.
class cViewsOverRecordingParts : public Lumivor::cViewsParts, public LumivorTest::cRecordingApplicationParts {
public:
    // Each override calls cViewsParts by its qualified name, which switches off virtual dispatch.
    // An unqualified call would come straight back to this override and recurse.
    std::shared_ptr<Lumivor::cPlaneManager> makePlaneManager() override { return cViewsParts::makePlaneManager(); }
    std::shared_ptr<zemVolumeApp::cPinManager> makePinManager() override { return cViewsParts::makePinManager(); }
    std::shared_ptr<Lumivor::cModelManager> makeModelManager(bool on) override {
        return cViewsParts::makeModelManager(on);
    }
    std::shared_ptr<Lumivor::cPlaneManager> getPlaneManager(Lumivor::cPropertyStore& store) override {
        return cViewsParts::getPlaneManager(store);
    }
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(Lumivor::cPlaneManager& planes) override {
        return cViewsParts::getPlanes(planes);
    }
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(Lumivor::cPlaneManager& planes, int kind) override {
        return cViewsParts::getPlane(planes, kind);
    }
    std::shared_ptr<Lumivor::cAnatomyView> makeAnatomyView() override { return cViewsParts::makeAnatomyView(); }
    std::shared_ptr<zemUI::cComponent> getComponent(Lumivor::cAnatomyView& anatomy) override {
        return cViewsParts::getComponent(anatomy);
    }
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override { return cViewsParts::makeDissectionArea(); }
    bool isDissectionArea(const zemUI::cComponent& area) override { return cViewsParts::isDissectionArea(area); }
    std::shared_ptr<zemUI::cGraphicsView3D> getModelSceneView(zemUI::cComponent& area) override {
        return cViewsParts::getModelSceneView(area);
    }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene(zemUI::cGraphicsView3D& view) override {
        return cViewsParts::get3DScene(view);
    }
    std::shared_ptr<zemGraphics::cTransform> getPlacementNode(zemVolumeApp::c3DScene& scene) override {
        return cViewsParts::getPlacementNode(scene);
    }
    std::shared_ptr<zemGraphics::cTransform> getScaleNode(zemVolumeApp::c3DScene& scene) override {
        return cViewsParts::getScaleNode(scene);
    }
    std::shared_ptr<zemUI::cGraphicsView3D> createClone(zemUI::cGraphicsView3D& view) override {
        return cViewsParts::createClone(view);
    }
    std::shared_ptr<zemUI::cComponent> makeProsectionArea() override { return cViewsParts::makeProsectionArea(); }
    bool isProsectionArea(const zemUI::cComponent& area) override { return cViewsParts::isProsectionArea(area); }
    std::shared_ptr<zemUI::cGraphicsView3D> getProsectionSceneView(zemUI::cComponent& area) override {
        return cViewsParts::getProsectionSceneView(area);
    }
    void showStandardView(zemUI::cGraphicsView3D& view, int standard) override {
        cViewsParts::showStandardView(view, standard);
    }
    // Position, target and up share one type, so a swapped pair would still compile. The order
    // here must match the call below.
    void setCamera(zemUI::cGraphicsView3D& view, const zemMath::Vector3<float>& position,
                   const zemMath::Vector3<float>& target, const zemMath::Vector3<float>& up,
                   const zemMath::Vector2<float>& extent) override {
        cViewsParts::setCamera(view, position, target, up, extent);
    }
    std::shared_ptr<Lumivor::cDissectionAreaInterface> getDissectionAreaInterface(zemUI::cComponent& area) override {
        return cViewsParts::getDissectionAreaInterface(area);
    }
    std::shared_ptr<zemUI::cComponent> makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) override {
        return cViewsParts::makeCrossSectionArea(axis, marker);
    }
    bool isCrossSectionArea(const zemUI::cComponent& area) override { return cViewsParts::isCrossSectionArea(area); }
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getCrossSectionView(zemUI::cComponent& area) override {
        return cViewsParts::getCrossSectionView(area);
    }
    void setSelected(zemUI::cComponent& area, bool selected) override { cViewsParts::setSelected(area, selected); }
    zemCore::EventBase<bool>& selectionChanged(zemUI::cComponent& area) override {
        return cViewsParts::selectionChanged(area);
    }
    std::shared_ptr<Lumivor::cCrossSectionAreaInterface> getCrossSectionAreaInterface(
        zemUI::cComponent& area) override {
        return cViewsParts::getCrossSectionAreaInterface(area);
    }
};

// The test application owns the store, while the services are a separate object that is given no
// store in its constructor. The tests write to the store and expect the services to see it.
class cApplicationSceneServicesTest : public zemTest::cLocaleFixture {
protected:
    // What is installed globally outlives a single test, so both slots are emptied here. This runs
    // before the members below are destroyed, so the globals are let go while the application and
    // its store still exist.
    void TearDown() override {
        Lumivor::installSceneServices(nullptr);
        Lumivor::installApplicationParts(nullptr);
        zemTest::cLocaleFixture::TearDown();
    }

    LumivorTest::cViewsTestApplication application;
    // A reference into the application, which must therefore stay declared above it: members are
    // initialised in the order of their declaration.
    Lumivor::cPropertyStore& store = application.store();
    cApplicationSceneServices services;
};

// The reads are strict: a property that is unset or holds another type throws and gives no default
// colour.
TEST_F(cApplicationSceneServicesTest, LabelColoursAreTheTypedReadsOfTheirProperties) {
    EXPECT_THROW((void)services.getLabelBackgroundColor(), std::bad_any_cast);
    store.setValue(KVRProperty::LabelBackgroundColor, zemMath::Color4<float>(0.4f, 0.4f, 0.4f, 0.8f));
    store.setValue(KVRProperty::LabelBorderColor, zemMath::Color4<float>(0.1f, 0.1f, 0.1f, 0.8f));
    EXPECT_EQ(services.getLabelBackgroundColor(), zemMath::Color4<float>(0.4f, 0.4f, 0.4f, 0.8f));
    EXPECT_EQ(services.getLabelOutlineColor(), zemMath::Color4<float>(0.1f, 0.1f, 0.1f, 0.8f));
    // std::any_cast wants the exact stored type. A three-channel colour is therefore not widened
    // to four channels with an assumed alpha, and the read throws.
    store.setValue(KVRProperty::LabelBorderColor, zemMath::Color3<float>(0.1f, 0.1f, 0.1f));
    EXPECT_THROW((void)services.getLabelOutlineColor(), std::bad_any_cast);
}

// Following delivers the current value at once and later changes as they come. Each owner number
// has its own subscription, so stopping one leaves the other running.
TEST_F(cApplicationSceneServicesTest, CurrentDatasetIsFollowedPerOwnerUntilItStops) {
    const auto first = std::make_shared<Lumivor::cLumivorDataset>(json11::Json::object{}, nullptr);
    const auto second = std::make_shared<Lumivor::cLumivorDataset>(json11::Json::object{}, nullptr);
    store.setValue(KVRProperty::ActiveDataset, first);
    std::vector<std::shared_ptr<zemVolumeApp::cVolumeAppDataset>> heardA, heardB;
    services.followCurrentDataset(1, [&](const auto& dataset) { heardA.push_back(dataset); });
    services.followCurrentDataset(2, [&](const auto& dataset) { heardB.push_back(dataset); });
    // The dataset was set before anyone followed, so this entry comes from the follow call itself
    // and not from a change.
    EXPECT_EQ(heardA, std::vector<std::shared_ptr<zemVolumeApp::cVolumeAppDataset>>{first});

    services.stopFollowing(1);
    store.setValue(KVRProperty::ActiveDataset, second);
    // This stores a typed null pointer, not an empty property. The remaining follower hears it as
    // nullptr, which is how it learns that no dataset is current.
    store.setValue(KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
    EXPECT_EQ(heardA.size(), 1u);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(heardB, (std::vector<std::shared_ptr<zemVolumeApp::cVolumeAppDataset>>{first, second, nullptr}));
}

// A follower receives a plane manager together with pointers to its events. While the store has no
// manager the callback is not run, unlike the dataset case above, where a value was already
// present.
TEST_F(cApplicationSceneServicesTest, PlaneManagerIsHandedAsItsEventsAndTheUIManagerNotAtAll) {
    std::vector<sPlaneManagerEvents> heard;
    services.followPlaneManager(7, [&](const sPlaneManagerEvents& events) { heard.push_back(events); });
    // One owner may hold one subscription at a time, and a second follow throws. The refused call
    // leaves the first in place, as the single delivery below shows.
    EXPECT_THROW(services.followPlaneManager(7, [](const sPlaneManagerEvents&) {}), zemCore::cExceptionBase);
    EXPECT_TRUE(heard.empty());

    const auto manager = std::make_shared<Lumivor::cPlaneManager>();
    store.setValue(KVRProperty::PlaneManager, manager);
    // An int stands under this key. Setting it must neither throw nor reach the follower, so the
    // count stays at 1.
    store.setValue(KVRProperty::UIManager, std::any(1));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].manager, manager);
    // Addresses are compared because a follower has to subscribe to the manager's own events. A
    // copy of an event would never fire with the manager.
    EXPECT_EQ(heard[0].planeOpacityChanged, &manager->planeOpacityChanged);
    EXPECT_EQ(heard[0].planesDrawnChanged, &manager->planesDrawnChanged);

    services.stopFollowing(7);
    store.setValue(KVRProperty::PlaneManager, std::make_shared<Lumivor::cPlaneManager>());
    EXPECT_EQ(heard.size(), 1u);
    // Once stopped, the owner may follow again.
    services.followPlaneManager(7, [&](const sPlaneManagerEvents& events) { heard.push_back(events); });
    // The second manager was set while nobody followed, so it went unheard and the count stayed at
    // 1. Following again delivers it at once, which makes 2.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(cApplicationSceneServicesTest, PointerHighlightLightsTheModelThroughThePublishedModelManager) {
    LumivorTest::cViewsTestDataset fixture;
    application.activate(fixture.dataset);
    // The same material is watched through the whole test, so its enabled flag and property mask
    // show what each call changed.
    const auto material = fixture.dataset->getModelForObject(2)->getMeshNode()->ownMaterial();
    // Nothing without a model manager, for object 0 or an object without a model.
    services.setPointerHighlight(2, true);
    EXPECT_FALSE(material->isEnabled());

    const auto models = std::make_shared<Lumivor::cModelManager>();
    store.setValue(KVRProperty::ModelManager, models);
    // Object 0 and object 9, which has no model, must be passed over without an exception before
    // object 2 is lit.
    services.setPointerHighlight(0, true);
    services.setPointerHighlight(9, true);
    services.setPointerHighlight(2, true);
    EXPECT_TRUE(material->isEnabled());
    // The mask equals this single bit, so the highlight overrides no other property of the
    // material. Switching it off has to bring the mask back to 0.
    EXPECT_EQ(material->propertyMask(), zemGraphics::cMaterial::HighlightColorBit);
    services.setPointerHighlight(2, false);
    EXPECT_FALSE(material->isEnabled());
    EXPECT_EQ(material->propertyMask(), 0);
    // The store outlives this test body, but the dataset fixture is a local. Taking the property
    // out drops the store's share of the manager, so the manager does not stay there after the
    // dataset fixture is gone.
    store.remove(KVRProperty::ModelManager);
}

// The seam's plane manager maker installs these services, so that the 3D
// scenes find them before the first dataset; the other makers and calls of
// this room answer the real objects.
TEST_F(cApplicationSceneServicesTest, PartsSeamMakesThePlaneManagerAndInstallsTheServices) {
    // Starting from an empty slot means that the services found below were installed by the plane
    // manager maker.
    Lumivor::installSceneServices(nullptr);
    Lumivor::installApplicationParts(std::make_shared<cViewsOverRecordingParts>());
    Lumivor::cApplicationParts& parts = Lumivor::getApplicationParts();

    const auto planes = parts.makePlaneManager();
    ASSERT_NE(planes, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<cApplicationSceneServices>(Lumivor::getSceneServices()), nullptr);
    EXPECT_EQ(parts.getPlanes(*planes), planes->getPlanes());
    EXPECT_EQ(parts.getPlane(*planes, 2), planes->getPlane(2));
    // A kind that has no plane gives a null pointer, not an exception.
    EXPECT_EQ(parts.getPlane(*planes, 5), nullptr);

    // Auto highlight given at the making: the hovered object is lit at once,
    // with the highlight's share and the hover's.
    LumivorTest::cViewsTestDataset fixture;
    application.activate(fixture.dataset);
    // The hover is set before the model manager exists. No change follows the making, so the
    // manager has to read the current value itself to light object 1.
    application.hovered->setValue(1);
    const auto models = parts.makeModelManager(true);
    const auto material = fixture.dataset->getModelForObject(1)->getMeshNode()->ownMaterial();
    EXPECT_TRUE(material->isEnabled());
    EXPECT_FLOAT_EQ(material->highlightColor().alpha, 0.70f);
}

}  // namespace

namespace {

// The prosection area of the seam: its scene view, the standard views of
// that view (any value outside 0 to 5 the first) and its camera.
TEST_F(cApplicationSceneServicesTest, PartsSeamMakesTheProsectionAreaAndMovesItsView) {
    Lumivor::installApplicationParts(std::make_shared<cViewsOverRecordingParts>());
    Lumivor::cApplicationParts& parts = Lumivor::getApplicationParts();
    const auto area = parts.makeProsectionArea();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(parts.isProsectionArea(*area));
    EXPECT_FALSE(parts.isDissectionArea(*area));
    const auto view = parts.getProsectionSceneView(*area);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, std::dynamic_pointer_cast<Lumivor::cProsectionArea>(area)->getSceneView());
    // The scene view is itself a component and can be passed to these calls, but it is not an
    // area. The question answers false and the getter gives null.
    EXPECT_FALSE(parts.isProsectionArea(*view));
    EXPECT_EQ(parts.getProsectionSceneView(*view), nullptr);

    const auto& camera = *view->camera();
    parts.showStandardView(*view, 0);
    // Kept as a copy, because the camera behind the reference is moved by the calls that follow.
    const zemMath::Vector3<float> first = camera.position();
    // One value above the range and one below it, both expected to end at the first view.
    for (const int asked : {9, -1}) {
        // Moving to view 3 first puts the camera more than 1 unit away. Otherwise a call that did
        // nothing would also leave it at the first position.
        parts.showStandardView(*view, 3);
        EXPECT_GT(zemMath::length(camera.position() - first), 1.0f);
        parts.showStandardView(*view, asked);
        EXPECT_LT(zemMath::length(camera.position() - first), 1e-2f) << asked;
    }

    parts.setCamera(*view, {0.0f, 0.0f, 500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {100.0f, 100.0f});
    EXPECT_EQ(camera.position(), (zemMath::Vector3<float>{0.0f, 0.0f, 500.0f})) << "the fit waits for a frame";
    // From (0, 0, 500) to the origin the direction is (0, 0, -500), which has z = -1 at unit
    // length.
    EXPECT_NEAR(camera.viewDirection().z, -1.0f, 1e-5f);
}

}  // namespace
