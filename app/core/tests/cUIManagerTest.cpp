/*
 * Checks how the UI manager is built and how it reacts to its window, the value store, the
 * datasets and a second window. make() works from what the store and the window hold at that
 * moment, so tests that need other settings change them first. Later steps fire events or change
 * values, and the outcome is read from areas, scenes, the peers' log or lists filled by listeners.
 * Calls the manager postpones collect in later, and a test runs them by hand to see each stage.
 */
#include "app/core/cUIManager.h"

#include "app/core/cOnScreenKeyboardSupport.h"
#include "app/core/tests/UIManagerTestSupport.h"

#include "volume/c3DImage.h"
#include "volume/cDatasetManager.h"

#include "ui/input/cKeyEvent.h"
#include "ui/widgets/cBackgroundPanel.h"

#include "scene/nodes/cCamera.h"

#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

using LumivorTest::cUIManagerFixture;
using zemCore::cString;

// Keeps the construction calls in their order. A reverse search that starts at 0 can match only at
// the very beginning, so a call with "make" further on is not taken.
std::vector<std::string> makerCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> makers;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(makers),
                 [](const std::string& call) { return call.rfind("make", 0) == 0; });
    return makers;
}

TEST_F(cUIManagerFixture, MakesTheEightAreasThePanesAndTheTouchTemplate) {
    window->setBackgroundColor(zemMath::Color4<unsigned char>(10, 20, 30, 255));
    make();
    // The six cross-section calls look alike here; the names listed further down tell which key
    // each area got.
    EXPECT_EQ(makerCalls(parts->calls),
              (std::vector<std::string>{"makeDissectionArea", "makeCrossSectionArea", "makeCrossSectionArea",
                                        "makeCrossSectionArea", "makeCrossSectionArea", "makeCrossSectionArea",
                                        "makeCrossSectionArea", "makeProsectionArea", "makeLessonView",
                                        "makeAnatomyView"}));
    std::vector<std::string> names;
    for (const auto& [key, made] : manager->getAreas()) names.push_back(std::to_string(key) + " " + area(key)->testName);
    EXPECT_EQ(names, (std::vector<std::string>{"1 dissection", "2 axial", "3 coronal", "4 sagittal", "5 auxAxial",
                                               "6 auxCoronal", "7 auxSagittal", "8 prosection"}));
    // Volume indices count from 0, so the auxiliary coronal view draws the second colour volume.
    EXPECT_EQ(std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(area(6)->view)->getScene()->getColorVolumeIndex(),
              1u);

    ASSERT_EQ(window->getComponents().size(), 1u);
    EXPECT_EQ(window->getComponents().front(), manager->getBackgroundPanel());
    // The panel took the window's colour before the touch template darkened the window.
    EXPECT_EQ(manager->getBackgroundPanel()->getBackgroundColor(), zemMath::Color4<unsigned char>(10, 20, 30, 255));
    EXPECT_EQ(window->getBackgroundColor(), zemMath::Color4<unsigned char>(25, 25, 25, 255));
    EXPECT_EQ(parts->lessonHome.toString(), cString(u"https://lessons.example/start.html"));
    EXPECT_TRUE(parts->lessonIndex.toString().endsWith(u"/lessons/index.html"));

    EXPECT_TRUE(area(2)->selected);
    EXPECT_FALSE(area(3)->selected || area(4)->selected);
    // The axial view is selected from the start without a value being stored, so a reader of
    // MainAreaIndex has to expect an empty slot.
    EXPECT_FALSE(store().valueSlot(KVRProperty::MainAreaIndex).has_value());

    EXPECT_EQ(manager->getAreaKey(area(7)), 7);
    // 0 is the answer for a component that is no area; the area keys start at 1.
    EXPECT_EQ(manager->getAreaKey(manager->getBackgroundPanel()), 0);
    EXPECT_EQ(manager->getAreaForAxis(0), area(4));
    // An axis out of range, here 5, falls back to the axial area. The lookup by key is strict: it
    // gives null for the prosection's key 8 and for 9, which no area has.
    EXPECT_EQ(manager->getAreaForAxis(5), area(2));
    EXPECT_EQ(manager->getCrossSectionArea(8), nullptr);
    EXPECT_EQ(manager->getCrossSectionArea(9), nullptr);
    EXPECT_EQ(manager->getDissectionArea(), area(1));
    ASSERT_TRUE(touchTemplate());
    EXPECT_EQ(manager->getBackgroundPanel()->getComponents().size(), 9u);
}

