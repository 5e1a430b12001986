/*
 * Checks the state services as a thin layer over the property store, the UI manager and the
 * recording parts. Tests put values into the store and read them through the services, or the
 * reverse, and look at the recorded calls to see what was forwarded. The store matches values by
 * exact type, so what a test puts in must have the type that the services ask for. The tests that
 * enter a state coordinator take it out again at their end, as the fixture clears only the UI
 * manager's entry.
 */
#include "app/core/cApplicationStateServices.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/tests/UIManagerTestSupport.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "state/cViewState.h"

#include "scenes/pins/cPinManager.h"

#include "termdb/cMorphidex.h"
#include "termdb/loadMorphidex.h"

#include "volume/cDatasetManager.h"

#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace LumivorTest {
namespace {

using Lumivor::KVRProperty;

class cApplicationStateServicesTest : public cUIManagerFixture {
protected:
    // Built after the base fixture, whose application owns the store, and released before the base
    // destructor runs.
    std::shared_ptr<Lumivor::cApplicationStateServices> services =
        std::make_shared<Lumivor::cApplicationStateServices>(store());
};

TEST_F(cApplicationStateServicesTest, AnswersThePropertiesAsTheStoreHoldsThem) {
    Lumivor::cStateServices::Transform pose;
    pose.setTranslation(zemMath::Vector3<float>(1, 2, 3));
    services->setCrossSectionPose(pose);
    EXPECT_EQ(std::any_cast<Lumivor::cStateServices::Transform>(store().valueSlot(KVRProperty::ModelTransform))
                  .getTranslation(),
              zemMath::Vector3<float>(1, 2, 3));
    EXPECT_EQ(services->getCrossSectionPose().getTranslation(), zemMath::Vector3<float>(1, 2, 3));
    services->setCrossSectionViewWidth(120.0f);
    EXPECT_EQ(services->getCrossSectionViewWidth(), 120.0f);
    store().setValue(KVRProperty::StateApplyFlag, false);
    EXPECT_FALSE(services->getViewStateEnabled());
    EXPECT_EQ(services->getDatasetManager(), application.datasetManager);
    const auto pins = std::make_shared<zemVolumeApp::cPinManager>();
    store().setValue(KVRProperty::PinManager, pins);
    EXPECT_EQ(services->getPinManager(), pins);
    EXPECT_EQ(services->getUndoManager(), nullptr);

    // Another type, as the store itself answers it.
    store().setValue(KVRProperty::SliceWidth, 120.0);
    // 120.0 is a double, whereas the width is read as a float. std::any_cast converts nothing, so
    // this throws although 120.0f was accepted above.
    EXPECT_THROW(services->getCrossSectionViewWidth(), std::bad_any_cast);
    store().setValue(KVRProperty::ModelTransform, 1);
    EXPECT_THROW(services->getCrossSectionPose(), std::bad_any_cast);
}

// Readers of shared states ask on a worker thread: they see what the store
// last held without touching it.
TEST_F(cApplicationStateServicesTest, TermDatabaseAndUserPinsAnswerFromAnyThread) {
    const auto database =
        zemMorphidex::cMorphidex::create(zemMorphidex::readBuiltInMorphidexDocument(zemCore::cString(u"morphidex.json")));
    store().setValue(KVRProperty::TermDatabase, database);
    store().setValue(KVRProperty::PinsEnabled, true);
    std::shared_ptr<zemMorphidex::cMorphidex> seen;
    bool pinsSeen = false;
    // Joining at once orders the worker's writes to seen and pinsSeen before the checks below, so
    // these plain locals need no lock.
    std::thread([&] {
        seen = services->getTermDatabase();
        pinsSeen = services->getUserPinsEnabled();
    }).join();
    EXPECT_EQ(seen, database);
    EXPECT_TRUE(pinsSeen);
    store().setValue(KVRProperty::PinsEnabled, false);
    EXPECT_FALSE(services->getUserPinsEnabled());
}

TEST_F(cApplicationStateServicesTest, ReachesTheAreasPlanesAndMenuItemsThroughTheSeam) {
    // Neither the UI manager nor the coordinator has been entered yet; both calls throw instead of
    // answering null.
    EXPECT_THROW(services->getDissectionArea(), std::bad_any_cast);
    EXPECT_THROW(services->beginUpdate(), std::bad_any_cast);
    make();
    // The cast to the base pointer matters: entered as a pointer to cUIManager, the value would
    // not match a lookup for cApplicationStateCoordinator.
    store().setValue(KVRProperty::StateCoordinator, std::shared_ptr<Lumivor::cApplicationStateCoordinator>(manager));
    // Building the UI manager may leave calls in the record; clearing them lets the comparison
    // below expect exactly one entry.
    parts->calls.clear();

    const auto dissection = services->getDissectionArea();
    ASSERT_NE(dissection, nullptr);
    dissection->setPivotPoint(zemMath::Vector3<float>(0, 0, 1), false);
    EXPECT_EQ(parts->calls, std::vector<std::string>{"dissection setPivotPoint"});
    // Axis 0 is the sagittal area (key 4), 2 the axial one (key 2).
    ASSERT_NE(services->getCrossSectionArea(0), nullptr);
    EXPECT_EQ(services->getCrossSectionArea(0)->getView(), area(4)->view);
    EXPECT_EQ(services->getCrossSectionArea(2)->getView(), area(2)->view);
    // The axes run from 0 to 2, and the first index past them answers null without throwing.
    EXPECT_EQ(services->getCrossSectionArea(3), nullptr);

    // Without a plane manager in the store the answers are an empty list and null, unlike the
    // areas, which throw when the UI manager is missing.
    EXPECT_TRUE(services->getPlanes().empty());
    EXPECT_EQ(services->getPlane(1), nullptr);
    store().setValue(KVRProperty::PlaneManager, parts->makePlaneManager());
    store().setValue(KVRProperty::MenuManager, parts->makeMenuManager());
    parts->calls.clear();
    // The results are dropped on purpose: what counts is that each call reaches its manager once
    // and in this order.
    services->getPlanes();
    services->getPlane(1);
    services->getMenuItem(zemCore::cString(u"Undo"));
    EXPECT_EQ(parts->calls, (std::vector<std::string>{"getPlanes", "getPlane", "getMenuItem"}));

    // The coordinator's and the UI manager's answers come back as they are.
    services->setSkinOpacity(0.25f);
    // Compared with the manager's own answer and not with 0.25, so the check concerns the
    // forwarding and not what the manager makes of the value.
    EXPECT_FLOAT_EQ(services->getSkinOpacity(), manager->getSkinOpacity());
    Lumivor::cViewState state;
    manager->captureViewState(state);
    EXPECT_EQ(services->getViewState().toJson().dump(), state.toJson().dump());
    // This entry shares ownership of the manager. Left in place, it would keep the manager alive
    // after the fixture's destructor has let go of its own pointer.
    store().remove(KVRProperty::StateCoordinator);
}

// The undo manager follows the UI manager's areas; the UI manager leaving
// the store, removed or emptied, lets them go rather than asking for them.
TEST_F(cApplicationStateServicesTest, TheUndoManagerLetsTheAreasGoWhenTheUIManagerLeaves) {
    // The services are installed before the undo manager is made and withdrawn only after it is
    // destroyed, so it has them for its whole life.
    Lumivor::installStateServices(services);
    make();
    store().setValue(KVRProperty::StateCoordinator, std::shared_ptr<Lumivor::cApplicationStateCoordinator>(manager));
    auto undo = std::make_shared<Lumivor::cUndoManager>();
    EXPECT_NO_THROW(store().remove(KVRProperty::UIManager));
    EXPECT_NO_THROW(store().setValue(KVRProperty::UIManager, std::shared_ptr<Lumivor::cUIManager>()));
    // Enters the real manager again, so that the next removal starts from a filled entry after the
    // empty one has been seen.
    store().setValue(KVRProperty::UIManager, manager);
    EXPECT_NO_THROW(store().remove(KVRProperty::UIManager));
    undo.reset();
    store().remove(KVRProperty::StateCoordinator);
    Lumivor::installStateServices(nullptr);
}

TEST_F(cApplicationStateServicesTest, OwnerBoundListenersGoWithTheirOwner) {
    int calls = 0;
    services->addPropertyListener(7, Lumivor::StateProperty::DatasetManager, [&] { ++calls; });
    // At once, since the property has a value; then on every change.
    EXPECT_EQ(calls, 1);
    // A different dataset manager object counts as a change and brings the count from 1 to 2.
    store().setValue(KVRProperty::DatasetManager, std::make_shared<Lumivor::cDatasetManager>());
    EXPECT_EQ(calls, 2);
    services->removePropertyListeners(7);
    // Another change, which also puts the fixture's own dataset manager back; the count staying at
    // 2 shows that owner 7's listener is gone.
    store().setValue(KVRProperty::DatasetManager, application.datasetManager);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace LumivorTest
