/*
 * Checks how the model manager carries a dataset's object states, colours and the hovered object
 * over to its models, their materials and its pins. The tests write state bytes, custom colours,
 * store properties or the hovered identifier, and read back the tint, visibility, transform and
 * pin that result. The manager is never called for an update: apart from its auto highlight switch
 * it acts on events, so it must exist before the dataset is activated, as the fixture arranges.
 * The last tests turn this round and fire events that must no longer have an effect, after a
 * switch of dataset or the manager's end.
 */
#include "app/views/cModelManager.h"

#include "app/core/testing/cViewsTestDataset.h"
#include "app/core/cPropertyStore.h"

#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/cPin.h"
#include "volume/cMeshModel.h"
#include "termdb/cColorTable.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lumivor::cModelManager;
using Lumivor::KVRProperty;
using LumivorTest::cViewsTestDataset;
using zemMath::Color4;
using zemVolumeApp::cVolumeAppDataset;

// Display-state bytes as the state model keeps them normal.
constexpr std::uint8_t kHidden = 1;
// The bytes build on each other: 3 is the hidden byte 1 plus 2 for visible, 7 adds 4 for
// highlighted and 11 adds 8 for pinned. A highlighted or pinned object is therefore also a visible
// one.
constexpr std::uint8_t kShown = 3;
constexpr std::uint8_t kHighlighted = 7;
constexpr std::uint8_t kPinned = 11;

// As a custom colour this value means that the object has none.
const Color4<unsigned char> kNoColor = zemMorphidex::cColorTable::noColor;
const Color4<unsigned char> kCustom{5, 250, 5, 255};
const Color4<unsigned char> kHover{250, 250, 10, 255};

// What a model's material says: no tint (mask 0) or the colour and share.
struct sTint {
    // Independent of the colour: a hovered object that is not highlighted carries a tint while its
    // material is disabled.
    bool enabled;
    std::optional<Color4<unsigned char>> color;  // none: mask 0
    // Expected in the alpha of the highlight colour; not looked at when there is no colour.
    float share = 0.0f;
};

// Gives each test an application, a dataset with the models of objects 1 and 2, and a manager.
// Members are destroyed in reverse order, so the manager goes before the dataset and the
// application it listens to.
class cModelManagerTest : public testing::Test {
protected:
    // The manager is already built at this point, so it learns of the dataset from the activation.
    void SetUp() override { application.activate(fixture.dataset); }

    // The object must have a loaded model, because the result of the lookup is used unchecked.
    static const std::shared_ptr<zemGraphics::cMaterial>& materialOf(const cVolumeAppDataset& dataset,
                                                                    std::uint16_t object) {
        return dataset.getModelForObject(object)->getMeshNode()->ownMaterial();
    }
    static void expectTint(const cVolumeAppDataset& dataset, std::uint16_t object, const sTint& tint) {
        SCOPED_TRACE("object " + std::to_string(object));
        const auto& material = materialOf(dataset, object);
        EXPECT_EQ(material->isEnabled(), tint.enabled);
        // Without a colour the mask has to be 0, and colour and share are then left unchecked,
        // since the material does not apply them.
        if (!tint.color) {
            EXPECT_EQ(material->propertyMask(), 0);
            return;
        }
        // Equality rather than a bit test: the manager must not switch on other properties of the
        // material.
        EXPECT_EQ(material->propertyMask(), zemGraphics::cMaterial::HighlightColorBit);
        const Color4<float>& c = material->highlightColor();
        EXPECT_FLOAT_EQ(c.red, tint.color->red / 255.0f);
        EXPECT_FLOAT_EQ(c.green, tint.color->green / 255.0f);
        EXPECT_FLOAT_EQ(c.blue, tint.color->blue / 255.0f);
        // The alpha holds the share of the tint, not the alpha of the colour it came from, which
        // is 255 in these tests.
        EXPECT_FLOAT_EQ(c.alpha, tint.share);
    }
    // Replaces the whole byte, so the caller gives the complete state and not a single flag.
    static void setState(const cVolumeAppDataset& dataset, std::uint16_t object, std::uint8_t flags) {
        dataset.getObjectStateModel()->setState(object, flags);
    }

    LumivorTest::cViewsTestApplication application;
    cViewsTestDataset fixture;
    std::shared_ptr<cModelManager> manager = std::make_shared<cModelManager>();
    // Stays on the fixture's first dataset, also after a test has activated another one.
    const cVolumeAppDataset& dataset = *fixture.dataset;
};