TEST_F(cUIManagerFixture, WithoutTheTableLayoutMakesNoTemplate) {
    store().setValue(KVRProperty::TableLayout, false);
    make();
    EXPECT_EQ(manager->getCurrentViewTemplate(), nullptr);
    // The views enter the panel through the template, so without one it stays empty.
    EXPECT_TRUE(manager->getBackgroundPanel()->getComponents().empty());
}

TEST_F(cUIManagerFixture, RefusesALessonIndexThatIsNoText) {
    // The store takes a value of any type; the mismatch shows only when make() reads the slot as
    // text.
    store().setValue(KVRProperty::LessonIndex, 66);
    EXPECT_THROW(make(), std::bad_any_cast);
}

TEST_F(cUIManagerFixture, ExchangesTheSelectionWithTheMainAreaIndex) {
    make();
    // The index counts from the axial view at key 2, so index 2 means key 4, the sagittal view,
    // and not area(2).
    store().setValue(KVRProperty::MainAreaIndex, 2);
    EXPECT_FALSE(area(2)->selected);
    EXPECT_FALSE(area(3)->selected);
    EXPECT_TRUE(area(4)->selected);

    // A click on the coronal view selects its area.
    parts->setSelected(*area(3), true);
    // The way back from a view to the store: key 3 becomes index 1, and the earlier selection is
    // cleared.
    EXPECT_EQ(std::any_cast<int>(store().valueSlot(KVRProperty::MainAreaIndex)), 1);
    EXPECT_TRUE(area(3)->selected);
    EXPECT_FALSE(area(4)->selected);
}

TEST_F(cUIManagerFixture, CouplesEachMainViewWithItsTwin) {
    make();
    std::vector<std::string> changes;
    manager->crossSectionViewChanged.addListener(
        1, [&](std::int32_t axis, float value, zemMath::Vector2<float> centre, float oldValue, zemMath::Vector2<float>) {
            // The entry holds the axis, the new rotation, the x of the centre and the old
            // rotation. to_string writes six decimals, hence 0.500000 in the expected text.
            changes.push_back(std::to_string(axis) + " " + std::to_string(value) + " " + std::to_string(centre.x) + " " +
                              std::to_string(oldValue));
        });

    // Key 3 belongs to axis 1. Its twin takes over the same state, but the pair reports one
    // change, with the old rotation 0; an echo from the twin would add a second entry.
    scene(3)->setViewState(0.5f, {2.0f, 3.0f});
    EXPECT_EQ(scene(6)->getRotation(), 0.5f);
    EXPECT_EQ(scene(6)->getCentre(), zemMath::Point2<float>(2.0f, 3.0f));
    EXPECT_EQ(changes, std::vector<std::string>{"1 0.500000 2.000000 0.000000"});

    changes.clear();
    // The coupling works from the twin's side too, and the old value is now the 0.5 set before.
    scene(6)->setViewState(0.25f, {1.0f, 1.0f});
    EXPECT_EQ(scene(3)->getRotation(), 0.25f);
    EXPECT_EQ(changes, std::vector<std::string>{"1 0.250000 1.000000 0.500000"});

    changes.clear();
    scene(4)->setViewState(0.125f, {0.0f, 0.0f});
    scene(2)->setViewState(0.125f, {0.0f, 0.0f});
    EXPECT_EQ(scene(7)->getRotation(), 0.125f);
    EXPECT_EQ(scene(5)->getRotation(), 0.125f);
    // The sagittal view reports as axis 0 and the axial view as axis 2, in the order in which they
    // were changed.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 0.125000 0.000000 0.000000", "2 0.125000 0.000000 0.000000"}));
}

// An arrow key over the laid-out window (flags 14 on 1000 x 700: the axial
// view at the top left, the 3D view in the middle column).
struct sKeyCase {
    const char* name;
    zemUI::KeyEventKind kind;
    zemUI::KeyType key;
    zemUI::ModifierFlags modifiers;
    // Whether a dataset with one colour volume is active when the key arrives.
    bool dataset;
    zemMath::Point2<int> mouse;
    // Whether the manager claims the key, which it can do even when nothing moves.
    bool consumed;
    // Voxels the dataset's planes move along the axial normal.
    float voxels;
    // Degrees the 3D camera turns about the view's x (1) or y (2) axis.
    int turnAxis;
    // The size of the turn, without its sign.
    float degrees;
};

class cArrowKeyTest : public cUIManagerFixture, public testing::WithParamInterface<sKeyCase> {};

