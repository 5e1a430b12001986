#include "app/core/cInitializer.h"
#include "app/core/cInitializerDesktop.h"

#include "app/core/cApplicationParts.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cLumivor.h"
#include "app/core/cLumivorApplicationInterface.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cScopedPropertyStore.h"
#include "app/core/testing/cQuietStateCoordinator.h"

#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "volume/testing/DatasetFixtureSupport.h"
#include "state/cStateServices.h"
#include "state/cUndoManager.h"

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cStructure.h"

#include "ui/cApplicationEvent.h"
#include "ui/cUIApplication.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/windows/cFrame.h"

#include "canvas/cFont.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"
#include "system/cTimer.h"

#include "io/SpecialFolder.h"
#include "io/cPath.h"

#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cErrorProducer.h"
#include "core/cNativeApplication.h"
#include "core/testing/MessagePump.h"
#include "core/text/LocalizedString.h"
#include "core/text/languageFromCode.h"
#include "core/threads/MainThread.h"

#include "host/window/messages.h"

#include "host/testing/cScopedEnvironment.h"
#include "testing/loopback/cLoopbackServer.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Lumivor {
namespace {

using namespace std::chrono_literals;
using zemCore::cString;

// Upper limit of both waits here: pumpUntil on the main thread and the held agreement on the
// start-up thread. It only bounds a run that has gone wrong; a passing wait ends as soon as its
// condition holds.
constexpr auto kGuard = 20s;

// One log of the whole start, written from the start-up thread and the main
// thread in turn: the parts, the application's hooks and the initializer's
// steps.
class cStartLog {
public:
    // Called from both threads, so the lock guards the vector. The order of the entries is the
    // order in which the threads got the lock, and that is the order the tests compare.
    void add(std::string entry) {
        std::lock_guard held(mLock);
        mEntries.push_back(std::move(entry));
    }
    // Without the launch event, which the UI application hands over once
    // the start-up task has ended, beside the completion.
    std::vector<std::string> entries() {
        // Answers a copy made under the lock, so a caller can walk it while the other thread still
        // adds. Two calls may give different lists: code that compares iterators must take them
        // from one stored copy, as the tests do with their local entries.
        std::lock_guard held(mLock);
        std::vector<std::string> kept;
        for (const auto& entry : mEntries)
            if (entry != "event 0") kept.push_back(entry);
        return kept;
    }

private:
    std::mutex mLock;
    std::vector<std::string> mEntries;
};

// One log per process and nothing here clears it. The cases stay apart because each runs in a
// child process whose log starts empty; two starts within one body would share their entries.
cStartLog& startLog() {
    static cStartLog log;
    return log;
}

// The recording parts with the start's calls in the one log.
class cLoggingParts : public LumivorTest::cRecordingApplicationParts {
public:
    // The bookmarks' states are read through the state services.
    void loadFavorites(cFavoritesManager&) override {
        // A getStateServices that throws counts the same as services of another type: installed
        // stays false and the entry gets a different text. The step comparison of the full run
        // then fails with that text instead of the exception ending the start.
        bool installed = false;
        try {
            installed = dynamic_cast<cApplicationStateServices*>(getStateServices().get()) != nullptr;
        } catch (const zemCore::cExceptionBase&) {
        }
        startLog().add(installed ? "loadFavorites" : "loadFavorites without state services");
    }
    void makeFavoritesReady(cFavoritesManager&) override { startLog().add("makeFavoritesReady"); }
    void requestClassroomList(cClassroomManager&) override { startLog().add("requestClassroomList"); }
};

// A dataset manager whose load adds to the progress it is given and answers
// what the test says.
class cAnsweringDatasetManager : public cDatasetManager {
public:
    explicit cAnsweringDatasetManager(int answer) : mAnswer(answer) {}
    int loadDatasets(std::shared_ptr<zemCore::cProgress> progress) override {
        startLog().add("loadDatasets " + std::to_string(mAnswer));
        // The load's share of the progress bar. The full run stands at 0.35 when the load begins,
        // so this 0.5 brings it to the 0.85 that the progress test expects. The progress may be
        // null, hence the check.
        if (progress) progress->addProgress(0.5f);
        return mAnswer;
    }

private:
    int mAnswer;
};

// The coordinator of a main window that only records the culling.
class cCullingCoordinator : public LumivorTest::cQuietStateCoordinator {
public:
    void setBackfaceCulling(bool on) override { startLog().add(on ? "culling on" : "culling off"); }
};

// The product's application as the UI classes make it, answering the
// agreement as told (optionally once the test lets it) and recording its
// hooks, the arguments handed over after the start, the application events
// and the errors reported.
class cStartupApplication : public cLumivor, public zemUI::cUIApplication {
public:
    // Runs on the start-up thread, which is why it can block here while the main thread keeps
    // pumping. The log entry and agreementAsked come before the wait, so a test can see that the
    // question was reached and act while the thread is held. If release does not come within
    // kGuard the answer is false, the same as a decline, so a stuck test ends in the exit path.
    bool confirmAgreement() override {
        startLog().add("agreement");
        agreementAsked = true;
        if (holdAgreement) {
            std::unique_lock held(mLock);
            if (!mReleased.wait_for(held, kGuard, [this] { return released; })) return false;
        }
        return agree;
    }
    // The flag is set under the lock and stays set, and the wait tests it through its predicate. A
    // release that comes before the wait begins is therefore not lost: the wait returns at once.
    void release() {
        {
            std::lock_guard held(mLock);
            released = true;
        }
        mReleased.notify_all();
    }
    void showStartupWindow() override { startLog().add("showStartupWindow"); }
    void setWindowsDisplayable(bool) override {}
    void setWindowsShown(bool) override {}
    // Records the status instead of ending the process, so the body can go on and read the log.
    // The entry is written before exited is set: a test that waits for exited to leave 0 is sure
    // to find "exit 1" or "exit 2" in the log. Zero stands for "has not exited" in those waits.
    void exit(int status) override {
        startLog().add("exit " + std::to_string(status));
        exited = status;
    }
    void handleApplicationEvent(const zemUI::cApplicationEvent& event) override {
        startLog().add("event " + std::to_string(event.type));
    }
    // Logs the argument at the position and leaves the position where it is, so an option's value
    // would be logged as an argument of its own.
    void handleArgument(std::vector<cString>::const_iterator& position,
                        std::vector<cString>::const_iterator) override {
        startLog().add("argument " + position->toStdString());
    }
    // The entry is "error", the severity, then the message. Tests match either the whole text or
    // just the start, such as "error 2 " or "error 3 ", so the order and the spaces matter.
    void reportError(std::shared_ptr<zemCore::cError> error) override {
        startLog().add("error " + std::to_string(error->severity()) + " " + error->message().toStdString());
    }

