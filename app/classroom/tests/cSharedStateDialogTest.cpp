/*
 * Checks the shared state dialog in three layers: its mode and button logic over recorded items,
 * its window over recording peers, and its message label over native peers on a headless display.
 * In the first layer setMode writes looks into the items and handleButton runs handlers and
 * reports through endDialog, so the tests compare those two records. The update handler waits
 * until messages are handled, which is why its fixture sets up an application and a clock moved by
 * hand. The window tests reach the same logic through the dialog's buttons, after display() has
 * built the contents.
 */
#include "app/classroom/cSharedStateDialog.h"
#include "app/classroom/cSharedStateDialogBase.h"
#include "app/classroom/tests/SharedStateTestSupport.h"

#include "state/cState.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/menus/ClipboardText.h"
#include "ui/views/cImageViewer.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/testing/RecordingPeers.h"
#include "platform/win32/installNativePeers.h"
#include "platform/win32/widgets/cNativeLabel.h"
#include "ui/cNativePeerFactory.h"
#include "canvas/cFont.h"
#include "system/cTimer.h"
#include "core/cApplication.h"
#include "core/testing/LocaleTestSupport.h"
#include "core/threads/MainThread.h"
#include "core/cNativeApplication.h"
#include "host/time/clock.h"
#include "host/window/messages.h"
#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windowPos.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LumivorTest {
namespace {

using namespace Lumivor;
using zemCore::cString;
using Item = SharedStateDialogItem;
using Mode = SharedStateDialogMode;

// What one item shows: its text, enabled and shown flags.
struct sItemLook {
    // The defaults describe an item that no call has touched. A mode that changes nothing
    // therefore compares equal to a row of {}, and a row that gives just a text, such as {"Loading
    // Bookmark"}, also demands that the item stayed enabled and shown.
    std::string text = "-";
    bool enabled = true;
    bool shown = true;
    bool operator==(const sItemLook&) const = default;
};

// The base over a recording item set: each item's look, and the dialog's
// ends.
class cRecordingDialog : public cSharedStateDialogBase {
public:
    // This flag is separate from the recording of ends: several tests press buttons without
    // calling display() first, and endDialog still notes the end then.
    bool isDisplayable() const override { return displayable; }
    void display() override { displayable = true; }
    void endDialog(bool accepted) override {
        // An entry here is what handlers look at to tell whether they run before or after the end,
        // so it has to be made during the call and not later.
        ends.push_back(accepted);
        displayable = false;
    }
    // Returns at once instead of running a loop, so no test over this class can block.
    SharedStateDialogResult runModal() override { return SharedStateDialogResult::Cancelled; }
    // The item's enum value is the index into the array. The rows of the mode table list their
    // looks in the same order, OK, cancel, extra, title, message, so renumbering the enum means
    // reordering the rows.
    void setItemText(Item item, const cString& text) override { items[int(item)].text = text.utf8(); }
    void setItemEnabled(Item item, bool enabled) override { items[int(item)].enabled = enabled; }
    void setItemShown(Item item, bool shown) override { items[int(item)].shown = shown; }

