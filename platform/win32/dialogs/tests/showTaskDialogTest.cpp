#include "platform/win32/dialogs/showTaskDialog.h"

#include "platform/win32/installNativePeers.h"

#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/widgets/cLabel.h"
#include "ui/windows/cFrame.h"

#include "system/cTimer.h"

#include "core/testing/LocaleTestSupport.h"

#include "testing/MainLoopTestSupport.h"

#include "host/gdi/controls/standardControls.h"
#include "host/system/sysinfo.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using namespace std::chrono_literals;
using Buttons = std::vector<host::sShownTaskDialogButton>;

// The questions go to the headless display's scripted answers, in English,
// for a user who is no administrator unless a test says otherwise; timers
// tick on the main thread as in the program.
class showTaskDialogTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        installNativePeers();
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        mSavedAdmin = host::setUserIsAdmin(false);
    }
    void TearDown() override {
        host::setUserIsAdmin(mSavedAdmin);
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        cLocaleFixture::TearDown();
    }

    static std::shared_ptr<cOptionPaneOptions> question(QuestionOptionSet optionSet, QuestionMessageType type = 0) {
        return std::make_shared<cOptionPaneOptions>(nullptr, u"Save the changes?", u"Bookmarks", optionSet, type);
    }

    host::cHeadlessDisplay display;

private:
    std::optional<bool> mSavedAdmin;
};

struct sOptionSetCase {
    QuestionOptionSet optionSet;
    Buttons buttons;  // custom ones with the program's texts, then the common ones
    int defaultButton;
};

TEST_F(showTaskDialogTest, EachOptionSetOffersItsButtonsAndMapsEachToItsAnswer) {
    const Buttons none;
    const sOptionSetCase cases[] = {
        {1, {{6, u"Yes"}}, 6},
        {2, {{6, u"Yes"}, {7, u"No"}}, 6},
        {3, {{6, u"Yes"}, {7, u"No"}, {2, u"Cancel"}}, 6},
        {4, {{1, u"OK"}}, 1},
        {5, {{1, u"OK"}, {2, u"Cancel"}}, 1},
        {6, {{4, u"Retry"}, {2, u"Cancel"}}, 4},
        {7, {{1234, u"Have Disk..."}, {1, u"OK"}, {2, u"Cancel"}}, 1},
        {8, {{1234, u"Have Disk..."}, {4, u"Retry"}, {2, u"Cancel"}}, 4},
        {9, {{1235, u"Ignore"}, {1, u"OK"}}, 1},
        {10, {{1236, u"Save"}, {1237, u"Don't Save"}, {2, u"Cancel"}}, 1236},
        {11, {{1236, u"Save..."}, {1237, u"Don't Save"}, {2, u"Cancel"}}, 1236},
        {12, {{1238, u"Delete"}, {1239, u"Don't Delete"}, {2, u"Cancel"}}, 1238},
        {13, {{1238, u"Delete"}, {2, u"Cancel"}}, 1238},
        // No Cancel and no default: the dialog's first button is.
        {14, {{1240, u"Keep Both"}, {1241, u"Stop"}, {1242, u"Replace"}}, 0},
        {15, {{1240, u"Keep Both"}, {1242, u"Replace"}, {2, u"Cancel"}}, 1240},
        {0, none, 0},
        {16, none, 0},
    };
    // The answer of each button: "Save" counts as Yes, "Don't Save" as No.
    const auto answerOf = [](int button) -> UserOption {
        switch (button) {
            case 1: return 4;
            case 2: return 3;
            case 4: return 5;
            case 6: case 1236: return 1;
            case 7: case 1237: return 2;
            case 1234: return 6;
            case 1235: return 7;
            default: return button >= 1238 && button <= 1242 ? button - 1228 : 0;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.optionSet);
        std::vector<int> pressed;
        for (const auto& button : c.buttons) pressed.push_back(button.id);
        pressed.push_back(99);  // no button of any dialog
        for (const int button : pressed) {
            SCOPED_TRACE(button);
            const std::size_t before = display.shownTaskDialogs().size();
            display.answerTaskDialog({button});
            EXPECT_EQ(showTaskDialog(question(c.optionSet)), answerOf(button));
            const auto shown = display.shownTaskDialogs();
            ASSERT_EQ(shown.size(), before + 1);
            EXPECT_EQ(shown.back().buttons, c.buttons);
            EXPECT_EQ(shown.back().defaultButton, c.defaultButton);
        }
    }
    EXPECT_EQ(answerOf(1242), kUserOptionReplace);
}