    // Atomic because the test body on the main thread and confirmAgreement on the start-up thread
    // both use them. agree and holdAgreement have to be set before startInitializer to be sure of
    // taking effect.
    std::atomic<bool> agree{true};
    std::atomic<bool> holdAgreement{false};
    std::atomic<bool> agreementAsked{false};
    std::atomic<int> exited{0};

private:
    std::mutex mLock;
    std::condition_variable mReleased;
    bool released = false;
};

// The platform steps as the log sees them: the dataset manager answering
// the test's load result, and a main window whose coordinator records the
// culling.
class cRecordingInitializer : public cInitializer {
public:
    cRecordingInitializer(cLumivor& application, int loadResult)
        : cInitializer(application), mLoadResult(loadResult) {
        // The handlers are added in the constructor, before any start, so the first progress step
        // and the first text are caught too. They capture this and append to the vectors without a
        // lock, which is why the vectors are to be read after the run.
        progressEvent.addHandler([this](float value) { progressSteps.push_back(value); });
        textEvent.addHandler([this](const cString& text) { texts.push_back(text); });
    }
    void createDatasetManager() override {
        // By this step the start-up has to have put its own state services and application
        // interface in place of what the case installed. The usual entry is logged only when both
        // have the product's types; otherwise another text takes its place and the step comparison
        // shows it.
        const bool seams = dynamic_cast<cApplicationStateServices*>(getStateServices().get()) &&
                           dynamic_cast<cLumivorApplicationInterface*>(installedApplication().get());
        startLog().add(seams ? "createDatasetManager" : "no state services or application interface");
        // Hands over the manager that answers mLoadResult. The tests use 0 for a load that lets
        // the start go on, and 1, 2 and 5 for loads that end it.
        application().setDatasetManager(std::make_shared<cAnsweringDatasetManager>(mLoadResult));
    }
    void createUndoAndMenus() override { startLog().add("createUndoAndMenus"); }
    void createToolbar() override { startLog().add("createToolbar"); }
    void createMainWindow() override {
        startLog().add("createMainWindow");
        // No window is made, but the application still needs a coordinator: the culling step later
        // in the start goes to it, and this one turns the call into "culling on" or "culling off".
        application().setStateCoordinator(std::make_shared<cCullingCoordinator>());
    }
    // The entry says that the completion was reached, not that it succeeded. The answer is still
    // the base class's, so its own completion work is kept.
    bool afterStart() override {
        startLog().add("afterStart");
        return cInitializer::afterStart();
    }
    void toolManagerCreated() override {
        startLog().add(cPropertyStore::instance().getToolManager(KVRProperty::ToolManager) ? "toolManagerCreated"
                                                                                            : "no tool manager");
    }

    // Read on the main thread once the run has ended.
    std::vector<float> progressSteps;
    std::vector<cString> texts;

private:
    int mLoadResult;
};

// Handles the main thread's messages as the loop does until done answers
// true; false when the guard passed first.
bool pumpUntil(const std::function<bool()>& done) {
    // Handlers run inside this call on the calling thread, so an exception thrown by a message
    // comes out of it. The test of the missing required file relies on that.
    return zemCoreTest::pumpMessagesUntil(done, kGuard);
}

std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& entry : entries) text += entry + "; ";
    return text;
}

