/*
 * Drives the entry points of the option pane against a scripted task dialog and checks the answer,
 * the record that was shown, the thread it was shown on and what reached the log. The fixture
 * installs the dialog; a question adds an entry to shown and takes the oldest scripted answer, so
 * a test fills the script before it asks and reads shown afterwards. Handlers are called later,
 * from the message loop, so a test that waits for one has to run that loop itself.
 */
#include "ui/overlay/OptionPane.h"

#include "ui/testing/RecordingPeers.h"

#include "system/LogOutputs.h"
#include "system/cTimer.h"

#include "core/cExceptionBase.h"
#include "core/threads/MainThread.h"

#include "testing/MainLoopTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include "io/cUNCPath.h"

#include "host/window/headless/cHeadlessDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using namespace std::chrono_literals;

// A task dialog that answers from a script, oldest answer first, and
// writes the scripted final state of the check box into the record.
struct sScriptedAnswer {
    UserOption answer = kUserOptionNone;
    bool checked = false;
};

// What the dialog saw when it was called. The message and the two flags are taken at that moment,
// while the record is shared and shows changes made to it later.
struct sShownQuestion {
    std::shared_ptr<cOptionPaneOptions> record;
    std::string message;
    bool onMainThread = false;
    bool hadHandler = false;
};

class cOptionPaneTest : public testing::Test {
protected:
    void SetUp() override {
        // Main-thread timers as in the program, on the display's clock.
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        installTaskDialog([this](std::shared_ptr<cOptionPaneOptions> options) {
            // Recorded before the script is looked at, so a question without a scripted answer
            // counts as shown too.
            shown.push_back({options, options->getMessage().utf8(), zemCore::isMainThread(),
                             static_cast<bool>(options->getCompletionHandler())});
            // With the script used up the dialog answers kUserOptionNone and leaves the check box
            // alone. Tests that don't care about the answer rely on this.
            if (script.empty()) return kUserOptionNone;
            const sScriptedAnswer next = script.front();
            script.pop_front();
            options->setVerificationChecked(next.checked);
            return next.answer;
        });
    }
    void TearDown() override {
        // The dialog goes first, so that a question raised while the remaining messages run can't
        // reach the members of this fixture. The timer check stays in place until those messages
        // have been handled.
        installTaskDialog(nullptr);
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
    }

    host::cHeadlessDisplay display;
    std::deque<sScriptedAnswer> script;
    std::vector<sShownQuestion> shown;
};

// Every entry point, called on a worker, shows its question on the main
// thread and makes the worker wait for the answer.
TEST_F(cOptionPaneTest, WorkerThreadWaitsForTheMainThreadsAnswer) {
    cOptionPaneOptions byReference(nullptr, u"Loading failed.", u"Loading", 6, 1);
    auto shared = std::make_shared<cOptionPaneOptions>(nullptr, u"Loading failed.", u"Loading", 6, 1);
    struct sCase {
        const char* name;
        std::function<UserOption()> ask;
    };
    // The first three cases use records of this test, so their check boxes can be read at the end;
    // the last case has its record built inside the call.
    const sCase cases[] = {
        {"byReference", [&] { return showOptionPane(byReference); }},
        {"sharedRecord", [&] { return showOptionPane(shared); }},
        {"onMainThread", [&] { return showOptionPaneOnMainThread(shared); }},
        {"ownRecord", [] { return showOptionPane(nullptr, u"Loading failed.", u"Loading", 6, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        script.push_back({kUserOptionRetry, true});
        // Atomic because the worker writes it while this thread is pumping messages.
        std::atomic<UserOption> answer{-1};
        {
            lumivorTesting::cWorkerThread worker([&] { answer = c.ask(); });
            // The question is shown on this thread, so it must keep handling messages while the
            // worker waits. Just waiting for the worker here would leave both threads waiting for
            // each other.
            ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return worker.done(); }));
        }
        EXPECT_EQ(answer.load(), kUserOptionRetry);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].onMainThread);
        EXPECT_EQ(shown[0].message, "Loading failed.");
    }
    EXPECT_TRUE(byReference.isVerificationChecked()) << "the check box's state comes back to the worker's record";
    EXPECT_TRUE(shared->isVerificationChecked());
}

TEST_F(cOptionPaneTest, ByReferenceShowsACopyAndWritesOnlyTheCheckBoxBack) {
    struct sCase {
        const char* name;
        bool before;
        sScriptedAnswer scripted;
    };
    // The first two cases start from the opposite of the scripted state, so the write back is seen
    // in both directions: false to true, then true to false. The third must stay true.
    const sCase cases[] = {{"ticked", false, {kUserOptionOK, true}},
                           {"unticked", true, {kUserOptionCancel, false}},
                           {"kept", true, {kUserOptionYes, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        script.push_back(c.scripted);
        cOptionPaneOptions question(nullptr, u"Show the pins?", u"Pins", 5, 4);
        question.setVerificationText(u"Do not ask again");
        question.setVerificationChecked(c.before);
        EXPECT_EQ(showOptionPane(question), c.scripted.answer);
        EXPECT_EQ(question.isVerificationChecked(), c.scripted.checked);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].record.get(), &question) << "the dialog gets a copy";
        // The copy carries the text of the check box too, not just the question itself.
        EXPECT_EQ(shown[0].record->getVerificationText(), cString(u"Do not ask again"));
    }
}

