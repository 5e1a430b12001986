/*
 * Joins the developer object to a menu manager through the property store and checks which menu
 * items receive commands. The flags stored when the menu manager is built decide which items
 * exist; the flags that hold when it is published decide which of them are joined. The tests see
 * the joins through hasListeners(), through events they fire and through the dialogs that the
 * commands show. Destroying the developer object has to undo every join.
 */
#include "app/commands/cDevelopment.h"
#include "app/commands/cMenuManager.h"
#include "app/commands/tests/DevelopmentTestSupport.h"
#include "app/core/DefaultProperties.h"

#include "ui/menus/cMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lumivor::KVRProperty;
using LumivorTest::sShownDialog;
using zemCore::cString;

const std::vector<std::string> kDevelopmentKeys{"Open Pins",           "Save Pins",
                                                "Convert GLTF to Pins", "Convert GLTF to Pins (Multiple)",
                                                "Display Pins",         "Add Identifier to Pins",
                                                "Display Scene Graph"};
// "Display IDs" belongs to the debug options too, but it is joined through checkedChanged instead
// of triggered, so it is checked apart from this list.
const std::vector<std::string> kDebugKeys{"Output Current Alpha State", "Output Morphidex Translations"};

// The developer object and a menu manager built with the flags given, the menu
// manager published (KVRProperty::MenuManager) with the flags at connection.
class cDevelopmentMenuTest : public LumivorTest::cDevelopmentFixture {
protected:
    void SetUp() override {
        cDevelopmentFixture::SetUp();
        store().setValue(KVRProperty::BackgroundColorChoices, Lumivor::makeBackgroundColorChoices());
    }
    void TearDown() override {
        // The developer object goes first, so it leaves the items' events while the menus still
        // exist. Both go before the base fixture takes down its own state.
        development.reset();
        menus.reset();
        cDevelopmentFixture::TearDown();
    }

    // The first two flags must be stored before the manager is constructed, and the last two set
    // before it is published, which is why DebugOptions is written twice. For example,
    // publishMenus(true, true, true, false) makes the debug items but leaves them without
    // commands.
    void publishMenus(bool developerMenu, bool debugMenu, bool developerMode, bool debugOptions) {
        store().setValue(KVRProperty::DeveloperToolsShown, developerMenu);
        store().setValue(KVRProperty::DebugOptions, debugMenu);
        menus = std::make_shared<Lumivor::cMenuManager>();
        development->setDevelopmentMode(developerMode);
        store().setValue(KVRProperty::DebugOptions, debugOptions);
        store().setValue(KVRProperty::MenuManager, menus);
    }

    // Gives null for an item that the manager did not make, so a test that may lack one checks
    // before dereferencing.
    std::shared_ptr<zemUI::cMenuItem> item(const std::string& key) const { return menus->getMenuItem(cString(key)); }

    std::shared_ptr<Lumivor::cMenuManager> menus;
};

TEST_F(cDevelopmentMenuTest, TheConstructionTurnsDevelopmentModeOffUntilTheMakerTurnsItOn) {
    EXPECT_FALSE(development->isDevelopmentMode());
    EXPECT_FALSE(store().getBool(KVRProperty::DeveloperToolsShown));
    development->setDevelopmentMode(true);
    EXPECT_TRUE(development->isDevelopmentMode());
    // Developer mode does not bring the debug options with it; those follow
    // KVRProperty::DebugOptions, also when it changes later.
    EXPECT_FALSE(development->isDebugOptionsEnabled());
    store().setValue(KVRProperty::DebugOptions, true);
    EXPECT_TRUE(development->isDebugOptionsEnabled());
}

// The items of the flags that hold when the menu manager is published get
// their commands; the others stay without one. The commands that ask for a
// file show their dialogs.
TEST_F(cDevelopmentMenuTest, TheFlagsAtPublicationDecideWhichItemsAreJoined) {
    struct sCase {
        bool developerMode;
        bool debugOptions;
    };
    // Each flag is tried alone before both together, so an item joined under the wrong flag shows
    // up.
    for (const sCase c : {sCase{true, false}, sCase{false, true}, sCase{true, true}}) {
        SCOPED_TRACE(std::string(c.developerMode ? "developer mode" : "") + (c.debugOptions ? " debug options" : ""));
        // Every round has its own object and its own menus, so listeners from the round before
        // cannot be counted.
        development = std::make_shared<Lumivor::cDevelopment>();
        dialogs.clear();
        publishMenus(true, true, c.developerMode, c.debugOptions);
        for (const std::string& key : kDevelopmentKeys) {
            SCOPED_TRACE(key);
            // The lines below dereference the item, so a missing one has to end the test here.
            ASSERT_TRUE(item(key));
            EXPECT_EQ(item(key)->triggered.hasListeners(), c.developerMode);
        }
        for (const std::string& key : kDebugKeys) {
            SCOPED_TRACE(key);
            EXPECT_EQ(item(key)->triggered.hasListeners(), c.debugOptions);
        }
        EXPECT_EQ(item("Display IDs")->checkedChanged.hasListeners(), c.debugOptions);

        // The firing order fixes the order of the expected dialogs. Items without a command do
        // nothing, so the same list serves every round. "Save Pins" is fired as well but must show
        // no dialog, as no pins file has been chosen.
        for (const char* key : {"Open Pins", "Convert GLTF to Pins", "Convert GLTF to Pins (Multiple)",
                                "Add Identifier to Pins", "Output Current Alpha State",
                                "Output Morphidex Translations", "Save Pins"})
            item(key)->triggered.fire(*item(key));
        // Developer mode alone gives four dialogs, the debug options alone two, and both together
        // six, with the developer ones first.
        std::vector<sShownDialog> expected;
        if (c.developerMode)
            expected = {{"open", "json Pin File"},
                        {"open", "gltf GLTF File"},
                        {"folder", "Select GLTF Root Directory"},
                        {"open several", "json JSON Files"}};
        if (c.debugOptions) {
            expected.push_back({"save", "txt Text Files"});
            expected.push_back({"save", "tsv Tab Separated Files"});
        }
        EXPECT_EQ(dialogs, expected);
        EXPECT_TRUE(questions.empty());
    }
}