constexpr zemUI::KeyType kUp = 73, kDown = 21, kLeft = 38, kRight = 57;
// Points in the 1000 x 700 window; the last lies outside it, so no view is under the mouse.
const zemMath::Point2<int> kOverAxial{10, 10}, kOver3D{400, 300}, kOverNothing{2000, 2000};

TEST_P(cArrowKeyTest, MovesTheViewUnderTheMouse) {
    const sKeyCase& row = GetParam();
    make();
    // The bounds are set before the key is sent, because the view under the mouse depends on the
    // layout they give.
    window->setBounds({0, 0, 1000, 700});
    window->mouse = row.mouse;
    std::shared_ptr<cLumivorDataset> dataset = row.dataset ? activateDataset(1) : nullptr;
    // Inside the 16-voxel volume, so that a step is not pulled back onto it.
    if (dataset) dataset->setPlaneTransform({{8.0f, 8.0f, 8.0f}, zemMath::IdentityRotation});
    const zemMath::Vector3<float> before = dataset ? dataset->getPlaneTransform().getTranslation() : zemMath::Vector3<float>();
    const auto camera = area(1)->view->camera();
    const zemMath::Quaternion turnedFrom = camera->orientation();

    // The handler answers through this argument; a key it leaves alone must read as not consumed.
    zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
    window->keyEvent.fire(zemUI::cKeyEvent(row.kind, 0, row.key, row.modifiers, false, window), action);

    EXPECT_EQ(action == zemUI::KeyConsumed, row.consumed);
    if (dataset) {
        // A step is one voxel, so the distance depends on the volume's voxel size in z: Up moves
        // the planes by -1 voxel, Down by +1.
        const float voxel = dataset->getColorVolume(0)->getVoxelSize().z;
        const zemMath::Vector3<float> moved = dataset->getPlaneTransform().getTranslation() - before;
        EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
        EXPECT_NEAR(moved.z, row.voxels * voxel, 1e-5f);
    }
    // The inverse of the old orientation times the new one leaves just the turn made by the key.
    zemMath::Quaternion turn = turnedFrom;
    turn.invert();
    turn = turn * camera->orientation();
    // The angle is 2 acos(|w|). A quaternion and its negative are the same rotation, hence abs,
    // and min keeps a w rounded to just above 1 from turning acos into NaN.
    const float degrees = 2.0f * std::acos(std::min(1.0f, std::abs(turn.w))) * 180.0f / 3.14159265f;
    EXPECT_NEAR(degrees, row.degrees, 1e-3f);
    // For 5 degrees the component on the axis is sin(2.5 degrees), about 0.0436, so it passes 0.04
    // only when the turn is about the expected axis.
    if (row.turnAxis != 0) EXPECT_GT(std::abs(row.turnAxis == 1 ? turn.x : turn.y), 0.04f);
}

// Left over the axial view is consumed though it moves nothing, while Shift, a release, no dataset
// or no view under the mouse let the key pass. The name of each row becomes part of the test's
// name, so it must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, cArrowKeyTest,
    testing::Values(
        sKeyCase{"UpOverAxial", zemUI::KeyEventKind::Pressed, kUp, 0, true, kOverAxial, true, -1.0f, 0, 0.0f},
        sKeyCase{"DownOverAxial", zemUI::KeyEventKind::Pressed, kDown, 0, true, kOverAxial, true, 1.0f, 0, 0.0f},
        sKeyCase{"LeftOverAxial", zemUI::KeyEventKind::Pressed, kLeft, 0, true, kOverAxial, true, 0.0f, 0, 0.0f},
        sKeyCase{"UpWithShift", zemUI::KeyEventKind::Pressed, kUp, zemUI::ShiftModifier, true, kOverAxial, false, 0.0f,
                 0, 0.0f},
        sKeyCase{"UpReleased", zemUI::KeyEventKind::Released, kUp, 0, true, kOverAxial, false, 0.0f, 0, 0.0f},
        sKeyCase{"UpWithoutDataset", zemUI::KeyEventKind::Pressed, kUp, 0, false, kOverAxial, false, 0.0f, 0, 0.0f},
        sKeyCase{"UpOverNoView", zemUI::KeyEventKind::Pressed, kUp, 0, true, kOverNothing, false, 0.0f, 0, 0.0f},
        sKeyCase{"UpOver3D", zemUI::KeyEventKind::Pressed, kUp, 0, true, kOver3D, true, 0.0f, 1, 5.0f},
        sKeyCase{"RightOver3D", zemUI::KeyEventKind::Pressed, kRight, 0, true, kOver3D, true, 0.0f, 2, 5.0f}),
    [](const testing::TestParamInfo<sKeyCase>& info) { return std::string(info.param.name); });