TEST_F(showTaskDialogTest, ShowsTitleMessageAndTheIconOfTheMessageType) {
    const std::uint16_t icons[] = {0, host::TD_ERROR_ICON, host::TD_INFORMATION_ICON, host::TD_WARNING_ICON,
                                   host::IDI_QUESTION, 0};
    for (QuestionMessageType type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        display.answerTaskDialog({host::IDOK});
        EXPECT_EQ(showTaskDialog(question(4, type)), kUserOptionOK);
        const auto shown = display.shownTaskDialogs().back();
        EXPECT_EQ(shown.icon, icons[type]);
        EXPECT_EQ(shown.title, u"Bookmarks");
        EXPECT_EQ(shown.content, u"Save the changes?");
        EXPECT_EQ(shown.owner, nullptr) << "no owner: the desktop's";
    }
    // The custom texts come in the current language.
    setCurrentCode(u"ja");
    display.answerTaskDialog({1237});
    EXPECT_EQ(showTaskDialog(question(10)), kUserOptionNo);
    EXPECT_EQ(display.shownTaskDialogs().back().buttons.front().text, u"保存");
}

TEST_F(showTaskDialogTest, ShieldGoesOnTheElevatedButtonForUsersWhoAreNoAdministrators) {
    struct sCase {
        const char* name;
        bool admin;
        UserOption elevated;
        int shield;
    };
    const sCase cases[] = {{"yes", false, kUserOptionYes, host::IDYES},
                           {"no", false, kUserOptionNo, host::IDNO},
                           {"administrator", true, kUserOptionYes, 0},
                           {"none", false, kUserOptionNone, 0},
                           {"noSuchAnswer", false, 8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::setUserIsAdmin(c.admin);
        auto asked = question(3, 4);
        asked->setElevatedButton(c.elevated);
        display.answerTaskDialog({host::IDYES});
        EXPECT_EQ(showTaskDialog(asked), kUserOptionYes);
        EXPECT_EQ(display.shownTaskDialogs().back().shieldButton, c.shield);
    }
}

TEST_F(showTaskDialogTest, CheckBoxStateGoesBackIntoTheRecordEvenOnCancel) {
    auto asked = question(10, 3);
    asked->setVerificationText(u"Do not ask again");
    asked->setVerificationChecked(true);
    display.answerTaskDialog({host::IDCANCEL, false});
    EXPECT_EQ(showTaskDialog(asked), kUserOptionCancel);
    EXPECT_FALSE(asked->isVerificationChecked());
    auto shown = display.shownTaskDialogs().back();
    EXPECT_EQ(shown.verificationText, u"Do not ask again");
    EXPECT_TRUE(shown.verificationChecked) << "shown checked at first";

    // Without a text there is no box, and nothing is shown checked.
    auto plain = question(4);
    plain->setVerificationChecked(true);
    display.answerTaskDialog({host::IDOK});
    EXPECT_EQ(showTaskDialog(plain), kUserOptionOK);
    shown = display.shownTaskDialogs().back();
    EXPECT_TRUE(shown.verificationText.empty());
    EXPECT_FALSE(shown.verificationChecked);

    // A dialog that cannot be shown answers 0 and leaves the box alone.
    asked->setVerificationChecked(true);
    display.answerTaskDialog({host::IDOK, false, static_cast<host::HRESULT>(0x80004005u)});
    EXPECT_EQ(showTaskDialog(asked), kUserOptionNone);
    EXPECT_TRUE(asked->isVerificationChecked());
    EXPECT_EQ(showTaskDialog(nullptr), kUserOptionNone);
}

// In a process of its own, where nothing registered the standard controls
// yet: a task dialog that comes first leaves them their classes.
TEST_F(showTaskDialogTest, ADialogShownFirstLeavesTheStandardControlsTheirClasses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            display.answerTaskDialog({host::IDOK});
            const bool shown = showTaskDialog(question(4)) == kUserOptionOK;
            std::_Exit(shown && host::registerStandardControls() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(showTaskDialogTest, OwnerWindowIsTheNearestOneUpTheTree) {
    auto frame = cFrame::create(u"Owner");
    frame->setBounds({0, 0, 300, 200});
    auto label = std::make_shared<cLabel>(u"Pins");
    frame->insertComponent(label, cContainer::kAppend);
    frame->setDisplayable(true);
    auto hidden = std::make_shared<cLabel>(u"Not yet shown");
    frame->insertComponent(hidden, cContainer::kAppend);
    hidden->setDisplayable(false);
    ASSERT_NE(label->getNativeHandle(), nullptr);
    ASSERT_EQ(hidden->getNativeHandle(), nullptr);

    struct sCase {
        const char* name;
        std::shared_ptr<cComponent> owner;
        host::HWND window;
    };
    const sCase cases[] = {{"frame", frame, frame->getNativeHandle()},
                           {"label", label, label->getNativeHandle()},
                           {"labelWithoutWindow", hidden, frame->getNativeHandle()},
                           {"notInATree", std::make_shared<cLabel>(u"Alone"), nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto asked = question(4);
        asked->setOwner(c.owner);
        display.answerTaskDialog({host::IDOK});
        EXPECT_EQ(showTaskDialog(asked), kUserOptionOK);
        EXPECT_EQ(display.shownTaskDialogs().back().owner, c.window);
    }
    frame->setDisplayable(false);
}

TEST_F(showTaskDialogTest, WithAHandlerTheDialogRunsLaterAndTheRecordLivesUntilThen) {
    std::vector<UserOption> heard;
    auto asked = std::make_shared<cOptionPaneOptions>(nullptr, u"Replace the file?", u"Files", 15, 3,
                                                      [&heard](UserOption answer) { heard.push_back(answer); });
    const std::weak_ptr<cOptionPaneOptions> kept = asked;
    display.answerTaskDialog({1242});
    EXPECT_EQ(showTaskDialog(std::move(asked)), kUserOptionNone);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(display.shownTaskDialogs().empty()) << "not shown inside the call";
    EXPECT_FALSE(kept.expired()) << "the dialog to come keeps the record";
    display.clock().advance(20ms);
    lumivorTesting::handlePendingMessages();
    EXPECT_EQ(heard, std::vector<UserOption>{kUserOptionReplace});
    EXPECT_EQ(display.shownTaskDialogs().size(), 1u);
    EXPECT_TRUE(kept.expired()) << "released once the handler has run";
}

TEST_F(showTaskDialogTest, WorkerThreadAsksThroughTheOptionPaneAndWaits) {
    display.answerTaskDialog({1236, true});
    cOptionPaneOptions asked(nullptr, u"Save the changes?", u"Bookmarks", 10, 4);
    asked.setVerificationText(u"Do not ask again");
    std::atomic<UserOption> answer{-1};
    {
        lumivorTesting::cWorkerThread worker([&] { answer = showOptionPane(asked); });
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return worker.done(); }));
    }
    EXPECT_EQ(answer.load(), kUserOptionYes) << "\"Save\" answers Yes";
    EXPECT_TRUE(asked.isVerificationChecked());
    EXPECT_EQ(display.shownTaskDialogs().size(), 1u);
}

// Posted before the dialog runs, so that its nested loop takes it once the
// window is up: Enter for the default button.
host::cHeadlessDisplay* enteringDisplay = nullptr;
host::LRESULT pressEnterProcedure(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    if (message != host::WM_APP) return host::defWindowProc(window, message, wParam, lParam);
    enteringDisplay->keyDown(host::VK_RETURN);
    enteringDisplay->character(u'\r');
    enteringDisplay->keyUp(host::VK_RETURN);
    return 0;
}

TEST_F(showTaskDialogTest, WithoutAScriptedAnswerTheProgramsOwnWindowAsks) {
    static const bool registered = [] {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"showTaskDialogTestEnter";
        windowClass.lpfnWndProc = &pressEnterProcedure;
        return host::registerClassEx(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    const host::HWND helper =
        host::createWindowEx(0, u"showTaskDialogTestEnter", u"", host::WS_POPUP, 0, 0, 1, 1, nullptr, 0, nullptr);
    ASSERT_NE(helper, nullptr);
    enteringDisplay = &display;
    host::postMessage(helper, host::WM_APP, 0, 0);

    auto asked = question(10, 3);
    asked->setVerificationText(u"Do not ask again");
    asked->setVerificationChecked(true);
    EXPECT_EQ(showTaskDialog(asked), kUserOptionYes) << "Enter presses the default, \"Save\"";
    EXPECT_TRUE(asked->isVerificationChecked());
    EXPECT_TRUE(display.shownTaskDialogs().empty());
    host::destroyWindow(helper);
    enteringDisplay = nullptr;
}

}  // namespace
