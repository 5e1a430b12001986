/*
 * Checks the three planes a manager makes and what it passes on when they change. Setting the
 * opacity goes from the manager to its planes, while draw and clip states are set on a plane and
 * come back as an event or as the AnyPlaneFlagged property. The property lives in a store scoped
 * to the test, so each test reads what its own manager wrote.
 */
#include "app/views/cPlaneManager.h"

#include "app/core/cPropertyStore.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "scenes/cPlane.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

using Lumivor::cPlaneManager;
using Lumivor::KVRProperty;
using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;

class cPlaneManagerTest : public zemTest::cLocaleFixture {
protected:
    bool clipping() { return scoped.store().getBool(KVRProperty::AnyPlaneFlagged); }

    // As a fixture member it is built before the manager in a test body and outlives it, so the
    // manager has this store for its whole life.
    LumivorTest::cScopedPropertyStore scoped;
};

TEST_F(cPlaneManagerTest, MakesTheThreePlanesByAxisWithTheirNamesColoursAndOpacity) {
    cPlaneManager manager;
    struct sExpected {
        const char* name;
        zemMath::Color3<float> color;
    };
    // English, from the program's string tables.
    const std::vector<sExpected> expected{{"Sagittal", {1.0f, 0.0f, 0.0f}},
                                          {"Coronal", {0.0f, 1.0f, 0.0f}},
                                          {"Transverse", {0.0f, 0.0f, 1.0f}}};
    ASSERT_EQ(manager.getPlanes().size(), 3u);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const auto& plane = manager.getPlanes()[static_cast<std::size_t>(axis)];
        EXPECT_EQ(manager.getPlane(axis), plane);
        EXPECT_EQ(plane->getAxis(), axis);
        EXPECT_EQ(std::string(plane->getName().utf8()), expected[static_cast<std::size_t>(axis)].name);
        EXPECT_EQ(plane->planeColor, expected[static_cast<std::size_t>(axis)].color);
        EXPECT_FLOAT_EQ(plane->getOpacity(), 0.35f);
        EXPECT_EQ(plane->getDrawState(), PlaneDrawState::Hidden);
    }
    // Valid axes are 0 to 2; one step outside either end gives null instead of failing.
    EXPECT_EQ(manager.getPlane(3), nullptr);
    EXPECT_EQ(manager.getPlane(-1), nullptr);
    EXPECT_FLOAT_EQ(manager.getPlaneOpacity(), 0.35f);
    // Written, not only unset.
    EXPECT_FALSE(std::any_cast<bool>(scoped.store().valueSlot(KVRProperty::AnyPlaneFlagged)));
}

TEST_F(cPlaneManagerTest, OpacityIsAnnouncedAndGivenToEveryPlaneOnlyWhenItChanges) {
    cPlaneManager manager;
    std::vector<float> heard;
    manager.planeOpacityChanged.addHandler([&](float opacity) {
        heard.push_back(opacity);
        // Announced before the planes take it.
        EXPECT_FLOAT_EQ(manager.getPlanes().front()->getOpacity(), 0.35f);
    });

    // 0.35 is the opacity the manager starts with, so this is no change and must stay silent.
    manager.setPlaneOpacity(0.35f);
    EXPECT_TRUE(heard.empty());

    manager.setPlaneOpacity(0.8f);
    EXPECT_EQ(heard, std::vector<float>{0.8f});
    EXPECT_FLOAT_EQ(manager.getPlaneOpacity(), 0.8f);
    for (const auto& plane : manager.getPlanes()) EXPECT_FLOAT_EQ(plane->getOpacity(), 0.8f);
}

TEST_F(cPlaneManagerTest, PlanesDrawnIsAnnouncedOnlyWhenSomePlaneStartsOrStopsBeingDrawn) {
    cPlaneManager manager;
    std::vector<bool> heard;
    manager.planesDrawnChanged.addHandler([&](bool drawn) { heard.push_back(drawn); });

    manager.getPlane(0)->setDrawState(PlaneDrawState::Outlined);
    EXPECT_EQ(heard, std::vector<bool>{true});
    // Plane 2 joins before plane 0 leaves, so the number drawn goes 1, 2, 1 and never reaches
    // zero: no new announcement until plane 2 is hidden too.
    manager.getPlane(2)->setDrawState(PlaneDrawState::Filled);
    manager.getPlane(0)->setDrawState(PlaneDrawState::Hidden);
    EXPECT_EQ(heard, std::vector<bool>{true});
    manager.getPlane(2)->setDrawState(PlaneDrawState::Hidden);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// The planes popup sets the draw state first and the clip state second: the
// property says at every moment whether some plane clips.
TEST_F(cPlaneManagerTest, ClippingPropertyFollowsTheClipStatesToo) {
    cPlaneManager manager;
    // The four state changes below leave the property false, true, true, false; counting only
    // changed values would give 2, not 4.
    int writes = 0;
    // Added after the manager is made, so the write made during construction is not counted.
    scoped.store().getEvent(KVRProperty::AnyPlaneFlagged).addHandler([&](KVRProperty, std::any) { ++writes; });
    const auto sagittal = manager.getPlane(0);

    sagittal->setDrawState(PlaneDrawState::Image);
    EXPECT_FALSE(clipping());
    sagittal->setClipState(PlaneClipState::Enabled);
    EXPECT_TRUE(clipping());
    // Plane 1 is drawn without clipping; the property stays true because the sagittal plane still
    // clips, so it has to be worked out over all planes, not from the one that changed.
    manager.getPlane(1)->setDrawState(PlaneDrawState::Outlined);
    EXPECT_TRUE(clipping());
    sagittal->setClipState(PlaneClipState::Disabled);
    EXPECT_FALSE(clipping());
    // Written on every change of a plane, also when the value stays.
    EXPECT_EQ(writes, 4);
}

TEST_F(cPlaneManagerTest, PlanesKeptBeyondTheManagerNoLongerReachIt) {
    std::shared_ptr<zemVolumeApp::cPlane> kept;
    {
        cPlaneManager manager;
        kept = manager.getPlane(1);
    }
    // Gives the property a known value once the manager is gone, whatever was left in it.
    scoped.store().setValue(KVRProperty::AnyPlaneFlagged, false);
    // The same two calls turn the property true in the test above while a manager lives; false
    // afterwards shows that the kept plane no longer calls into the destroyed one.
    kept->setDrawState(PlaneDrawState::Image);
    kept->setClipState(PlaneClipState::Enabled);
    EXPECT_FALSE(clipping());
}

}  // namespace
