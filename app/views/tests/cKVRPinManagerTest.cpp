/*
 * Checks the pin manager through a fixture that supplies a structure database, an undo history, a
 * property store and a dataset manager. One test asks which structures are offered for a pin; the
 * others send bulk commands, fire prosection events and change label properties, then look at the
 * pin sets, the history or the default text style. The prosection events come in pairs, the
 * announcement before the change, and the pin sets are compared by identity as well as by their
 * settings. Tests that count undo steps clear the history first, so that setting up the pins does
 * not count.
 */
#include "app/views/cKVRPinManager.h"
#include "app/views/tests/PinManagerTestSupport.h"

#include "app/core/cToolManager.h"

#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsection.h"
#include "volume/cDatasetManager.h"
#include "io/cUNCPath.h"
#include "io/nativePath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using LumivorTest::cPinManagerFixture;
using zemVolumeApp::PinSetType;

// Keeps the order of the list, because the expected short lists are compared with their order.
// Each pointer must be set.
std::vector<int> identifiers(const std::vector<std::shared_ptr<zemMorphidex::cStructure>>& structures) {
    std::vector<int> ids;
    for (const auto& structure : structures) ids.push_back(structure->getIdentifier());
    return ids;
}

// Whether the list runs in the ordinal order of the English names, by UTF-16
// code unit, as std::u16string compares.
bool inOrdinalNameOrder(const std::vector<std::shared_ptr<zemMorphidex::cStructure>>& structures) {
    // Starting at 1 lets an empty list or a single structure pass as ordered, with no subtraction
    // from a size of zero.
    for (std::size_t i = 1; i < structures.size(); ++i) {
        const zemCore::cString one = structures[i - 1]->getName(2);
        const zemCore::cString other = structures[i]->getName(2);
        // Only a later name that sorts strictly before the earlier one breaks the order, so equal
        // names pass.
        if (std::u16string(other.wideChars(), static_cast<std::size_t>(other.length())) <
            std::u16string(one.wideChars(), static_cast<std::size_t>(one.length())))
            return false;
    }
    return true;
}

// The dataset adds Arm (11) above Brachialis (13) and Biceps Brachii (14),
// and Metatarsus (4) above Metatarsal [IV] (5, not added, with its
// Cartilage 6) and [III] (9, added). Heart (41) has nothing added above it;
// Cycle A (70) is a part of its own part.
TEST_F(cPinManagerFixture, OffersTheStructuresAroundThePinsStructureOrTheWholeDatabase) {
    struct sCase {
        const char* what;
        std::uint16_t structureId;
        PinSetType type;
        bool fullList;
        std::vector<int> expected;  // the short list; empty for the full one
    } cases[] = {
        {"an added structure: itself, then its parts not added", 11, PinSetType::User3D, false, {11, 14, 13}},
        {"under an added one: itself, then the whole's other parts and the whole", 13, PinSetType::User3D, false,
         {13, 11, 14}},
        {"two levels down: the whole's parts that are not added", 6, PinSetType::Dataset, false, {6, 5, 4}},
        {"nothing added above it", 41, PinSetType::User3D, true, {}},
        {"part-of data in a circle", 70, PinSetType::User3D, true, {}},
        {"a structure the database lacks", 9999, PinSetType::User3D, true, {}},
        {"a pin of the user's prosection pins", 11, PinSetType::UserProsection, true, {}},
        {"a pin without structure", 0, PinSetType::User3D, true, {}},
    };
    // Take structure 6 as an example: its whole 5 is not added, so the search goes up to 4, which
    // is. The list is then 6 itself, followed by 5 and 4 in name order, as "Metatarsal" sorts
    // before "Metatarsus".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto pin = std::make_shared<zemVolumeApp::cPin>(c.type, c.structureId, structure(c.structureId));
        // Starts as the opposite of the expected value, so a call that never writes its out
        // parameter fails the check.
        bool fullList = !c.fullList;
        const auto related = pins->getRelatedStructures(pin, c.type, fullList);
        EXPECT_EQ(fullList, c.fullList);
        if (c.fullList) {
            // The full list is compared by size and order, not by its identifiers.
            EXPECT_EQ(related.size(), database->getStructures().size());
            EXPECT_TRUE(inOrdinalNameOrder(related));
        } else {
            EXPECT_EQ(identifiers(related), c.expected);
            // The pin's own structure leads the list whatever its name, so the order is checked
            // from the second entry on. In {11, 14, 13} that leaves Biceps Brachii before
            // Brachialis.
            EXPECT_TRUE(inOrdinalNameOrder({related.begin() + 1, related.end()}));
        }
    }
}

TEST_F(cPinManagerFixture, EachBulkCommandIsOneUndoStepOverEverySet) {
    const auto first = addUserPin(13, "first");
    const auto second = addUserPin(0, "second");
    // Drops the steps left by adding the two pins; otherwise the history size below would not be
    // 1.
    undo->clear();
    const auto& userPins = pins->getPinSet(PinSetType::User3D);

    pins->clearPins();
    EXPECT_FALSE(userPins->contains(first));
    EXPECT_EQ(undo->getHistory().size(), 1u);
    EXPECT_EQ(undo->getUndoLabel(), u"Undo Clear Pins");
    undo->undo();
    // The undo must bring back the same pin objects, not copies, since the set is asked for the
    // pointers held here.
    EXPECT_TRUE(userPins->contains(first));
    EXPECT_TRUE(userPins->contains(second));
    EXPECT_EQ(undo->getRedoLabel(), u"Redo Clear Pins");
    // Also drops the step that could be redone, so the label command starts from an empty history.
    undo->clear();

    pins->hidePinLabels();
    EXPECT_FALSE(first->isTextVisible());
    EXPECT_FALSE(second->isTextVisible());
    EXPECT_EQ(undo->getHistory().size(), 1u);
    EXPECT_EQ(undo->getUndoLabel(), u"Undo Hide Pin Labels");
    undo->undo();
    EXPECT_TRUE(first->isTextVisible());
    EXPECT_TRUE(second->isTextVisible());

    // The labels are visible again after the undo, so they are hidden once more and that step is
    // cleared: showing them then has something to change and is the only step in the history.
    undo->clear();
    pins->hidePinLabels();
    undo->clear();
    pins->showPinLabels();
    EXPECT_TRUE(second->isTextVisible());
    EXPECT_EQ(undo->getHistory().size(), 1u);
    EXPECT_EQ(undo->getUndoLabel(), u"Undo Show Pin Labels");
    undo->undo();
    // Undoing the show command returns to the hidden labels from before it, not to the visible
    // default.
    EXPECT_FALSE(second->isTextVisible());
    EXPECT_EQ(undo->getRedoLabel(), u"Redo Show Pin Labels");
}

