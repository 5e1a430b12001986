/*
 * Checks how a modal dialog with an OK and a Cancel button opens, takes the focus and closes,
 * using recording peers. A test either shows the frame directly with setDisplayable, or hands
 * whileUp a body that runs inside runModal, so that the press or key comes while the modal call is
 * in progress. The expected results are 1 for OK, 2 for decline and 3 for a cancel. A frame needs
 * its peer before whileUp can reach it, and its buttons exist only once it has been shown.
 */
#include "ui/dialogs/cOKCancelModalFrame.h"

#include "ui/dialogs/tests/DialogTestSupport.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/input/cKeyEvent.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zemUITest {
namespace {

// Gives each test fresh recording peers and an owner that is left null, so the frames are created
// without an owner.
class cOKCancelModalFrameTest : public testing::Test {
protected:
    // Returns a frame that has its peer but has not been shown. That is the state whileUp needs:
    // the peer can take the loop body, although the buttons do not exist yet.
    std::shared_ptr<cOKCancelModalFrame> makeFrame(bool showCancel = true, bool showOK = true) {
        auto frame = std::make_shared<cOKCancelModalFrame>(u"Dialog", owner, showCancel, showOK);
        frame->ensurePeer();
        return frame;
    }
    // Stores the body in the recording peer in place of any earlier one, so a second run with
    // another action needs another call first. The cast is to a reference: a peer of another type
    // throws std::bad_cast instead of letting the test run without its body.
    static void whileUp(const cModalFrame& frame, std::function<void()> body) {
        dynamic_cast<cRecordingModalFramePeer&>(*frame.getPeer()).loopBody = std::move(body);
    }
    // A key as the peer of the focused component fires it: it travels up to
    // the frame unless consumed.
    static KeyEventAction key(const std::shared_ptr<cComponent>& at, KeyEventKind kind, KeyType type) {
        return at->fireKeyEvent(cKeyEvent(kind, 0, type, 0, false, at), at);
    }

    // Counts whole log lines since the log was last cleared; a line does not tell which button
    // asked.
    int focusRequests() {
        return static_cast<int>(std::count(peers.log().begin(), peers.log().end(), "button requestFocus"));
    }

