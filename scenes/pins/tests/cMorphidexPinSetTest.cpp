/*
 * Checks the dataset's pin set, which finds a pin by object, by structure and by identity. Pins
 * are loaded from JSON with structure ids, and the dataset's structure map turns each id into the
 * object number the pin is indexed under. The index has to follow additions, removals, clearing
 * and a change of dataset, and the list goes back to address order on loading. The dataset owns
 * the set while the set does not keep the dataset alive, so a test has to hold the dataset for as
 * long as it looks pins up. The last test covers the link between a pin's graphic and its model.
 */
#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"
#include "scenes/cScenesObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"
#include "scenes/pins/cDatasetPinStateApplier.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/tests/PinTestSupport.h"

#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "scene/nodes/cMeshNodeBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using zemVolumeApp::cMorphidexPinSet;
using zemVolumeApp::cPin;
using zemVolumeApp::PinSetType;
using namespace zemVolumeAppTest;

namespace {

// Femur and Tibia on objects 12 and 40; Patella has no object; 103 is no
// structure of the term database.
const char* const morphidexPinsJson = R"([
    {"structureId": 101, "label": {"name": "thigh bone"}},
    {"structureId": 102},
    {"structureId": 103, "label": {"name": "Own text", "isStructureText": false}},
    {"structureId": 104}])";

// Collects in the set's own list order, which the sortedness checks depend on.
std::vector<std::shared_ptr<cPin>> morphidexPinsOf(const zemVolumeApp::cPinSet& set) {
    std::vector<std::shared_ptr<cPin>> pins;
    set.forEachPin([&pins](const std::shared_ptr<cPin>& pin) { pins.push_back(pin); });
    return pins;
}

// Gives null when the dataset's pins are of another set type, which is why callers assert on the
// result.
std::shared_ptr<cMorphidexPinSet> datasetPinsOf(const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& dataset) {
    return std::dynamic_pointer_cast<cMorphidexPinSet>(dataset->getDatasetPins());
}

class cMorphidexPinSetTest : public testing::Test {
protected:
    // All four entries become pins, including the one with an unknown structure and the one
    // without an object. A failed assertion here keeps the test body from running on a null set.
    void SetUp() override {
        mPins = datasetPinsOf(mDataset);
        ASSERT_NE(mPins, nullptr);
        mPins->loadPins(parsePinTestJson(morphidexPinsJson));
        ASSERT_EQ(morphidexPinsOf(*mPins).size(), 4u);
    }
    // Searches the list instead of the index, so it also reaches pins that have no object and
    // gives the index checks an independent answer. With several pins of one structure the first
    // in the list wins.
    std::shared_ptr<cPin> pinOfStructure(std::uint16_t structureId) const {
        for (const auto& pin : morphidexPinsOf(*mPins))
            if (pin->getStructureId() == structureId) return pin;
        return nullptr;
    }

    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset = makePinTestDataset({{101, 12}, {102, 40}});
    std::shared_ptr<cMorphidexPinSet> mPins;
};

TEST_F(cMorphidexPinSetTest, LoadsPinsBoundToTheirStructuresHiddenAndIndexedByObject) {
    const auto femur = pinOfStructure(101);
    const auto tibia = pinOfStructure(102);
    const auto unknown = pinOfStructure(103);
    const auto unmapped = pinOfStructure(104);

    EXPECT_EQ(mPins->getPinForObject(12), femur);
    // The lookup by structure goes through the map: 102 leads to object 40, and both calls give
    // the same pin.
    EXPECT_EQ(mPins->getPinForStructure(102), tibia);
    EXPECT_EQ(mPins->getPinForObject(40), tibia);
    // Structure 104 has a pin but no object, so the index cannot reach it. Object 0 stays empty
    // too, although two pins have no object: unmapped pins must not be filed under 0.
    EXPECT_EQ(mPins->getPinForStructure(104), nullptr);
    EXPECT_EQ(mPins->getPinForObject(0), nullptr);
    EXPECT_EQ(mPins->getPinForObject(13), nullptr);

    // The name of the structure replaces the "thigh bone" of the file, since that label is not
    // marked as free text. Pin 103 is marked so and keeps its own text.
    EXPECT_EQ(femur->getLabel().toStdString(), "Femur");
    EXPECT_EQ(femur->getStructureTextState(), cPin::StructureText);
    EXPECT_NE(femur->getStructure(), nullptr);
    EXPECT_EQ(unknown->getLabel().toStdString(), "Own text");
    EXPECT_EQ(unknown->getStructureTextState(), cPin::FreeText);
    EXPECT_EQ(unknown->getStructure(), nullptr);
    const auto loaded = morphidexPinsOf(*mPins);
    for (const auto& pin : loaded) {
        // Loading leaves the pins hidden, while a pin read on its own with constructFromJson is
        // visible.
        EXPECT_FALSE(pin->isVisible());
        EXPECT_EQ(pin->getPinSetType(), PinSetType::Dataset);
        EXPECT_TRUE(mPins->contains(pin));
    }
    // Comparing shared pointers compares the addresses they hold, so this tests address order and
    // not the order of the structure ids.
    EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end()));

    zemVolumeApp::cPinSet other(zemCore::cString(u"User3DPins"), PinSetType::User3D, nullptr, nullptr);
    // The copy has the same structure and label as femur but is another object, and membership
    // goes by identity.
    auto foreign = std::make_shared<cPin>(*femur);
    other.addPin(foreign);
    EXPECT_FALSE(mPins->contains(foreign));
}