// The start-up needs the one application of a process, so each case runs in
// a child process of its own, started afresh: a scratch user folder, the recording parts,
// the product's application made by the factory, and main-thread timers.
// The body answers what differed from what it expected; the child exits 0
// only when that is nothing, and prints it otherwise.
void runStartupCase(const std::vector<const char*>& options,
                    const std::function<std::string(cStartupApplication&)>& body) {
    // A fresh process: the parent may have asked for its application already.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the child starts the test program afresh and runs the same test again up to
    // its own EXPECT_EXIT. Code in a test before runStartupCase thus runs in the parent and in the
    // child. In the tests that loop over rows, the child passes over the earlier calls and
    // executes just the one it was started for, so both processes must make the calls in the same
    // order and number.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern matches whatever the child prints, so the exit code alone decides. The
    // printed outcome is there for the failure message, where the parent shows the child's error
    // output.
    EXPECT_EXIT(
        {
            std::string outcome;
            zemCore::cApplication::setFactory([] { return std::make_unique<cStartupApplication>(); });
            try {
            // The order of these locals matters, since they are destroyed in reverse, also after
            // an exception: the property store's scope ends first, then the environment, and the
            // scratch folder last. All of this happens on leaving the try block, because the _Exit
            // at the end runs no destructors.
            lumivorTesting::cScratchFolder folder;
            cScopedEnvironment environment;
            // Points the user's configuration folder at the scratch folder. It has to come before
            // the preferences are first used, so that a case neither reads nor changes the
            // settings of the person running the tests.
            environment.set("XDG_CONFIG_HOME", folder.path().c_str());
            // Declares the child's current thread the main one. The start-up depends on it:
            // startInitializer called from another thread is refused, as a later test checks.
            zemCore::recordMainThread();
            // The program name comes first, as on a command line, and is handed on like the
            // options. This is why the full run expects "argument lumivor" ahead of "argument
            // -develop".
            std::vector<cString> arguments{cString(u"lumivor")};
            for (const char* option : options) arguments.emplace_back(option);
            zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(arguments));
            zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
            LumivorTest::cScopedPropertyStore scope;
            installApplicationParts(std::make_shared<cLoggingParts>());
            installApplicationInterface(std::make_shared<LumivorTest::cQuietApplicationInterface>());
            // The first use of the instance, made by the factory set above. The cast is to a
            // reference: were the application of another type, it would throw std::bad_cast, which
            // the handler for std::exception turns into a failed outcome.
            auto& application = dynamic_cast<cStartupApplication&>(*zemCore::cApplication::instance());
            application.initialize();
            outcome = body(application);
            } catch (const zemCore::cExceptionBase& failure) {
                outcome = "threw " + failure.message.toStdString();
            } catch (const std::exception& failure) {
                outcome = std::string("threw ") + failure.what();
            }
            std::fprintf(stderr, "%s\n", outcome.c_str());
            std::fflush(stderr);
            std::_Exit(outcome.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The style is a setting of the whole test program, so it is put back for death tests
    // elsewhere.
    GTEST_FLAG_SET(death_test_style, style);
}

// The entries of the log from the first of the names on.
std::vector<std::string> fromFirst(const std::vector<std::string>& entries, const std::string& first) {
    // Matches whole entries, not beginnings. From "a", "b", "c" and the name "b" it gives "b",
    // "c"; a name that is not there gives an empty list, which the pump conditions read as "not
    // reached yet".
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == first) return {entries.begin() + static_cast<long>(i), entries.end()};
    return {};
}

TEST(cInitializerTest, FullRunTakesTheStepsInOrderWithTheirProgressAndCompletes) {
    runStartupCase({"-develop"}, [](cStartupApplication& application) -> std::string {
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        // The start-up window shows the sequence's own progress.
        application.setStartupProgress(std::shared_ptr<zemCore::cProgress>(initializer, initializer.get()));
        std::ostringstream failures;
        // Looked at before the start, so the font has to come from setting up the application and
        // not from one of the start-up steps.
        const auto font = cPropertyStore::instance().getFont(KVRProperty::LabelFont);
        if (!font || font->size() != 14) failures << "no label font of size 14; ";
        // The answer 1 means that the start was accepted; a refused one answers 3. It says nothing
        // yet of how the run ends.
        if (application.startInitializer(initializer) != 1) failures << "not started; ";
        if (!pumpUntil([] { return !fromFirst(startLog().entries(), "afterStart").empty(); }))
            return failures.str() + "the start did not complete: " + joined(startLog().entries());
        // The complete log of a good run, compared as a whole, so an extra, missing or swapped
        // step fails. The culling is off because this case sets neither the option nor the
        // preference. The arguments come last, after the completion.
        const std::vector<std::string> expected{
            "agreement",          "showStartupWindow", "toolManagerCreated", "loadFavorites",
            "createDatasetManager", "createUndoAndMenus", "createToolbar",   "loadDatasets 0",
            "createMainWindow",   "makeFavoritesReady", "culling off",       "afterStart",
            "argument lumivor",   "argument -develop"};
        const auto steps = startLog().entries();
        if (steps != expected) failures << "steps " << joined(steps) << "; ";
        // From the graphics text to the end; the dataset manager's 0.5 lies
        // between 0.35 and 1.
        const std::vector<float> progress{0.05f, 0.10f, 0.15f, 0.25f, 0.35f, 0.85f, 1.0f};
        // The sizes are compared first and the loop stops at the shorter list, so a missing step
        // is reported without reading past the end. The values are compared within 1e-5 because
        // they are sums of floats: 0.35 + 0.5 need not equal 0.85 to the last bit.
        if (initializer->progressSteps.size() != progress.size()) failures << "progress steps; ";
        for (std::size_t i = 0; i < progress.size() && i < initializer->progressSteps.size(); ++i)
            if (std::abs(initializer->progressSteps[i] - progress[i]) > 1e-5f)
                failures << "progress " << i << " " << initializer->progressSteps[i] << "; ";
        // The texts are looked up by number, so the comparison holds whatever language the strings
        // are in. Number 389 appears twice, before and after 987, so the order counts and not just
        // which texts were shown.
        const std::vector<cString> texts{zemCore::getLocalizedString(391), zemCore::getLocalizedString(386),
                                         zemCore::getLocalizedString(389), zemCore::getLocalizedString(987),
                                         zemCore::getLocalizedString(389)};
        if (initializer->texts != texts) failures << "texts; ";
        cPropertyStore& store = cPropertyStore::instance();
        if (!store.getMorphidex(KVRProperty::TermDatabase)) failures << "no term database; ";
        for (const KVRProperty view : {KVRProperty::RegionsView, KVRProperty::SystemsView, KVRProperty::LayersView})
            if (!store.getMorphidexView(view)) failures << "no view " << static_cast<int>(view) << "; ";
        if (store.getBool(KVRProperty::FirstTimeUser)) failures << "still a first-time user; ";
        // The default is true, so a preference that was never written reads as "still a first-time
        // user" and fails. Only a stored false passes, which proves that the start wrote it and
        // did not just change the property store.
        if (zemUtilities::getUserPreferences()->getBool(cString(u"first time user"), true))
            failures << "first time user not written; ";
        if (application.exited != 0) failures << "exited; ";
        if (!store.getDevelopment(KVRProperty::Development)) failures << "no developer tools; ";
        return failures.str();
    });
}

// Three things are checked in turn: startInitializer returns before any step has run, an
// application event posted during the run is kept back, and it arrives once the steps are done.
TEST(cInitializerTest, StartIsDeferredToTheLoopAndHoldsApplicationEventsUntilItEnds) {
    runStartupCase({}, [](cStartupApplication& application) -> std::string {
        // Set before the start, so that the thread is sure to stop in confirmAgreement and the
        // event can be posted while it is known to be running.
        application.holdAgreement = true;
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        std::ostringstream failures;
        if (application.startInitializer(initializer) != 1) failures << "not started; ";
        // No message has been handled yet at this point. If the start ran its steps at once, the
        // log would already hold "agreement".
        if (!startLog().entries().empty() || application.agreementAsked) failures << "ran before the loop; ";
        if (!pumpUntil([&] { return application.agreementAsked.load(); })) return "the thread never ran";
        // The thread is waiting in the agreement now, so the event is posted in the middle of the
        // run. The release follows it; the other way round, the run might be over before the event
        // was posted.
        application.postApplicationEvent(zemUI::cApplicationEvent(7));
        application.release();
        // Waits for both entries because the event and the completion may come in either order;
        // waiting for one could end the pumping before the other was handled.
        if (!pumpUntil([] {
                const auto entries = startLog().entries();
                return std::find(entries.begin(), entries.end(), "event 7") != entries.end() &&
                       std::find(entries.begin(), entries.end(), "afterStart") != entries.end();
            }))
            return "the event did not arrive: " + joined(startLog().entries());
        const auto entries = startLog().entries();
        const auto event = std::find(entries.begin(), entries.end(), "event 7");
        const auto built = std::find(entries.begin(), entries.end(), "culling off");
        // "culling off" stands for the end of the recorded steps before the completion. Both
        // iterators belong to the same copy, so comparing them compares places in the log. Were
        // the culling entry missing, built would be the end and the check would fail as well.
        if (event < built) failures << "the event came while the thread ran: " << joined(entries) << "; ";
        return failures.str();
    });
}

// In a mode other than the full run the sequence goes straight to its completion: no agreement, no
// window and no loading.
TEST(cInitializerTest, AnotherModeLoadsNothingAndCompletes) {
    runStartupCase({}, [](cStartupApplication& application) -> std::string {
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        std::optional<InitializerMode> startedWith;
        // Keeps the mode the event was given. The second argument is left as it came, so the
        // handler does not interfere with the start.
        initializer->startEvent.addHandler([&](InitializerMode mode, bool&) { startedWith = mode; });
        initializer->start(InitializerMode::ThreadOnly);
        if (!pumpUntil([] { return !startLog().entries().empty(); })) return "no completion";
        std::ostringstream failures;
        if (startLog().entries() != std::vector<std::string>{"afterStart"})
            failures << "steps " << joined(startLog().entries()) << "; ";
        // An empty optional is unequal to any mode, so an event that never fired fails here too
        // and is printed as -1.
        if (startedWith != InitializerMode::ThreadOnly)
            failures << "start event " << (startedWith ? static_cast<int>(*startedWith) : -1) << "; ";
        // The status 1 belongs to a completed run; the declined agreement below ends with 3.
        if (initializer->exitStatus() != 1) failures << "status " << initializer->exitStatus() << "; ";
        if (cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase)) failures << "loaded; ";
        if (application.exited != 0) failures << "exited; ";
        // The finished thread lets it go once its body has returned.
        if (!pumpUntil([&] { return initializer.use_count() == 1; }))
            failures << "held " << initializer.use_count() << " times; ";
        return failures.str();
    });
}

