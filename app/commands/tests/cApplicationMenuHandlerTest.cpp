/*
 * Tests the handler that ties application-level menu items to the property store, the desktop's
 * document opener, the lesson pane and the running application. The first fixture publishes the
 * menus in the store but leaves making the handler and the UI manager to each test, because the
 * handler joins some items only once the UI manager is there. Effects are read back from item
 * marks, stored properties, recorded addresses and a text file written by an opener script. The
 * last test needs the process-wide application object, so it builds its own setup in a child
 * process and reports through the exit code.
 */
#include "app/commands/cApplicationMenuHandler.h"
#include "app/commands/cColorMenu.h"
#include "app/commands/cMenuManager.h"
#include "app/commands/tests/MenuTestParts.h"
#include "app/commands/tests/MenuTestSupport.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cLumivor.h"
#include "app/core/cToolManager.h"
#include "app/core/tests/UIManagerTestSupport.h"

#include "state/cUndoManager.h"
#include "volume/cDatasetManager.h"
#include "ui/cUIApplication.h"
#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cTextToggleMenuItem.h"
#include "core/cExceptionBase.h"
#include "core/cNativeApplication.h"
#include "core/text/LocalizedString.h"
#include "io/cURI.h"
#include "host/process/process.h"
#include "host/window/messages.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lumivor::KVRProperty;
using zemCore::cString;
using HandlerColour = zemMath::Color3<float>;

// The recording parts, keeping the addresses the lesson pane is asked to open.
class cHandlerTestParts : public LumivorTest::cRecordingApplicationParts {
public:
    // Nothing is shown; the address is kept as plain text so that a test can compare and cut it
    // with string functions.
    void openURL(Lumivor::cLessonView&, const zemIO::cURI& address) override {
        opened.push_back(address.toString().toStdString());
    }
    std::vector<std::string> opened;
};

// The real menu manager (with "Fullscreen") and the tool manager published
// over the UI manager fixture's store; the UI manager only when a test makes
// it. The desktop's opener is a script that appends each document it is
// given to a file.
class cApplicationMenuHandlerTest : public LumivorTest::cUIManagerFixture {
protected:
    // No handler is made here, so a test can still set properties that the handler should find
    // when it starts, as the background colour test does.
    void SetUp() override {
        Lumivor::installApplicationParts(handlerParts);
        // These values are in the store before the menu manager is constructed, so its constructor
        // can already see them.
        store().setValue(KVRProperty::BackgroundColorChoices, Lumivor::makeBackgroundColorChoices());
        store().setValue(KVRProperty::Fullscreen, true);
        store().setValue(KVRProperty::DisableHideCheck, true);
        menus = std::make_shared<Lumivor::cMenuManager>();
        store().setValue(KVRProperty::MenuManager, menus);
        store().setValue(KVRProperty::ToolManager, std::make_shared<Lumivor::cToolManager>());

        ASSERT_TRUE(folder.isValid());
        const std::string script = folder / "opener.sh";
        // The stream is a temporary that closes at the end of the statement; the system may refuse
        // to run a script that is still open for writing. The script appends with >>, so each
        // opened document adds a line and none replaces an earlier one.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder / "opened.txt") << "'\n";
        // A file made through a stream has no execute permission, and without it the script could
        // not be started as a program.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The opener is a process-wide setting, so the former one is kept and TearDown puts it
        // back.
        previousOpener = host::setDocumentOpener(script);
    }
    void TearDown() override {
        host::setDocumentOpener(previousOpener);
        handler.reset();
    }

    // Items are found by a fixed key, not by the text they show. "Show Labels" finds its item even
    // while the item reads "Hide &Labels".
    std::shared_ptr<zemUI::cMenuItem> item(const char16_t* key) const { return menus->getMenuItem(cString(key)); }
    void makeHandler() { handler = std::make_shared<Lumivor::cApplicationMenuHandler>(); }

