/*
 * Checks the manager that keeps up to one pin set for each kind and ties the sets together through
 * a shared mutex, one selected pin and one running edit. Registering a set hands it the shared
 * mutex and makes the selection follow its removals; opening a dataset registers the dataset's own
 * set and a new user set. Listeners turn notifications into lines of text, and the tests compare
 * the complete log, so the order and the number of notifications count as much as their content. A
 * second fixture adds an open dataset and a scene for editing and for the look of the selected
 * pin.
 */
#include "scenes/pins/cPinManager.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/cPinStateApplier.h"
#include "scenes/pins/tests/PinTestSupport.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "scenes/testing/cSceneTestDataset.h"

#include "ui/overlay/cColorPalette.h"
#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "render/dx11/cDXRenderer.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cNode.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using zemVolumeApp::cPin;
using zemVolumeApp::cPinManager;
using zemVolumeApp::cPinSet;
using zemVolumeApp::PinEditAction;
using zemVolumeApp::PinNameMethod;
using zemVolumeApp::PinSetType;
using namespace zemVolumeAppTest;

namespace {

// Each set gets an applier of its own that empties the set on hiding. The name is the same for
// every kind, so tests tell the sets apart by pointer or kind. The pins are taken by value and can
// be moved on.
std::shared_ptr<cPinSet> managerTestSet(PinSetType type, std::vector<std::shared_ptr<cPin>> pins = {}) {
    auto set = std::make_shared<cPinSet>(zemCore::cString(u"Pins"), type,
                                         std::make_shared<zemVolumeApp::cPinStateApplier>(true), nullptr);
    for (auto& pin : pins) set->addPin(std::move(pin));
    return set;
}

// Supplies a dataset and leaves the graph hooks empty; the tests ask the sets for their graphics
// directly. It owns the dataset, so a set that holds the scene keeps the dataset alive as well.
class cPinManagerTestScene : public zemVolumeApp::cPinScene {
public:
    explicit cPinManagerTestScene(std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset)
        : cPinScene(false), mDataset(std::move(dataset)) {}
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return mDataset; }
    void addPinSetGraph(std::shared_ptr<cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<cPinSet>) override {}

private:
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
};

