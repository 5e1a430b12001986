/*
 * Checks the Classrooms submenu that the menu manager appends to the developer menu, using the
 * classroom manager from the property store. Some tests fire serverStateChanged by hand to check
 * marks and the Disconnect item without a network; one performs the items and pumps messages until
 * the loopback connection is up or down. The entries are compared as text, where "[x]" is a mark
 * and "(disabled)" an item that cannot be chosen. The last two tests cover an empty server list
 * and a store with no classroom manager.
 */
#include "app/commands/cMenuManager.h"
#include "app/commands/tests/MenuTestSupport.h"
#include "app/classroom/tests/ClassroomManagerTestSupport.h"

#include "ui/menus/cMenuBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace LumivorTest::classroom_manager {
namespace {

using LumivorTest::menus::describeMenu;
using LumivorTest::menus::findSubmenu;
using ClassroomMenuEntries = std::vector<std::string>;

// The developer menu over the two loopback classrooms (and the entry with
// a wrong password) of the classroom tests.
class cMenuManagerClassroomsTest : public cClassroomsOnLoopback {
protected:
    void SetUp() override {
        // The base class comes first, as it provides the store and the classrooms. The colour
        // choices and the developer property must then be stored before the manager is made, since
        // it builds its menus in its constructor.
        cClassroomsOnLoopback::SetUp();
        store().setValue(Lumivor::KVRProperty::BackgroundColorChoices, Lumivor::makeBackgroundColorChoices());
        store().setValue(Lumivor::KVRProperty::DeveloperToolsShown, true);
        menus = std::make_shared<Lumivor::cMenuManager>();
        const auto develop = findSubmenu(*menus->getMenuBar(), "&Develop");
        ASSERT_NE(develop, nullptr);
        roomsMenu = findSubmenu(*develop, "Classrooms");
        ASSERT_NE(roomsMenu, nullptr);
    }
    void TearDown() override {
        // The menu manager is released while the classrooms of the base class still exist, the
        // reverse of the order in SetUp.
        menus.reset();
        cClassroomsOnLoopback::TearDown();
    }

    ClassroomMenuEntries rooms() const { return describeMenu(*roomsMenu); }
    // The index counts the separator too: with the fixture's three servers, 0 to 2 are servers, 3
    // is the separator and 4 is Disconnect.
    zemUI::cMenuItem& entry(std::size_t index) const {
        return dynamic_cast<zemUI::cMenuItem&>(*roomsMenu->getMenuComponents()[index]);
    }

