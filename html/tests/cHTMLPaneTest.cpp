#include "html/cHTMLPane.h"

#include "html/tests/HTMLPaneTestSupport.h"

#include <gtest/gtest.h>

namespace htmlTesting {
namespace {

TEST(cHTMLPaneTest, PeerNeedsAPaneHeldBySharedPointer) {
    zemUI::cHTMLPane pane(true);
    EXPECT_THROW(pane.createPeer(), std::bad_weak_ptr);
    // Without a peer the address is only kept, and a reload does nothing.
    pane.loadURL(uri("https://lesson.test/"));
    pane.reload();
    EXPECT_EQ(pane.getURL().toString(), zemCore::cString("https://lesson.test/"));
}

TEST(cHTMLPaneTest, PeerBringsItsNavigationHandlerAndTakesTheStoredAddress) {
    cPaneWindow window;
    auto pane = std::make_shared<zemUI::cHTMLPane>(true);
    int changes = 0;
    pane->navigationHandlerChanged.addListener(1, [&](auto, auto) { ++changes; });
    pane->loadURL(uri("https://lesson.test/"));
    pane->ensurePeer();
    const auto peer = pane->getPeer();
    ASSERT_TRUE(peer);
    EXPECT_EQ(pane->getNavigationHandler(), std::static_pointer_cast<zemUI::cNavigationHandler>(peer));
    EXPECT_EQ(changes, 1);
    pane->setNavigationHandler(pane->getNavigationHandler());
    EXPECT_EQ(changes, 1) << "the same handler again fires nothing";
    // Without a browser the peer keeps the address for it.
    EXPECT_EQ(pane->getURL().toString(), zemCore::cString("https://lesson.test/"));
    EXPECT_EQ(pane->getPreferredSize().height, 100);
}

}  // namespace
}  // namespace htmlTesting