// Two different numbers are involved: the initializer's own status becomes 3, while the
// application is told to exit with 1. A failed start exits with 2, so the two endings can be told
// apart.
TEST(cInitializerTest, ADeclinedAgreementRunsNothingAfterAndExitsWithoutFailure) {
    runStartupCase({}, [](cStartupApplication& application) -> std::string {
        application.agree = false;
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        application.startInitializer(initializer);
        if (!pumpUntil([&] { return application.exited != 0; })) return "no exit";
        std::ostringstream failures;
        // The whole log is compared, so this also proves that the start-up window was not shown
        // and that nothing was created or loaded.
        if (startLog().entries() != std::vector<std::string>{"agreement", "exit 1"})
            failures << "steps " << joined(startLog().entries()) << "; ";
        if (initializer->exitStatus() != 3) failures << "status " << initializer->exitStatus() << "; ";
        return failures.str();
    });
}

// A start the dataset manager fails: 2 was reported by the manager, any
// other result is reported here; either exits as a failed start.
TEST(cInitializerTest, AFailedDatasetLoadExitsAsAFailedStart) {
    const struct {
        int result;
        bool reported;
    } rows[]{{2, false}, {1, true}, {5, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        runStartupCase({}, [&](cStartupApplication& application) -> std::string {
            auto initializer = std::make_shared<cRecordingInitializer>(application, row.result);
            application.startInitializer(initializer);
            if (!pumpUntil([&] { return application.exited != 0; })) return "no exit";
            // Cuts off the steps before the load, which the full run already checks. What is left
            // must match entirely, so a main window made after a failed load would show up as an
            // extra entry.
            const auto entries = fromFirst(startLog().entries(), "loadDatasets " + std::to_string(row.result));
            std::vector<std::string> expected{"loadDatasets " + std::to_string(row.result)};
            if (row.reported)
                expected.push_back("error 3 " + zemCore::getLocalizedString(327)
                                                    .replaceAll(cString(u"<SUPPORT_EMAIL>"),
                                                                cString(LUMIVOR_TEST_SUPPORT_EMAIL))
                                                    .toStdString());
            // For the result 5 the expected list is "loadDatasets 5", the error with severity 3,
            // then "exit 2". For 2 the error is left out, since a second message would repeat what
            // the manager has already told the user.
            expected.push_back("exit 2");
            return entries == expected ? "" : "steps " + joined(entries);
        });
    }
}

// The classroom list is asked for only when the developer tools show and an
// access key is kept: the registry lists the classrooms of the key that
// signs the request.
TEST(cInitializerTest, RequestsTheClassroomListOnlyWithDeveloperToolsAndAnAccessKey) {
    // The four combinations of the two conditions. Only the row with both the tools and a key
    // expects a request, so a start that tested just one of them would fail another row.
    const struct {
        bool developerTools;
        const char* accessKey;
        bool requested;
    } rows[]{{true, "", false}, {true, "a2V5", true}, {false, "a2V5", false}, {false, "", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.developerTools ? "tools " : "no tools ") + row.accessKey);
        runStartupCase({}, [&](cStartupApplication& application) -> std::string {
            // Both conditions are set before the start, since the decision is made during the run.
            // The tools flag lives in the property store and the key in the user's preferences.
            cPropertyStore::instance().setValue(KVRProperty::DeveloperToolsShown, row.developerTools);
            zemUtilities::getUserPreferences()->setPreference(cString(u"classrooms/accessKey"),
                                                              cString(row.accessKey));
            auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
            application.startInitializer(initializer);
            if (!pumpUntil([] { return !fromFirst(startLog().entries(), "afterStart").empty(); }))
                return "no completion: " + joined(startLog().entries());
            // Read once the completion is in the log. A request has to have been made by then, and
            // its absence at this point counts as "not requested".
            const auto entries = startLog().entries();
            const bool requested = std::find(entries.begin(), entries.end(), "requestClassroomList") != entries.end();
            return requested == row.requested ? "" : "requested " + std::to_string(requested);
        });
    }
}