    std::array<sItemLook, 5> items;
    // Holds the accepted flag of every endDialog call in order. Empty means that the dialog is
    // still open, and comparing with a one-element vector also proves that it ended just once.
    std::vector<bool> ends;
    bool displayable = false;
};

class cSharedStateDialogBaseTest : public zemTest::cLocaleFixture {};

// In LoadFailedFinal the OK item is hidden and the cancel item carries the text "OK", so the
// single visible button of that mode arrives as Cancel. In LinkShown the cancel item becomes "Copy
// URL" in the same way. The button's role, not its caption, decides what handleButton does.
TEST_F(cSharedStateDialogBaseTest, EachModeSetsEveryItemByItsRow) {
    // ok, cancel, extra, title, message; "-" an item the mode leaves alone.
    // The extra button shows only in NewerVersion with an update handler.
    const struct {
        Mode mode;
        bool updateHandler;
        std::array<sItemLook, 5> items;
    } rows[] = {
        {Mode::Loading, false,
         {{{"OK", false, true}, {"Cancel", false, false}, {"-", false, false}, {"Loading Bookmark"},
           {"Contacting Server..."}}}},
        {Mode::LoadFailedFinal, false,
         {{{"-", false, false}, {"OK", true, true}, {"-", false, false}, {"Loading Bookmark"}, {"msg"}}}},
        {Mode::LoadFailed, false,
         {{{"Retry", true, true}, {"Cancel", true, true}, {"-", false, false}, {"Loading Bookmark"}, {"msg"}}}},
        {Mode::NewerVersion, false,
         {{{"Yes", true, true}, {"No", true, true}, {"-", false, false}, {"Loading Bookmark"}, {"msg"}}}},
        {Mode::NewerVersion, true,
         {{{"Yes", true, true}, {"No", true, true}, {"-", true, true}, {"Loading Bookmark"}, {"msg"}}}},
        {Mode::SharingOne, false,
         {{{"OK", false, true}, {"Cancel", false, false}, {"-", false, false}, {"Sharing Bookmark"},
           {"Contacting Server..."}}}},
        {Mode::ShareFailed, false,
         {{{"Retry", true, true}, {"Cancel", true, true}, {"-", false, false}, {"Sharing Bookmark"}, {"msg"}}}},
        {Mode::LinkShown, false,
         {{{"OK", true, true}, {"Copy URL", true, true}, {"-", false, false}, {"Sharing Bookmark"}, {"msg"}}}},
        {Mode::SharingSeveral, false,
         {{{"OK", false, true}, {"Cancel", true, true}, {"-", false, false}, {"Sharing URLs"}, {"msg"}}}},
        // Nothing changes in None, Unused and outside the table.
        {Mode::None, false, {}},
        {Mode::Unused, false, {}},
        {static_cast<Mode>(10), false, {}},
    };
    // A new dialog for each row keeps looks from leaking between modes; without it the untouched
    // "-" of one row could be hidden by the text of the row before.
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        cRecordingDialog dialog;
        // Set before the mode, because the two NewerVersion rows differ in nothing but this
        // handler and the look of the extra button is checked right after setMode.
        if (row.updateHandler) dialog.setUpdateHandler([] {});
        dialog.setMode(row.mode, cString(u"msg"));
        // The mode is remembered even for None, Unused and the value 10, where no item changes.
        EXPECT_EQ(dialog.getMode(), row.mode);
        // The message is kept as it was given, also in Loading and SharingOne, whose message item
        // shows "Contacting Server..." instead of "msg".
        EXPECT_EQ(std::string(dialog.getMessage().utf8()), "msg");
        for (int item = 0; item < 5; ++item) {
            SCOPED_TRACE(item);
            EXPECT_EQ(dialog.items[item], row.items[item]);
        }
    }
}

TEST_F(cSharedStateDialogBaseTest, SeveralStatesWithoutMessageSayContactingServer) {
    cRecordingDialog dialog;
    // With "msg" this mode shows the text it was given, as its row above says; the fallback
    // applies to an empty message.
    dialog.setMode(Mode::SharingSeveral, cString());
    EXPECT_EQ(dialog.items[int(Item::Message)].text, "Contacting Server...");
}

TEST_F(cSharedStateDialogBaseTest, RetrySwitchesToWorkingModeBeforeItsHandler) {
    // LoadFailedFinal is included although it hides its OK item: calling handleButton directly
    // bypasses visibility, and the logic still maps OK to Loading there.
    for (const auto& [failed, working] : {std::pair{Mode::ShareFailed, Mode::SharingOne},
                                          std::pair{Mode::LoadFailed, Mode::Loading},
                                          std::pair{Mode::LoadFailedFinal, Mode::Loading}}) {
        SCOPED_TRACE(static_cast<int>(failed));
        cRecordingDialog dialog;
        std::vector<Mode> modesAtRetry;
        // Reads the mode at the moment of the call. Had the switch come after the handler,
        // ShareFailed would be recorded here in place of SharingOne.
        dialog.setRetryHandler([&] { modesAtRetry.push_back(dialog.getMode()); });
        dialog.setMode(failed, cString(u"failed"));
        dialog.handleButton(SharedStateDialogButton::OK);
        EXPECT_EQ(modesAtRetry, std::vector<Mode>{working});
        // The switch to the working mode also drops the old failure text, so "failed" does not
        // linger while the retry runs.
        EXPECT_TRUE(dialog.getMessage().isEmpty());
        EXPECT_TRUE(dialog.ends.empty()) << "stays open";
    }
    // The counterpart without a retry: in LinkShown, OK has nothing to repeat and ends the dialog
    // as accepted.
    cRecordingDialog dialog;
    dialog.setMode(Mode::LinkShown, cString(u"link"));
    dialog.handleButton(SharedStateDialogButton::OK);
    EXPECT_EQ(dialog.ends, std::vector<bool>{true});
}