    // The documents the opener got, once it has got count of them or the
    // guard has passed.
    std::vector<std::string> openedDocuments(std::size_t count) {
        std::vector<std::string> lines;
        // The script runs as a process of its own, so its line may arrive well after perform() has
        // returned. The 20 seconds are used up only when too few documents come.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            // Each pass reads the file again from its start, so the lines of the pass before must
            // go or they would be counted twice. A file that does not exist yet simply gives no
            // lines.
            lines.clear();
            std::ifstream in(folder / "opened.txt");
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            // Surplus lines are returned too, and a timeout returns what has come so far. The
            // caller must therefore check the size itself.
            if (lines.size() >= count || std::chrono::steady_clock::now() >= deadline) return lines;
            host::waitMessage(std::chrono::milliseconds(2));
        }
    }

    std::shared_ptr<cHandlerTestParts> handlerParts = std::make_shared<cHandlerTestParts>();
    std::shared_ptr<Lumivor::cMenuManager> menus;
    std::shared_ptr<Lumivor::cApplicationMenuHandler> handler;
    lumivorTesting::cScratchFolder folder;
    std::string previousOpener;
};

// The handler comes first and the UI manager later. Show Labels must work at once, while
// Fullscreen has no listener until make(), after which the same handler joins it without being
// made again.
TEST_F(cApplicationMenuHandlerTest, JoinsTheMenusAtOnceAndFullscreenWhenTheUIManagerIsPublished) {
    makeHandler();
    const auto fullscreen = item(u"Fullscreen");
    EXPECT_FALSE(fullscreen->checkedChanged.hasListeners());
    ASSERT_TRUE(item(u"Show Labels")->perform());
    EXPECT_TRUE(store().getBool(KVRProperty::ShowLabels)) << "joined before the UI manager";

    make();
    ASSERT_TRUE(fullscreen->checkedChanged.hasListeners());
    // The item takes its mark from the new UI manager, which is not in full screen, although
    // KVRProperty::Fullscreen is true in the store.
    EXPECT_FALSE(fullscreen->isChecked());
    ASSERT_TRUE(fullscreen->perform());
    EXPECT_TRUE(manager->isFullscreen());
    ASSERT_TRUE(fullscreen->perform());
    EXPECT_FALSE(manager->isFullscreen());
}

TEST_F(cApplicationMenuHandlerTest, ShowLabelsFollowsPropertyFifteenBothWays) {
    const struct {
        const char* name;
        std::optional<bool> shown;
        bool marked;
        const char* label;
    } starts[] = {
        {"shown", true, true, "Hide &Labels"},
        {"hidden", false, false, "Show &Labels"},
        {"unset", std::nullopt, false, "Show &Labels"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        // The former handler must end before the property and the mark are reset, or it would
        // follow those changes and disturb the next start.
        handler.reset();
        store().remove(KVRProperty::ShowLabels);
        if (start.shown) store().setValue(KVRProperty::ShowLabels, *start.shown);
        // Clears what the former pass left, so the mark of the "shown" start can only come from
        // the new handler.
        item(u"Show Labels")->setChecked(false);
        makeHandler();
        EXPECT_EQ(item(u"Show Labels")->isChecked(), start.marked);
        // The text names what choosing the item would do next, so a marked item offers to hide the
        // labels. The & marks the mnemonic letter.
        EXPECT_EQ(item(u"Show Labels")->getText().toStdString(), start.label);
    }

    // From the unset start: choosing marks it and shows the labels, and
    // hiding them elsewhere takes the mark away.
    ASSERT_TRUE(item(u"Show Labels")->perform());
    EXPECT_TRUE(store().getBool(KVRProperty::ShowLabels));
    EXPECT_EQ(item(u"Show Labels")->getText().toStdString(), "Hide &Labels");
    store().setValue(KVRProperty::ShowLabels, false);
    EXPECT_FALSE(item(u"Show Labels")->isChecked());
    EXPECT_EQ(item(u"Show Labels")->getText().toStdString(), "Show &Labels");
}

TEST_F(cApplicationMenuHandlerTest, TheBackgroundColourFollowsPropertyTwentyTwoBothWays) {
    const auto list = Lumivor::makeBackgroundColorChoices();
    // Set before the handler exists, to show that it reads the present value and does not merely
    // wait for a change. Index 4 is Blue in the default list, 5 is Green and 2 is Light Gray.
    store().setValue(KVRProperty::BackgroundColor, list[4].first);
    makeHandler();
    const auto& items = menus->getColorMenu()->getItems();
    EXPECT_TRUE(items[4]->isChecked()) << "marked from the property at once";

    ASSERT_TRUE(items[5]->perform());
    // any_cast needs the exact stored type: if the handler stored anything but a Color3<float>,
    // this would throw instead of comparing unequal.
    EXPECT_EQ(std::any_cast<HandlerColour>(store().valueSlot(KVRProperty::BackgroundColor)), list[5].first);
    store().setValue(KVRProperty::BackgroundColor, list[2].first);
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[5]->isChecked());
    // A colour of the command line or a bookmark that the menu does not list.
    store().setValue(KVRProperty::BackgroundColor, HandlerColour(0.25f, 0.5f, 0.75f));
    // No entry equals (0.25, 0.5, 0.75), so the mark stays on Light Gray, the last listed colour,
    // instead of being cleared.
    EXPECT_TRUE(items[2]->isChecked());
}

