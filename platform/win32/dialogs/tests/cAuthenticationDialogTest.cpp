/*
 * Drives the sign-in dialog the way a user would, on a headless display and over a plain host
 * window that plays the owner. The fixture opens the dialog before each test and records its
 * completion status; the tests then set texts, press keys or ask the window to close, let the
 * display run idle and look at the recorded status. Status 1 stands for an accepted dialog and 3
 * for a cancelled one. A separate test without the fixture opens the dialog in the light and the
 * dark mode and checks that its parts are painted.
 */
#include "platform/win32/dialogs/cAuthenticationDialog.h"
#include "platform/win32/input/cConcreteWIN32WindowHandleAccessor.h"
#include "platform/win32/installNativePeers.h"
#include "platform/win32/tests/HostWindowFixture.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cTextField.h"

#include "core/text/LocalizedString.h"

#include "host/gdi/controls/standardControls.h"
#include "host/gdi/snapshots.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace zemUI;

constexpr int kEscapeVirtualKey = 0x1B;

// The sign-in dialog over a raw window standing for a page's pane, shown
// without a nested loop so that the test can type into it; the completion
// keeps the answer.
class cAuthenticationDialogTest : public testing::Test {
protected:
    // The order matters: the peers are installed before any component is made, the pane exists
    // before its accessor, and both texts are set before the size is read for setBounds, so that
    // the height passed on is the one the dialog has with its texts.
    void SetUp() override {
        installNativePeers();
        pane = zemUITest::makeHostTopLevel(u"cAuthenticationDialogTestPane", 0, 0, 800, 600);
        ASSERT_NE(pane, nullptr);
        paneAccessor = std::make_shared<cConcreteWIN32WindowHandleAccessor>(pane);
        dialog = cAuthenticationDialog::create(paneAccessor);
        dialog->getHeadingLabel()->setText(zemCore::getLocalizedString(940));
        dialog->getMessageLabel()->setText(
            zemCore::formatLocalizedString(941, u"<SITE>", u"atlas.example"));
        // Placed as the requester does, keeping the dialog's own size.
        dialog->setBounds({200, 0, dialog->getBounds().width, dialog->getBounds().height});
        dialog->showModal([this](zemCore::ExitStatus result) { answer = result; });
        display.runUntilIdle();
        ASSERT_TRUE(dialog->isDisplayable());
    }
    // Some tests have already closed the dialog, so only an open one is cancelled. The display
    // runs idle before the pane goes, so that the closing is finished while the owner window still
    // exists.
    void TearDown() override {
        if (dialog->isDisplayable()) dialog->cancel();
        display.runUntilIdle();
        host::destroyWindow(pane);
    }
    bool okEnabled() const { return dialog->getOKButton()->isEnabled(); }
    // The key as the program's loop gives it: pressed, typed (the loop
    // translates the press into its character), released.
    void pressKeyIn(const std::shared_ptr<cTextField>& field, int virtualKey, char16_t character) {
        // Keys go to the window that has the focus, so the field must get it before the press.
        field->requestFocus();
        display.keyDown(virtualKey);
        // The character has to be sent by hand, between press and release, because the test has no
        // message loop of the program's to make it out of the key press.
        display.character(character);
        display.keyUp(virtualKey);
        display.runUntilIdle();
    }

    host::cHeadlessDisplay display;
    host::HWND pane = nullptr;
    // The dialog holds its owner weakly: the requester keeps it.
    std::shared_ptr<cNativeHandleAccessor> paneAccessor;
    std::shared_ptr<cAuthenticationDialog> dialog;
    // Empty until the dialog completes, which keeps "no answer yet" apart from every status, 0
    // included.
    std::optional<zemCore::ExitStatus> answer;
};

