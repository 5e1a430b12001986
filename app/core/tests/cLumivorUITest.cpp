/*
 * Runs the desktop application with scripted answers and checks which panes it asks, how they are
 * titled, and what the start-up window does around them. runDesktopCase hands each case an
 * sDesktopWorld: answers are pushed to world.dialog.script before the call that asks, and
 * world.dialog.asked() lists the panes afterwards. A case returns an empty string when all held
 * and otherwise text saying what did not. The first test needs no such world and checks the error
 * class alone.
 */
#include "app/core/cAboutWindow.h"
#include "app/core/cLumivorError.h"
#include "app/core/cLumivorUI.h"
#include "app/core/tests/DesktopTestSupport.h"

#include "ui/cApplicationEvent.h"
#include "ui/overlay/cQuestionOptions.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"

#include "core/cError.h"
#include "core/text/LocalizedString.h"

#include "host/window/monitors.h"

#include <atomic>
#include <sstream>
#include <thread>

namespace Lumivor {
namespace {

using namespace LumivorDesktopTest;

// Expected texts come from the string table, so the checks hold in whichever language is loaded.
// Id 418 is the title the panes get when the question or error names none.
std::string text(std::int32_t id) {
    return zemCore::getLocalizedString(id).toStdString();
}

TEST(cLumivorErrorTest, TakesItsTextsFromTheStringTableAndClonesItsOwnClass) {
    // The third argument is the id of the detail: -1 leaves it empty, as here, and 418 below looks
    // its text up.
    const cLumivorError fromIds(3, 327, -1);
    EXPECT_EQ(fromIds.message(), zemCore::getLocalizedString(327));
    EXPECT_TRUE(fromIds.detail().isEmpty());
    EXPECT_EQ(fromIds.code(), -1);
    const cLumivorError withDetail(1, 386, 418);
    EXPECT_EQ(withDetail.detail(), zemCore::getLocalizedString(418));
    const auto copy = cLumivorError(2, cString(u"m"), cString(u"d")).clone();
    // The class has to survive cloning, because reportError shows a cLumivorError but not a plain
    // cError.
    ASSERT_TRUE(std::dynamic_pointer_cast<cLumivorError>(copy));
    EXPECT_EQ(copy->message(), cString(u"m"));
    EXPECT_EQ(copy->detail(), cString(u"d"));
    EXPECT_EQ(copy->severity(), 2);
}

// The start-up window, hidden while a question is up, comes back by the
// activity state the dataset manager set before asking; the state is 0 for
// the next question.
TEST(cLumivorUITest, AQuestionHidesTheStartupWindowAndTheActivityStateDecidesItsReturn) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        zemUITest::cRecordingPeerScope peers;
        auto& application = world.application();
        application.startInitializer(nullptr);
        const auto window = application.getStartupWindow();
        if (!window) return "no start-up window";
        auto main = std::make_shared<zemUI::cFrame>(cString(u"main"));
        application.setMainWindow(main);
        // State 0 brings the window back even after No. State 1 brings it back after Yes or OK but
        // not after No, and state 2 leaves it hidden even after Yes.
        const struct {
            int state;
            zemUI::UserOption answer;
            bool shownAgain;
        } rows[]{{0, zemUI::kUserOptionNo, true},
                 {1, zemUI::kUserOptionYes, true},
                 {1, zemUI::kUserOptionNo, false},
                 {1, zemUI::kUserOptionOK, true},
                 {2, zemUI::kUserOptionYes, false}};
        std::ostringstream failures;
        for (const auto& row : rows) {
            // A row may leave the window hidden, so it is shown again first; a question brings
            // back only a window that was visible before.
            application.showStartupWindow();
            application.setActivityState(row.state);
            world.dialog.script.push_back({row.answer});
            bool hiddenWhileAsked = false;
            auto question = std::make_shared<zemUI::cQuestionOptions>(cString(u"q"), cString(), 2, 4);
            const auto before = world.dialog.asked().size();
            const zemUI::UserOption answer = application.showQuestion(question);
            hiddenWhileAsked = world.dialog.asked().size() == before + 1;
            if (answer != row.answer) failures << "answer " << answer << "; ";
            if (window->isVisible() != row.shownAgain)
                failures << "state " << row.state << " answer " << row.answer << " shown " << window->isVisible() << "; ";
            if (application.getActivityState() != 0) failures << "state left at " << application.getActivityState() << "; ";
            if (!hiddenWhileAsked) failures << "not asked; ";
        }
        const auto asked = world.dialog.asked();
        if (asked.empty() || asked[0].title != text(418) || !asked[0].owned)
            failures << "not titled with the product over the main window; ";

