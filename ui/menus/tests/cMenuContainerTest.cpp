/*
 * Exercises the menu tree: children going in and out, parent links, the displayable flag, the
 * search for the menu bar, the bar's window and the creation of peers. Where the order of events
 * matters, listeners write strings to a log that is compared as a whole. A container has to be
 * owned by a shared pointer before it takes children. Both the displayable flag and the peers
 * spread from the root down, and a child that joins later receives what its container already has.
 */
#include "ui/menus/cMenuContainer.h"

#include "ui/menus/tests/MenuTestSupport.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::item;

// The children's texts in menu order.
std::vector<std::string> texts(const cMenuContainer& menu) {
    std::vector<std::string> result;
    for (const auto& child : menu.getMenuComponents()) result.push_back(child->getText().toStdString());
    return result;
}

// Records childAdded and childRemoved as "+text@index" and "-text@index".
void watchChildren(cMenuContainer& menu, std::vector<std::string>& log) {
    menu.childAdded.addListener(1, [&log](std::shared_ptr<cMenuComponent> child, std::size_t index) {
        log.push_back("+" + child->getText().toStdString() + "@" + std::to_string(index));
    });
    menu.childRemoved.addListener(1, [&log](std::shared_ptr<cMenuComponent> child, std::size_t index) {
        log.push_back("-" + child->getText().toStdString() + "@" + std::to_string(index));
    });
}

TEST(cMenuContainerTest, InsertsAndRemovesInMenuOrder) {
    // One change to the menu with the child order and the events it must leave. An empty event
    // list means that the call has to pass silently, without an exception.
    struct sStep {
        const char* what;
        std::function<void(cMenu&)> act;
        std::vector<std::string> order;
        std::vector<std::string> events;
    };
    // Kept outside the steps because the same node is inserted, removed and then passed once more
    // as a stranger.
    auto b = item("b");
    // Every row starts from the order the row above left, so rows cannot be moved alone. In {a,
    // b}, inserting c at 1 pushes b to 2, and d at 0 pushes it on to 3, which is why its removal
    // reports "-b@3". Index 2 is past the end once only {d, c} remain.
    const std::vector<sStep> steps = {
        {"append with kAppend", [](cMenu& m) { m.insertMenuComponent(item("a"), cMenuContainer::kAppend); },
         {"a"}, {"+a@0"}},
        {"append at the count", [b](cMenu& m) { m.insertMenuComponent(b, 1); }, {"a", "b"}, {"+b@1"}},
        {"insert before index 1", [](cMenu& m) { m.insertMenuComponent(item("c"), 1); }, {"a", "c", "b"}, {"+c@1"}},
        {"insert at the front", [](cMenu& m) { m.insertMenuComponent(item("d"), 0); }, {"d", "a", "c", "b"},
         {"+d@0"}},
        {"null child ignored", [](cMenu& m) { m.insertMenuComponent(nullptr, 0); }, {"d", "a", "c", "b"}, {}},
        {"remove by node", [b](cMenu& m) { m.removeMenuComponent(b); }, {"d", "a", "c"}, {"-b@3"}},
        {"remove a stranger", [b](cMenu& m) { m.removeMenuComponent(b); }, {"d", "a", "c"}, {}},
        {"remove at index", [](cMenu& m) { m.removeMenuComponentAt(1); }, {"d", "c"}, {"-a@1"}},
        {"remove past the end", [](cMenu& m) { m.removeMenuComponentAt(2); }, {"d", "c"}, {}},
        {"separator appended", [](cMenu& m) { m.addSeparator(); }, {"d", "c", ""}, {"+@2"}},
        {"remove all, last first", [](cMenu& m) { m.removeAllMenuComponents(); }, {}, {"-@2", "-c@1", "-d@0"}},
    };

    auto menu = std::make_shared<cMenu>(cString("File"));
    std::vector<std::string> log;
    watchChildren(*menu, log);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The log is emptied before the step, so that the comparison sees this step's events
        // alone, while the menu itself is carried over.
        log.clear();
        step.act(*menu);
        EXPECT_EQ(texts(*menu), step.order);
        EXPECT_EQ(log, step.events);
    }
}