TEST_F(cSharedStateDialogBaseTest, CancelRunsItsHandlerThenEndsUnlessTheLinkIsShown) {
    cRecordingDialog dialog;
    std::vector<std::string> calls;
    // The recorded word depends on whether endDialog has been called yet, which turns the order of
    // handler and end into a value that can be compared.
    dialog.setCancelHandler([&] { calls.push_back(dialog.ends.empty() ? "cancel open" : "cancel ended"); });
    dialog.setMode(Mode::LoadFailed, cString(u"failed"));
    dialog.handleButton(SharedStateDialogButton::Cancel);
    EXPECT_EQ(calls, std::vector<std::string>{"cancel open"});
    EXPECT_EQ(dialog.ends, std::vector<bool>{false});
}

TEST_F(cSharedStateDialogBaseTest, CopyURLCopiesTheLinkAndStaysOpen) {
    for (const char* link : {"https://www.lumivor.test/share/Ab12Cd", ""}) {
        SCOPED_TRACE(link);
        // A known text is put on the clipboard first, so that "left alone" in the empty link case
        // can be told from "emptied".
        ASSERT_TRUE(zemUI::setClipboardText(cString(u"before")));
        cRecordingDialog dialog;
        auto state = std::make_shared<cState>();
        state->setLink(zemIO::cURI(cString(link), true));
        dialog.setState(state);
        bool cancelled = false;
        dialog.setCancelHandler([&] { cancelled = true; });
        dialog.setMode(Mode::LinkShown, cString(u"link"));
        // In this mode the cancel button copies, so neither the cancel handler nor endDialog may
        // be reached.
        dialog.handleButton(SharedStateDialogButton::Cancel);
        // The button is disabled and says "Copied" for both links, including the empty one for
        // which nothing went to the clipboard.
        EXPECT_EQ(dialog.items[int(Item::CancelButton)], (sItemLook{"Copied", false, true}));
        EXPECT_TRUE(dialog.ends.empty());
        EXPECT_FALSE(cancelled);
        cString copied;
        ASSERT_TRUE(zemUI::getClipboardText(copied));
        EXPECT_EQ(std::string(copied.utf8()), *link ? link : "before") << "an empty link leaves the clipboard";
    }
}

// The extra button's handler runs later on the main thread, after the
// dialog has ended.
class cSharedStateDialogUpdateTest : public cSharedStateDialogBaseTest {
protected:
    // The thread and the application are in place before any test body runs, because advance()
    // later hands the waiting messages to that application.
    void SetUp() override {
        cSharedStateDialogBaseTest::SetUp();
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<cString>{cString(u"lumivor_tests")}));
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // From here on message time stands still until advance() moves it, so a scheduled handler
        // cannot run early on a slow machine.
        host::setMessageClock(mClock);
        ASSERT_NE(ensureTestApplication(), nullptr);
    }
    // The clock, the timer's check and the application are set through static or free functions
    // and would outlast the fixture, so they are taken away here before the base fixture goes.
    void TearDown() override {
        host::setMessageClock(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
        cSharedStateDialogBaseTest::TearDown();
    }
    // Moves the clock by 20 ms and then handles messages until the queue is empty, including ones
    // posted by the handlers themselves. The cast holds because SetUp installed a
    // cNativeApplication.
    void advance() {
        mClock->advance(std::chrono::milliseconds(20));
        auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) native.handleMessage(message);
    }

private:
    // Shared with the message functions through setMessageClock; the fixture keeps its own
    // reference so that it can move the time.
    std::shared_ptr<host::cManualClock> mClock = std::make_shared<host::cManualClock>();
};