        // A hidden window stays hidden whatever the state.
        application.hideStartupWindow();
        // The state is 0 again here, which brought the window back in the first row, so it can
        // stay hidden only because it was hidden before the question.
        world.dialog.script.push_back({zemUI::kUserOptionYes});
        application.showQuestion(std::make_shared<zemUI::cQuestionOptions>(cString(u"q"), cString(u"T"), 2, 4));
        if (window->isVisible()) failures << "a hidden window shown; ";
        if (world.dialog.asked().back().title != "T") failures << "own title replaced; ";

        // With a completion the answer goes there and 0 comes back at once.
        zemUI::UserOption heard = -1;
        auto later = std::make_shared<zemUI::cOptionPaneOptions>(nullptr, cString(u"q"), cString(), 2, 4,
                                                                 [&heard](zemUI::UserOption option) { heard = option; });
        later->setVerificationText(cString(u"box"));
        world.dialog.script.push_back({zemUI::kUserOptionNo, true});
        if (application.showQuestion(later) != 0) failures << "a question with a completion answered; ";
        // heard is read straight after the call, so the completion must have run before
        // showQuestion returned.
        if (heard != zemUI::kUserOptionNo) failures << "completion heard " << heard << "; ";
        if (!later->isVerificationChecked()) failures << "the box state not copied back; ";
        return failures.str();
    });
}

// The dataset manager asks on the start-up thread: the pane is shown on the
// main thread while the asking thread waits for its answer.
TEST(cLumivorUITest, AQuestionFromAnotherThreadIsShownOnTheMainThread) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        auto& application = world.application();
        world.dialog.script.push_back({zemUI::kUserOptionYes});
        // Written by the asking thread and polled by the main one. -1 means no answer yet, 1
        // stands for yes and 2 for no.
        std::atomic<zemUI::UserOption> answer{-1};
        std::thread asker([&] {
            answer = application.getCurrentQuestion()->askYesNo(cString(u"go on?"), false) ? 1 : 2;
        });
        // The asking thread is blocked until the main thread has shown the pane, so the main
        // thread has to pump its messages here; joining first would leave each waiting for the
        // other.
        const bool answered = LumivorDesktopTest::pumpUntil([&] { return answer != -1; });
        // Joined before any return, because destroying a std::thread that is still joinable ends
        // the process.
        asker.join();
        if (!answered) return "no answer";
        const auto asked = world.dialog.asked();
        if (asked.size() != 1 || !asked[0].onMainThread) return "not shown on the main thread";
        if (asked[0].optionSet != 2 || asked[0].messageType != 4 || asked[0].title != text(418)) return "not a yes/no question";
        return answer == 1 ? "" : "answer " + std::to_string(answer.load());
    });
}

// The product's errors are shown, titled by their detail and marked by
// their severity; other errors are only logged.
TEST(cLumivorUITest, ShowsTheProductsErrorsAndOnlyLogsOthers) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        zemUITest::cRecordingPeerScope peers;
        auto& application = world.application();
        application.startInitializer(nullptr);
        application.showStartupWindow();
        // A null title stands for the product's own, text(418). The icon follows the severity: 0
        // gives 2, 1 gives 3, and both 2 and 3 give 1. The last row is a plain cError; its icon is
        // not compared, because only four panes are expected.
        const struct {
            std::shared_ptr<zemCore::cError> error;
            const char* title;
            int icon;
        } rows[]{{std::make_shared<cLumivorError>(2, cString(u"broken"), cString(u"Detail")), "Detail", 1},
                 {std::make_shared<cLumivorError>(1, cString(u"careful"), cString()), nullptr, 3},
                 {std::make_shared<cLumivorError>(0, cString(u"note"), cString()), nullptr, 2},
                 {std::make_shared<cLumivorError>(3, cString(u"fatal"), cString()), nullptr, 1},
                 {std::make_shared<zemCore::cError>(2, cString(u"plain")), nullptr, 0}};
        std::ostringstream failures;
        for (const auto& row : rows) application.reportError(row.error);
        const auto asked = world.dialog.asked();
        // Returning here keeps the loop below in range and in step: pane i belongs to row i only
        // if just the plain error was left out.
        if (asked.size() != 4) return "shown " + std::to_string(asked.size());
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const std::string title = rows[i].title ? rows[i].title : text(418);
            if (asked[i].title != title || asked[i].messageType != rows[i].icon || asked[i].message != rows[i].error->message().toStdString())
                failures << "pane " << i << ": " << asked[i].title << " " << asked[i].messageType << "; ";
        }
        if (application.getStartupWindow()->isVisible()) failures << "the start-up window stayed; ";
        return failures.str();
    });
}