TEST_F(cOptionPaneTest, ByReferenceRefusesARecordWithAHandler) {
    cOptionPaneOptions question(nullptr, u"Save?", u"Save", 10, 4, [](UserOption) {});
    try {
        static_cast<void>(showOptionPane(question));
        FAIL() << "a record with a handler was shown by reference";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(std::string(failure.message.utf8()),
                  "Passing cOptionPaneOptions as a reference is not supported when using a completion handler.");
    }
    // The refusal has to come before the dialog is asked, so nothing was shown.
    EXPECT_TRUE(shown.empty());
}

TEST_F(cOptionPaneTest, EntryPointsHandTheirRecordToTheDialog) {
    auto owner = std::make_shared<zemUITest::cTestComponent>();
    script.push_back({kUserOptionNo, false});
    EXPECT_EQ(showOptionPane(owner, u"Keep the changes?", u"Pins", 2, 4), kUserOptionNo);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].record->getOwner(), owner);
    // The two numbers in the call are the option set and then the message type. Using 2 and 4
    // makes a swap of the two visible.
    EXPECT_EQ(shown[0].record->getOptionSet(), 2);
    EXPECT_EQ(shown[0].record->getMessageType(), 4);
    EXPECT_FALSE(shown[0].hadHandler);

    // A shared record is shown itself: its check box changes.
    auto record = std::make_shared<cOptionPaneOptions>(owner, u"Replace?", u"Files", 15, 3);
    script.push_back({kUserOptionKeepBoth, true});
    EXPECT_EQ(showOptionPane(record), kUserOptionKeepBoth);
    // shown is not cleared between the questions of this test, so this one is at index 1 and the
    // next at index 2.
    EXPECT_EQ(shown[1].record, record);
    EXPECT_TRUE(record->isVerificationChecked());

    // With a handler the call returns what the dialog answers at once (0)
    // and leaves the answer to the handler.
    showOptionPane(owner, u"Delete?", u"Files", 13, 3, [](UserOption) {});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[2].hadHandler);

    // A null record is answered with kUserOptionNone without reaching the dialog: the count stays
    // at 3.
    EXPECT_EQ(showOptionPane(std::shared_ptr<cOptionPaneOptions>()), kUserOptionNone);
    EXPECT_EQ(shown.size(), 3u);
}

// Errors and warnings a user is shown reach the log file of "debug-log",
// each once; questions and information do not.
TEST_F(cOptionPaneTest, FailuresShownAreLoggedWithTheirTitle) {
    lumivorTesting::cScratchFolder folder;
    // The slash at the end makes the path name a folder; the log file in it is called ZEMLog.log.
    zemUtilities::installFileLog(zemIO::cUNCPath(zemCore::cString(folder.path() + "/")));
    // The last number, the message type, decides what is logged: types 1 and 3 give a line, types
    // 4 and 2 give none. Two of these four calls therefore reach the file.
    showOptionPane(nullptr, u"The image could not be saved.", u"Lumivor", 4, 1);
    showOptionPane(nullptr, u"Keep the changes?", u"Pins", 2, 4);
    showOptionPane(nullptr, u"The copy is done.", u"Copy", 4, 2);
    auto warning = std::make_shared<cOptionPaneOptions>(nullptr, u"The pack is locked.", u"Bookmarks", 4, 3);
    showOptionPane(warning);
    // An empty location closes the file and takes no line.
    zemUtilities::installFileLog(zemIO::cUNCPath());
    // Opened as binary so that the line ends arrive as stored; text mode on Windows would turn
    // "\r\n" into "\n".
    std::ifstream file(folder.path() + "/ZEMLog.log", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The file starts with the UTF-8 byte order mark, and a line is the title, a colon and the
    // message.
    EXPECT_EQ(text, "\xEF\xBB\xBFLumivor: The image could not be saved.\r\nBookmarks: The pack is locked.\r\n");
}

TEST_F(cOptionPaneTest, WithoutATaskDialogNothingIsShownAndAHandlerStillHears) {
    installTaskDialog(nullptr);
    cOptionPaneOptions question(nullptr, u"Quit?", u"Quit", 2, 4);
    EXPECT_EQ(showOptionPane(question), kUserOptionNone);

    std::vector<UserOption> heard;
    // heard is captured by reference, so the delayed call has to run before this test returns.
    showOptionPane(nullptr, u"Quit?", u"Quit", 2, 4, [&heard](UserOption answer) { heard.push_back(answer); });
    EXPECT_TRUE(heard.empty()) << "the handler hears later, not inside the call";
    // Time moves on first, then the messages are handled, and by then the handler must have heard.
    // Comparing the whole vector also checks that it was called just once.
    display.clock().advance(20ms);
    lumivorTesting::handlePendingMessages();
    EXPECT_EQ(heard, std::vector<UserOption>{kUserOptionNone});
}

}  // namespace