TEST_F(cApplicationMenuHandlerTest, HelpAndTheWebSiteOpenTheirAddressesInTheBrowser) {
    makeHandler();
    // One at a time: two openers at once may write in either order.
    ASSERT_TRUE(item(u"Help")->perform());
    // Waiting for the first line before choosing the second item fixes the order that opened[0]
    // and opened[1] rely on below.
    ASSERT_EQ(openedDocuments(1).size(), 1u);
    ASSERT_TRUE(item(u"Korvane Website")->perform());
    const auto opened = openedDocuments(2);
    ASSERT_EQ(opened.size(), 2u);
    // The expected support page passes through cURI as well, so both sides have the same written
    // form; the home page is compared as it stands.
    EXPECT_EQ(opened[0], zemIO::cURI(cString(LUMIVOR_TEST_SUPPORT_PAGE), false).toString().toStdString());
    EXPECT_EQ(opened[1], LUMIVOR_TEST_HOME_PAGE);
}

TEST_F(cApplicationMenuHandlerTest, AcknowledgmentsOpenTheFileBesideTheProgramInTheLessonPane) {
    makeHandler();
    // Choosing the item still counts as performed when there is no UI manager; only the lesson
    // pane gets nothing.
    ASSERT_TRUE(item(u"Acknowledgments")->perform());
    EXPECT_TRUE(handlerParts->opened.empty()) << "no lesson pane without the UI manager";
    make();
    ASSERT_TRUE(item(u"Acknowledgments")->perform());
    ASSERT_EQ(handlerParts->opened.size(), 1u);
    const std::string& address = handlerParts->opened[0];
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(address.rfind("file://", 0), 0u) << address;
    const std::string name = "/Acknowledgments.html";
    EXPECT_EQ(address.substr(address.size() - name.size()), name);
    EXPECT_TRUE(std::filesystem::exists(address.substr(7))) << "installed beside the test program";
}