TEST_F(cDevelopmentMenuTest, ItemsTheMenuManagerDidNotMakeAreSkipped) {
    // Both flags ask for joining, but the menus were built without these items, so each lookup
    // finds null and has to be passed over.
    EXPECT_NO_THROW(publishMenus(false, false, true, true));
    EXPECT_FALSE(item("Open Pins"));
    // The property can still change when there is no "Display IDs" item to update.
    EXPECT_NO_THROW(store().setValue(KVRProperty::DisplayIds, true));
}

// "Display IDs" starts checked from KVRProperty::DisplayIds and follows it both
// ways; neither side hears its own change come back.
TEST_F(cDevelopmentMenuTest, DisplayIdsIsBoundBothWaysToItsProperty) {
    // Set before publication, so the check mark seen below must come from the join itself and not
    // from a later change.
    store().setValue(KVRProperty::DisplayIds, true);
    publishMenus(false, true, false, true);
    const auto displayIds = item("Display IDs");
    ASSERT_TRUE(displayIds);
    EXPECT_TRUE(displayIds->isChecked());

    // Counting starts after the join, so the initial check mark is not included. Unchecking the
    // item and then setting the property make two changes, each heard once on either side; an echo
    // would push a count above 2.
    int propertyEvents = 0;
    int checkEvents = 0;
    store().getEvent(KVRProperty::DisplayIds).addListener(1, [&](KVRProperty, const std::any&) { ++propertyEvents; });
    displayIds->checkedChanged.addListener(1, [&](bool) { ++checkEvents; });

    displayIds->setChecked(false);
    EXPECT_FALSE(store().getBool(KVRProperty::DisplayIds));
    store().setValue(KVRProperty::DisplayIds, true);
    EXPECT_TRUE(displayIds->isChecked());
    EXPECT_EQ(propertyEvents, 2);
    EXPECT_EQ(checkEvents, 2);
    // The listeners refer to local counters, while the store and the item outlive this test body,
    // so they must be removed before it returns.
    store().getEvent(KVRProperty::DisplayIds).removeListener(1);
    displayIds->checkedChanged.removeListener(1);
}

// "Save Pins" is offered only once "Open Pins" recorded a file.
TEST_F(cDevelopmentMenuTest, SavePinsIsDisabledUntilAPinsFileIsChosen) {
    publishMenus(true, false, true, false);
    const auto save = item("Save Pins");
    const auto offered = [&save] {
        // Starts as true, so a false result can only come from a listener that answered the
        // request.
        bool enabled = true;
        cString label = save->getText();
        save->updateRequested.fire(enabled, label);
        return enabled;
    };
    EXPECT_FALSE(offered());
    // Queues the answer for the dialog that openPins() shows. The test writes no pins.json: the
    // chosen path alone is enough to enable saving.
    choices.push_back({path("pins.json")});
    development->openPins();
    EXPECT_TRUE(offered());
}

// The object leaves every item and KVRProperty::DisplayIds when it goes.
TEST_F(cDevelopmentMenuTest, TheDelegatesLeaveWithTheObject) {
    publishMenus(true, true, true, true);
    const auto displayIds = item("Display IDs");
    development.reset();
    for (const auto& keys : {kDevelopmentKeys, kDebugKeys})
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(item(key)->triggered.hasListeners());
            // Commands and enabling requests are separate events, so each has to be left on its
            // own.
            EXPECT_FALSE(item(key)->updateRequested.hasListeners());
        }
    EXPECT_FALSE(displayIds->checkedChanged.hasListeners());
    // Nothing carries the property to the item any more, so the check mark stays off.
    store().setValue(KVRProperty::DisplayIds, true);
    EXPECT_FALSE(displayIds->isChecked());
    // The wait for a menu manager ends too, so a later publication cannot call the destroyed
    // object.
    EXPECT_FALSE(store().getEvent(KVRProperty::MenuManager).hasListeners());
}

}  // namespace