// The preference is true; the option, when given, wins, on only for "1".
TEST(cInitializerTest, BackfaceCullingFollowsTheOptionOverThePreference) {
    // With the preference on in each row, "0" and "yes" show that the option wins and that a value
    // other than "1" means off. The row without options shows the preference itself taking effect.
    const struct {
        std::vector<const char*> options;
        const char* expected;
    } rows[]{{{"-enableBackfaceCulling", "0"}, "culling off"},
             {{"-enableBackfaceCulling", "1"}, "culling on"},
             {{"-enableBackfaceCulling", "yes"}, "culling off"},
             {{}, "culling on"}};
    for (const auto& row : rows) {
        // The label is the option's value, the second word. The last row has no options, so it
        // must be tested for emptiness before the index is used.
        SCOPED_TRACE(row.options.empty() ? "none" : row.options[1]);
        runStartupCase(row.options, [&](cStartupApplication& application) -> std::string {
            zemUtilities::getUserPreferences()->setPreference(cString(u"enableBackfaceCulling"), true);
            auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
            application.startInitializer(initializer);
            if (!pumpUntil([] { return !fromFirst(startLog().entries(), "afterStart").empty(); }))
                return "no completion";
            const auto entries = startLog().entries();
            return std::find(entries.begin(), entries.end(), row.expected) != entries.end() ? ""
                                                                                          : joined(entries);
        });
    }
}

