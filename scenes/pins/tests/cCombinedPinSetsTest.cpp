#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zemVolumeApp::cCombinedPinSets;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinSet;
using zemVolumeApp::PinSetType;
using zemVolumeApp::PinStateCommand;

namespace {

std::shared_ptr<cPinSet> combinedTestSet(const char16_t* name, PinSetType type, bool clearOnHide,
                                         std::vector<std::shared_ptr<cPin>> pins) {
    auto set = std::make_shared<cPinSet>(zemCore::cString(name), type,
                                         std::make_shared<zemVolumeApp::cPinStateApplier>(clearOnHide), nullptr);
    for (auto& pin : pins) {
        pin->setVisible(true);
        set->addPin(std::move(pin));
    }
    return set;
}

class cCombinedPinSetsTest : public testing::Test {
protected:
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
    EXPECT_EQ(mCombined.getAllPins(), expected);

    mCombined.removeAllPins();
    EXPECT_TRUE(mCombined.getAllPins().empty());

    cCombinedPinSets none({});
    EXPECT_TRUE(none.getAllPins().empty());
    none.removeAllPins();
    none.applyState(PinStateCommand::HidePins);
}

TEST_F(cCombinedPinSetsTest, CommandsEverySetThroughItsOwnApplier) {
    mCombined.applyState(PinStateCommand::HideVisibleLabels);
    for (const auto& pin : mCombined.getAllPins()) EXPECT_FALSE(pin->isTextVisible());

    mCombined.applyState(PinStateCommand::HidePins);
    const std::vector<std::shared_ptr<cPin>> remaining{mDatasetPin};
    EXPECT_EQ(mCombined.getAllPins(), remaining);
    EXPECT_FALSE(mDatasetPin->isVisible());
}

}  // namespace