    // As a fixture member it is in place before a test creates its frames, and is destroyed after
    // the frames local to the test body.
    cRecordingPeerScope peers;
    std::shared_ptr<cWindow> owner;
};

TEST_F(cOKCancelModalFrameTest, FirstShowingBuildsTheButtonsAndFocusesOK) {
    auto frame = makeFrame();
    EXPECT_EQ(frame->getOKButton(), nullptr) << "no buttons before the frame is shown";
    EXPECT_FALSE(frame->isButtonPanelAdded());
    // Drops what creating the peer logged, so the focus count below covers just the showing.
    peers.log().clear();
    frame->setDisplayable(true);

    const auto& ok = frame->getOKButton();
    const auto& cancel = frame->getCancelButton();
    ASSERT_TRUE(ok && cancel);
    EXPECT_TRUE(frame->isButtonPanelAdded());
    EXPECT_EQ(std::string(ok->getText().utf8()), "OK");
    EXPECT_EQ(std::string(cancel->getText().utf8()), "Cancel");
    for (const auto& button : {ok, cancel}) {
        EXPECT_EQ(button->getMinimumSize(), Dimension2<int>(75, 23));
        EXPECT_EQ(button->getMaximumSize(), Dimension2<int>(75, 23));
    }
    EXPECT_EQ(frame->getTabOrder(), (std::vector<std::shared_ptr<cComponent>>{cancel, ok}));
    EXPECT_EQ(frame->getDefaultButton(), ok);
    EXPECT_EQ(frame->getButtonPanelLayout()->getRegionComponent(cBorderLayoutManager::kBottom),
              frame->getButtonRow());
    // OK stands left of Cancel in the row at the right.
    frame->setBounds({0, 0, 300, 200});
    EXPECT_LT(ok->getBounds().x, cancel->getBounds().x);
    // Both buttons write "button": OK as the panel is shown, Cancel as the
    // first of the tab order, then OK again, last.
    EXPECT_EQ(focusRequests(), 3);

    // Shown again: the same buttons, the tab order not grown.
    frame->cancel();
    frame->setDisplayable(true);
    EXPECT_EQ(frame->getOKButton(), ok);
    EXPECT_EQ(frame->getTabOrder().size(), 2u);
    EXPECT_TRUE(frame->isButtonPanelAdded());
}

// OK pressed with a validator's answer: whether okPressed fires and how the
// frame ends.
TEST_F(cOKCancelModalFrameTest, ValidatorDecidesWhetherOKCloses) {
    struct sCase {
        const char* name;
        std::optional<bool> answer;  // none: no validator
        bool closes;
    };
    const sCase cases[] = {{"noValidator", std::nullopt, true}, {"allows", true, true}, {"refuses", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = makeFrame();
        int asked = 0;
        if (c.answer)
            frame->getOKCancelPanel()->setOKValidator([&](std::shared_ptr<cOKCancelPanel> panel) {
                EXPECT_EQ(panel, frame->getOKCancelPanel());
                ++asked;
                return *c.answer;
            });
        int okPressed = 0;
        frame->getOKCancelPanel()->okPressed.addHandler([&] { ++okPressed; });
        bool upAfterPress = false;
        whileUp(*frame, [&] {
            frame->getOKButton()->actionPerformed.fire();
            upAfterPress = frame->isDisplayable();
            // A refused OK leaves the frame up, so the test ends the modal run itself with Cancel;
            // the 3 expected for the refuses case comes from this press.
            if (upAfterPress) frame->getCancelButton()->actionPerformed.fire();
        });
        EXPECT_EQ(frame->runModal(), c.closes ? 1 : 3);
        EXPECT_EQ(upAfterPress, !c.closes);
        // In the refuses case the validator is asked once and okPressed stays at 0, so a refusal
        // holds back the event as well as the close.
        EXPECT_EQ(okPressed, c.closes ? 1 : 0);
        EXPECT_EQ(asked, c.answer ? 1 : 0);
    }
}

// Every way out but OK is a cancel: the result runModal gives.
TEST_F(cOKCancelModalFrameTest, EveryCloseButOKCancels) {
    // The close action takes the frame as an argument because the table is built before the frames
    // are.
    struct sCase {
        const char* name;
        std::function<void(cOKCancelModalFrame&)> close;
        zemCore::ExitStatus expected;
    };
    // Escape appears twice because the press and the typed key are separate events, and either one
    // closes the frame by itself.
    const sCase cases[] = {
        {"cancelButton", [](cOKCancelModalFrame& f) { f.getCancelButton()->actionPerformed.fire(); }, 3},
        {"escapePressedOnOK", [](cOKCancelModalFrame& f) { key(f.getOKButton(), KeyEventKind::Pressed, kEscape); }, 3},
        {"escapeTyped", [](cOKCancelModalFrame& f) { key(f.getOKButton(), KeyEventKind::Typed, kEscape); }, 3},
        {"closeBox", [](cOKCancelModalFrame& f) { f.requestClose(); }, 3},
        {"decline", [](cOKCancelModalFrame& f) { f.decline(); }, 2},
        {"okButton", [](cOKCancelModalFrame& f) { f.getOKButton()->actionPerformed.fire(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = makeFrame();
        whileUp(*frame, [&] { c.close(*frame); });
        EXPECT_EQ(frame->runModal(), c.expected);
        EXPECT_FALSE(frame->isDisplayable());
    }
}

// A dialog kept and shown again still takes its close box for a cancel,
// whichever way it closed before.
TEST_F(cOKCancelModalFrameTest, AFrameShownAgainCancelsOnItsCloseBox) {
    // One frame serves all four runs: OK, close box, Cancel, close box. A result left over from
    // the OK run would show as 1 instead of 3 at the close box.
    auto frame = makeFrame();
    for (const char* before : {"okButton", "cancelButton"}) {
        SCOPED_TRACE(before);
        whileUp(*frame, [&] {
            if (std::string(before) == "okButton") frame->getOKButton()->actionPerformed.fire();
            else frame->getCancelButton()->actionPerformed.fire();
        });
        frame->runModal();
        whileUp(*frame, [&] { frame->requestClose(); });
        EXPECT_EQ(frame->runModal(), 3);
        EXPECT_FALSE(frame->isDisplayable());
    }
}

// A frame whose Cancel button only does something in place (and stays up).
class cKeptOpenFrame : public cOKCancelModalFrame {
public:
    cKeptOpenFrame() : cOKCancelModalFrame(u"Kept", nullptr) {}
    // Swallows one call and hands later ones to the base class. The Cancel press therefore leaves
    // the frame up, and the close request after it ends the run with 3.
    void cancel() override {
        if (keepOpen) {
            keepOpen = false;
            return;
        }
        cOKCancelModalFrame::cancel();
    }
    bool keepOpen = true;
};

TEST_F(cOKCancelModalFrameTest, AButtonThatKeepsTheFrameUpLeavesTheCloseBoxACancel) {
    auto frame = std::make_shared<cKeptOpenFrame>();
    // This frame does not come from makeFrame, so its peer has to be created here before whileUp
    // uses it.
    frame->ensurePeer();
    whileUp(*frame, [&] {
        frame->getCancelButton()->actionPerformed.fire();
        EXPECT_TRUE(frame->isDisplayable());
        frame->requestClose();
    });
    EXPECT_EQ(frame->runModal(), 3);
    EXPECT_FALSE(frame->isDisplayable());
}

TEST_F(cOKCancelModalFrameTest, EscapePressesCancelOnlyWhileItIsThereAndEnabled) {
    // Cancel present and enabled: the press of Escape is consumed.
    auto frame = makeFrame();
    frame->setDisplayable(true);
    EXPECT_EQ(key(frame->getOKButton(), KeyEventKind::Pressed, kEscape), KeyConsumed);
    EXPECT_EQ(frame->getResult(), 3);

    // Cancel disabled, or not shown: the press passes; the typed Escape
    // still cancels through the modal frame.
    auto disabled = makeFrame();
    disabled->setDisplayable(true);
    disabled->getCancelButton()->setEnabled(false);
    auto okOnly = makeFrame(false, true);
    okOnly->setDisplayable(true);
    EXPECT_EQ(okOnly->getTabOrder(), (std::vector<std::shared_ptr<cComponent>>{okOnly->getOKButton()}));
    for (const auto& f : {disabled, okOnly}) {
        EXPECT_EQ(key(f->getOKButton(), KeyEventKind::Pressed, kEscape), KeyNotConsumed);
        EXPECT_TRUE(f->isDisplayable());
        key(f->getOKButton(), KeyEventKind::Typed, kEscape);
        EXPECT_FALSE(f->isDisplayable());
        EXPECT_EQ(f->getResult(), 3);
    }
}

TEST_F(cOKCancelModalFrameTest, EnabledPredicateAppliesOnceTheButtonsExist) {
    auto frame = makeFrame();
    bool allow = false;
    int asked = 0;
    // The predicate refers to the locals, so the test can change its answer between calls of
    // updateOKEnabled without setting a new predicate.
    frame->setOKEnabledPredicate([&](std::shared_ptr<cOKCancelPanel>) {
        ++asked;
        return allow;
    });
    frame->updateOKEnabled();
    EXPECT_EQ(asked, 0) << "nothing to enable before the buttons exist";
    peers.log().clear();
    frame->setDisplayable(true);
    EXPECT_FALSE(frame->getOKButton()->isEnabled());
    // Compared with the 3 requests of the first showing test, the two made for OK are missing.
    EXPECT_EQ(focusRequests(), 1) << "a disabled OK leaves the focus on Cancel";
    allow = true;
    frame->updateOKEnabled();
    EXPECT_TRUE(frame->getOKButton()->isEnabled());
    allow = false;
    frame->updateOKEnabled();
    EXPECT_FALSE(frame->getOKButton()->isEnabled());
}

}  // namespace
}  // namespace zemUITest