// English reads no terms; Japanese loads them and the side words.
TEST(cInitializerTest, LoadsTheTermsOfTheInterfaceLanguageOnly) {
    const struct {
        const char* locale;
        bool terms;
    } rows[]{{"en", false}, {"ja", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        runStartupCase({"-locale", row.locale}, [&](cStartupApplication& application) -> std::string {
            auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
            // Called directly, with no start and no message pumping: the database is loaded on
            // this thread and is in the property store when the call returns.
            if (!initializer->loadTermDatabase()) return "not loaded";
            const auto database = cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase);
            const auto japanese = zemCore::languageFromCode(cString(u"ja"));
            // One structure with a Japanese name is enough for the "ja" row, while the "en" row
            // requires that no structure has one. The second row guards the first: without it, a
            // name lookup that always came back empty would pass.
            bool anyTerm = false;
            for (const auto& structure : database->getStructures())
                anyTerm = anyTerm || !structure->getName(japanese).isEmpty();
            return anyTerm == row.terms ? "" : "terms " + std::to_string(anyTerm);
        });
    }
}

// Serves the built-in term-database files but those named under the folder.
std::string serveTermDatabase(const std::string& folder, const std::vector<std::string>& left) {
    // The server is one instance shared by the tests of a process, so each caller passes a folder
    // name of its own. Files served for one test then cannot fill the gap another test leaves on
    // purpose.
    auto& server = zemTest::cLoopbackServer::instance();
    for (const auto& entry : std::filesystem::directory_iterator(LUMIVOR_SOURCE_ROOT "/resources/data/termdb")) {
        const std::string name = entry.path().filename().string();
        // Skips subfolders and the names to leave out. A name that matches no file leaves nothing
        // out and is not reported, so it has to be spelled exactly as in the source folder.
        if (!entry.is_regular_file() || std::find(left.begin(), left.end(), name) != left.end()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Read in binary mode and copied byte for byte. The two iterators select the vector's
        // range constructor, despite the braces.
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        server.writeFile(folder + "/" + name, bytes);
    }
    // Ends in a slash because file names are appended directly: the expected messages are built as
    // the address followed by "branch.json" or "morphidex.json".
    return server.url("/files/" + folder + "/");
}

TEST(cInitializerTest, ReadsTheTermDatabaseFromTheMorphidexAddress) {
    // Runs in the parent and again in the child, which serves the files itself and uses its own
    // address in the options. The address is therefore not to be stored or compared across the two
    // processes.
    const std::string address = serveTermDatabase("db-all", {});
    ASSERT_TRUE(zemTest::cLoopbackServer::instance().isRunning());
    runStartupCase({"-morphidex-url", address.c_str()}, [](cStartupApplication& application) -> std::string {
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        // "layer.json" is neither served nor built in: an empty relationship.
        if (!initializer->loadTermDatabase()) return "not loaded";
        return cPropertyStore::instance().getMorphidex(KVRProperty::TermDatabase) ? "" : "no database";
    });
}

// A required file the address lacks ends the start with its full address,
// thrown again on the main thread.
TEST(cInitializerTest, ARequiredFileMissingAtTheAddressEndsTheStartWithItsAddress) {
    const std::string address = serveTermDatabase("db-nobranch", {"branch.json"});
    runStartupCase({"-morphidex-url", address.c_str()}, [&](cStartupApplication& application) -> std::string {
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        application.startInitializer(initializer);
        std::string thrown;
        try {
            // The condition is never true: the pumping is meant to end by the exception, thrown
            // again from a message on this thread. If none comes, the call returns after kGuard,
            // thrown stays empty and the comparison below fails.
            pumpUntil([] { return false; });
        } catch (const zemCore::cExceptionBase& failure) {
            thrown = failure.message.toStdString();
        }
        const std::string expected = "Required morphidex file not found (" + address + "branch.json)";
        if (thrown != expected) return "thrown '" + thrown + "'";
        const auto entries = startLog().entries();
        // The exception alone is not enough: the completion must not have been logged either, or
        // the application would have gone on without its database.
        return std::find(entries.begin(), entries.end(), "afterStart") == entries.end() ? "" : "completed";
    });
}

// A server that never answers counts as a missing file once the time-out
// (lowered here) has passed.
TEST(cInitializerTest, AServerThatNeverAnswersEndsAtTheTimeOut) {
    const std::string address = zemTest::cLoopbackServer::instance().silentUrl("/db/");
    runStartupCase({"-morphidex-url", address.c_str()}, [&](cStartupApplication& application) -> std::string {
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        // Has to be set before the load. It also keeps the case short, because nothing but this
        // time-out ends the wait for the silent server.
        initializer->setDownloadTimeout(300);
        try {
            // Called directly, so the exception arrives here without any pumping. It names
            // morphidex.json, the file at which the load gives up.
            initializer->loadTermDatabase();
        } catch (const zemCore::cExceptionBase& failure) {
            const std::string expected = "Required morphidex file not found (" + address + "morphidex.json)";
            return failure.message.toStdString() == expected ? "" : failure.message.toStdString();
        }
        return "nothing thrown";
    });
}

TEST(cInitializerTest, StartingOffTheMainThreadIsRefusedAndReported) {
    runStartupCase({}, [](cStartupApplication& application) -> std::string {
        auto initializer = std::make_shared<cRecordingInitializer>(application, 0);
        int answer = 0;
        // The thread is joined at once, so answer can be read afterwards without a lock. Its
        // starting value 0 is neither the 1 of an accepted start nor the 3 of a refused one, so an
        // unset answer would fail.
        std::thread([&] { answer = application.startInitializer(initializer); }).join();
        const auto entries = startLog().entries();
        if (answer != 3) return "answered " + std::to_string(answer);
        // The single entry must begin with "error 2 "; the wording after it is left open. Being
        // the only one, it also proves that no step ran, as a started run would have logged
        // "agreement".
        return entries.size() == 1 && entries[0].rfind("error 2 ", 0) == 0 ? "" : joined(entries);
    });
}

// The desktop steps that run on the start-up thread, made here on the main
// thread: the managers each published, the main window made and set up but
// not shown, with a toolbar only without table gestures.
TEST(cInitializerDesktopTest, MakesTheManagersAndTheMainWindow) {
    const struct {
        bool tableGestures;
        bool stereo;
    } rows[]{{false, false}, {true, false}, {false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.tableGestures ? "table gestures" : "") + (row.stereo ? "stereo" : ""));
        runStartupCase({}, [&](cStartupApplication& application) -> std::string {
            // Lives for the whole body, so the windows made below get recording peers and need no
            // real display.
            zemUITest::cRecordingPeerScope peers;
            cPropertyStore& store = cPropertyStore::instance();
            // Set before the managers are made, because the toolbar and second window depend on
            // these two values.
            store.setValue(KVRProperty::TableGestures, row.tableGestures);
            store.setValue(KVRProperty::Stereo, row.stereo);
            // As the start-up installs them before the managers are made.
            installStateServices(std::make_shared<cApplicationStateServices>(cPropertyStore::instance()));
            auto initializer = std::make_shared<cInitializerDesktop>(application);
            initializer->createUndoAndMenus();
            initializer->createToolbar();
            initializer->createMainWindow();
            std::ostringstream failures;
            if (!store.getUndoManager(KVRProperty::UndoManager)) failures << "no undo manager; ";
            if (!store.getMenuManager(KVRProperty::MenuManager)) failures << "no menu manager; ";
            // Fails when the slot's state equals the flag: with table gestures the slot must be
            // empty, without them it must be filled.
            if (store.valueSlot(KVRProperty::ToolbarManager).has_value() == row.tableGestures)
                failures << "toolbar manager; ";
            const auto manager = store.getUIManager(KVRProperty::UIManager);
            // Returns at once, since the checks below all go through the manager. The differences
            // found so far are kept in the answer.
            if (!manager) return failures.str() + "no UI manager";
            // The same object has to be published under both keys, as the UI manager and as the
            // state coordinator.
            if (store.getStateCoordinator(KVRProperty::StateCoordinator) != manager) failures << "no coordinator; ";
            const auto& window = manager->getMainWindow();
            if (application.getMainWindow() != window) failures << "not the main window; ";
            if (window->getTitle() != zemCore::getLocalizedString(418)) failures << "title; ";
            // 600 x 600, raised to the minimum size set after it.
            if (window->getBounds().width != 800 || window->getBounds().height != 600) failures << "size; ";
            if (window->getMinimumSize() != zemMath::Dimension2<int>(800, 600)) failures << "minimum size; ";
            if (window->getInsets().left != 6 || window->getInsets().bottom != 6) failures << "insets; ";
            if (window->getBackgroundMode() != 1) failures << "background mode; ";
            // The stereo row is the only one that expects a second window; in the other two its
            // presence is the failure.
            if ((manager->getSecondWindow() != nullptr) != row.stereo) failures << "second window; ";
            if (window->isDisplayable()) failures << "displayable on the start-up thread's side; ";
            return failures.str();
        });
    }
}

