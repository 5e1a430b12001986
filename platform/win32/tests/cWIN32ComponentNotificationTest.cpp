#include "platform/win32/tests/cWIN32ComponentFixture.h"

namespace cWIN32ComponentTesting {
namespace {

// A peer whose window is a standard check box: the parent's notifications
// of it come back to this peer, and what it leaves goes to the button.
class cButtonControlPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    std::vector<std::string> log;

protected:
    sWindowClass getWindowClass() const override { return {host::WC_BUTTON, true}; }
    unsigned getWindowStyle() const override { return host::WS_CHILD | host::BS_AUTOCHECKBOX; }
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM, host::LRESULT& result) override {
        if (message == host::WM_COMMAND && host::hiWord(wParam) == host::BN_CLICKED) {
            log.push_back("clicked");
            result = 0;
            return true;
        }
        if (message == host::WM_CTLCOLORSTATIC) log.push_back("colour");
        return false;
    }
};

class cButtonControl : public cTestComponent {
public:
    cButtonControl() : cTestComponent("button") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cButtonControlPeer>(shared_from_this());
    }
};

TEST_F(cWIN32ComponentOnceTest, AStandardControlPeerGetsItsNotificationsAndLeavesTheRestToTheControl) {
    auto button = std::make_shared<cButtonControl>();
    std::vector<int> mouseActions;
    button->mouseEvent.addListener(1, [&mouseActions](const cMouseEvent& event) {
        if (event.action() != MouseEventAction::Moved) mouseActions.push_back(static_cast<int>(event.action()));
    });
    leaf->setVisible(false);
    panel->insertComponent(button, 1);
    button->setBounds({1, 1, 20, 18});
    display.runUntilIdle();
    // A tool tip subclasses the control after its peer did.
    button->setToolTipText(cString("Tip"));
    const host::HWND window = button->getNativeHandle();
    ASSERT_NE(window, nullptr);
    auto& peer = dynamic_cast<cButtonControlPeer&>(*button->getPeer());

    // A click reaches the component's listeners and still checks the box,
    // whose notification comes back to its own peer, not the panel's.
    display.click(host::VK_LBUTTON, screenPoint(window, 5, 5));
    display.runUntilIdle();
    EXPECT_EQ(std::count(peer.log.begin(), peer.log.end(), "clicked"), 1);
    EXPECT_EQ(host::sendMessage(window, host::BM_GETCHECK, 0, 0), static_cast<host::LRESULT>(host::BST_CHECKED));
    EXPECT_NE(std::find(mouseActions.begin(), mouseActions.end(), 7), mouseActions.end());
    // The control paints itself: asked for its colour, not erased by the peer.
    EXPECT_NE(std::find(peer.log.begin(), peer.log.end(), "colour"), peer.log.end());

    // Going away destroys the control through its own procedure.
    button->setDisplayable(false);
    display.runUntilIdle();
    EXPECT_FALSE(host::isWindow(window));
}

}  // namespace
}  // namespace cWIN32ComponentTesting