    std::shared_ptr<Lumivor::cMenuManager> menus;
    std::shared_ptr<zemUI::cMenu> roomsMenu;
};

TEST_F(cMenuManagerClassroomsTest, ListsTheServersAfterASeparatorAtTheEndOfTheDevelopMenu) {
    const auto develop = findSubmenu(*menus->getMenuBar(), "&Develop");
    const auto entries = describeMenu(*develop);
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ((ClassroomMenuEntries{entries.end() - 3, entries.end()}),
              (ClassroomMenuEntries{"Display Scene Graph\tCtrl+Shift+G", "-", "> Classrooms"}));
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Anatomy 1", "Anatomy 2", "Wrong", "-", "Disconnect (disabled)"}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(entry(i).getKind(), zemUI::MenuItemKind::Check);
}

TEST_F(cMenuManagerClassroomsTest, ConnectionStatesMarkTheirServerAndEnableDisconnect) {
    // A server that is not in the list; its disconnection must not take away the mark of the
    // connected one.
    const auto stranger = std::make_shared<Lumivor::cClassroomServerDesktop>(
        cString(u"Elsewhere"), cString(u"127.0.0.1"), 1, cString(), cString());
    // The steps run on one menu, so each expected list depends on the states before it. The
    // stranger's event leaves Anatomy 2 marked; only Failed for that server itself clears it.
    // Connecting counts as not connected and clears the mark of Anatomy 1.
    const struct {
        std::shared_ptr<cClassroomServer> server;
        State state;
        ClassroomMenuEntries after;
    } steps[] = {
        {second, State::Connected, {"Anatomy 1", "Anatomy 2 [x]", "Wrong", "-", "Disconnect"}},
        {stranger, State::Disconnected, {"Anatomy 1", "Anatomy 2 [x]", "Wrong", "-", "Disconnect"}},
        {second, State::Failed, {"Anatomy 1", "Anatomy 2", "Wrong", "-", "Disconnect (disabled)"}},
        {first, State::Connected, {"Anatomy 1 [x]", "Anatomy 2", "Wrong", "-", "Disconnect"}},
        {first, State::Connecting, {"Anatomy 1", "Anatomy 2", "Wrong", "-", "Disconnect (disabled)"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.server->getName().toStdString() + " " + std::to_string(static_cast<int>(step.state)));
        classrooms->serverStateChanged.fire(step.server, step.state, cString());
        EXPECT_EQ(rooms(), step.after);
    }
}

// The mark shows the connection, not the click: it comes when the
// connection is up, stays when the current classroom is chosen again, and
// goes with Disconnect.
TEST_F(cMenuManagerClassroomsTest, ChoosingAClassroomConnectsAndItsMarkFollowsTheConnection) {
    ASSERT_TRUE(entry(0).perform());
    // Performing the item only starts the connection, so nothing has changed before messages are
    // pumped.
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Anatomy 1", "Anatomy 2", "Wrong", "-", "Disconnect (disabled)"}));
    // Waits for the reported state and for the end of the operation, because the next click is
    // expected to find the manager idle.
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 1", State::Connected) && !classrooms->isOperationRunning(); }));
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Anatomy 1 [x]", "Anatomy 2", "Wrong", "-", "Disconnect"}));

    ASSERT_TRUE(entry(0).perform());
    // Checked without pumping: choosing the current classroom again starts no operation and does
    // not toggle the mark off, as a plain check item would.
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Anatomy 1 [x]", "Anatomy 2", "Wrong", "-", "Disconnect"}));
    EXPECT_EQ(classrooms->getCurrentServer(), first);
    EXPECT_FALSE(classrooms->isOperationRunning());

    // Entry 4 is Disconnect, after three servers and the separator.
    ASSERT_TRUE(entry(4).perform());
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 1", State::Disconnected) && !classrooms->isOperationRunning(); }));
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Anatomy 1", "Anatomy 2", "Wrong", "-", "Disconnect (disabled)"}));
    EXPECT_EQ(classrooms->getCurrentServer(), nullptr);
}

TEST_F(cMenuManagerClassroomsTest, ANewServerListRebuildsTheSubmenu) {
    const std::string key = base64Of(kServerPublicKey);
    // A reply with a single server. It is never contacted, because the states below are fired by
    // hand.
    const json11::Json reply = json11::Json::object{
        {"servers", json11::Json::array{json11::Json::object{{"name", "Histology"}, {"hostname", "127.0.0.1"},
                                                             {"port", 1}, {"publicKey", key}, {"password", "x"}}}}};
    classrooms->parseServerList(cString(reply.dump()), {});
    // rooms() still reads the submenu found in SetUp, so the rebuild has to refill that same menu
    // object and not put a new one in its place.
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Histology", "-", "Disconnect (disabled)"}));
    classrooms->serverStateChanged.fire(first, State::Connected, cString());
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Histology", "-", "Disconnect (disabled)"})) << "a server no longer listed";
    // The event has to carry the server object from the new list for its entry to be marked.
    classrooms->serverStateChanged.fire(classrooms->getServers()[0], State::Connected, cString());
    EXPECT_EQ(rooms(), (ClassroomMenuEntries{"Histology [x]", "-", "Disconnect"}));
}

TEST(cMenuManagerClassroomsEmptyTest, AnEmptyServerListStillGivesTheSubmenuWithADisabledDisconnect) {
    LumivorTest::menus::cMenuPropertyStore store;
    store.set(Lumivor::KVRProperty::DeveloperToolsShown, true);
    // A std::any gives its value back only as the exact type it holds, so the pointer is cast to
    // the base class before it is stored. As a pointer to cClassroomManagerDesktop it would not be
    // found under the base type.
    store.store().setValue(Lumivor::KVRProperty::ClassroomManager,
                           std::static_pointer_cast<cClassroomManager>(std::make_shared<Lumivor::cClassroomManagerDesktop>()));
    const auto menus = std::make_shared<Lumivor::cMenuManager>();
    const auto develop = findSubmenu(*menus->getMenuBar(), "&Develop");
    ASSERT_NE(develop, nullptr);
    EXPECT_EQ(describeMenu(*findSubmenu(*develop, "Classrooms")), (ClassroomMenuEntries{"-", "Disconnect (disabled)"}));
}

// Without a manager both the submenu and the separator before it are left out.
TEST(cMenuManagerClassroomsEmptyTest, WithoutAClassroomManagerTheDevelopMenuEndsWithTheSceneGraph) {
    LumivorTest::menus::cMenuPropertyStore store;
    store.set(Lumivor::KVRProperty::DeveloperToolsShown, true);
    const auto menus = std::make_shared<Lumivor::cMenuManager>();
    const auto develop = findSubmenu(*menus->getMenuBar(), "&Develop");
    ASSERT_NE(develop, nullptr);
    EXPECT_EQ(describeMenu(*develop).back(), "Display Scene Graph\tCtrl+Shift+G");
}

}  // namespace
}  // namespace LumivorTest::classroom_manager