// The window options as rows: later options win, both sizes or maximised.
TEST(cInitializerDesktopTest, PlacesTheMainWindowFromTheWindowOptions) {
    // In the first row "-winXNeg 100" would place the window at x = -100, but the later "-winX 10"
    // replaces it. The second row keeps both negative forms, giving -100, -50. A width alone, or a
    // width that is no number beside a valid height, counts as an incomplete size and maximises
    // the window.
    const struct {
        std::vector<const char*> options;
        zemMath::Rectangle<int> bounds;
        bool maximised;
    } rows[]{{{"-winXNeg", "100", "-winX", "10", "-winY", "20", "-winW", "1024", "-winH", "768"}, {10, 20, 1024, 768}, false},
             {{"-winXNeg", "100", "-winYNeg", "50", "-winW", "1024", "-winH", "768"}, {-100, -50, 1024, 768}, false},
             {{"-winW", "1024"}, {}, true},
             {{"-winW", "abc", "-winH", "480"}, {}, true}};
    for (const auto& row : rows) {
        // The number of words identifies the row, as it differs in each: 10, 8, 2 and 4.
        SCOPED_TRACE(row.options.size());
        runStartupCase(row.options, [&](cStartupApplication& application) -> std::string {
            zemUITest::cRecordingPeerScope peers;
            // As the start-up installs them before the managers are made.
            installStateServices(std::make_shared<cApplicationStateServices>(cPropertyStore::instance()));
            auto initializer = std::make_shared<cInitializerDesktop>(application);
            initializer->createUndoAndMenus();
            initializer->createMainWindow();
            // Works on the window that createMainWindow has just made, so it has to come after it.
            initializer->placeMainWindow();
            const auto manager = cPropertyStore::instance().getUIManager(KVRProperty::UIManager);
            const auto& window = manager->getMainWindow();
            std::ostringstream failures;
            // Window state 2 is the maximised one. The bounds are compared only for the other
            // rows; the maximised rows leave theirs empty as a filler, not as an expected size.
            if ((window->getWindowState() == 2) != row.maximised) failures << "state " << window->getWindowState() << "; ";
            if (!row.maximised && !(window->getBounds() == row.bounds))
                failures << "bounds " << window->getBounds().x << "," << window->getBounds().y << " "
                         << window->getBounds().width << "x" << window->getBounds().height << "; ";
            return failures.str();
        });
    }
}