// A pins file is one addition: every pin is announced before any joins, then
// every one as joined.
TEST_F(cMorphidexPinSetTest, LoadingAnnouncesThePinsAsOneAddition) {
    std::vector<std::string> events;
    mPins->pinsWillChange.addHandler([&](zemCore::ListChangeType, const std::shared_ptr<cPin>& pin) {
        events.push_back("will " + std::to_string(pin->getStructureId()));
    });
    mPins->pinsDidChange.addHandler([&](zemCore::ListChangeType, const std::shared_ptr<cPin>& pin) {
        events.push_back("did " + std::to_string(pin->getStructureId()));
    });
    mPins->loadPins(parsePinTestJson(R"([{"structureId": 101}, {"structureId": 102}])"));
    EXPECT_EQ(events, (std::vector<std::string>{"will 101", "will 102", "did 101", "did 102"}));
    // Loading adds to what is there: four pins from SetUp and two new ones.
    EXPECT_EQ(morphidexPinsOf(*mPins).size(), 6u);
}

TEST_F(cMorphidexPinSetTest, FindsPinsAddedAfterLoadingOutOfAddressOrder) {
    // The lower address last: bisection over [.., higher, lower] misses the
    // lower pin whatever the loaded pins' addresses are.
    auto first = std::make_shared<cPin>(PinSetType::Dataset, 102, nullptr);
    auto second = std::make_shared<cPin>(PinSetType::Dataset, 104, nullptr);
    if (second > first) std::swap(first, second);
    mPins->addPin(first);
    mPins->addPin(second);
    for (const auto& pin : morphidexPinsOf(*mPins)) EXPECT_TRUE(mPins->contains(pin));
    // A new pin with the structure of a loaded one is still not a member.
    EXPECT_FALSE(mPins->contains(std::make_shared<cPin>(PinSetType::Dataset, 101, nullptr)));

    // Loading again puts the list back in order, removals keep it there.
    mPins->loadPins(parsePinTestJson(R"([{"structureId": 101}])"));
    mPins->removePin(second);
    const auto pins = morphidexPinsOf(*mPins);
    EXPECT_TRUE(std::is_sorted(pins.begin(), pins.end()));
    for (const auto& pin : pins) EXPECT_TRUE(mPins->contains(pin));
    EXPECT_FALSE(mPins->contains(second));
}

TEST_F(cMorphidexPinSetTest, TheIndexFollowsTheList) {
    // A second pin of object 12, added after the first.
    auto later = std::make_shared<cPin>(PinSetType::Dataset, 101, nullptr);
    mPins->addPin(later);
    // When two pins share an object, the one added last answers for it.
    ASSERT_EQ(mPins->getPinForObject(12), later);

    struct sCase {
        std::string name;
        std::function<void(cMorphidexPinSet&, const std::shared_ptr<cPin>& earlier, const std::shared_ptr<cPin>& later)>
            change;
    };
    // Removing either pin of object 12 leaves the object without an entry. The lookup does not
    // fall back to the earlier pin when the later one goes, and it loses the later one when the
    // earlier one goes.
    const std::vector<sCase> cases{
        {"RemovingTheLaterPin", [](auto& set, auto&, auto& second) { set.removePin(second); }},
        {"RemovingTheEarlierPin", [](auto& set, auto& first, auto&) { set.removePin(first); }},
        {"Clearing", [](auto& set, auto&, auto&) { set.removeAllPins(); }},
    };
    for (const sCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case needs a fresh dataset and set, because its change leaves the set altered.
        auto dataset = makePinTestDataset({{101, 12}, {102, 40}});
        auto pins = datasetPinsOf(dataset);
        pins->loadPins(parsePinTestJson(morphidexPinsJson));
        auto earlier = pins->getPinForObject(12);
        auto second = std::make_shared<cPin>(PinSetType::Dataset, 101, nullptr);
        pins->addPin(second);
        each.change(*pins, earlier, second);
        EXPECT_EQ(pins->getPinForObject(12), nullptr);
        // The entry of object 40 must survive both removals; only clearing takes it away.
        EXPECT_EQ(pins->getPinForObject(40) != nullptr, each.name != "Clearing");
    }
}