TEST(cLumivorUITest, ListsTheMonitorsOnlyForTheExactArgument) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96},
                           host::sMonitorSetup{host::RECT{1920, 0, 3200, 1024}, host::RECT{}, 96}});
        zemUI::cMonitorDescriptor::refreshMonitors();
        auto& application = world.application();
        // The first argument differs only in its capitals and must be passed over; a comparison
        // ignoring case would show two panes.
        application.processOptions({cString(u"--Display-Monitor-Names"), cString(u"--display-monitor-names")}, false);
        const auto asked = world.dialog.asked();
        if (asked.size() != 1) return "shown " + std::to_string(asked.size());
        // One line per monitor, with a line break between them and none after the last.
        if (asked[0].message != "Name: \\\\.\\DISPLAY1\nName: \\\\.\\DISPLAY2") return "text " + asked[0].message;
        if (asked[0].optionSet != 4 || asked[0].messageType != 2 || asked[0].owned || asked[0].title != text(418))
            return "not an information pane without owner";
        return "";
    });
}

// Command lines handed over before the main window exists wait, the newer
// replacing the older, until the start-up task's end is announced.
TEST(cLumivorUITest, HoldsTheLastCommandLineUntilTheMainWindowExists) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        zemUITest::cRecordingPeerScope peers;
        auto& application = world.application();
        // Two answers are ready although one question is expected, so handling both command lines
        // would show up as a count of 2.
        world.dialog.script = {{zemUI::kUserOptionNo}, {zemUI::kUserOptionNo}};
        // Events 1 and 2 carry command lines, and event 0 announces the end of the start-up task.
        application.handleApplicationEvent(zemUI::cApplicationEvent(1, {cString(u"first.kbm")}));
        application.handleApplicationEvent(zemUI::cApplicationEvent(2, {cString(u"second.kbm")}));
        // With no main window this must neither ask nor drop the waiting line, which is still
        // needed below.
        application.handleApplicationEvent(zemUI::cApplicationEvent(0));
        if (!world.dialog.asked().empty()) return "handled without a main window";
        application.setMainWindow(std::make_shared<zemUI::cFrame>(cString(u"main")));
        // Now the waiting line is handled. first.kbm was replaced, so the question names
        // second.kbm. The same event again finds nothing waiting and asks nothing.
        application.handleApplicationEvent(zemUI::cApplicationEvent(0));
        application.handleApplicationEvent(zemUI::cApplicationEvent(0));
        const auto asked = world.dialog.asked();
        const std::string expected = zemCore::getLocalizedString(1005)
                                         .replaceAll(cString(u"<FILENAME>"), cString(u"second.kbm"))
                                         .toStdString();
        if (asked.size() != 1) return "asked " + std::to_string(asked.size());
        return asked[0].message == expected ? "" : asked[0].message;
    });
}

// The link scheme prompt at the end of each start, and from the menu.
TEST(cLumivorUITest, OffersTheLinkSchemeUntilTheUserSaysNotToAskAgain) {
    runDesktopCase({}, [](sDesktopWorld& world) -> std::string {
        auto& application = world.application();
        std::ostringstream failures;
        // No, with "Don't ask again" ticked: no later start asks.
        world.dialog.script.push_back({zemUI::kUserOptionNo, true});
        application.startupCompleted();
        auto asked = world.dialog.asked();
        if (asked.size() != 1 || asked[0].message != text(982) || asked[0].checked || asked[0].optionSet != 2)
            return "the first start did not ask with the box clear";
        // The fallback is true, so a missing preference fails as well: false must really have been
        // written.
        if (zemUtilities::getUserPreferences()->getBool(cString(u"AskToSetDefaultXKVRProtocol"), true))
            failures << "the preference not written false; ";
        application.startupCompleted();
        if (world.dialog.asked().size() != 1) failures << "asked again at the next start; ";

        // The menu asks all the same, the box ticked; Yes registers.
        cPropertyStore::instance().setValue(KVRProperty::MenuManager, world.parts->makeMenuManager());
        world.dialog.script.push_back({zemUI::kUserOptionYes, false});
        world.parts->setDefaultApp->perform();
        asked = world.dialog.asked();
        // The ticked box mirrors the stored preference, false since the first start; the menu asks
        // in spite of it.
        if (asked.size() != 2 || !asked[1].checked) failures << "the menu did not ask with the box ticked; ";
        if (world.native->registrations != std::vector<std::string>{"x-kvr URL:KVR Protocol"})
            failures << "not registered; ";
        // The fallback is false this time, so only a stored true passes. The cleared box has
        // turned asking on again.
        if (!zemUtilities::getUserPreferences()->getBool(cString(u"AskToSetDefaultXKVRProtocol"), false))
            failures << "the cleared box not written; ";

        // The handler already: the start asks nothing.
        application.startupCompleted();
        // The preference allows asking again, so what keeps this start quiet is the registration
        // made through the menu.
        if (world.dialog.asked().size() != 2) failures << "asked though already the handler; ";
        return failures.str();
    });
}

}  // namespace
}  // namespace Lumivor
