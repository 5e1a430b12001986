/*
 * Checks that several pin sets joined in one combination answer as a single set: pins are listed
 * in set order, and commands, graphic lookups and label scaling reach the sets inside. The fixture
 * joins a user set and a dataset set whose appliers react differently to hiding, so the outcome
 * shows which set's applier handled a command. Tests keep pointers to the same pins the sets hold
 * and read results straight off them. A set must be added to a scene before a graphic can be found
 * for its pins there.
 */
#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "scene/nodes/cText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zemVolumeApp::cCombinedPinSets;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinSet;
using zemVolumeApp::PinSetType;
using zemVolumeApp::PinStateCommand;

namespace {

// clearOnHide decides what HidePins does to this set: with true the set is emptied, with false its
// pins stay and turn invisible.
std::shared_ptr<cPinSet> combinedTestSet(const char16_t* name, PinSetType type, bool clearOnHide,
                                         std::vector<std::shared_ptr<cPin>> pins) {
    auto set = std::make_shared<cPinSet>(zemCore::cString(name), type,
                                         std::make_shared<zemVolumeApp::cPinStateApplier>(clearOnHide), nullptr);
    // Pins start visible with their labels shown, so that a later hide command has something to
    // change. The vector is the function's own copy, so moving out of it leaves the caller's
    // pointers intact.
    for (auto& pin : pins) {
        pin->setVisible(true);
        pin->setTextVisible(true);
        set->addPin(std::move(pin));
    }
    return set;
}

class cCombinedPinSetsTestScene : public zemVolumeApp::cPinScene {
public:
    cCombinedPinSetsTestScene() : cPinScene(false) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return nullptr; }
    void addPinSetGraph(std::shared_ptr<cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<cPinSet>) override {}
};

class cCombinedPinSetsTest : public testing::Test {
protected:
    // The declaration order counts: the sets are built from the pins and the combination from the
    // sets, and members are initialized from top to bottom.
    std::shared_ptr<cPin> mUserA = std::make_shared<cPin>(PinSetType::User3D, 1, nullptr);
    std::shared_ptr<cPin> mUserB = std::make_shared<cPin>(PinSetType::User3D, 2, nullptr);
    std::shared_ptr<cPin> mDatasetPin = std::make_shared<cPin>(PinSetType::Dataset, 3, nullptr);
    std::shared_ptr<cPinSet> mUserSet = combinedTestSet(u"User3DPins", PinSetType::User3D, true, {mUserA, mUserB});
    std::shared_ptr<cPinSet> mDatasetSet = combinedTestSet(u"DatasetPins", PinSetType::Dataset, false, {mDatasetPin});
    cCombinedPinSets mCombined{{mUserSet, mDatasetSet}};
};

TEST_F(cCombinedPinSetsTest, ListsThePinsInSetOrderAndRefillsTheBuffer) {
    const std::vector<std::shared_ptr<cPin>> expected{mUserA, mUserB, mDatasetPin};
    EXPECT_EQ(mCombined.getAllPins(), expected);
    // A second call must start from an empty buffer and give three pins again, not six.
    EXPECT_EQ(mCombined.getAllPins(), expected);

    mCombined.removeAllPins();
    EXPECT_TRUE(mCombined.getAllPins().empty());

    // A combination of no sets is valid: it lists nothing and takes commands without effect.
    cCombinedPinSets none({});
    EXPECT_TRUE(none.getAllPins().empty());
    none.removeAllPins();
    none.applyState(PinStateCommand::HidePins);
}

TEST_F(cCombinedPinSetsTest, CommandsEverySetThroughItsOwnApplier) {
    // Without the size check the loops below would pass on an empty list.
    ASSERT_EQ(mCombined.getAllPins().size(), 3u);
    for (const auto& pin : mCombined.getAllPins()) ASSERT_TRUE(pin->isTextVisible());
    mCombined.applyState(PinStateCommand::HideVisibleLabels);
    for (const auto& pin : mCombined.getAllPins()) EXPECT_FALSE(pin->isTextVisible());

    // One command, two outcomes: the user set drops its pins, the dataset set keeps its pin but
    // hides it.
    mCombined.applyState(PinStateCommand::HidePins);
    const std::vector<std::shared_ptr<cPin>> remaining{mDatasetPin};
    EXPECT_EQ(mCombined.getAllPins(), remaining);
    EXPECT_FALSE(mDatasetPin->isVisible());
}

TEST_F(cCombinedPinSetsTest, FindsAGraphicInTheFirstSetThatHasOne) {
    const auto scene = std::make_shared<cCombinedPinSetsTestScene>();
    mDatasetSet->addToScene(scene);
    // The user set is not in the scene yet, so its pin has no graphic there.
    EXPECT_EQ(mCombined.findGraphicalPin(mUserA, scene), nullptr);
    const auto graphic = mCombined.findGraphicalPin(mDatasetPin, scene);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic, mDatasetSet->getGraphicalPin(mDatasetPin, scene));

    // A pin both sets hold has its graphic from the first.
    mUserSet->addToScene(scene);
    mUserSet->addPin(mDatasetPin);
    EXPECT_EQ(mCombined.findGraphicalPin(mDatasetPin, scene), mUserSet->getGraphicalPin(mDatasetPin, scene));
}

TEST_F(cCombinedPinSetsTest, ScalesTheLabelsOfEverySetInTheScene) {
    // This font belongs to the default text region and outlives the test, so its size is saved
    // here and put back at the end.
    zemGraphics::cFont& font = *zemGraphics::defaultTextRegion().font();
    const int savedFontSize = font.size();
    const auto scene = std::make_shared<cCombinedPinSetsTestScene>();
    const auto other = std::make_shared<cCombinedPinSetsTestScene>();
    for (const auto& set : {mUserSet, mDatasetSet}) {
        set->setLabelScaling(400.0f, 4000.0f, 12.0f);
        set->addToScene(scene);
    }
    // The second scene is the control: scaleLabels gets only the first one, so the label here
    // keeps 0.25 while those of the first scene drop to 0.125.
    mUserSet->addToScene(other);
    for (const auto& pin : {mUserA, mUserB, mDatasetPin}) {
        pin->setTextVisible(true);
        pin->setPosition({0.0f, 0.0f, -2000.0f});
    }

    mCombined.scaleLabels(zemMath::RigidBodyTransformT<float>(), scene);
    for (const auto& pin : {mUserA, mUserB, mDatasetPin}) {
        const auto label = mCombined.findGraphicalPin(pin, scene)->label();
        EXPECT_FLOAT_EQ(label->pixelWidth, 0.125f);
        EXPECT_FLOAT_EQ(label->pixelHeight, 0.125f);
    }
    EXPECT_FLOAT_EQ(mUserSet->getGraphicalPin(mUserA, other)->label()->pixelHeight, 0.25f);
    font.setSize(savedFontSize);
}

}  // namespace