TEST_F(cSharedStateDialogUpdateTest, ExtraButtonEndsAndSchedulesTheUpdate) {
    cRecordingDialog dialog;
    std::vector<std::string> calls;
    // The handler refers to the dialog, so the dialog has to live until advance() has run it.
    dialog.setUpdateHandler([&] { calls.push_back(dialog.ends.empty() ? "update open" : "update ended"); });
    dialog.setMode(Mode::NewerVersion, cString(u"newer"));
    dialog.handleButton(SharedStateDialogButton::Extra);
    EXPECT_EQ(dialog.ends, std::vector<bool>{false});
    EXPECT_TRUE(calls.empty()) << "not at once";
    advance();
    EXPECT_EQ(calls, std::vector<std::string>{"update ended"});

    // Without an update handler the extra button still ends the dialog as not accepted; there is
    // just nothing to schedule.
    cRecordingDialog without;
    without.setMode(Mode::NewerVersion, cString(u"newer"));
    without.handleButton(SharedStateDialogButton::Extra);
    EXPECT_EQ(without.ends, std::vector<bool>{false});
}

// The window: its size, insets and contents, and the modes reaching them.
class cSharedStateDialogWindowTest : public zemTest::cLocaleFixture {
protected:
    zemUITest::cRecordingPeerScope mPeers;
};

TEST_F(cSharedStateDialogWindowTest, BuildsItsContentsWhenShownAndKeepsHiddenButtonsInPlace) {
    auto state = std::make_shared<cState>();
    // The mode is given before any label or button exists, so the dialog has to hold it and apply
    // it when display() builds the contents.
    const auto dialog = cSharedStateDialog::create(state, Mode::SharingOne);
    EXPECT_EQ(dialog->getTitleLabel(), nullptr) << "built when the frame first shows";
    dialog->display();
    ASSERT_NE(dialog->getTitleLabel(), nullptr);
    EXPECT_EQ(dialog->getBounds().width, 480);
    EXPECT_EQ(dialog->getBounds().height, 173);
    EXPECT_EQ(dialog->getMinimumSize().width, 480);
    EXPECT_EQ(dialog->getInsets(), zemUI::Inset<int>(20, 20, 20, 6));
    // The text column starts at 70, to the right of the 64 wide icon, and 70 + 370 = 440 is the
    // window's 480 less 20 on either side.
    EXPECT_EQ(dialog->getTitleLabel()->getBounds(), zemUI::Rectangle<int>(70, 0, 370, 20));
    EXPECT_EQ(dialog->getMessageLabel()->getBounds(), zemUI::Rectangle<int>(70, 30, 370, 80));
    EXPECT_EQ(dialog->getIcon()->getBounds(), zemUI::Rectangle<int>(0, 0, 64, 64));
    EXPECT_EQ(dialog->getIcon()->getScale(), 0.5f) << "the -2x picture";
    EXPECT_EQ(std::string(dialog->getExtraButton()->getText().utf8()), "Check for Updates...");
    EXPECT_EQ(dialog->getOKCancelPanel()->getButtonRowLayout()->getRegionComponent(zemUI::cBorderLayoutManager::kLeft),
              dialog->getExtraButton());

    // The mode set before the contents existed reached them.
    EXPECT_EQ(std::string(dialog->getTitleLabel()->getText().utf8()), "Sharing Bookmark");
    EXPECT_EQ(std::string(dialog->getMessageLabel()->getText().utf8()), "Contacting Server...");
    EXPECT_FALSE(dialog->getCancelButton()->isVisible());
    // Taken while Cancel is hidden. The comparison after LinkShown fails if the layout closes the
    // gap of a hidden button, because OK would then shift when Cancel appears.
    const auto okBounds = dialog->getOKButton()->getBounds();
    dialog->setMode(Mode::LinkShown, cString(u"link"));
    EXPECT_TRUE(dialog->getCancelButton()->isVisible());
    EXPECT_EQ(std::string(dialog->getCancelButton()->getText().utf8()), "Copy URL");
    EXPECT_EQ(dialog->getOKButton()->getBounds(), okBounds) << "showing Cancel moves no button";
}