TEST_F(cUIManagerFixture, RelaysOutForEachProsectionOfTheCurrentDatasetManager) {
    make();
    std::vector<std::string>& log = peers.log();
    // A relayout repaints the 3D view once, so these lines count relayouts; the total runs on from
    // the clear below.
    const auto relayouts = [&log] {
        return std::count(log.begin(), log.end(), std::string("dissectionView repaintNow"));
    };
    log.clear();
    // Held here so that the old dataset manager can still fire after the store has been given the
    // second one.
    const auto first = application.datasetManager;
    first->prosectionChanged.fire(nullptr);
    EXPECT_EQ(relayouts(), 1);

    const auto second = std::make_shared<cDatasetManager>();
    store().setValue(KVRProperty::DatasetManager, second);
    // Storing another dataset manager must end the listening to the old one; otherwise this would
    // raise the count to 2.
    first->prosectionChanged.fire(nullptr);
    EXPECT_EQ(relayouts(), 1);
    second->prosectionChanged.fire(nullptr);
    EXPECT_EQ(relayouts(), 2);
    // A new active dataset relays out too.
    activateDataset(1);
    EXPECT_EQ(relayouts(), 3);
}

TEST_F(cUIManagerFixture, WithoutASecondWindowHasNoStereo) {
    make();
    int changes = 0;
    manager->stereoChanged.addListener(1, [&](bool) { ++changes; });
    manager->setStereo(true);
    // Stereo is shown by a clone view in a second window; without that window the request is
    // ignored and no event is fired.
    EXPECT_FALSE(manager->isStereo());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager->getStereoCloneView(), nullptr);
}

TEST_F(cUIManagerFixture, ShowsAStereoCloneInTheSecondWindow) {
    const auto second = std::make_shared<LumivorTest::cPointerFrame>("second");
    make(second);
    const auto clone = manager->getStereoCloneView();
    ASSERT_TRUE(clone);
    EXPECT_EQ(second->getComponents(), (std::vector<std::shared_ptr<zemUI::cComponent>>{clone}));
    EXPECT_TRUE(clone->getRenderContext()->instancedStereo);
    // With a second window stereo is on from the start, before any call to setStereo.
    EXPECT_TRUE(manager->isStereo());

    std::vector<bool> changes;
    manager->stereoChanged.addListener(1, [&](bool on) { changes.push_back(on); });
    manager->setStereo(false);
    // Repeating the current state fires nothing, so the list below has a single entry.
    manager->setStereo(false);
    EXPECT_FALSE(manager->isStereo());
    EXPECT_EQ(changes, std::vector<bool>{false});

    // The clone's native window made again while it shows no stereo: the
    // second window's fullscreen goes off and on again, in two later calls.
    manager->setFullscreen(true);
    EXPECT_TRUE(manager->isFullscreen() && second->isFullScreen());
    std::vector<bool> fullscreen;
    // Listening starts after fullscreen was switched on, so the list holds only what the remade
    // window causes.
    second->fullScreenChanged.addListener(1, [&](bool on) { fullscreen.push_back(on); });
    // This only queues a call; fullscreen does not change until the test runs it.
    clone->setDisplayable(true);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(fullscreen.empty());
    // The first call switches fullscreen off and queues the second, which switches it on again.
    later[0]();
    EXPECT_EQ(fullscreen, std::vector<bool>{false});
    ASSERT_EQ(later.size(), 2u);
    later[1]();
    EXPECT_EQ(fullscreen, (std::vector<bool>{false, true}));
}

// Records the calls; the title in the entry tells which window was passed to start.
class cFakeKeyboard : public cOnScreenKeyboardSupport {
public:
    void start(const std::shared_ptr<zemUI::cFrame>& window) override { calls.push_back(std::string("start ") + window->getTitle().utf8()); }
    void stop() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

TEST_F(cUIManagerFixture, RunsTheOnScreenKeyboardWhileTheMainWindowIsDisplayable) {
    const auto keyboard = std::make_shared<cFakeKeyboard>();
    installOnScreenKeyboardSupport(keyboard);
    make();
    window->setDisplayable(true);
    window->setDisplayable(false);
    // The support is installed through a free function, outside the fixture, so the test takes its
    // fake out again. Doing so adds no second stop to the list.
    installOnScreenKeyboardSupport(nullptr);
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"start main", "stop"}));
}

}  // namespace
}  // namespace Lumivor