TEST_F(cPinManagerFixture, AProsectionShownReplacesThePinSetsOfTheOneBefore) {
    lumivorTesting::cScratchFolder folder;
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a prosection is made from the folder.
    std::ofstream(folder / "pins.json") << R"({"version": "1.0", "pins": [{"structureId": 11}]})";
    // Each call makes a separate prosection from the same file, so their pin sets have the same
    // content and can be told apart only by identity.
    const auto prosection = [&] {
        return std::make_shared<zemVolumeApp::cProsection>(json11::Json::object{{"pins", "pins.json"}},
                                                           zemIO::locationFromNativePath(folder.path(), true));
    };
    const auto heart = prosection();
    const auto lung = prosection();
    auto tools = std::make_shared<Lumivor::cToolManager>();
    store().setValue(Lumivor::KVRProperty::ToolManager, tools);
    // The pin tool is chosen before a prosection is shown, so the sets that are added should come
    // with their edit buttons on where they allow them.
    tools->setTool(Lumivor::ToolType::Pins);
    std::vector<std::string> log;
    // The settings are checked inside the listener, which requires a set to be fully configured by
    // the time it is announced.
    pins->pinSetAdded.addListener(1, [&](const std::shared_ptr<zemVolumeApp::cPinSet>& set, PinSetType type) {
        log.push_back("added " + std::to_string(static_cast<int>(type)));
        EXPECT_EQ(set->getLabelFontSize(), 120);
        EXPECT_EQ(set->getLabelNearDistance(), 400.0f);
        EXPECT_EQ(set->areEditButtonsShown(), set->allowsEditButtons());
    });
    pins->pinSetRemoved.addListener(1, [&](const std::shared_ptr<zemVolumeApp::cPinSet>&, PinSetType type) {
        log.push_back("removed " + std::to_string(static_cast<int>(type)));
    });
    const auto& datasets = application->datasetManager;

    // The arguments are the new prosection and then the old one; null says that none was shown
    // before.
    datasets->prosectionWillChange.fire(heart, nullptr);
    datasets->prosectionChanged.fire(heart);
    EXPECT_EQ(pins->getPinSet(PinSetType::Prosection), heart->getPinSet());
    // A copy of the pointer keeps the old set alive, so the new set cannot reuse its address and
    // the inequality below means something.
    const auto userProsectionPins = pins->getPinSet(PinSetType::UserProsection);
    ASSERT_TRUE(userProsectionPins);
    EXPECT_EQ(userProsectionPins->getName(), u"UserProsectionPins");
    EXPECT_TRUE(userProsectionPins->areEditButtonsShown());

    datasets->prosectionWillChange.fire(lung, heart);
    datasets->prosectionChanged.fire(lung);
    // The first prosection causes no removal, as there was nothing to replace. For the second,
    // both old sets go before either new one arrives.
    EXPECT_EQ(log, (std::vector<std::string>{"added 2", "added 4", "removed 2", "removed 4", "added 2", "added 4"}));
    EXPECT_EQ(pins->getPinSet(PinSetType::Prosection), lung->getPinSet());
    EXPECT_NE(pins->getPinSet(PinSetType::UserProsection), userProsectionPins);

    // Pin editing follows the tool on every set.
    tools->setTool(Lumivor::ToolType::Highlight);
    EXPECT_FALSE(pins->getPinSet(PinSetType::User3D)->areEditButtonsShown());
    EXPECT_FALSE(pins->getPinSet(PinSetType::UserProsection)->areEditButtonsShown());
    tools->setTool(Lumivor::ToolType::Pins);
    EXPECT_TRUE(pins->getPinSet(PinSetType::User3D)->areEditButtonsShown());
    // The listeners refer to the local log, so they have to leave before it goes out of scope.
    pins->pinSetAdded.removeListener(1);
    pins->pinSetRemoved.removeListener(1);
}

TEST_F(cPinManagerFixture, LabelsAreWhiteOnTheBackgroundOfProperty13) {
    const zemMath::Color4<float> background(0.4f, 0.4f, 0.4f, 0.8f);
    store().setValue(Lumivor::KVRProperty::LabelBackgroundColor, background);
    store().setValue(Lumivor::KVRProperty::LabelBorderColor, zemMath::Color4<float>(0.1f, 0.2f, 0.3f, 0.8f));
    const zemGraphics::cTextRegion& style = zemGraphics::defaultTextRegion();
    EXPECT_EQ(style.backgroundColor(), background);
    EXPECT_EQ(style.textColor(), zemMath::Color4<float>(1.0f, 1.0f, 1.0f, 1.0f));
    // The border follows the text's white, although LabelBorderColor was set to another colour
    // above.
    EXPECT_EQ(style.borderColor(), style.textColor());
}

}  // namespace