// std::to_string writes six decimals. Logged and expected vectors both pass through here, so they
// are compared at that precision.
std::string pinManagerVectorText(const zemMath::Vector3<float>& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

class cPinManagerTest : public testing::Test {
protected:
    // Records the selection as "select <label>" or "select none".
    void recordSelection() {
        // The listener writes into the fixture's log, so tests that need a selection beforehand
        // select first and call this afterwards.
        mManager->selectedPinChanged.addListener(pinManagerTestOwner, [this](const std::shared_ptr<cPin>& pin) {
            mLog.push_back(pin ? "select " + pin->getLabel().toStdString() : "select none");
        });
    }
    // Logs the kind as its number, as in "added DatasetPins 1" or "removed User3DPins 3". Sets
    // registered before this call leave no line, since listeners hear only what comes later.
    void recordSets() {
        mManager->pinSetAdded.addListener(
            pinManagerTestOwner, [this](const std::shared_ptr<cPinSet>& set, PinSetType type) {
                mLog.push_back("added " + set->getName().toStdString() + " " + std::to_string(static_cast<int>(type)));
            });
        mManager->pinSetRemoved.addListener(pinManagerTestOwner, [this](const std::shared_ptr<cPinSet>& set,
                                                                        PinSetType type) {
            mLog.push_back("removed " + set->getName().toStdString() + " " + std::to_string(static_cast<int>(type)));
        });
    }

    std::shared_ptr<cPinManager> mManager = std::make_shared<cPinManager>();
    std::vector<std::string> mLog;
};

TEST_F(cPinManagerTest, StartsWithRedPinsTheNineColourPaletteAndAHiddenInteractivePin) {
    EXPECT_EQ(mManager->getPinColor(), zemMath::Color3<float>(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(mManager->getPinNameMethod(), PinNameMethod::StructureName);

    const auto& palette = *mManager->getPalette();
    EXPECT_EQ(palette.getName().toStdString(), "Pin Colors");
    using Color = zemMath::Color4<unsigned char>;
    const std::vector<Color> expected{Color(255, 0, 0, 255),   Color(0, 255, 0, 255),     Color(0, 0, 255, 255),
                                      Color(0, 255, 255, 255), Color(255, 0, 255, 255),   Color(255, 255, 0, 255),
                                      Color(0, 0, 0, 255),     Color(127, 127, 127, 255), Color(255, 255, 255, 255)};
    EXPECT_EQ(palette.getColors(), expected);

    const auto& interactive = *mManager->getInteractivePin();
    EXPECT_EQ(interactive.name().toStdString(), "Interactive Pin");
    // The interactive pin starts switched off and left out of hit testing, so it takes no hits
    // while nothing is being placed.
    EXPECT_FALSE(interactive.isEnabled());
    EXPECT_FALSE(interactive.hitTestingEnabled);
    // Only this flag is tested; others may be set beside it.
    EXPECT_EQ(interactive.exportFlags & zemGraphics::ExportCollapsed, zemGraphics::ExportCollapsed);
    // The same group that getPinHitGroups gives for the User3D kind.
    EXPECT_EQ(interactive.hitGroupId, 4);
    EXPECT_FALSE(interactive.facesCamera());
    EXPECT_EQ(interactive.getPin()->getPinSetType(), PinSetType::User3D);
    EXPECT_EQ(interactive.getPin()->getStructureId(), 0);
}

TEST_F(cPinManagerTest, RegisteredSetsShareOneMutexAndGetTheirOwnBack) {
    auto user = managerTestSet(PinSetType::User3D);
    auto prosection = managerTestSet(PinSetType::Prosection);
    // Remembered to show that registering replaces the set's mutex.
    const auto ownMutex = user->getMutex();
    mManager->registerPinSet(user, PinSetType::User3D);
    mManager->registerPinSet(prosection, PinSetType::Prosection);
    // Registering null is accepted and leaves the kind without a set.
    mManager->registerPinSet(nullptr, PinSetType::Dataset);
    EXPECT_NE(user->getMutex(), ownMutex);
    EXPECT_EQ(user->getMutex(), prosection->getMutex());
    EXPECT_EQ(mManager->getPinSet(PinSetType::Dataset), nullptr);

    const auto shared = user->getMutex();
    // Leaving the manager gives the set a mutex apart from the shared one, and never null, since
    // the set is still usable. The set that stays keeps the shared mutex.
    mManager->unregisterPinSet(PinSetType::User3D);
    EXPECT_NE(user->getMutex(), shared);
    EXPECT_NE(user->getMutex(), nullptr);
    EXPECT_EQ(prosection->getMutex(), shared);
    EXPECT_EQ(mManager->getPinSet(PinSetType::User3D), nullptr);
}

TEST_F(cPinManagerTest, RefusesASetRegisteredAlreadyBeforeAnythingChanges) {
    auto user = managerTestSet(PinSetType::User3D);
    mManager->registerPinSet(user, PinSetType::User3D);
    recordSets();

    // The same set is refused for the kind it already has and for another one. The exception must
    // come before any change: the second kind stays empty, the first keeps its set and no event is
    // sent.
    for (const PinSetType type : {PinSetType::User3D, PinSetType::UserProsection}) {
        EXPECT_THROW(mManager->registerPinSet(user, type), zemCore::cExceptionBase);
        EXPECT_EQ(mManager->getPinSet(PinSetType::UserProsection), nullptr);
        EXPECT_EQ(mManager->getPinSet(PinSetType::User3D), user);
    }
    EXPECT_TRUE(mLog.empty());
    // The selection listener of the first registration still works.
    auto pin = labelledPin("a");
    // Emptying the set must still clear the selection, which shows that the refused calls did not
    // cut the link made by the first registration.
    user->addPin(pin);
    recordSelection();
    mManager->selectPin(pin);
    user->removeAllPins();
    EXPECT_EQ(mLog, (std::vector<std::string>{"select a", "select none"}));
}

TEST_F(cPinManagerTest, ObservingReportsTheRegisteredSetsInKindOrderThenEachNewOne) {
    mManager->registerPinSet(managerTestSet(PinSetType::User3D), PinSetType::User3D);
    mManager->registerPinSet(managerTestSet(PinSetType::Prosection), PinSetType::Prosection);
    std::vector<PinSetType> seen;
    const auto observer = [&seen](const std::shared_ptr<cPinSet>&, PinSetType type) { seen.push_back(type); };
    // The User3D set was registered first, yet Prosection is reported first, because the existing
    // sets are passed on in the order of their kinds. Later registrations follow as they happen,
    // and the removal of a set is not reported to the observer.
    mManager->observePinSets(pinManagerTestOwner, observer);
    mManager->registerPinSet(managerTestSet(PinSetType::Dataset), PinSetType::Dataset);
    mManager->unregisterPinSet(PinSetType::Prosection);
    EXPECT_EQ(seen, (std::vector<PinSetType>{PinSetType::Prosection, PinSetType::User3D, PinSetType::Dataset}));
    // One owner can observe only once; a second call for the same owner throws.
    EXPECT_ANY_THROW(mManager->observePinSets(pinManagerTestOwner, observer));
}

TEST_F(cPinManagerTest, ADatasetReplacesTheDatasetAndUserSets) {
    // Both datasets have the same content, so the replacement below depends on which object it is
    // and not on what it contains.
    const auto first = makePinTestDataset({{101, 12}});
    const auto second = makePinTestDataset({{101, 12}});
    mManager->setDataset(first);
    mManager->getPinSet(PinSetType::User3D)->addPin(labelledPin("kept?"));
    recordSets();

    // Setting the dataset that is already open changes nothing and sends no events, so the user's
    // pins are not lost.
    mManager->setDataset(first);
    EXPECT_TRUE(mLog.empty());

    mManager->setDataset(second);
    // Both old sets leave before the first new one arrives, so a listener never sees sets of two
    // datasets together.
    EXPECT_EQ(mLog, (std::vector<std::string>{"removed DatasetPins 1", "removed User3DPins 3", "added DatasetPins 1",
                                              "added User3DPins 3"}));
    EXPECT_EQ(mManager->getPinSet(PinSetType::Dataset), std::dynamic_pointer_cast<cPinSet>(second->getDatasetPins()));
    const auto user = mManager->getPinSet(PinSetType::User3D);
    EXPECT_EQ(user->getPinSetType(), PinSetType::User3D);
    EXPECT_EQ(user->getDataset(), second);
    // The user set is a new one: the pin added under the first dataset is gone.
    EXPECT_TRUE(zemVolumeApp::cCombinedPinSets({user}).getAllPins().empty());

    mLog.clear();
    // Closing removes both sets and registers none in their place.
    mManager->setDataset(nullptr);
    EXPECT_EQ(mLog, (std::vector<std::string>{"removed DatasetPins 1", "removed User3DPins 3"}));
}

TEST_F(cPinManagerTest, AnswersQueriesAboutTheRegisteredSets) {
    auto pin = labelledPin("p");
    auto user = managerTestSet(PinSetType::User3D, {pin});
    auto prosection = managerTestSet(PinSetType::Prosection);
    mManager->registerPinSet(user, PinSetType::User3D);
    mManager->registerPinSet(prosection, PinSetType::Prosection);

    // A set that is not registered is answered with Dataset, so this answer alone does not prove
    // that the set is the registered dataset set.
    EXPECT_EQ(mManager->getPinSetType(managerTestSet(PinSetType::User3D)), PinSetType::Dataset);
    EXPECT_EQ(mManager->getPinSetType(prosection), PinSetType::Prosection);
    EXPECT_TRUE(mManager->isPinSetOfTypes(user, {PinSetType::Dataset, PinSetType::User3D}));
    EXPECT_FALSE(mManager->isPinSetOfTypes(user, {PinSetType::Prosection}));
    EXPECT_EQ(mManager->findPinSetOf(pin), user);
    // A pin with the same label is still another pin, and null belongs to no set.
    EXPECT_EQ(mManager->findPinSetOf(labelledPin("p")), nullptr);
    EXPECT_EQ(mManager->findPinSetOf(nullptr), nullptr);
    // The result follows the order of the request and repeats a kind asked for twice; the kind
    // without a set is skipped, so it holds no null entries.
    EXPECT_EQ(
        mManager->getPinSets({PinSetType::User3D, PinSetType::Dataset, PinSetType::Prosection, PinSetType::User3D}),
        (std::vector<std::shared_ptr<cPinSet>>{user, prosection, user}));
    // With no set for any of the kinds the result is null and not an empty combination, so callers
    // have to check it.
    EXPECT_EQ(mManager->combinePinSets({PinSetType::Dataset, PinSetType::UserProsection}), nullptr);
    EXPECT_EQ(mManager->combinePinSets({PinSetType::Prosection, PinSetType::User3D})->getPinSets(),
              (std::vector<std::shared_ptr<cPinSet>>{prosection, user}));
}

TEST_F(cPinManagerTest, HitGroupsOfTheKinds) {
    mManager->registerPinSet(managerTestSet(PinSetType::User3D), PinSetType::User3D);
    const auto everything = [](PinSetType, const std::shared_ptr<cPinSet>&) { return true; };
    const auto nothing = [](PinSetType, const std::shared_ptr<cPinSet>&) { return false; };
    struct sCase {
        std::vector<PinSetType> types;
        cPinManager::PinSetPredicate predicate;
        std::vector<std::int32_t> expected;
    };
    // Without a predicate every kind gives its group, registered or not, which is why Prosection
    // adds 6. With one, a kind needs a registered set that the predicate accepts: only User3D has
    // a set, so "everything" leaves {4} and "nothing" leaves no group at all.
    const std::vector<sCase> cases{
        {{PinSetType::User3D, PinSetType::Prosection}, nullptr, {4, 6}},
        {{PinSetType::User3D, PinSetType::Prosection}, everything, {4}},
        {{PinSetType::User3D, PinSetType::Prosection}, nothing, {}},
        {{PinSetType::Dataset, PinSetType::UserProsection, PinSetType::None}, nullptr, {3, 7, 0}},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(mManager->getPinHitGroups(cases[index].types, cases[index].predicate), cases[index].expected);
    }
}

TEST_F(cPinManagerTest, NumbersANewPinWithTheSmallestNumberNoOtherLabelIs) {
    struct sCase {
        const char* name;
        std::vector<const char*> labels;
        const char* ownLabel;
        const char* expected;
    };
    // With 1 and 3 taken the gap 2 is used, and with 1 to 3 taken the next number is 4. A label
    // blocks a number only if it is exactly that number's text, so "01" and " 1" leave 1 free.
    const std::vector<sCase> cases{
        {"OneAndThreeTaken", {"1", "3"}, "", "2"},
        {"OnlyTheWholeLabelCounts", {"01", "1a", " 1", "x"}, "", "1"},
        {"TheOwnLabelDoesNotCount", {"2"}, "1", "1"},
        {"EveryNumberUpToTheCountTaken", {"2", "1", "3"}, "", "4"},
    };
    for (const sCase& each : cases) {
        SCOPED_TRACE(each.name);
        auto manager = std::make_shared<cPinManager>();
        auto pin = labelledPin(each.ownLabel);
        // The pin to be named is in the set itself, as it would be when renamed, so its own label
        // must not block its number.
        std::vector<std::shared_ptr<cPin>> pins{pin};
        for (const char* label : each.labels) pins.push_back(labelledPin(label));
        // The pins of the other kind take no number.
        manager->registerPinSet(managerTestSet(PinSetType::User3D, pins), PinSetType::User3D);
        // This set holds a pin labelled with the expected number; if it were counted, the answer
        // would be a different one.
        manager->registerPinSet(managerTestSet(PinSetType::Dataset, {labelledPin(each.expected)}), PinSetType::Dataset);
        EXPECT_EQ(manager->nameForPin(pin, PinNameMethod::Number, PinSetType::User3D).toStdString(), each.expected);
    }
    // Numbering starts at 1 even when the kind has no set.
    EXPECT_EQ(mManager->nameForPin(labelledPin("1"), PinNameMethod::Number, PinSetType::User3D).toStdString(), "1");
}

TEST_F(cPinManagerTest, NamesANewPinAfterItsStructureWhileADatasetIsOpen) {
    // The label language is shared by all pins, so it is changed for this test only and restored
    // by the destructor, even when an assertion ends the test early.
    cScopedLabelLanguage language(2);
    auto femurPin = std::make_shared<cPin>(PinSetType::User3D, 101, nullptr);
    auto unknownPin = std::make_shared<cPin>(PinSetType::User3D, 103, nullptr);
    // Without a dataset there is no term database to look the structure up in, so the name is
    // empty.
    EXPECT_EQ(mManager->nameForPin(femurPin, PinNameMethod::StructureName, PinSetType::User3D).toStdString(), "");

    mManager->setDataset(makePinTestDataset({{101, 12}}));
    EXPECT_EQ(mManager->nameForPin(femurPin, PinNameMethod::StructureName, PinSetType::User3D).toStdString(), "Femur");
    // Each of these ends in an empty name and not in an error: a structure the term database does
    // not know, a pin without a structure (id 0), and a method outside the enumeration.
    EXPECT_EQ(mManager->nameForPin(unknownPin, PinNameMethod::StructureName, PinSetType::User3D).toStdString(), "");
    EXPECT_EQ(mManager->nameForPin(labelledPin("x"), PinNameMethod::StructureName, PinSetType::User3D).toStdString(),
              "");
    EXPECT_EQ(mManager->nameForPin(femurPin, static_cast<PinNameMethod>(5), PinSetType::User3D).toStdString(), "");

    std::vector<PinNameMethod> fired;
    mManager->pinNameMethodChanged.addListener(pinManagerTestOwner,
                                               [&fired](PinNameMethod method) { fired.push_back(method); });
    // The manager starts with StructureName, so the first call is a change; the second sets the
    // same method again and stays silent.
    mManager->setPinNameMethod(PinNameMethod::Number);
    mManager->setPinNameMethod(PinNameMethod::Number);
    EXPECT_EQ(fired, std::vector<PinNameMethod>{PinNameMethod::Number});
}

TEST_F(cPinManagerTest, TheSelectionFollowsTheRegisteredSets) {
    auto a = labelledPin("a");
    auto b = labelledPin("b");
    auto c = labelledPin("c");
    auto user = managerTestSet(PinSetType::User3D, {a, b});
    auto prosection = managerTestSet(PinSetType::Prosection, {c});
    mManager->registerPinSet(user, PinSetType::User3D);
    mManager->registerPinSet(prosection, PinSetType::Prosection);
    int userChanges = 0;
    // Selecting a pin also fires the changed event of its set, once for the two calls with the
    // same pin.
    user->changed.addListener(pinManagerTestOwner, [&userChanges] { ++userChanges; });
    recordSelection();

    // Selecting what is already selected is silent, and that includes null while nothing is
    // selected.
    mManager->selectPin(nullptr);
    mManager->selectPin(a);
    mManager->selectPin(a);
    EXPECT_EQ(userChanges, 1);
    // Removing a pin that is not selected leaves the selection and the log alone.
    user->removePin(b);
    // A pin that belongs to no registered set can still be selected.
    mManager->selectPin(labelledPin("stray"));
    mManager->selectPin(a);
    // Emptying any registered set clears the selection, even though the selected pin a sits in the
    // user set, which keeps its pins. Removing a single pin clears it only if that pin is the
    // selected one.
    prosection->removeAllPins();
    mManager->selectPin(a);
    user->removePin(a);
    EXPECT_EQ(mLog, (std::vector<std::string>{"select a", "select stray", "select a", "select none", "select a",
                                              "select none"}));
    EXPECT_EQ(mManager->getSelectedPin(), nullptr);
}

TEST_F(cPinManagerTest, DeletingTheSelectedPinTellsTheEmptySelectionTwice) {
    auto a = labelledPin("a");
    auto user = managerTestSet(PinSetType::User3D, {a, labelledPin("b")});
    mManager->registerPinSet(user, PinSetType::User3D);
    // Without a selection this does nothing; the checks below need both pins still in place.
    mManager->deleteSelectedPin();
    mManager->selectPin(a);
    recordSelection();
    user->pinsDidChange.addListener(pinManagerTestOwner,
                                    [this](zemCore::ListChangeType change, const std::shared_ptr<cPin>&) {
                                        mLog.push_back("list " + std::to_string(static_cast<int>(change)));
                                    });

    mManager->deleteSelectedPin();
    // The selection is emptied before the pin leaves the set, so a listener to the removal, logged
    // as "list 1", no longer finds the pin selected. The empty selection is told once more after
    // the removal.
    EXPECT_EQ(mLog, (std::vector<std::string>{"select none", "list 1", "select none"}));
    EXPECT_FALSE(user->contains(a));
    EXPECT_EQ(mManager->getSelectedPin(), nullptr);
}

TEST_F(cPinManagerTest, FinishingThePinEditEndsTheEditAndActsOnTheSelection) {
    struct sCase {
        std::int32_t action;
        std::vector<std::string> log;
        bool selected;
        bool held;
    };
    // Action 0 ends the edit and drops the selection but keeps the pin; action 1 also deletes it.
    // A value outside the two, here 7, only ends the edit, so the pin stays both selected and in
    // its set.
    const std::vector<sCase> cases{
        {0, {"list 2", "select none"}, false, true},
        {1, {"list 2", "select none", "list 1", "select none"}, false, false},
        {7, {"list 2"}, true, true},
    };
    for (const sCase& each : cases) {
        SCOPED_TRACE(each.action);
        auto manager = std::make_shared<cPinManager>();
        auto a = labelledPin("a");
        auto user = managerTestSet(PinSetType::User3D, {a});
        manager->registerPinSet(user, PinSetType::User3D);
        // Selected before the listeners are attached, so the log holds only what finishing the
        // edit causes.
        manager->selectPin(a);
        std::vector<std::string> log;
        manager->selectedPinChanged.addListener(pinManagerTestOwner, [&log](const std::shared_ptr<cPin>& pin) {
            log.push_back(pin ? "select " + pin->getLabel().toStdString() : "select none");
        });
        user->pinsDidChange.addListener(pinManagerTestOwner,
                                        [&log](zemCore::ListChangeType change, const std::shared_ptr<cPin>&) {
                                            log.push_back("list " + std::to_string(static_cast<int>(change)));
                                        });

        manager->beginPinEditing(a, nullptr);
        // Both changes happen during the edit and reach the list's listeners as a single "list 2".
        a->setLabel(zemCore::cString(u"edited"));
        a->setColor(zemMath::Color3<float>(0.0f, 1.0f, 0.0f));
        // Another pin of the set keeps the running edit.
        manager->beginPinEditing(labelledPin("other"), nullptr);
        manager->finishPinEdit(static_cast<PinEditAction>(each.action));
        EXPECT_EQ(log, each.log);
        EXPECT_EQ(manager->getSelectedPin() == a, each.selected);
        EXPECT_EQ(user->contains(a), each.held);
        EXPECT_FALSE(manager->isEditingPin());
    }
}

TEST_F(cPinManagerTest, ThePinCommandsActOnEveryKindAndOnNothingWithoutSets) {
    // No set is registered yet, and the commands must cope with that.
    mManager->clearPins();
    mManager->hidePinLabels();
    mManager->showPinLabels();

    auto userPin = labelledPin("u");
    auto prosectionPin = labelledPin("p");
    auto user = managerTestSet(PinSetType::User3D, {userPin});
    // This applier does not empty its set. Clearing the pins therefore takes the user's pin out of
    // its set, while the prosection pin stays and is only hidden.
    auto prosection = std::make_shared<cPinSet>(zemCore::cString(u"ProsectionPins"), PinSetType::Prosection,
                                                std::make_shared<zemVolumeApp::cPinStateApplier>(false), nullptr);
    prosection->addPin(prosectionPin);
    // Labels and pins are shown first, so that each command below has a state to change.
    for (const auto& pin : {userPin, prosectionPin}) {
        pin->setVisible(true);
        pin->setTextVisible(true);
    }
    mManager->registerPinSet(user, PinSetType::User3D);
    mManager->registerPinSet(prosection, PinSetType::Prosection);

    mManager->hidePinLabels();
    EXPECT_FALSE(userPin->isTextVisible());
    EXPECT_FALSE(prosectionPin->isTextVisible());
    mManager->showPinLabels();
    EXPECT_TRUE(userPin->isTextVisible());
    EXPECT_TRUE(prosectionPin->isTextVisible());
    mManager->clearPins();
    EXPECT_FALSE(user->contains(userPin));
    EXPECT_TRUE(prosection->contains(prosectionPin));
    EXPECT_FALSE(prosectionPin->isVisible());
}

// The dataset's pins load on the thread that reads the dataset; the main
// thread registers the set and works with it after the loading ended.
TEST(cPinManagerThreadTest, DatasetPinsLoadedOnALoadingThreadServeTheMainThread) {
    const auto dataset = makePinTestDataset({{101, 12}, {102, 40}});
    const auto pins = std::dynamic_pointer_cast<zemVolumeApp::cMorphidexPinSet>(dataset->getDatasetPins());
    std::thread loader(
        [&pins] { pins->loadPins(parsePinTestJson(R"([{"structureId": 101}, {"structureId": 102}])")); });
    // The join comes before the manager exists, so the two threads never use the set at the same
    // time and the change to the shared mutex happens on the main thread alone.
    loader.join();

    const auto manager = std::make_shared<cPinManager>();
    manager->setDataset(dataset);
    ASSERT_EQ(manager->getPinSet(PinSetType::Dataset), pins);
    EXPECT_EQ(pins->getMutex(), manager->getPinSet(PinSetType::User3D)->getMutex());
    const auto femur = pins->getPinForObject(12);
    ASSERT_NE(femur, nullptr);
    EXPECT_EQ(manager->findPinSetOf(femur), pins);
    manager->selectPin(femur);
    // Clearing has to reach both the manager's selection and the set's index, although the pins
    // came from another thread.
    pins->removeAllPins();
    EXPECT_EQ(manager->getSelectedPin(), nullptr);
    EXPECT_EQ(pins->getPinForObject(40), nullptr);
}

// The open dataset's pins and the user's pins a and b, shown in one scene.
class cPinManagerEditorTest : public cPinManagerTest {
protected:
    // The dataset's pins are loaded before the manager takes the dataset, and the user set can be
    // fetched only afterwards, since setDataset creates it. The listeners are attached last, so
    // none of the preparation gets into the log.
    void SetUp() override {
        mDatasetPins = std::dynamic_pointer_cast<zemVolumeApp::cMorphidexPinSet>(mDataset->getDatasetPins());
        mDatasetPins->loadPins(parsePinTestJson(R"([{"structureId": 101}])"));
        mManager->setDataset(mDataset);
        mUserPins = mManager->getPinSet(PinSetType::User3D);
        for (const auto& pin : {mA, mB}) {
            pin->setVisible(true);
            pin->setTextVisible(true);
            mUserPins->addPin(pin);
        }
        mDatasetPins->addToScene(mScene);
        mUserPins->addToScene(mScene);
        recordSelection();
        mManager->pinEditRequested.addListener(
            pinManagerTestOwner, [this](const std::shared_ptr<cPin>& pin, PinSetType type,
                                        const std::shared_ptr<zemVolumeApp::cPinScene>& scene,
                                        zemMath::Vector3<float> anchor) {
                EXPECT_EQ(scene, mScene);
                mLog.push_back("edit " + pin->getLabel().toStdString() + " " + std::to_string(static_cast<int>(type)) +
                               " " + pinManagerVectorText(anchor));
            });
    }

    // The sets hold the scene, which holds the dataset, which holds its pins.
    void TearDown() override {
        mDatasetPins->removeFromScene(mScene);
        mUserPins->removeFromScene(mScene);
    }

    // Has to be declared before the scene, whose initializer uses it.
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset = makePinTestDataset({{101, 12}});
    std::shared_ptr<zemVolumeApp::cMorphidexPinSet> mDatasetPins;
    std::shared_ptr<cPinSet> mUserPins;
    std::shared_ptr<cPin> mA = labelledPin("a");
    std::shared_ptr<cPin> mB = labelledPin("b");
    std::shared_ptr<cPinManagerTestScene> mScene = std::make_shared<cPinManagerTestScene>(mDataset);
};

TEST_F(cPinManagerEditorTest, OpensOnlyPinsOfSetsThatAllowEditButtons) {
    const auto datasetPin = mDatasetPins->getPinForObject(12);
    ASSERT_NE(datasetPin, nullptr);
    EXPECT_TRUE(mUserPins->allowsEditButtons());
    // The switch goes to all sets, but only those that allow edit buttons show them.
    mManager->setEditButtonsShown(true);
    EXPECT_TRUE(mUserPins->areEditButtonsShown());
    EXPECT_FALSE(mDatasetPins->areEditButtonsShown());

    // With nothing selected and no edit running, a request for a pin that may not be edited has no
    // effect at all.
    mManager->editPin(datasetPin, mScene, nullptr);
    EXPECT_TRUE(mLog.empty());
    EXPECT_FALSE(mManager->isEditingPin());
    EXPECT_EQ(mManager->getSelectedPin(), nullptr);

    // The point of the hit, (1, 2, 3), is expected back as the anchor of the edit request.
    const auto hit = std::make_shared<zemGraphics::NodeHit>(zemGraphics::cSeparator::create(zemCore::cString(u"n")),
                                                            5.0f, zemMath::Vector3<float>(1.0f, 2.0f, 3.0f));
    mManager->editPin(mA, mScene, hit);
    // The pin is already being edited, so asking again sends no second request.
    mManager->editPin(mA, mScene, nullptr);
    EXPECT_TRUE(mManager->isEditingPin());
    EXPECT_EQ(mLog, (std::vector<std::string>{"select a", "edit a 3 " + pinManagerVectorText({1.0f, 2.0f, 3.0f})}));

    mLog.clear();
    // With an edit running, the same request does have an effect: it ends the edit and clears the
    // selection, though the dataset pin is neither selected nor opened.
    mManager->editPin(datasetPin, mScene, hit);
    EXPECT_EQ(mLog, std::vector<std::string>{"select none"});
    EXPECT_FALSE(mManager->isEditingPin());
}

TEST_F(cPinManagerEditorTest, AnchorsWithoutAHitHalfALabelAboveTheLabel) {
    mB->setPosition({10.0f, 20.0f, 30.0f});
    // An edit of another pin is started first, so that the switch shows: the old selection is
    // dropped before the new pin is selected and opened.
    mManager->editPin(mA, mScene, nullptr);
    mLog.clear();
    mManager->editPin(mB, mScene, nullptr);

    const auto graphic = mUserPins->getGraphicalPin(mB, mScene);
    auto& label = *graphic->label();
    const float height = static_cast<float>(label.texture()->image()->height());
    // A label without an image height would make the offset zero, and the comparison below would
    // no longer test it.
    ASSERT_GT(height, 0.0f);
    const zemGraphics::cTransform& mainPin = *graphic->mainPin();
    // The anchor is built in the pin's own coordinates from the head's offset, the label's offset
    // and half the label's height, then turned and moved with the pin. With an image 40 pixels
    // high and a pixelHeight of 0.25, the last part would be 0.25 x 40 x 0.5 = 5 along y.
    const auto expected = zemMath::RigidBodyTransformT<float>(mainPin.getTranslation(), mainPin.getRotation())
                              .transformPoint(graphic->headTranslation()->translation() + label.pose.getTranslation() +
                                              zemMath::Vector3<float>(0.0f, label.pixelHeight * height * 0.5f, 0.0f));
    const std::string edit = "edit b 3 " + pinManagerVectorText(expected);
    EXPECT_EQ(mLog, (std::vector<std::string>{"select none", "select b", edit}));
    // The pin stands at y = 20, so the anchor must lie above it.
    EXPECT_GT(expected.y, 20.0f);
}

TEST_F(cPinManagerEditorTest, TheSelectedPinShowsSelectedInEveryScene) {
    const auto headColor = [this](const std::shared_ptr<cPin>& pin) {
        return mUserPins->getGraphicalPin(pin, mScene)->headColor()->diffuseColor();
    };
    mManager->selectPin(mA);
    // The selected pin's red head is lightened halfway to white: (1, 0, 0) becomes (1, 0.5, 0.5).
    EXPECT_EQ(headColor(mA), zemMath::Color3<float>(1.0f, 0.5f, 0.5f));
    // Selecting another pin has to restore the colour of the previous one, and so does clearing
    // the selection.
    mManager->selectPin(mB);
    EXPECT_EQ(headColor(mA), zemMath::Color3<float>(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(headColor(mB), zemMath::Color3<float>(1.0f, 0.5f, 0.5f));
    mManager->selectPin(nullptr);
    EXPECT_EQ(headColor(mB), zemMath::Color3<float>(1.0f, 0.0f, 0.0f));
}

}  // namespace
