/*
 * Tests how a component deals with its context menu, popup menus and clipboard. Recording
 * factories stand in for the native side, so the tests compare logs of what was made or called.
 * The clipboard test walks through components with no clipboard, with their own, and with one
 * supplied by the peer.
 */
#include "ui/cComponent.h"

#include "ui/menus/cMenu.h"
#include "ui/testing/ClipboardTestSupport.h"
#include "ui/menus/tests/MenuTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

namespace {

using namespace zemUI;
using zemUITest::cEditableComponent;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestComponent;

// A peer that is the clipboard of its component, as a native text field's is.
class cClipboardPeer : public zemUITest::cRecordingPeer, public zemUITest::cTestClipboard {
public:
    using zemUITest::cRecordingPeer::cRecordingPeerT;
};

class cComponentWithClipboardPeer : public cTestComponent {
public:
    using cTestComponent::cTestComponent;
    // The peer gets a log of its own, so its entries do not reach the log of the test's scope.
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cClipboardPeer>(testName, std::make_shared<zemUITest::tPeerLog>());
    }
};

using ComponentMenuTest = zemUITest::cMenuPeerTest;

TEST_F(ComponentMenuTest, ContextMenuGetsItsPeerWhenSet) {
    cRecordingPeerScope peers;
    auto component = std::make_shared<cTestComponent>("view");
    auto menu = std::make_shared<cMenu>(cString("Context"));
    menu->insertMenuComponent(zemUITest::item("Hide"), cMenuContainer::kAppend);

    component->setContextMenu(menu);
    // The menu's peer is made before its item's, though the component itself has no peer yet.
    EXPECT_EQ(factory->made, (std::vector<std::string>{"menu Context", "item Hide"}));
    component->setContextMenu(nullptr);
    EXPECT_EQ(component->getContextMenu(), nullptr);
}

TEST_F(ComponentMenuTest, PopupMenusGoThroughThePeer) {
    cRecordingPeerScope peers;
    auto component = std::make_shared<cTestComponent>("view");
    auto menu = std::make_shared<cMenu>(cString("Pins"));

    component->showPopupMenu(menu, {10, 20});  // no peer yet: nothing
    component->ensurePeerIfMissing();
    component->showPopupMenu(nullptr, {1, 2});  // no menu: nothing
    component->showPopupMenu(menu, {10, 20});
    // Exact comparison: the calls without a peer and without a menu must leave no entry, so just
    // one popup is logged.
    EXPECT_EQ(peers.log(), (std::vector<std::string>{"view peer", "view showPopupMenu Pins 10 20"}));
}

TEST(ComponentClipboardTest, PeerFirstThenTheComponentItself) {
    cRecordingPeerScope peers;
    auto plain = std::make_shared<cTestComponent>("plain");
    EXPECT_EQ(plain->getClipboard(), nullptr);

    auto editable = std::make_shared<cEditableComponent>("editable");
    // The cast picks the clipboard base inside the object, whose address can differ from the
    // component's.
    EXPECT_EQ(editable->getClipboard().get(), static_cast<cClipboard*>(editable.get()));

    auto field = std::make_shared<cComponentWithClipboardPeer>("field");
    EXPECT_EQ(field->getClipboard(), nullptr);  // not a clipboard until its peer exists
    field->ensurePeerIfMissing();
    EXPECT_EQ(field->getClipboard(), std::dynamic_pointer_cast<cClipboard>(field->getPeer()));
    // Needed beside the line above, which would also hold if both sides were null.
    EXPECT_NE(field->getClipboard(), nullptr);

    // Not owned by a shared_ptr, so a clipboard that shares ownership of the component cannot be
    // handed out, and the call throws.
    cTestComponent loose("loose");
    EXPECT_THROW(loose.getClipboard(), std::bad_weak_ptr);
}

}  // namespace
