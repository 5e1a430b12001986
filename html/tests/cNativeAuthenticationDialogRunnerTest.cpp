#include "html/cNativeAuthenticationDialogRunner.h"

#include "platform/win32/input/cConcreteWIN32WindowHandleAccessor.h"
#include "platform/win32/installNativePeers.h"

#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kEnterKey = 0x0D;
constexpr int kEscapeKey = 0x1B;

// What the pane does with the message the test posts before the dialog
// runs: the modal loop dispatches it once the dialog is up.
std::function<void()> whenShown;

host::LRESULT paneProc(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    if (message == host::WM_APP && whenShown) {
        const auto action = std::move(whenShown);
        whenShown = nullptr;
        action();
        return 0;
    }
    return host::defWindowProc(window, message, wParam, lParam);
}

// The runner over a raw window standing for a page's pane; the user's keys
// arrive while its dialog runs its modal loop.
class cNativeAuthenticationDialogRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        zemUI::installNativePeers();
        static const bool registered = host::registerClass(u"cSignInRunnerPane", &paneProc);
        ASSERT_TRUE(registered);
        pane = host::createWindowEx(0, u"cSignInRunnerPane", u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0, 800, 600,
                                    nullptr, 0, nullptr);
        ASSERT_NE(pane, nullptr);
        question.parent = std::make_shared<zemUI::cConcreteWIN32WindowHandleAccessor>(pane);
        question.title = zemCore::cString(u"Sign in to access this site");
        question.message = zemCore::cString(u"Authorization required by \"atlas.example\"");
    }
    void TearDown() override {
        whenShown = nullptr;
        host::destroyWindow(pane);
    }

    // Once the dialog is up (its user-name field has the focus): its window
    // rectangle; the user name typed, the focus put into the dialog's other
    // field, the password typed, then the last keys. Each field takes its
    // keys before the focus moves on.
    void typeWhenShown(std::u16string userName, std::u16string password, std::u16string last) {
        whenShown = [this, userName, password, last] {
            const host::HWND userNameField = host::getFocus();
            dialogWindow = userNameField != nullptr ? host::getAncestor(userNameField, host::GA_ROOT) : nullptr;
            if (dialogWindow == pane) dialogWindow = nullptr;
            if (dialogWindow == nullptr) return;
            static_cast<void>(host::getWindowRect(dialogWindow, dialogRect));
            paneEnabledWhileUp = host::isWindowEnabled(pane);
            type(userName);
            display.runUntilIdle();
            host::enumChildWindows(dialogWindow, [userNameField](host::HWND child) {
                if (child == userNameField || host::getClassName(child) != host::getClassName(userNameField))
                    return true;
                static_cast<void>(host::setFocus(child));
                return false;
            });
            type(password);
            display.runUntilIdle();
            type(last);
        };
        ASSERT_TRUE(host::postMessage(pane, host::WM_APP, 0, 0));
    }
    // Characters as typed; Enter and Escape pressed, typed and released.
    void type(const std::u16string& keys) {
        for (const char16_t key : keys) {
            const int virtualKey = key == u'\r' ? kEnterKey : key == u'\x1b' ? kEscapeKey : 0;
            if (virtualKey != 0) display.keyDown(virtualKey);
            display.character(key);
            if (virtualKey != 0) display.keyUp(virtualKey);
        }
    }

    host::cHeadlessDisplay display;
    host::HWND pane = nullptr;
    zemUI::sAuthenticationQuestion question;
    host::HWND dialogWindow = nullptr;
    host::RECT dialogRect{};
    bool paneEnabledWhileUp = true;
};

// What the user typed comes back only for OK; Escape, or Enter while the
// password is empty and then Escape, answers no credentials.
TEST_F(cNativeAuthenticationDialogRunnerTest, AnswersTheTypedCredentialsOnlyForOK) {
    const struct {
        const char16_t* typedUserName;
        const char16_t* typedPassword;
        const char16_t* last;
        bool accepted;
        const char16_t* username;
        const char16_t* password;
    } cases[] = {{u"anna", u"secret", u"\r", true, u"anna", u"secret"},
                 {u"anna", u"secret", u"\x1b", false, u"", u""},
                 {u"anna", u"", u"\r\x1b", false, u"", u""}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "password " << zemCore::cString(row.typedPassword).toStdString() << ", "
                                        << zemCore::cString(row.last).toStdString().size() << " last keys");
        dialogWindow = nullptr;
        typeWhenShown(row.typedUserName, row.typedPassword, row.last);
        const zemUI::sAuthenticationAnswer answer = zemUI::cNativeAuthenticationDialogRunner().run(question);
        ASSERT_NE(dialogWindow, nullptr) << "no dialog had the focus";
        EXPECT_FALSE(host::isWindow(dialogWindow)) << "the dialog is gone once answered";
        EXPECT_EQ(answer.accepted, row.accepted);
        EXPECT_EQ(answer.username, zemCore::cString(row.username));
        EXPECT_EQ(answer.password, zemCore::cString(row.password));
    }
}

// The question's position is the dialog's top-left corner, its own width
// kept; the pane waits while it is up, and Escape answers no credentials
// even with both fields filled.
TEST_F(cNativeAuthenticationDialogRunnerTest, PlacesTheDialogAndEscapeAnswersNoCredentials) {
    question.position = zemMath::Point2<int>(150, 40);
    typeWhenShown(u"anna", u"secret", u"\x1b");
    const zemUI::sAuthenticationAnswer answer = zemUI::cNativeAuthenticationDialogRunner().run(question);
    ASSERT_NE(dialogWindow, nullptr) << "no dialog had the focus";
    EXPECT_FALSE(paneEnabledWhileUp) << "the pane waits for the answer";
    EXPECT_TRUE(host::isWindowEnabled(pane));
    EXPECT_FALSE(host::isWindow(dialogWindow)) << "the dialog is gone once answered";
    EXPECT_FALSE(answer.accepted);
    EXPECT_TRUE(answer.username.isEmpty());
    EXPECT_TRUE(answer.password.isEmpty());
    EXPECT_EQ(dialogRect.left, 150);
    EXPECT_EQ(dialogRect.top, 40);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 400);
}

}  // namespace