TEST(cMenuContainerTest, ChildKnowsItsParentOnlyWhileInside) {
    auto menu = std::make_shared<cMenu>(cString("Edit"));
    auto child = item("Copy");
    std::vector<std::string> log;
    // The new parent is passed first and the old one second, so going in logs "menu from none" and
    // coming out "none from menu".
    child->parentChanged.addListener(1, [&](std::shared_ptr<cMenuContainer> now, std::shared_ptr<cMenuContainer> old) {
        log.push_back(std::string(now == menu ? "menu" : now ? "other" : "none") + " from " +
                      (old == menu ? "menu" : old ? "other" : "none"));
    });

    menu->insertMenuComponent(child, cMenuContainer::kAppend);
    EXPECT_EQ(child->getParent(), menu);
    EXPECT_EQ(menu->indexOfMenuComponent(child), 0u);
    menu->removeMenuComponent(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(menu->indexOfMenuComponent(child), 0u);  // the count: not a child
    EXPECT_EQ(log, (std::vector<std::string>{"menu from none", "none from menu"}));

    // A removed node may go in again.
    menu->insertMenuComponent(child, cMenuContainer::kAppend);
    EXPECT_EQ(child->getParent(), menu);
}

TEST(cMenuContainerTest, RefusesAChildTwiceAndAContainerOutsideASharedPointer) {
    auto menu = std::make_shared<cMenu>();
    auto child = item("Copy");
    menu->insertMenuComponent(child, cMenuContainer::kAppend);
    // Caught by hand because the message is checked as well as the type; ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        menu->insertMenuComponent(child, 0);
        ADD_FAILURE() << "inserted twice";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, cString("MenuComponent added twice to container"));
    }
    // The refused call must leave the child list as it was, with the one entry from the first
    // insertion.
    EXPECT_EQ(menu->getMenuComponents().size(), 1u);

    // No shared pointer owns this menu, so it cannot hand out one to itself and std::bad_weak_ptr
    // results. That has to happen before the child is listed, or the menu would keep a child whose
    // insertion failed.
    cMenu loose;
    EXPECT_THROW(loose.insertMenuComponent(item("x"), 0), std::bad_weak_ptr);
    EXPECT_TRUE(loose.getMenuComponents().empty());
}