// The weight counts once for the highlight and once for the hover (auto
// highlight on, the object under the pointer); the hover takes
// KVRProperty::HighlightColor's colour, or the default colour past any custom
// one under the no-colour value; the material node is enabled only while
// highlighted.
TEST_F(cModelManagerTest, HighlightTintFollowsHighlightHoverAndColours) {
    struct sRow {
        const char* name;
        bool highlighted, hovered, autoHighlight;
        Color4<unsigned char> highlightColor;
        bool custom;
        sTint tint;
    };
    const Color4<unsigned char> own = cViewsTestDataset::kColorOne;
    // A share of 0.35 comes from the highlight or the hover alone, and 0.70 from both together.
    // When both apply, the hover decides the colour, so the custom colour shows only where the
    // pointer adds nothing.
    const std::vector<sRow> rows{
        {"plain", false, false, true, kHover, true, {false, std::nullopt}},
        {"highlighted", true, false, true, kHover, false, {true, own, 0.35f}},
        {"highlighted, custom colour", true, false, false, kNoColor, true, {true, kCustom, 0.35f}},
        {"hovered without auto highlight", false, true, false, kHover, false, {false, std::nullopt}},
        {"hovered", false, true, true, kHover, true, {false, kHover, 0.35f}},
        {"hovered, no colour ignores the custom one", false, true, true, kNoColor, true, {false, own, 0.35f}},
        {"highlighted and hovered", true, true, true, kHover, true, {true, kHover, 0.70f}},
        {"highlighted and hovered, no colour", true, true, true, kNoColor, true, {true, own, 0.70f}},
        {"highlighted, hovered without auto highlight", true, true, false, kHover, true, {true, kCustom, 0.35f}},
    };
    // Each row gets its own application, dataset and manager, so that no colour or hover from the
    // row before carries over.
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        LumivorTest::cViewsTestApplication app;
        cViewsTestDataset data;
        const auto models = std::make_shared<cModelManager>();
        app.activate(data.dataset);
        app.store().setValue(KVRProperty::HighlightColor, row.highlightColor);
        // Switched before the pointer arrives, because switching it on over a hovered object also
        // enables the material and would give 0.70 where the hovered rows expect 0.35.
        models->setAutoHighlight(row.autoHighlight);
        data.dataset->getColorTable()->setCustomColor(1, row.custom ? kCustom : kNoColor);
        setState(*data.dataset, 1, row.highlighted ? kHighlighted : kShown);
        // Rows without hover put the pointer on object 2, so they also show that a hover elsewhere
        // leaves object 1 alone.
        app.hovered->setValue(row.hovered ? 1 : 2);
        expectTint(*data.dataset, 1, row.tint);
        // The model's flag follows the highlighted state only; a hover tints the material without
        // setting it.
        EXPECT_EQ(data.dataset->getModelForObject(1)->isHighlighted(), row.highlighted);
    }
}

TEST_F(cModelManagerTest, PointerMovingFromOneObjectToAnotherMovesTheHoverShare) {
    application.store().setValue(KVRProperty::HighlightColor, kHover);
    manager->setAutoHighlight(true);
    for (const bool secondHighlighted : {false, true}) {
        SCOPED_TRACE(secondHighlighted ? "to a highlighted object" : "to a plain object");
        // Both states are written anew in each pass, since the second pass starts from what the
        // first one left.
        setState(dataset, 1, kShown);
        setState(dataset, 2, secondHighlighted ? kHighlighted : kShown);
        application.hovered->setValue(1);
        expectTint(dataset, 1, {false, kHover, 0.35f});

        application.hovered->setValue(2);
        // One change of the hovered value has to do both halves: take the share from object 1 and
        // give it to object 2.
        expectTint(dataset, 1, {false, std::nullopt});
        expectTint(dataset, 2, {secondHighlighted, kHover, secondHighlighted ? 0.70f : 0.35f});
        // Zero stands for no object under the pointer. Object 2 then keeps its own colour at 0.35
        // if it is highlighted, and no tint otherwise.
        application.hovered->setValue(0);
        const auto own = secondHighlighted ? std::optional(cViewsTestDataset::kColorTwo) : std::nullopt;
        // The share of 0.35 has no effect in the plain pass, where expectTint returns before it
        // compares shares.
        expectTint(dataset, 2, {secondHighlighted, own, 0.35f});
    }
}