TEST_F(cMorphidexPinSetTest, AnotherDatasetIndexesEveryPinUnderItsObjects) {
    const auto femur = pinOfStructure(101);
    const auto patella = pinOfStructure(104);
    // The new map moves structure 101 from object 12 to 7, gives 104 an object for the first time
    // and has no entry for 102.
    const auto other = makePinTestDataset({{101, 7}, {104, 8}});

    mPins->setDataset(other);
    EXPECT_EQ(mPins->getPinForObject(12), nullptr);
    EXPECT_EQ(mPins->getPinForObject(40), nullptr);
    // The index is rebuilt from the pins rather than carried over: patella, which had no entry
    // before, can now be found, and nothing is left under the old numbers 12 and 40.
    EXPECT_EQ(mPins->getPinForObject(7), femur);
    EXPECT_EQ(mPins->getPinForStructure(104), patella);

    // Without a dataset there is no map from structures to objects, so both lookups come back
    // empty.
    mPins->setDataset(nullptr);
    EXPECT_EQ(mPins->getPinForStructure(101), nullptr);
    EXPECT_EQ(mPins->getPinForObject(7), nullptr);
}

TEST(cScenesObjectFactoryTest, MakesTheDatasetPinsWithoutKeepingTheDatasetAlive) {
    auto dataset = makePinTestDataset({{101, 12}});
    auto pins = datasetPinsOf(dataset);
    ASSERT_NE(pins, nullptr);
    EXPECT_EQ(pins->getName().toStdString(), "DatasetPins");
    EXPECT_EQ(pins->getPinSetType(), PinSetType::Dataset);
    EXPECT_EQ(pins->getDataset().get(), dataset.get());
    EXPECT_NE(std::dynamic_pointer_cast<zemVolumeApp::cDatasetPinStateApplier>(pins->getStateApplier()), nullptr);

    // The file is read into the dataset, and the pin shows up in the set fetched earlier because
    // both are the same object.
    zemVolumeApp::readPinFile(*dataset, parsePinTestJson(R"({"version": "1.0", "pins": [{"structureId": 101}]})"),
                              zemCore::cString(u"pins.json"));
    EXPECT_NE(pins->getPinForObject(12), nullptr);

    // The dataset owns its pin set. If the set owned the dataset in return, neither would be freed
    // once the last outside pointers are gone. The local pointer to the set is dropped as well,
    // since it alone would keep the set alive.
    const std::weak_ptr<zemVolumeApp::cVolumeAppDataset> watched = dataset;
    const std::weak_ptr<cMorphidexPinSet> watchedPins = pins;
    pins.reset();
    dataset.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(watchedPins.expired());
}

// Owns its dataset. Together with a set that holds the scene this closes a ring of owners, which
// the test opens again with removeFromScene.
class cMorphidexPinSetTestScene : public zemVolumeApp::cPinScene {
public:
    explicit cMorphidexPinSetTestScene(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset)
        : cPinScene(true), mDataset(std::move(dataset)) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return mDataset; }
    void addPinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}

private:
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
};

// Whether the pin's graphic sits on its model, the scene being added before
// or after the pins load, yet stays when the model is switched off.
TEST(cMorphidexPinSetGraphicsTest, GraphicsFollowTheirModelsButNotTheirEnabledState) {
    for (const bool sceneFirst : {true, false}) {
        SCOPED_TRACE(sceneFirst ? "SceneBeforePins" : "PinsBeforeScene");
        const cSceneTestDataset data(std::make_shared<zemVolumeApp::cScenesObjectFactory>(), {});
        const auto pins = datasetPinsOf(data.dataset);
        ASSERT_NE(pins, nullptr);
        const auto scene = std::make_shared<cMorphidexPinSetTestScene>(data.dataset);
        if (sceneFirst) pins->addToScene(scene);
        pins->loadPins(parsePinTestJson(R"([{"structureId": 12}])"));
        if (!sceneFirst) pins->addToScene(scene);
        // The test dataset maps structure 12 to object 1, so pin and model are both looked up
        // under 1.
        const auto pin = pins->getPinForObject(1);
        ASSERT_NE(pin, nullptr);
        const auto meshNode = data.dataset->getModelForObject(1)->getMeshNode();
        // The model is switched on first, so that switching it off below is a real change.
        meshNode->setEnabled(true);
        pin->setVisible(true);

        const auto graphic = pins->getGraphicalPin(pin, scene);
        ASSERT_NE(graphic, nullptr);
        // The graphic refers to its model's node but keeps an enabled state of its own, which the
        // pin's visibility sets here.
        EXPECT_EQ(graphic->getModelNode(), meshNode);
        EXPECT_TRUE(graphic->isEnabled());
        meshNode->setEnabled(false);
        EXPECT_TRUE(graphic->isEnabled());
        // The scene holds the dataset, which holds the set.
        pins->removeFromScene(scene);
    }
}

}  // namespace