TEST_F(cSharedStateDialogWindowTest, OKAndCancelGoThroughTheModes) {
    const auto dialog = cSharedStateDialog::create(std::make_shared<cState>(), Mode::None);
    dialog->display();
    int retries = 0;
    dialog->setRetryHandler([&] { ++retries; });
    dialog->setMode(Mode::ShareFailed, cString(u"failed"));
    // Firing the button's own event tests the wiring from the widget to handleButton, which the
    // tests over the recording dialog do not touch.
    dialog->getOKButton()->actionPerformed.fire();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(dialog->getMode(), Mode::SharingOne);
    EXPECT_TRUE(dialog->isDisplayable());
    dialog->setMode(Mode::LinkShown, cString(u"link"));
    dialog->getOKButton()->actionPerformed.fire();
    EXPECT_FALSE(dialog->isDisplayable());
    EXPECT_EQ(dialog->getResult(), 1);

    // Shown again, its close box while the link is shown is no acceptance
    // left over from before.
    dialog->display();
    dialog->setMode(Mode::LinkShown, cString(u"link"));
    // The close box ends the dialog even in LinkShown, where the cancel button would copy and stay
    // open. The result is 3, which must differ from the 1 that the accepted end above left behind.
    dialog->requestClose();
    EXPECT_FALSE(dialog->isDisplayable());
    EXPECT_EQ(dialog->getResult(), 3);
}

// On the display with the native peers: a long message wraps at words into
// lines that each fit the message's box, and all of them fit its height.
class cSharedStateDialogNativeTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        zemUI::installNativePeers();
    }
    void TearDown() override {
        zemUI::installNativePeerFactory(nullptr);
        cLocaleFixture::TearDown();
    }

    // As a member the display exists before SetUp installs the native peers and is destroyed after
    // TearDown has removed them.
    host::cHeadlessDisplay mDisplay;
};

TEST_F(cSharedStateDialogNativeTest, ALongMessageWrapsIntoLinesThatFitTheDialog) {
    const char16_t* const message =
        u"Your Lumivor view could not be loaded because you either are not connected to the Internet or the "
        u"sharing website is down. If the problem persists, please contact support@lumivor.example for "
        u"assistance.";
    const auto dialog = cSharedStateDialog::create(std::make_shared<cState>(), Mode::None);
    dialog->display();
    dialog->setMode(Mode::LoadFailed, cString(message));
    // Lets the pending window messages run, so that the label's window has its final size before
    // it is measured.
    mDisplay.runUntilIdle();
    const auto& label = dialog->getMessageLabel();
    const zemUI::Rectangle<int>& box = label->getBounds();
    // Bounds are relative to the parent, so the label's position is first converted to the
    // dialog's coordinates before the right edges are compared.
    const auto at = label->getLocationRelativeTo(dialog);
    EXPECT_LE(at.x + box.width, dialog->getBounds().width - dialog->getInsets().right);

    // The label's own measure: its font in its window and the format its
    // peer draws with.
    const host::HWND window = label->getNativeHandle();
    ASSERT_NE(window, nullptr);
    host::RECT client;
    ASSERT_TRUE(host::getClientRect(window, client));
    // A label without a font of its own shows the message font.
    const auto font = zemGraphics::cFont::systemFont(nullptr);
    ASSERT_TRUE(font->nativeFont());
    const host::HDC dc = host::getDC(window);
    ASSERT_NE(dc, nullptr);
    // A device context measures with whatever font is selected, so the label's font goes in first.
    // The previous one is put back before the context is released.
    const host::HGDIOBJ previous = host::selectObject(dc, font->nativeFont()->fontHandle(1.0f));
    host::RECT single{0, 0, client.right, client.bottom};
    // With DT_CALCRECT nothing is drawn; the call returns the height, here that of one line, which
    // serves as the unit for counting lines below.
    const int lineHeight = host::drawText(dc, u"M", single, host::DT_CALCRECT | host::DT_SINGLELINE | host::DT_NOPREFIX);
    // A fresh rectangle, because DT_CALCRECT writes the measured size back into the one it is
    // given. Its width is the wrapping width, and a word too long for it would push the right edge
    // beyond the client's.
    host::RECT wrapped{0, 0, client.right, client.bottom};
    const unsigned format =
        zemUI::cNativeLabel::drawTextFormat(label->getAlignment(), label->getLineBreakMode(), label->isWordWrap());
    const int height = host::drawText(dc, message, wrapped, host::DT_CALCRECT | format);
    host::selectObject(dc, previous);
    host::releaseDC(window, dc);
    // If a line were 16 high and the client area 80, heights from 48 to 80 would pass, that is
    // three to five lines.
    EXPECT_GE(height, 3 * lineHeight) << "several lines";
    EXPECT_LE(wrapped.right, client.right) << "every line within the box";
    EXPECT_LE(height, client.bottom) << "every line shown";
}

}  // namespace
}  // namespace LumivorTest
