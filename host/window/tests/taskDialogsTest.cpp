/*
 * Exercises task dialogs that a headless display answers from a script instead of a user. A test
 * queues answers on the display, calls taskDialogIndirect, then compares the button and check box
 * handed back with what the display recorded as shown. Answers are used up one per dialog, and
 * without a waiting one the call fails. The callback test shares its findings through the global
 * callbackLog, which must be reset before each dialog.
 */
#include "host/window/taskDialogs.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace host;

namespace {

// What the callback heard, for the test that set it.
struct sCallbackLog {
    std::vector<UINT> notifications;
    LONG_PTR data = 0;
    HWND window = nullptr;
    HWND windowOwner = nullptr;
    int shieldFor = 0;  // sent when not 0
    bool unshield = false;
};
// Global, as the callback is a plain function: the test's wishes go in through shieldFor and
// unshield, and the findings come out through the rest.
sCallbackLog callbackLog;

// Runs for each notification and overwrites data, window and windowOwner, so after the dialog the
// log holds what was seen at the last one, TDN_DESTROYED. A shield request is sent again at each
// notification too.
HRESULT recordingCallback(HWND window, UINT notification, WPARAM, LPARAM, LONG_PTR data) {
    callbackLog.notifications.push_back(notification);
    callbackLog.data = data;
    callbackLog.window = window;
    callbackLog.windowOwner = getWindow(window, GW_OWNER);
    if (callbackLog.shieldFor != 0) {
        // The last argument is the state: 1 asks for the shield, 0 takes it back.
        sendMessage(window, TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, static_cast<WPARAM>(callbackLog.shieldFor), 1);
        if (callbackLog.unshield)
            sendMessage(window, TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE,
                        static_cast<WPARAM>(callbackLog.shieldFor), 0);
    }
    return 0;
}

TASKDIALOGCONFIG saveQuestion() {
    TASKDIALOGCONFIG config;
    // The flag starts the check box checked, which is what an answer without a box state hands
    // back.
    config.dwFlags = TDF_SIZE_TO_CONTENT | TDF_VERIFICATION_FLAG_CHECKED;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON | TDCBF_OK_BUTTON | TDCBF_YES_BUTTON;
    config.pszWindowTitle = u"Title";
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = u"Save the changes?";
    config.pButtons = {{1236, u"Save"}, {1237, u"Don't Save"}};
    config.nDefaultButton = 1236;
    config.pszVerificationText = u"Don't ask again";
    return config;
}

TEST(hostTaskDialogTest, ScriptedAnswersGoOutOldestFirstAndEachDialogIsRecorded) {
    cHeadlessDisplay display;
    EXPECT_FALSE(displayShowsTaskDialogs());
    display.answerTaskDialog({1237, false});
    display.answerTaskDialog({IDCANCEL, std::nullopt});
    EXPECT_TRUE(displayShowsTaskDialogs());

    const TASKDIALOGCONFIG config = saveQuestion();
    // -1 is neither a button nor a box state here, so a result left unwritten would show.
    int button = -1;
    BOOL checked = -1;
    EXPECT_EQ(taskDialogIndirect(config, &button, nullptr, &checked), 0);
    EXPECT_EQ(button, 1237);
    EXPECT_EQ(checked, 0);
    // The box's final state, unscripted, is the state it began with.
    EXPECT_EQ(taskDialogIndirect(config, &button, nullptr, &checked), 0);
    EXPECT_EQ(button, IDCANCEL);
    EXPECT_EQ(checked, 1);
    EXPECT_FALSE(displayShowsTaskDialogs());

    const auto shown = display.shownTaskDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, u"Title");
    EXPECT_EQ(shown[0].content, u"Save the changes?");
    EXPECT_EQ(shown[0].icon, TD_WARNING_ICON);
    // Custom buttons first, then the common ones in the display's order.
    const std::vector<sShownTaskDialogButton> buttons = {
        {1236, u"Save"}, {1237, u"Don't Save"}, {IDYES, u"Yes"}, {IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    EXPECT_EQ(shown[0].buttons, buttons);
    EXPECT_EQ(shown[0].defaultButton, 1236);
    EXPECT_EQ(shown[0].verificationText, u"Don't ask again");
    // The record keeps the state the box began with: this dialog's answer was false.
    EXPECT_TRUE(shown[0].verificationChecked);
    EXPECT_EQ(shown[0].shieldButton, 0);
    EXPECT_EQ(shown[0].owner, nullptr);
}

TEST(hostTaskDialogTest, DialogsNoDisplayShowsFailAndLeaveTheResultsAlone) {
    const TASKDIALOGCONFIG config = saveQuestion();
    int button = -1;
    BOOL checked = -1;
    // No display at all.
    EXPECT_FALSE(displayShowsTaskDialogs());
    EXPECT_LT(taskDialogIndirect(config, &button, nullptr, &checked), 0);

    cHeadlessDisplay display;
    // No answer waiting.
    EXPECT_LT(taskDialogIndirect(config, &button, nullptr, &checked), 0);
    // A scripted failure.
    constexpr HRESULT outOfMemory = static_cast<HRESULT>(0x8007000Eu);
    // The cast makes the code negative, hence a failure; the button and box scripted beside it
    // must not reach the caller.
    display.answerTaskDialog({IDOK, true, outOfMemory});
    EXPECT_EQ(taskDialogIndirect(config, &button, nullptr, &checked), outOfMemory);
    EXPECT_EQ(button, -1);
    EXPECT_EQ(checked, -1);
    EXPECT_TRUE(display.shownTaskDialogs().empty());
}

TEST(hostTaskDialogTest, CallbackTalksToTheDialogsOwnedWindow) {
    cHeadlessDisplay display;
    WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"hostTaskDialogTestOwner";
    windowClass.lpfnWndProc = &defWindowProc;
    ASSERT_NE(registerClassEx(windowClass), 0);
    const HWND owner = createWindowEx(0, u"hostTaskDialogTestOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                      nullptr, 0, nullptr);
    ASSERT_NE(owner, nullptr);

    struct sCase {
        const char* name;
        int shieldFor;
        bool unshield;
        int recorded;
    };
    // Asked for and left, the shield is recorded against IDYES; asked for and taken back, it is
    // recorded as 0, the same as never asked.
    const sCase cases[] = {{"none", 0, false, 0}, {"yes", IDYES, false, IDYES}, {"takenBack", IDYES, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounds share the log, and without this the notifications of one would pile onto the
        // next.
        callbackLog = {};
        callbackLog.shieldFor = c.shieldFor;
        callbackLog.unshield = c.unshield;
        TASKDIALOGCONFIG config = saveQuestion();
        config.hwndParent = owner;
        config.pfCallback = &recordingCallback;
        config.lpCallbackData = 5;
        display.answerTaskDialog({IDOK});
        int button = 0;
        EXPECT_EQ(taskDialogIndirect(config, &button, nullptr, nullptr), 0);
        EXPECT_EQ(button, IDOK);
        EXPECT_EQ(callbackLog.notifications, (std::vector<UINT>{TDN_DIALOG_CONSTRUCTED, TDN_CREATED, TDN_DESTROYED}));
        EXPECT_EQ(callbackLog.data, 5);
        EXPECT_EQ(callbackLog.windowOwner, owner);
        EXPECT_FALSE(isWindow(callbackLog.window)) << "the dialog's window goes with the dialog";
        const auto shown = display.shownTaskDialogs();
        ASSERT_FALSE(shown.empty());
        // Rounds share one display, so the newest record is this round's.
        EXPECT_EQ(shown.back().owner, owner);
        EXPECT_EQ(shown.back().shieldButton, c.recorded);
    }
    destroyWindow(owner);
}

TEST(hostTaskDialogTest, EndingTheDisplayForgetsItsAnswers) {
    {
        cHeadlessDisplay display;
        display.answerTaskDialog({IDOK});
    }
    // Answers and records belong to the display object; the answer left unused by the first one
    // must not serve this one.
    cHeadlessDisplay display;
    EXPECT_FALSE(displayShowsTaskDialogs());
    EXPECT_TRUE(display.shownTaskDialogs().empty());
}

}  // namespace