TEST_F(cModelManagerTest, AutoHighlightSwitchedOnLightsTheHoveredObjectAndSwitchedOffLeavesIt) {
    setState(dataset, 1, kShown);
    // Auto highlight has not been switched on yet, so the hover alone must leave no tint.
    application.hovered->setValue(1);
    expectTint(dataset, 1, {false, std::nullopt});

    manager->setAutoHighlight(true);
    // Lit as the 3D scene lights an object, with the hover's share on top.
    expectTint(dataset, 1, {true, cViewsTestDataset::kColorOne, 0.70f});
    // Switching off does not take the light away by itself; it lasts until the pointer moves on to
    // another object below.
    manager->setAutoHighlight(false);
    expectTint(dataset, 1, {true, cViewsTestDataset::kColorOne, 0.70f});
    application.hovered->setValue(2);
    expectTint(dataset, 1, {false, std::nullopt});
}

TEST_F(cModelManagerTest, HidingAMovedObjectPutsItBackAndShowingItDoesNotMoveItAgain) {
    const cVolumeAppDataset::Transform moved(zemMath::Vector3<float>(3, 0, 0), zemMath::IdentityRotation);
    setState(dataset, 1, kHighlighted);
    // Transforms go by the model's index and states by the object's identifier: index 0 belongs to
    // object 1.
    fixture.dataset->setModelTransform(0, moved);
    const auto model = dataset.getModelForObject(1);
    // Makes sure that the move took hold, so that the zero translation further down can only mean
    // it was undone.
    ASSERT_EQ(fixture.dataset->getModelTransform(0).getTranslation(), moved.getTranslation());

    setState(dataset, 1, kHidden);
    EXPECT_FALSE(model->isVisible());
    EXPECT_FALSE(model->isHighlighted());
    EXPECT_EQ(fixture.dataset->getModelTransform(0).getTranslation(), zemMath::Vector3<float>(0, 0, 0));
    // The tint stays as it was while the model is hidden.
    expectTint(dataset, 1, {true, cViewsTestDataset::kColorOne, 0.35f});

    setState(dataset, 1, kShown);
    EXPECT_TRUE(model->isVisible());
    // The move is forgotten, not kept aside for the next time the object is shown.
    EXPECT_EQ(fixture.dataset->getModelTransform(0).getTranslation(), zemMath::Vector3<float>(0, 0, 0));
    // The tint left in place while hidden goes now, because the new state is shown without
    // highlight.
    expectTint(dataset, 1, {false, std::nullopt});
}

TEST_F(cModelManagerTest, StateSetBeforeTheModelsLoadedIsAppliedWhenTheyArrive) {
    // Built without models, so the states below exist before there is anything to apply them to.
    cViewsTestDataset later(false, "views-later");
    application.activate(later.dataset);
    setState(*later.dataset, 1, kHighlighted);
    // If models were already there, the test would only repeat the ordinary case, so it stops.
    ASSERT_TRUE(later.dataset->getModels().empty());

    later.loadModels();
    const auto first = later.dataset->getModelForObject(1);
    const auto second = later.dataset->getModelForObject(2);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isHighlighted());
    expectTint(*later.dataset, 1, {true, cViewsTestDataset::kColorOne, 0.35f});
    // No state was set for object 2, so its model must arrive hidden rather than take over the
    // state of object 1.
    EXPECT_FALSE(second->isVisible());
}

TEST_F(cModelManagerTest, CustomColourChangeRetintsAHighlightedObjectAndTellsItsViews) {
    setState(dataset, 1, kHighlighted);
    setState(dataset, 2, kShown);
    // The handlers join after the states are set, so the list holds only what the colour change
    // fires.
    std::vector<std::pair<std::uint16_t, bool>> heard;
    for (const std::uint16_t object : {1, 2})
        dataset.getModelForObject(object)->highlightChanged.addHandler(
            [&heard](zemVolumeApp::cModel& model, bool on) { heard.emplace_back(model.getIdentifier(), on); });

    dataset.getColorTable()->setCustomColors({{1, kCustom}, {2, kCustom}});
    expectTint(dataset, 1, {true, kCustom, 0.35f});
    // A custom colour on an object that is merely shown leaves its material without a tint.
    expectTint(dataset, 2, {false, std::nullopt});
    // Fired although neither flag changed.
    EXPECT_EQ(heard, (std::vector<std::pair<std::uint16_t, bool>>{{1, true}, {2, false}}));
}