TEST_F(cApplicationMenuHandlerTest, AnEndedHandlerLeavesItsItemsAndTheStore) {
    makeHandler();
    handler.reset();
    ASSERT_TRUE(item(u"Help")->perform());
    ASSERT_TRUE(item(u"Korvane Website")->perform());
    // The item still toggles its own mark from off to on, but nobody carries that to the property
    // or back.
    ASSERT_TRUE(item(u"Show Labels")->perform());
    store().setValue(KVRProperty::ShowLabels, false);
    EXPECT_TRUE(item(u"Show Labels")->isChecked()) << "the property no longer moves the mark";

    // Only a living handler's Help reaches the opener.
    makeHandler();
    ASSERT_TRUE(item(u"Help")->perform());
    // Had the ended handler still served Help or the web site above, their lines would be in the
    // same file and the count could exceed one.
    const auto opened = openedDocuments(1);
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace

namespace LumivorTest {
namespace {

// The product's application as the UI classes make it, one per process.
class cMenuTestApplication : public Lumivor::cLumivor, public zemUI::cUIApplication {
public:
    bool confirmAgreement() override { return true; }
    void setWindowsDisplayable(bool) override {}
    void setWindowsShown(bool) override {}
    std::int32_t exitStatus() const override { return 0; }
};

// Counts the updater's checks with its own questions.
class cMenuTestNative : public zemCore::cNativeApplication {
public:
    using zemCore::cNativeApplication::cNativeApplication;
    void checkForUpdatesWithUI() override { ++checks; }
    int checks = 0;
};

// A state that counts how often it is applied, and the application answers
// that give it as every dataset's initial view.
class cCountedState : public cStateOnItsWay {
public:
    // The completion runs before apply returns, so the test can check the result straight after
    // perform(). It may be empty, and calling an empty std::function throws.
    void apply(bool, std::function<void()> completion) override {
        ++applied;
        if (completion) completion();
    }
    int applied = 0;
};
class cCountedStateApplication : public cQuietApplicationInterface {
public:
    std::shared_ptr<Lumivor::cStateInterface> initialStateOf(Lumivor::cLumivorDataset&) override { return state; }
    std::shared_ptr<cCountedState> state = std::make_shared<cCountedState>();
};

// The UI manager fixture as a plain object, made by hand inside the child process. The empty
// TestBody makes the class concrete, and the using lines open protected members to the test;
// GoogleTest does not run SetUp or TearDown on it.
class cMenuApplicationSetup : public cUIManagerFixture {
public:
    void TestBody() override {}
    using cUIManagerFixture::make;
    using cUIManagerFixture::parts;
    using cUIManagerFixture::store;
    using cUIManagerFixture::window;
    using cUIManagerFixture::manager;
};

// The commands that need the running application: the updater, the exit,
// the main window's full screen and the factory view. The application is
// made once per process, so the checks run in a child of their own.
TEST(cApplicationMenuHandlerApplicationTest, UpdatesExitFullScreenAndTheFactoryViewActOnTheApplication) {
    // Returns the names of the checks that did not hold, one per line. Expectations failing inside
    // the child would not count in the parent process, so text and an exit code carry the result
    // out.
    const auto run = []() -> std::string {
        // The factory must be in place before the first call of instance() below, which hands out
        // the application it makes.
        zemCore::cApplication::setFactory([] { return std::make_unique<cMenuTestApplication>(); });
        auto madeNative = std::make_unique<cMenuTestNative>(std::vector<cString>{cString("lumivor")});
        // Taken before the pointer is moved: the move passes on ownership but leaves the object
        // where it is, so the counter stays readable.
        cMenuTestNative& native = *madeNative;
        zemCore::cNativeApplicationBase::setInstance(std::move(madeNative));
        auto& application = dynamic_cast<cMenuTestApplication&>(*zemCore::cApplication::instance());
        cMenuApplicationSetup setup;
        const auto parts = std::make_shared<cMenuTestParts>();
        setup.parts = parts;
        Lumivor::installApplicationParts(parts);
        application.setMainWindow(setup.window, false);
        application.setUpdaterEnabled(true);
        setup.store().setValue(KVRProperty::BackgroundColorChoices, Lumivor::makeBackgroundColorChoices());
        setup.store().setValue(KVRProperty::Fullscreen, true);

        std::string failures;
        const auto expect = [&](const std::string& what, bool held) {
            if (!held) failures += what + "\n";
        };
        const auto menus = parts->makeMenuManager();
        setup.store().setValue(KVRProperty::MenuManager, menus);
        // Made before the UI manager, so the handler has to join the Fullscreen item later, when
        // setup.make() runs.
        const auto handler = parts->makeMenuHandler();
        setup.make();
        // As the application publishes its UI manager, which is also the
        // state coordinator that undo follows.
        setup.store().setValue(KVRProperty::StateCoordinator,
                               std::static_pointer_cast<Lumivor::cApplicationStateCoordinator>(setup.manager));
        Lumivor::installStateServices(std::make_shared<Lumivor::cApplicationStateServices>(setup.store()));
        auto undo = std::make_shared<Lumivor::cUndoManager>();
        // Recording is on from here, so an empty history further down means that no step was made.
        undo->resumeRecording();
        setup.store().setValue(KVRProperty::UndoManager, undo);
        const auto item = [&](const char16_t* key) { return parts->getMenuItem(*menus, cString(key)); };

        expect("the seam's bar and clipboard controller", parts->getMenuBar(*menus) == menus->getMenuBar() &&
                                                              parts->getEditClipboardController(*menus) &&
                                                              parts->getEditClipboardController(*menus) ==
                                                                  menus->getClipboardMenuController());
        // Submenus are found by their shown text, mnemonic included. A null result is caught by
        // the check of help before describeMenu dereferences it.
        const auto help = menus::findSubmenu(*menus->getMenuBar(), "&Help");
        expect("the Help menu with the updater",
               help && menus::describeMenu(*help) ==
                           std::vector<std::string>{"Lumivor &Help\tCtrl+?", "-", "Check for Updates...", "-",
                                                    "&Korvane Website", "-", "&Acknowledgments", "-",
                                                    "About Lumivor"});

        item(u"Check for Updates")->perform();
        expect("one check", native.checks == 1);
        application.setUpdaterEnabled(false);
        item(u"Check for Updates")->perform();
        expect("no check with the updater off", native.checks == 1);

        int exits = 0;
        application.exitRequested.addListener(1, [&] { ++exits; });
        // Writing 1 into the answer refuses the exit, so exitRequested must not fire and exits
        // stays 0. Once this listener is removed, the same item brings exits to 1, and the run
        // simply goes on.
        application.exitQuery.addListener(1, [](int& answer) { answer = 1; });
        item(u"Exit")->perform();
        expect("a refused exit keeps running", exits == 0);
        application.exitQuery.removeListener(1);
        item(u"Exit")->perform();
        expect("an allowed exit", exits == 1);

        // Counts the window's own changes: marking the item in answer to the window must not
        // switch the window again, which would make this 2.
        int windowChanges = 0;
        setup.window->fullScreenChanged.addListener(1, [&](bool) { ++windowChanges; });
        setup.window->setFullScreen(true);
        expect("full screen by other means marks Fullscreen", item(u"Fullscreen")->isChecked());
        expect("and changes nothing further", windowChanges == 1 && setup.manager->isFullscreen());
        setup.window->setFullScreen(false);
        expect("leaving it unmarks Fullscreen", !item(u"Fullscreen")->isChecked());

        // No dataset: nothing is restored and no undo step is made.
        item(u"Restore Factory State")->perform();
        // The command above ran before this manager was set, and the next one meets a manager that
        // holds no dataset. The history is checked once for both.
        auto datasets = std::make_shared<Lumivor::cDatasetManager>();
        application.setDatasetManager(datasets);
        item(u"Restore Factory State")->perform();
        expect("no undo step without a dataset", undo->getHistory().empty());

        const auto answers = std::make_shared<cCountedStateApplication>();
        Lumivor::installApplicationInterface(answers);
        cViewsTestDataset files;
        files.dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
        datasets->insertDataset(files.dataset, 0);
        datasets->setActiveDataset(files.dataset);
        // Making the dataset active may itself have applied a state or recorded a step, so both
        // counts start anew and show only what the command does.
        undo->clear();
        answers->state->applied = 0;
        item(u"Restore Factory State")->perform();
        expect("the first dataset's initial view applied once", answers->state->applied == 1);
        expect("the active dataset", datasets->getActiveDataset() == files.dataset);
        // The label is compared with the localized string and not with fixed words, so the check
        // holds in whichever language is current.
        expect("one undo step", undo->getHistory().size() == 1 &&
                                    undo->getUndoLabel() == zemCore::getLocalizedString(761));
        Lumivor::installApplicationInterface(std::make_shared<cQuietApplicationInterface>());
        // Undo leaves before the UI manager it follows.
        setup.store().remove(KVRProperty::UndoManager);
        // The store and this variable both hold the undo manager, so both must let go for it to
        // end while the UI manager still lives.
        undo.reset();
        Lumivor::installStateServices(nullptr);
        return failures;
    };
    // This style runs the test program again for the child instead of only forking, so the child
    // does not inherit the threads and objects that earlier tests left in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string failures;
            try {
                // Known exceptions become failure text, so the child still prints the reason and
                // leaves with code 1.
                failures = run();
            } catch (const zemCore::cExceptionBase& failure) {
                failures = "threw " + failure.message.toStdString();
            } catch (const char* failure) {
                failures = std::string("threw ") + failure;
            }
            std::fputs(failures.c_str(), stderr);
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace LumivorTest