// Nothing to open after a completed run is a failed start, reported as a
// load without datasets: an empty list, or a first dataset never loaded.
TEST(cInitializerDesktopTest, AStartWithoutALoadedFirstDatasetFails) {
    for (const bool withDataset : {false, true}) {
        SCOPED_TRACE(withDataset ? "not loaded" : "none");
        runStartupCase({}, [&](cStartupApplication& application) -> std::string {
            // Declared before the dataset that reads from it.
            lumivorTesting::cScratchFolder folder;
            auto datasets = std::make_shared<cDatasetManager>();
            if (withDataset)
                datasets->insertDataset(std::make_shared<cLumivorDataset>(
                                            zemImagingTest::parseFixtureJson(R"({"name": "S", "identifier": "org.s"})"),
                                            zemImagingTest::folderProducer(folder.path())),
                                        0);
            // afterStart is called below without a run before it, so the list it examines has to
            // be put in place by hand.
            application.setDatasetManager(datasets);
            auto initializer = std::make_shared<cInitializerDesktop>(application);
            if (initializer->afterStart()) return "completed";
            const auto entries = startLog().entries();
            // The last entry must be an error of severity 3, as for a failed load; its text is not
            // compared. The false answer of afterStart is checked first, since reporting the error
            // and refusing to complete are two separate results.
            return !entries.empty() && entries.back().rfind("error 3 ", 0) == 0 ? "" : joined(entries);
        });
    }
}

}  // namespace
}  // namespace Lumivor