TEST_F(cModelManagerTest, PinnedFlagShowsAndHidesTheObjectsDatasetPin) {
    const auto pins = std::dynamic_pointer_cast<zemVolumeApp::cMorphidexPinSet>(dataset.getDatasetPins());
    ASSERT_NE(pins, nullptr);
    const auto pin = pins->getPinForObject(1);
    ASSERT_NE(pin, nullptr);
    EXPECT_FALSE(pin->isVisible());

    // Pinned is the byte 11, that is 3 for shown plus 8, so the object is visible along with its
    // pin.
    setState(dataset, 1, kPinned);
    EXPECT_TRUE(pin->isVisible());
    setState(dataset, 1, kShown);
    EXPECT_FALSE(pin->isVisible());
    setState(dataset, 1, kPinned);
    // Starts from a pinned object on purpose: the hidden byte 1 lacks the pin's 8 as well, so
    // model and pin go together.
    setState(dataset, 1, kHidden);
    EXPECT_FALSE(pin->isVisible());
    EXPECT_FALSE(dataset.getModelForObject(1)->isVisible());
    // The pin of object 2 has been left out of all the changes and must still be hidden.
    EXPECT_FALSE(pins->getPinForObject(2)->isVisible());
}

TEST_F(cModelManagerTest, EventsOfTheDatasetSwitchedAwayFromChangeNothing) {
    setState(dataset, 1, kHighlighted);
    cViewsTestDataset next(true, "views-next");
    application.activate(next.dataset);

    // The old table's change would retint the old dataset's model.
    dataset.getColorTable()->setCustomColor(1, kCustom);
    expectTint(dataset, 1, {true, cViewsTestDataset::kColorOne, 0.35f});
    // The old state model's change would reach the new dataset's model of
    // that object, hidden there, and put back its move.
    const cVolumeAppDataset::Transform moved(zemMath::Vector3<float>(0, 2, 0), zemMath::IdentityRotation);
    // Index 1 is the model of object 2, the object whose state changes in the old dataset on the
    // next line. If that event were still heard, this translation would fall back to zero.
    next.dataset->setModelTransform(1, moved);
    setState(dataset, 2, kShown);
    EXPECT_EQ(next.dataset->getModelTransform(1).getTranslation(), moved.getTranslation());

    // The new dataset's own events do reach the manager.
    setState(*next.dataset, 2, kHighlighted);
    // Shows that the manager moved over to the new dataset, so the silence above is not that of a
    // manager that has stopped listening.
    expectTint(*next.dataset, 2, {true, cViewsTestDataset::kColorTwo, 0.35f});
}

// Whatever the manager joined leaves with it, also a dataset manager that
// KVRProperty::DatasetManager no longer holds: nothing reaches a manager that
// is gone.
TEST_F(cModelManagerTest, ManagerGoneLeavesEveryEventItJoined) {
    // Holding the first dataset manager keeps it alive after the store lets go of it, so that it
    // can still fire.
    const auto firstDatasets = application.datasetManager;
    auto replacement = std::make_shared<Lumivor::cDatasetManager>();
    application.store().setValue(KVRProperty::DatasetManager, replacement);
    // The replaced manager no longer reaches this one.
    cViewsTestDataset next(true, "views-next");
    // The arguments are the new dataset and then the old one. A manager still listening here would
    // switch to the new dataset.
    firstDatasets->datasetChanged.fire(next.dataset, fixture.dataset);
    setState(dataset, 1, kHighlighted);
    // The highlight arrives on the first dataset, which proves that the manager did not follow the
    // event above.
    expectTint(dataset, 1, {true, cViewsTestDataset::kColorOne, 0.35f});

    // Gives up the fixture's reference. Each kind of event the manager reacted to is then fired
    // once more: dataset changes from both dataset managers, a state, a custom colour and a hover.
    manager.reset();
    firstDatasets->datasetChanged.fire(next.dataset, fixture.dataset);
    replacement->datasetChanged.fire(next.dataset, fixture.dataset);
    setState(dataset, 1, kShown);
    dataset.getColorTable()->setCustomColor(1, kCustom);
    application.hovered->setValue(1);
    // The tint is the one from before the manager went. Had the state change been heard, it would
    // be gone, as the object is now only shown.
    expectTint(dataset, 1, {true, cViewsTestDataset::kColorOne, 0.35f});
}

}  // namespace