TEST(cMenuContainerTest, DisplayableFlowsFromTheRootAndCanBeVetoed) {
    auto bar = std::make_shared<cMenuBar>();
    auto file = std::make_shared<cMenu>(cString("File"));
    auto open = item("Open");
    // The tree is put together before the flag is set, so that setting it on the bar has to reach
    // two levels down.
    file->insertMenuComponent(open, cMenuContainer::kAppend);
    bar->insertMenuComponent(file, cMenuContainer::kAppend);

    bar->setDisplayable(true);
    EXPECT_TRUE(file->isDisplayable());
    EXPECT_TRUE(open->isDisplayable());

    // A child added to a displayable container becomes displayable; a
    // removed one stops being so.
    auto save = item("Save");
    file->insertMenuComponent(save, cMenuContainer::kAppend);
    EXPECT_TRUE(save->isDisplayable());
    file->removeMenuComponent(save);
    EXPECT_FALSE(save->isDisplayable());

    // A listener that puts the current value back stops the change.
    int changes = 0;
    bar->displayableChanged.addListener(1, [&changes](bool) { ++changes; });
    // The proposed value arrives by reference as false and leaves as true, which equals the bar's
    // present state. So displayableChanged stays silent and the item below keeps its flag.
    bar->displayableChanging.addListener(1, [](bool& proposed) { proposed = true; });
    bar->setDisplayable(false);
    EXPECT_TRUE(bar->isDisplayable());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(open->isDisplayable());

    // With the vetoing listener gone the same call goes through, and false reaches both the menu
    // and the item in it.
    bar->displayableChanging.removeListener(1);
    bar->setDisplayable(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(file->isDisplayable());
    EXPECT_FALSE(open->isDisplayable());
}

TEST(cMenuContainerTest, FindsTheMenuBarAboveANode) {
    auto bar = std::make_shared<cMenuBar>();
    auto view = std::make_shared<cMenu>(cString("View"));
    auto layout = std::make_shared<cMenu>(cString("Layout"));
    auto single = item("Single");
    layout->insertMenuComponent(single, cMenuContainer::kAppend);
    view->insertMenuComponent(layout, cMenuContainer::kAppend);

    // The subtree is complete but has no bar at its top, so the search ends with null. Inserting
    // view alone then makes the bar reachable from single, three levels below it.
    EXPECT_EQ(single->getMenuBar(), nullptr);
    bar->insertMenuComponent(view, cMenuContainer::kAppend);
    EXPECT_EQ(single->getMenuBar(), bar);
    EXPECT_EQ(view->getMenuBar(), bar);
    EXPECT_EQ(bar->getMenuBar(), nullptr);  // ancestors only
}

TEST(cMenuContainerTest, BarTakesAndDropsItsWindow) {
    auto bar = std::make_shared<cMenuBar>();
    std::vector<cWindow*> seen;
    bar->windowChanged.addListener(1, [&seen](cWindow* window) { seen.push_back(window); });
    auto* window = reinterpret_cast<cWindow*>(0x1000);  // never dereferenced by the bar
    bar->setWindow(window);
    // The same window again is no change: three calls leave two entries in seen.
    bar->setWindow(window);
    bar->setWindow(nullptr);
    EXPECT_EQ(seen, (std::vector<cWindow*>{window, nullptr}));
    EXPECT_EQ(bar->getPresentationValue(), 1);
}

using cMenuPeerCreationTest = zemUITest::cMenuPeerTest;

TEST_F(cMenuPeerCreationTest, PeersAreMadeFromTheRootDownAndForLaterChildren) {
    auto bar = std::make_shared<cMenuBar>();
    auto file = std::make_shared<cMenu>(cString("File"));
    file->insertMenuComponent(item("Open"), cMenuContainer::kAppend);
    bar->insertMenuComponent(file, cMenuContainer::kAppend);
    EXPECT_TRUE(factory->made.empty());  // nobody asked for peers yet

    // Parents come before their children in the factory's log, and one call on the root covers the
    // whole tree that was built without peers.
    bar->ensurePeer();
    EXPECT_EQ(factory->made, (std::vector<std::string>{"bar", "menu File", "item Open"}));
    bar->ensurePeer();
    EXPECT_EQ(factory->made.size(), 3u);  // made once

    // A child joining a container that has a peer gets one at once, before
    // it takes the container's displayable flag.
    factory->made.clear();
    auto save = item("Save");
    // Writes into the factory's own list, so that the making of the peer and the change of the
    // flag share one sequence and their order can be compared.
    save->displayableChanged.addListener(1, [&](bool) { factory->made.push_back("displayable"); });
    // Set before save joins, so that save takes the flag on insertion. The listener sits on save
    // alone, so this call adds nothing to the list.
    bar->setDisplayable(true);
    file->insertMenuComponent(save, cMenuContainer::kAppend);
    EXPECT_EQ(factory->made, (std::vector<std::string>{"item Save", "displayable"}));
    auto peer = std::dynamic_pointer_cast<zemUITest::cRecordingMenuPeer>(save->getPeer());
    // A fatal check, because the next line dereferences the peer; the cast gives null if the node
    // holds a peer of another type.
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->name, "item Save");

    // A loose node's children get none until their root asks.
    auto loose = std::make_shared<cMenu>(cString("Loose"));
    factory->made.clear();
    loose->insertMenuComponent(item("x"), cMenuContainer::kAppend);
    EXPECT_TRUE(factory->made.empty());
}

}  // namespace