TEST_F(cAuthenticationDialogTest, OpensWithTheFocusInTheUserNameAndThePasswordMasked) {
    // Checked before anything else touches the fields, so it shows where opening the dialog alone
    // put the focus.
    EXPECT_EQ(host::getFocus(), dialog->getUserNameField()->getNativeHandle());
    static_cast<void>(dialog->getPasswordField()->setText(u"secret"));
    static_cast<void>(dialog->getUserNameField()->setText(u"anna"));
    const auto style = [](const std::shared_ptr<cTextField>& field) {
        return static_cast<host::DWORD>(host::getWindowLongPtr(field->getNativeHandle(), host::GWL_STYLE));
    };
    EXPECT_NE(style(dialog->getPasswordField()) & host::ES_PASSWORD, 0u);
    EXPECT_EQ(style(dialog->getUserNameField()) & host::ES_PASSWORD, 0u);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. A window with a title bar has both; a
    // result equal to WS_BORDER alone proves that there is a border and no title bar.
    EXPECT_EQ(host::getWindowLongPtr(dialog->getNativeHandle(), host::GWL_STYLE) & host::WS_CAPTION,
              host::WS_BORDER) << "no title bar, a thin border";
    EXPECT_FALSE(host::isWindowEnabled(pane)) << "the pane waits for the answer";

    // Its own size: 400 wide, as tall as its content, every part inside.
    const Rectangle<int>& bounds = dialog->getBounds();
    EXPECT_EQ(bounds.width, 400);
    // The x of 200 was set by the fixture and the width of 400 is the dialog's own, so placing the
    // dialog must have changed neither.
    EXPECT_EQ(bounds.x, 200);
    host::RECT client{};
    // The whole window's rectangle in screen coordinates, despite the variable's name. The parts
    // are measured the same way, so the edges can be compared directly.
    ASSERT_TRUE(host::getWindowRect(dialog->getNativeHandle(), client));
    for (const host::HWND part : {dialog->getPasswordField()->getNativeHandle(),
                                  dialog->getOKButton()->getNativeHandle()}) {
        host::RECT r{};
        ASSERT_TRUE(host::getWindowRect(part, r));
        EXPECT_GT(r.top, client.top);
        EXPECT_LE(r.bottom, client.bottom);
    }
}

TEST_F(cAuthenticationDialogTest, OKIsEnabledOnlyWhileBothFieldsHoldText) {
    struct sStep {
        const char16_t* userName;
        const char16_t* password;
        bool enabled;
    };
    // The steps run on one dialog without a reset, so they test the changes between states as
    // well. From step 2 to step 3 the user name is emptied while the password stays, and OK must
    // go off; step 5 does the same with the password emptied.
    const sStep steps[] = {{u"", u"", false},      {u"anna", u"", false}, {u"anna", u"x", true},
                           {u"", u"x", false},     {u"anna", u"x", true}, {u"anna", u"", false}};
    for (const auto& step : steps) {
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the step's index. A copy would break this.
        SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
        static_cast<void>(dialog->getUserNameField()->setText(step.userName));
        static_cast<void>(dialog->getPasswordField()->setText(step.password));
        EXPECT_EQ(okEnabled(), step.enabled);
    }
}

TEST_F(cAuthenticationDialogTest, EnterInThePasswordAcceptsOnlyWithBothFieldsFilled) {
    static_cast<void>(dialog->getPasswordField()->setText(u"secret"));
    // Enter is pressed with only the password filled. It must leave the dialog open and the
    // completion uncalled, not close it with some other status.
    pressKeyIn(dialog->getPasswordField(), host::VK_RETURN, u'\r');
    EXPECT_FALSE(answer.has_value()) << "the user name is empty";
    EXPECT_TRUE(dialog->isDisplayable());

    static_cast<void>(dialog->getUserNameField()->setText(u"anna"));
    pressKeyIn(dialog->getPasswordField(), host::VK_RETURN, u'\r');
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, 1);
    // The texts must still be readable after the dialog has closed, since that is when whoever
    // asked gets to fetch them.
    EXPECT_EQ(dialog->getUserNameField()->getText(), cString(u"anna"));
    EXPECT_EQ(dialog->getPasswordField()->getText(), cString(u"secret"));
    // Opening the dialog disabled the pane; an answer must give it back to the user.
    EXPECT_TRUE(host::isWindowEnabled(pane));
}

TEST_F(cAuthenticationDialogTest, EscapeAndTheCloseBoxAnswerThree) {
    // Both fields are filled, so OK is enabled and the answer of 3 cannot come from a dialog that
    // was merely unable to accept.
    static_cast<void>(dialog->getUserNameField()->setText(u"anna"));
    static_cast<void>(dialog->getPasswordField()->setText(u"secret"));
    pressKeyIn(dialog->getUserNameField(), kEscapeVirtualKey, u'\x1b');
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, 3);

    // Without the reset, the status left by Escape would satisfy the checks below even if the
    // close box did nothing.
    answer.reset();
    // The same dialog is shown a second time, so this also covers opening it again after a cancel.
    dialog->showModal([this](zemCore::ExitStatus result) { answer = result; });
    display.runUntilIdle();
    ASSERT_TRUE(dialog->isDisplayable());
    ASSERT_TRUE(display.requestClose(dialog->getNativeHandle()));
    display.runUntilIdle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, 3);
}

// The dialog as the user sees it, in the light and the dark app mode: the
// messages, both field labels and OK show ink. Written to the snapshots
// folder for a person to look at.
TEST(cAuthenticationDialogSnapshotTest, ShowsBothMessagesAndTheFieldsInBothModes) {
    host::cHeadlessDisplay display;
    installNativePeers();
    zemUITest::cScopedDesktopRegistry registry;
    const host::HWND pane = zemUITest::makeHostTopLevel(u"cAuthenticationDialogTestPane", 0, 0, 800, 600);
    ASSERT_NE(pane, nullptr);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The setting is changed first, then the remembered mode and themes are dropped and the
        // theme is selected anew. The dialog is created only after that, so that its parts are
        // made under the mode being tested.
        registry.setAppsUseLightTheme(!dark);
        forgetAppsUseLightTheme();
        forgetSystemThemes();
        selectSystemTheme();
        // Kept in a variable for the whole round, because the dialog does not keep its owner
        // alive.
        const auto paneAccessor = std::make_shared<cConcreteWIN32WindowHandleAccessor>(pane);
        auto dialog = cAuthenticationDialog::create(paneAccessor);
        dialog->getHeadingLabel()->setText(zemCore::getLocalizedString(940));
        dialog->getMessageLabel()->setText(zemCore::formatLocalizedString(941, u"<SITE>", u"atlas.example"));
        dialog->setBounds({200, 0, dialog->getBounds().width, dialog->getBounds().height});
        dialog->showModal({});
        // With both fields filled the password field has something to paint, and OK is pictured in
        // its enabled state.
        static_cast<void>(dialog->getUserNameField()->setText(u"anna"));
        static_cast<void>(dialog->getPasswordField()->setText(u"secret"));
        display.runUntilIdle();
        const auto picture = host::takeSnapshot(dialog->getNativeHandle());
        ASSERT_TRUE(picture.has_value());
        for (const host::HWND part : {dialog->getHeadingLabel()->getNativeHandle(),
                                      dialog->getMessageLabel()->getNativeHandle(),
                                      dialog->getPasswordField()->getNativeHandle(),
                                      dialog->getOKButton()->getNativeHandle()}) {
            ASSERT_NE(part, nullptr);
            EXPECT_GT(zemUITest::inkIn(*picture, dialog->getNativeHandle(), part), 20);
        }
        zemUITest::saveSnapshot(dialog->getNativeHandle(),
                                dark ? "authenticationDialog-dark" : "authenticationDialog-light");
        // Each round closes its dialog completely before the next one changes the mode and opens
        // another over the same pane.
        dialog->cancel();
        display.runUntilIdle();
    }
    forgetAppsUseLightTheme();
    // No later test finds a theme of this one's making.
    forgetSystemThemes();
    host::destroyWindow(pane);
}

}  // namespace
